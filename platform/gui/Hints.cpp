// The hint window: a bordered, top-most, never-active popup that shows one hint text.
#include "platform/gui/Hints.h"

#include "platform/gui/ControlsInternal.h"
#include "platform/gui/Forms.h"

#include "platform/win/Geometry.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

using namespace win;

namespace {
// The space between the border and the text.
constexpr int kHintTextMargin = 2;
constexpr UINT kHintTextFlags = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
} // namespace

THintWindowClass HintWindowClass = HintWindowClassOf<THintWindow>();

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(clInfoBk);
    Font()->SetColor(clInfoText);
    // Nothing shows until a hint does.
    FVisible = false;
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = WS_POPUP | WS_BORDER;
    // The pointer passes through it to the control the hint is about.
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
    Params.WindowClass.style |= CS_SAVEBITS;
    // It goes away with the application's forms when the application is minimised.
    if (!Params.WndParent && Application) Params.WndParent = Application->Handle();
}

void THintWindow::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    C->Font()->Assign(Font());
    RECT T = Rect(R.Left + kHintTextMargin, R.Top + kHintTextMargin, R.Right - kHintTextMargin,
                  R.Bottom - kHintTextMargin);
    gui_detail::CanvasDrawText(C, Caption(), T, kHintTextFlags);
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void*) {
    RECT R{0, 0, MaxWidth, 0};
    HDC DC = GetDC(nullptr);
    TCanvas* C = Canvas();
    static_cast<TControlCanvas*>(C)->FreeHandle();
    C->SetHandle(DC);
    C->Font()->Assign(Font());
    gui_detail::CanvasDrawText(C, AHint, R, kHintTextFlags | DT_CALCRECT);
    C->SetHandle(nullptr);
    ReleaseDC(nullptr, DC);
    // The text's margins on both sides and the one-pixel border around them.
    const int Frame = 2 * (kHintTextMargin + 1);
    return Rect(0, 0, R.right + Frame, R.bottom + Frame);
}

void THintWindow::ActivateHint(TRect R, const std::string& AHint) {
    SetCaption(AHint);
    // Kept on the work area of the monitor it would show on.
    MONITORINFO Info;
    RECT Wanted = R;
    GetMonitorInfo(MonitorFromRect(&Wanted, MONITOR_DEFAULTTONEAREST), &Info);
    const RECT& Work = Info.rcWork;
    int DX = 0, DY = 0;
    if (R.Right > Work.right) DX = Work.right - R.Right;
    if (R.Left + DX < Work.left) DX = Work.left - R.Left;
    if (R.Bottom > Work.bottom) DY = Work.bottom - R.Bottom;
    if (R.Top + DY < Work.top) DY = Work.top - R.Top;
    R = Rect(R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY);
    SetBoundsRect(R);
    SetWindowPos(Handle(), HWND_TOPMOST, R.Left, R.Top, R.Width(), R.Height(),
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    SetVisible(true);
    Invalidate();
    Update();
}

void THintWindow::ReleaseHandle() {
    SetVisible(false);
}
