// Combo boxes on the headless display: the classic layout, where the list drops, choosing with the
// mouse and the keys (and which events that runs), owner drawing, re-creation, cancel mode.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/NativeComboBox.h"
#include "tests/support/HeadlessGuiTest.h"
#include "tests/support/ListKeysCheck.h"
#include "tests/support/TestPaths.h"

#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Drives combo boxes with a simulated mouse, keyboard and clock, and checks layout, choice and the
// order of events. The form is a borderless panel at the screen's origin, so a control's position
// on it is also its screen position, and clicks and pixel reads use the same numbers. The fixture
// builds a combo box with 12-pixel rows, logs its events and turns a list row into a screen point.
// Input is followed by a pump of the messages before the state is read. A derived fixture further
// down does the same for combo boxes with an edit part, and small subclasses show where keys and
// notifications can be intercepted.
class ComboBoxTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        backend::MonitorDesc M;
        M.Monitor = RECT{0, 0, 800, 600};
        // The work area ends 40 pixels above the screen's bottom, so the placement cases can tell
        // which of the two limits the list.
        M.Work = RECT{0, 0, 800, 560};
        M.Primary = true;
        Display().SetMonitors({M});
        Form = new TPanel(FOwner.get());
        Form->SetBevelOuter(bvNone);
        Form->SetBounds(0, 0, 800, 560);
        Form->HandleNeeded();
        ShowWindow(Form->Handle(), SW_SHOW);
        // Keys go to the focused window, so the form is made active before a test sends any.
        SetActiveWindow(Form->Handle());
        Pump();
    }
    // A list-only owner-drawn combo box with rows of 12 pixels and a field of 12 (an 18-pixel window).
    TComboBox* Combo(int X, int Y, int Items = 5, int Width = 120) {
        // The height of 30 does not last: the window fits itself to the field, 12 + 6 = 18.
        auto* C = Child<TComboBox>(Form, "Combo", Bounds(X, Y, Width, 30));
        C->SetStyle(csOwnerDrawFixed);
        C->SetItemHeight(12);
        for (int I = 0; I < Items; ++I)
            C->Items()->Add("item " + std::to_string(I));
        Pump();
        return C;
    }
    // Each entry carries the item index at the moment of the event, so the log shows both the
    // order and whether the choice was already made. Log is held by reference and must outlive the
    // events of the combo box.
    void Record(TComboBox* C, Strings& Log) {
        C->OnClick = [&Log, C](TObject*) { Log.push_back("click " + std::to_string(C->ItemIndex())); };
        C->OnChange = [&Log, C](TObject*) { Log.push_back("change " + std::to_string(C->ItemIndex())); };
        C->OnDropDown = [&Log](TObject*) { Log.push_back("dropdown"); };
        C->OnCloseUp = [&Log, C](TObject*) { Log.push_back("closeup " + std::to_string(C->ItemIndex())); };
    }
    static RECT ListRect(TComboBox* C) {
        RECT R{};
        // The list is a window of its own, so its rectangle comes in screen coordinates.
        GetWindowRect(C->ListHandle(), &R);
        return R;
    }
    // The screen point of row Row of the dropped list.
    static POINT RowPoint(TComboBox* C, int Row) {
        RECT R = ListRect(C);
        // One pixel of border, 12 for each row above and 6 to the row's middle: row 3 is 1 + 36 +
        // 6 = 43 below the list's top. Row counts from the first row shown, not from item 0, so a
        // scrolled list needs the difference.
        return POINT{R.left + 10, R.top + 1 + Row * 12 + 6};
    }
    void Key(unsigned Vk, const std::string& Text = "") {
        // Vk is the key itself and Text the character it types; keys such as the arrows leave Text
        // empty.
        Display().KeyPress(Vk, Text);
        Pump();
    }

    TPanel* Form = nullptr;
};

TEST_F(ComboBoxTest, ClassicLayoutHasTheEdgeAndAScrollBarWideButtonInsetByIt) {
    auto* C = Combo(10, 10);
    EXPECT_EQ(C->Height(), 12 + 6);
    COMBOBOXINFO Info;
    SendMessage(C->Handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    int Cx = GetSystemMetrics(SM_CXVSCROLL);
    // The button sits 2 pixels inside the window: the right edge is 120 - 2 = 118 and the bottom
    // 18 - 2 = 16.
    EXPECT_EQ(TRect(Info.rcButton), Rect(120 - Cx - 2, 2, 118, 16));
    EXPECT_EQ(TRect(Info.rcItem), Rect(3, 3, 120 - Cx - 3, 15));
    // A list-only style has no edit part, so the combo box names itself as the item window.
    EXPECT_EQ(Info.hwndItem, C->Handle());
    EXPECT_EQ(C->EditHandle(), nullptr);
    auto Rgb = [](TColor Color) {
        // Brings a system colour into the form that PixelRGB yields; the mask drops the top byte.
        return gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(Color))) & 0xFFFFFF;
    };
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(10, 10)), Rgb(clBtnShadow)); // the sunken edge's outer corner
    EXPECT_EQ(gdi::PixelRGB(Display().PixelAt(10 + 120 - Cx, 12)), Rgb(clBtnFace)); // inside the button
}

