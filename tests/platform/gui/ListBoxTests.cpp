// List boxes on the headless display: items in sorted order, searching, selection by code, mouse and
// keys, scroll state that stays readable with the bars removed, owner drawing, re-creation.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/NativeComboBox.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// A list box whose window has no frame and no native bars: the skinned lists draw their own.
class TBareListBox : public TListBox {
public:
    using TListBox::TListBox;
    // Answering WM_NCCALCSIZE without the base handler leaves no room for a frame or bars, so
    // client coordinates start at the window's corner and Left and Top locate a row directly. The
    // scroll state is still kept, as the scroll tests read it back.
    void Dispatch(TMessage& M) override {
        if (M.Msg == WM_NCCALCSIZE) {
            M.Result = 0; // the whole window is client area
            return;
        }
        TListBox::Dispatch(M);
    }
};

class ListBoxTest : public HeadlessGuiTest {
protected:
    // The base SetUp comes first, since FOwner is used right after it. The form sits at (0, 0)
    // with no bevel, so a child's Left and Top are screen coordinates too, which ClickRow and the
    // pixel tests count on.
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        Form = new TPanel(FOwner.get());
        Form->SetBevelOuter(bvNone);
        Form->SetBounds(0, 0, 400, 300);
        Form->HandleNeeded();
        ShowWindow(Form->Handle(), SW_SHOW);
        SetActiveWindow(Form->Handle());
    }
    // A bare owner-drawn list of fixed 10-pixel rows at (10, 10), 100 x 55: five whole rows.
    TBareListBox* Bare(int Rows = 0, TListBoxStyle Style = lbOwnerDrawFixed) {
        auto* L = Child<TBareListBox>(Form, "Bare", Bounds(10, 10, 100, 55));
        L->SetStyle(Style);
        L->SetItemHeight(10);
        for (int I = 0; I < Rows; ++I)
            L->Items()->Add("item " + std::to_string(I));
        Pump();
        return L;
    }
    static Strings ItemsOf(TCustomListBox* L) {
        Strings Out;
        for (int I = 0; I < L->Count(); ++I)
            Out.push_back(L->Items()->Get(I));
        return Out;
    }
    static std::set<int> SelectedOf(TCustomListBox* L) {
        std::set<int> Out;
        for (int I = 0; I < L->Count(); ++I)
            if (L->Selected(I)) Out.insert(I);
        return Out;
    }
    static SCROLLINFO Scroll(TWinControl* C, int Bar) {
        SCROLLINFO Si;
        Si.fMask = SIF_ALL;
        GetScrollInfo(C->Handle(), Bar, &Si);
        return Si;
    }
    // Clicks row Row of a bare list (rows of 10 pixels at screen y 10) with keys held.
    void ClickRow(TCustomListBox* L, int Row, std::vector<unsigned> Held = {}) {
        // The held keys go down before the click and up after it, so the list sees them as
        // modifiers. Row counts from the first visible row, not from item 0: in a list scrolled to
        // item 2, row 1 is item 3.
        for (unsigned K : Held)
            Display().KeyDown(K);
        Display().Click(L->Left() + 20, L->Top() + Row * 10 + 5);
        for (unsigned K : Held)
            Display().KeyUp(K);
        Pump();
    }
    void Key(unsigned Vk, const std::string& Text = "") {
        Display().KeyPress(Vk, Text);
        Pump();
    }

    TPanel* Form = nullptr;
};

TEST_F(ListBoxTest, SortedListsPlaceEachAddedStringCaseInsensitivelyAndTheItemsDataFollows) {
    for (bool WithWindow : {false, true}) {
        auto* L = Child<TListBox>(Form, "Sorted", Bounds(10, 10, 100, 100));
        L->SetSorted(true);
        if (WithWindow) L->HandleNeeded();
        struct {
            const char* Text;
            int Place;
        } Adds[] = {{"delta", 0}, {"Alpha", 0}, {"charlie", 1}, {"bravo", 1}, {"ALPHA", 1}, {"echo", 5}};
        // "Alpha" goes before "delta"; "charlie" and then "bravo" go right behind "Alpha", at 1.
        // "ALPHA" equals "Alpha" without case and is placed after it, so at 1 as well. The data is
        // the second letter of the text, a number in the shape of a pointer that is compared and
        // not followed.
        for (auto& A : Adds) {
            int I = L->Items()->AddObject(A.Text,
                                          reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(A.Text[1])));
            EXPECT_EQ(I, A.Place) << A.Text << (WithWindow ? " with a window" : " before the window");
        }
        L->HandleNeeded();
        EXPECT_EQ(ItemsOf(L), (Strings{"Alpha", "ALPHA", "bravo", "charlie", "delta", "echo"}));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(L->Items()->Objects(3)), static_cast<std::uintptr_t>('h'));
        L->Free();
    }
}

