// The framed list box: the typed search with its events and time-out, Esc and Backspace, group rows,
// deletion, the horizontal extent, item hints and the painted frame.
#include "rz/controls/RzLstBox.h"
#include "tests/rz/controls/RzEditFixture.h"
#include "tests/support/SelectionGestures.h"

#include "platform/gdi/DC.h"
#include "platform/gui/Messages.h"
#include "rz/controls/RzChkLst.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Each test builds a framed list box or check list on the form, drives it with simulated keys and
// mouse through Display(), and then compares the selection, search text, beeps, events or painted
// pixels. List() fills and focuses the list box before it connects the handlers, so Log receives
// what the test itself causes. Tests that compare Log clear it just before the step they measure.
// The order of the entries counts, since a key must be logged ahead of the match it leads to.
class RzLstBoxTest : public RzEditFormTest {
protected:
    // The default items are picked for the search: "Apple" and "apricot" both begin with "ap" when
    // case is ignored, so "a" and "ap" stay on row 0 and only "apr" moves to row 1.
    TRzListBox* List(const Strings& Items = {"Apple", "apricot", "Banana"}) {
        auto* L = Child<TRzListBox>(Form, "List", Rect(10, 10, 130, 110));
        for (const std::string& S : Items)
            L->Add(S);
        L->SetFocus();
        Pump();
        // The row is read while the event runs, so an entry such as "click 1" also shows that the
        // selection had already changed when the handler was called.
        L->OnClick = [this, L](TObject*) { Log.push_back("click " + std::to_string(L->ItemIndex())); };
        L->OnKeyPress = [this](TObject*, char& K) { Log.push_back(std::string("key ") + K); };
        L->OnMatch = [this, L](TObject*) { Log.push_back("match " + std::to_string(L->ItemIndex())); };
        return L;
    }
    Strings Log;
};

TEST_F(RzLstBoxTest, TypedPrefixesSelectWithKeyPressAndMatchButNoClick) {
    auto* L = List();
    // The steps share one list and each continues from the state the last one left, so their order
    // matters. "r" finds row 1 only because "a" and "p" were typed before it.
    struct TStep {
        unsigned Wait;
        const char* Typed;
        int Index;
        const char* Search;
        Strings Events;
        int Beeps;
    } Steps[] = {
        {0, "a", 0, "a", {"key a", "match 0"}, 0},
        {0, "p", 0, "ap", {"key p", "match 0"}, 0},
        {0, "r", 1, "apr", {"key r", "match 1"}, 0},
        // A miss beeps and keeps the selection and the search text.
        {0, "z", 1, "apr", {}, 1},
        // After the time-out a new search starts.
        {1500, "b", 2, "b", {"key b", "match 2"}, 0},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.Typed);
        // Without this wait "b" would be added to the kept search "apr", and no row begins with
        // "aprb".
        if (S.Wait) Wait(S.Wait);
        Log.clear();
        // Beeps() is a running count, so only the difference over the step is compared.
        const int Beeps = Display().Beeps();
        Type(S.Typed);
        EXPECT_EQ(L->ItemIndex(), S.Index);
        EXPECT_EQ(L->SearchString(), S.Search);
        // For the miss the expected log is empty: the refused character does not even reach
        // OnKeyPress.
        EXPECT_EQ(Log, S.Events);
        EXPECT_EQ(Display().Beeps() - Beeps, S.Beeps);
    }
}

TEST_F(RzLstBoxTest, ASpaceSearchesOnlyWhereItDoesNotSelect) {
    // Both cases type "a c" into the same three rows. Without extended selection "a" selects row
    // 0, the space takes that selection off again, and "c" makes "ac", a miss that leaves the
    // search at "a". That is why no row is selected at the end although the index is 0.
    struct TCase {
        bool Extended;
        const char* Search;
        int Index;
        std::vector<bool> Selected;
    } Cases[] = {
        // The space is part of the search: "a c" finds its row, which alone is selected.
        {true, "a c", 1, {false, true, false}},
        // The space toggles the caret row that "a" found, and "ac" then finds nothing.
        {false, "a", 0, {false, false, false}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Extended);
        auto* L = List({"a b", "a c", "a x"});
        L->SetMultiSelect(true);
        L->SetExtendedSelect(C.Extended);
        // The selection modes are changed after List() gave the focus, so the focus is set again
        // before typing; the keys go to whichever control has it.
        L->SetFocus();
        Pump();
        Type("a c");
        EXPECT_EQ(L->SearchString(), C.Search);
        EXPECT_EQ(L->ItemIndex(), C.Index);
        std::vector<bool> Selected;
        // Each row is asked, not just the current one, so a row left selected by mistake fails the
        // comparison.
        for (int I = 0; I < L->Items()->Count(); ++I)
            Selected.push_back(L->Selected(I));
        EXPECT_EQ(Selected, C.Selected);
        // The next case makes its own list with the same name in the same place, so this one has
        // to go first.
        delete L;
    }
}