struct PlaceCase {
    const char* Name;
    int Y;        // the combo box's top
    int Items;    // rows in the list
    int X;        // the combo box's left
    RECT Expect;  // the dropped list in screen coordinates
    int Rows = 8; // DropDownCount
};

// Lets GoogleTest name the case in a failure instead of dumping its bytes.
void PrintTo(const PlaceCase& C, std::ostream* Out) {
    *Out << C.Name;
}

class ComboPlaceTest : public ComboBoxTest, public ::testing::WithParamInterface<PlaceCase> {};

// The list is rows * 12 + 2 high and starts under the 18-pixel field. At y 444 it runs from 462 to
// 560 and just fits; at 445 it would end at 561, so it goes above, from 445 - 98 = 347. An empty
// list still takes one row, 14 pixels. Sixty rows need 722: from y 250 there are 292 below and 250
// above, so it drops down; from 350 there are 192 below and 350 above, so it goes up.
TEST_P(ComboPlaceTest, TheListDropsBelowOrAboveInsideTheWorkArea) {
    const PlaceCase& P = GetParam();
    auto* C = Combo(P.X, P.Y, P.Items);
    // The row count has to be set before the list drops, since it decides the height.
    C->SetDropDownCount(P.Rows);
    C->SetDroppedDown(true);
    Pump();
    EXPECT_TRUE(C->DroppedDown());
    EXPECT_TRUE(IsWindowVisible(C->ListHandle()));
    EXPECT_EQ(TRect(ListRect(C)), TRect(P.Expect));
}

