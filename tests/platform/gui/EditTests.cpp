// The single-line edit driven through synthetic keys and the mouse: typing and keyboard selection,
// the clipboard and undo as messages a subclass can drop, read-only, notifications, the colour
// request, the formatting rectangle and a non-client area owned by a subclass.
#include "platform/gui/Edits.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/Mask.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/support/EditTestSupport.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace win;

// An edit that records the clipboard and undo messages reaching it and can drop chosen ones.
class TGuardedEdit : public TEdit {
public:
    using TEdit::TEdit;
    // The clipboard and undo messages in order of arrival, including those that were then dropped.
    std::vector<UINT> Seen;
    std::set<UINT> Drop;
    void WndProc(TMessage& M) override {
        // WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR and WM_UNDO have consecutive values, so one range
        // check covers all five. Recording comes before the drop test, so a test can tell a
        // message that was dropped from one that was never sent.
        if (M.Msg >= WM_CUT && M.Msg <= WM_UNDO) Seen.push_back(M.Msg);
        if (Drop.count(M.Msg)) return;
        TEdit::WndProc(M);
    }
};

// Gives each test a focused edit on the form and a count of its OnChange calls. Keys go to the
// focused window, so tests that move the focus elsewhere must give it back before they press or
// type for this edit.
class EditTest : public EditFormTest {
protected:
    void SetUp() override {
        EditFormTest::SetUp();
        Edit = Child<TGuardedEdit>(Form, "Edit", Bounds(10, 10, 200, 24));
        Edit->OnChange = [this](TObject*) { ++Changes; };
        Edit->SetFocus();
        Pump();
    }
    // Setting the text fires OnChange, so the counter and the message record are cleared last and
    // a test counts only what it does itself. The read-only state, length limit, character case
    // and Drop are not reset; a test that sets one of them must undo it before relying on the
    // default.
    void Reset(const std::string& Text, int Caret) {
        Edit->SetText(Text);
        Edit->SetSelStart(Caret);
        Changes = 0;
        Edit->Seen.clear();
    }
    TGuardedEdit* Edit = nullptr;
    int Changes = 0;
};

// The defaults let a table row name only what it holds down: {VK_LEFT} is the bare key, {VK_LEFT,
// true} adds Shift and {VK_LEFT, false, true} adds Ctrl.
struct Stroke {
    unsigned Vk;
    bool Shift = false;
    bool Ctrl = false;
};

// Carets and lengths are byte offsets into UTF-8 text. In the multi-byte row the text is four
// bytes long and the caret starts at 3, behind the two-byte character; Left steps over both bytes
// to 1, and Backspace removes the "a", leaving the caret at 0.
TEST_F(EditTest, KeysEditTheTextAndMoveOrExtendTheSelection) {
    struct Case {
        const char* Name;
        const char* Text;
        int Caret;
        std::vector<Stroke> Keys;
        const char* Typed;
        const char* Expected;
        int SelStart, SelLength;
    } Cases[] = {
        {"insert in the middle", "abcd", 2, {}, "XY", "abXYcd", 4, 0},
        {"backspace and delete", "abcd", 2, {{VK_BACK}, {VK_DELETE}}, "", "ad", 1, 0},
        {"backspace at 0 and delete at the end do nothing",
         "ab",
         0,
         {{VK_BACK}, {VK_END}, {VK_DELETE}},
         "",
         "ab",
         2,
         0},
        {"shift extends to the left", "abcd", 3, {{VK_LEFT, true}, {VK_LEFT, true}}, "", "abcd", 1, 2},
        {"shift+home then typing replaces", "abcd", 2, {{VK_HOME, true}}, "Z", "Zcd", 1, 0},
        {"ctrl moves by words",
         "one two three",
         0,
         {{VK_RIGHT, false, true}, {VK_RIGHT, false, true}},
         "",
         "one two three",
         8,
         0},
        {"ctrl+shift selects a word back", "one two", 7, {{VK_LEFT, true, true}}, "", "one two", 4, 3},
        {"end and home", "abc", 1, {{VK_END}}, "!", "abc!", 4, 0},
        {"typing replaces a selection", "hello", 0, {{VK_END, true}}, "x", "x", 1, 0},
        {"ctrl+a selects the whole text", "hello", 2, {{'A', false, true}}, "", "hello", 0, 5},
        {"ctrl+a then typing replaces it all", "hello", 2, {{'A', false, true}}, "x", "x", 1, 0},
        {"a multi-byte character is one step",
         "a\xC3\xA9"
         "b",
         3,
         {{VK_LEFT}, {VK_BACK}},
         "",
         "\xC3\xA9"
         "b",
         0,
         0},
    };
    // The keys run first and the typed text after them, so a row can build a selection and then
    // replace it. With "abcd" and the caret at 2, Shift+Home selects "ab" and typing "Z" gives
    // "Zcd" with the caret at 1.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        Reset(C.Text, C.Caret);
        for (const Stroke& K : C.Keys)
            Press(K.Vk, K.Shift, K.Ctrl);
        Type(C.Typed);
        EXPECT_EQ(Edit->Text(), C.Expected);
        EXPECT_EQ(Edit->SelStart(), C.SelStart);
        EXPECT_EQ(Edit->SelLength(), C.SelLength);
    }
    // EM_SETSEL: a start past the end and an end of -1 put the caret at the end; a start of -1 only
    // removes the selection.
    Reset("abcdef", 0);
    SendMessage(Edit->Handle(), EM_SETSEL, 0x7FFFFFFF, -1);
    EXPECT_EQ(Edit->SelStart(), 6);
    EXPECT_EQ(Edit->SelLength(), 0);
    // Selects 1 to 4, so that the start of -1 on the next line has something to remove; the caret
    // stays at the selection's end, 4, and not at its start.
    SendMessage(Edit->Handle(), EM_SETSEL, 1, 4);
    SendMessage(Edit->Handle(), EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(Edit->SelLength(), 0);
    EXPECT_EQ(Edit->SelStart(), 4);
}