// With extended selection a click selects one row, Ctrl adds or removes a row, Shift takes the range
// from the anchor and Shift+Ctrl adds it; in the check list too, clicked beside its boxes.
TEST_F(RzLstBoxTest, ExtendedSelectionTakesCtrlAndShiftClicks) {
    const Strings Items = {"a", "b", "c", "d", "e"};
    // The check list stands to the right of the list box, which ends at 130, so neither covers the
    // other and the clicks reach the list they are meant for.
    auto* Checks = Child<TRzCheckList>(Form, "Checks", Rect(150, 10, 250, 110));
    for (const std::string& S : Items)
        Checks->Items()->Add(S);
    // The selection and the anchor carry over from step to step. The Ctrl click that takes row 2
    // off still makes it the anchor, so Shift on row 1 gives rows 1 to 2. Shift+Ctrl on row 4 then
    // adds rows 2 to 4 from the same anchor, which makes {1, 2, 3, 4}. A plain click on row 3
    // drops all of these.
    struct Step {
        int Row;
        std::vector<unsigned> Keys;
        std::vector<int> Selected;
    } const Steps[] = {
        {0, {}, {0}},
        {2, {VK_CONTROL}, {0, 2}},
        {4, {VK_CONTROL}, {0, 2, 4}},
        {2, {VK_CONTROL}, {0, 4}},
        {1, {VK_SHIFT}, {1, 2}},
        {4, {VK_SHIFT, VK_CONTROL}, {1, 2, 3, 4}},
        {3, {}, {3}},
    };
    for (TRzCustomListBox* L :
         {static_cast<TRzCustomListBox*>(List(Items)), static_cast<TRzCustomListBox*>(Checks)}) {
        SCOPED_TRACE(L->Name());
        L->SetMultiSelect(true);
        L->SetExtendedSelect(true);
        Pump();
        for (const Step& S : Steps) {
            SCOPED_TRACE(S.Row);
            const TRect R = L->ItemRect(S.Row);
            // The middle of the row is clicked, away from the check list's box, so the click
            // selects and does not check.
            const TPoint P = L->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
            ClickHolding(P.X, P.Y, S.Keys);
            std::vector<int> Rows;
            for (int I = 0; I < L->Items()->Count(); ++I)
                if (L->Selected(I)) Rows.push_back(I);
            EXPECT_EQ(Rows, S.Selected);
        }
    }
}

// The framed list box and the check list select by the rule every list shares: the table of
// gestures and generated gestures, Space included (a Space that searches selects nothing more).
TEST_F(RzLstBoxTest, ClicksArrowsAndSpaceSelectByTheSharedRule) {
    // This is the length handed to the shared check for each seed, so each kind of list goes
    // through it twice.
    constexpr int kGeneratedGestures = 60;
    for (bool CheckList : {false, true}) {
        // Each call makes a new list with both selection modes on. The unique_ptr deletes it at
        // the end of the caller's block, before the next list is put in the same place, and no
        // gesture inherits a selection from an earlier run.
        auto MakeList = [&] {
            const TRect R = Rect(10, 10, 200, 230); // every row on show
            // Each list's own Items: the check list keeps a record beside each row.
            auto Fill = [](TStrings* Items) {
                for (int I = 0; I < testing_support::kGestureRows; ++I)
                    Items->Add("item " + std::to_string(I));
            };
            TRzCustomListBox* L = nullptr;
            if (CheckList) {
                auto* C = Child<TRzCheckList>(Form, "Checks", R);
                Fill(C->Items());
                L = C;
            } else {
                auto* B = Child<TRzListBox>(Form, "List", R);
                Fill(B->Items());
                L = B;
            }
            L->SetMultiSelect(true);
            L->SetExtendedSelect(true);
            Pump();
            return std::unique_ptr<TRzCustomListBox>(L);
        };
        const char* Name = CheckList ? "check list" : "list box";
        {
            auto L = MakeList();
            // The helper gets a plain pointer, so the list must outlive it. Declared after L, it
            // is destroyed before L. Its name hides the fixture's List() within the block.
            testing_support::ListBoxGestures List(L.get(), Name);
            testing_support::ExpectExtendedTable(*FSession, List);
        }
        // The seeds are fixed, so a failing run can be repeated with the same seed.
        for (unsigned Seed : {11u, 12u}) {
            auto L = MakeList();
            testing_support::ListBoxGestures List(L.get(), Name);
            testing_support::ExpectFollowsTheRule(*FSession, List, win::detail::SelectionKind::Extended, Seed,
                                                  kGeneratedGestures);
        }
    }
}

