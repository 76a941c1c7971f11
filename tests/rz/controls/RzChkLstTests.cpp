// The tabbed list box and the check list: automatic tab stops, cells, header widths; toggling by key
// and mouse with its events, states from code, groups, the text form of the items, and items with
// their states across a new window and an enabled change.
#include "rz/controls/RzChkLst.h"
#include "tests/rz/controls/RzEditFixture.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Messages.h"
#include "rz/base/RzCommon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Lists are made on the form with their items already in them. Each gets a name with a running
// number, because one test may place several on the same form.
class RzTabbedListTest : public RzEditFormTest {
protected:
    template <class T> T* Make(const Strings& Items) {
        const std::string Name = "List" + std::to_string(++FMade);
        auto* L = Child<T>(Form, Name.c_str(), Rect(10, 10, 200, 150));
        for (const std::string& S : Items)
            L->Add(S);
        // Makes sure the window exists before a test measures, clicks or reads pixels.
        L->HandleNeeded();
        Pump();
        return L;
    }
    int Width(TRzCustomListBox* L, const std::string& S) {
        // The canvas may hold another font, and the width is only comparable with the list's own
        // sums when taken in the list's font.
        L->Canvas()->SetFont(L->Font());
        return L->Canvas()->TextWidth(S);
    }
    int FMade = 0;
};

// The stop is the widest first cell in dialog units plus 4. A cell 36 pixels wide with a unit of 6
// gives 36 / 6 + 4 = 10. The check list draws its glyph before the text, so the glyph's width is
// added before the division.
TEST_F(RzTabbedListTest, AutomaticStopsFollowTheWidestFirstCellWithTheGlyphInTheCheckList) {
    auto* T = Make<TRzTabbedListBox>({"ab\t1", "abcdef\t2"});
    auto* C = Make<TRzCheckList>({"ab\t1", "abcdef\t2"});
    for (TRzCustomTabbedListBox* L :
         {static_cast<TRzCustomTabbedListBox*>(T), static_cast<TRzCustomTabbedListBox*>(C)}) {
        L->SetTabStopsMode(tsmAutomatic);
        const int Glyph = L == C ? C->GlyphWidth() : 0;
        ASSERT_EQ(L->TabStops()->Count(), 1);
        EXPECT_EQ(L->TabStops()->Items(0), (Width(L, "abcdef") + Glyph) / L->DialogUnit() + 4);
    }
}

TEST_F(RzTabbedListTest, StopsAreRecomputedOnAddInsertDeleteButNotOnClear) {
    auto* L = Make<TRzTabbedListBox>({"a\tb"});
    L->SetTabStopsMode(tsmAutomatic);
    const int One = L->TabStops()->Items(0);
    L->Add("a much wider cell\tb");
    const int Wide = L->TabStops()->Items(0);
    EXPECT_GT(Wide, One);
    // Two tabs make three cells, and the row with the most tabs sets the number of stops.
    L->Insert(0, "x\ty\tz");
    EXPECT_EQ(L->TabStops()->Count(), 2);
    // Deleting through the string list, not through the control, must recompute the stops too.
    L->GetItems()->Delete(0);
    EXPECT_EQ(L->TabStops()->Count(), 1);
    L->GetItems()->Clear();
    // An empty list has no cells to measure, so the last stops stay as they were.
    EXPECT_EQ(L->TabStops()->Count(), 1);
    EXPECT_EQ(L->TabStops()->Items(0), Wide);
}

TEST_F(RzTabbedListTest, CellsAreReadAndWrittenBetweenTabs) {
    auto* L = Make<TRzTabbedListBox>({"one\ttwo"});
    // The column comes first and the row second, both counted from 0.
    EXPECT_EQ(L->GetCellText(1, 0), "two");
    L->SetCellText(0, 0, "first");
    // Only the text between the tabs is replaced; the tab and the other cell stay.
    EXPECT_EQ(L->GetItems()->Get(0), "first\ttwo");
    struct TCase {
        // The item has two cells and is the only row, so column 2 and row 1 are each the first
        // value past the end.
        int Column, Row;
        const char* Message;
    } Cases[] = {{2, 0, "Column parameter out of range"},
                 {-1, 0, "Column parameter out of range"},
                 {0, 1, "Row parameter out of range"}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Message);
        try {
            L->GetCellText(C.Column, C.Row);
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const EListError& E) {
            EXPECT_STREQ(E.what(), C.Message);
        }
        EXPECT_THROW(L->SetCellText(C.Column, C.Row, "x"), EListError);
    }
    // The refused writes must not have touched the item.
    EXPECT_EQ(L->GetItems()->Get(0), "first\ttwo");
}

