/*
 * Gives a memo and a rich edit caret positions counted from 1 and events that report them.
 * Messages go to the base control first; Dispatch then raises the events from the caret and
 * selection as they stand afterwards. Setting a line or column works through edit-control
 * messages, which count from 0, and ends in the same events.
 */
#include "rz/controls/RzMemo.h"

#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/NativeEdit.h"
#include "platform/gui/Screen.h"

using namespace win;

namespace {

// The static initializer runs once, so the first control constructed registers all three classes
// and later calls do nothing.
void RegisterMemoFraming() {
    static const bool Done = [] {
        RegisterFramedClass<TRzMemo>();
        RegisterFramedClass<TRzRichEdit>();
        RegisterFramedClass<TRzHotKeyEdit>();
        return true;
    }();
    (void)Done;
}

} // namespace

// ---- caret tracking

template <class Base> int TRzCaretTracking<Base>::GetLine() {
    return this->HandleAllocated() ? this->CaretPos().Y + 1 : 1;
}

template <class Base> int TRzCaretTracking<Base>::GetColumn() {
    return this->HandleAllocated() ? this->CaretPos().X + 1 : 1;
}

template <class Base> void TRzCaretTracking<Base>::SetLine(int Value) {
    LRESULT Start = this->Perform(EM_LINEINDEX, static_cast<WPARAM>(Value - 1), 0);
    // Beyond the last line the caret goes to the end of the text, on the last line.
    if (Start < 0) Start = static_cast<LRESULT>(this->Text().size());
    this->Perform(EM_SETSEL, static_cast<WPARAM>(Start), Start);
    if (GetLine() != Value) return;
    const LRESULT First = this->Perform(EM_GETFIRSTVISIBLELINE, 0, 0);
    this->Perform(EM_LINESCROLL, 0, Value - First - 1);
    LineColChange();
}

template <class Base> void TRzCaretTracking<Base>::SetColumn(int Value) {
    const LRESULT LineStart = this->Perform(EM_LINEINDEX, static_cast<WPARAM>(GetLine() - 1), 0);
    const LRESULT Length = this->Perform(EM_LINELENGTH, static_cast<WPARAM>(LineStart), 0);
    // Length + 1 is the place behind the last character. On a line of 5 characters starting at 40,
    // column 6 puts the caret at 45 and column 7 is ignored.
    if (Value < 1 || Value > Length + 1) return;
    const LRESULT At = LineStart + Value - 1;
    this->Perform(EM_SETSEL, static_cast<WPARAM>(At), At);
    LineColChange();
}

template <class Base> void TRzCaretTracking<Base>::JumpTo(int Line, int Column) {
    SetLine(Line);
    if (GetLine() == Line) SetColumn(Column);
}

template <class Base> void TRzCaretTracking<Base>::LineColChange() {
    if (OnLineColChange) OnLineColChange(this, GetLine(), GetColumn());
    ClipboardChange();
}

template <class Base> void TRzCaretTracking<Base>::ClipboardChange() {
    if (OnClipboardChange) OnClipboardChange(this, this->SelLength() > 0, Clipboard()->HasFormat(CF_TEXT));
}

template <class Base> void TRzCaretTracking<Base>::KeyPress(char& Key) {
    if (TabOnEnter && Key == '\r') {
        Key = 0;
        // Posted, not sent, so that Tab passes through the message loop, where it moves the focus
        // on.
        PostMessage(this->Handle(), WM_KEYDOWN, VK_TAB, 0);
        return;
    }
    TRzFramed<Base>::KeyPress(Key);
}

template <class Base>
bool TRzCaretTracking<Base>::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    TRzFramed<Base>::DoMouseWheel(Shift, WheelDelta, MousePos);
    // The wheel scrolls one line a notch; Ctrl switches to the system's wheel setting.
    const int Lines = Shift.Contains(ssCtrl) && Mouse ? Mouse->WheelScrollLines() : 1;
    this->Perform(EM_LINESCROLL, 0, WheelDelta < 0 ? Lines : -Lines);
    return true;
}

template <class Base> void TRzCaretTracking<Base>::Dispatch(TMessage& Message) {
    TRzFramed<Base>::Dispatch(Message);
    // The message just handled may have destroyed the window, or come before there was one.
    if (!this->HandleAllocated()) return;
    switch (Message.Msg) {
    case WM_CREATE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case CM_TEXTCHANGED:
        LineColChange();
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        ClipboardChange();
        break;
    default:
        break;
    }
}

// The member templates are defined in this source file, so another Base needs its own
// instantiation here.
template class TRzCaretTracking<TMemo>;
template class TRzCaretTracking<TRichEdit>;

// ---- the three controls

TRzMemo::TRzMemo(TComponent* AOwner) : TRzCaretTracking<TMemo>(AOwner) {
    RegisterMemoFraming();
}

TRzRichEdit::TRzRichEdit(TComponent* AOwner) : TRzCaretTracking<TRichEdit>(AOwner) {
    RegisterMemoFraming();
}

void TRzRichEdit::SelectionChange() {
    TRzCaretTracking<TRichEdit>::SelectionChange();
    ClipboardChange();
}

void TRzRichEdit::EnabledChanged(TMessage&) {
    if (!Enabled() && Parent())
        if (TCustomForm* Form = GetParentForm(this)) Form->DefocusControl(this, false);
    if (HandleAllocated() && !ComponentState().Contains(csDesigning)) {
        // EnableWindow clears WS_DISABLED again. Setting the style bit directly blocks input
        // without sending the control WM_ENABLE.
        if (Enabled())
            EnableWindow(Handle(), TRUE);
        else
            SetWindowLong(Handle(), GWL_STYLE, GetWindowLong(Handle(), GWL_STYLE) | WS_DISABLED);
    }
}

TRzHotKeyEdit::TRzHotKeyEdit(TComponent* AOwner) : TRzFramed<THotKey>(AOwner) {
    RegisterMemoFraming();
    SetHeight(kCreatedHeight);
}
