// The skinned scroll panel: its arrow buttons in the frame, stepping by click, hold and hover, the
// step of a vertical panel, and content that fits.
#include "skin/controls/SkinScrollPanel.h"
#include "tests/skin/controls/ButtonTestFixture.h"

#include "platform/gui/Messages.h"
#include "platform/win/Messages.h"
#include "skin/form/SkinForm.h"
#include "tests/support/TestPaths.h"

namespace skin_controls_test {
namespace {

// Drives a panel whose arrow buttons lie in the window frame, outside the client area, so the
// tests reach them with non-client messages, hit codes or a real pointer position. Panel() builds
// a strip with one long child, and each step moves that child by one client length, 150 - 2 * 12 =
// 126. Presses and hovering start a timer that Run() advances on the test clock. Position and the
// child's offset are checked together, since one must be the negative of the other.
class SkinScrollPanelTest : public ButtonTest {
protected:
    std::vector<TExtraControl> ExtraControls() const override {
        auto Controls = ButtonTest::ExtraControls();
        // The four points mark off the corners of the button face, which keep their size while the
        // part between them stretches.
        Controls.push_back({"resizebutton:button", std::string(kStateKeys) +
                                                       "lefttoppoint=2,2\nrighttoppoint=8,2\n"
                                                       "leftbottompoint=2,4\nrightbottompoint=8,4\n"});
        // The client tile is the 4 x 4 square at (10, 20) of the picture.
        Controls.push_back({"sp:panel", "pictureindex=6\nskinrect=0,0,40,40\nclientrect=10,20,14,24\n"});
        return Controls;
    }
    void SetUp() override {
        ButtonTest::SetUp();
        FHost->SetBounds(0, 0, 300, 300);
    }
    // A 150 x 30 strip (or 30 x 150 vertical) holding one child Length long.
    TspSkinScrollPanel* Panel(TspScrollType Type, int Length) {
        auto* P = new TspSkinScrollPanel(FOwner.get());
        P->SetScrollType(Type);
        P->SetParent(FHost);
        P->SetBounds(10, 10, Type == stVertical ? 30 : 150, Type == stVertical ? 150 : 30);
        FChild = new TspSkinScrollPanel(FOwner.get());
        FChild->SetParent(P);
        FChild->SetBounds(0, 0, Type == stVertical ? 20 : Length, Type == stVertical ? Length : 20);
        // Measures the content once the child has its final size. A test that resizes the child
        // later has to call this again before it checks the range.
        P->GetScrollInfo();
        return P;
    }
    // Takes client coordinates, because WM_NCHITTEST expects a screen point. A negative X, or one
    // past ClientWidth, lands on a button in the frame.
    static win::LRESULT Hit(TspSkinScrollPanel* P, int X, int Y) {
        const TPoint S = P->ClientToScreen(TPoint(X, Y));
        return P->Perform(win::WM_NCHITTEST, 0, win::PointToLParam(win::POINT{S.X, S.Y}));
    }
    TControl* FChild = nullptr;
};

TEST_F(SkinScrollPanelTest, TheArrowButtonsAnswerTheirOwnHitCodesAndStepOnRelease) {
    auto* P = Panel(stHorizontal, 400);
    ASSERT_TRUE(P->ButtonsVisible());
    EXPECT_EQ(P->ClientWidth(), 150 - 2 * kScrollPanelButtonSize);
    // Button rectangles count from the window's corner, not the client's, so the end button starts
    // at 150 - 12 = 138.
    EXPECT_EQ(P->ButtonRect(0), (TRect{0, 0, 12, 30}));
    EXPECT_EQ(P->ButtonRect(1), (TRect{138, 0, 150, 30}));
    // Client -5 is window 12 - 5 = 7, inside the start button's 0 to 12.
    EXPECT_EQ(Hit(P, -5, 10), kHitStartButton);
    EXPECT_EQ(Hit(P, P->ClientWidth() + 5, 10), kHitEndButton);
    EXPECT_EQ(Hit(P, 20, 10), win::HTCLIENT);
    EXPECT_EQ(P->Max(), 399);
    EXPECT_EQ(P->Page(), 126);
    // The button is picked by the hit code in the first parameter; the pointer position can stay
    // 0.
    P->Perform(win::WM_NCLBUTTONDOWN, kHitEndButton, 0);
    P->Perform(win::WM_NCLBUTTONUP, kHitEndButton, 0);
    EXPECT_EQ(P->Position(), 126);
    EXPECT_EQ(FChild->Left(), -126);
    P->Perform(win::WM_NCLBUTTONDOWN, kHitStartButton, 0);
    P->Perform(win::WM_NCLBUTTONUP, kHitStartButton, 0);
    EXPECT_EQ(P->Position(), 0);
    EXPECT_EQ(FChild->Left(), 0);
}

TEST_F(SkinScrollPanelTest, TheSkinDrawsTheButtonStatesAndTilesTheClientArea) {
    auto* P = Panel(stHorizontal, 400);
    P->SkinDataName = "sp";
    P->SetSkinData(FSkin);
    // The frame as drawn into a bitmap of the window's size.
    auto Frame = [P] {
        auto B = std::make_unique<TBitmap>();
        B->SetPixelFormat(pf32bit);
        // The whole window, frame included, so pixels are addressed in the same coordinates as
        // ButtonRect.
        B->SetSize(P->Width(), P->Height());
        P->Perform(CM_SENCPAINT, reinterpret_cast<win::WPARAM>(B->Canvas()->Handle()), 0);
        return B;
    };
    // The cases build on each other and must keep this order: the pointer first enters the button,
    // then presses it, and the press lasts until the release after the loop. The faces lie 10
    // pixels apart in the picture.
    struct Case {
        const char* What;
        win::UINT Msg;
        TColor Face; // the top-left pixel of the end button
    } Cases[] = {{"normal", 0, ButtonCoded(0, 0)},
                 {"hovered", win::WM_NCMOUSEMOVE, ButtonCoded(10, 0)},
                 {"pressed", win::WM_NCLBUTTONDOWN, ButtonCoded(20, 0)}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        if (C.Msg) P->Perform(C.Msg, kHitEndButton, 0);
        auto B = Frame();
        EXPECT_EQ(At(*B, 138, 0), C.Face);
        EXPECT_EQ(At(*B, 0, 0), ButtonCoded(0, 0)); // the start button stays normal
        // The corners keep their size; the middle stretches to the 12 x 30 button.
        EXPECT_EQ(At(*B, 149, 29), ButtonCoded(C.Face & 0xFF, 0) + 0x0500 + 0x09);
    }
    // Ends the press, so no held button is left behind for the client area check.
    P->Perform(win::WM_NCLBUTTONUP, kHitEndButton, 0);

    // The client area repeats the tile from its top-left corner.
    auto Client = Render(P);
    // Each point wraps by the tile size of 4: (123, 29) gives offsets 3 and 1, so picture pixel
    // (13, 21).
    for (auto [X, Y] : {std::pair{0, 0}, std::pair{5, 2}, std::pair{123, 29}})
        EXPECT_EQ(At(*Client, X, Y), ButtonCoded(10 + X % 4, 20 + Y % 4)) << X << "," << Y;
}

TEST_F(SkinScrollPanelTest, AHeldButtonRepeatsAndStopsAtTheEnd) {
    auto* P = Panel(stHorizontal, 400);
    P->Perform(win::WM_NCLBUTTONDOWN, kHitEndButton, 0);
    EXPECT_EQ(P->TimerMode(), 2);
    // The first timer tick makes the first step, while the button is still down.
    Run(kScrollPanelTimerMs);
    EXPECT_EQ(P->Position(), 126);
    // Of these four ticks the first goes to 252, the second is cut to 274 and the third can't
    // move, which ends the repeat.
    Run(4 * kScrollPanelTimerMs);
    EXPECT_EQ(P->Position(), 399 - 126 + 1);
    EXPECT_EQ(FChild->Left() + FChild->Width(), P->ClientWidth());
    // The step that no longer moves stopped the timer.
    EXPECT_EQ(P->TimerMode(), 0);
    // The release after a repeat must not add a step of its own.
    P->Perform(win::WM_NCLBUTTONUP, kHitEndButton, 0);
    EXPECT_EQ(P->Position(), 274);
}

TEST_F(SkinScrollPanelTest, HotScrollScrollsWhileThePointerRestsOnAButton) {
    auto* P = Panel(stHorizontal, 400);
    // With this set, resting on a button is enough to step; no press is sent in this test.
    P->HotScroll = true;
    // The pointer comes to rest on the end button in the panel's frame.
    win::ShowWindow(FHost->Handle(), win::SW_SHOWNOACTIVATE);
    const TRect End = P->ButtonRect(1);
    const TPoint Origin = P->ClientToScreen(TPoint(0, 0));
    win::RECT Frame{};
    win::GetWindowRect(P->Handle(), &Frame);
    // ButtonRect is relative to the window, so its centre is added to the window's corner.
    // ClientToScreen would be off by the 12 pixels of the start button.
    Display().MouseMove(Frame.left + (End.Left + End.Right) / 2, Frame.top + (End.Top + End.Bottom) / 2);
    Run(kScrollPanelTimerMs);
    EXPECT_EQ(P->Position(), 126);
    // And moves on into the client area.
    Display().MouseMove(Origin.X + 20, Origin.Y + 10);
    Pump();
    EXPECT_EQ(P->TimerMode(), 0);
    // Three more ticks would carry the position to the end at 274 if the timer were still running.
    Run(3 * kScrollPanelTimerMs);
    EXPECT_EQ(P->Position(), 126);
}

TEST_F(SkinScrollPanelTest, SettingThePositionScrollsTheChildrenWithinTheContent) {
    auto* P = Panel(stHorizontal, 400);
    P->SetPosition(100);
    EXPECT_EQ(P->Position(), 100);
    EXPECT_EQ(FChild->Left(), -100);
    // Far beyond the content, so it is cut to the last page: 399 - 126 + 1 = 274.
    P->SetPosition(10000);
    EXPECT_EQ(P->Position(), 399 - 126 + 1) << "no further than the end of the content";
    EXPECT_EQ(FChild->Left() + FChild->Width(), P->ClientWidth());
    P->ButtonClick(0);
    // A click steps back by a full page from wherever the position stands: 274 - 126 = 148.
    EXPECT_EQ(P->Position(), 274 - 126);
    EXPECT_EQ(FChild->Left(), -(274 - 126));
    P->SetPosition(-5);
    EXPECT_EQ(P->Position(), 0);
    EXPECT_EQ(FChild->Left(), 0);
    // Content that fits stays where it is.
    FChild->SetWidth(60);
    // 60 pixels fit into the panel, so after this only position 0 is left and the request for 1 is
    // dropped.
    P->GetScrollInfo();
    P->SetPosition(1);
    EXPECT_EQ(P->Position(), 0);
    EXPECT_EQ(FChild->Left(), 0);
}

TEST_F(SkinScrollPanelTest, AVerticalPanelStepsByItsClientHeight) {
    auto* P = Panel(stVertical, 500);
    ASSERT_TRUE(P->ButtonsVisible());
    EXPECT_EQ(P->ClientHeight(), 150 - 2 * kScrollPanelButtonSize);
    P->ButtonClick(1);
    // The content is 500 long, so a whole step of 126 fits before the end.
    EXPECT_EQ(P->Position(), P->ClientHeight());
    EXPECT_EQ(FChild->Top(), -P->ClientHeight());
}

TEST_F(SkinScrollPanelTest, AutoSizeTakesTheDepthOfTheVisibleChildrenAcrossThePanel) {
    struct Case {
        const char* What;
        TspScrollType Type;
        // The hidden child reaches 90, deeper than the others, so a panel that counted it would
        // come out at 90 instead of 44 or 52.
        TRect Deepest, Hidden; // child bounds
        int Depth;             // the panel's size across its scroll direction
    } Cases[] = {
        {"horizontal: the lowest bottom", stHorizontal, {40, 5, 60, 44}, {0, 0, 10, 90}, 44},
        {"vertical: the rightmost right", stVertical, {5, 40, 52, 60}, {0, 0, 90, 10}, 52},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.What);
        auto* P = Panel(C.Type, 100);
        auto* Deep = new TspSkinScrollPanel(FOwner.get());
        Deep->SetParent(P);
        Deep->SetBoundsRect(C.Deepest);
        auto* Hidden = new TspSkinScrollPanel(FOwner.get());
        Hidden->SetVisible(false);
        Hidden->SetParent(P);
        Hidden->SetBoundsRect(C.Hidden);
        const TRect Before = P->BoundsRect();
        P->SetAutoSize(true);
        // Asks for 150 both ways; the size across is replaced by the children's depth and the size
        // along the panel is kept.
        P->SetBounds(10, 10, 150, 150);
        EXPECT_EQ(C.Type == stVertical ? P->Width() : P->Height(), C.Depth);
        EXPECT_EQ(C.Type == stVertical ? P->Height() : P->Width(), 150) << "along: as asked";
        // With automatic sizing off, the old bounds must be taken exactly, including the depth of
        // 30 that the children exceed.
        P->SetAutoSize(false);
        P->SetBoundsRect(Before);
        EXPECT_EQ(P->BoundsRect(), Before);
        delete P;
    }