TEST_F(RzLstBoxTest, EscClearsSilentlyAndBackspaceOnNothingBeepsAndSelectsTheFirst) {
    auto* L = List();
    L->SetItemIndex(2);
    Log.clear();
    // Esc takes the index from 2 to -1, and neither a key, a match nor a click is logged for it.
    Press(VK_ESCAPE);
    EXPECT_EQ(L->ItemIndex(), -1);
    EXPECT_TRUE(Log.empty());

    const int Beeps = Display().Beeps();
    // There is no search text to shorten here, so Backspace beeps once and moves from no selection
    // to row 0.
    Press(VK_BACK);
    EXPECT_EQ(Display().Beeps() - Beeps, 1);
    EXPECT_EQ(L->ItemIndex(), 0);

    // Backspace that empties the search selects the first item.
    Type("ba");
    EXPECT_EQ(L->ItemIndex(), 2);
    // "ba" shrinks to "b", which is not yet empty. Only the next Backspace empties the search and
    // moves the selection from row 2 to row 0.
    Press(VK_BACK);
    EXPECT_EQ(L->SearchString(), "b");
    Press(VK_BACK);
    EXPECT_EQ(L->SearchString(), "");
    EXPECT_EQ(L->ItemIndex(), 0);
}

TEST_F(RzLstBoxTest, GroupRowsAreCountedByPrefix) {
    // The groups stand at rows 0 and 3. Some calls below take a group's number and others a row:
    // "//Veg" is group 1 but row 3, and mixing the two gives wrong answers.
    auto* L = List({"//Fruit", "Apple", "Pear", "//Veg", "Leek"});
    EXPECT_TRUE(L->GetItemIsGroup(0));
    EXPECT_FALSE(L->GetItemIsGroup(1));
    EXPECT_EQ(L->ItemsInGroup(0), 2);
    EXPECT_EQ(L->ItemsInGroup(1), 1);
    EXPECT_EQ(L->ItemIndexOfGroup(1), 3);
    // There are just two groups, numbered 0 and 1, so asking for group 2 gives -1.
    EXPECT_EQ(L->ItemIndexOfGroup(2), -1);
    EXPECT_EQ(L->ItemCaption(3), "Veg");
    EXPECT_EQ(L->ItemGroupIndex(2), 0);
    // The answer is the row of the group's heading, not its number: "Leek" in row 4 belongs to the
    // heading in row 3.
    EXPECT_EQ(L->ItemGroupIndex(4), 3);
    // "Plum" goes behind the group's last item, "Pear" in row 2, so it lands in row 3 and pushes
    // "//Veg" down to row 4.
    EXPECT_EQ(L->AddItemToGroup(0, "Plum"), 3);
    // Group 1 has a single item, so position 5 lies outside it and the call returns -1.
    EXPECT_EQ(L->InsertItemIntoGroup(1, 5, "x"), -1);
    // Turning an item into a group and back only adds or removes the "//" in front of its text.
    // Row 2 is still "Pear", because "Plum" went in below it.
    L->ItemToGroup(2);
    EXPECT_EQ(L->GetItems()->Get(2), "//Pear");
    L->GroupToItem(2);
    EXPECT_EQ(L->GetItems()->Get(2), "Pear");
}

TEST_F(RzLstBoxTest, AGroupRowShowsItsCaptionBoldOnAGradientFromTheGroupColour) {
    auto* L = List({"//Fruit", "Apple"});
    L->SetShowGroups(true);
    L->SetGroupColor(clRed);
    // The selection is put on the item row, so the selection colour does not cover the heading
    // whose pixels are read below.
    L->SetItemIndex(1);
    Pump();
    const TRect R = L->ItemRect(0);
    const TPoint Left = L->ClientToScreen(TPoint(R.Left, R.Top));
    // Right lies one past the row, so its last pixel is at Right - 1.
    const TPoint Right = L->ClientToScreen(TPoint(R.Right - 1, R.Top));
    // The gradient runs from the group colour at the left into the list's colour at the right.
    EXPECT_EQ(Pixel(Left.X, Left.Y), clRed);
    // clWindow is a system colour and has to be resolved to RGB before it can equal a pixel.
    EXPECT_EQ(Pixel(Right.X, Right.Y), ColorToRGB(clWindow));
    EXPECT_TRUE(L->GroupFont()->Style().Contains(fsBold));
    SavePng("rz_listbox_groups.png");
}

