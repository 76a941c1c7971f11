// The library's combo box in the list style: the typed-prefix search with its events and timer,
// Backspace and Esc, the read-only mode, the wheel, item deletion, the drop-down width, the painted
// frame and band; in the edit style the not-in-list event.
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzEdit.h"
#include "tests/rz/controls/RzEditFixture.h"
#include "tests/support/ListKeysCheck.h"

#include "platform/gui/Messages.h"
#include "platform/gui/NativeComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Drives a TRzComboBox holding Apple, apricot and Banana with keys, mouse, wheel, messages and
// setters. The handlers Combo() installs write to Log, so a test can compare which events came, in
// what order and with which item index already in place; tests clear Log after their own
// preparations. Next is a second control that takes the focus, needed where leaving the combo
// matters. Combo() uses the list style unless told otherwise, and there typed characters search
// the items instead of editing a text.
class RzComboBoxTest : public RzEditFormTest {
protected:
    TRzComboBox* Combo(TComboBoxStyle Style = csDropDownList) {
        auto* C = Child<TRzComboBox>(Form, "Combo", Rect(10, 10, 130, 31));
        C->SetStyle(Style);
        for (const char* S : {"Apple", "apricot", "Banana"})
            C->Items()->Add(S);
        Next = Child<TRzEdit>(Form, "Next", Rect(10, 80, 130, 101));
        C->SetFocus();
        Pump();
        // Attached after the items are added and the focus is set, so that none of this
        // preparation reaches the log.
        C->OnClick = [this, C](TObject*) { Log.push_back("click " + std::to_string(C->ItemIndex())); };
        C->OnChange = [this, C](TObject*) { Log.push_back("change " + std::to_string(C->ItemIndex())); };
        C->OnKeyPress = [this](TObject*, char& K) { Log.push_back(std::string("key ") + K); };
        return C;
    }
    // The key code and the text it types are given separately: arrow keys go without text, Esc
    // with its character \x1b.
    void Key(unsigned Vk, const std::string& Text = "") {
        Display().KeyPress(Vk, Text);
        Pump();
    }
    Strings Log;
    TRzEdit* Next = nullptr;
};

TEST_F(RzComboBoxTest, TypedPrefixesSelectTheFirstMatchingItemWithTheirEvents) {
    auto* C = Combo();
    // The steps build on one another, so their order matters: "a" and "ap" find Apple, "apr" moves
    // on to apricot, both without regard to case.
    struct TStep {
        unsigned Wait;
        const char* Typed;
        int Index;
        const char* Search;
        Strings Events;
        int Beeps;
    } Steps[] = {
        {0, "a", 0, "a", {"click 0", "change 0", "key a"}, 0},
        {0, "p", 0, "ap", {"click 0", "change 0", "key p"}, 0},
        {0, "r", 1, "apr", {"click 1", "change 1", "key r"}, 0},
        // A miss beeps and keeps selection and search string.
        {0, "z", 1, "apr", {}, 1},
        // After a pause the search starts afresh.
        {TRzCustomComboBox::kSearchTimeout, "b", 2, "b", {"click 2", "change 2", "key b"}, 0},
    };
    for (const TStep& S : Steps) {
        SCOPED_TRACE(S.Typed);
        // Without the pause "b" would extend the search to "aprb", which matches nothing.
        if (S.Wait) Wait(S.Wait);
        Log.clear();
        // The display keeps a running total, so each step compares the difference.
        const int Beeps = Display().Beeps();
        Type(S.Typed);
        EXPECT_EQ(C->ItemIndex(), S.Index);
        EXPECT_EQ(C->SearchString(), S.Search);
        // The click and change events come even when the index stays the same, as in the second
        // step, and the key event follows them. A miss logs nothing, not even the key.
        EXPECT_EQ(Log, S.Events);
        EXPECT_EQ(Display().Beeps() - Beeps, S.Beeps);
    }
}

