// The grid with attached skinned bars: ranges on the 0..127 scale, visibility, pixel scrolling of a
// single column, thumb tracking, and the scroll requests.
#include "tests/skin/extra/GridTestSupport.h"

#include "platform/core/Math.h"
#include "platform/win/Messages.h"

namespace {

using namespace skin_grid_test;

class GridScrollTest : public GridTest {};

TEST_F(GridScrollTest, BarRangesFollowWhatDoesNotFit) {
    // Three 24-pixel body rows fit completely under the fixed row.
    auto* G = MakeGrid(TRect(0, 0, 330, 110));
    auto* H = MakeBar(sbHorizontal, TRect(0, 120, 330, 140));
    auto* V = MakeBar(sbVertical, TRect(340, 0, 360, 110));
    G->SetRowCount(20);
    G->SetVScrollBar(V);
    G->SetHScrollBar(H);
    Pump();
    EXPECT_EQ(G->VisibleRowCount(), 3);
    EXPECT_TRUE(V->Visible());
    EXPECT_EQ(V->Max(), 127);
    EXPECT_EQ(V->SmallChange(), 127 / (20 - 3 - 1));
    EXPECT_EQ(V->LargeChange(), V->SmallChange());
    EXPECT_FALSE(H->Visible()); // the five columns fit
    EXPECT_EQ(H->Max(), 0);
    EXPECT_TRUE(H->Both()); // room for the corner while the vertical bar shows

    // Paging down moves the vertical bar's thumb on its scale; the bottom puts it at the end.
    V->OnPageDown(V);
    EXPECT_EQ(G->TopRow(), 3); // a page is the last full row less the first
    EXPECT_EQ(V->Position(), win::MulDiv(2, 127, 16));
    V->OnUpButtonClick(V); // the increasing arrow: one row on
    EXPECT_EQ(G->TopRow(), 4);
    G->ModifyScrollBar(1, kSbBottom, 0, false);
    EXPECT_EQ(G->TopRow(), 17);
    EXPECT_EQ(V->Position(), 127);

    // A body that fits hides both bars; the corner room goes with the vertical bar.
    G->SetRowCount(3);
    Pump();
    EXPECT_FALSE(V->Visible());
    EXPECT_FALSE(H->Visible());
    EXPECT_FALSE(H->Both());
    EXPECT_EQ(G->TopRow(), 1);
    G->SetRowCount(30);
    G->SetColCount(12);
    Pump();
    EXPECT_TRUE(V->Visible());
    EXPECT_TRUE(H->Visible());
    EXPECT_EQ(H->SmallChange(), 127 / (12 - G->VisibleColCount() - 1));

    // A bar that outlives its grid, or is swapped for another, no longer calls into it.
    auto* Other = MakeBar(sbVertical, TRect(370, 0, 390, 110));
    G->SetVScrollBar(Other);
    EXPECT_FALSE(V->OnPageDown);
    delete G;
    EXPECT_FALSE(Other->OnPageDown);
    EXPECT_FALSE(H->OnLastChange);
}

TEST_F(GridScrollTest, ASingleColumnScrollsByPixelsWithoutCuttingLargeOffsets) {
    auto* G = MakeGrid(TRect(0, 0, 200, 100));
    auto* H = MakeBar(sbHorizontal, TRect(0, 120, 200, 140));
    G->SetColCount(1);
    G->SetColWidths(0, 500);
    G->SetHScrollBar(H);
    Pump();
    EXPECT_TRUE(H->Visible());
    EXPECT_EQ(H->Max(), 300);
    EXPECT_EQ(H->SmallChange(), 300);
    H->OnUpButtonClick(H); // one step reaches the end
    EXPECT_EQ(G->ColOffset(), 300);
    H->OnDownButtonClick(H);
    EXPECT_EQ(G->ColOffset(), 0);

    // Offsets past 16 bits travel whole from the bar to the grid.
    G->SetColWidths(0, 200000);
    Pump();
    EXPECT_EQ(H->Max(), 199800);
    H->SetPosition(70000);
    H->OnLastChange(H);
    EXPECT_EQ(G->ColOffset(), 70000);
    EXPECT_EQ(H->Position(), 70000);
    G->ModifyScrollBar(0, kSbThumbPosition, 150000, false);
    EXPECT_EQ(G->ColOffset(), 150000);
    G->ModifyScrollBar(0, kSbBottom, 0, false);
    EXPECT_EQ(G->ColOffset(), 199800);
}

TEST_F(GridScrollTest, ThumbTrackingIsDecidedWhenTheBarIsAttached) {
    auto* Live = MakeGrid(TRect(0, 0, 330, 110));
    auto* Late = MakeGrid(TRect(0, 150, 330, 260));
    auto* V1 = MakeBar(sbVertical, TRect(340, 0, 360, 110));
    auto* V2 = MakeBar(sbVertical, TRect(340, 150, 360, 260));
    for (auto* G : {Live, Late})
        G->SetRowCount(20);
    Live->SetOptions(Live->Options() + TGridOptions{goThumbTracking});
    Live->SetVScrollBar(V1);
    Late->SetVScrollBar(V2);
    Late->SetOptions(Late->Options() + TGridOptions{goThumbTracking});
    Pump();

    // Dragging the thumb changes the position as it goes.
    V1->SetPosition(127);
    V2->SetPosition(127);
    EXPECT_EQ(Live->TopRow(), 17);
    EXPECT_EQ(Late->TopRow(), 1);
    V2->OnLastChange(V2); // the drag ends
    EXPECT_EQ(Late->TopRow(), 17);

    // A thumb-track request moves the grid only with tracking on.
    auto* Plain = MakeGrid(TRect(0, 280, 330, 390));
    Plain->SetRowCount(20);
    Plain->Perform(win::WM_VSCROLL, win::MAKEWPARAM(kSbThumbTrack, 127), 0);
    EXPECT_EQ(Plain->TopRow(), 1);
    Plain->Perform(win::WM_VSCROLL, win::MAKEWPARAM(kSbThumbPosition, 127), 0);
    EXPECT_EQ(Plain->TopRow(), 17);
}

TEST_F(GridScrollTest, ScrollRequestsStepOverHiddenRows) {
    auto* G = MakeGrid(TRect(0, 0, 330, 110));
    G->SetRowCount(20);
    G->SetRowHeights(2, 0);
    G->SetRowHeights(3, 0);
    const struct {
        int Code, From, To;
    } Steps[] = {
        {kSbLineDown, 1, 4},      {kSbLineUp, 4, 1},     {kSbLineUp, 1, 1}, {kSbPageDown, 4, 6},
        {kSbPageUp, 7, 5},        {kSbPageUp, 4, 1},     {kSbTop, 9, 1},    {kSbBottom, 1, 17},
        {kSbThumbPosition, 1, 9}, {kSbLineDown, 17, 17},
    };
    for (const auto& S : Steps) {
        G->SetTopRow(S.From);
        G->ModifyScrollBar(1, S.Code, 64, false);
        EXPECT_EQ(G->TopRow(), S.To) << S.Code << " from " << S.From;
    }
}

} // namespace
