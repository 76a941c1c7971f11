// The date edit with its calendar open, the time edit and the colour dialog in the application's
// skin, saved as pictures under pngs/ beside the test program for a person to look at.

#include "skin/boxes/SkinTimeEdit.h"
#include "skin/extra/SkinColorDialog.h"
#include "skin/extra/SkinDateEdit.h"
#include "tests/skin/extra/PickerTestSupport.h"
#include "tests/support/LocaleTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_pickers_test;

// FAppSkin stays null when the skin's ini file does not exist, and the test takes that as its
// reason to skip instead of failing. SetUp creates the skin after the base SetUp because it needs
// FOwner.
class PickersAppSkinTest : public PickerTest {
protected:
    void SetUp() override {
        PickerTest::SetUp();
        const std::string Ini = testing_support::BinaryDir() + "/bin/Skins/Vantlor/Skin.ini";
        if (!std::filesystem::exists(Ini)) return;
        FAppSkin = new TspSkinData(FOwner.get());
        FAppSkin->LoadFromFile(Ini);
    }
    void Save(TControl* C, int W, int H, const char* Name) {
        // The picture is read from the display, not from the control, so pending paints must be
        // handled first. The area starts at the client origin of C but may reach past it, which
        // lets an open calendar be caught too.
        Pump();
        const TPoint O = C->ClientToScreen(TPoint(0, 0));
        boxes_test::SaveScreenPng(Display(), TRect(O.X, O.Y, O.X + W, O.Y + H), Name);
    }
    testing_support::TPinnedLocale Locale;
    TspSkinData* FAppSkin = nullptr;
};

TEST_F(PickersAppSkinTest, DateAndTimeEditsAndTheColourDialog) {
    if (!FAppSkin) GTEST_SKIP() << "the application's skin is not drawn in this build";
    Form->SetColor(clBtnFace);
    auto* Date = Place<TspSkinDateEdit>(TRect(10, 10, 150, 31));
    Date->SetSkinData(FAppSkin);
    Date->SetDate(EncodeDate(2026, 12, 12));
    auto* Time = Place<TspSkinTimeEdit>(TRect(220, 10, 320, 31));
    Time->SetSkinData(FAppSkin);
    Time->SetShowMilliseconds(true);
    // 13:05:09.250 as milliseconds since midnight: 785 minutes, 47109 seconds, 47109250 ms.
    Time->SetMilliseconds(((13 * 60 + 5) * 60 + 9) * 1000 + 250);
    Date->DropDown();
    ASSERT_TRUE(Date->Calendar()->Visible());
    Save(Form, 340, 200, "pickers_app_skin");
    Date->CloseUp(false);

    auto* Dialog = new TspSkinColorDialog(FOwner.get());
    Dialog->SetSkinData(FAppSkin);
    Dialog->SetCtrlSkinData(FAppSkin);
    // The colour is set before the window is built from the dialog; the last check shows that
    // adding a custom colour leaves this choice alone.
    Dialog->Color = static_cast<TColor>(0x4080C0);
    TspColorDialogWindow W(Dialog);
    W.Form()->Show();
    W.CustomColorGrid()->AddColor(kBasicColors[9]);
    W.Form()->Repaint();
    Save(W.Form(), W.Form()->ClientWidth(), W.Form()->ClientHeight(), "color_dialog_app_skin");
    EXPECT_EQ(W.Preview()->ColorValue(), static_cast<TColor>(0x4080C0));
}

} // namespace