TEST_F(RzComboBoxTest, BackspaceShortensThePrefixAndAnEmptyOneSelectsTheFirstItem) {
    auto* C = Combo();
    Type("apr");
    Log.clear();
    Press(VK_BACK);
    EXPECT_EQ(C->SearchString(), "ap");
    EXPECT_EQ(C->ItemIndex(), 0);
    Press(VK_BACK);
    EXPECT_EQ(C->SearchString(), "a");
    Type("b"); // a miss: still "a"
    // Moves the selection off the first item, so that the return to 0 below can only be the work
    // of the Backspace.
    C->SetItemIndex(2);
    Log.clear();
    Press(VK_BACK);
    EXPECT_EQ(C->SearchString(), "");
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(Log, (Strings{"click 0", "change 0", "key \b"}));
}

TEST_F(RzComboBoxTest, EscSelectsTheFirstItemOnlyWhenItDidNotCloseTheList) {
    auto* C = Combo();
    C->SetItemIndex(2);
    C->SetDroppedDown(true);
    Pump();
    Log.clear();
    Key(VK_ESCAPE, "\x1b");
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2);
    Key(VK_ESCAPE, "\x1b");
    EXPECT_EQ(C->ItemIndex(), 0);
    // Two presses but one pair of events: the Esc that closed the list logged nothing, and the
    // second one selects without a key event.
    EXPECT_EQ(Log, (Strings{"click 0", "change 0"}));
}

// On a dialog, Enter and Escape of the open list are the list's alone, in both styles, whatever the
// search and completion make of other keys; closed, they are the buttons'.
TEST_F(RzComboBoxTest, EnterAndEscapeOfAnOpenListAreTheListsAlone) {
    for (TComboBoxStyle Style : {csDropDownList, csDropDown}) {
        SCOPED_TRACE(Style);
        testing_support::CheckComboBoxListKeys<TRzComboBox>(Display(), FOwner.get(), Style);
    }
}

// The typed-prefix search runs first and the list then drops down; a character no item matches goes
// no further than the beep.
TEST_F(RzComboBoxTest, AutoDropDownOpensTheListAfterTheSearch) {
    auto* C = Combo();
    C->AutoDropDown = true;
    Key('B', "b");
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_TRUE(C->DroppedDown());
    EXPECT_EQ(Log, (Strings{"click 2", "change 2", "key b"}));
    Key(VK_ESCAPE, "\x1b");
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2) << "the Esc that closed the list chose nothing";
    // A "z" matches nothing, whether it extends the earlier "b" or starts a new search, so the
    // list must stay closed.
    Key('Z', "z");
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 2);
}

TEST_F(RzComboBoxTest, NavigationKeysClearTheSearch) {
    auto* C = Combo();
    for (unsigned K : {VK_DOWN, VK_UP, VK_HOME, VK_END, VK_PRIOR, VK_NEXT}) {
        SCOPED_TRACE(K);
        Type("a");
        // Makes sure there is a search to clear; otherwise the check after the key could pass
        // without proving anything.
        ASSERT_EQ(C->SearchString(), "a");
        Key(K);
        EXPECT_EQ(C->SearchString(), "");
    }
}

TEST_F(RzComboBoxTest, ReadOnlyRefusesKeysMouseAndWheel) {
    auto* C = Combo();
    // From the middle item, "b", Down and the wheel would each lead to item 2 if they were not
    // refused.
    C->SetItemIndex(1);
    C->SetReadOnly(true);
    Log.clear();
    Type("b");
    Key(VK_DOWN);
    // The combo spans x from 10 to 129, so this point is in the button area at its right end,
    // where a click would open the list.
    Display().Click(120, 20);
    Pump();
    Display().Wheel(-120);
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_TRUE(Log.empty());
    // No arrow: the button area is the control's colour.
    C->SetColor(clYellow);
    Pump();
    // The button area is taken as one scroll bar's width inside the 2-pixel edge: with a width of
    // 17, for instance, the loop covers x from 111 to 127.
    const int Cx = GetSystemMetrics(SM_CXVSCROLL);
    for (int X = 130 - 2 - Cx; X < 128; ++X)
        EXPECT_EQ(Pixel(X, 20), clYellow) << X;
}

