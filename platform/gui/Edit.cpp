// TCustomEdit: the class library's side of the "EDIT" window.
#include "platform/gui/Edits.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"

using namespace win;

namespace {
// The room around the text of an edit that sizes itself, per side.
constexpr int kEditTextSpacing = 1;
// The client edge of a three-dimensional border, per side; a flat border is one pixel.
constexpr int kEditClientEdge = 2;
} // namespace

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    FWidth = 121;
    FHeight = 25;
    SetTabStop(true);
    SetParentColor(false);
    ControlStyle = TControlStyle{csClickEvents, csSetCaption, csDoubleClicks};
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    // The window class must be registered before CreateSubClass builds on it.
    RegisterEditClass();
    CreateSubClass(Params, WC_EDIT);
    Params.Style |= ES_AUTOHSCROLL;
    // A copy is mirrored for right-to-left reading; FAlignment keeps the value that was set.
    TAlignment A = FAlignment;
    if (UseRightToLeftAlignment()) ChangeBiDiModeAlignment(A);
    if (A == taRightJustify) Params.Style |= ES_RIGHT;
    if (A == taCenter) Params.Style |= ES_CENTER;
    if (FCharCase == ecUpperCase) Params.Style |= ES_UPPERCASE;
    if (FCharCase == ecLowerCase) Params.Style |= ES_LOWERCASE;
    // The style has the opposite sense: it keeps the selection visible without the focus.
    if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
    if (FOEMConvert) Params.Style |= ES_OEMCONVERT;
    if (FReadOnly) Params.Style |= ES_READONLY;
    if (FBorderStyle == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= WS_EX_CLIENTEDGE;
        else
            Params.Style |= WS_BORDER;
    }
}

// Gives the new window the state that is held in fields and not in its creation styles. Together
// with DestroyWnd this carries the selection and the modified flag across RecreateWnd.
void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(FMaxLength), 0);
    // The cast keeps a character above 127 from being sign-extended into a different code. With
    // zero nothing is sent and the text stays readable.
    if (FPasswordChar) SendMessage(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(FPasswordChar), 0);
    // The message wants an end position, not a length: a start of 3 and a length of 4 select from
    // 3 to 7.
    SendMessage(FHandle, EM_SETSEL, static_cast<WPARAM>(FSelStart), FSelStart + FSelLength);
    SendMessage(FHandle, EM_SETMODIFY, FModified, 0);
}

void TCustomEdit::DestroyWnd() {
    // The three getters ask the window while it exists, so they must run before the inherited call
    // destroys it.
    FModified = Modified();
    FSelStart = SelStart();
    FSelLength = SelLength();
    TWinControl::DestroyWnd();
}

// ---- properties

void TCustomEdit::SetAlignment(TAlignment Value) {
    if (Value == FAlignment) return;
    FAlignment = Value;
    // The alignment is a creation style set in CreateParams, so the window is built again to take
    // it on.
    RecreateWnd();
}

void TCustomEdit::SetBorderStyle(TEditBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
    // The border is part of the automatic height, so that is worked out again.
    AdjustHeight();
}

void TCustomEdit::SetCharCase(TEditCharCase Value) {
    if (Value == FCharCase) return;
    FCharCase = Value;
    RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool Value) {
    if (Value == FHideSelection) return;
    FHideSelection = Value;
    RecreateWnd();
}

void TCustomEdit::SetOEMConvert(bool Value) {
    if (Value == FOEMConvert) return;
    FOEMConvert = Value;
    RecreateWnd();
}

void TCustomEdit::SetPasswordChar(char Value) {
    if (Value == FPasswordChar) return;
    FPasswordChar = Value;
    // An existing window takes the change by message and needn't be rebuilt; otherwise CreateWnd
    // sends the stored character later.
    if (FHandle) SendMessage(FHandle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(Value), 0);
}

void TCustomEdit::SetReadOnly(bool Value) {
    if (Value == FReadOnly) return;
    FReadOnly = Value;
    // Without a window the field is enough, since CreateParams turns it into a style.
    if (FHandle) SendMessage(FHandle, EM_SETREADONLY, Value, 0);
}

