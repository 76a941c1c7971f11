// The labels, the status bar with its panel, the bevel and the notebook in the application's own
// skin: each finds its description, takes its size and font from it, and is saved as a picture under
// build/pngs/ to be looked at.
#include "LabelTestSupport.h"

#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinNotebook.h"
#include "skin/controls/SkinStatusBar.h"

using namespace skin_controls_test;

namespace {

class AppSkinLabelsTest : public SkinControlTest {
protected:
    void SetUp() override {
        SkinControlTest::SetUp();
        FApp = new TspSkinData(FOwner.get());
        FApp->LoadFromFile(testing_support::BinDir() + "/Skins/Vantlor/Skin.ini");
        ASSERT_FALSE(FApp->Empty);
        FHost->SetBounds(0, 0, 320, 200);
    }
    template <class T> T* Place(const std::string& Name, TRect R) {
        auto* C = Make<T>("", R);
        C->SkinDataName = Name;
        C->SetSkinData(FApp);
        return C;
    }
    TspSkinData* FApp = nullptr;
};

TEST_F(AppSkinLabelsTest, EachControlFindsItsDescriptionAndIsSavedInEveryState) {
    auto* Std = Place<TspSkinStdLabel>("stdlabel", TRect{8, 8, 100, 24});
    Std->SetCaption("Output folder:");
    auto* Label = Place<TspSkinLabel>("label", TRect{8, 30, 160, 51});
    Label->SetCaption("A framed label");
    auto* Bar = Place<TspSkinStatusBar>("statusbar", TRect{0, 0, 320, kspStatusBarHeight});
    Bar->SetSizeGrip(true);
    auto* Panel = new TspSkinStatusPanel(FOwner.get());
    Panel->SetParent(Bar);
    Panel->SetAlign(alClient);
    Panel->SetCaption("Ready");
    Bar->SetSkinData(FApp);
    auto* Bevel = Place<TspSkinBevel>("bevel", TRect{8, 60, 300, 62});
    Bevel->SetShape(bsTopLine);
    auto* Book = Place<TspSkinNotebook>("panel", TRect{8, 70, 200, 150});
    Book->Pages()->Add("Page1");
    auto* Buttons = Place<TspSkinNotebook>("panel", TRect{210, 30, 310, 150});
    Buttons->Pages()->SetStrings(0, "Video");
    Buttons->Pages()->Add("Audio");
    Buttons->Pages()->Add("Subtitles");
    Buttons->SetPageIndex(1);
    Buttons->SetButtonsMode(true);

    EXPECT_NE(Std->ControlIndex(), -1);
    EXPECT_NE(Bevel->ControlIndex(), -1);
    for (TspSkinCustomControl* C : std::initializer_list<TspSkinCustomControl*>{Label, Bar, Panel, Book}) {
        C->Perform(win::WM_PAINT, 0, 0); // reads the description
        EXPECT_EQ(C->SkinData(), FApp);
    }
    // A status panel on a skinned bar fills the part left of the grip (its height is its picture's).
    EXPECT_EQ(Panel->Left(), Bar->GetSkinClientRect().Left);
    EXPECT_EQ(Panel->Width(), RectWidth(Bar->GetSkinClientRect()));

    struct Shot {
        const char* Name;
        TControl* Control;
    } Shots[] = {{"stdlabel", Std}, {"label", Label},   {"statusbar", Bar},           {"statuspanel", Panel},
                 {"bevel", Bevel},  {"notebook", Book}, {"notebook-buttons", Buttons}};
    for (const Shot& S : Shots) {
        auto Normal = Render(S.Control);
        // Every control draws something of its own over the marker.
        EXPECT_GT(Colours(*Normal).size(), 1u) << S.Name;
        SaveRenderPng(*Normal, std::string("app-") + S.Name + ".png");
        S.Control->SetEnabled(false);
        SaveRenderPng(*Render(S.Control), std::string("app-") + S.Name + "-disabled.png");
        S.Control->SetEnabled(true);
    }
}

} // namespace
