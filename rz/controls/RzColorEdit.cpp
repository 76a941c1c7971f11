/*
 * Draws a colour well in an edit's frame and runs the pop-up picker that changes its colour. A
 * left press or Alt+Down goes from Dispatch into the inherited drop-down code, and DropDown then
 * builds a picker in a temporary panel, loads it with the control's settings and waits in Popup.
 * Only an accepted choice is copied back and reported through Change. FPanel and FPicker point
 * into that temporary panel, so they are set just before Popup and cleared however it ends.
 * PaintWell redraws the whole client area from the selected colour and the focus or dropped state.
 */
#include "rz/controls/RzColorEdit.h"

#include "rz/controls/RzPopupPanel.h"

#include <memory>

#include "platform/gdi/Draw.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"

using namespace win;

namespace {

// Pixels left free on each side of the swatch: in a client area of 100 by 20 it spans 2,2 to
// 98,18.
constexpr int kWellInset = 2;

} // namespace

TRzColorEdit::TRzColorEdit(TComponent* AOwner) : TRzCustomEdit(AOwner) {
    SetDropButtonVisible(true);
    ControlStyle.Exclude(csDoubleClicks);
    SetParentColor(false);
}

void TRzColorEdit::SetSelectedColor(TColor Value) {
    if (FSelectedColor == Value) return;
    FSelectedColor = Value;
    Invalidate();
}

void TRzColorEdit::SetCustomColors(TRzCustomColors* Value) {
    FCustomColors = Value;
    // The object is not owned here; the free notification lets Notification clear the pointer when
    // it is destroyed.
    if (Value) Value->FreeNotification(this);
}

void TRzColorEdit::Notification(TComponent* AComponent, TOperation Operation) {
    TRzCustomEdit::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FCustomColors) FCustomColors = nullptr;
}

void TRzColorEdit::DropDown() {
    // The handler runs before the picker is built, so captions, colours and options it changes
    // still reach this pop-up.
    if (OnDropDown) OnDropDown(this);
    DisplayColorPicker();
}

void TRzColorEdit::DisplayColorPicker() {
    TCustomForm* Form = GetParentForm(this);
    if (!Form) return;
    std::unique_ptr<TRzPopupPanel> Panel(new TRzPopupPanel(this));
    Panel->SetParent(Form);
    Panel->Font()->SetName(Font()->Name());
    // The panel owns the picker, and the panel lives until the function returns, so the picker can
    // still be read after Popup.
    auto* Picker = new TRzColorPicker(Panel.get());
    Picker->SetNoColorCaption(NoColorCaption);
    Picker->SetShowNoColor(ShowNoColor);
    Picker->SetCustomColorCaption(CustomColorCaption);
    Picker->SetDefaultColorCaption(DefaultColorCaption);
    Picker->SetShowCustomColor(ShowCustomColor);
    Picker->SetShowDefaultColor(ShowDefaultColor);
    Picker->SetShowSystemColors(ShowSystemColors);
    Picker->ShowColorHints = ShowColorHints;
    Picker->SetCustomColor(CustomColor);
    Picker->SetDefaultColor(DefaultColor);
    Picker->SetSelectedColor(FSelectedColor);
    Picker->SetCustomColors(FCustomColors);
    Picker->ColorDlgOptions = ColorDlgOptions;
    if ((FrameVisible() && !UseThemes() && FrameStyle() == fsFlat) || FrameStyle() == fsFlatBold) {
        Picker->SetBorderOuter(fsFlat);
        Picker->SetFlatColor(FrameColor());
    }
    Picker->SetParent(Panel.get());
    // The size is read only after the settings and parent are in place, so the panel matches the
    // configured picker.
    Panel->SetBounds(0, 0, Picker->Width(), Picker->Height());
    TRzPopupPanel* P = Panel.get();
    // The lambda takes the raw pointer because the panel outlives the picker that holds the
    // lambda.
    Picker->OnClick = [P](TObject*) { P->Close(P); };
    // The press that dropped the picker captured the mouse; the pop-up needs it free.
    if (MouseCapture()) SetMouseCapture(false);
    FPanel = P;
    FPicker = Picker;
    bool Accepted = false;
    try {
        Accepted = P->Popup(this);
    } catch (...) {
        // Unwinding destroys the panel, so both pointers must be cleared before the exception
        // leaves.
        FPanel = nullptr;
        FPicker = nullptr;
        throw;
    }
    FPanel = nullptr;
    FPicker = nullptr;
    // A dismissed picker leaves the colours untouched and raises no Change.
    if (!Accepted) return;
    SetSelectedColor(Picker->SelectedColor());
    CustomColor = Picker->CustomColor();
    SetCustomColors(Picker->CustomColors());
    // Raised for every accepted choice, even when the same colour was picked again and
    // SetSelectedColor returned early.
    Change();
}