// Shows that the keys do not touch the text directly: each becomes a window message, and dropping
// that message in WndProc stops the whole action, both the change to the text and the change to
// the clipboard.
TEST_F(EditTest, ClipboardAndUndoKeysBecomeMessagesThatASubclassCanDrop) {
    struct Case {
        const char* Name;
        Stroke Key;
        UINT Message;
        const char*
            Expected; // the text after the key, with "bc" of "abcd" selected and "XY" on the clipboard
    } Cases[] = {
        {"ctrl+c", {'C', false, true}, WM_COPY, "abcd"},
        {"ctrl+x", {'X', false, true}, WM_CUT, "ad"},
        {"ctrl+v", {'V', false, true}, WM_PASTE, "aXYd"},
        {"shift+del", {VK_DELETE, true}, WM_CUT, "ad"},
        {"shift+ins", {VK_INSERT, true}, WM_PASTE, "aXYd"},
        {"ctrl+ins", {VK_INSERT, false, true}, WM_COPY, "abcd"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        // Each key runs once with its message handled and once with it dropped, from the same
        // text, selection and clipboard.
        for (bool Dropped : {false, true}) {
            Reset("abcd", 1);
            Edit->SetSelLength(2);
            SetClipboardText("XY");
            // Dropping is limited to this one key press and cleared right after it, so that the
            // next round starts with an edit that handles everything.
            if (Dropped) Edit->Drop = {C.Message};
            Press(C.Key.Vk, C.Key.Shift, C.Key.Ctrl);
            Edit->Drop.clear();
            // Must stop the test here, since front() on an empty vector is undefined.
            ASSERT_FALSE(Edit->Seen.empty());
            EXPECT_EQ(Edit->Seen.front(), C.Message);
            EXPECT_EQ(Edit->Text(), Dropped ? "abcd" : C.Expected);
            std::string Clip;
            GetClipboardText(Clip);
            bool Copies = C.Message == WM_COPY || C.Message == WM_CUT;
            // Only a copy or cut that was let through puts the selected "bc" on the clipboard; a
            // paste, or a dropped message, leaves the "XY" placed there before the key.
            EXPECT_EQ(Clip, Copies && !Dropped ? "bc" : "XY");
        }
    }
    // Undo (Ctrl+Z, WM_UNDO) takes back one step; again, it takes back the undo.
    Reset("abc", 3);
    // The two characters typed in a row make up one undo step, so a single Ctrl+Z goes from
    // "abcde" back to "abc" and not to "abcd".
    Type("de");
    EXPECT_TRUE(Edit->CanUndo());
    Press('Z', false, true);
    EXPECT_EQ(Edit->Seen.back(), static_cast<UINT>(WM_UNDO));
    EXPECT_EQ(Edit->Text(), "abc");
    Edit->Undo();
    EXPECT_EQ(Edit->Text(), "abcde");
    Edit->ClearUndo();
    EXPECT_FALSE(Edit->CanUndo());
}

TEST_F(EditTest, ReadOnlyRefusesEveryChangeButCopiesAndMoves) {
    Reset("abcd", 1);
    Edit->SetReadOnly(true);
    SetClipboardText("XY");
    // With "bc" selected, Backspace, Delete and the cut keys each have something they would remove
    // if read-only did not hold.
    Edit->SetSelLength(2);
    Type("z");
    for (Stroke K : std::vector<Stroke>{{VK_BACK},
                                        {VK_DELETE},
                                        {'V', false, true},
                                        {'X', false, true},
                                        {VK_INSERT, true},
                                        {VK_DELETE, true},
                                        {'Z', false, true}})
        Press(K.Vk, K.Shift, K.Ctrl);
    // The methods are tried as well as the keys, because code can call them without any key being
    // pressed.
    Edit->CutToClipboard();
    Edit->PasteFromClipboard();
    Edit->ClearSelection();
    EXPECT_EQ(Edit->Text(), "abcd");
    EXPECT_EQ(Changes, 0);
    Press('C', false, true);
    std::string Clip;
    GetClipboardText(Clip);
    EXPECT_EQ(Clip, "bc");
    // The selection from 1 to 3 is still there after the copy. Right moves on from its end, 3, to
    // 4; it does not merely collapse the selection.
    Press(VK_RIGHT);
    EXPECT_EQ(Edit->SelStart(), 4);
    // Code may still replace the text of a read-only edit.
    Edit->SetText("new");
    EXPECT_EQ(Edit->Text(), "new");
    // The count was 0 after all the refused edits, so this single change comes from SetText alone.
    EXPECT_EQ(Changes, 1);
}

// Counts one OnChange for each typed character, for a new text and for a replaced selection: 2
// after "ab", 3 after SetText and 4 after SetSelText.
TEST_F(EditTest, EveryChangeReachesOnChangeAndTheLimitHolds) {
    Reset("", 0);
    Type("ab");
    EXPECT_EQ(Changes, 2);
    Edit->SetText("set");
    EXPECT_EQ(Changes, 3);
    Edit->SetSelText("!");
    EXPECT_EQ(Changes, 4);
    EXPECT_TRUE(Edit->Modified());
    // A text set without a window is reported too.
    auto* Loose = new TEdit(FOwner.get());
    int LooseChanges = 0;
    Loose->OnChange = [&](TObject*) { ++LooseChanges; };
    Loose->SetText("x");
    EXPECT_EQ(LooseChanges, 1);

    Reset("", 0);
    Edit->SetMaxLength(4);
    Type("abcdef");
    EXPECT_EQ(Edit->Text(), "abcd");
    // A paste is cut to the room left, and a single-line edit keeps only the first line.
    Reset("", 0);
    SetClipboardText("12345");
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), "1234");
    // A limit of 0 means no limit. Without this line the paste below would be cut to four
    // characters, and the test could not tell that from the cut at the line break.
    Edit->SetMaxLength(0);
    Reset("", 0);
    SetClipboardText("first\r\nsecond");
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), "first");
    // The limit survives a new window, as do the text and the selection.
    Edit->SetMaxLength(3);
    Edit->SetSelStart(2);
    Edit->SetAlignment(taRightJustify);
    EXPECT_EQ(Edit->Text(), "first");
    EXPECT_EQ(Edit->SelStart(), 2);
    EXPECT_EQ(SendMessage(Edit->Handle(), EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(EditTest, TheMousePlacesTheCaretDragsASelectionAndDoubleClickSelectsAWord) {
    Reset("alpha beta gamma", 0);
    // EM_POSFROMCHAR packs x into the low word and y into the high word of its result. Taking the
    // positions from the edit itself keeps the test independent of the font's character widths.
    auto XOf = [&](int Pos) { return GET_X_LPARAM(SendMessage(Edit->Handle(), EM_POSFROMCHAR, Pos, 0)); };
    int Y = 8;
    // The press places the caret before the control's mouse event runs.
    int SeenByEvent = -1;
    // The handler holds references to local variables, so it is removed below once the click is
    // checked; that also keeps the later presses from running it.
    Edit->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        SeenByEvent = Edit->SelStart();
    };
    Display().Click(At(Edit, XOf(2), Y).X, At(Edit, 0, Y).Y);
    Pump();
    EXPECT_EQ(Edit->SelStart(), 2);
    EXPECT_EQ(SeenByEvent, 2);
    Edit->OnMouseDown = nullptr;
    EXPECT_EQ(Edit->SelLength(), 0);
    // Press at 6, drag outside the edit and back to 8: the selection follows under capture.
    Display().MouseMove(At(Edit, XOf(6), Y).X, At(Edit, 0, Y).Y);
    Display().MouseDown();
    // At 100 pixels below the first move the pointer is outside the 24-pixel-high edit, so the
    // edit hears of this move only because it captured the mouse at the press.
    Display().MouseMove(At(Edit, XOf(8), Y).X, At(Edit, 0, Y + 100).Y);
    Display().MouseMove(At(Edit, XOf(8), Y).X, At(Edit, 0, Y).Y);
    Pump();
    // Checked while the button is still down; the release gives the capture up, as the check
    // further below expects.
    EXPECT_EQ(GetCapture(), Edit->Handle());
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Edit->SelStart(), 6);
    EXPECT_EQ(Edit->SelLength(), 2);
    EXPECT_EQ(GetCapture(), nullptr);
    // A double click takes the word with the blank after it.
    Display().DoubleClick(At(Edit, XOf(7), Y).X, At(Edit, 0, Y).Y);
    Pump();
    EXPECT_EQ(Edit->SelText(), "beta ");
}

