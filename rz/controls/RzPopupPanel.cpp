/*
 * Shows a panel's child controls in a borderless window beside a given control and waits until the
 * user is done. TRzPopupPanel::Popup creates a TRzPopup, whose ShowAt borrows the children, places
 * the window and runs its own message loop. PostClose ends that loop through a posted message, and
 * Restore hides the window and hands the children back. Popup returns true only when the closing
 * went through Accept; Escape or a click elsewhere counts as dismissal.
 */
#include "rz/controls/RzPopupPanel.h"

#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "platform/win/Windows.h"
#include "rz/base/RzThemeSrv.h"

#include <algorithm>

using namespace win;

namespace {

constexpr int kPopupBorderWidth = 2;

// Presses on non-client areas count too, so clicking the title bar of the form also closes the
// pop-up.
bool IsButtonPress(UINT Msg) {
    switch (Msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

// The control's rectangle on the screen, windowed or not.
TRect ScreenRectOf(TControl* Control) {
    if (auto* W = dynamic_cast<TWinControl*>(Control); W && W->HandleAllocated()) {
        RECT R{};
        GetWindowRect(W->Handle(), &R);
        return R;
    }
    // A control without a window handle is placed through its parent's client area; without a
    // parent its own bounds are taken as they are.
    const TRect B = Control->BoundsRect();
    if (!Control->Parent()) return B;
    const TPoint TL = Control->Parent()->ClientToScreen(B.TopLeft());
    return TRect(TL.X, TL.Y, TL.X + B.Width(), TL.Y + B.Height());
}

} // namespace

// ---- TRzCustomPopup

TRzCustomPopup::TRzCustomPopup(TComponent* AOwner) : TRzCustomPanel(AOwner) {
    SetBorderWidth(kPopupBorderWidth);
    SetBorderOuter(fsPopup);
    SetFlatColorAdjustment(0);
    SetVisible(false);
}

void TRzCustomPopup::AdjustClientRect(TRect& Rect) {
    TRzCustomPanel::AdjustClientRect(Rect);
    FixClientRect(Rect, false);
}

void TRzCustomPopup::Paint() {
    // The themed path paints one element over the whole surface, so the caption, grid and OnPaint
    // of the base panel are skipped.
    if (!ThemeServices()->ThemesEnabled()) return TRzCustomPanel::Paint();
    const RECT R = TRect(0, 0, Width(), Height());
    ThemeServices()->DrawElement(Canvas()->Handle(),
                                 ThemeServices()->GetElementDetails(tsThumbBtnHorzPressed), R);
}

// ---- TRzPopupPanel

TRzPopupPanel::TRzPopupPanel(TComponent* AOwner) : TRzCustomPopup(AOwner) {
    ControlStyle.Include(csAcceptsControls);
    SetAutoSize(true);
    SetColor(clBtnFace);
    SetParentColor(false);
    SetBounds(Left(), Top(), kCreatedSize, kCreatedSize);
}

TRzPopupPanel::~TRzPopupPanel() = default;

void TRzPopupPanel::DoPopup() {
    if (OnPopup) OnPopup(this);
}

void TRzPopupPanel::DoClose() {
    if (OnClose) OnClose(this);
}

bool TRzPopupPanel::Popup(TControl* Control) {
    // FPopup is set for as long as the loop runs, so a nested call, even from an OnClose handler,
    // returns false at once.
    if (FPopup) return false;
    FControl = Control;
    const HWND FocusedWindow = GetFocus();
    bool Accepted = false;
    auto Finish = [&] {
        // Whatever ended the loop (a close message, a lost focus, an exception), the pop-up window
        // and its object go now.
        FPopup.reset();
        // The old focus comes back only while this thread still has an active window and the
        // earlier one still exists.
        if (GetActiveWindow() && FocusedWindow && IsWindow(FocusedWindow)) ::win::SetFocus(FocusedWindow);
        FControl = nullptr;
    };
    try {
        // The event fires before anything is measured, so a handler can still fill or resize the
        // content.
        DoPopup();
        HandleNeeded();
        // The window is recreated while FPopup is still empty; otherwise DestroyWnd would post a
        // close to the new pop-up.
        RecreateWnd();
        HandleNeeded();
        FPopup = std::make_unique<TRzPopup>(this);
        Accepted = FPopup->ShowAt(Control, PopupAlignment);
        DoClose();
    } catch (...) {
        Finish();
        throw;
    }
    Finish();
    return Accepted;
}

void TRzPopupPanel::Close(TObject*) {
    if (FPopup) FPopup->Accept();
}

void TRzPopupPanel::DestroyWnd() {
    // Losing the content's window during a pop-up ends the loop as a dismissal.
    if (FPopup) FPopup->PostClose();
    TRzCustomPopup::DestroyWnd();
}

// ---- TRzPopup

TRzPopup::TRzPopup(TRzPopupPanel* Content) : TRzCustomPopup(Content), FContent(Content) {
    if (TCustomForm* Form = GetParentForm(Content)) ParentWindow = Form->Handle();
    SetColor(Content->Color());
    Font()->Assign(Content->Font());
    Hint = Content->Hint;
    SetShowHint(Content->ShowHint());
    SetCtl3D(false);
}

void TRzPopup::CreateParams(TCreateParams& Params) {
    TRzCustomPopup::CreateParams(Params);
    // A WS_POPUP window has an owner instead of a parent, so it is not clipped to the form and
    // stays above it. The tool window style keeps it off the taskbar.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WndParent = ParentWindow;
}

bool TRzPopup::ShowAt(TControl* Control, TAlignment Alignment) {
    const TRect C = ScreenRectOf(Control);
    HandleNeeded();
    // SetParent takes the child out of the list being walked, so the loop runs backwards to keep
    // the remaining indexes valid.
    for (int I = FContent->ControlCount() - 1; I >= 0; --I)
        FContent->Controls(I)->SetParent(this);
    FRestored = false;
    FKeyboardControl = nullptr;
    // The first enabled and visible windowed child receives the keystrokes, although the focus
    // itself goes to the content panel.
    for (int I = 0; I < ControlCount() && !FKeyboardControl; ++I) {
        auto* W = dynamic_cast<TWinControl*>(Controls(I));
        if (W && W->Enabled() && W->Visible()) FKeyboardControl = W;
    }
    ::win::SetFocus(FContent->Handle());

    const int W = FContent->Width(), H = FContent->Height();
    // For a control from 100 to 180 and a width of 120, X is 100 when left-aligned, 60 when
    // right-aligned and 80 when centred.
    int X = Alignment == taLeftJustify    ? C.Left
            : Alignment == taRightJustify ? C.Right - W
                                          : (C.Left + C.Right - W) / 2;
    int Y = C.Bottom;
    MONITORINFO Info{};
    Info.cbSize = sizeof Info;
    GetMonitorInfo(MonitorFromPoint(POINT{X, Y}, MONITOR_DEFAULTTONEAREST), &Info);
    const TRect Work = Info.rcWork;
    if (X + W > Work.Right) X = Work.Right - W;
    // Where there is no room below, the pop-up flips above the control: with a work area ending at
    // 800, a control from 680 to 700 and a height of 200, Y becomes 480.
    if (Y + H > Work.Bottom) Y = C.Top - H;
    // These limits come last, so a pop-up larger than the work area keeps its top left corner
    // visible.
    X = std::max(X, Work.Left);
    Y = std::max(Y, Work.Top);
    SetBounds(X, Y, W, H);
    SetWindowPos(Handle(), HWND_TOP, X, Y, W, H, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    // Dismissal is assumed, and Accept alone clears it.
    FDismissed = true;
    RunLoop();
    return !FDismissed;
}

void TRzPopup::Accept() {
    FDismissed = false;
    PostClose();
}

void TRzPopup::PostClose() {
    // Posting rather than sending lets the handler that asked for the close finish before the
    // window goes.
    if (HandleAllocated()) PostMessage(Handle(), WM_RZPOPUPCLOSE, 0, 0);
}

bool TRzPopup::Inside(HWND Window) {
    const HWND Self = Handle();
    // For a pop-up window GetParent gives the owner, so a window owned from inside this one also
    // counts as inside.
    for (HWND W = Window; W; W = GetParent(W))
        if (W == Self) return true;
    return false;
}

void TRzPopup::RunLoop() {
    FEnded = false;
    try {
        while (!FEnded) {
            if (Application && Application->Terminated()) {
                Restore();
                PostClose();
                break;
            }
            MSG Msg{};
            // The message is only looked at first, so one that ends the loop can stay in the queue
            // for the loop outside.
            if (!PeekMessage(&Msg, nullptr, 0, 0, PM_NOREMOVE)) {
                WaitMessage();
                continue;
            }
            if ((Msg.message == WM_RZPOPUPCLOSE && Msg.hwnd == Handle()) || Msg.message == WM_KILLFOCUS) {
                Restore();
                break;
            }
            // The application ending: its quit stays queued for its own loop, which this one must not
            // swallow, or the application would never end.
            if (Msg.message == WM_QUIT || Msg.message == WM_ACTIVATEAPP || Msg.message == CM_DEACTIVATE) {
                Restore();
                PostClose();
                break;
            }
            if (IsButtonPress(Msg.message) && !Inside(Msg.hwnd)) {
                // A click elsewhere only closes the pop-up; it is not delivered.
                PeekMessage(&Msg, nullptr, Msg.message, Msg.message, PM_REMOVE);
                Restore();
                PostClose();
                break;
            }
            PeekMessage(&Msg, nullptr, Msg.message, Msg.message, PM_REMOVE);
            if (Msg.message >= WM_KEYFIRST && Msg.message <= WM_KEYLAST) {
                // Keys go to the pop-up's window instead of the focused one, so that Dispatch can
                // watch for Escape and forward them.
                SendMessage(Handle(), Msg.message, Msg.wParam, Msg.lParam);
            } else {
                TranslateMessage(&Msg);
                DispatchMessage(&Msg);
            }
        }
    } catch (...) {
        Restore();
        throw;
    }
}

void TRzPopup::Restore() {
    // Several paths may ask for this, and only the first call after ShowAt does the work.
    if (FRestored) return;
    FRestored = true;
    // The window is hidden before the children leave, so it is never seen emptying.
    if (HandleAllocated())
        SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetVisible(false);
    for (int I = ControlCount() - 1; I >= 0; --I)
        Controls(I)->SetParent(FContent);
    ParentWindow = nullptr;
}

void TRzPopup::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
        // The click still reaches the control under it, but the form keeps its activation.
        Message.Result = MA_NOACTIVATE;
        return;
    case WM_NCACTIVATE:
        Message.Result = 0;
        return;
    case WM_SYSCOMMAND:
        PostClose();
        return;
    case WM_RZPOPUPCLOSE:
        // RunLoop stops on this message before dispatching it, so the flag serves a close
        // delivered by another loop, such as that of a dialog opened from the pop-up.
        FEnded = true;
        return;
    default:
        break;
    }
    if (Message.Msg >= WM_KEYFIRST && Message.Msg <= WM_KEYLAST) {
        // Escape posts the close without touching FDismissed, and the key is still forwarded
        // below.
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_ESCAPE) PostClose();
        if (FKeyboardControl && FKeyboardControl->HandleAllocated())
            Message.Result =
                SendMessage(FKeyboardControl->Handle(), Message.Msg, Message.WParam, Message.LParam);
        else
            TRzCustomPopup::Dispatch(Message);
        return;
    }
    TRzCustomPopup::Dispatch(Message);
}
