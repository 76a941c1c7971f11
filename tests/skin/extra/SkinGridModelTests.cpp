// The grid's model without a window: axis geometry, hit tests, counts and sizes with their errors,
// moves, selection, and the sparse lists with the string grid's store.
#include "skin/extra/SkinStringGrid.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"

#include <gtest/gtest.h>

namespace {

// Gives the tests direct access to MoveCurrent and lets them run their own code inside the grid's
// SizeChanged hook.
class TProbeGrid : public TspSkinDrawGrid {
public:
    using TspSkinCustomGrid::MoveCurrent;
    using TspSkinDrawGrid::TspSkinDrawGrid;
    std::function<void()> OnSizeChanged;

protected:
    // The old counts are not passed on. The check matters because calling an empty std::function
    // throws; an exception from the test's function, however, goes straight up into the grid.
    void SizeChanged(int OldColCount, int OldRowCount) override {
        if (OnSizeChanged) OnSizeChanged();
    }
};

// A fresh grid without owner or window for each test. The expected numbers rest on its defaults:
// five columns of 64 and five rows of 24, one fixed column and row, and lines one pixel wide.
struct GridModel : ::testing::Test {
    TProbeGrid G{nullptr};
};

// Returns the message of the Exception that the action throws, or an empty text if it throws
// nothing, so comparing with a message also fails when the error does not come. Exceptions of
// other types pass through.
template <class F> std::string ErrorOf(F&& Action) {
    try {
        Action();
    } catch (const Exception& E) {
        return E.Message;
    }
    return "";
}

TEST_F(GridModel, AxisGeometryOverExtentsLineWidthsAndClientSizes) {
    // In the first case columns start at 0, 65, 130 and 195. Column 3 would end at 260, past the
    // client's 200, so the last full column is 2 and FullEnd is 195, while GridEnd is cut to 200.
    // With lines of 3 pixels, column 2 itself ends at 198 and still counts as full, though its
    // line brings FullEnd to 201.
    const struct {
        int LineWidth, UseWidth, Wide3;
        int GridEnd, FullEnd, LastFullCell;
    } Cases[] = {
        {1, 200, 64, 200, 195, 2},  // the fourth column is cut at the client edge
        {0, 192, 64, 192, 192, 2},  // an exact fit without lines
        {1, 1000, 64, 325, 325, 4}, // everything fits
        {1, 30, 64, 30, 65, 1},     // not even the first scrolled column fits
        {3, 200, 64, 200, 201, 2},  // the last full column's line may run past the client
        {1, 260, 10, 260, 206, 3},  // a narrow column lets one more fit
    };
    for (const auto& C : Cases) {
        // The cases share one grid, so the line width and the width of column 3 are set anew for
        // each.
        G.SetGridLineWidth(C.LineWidth);
        G.SetColWidths(3, C.Wide3);
        TGridDrawInfo DI;
        G.CalcDrawInfoXY(DI, C.UseWidth, 500);
        EXPECT_EQ(DI.Horz.FixedEnd, 64 + C.LineWidth);
        EXPECT_EQ(DI.Horz.GridEnd, C.GridEnd) << C.LineWidth << " " << C.UseWidth;
        EXPECT_EQ(DI.Horz.FullEnd, C.FullEnd) << C.LineWidth << " " << C.UseWidth;
        EXPECT_EQ(DI.Horz.LastFullCell, C.LastFullCell) << C.LineWidth << " " << C.UseWidth;
        // Five rows take at most 5 * (24 + 3) = 135 of the 500 pixels, so the last row is full in
        // each case.
        EXPECT_EQ(DI.Vert.LastFullCell, 4);
    }
    // Without any vertical line option the columns take no line.
    G.SetOptions({goHorzLine});
    TGridDrawInfo DI;
    G.CalcDrawInfoXY(DI, 1000, 500);
    EXPECT_EQ(DI.Horz.LineWidth, 0);
    EXPECT_EQ(DI.Vert.LineWidth, 1);
}

TEST_F(GridModel, CellFromPointAndTheLargestTopLeft) {
    G.SetBounds(0, 0, 200, 120);
    // A line belongs to the cell before it: x 64 is still column 0 and 65 starts column 1. A cell
    // cut at the client edge is hit as well. A miss on one axis gives -1 for both, as y 10 alone
    // would be row 0.
    const struct {
        int X, Y, Col, Row;
    } Points[] = {{0, 0, 0, 0}, {64, 24, 0, 0}, {65, 25, 1, 1}, {199, 119, 3, 4}, {326, 10, -1, -1}};
    for (const auto& P : Points)
        EXPECT_EQ(G.MouseCoord(P.X, P.Y), (TGridCoord{P.Col, P.Row})) << P.X << "," << P.Y;
    // Column 1 is scrolled out, so the body's first pixels at x 65 now belong to column 2.
    G.SetLeftCol(2);
    EXPECT_EQ(G.MouseCoord(70, 30), (TGridCoord{2, 1}));

    // Six columns on 200 pixels: from the last one back, three fit; a hidden column never becomes the
    // first one shown.
    G.SetColCount(6);
    TGridDrawInfo DI;
    G.CalcDrawInfo(DI);
    // The body has 200 - 65 = 135 pixels. Columns 5 and 4 take 65 each, 130 together, and a third
    // would not fit.
    EXPECT_EQ(G.CalcMaxTopLeft({5, 0}, DI).X, 4);
    // Column 3 would now fit because it takes no width, but the answer stays at the visible column
    // 4.
    G.SetColWidths(3, 0);
    G.CalcDrawInfo(DI);
    EXPECT_EQ(G.CalcMaxTopLeft({5, 0}, DI).X, 4);
    G.SetColWidths(3, 64);
    G.SetColWidths(4, 0);
    G.CalcDrawInfo(DI);
    // With column 4 hidden there is room for columns 5 and 3, so the first one shown moves back to
    // 3.
    EXPECT_EQ(G.CalcMaxTopLeft({5, 0}, DI).X, 3);
}

TEST_F(GridModel, BoxRectsEmptyAndClipped) {
    G.SetBounds(0, 0, 200, 120);
    // The rectangle leaves out the cell's line: column 1 covers 65 to 129 and its line is the
    // pixel at 129.
    EXPECT_EQ(G.CellRect(1, 1), TRect(65, 25, 129, 49));
    EXPECT_EQ(G.CellRect(3, 0), TRect(195, 0, 200, 24)); // cut at the client edge
    EXPECT_EQ(G.CellRect(4, 1), TRect(0, 0, 0, 0));      // past the last full column + 1
    EXPECT_EQ(G.BoxRect(2, 1, 1, 1), TRect(0, 0, 0, 0)); // right before left
    // Lines inside the box count, the one after it does not: three columns give 3 * 65 - 1 = 194,
    // two rows 2 * 25 - 1 = 49.
    EXPECT_EQ(G.BoxRect(0, 0, 2, 1), TRect(0, 0, 194, 49));
    G.SetLeftCol(2);
    EXPECT_EQ(G.CellRect(1, 1), TRect(0, 0, 0, 0)); // scrolled out
    // The box loses its scrolled-out column 1; what is left is column 2, now in the first place
    // after the fixed column.
    EXPECT_EQ(G.BoxRect(1, 1, 2, 1), TRect(65, 25, 129, 49));
}

TEST_F(GridModel, CountsAndFixedCountsWithTheirErrors) {
    // A count below one is raised to one. The fixed count must stay below it and drops to 0, and
    // it has to be set again once the grid has grown.
    G.SetColCount(0);
    EXPECT_EQ(G.ColCount(), 1);
    EXPECT_EQ(G.FixedCols(), 0);
    G.SetColCount(5);
    G.SetFixedCols(1);

    // Valid indexes run from 0 to 4 here. AdjustSize is asked to delete three columns from index 3
    // on, where just two are left. The checks after the loop show that the refused calls changed
    // neither the counts nor the selection.
    const struct {
        std::function<void()> Action;
        const char* Message;
    } Errors[] = {
        {[&] { G.SetFixedCols(5); }, "Fixed column count must be less than column count"},
        {[&] { G.SetFixedRows(5); }, "Fixed row count must be less than row count"},
        {[&] { G.SetFixedCols(-1); }, "Grid index out of range"},
        {[&] { G.SetColWidths(5, 10); }, "Grid index out of range"},
        {[&] { G.SetRowHeights(-1, 10); }, "Grid index out of range"},
        {[&] { G.SetTabStops(7, false); }, "Grid index out of range"},
        {[&] { G.GetTabStops(5); }, "Grid index out of range"},
        {[&] { G.SetRow(5); }, "Grid index out of range"},
        {[&] {
             G.SetSelection({1, 1, 5, 2});
         },
         "Grid index out of range"},
        {[&] {
             G.SetSelection({-1, 1, 2, 2});
         },
         "Grid index out of range"},
        {[&] { G.AdjustSize(3, -3, false); }, "Too many rows or columns deleted"},
    };
    for (const auto& E : Errors)
        EXPECT_EQ(ErrorOf(E.Action), E.Message);
    EXPECT_EQ(G.FixedCols(), 1);
    EXPECT_EQ(G.FixedRows(), 1);
    EXPECT_EQ(G.ColCount(), 5);
    // A refused selection leaves the old one.
    EXPECT_EQ(G.GetSelection(), (TGridRect{1, 1, 1, 1}));
    // Four different numbers, in the order left, top, right, bottom, would reveal swapped edges.
    G.SetSelection({1, 2, 3, 4});
    EXPECT_EQ(G.GetSelection(), (TGridRect{1, 2, 3, 4}));
}

TEST_F(GridModel, AThrowingSizeHookRollsBackAndDefaultWidthsDiscardOwnOnes) {
    G.SetColWidths(4, 30);
    // The hook throws in the middle of the resize. The caller must get the exception, and the grid
    // must go back to five columns with the own width of 30 intact.
    G.OnSizeChanged = [] { throw Exception("refused"); };
    EXPECT_EQ(ErrorOf([&] { G.SetColCount(8); }), "refused");
    EXPECT_EQ(G.ColCount(), 5);
    EXPECT_EQ(G.GetColWidths(4), 30);
    G.OnSizeChanged = nullptr;
    // The same call succeeds without the hook, and the added columns take the default width.
    G.SetColCount(8);
    EXPECT_EQ(G.GetColWidths(7), 64);
    G.SetDefaultColWidth(40);
    EXPECT_EQ(G.GetColWidths(4), 40);
}

TEST_F(GridModel, MovingColumnsCarriesCurrentAnchorWidthsAndTabStops) {
    G.SetColWidths(1, 11);
    G.SetTabStops(1, false);
    G.SetCol(2);
    // Column 1 goes to 3 and columns 2 and 3 close up to the left, so the current column 2 becomes
    // 1 without the user choosing another cell.
    G.MoveColumn(1, 3);
    EXPECT_EQ(G.Col(), 1);
    EXPECT_EQ(G.GetColWidths(3), 11);
    EXPECT_FALSE(G.GetTabStops(3));
    G.SetCol(1);
    // This time the moved column is the current one, and the current index goes with it to 3.
    G.MoveColumn(1, 3);
    EXPECT_EQ(G.Col(), 3);

    // The tab stops follow a move also while every column has the default width.
    TProbeGrid H(nullptr);
    H.SetTabStops(2, false);
    H.MoveColumn(2, 4);
    EXPECT_TRUE(H.GetTabStops(2));
    EXPECT_FALSE(H.GetTabStops(4));

    G.SetRowHeights(2, 7);
    G.SetRow(2);
    G.MoveRow(2, 4);
    EXPECT_EQ(G.Row(), 4);
    EXPECT_EQ(G.GetRowHeights(4), 7);
    EXPECT_EQ(G.GetRowHeights(2), 24);
}

TEST_F(GridModel, InsertingAtAnInnerIndexKeepsTheWidthsAfterIt) {
    G.SetColCount(6);
    G.SetColWidths(3, 33);
    G.SetColWidths(5, 55);
    // Two default columns go in before index 2, which shifts the own widths from 3 to 5 and from 5
    // to 7.
    G.AdjustSize(2, 2, false);
    EXPECT_EQ(G.ColCount(), 8);
    const int Expected[] = {64, 64, 64, 64, 64, 33, 64, 55};
    for (int I = 0; I < 8; ++I)
        EXPECT_EQ(G.GetColWidths(I), Expected[I]) << I;
    // A negative amount deletes from the index on; taking the same two columns out brings the
    // widths back to 3 and 5.
    G.AdjustSize(2, -2, false);
    EXPECT_EQ(G.GetColWidths(3), 33);
    EXPECT_EQ(G.GetColWidths(5), 55);
}

TEST_F(GridModel, SelectionVetoRangeAndRowSelect) {
    std::vector<std::pair<int, int>> Asked;
    G.OnSelectCell = [&](TObject*, int C, int R, bool& Can) {
        Asked.push_back({C, R});
        // Column 3 is refused, so a move there leaves the current column at 1.
        Can = C != 3;
    };
    G.SetCol(3);
    EXPECT_EQ(G.Col(), 1);
    G.SetCol(2);
    EXPECT_EQ(G.Col(), 2);
    // One question for each move, the refused one included.
    EXPECT_EQ(Asked.size(), 2u);
    G.OnSelectCell = nullptr;

    // Extending keeps the anchor; without range selection the anchor follows.
    G.MoveCurrent(4, 4, false, false);
    EXPECT_EQ(G.GetSelection(), (TGridRect{2, 1, 4, 4}));
    G.SetOptions(G.Options() - TGridOptions{goRangeSelect});
    // The third argument again asks to keep the anchor, but without goRangeSelect the selection
    // shrinks to the current cell.
    G.MoveCurrent(3, 3, false, false);
    EXPECT_EQ(G.GetSelection(), (TGridRect{3, 3, 3, 3}));

    // Row selection spans from the first body column to the last.
    G.SetOptions(G.Options() + TGridOptions{goRowSelect, goRangeSelect, goAlwaysShowEditor});
    EXPECT_FALSE(G.Options().Contains(goAlwaysShowEditor));
    EXPECT_EQ(G.GetSelection(), (TGridRect{1, 3, 4, 3}));
    // The anchor stays in row 3 while the current cell goes up to row 1; the selection is still
    // given with the smaller row first.
    G.MoveCurrent(2, 1, false, false);
    EXPECT_EQ(G.GetSelection(), (TGridRect{1, 1, 4, 3}));
}

TEST_F(GridModel, OwnWidthsAndHeightsAreStored) {
    TStringStream Out("");
    TWriter(&Out).WriteProperties(&G);
    EXPECT_EQ(Out.DataString().find("ColWidths"), std::string::npos); // nothing of its own yet
    G.SetColWidths(2, 30);
    G.SetRowHeights(4, 12);
    TStringStream Again("");
    TWriter(&Again).WriteProperties(&G);
    TProbeGrid Back(nullptr);
    TReader(Again.DataString()).ReadProperties(&Back);
    // Checking the default entries too shows that a stored width or height comes back at its own
    // index.
    for (int I = 0; I < 5; ++I) {
        EXPECT_EQ(Back.GetColWidths(I), I == 2 ? 30 : 64) << I;
        EXPECT_EQ(Back.GetRowHeights(I), I == 4 ? 12 : 24) << I;
    }
}

// ---- sparse lists ----------------------------------------------------------------------------------

TEST(SparseList, SectionsAllocateAtTheirEdges) {
    const struct {
        TSPAQuantum Q;
        int Last, Next;
    } Cases[] = {{SPASmall, 15, 16}, {SPALarge, 255, 256}};
    // A small section holds 16 items and a large one 256, so the indexes 0 and Last share a
    // section and Next opens the second.
    for (const auto& C : Cases) {
        TSparsePointerArray A(C.Q);
        int X = 0;
        A.StoreAt(0, &X);
        A.StoreAt(C.Last, &X);
        EXPECT_EQ(A.SectionCount(), 1);
        A.StoreAt(C.Next, &X);
        EXPECT_EQ(A.SectionCount(), 2);
        EXPECT_EQ(A.HighBound(), C.Next);
        // Storing nil lowers the bound to the highest item left, and the read cache follows.
        EXPECT_EQ(A.ItemAt(C.Next), &X);
        A.StoreAt(C.Next, nullptr);
        EXPECT_EQ(A.ItemAt(C.Next), nullptr);
        EXPECT_EQ(A.HighBound(), C.Last);
        // Storing nil where nothing is allocates nothing.
        A.StoreAt(C.Next * 10, nullptr);
        // The second section remains although its one item was cleared. The tenfold index would
        // lie in section 10, which is not created for nil.
        EXPECT_EQ(A.SectionCount(), 2);
    }
}

TEST(SparseList, WalksInOrderAndStopsAtAnAnswer) {
    TSparsePointerArray A(SPASmall);
    int X = 0;
    for (int I : {40, 3, 17, 16})
        A.StoreAt(I, &X);
    std::vector<int> Seen;
    // Items come by ascending index, not in the order stored. The first answer other than zero
    // ends the walk and becomes its result, so 40 is not visited.
    EXPECT_EQ(A.ForEachItem([&](int I, void*) { return Seen.push_back(I), I == 17 ? 9 : 0; }), 9);
    EXPECT_EQ(Seen, (std::vector<int>{3, 16, 17}));
}

TEST(SparseList, InsertDeleteAndTheDirectoryLimit) {
    TSparseList L(SPASmall);
    int X = 0;
    L.Insert(10, &X);
    // The count is the highest used index plus one, whatever lies empty below it.
    EXPECT_EQ(L.Count(), 11);
    // Inserting in front shifts the item from 10 to 11, and the Delete below brings it back.
    L.Insert(0, &X);
    EXPECT_EQ(L.Get(11), &X);
    L.Delete(0);
    EXPECT_EQ(L.Get(10), &X);
    EXPECT_EQ(L.Count(), 11);
    L.Delete(50); // outside: ignored
    EXPECT_EQ(L.Count(), 11);
    EXPECT_EQ(ErrorOf([&] { L.Get(-1); }), "List index out of bounds (-1)");

    // The directory addresses 65,535 sections; the first index past them is refused, not written.
    const int Limit = 65535 * 16;
    EXPECT_EQ(ErrorOf([&] { L.Put(Limit, &X); }), "List index out of bounds (1048560)");
    // The last valid index is 65535 * 16 - 1 = 1048559.
    L.Put(Limit - 1, &X);
    EXPECT_EQ(L.Count(), Limit);
    // Inserting would push that last item past the limit. The message names the index of the
    // insertion, not the one that overflows.
    EXPECT_EQ(ErrorOf([&] { L.Insert(5, &X); }), "List index out of bounds (5)");
}

TEST(SparseList, StringItemsAndTheirStream) {
    TStringSparseList S(SPASmall);
    int Changes = 0;
    S.OnChange = [&](TObject*) { ++Changes; };
    S.Put(3, "three");
    S.Put(7, "seven");
    TObject O;
    S.PutObject(9, &O);
    EXPECT_EQ(S.Count(), 10);
    S.PutObject(9, nullptr);
    S.Put(9, ""); // no text, no object: the position empties
    EXPECT_EQ(S.Count(), 8);
    S.PutObject(12, nullptr); // nothing to keep
    EXPECT_EQ(S.Count(), 8);
    // Each of the six calls above reports a change, even the one that stores nothing.
    EXPECT_EQ(Changes, 6);

    TStringStream Out("");
    TWriter W(&Out);
    W.WriteProperties(&S);
    TStringSparseList Back(SPASmall);
    TReader R(Out.DataString());
    R.ReadProperties(&Back);
    EXPECT_EQ(Back.Count(), 8);
    EXPECT_EQ(Back.Get(3), "three");
    EXPECT_EQ(Back.Get(7), "seven");
    // The gap between the stored positions reads as empty text after the round trip.
    EXPECT_EQ(Back.Get(5), "");
}

// ---- string grid store ---------------------------------------------------------------------------

TEST(StringGridStore, CellsRowsAndColumns) {
    TspSkinStringGrid G(nullptr);
    EXPECT_EQ(G.Data(), nullptr); // a new grid holds nothing
    EXPECT_EQ(G.GetCells(2, 3), "");

    G.SetCells(0, 3, "a");
    G.SetCells(2, 3, "b");
    // A row's count reaches to its last filled cell: 3 with text in column 2, and 1 once that is
    // cleared.
    EXPECT_EQ(G.DataRow(3)->Count(), 3);
    G.SetCells(2, 3, "");
    EXPECT_EQ(G.DataRow(3)->Count(), 1);
    EXPECT_EQ(G.Data()->Array().SectionSize(), 16);

    G.SetCells(0, 1, "x");
    G.SetCells(1, 1, "y");
    // Add puts the text in the next free cell of the row, here column 2 after x and y, and returns
    // that column.
    EXPECT_EQ(G.GetRows(1)->Add("z"), 2);
    EXPECT_EQ(G.GetCells(2, 1), "z");
    // A column's strings are indexed by row.
    EXPECT_EQ(G.GetCols(0)->Strings(3), "a");
    EXPECT_EQ(ErrorOf([&] { G.GetCols(0)->Insert(0, "no"); }), "Cannot insert or delete rows from grid");
    EXPECT_EQ(ErrorOf([&] { G.GetRows(0)->Delete(0); }), "Cannot insert or delete rows from grid");

    // Moving a column moves it in every row.
    G.MoveColumn(0, 2);
    EXPECT_EQ(G.GetCells(2, 1), "x");
    EXPECT_EQ(G.GetCells(0, 1), "y");
    EXPECT_EQ(G.GetCells(2, 3), "a");
    G.MoveRow(1, 4);
    EXPECT_EQ(G.GetCells(2, 4), "x");

    G.GetRows(4)->Clear();
    EXPECT_EQ(G.GetCells(2, 4), "");
    TStringList L;
    L.Add("p");
    L.Add("q");
    // The list fills the column from row 0 on, the fixed row included.
    G.SetCols(1, &L);
    EXPECT_EQ(G.GetCells(1, 0), "p");
    EXPECT_EQ(G.GetCells(1, 1), "q");
}

TEST(StringGridStore, ManyRowsTakeLargeSections) {
    TspSkinStringGrid G(nullptr);
    G.SetRowCount(300);
    G.SetCells(1, 299, "last");
    // Rows and cells choose their section size separately: 300 rows take large sections, while the
    // five cells of a row stay with small ones.
    EXPECT_EQ(G.Data()->Array().SectionSize(), 256);
    EXPECT_EQ(G.DataRow(299)->List().Array().SectionSize(), 16);
}

} // namespace
