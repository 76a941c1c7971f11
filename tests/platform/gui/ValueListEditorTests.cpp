// The key/value grid: rows by code, editing through the in-place edit with the keyboard and the
// mouse, rows the user adds and deletes, scrolling and column sizing.
#include "platform/gui/ValEdit.h"
#include "tests/support/EditTestSupport.h"

#include "platform/win/Keys.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

class ValueListEditorTest : public EditFormTest {
protected:
    TValueListEditor* NewGrid(TKeyOptions Keys) {
        auto* G = Child<TValueListEditor>(Form, "", Bounds(0, 0, 300, 100));
        G->SetColWidths(0, 120);
        G->SetColWidths(1, 160);
        G->SetDefaultRowHeight(20);
        G->SetKeyOptions(Keys);
        G->SetOptions(G->Options() + TGridOptions{goTabs});
        G->SetScrollBars(ssVertical);
        Pump();
        return G;
    }
    static Strings Rows(TValueListEditor* G) {
        Strings R;
        for (int I = 0; I < G->Strings()->Count(); ++I)
            R.push_back(G->Strings()->Get(I));
        return R;
    }
    // Clicks the middle of a cell.
    void ClickCell(TValueListEditor* G, int ACol, int ARow) {
        TRect R = G->CellRect(ACol, ARow);
        TPoint P = At(G, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        Display().Click(P.X, P.Y);
        Pump();
    }
    // Replaces the text of the current cell as a user would.
    void Retype(const std::string& S) {
        Press(VK_HOME);
        Press(VK_END, true);
        Type(S);
    }
};

TEST_F(ValueListEditorTest, RowsByCodeKeepDuplicatesAndAnswerByRowAndKey) {
    TValueListEditor* G = NewGrid({keyEdit, keyAdd, keyDelete});
    // Without strings the grid still offers one empty row under the titles.
    EXPECT_EQ(G->RowCount(), 2);
    EXPECT_EQ(G->Cells(0, 1), "");
    G->TitleCaptions()->SetStrings(0, "Properties");
    G->TitleCaptions()->SetStrings(1, "Values");
    EXPECT_EQ(G->InsertRow("b", "800", true), 1);
    EXPECT_EQ(G->InsertRow("g", "12", true), 2);
    EXPECT_EQ(G->InsertRow("b", "900", true), 3);
    EXPECT_EQ(G->InsertRow("x", "a=b", true), 4);
    EXPECT_EQ(G->RowCount(), 5);
    EXPECT_EQ(Rows(G), (Strings{"b=800", "g=12", "b=900", "x=a=b"}));
    struct Case {
        int Col, Row;
        const char* Text;
    } Cases[] = {{0, 0, "Properties"}, {1, 0, "Values"}, {0, 3, "b"}, {1, 3, "900"},
                 {1, 4, "a=b"},        {0, 5, ""},       {1, 9, ""}};
    for (const Case& C : Cases)
        EXPECT_EQ(G->Cells(C.Col, C.Row), C.Text) << C.Col << "," << C.Row;
    EXPECT_EQ(G->Values("b"), "800"); // the first row with the key
    G->SetValues("g", "13");
    G->SetValues("new", "1"); // an unknown key adds a row
    G->SetKeys(1, "bitrate");
    G->DeleteRow(3);
    EXPECT_EQ(Rows(G), (Strings{"bitrate=800", "g=13", "x=a=b", "new=1"}));
    // Code that edits the current cell shows in its editor.
    G->SetRow(2);
    G->SetCol(1);
    G->SetCells(1, 2, "14");
    EXPECT_EQ(G->InplaceEditor()->Text(), "14");
    G->SetKeyOptions({keyUnique});
    EXPECT_THROW(G->InsertRow("g", "1", true), Exception);
    // Strings changed under the grid take the current row and its editor along.
    G->SetRow(4);
    G->Strings()->Delete(3);
    EXPECT_EQ(G->Row(), 3);
    EXPECT_EQ(G->InplaceEditor()->Text(), "a=b");
    G->Strings()->Clear();
    EXPECT_EQ(G->RowCount(), 2);
    EXPECT_EQ(G->Row(), 1);
    EXPECT_EQ(G->InplaceEditor()->Text(), "");
}

TEST_F(ValueListEditorTest, TypingEditsTheClickedCellAndTabWalksTheCells) {
    TValueListEditor* G = NewGrid({});
    G->InsertRow("b", "800", true);
    G->InsertRow("g", "12", true);
    int Changes = 0;
    G->OnStringsChange = [&](TObject*) { ++Changes; };
    ClickCell(G, 1, 1);
    EXPECT_EQ(G->Row(), 1);
    EXPECT_EQ(G->Col(), 1);
    EXPECT_TRUE(G->InplaceEditor()->Focused());
    Retype("1500");
    Press(VK_TAB);
    EXPECT_EQ(G->Row(), 2);
    EXPECT_EQ(G->Col(), 0);
    // Without keyEdit the keys are read-only.
    Type("zz");
    Press(VK_TAB, true);
    Press(VK_TAB, true);
    EXPECT_EQ(G->Col(), 0);
    EXPECT_EQ(G->Row(), 1);
    Press(VK_DOWN);
    Press(VK_TAB);
    Retype("25");
    EXPECT_EQ(Rows(G), (Strings{"b=1500", "g=25"}));
    EXPECT_GT(Changes, 0);
    // Past the last cell Tab leaves the grid.
    auto* After = Child<TEdit>(Form, "After", Bounds(0, 120, 100, 22));
    Pump();
    Press(VK_TAB);
    EXPECT_TRUE(After->Focused());
}

TEST_F(ValueListEditorTest, DownAddsAndCtrlDeleteDeletesRowsOnlyWithTheirKeyOptions) {
    struct Case {
        TKeyOptions Keys;
        bool Adds;
        bool Deletes;
    } Cases[] = {{{keyEdit, keyAdd, keyDelete}, true, true},
                 {{keyEdit}, false, false},
                 {{keyAdd}, true, false},
                 {{keyDelete}, false, true}};
    for (const Case& C : Cases) {
        TValueListEditor* G = NewGrid(C.Keys);
        G->InsertRow("b", "800", true);
        G->InsertRow("g", "12", true);
        ClickCell(G, 1, 2);
        Press(VK_DOWN);
        EXPECT_EQ(G->RowCount(), C.Adds ? 4 : 3) << C.Keys.Contains(keyAdd);
        ClickCell(G, 1, 1);
        Press(VK_DELETE, false, true);
        EXPECT_EQ(G->Strings()->Count(), C.Deletes ? 1 : 2) << C.Keys.Contains(keyDelete);
        G->Free();
    }
}

TEST_F(ValueListEditorTest, AnAddedRowLeftEmptyGoesAwayAndInsertAddsAboveTheCurrentRow) {
    TValueListEditor* G = NewGrid({keyEdit, keyAdd, keyDelete});
    G->InsertRow("b", "800", true);
    G->InsertRow("g", "12", true);
    ClickCell(G, 1, 2);
    Press(VK_DOWN);
    EXPECT_EQ(G->RowCount(), 4);
    EXPECT_EQ(G->Row(), 3);
    Press(VK_UP);
    EXPECT_EQ(Rows(G), (Strings{"b=800", "g=12"}));
    // An added row the user fills stays; the new row starts in the key column.
    Press(VK_DOWN);
    Type("k");
    Press(VK_TAB);
    Type("v");
    Press(VK_UP);
    EXPECT_EQ(Rows(G), (Strings{"b=800", "g=12", "k=v"}));
    Press(VK_INSERT);
    EXPECT_EQ(G->Row(), 2);
    Type("a");
    EXPECT_EQ(Rows(G), (Strings{"b=800", "a=", "g=12", "k=v"}));
    // The empty grid's one row becomes a real row once it gets text.
    TValueListEditor* Empty = NewGrid({keyEdit});
    ClickCell(Empty, 0, 1);
    Type("key");
    EXPECT_EQ(Rows(Empty), (Strings{"key="}));
}

TEST_F(ValueListEditorTest, MovingBelowTheLastShownRowScrollsAndTheBarScrollsTheRows) {
    TValueListEditor* G = NewGrid({});
    for (int I = 1; I <= 20; ++I)
        G->InsertRow("k" + std::to_string(I), std::to_string(I), true);
    EXPECT_EQ(G->VisibleRowCount(), 4); // 100 high: a title row and four rows of 20
    ClickCell(G, 1, 4);
    Press(VK_DOWN);
    EXPECT_EQ(G->Row(), 5);
    EXPECT_EQ(G->TopRow(), 2);
    SCROLLINFO Info{};
    Info.cbSize = sizeof(Info);
    Info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(G->Handle(), SB_VERT, &Info));
    EXPECT_EQ(Info.nMax, 19);
    EXPECT_EQ(static_cast<int>(Info.nPage), 4);
    EXPECT_EQ(Info.nPos, 1);
    struct Case {
        WORD Code;
        int Pos;
        int Top;
    } Cases[] = {{SB_THUMBTRACK, 10, 11}, {SB_LINEUP, 0, 10},       {SB_PAGEDOWN, 0, 14},
                 {SB_BOTTOM, 0, 17},      {SB_THUMBPOSITION, 0, 1}, {SB_LINEUP, 0, 1}};
    for (const Case& C : Cases) {
        SendMessage(G->Handle(), WM_VSCROLL, MAKEWPARAM(C.Code, C.Pos), 0);
        EXPECT_EQ(G->TopRow(), C.Top) << C.Code;
    }
    // The edit follows its cell out of view and back.
    SendMessage(G->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    EXPECT_FALSE(G->InplaceEditor()->Visible());
    SendMessage(G->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 4), 0);
    EXPECT_TRUE(G->InplaceEditor()->Visible());
    EXPECT_EQ(G->InplaceEditor()->Top(), G->CellRect(1, 5).Top + 2);
    // Without thumb tracking only the dropped thumb scrolls.
    G->SetOptions(G->Options() - TGridOptions{goThumbTracking});
    SendMessage(G->Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 8), 0);
    EXPECT_EQ(G->TopRow(), 5);
}

TEST_F(ValueListEditorTest, DraggingTheTitleDividerSizesTheKeyColumn) {
    TValueListEditor* G = NewGrid({});
    G->InsertRow("b", "800", true);
    TPoint P = At(G, 120, 5);
    Display().MouseMove(P.X, P.Y);
    Display().MouseDown();
    Display().MouseMove(P.X + 30, P.Y);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(G->ColWidths(0), 150);
    EXPECT_EQ(G->CellRect(1, 1).Left, 150);
    G->SetOptions(G->Options() - TGridOptions{goColSizing});
    P = At(G, 150, 5);
    Display().MouseMove(P.X, P.Y);
    Display().MouseDown();
    Display().MouseMove(P.X + 30, P.Y);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(G->ColWidths(0), 150);
}

} // namespace