TEST_F(EditTest, FocusFromTheKeyboardSelectsAllAndTheCaretFollowsTheText) {
    auto* Other = Child<TEdit>(Form, "Other", Bounds(10, 50, 100, 24));
    Edit->SetText("hello");
    Other->SetFocus();
    Pump();
    // Shift+Tab goes back from the second edit to the first, so the focus arrives by keyboard;
    // that is the case in which the whole text gets selected.
    Press(VK_TAB, true);
    EXPECT_TRUE(Edit->Focused());
    EXPECT_EQ(Edit->SelLength(), 5);
    // End removes the selection and puts the caret behind the fifth character. Position 5 equals
    // the text's length and still has coordinates, which the caret must match.
    Press(VK_END);
    POINT Caret;
    GetCaretPos(&Caret);
    EXPECT_EQ(Caret.x, GET_X_LPARAM(SendMessage(Edit->Handle(), EM_POSFROMCHAR, 5, 0)));
    // With AutoSelect off the same way back leaves the selection alone. It was empty when the
    // focus left, as End had removed it, so it must be empty again.
    Edit->AutoSelect = false;
    Other->SetFocus();
    Press(VK_TAB, true);
    EXPECT_EQ(Edit->SelLength(), 0);
}

// An edit whose colour request can answer "transparent": no fill, the parent's look shows through.
class TSeeThroughEdit : public TEdit {
public:
    using TEdit::TEdit;
    bool Transparent = false;
    std::vector<UINT> Requests;
    // Records which colour request arrives and, when Transparent is set, answers it without the
    // base class. The null brush fills nothing, and the transparent background mode keeps the text
    // output from painting boxes behind the characters. The text colour has to be set here too,
    // because the base class does not get to do it on this path.
    void Dispatch(TMessage& M) override {
        if (M.Msg == CN_CTLCOLOREDIT || M.Msg == CN_CTLCOLORSTATIC) {
            Requests.push_back(M.Msg);
            if (Transparent) {
                auto DC = reinterpret_cast<HDC>(M.WParam);
                SetBkMode(DC, TRANSPARENT);
                SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Font()->Color())));
                M.Result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
                return;
            }
        }
        TEdit::Dispatch(M);
    }
};