// Rows of 12 and a 1-pixel border: 8 rows make a list 98 high; the work area ends at y 560.
INSTANTIATE_TEST_SUITE_P(
    WorkArea, ComboPlaceTest,
    ::testing::Values(PlaceCase{"Below", 100, 20, 10, RECT{10, 118, 130, 216}},
                      PlaceCase{"FewRows", 100, 3, 10, RECT{10, 118, 130, 156}},
                      PlaceCase{"EmptyListShowsOneRow", 100, 0, 10, RECT{10, 118, 130, 132}},
                      PlaceCase{"JustFitsBelow", 444, 20, 10, RECT{10, 462, 130, 560}},
                      PlaceCase{"AboveNearTheBottom", 445, 20, 10, RECT{10, 347, 130, 445}},
                      PlaceCase{"ClampedAtTheRight", 100, 20, 700, RECT{680, 118, 800, 216}},
                      // Too long for either side: the larger side, cut at the work area's edge.
                      PlaceCase{"TooLongBelow", 250, 60, 10, RECT{10, 268, 130, 560}, 60},
                      PlaceCase{"TooLongAbove", 350, 60, 10, RECT{10, 0, 130, 350}, 60}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(ComboBoxTest, PressDragReleaseChoosesAnItemAndRunsClickChangeThenCloseUp) {
    auto* C = Combo(10, 10);
    Strings Log;
    Record(C, Log);
    // One single gesture: the button goes down on the field, the pointer is dragged into the list
    // and the release makes the choice.
    Display().MouseMove(30, 15);
    Display().MouseDown();
    Pump();
    EXPECT_TRUE(C->DroppedDown());
    POINT P = RowPoint(C, 3);
    Display().MouseMove(P.x, P.y);
    Display().MouseUp();
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_EQ(C->Text(), "item 3");
    // The index is already 3 when the click event runs, and the list closes after the change
    // event.
    EXPECT_EQ(Log, (Strings{"dropdown", "click 3", "change 3", "closeup 3"}));
}

TEST_F(ComboBoxTest, AClickOpensTheListAndASecondClickChoosesOrCancels) {
    auto* C = Combo(10, 10);
    C->SetItemIndex(1);
    Strings Log;
    Record(C, Log);
    Display().Click(30, 15);
    Pump();
    EXPECT_TRUE(C->DroppedDown()); // released on the field: still open
    POINT P = RowPoint(C, 4);
    Display().Click(P.x, P.y);
    Pump();
    EXPECT_EQ(C->ItemIndex(), 4);
    Display().Click(30, 15);
    Pump();
    // All five items fit into the list, so row 2 is item 2 here.
    P = RowPoint(C, 2);
    Display().MouseMove(P.x, P.y); // the highlight follows the pointer...
    Display().Click(400, 300);     // ...but a click elsewhere keeps the old choice
    Pump();
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->ItemIndex(), 4);
    // The second opening ends with a close-up alone: moving the highlight and clicking elsewhere
    // run neither click nor change.
    EXPECT_EQ(Log, (Strings{"dropdown", "click 4", "change 4", "closeup 4", "dropdown", "closeup 4"}));
}

TEST_F(ComboBoxTest, KeysSelectWhileClosedAndMoveTheHighlightWhileOpen) {
    auto* C = Combo(10, 10, 12);
    C->SetDropDownCount(4);
    C->SetFocus();
    Strings Log;
    Record(C, Log);
    Key(VK_DOWN); // nothing selected yet: the first item
    Key(VK_DOWN);
    // Four dropped rows make a page of three, so the choice goes from 1 to 4.
    Key(VK_NEXT); // a page is one row less than the dropped rows
    Key(VK_END);
    Key(VK_HOME);
    Key(VK_F4);
    // While the list is open, Down moves just the highlight, so these two presses leave no entries
    // in the log.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_ESCAPE); // cancels: item 0 stays
    // Alt is held down around the next key, and Alt+Down opens the list as F4 does.
    Display().KeyDown(VK_MENU);
    Key(VK_DOWN);
    Display().KeyUp(VK_MENU);
    Key(VK_DOWN);
    // Enter accepts the highlighted item 1, and only now do its click and change events run.
    Key(VK_RETURN);
    EXPECT_EQ(Log, (Strings{"click 0", "change 0", "click 1", "change 1", "click 4", "change 4", "click 11",
                            "change 11", "click 0", "change 0", "dropdown", "closeup 0", "dropdown",
                            "click 1", "change 1", "closeup 1"}));
}

TEST_F(ComboBoxTest, ExtendedInterfaceOpensWithDownAndIgnoresF4) {
    auto* C = Combo(10, 10);
    SendMessage(C->Handle(), CB_SETEXTENDEDUI, TRUE, 0);
    C->SetFocus();
    Key(VK_F4);
    EXPECT_FALSE(C->DroppedDown());
    Key(VK_DOWN);
    EXPECT_TRUE(C->DroppedDown());
    // Down was used up by opening the list, so nothing has been selected.
    EXPECT_EQ(C->ItemIndex(), -1);
}

TEST_F(ComboBoxTest, TypeAheadFindsThePrefixFromTheTopAndStartsAgainAfterAPause) {
    auto* C = Combo(10, 10, 0);
    for (const char* S : {"Apple", "apricot", "Banana", "blue"})
        C->Items()->Add(S);
    C->SetFocus();
    Strings Log;
    C->OnClick = [&](TObject*) { Log.push_back(C->Text()); };
    // Letter keys have the code of their capital, while the text carries the character as typed.
    // "a" and "ap" both find Apple, which is logged once; "apr" moves on to apricot.
    for (const char* K : {"a", "p", "r"})
        Key(static_cast<unsigned>(std::toupper(K[0])), K);
    // Moves the session's clock on instead of waiting; after 600 ms the next letter starts a new
    // search, not "aprb".
    FSession->Clock().Advance(600);
    Key('B', "b");
    Key('X', "x"); // "bx": nothing, the choice stays
    EXPECT_EQ(Log, (Strings{"Apple", "apricot", "Banana"}));
    EXPECT_EQ(C->Text(), "Banana");
    C->AutoComplete = false; // the window's own search: the next item starting with the letter
    FSession->Clock().Advance(2000);
    // From Banana the search goes forward to blue; a search from the top would have found Banana
    // again.
    Key('B', "b");
    EXPECT_EQ(C->Text(), "blue");
}

TEST_F(ComboBoxTest, ItemIndexFromCodeIsSilentAndTheWheelSelectsWhileClosed) {
    auto* C = Combo(10, 10);
    Strings Log;
    Record(C, Log);
    C->SetItemIndex(2);
    EXPECT_EQ(C->Text(), "item 2");
    // There are five items, so 9 is out of range and clears the choice instead of being ignored.
    C->SetItemIndex(9);
    EXPECT_EQ(C->ItemIndex(), -1);
    // With a list-only combo box, setting the text selects the item that has this text.
    C->SetText("item 3");
    EXPECT_EQ(C->ItemIndex(), 3);
    EXPECT_TRUE(Log.empty());
    // The wheel goes to the focused window, so the combo box needs the focus first.
    C->SetFocus();
    Display().MouseMove(30, 15);
    // One notch down moves by one item, from 3 to 4; the later notch up goes back to 3.
    Display().Wheel(-WHEEL_DELTA);
    Pump();
    EXPECT_EQ(Log, (Strings{"click 4", "change 4"}));
    // With OnSelect the user's choice runs it instead of the change event.
    C->OnSelect = [&](TObject*) { Log.push_back("select " + std::to_string(C->ItemIndex())); };
    Display().Wheel(WHEEL_DELTA);
    Pump();
    EXPECT_EQ(Log, (Strings{"click 4", "change 4", "click 3", "select 3"}));
}

TEST_F(ComboBoxTest, OwnerDrawPaintsTheFieldAsTheEditPartAndExactlyTheShownRows) {
    auto* C = Combo(10, 10, 12);
    C->SetDropDownCount(5);
    C->SetItemIndex(7);
    struct Call {
        int Index;
        bool Edit;
        bool Selected;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> Calls;
    C->OnDrawItem = [&](TWinControl*, int Index, TRect, TOwnerDrawState S) {
        // Keeps just what is compared: the item, whether it is drawn for the field and whether it
        // is highlighted.
        Calls.push_back({Index, S.Contains(odComboBoxEdit), S.Contains(odSelected)});
    };
    C->Invalidate();
    Pump();
    // While closed, one draw call for the chosen item paints the field; without the focus it is
    // not highlighted.
    EXPECT_EQ(Calls, (std::vector<Call>{{7, true, false}}));
    Calls.clear();
    C->SetDroppedDown(true);
    Pump();
    // The list scrolled to the chosen row: rows 7..11 show, 7 highlighted; the field repaints too.
    std::vector<Call> Rows;
    // Draw calls for the field are left out, because how often it repaints is not what this
    // checks. Twelve items in five rows can scroll as far as 12 - 5 = 7, so the chosen row comes
    // out on top.
    for (auto& K : Calls)
        if (!K.Edit) Rows.push_back(K);
    EXPECT_EQ(
        Rows,
        (std::vector<Call>{
            {7, false, true}, {8, false, false}, {9, false, false}, {10, false, false}, {11, false, false}}));
}

TEST_F(ComboBoxTest, ItemHeightMakesANewWindowThatKeepsItemsDataAndChoice) {
    auto* C = Combo(10, 10, 0);
    // The objects are plain numbers dressed as pointers and are never followed. Shifted by 40 bits
    // they do not fit into 32, so an item's data cut short on the way to the new window would
    // show.
    for (std::uintptr_t I = 1; I <= 3; ++I)
        C->Items()->AddObject("row " + std::to_string(I), reinterpret_cast<TObject*>(I << 40));
    C->SetItemIndex(2);
    // The old handle is kept to prove that the window was really replaced; otherwise the checks
    // below would say nothing about carrying the contents over.
    HWND Old = C->Handle();
    C->SetItemHeight(20);
    EXPECT_NE(C->Handle(), Old);
    // The field's 20 pixels plus the same 6 around it as in the classic layout.
    EXPECT_EQ(C->Height(), 26);
    EXPECT_EQ(C->Items()->Count(), 3);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(C->Items()->Objects(1)), std::uintptr_t{2} << 40);
    EXPECT_EQ(C->ItemIndex(), 2);
    EXPECT_EQ(SendMessage(C->Handle(), CB_GETITEMHEIGHT, 0, 0), 20);
    // Sorting makes a new window too: the items come back in order with their data.
    C->Items()->AddObject("Alpha", reinterpret_cast<TObject*>(std::uintptr_t{9}));
    C->SetSorted(true);
    EXPECT_EQ(C->Items()->Get(0), "Alpha");
    EXPECT_EQ(C->Items()->Objects(0), reinterpret_cast<TObject*>(std::uintptr_t{9}));
    // A sorted list puts the new item in its place and returns that index: after Alpha, before the
    // rows.
    EXPECT_EQ(C->Items()->Add("beta"), 1);
}

TEST_F(ComboBoxTest, CancelModeFromAnotherControlClosesTheListButNotFromItself) {
    auto* C = Combo(10, 10);
    auto* Other = Child<TPanel>(Form, "Other", Bounds(300, 300, 50, 50));
    C->SetDroppedDown(true);
    // The message carries the control that caused it. The cast to TControl comes first because the
    // receiver gets a bare number, and a pointer to a derived class may differ from the pointer to
    // its base.
    C->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(C)));
    EXPECT_TRUE(C->DroppedDown());
    C->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(static_cast<TControl*>(Other)));
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_FALSE(IsWindowVisible(C->ListHandle()));
}