TEST_F(ListBoxTest, ItemDataIsPointerSizedAndBadIndicesRaiseTheListError) {
    auto* L = Child<TListBox>(Form, "Data", Bounds(10, 10, 100, 100));
    // More than 32 bits are in use, so a value cut to an int on its way would come back as
    // 0x87654320 and fail. The pointer is compared and not followed.
    auto* High = reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(0x7FEDCBA987654320ull));
    L->Items()->AddObject("a", High);
    EXPECT_EQ(L->Items()->Objects(0), High);
    EXPECT_EQ(static_cast<std::uintptr_t>(SendMessage(L->Handle(), LB_GETITEMDATA, 0, 0)),
              reinterpret_cast<std::uintptr_t>(High));
    EXPECT_THROW(L->Items()->Objects(1), EListError);
    EXPECT_THROW(L->Items()->Get(-1), EListError);
    EXPECT_THROW(L->Items()->Delete(5), EListError);
}

TEST_F(ListBoxTest, FindStringMatchesAPrefixWithoutCaseSearchingAfterTheStartAndWrapping) {
    auto* L = Child<TListBox>(Form, "Find", Bounds(10, 10, 100, 100));
    for (const char* S : {"apple", "Banana", "apricot", "cherry"})
        L->Items()->Add(S);
    struct {
        int Start;
        const char* Text;
        LRESULT Found;
    } Cases[] = {{-1, "ap", 0},     {0, "ap", 2}, {2, "AP", 0},  {-1, "b", 1},          {1, "ban", 1},
                 {-1, "x", LB_ERR}, {3, "", 0},   {10, "ch", 3}, {-1, "apples", LB_ERR}};
    // The search begins at the row after Start and goes round, coming to Start itself last: from
    // 1, "ban" finds row 1 again, and from 2, "AP" wraps to row 0. An empty text fits the next
    // row, so 3 gives 0, and a start past the end, 10, still finds "ch" at 3.
    for (auto& C : Cases)
        EXPECT_EQ(SendMessage(L->Handle(), LB_FINDSTRING, static_cast<WPARAM>(C.Start),
                              reinterpret_cast<LPARAM>(C.Text)),
                  C.Found)
            << C.Start << " " << C.Text;
    EXPECT_EQ(L->Items()->IndexOf("BANANA"), 1);
}

TEST_F(ListBoxTest, SelectionFromCodeIsSilentAndAnIndexOutOfRangeKeepsTheSelection) {
    auto* L = Bare(8);
    int Clicks = 0;
    L->OnClick = [&](TObject*) { ++Clicks; };
    L->SetItemIndex(6);
    EXPECT_EQ(L->ItemIndex(), 6);
    EXPECT_EQ(L->TopIndex(), 2); // scrolled so that row 6 is the last whole row
    EXPECT_EQ(SendMessage(L->Handle(), LB_SETCURSEL, 99, 0), LB_ERR);
    EXPECT_EQ(L->ItemIndex(), 6);
    L->SetItemIndex(-1);
    EXPECT_EQ(L->ItemIndex(), -1);
    EXPECT_EQ(Clicks, 0);
    L->Items()->Delete(0);
    L->SetItemIndex(3);
    L->Items()->Insert(0, "new");
    EXPECT_EQ(L->ItemIndex(), 4); // the selection stays on its item
}

TEST_F(ListBoxTest, UserSelectionByMouseAndKeysClicksOncePerChange) {
    auto* L = Bare(20);
    Strings Log;
    L->OnClick = [&](TObject*) { Log.push_back("click " + std::to_string(L->ItemIndex())); };
    L->OnDblClick = [&](TObject*) { Log.push_back("dbl " + std::to_string(L->ItemIndex())); };
    ClickRow(L, 2);
    EXPECT_TRUE(L->Focused());
    Key(VK_DOWN);
    Key(VK_END);
    Key(VK_END); // already there: no change, no click
    Key(VK_HOME);
    Key(VK_NEXT); // a page is one row less than the five visible ones
    // Paging from row 0 stopped at row 4, the last whole row, so the list is unscrolled and y 15
    // is row 1. The first press selects it and clicks; the second clicks again without a change,
    // and the double click follows.
    Display().DoubleClick(L->Left() + 20, L->Top() + 15);
    Pump();
    EXPECT_EQ(Log, (Strings{"click 2", "click 3", "click 19", "click 0", "click 4", "click 1", "click 1",
                            "dbl 1"}));
}

TEST_F(ListBoxTest, TypeAheadSearchesFromTheTopAndStartsAgainAfterAPause) {
    auto* L = Bare(0);
    for (const char* S : {"alpha", "beta", "bravo", "brown", "charlie"})
        L->Items()->Add(S);
    Strings Log;
    L->OnClick = [&](TObject*) { Log.push_back(L->Items()->Get(L->ItemIndex())); };
    L->SetFocus();
    // The letters add up to a prefix: "b" finds "beta", "br" finds "bravo" and "bro" finds
    // "brown". After the pause of 600 the prefix starts afresh, so "c" is looked up alone and not
    // as "broc".
    Key('B', "b");
    Key('R', "r");
    Key('O', "o");
    FSession->Clock().Advance(600);
    Key('C', "c");
    Key('B', "b"); // "cb" matches nothing: the selection stays
    EXPECT_EQ(Log, (Strings{"beta", "bravo", "brown", "charlie"}));
    // With AutoComplete off the letter is left to the window. The selection is on row 4, the last
    // one, so the search wraps round to row 0.
    L->AutoComplete = false;
    FSession->Clock().Advance(2000);
    Key('A', "a"); // the window's own search: the next row starting with the letter
    EXPECT_EQ(L->ItemIndex(), 0);
}

