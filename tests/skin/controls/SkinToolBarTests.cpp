// The skinned tool bar: its scroll buttons appear only for a row wider than the bar, click, hold and
// widening move the row within its range, captions and widths, and children centred through the
// control bases' seam.
#include "ControlTestSupport.h"
#include "tests/skin/bases/SkinControlFixture.h"

#include "skin/controls/InstallSkinControls.h"
#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinToolBar.h"

using namespace skin_controls_test;
using namespace win;

namespace {

constexpr int kChildWidth = 40;

class SkinToolBarTest : public SkinControlTest {
protected:
    // A scrolling bar aligned top on a Width-wide host, with Children 40-pixel children in a row.
    TspSkinToolBar* MakeBar(int Width, int Children) {
        FBarHost = new THost(FOwner.get());
        FBarHost->SetBounds(0, 0, Width, 60);
        FBarHost->SetParent(FHost);
        auto* Bar = new TspSkinToolBar(FOwner.get());
        Bar->CanScroll = true;
        Bar->SetAlign(alTop);
        Bar->SetParent(FBarHost);
        for (int I = 0; I < Children; ++I) {
            auto* C = new THost(Bar);
            C->SetBounds(I * kChildWidth, 2, kChildWidth, 20);
            C->SetParent(Bar);
        }
        Bar->HandleNeeded();
        Bar->GetScrollInfo();
        return Bar;
    }
    static int FirstLeft(TspSkinToolBar* Bar) { return Bar->Controls(0)->Left(); }
    THost* FBarHost = nullptr;
};

TEST_F(SkinToolBarTest, ScrollButtonsAndTheirNonClientAreaOnlyForARowWiderThanTheBar) {
    auto* Fits = MakeBar(200, 5);
    EXPECT_FALSE(Fits->ScrollButtonsVisible());
    EXPECT_EQ(Fits->ClientWidth(), 200);
    auto* Wide = MakeBar(100, 5);
    EXPECT_TRUE(Wide->ScrollButtonsVisible());
    EXPECT_EQ(Wide->ClientWidth(), 100 - 2 * kspToolBarScrollButtonWidth);
}

TEST_F(SkinToolBarTest, AClickScrollsOneClientWidthButNeverPastTheRowsEnd) {
    auto* Bar = MakeBar(100, 5);
    const int W = Bar->ClientWidth(); // 76; the row is 200 wide
    const int End = 200 - W;
    struct Step {
        int Direction, Position;
    } Steps[] = {{2, W}, {2, End}, {2, End}, {1, End - W}, {1, 0}, {1, 0}};
    for (const Step& S : Steps) {
        Bar->ButtonClick(S.Direction);
        EXPECT_EQ(Bar->ScrollPosition(), S.Position);
        EXPECT_EQ(FirstLeft(Bar), -S.Position);
    }
    Bar->SetScrollOffset(10);
    Bar->ButtonClick(2);
    EXPECT_EQ(Bar->ScrollPosition(), 10);
}

TEST_F(SkinToolBarTest, HoldingScrollsOncePerIntervalAndOnceMoreOnRelease) {
    auto* Bar = MakeBar(100, 5);
    Bar->SetScrollOffset(10);
    FSession->Clock().SetReadStep(0);
    const WPARAM Right = kspHitRightScroll;
    SendMessage(Bar->Handle(), WM_NCLBUTTONDOWN, Right, 0);
    EXPECT_EQ(Bar->ScrollPosition(), 0); // nothing before the first interval
    control_test::RunClock(*FSession, 3 * kspToolBarScrollInterval, 10);
    EXPECT_EQ(Bar->ScrollPosition(), 30);
    SendMessage(Bar->Handle(), WM_NCLBUTTONUP, Right, 0);
    EXPECT_EQ(Bar->ScrollPosition(), 40);
    control_test::RunClock(*FSession, 3 * kspToolBarScrollInterval, 10);
    EXPECT_EQ(Bar->ScrollPosition(), 40); // the timer stopped
    // At the row's end a hold and its release move nothing.
    Bar->SetScrollOffset(0);
    Bar->ButtonClick(2);
    Bar->ButtonClick(2);
    const int End = Bar->ScrollPosition();
    SendMessage(Bar->Handle(), WM_NCLBUTTONDOWN, Right, 0);
    control_test::RunClock(*FSession, 2 * kspToolBarScrollInterval, 10);
    SendMessage(Bar->Handle(), WM_NCLBUTTONUP, Right, 0);
    EXPECT_EQ(Bar->ScrollPosition(), End);
    EXPECT_EQ(FirstLeft(Bar), -End);
}

TEST_F(SkinToolBarTest, WideningWhileScrolledMovesTheRowBackByTheGrowth) {
    auto* Bar = MakeBar(100, 5);
    // Scrolled to the row's end, which the widening then leaves short of the right edge.
    Bar->ButtonClick(2);
    Bar->ButtonClick(2);
    const int Scrolled = Bar->ScrollPosition();
    ASSERT_EQ(Scrolled, 200 - Bar->ClientWidth());
    FBarHost->SetWidth(130);
    EXPECT_EQ(Bar->ScrollPosition(), Scrolled - 30);
    EXPECT_EQ(FirstLeft(Bar), -(Scrolled - 30));
    // Wide enough for the whole row: back at rest, no scroll buttons.
    FBarHost->SetWidth(300);
    EXPECT_EQ(Bar->ScrollPosition(), 0);
    EXPECT_EQ(FirstLeft(Bar), 0);
    EXPECT_FALSE(Bar->ScrollButtonsVisible());
}

TEST_F(SkinToolBarTest, ShowCaptionsTakesAWidthOnlyWhenBothAreSet) {
    auto* Bar = MakeBar(200, 1);
    Bar->SetAlign(alNone);
    Bar->SetWidth(150);
    Bar->WidthWithCaptions = 180;
    Bar->SetShowCaptions(true);
    EXPECT_EQ(Bar->Width(), 150);
    Bar->SetShowCaptions(false);
    Bar->WidthWithoutCaptions = 90;
    Bar->SetShowCaptions(true);
    EXPECT_EQ(Bar->Width(), 180);
    Bar->SetShowCaptions(false);
    EXPECT_EQ(Bar->Width(), 90);
}

TEST_F(SkinToolBarTest, ChildrenAreCentredUntilAdjustControlsGoesOff) {
    InstallSkinControls();
    auto* Bar = MakeBar(200, 0);
    auto* Bevel = new TspSkinBevel(FOwner.get());
    Bevel->SetParent(Bar);
    Bevel->SetBounds(0, 0, 10, 11);
    auto* Foreign = new THost(FOwner.get());
    Foreign->SetBounds(20, 0, 10, 5);
    Foreign->SetParent(Bar);
    Bar->SetHeight(Bar->Height() + 1);
    Bar->SetHeight(kspToolBarHeight);
    // The whole 25-pixel bar is its skin client area without a description.
    EXPECT_EQ(Bevel->Top(), 12 - 5);
    EXPECT_EQ(Foreign->Top(), 12 - 2);
    Bar->AdjustControls = false;
    Bevel->SetBounds(0, 0, 10, 11);
    Foreign->SetTop(0);
    Bar->SetHeight(Bar->Height() + 1);
    EXPECT_EQ(Bevel->Top(), 0);
    EXPECT_EQ(Foreign->Top(), 0);
}

} // namespace