void TCustomEdit::SetMaxLength(int Value) {
    if (Value == FMaxLength) return;
    FMaxLength = Value;
    if (FHandle) SendMessage(FHandle, EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

void TCustomEdit::SetAutoSize(bool Value) {
    TWinControl::SetAutoSize(Value);
    // Comes after the inherited call because AdjustHeight does nothing unless AutoSize is already
    // on.
    AdjustHeight();
}

void TCustomEdit::AdjustHeight() {
    if (!AutoSize()) return;
    // The screen's DC is used to measure the font, so the height can be found before the edit has
    // a window.
    HDC DC = GetDC(nullptr);
    HGDIOBJ Old = SelectObject(DC, ToObject(Font()->Handle()));
    TEXTMETRIC Tm;
    GetTextMetrics(DC, &Tm);
    // The font must be out of the DC before the DC is given back.
    SelectObject(DC, Old);
    ReleaseDC(nullptr, DC);
    int Border = FBorderStyle == bsNone ? 0 : Ctl3D() ? kEditClientEdge : 1;
    // Spacing and border count at top and bottom. A text height of 13 gives 19 with the client
    // edge, 17 with a flat border and 15 with none.
    SetHeight(static_cast<int>(Tm.tmHeight) + 2 * (kEditTextSpacing + Border));
}

// ---- text and selection

bool TCustomEdit::Modified() {
    // The window's flag also follows the user's typing, so the field counts only while there is no
    // window.
    return FHandle ? SendMessage(FHandle, EM_GETMODIFY, 0, 0) != 0 : FModified;
}

void TCustomEdit::SetModified(bool Value) {
    FModified = Value;
    if (FHandle) SendMessage(FHandle, EM_SETMODIFY, Value, 0);
}

int TCustomEdit::SelStart() {
    if (!FHandle) return FSelStart;
    DWORD Start = 0;
    // Only the start is asked for; the message accepts a null pointer for the end.
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), 0);
    return static_cast<int>(Start);
}

void TCustomEdit::SetSelStart(int Value) {
    // Both ends get the same position, so any selection collapses to a caret there.
    SendMessage(Handle(), EM_SETSEL, static_cast<WPARAM>(Value), Value);
}

int TCustomEdit::SelLength() {
    if (!FHandle) return FSelLength;
    DWORD Start = 0, End = 0;
    SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&Start), reinterpret_cast<LPARAM>(&End));
    return static_cast<int>(End - Start);
}

void TCustomEdit::SetSelLength(int Value) {
    int Start = SelStart();
    // Keeps the start and moves the end; the caret is then scrolled into view.
    SendMessage(Handle(), EM_SETSEL, static_cast<WPARAM>(Start), Start + Value);
    SendMessage(FHandle, EM_SCROLLCARET, 0, 0);
}

std::string TCustomEdit::SelText() {
    int Start = SelStart(), Length = SelLength();
    // The window's own text: a masked edit's Text may leave literals out.
    std::string Shown = TWinControl::GetText();
    // substr throws when the start is past the end of the string. A length that is too long is
    // simply cut short: from "abcdef", start 2 and length 3 give "cde".
    if (Start >= static_cast<int>(Shown.size())) return "";
    return Shown.substr(static_cast<size_t>(Start), static_cast<size_t>(Length));
}

void TCustomEdit::SetSelText(const std::string& Value) {
    // Without a selection the text is inserted at the caret. The zero means the replacement can't
    // be undone.
    SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomEdit::SelectAll() {
    // A start of 0 with an end of -1 selects all the text.
    SendMessage(Handle(), EM_SETSEL, 0, -1);
}

void TCustomEdit::Clear() {
    SetText("");
}

void TCustomEdit::ClearSelection() {
    SendMessage(Handle(), WM_CLEAR, 0, 0);
}

void TCustomEdit::CopyToClipboard() {
    SendMessage(Handle(), WM_COPY, 0, 0);
}

void TCustomEdit::CutToClipboard() {
    SendMessage(Handle(), WM_CUT, 0, 0);
}

void TCustomEdit::PasteFromClipboard() {
    SendMessage(Handle(), WM_PASTE, 0, 0);
}

void TCustomEdit::Undo() {
    SendMessage(Handle(), WM_UNDO, 0, 0);
}

bool TCustomEdit::CanUndo() {
    return FHandle && SendMessage(FHandle, EM_CANUNDO, 0, 0) != 0;
}

void TCustomEdit::ClearUndo() {
    if (FHandle) SendMessage(FHandle, EM_EMPTYUNDOBUFFER, 0, 0);
}

// ---- events and messages

void TCustomEdit::Change() {
    Changed();
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    // A click places the caret itself: only a focus from the keyboard selects everything.
    if (AutoSelect && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    TWinControl::DoEnter();
}

void TCustomEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CN_COMMAND:
        // The notification code is in the high word. Changes made while the window is being
        // created are setup, not edits, and raise no event.
        if (HIWORD(Message.WParam) == EN_CHANGE && !ControlState.Contains(csCreating)) Change();
        Message.Result = 0;
        return;
    case CM_TEXTCHANGED:
        // Without a window no EN_CHANGE comes: the change is reported here.
        if (!FHandle) Change();
        TWinControl::Dispatch(Message);
        return;
    case CM_FONTCHANGED:
        TWinControl::Dispatch(Message);
        // The last argument asks the window to redraw at once. The height follows, as it depends
        // on the font.
        if (FHandle) SendMessage(FHandle, WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
        AdjustHeight();
        return;
    case CM_CTL3DCHANGED:
        TWinControl::Dispatch(Message);
        // Only a single border looks different with Ctl3D, so other edits keep their window.
        if (FBorderStyle == bsSingle) {
            RecreateWnd();
            AdjustHeight();
        }
        return;
    default:
        TWinControl::Dispatch(Message);
    }
}
