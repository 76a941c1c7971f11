/*
 * Implements the text box under the skinned edits and its number-field variant, mainly by sorting
 * window messages before the masked edit sees them. Dispatch drops editing messages while the
 * field is read-only, sends Enter and Escape to the form, and redraws a transparent edit after
 * messages that can alter its look. Transparency relies on several parts together: the window
 * style, Invalidate, the background erase and the colour reply. The context menu is rebuilt at
 * each request and kept in one pointer until a later message, the next request or the destructor
 * deletes it.
 */
#include "skin/boxes/SkinInnerEdit.h"

#include "skin/boxes/SkinEditMenu.h"

#include "platform/core/DateTime.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinScreen.h"

namespace {

constexpr int kLeftMargin = 2;
constexpr int kRightMargin = 0;
constexpr char kCtrlC = 3;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;
constexpr char kEscape = 27;

} // namespace

TspCustomEdit::TspCustomEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    ControlStyle.Include(csOpaque);
}

// The menu's callbacks capture this edit, so the menu must not outlive it.
TspCustomEdit::~TspCustomEdit() {
    delete FSysPopupMenu;
}

void TspCustomEdit::SetEditTransparent(bool Value) {
    FEditTransparent = Value;
    // The transparent style is applied in CreateParams only, so an existing window has to be made
    // again to take it on.
    RecreateWnd();
}

void TspCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    Params.Style &= ~win::WS_BORDER;
    Params.ExStyle &= ~win::WS_EX_CLIENTEDGE;
    if (FEditTransparent) Params.ExStyle |= win::WS_EX_TRANSPARENT;
    // The window stays a single-line edit: its formatting rectangle works without the multi-line
    // style here, and a single line is what the field holds (a paste ends at the first line break).
    if (PasswordChar() != 0) Params.Style |= win::ES_PASSWORD;
}

void TspCustomEdit::Invalidate() {
    if (!FEditTransparent || !Parent() || !HandleAllocated()) {
        TCustomMaskEdit::Invalidate();
        return;
    }
    // The parent first repaints what lies under the text, and the edit's own erase lays that down
    // again under its text: drawn without it, the text lands on the last one and thickens each time.
    TRect R = BoundsRect();
    // BoundsRect is in the parent's client coordinates, which is what invalidating the parent's
    // window needs.
    win::RECT WR{R.Left, R.Top, R.Right, R.Bottom};
    win::InvalidateRect(Parent()->Handle(), &WR, true);
    // The frame flag includes the non-client area, so anything drawn around the text is repainted
    // with it.
    win::RedrawWindow(Handle(), nullptr, nullptr, win::RDW_FRAME | win::RDW_INVALIDATE | win::RDW_ERASE);
}

void TspCustomEdit::Change() {
    TCustomMaskEdit::Change();
    InvalidateIfTransparent();
}

// ---- the context menu ------------------------------------------------------------------------------

void TspCustomEdit::CreateSysPopupMenu() {
    // Clearing the pointer straight after the delete keeps it from dangling while the state is
    // gathered and the new menu is built.
    delete FSysPopupMenu;
    FSysPopupMenu = nullptr;
    TspEditMenuState S;
    S.CanUndo = CanUndo();
    // Without a window both ends stay 0, which reads as no selection and leaves Cut, Copy and
    // Delete disabled.
    win::DWORD Start = 0, End = 0;
    if (HandleAllocated())
        SendMessage(Handle(), win::EM_GETSEL, reinterpret_cast<win::WPARAM>(&Start),
                    reinterpret_cast<win::LPARAM>(&End));
    S.SelStart = static_cast<int>(Start);
    S.SelEnd = static_cast<int>(End);
    S.TextLength = static_cast<int>(Text().size());
    S.ReadOnly = ReadOnly();
    S.ClipboardHasText = !Clipboard()->AsText().empty();
    FSysPopupMenu =
        CreateEditMenu(this, S,
                       {[this](TObject* O) { DoUndo(O); }, [this](TObject* O) { DoCut(O); },
                        [this](TObject* O) { DoCopy(O); }, [this](TObject* O) { DoPaste(O); },
                        [this](TObject* O) { DoDelete(O); }, [this](TObject* O) { DoSelectAll(O); }});
}

void TspCustomEdit::ContextMenu(TMessage& Message) {
    // A menu assigned to the edit takes precedence and is left to the base class; the skinned one
    // is built only when there is none.
    if (PopupMenu) {
        TCustomMaskEdit::Dispatch(Message);
        return;
    }
    CreateSysPopupMenu();
    const TPoint Request(win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam));
    FSysPopupPoint = EditMenuPoint(this, Request);
    FSysPopupMenu->Popup2(this, FSysPopupPoint.X, FSysPopupPoint.Y);
    Message.Result = 1;
}