struct MultiCase {
    const char* Name;
    // False gives the simple multiple list, in which a click toggles its row and Shift changes
    // nothing; with true a plain click replaces the selection, Shift takes a range and Ctrl
    // toggles.
    bool Extended;
    std::vector<std::pair<int, std::vector<unsigned>>> Clicks; // row, keys held
    std::set<int> Selected;
};

void PrintTo(const MultiCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class ListBoxMultiTest : public ListBoxTest, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(ListBoxMultiTest, ClicksWithShiftAndCtrlSelect) {
    const MultiCase& C = GetParam();
    auto* L = Bare(5);
    L->SetMultiSelect(true);
    L->SetExtendedSelect(C.Extended);
    Pump();
    int Clicks = 0;
    L->OnClick = [&](TObject*) { ++Clicks; };
    for (auto& [Row, Keys] : C.Clicks)
        ClickRow(L, Row, Keys);
    EXPECT_EQ(SelectedOf(L), C.Selected);
    EXPECT_EQ(L->SelCount(), static_cast<int>(C.Selected.size()));
    // A click is reported even when it takes a row out of the selection, so the count follows the
    // clicks and not the rows left selected.
    EXPECT_EQ(Clicks, static_cast<int>(C.Clicks.size()));
}

// Shift extends from the anchor. In ExtendedCtrlShiftExtends the Ctrl click on 2 moves the anchor
// there, and Ctrl with Shift on 4 adds 2 to 4 while row 0 stays selected. The case names become
// part of the test names, so they must hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Selection, ListBoxMultiTest,
    ::testing::Values(
        MultiCase{"ExtendedPlain", true, {{1, {}}, {3, {}}}, {3}},
        MultiCase{"ExtendedShiftRange", true, {{1, {}}, {3, {VK_SHIFT}}}, {1, 2, 3}},
        MultiCase{"ExtendedShiftUpwards", true, {{3, {}}, {0, {VK_SHIFT}}}, {0, 1, 2, 3}},
        MultiCase{"ExtendedCtrlAdds", true, {{1, {}}, {3, {VK_CONTROL}}, {4, {VK_CONTROL}}}, {1, 3, 4}},
        MultiCase{"ExtendedCtrlToggles", true, {{1, {}}, {3, {VK_CONTROL}}, {1, {VK_CONTROL}}}, {3}},
        MultiCase{"ExtendedCtrlShiftExtends",
                  true,
                  {{0, {}}, {2, {VK_CONTROL}}, {4, {VK_CONTROL, VK_SHIFT}}},
                  {0, 2, 3, 4}},
        MultiCase{"MultipleToggles", false, {{1, {}}, {3, {}}, {1, {}}}, {3}},
        MultiCase{"MultipleIgnoresShift", false, {{1, {}}, {3, {VK_SHIFT}}}, {1, 3}}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(ListBoxTest, ExtendedSelectionByKeysAndFromCode) {
    auto* L = Bare(6);
    L->SetMultiSelect(true);
    L->SetFocus();
    L->SetItemIndex(1);
    EXPECT_TRUE(SelectedOf(L).empty()); // in a multi-selection list the index is the focus row only
    // The focus row goes from 1 to 2, and Down selects that row, which becomes the anchor. Two
    // more steps with Shift held reach row 4, so 2, 3 and 4 are selected and row 1 is not.
    Key(VK_DOWN);
    Display().KeyDown(VK_SHIFT);
    Key(VK_DOWN);
    Key(VK_DOWN);
    Display().KeyUp(VK_SHIFT);
    Pump();
    EXPECT_EQ(SelectedOf(L), (std::set<int>{2, 3, 4}));
    L->SetSelected(0, true);
    L->SetSelected(3, false);
    EXPECT_EQ(SelectedOf(L), (std::set<int>{0, 2, 4}));
    L->DeleteSelected();
    EXPECT_EQ(ItemsOf(L), (Strings{"item 1", "item 3", "item 5"}));
    L->SelectAll();
    EXPECT_EQ(L->SelCount(), 3);
    L->ClearSelection();
    EXPECT_EQ(L->SelCount(), 0);
}

TEST_F(ListBoxTest, ScrollStateStaysReadableWithTheBarsRemovedInOneColumnAndInSeveral) {
    auto* L = Bare(12);
    SCROLLINFO V = Scroll(L, SB_VERT);
    EXPECT_EQ(L->ClientRect(), Rect(0, 0, 100, 55));
    // A position is the index of the top row. With nMax 11 and a page of 5 the furthest one is 11
    // - 5 + 1 = 7, where the requests past the end stop.
    EXPECT_EQ((std::vector<int>{V.nMin, V.nMax, static_cast<int>(V.nPage), V.nPos}),
              (std::vector<int>{0, 11, 5, 0}));
    struct {
        WPARAM Request;
        int Top;
    } Steps[] = {{SB_LINEDOWN, 1}, {SB_PAGEDOWN, 5}, {MAKEWPARAM(SB_THUMBPOSITION, 3), 3},
                 {SB_BOTTOM, 7},   {SB_LINEDOWN, 7}, {SB_LINEUP, 6},
                 {SB_TOP, 0},      {SB_LINEUP, 0},   {MAKEWPARAM(SB_THUMBTRACK, 99), 7}};
    for (auto& S : Steps) {
        // The requests are sent as messages, since the window has no bar to click. A page moves
        // four rows and keeps one in view: from 1 to 5.
        SendMessage(L->Handle(), WM_VSCROLL, S.Request, 0);
        EXPECT_EQ(L->TopIndex(), S.Top) << S.Request;
        EXPECT_EQ(Scroll(L, SB_VERT).nPos, S.Top);
    }
    L->SetFocus();
    Display().MouseMove(30, 30);
    Display().Wheel(WHEEL_DELTA);
    Pump();
    EXPECT_EQ(L->TopIndex(), 4); // three rows a notch
    L->Clear();
    EXPECT_EQ(Scroll(L, SB_VERT).nMax, 0);
    EXPECT_EQ(L->TopIndex(), 0);

    // Three columns of five rows: the horizontal bar counts columns.
    L->SetColumns(3);
    for (int I = 0; I < 23; ++I)
        L->Items()->Add(std::to_string(I));
    // 23 items in columns of five rows make five columns, so nMax is 4, and three of them show. A
    // column is 100 / 3 = 33 pixels wide: item 7 is row 2 of column 1, at x 33 and y 20.
    SCROLLINFO H = Scroll(L, SB_HORZ);
    EXPECT_EQ((std::vector<int>{H.nMin, H.nMax, static_cast<int>(H.nPage), H.nPos}),
              (std::vector<int>{0, 4, 3, 0}));
    EXPECT_EQ(L->ItemRect(7), Rect(33, 20, 66, 30));
    SendMessage(L->Handle(), WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(L->TopIndex(), 5);
    EXPECT_EQ(Scroll(L, SB_HORZ).nPos, 1);
    SendMessage(L->Handle(), WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(L->TopIndex(), 10);
    // The first visible column is now 4 - 3 + 1 = 2. x 40 is one column further, 3, and y 12 is
    // row 1, which gives 3 * 5 + 1 = 16.
    EXPECT_EQ(L->ItemAtPos(TPoint{40, 12}, true), 16);
}

TEST_F(ListBoxTest, OwnerDrawAsksForExactlyTheVisibleRowsWithTheirState) {
    auto* L = Bare(9);
    L->SetItemIndex(4);
    SendMessage(L->Handle(), LB_SETTOPINDEX, 2, 0);
    L->SetFocus();
    Pump();
    struct Call {
        int Index;
        TRect R;
        bool Selected;
        bool Focused;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> Calls;
    // The handler is set after the earlier paints are pumped out, so Calls holds just the full
    // repaint asked for below. The comparison covers order, rectangles and state: a row drawn
    // twice or out of turn fails.
    L->OnDrawItem = [&](TWinControl*, int Index, TRect R, TOwnerDrawState S) {
        Calls.push_back({Index, R, S.Contains(odSelected), S.Contains(odFocused)});
    };
    L->Invalidate();
    Pump();
    // Rows 2..7 show (7 only partly, below the five whole rows).
    std::vector<Call> Want{{2, Rect(0, 0, 100, 10), false, false},  {3, Rect(0, 10, 100, 20), false, false},
                           {4, Rect(0, 20, 100, 30), true, true},   {5, Rect(0, 30, 100, 40), false, false},
                           {6, Rect(0, 40, 100, 50), false, false}, {7, Rect(0, 50, 100, 60), false, false}};
    EXPECT_EQ(Calls, Want);
}

TEST_F(ListBoxTest, VariableRowsTakeTheirMeasuredHeights) {
    auto* L = Child<TBareListBox>(Form, "Var", Bounds(10, 10, 100, 50));
    L->SetStyle(lbOwnerDrawVariable);
    // The heights run 10, 15, 20, 25, 30, 35, so the rows start at 0, 10, 25, 45, 70 and 100. In
    // 50 pixels rows 0 to 2 fit whole and row 3 shows its first 5 pixels: it is drawn but not
    // counted in the page.
    L->OnMeasureItem = [](TWinControl*, int Index, int& Height) { Height = 10 + Index * 5; };
    for (int I = 0; I < 6; ++I)
        L->Items()->Add("row");
    EXPECT_EQ(L->ItemRect(2), Rect(0, 25, 100, 45));
    std::vector<int> Drawn;
    L->OnDrawItem = [&](TWinControl*, int Index, TRect, TOwnerDrawState) { Drawn.push_back(Index); };
    L->Invalidate();
    Pump();
    EXPECT_EQ(Drawn, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Scroll(L, SB_VERT).nPage, 3u); // rows 0..2 fit whole
    L->SetItemIndex(5);
    EXPECT_EQ(L->TopIndex(), 5); // rows 4 (30) and 5 (35) do not fit together: row 5 alone
}

TEST_F(ListBoxTest, AVirtualListAsksTheProgramForTheRowsItShowsAndForSearches) {
    constexpr int kRows = 5000;
    auto* L = Child<TListBox>(Form, "Virtual", Bounds(10, 10, 100, 55));
    TObject Marker;
    std::set<int> Asked;
    L->OnData = [&](TWinControl* Sender, int I, std::string& Data) {
        EXPECT_EQ(Sender, L);
        Asked.insert(I);
        Data = "row " + std::to_string(I);
    };
    L->OnDataObject = [&](TWinControl*, int I, TObject*& Object) { Object = I == 7 ? &Marker : nullptr; };
    // Returns the number that follows "row ", or -1. The length check keeps std::stoi from an
    // empty string, on which it would throw once just "row " has been typed.
    L->OnDataFind = [](TWinControl*, const std::string& Text) {
        return Text.rfind("row ", 0) == 0 && Text.size() > 4 ? std::stoi(Text.substr(4)) : -1;
    };
    EXPECT_THROW(L->SetCount(3), EListError) << "only a virtual list has its count set";
    L->SetStyle(lbVirtual);
    L->SetItemHeight(10);
    L->SetCount(kRows);
    Pump();
    EXPECT_EQ(L->Count(), kRows);
    EXPECT_EQ(L->Items()->Get(42), "row 42");
    EXPECT_EQ(L->Items()->Objects(7), &Marker);
    EXPECT_EQ(L->Items()->Objects(8), nullptr);
    EXPECT_EQ(L->Items()->IndexOf("row 123"), 123);
    EXPECT_EQ(L->Items()->Add("more"), -1);
    EXPECT_EQ(L->Count(), kRows) << "rows come from Count only";

    // Painting asks for the rows on show, not for the whole list.
    Asked.clear();
    L->Invalidate();
    Pump();
    EXPECT_FALSE(Asked.empty());
    // The set is ordered, so its last element is the highest row asked for; a paint that went
    // through all 5000 would show here.
    EXPECT_LE(*Asked.rbegin(), 6);
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/virtual-list.png"));

    // Typing searches through the program's search.
    L->SetFocus();
    // The prefixes up to "row " find nothing and leave the selection; then "row 3" goes to 3, "row
    // 32" to 32 and "row 321" to 321. The clock is not advanced between the keys, so the prefix
    // keeps growing.
    for (char Ch : std::string("row 321"))
        Key(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(Ch))), std::string(1, Ch));
    EXPECT_EQ(L->ItemIndex(), 321);

    // A new window keeps the number of rows.
    L->SetTabWidth(8);
    EXPECT_EQ(L->Count(), kRows);
    L->Items()->Delete(0);
    EXPECT_EQ(L->Count(), kRows - 1);
    L->Clear();
    EXPECT_EQ(L->Count(), 0);
}

TEST_F(ListBoxTest, TheBorderStyleGivesTheListAnEdgeALineOrNoFrame) {
    const struct {
        const char* What;
        TBorderStyle Style;
        bool Ctl3D;
        int Frame; // on each side
    } Cases[] = {{"sunken edge", bsSingle, true, 2}, {"line", bsSingle, false, 1}, {"none", bsNone, true, 0}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.What);
        // Made by hand and not with Child, so that the frame settings are in place before the
        // parent is. The frame takes its width on both sides: 100 - 2 * 2 = 96 for the sunken
        // edge.
        auto* L = new TListBox(FOwner.get());
        L->SetCtl3D(C.Ctl3D);
        L->SetBorderStyle(C.Style);
        L->SetBounds(10, 10, 100, 60);
        L->SetParent(Form);
        EXPECT_EQ(L->ClientWidth(), 100 - 2 * C.Frame);
        EXPECT_EQ(L->ClientHeight(), 60 - 2 * C.Frame);
        delete L;
    }
}

TEST_F(ListBoxTest, AnIntegralHeightListShowsWholeRowsOnly) {
    auto* L = Bare(3);
    ASSERT_EQ(L->Height(), 55) << "by default the list keeps the height it is given";
    L->SetIntegralHeight(true);
    // The height is cut down to a multiple of the row height: 55 gives 5 * 10, rows of 12 give 4 *
    // 12 and 75 gives 6 * 12. A new row height adjusts the list at once.
    EXPECT_EQ(L->Height(), 50);
    L->SetItemHeight(12);
    EXPECT_EQ(L->Height(), 48);
    L->SetHeight(75);
    EXPECT_EQ(L->Height(), 72);
    L->SetHeight(8);
    EXPECT_EQ(L->Height(), 8) << "lower than a row: kept";
    L->SetIntegralHeight(false);
    L->SetHeight(55);
    EXPECT_EQ(L->Height(), 55);
}

TEST_F(ListBoxTest, RecreatingTheWindowKeepsItemsDataSelectionAndTop) {
    auto* L = Bare(0);
    L->SetMultiSelect(true);
    for (const char* S : {"d", "b", "e", "a", "c", "f", "g"})
        L->Items()->AddObject(S, reinterpret_cast<TObject*>(static_cast<std::uintptr_t>(S[0])));
    L->SetSelected(1, true); // "b"
    L->SetSelected(5, true); // "f"
    L->SetTopIndex(2);
    HWND Old = L->Handle();
    // A new tab width makes the window again, which the changed handle proves; the items, the two
    // selected rows and the top row have to be carried over.
    L->SetTabWidth(8);
    EXPECT_NE(L->Handle(), Old);
    EXPECT_EQ(ItemsOf(L), (Strings{"d", "b", "e", "a", "c", "f", "g"}));
    EXPECT_EQ(SelectedOf(L), (std::set<int>{1, 5}));
    EXPECT_EQ(L->TopIndex(), 2);
    L->SetSorted(true);
    EXPECT_EQ(ItemsOf(L), (Strings{"a", "b", "c", "d", "e", "f", "g"}));
    for (int I = 0; I < L->Count(); ++I)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(L->Items()->Objects(I)),
                  static_cast<std::uintptr_t>('a' + I));
    // "b" and "f" stand on rows 1 and 5 in the unsorted order as well, so the expected set is the
    // same.
    EXPECT_EQ(SelectedOf(L), (std::set<int>{1, 5})); // "b" and "f" again
}

TEST_F(ListBoxTest, TheOwnerHearsOfEveryItemWithDataThatGoes) {
    auto* L = Child<TListBox>(Form, "Del", Bounds(10, 10, 100, 100));
    std::vector<ULONG_PTR> Gone;
    auto Old = Form->WindowProc;
    // WM_DELETEITEM goes to the list's parent, so its window procedure is wrapped and still passes
    // the messages on to Old. Delete(1) reports 2, Clear then 1, 3 and 4 in row order, and the
    // item without data reports nothing.
    Form->WindowProc = [&](TMessage& M) {
        if (M.Msg == WM_DELETEITEM) Gone.push_back(reinterpret_cast<DELETEITEMSTRUCT*>(M.LParam)->itemData);
        Old(M);
    };
    for (std::uintptr_t I = 1; I <= 4; ++I)
        L->Items()->AddObject("x", reinterpret_cast<TObject*>(I));
    L->Items()->Add("no data");
    L->Items()->Delete(1);
    L->Clear();
    EXPECT_EQ(Gone, (std::vector<ULONG_PTR>{2, 1, 3, 4}));
    // Put back before the test ends, since the lambda refers to Gone and Old, which are locals.
    Form->WindowProc = Old;
}

TEST_F(ListBoxTest, RedrawOffHoldsPaintingAndScrollStateUntilItIsBackOn) {
    auto* L = Bare(3);
    L->Items()->BeginUpdate();
    for (int I = 0; I < 10; ++I)
        L->Items()->Add("more");
    // Thirteen items are in by now, but nMax still tells of the three from before BeginUpdate.
    EXPECT_EQ(Scroll(L, SB_VERT).nMax, 2);
    L->Items()->EndUpdate();
    EXPECT_EQ(Scroll(L, SB_VERT).nMax, 12);
}

TEST_F(ListBoxTest, ItemsDragFromOneListToAnotherAtTheRowUnderThePointer) {
    auto* From = Bare(4);
    auto* To = Child<TBareListBox>(Form, "To", Bounds(150, 10, 100, 55));
    To->SetStyle(lbOwnerDrawFixed);
    To->SetItemHeight(10);
    To->Items()->Add("x");
    To->Items()->Add("y");
    From->DragMode = dmAutomatic;
    To->OnDragOver = [&](TObject*, TObject* Source, int, int, TDragState, bool& Accept) {
        Accept = Source == From;
    };
    To->OnDragDrop = [&](TObject*, TObject*, int X, int Y) {
        // The drop comes in To's client coordinates: screen (170, 16) is (20, 6) there, on row 0,
        // so the item goes in front of "x".
        int At = To->ItemAtPos(TPoint{X, Y}, false);
        // Insert has to come before Delete: the text is read from From by its item index, and
        // deleting first would take that item away.
        To->Items()->Insert(At, From->Items()->Get(From->ItemIndex()));
        From->Items()->Delete(From->ItemIndex());
    };
    Display().MouseMove(30, 35); // row 2 of From
    Display().MouseDown();
    Display().MouseMove(40, 35);
    Display().MouseMove(170, 15);
    Display().MouseMove(170, 16); // over To's row 0
    Display().MouseUp();
    Pump();
    EXPECT_EQ(ItemsOf(From), (Strings{"item 0", "item 1", "item 3"}));
    EXPECT_EQ(ItemsOf(To), (Strings{"item 2", "x", "y"}));
}

} // namespace

