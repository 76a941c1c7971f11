// TButton: a push button that clicks on a mouse release, on Space, on its accelerator key, and as the
// form's default or cancel button on Enter or Escape.
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Keys.h"

using namespace win;

TButtonControl::TButtonControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetTabStop(true);
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
    SetColor(clBtnFace);
}

void TButton::SetDefault(bool Value) {
    FDefault = Value;
    if (TCustomForm* F = GetParentForm(this)) FActive = Value && !F->ActiveControl();
    Invalidate();
}

void TButton::Click() {
    if (TCustomForm* F = GetParentForm(this); F && ModalResult != 0) F->SetModalResult(ModalResult);
    TButtonControl::Click();
}

void TButton::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_FOCUSCHANGED: {
        auto* Focused = reinterpret_cast<TWinControl*>(Message.LParam);
        bool Now = Focused == this || (FDefault && !dynamic_cast<TButtonControl*>(Focused));
        if (Now != FActive) {
            FActive = Now;
            Invalidate();
        }
        return;
    }
    case CM_DIALOGKEY:
        if (((Message.WParam == VK_RETURN && FActive) || (Message.WParam == VK_ESCAPE && Cancel)) &&
            CanFocus()) {
            Click();
            Message.Result = 1;
            return;
        }
        return;
    case CM_DIALOGCHAR:
        // Its accelerator ("&x") clicks it from anywhere on the form.
        if (gui_detail::IsAccel(Message.WParam, Caption()) && CanFocus()) {
            Click();
            Message.Result = 1;
        }
        return;
    case WM_GETDLGCODE:
        // Enter on a focused button is the button's: no form-wide key then.
        Message.Result = 0;
        return;
    case WM_CHAR:
        if (Message.WParam == ' ') {
            Click();
            return;
        }
        break;
    default:
        break;
    }
    TButtonControl::Dispatch(Message);
}

void TButton::Paint() {
    TRect R = ClientRect();
    if (FActive) {
        Canvas()->Brush()->SetColor(clBlack);
        Canvas()->FrameRect(R);
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
    RECT B = R;
    DrawFrameControl(Canvas()->Handle(), &B, DFC_BUTTON, DFCS_BUTTONPUSH | (FEnabled ? 0 : DFCS_INACTIVE));
    Canvas()->Font()->SetColor(FEnabled ? Font()->Color() : clGrayText);
    gui_detail::CanvasDrawText(Canvas(), Caption(), B, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