// A bitmap DC in a known colour that the edit paints into through WM_PAINT's wParam.
struct PaintTarget {
    // The screen DC serves only as the model for the memory DC and is released at once. The bitmap
    // that was selected before is kept in Old, because the destructor has to put it back.
    PaintTarget(int W, int H, COLORREF Fill) : Width(W) {
        HDC Screen = GetDC(nullptr);
        DC = CreateCompatibleDC(Screen);
        ReleaseDC(nullptr, Screen);
        Bmp = wintest::MakeDib32(W, H, &Bits, DC);
        Old = SelectObject(DC, ToObject(Bmp));
        RECT R{0, 0, W, H};
        HBRUSH B = CreateSolidBrush(Fill);
        FillRect(DC, &R, B);
        DeleteObject(ToObject(B));
    }
    // The order matters: a bitmap cannot be deleted while it is selected into a DC, so the old one
    // goes back in first, then the bitmap and last the DC are deleted.
    ~PaintTarget() {
        SelectObject(DC, Old);
        DeleteObject(ToObject(Bmp));
        DeleteDC(DC);
    }
    COLORREF At(int X, int Y) const { return GetPixel(DC, X, Y); }
    int Width;
    HDC DC = nullptr;
    HBITMAP Bmp = nullptr;
    HGDIOBJ Old = nullptr;
    std::uint32_t* Bits = nullptr;
};

