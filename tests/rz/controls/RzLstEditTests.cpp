// The edit list box's in-place editor (when clicks open it, how it closes, a sorted list) and the rank
// list box's reordering by drag and by Shift and the keys.
#include "rz/controls/RzLstEdit.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/gui/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Copies the items in list order, so a test of sorting or moving can compare the whole list at
// once. It is a template because the edit list and the rank list are different types that both
// offer GetItems().
template <class T> Strings ItemsOf(T* L) {
    Strings S;
    for (int I = 0; I < L->GetItems()->Count(); ++I)
        S.push_back(L->GetItems()->Get(I));
    return S;
}

// Holds the edit list and the mouse helper. List() connects OnItemChanged after the items are in,
// so Log holds only rows changed later. The rank list's fixture below derives from this one but
// builds its own list.
class RzLstEditTest : public RzEditFormTest {
protected:
    TRzEditListBox* List(const Strings& Items = {"Apple", "Banana", "Cherry"}) {
        auto* L = Child<TRzEditListBox>(Form, "Edits", Rect(10, 10, 150, 110));
        for (const std::string& S : Items)
            L->Add(S);
        L->SetFocus();
        Pump();
        L->OnItemChanged = [this](TObject*, int I) { Log.push_back("changed " + std::to_string(I)); };
        return L;
    }
    // The click goes through the simulated mouse, at mid-height of the row, and only the pending
    // messages are handled afterwards. A caller that expects the editor must still wait for the
    // delay itself.
    void ClickRow(TCustomListBox* L, int Row) {
        const TRect R = L->ItemRect(Row);
        const TPoint P = At(L, R.Left + 20, (R.Top + R.Bottom) / 2);
        Display().Click(P.X, P.Y);
        Pump();
    }
    Strings Log;
};

