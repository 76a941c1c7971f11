// The skinned rich edit against the platform edit: its attached bars are disabled rather than hidden
// when there is nothing to scroll, the vertical bar's end buttons step the text a line at a time, a
// long text is reached through the bar, and the look applies only with skinning switched on.

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinRepeat.h"
#include "skin/controls/SkinRichEdit.h"
#include "skin/form/SkinnedClasses.h"
#include "tests/skin/controls/ScrollBarTestSupport.h"

#include "platform/gui/NativeEdit.h"

#include <gtest/gtest.h>

#include <string>

namespace skin_controls_test {
namespace {

using namespace win;

constexpr TColor kRichFont = 0x0000FF;
constexpr TColor kRichBack = 0x00FF00;

class RichEditTest : public ScrollBarTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = ScrollBarControls();
        Controls.push_back(
            {"re:richedit", "fontname=Courier New\nfontheight=17\nfontcolor=255\nbgcolor=65280\n"});
        return Controls;
    }

    void SetUp() override {
        ScrollBarTest::SetUp();
        V = Bar("", Bounds(200, 0, kBarSize, 200), sbVertical);
        H = Bar("", Bounds(0, 200, 200, kBarSize));
        Re = new TspSkinRichEdit(FOwner.get());
        Re->SetParent(FHost);
        Re->SetBounds(0, 0, 200, 200);
        Re->HandleNeeded();
        Re->SetVScrollBar(V);
        Re->SetHScrollBar(H);
        Pump();
    }

    void SetLines(int N) {
        std::string Text;
        for (int I = 0; I < N; ++I)
            Text += "line " + std::to_string(I) + "\r\n";
        Re->SetText(Text);
        Pump();
    }
    int FirstLine() { return static_cast<int>(Re->Perform(EM_GETFIRSTVISIBLELINE, 0, 0)); }
    // Holds the pointer on the vertical bar's button that steps towards the end.
    void HoldUpButton() {
        const TRect R = V->ButtonRect(TspSkinScrollBar::UpButton);
        const TPoint P = V->ClientToScreen(Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
        Display().MouseMove(P.X, P.Y);
        Display().MouseDown();
        Pump();
    }

    TspSkinScrollBar* V = nullptr;
    TspSkinScrollBar* H = nullptr;
    TspSkinRichEdit* Re = nullptr;
};

// Short text leaves the vertical bar visible but disabled; text taller than the view enables it with
// the native range and page.
TEST_F(RichEditTest, ShortTextDisablesTheBarWithoutHidingIt) {
    SetLines(2);
    EXPECT_TRUE(V->Visible());
    EXPECT_FALSE(V->Enabled());

    SetLines(100);
    EXPECT_TRUE(V->Visible());
    ASSERT_TRUE(V->Enabled());
    SCROLLINFO Si;
    Si.fMask = SIF_ALL;
    GetScrollInfo(Re->Handle(), SB_VERT, &Si);
    EXPECT_EQ(V->Max(), Si.nMax);
    EXPECT_EQ(V->PageSize(), static_cast<int>(Si.nPage));
    // The native bars take no room.
    EXPECT_EQ(Re->ClientWidth(), Re->Width());
}

// Held, the end button scrolls the text one line per repeat tick and stops at its end, the bar never
// overshooting the last page.
TEST_F(RichEditTest, HeldButtonStepsOneLinePerTickAndStopsAtTheEnd) {
    SetLines(30);
    ASSERT_TRUE(V->Enabled());
    const int Last = V->Max() - V->PageSize() + 1;
    ASSERT_GT(Last, 3);
    HoldUpButton();
    EXPECT_EQ(FirstLine(), 1);
    EXPECT_EQ(V->Position(), 1);
    Run(kRepeatFirstDelayMs + 1);
    const int AfterDelay = FirstLine();
    EXPECT_EQ(V->Position(), AfterDelay);
    Run(10000);
    EXPECT_EQ(FirstLine(), Last);
    EXPECT_EQ(V->Position(), Last);
    Display().MouseUp();
    Pump();
}

// A text longer than 65,535 lines is reached through the bar: positions are never cut to 16 bits.
TEST_F(RichEditTest, LongTextReachesItsLastLineThroughTheBar) {
    constexpr int kLines = 70000;
    SetLines(kLines);
    ASSERT_TRUE(V->Enabled());
    const int Last = V->Max() - V->PageSize() + 1;
    for (int To : {40000, 66000, Last}) {
        V->SetPosition(To);
        Pump();
        EXPECT_EQ(FirstLine(), To) << To;
    }
}

// A freed bar is let go and the edit keeps working without it.
TEST_F(RichEditTest, RemovedBarLeavesTheEditWorking) {
    delete V;
    EXPECT_EQ(Re->VScrollBar(), nullptr);
    SetLines(100);
    Re->Perform(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_GT(FirstLine(), 0);
    Re->Perform(WM_KEYDOWN, VK_DOWN, 0);
    Pump();
}

// The look applies only with skinning switched on; the character set follows either way, and the
// frame's hand-over finds the edit by its class.
TEST_F(RichEditTest, SkinLookOnlyWithSkinSupport) {
    Re->SetDefaultColor(0x123456);
    EXPECT_NE(Re->Color(), TColor{0x123456});
    Re->SkinDataName = "re";
    Re->SetSkinData(FSkin);
    EXPECT_NE(Re->Color(), kRichBack);

    Re->SetSkinSupport(true);
    Re->ChangeSkinData();
    EXPECT_EQ(Re->Color(), kRichBack);
    EXPECT_EQ(Re->Font()->Color(), kRichFont);
    EXPECT_EQ(Re->Font()->Name(), "Courier New");

    Re->SkinDataName = "missing";
    Re->ChangeSkinData();
    EXPECT_EQ(Re->Color(), TColor{0x123456});
    EXPECT_EQ(Re->Font()->Name(), "Arial");

    InstallSkinControls();
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Re, kSkinHandOverOrder);
    ASSERT_NE(Ops, nullptr);
    Re->SkinDataName = "re";
    Ops->SetSkinData(Re, FSkin);
    EXPECT_EQ(Re->Color(), kRichBack);
    TspSkinnedClasses::Unregister(TspSkinnedClass::RichEdit);
}

} // namespace
} // namespace skin_controls_test