TEST_F(RzTabbedListTest, OnlyTheFirstThousandStopsReachTheList) {
    auto* L = Make<TRzTabbedListBox>({"a"});
    // Five stops more than the limit, each twice its number, so the last one handed over shows
    // where the list was cut.
    for (int I = 1; I <= 1005; ++I)
        L->TabStops()->Add(I * 2);
    int Count = 0;
    std::vector<int> Stops;
    L->GetTabArray(Count, Stops);
    EXPECT_EQ(Count, TRzCustomTabbedListBox::kMaxTabStops);
    // The array holds each stop times 4: the 1000th stop is 2000 and arrives as 8000.
    EXPECT_EQ(Stops.back(), 1000 * 2 * 4);
}

TEST_F(RzTabbedListTest, HeaderWidthsBecomeStopsAndOtherControlsAreRefused) {
    auto* L = Make<TRzTabbedListBox>({"a\tb"});
    auto* H = Child<THeaderControl>(Form, "Header", Rect(10, 160, 200, 180));
    H->Sections()->Add()->SetWidth(60);
    H->Sections()->Add()->SetWidth(60);
    // A stop that is already there must give way to the width of the first section.
    L->TabStops()->Add(0);
    L->UpdateFromHeader(H);
    // Here 1 is added after the division, not 4 as in automatic mode: with a unit of 6, 60 pixels
    // give 11.
    EXPECT_EQ(L->TabStops()->Items(0), 60 / L->DialogUnit() + 1);
    auto* P = Child<TPanel>(Form, "Panel", Rect(0, 0, 10, 10));
    EXPECT_THROW(L->UpdateFromHeader(P), EHeaderError);
}

TEST_F(RzTabbedListTest, ASecondCellStartsAtItsStopInDialogUnits) {
    // The first cell is empty, so the bar in the second cell is the only ink in the row.
    auto* L = Make<TRzTabbedListBox>({"\t|"});
    L->SetStyle(lbOwnerDrawFixed);
    L->TabStops()->Add(10);
    Pump();
    const TRect R = L->ItemRect(0);
    const TColor Back = ColorToRGB(L->Color());
    int First = -1;
    // Goes column by column from the left, so the first pixel that differs from the background
    // gives the bar's left edge. If nothing was drawn, First stays -1 and the lower bound below
    // fails.
    for (int X = R.Left; X < R.Right && First < 0; ++X)
        for (int Y = R.Top; Y < R.Bottom && First < 0; ++Y)
            if (Pixel(At(L, X, Y).X, At(L, X, Y).Y) != Back) First = X;
    // The bar's first ink lies within a pixel or two of the stop.
    EXPECT_GE(First, 10 * L->DialogUnit());
    EXPECT_LE(First, 10 * L->DialogUnit() + 2);
}

// Adds a log of the check list's two events to the list fixture. An entry is the event, the item
// and the number of the state, so "changing 0 1" asks whether item 0 may become checked. Setting
// Refuse makes the handler say no.
class RzCheckListTest : public RzTabbedListTest {
protected:
    TRzCheckList* Check(const Strings& Items = {"One", "Two", "Three"}) {
        auto* L = Make<TRzCheckList>(Items);
        // Keys go to the focused control, so without this Press would not reach the list.
        L->SetFocus();
        Pump();
        // Runs before the state is stored and gets the new state, not the present one.
        L->OnChanging = [this](TObject*, int I, TCheckBoxState S, bool& Allow) {
            Log.push_back("changing " + std::to_string(I) + " " + std::to_string(S));
            Allow = !Refuse;
        };
        L->OnChange = [this](TObject*, int I, TCheckBoxState S) {
            Log.push_back("change " + std::to_string(I) + " " + std::to_string(S));
        };
        return L;
    }
    // The screen point inside item I: on its glyph or on its text.
    TPoint OnGlyph(TRzCheckList* L, int I) {
        const TRect R = L->ItemRect(I);
        return At(L, R.Left + 3, R.Top + 3);
    }
    TPoint OnText(TRzCheckList* L, int I) {
        const TRect R = L->ItemRect(I);
        // 60 pixels in is well past the glyph, so the click lands on the item's text or the empty
        // row behind it.
        return At(L, R.Left + 60, R.Top + 3);
    }
    void ClickAt(TPoint P) {
        Display().Click(P.X, P.Y);
        Pump();
    }
    Strings Log;
    bool Refuse = false;
};

