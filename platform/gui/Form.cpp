// TCustomForm: a top-level window with a frame, its focus record, showing (modeless and modal) and
// closing.
#include "platform/gui/Forms.h"

#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Mdi.h"
#include "platform/win/Styles.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>

using namespace win;

namespace gui_detail {
// Every form alive, in the order made: the screen's list.
std::vector<TCustomForm*>& FormList() {
    static std::vector<TCustomForm*> List;
    return List;
}
} // namespace gui_detail

TCustomForm* GetParentForm(TControl* Control) {
    while (Control && Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TCustomForm*>(Control);
}

TCustomForm::TCustomForm(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    FVisible = false; // a form shows when asked to
    ControlStyle.Include(csAcceptsControls);
    FormState.Include(fsCreating);
    SetColor(clBtnFace);
    gui_detail::FormList().push_back(this);
}

TCustomForm::~TCustomForm() {
    if (!ComponentState().Contains(csDestroying)) {
        // Deleted without Free: the owned components still go while the form is whole.
        TScrollingWinControl::BeforeDestruction();
        DestroyComponents();
    }
    auto& L = gui_detail::FormList();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    if (Application && Application->FMainForm == this) Application->FMainForm = nullptr;
}

void TCustomForm::BeforeDestruction() {
    DoDestroy();
    TScrollingWinControl::BeforeDestruction();
    // What the form owns goes while the form is still whole: an owned component may hand the form
    // back what it took over (handlers, the window procedure), and the form hears of each removal.
    DestroyComponents();
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollingWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
}

TWinControl* TCustomForm::ActiveControl() const {
    // A control moved to another parent may have left this form meanwhile.
    return FActiveControl && ContainsControl(FActiveControl) ? FActiveControl : nullptr;
}

void TCustomForm::RecordActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    if (FActiveControl) RemoveFreeNotification(FActiveControl);
    FActiveControl = Control;
    if (Control) FreeNotification(Control);
}

void TCustomForm::Loaded() {
    TScrollingWinControl::Loaded();
    if (OldCreateOrder) Created();
}

void TCustomForm::Created() {
    if (!FormState.Contains(fsCreating)) return;
    FormState.Exclude(fsCreating);
    DoCreate();
}

void TCustomForm::DoCreate() {
    if (OnCreate) OnCreate(this);
}
void TCustomForm::DoShow() {
    if (OnShow) OnShow(this);
}
void TCustomForm::DoHide() {
    if (OnHide) OnHide(this);
}
void TCustomForm::DoClose(TCloseAction& Action) {
    if (OnClose) OnClose(this, Action);
}
void TCustomForm::DoDestroy() {
    if (OnDestroy) OnDestroy(this);
}
void TCustomForm::Activate() {
    if (OnActivate) OnActivate(this);
}
void TCustomForm::Deactivate() {
    if (OnDeactivate) OnDeactivate(this);
}

// ---- the frame

void TCustomForm::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    if (FParent) return;
    DWORD Style = WS_CLIPCHILDREN;
    DWORD Ex = Params.ExStyle; // the reading order's styles
    TBorderIcons Icons = FBorderIcons;
    switch (FBorderStyle) {
    case bsNone:
        Style |= WS_POPUP;
        Icons = {};
        break;
    case bsSingle:
        Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
        Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        Style |= WS_POPUP | WS_CAPTION;
        Ex |= WS_EX_DLGMODALFRAME;
        Icons.Exclude(biMinimize).Exclude(biMaximize);
        break;
    case bsToolWindow:
        Style |= WS_CAPTION;
        Ex |= WS_EX_TOOLWINDOW;
        Icons.Exclude(biMinimize).Exclude(biMaximize);
        break;
    case bsSizeToolWin:
        Style |= WS_CAPTION | WS_THICKFRAME;
        Ex |= WS_EX_TOOLWINDOW;
        Icons.Exclude(biMinimize).Exclude(biMaximize);
        break;
    }
    if (Icons.Contains(biSystemMenu)) {
        Style |= WS_SYSMENU;
        if (Icons.Contains(biMinimize)) Style |= WS_MINIMIZEBOX;
        if (Icons.Contains(biMaximize)) Style |= WS_MAXIMIZEBOX;
    }
    if (FFormStyle == fsStayOnTop) Ex |= WS_EX_TOPMOST;
    if (!FEnabled) Style |= WS_DISABLED;
    Params.Style = Style;
    Params.ExStyle = Ex;
    if (FFormStyle == fsMDIChild) {
        // A window inside the MDI form's client window, with a frame of its own.
        Params.Style = (Params.Style & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS;
        Params.ExStyle |= WS_EX_MDICHILD;
        Params.WndParent = MDIParentForm()->ClientHandle();
        return;
    }
    if (!Params.WndParent && Application) Params.WndParent = Application->Handle();
    // The window system chooses the place (cascading) or the size.
    if (Position == poDefault || Position == poDefaultPosOnly) Params.X = Params.Y = CW_USEDEFAULT;
    if (Position == poDefault || Position == poDefaultSizeOnly) Params.Width = Params.Height = CW_USEDEFAULT;
}

void TCustomForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    // The window system places the frame around the bounds it was given; the form's bounds are the
    // window's (an MDI child's in its client window).
    RECT R;
    GetWindowRect(FHandle, &R);
    if (GetWindowLong(FHandle, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(FHandle), reinterpret_cast<POINT*>(&R), 2);
    StoreBounds(TRect(R));
    if (FIcon) {
        SendMessage(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(FIcon));
        SendMessage(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(FIcon));
    }
    // Children aligned before the window existed took the whole bounds for the client area.
    Realign();
}

void TCustomForm::SetIcon(HICON Value) {
    if (Value == FIcon) return;
    FIcon = Value;
    if (!FHandle) return;
    SendMessage(FHandle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Value));
    SendMessage(FHandle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(Value));
}

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (Value == FBorderStyle) return;
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (Value == FBorderIcons) return;
    FBorderIcons = Value;
    RecreateWnd();
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (Value == FFormStyle) return;
    TFormStyle Old = FFormStyle;
    if (Value == fsMDIChild) MDIParentForm(); // refuses before anything changes
    FFormStyle = Value;
    // Into or out of MDI the window is another kind of window: it is made again.
    if (Old == fsMDIChild || Old == fsMDIForm || Value == fsMDIChild || Value == fsMDIForm) {
        RecreateWnd();
        return;
    }
    if (FHandle)
        SetWindowPos(FHandle, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (Value == FWindowState) return;
    FWindowState = Value;
    if (FHandle && Showing())
        ShowWindow(FHandle, Value == wsMinimized   ? SW_MINIMIZE
                            : Value == wsMaximized ? SW_SHOWMAXIMIZED
                                                   : SW_RESTORE);
}

void TCustomForm::SetClientWidth(int Value) {
    HandleNeeded();
    // The frame is measured as the window's size less its client size: a window no bigger than
    // its frame has no client area to measure by, so it first gets the size asked for.
    if (ClientWidth() <= 0) SetWidth(Value);
    TControl::SetClientWidth(Value);
}

void TCustomForm::SetClientHeight(int Value) {
    HandleNeeded();
    // The frame is measured as the window's size less its client size: a window no bigger than
    // its frame has no client area to measure by, so it first gets the size asked for.
    if (ClientHeight() <= 0) SetHeight(Value);
    TControl::SetClientHeight(Value);
}

// ---- focus

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (Control == FActiveControl) return;
    if (Control && (!ContainsControl(Control) || Control == this))
        throw EInvalidOperation("Invalid property value");
    if (Control && FHandle && Showing() && GetActiveWindow() == FHandle) {
        Control->SetFocus();
        return;
    }
    // Not active: the control takes the focus when the form next does.
    RecordActiveControl(Control);
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    if (ComponentState().Contains(csDestroying) || (Control && !ContainsControl(Control))) return false;
    // CM_EXIT or CM_ENTER handlers may have moved the focus on: the latest move has the last word.
    if (!TWinControl::SetFocusedControl(Control) || FFocusedChild != Control) return false;
    RecordActiveControl(Control == this ? nullptr : Control);
    return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    if (Removing && FFocusedChild && Control->ContainsControl(FFocusedChild))
        FFocusedChild = Control->Parent();
    if (FActiveControl && Control->ContainsControl(FActiveControl)) {
        RecordActiveControl(nullptr);
        // The window keeps the keyboard; the form takes it back so no removed control holds it.
        if (FHandle && GetFocus() && TWinControl::FindControl(GetFocus()) &&
            Control->ContainsControl(TWinControl::FindControl(GetFocus())))
            win::SetFocus(FHandle);
    }
}

void TCustomForm::FocusFirst() {
    TWinControl* C = ActiveControl();
    if (!C || !C->CanFocus()) C = FindNextControl(nullptr, true, true, false);
    if (C && C->CanFocus())
        C->SetFocus();
    else
        win::SetFocus(FHandle);
}

// ---- showing

void TCustomForm::PlaceOnShow() {
    TRect Area;
    switch (Position) {
    case poScreenCenter:
        Area = CentreArea();
        break;
    case poDesktopCenter:
        Area = Rect(0, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
        break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
        TCustomForm* Center = Position == poOwnerFormCenter ? dynamic_cast<TCustomForm*>(Owner()) : nullptr;
        if (!Center && Application) Center = Application->MainForm();
        if (!Center || Center == this) {
            Area = CentreArea();
            break;
        }
        Area = Center->BoundsRect();
        break;
    }
    default:
        return;
    }
    if (FFormStyle == fsMDIChild) {
        // An MDI child is centred in its client window.
        RECT C;
        win::GetClientRect(GetParent(FHandle), &C);
        Area = C;
    }
    SetBounds(Area.Left + (Area.Width() - FWidth) / 2, Area.Top + (Area.Height() - FHeight) / 2, FWidth,
              FHeight);
    // Placed once: a window made again, or shown again, stays where the user has put it since.
    Position = poDesigned;
}