TEST_F(RzComboBoxTest, TheWheelStepsThroughTheItemsAndIsSilentAtBothEnds) {
    auto* C = Combo();
    // A negative delta steps down the list, and 120 is one notch. With nothing selected (-1), both
    // directions land on item 0, but only the downward turn raises events.
    struct TCase {
        int From;
        int Delta;
        int To;
        Strings Events;
    } Cases[] = {
        {-1, -120, 0, {"click 0", "change 0"}},
        {0, -120, 1, {"click 1", "change 1"}},
        {2, -120, 2, {}},
        {1, 120, 0, {"click 0", "change 0"}},
        {0, 120, 0, {}},
        {-1, 120, 0, {}},
    };
    Display().MouseMove(40, 20);
    for (const TCase& T : Cases) {
        SCOPED_TRACE(std::to_string(T.From) + " " + std::to_string(T.Delta));
        C->SetItemIndex(T.From);
        Log.clear();
        Display().Wheel(T.Delta);
        Pump();
        EXPECT_EQ(C->ItemIndex(), T.To);
        EXPECT_EQ(Log, T.Events);
    }
}

TEST_F(RzComboBoxTest, ItemIndexFromCodeIsSilentAndAMouseChoiceClicksThenChanges) {
    auto* C = Combo();
    C->SetItemIndex(2);
    EXPECT_TRUE(Log.empty());
    C->SetDroppedDown(true);
    Pump();
    RECT L{};
    GetWindowRect(C->ListHandle(), &L);
    // The window's height without its 1-pixel border at top and bottom, shared by three items. At
    // a height of 50 a row is 16, and the click lands 1 + 8 = 9 pixels down, in the middle of the
    // first row.
    const int Row = (L.bottom - L.top - 2) / 3;
    Display().Click(L.left + 10, L.top + 1 + Row / 2);
    Pump();
    EXPECT_EQ(C->ItemIndex(), 0);
    EXPECT_EQ(Log, (Strings{"click 0", "change 0"}));
}

TEST_F(RzComboBoxTest, ItemHeightDropDownWidthAndDeletedItemData) {
    auto* C = Combo();
    const int Height = C->ItemHeight();
    // In the list style the item height is not the caller's to set, so the old value must still be
    // read back.
    C->SetItemHeight(Height + 7);
    EXPECT_EQ(C->ItemHeight(), Height);
    C->SetDropDownWidth(250);
    C->SetStyle(csDropDown); // a new window
    Pump();
    EXPECT_EQ(C->DropDownWidth(), 250);
    // Asks the window itself, since the property alone could return a remembered value that the
    // new window never received.
    EXPECT_EQ(SendMessage(C->Handle(), CB_GETDROPPEDWIDTH, 0, 0), 250);
    std::vector<void*> Deleted;
    C->OnDeleteItem = [&](TObject*, void* Item) { Deleted.push_back(Item); };
    TObject Data;
    C->Items()->AddObject("with data", &Data);
    C->Items()->Delete(C->Items()->Count() - 1);
    C->Items()->Delete(0); // no data: no event
    // The event hands over the object stored with the item, not its text or index.
    EXPECT_EQ(Deleted, std::vector<void*>{&Data});
}

TEST_F(RzComboBoxTest, TheFramePaintsOverThePlatformsEdgeAndLightsUp) {
    auto* C = Combo();
    // Control, frame and hot frame get three different colours, so a single pixel tells which of
    // them was painted.
    C->SetColor(clYellow);
    C->SetFrameVisible(true);
    C->SetFrameColor(clRed);
    C->SetFrameHotColor(clLime);
    C->SetFrameHotStyle(fsFlat);
    Next->SetFocus();
    Pump();
    // A 1-pixel frame, then the platform's second edge ring in the control's colour.
    EXPECT_EQ(Pixel(10, 20), clRed);
    // The first point is on the left edge and this one on the top edge; the next two are one pixel
    // further in.
    EXPECT_EQ(Pixel(60, 10), clRed);
    EXPECT_EQ(Pixel(11, 20), clYellow);
    EXPECT_EQ(Pixel(60, 11), clYellow);
    SavePng("rz-combo-frame.png");
    C->SetFrameHotTrack(true);
    // With tracking on, either the focus or the mouse lights the frame. The focus is tried first
    // and then given away, so that the mouse is tested alone.
    C->SetFocus();
    Pump();
    EXPECT_EQ(Pixel(10, 20), clLime);
    Next->SetFocus();
    Pump();
    EXPECT_EQ(Pixel(10, 20), clRed);
    Display().MouseMove(50, 20);
    Pump();
    EXPECT_EQ(Pixel(10, 20), clLime);
}