namespace {

TEST_F(ListBoxTest, TabStopsInDialogUnitsPlaceTheTextAfterATab) {
    for (int Stop : {16, 40}) {
        auto* L = Child<TBareListBox>(Form, "Tabs", Bounds(0, 100, 300, 40));
        L->SetTabWidth(Stop);
        L->Items()->Add("\tW");
        Pump();
        HDC DC = GetDC(L->Handle());
        // The list's own font is selected, as the metrics would otherwise be those of the font the
        // DC came with; the old one goes back in before the DC is released.
        HGDIOBJ Old = SelectObject(DC, ToObject(L->Font()->Handle()));
        TEXTMETRIC Tm;
        GetTextMetrics(DC, &Tm);
        SelectObject(DC, Old);
        ReleaseDC(L->Handle(), DC);
        // A horizontal dialog unit is a quarter of the average character width, so stop 16 is four
        // average characters and stop 40 is ten. With an average of 6 the first would give 2 + 24
        // = 26.
        int Want = 2 + Stop * Tm.tmAveCharWidth / 4; // after the text margin
        int FirstInk = -1;
        gdi::Pixel Paper = gdi::PixelRGB(Display().PixelAt(299, 101));
        // Goes column by column through the first row, so the first pixel unlike the paper is the
        // leftmost ink of the W. The bounds below leave a few pixels of play around the computed
        // place.
        for (int X = 0; X < 300 && FirstInk < 0; ++X)
            for (int Y = 100; Y < 100 + L->ItemHeight() && FirstInk < 0; ++Y)
                if (gdi::PixelRGB(Display().PixelAt(X, Y)) != Paper) FirstInk = X;
        EXPECT_GE(FirstInk, Want - 1) << Stop;
        EXPECT_LE(FirstInk, Want + 2) << Stop;
        L->Free();
        Pump();
    }
}

} // namespace

