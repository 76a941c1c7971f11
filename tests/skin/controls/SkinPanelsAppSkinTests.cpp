// Panels, group boxes, check boxes and radio buttons in the application's own skin, in their normal,
// hot, focused, checked and disabled states, saved as build/pngs/skin-panels-app.png to look at. The
// skin is drawn at build time; without it there is nothing to show.

#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestPaths.h"

#include "platform/gdi/Surface.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Lays out nested panels, group boxes and check and radio boxes on one host, brings them into
// their states, and then compares a few measured values with the loaded skin. SetUp() loads the
// skin and creates the host, or skips the test when the skin file is absent. Place() creates a
// control and gives it its skin, and the colour helpers bring screen and skin pixels into one
// form. States have to be set before the messages are pumped, because the checks and the saved
// picture read what is then on the screen.
class SkinPanelsAppSkinTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        const std::string Ini = testing_support::BinDir() + "/Skins/Vantlor/Skin.ini";
        // Skipping here leaves SetUp() at once, with FSkin and FHost still null; the test body
        // does not run then.
        if (!std::filesystem::exists(Ini))
            GTEST_SKIP() << "the application's skins are not drawn in this build";
        FSkin = new TspSkinData(FOwner.get());
        FSkin->LoadFromFile(Ini);
        FHost = new TCustomControl(FOwner.get());
        FHost->ControlStyle.Include(csAcceptsControls);
        FHost->SetColor(clBtnFace);
        FHost->SetBounds(0, 0, 460, 300);
        FHost->SetVisible(true);
    }
    template <class T>
    T* Place(TWinControl* Parent, const std::string& Name, TRect R, const std::string& Caption) {
        // The name is set before SetSkinData(), which needs it to find the description. Unlike a
        // named control, one with an empty name keeps the default look even though it gets the
        // skin too.
        auto* C = new T(FOwner.get());
        C->SkinDataName = Name;
        C->SetParent(Parent);
        C->SetBoundsRect(R);
        C->SetCaption(Caption);
        C->SetSkinData(FSkin);
        return C;
    }
    TColor Screen(int X, int Y) { return static_cast<TColor>(gdi::PixelRGB(Display().PixelAt(X, Y))); }
    TColor SkinPixel(int X, int Y) { return ColorToRGB(FSkin->ActivePictures[0]->Canvas()->Pixels(X, Y)); }
    // A TColor keeps red in its lowest byte, so skin colours are converted to the screen's pixel
    // format before they are compared. The mask drops the top byte, which carries no colour.
    static TColor AsScreen(TColor C) {
        return static_cast<TColor>(gdi::PixelFromColorRef(static_cast<win::COLORREF>(ColorToRGB(C))) &
                                   0xFFFFFF);
    }

    TspSkinData* FSkin = nullptr;
    TCustomControl* FHost = nullptr;
};