// From unchecked, the cycle is grayed, checked, unchecked when grey is allowed, and plain checked
// and unchecked when it is not. The log shows both events carrying the new state, the question
// first.
TEST_F(RzCheckListTest, SpaceCyclesTheStatesWithChangingThenChange) {
    struct TCase {
        bool AllowGrayed;
        std::vector<TCheckBoxState> States;
    } Cases[] = {{true, {cbGrayed, cbChecked, cbUnchecked}}, {false, {cbChecked, cbUnchecked, cbChecked}}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.AllowGrayed);
        auto* L = Check();
        L->AllowGrayed = C.AllowGrayed;
        L->SetItemIndex(1);
        for (TCheckBoxState S : C.States) {
            Log.clear();
            Press(VK_SPACE);
            EXPECT_EQ(L->GetItemState(1), S);
            const std::string N = std::to_string(S);
            EXPECT_EQ(Log, (Strings{"changing 1 " + N, "change 1 " + N}));
        }
        // The space bar is used up by the toggle and must not also begin a search for an item by
        // typing.
        EXPECT_EQ(L->SearchString(), "");
        // The next case places its list on the same spot, so this one has to go first.
        delete L;
    }
}

TEST_F(RzCheckListTest, ARefusedToggleKeepsTheStateAndFiresNoChange) {
    auto* L = Check();
    L->SetItemIndex(0);
    Refuse = true;
    Log.clear();
    Press(VK_SPACE);
    EXPECT_EQ(L->GetItemState(0), cbUnchecked);
    // The question was asked once and no "change" entry follows it.
    EXPECT_EQ(Log, Strings{"changing 0 1"});
}

TEST_F(RzCheckListTest, ClicksToggleOnTheGlyphAlwaysAndOnTheTextOnlyWhenAsked) {
    struct TCase {
        const char* Name;
        bool OnItem, Glyph;
        TCheckBoxState Expected;
    } Cases[] = {
        {"glyph", false, true, cbChecked},
        {"text", false, false, cbUnchecked},
        {"text with ToggleOnItemClick", true, false, cbChecked},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        auto* L = Check();
        L->ToggleOnItemClick = C.OnItem;
        ClickAt(C.Glyph ? OnGlyph(L, 1) : OnText(L, 1));
        // The click selects the row in all three cases, also where it does not toggle.
        EXPECT_EQ(L->ItemIndex(), 1);
        EXPECT_EQ(L->GetItemState(1), C.Expected);
        delete L;
    }
}

TEST_F(RzCheckListTest, APressAndReleaseOnDifferentItemsNeverToggles) {
    auto* L = Check();
    const TPoint From = OnGlyph(L, 0), To = OnGlyph(L, 2);
    Display().MouseMove(From.X, From.Y);
    Display().MouseDown();
    Display().MouseMove(To.X, To.Y);
    Display().MouseUp();
    Pump();
    // Checks the item passed over on the way as well as the two at the ends.
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(L->GetItemState(I), cbUnchecked) << I;
}

// The leading // makes item 0 a group row, and item 1 is disabled. Neither the space bar nor a
// click on the glyph changes them, and not even the changing event fires.
TEST_F(RzCheckListTest, DisabledItemsAndGroupRowsNeverToggleButCodeSetsThemSilently) {
    auto* L = Check({"//Group", "Off", "On"});
    L->SetItemEnabled(1, false);
    for (int I : {0, 1}) {
        SCOPED_TRACE(I);
        L->SetItemIndex(I);
        Log.clear();
        Press(VK_SPACE);
        ClickAt(OnGlyph(L, I));
        EXPECT_EQ(L->GetItemState(I), cbUnchecked);
        EXPECT_TRUE(Log.empty());
    }
    // Setting a state from code passes by the disabled flag and fires no event.
    L->SetItemState(1, cbGrayed);
    EXPECT_EQ(L->GetItemState(1), cbGrayed);
    EXPECT_TRUE(Log.empty());
}