TEST_F(RzLstBoxTest, DeletingTheSelectedLastItemSelectsTheNewLastWithAClick) {
    auto* L = List();
    L->SetItemIndex(2);
    Log.clear();
    // Of three rows two remain, so index 2 no longer exists and the selection falls to row 1. Log
    // was cleared after SetItemIndex, so the one click in it comes from the deletion.
    L->Delete(2);
    EXPECT_EQ(L->ItemIndex(), 1);
    EXPECT_EQ(Log, Strings{"click 1"});
}

TEST_F(RzLstBoxTest, TheHorizontalExtentIsTheWidestItemAndOneX) {
    auto* L = List();
    L->SetHorzScrollBar(true);
    // The item is added with the scroll bar already on, so the extent has to follow an addition
    // too.
    L->Add("A much longer item than the others");
    TCanvas* C = L->Canvas();
    // The text must be measured in the list's own font, or the widths would not be comparable. The
    // measured string is the item with one "x" joined to its end.
    C->SetFont(L->Font());
    EXPECT_EQ(L->HorzExtent(), C->TextWidth("A much longer item than the othersx"));
}

TEST_F(RzLstBoxTest, OnlyAnItemTooWideShowsItsHintWithTabsAsSpaces) {
    auto* L = List({"short", "a\tvery long item that cannot fit the list's width"});
    const TRect Short = L->ItemRect(0), Long = L->ItemRect(1);
    Display().MouseMove(At(L, 5, Short.Top + 2).X, At(L, 5, Short.Top + 2).Y);
    Pump();
    // Either state will do for the short row: no hint window made yet, or one that is hidden.
    EXPECT_TRUE(!L->ItemHintWindow() || !IsWindowVisible(L->ItemHintWindow()->Handle()));
    Display().MouseMove(At(L, 5, Long.Top + 2).X, At(L, 5, Long.Top + 2).Y);
    Pump();
    ASSERT_NE(L->ItemHintWindow(), nullptr);
    THintWindow* H = L->ItemHintWindow();
    EXPECT_TRUE(IsWindowVisible(H->Handle()));
    // The hint shows the item's tab as a run of spaces.
    EXPECT_EQ(H->Caption(), "a        very long item that cannot fit the list's width");
    const TPoint Shown(H->Left(), H->Top());
    // The mouse moves within the same row, from 5 to 40 across and one pixel down. The hint must
    // stay where it first appeared and not follow the mouse.
    Display().MouseMove(At(L, 40, Long.Top + 3).X, At(L, 40, Long.Top + 3).Y);
    Pump();
    EXPECT_EQ(TPoint(H->Left(), H->Top()), Shown);
    SavePng("rz_listbox_hint.png");
}

TEST_F(RzLstBoxTest, AVisibleFrameForcesCtl3DAndPaintsOverTheEdge) {
    auto* L = List();
    // Ctl3D is turned off first, so that finding it on below can only come from showing the frame.
    L->SetCtl3D(false);
    L->SetFrameColor(clRed);
    L->SetFrameVisible(true);
    Pump();
    EXPECT_TRUE(L->Ctl3D());
    const TRect B = L->BoundsRect();
    EXPECT_EQ(Pixel(B.Left, B.Top + 20), clRed);
    EXPECT_EQ(Pixel(B.Right - 1, B.Top + 20), clRed);
    EXPECT_EQ(Pixel(B.Left + 30, B.Bottom - 1), clRed);
}

TEST_F(RzLstBoxTest, AFrameControllerReachesEveryListByItsPropertyNames) {
    // The controller gets its values before a list is attached, so attaching must bring over the
    // current values and not just later changes.
    auto* Controller = new TRzFrameController(FOwner.get());
    Controller->SetFrameColor(clRed);
    Controller->SetFrameVisible(true);
    Controller->SetFocusColor(clAqua);
    auto* L = List();
    auto* C = Child<TRzCheckList>(Form, "Checks", Rect(150, 10, 250, 110));
    for (TRzCustomListBox* Box : {static_cast<TRzCustomListBox*>(L), static_cast<TRzCustomListBox*>(C)}) {
        Box->SetFrameController(Controller);
        EXPECT_EQ(Box->FrameColor(), clRed);
        EXPECT_TRUE(Box->FrameVisible());
        EXPECT_EQ(Box->FocusColor(), clAqua);
    }
    // The lists outlive the controller here. Deleting it must clear the pointer in both, or they
    // would go on pointing at a freed object.
    delete Controller;
    EXPECT_EQ(L->FrameController(), nullptr);
    EXPECT_EQ(C->FrameController(), nullptr);
}

} // namespace