// The dropped list closes without a choice when the focus leaves the combo box: for another control of
// the form, or with the whole application when the user turns to another program.
TEST_F(ComboBoxTest, TheDroppedListClosesWithoutAChoiceWhenTheFocusGoesElsewhere) {
    auto* C = Combo(10, 10);
    auto* Other = Child<TComboBox>(Form, "Other", Bounds(300, 300, 120, 30));
    Strings Log;
    Record(C, Log);
    const struct {
        const char* What;
        std::function<void()> Away;
    } Cases[] = {
        {"the focus moves to another control", [&] { Other->SetFocus(); }},
        {"the application loses the focus", [&] { Display().FocusAway(); }},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.What);
        // An earlier case has taken the focus away, from the combo box or from the whole
        // application, so each case starts by taking it back.
        SetActiveWindow(Form->Handle());
        C->SetFocus();
        C->SetItemIndex(1);
        C->SetDroppedDown(true);
        Pump();
        ASSERT_TRUE(C->DroppedDown());
        // Drops the entry made by opening the list, so that what remains comes from losing the
        // focus.
        Log.clear();
        Case.Away();
        Pump();
        EXPECT_FALSE(C->DroppedDown());
        EXPECT_FALSE(IsWindowVisible(C->ListHandle()));
        EXPECT_EQ(C->ItemIndex(), 1);
        // Just the close-up: leaving runs neither click nor change, and item 1 stays.
        EXPECT_EQ(Log, (Strings{"closeup 1"}));
    }
}