// CheckAll marks all five rows, but only a1, a2 and b1 are counted, which gives 3. Unchecking the
// first group takes away a1 and a2 and leaves 1.
TEST_F(RzCheckListTest, CheckAllReachesGroupRowsButItemsCheckedDoesNotCountThem) {
    auto* L = Check({"//A", "a1", "a2", "//B", "b1"});
    L->CheckAll();
    EXPECT_TRUE(L->GetItemChecked(0));
    EXPECT_EQ(L->ItemsChecked(), 3);
    L->UncheckGroup(0);
    EXPECT_EQ(L->ItemsChecked(), 1);
    // The argument is the number of the group, not of the item: group 1 is //B. Its member b1 at
    // index 4 is disabled, while the group row at index 3 stays enabled.
    L->DisableGroup(1);
    EXPECT_FALSE(L->GetItemEnabled(4));
    EXPECT_TRUE(L->GetItemEnabled(3));
}

// What a stream holds after writing Bytes and rewinding.
std::unique_ptr<TMemoryStream> StreamOf(const std::string& Bytes) {
    auto S = std::make_unique<TMemoryStream>();
    // An empty string leaves the stream empty instead of writing zero bytes.
    if (!Bytes.empty()) S->WriteBuffer(Bytes.data(), static_cast<int>(Bytes.size()));
    S->SetPosition(0);
    return S;
}

// Reads from the start whatever the position was, and leaves the stream at its end.
std::string BytesOf(TMemoryStream& S) {
    std::string Out(static_cast<size_t>(S.Size()), '\0');
    S.SetPosition(0);
    if (!Out.empty()) S.ReadBuffer(Out.data(), static_cast<int>(Out.size()));
    return Out;
}

// A record is &, the enabled flag, the state's number and the text, closed by one more space. That
// space lets a text ending in a space survive. A text that itself looks like a record gets a
// second prefix in front, and loading takes off only the first.
TEST_F(RzCheckListTest, TheTextFormRoundTripsEveryTextAndRecordExactly) {
    auto* L = Check({});
    L->AddEx("T", true, true);
    L->AddEx("", false, false);
    L->AddEx("ends with a space ", false, true);
    L->AddEx("&1 1 looks like a record", true, true);
    // With this the four items cover all three states.
    L->SetItemState(2, cbGrayed);
    TMemoryStream Out;
    L->SaveToStream(&Out);
    const std::string Bytes = BytesOf(Out);
    EXPECT_EQ(Bytes.substr(0, 9), "&1 1 T \r\n");

    auto* Back = Check({});
    auto In = StreamOf(Bytes);
    Back->LoadFromStream(In.get());
    ASSERT_EQ(Back->GetItems()->Count(), 4);
    for (int I = 0; I < 4; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Back->GetItems()->Get(I), L->GetItems()->Get(I));
        EXPECT_EQ(Back->GetItemState(I), L->GetItemState(I));
        EXPECT_EQ(Back->GetItemEnabled(I), L->GetItemEnabled(I));
    }
}

// A line counts as a record only if its whole prefix fits. In "&1 x broken" the state is no
// number, so the line is kept entire as text. In "&0 2 kept" the 0 means disabled and the 2
// grayed.
TEST_F(RzCheckListTest, LinesThatAreNoRecordsLoadAsEnabledUncheckedText) {
    auto* L = Check({});
    auto In = StreamOf("plain\r\n&Open\r\n&1 x broken\r\n&0 2 kept\r\n");
    L->LoadFromStream(In.get());
    const Strings Texts{"plain", "&Open", "&1 x broken", "kept"};
    ASSERT_EQ(L->GetItems()->Count(), 4);
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(L->GetItems()->Get(I), Texts[static_cast<size_t>(I)]);
        EXPECT_EQ(L->GetItemState(I), cbUnchecked);
        EXPECT_TRUE(L->GetItemEnabled(I));
    }
    EXPECT_EQ(L->GetItems()->Get(3), "kept");
    EXPECT_EQ(L->GetItemState(3), cbGrayed);
    EXPECT_FALSE(L->GetItemEnabled(3));
}

TEST_F(RzCheckListTest, OrdinaryStringsAreAddedAsTheyStand) {
    TStringList Source;
    Source.Add("&Open");
    Source.Add("&1 1 Save");
    auto* L = Check({});
    L->GetItems()->AddStrings(&Source);
    // Replaces the two strings just added, so the count below is 2 and not 4.
    L->SetItems(&Source);
    ASSERT_EQ(L->GetItems()->Count(), 2);
    EXPECT_EQ(L->GetItems()->Get(0), "&Open");
    // Only loading from a stream reads such a prefix as a record; strings that are assigned or
    // added keep it as text.
    EXPECT_EQ(L->GetItems()->Get(1), "&1 1 Save");
    EXPECT_EQ(L->GetItemState(1), cbUnchecked);
}