namespace {

// A bare parent window that destroys the control named by a notification when the code matches.
HWND GDoomed = nullptr;
WORD GDoomCode = 0;
LRESULT DoomingParentProc(HWND Wnd, UINT Msg, WPARAM W, LPARAM L) {
    // A window procedure is a plain function with nothing captured, so the victim and the code
    // come from the two globals. DestroyWindow runs inside the control's own notification, so the
    // control's code carries on afterwards with its window already gone.
    if (Msg == WM_COMMAND && HIWORD(W) == GDoomCode && reinterpret_cast<HWND>(L) == GDoomed) {
        DestroyWindow(GDoomed);
        return 0;
    }
    return DefWindowProc(Wnd, Msg, W, L);
}

class NativeLifetimeTest : public HeadlessGuiTest {
protected:
    HWND Parent() {
        WNDCLASS Wc;
        Wc.lpfnWndProc = &DoomingParentProc;
        Wc.lpszClassName = "DoomingParent";
        RegisterClass(&Wc);
        HWND P = CreateWindowEx(0, "DoomingParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, 0, nullptr);
        Pump();
        return P;
    }
};

TEST_F(NativeLifetimeTest, AnOwnerMayDestroyTheWindowFromItsNotifications) {
    RegisterComboBoxClass();
    HWND P = Parent();
    struct {
        const char* Class;
        DWORD Style;
        WORD Code;
    } Cases[] = {{kListBoxClassName, LBS_NOTIFY, LBN_SELCHANGE},
                 {kComboBoxClassName, CBS_DROPDOWNLIST, CBN_SELENDOK},
                 {kComboBoxClassName, CBS_DROPDOWNLIST, CBN_DROPDOWN}};
    for (auto& C : Cases) {
        HWND W = CreateWindowEx(0, C.Class, "", WS_CHILD | WS_VISIBLE | C.Style, 10, 10, 100, 80, P,
                                reinterpret_cast<HMENU>(std::uintptr_t{7}), 0, nullptr);
        for (const char* S : {"a", "b", "c"})
            SendMessage(W, C.Class == kListBoxClassName ? LB_ADDSTRING : CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(S));
        // Armed after the strings are in, so nothing sent while the control is made and filled can
        // set it off.
        GDoomed = W;
        GDoomCode = C.Code;
        Pump();
        if (C.Class == kListBoxClassName) {
            // The first press changes the selection and so destroys the list; the rest of the
            // double click finds no such window. For the combo boxes, F4 opens the list
            // (CBN_DROPDOWN) and Return accepts the choice (CBN_SELENDOK).
            Display().DoubleClick(20, 15);
        } else {
            SetFocus(W);
            Display().KeyDown(VK_F4);
            Display().KeyDown(VK_RETURN);
        }
        Pump();
        EXPECT_FALSE(IsWindow(W)) << C.Class << " " << C.Code;
    }
    GDoomed = nullptr;
    DestroyWindow(P);
}

} // namespace

namespace {

// A list box that keeps its own record per item in the item-data hooks, as check lists do.
class THookedListBox : public TListBox {
public:
    using TListBox::TListBox;
    std::vector<std::pair<int, LPARAM>> Sets;
    int Resets = 0;
    std::vector<int> Deletes;
    void SetItemData(int Index, LPARAM Data) override {
        Sets.emplace_back(Index, Data);
        TListBox::SetItemData(Index, Data);
    }
    void ResetContent() override {
        ++Resets;
        TListBox::ResetContent();
    }
    void DeleteString(int Index) override {
        Deletes.push_back(Index);
        TListBox::DeleteString(Index);
    }
};

TEST_F(ListBoxTest, ItemsPassThroughTheDataHooksAlsoWhenTheWindowIsMadeAgain) {
    auto* L = Child<THookedListBox>(Form, "Hooked", Bounds(10, 10, 100, 60));
    L->Items()->AddObject("b", reinterpret_cast<TObject*>(std::uintptr_t{2}));
    L->Items()->AddObject("a", reinterpret_cast<TObject*>(std::uintptr_t{1}));
    L->Items()->Add("c");
    EXPECT_EQ(L->Sets, (std::vector<std::pair<int, LPARAM>>{{0, 2}, {1, 1}}));
    L->Sets.clear();
    L->SetSorted(true);
    // "b" then "a", each at the place it takes when added again (the sorted "a" goes before "b").
    EXPECT_EQ(L->Sets, (std::vector<std::pair<int, LPARAM>>{{0, 2}, {0, 1}}));
    L->Items()->Delete(2);
    L->Clear();
    // Delete goes through DeleteString, while Clear empties the list by one ResetContent and no
    // call per row. Making the window again for the sorted style added nothing to either record.
    EXPECT_EQ(L->Deletes, (std::vector<int>{2}));
    EXPECT_EQ(L->Resets, 1);
}

TEST_F(ListBoxTest, AHorizontalExtentScrollsAOneColumnListSideways) {
    auto* L = Bare(3);
    // With an extent of 300 the range runs to 299 and a page is the client width, 100, so the
    // furthest position is 299 - 100 + 1 = 200. At position 150 a row reaches from -150 to 150.
    SendMessage(L->Handle(), LB_SETHORIZONTALEXTENT, 300, 0);
    SCROLLINFO H = Scroll(L, SB_HORZ);
    EXPECT_EQ((std::vector<int>{H.nMin, H.nMax, static_cast<int>(H.nPage), H.nPos}),
              (std::vector<int>{0, 299, 100, 0}));
    SendMessage(L->Handle(), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 150), 0);
    EXPECT_EQ(Scroll(L, SB_HORZ).nPos, 150);
    EXPECT_EQ(L->ItemRect(1), Rect(-150, 10, 150, 20));
    SendMessage(L->Handle(), WM_HSCROLL, SB_RIGHT, 0);
    EXPECT_EQ(Scroll(L, SB_HORZ).nPos, 200); // the last page shows the extent's end
}

} // namespace

