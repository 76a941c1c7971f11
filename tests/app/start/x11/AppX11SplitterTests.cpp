// The main window's splitter bar dragged with the test server's own pointer (an ordinary client): while
// it is held, the bar's checkered mask shows where the bar would go, in a window of the program's own
// whose checker lines up with the screen, and other programs are served; after the release the mask
// is gone, the bar stands at the drop point and the panes meet there. A modal form opened mid-drag ends
// the drag: the mask goes, other programs are served, and the release after it moves nothing.
#include "conversion/main/MainFrm.h"
#include "platform/win/ScreenInversion.h"
#include "rz/controls/RzSplit.h"
#include "tests/app/start/x11/AppX11Fixture.h"
#include "tests/support/X11PointerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace testing_support;

namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
// How far the bar is dragged to the right, within the room the window gives it.
constexpr int kDrag = 40;
// Where along the bar the pointer holds it: near its top, away from the hot spot in its middle.
constexpr int kHold = 12;

using AppX11SplitterTest = WithRealPointer<AppX11Test>;

TEST_F(AppX11SplitterTest, TheMainWindowsBarShowsItsMaskWhileDraggedAndStaysWhereDropped) {
    FApp.reset();
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        ASSERT_TRUE(HoldsFocus(F));
        TRzSplitter* S = F->RzSplitter;
        ASSERT_EQ(S->Orientation(), orHorizontal) << "a bar between a left and a right pane";
        const TRect Bar = S->BarRect();
        const TPoint Hold(Bar.Left + Bar.Width() / 2, Bar.Top + kHold);
        ASSERT_FALSE(RzPtInRect(S->HotSpotRect(), Hold));
        const TPoint Press = S->ClientToScreen(Hold);
        const TPoint BarOnScreen = S->ClientToScreen(Bar.TopLeft());
        const int Position = S->Position(), LeftWidth = S->UpperLeftPane()->Width(),
                  RightWidth = S->LowerRightPane()->Width();
        const win::RECT Mask{BarOnScreen.X + kDrag, BarOnScreen.Y, BarOnScreen.X + kDrag + Bar.Width(),
                             BarOnScreen.Y + Bar.Height()};
        // The mask's top row, black where one of the two checkers of the screen has its pixels.
        auto CheckeredLikeTheScreen = [&] {
            const std::vector<unsigned long> Frame = FProbe->FrameWindows();
            if (Frame.size() != 1) return false;
            for (win::ScreenInversion How :
                 {win::ScreenInversion::OddPixels, win::ScreenInversion::EvenPixels}) {
                bool Match = true;
                for (int X = Mask.left; X < Mask.right && Match; ++X)
                    Match = FProbe->Pixel(Frame[0], X - Mask.left, 0) ==
                            (win::InvertsPixel(How, X, Mask.top) ? kBlack : kWhite);
                if (Match) return true;
            }
            return false;
        };

        MoveTo(Press);
        FPointer->Button(true);
        MoveTo(TPoint(Press.X + kDrag / 2, Press.Y));
        MoveTo(TPoint(Press.X + kDrag, Press.Y));
        // The mask lies where the bar would go; the bar itself has not moved yet.
        EXPECT_TRUE(PumpUntil([&] { return FrameRects() == std::vector<win::RECT>{Mask}; }));
        EXPECT_TRUE(CheckeredLikeTheScreen());
        EXPECT_TRUE(OthersServed()) << "other programs are served while the bar is held";
        EXPECT_EQ(S->Position(), Position);
        // What the frame uncovered as it moved is painted again first.
        Pump();
        SaveScreen("app-x11-splitter-mask.png");

        FPointer->Button(false);
        ASSERT_TRUE(PumpUntil([&] { return S->Position() == Position + kDrag; })) << S->Position();
        EXPECT_EQ(S->UpperLeftPane()->Width(), LeftWidth + kDrag);
        EXPECT_EQ(S->LowerRightPane()->Width(), RightWidth - kDrag);
        EXPECT_TRUE(PumpUntil([&] { return FrameRects().empty(); })) << "the mask is gone";
        EXPECT_TRUE(FProbe->CanGrabPointer()) << "the program let go of the pointer";

        // Held again, and a modal form comes up before the release (an error box, a dialog opened
        // from the keyboard): the drag ends there, and the release after the form moves nothing.
        const TPoint Again = S->ClientToScreen(TPoint(S->BarRect().Left + Bar.Width() / 2, Bar.Top + kHold));
        MoveTo(Again);
        FPointer->Button(true);
        MoveTo(TPoint(Again.X - kDrag / 2, Again.Y));
        MoveTo(TPoint(Again.X - kDrag, Again.Y));
        ASSERT_TRUE(PumpUntil([&] { return FrameRects().size() == 1; }));
        auto* Modal = new TForm(nullptr);
        Modal->SetBounds(300, 300, 200, 100);
        bool EndedInside = false;
        WhenInsideTheLoop(
            Modal, [&] { return FrameRects().empty(); },
            [&](bool Holds) {
                EndedInside = Holds && OthersServed();
                Modal->SetModalResult(mrCancel);
            });
        Modal->ShowModal();
        delete Modal;
        EXPECT_TRUE(EndedInside) << "the mask went when the form came, and other programs were served";
        FPointer->Button(false);
        Pump();
        EXPECT_TRUE(FrameRects().empty());
        EXPECT_EQ(S->Position(), Position + kDrag) << "the release after the form moved nothing";
        EXPECT_TRUE(FProbe->CanGrabPointer());
    });
    EXPECT_EQ(Status, 0);
}

} // namespace