void TspCustomEdit::DoUndo(TObject*) {
    Undo();
}
void TspCustomEdit::DoCut(TObject*) {
    CutToClipboard();
}
void TspCustomEdit::DoCopy(TObject*) {
    CopyToClipboard();
}
void TspCustomEdit::DoPaste(TObject*) {
    PasteFromClipboard();
}
void TspCustomEdit::DoDelete(TObject*) {
    ClearSelection();
}
void TspCustomEdit::DoSelectAll(TObject*) {
    SelectAll();
}

// ---- messages --------------------------------------------------------------------------------------

void TspCustomEdit::Dispatch(TMessage& Message) {
    // A case that returns has settled its message; one that breaks out goes on to the base class
    // at the end. Where the base class is called inside a case, the work after it relies on the
    // message having taken effect.
    switch (Message.Msg) {
    case win::WM_SETFONT:
        // The font goes in first because an edit control may work out its margins anew when its
        // font changes, which would undo values set earlier.
        TCustomMaskEdit::Dispatch(Message);
        if (HandleAllocated())
            SendMessage(Handle(), win::EM_SETMARGINS, win::EC_LEFTMARGIN | win::EC_RIGHTMARGIN,
                        win::MAKELPARAM(kLeftMargin, kRightMargin));
        return;
    case win::WM_CHAR: {
        const auto Ch = static_cast<char>(Message.WParam);
        if (Ch == kEscape || Ch == kEnter) {
            // The handler gets a copy, so changing Key there does not stop the form from receiving
            // the original code. Characters 13 and 27 have the same values as the virtual keys for
            // Enter and Escape, so WParam can be passed on as a dialog key unchanged.
            char Key = Ch;
            if (OnKeyPress) OnKeyPress(this, Key);
            if (TCustomForm* Form = GetParentForm(this))
                Form->Perform(win::CM_DIALOGKEY, Message.WParam, Message.LParam);
            return;
        }
        // A read-only field still copies from the keyboard.
        if (ReadOnly() && Ch != kCtrlC) return;
        TCustomMaskEdit::Dispatch(Message);
        return;
    }
    case win::CM_WANTSPECIALKEY:
        // Enter and Escape go to the form as characters (above), not a second time as keys.
        if (Message.WParam == win::VK_RETURN || Message.WParam == win::VK_ESCAPE) {
            Message.Result = 1;
            return;
        }
        break;
    case win::WM_KEYDOWN:
        // Delete arrives as a key and produces no character, so the read-only test under WM_CHAR
        // would not catch it.
        if (Message.WParam == win::VK_DELETE && ReadOnly()) return;
        TCustomMaskEdit::Dispatch(Message);
        InvalidateIfTransparent();
        return;
    case win::WM_CUT:
    case win::WM_PASTE:
    case win::WM_CLEAR:
    case win::WM_UNDO:
        // These messages can arrive without a keystroke, from a menu command for instance, so
        // read-only has to be checked here as well.
        if (ReadOnly()) return;
        TCustomMaskEdit::Dispatch(Message);
        InvalidateIfTransparent();
        return;
    case win::WM_SETTEXT:
    case win::WM_MOVE:
    case win::WM_KILLFOCUS:
        TCustomMaskEdit::Dispatch(Message);
        InvalidateIfTransparent();
        return;
    case win::WM_SETFOCUS:
        TCustomMaskEdit::Dispatch(Message);
        InvalidateIfTransparent();
        // Selecting comes after the base class has handled the focus change, so the selection is
        // the last thing applied.
        if (AutoSelect) SelectAll();
        return;
    case win::WM_LBUTTONDOWN:
        TCustomMaskEdit::Dispatch(Message);
        // Remembers a possible drag selection: moves redraw the transparent edit only while the
        // button is held, not each time the pointer passes over.
        FLeftButtonDown = true;
        InvalidateIfTransparent();
        return;
    case win::WM_MOUSEMOVE:
        TCustomMaskEdit::Dispatch(Message);
        if (FLeftButtonDown) InvalidateIfTransparent();
        return;
    case win::WM_LBUTTONUP:
        TCustomMaskEdit::Dispatch(Message);
        FLeftButtonDown = false;
        return;
    case win::WM_ERASEBKGND:
        if (FEditTransparent) {
            // A child window here is not see-through: the edit itself lays down what lies under it.
            if (Parent() && Message.WParam) {
                TCanvas C;
                C.SetHandle(reinterpret_cast<win::HDC>(Message.WParam));
                GetParentImage(this, &C);
                // The device context belongs to the message, so the canvas lets go of it before it
                // is destroyed.
                C.SetHandle(nullptr);
            }
            // Reports the background as erased, so that no default fill covers the parent's image.
            Message.Result = 1;
            return;
        }
        break;
    // Windows asks with the static variant when the edit is disabled or read-only, so both need
    // the same answer. The null brush and transparent text mode keep the background laid down by
    // the erase step visible behind the text.
    case win::CN_CTLCOLOREDIT:
    case win::CN_CTLCOLORSTATIC:
        if (FEditTransparent) {
            auto DC = reinterpret_cast<win::HDC>(Message.WParam);
            win::SetBkMode(DC, win::TRANSPARENT);
            win::SetTextColor(DC, ColorToRGB(Font()->Color()));
            Message.Result = reinterpret_cast<win::LRESULT>(win::GetStockObject(win::NULL_BRUSH));
            return;
        }
        break;
    case win::WM_CONTEXTMENU:
        ContextMenu(Message);
        return;
    case WM_AFTERDISPATCH:
        // The commands run from a click on an item of this menu, so deleting it inside them would
        // destroy the item during its own call. Waiting for this message avoids that.
        delete FSysPopupMenu;
        FSysPopupMenu = nullptr;
        return;
    case win::CM_CANCELMODE:
        TCustomMaskEdit::Dispatch(Message);
        if (OnCancelMode) OnCancelMode(reinterpret_cast<TControl*>(Message.LParam));
        return;
    default:
        break;
    }
    TCustomMaskEdit::Dispatch(Message);
}