TEST_F(RzLstEditTest, OnlyASlowSecondClickOnTheSelectedItemOpensTheEditor) {
    // Each case gets a new list and performs only the clicks; the loop below waits and then looks
    // whether the editor is open.
    struct TCase {
        const char* Name;
        std::function<void(TRzEditListBox*)> Clicks;
        bool Opens;
    } Cases[] = {
        {"one click selects", [&](TRzEditListBox* L) { ClickRow(L, 1); }, false},
        {"a second click later",
         [&](TRzEditListBox* L) {
             ClickRow(L, 1);
             // Waiting past the editor's delay makes the next click a slow second one instead of
             // the second half of a double click.
             Wait(TRzEditListBox::kEditDelay + 100);
             ClickRow(L, 1);
         },
         true},
        {"a double click",
         [&](TRzEditListBox* L) {
             ClickRow(L, 1);
             Wait(TRzEditListBox::kEditDelay + 100);
             const TRect R = L->ItemRect(1);
             const TPoint P = At(L, R.Left + 20, R.Top + 3);
             // The row is already selected and the delay has passed, so the first click of this
             // pair alone would open the editor. The second click must prevent that.
             Display().DoubleClick(P.X, P.Y);
             Pump();
         },
         false},
        {"the first click after the focus came",
         [&](TRzEditListBox* L) {
             // Row 1 is selected by code and the focus then goes elsewhere. The click lands on a
             // selected row, but it is the one that brings the focus back, so it must not count as
             // the second click.
             L->SetItemIndex(1);
             auto* Other = Child<TRzListBox>(Form, "Other", Rect(200, 10, 260, 60));
             Other->SetFocus();
             Pump();
             ClickRow(L, 1);
         },
         false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto* L = List();
        Case.Clicks(L);
        // The editor opens only after the delay, so the cases that expect none have to wait as
        // well. Checked at once, they would pass merely for being too early.
        Wait(TRzEditListBox::kEditDelay + 100);
        EXPECT_EQ(L->PopupVisible(), Case.Opens);
        L->HideEditor(false);
        delete L;
        // Only the last case makes "Other". In the rest there is none to find, and deleting a null
        // pointer does nothing.
        delete Form->FindComponent("Other");
    }
}

TEST_F(RzLstEditTest, EnterAndLeavingKeepTheTextEscOnlyCloses) {
    struct TCase {
        const char* Name;
        std::function<void(TRzEditListBox*)> Close;
        const char* Text;
    } Cases[] = {
        {"Enter", [&](TRzEditListBox*) { Press(VK_RETURN); }, "Berry"},
        {"a click elsewhere", [&](TRzEditListBox* L) { ClickRow(L, 2); }, "Berry"},
        {"Esc", [&](TRzEditListBox*) { Press(VK_ESCAPE); }, "Banana"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto* L = List();
        L->SetItemIndex(1);
        // F2 opens the editor on the selected row at once, with no delay to wait for.
        Press(VK_F2);
        ASSERT_TRUE(L->PopupVisible());
        EXPECT_EQ(L->Editor()->Text(), "Banana");
        // With the whole text selected, typing replaces "Banana" instead of adding to it.
        L->Editor()->SelectAll();
        Type("Berry");
        Log.clear();
        Case.Close(L);
        EXPECT_FALSE(L->PopupVisible());
        EXPECT_EQ(L->GetItems()->Get(1), Case.Text);
        // The event comes exactly once for each way of closing, even for Esc, which leaves the
        // item as "Banana".
        EXPECT_EQ(Log, Strings{"changed 1"});
        delete L;
    }
}

TEST_F(RzLstEditTest, ASortedListMovesTheEditedItemAndKeepsItSelected) {
    auto* L = List();
    L->SetSorted(true);
    // "Apple" in row 0 becomes "Date", which sorts behind "Cherry" and so moves to row 2. The
    // index must follow the item; left at 0 it would point at "Banana".
    L->SetItemIndex(0);
    Press(VK_F2);
    L->Editor()->SelectAll();
    Type("Date");
    Press(VK_RETURN);
    EXPECT_EQ(ItemsOf(L), (Strings{"Banana", "Cherry", "Date"}));
    EXPECT_EQ(L->ItemIndex(), 2);
}

class RzRankListTest : public RzLstEditTest {
protected:
    TRzRankListBox* Rank() {
        auto* L = Child<TRzRankListBox>(Form, "Rank", Rect(10, 40, 150, 140));
        for (const char* S : {"A", "B", "C", "D"})
            L->Add(S);
        L->SetFocus();
        Pump();
        return L;
    }
    // Gives the point at mid-height of a row as the simulated mouse needs it.
    TPoint RowPoint(TRzRankListBox* L, int Row) {
        const TRect R = L->ItemRect(Row);
        return At(L, R.Left + 20, (R.Top + R.Bottom) / 2);
    }
    // Presses on row From with Shift held or not, moves over the rows to To, releases there.
    void Drag(TRzRankListBox* L, int From, TPoint To, bool Shift) {
        const TPoint P = RowPoint(L, From);
        // Shift goes down before the mouse button and up after it, so the press, the move and the
        // release all see it held.
        if (Shift) Display().KeyDown(VK_SHIFT);
        Display().MouseMove(P.X, P.Y);
        Display().MouseDown();
        // The press has to be handled before the mouse moves on.
        Pump();
        Display().MouseMove(To.X, To.Y);
        Pump();
        Display().MouseUp();
        if (Shift) Display().KeyUp(VK_SHIFT);
        Pump();
    }
};

TEST_F(RzRankListTest, ShiftDraggingMovesTheItemWhileOrOnceDropped) {
    // Row 1, "B", is dragged each time. Dropped on row 3 it leaves A, C, D and goes in behind
    // them, and the result is the same whether it moves during the drag or at release. Dropped
    // above the list it stops at row 0.
    struct TCase {
        const char* Name;
        bool Shift, MoveOnDrag, Above;
        Strings Order;
    } Cases[] = {
        {"plain drag", false, true, false, {"A", "B", "C", "D"}},
        {"shift drag following the mouse", true, true, false, {"A", "C", "D", "B"}},
        {"shift drag moving at release", true, false, false, {"A", "C", "D", "B"}},
        {"dragged above the list", true, true, true, {"B", "A", "C", "D"}},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        auto* L = Rank();
        L->SetMoveOnDrag(Case.MoveOnDrag);
        // Minus 15 lies above the top of the list, where there is no row.
        const TPoint To = Case.Above ? At(L, 20, -15) : RowPoint(L, 3);
        Drag(L, 1, To, Case.Shift);
        EXPECT_EQ(ItemsOf(L), Case.Order);
        EXPECT_FALSE(L->Moving());
        delete L;
    }
}

TEST_F(RzRankListTest, ShiftKeysMoveTheSelectedItemAndAtTheEndsPassOn) {
    auto* L = Rank();
    Strings Moves;
    L->OnMoveItem = [&](TObject*, int From, int To) {
        Moves.push_back(std::to_string(From) + ">" + std::to_string(To));
    };
    L->SetItemIndex(1);
    // The second argument holds Shift. B goes from 1 to 3, giving A C D B, then to 0, giving B A C
    // D, and then to 1, which restores A B C D. Each move can start where the last one ended only
    // because the selection follows the item.
    Press(VK_END, true);
    Press(VK_HOME, true);
    Press(VK_DOWN, true);
    EXPECT_EQ(ItemsOf(L), (Strings{"A", "B", "C", "D"}));
    EXPECT_EQ(Moves, (Strings{"1>3", "3>0", "0>1"}));
    // On the first item Shift+Home moves nothing and the list's own handling selects as usual.
    L->SetItemIndex(0);
    Moves.clear();
    Press(VK_HOME, true);
    EXPECT_TRUE(Moves.empty());
    EXPECT_EQ(L->ItemIndex(), 0);
}

} // namespace