// A combo box that keeps Down from its window: keys reach the window only through WndProc.
class TNoDownCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    void WndProc(TMessage& M) override {
        if (M.Msg == WM_KEYDOWN && M.WParam == VK_DOWN) return;
        TComboBox::WndProc(M);
    }
};

TEST_F(ComboBoxTest, ASubclassFiltersKeysInWndProcBeforeTheWindowSeesThem) {
    auto* C = Child<TNoDownCombo>(Form, "NoDown", Bounds(10, 10, 120, 30));
    C->SetStyle(csDropDownList);
    C->Items()->Add("a");
    C->Items()->Add("b");
    C->SetItemIndex(0);
    C->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(C->ItemIndex(), 0);
    // End still gets through, which shows that the filter stops Down and not the keyboard as a
    // whole.
    Key(VK_END);
    EXPECT_EQ(C->ItemIndex(), 1);
}

TEST_F(ComboBoxTest, DroppedWidthWidensTheListAndSurvivesNothingElse) {
    auto* C = Combo(10, 10);
    SendMessage(C->Handle(), CB_SETDROPPEDWIDTH, 200, 0);
    C->SetDroppedDown(true);
    RECT R = ListRect(C);
    // The width set by the message replaces the 120 pixels of the field.
    EXPECT_EQ(R.right - R.left, 200);
    C->SetDroppedDown(false);
    EXPECT_EQ(SendMessage(C->Handle(), CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("")),
              0);
}

} // namespace

namespace {

// A combo box whose edit part never sees digits: what a subclass does in ComboWndProc.
class TNoDigitsCombo : public TComboBox {
public:
    using TComboBox::TComboBox;

protected:
    void ComboWndProc(TMessage& M, HWND Wnd, WNDPROC Proc) override {
        // Returning without the inherited call drops the character. The key-down message still
        // passes, so the digit is lost as text and not as a key.
        if (M.Msg == WM_CHAR && M.WParam >= '0' && M.WParam <= '9') return;
        TComboBox::ComboWndProc(M, Wnd, Proc);
    }
};

// Adds combo boxes with an edit part, which take the focus at once, so that a test can type right
// after making one. T lets a test put its own subclass in the same place.
class ComboEditTest : public ComboBoxTest {
protected:
    template <class T = TComboBox> T* EditCombo(TComboBoxStyle Style = csDropDown) {
        // The simple style shows its list inside its own window and so needs the extra height.
        auto* C = Child<T>(Form, "Edit", Bounds(10, 10, 150, Style == csSimple ? 120 : 24));
        C->SetStyle(Style);
        if (Style == csSimple) C->SetHeight(120); // the other styles fit the height to the field
        for (const char* S : {"Apple", "apricot", "Banana"})
            C->Items()->Add(S);
        C->SetFocus();
        Pump();
        return C;
    }
    void Type(const std::string& Text) {
        // Types one character at a time through Key. Passing the capital as the key code works for
        // letters and digits, whose key codes are their ASCII codes; the cast to unsigned char is
        // needed because toupper is undefined for negative values.
        for (char Ch : Text)
            Key(static_cast<unsigned>(std::toupper(static_cast<unsigned char>(Ch))), std::string(1, Ch));
    }
    static std::pair<int, int> Sel(TComboBox* C) { return {C->SelStart(), C->SelLength()}; }
    static Strings ItemsOf(TComboBox* C) {
        Strings Out;
        for (int I = 0; I < C->Items()->Count(); ++I)
            Out.push_back(C->Items()->Get(I));
        return Out;
    }
};

TEST_F(ComboEditTest, TheEditPartHasTheFocusAndSitsInTheField) {
    auto* C = EditCombo();
    ASSERT_NE(C->EditHandle(), nullptr);
    EXPECT_EQ(GetFocus(), C->EditHandle());
    EXPECT_TRUE(IsChild(C->Handle(), C->EditHandle()));
    RECT R{};
    GetWindowRect(C->EditHandle(), &R);
    COMBOBOXINFO Info;
    SendMessage(C->Handle(), CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&Info));
    // The form starts at the screen's origin and the combo box at x 10, so taking off 10 gives the
    // coordinates used by rcItem.
    EXPECT_EQ(R.left - 10, Info.rcItem.left);
    EXPECT_EQ(R.right - 10, Info.rcItem.right);
}