TEST_F(SkinPanelsAppSkinTest, PanelsGroupBoxesAndBoxesWearTheApplicationsSkin) {
    auto* Panel = Place<TspSkinPanel>(FHost, "panel", Bounds(4, 4, 220, 140), "");
    auto* Group = Place<TspSkinGroupBox>(Panel, "groupbox", Bounds(8, 8, 200, 120), "Output");
    struct Box {
        const char* Caption;
        bool Radio, Checked, Hot, Focused, Enabled;
    } Boxes[] = {
        {"Normal", false, false, false, false, true},
        {"Checked", false, true, false, false, true},
        {"Hot", false, true, true, false, true},
        {"Disabled", false, true, false, false, false},
    };
    std::vector<TspSkinCheckRadioBox*> Made;
    // Boxes 20 high are placed 22 apart, at 28, 50, 72 and 94. The last ends at 114, inside the
    // group box's height of 120.
    int Y = 28;
    for (const Box& B : Boxes) {
        auto* C = Place<TspSkinCheckRadioBox>(Group, "checkbox", Bounds(10, Y, 150, 20), B.Caption);
        C->SetFlat(false);
        C->SetChecked(B.Checked);
        C->SetEnabled(B.Enabled);
        // The message is sent directly because the real pointer can be over one control at most,
        // while a check box and a radio box are to look hot together.
        if (B.Hot) C->Perform(win::CM_MOUSEENTER, 0, 0);
        Made.push_back(C);
        Y += 22;
    }
    auto* Radios = Place<TspSkinPanel>(FHost, "panel", Bounds(230, 4, 220, 140), "");
    Y = 10;
    for (const Box& B : Boxes) {
        auto* C = Place<TspSkinCheckRadioBox>(Radios, "radiobox", Bounds(10, Y, 150, 20), B.Caption);
        C->SetFlat(false);
        C->SetRadio(true);
        // Three of the four radio boxes are to be shown checked in the same panel. The index is
        // set before SetChecked(), so it is already in place when the checked state changes.
        C->GroupIndex = B.Checked ? 0 : 1;
        C->SetChecked(B.Checked);
        C->SetEnabled(B.Enabled);
        if (B.Hot) C->Perform(win::CM_MOUSEENTER, 0, 0);
        Y += 22;
    }
    auto* Focused = Place<TspSkinCheckRadioBox>(Radios, "checkbox", Bounds(10, Y, 150, 20), "Focused");
    Focused->SetFlat(false);
    auto* Plain = Place<TspSkinPanel>(FHost, "", Bounds(4, 150, 220, 140), "");
    auto* PlainGroup = Place<TspSkinGroupBox>(Plain, "", Bounds(8, 8, 200, 120), "No skin");
    auto* PlainBox = Place<TspSkinCheckRadioBox>(PlainGroup, "", Bounds(10, 30, 150, 20), "Default look");
    PlainBox->SetFlat(false);
    PlainBox->SetChecked(true);
    // The host's window is brought to the front first, so that the focus set next belongs to the
    // active window.
    win::SetForegroundWindow(FHost->Handle());
    Focused->SetFocus();
    // The pointer is parked on an empty part of the host, right of the lower panel and below the
    // upper ones, so it makes no box hot by itself.
    Display().MouseMove(440, 290);
    Pump();

    // The group box's children align inside its frame, below its caption.
    const auto* D = dynamic_cast<const TspDataSkinPanelControl*>(
        FSkin->CtrlList[static_cast<size_t>(FSkin->GetControlIndex("groupbox"))].get());
    // The cast gives null when the description is of another family; ASSERT ends the test before
    // the pointer is used.
    ASSERT_NE(D, nullptr);
    EXPECT_EQ(Group->GetSkinClientRect().Top, D->ClientRect.Top);
    // The checked box shows the skin's check picture in the middle of its check area.
    const auto* CB = dynamic_cast<const TspDataSkinCheckRadioControl*>(
        FSkin->CtrlList[static_cast<size_t>(FSkin->GetControlIndex("checkbox"))].get());
    ASSERT_NE(CB, nullptr);
    const TPoint Origin = Made[1]->ClientToScreen(TPoint{0, 0});
    // The same offset of (7, 3) is applied to the check area on the screen and to the check
    // picture in the skin, which lines up when both have the same size. Made[1] is the box that is
    // checked but neither hot nor disabled.
    const int PX = Origin.X + CB->CheckImageArea.Left + 7, PY = Origin.Y + CB->CheckImageArea.Top + 3;
    EXPECT_EQ(Screen(PX, PY), AsScreen(SkinPixel(CB->CheckImageRect.Left + 7, CB->CheckImageRect.Top + 3)));

    const std::string Dir = testing_support::BinaryDir() + "/pngs";
    std::filesystem::create_directories(Dir);
    EXPECT_TRUE(Display().SaveScreenPng(Dir + "/skin-panels-app.png"));
}

} // namespace
