// Notifications that a native child window sends to its parent go back to the child's control as
// CN_* messages, so that a control handles its own window's notifications however deep it sits; key
// messages are offered to the focused control as CN_* before they are dispatched.
#include "platform/gui/Controls.h"
#include "platform/gui/ControlsInternal.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"

#include <unordered_map>

using namespace win;

namespace {

// The control of the child window that a notification names; null when it names none of ours.
TWinControl* NotifyingChild(TWinControl* Parent, const TMessage& M) {
    HWND Child = nullptr;
    switch (M.Msg) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // lParam 0: a menu, an accelerator or the window's own scroll bar, not a child.
        Child = reinterpret_cast<HWND>(M.LParam);
        break;
    case WM_NOTIFY:
        if (M.LParam) Child = reinterpret_cast<const NMHDR*>(M.LParam)->hwndFrom;
        break;
    case WM_DRAWITEM: {
        auto* D = reinterpret_cast<const DRAWITEMSTRUCT*>(M.LParam);
        // Menu items are drawn for the menu's owner itself.
        if (D && D->CtlType != ODT_MENU) Child = D->hwndItem;
        break;
    }
    case WM_DELETEITEM: {
        auto* D = reinterpret_cast<const DELETEITEMSTRUCT*>(M.LParam);
        if (D) Child = D->hwndItem;
        break;
    }
    case WM_MEASUREITEM: {
        auto* MI = reinterpret_cast<const MEASUREITEMSTRUCT*>(M.LParam);
        if (!MI || MI->CtlType == ODT_MENU) return nullptr;
        for (int I = 0; I < Parent->ControlCount(); ++I) {
            TControl* C = Parent->Controls(I);
            if (!C->IsWindowed()) continue;
            HWND H = static_cast<TWinControl*>(C)->WindowHandle();
            if (H && static_cast<UINT>(GetWindowLong(H, GWL_ID)) == MI->CtlID)
                return static_cast<TWinControl*>(C);
        }
        return nullptr;
    }
    default:
        return nullptr;
    }
    if (!Child) return nullptr;
    TWinControl* C = TWinControl::FindControl(Child);
    // A window that reports itself (a control that is its own parent's only window) is not reflected.
    return C == Parent ? nullptr : C;
}

// One brush per colour for the default colour answers: the answer must stay valid after the call.
HBRUSH ColorBrush(TColor Color) {
    static std::unordered_map<COLORREF, HBRUSH> Brushes;
    auto Rgb = static_cast<COLORREF>(ColorToRGB(Color));
    auto It = Brushes.find(Rgb);
    if (It != Brushes.end()) return It->second;
    HBRUSH B = CreateSolidBrush(Rgb);
    Brushes.emplace(Rgb, B);
    return B;
}

bool IsKeyMessage(UINT Msg) {
    return Msg == WM_KEYDOWN || Msg == WM_SYSKEYDOWN || Msg == WM_KEYUP || Msg == WM_CHAR ||
           Msg == WM_SYSCHAR;
}

} // namespace

namespace gui_detail {

bool ReflectNotification(TWinControl* Parent, TMessage& Message) {
    TWinControl* Child = NotifyingChild(Parent, Message);
    if (!Child) return false;
    Message.Result = Child->Perform(CN_BASE + Message.Msg, Message.WParam, Message.LParam);
    return true;
}

bool DefaultReflectedHandler(TWinControl* Control, TMessage& Message) {
    switch (Message.Msg) {
    case CN_CTLCOLORMSGBOX:
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORBTN:
    case CN_CTLCOLORDLG:
    case CN_CTLCOLORSCROLLBAR:
    case CN_CTLCOLORSTATIC: {
        // The control's font colour on its own colour.
        HDC DC = reinterpret_cast<HDC>(Message.WParam);
        SetTextColor(DC, static_cast<COLORREF>(ColorToRGB(Control->Font()->Color())));
        SetBkColor(DC, static_cast<COLORREF>(ColorToRGB(Control->Color())));
        Message.Result = reinterpret_cast<LRESULT>(ColorBrush(Control->Color()));
        return true;
    }
    case CN_KEYDOWN:
    case CN_KEYUP:
    case CN_CHAR:
    case CN_SYSKEYDOWN:
    case CN_SYSCHAR:
        // Not used here: the key goes on to the window.
        Message.Result = 0;
        return true;
    case CN_COMMAND:
    case CN_NOTIFY:
    case CN_DRAWITEM:
    case CN_MEASUREITEM:
    case CN_DELETEITEM:
    case CN_HSCROLL:
    case CN_VSCROLL:
        // Notifications nobody handled end here: a native procedure does not know these numbers.
        Message.Result = 0;
        return true;
    default:
        return false;
    }
}

bool PreprocessKeyMessage(const MSG& Msg) {
    if (!IsKeyMessage(Msg.message)) return false;
    // A native window inside a control (the edit part of a combo box) is the control's.
    HWND H = Msg.hwnd;
    TWinControl* Target = TWinControl::FindControl(H);
    while (!Target && H && (GetWindowLong(H, GWL_STYLE) & WS_CHILD)) {
        H = GetParent(H);
        Target = TWinControl::FindControl(H);
    }
    if (!Target) return false;
    return Target->Perform(CN_BASE + Msg.message, Msg.wParam, Msg.lParam) != 0;
}

} // namespace gui_detail
