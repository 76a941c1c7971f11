// THotKey: the combination is taken from key-down messages, so that Alt and F10 reach it too.
#include "platform/gui/HotKey.h"

#include "platform/gdi/Draw.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/win/Keys.h"

using namespace win;

namespace {
// The room left of the text.
constexpr int kHotKeyIndent = 2;

// Letters and digits have virtual-key codes equal to their ASCII characters, so the code itself is
// the name. Function keys are counted from VK_F1, so VK_F1 + 4 gives "F5", up to F24. A key
// without a name here shows its number, such as "#186".
std::string KeyName(WORD Key) {
    if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F1 + 23) return "F" + std::to_string(Key - VK_F1 + 1);
    switch (Key) {
    case VK_BACK:
        return "BkSp";
    case VK_TAB:
        return "Tab";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Esc";
    case VK_SPACE:
        return "Space";
    case VK_PRIOR:
        return "PgUp";
    case VK_NEXT:
        return "PgDn";
    case VK_END:
        return "End";
    case VK_HOME:
        return "Home";
    case VK_LEFT:
        return "Left";
    case VK_UP:
        return "Up";
    case VK_RIGHT:
        return "Right";
    case VK_DOWN:
        return "Down";
    case VK_INSERT:
        return "Ins";
    case VK_DELETE:
        return "Del";
    default:
        return "#" + std::to_string(Key);
    }
}

// Builds a table index from bits: Shift 1, Ctrl 2, Alt 4. Shift with Alt gives 5, hcShiftAlt. The
// enum is ordered differently (hcAlt is 3, but its index here is 4), so the index cannot simply be
// cast.
THKInvalidKey Combination(bool Shift, bool Ctrl, bool Alt) {
    static const THKInvalidKey Table[8] = {hcNone, hcShift,    hcCtrl,    hcShiftCtrl,
                                           hcAlt,  hcShiftAlt, hcCtrlAlt, hcShiftCtrlAlt};
    return Table[(Shift ? 1 : 0) | (Ctrl ? 2 : 0) | (Alt ? 4 : 0)];
}
} // namespace

TCustomHotKey::TCustomHotKey(TComponent* AOwner) : TCustomControl(AOwner) {
    FWidth = 121;
    FHeight = 25;
    SetTabStop(true);
    SetParentColor(false);
}

void TCustomHotKey::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.ExStyle |= WS_EX_CLIENTEDGE;
}

// OnChange fires for a change from code as well as from the keyboard, but not when the value stays
// the same. InvalidKeys is not applied here, only in KeyDown.
void TCustomHotKey::SetHotKey(WORD Value) {
    if (Value == FHotKey) return;
    FHotKey = Value;
    Invalidate();
    if (OnChange) OnChange(this);
}

// Modifier flags without a key in the low byte count as no key. 0x6041 holds kHotKeyCtrl,
// kHotKeyShift and 0x41, and reads "Ctrl+Shift+A".
std::string TCustomHotKey::HotKeyText() const {
    WORD Key = FHotKey & 0xFF;
    if (Key == 0) return "None";
    std::string S;
    if (FHotKey & kHotKeyCtrl) S += "Ctrl+";
    if (FHotKey & kHotKeyShift) S += "Shift+";
    if (FHotKey & kHotKeyAlt) S += "Alt+";
    return S + KeyName(Key);
}

void TCustomHotKey::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // The base class ran first and may have set Key to 0 to mark it as used. A modifier pressed
    // alone is not a combination yet, so the field waits for the key that follows.
    if (Key == 0 || Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU) return;
    bool S = Shift.Contains(ssShift), C = Shift.Contains(ssCtrl), A = Shift.Contains(ssAlt);
    // Backspace, Delete or Space alone clear the field.
    if (!S && !C && !A && (Key == VK_BACK || Key == VK_DELETE || Key == VK_SPACE)) {
        SetHotKey(0);
        Key = 0;
        return;
    }
    // A forbidden combination has its modifiers replaced, not extended. With the default settings
    // both A and Shift+A become Alt+A, stored as 0x8041.
    if (FInvalidKeys.Contains(Combination(S, C, A))) {
        S = FModifiers.Contains(hkShift);
        C = FModifiers.Contains(hkCtrl);
        A = FModifiers.Contains(hkAlt);
    }
    SetHotKey(static_cast<WORD>((Key & 0xFF) | (S ? kHotKeyShift : 0) | (C ? kHotKeyCtrl : 0) |
                                (A ? kHotKeyAlt : 0)));
    // Marks the key as used.
    Key = 0;
}

void TCustomHotKey::KeyPress(char& Key) {
    TCustomControl::KeyPress(Key);
    // The characters of a combination are not text, nor accelerators of other controls.
    Key = 0;
}

void TCustomHotKey::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    C->SetFont(Font());
    RECT R = ClientRect();
    R.left += kHotKeyIndent;
    gui_detail::CanvasDrawText(C, HotKeyText(), R, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

void TCustomHotKey::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_GETDLGCODE) {
        // Claims arrows and characters from dialog navigation so that they arrive here as keys.
        // DLGC_WANTTAB is not among the flags, so Tab is not claimed.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        return;
    }
    if (Message.Msg == WM_SETFOCUS || Message.Msg == WM_KILLFOCUS) Invalidate();
    TCustomControl::Dispatch(Message);
}
