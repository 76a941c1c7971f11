// The form's skin walk reaches the standard label and the bevel by their registered class wherever
// they stand, here on a notebook's page.
#include "LabelTestSupport.h"

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinNotebook.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinControlData.h"

#include "platform/gui/Forms.h"

using namespace skin_controls_test;

namespace {

constexpr TColor kBefore = 0x102030;
constexpr TColor kAfter = 0x405060;

// Forms need an application object, and the walk needs the controls registered by
// InstallSkinControls. The application is made after the base set-up and released before the base
// tear-down.
class SkinLabelsWalkTest : public SkinControlTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        return {{"bevel:bevel",
                 "lightcolor=" + std::to_string(kBefore) + "\ndarkcolor=" + std::to_string(kBefore)},
                {"stdlab:stdlabel", "fontname=Arial\nfontheight=16\nfontcolor=255\n"}};
    }
    void SetUp() override {
        SkinControlTest::SetUp();
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
        InstallSkinControls();
    }
    void TearDown() override {
        FApp.reset();
        SkinControlTest::TearDown();
    }
    std::unique_ptr<TApplication> FApp;
};

TEST_F(SkinLabelsWalkTest, AfterASkinChangeEveryControlReadsItsLookAgain) {
    auto* F = new TForm(FApp.get());
    auto* SF = new TspSkinForm(F);
    auto* Book = new TspSkinNotebook(F);
    Book->SetParent(F);
    auto* Bevel = new TspSkinBevel(F);
    // The form owns the bevel, but its parent is a notebook page, so it is not a direct child of
    // the form.
    Bevel->SetParent(Book->Page(0));
    auto* Std = new TspSkinStdLabel(F);
    Std->SkinDataName = "stdlab";
    Std->SetParent(Book->Page(0));
    Bevel->SetSkinData(FSkin);
    Std->SetSkinData(FSkin);
    Book->SetSkinData(FSkin);
    ASSERT_EQ(Bevel->LightColor(), kBefore);

    // The skin changes under the controls: a colour, and a description moved to another place.
    auto& Descriptions = FSkin->CtrlList;
    for (auto& D : Descriptions)
        if (auto* B = dynamic_cast<TspDataSkinBevel*>(D.get())) B->LightColor = kAfter;
    // Moves the first description to the end, so each of the others drops by one place. An index
    // kept from before the walk would now point at the wrong description.
    std::rotate(Descriptions.begin(), Descriptions.begin() + 1, Descriptions.end());
    SF->BeforeUpDateSkinControls(FSkin, F);
    SF->UpDateSkinControls(FSkin, F);

    EXPECT_EQ(Bevel->LightColor(), kAfter);
    EXPECT_EQ(Bevel->ControlIndex(), FSkin->GetControlIndex("bevel"));
    EXPECT_EQ(Std->ControlIndex(), FSkin->GetControlIndex("stdlab"));
    // Controls of another skin are left alone.
    auto* Other = new TspSkinData(FOwner.get());
    // The descriptions change back to the first colour, so a walk that wrongly touched FSkin's
    // controls would turn the bevel's colour from kAfter to kBefore.
    for (auto& D : Descriptions)
        if (auto* B = dynamic_cast<TspDataSkinBevel*>(D.get())) B->LightColor = kBefore;
    SF->UpDateSkinControls(Other, F);
    EXPECT_EQ(Bevel->LightColor(), kAfter);
    // The form goes first, taking the controls it owns with it while the skin and application
    // still exist.
    delete F;
}

} // namespace