// Sends WM_PAINT with a DC of the test's own and reads the pixels back. A blue pixel right of the
// text means that the edit left the background alone, a yellow one that it filled it with its
// colour.
TEST_F(EditTest, PaintingAsksForColoursAndHonoursATransparentAnswer) {
    auto* E = Child<TSeeThroughEdit>(Form, "See", Bounds(10, 60, 80, 20));
    // Without a border the client area is the full 80 by 20 pixels, the same size as the bitmap
    // painted into.
    E->SetBorderStyle(bsNone);
    E->SetText("ab");
    E->SetColor(clYellow);
    const COLORREF Blue = RGB(0, 0, 255), Yellow = static_cast<COLORREF>(ColorToRGB(clYellow));
    struct Case {
        const char* Name;
        bool ReadOnly, Enabled, Transparent;
        UINT Request;
        COLORREF Empty; // a pixel right of the text
    } Cases[] = {
        {"writable", false, true, false, CN_CTLCOLOREDIT, Yellow},
        {"read-only", true, true, false, CN_CTLCOLORSTATIC, Yellow},
        {"disabled", false, false, false, CN_CTLCOLORSTATIC, Yellow},
        {"transparent", false, true, true, CN_CTLCOLOREDIT, Blue},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        E->SetReadOnly(C.ReadOnly);
        E->SetEnabled(C.Enabled);
        E->Transparent = C.Transparent;
        E->Requests.clear();
        PaintTarget T(80, 20, Blue);
        SendMessage(E->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(T.DC), 0);
        // One paint must ask for its colours exactly once. Read-only and disabled edits ask with
        // the static control's request, a writable one with the edit's.
        ASSERT_EQ(E->Requests.size(), 1u);
        EXPECT_EQ(E->Requests[0], C.Request);
        EXPECT_EQ(T.At(70, 10), C.Empty);
        // The text is drawn in the font's colour (black), or grey while disabled: its darkest pixel
        // (smoothed edges are lighter) is darker than grey only when enabled.
        auto Sum = [](COLORREF P) { return GetRValue(P) + GetGValue(P) + GetBValue(P); };
        int Darkest = 3 * 255;
        for (int Y = 0; Y < 20; ++Y)
            for (int X = 0; X < 20; ++X)
                Darkest = std::min(Darkest, Sum(T.At(X, Y)));
        int Grey = Sum(GetSysColor(COLOR_GRAYTEXT));
        if (C.Enabled)
            EXPECT_LT(Darkest, Grey);
        else
            EXPECT_GE(Darkest, Grey);
    }
    // The selection shows in the highlight colours while focused; HideSelection hides it without.
    E->SetEnabled(true);
    E->SetReadOnly(false);
    E->Transparent = false;
    E->SelectAll();
    const COLORREF Highlight = GetSysColor(COLOR_HIGHLIGHT);
    // The text stays selected in both rounds; only the focus moves. Without it the same pixel must
    // show the edit's yellow again.
    for (bool Focus : {true, false}) {
        if (Focus)
            E->SetFocus();
        else
            Edit->SetFocus();
        PaintTarget T(80, 20, Blue);
        SendMessage(E->Handle(), WM_PAINT, reinterpret_cast<WPARAM>(T.DC), 0);
        EXPECT_EQ(T.At(1, 0), Focus ? Highlight : Yellow) << Focus;
    }
}

TEST_F(EditTest, TheFormattingRectangleAndMarginsPlaceTheText) {
    HWND H = Edit->Handle();
    Edit->SetText("abc");
    RECT Client;
    GetClientRect(H, &Client);
    RECT R;
    SendMessage(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&R));
    EXPECT_EQ(R.left, 0);
    EXPECT_EQ(R.right, Client.right);
    // The left margin travels in the low word and the right one in the high word, so this sets 2
    // pixels on the left and 5 on the right.
    SendMessage(H, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(2, 5));
    SendMessage(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&R));
    EXPECT_EQ(R.left, 2);
    EXPECT_EQ(R.right, Client.right - 5);
    EXPECT_EQ(GET_X_LPARAM(SendMessage(H, EM_POSFROMCHAR, 0, 0)), 2);

    RECT Format{20, 3, 120, 18};
    SendMessage(H, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&Format));
    SendMessage(H, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&R));
    EXPECT_EQ(R, Format);
    LRESULT P0 = SendMessage(H, EM_POSFROMCHAR, 0, 0);
    EXPECT_EQ(GET_X_LPARAM(P0), 20);
    EXPECT_EQ(GET_Y_LPARAM(P0), 3);
    int X1 = GET_X_LPARAM(SendMessage(H, EM_POSFROMCHAR, 1, 0));
    // The low word of the answer is the character's index. Asking at the x where character 1
    // starts must give 1 back, so the two messages agree with each other.
    EXPECT_EQ(LOWORD(SendMessage(H, EM_CHARFROMPOS, 0, MAKELPARAM(X1, 5))), 1);
    // "abc" has valid positions 0 to 3, the last being the place behind the text; 4 is past that
    // and is answered with -1.
    EXPECT_EQ(SendMessage(H, EM_POSFROMCHAR, 4, 0), -1);
    // Right alignment puts the end of the text at the right edge of the rectangle.
    Edit->SetAlignment(taRightJustify);
    // Changing the alignment can make a new window, so the handle is read again. The rectangle set
    // above ended at 120, but the text now ends against the client area's edge: neither that
    // rectangle nor the margin of 5 carries over.
    H = Edit->Handle();
    int Width = GET_X_LPARAM(SendMessage(H, EM_POSFROMCHAR, 3, 0)) -
                GET_X_LPARAM(SendMessage(H, EM_POSFROMCHAR, 0, 0));
    GetClientRect(H, &Client);
    EXPECT_EQ(GET_X_LPARAM(SendMessage(H, EM_POSFROMCHAR, 3, 0)), Client.right - 1);
    EXPECT_GT(Width, 0);
}