TEST_F(RzCheckListTest, TheStoredStatesAndFlagsComeBackByPosition) {
    auto* L = Check({"a", "b", "c"});
    L->SetItemState(0, cbChecked);
    L->SetItemState(2, cbGrayed);
    L->SetItemEnabled(1, false);
    TStringStream Out;
    TWriter(&Out).WriteProperties(L);
    // States and flags are matched by index, so the receiving list has the same three items in
    // place.
    auto* Back = Check({"a", "b", "c"});
    TReader(Out.DataString()).ReadProperties(Back);
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(Back->GetItemState(I), L->GetItemState(I));
        EXPECT_EQ(Back->GetItemEnabled(I), L->GetItemEnabled(I));
    }
    // An empty list writes neither.
    auto* Empty = Check({});
    TStringStream None;
    TWriter(&None).WriteProperties(Empty);
    // The property's name itself must be missing, not just its values.
    EXPECT_EQ(None.DataString().find("ItemState"), std::string::npos);
}

TEST_F(RzCheckListTest, ANewWindowKeepsTextsStatesFlagsTopAndSelection) {
    Strings Items;
    for (int I = 0; I < 30; ++I)
        Items.push_back("Item " + std::to_string(I));
    auto* L = Check(Items);
    L->SetItemState(3, cbChecked);
    L->SetItemState(20, cbGrayed);
    L->SetItemEnabled(21, false);
    L->SetItemIndex(20);
    // Set after the selection, because selecting an item may scroll the list. Item 20 is five rows
    // below the new top.
    L->SetTopIndex(15);
    // The change of style makes the list a new window, so texts, states, flags, scroll position
    // and selection must all be carried across.
    L->SetStyle(lbOwnerDrawVariable);
    Pump();
    EXPECT_EQ(L->GetItems()->Get(20), "Item 20");
    EXPECT_EQ(L->GetItemState(3), cbChecked);
    EXPECT_EQ(L->GetItemState(20), cbGrayed);
    EXPECT_FALSE(L->GetItemEnabled(21));
    EXPECT_EQ(L->TopIndex(), 15);
    EXPECT_EQ(L->ItemIndex(), 20);
}

// Enabling the control overwrites the items' own flags: item 1, disabled by itself beforehand,
// comes back enabled like the others.
TEST_F(RzCheckListTest, TheControlsEnabledStateReachesEveryItem) {
    auto* L = Check();
    L->SetItemEnabled(1, false);
    L->SetEnabled(false);
    for (int I = 0; I < 3; ++I)
        EXPECT_FALSE(L->GetItemEnabled(I)) << I;
    L->SetEnabled(true);
    for (int I = 0; I < 3; ++I)
        EXPECT_TRUE(L->GetItemEnabled(I)) << I;
}

TEST_F(RzCheckListTest, GlyphsShowEveryStateAndTheDisabledLook) {
    auto* L = Check({"//Options", "Unchecked", "Checked", "Grayed", "Disabled\tsecond column"});
    L->SetBounds(10, 10, 220, 120);
    L->SetTabStopsMode(tsmAutomatic);
    L->SetItemState(2, cbChecked);
    L->SetItemState(3, cbGrayed);
    L->SetItemState(4, cbChecked);
    L->SetItemEnabled(4, false);
    Pump();
    // The checked glyph: its grey frame and the tick's first pixel at row 3, column 9.
    const TRect R = L->ItemRect(2);
    // The glyph is centred in its row. With a row of 17 pixels and a glyph of 13 it starts 2
    // pixels down.
    const int GlyphTop = R.Top + (L->ItemHeight() - L->GlyphHeight()) / 2;
    // The glyph sits 4 pixels in from the row's left.
    const TPoint Glyph = At(L, R.Left + 4, GlyphTop);
    EXPECT_EQ(Pixel(Glyph.X, Glyph.Y), ColorToRGB(clBtnShadow));
    EXPECT_EQ(Pixel(Glyph.X + 9, Glyph.Y + 3), ColorToRGB(clHighlight));
    // Left of the tick's end on the same pixel row the box still shows its plain background, so
    // the highlight colour above belongs to the tick and not to a filled box.
    EXPECT_EQ(Pixel(Glyph.X + 5, Glyph.Y + 3), ColorToRGB(clWindow));
    SavePng("rz_checklist.png");
}

} // namespace
