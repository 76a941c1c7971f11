// The main window's splitter bar dragged with the test server's own pointer: while it is dragged, the
// bar's checkered mask shows inverted on the screen where the bar would go (read back from the root by
// another client while the program holds the server); after the release the mask is gone, the bar
// stands at the drop point and the panes meet there.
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

constexpr std::uint32_t kAllPlanes = 0x00FFFFFF;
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
        const int Y = Press.Y, X0 = BarOnScreen.X - 2, X1 = BarOnScreen.X + kDrag + Bar.Width() + 2;
        auto Row = [&] {
            std::vector<std::uint32_t> Out;
            for (int X = X0; X < X1; ++X)
                Out.push_back(FProbe->Pixel(FProbe->Root(), X, Y));
            return Out;
        };
        const int Position = S->Position(), LeftWidth = S->UpperLeftPane()->Width(),
                  RightWidth = S->LowerRightPane()->Width();
        const std::vector<std::uint32_t> Before = Row();

        MoveTo(Press);
        FPointer->Button(true);
        MoveTo(TPoint(Press.X + kDrag / 2, Press.Y));
        MoveTo(TPoint(Press.X + kDrag, Press.Y));
        // The mask lies where the bar would go: one pixel in two of it inverted, checkered from the
        // screen's corner, everything else of the row as it was (the bar itself has not moved yet).
        const int From = BarOnScreen.X + kDrag, To = From + Bar.Width();
        auto Masked = [&](win::ScreenInversion How) {
            std::vector<std::uint32_t> Out = Before;
            for (int X = From; X < To; ++X)
                if (win::InvertsPixel(How, X, Y)) Out[static_cast<std::size_t>(X - X0)] ^= kAllPlanes;
            return Out;
        };
        EXPECT_TRUE(PumpUntil([&] {
            const auto Now = Row();
            return Now == Masked(win::ScreenInversion::EvenPixels) ||
                   Now == Masked(win::ScreenInversion::OddPixels);
        }));
        EXPECT_EQ(S->Position(), Position);
        SaveScreen("app-x11-splitter-mask.png");

        FPointer->Button(false);
        ASSERT_TRUE(PumpUntil([&] { return S->Position() == Position + kDrag; })) << S->Position();
        EXPECT_EQ(S->UpperLeftPane()->Width(), LeftWidth + kDrag);
        EXPECT_EQ(S->LowerRightPane()->Width(), RightWidth - kDrag);
        // The mask is gone: the bar shows at the drop point as it showed where it was.
        const std::vector<std::uint32_t> BarWas(Before.begin() + 2, Before.begin() + 2 + Bar.Width());
        EXPECT_TRUE(PumpUntil([&] {
            const auto Now = Row();
            return std::vector<std::uint32_t>(Now.begin() + 2 + kDrag,
                                              Now.begin() + 2 + kDrag + Bar.Width()) == BarWas;
        }));
        EXPECT_TRUE(FProbe->CanGrabPointer()) << "the program let go of the pointer";
    });
    EXPECT_EQ(Status, 0);
}

} // namespace