TEST_F(ComboEditTest, TypingCompletesToTheFirstItemWithTheTailSelectedUnlessSwitchedOff) {
    auto* C = EditCombo();
    Strings Log;
    C->OnClick = [&](TObject*) { Log.push_back("click " + C->Text()); };
    C->OnChange = [&](TObject*) { Log.push_back("change " + C->Text()); };
    Type("ap");
    EXPECT_EQ(C->Text(), "Apple");
    // Two characters were typed and the remaining "ple" is selected, so the next key replaces it:
    // "r" makes "apr" and finds apricot.
    EXPECT_EQ(Sel(C), std::make_pair(2, 3));
    Type("r");
    EXPECT_EQ(C->Text(), "apricot");
    EXPECT_EQ(Sel(C), std::make_pair(3, 4));
    // "a" and "ap" lead to the same item, so Apple is reported once.
    EXPECT_EQ(Log, (Strings{"click Apple", "change Apple", "click apricot", "change apricot"}));
    Log.clear();
    C->AutoComplete = false;
    // Clearing the choice empties the text too, so the next typing starts from nothing.
    C->SetItemIndex(-1);
    EXPECT_EQ(C->Text(), "");
    Type("ba");
    EXPECT_EQ(C->Text(), "ba");
    EXPECT_EQ(C->ItemIndex(), -1);
    // Without completion each character is a change of the text but no choice, so no click runs.
    EXPECT_EQ(Log, (Strings{"change b", "change ba"}));
}

TEST_F(ComboEditTest, AutoDropDownOpensTheListOnATypedCharacterButNotOnBackspaceOrEsc) {
    for (TComboBoxStyle Style : {csDropDown, csDropDownList}) {
        SCOPED_TRACE(Style == csDropDown ? "with an edit part" : "list only");
        auto* C = EditCombo(Style);
        Type("b");
        EXPECT_FALSE(C->DroppedDown()) << "off unless asked for";
        C->AutoDropDown = true;
        // Sends the character along with the key, as a keyboard does, since it is a character that
        // opens the list.
        Key(VK_BACK, "\b");
        EXPECT_FALSE(C->DroppedDown());
        Type("a");
        EXPECT_TRUE(C->DroppedDown());
        Key(VK_ESCAPE, "\x1b");
        EXPECT_FALSE(C->DroppedDown()) << "Esc closes the list and the character does not open it again";
        // The next pass makes another combo box with the same name in the same place.
        delete C;
    }
}

TEST_F(ComboEditTest, CharCaseGivesTypedTextAndItemsOneCase) {
    auto* C = EditCombo();
    C->AutoComplete = false;
    C->SetCharCase(ecUpperCase);
    // Takes the focus again after the case was set, so that the typing below reaches the edit
    // part.
    C->SetFocus();
    Type("xy");
    EXPECT_EQ(C->Text(), "XY");
    C->Items()->Add("cherry");
    // Items that were there before the setting and one added after it both come out in capitals.
    EXPECT_EQ(ItemsOf(C), (Strings{"APPLE", "APRICOT", "BANANA", "CHERRY"}));
    C->SetDroppedDown(true);
    Pump();
    EXPECT_TRUE(Display().SaveScreenPng(testing_support::BinaryDir() + "/pngs/combo-upper-case.png"));
    C->SetDroppedDown(false);
    C->SetCharCase(ecLowerCase);
    EXPECT_EQ(ItemsOf(C), (Strings{"apple", "apricot", "banana", "cherry"}));
    C->SetCharCase(ecNormal);
    C->Items()->Add("Date");
    // Back at the normal case, a new item keeps its own spelling.
    EXPECT_EQ(C->Items()->Get(4), "Date");
}

TEST_F(ComboEditTest, ArrowKeysInTheEditSelectItemsAndF4OpensTheList) {
    auto* C = EditCombo();
    Strings Log;
    C->OnClick = [&](TObject*) { Log.push_back("click " + C->Text()); };
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(C->Text(), "apricot");
    Key(VK_F4);
    EXPECT_TRUE(C->DroppedDown());
    // Moves the highlight from apricot up to Apple; no click is logged until Enter accepts it.
    Key(VK_UP);
    Key(VK_RETURN);
    EXPECT_FALSE(C->DroppedDown());
    EXPECT_EQ(C->Text(), "Apple");
    EXPECT_EQ(Log, (Strings{"click Apple", "click apricot", "click Apple"}));
}

TEST_F(ComboEditTest, ASubclassHooksTheEditPartThroughComboWndProc) {
    auto* C = EditCombo<TNoDigitsCombo>();
    C->AutoComplete = false;
    Type("x1y2");
    EXPECT_EQ(C->Text(), "xy");
    C->SetItemIndex(2);
    // The subclass passes on everything but digits, so choosing an item still fills the edit part.
    EXPECT_EQ(C->Text(), "Banana");
}

TEST_F(ComboEditTest, TheSimpleStyleShowsItsListBelowTheEditAndAClickChooses) {
    auto* C = EditCombo(csSimple);
    HWND List = C->ListHandle();
    // In this style the list is a child of the combo box and not a separate dropped window.
    EXPECT_TRUE(IsChild(C->Handle(), List));
    EXPECT_TRUE(IsWindowVisible(List));
    RECT R{};
    GetWindowRect(List, &R);
    Strings Log;
    C->OnClick = [&](TObject*) { Log.push_back("click " + C->Text()); };
    int Row = static_cast<int>(SendMessage(List, LB_GETITEMHEIGHT, 0, 0));
    // The row height is asked for because it is not fixed here; past the border, one and a half
    // rows down is the middle of the second item, index 1.
    Display().Click(R.left + 10, R.top + 2 + Row + Row / 2);
    Pump();
    EXPECT_EQ(C->ItemIndex(), 1);
    EXPECT_EQ(C->Text(), "apricot");
    EXPECT_EQ(Log, (Strings{"click apricot"}));
}

} // namespace