void TRzColorEdit::PaintWell(HDC DC) {
    TCanvas C;
    C.SetHandle(DC);
    const TRect Client = ClientRect();
    RECT R = TRect(Client.Left + kWellInset, Client.Top + kWellInset, Client.Right - kWellInset,
                   Client.Bottom - kWellInset);
    const bool Lit = Focused() || DroppedDown();
    C.Brush()->SetColor(Color());
    C.FillRect(Client);
    if (FSelectedColor == clNone) {
        const TColor Hatch = Lit ? clBtnShadow : clBtnFace;
        C.Pen()->SetColor(Hatch);
        C.Brush()->SetColor(Hatch);
        C.Brush()->SetStyle(bsBDiagonal);
        C.Rectangle(R.left, R.top, R.right, R.bottom);
        // The hatch style must not stay on the brush for later fills.
        C.Brush()->SetStyle(bsSolid);
    } else {
        // BF_ADJUST shrinks R to the inside of the edge, so the fill and the focus rectangle below
        // do not cover it.
        DrawEdge(DC, &R, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST | BF_FLAT);
        C.Brush()->SetColor(FSelectedColor);
        C.FillRect(R);
    }
    if (Lit) C.DrawFocusRect(R);
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    C.SetHandle(nullptr);
}

void TRzColorEdit::Dispatch(TMessage& Message) {
    const UINT Msg = Message.Msg;
    if (Msg >= WM_KEYFIRST && Msg <= WM_KEYLAST) {
        // Only Alt+Down is heard: it drops the picker.
        const bool AltDown = Msg == WM_SYSKEYDOWN && Message.WParam == VK_DOWN &&
                             (GetKeyState(VK_MENU) & 0x8000) && !(GetKeyState(VK_SHIFT) & 0x8000) &&
                             !(GetKeyState(VK_CONTROL) & 0x8000);
        if (AltDown) TRzCustomEdit::Dispatch(Message);
        return;
    }
    switch (Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The whole control is the drop button.
        if (!Focused()) SetFocus();
        HideCaret(Handle());
        DoDropDown();
        if (MouseCapture()) SetMouseCapture(false);
        return;
    case WM_RBUTTONDOWN:
        return;
    case WM_SETCURSOR:
        win::SetCursor(LoadCursor(0, IDC_ARROW));
        Message.Result = 1;
        return;
    case WM_PAINT: {
        PAINTSTRUCT PS{};
        // A DC passed in WParam is drawn on directly; BeginPaint and EndPaint are paired only when
        // there is none.
        HDC DC = Message.WParam ? reinterpret_cast<HDC>(Message.WParam) : BeginPaint(Handle(), &PS);
        PaintWell(DC);
        if (!Message.WParam) EndPaint(Handle(), &PS);
        Message.Result = 0;
        return;
    }
    case CM_ENTER:
        TRzCustomEdit::Dispatch(Message);
        HideCaret(Handle());
        Invalidate();
        return;
    case CM_EXIT:
        TRzCustomEdit::Dispatch(Message);
        // PaintWell draws the dropped state like the focused one, so losing focus to the picker
        // needs no repaint.
        if (!DroppedDown()) Invalidate();
        return;
    default:
        TRzCustomEdit::Dispatch(Message);
    }
}