// ---- the number field ------------------------------------------------------------------------------

TspSkinNumEdit::TspSkinNumEdit(TComponent* AOwner) : TspCustomEdit(AOwner) {}

// The tests run in order: allowed set, lock, then duplicates. With Float on, a dot as separator
// and the text "1.5", a second dot is refused and "7" is accepted. When locked, codes 22, 24 and
// 26 (Ctrl+V, Ctrl+X and Ctrl+Z) are refused, while Ctrl+C, code 3, still passes.
bool IsValidNumberChar(char Key, const std::string& Text, bool Float, bool Locked) {
    const char Separator = DecimalSeparator;
    const bool InSet = Key == '-' || (Key >= '0' && Key <= '9') || (Float && Key == Separator);
    // Where char is signed, characters above 127 are negative and would pass the "below 32" test
    // as control codes; the cast prevents that.
    const auto Code = static_cast<unsigned char>(Key);
    bool Valid = InSet || (Code < 32 && Key != kEnter);
    if (Locked && Valid && (Code >= 32 || Key == kBackspace || Key == 22 || Key == 24 || Key == 26))
        Valid = false;
    if (Valid && Float && Key == Separator && Text.find(Separator) != std::string::npos) Valid = false;
    if (Valid && Key == '-' && Text.find('-') != std::string::npos) Valid = false;
    return Valid;
}

bool TspSkinNumEdit::IsValidChar(char Key) {
    // With the editor off nothing changes the text.
    return IsValidNumberChar(Key, Text(), Float, !EditorEnabled);
}

void TspSkinNumEdit::KeyPress(char& Key) {
    if (!IsValidChar(Key)) {
        // Zero marks the character as consumed. The inherited handling is then skipped, so a
        // refused character goes no further than the beep.
        Key = 0;
        win::MessageBeep(0);
    }
    if (Key != 0) TspCustomEdit::KeyPress(Key);
}

// The arrows only raise the step events and skip the inherited handling. EditorEnabled is not
// consulted, so stepping works while typing is off.
void TspSkinNumEdit::KeyDown(win::WORD& Key, TShiftState Shift) {
    if (Key == win::VK_UP) {
        if (OnUpClick) OnUpClick(this);
        return;
    }
    if (Key == win::VK_DOWN) {
        if (OnDownClick) OnDownClick(this);
        return;
    }
    TspCustomEdit::KeyDown(Key, Shift);
}

void TspSkinNumEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    // Only the sign of the movement counts: one message gives one step, whether the delta is 120
    // or 240.
    case win::WM_MOUSEWHEEL:
        // Away from the user steps up, as every other control scrolls.
        if (win::GET_WHEEL_DELTA_WPARAM(Message.WParam) > 0) {
            if (OnUpClick) OnUpClick(this);
        } else if (OnDownClick) {
            OnDownClick(this);
        }
        Message.Result = 1;
        return;
    case win::WM_PASTE:
    case win::WM_CUT:
    case win::WM_UNDO:
        // Paste, cut and undo can arrive as messages with no character for KeyPress to refuse, so
        // the lock is applied here too.
        if (!EditorEnabled) return;
        break;
    case win::CM_MOUSEENTER:
        TspCustomEdit::Dispatch(Message);
        // A parent can also receive this notice on behalf of a child control, named in LParam;
        // zero means the pointer entered this control itself.
        if (OnMouseEnter && Message.LParam == 0) OnMouseEnter(this);
        return;
    case win::CM_MOUSELEAVE:
        TspCustomEdit::Dispatch(Message);
        if (OnMouseLeave && Message.LParam == 0) OnMouseLeave(this);
        return;
    default:
        break;
    }
    TspCustomEdit::Dispatch(Message);
}