namespace {

// A form with each widget, saved as a picture to look at: a sorted list box with a selection, a
// multi-column list, a list-only combo box with its list dropped, and one with an edit part.
TEST_F(ComboBoxTest, DemoFormIsSavedAsAPicture) {
    Form->SetBounds(0, 0, 420, 260);
    Form->SetColor(clBtnFace);
    auto* List = Child<TListBox>(Form, "List", Bounds(10, 10, 130, 120));
    List->SetSorted(true);
    for (const char* S : {"Video", "Audio", "Subtitles", "Chapters", "Angles", "Menus", "Cells", "Titles"})
        List->Items()->Add(S);
    // The index counts in sorted order: Angles, Audio, Cells, so Cells is selected.
    List->SetItemIndex(2);
    auto* Columns = Child<TListBox>(Form, "Columns", Bounds(10, 140, 130, 100));
    Columns->SetColumns(2);
    for (int I = 1; I <= 14; ++I)
        Columns->Items()->Add("Track " + std::to_string(I));
    Columns->SetItemIndex(6);
    auto* Edit = Child<TComboBox>(Form, "Edit", Bounds(160, 10, 150, 24));
    for (const char* S : {"MP3", "Ogg Vorbis", "FLAC", "WAV"})
        Edit->Items()->Add(S);
    Edit->SetText("Ogg");
    auto* Drop = Child<TComboBox>(Form, "Drop", Bounds(160, 50, 150, 24));
    Drop->SetStyle(csDropDownList);
    for (const char* S : {"English", "French", "German", "Italian", "Japanese", "Spanish"})
        Drop->Items()->Add(S);
    Drop->SetItemIndex(1);
    Drop->SetFocus();
    Drop->SetDroppedDown(true);
    // Sent to the list itself, this moves the highlight to Italian while the combo box's own
    // choice was set to French.
    SendMessage(Drop->ListHandle(), LB_SETCURSEL, 3, 0);
    Pump();
    const std::string Shot = testing_support::BinaryDir() + "/list-combo-demo.png";
    ASSERT_TRUE(Display().SaveScreenPng(Shot));
    // The dropped list shows below its field, over the form.
    RECT R = ListRect(Drop);
    // Works because the form lies at the screen's origin; elsewhere the two tops would be in
    // different coordinates.
    EXPECT_EQ(R.top, Drop->Top() + Drop->Height());
}

} // namespace

namespace {

TEST_F(ComboBoxTest, TheDroppedListScrollsByItsBarAndTheWheelAndStaysOpen) {
    auto* C = Combo(10, 10, 20);
    C->SetDropDownCount(5);
    C->SetFocus(); // the wheel goes to the focused window
    C->SetDroppedDown(true);
    Pump();
    HWND List = C->ListHandle();
    RECT R = ListRect(C);
    // The bar's lower arrow, at the list's right edge inside the border.
    Display().Click(R.right - 4, R.bottom - 4);
    Pump();
    EXPECT_TRUE(C->DroppedDown());
    // One click on the arrow scrolls by one row, and the click must not count as a choice or close
    // the list.
    EXPECT_EQ(SendMessage(List, LB_GETTOPINDEX, 0, 0), 1);
    Display().MouseMove(R.left + 10, R.top + 10);
    Display().Wheel(-WHEEL_DELTA);
    Pump();
    // From row 1 the notch leads to 1 + 3 = 4; this time the combo box is asked for the top row,
    // not the list.
    EXPECT_EQ(SendMessage(C->Handle(), CB_GETTOPINDEX, 0, 0), 4); // three rows a notch
    EXPECT_TRUE(C->DroppedDown());
    // Scrolling by the bar or the wheel chooses nothing while the list is open.
    EXPECT_EQ(C->ItemIndex(), -1);
}

} // namespace

namespace {

TEST_F(ComboBoxTest, ItemsAddedBeforeTheParentStayWhenTheComboBoxIsPlaced) {
    auto* C = new TComboBox(FOwner.get());
    C->SetStyle(csDropDownList);
    // The combo box has no parent yet, so items, data and choice have to be kept until it is
    // placed on the form.
    C->Items()->AddObject("one", reinterpret_cast<TObject*>(std::uintptr_t{1}));
    C->Items()->Add("two");
    C->SetItemIndex(1);
    C->SetBounds(10, 10, 100, 24);
    C->SetParent(Form);
    Pump();
    EXPECT_EQ(GetParent(C->Handle()), Form->Handle());
    EXPECT_EQ(C->Items()->Count(), 2);
    EXPECT_EQ(C->Items()->Objects(0), reinterpret_cast<TObject*>(std::uintptr_t{1}));
    // The text comes from the choice made before the parent was set, so the index was kept along
    // with the items.
    EXPECT_EQ(C->Text(), "two");
    C->SetDroppedDown(true);
    EXPECT_EQ(ListRect(C).top, 10 + C->Height());
}

} // namespace