namespace {

TEST_F(ListBoxTest, RowsAndTheRestArePaintedInTheControlsColourAndTheSelectionInTheHighlight) {
    auto* L = Bare(3, lbStandard);
    L->SetColor(clYellow);
    L->SetItemIndex(1);
    Pump();
    auto Rgb = [](TColor C) {
        return gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(C))) & 0xFFFFFF;
    };
    // The row height is read back from the list. x 105 is close to its right edge at 110, past the
    // short text, and the extra pixel puts the probes just inside the area meant.
    int H = L->ItemHeight();
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(105, 11)), Rgb(clYellow));             // row 0, right end
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(105, 10 + H + 1)), Rgb(clHighlight));  // row 1
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(105, 10 + 3 * H + 1)), Rgb(clYellow)); // below the rows
}

} // namespace

namespace {

TEST_F(ListBoxTest, DraggingTheThumbReachesRowsBeyondSixteenBits) {
    auto* L = Child<TListBox>(Form, "Long", Bounds(10, 10, 150, 200));
    L->Items()->BeginUpdate();
    for (int I = 0; I < 70000; ++I)
        L->Items()->Add("row");
    L->Items()->EndUpdate();
    Pump();
    SCROLLBARINFO Bar;
    GetScrollBarInfo(L->Handle(), OBJID_VSCROLL, &Bar);
    int X = (Bar.rcScrollBar.left + Bar.rcScrollBar.right) / 2;
    // The bar's rectangle is in screen coordinates and the thumb's ends count from the bar's top,
    // so this is the middle of the thumb.
    int ThumbY = Bar.rcScrollBar.top + (Bar.xyThumbTop + Bar.xyThumbBottom) / 2;
    Display().MouseMove(X, ThumbY);
    Display().MouseDown();
    Display().MouseMove(X, Bar.rcScrollBar.bottom + 50);
    Display().MouseUp();
    Pump();
    SCROLLINFO V = Scroll(L, SB_VERT);
    // WM_VSCROLL has 16 bits for the position, at most 65535, so that field alone could not bring
    // the list here. The last top row is nMax - nPage + 1, with nMax 69999 for 70000 rows.
    EXPECT_EQ(L->TopIndex(), V.nMax - static_cast<int>(V.nPage) + 1);
    EXPECT_GT(L->TopIndex(), 0xFFFF);
}

} // namespace

