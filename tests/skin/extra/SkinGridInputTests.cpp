// The grid's keys and mouse: a key table over a 10 x 10 grid, tab stops, selecting and extending with
// the mouse, sizing and moving columns, auto-scrolling while selecting, the wheel and cancel mode.
#include "tests/skin/extra/GridTestSupport.h"

#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

#include <algorithm>

namespace {

using namespace skin_grid_test;

class GridInputTest : public GridTest {
protected:
    // 10 x 10 cells of 64 x 24 on 330 x 130 pixels: four body columns and four body rows fit.
    TGridProbe* TenByTen(TGridOptions Extra = {}) {
        auto* G = MakeGrid(TRect(0, 0, 330, 130));
        G->SetColCount(10);
        G->SetRowCount(10);
        G->SetOptions(G->Options() + Extra);
        G->SetFocus();
        Pump();
        return G;
    }
};

TEST_F(GridInputTest, KeyTable) {
    struct TCase {
        unsigned VK;
        TShiftState Shift;
        TGridOptions Extra;
        TGridCoord Start;
        TGridCoord Cur, TopLeft;
        TGridRect Sel;
    };
    const TCase Cases[] = {
        // From (5,5), shown from (2,2): pages are three cells.
        {win::VK_UP, {}, {}, {5, 5}, {5, 4}, {2, 2}, {5, 4, 5, 4}},
        {win::VK_DOWN, {}, {}, {5, 5}, {5, 6}, {2, 3}, {5, 6, 5, 6}},
        {win::VK_LEFT, {}, {}, {5, 5}, {4, 5}, {2, 2}, {4, 5, 4, 5}},
        {win::VK_RIGHT, {}, {}, {5, 5}, {6, 5}, {3, 2}, {6, 5, 6, 5}},
        {win::VK_UP, {ssCtrl}, {}, {5, 5}, {5, 5}, {2, 1}, {5, 5, 5, 5}},
        {win::VK_DOWN, {ssCtrl}, {}, {5, 5}, {5, 5}, {2, 3}, {5, 5, 5, 5}},
        {win::VK_LEFT, {ssCtrl}, {}, {5, 5}, {2, 5}, {1, 2}, {2, 5, 2, 5}},
        {win::VK_RIGHT, {ssCtrl}, {}, {5, 5}, {8, 5}, {5, 2}, {8, 5, 8, 5}},
        {win::VK_PRIOR, {}, {}, {5, 5}, {5, 2}, {2, 1}, {5, 2, 5, 2}},
        {win::VK_NEXT, {}, {}, {5, 5}, {5, 8}, {2, 5}, {5, 8, 5, 8}},
        {win::VK_PRIOR, {ssCtrl}, {}, {5, 5}, {5, 2}, {2, 2}, {5, 2, 5, 2}},
        {win::VK_NEXT, {ssCtrl}, {}, {5, 3}, {5, 4}, {2, 1}, {5, 4, 5, 4}},
        {win::VK_HOME, {}, {}, {5, 5}, {1, 5}, {1, 2}, {1, 5, 1, 5}},
        {win::VK_END, {}, {}, {5, 5}, {9, 5}, {6, 2}, {9, 5, 9, 5}},
        {win::VK_HOME, {ssCtrl}, {}, {5, 5}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
        {win::VK_END, {ssCtrl}, {}, {5, 5}, {9, 9}, {6, 6}, {9, 9, 9, 9}},
        // Shift extends from the anchor.
        {win::VK_DOWN, {ssShift}, {}, {5, 5}, {5, 6}, {2, 3}, {5, 5, 5, 6}},
        {win::VK_LEFT, {ssShift}, {}, {5, 5}, {4, 5}, {2, 2}, {4, 5, 5, 5}},
        // Clamped at the fixed cells and at the ends.
        {win::VK_UP, {}, {}, {1, 1}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
        {win::VK_LEFT, {}, {}, {1, 1}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
        {win::VK_DOWN, {}, {}, {9, 9}, {9, 9}, {6, 6}, {9, 9, 9, 9}},
        // Rows are chosen whole with row selection; Left and Right step rows.
        {win::VK_RIGHT, {}, {goRowSelect}, {5, 5}, {1, 6}, {1, 3}, {1, 6, 9, 6}},
        {win::VK_LEFT, {}, {goRowSelect}, {5, 5}, {1, 4}, {1, 2}, {1, 4, 9, 4}},
        {win::VK_END, {}, {goRowSelect}, {5, 5}, {1, 9}, {1, 6}, {1, 9, 9, 9}},
        {win::VK_HOME, {}, {goRowSelect}, {5, 5}, {1, 1}, {1, 1}, {1, 1, 9, 1}},
        // Tab goes on to the next cell, wrapping at the row's end and at the grid's end.
        {win::VK_TAB, {}, {goTabs}, {5, 5}, {6, 5}, {3, 2}, {6, 5, 6, 5}},
        {win::VK_TAB, {}, {goTabs}, {9, 5}, {1, 6}, {1, 3}, {1, 6, 1, 6}},
        {win::VK_TAB, {}, {goTabs}, {9, 9}, {1, 1}, {1, 1}, {1, 1, 1, 1}},
        {win::VK_TAB, {ssShift}, {goTabs}, {5, 5}, {4, 5}, {2, 2}, {4, 5, 4, 5}},
        {win::VK_TAB, {ssShift}, {goTabs}, {1, 5}, {9, 4}, {6, 2}, {9, 4, 9, 4}},
        {win::VK_TAB, {ssShift}, {goTabs}, {1, 1}, {9, 9}, {6, 6}, {9, 9, 9, 9}},
    };
    for (const auto& C : Cases) {
        auto* G = TenByTen(C.Extra);
        G->FocusCell(C.Start.X, C.Start.Y, true);
        Key(C.VK, C.Shift);
        const std::string Where = std::to_string(C.VK) + " shift " + std::to_string(C.Shift.ToBits()) +
                                  " from " + std::to_string(C.Start.X) + "," + std::to_string(C.Start.Y);
        EXPECT_EQ(G->Col(), C.Cur.X) << Where;
        EXPECT_EQ(G->Row(), C.Cur.Y) << Where;
        EXPECT_EQ(G->LeftCol(), C.TopLeft.X) << Where;
        EXPECT_EQ(G->TopRow(), C.TopLeft.Y) << Where;
        EXPECT_EQ(G->GetSelection(), C.Sel) << Where;
        G->SetVisible(false);
    }
}

TEST_F(GridInputTest, TabStopsAreSkippedInTheDirectionOfTheKey) {
    auto* G = TenByTen({goTabs});
    G->SetTabStops(6, false);
    G->FocusCell(5, 5, true);
    Key(win::VK_TAB);
    EXPECT_EQ(G->Col(), 7);
    Key(win::VK_TAB, {ssShift}); // back over column 6 to column 5
    EXPECT_EQ(G->Col(), 5);
    EXPECT_EQ(G->Row(), 5);
    // With column 5 the only stop, the backward search ends there a row earlier.
    for (int I = 1; I < 10; ++I)
        if (I != 5) G->SetTabStops(I, false);
    Key(win::VK_TAB, {ssShift});
    EXPECT_EQ(G->Col(), 5);
    EXPECT_EQ(G->Row(), 4);
}

TEST_F(GridInputTest, F2AsksForTheEditorAndTheWheelStepsRows) {
    auto* G = TenByTen();
    Key(win::VK_F2);
    EXPECT_TRUE(G->EditorMode());
    EXPECT_EQ(G->InplaceEditor(), nullptr); // not editable: nothing shows
    G->FocusCell(3, 1, true);
    const TPoint P = Screen(G, 100, 60);
    Display().MouseMove(P.X, P.Y);
    Display().Wheel(-120);
    Pump();
    EXPECT_EQ(G->Row(), 2);
    Display().Wheel(120);
    Display().Wheel(120);
    Pump();
    EXPECT_EQ(G->Row(), 1);
}

TEST_F(GridInputTest, TheMouseSelectsExtendsAndScrollsWhileHeldBelow) {
    auto* G = TenByTen();
    const TRect A = G->CellRect(2, 2), B = G->CellRect(3, 3);
    ClickAt(G, A.Left + 5, A.Top + 5);
    EXPECT_EQ(G->GetSelection(), (TGridRect{2, 2, 2, 2}));
    FSession->Clock().Advance(1000);
    // Shift+click extends from the anchor.
    Display().KeyDown(win::VK_SHIFT);
    ClickAt(G, B.Left + 5, B.Top + 5);
    Display().KeyUp(win::VK_SHIFT);
    Pump();
    EXPECT_EQ(G->GetSelection(), (TGridRect{2, 2, 3, 3}));
    FSession->Clock().Advance(1000);

    // A drag selects; held below the grid it adds a row every 60 ms.
    Display().MouseMove(Screen(G, A.Left + 5, A.Top + 5).X, Screen(G, A.Left + 5, A.Top + 5).Y);
    Display().MouseDown();
    Pump();
    const TPoint Below = Screen(G, B.Left + 5, 129);
    Display().MouseMove(Below.X, Below.Y);
    Pump();
    EXPECT_EQ(G->GridState(), gsSelecting);
    const int Before = G->GetSelection().Bottom;
    FSession->Clock().Advance(kGridTimerMs);
    Pump();
    EXPECT_EQ(G->GetSelection().Bottom, Before + 1);
    FSession->Clock().Advance(kGridTimerMs);
    Pump();
    EXPECT_EQ(G->GetSelection().Bottom, Before + 2);
    EXPECT_GT(G->TopRow(), 1); // scrolled to keep the growing end in view
    // Cancel mode ends the drag: no more rows come.
    G->Perform(win::WM_CANCELMODE, 0, 0);
    EXPECT_EQ(G->GridState(), gsNormal);
    FSession->Clock().Advance(kGridTimerMs * 3);
    Pump();
    EXPECT_EQ(G->GetSelection().Bottom, Before + 2);
    Display().MouseUp();
    Pump();
}

TEST_F(GridInputTest, SizingColumnsAndRows) {
    auto* G = TenByTen({goColSizing, goRowSizing});
    // Column 1 ends at x = 129 (its line at 129); the zone reaches 3 pixels before and 4 after.
    const struct {
        int X;
        TGridState State;
    } Zone[] = {{125, gsNormal}, {126, gsColSizing}, {129, gsColSizing}, {133, gsColSizing}, {134, gsNormal}};
    for (const auto& Z : Zone)
        EXPECT_EQ(G->Sizing(Z.X, 10), Z.State != gsNormal) << Z.X;
    EXPECT_FALSE(G->Sizing(129, 60)); // columns size only in the fixed rows

    auto Drag = [&](TPoint From, TPoint To) {
        const TPoint F = Screen(G, From.X, From.Y), T = Screen(G, To.X, To.Y);
        Display().MouseMove(F.X, F.Y);
        Display().MouseDown();
        Display().MouseMove(T.X, T.Y);
        Display().MouseUp();
        Pump();
        FSession->Clock().Advance(1000);
    };
    Drag({129, 10}, {150, 10});
    EXPECT_EQ(G->GetColWidths(1), 85);
    // Dragged back to a pixel past the column's start: no change.
    Drag({150, 10}, {66, 10});
    EXPECT_EQ(G->GetColWidths(1), 85);
    Drag({150, 10}, {67, 10});
    EXPECT_EQ(G->GetColWidths(1), 2);
    // Rows size in the fixed columns.
    Drag({30, 49}, {30, 60});
    EXPECT_EQ(G->GetRowHeights(1), 35);
}

TEST_F(GridInputTest, DraggingAColumnTitleMovesTheColumn) {
    auto* G = TenByTen({goColMoving});
    G->SetCells(1, 1, "first");
    G->SetCells(3, 1, "third");
    const TRect From = G->CellRect(1, 0), To = G->CellRect(3, 0);
    // The drop place follows the pointer over the body rows.
    const TPoint F = Screen(G, From.Left + 20, 10), T = Screen(G, To.Left + 20, 60);
    Display().MouseMove(F.X, F.Y);
    Display().MouseDown();
    Pump();
    EXPECT_EQ(G->GridState(), gsColMoving);
    Display().MouseMove(T.X, T.Y);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(G->GridState(), gsNormal);
    EXPECT_EQ(G->GetCells(3, 1), "first");
    EXPECT_EQ(G->GetCells(2, 1), "third");
}

TEST_F(GridInputTest, OnlyTheChangedPartOfASelectionIsRepainted) {
    auto* G = TenByTen();
    G->MoveCurrent(1, 1, true, false);
    G->MoveCurrent(2, 2, false, false);
    G->Record = true;
    G->MoveCurrent(3, 2, false, false); // one column more
    const TRect Band(195, 25, 260, 75);
    EXPECT_NE(std::find(G->Invalidated.begin(), G->Invalidated.end(), Band), G->Invalidated.end());
    for (const TRect& R : G->Invalidated)
        EXPECT_GE(R.Left, 130) << R.Left; // the kept part stays

    // Selections that do not meet are repainted whole.
    G->Invalidated.clear();
    G->SetSelection({4, 4, 4, 4});
    EXPECT_NE(std::find(G->Invalidated.begin(), G->Invalidated.end(), TRect(65, 25, 260, 75)),
              G->Invalidated.end());
}

} // namespace