// An edit whose subclass owns a button in the non-client area, right of the text.
class TButtonEdit : public TEdit {
public:
    using TEdit::TEdit;
    static constexpr int kButton = 16;
    // The edit's own hit code: WM_NCHITTEST answers with it over the button, and it comes back as
    // the wParam of WM_NCLBUTTONDOWN, which is how a press is recognised.
    static constexpr LRESULT kButtonHit = 6;
    std::vector<WPARAM> Pressed;
    void Dispatch(TMessage& M) override {
        switch (M.Msg) {
        // The first rectangle comes in as the window's and goes out as the client area. Taking the
        // button's width off its right side keeps the text out of the button. The base class is
        // not called, so it takes nothing off for a border.
        case WM_NCCALCSIZE: {
            auto* P = reinterpret_cast<NCCALCSIZE_PARAMS*>(M.LParam);
            P->rgrc[0].right -= kButton;
            M.Result = 0;
            return;
        }
        case WM_NCHITTEST: {
            // The hit test's point is in screen coordinates and has to be converted before it is
            // compared with the client rectangle. Anything not right of the client area counts as
            // text.
            POINT Pt = LParamToPoint(M.LParam);
            win::ScreenToClient(Handle(), &Pt);
            RECT C;
            win::GetClientRect(Handle(), &C);
            M.Result = Pt.x >= C.right ? kButtonHit : HTCLIENT;
            return;
        }
        // Kept from the base class, so that a press on the button is only recorded and does not
        // move the caret.
        case WM_NCLBUTTONDOWN:
            Pressed.push_back(M.WParam);
            return;
        default:
            TEdit::Dispatch(M);
        }
    }
};

// The pointer over the text of any kind of text field is the text cursor, though the form around it
// has the arrow for its own: a combo box's button and the form keep the arrow.
TEST_F(EditTest, ThePointerOverEveryKindOfTextFieldIsTheTextCursor) {
    auto* Mask = Child<TMaskEdit>(Form, "Mask", Bounds(10, 40, 200, 24));
    auto* Memo = Child<TMemo>(Form, "Memo", Bounds(10, 70, 200, 60));
    auto* Combo = Child<TComboBox>(Form, "Combo", Bounds(10, 140, 200, 24));
    Pump();
    struct Case {
        const char* Where;
        TControl* Control;
        TPoint At; // client coordinates
        int Shape;
    } const Cases[] = {
        {"edit", Edit, {20, 10}, IDC_IBEAM},
        {"masked edit", Mask, {20, 10}, IDC_IBEAM},
        {"memo", Memo, {20, 30}, IDC_IBEAM},
        {"combo box's edit part", Combo, {20, 10}, IDC_IBEAM},
        {"combo box's button", Combo, {Combo->ClientWidth() - 5, 10}, IDC_ARROW},
        {"form", Form, {260, 200}, IDC_ARROW},
    };
    // The form's point, 260 by 200, lies right of and below the four fields, which end at x 210
    // and y 164, so nothing but the form is under the pointer there.
    for (const Case& C : Cases) {
        const TPoint P = At(C.Control, C.At.X, C.At.Y);
        EXPECT_EQ(CursorAt(P.X, P.Y), C.Shape) << C.Where;
    }
}

TEST_F(EditTest, TheNonClientAreaBelongsToTheSubclass) {
    auto* B = Child<TButtonEdit>(Form, "Button", Bounds(10, 90, 100, 20));
    B->SetBorderStyle(bsNone);
    B->SetText("text");
    B->SetFocus();
    B->SetSelStart(1);
    RECT R;
    SendMessage(B->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&R));
    // The window is 100 wide and has no border, so the text area ends at 84 after the button's 16
    // pixels.
    EXPECT_EQ(R.right, 100 - TButtonEdit::kButton);
    // The click lands at x 96, inside the button's strip from 84 to 100. The caret was put at 1
    // beforehand, so any caret movement caused by the click would show.
    Display().Click(At(B, 0, 0).X + 100 - 4, At(B, 0, 5).Y);
    Pump();
    EXPECT_EQ(B->Pressed, std::vector<WPARAM>{static_cast<WPARAM>(TButtonEdit::kButtonHit)});
    EXPECT_EQ(B->SelStart(), 1);
}

// An edit that paints its own background in WM_ERASEBKGND and lets it show through the text area.
class TBackdropEdit : public TSeeThroughEdit {
public:
    using TSeeThroughEdit::TSeeThroughEdit;
    std::vector<LPARAM> Menus;
    // Paints the client area green when asked to erase and returns 1 to say that the background is
    // done. Context menu requests are recorded and go no further; the rest, including the colour
    // request, goes to the see-through edit.
    void Dispatch(TMessage& M) override {
        if (M.Msg == WM_ERASEBKGND) {
            RECT R;
            win::GetClientRect(Handle(), &R);
            HBRUSH B = CreateSolidBrush(RGB(0, 255, 0));
            FillRect(reinterpret_cast<HDC>(M.WParam), &R, B);
            DeleteObject(ToObject(B));
            M.Result = 1;
            return;
        }
        if (M.Msg == WM_CONTEXTMENU) {
            Menus.push_back(M.LParam);
            return;
        }
        TSeeThroughEdit::Dispatch(M);
    }
};