namespace {

TEST_F(ListBoxTest, ADragHeldBelowTheListKeepsScrollingAndSelecting) {
    auto* L = Bare(20);
    std::vector<int> Rows;
    L->OnClick = [&](TObject*) { Rows.push_back(L->ItemIndex()); };
    Display().MouseMove(30, 25); // row 1
    Display().MouseDown();
    // The list ends at y 65. The move itself scrolls one row and selects row 5; then an advance of
    // 60 gives one tick, so three take the top to 2, 3 and 4 and the selection to 6, 7 and 8.
    Display().MouseMove(30, 80); // below the list, and held there
    Pump();
    EXPECT_EQ(L->TopIndex(), 1);
    for (int Tick = 0; Tick < 3; ++Tick) {
        FSession->Clock().Advance(60);
        Pump();
    }
    EXPECT_EQ(L->TopIndex(), 4);                  // a row a tick
    EXPECT_EQ(L->ItemIndex(), L->TopIndex() + 4); // the last whole row
    Display().MouseUp();
    Pump();
    int Top = L->TopIndex();
    // Long enough for several ticks of 60, so scrolling that went on after the release would move
    // the top row.
    FSession->Clock().Advance(300);
    Pump();
    EXPECT_EQ(L->TopIndex(), Top); // released: no more scrolling
    EXPECT_EQ(Rows, (std::vector<int>{1, 5, 6, 7, 8}));
}

} // namespace