TEST_F(RzComboBoxTest, EnterMovesOnWithTabOnEnterAndLeavingReportsATextNotInTheList) {
    auto* C = Combo(csDropDown);
    C->TabOnEnter = true;
    int NotInList = 0;
    C->OnNotInList = [&](TObject*) { ++NotInList; };
    struct TCase {
        // "apple" counts as in the list although the item is spelt Apple, and an empty text is not
        // reported.
        const char* Text;
        int Expected;
    } Cases[] = {{"Cherry", 1}, {"apple", 0}, {"", 0}};
    for (const TCase& T : Cases) {
        SCOPED_TRACE(T.Text);
        NotInList = 0;
        // Enter moved the focus to Next in the round before, and the event depends on leaving the
        // combo, so each round has to enter it again.
        C->SetFocus();
        Pump();
        C->SetText(T.Text);
        Press(VK_RETURN);
        EXPECT_TRUE(Next->Focused());
        EXPECT_EQ(NotInList, T.Expected);
    }
}

// Owner-drawn items: a selected one gets the library's dotted border, inverted over the item's fill,
// also when no item is drawn; an unselected empty field is filled with the control's colour.
TEST_F(RzComboBoxTest, ASelectedOwnerDrawnItemGetsTheFocusBorder) {
    auto* C = Combo();
    C->SetStyle(csOwnerDrawFixed);
    C->SetColor(clYellow);
    Pump();
    std::vector<int> Drawn;
    C->OnDrawItem = [&](TWinControl*, int Index, TRect R, TOwnerDrawState) {
        Drawn.push_back(Index);
        // Uses the brush as it finds it, so the pixels show which colour the control had prepared
        // before calling the handler.
        C->Canvas()->FillRect(R);
    };
    TBitmap Surface;
    Surface.SetSize(40, 10);
    const struct {
        int Item;
        bool Selected;
        // Fill is expected at the corner (0, 0) and in the middle, Dot at (0, 1), the next pixel
        // down the border. Inverting means an exclusive or with white, so white turns black; where
        // no border is due, Dot equals Fill.
        TColor Fill, Dot;
    } Cases[] = {
        {0, true, clHighlight, static_cast<TColor>(ColorToRGB(clHighlight) ^ clWhite)},
        {0, false, clYellow, clYellow},
        {-1, true, clWhite, clBlack}, // the surface's own white, inverted
        {-1, false, clYellow, clYellow},
    };
    for (const auto& T : Cases) {
        SCOPED_TRACE(std::to_string(T.Item) + (T.Selected ? " selected" : ""));
        // Every case starts on white. With no item and a selection nothing fills the surface, so
        // this white is what the border inverts.
        Surface.Canvas()->Brush()->SetColor(clWhite);
        Surface.Canvas()->FillRect(Rect(0, 0, 40, 10));
        DRAWITEMSTRUCT D;
        D.CtlType = ODT_COMBOBOX;
        D.itemID = static_cast<UINT>(T.Item);
        D.itemState = T.Selected ? ODS_SELECTED : 0;
        D.hDC = Surface.Canvas()->Handle();
        D.rcItem = RECT{0, 0, 40, 10};
        Drawn.clear();
        // Hands the drawing request straight to the control, with the bitmap as its target, so no
        // list has to be open.
        C->Perform(CN_DRAWITEM, 0, reinterpret_cast<LPARAM>(&D));
        EXPECT_EQ(Drawn.size(), T.Item >= 0 ? 1u : 0u);
        EXPECT_EQ(ColorToRGB(Surface.Canvas()->Pixels(0, 0)), ColorToRGB(T.Fill));
        EXPECT_EQ(ColorToRGB(Surface.Canvas()->Pixels(0, 1)), ColorToRGB(T.Dot));
        EXPECT_EQ(ColorToRGB(Surface.Canvas()->Pixels(20, 5)), ColorToRGB(T.Fill));
    }
}

} // namespace