    // Built while loading, the panel measures the children it got once loading ends.
    auto* P = new TspSkinScrollPanel(FOwner.get());
    P->SetParent(FHost);
    P->BeginLoading();
    P->SetAutoSize(true);
    P->SetBounds(10, 10, 150, 30);
    auto* Child = new TspSkinScrollPanel(FOwner.get());
    Child->SetParent(P);
    Child->SetBounds(0, 0, 200, 48);
    // The child is already 48 deep, but while loading the panel keeps the height it was given.
    EXPECT_EQ(P->Height(), 30);
    P->EndLoading();
    EXPECT_EQ(P->Height(), 48);
    EXPECT_EQ(P->Width(), 150);
    P->SkinDataName = "sp";
    P->SetSkinData(FSkin);
    Pump();
    // The buttons span the new depth, so they follow the measured height of 48 and not the 30 set
    // before.
    EXPECT_EQ(P->ButtonRect(0), (TRect{0, 0, 12, 48}));
    EXPECT_EQ(P->ButtonRect(1), (TRect{138, 0, 150, 48}));
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/scrollpanel-autosize.png"));
}

TEST_F(SkinScrollPanelTest, ContentThatFitsHidesTheButtonsAndReturnsToTheStart) {
    auto* P = Panel(stHorizontal, 400);
    P->ButtonClick(1);
    ASSERT_EQ(FChild->Left(), -126);
    // The child keeps its scrolled Left, so it now lies from -126 to -66, wholly out of view,
    // until the range is measured again.
    FChild->SetBounds(FChild->Left(), 0, 60, 20);
    P->GetScrollInfo();
    EXPECT_FALSE(P->ButtonsVisible());
    EXPECT_EQ(P->Position(), 0);
    EXPECT_EQ(FChild->Left(), 0);
    // Without buttons the frame gives back their 2 * 12 pixels, so the client area is as wide as
    // the panel.
    EXPECT_EQ(P->ClientWidth(), 150);
}

} // namespace
} // namespace skin_controls_test