namespace {

TEST_F(ComboBoxTest, VariableRowsAreMeasuredOneByOneAndSizeTheDroppedList) {
    auto* C = Child<TComboBox>(Form, "Var", Bounds(10, 10, 120, 24));
    C->SetStyle(csOwnerDrawVariable);
    C->SetItemHeight(14); // the field
    std::vector<int> Asked;
    // The handler has to be in place before the items are added, because each one is measured as
    // it comes in.
    C->OnMeasureItem = [&](TWinControl*, int Index, int& Height) {
        Asked.push_back(Index);
        Height = 10 + 2 * Index;
    };
    for (int I = 0; I < 6; ++I)
        C->Items()->Add("v" + std::to_string(I));
    C->SetDropDownCount(4);
    // Each item is asked for once, in order; the field is not measured but takes its height from
    // SetItemHeight.
    EXPECT_EQ(Asked, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(C->Height(), 14 + 6);
    C->SetDroppedDown(true);
    RECT R = ListRect(C);
    // The first four rows add up to 52 and the border makes 54, so the dropped height follows the
    // measured rows and not a multiple of 14.
    EXPECT_EQ(R.bottom - R.top, 10 + 12 + 14 + 16 + 2); // four rows and the border
}

} // namespace

namespace {

TEST_F(ComboBoxTest, TheFocusedFieldShowsTheChoiceHighlightedExceptWhileTheListIsDown) {
    auto* C = Child<TComboBox>(Form, "Plain", Bounds(10, 10, 120, 24));
    C->SetStyle(csDropDownList);
    C->Items()->Add("x");
    C->SetItemIndex(0);
    auto Rgb = [](TColor Color) {
        return gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(Color))) & 0xFFFFFF;
    };
    // Samples the field's middle, to the right of the single "x", so the pixel is background and
    // not a letter.
    auto Field = [&] { return gdi::PixelRGB(Display().PixelAt(10 + 60, 10 + C->Height() / 2)); };
    Pump();
    EXPECT_EQ(Field(), Rgb(clWindow));
    C->SetFocus();
    Pump();
    EXPECT_EQ(Field(), Rgb(clHighlight));
    C->SetDroppedDown(true);
    Pump();
    // Once the list is down the highlight belongs to the list, and the field goes back to the
    // window colour although the combo box is still in use.
    EXPECT_EQ(Field(), Rgb(clWindow));
    C->SetEnabled(false);
    Pump();
    EXPECT_FALSE(C->DroppedDown()); // disabling closes the list
}

} // namespace

namespace {

// A combo box that records the notifications of its window, as the framed combo box reads them.
class TNotifiedCombo : public TComboBox {
public:
    using TComboBox::TComboBox;
    std::vector<WORD> Codes;
    void Dispatch(TMessage& M) override {
        // The notification code is in the high word of WParam. It is noted before the inherited
        // call, so the codes stand in the order of arrival.
        if (M.Msg == CN_COMMAND) Codes.push_back(HIWORD(M.WParam));
        TComboBox::Dispatch(M);
    }
};

TEST_F(ComboBoxTest, TheWindowReportsAcceptAndCancelThroughCnCommand) {
    auto* C = Child<TNotifiedCombo>(Form, "Notified", Bounds(10, 10, 120, 24));
    C->SetStyle(csDropDownList);
    for (const char* S : {"a", "b", "c"})
        C->Items()->Add(S);
    C->SetFocus();
    // Drops whatever the set-up and the focus change reported, so the comparison starts with F4.
    C->Codes.clear();
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_RETURN); // accepted: a (nothing was chosen, Down went to the first)
    Key(VK_F4);
    Key(VK_DOWN);
    Key(VK_ESCAPE); // cancelled: a stays
    EXPECT_EQ(C->ItemIndex(), 0);
    C->SetItemIndex(2); // from code: nothing
    // An accepted choice reports CBN_SELENDOK, then CBN_SELCHANGE, then the close-up. A cancelled
    // one has no CBN_SELCHANGE, and the index set from code adds nothing to the list.
    EXPECT_EQ(C->Codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP,
                                           CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(C->ItemIndex(), 2);
}

// On a dialog, Enter and Escape of an open list are the list's in every style that drops one down,
// the edit part's style too; with the list closed they are the dialog's buttons'.
TEST_F(ComboBoxTest, EnterAndEscapeOfAnOpenListAreTheListsAlone) {
    // The three styles share one check; the trace tells which of them failed.
    for (TComboBoxStyle Style : {csDropDownList, csOwnerDrawFixed, csDropDown}) {
        SCOPED_TRACE(Style);
        testing_support::CheckComboBoxListKeys<TComboBox>(Display(), FOwner.get(), Style);
    }
}

} // namespace