TEST_F(EditTest, AnOverriddenEraseShowsThroughATransparentEditOnScreen) {
    auto* E = Child<TBackdropEdit>(Form, "Backdrop", Bounds(10, 60, 80, 20));
    E->SetBorderStyle(bsNone);
    E->Transparent = true;
    E->SetText("ab");
    E->Invalidate();
    Pump();
    // A point right of the short text, where only the background can be seen.
    TPoint P = E->ClientToScreen(TPoint(70, 10));
    // Screen pixels hold red in the high byte of the colour, the reverse of a COLORREF, but pure
    // green reads the same in both. The mask removes the top byte, which is not part of the
    // colour.
    EXPECT_EQ(Display().PixelAt(P.X, P.Y) & 0xFFFFFF, 0x00FF00u);
    // Without the transparent answer the colour request's brush covers it.
    E->Transparent = false;
    E->Invalidate();
    Pump();
    EXPECT_EQ(Display().PixelAt(P.X, P.Y) & 0xFFFFFF, static_cast<unsigned>(0xFFFFFF));
}

TEST_F(EditTest, ARightClickAndShiftF10AskForAContextMenu) {
    auto* E = Child<TBackdropEdit>(Form, "Menu", Bounds(10, 60, 80, 20));
    E->SetFocus();
    TPoint P = At(E, 5, 5);
    Display().Click(P.X, P.Y, win::backend::MouseButton::Right);
    Pump();
    Press(VK_F10, true);
    // Both requests must have arrived before the entries are read. The click reports its place on
    // the screen, while the keyboard has no such place and reports -1 for both coordinates.
    ASSERT_EQ(E->Menus.size(), 2u);
    EXPECT_EQ(LParamToPoint(E->Menus[0]), (POINT{P.X, P.Y}));
    EXPECT_EQ(LParamToPoint(E->Menus[1]), (POINT{-1, -1}));
}

TEST_F(EditTest, AutoSizeFollowsTheFont) {
    Edit->SetAutoSize(true);
    int Small = Edit->Height();
    // A negative height asks for characters 24 pixels high, not counting the extra space above
    // them that belongs to the line.
    Edit->Font()->SetHeight(-24);
    EXPECT_GT(Edit->Height(), Small + 8);
    // The window must hold the same font handle as the property; otherwise the height would follow
    // one font and the text be drawn in another.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(Edit->Handle(), WM_GETFONT, 0, 0)), Edit->Font()->Handle());
    Edit->SetBorderStyle(bsNone);
    int Bare = Edit->Height();
    Edit->SetBorderStyle(bsSingle);
    // The single border adds 4 pixels in all to the height that the bare text needs.
    EXPECT_EQ(Edit->Height(), Bare + 4);
}

// The edit as the skinned edits make it: a multi-line window used as one line, so that a formatting
// rectangle applies.
class TFramedEdit : public TEdit {
public:
    using TEdit::TEdit;

protected:
    // The base class fills in the style first; the multi-line bit is added to its result, so the
    // edit's other styles stay in place.
    void CreateParams(TCreateParams& Params) override {
        TEdit::CreateParams(Params);
        Params.Style |= ES_MULTILINE;
    }
};

TEST_F(EditTest, AMultiLineStyleWithoutScrollingStaysOneLine) {
    auto* E = Child<TFramedEdit>(Form, "Framed", Bounds(10, 60, 60, 40));
    E->SetFocus();
    // Return adds no line break, and of the paste only "two" is kept, so the typed tail follows
    // directly: "onetwo and a long tail". The edit is only 60 pixels wide, yet the text does not
    // wrap and the line count stays 1.
    Type("one");
    Press(VK_RETURN);
    SetClipboardText("two\r\nthree");
    E->PasteFromClipboard();
    Type(" and a long tail that does not fit");
    EXPECT_EQ(E->Text(), "onetwo and a long tail that does not fit");
    EXPECT_EQ(SendMessage(E->Handle(), EM_GETLINECOUNT, 0, 0), 1);
    RECT Format{4, 10, 50, 30};
    SendMessage(E->Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&Format));
    EXPECT_EQ(GET_Y_LPARAM(SendMessage(E->Handle(), EM_POSFROMCHAR, 0, 0)), 10);
}

TEST_F(EditTest, CaseAndPasswordRulesHoldForTypingAndTheClipboard) {
    Reset("", 0);
    Edit->SetCharCase(ecUpperCase);
    Type("abC");
    SetClipboardText("xy");
    Edit->PasteFromClipboard();
    EXPECT_EQ(Edit->Text(), "ABCXY");
    Edit->SetCharCase(ecLowerCase);
    Reset("", 0);
    Type("AbC");
    EXPECT_EQ(Edit->Text(), "abc");
    // Back to unchanged case, so that the password part below sees its text and the clipboard as
    // they are.
    Edit->SetCharCase(ecNormal);

    // A password can be replaced but neither copied nor cut.
    Reset("secret", 0);
    Edit->SetPasswordChar('*');
    Edit->SelectAll();
    // A known text goes onto the clipboard first; finding it unchanged after Ctrl+C and Ctrl+X
    // proves that neither wrote to it.
    SetClipboardText("clip");
    Press('C', false, true);
    Press('X', false, true);
    std::string Clip;
    GetClipboardText(Clip);
    EXPECT_EQ(Clip, "clip");
    EXPECT_EQ(Edit->Text(), "secret");
    // The refused cut leaves the whole password selected, so the paste replaces it instead of
    // inserting into it.
    Press('V', false, true);
    EXPECT_EQ(Edit->Text(), "clip");
}