void TCustomForm::ShowingChanged() {
    if (!FHandle) return;
    if (Showing()) {
        Created();
        PlaceOnShow();
        DoShow();
        FormState.Include(fsShowing);
        ShowWindow(FHandle, FWindowState == wsMinimized   ? SW_SHOWMINIMIZED
                            : FWindowState == wsMaximized ? SW_SHOWMAXIMIZED
                                                          : SW_SHOWNORMAL);
        FormState.Exclude(fsShowing);
        if (FWindowState != wsMinimized) {
            if (FFormStyle == fsMDIChild)
                SendMessage(GetParent(FHandle), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(FHandle), 0);
            else
                SetActiveWindow(FHandle);
            FocusFirst();
        }
    } else {
        DoHide();
        if (FFocusedChild) RecordActiveControl(FFocusedChild);
        ShowWindow(FHandle, SW_HIDE);
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    HandleNeeded();
    BringToFront();
}

int TCustomForm::ShowModal() {
    if (FVisible || !FEnabled || FormState.Contains(fsModal) || FParent || !Application)
        throw EInvalidOperation("Cannot make a visible window modal");
    if (GetCapture()) SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    FormState.Include(fsModal);
    HWND ActiveBefore = GetActiveWindow();
    HandleNeeded();
    // Every other enabled top-level window is off while the form is up and comes back after.
    std::vector<HWND> Disabled;
    EnumWindows([&](HWND H) {
        if (H != FHandle && IsWindowVisible(H) && IsWindowEnabled(H)) Disabled.push_back(H);
        return TRUE;
    });
    for (HWND H : Disabled)
        EnableWindow(H, FALSE);
    FModalResult = mrNone;
    auto Restore = [&] {
        for (HWND H : Disabled)
            if (IsWindow(H)) EnableWindow(H, TRUE);
        FormState.Exclude(fsModal);
    };
    try {
        Show();
        while (FModalResult == mrNone) {
            Application->HandleMessage();
            if (Application->Terminated())
                FModalResult = mrCancel;
            else if (FModalResult != mrNone)
                CloseModal();
        }
        Hide();
    } catch (...) {
        Restore();
        throw;
    }
    Restore();
    if (ActiveBefore && IsWindow(ActiveBefore)) SetActiveWindow(ActiveBefore);
    return FModalResult;
}

void TCustomForm::CloseModal() {
    TCloseAction Action = caNone;
    if (CloseQuery()) {
        Action = caHide;
        DoClose(Action);
    }
    if (Action == caNone)
        FModalResult = mrNone;
    else if (Action == caFree)
        Release();
}

bool TCustomForm::CloseQuery() {
    bool CanClose = true;
    if (OnCloseQuery) OnCloseQuery(this, CanClose);
    return CanClose;
}

void TCustomForm::Close() {
    if (FormState.Contains(fsModal)) {
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction Action = caHide;
    DoClose(Action);
    if (Action == caNone) return;
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (Action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TCustomForm::Release() {
    PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case CM_SHOWINGCHANGED:
        ShowingChanged();
        return;
    case CM_RELEASE:
        Free();
        return;
    case WM_CLOSE:
        Close();
        return;
    case WM_QUERYENDSESSION:
        // A form may keep the session from ending, as it may keep itself from closing.
        Message.Result = CloseQuery() ? 1 : 0;
        return;
    case WM_SYSCOMMAND:
        // The main form's minimise minimises the application; the form's WindowState stays.
        if ((Message.WParam & 0xFFF0) == SC_MINIMIZE && Application && Application->MainForm() == this) {
            Application->Minimize();
            return;
        }
        TWinControl::Dispatch(Message);
        return;
    case WM_ACTIVATE: {
        TScrollingWinControl::Dispatch(Message);
        bool Now = LOWORD(Message.WParam) != WA_INACTIVE;
        if (Now == FActive) return;
        FActive = Now;
        if (Now)
            Activate();
        else
            Deactivate();
        return;
    }
    case WM_MDIACTIVATE:
        TScrollingWinControl::Dispatch(Message);
        if (FFormStyle == fsMDIChild) SetMDIActive(reinterpret_cast<HWND>(Message.LParam) == FHandle);
        return;
    case WM_SETFOCUS:
        // The form passes the keyboard on to its active control.
        if (TWinControl* C = ActiveControl(); C && C->CanFocus()) {
            win::SetFocus(C->Handle());
            return;
        }
        TScrollingWinControl::Dispatch(Message);
        return;
    case WM_SIZE:
        TScrollingWinControl::Dispatch(Message);
        if (!FParent && FHandle)
            FWindowState = IsIconic(FHandle) ? wsMinimized : IsZoomed(FHandle) ? wsMaximized : wsNormal;
        return;
    default:
        TScrollingWinControl::Dispatch(Message);
    }
}
