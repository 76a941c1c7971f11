// The demo form on the headless display: the main window's splitter layout, its hot spot closing and
// reopening the right pane by clicks, and pictures of both states in build/pngs.
#include "rz/demo/RzDemoForm.h"
#include "rz/demo/RzEncoderForm.h"
#include "tests/platform/gui/AppTest.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class RzDemoTest : public AppTest {
protected:
    void SavePng(const std::string& Name) {
        Pump();
        const std::string Folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(Folder);
        EXPECT_TRUE(Display().SaveScreenPng(Folder + "/" + Name));
    }
};

TEST_F(RzDemoTest, HotSpotClosesAndReopensTheRightPane) {
    TRzDemo D = BuildRzDemoForm(FApp.get());
    D.Form->Show();
    Pump();
    TRzSplitter* S = D.Splitter;
    EXPECT_EQ(S->Width(), kRzDemoClientWidth);
    EXPECT_EQ(S->Position(), 441);
    EXPECT_EQ(D.Right->Width(), 342);
    SavePng("rz-demo-open.png");
    const TRect Spot = S->HotSpotRect();
    const TPoint Centre =
        S->ClientToScreen(Point((Spot.Left + Spot.Right) / 2, (Spot.Top + Spot.Bottom) / 2));
    Display().Click(Centre.X, Centre.Y);
    Pump();
    EXPECT_TRUE(S->HotSpotClosed());
    EXPECT_EQ(S->LowerRightPane()->Width(), 0);
    EXPECT_EQ(D.Left->Width(), kRzDemoClientWidth - 7);
    SavePng("rz-demo-closed.png");
    const TRect Closed = S->HotSpotRect();
    const TPoint Back =
        S->ClientToScreen(Point((Closed.Left + Closed.Right) / 2, (Closed.Top + Closed.Bottom) / 2));
    Display().Click(Back.X, Back.Y);
    Pump();
    EXPECT_FALSE(S->HotSpotClosed());
    EXPECT_EQ(S->Position(), 441);
    EXPECT_EQ(D.Right->Width(), 342);
}

// The encoder settings form: pictures at rest, with a hovered and a pressed glyph and disabled, and
// the keyboard walking through it.
TEST_F(RzDemoTest, TheEncoderFormAtRestHoveredPressedAndDisabled) {
    TRzEncoderDemo D = BuildRzEncoderForm(FApp.get());
    D.Form->Show();
    Pump();
    EXPECT_EQ(D.LowPass->Text(), "19500");
    EXPECT_EQ(D.Method->ItemIndex(), 1);
    EXPECT_EQ(D.Bitrate->Text(), "192 kbit/s");
    SavePng("rz-encoder-rest.png");
    const TPoint Glyph = D.Filter->ClientToScreen(TPoint(6, 8));
    Display().MouseMove(Glyph.X, Glyph.Y);
    Pump();
    SavePng("rz-encoder-hover.png");
    const TPoint Radio = D.Fast->ClientToScreen(TPoint(6, 8));
    Display().MouseMove(Radio.X, Radio.Y);
    Display().MouseDown();
    Pump();
    SavePng("rz-encoder-pressed.png");
    Display().MouseUp();
    Pump();
    EXPECT_TRUE(D.Fast->GetChecked());
    EXPECT_FALSE(D.Best->GetChecked());
    for (TControl* C : std::initializer_list<TControl*>{D.Options, D.Method, D.Bitrate, D.Mode, D.LowPass,
                                                        D.HighPass, D.Threshold})
        C->SetEnabled(false);
    Display().MouseMove(500, 400);
    Pump();
    SavePng("rz-encoder-disabled.png");
}

TEST_F(RzDemoTest, TheKeyboardWalksTheEncoderForm) {
    TRzEncoderDemo D = BuildRzEncoderForm(FApp.get());
    D.Form->Show();
    Pump();
    D.Stereo->SetFocus();
    Pump();
    auto Key = [&](unsigned Vk, const char* Text = "") {
        Display().KeyPress(Vk, Text);
        Pump();
    };
    Key(win::VK_SPACE, " ");
    EXPECT_FALSE(D.Stereo->GetChecked());
    Key(win::VK_TAB, "\t");
    EXPECT_TRUE(D.Filter->Focused());
    Key(win::VK_SPACE, " ");
    EXPECT_TRUE(D.Filter->GetChecked());
    // The spin edit steps with the arrows; the list opens with Alt+Down.
    D.LowPass->SetFocus();
    Pump();
    Key(win::VK_UP);
    EXPECT_EQ(D.LowPass->Text(), "20000");
    D.Bitrate->SetFocus();
    Pump();
    Key(win::VK_DOWN);
    EXPECT_EQ(D.Bitrate->ItemIndex(), 3);
    // The dropped list runs until a key closes it: both keys are queued first.
    int Drops = 0;
    D.Bitrate->OnDropDown = [&](TObject*) { ++Drops; };
    Display().KeyDown(win::VK_MENU);
    Display().KeyPress(win::VK_DOWN);
    Display().KeyUp(win::VK_MENU);
    Display().KeyPress(win::VK_ESCAPE, "\x1b");
    Pump();
    EXPECT_EQ(Drops, 1);
    EXPECT_FALSE(D.Bitrate->DroppedDown());
    EXPECT_EQ(D.Bitrate->ItemIndex(), 3);
}

} // namespace