TEST_F(EditTest, TheCaretLivesWithTheFocusAndLongTextScrollsToKeepItInView) {
    Reset("", 0);
    POINT Caret;
    ASSERT_TRUE(GetCaretPos(&Caret));
    EXPECT_EQ(Caret.x, 0);
    // Sixty wide letters do not fit into an edit 200 pixels wide, so the text has to scroll for
    // the caret to stay inside the client area.
    std::string Long(60, 'm');
    Type(Long);
    RECT Client;
    GetClientRect(Edit->Handle(), &Client);
    GetCaretPos(&Caret);
    EXPECT_GT(Caret.x, 0);
    EXPECT_LT(Caret.x, Client.right);
    // Character positions are given relative to the scrolled view, so the position behind the last
    // letter and the caret must agree even after scrolling.
    EXPECT_EQ(Caret.x, GET_X_LPARAM(SendMessage(Edit->Handle(), EM_POSFROMCHAR, 60, 0)));
    EXPECT_GT(SendMessage(Edit->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0); // the first character shown
    Press(VK_HOME);
    EXPECT_EQ(SendMessage(Edit->Handle(), EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // A character typed as several UTF-8 bytes goes in whole.
    Display().KeyPress(0, "\xC3\xA9");
    Pump();
    EXPECT_EQ(Edit->Text().substr(0, 2), "\xC3\xA9");
    EXPECT_EQ(Edit->SelStart(), 2);

    auto* Other = Child<TEdit>(Form, "Other", Bounds(10, 50, 100, 24));
    Other->SetFocus();
    Pump();
    ASSERT_TRUE(GetCaretPos(&Caret)); // the other edit's caret now
    // With the focus in no window there is no caret left to ask about, so the call below must
    // fail.
    win::SetFocus(nullptr);
    EXPECT_FALSE(GetCaretPos(&Caret));
}

TEST_F(EditTest, PropertiesBecomeWindowStylesAndSurviveANewWindow) {
    // The handle is read at each call, because a property change may have replaced the window
    // since the last one.
    auto Style = [&] { return static_cast<DWORD>(GetWindowLong(Edit->Handle(), GWL_STYLE)); };
    auto ExStyle = [&] { return static_cast<DWORD>(GetWindowLong(Edit->Handle(), GWL_EXSTYLE)); };
    struct Case {
        const char* Name;
        std::function<void()> Set;
        std::function<bool()> Holds;
    } Cases[] = {
        {"right", [&] { Edit->SetAlignment(taRightJustify); }, [&] { return (Style() & ES_RIGHT) != 0; }},
        {"centre", [&] { Edit->SetAlignment(taCenter); }, [&] { return (Style() & ES_CENTER) != 0; }},
        {"upper case", [&] { Edit->SetCharCase(ecUpperCase); },
         [&] { return (Style() & ES_UPPERCASE) != 0; }},
        {"lower case", [&] { Edit->SetCharCase(ecLowerCase); },
         [&] { return (Style() & ES_LOWERCASE) != 0; }},
        {"selection kept", [&] { Edit->SetHideSelection(false); },
         [&] { return (Style() & ES_NOHIDESEL) != 0; }},
        {"oem", [&] { Edit->SetOEMConvert(true); }, [&] { return (Style() & ES_OEMCONVERT) != 0; }},
        {"read-only", [&] { Edit->SetReadOnly(true); }, [&] { return (Style() & ES_READONLY) != 0; }},
        {"3-d border", [&] { Edit->SetCtl3D(true); }, [&] { return (ExStyle() & WS_EX_CLIENTEDGE) != 0; }},
        {"flat border", [&] { Edit->SetCtl3D(false); },
         [&] { return (Style() & WS_BORDER) && !(ExStyle() & WS_EX_CLIENTEDGE); }},
        {"no border", [&] { Edit->SetBorderStyle(bsNone); },
         [&] { return !(Style() & WS_BORDER) && !(ExStyle() & WS_EX_CLIENTEDGE); }},
        {"password", [&] { Edit->SetPasswordChar('#'); },
         [&] { return SendMessage(Edit->Handle(), EM_GETPASSWORDCHAR, 0, 0) == '#'; }},
    };
    // The rows run on one edit and build on each other: centre replaces right, lower case replaces
    // upper case, and the flat border undoes the 3-d one. Their order is therefore part of the
    // test.
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        C.Set();
        EXPECT_TRUE(C.Holds());
        // Another property that makes the window again keeps this one.
        Edit->SetOEMConvert(!Edit->OEMConvert());
        Edit->SetOEMConvert(!Edit->OEMConvert());
        EXPECT_TRUE(C.Holds());
    }
}

} // namespace
