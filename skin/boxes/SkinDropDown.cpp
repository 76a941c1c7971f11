/*
 * Gives drop-down windows their style, position, visibility and fade. An owner picks a corner with
 * DropDownOrigin and passes it to Show, which sets the layered style, the starting opacity and the
 * bounds before the window appears. After that a timer calls FadeStep until the target opacity is
 * reached or the window is found hidden. FWindow is a plain pointer that is not freed here.
 */
#include "skin/boxes/SkinDropDown.h"

#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "skin/model/SPUtils.h"

#include <algorithm>

void DropDownCreateParams(TCreateParams& Params) {
    Params.Style = win::WS_POPUP | win::WS_CLIPSIBLINGS;
    Params.ExStyle = win::WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= win::CS_SAVEBITS;
    if (CheckWXP()) Params.WindowClass.style |= win::CS_DROPSHADOW;
}

TPoint DropDownOrigin(const TPoint& Anchor, int OwnerHeight, const TPoint& Size, const TRect& Work) {
    int X = Anchor.X;
    int Y = Anchor.Y + OwnerHeight;
    // With a work area bottom of 1000, an anchor at 900, an owner 20 high and a list 200 high, 920
    // + 200 passes the bottom, so Y becomes 700.
    if (Y + Size.Y > Work.Bottom) Y = Anchor.Y - Size.Y;
    // The outer max wins, so a drop-down larger than the work area keeps its left and top edges
    // visible and overflows right and down.
    X = std::max(Work.Left, std::min(X, Work.Right - Size.X));
    Y = std::max(Work.Top, std::min(Y, Work.Bottom - Size.Y));
    return {X, Y};
}

TspDropDownWindow::TspDropDownWindow(TWinControl* Window)
    : FWindow(Window), FFade(std::make_unique<TTimer>(nullptr)) {
    FFade->SetEnabled(false);
    FFade->SetInterval(kPopupFadeStepMs);
    FFade->SetOnTimer([this](TObject*) { FadeStep(); });
}

TspDropDownWindow::~TspDropDownWindow() {
    FFade->SetEnabled(false);
}

bool TspDropDownWindow::Fading() const {
    return FFade->Enabled();
}

void TspDropDownWindow::ApplyOpacity(std::uint8_t Value) {
    FOpacity = Value;
    if (FWindow->HandleAllocated())
        win::SetLayeredWindowAttributes(FWindow->Handle(), 0, Value, win::LWA_ALPHA);
}

void TspDropDownWindow::Show(const TPoint& Origin) {
    // The handle must exist before its style is read. The layered bit has to be in place before
    // ApplyOpacity, because Windows accepts layer attributes only for a layered window.
    FWindow->HandleNeeded();
    const win::HWND W = FWindow->Handle();
    const auto Ex = win::GetWindowLong(W, win::GWL_EXSTYLE);
    if (AlphaBlendOn && !FLayered)
        win::SetWindowLong(W, win::GWL_EXSTYLE, Ex | win::WS_EX_LAYERED);
    else if (!AlphaBlendOn && FLayered)
        win::SetWindowLong(W, win::GWL_EXSTYLE, Ex & ~win::WS_EX_LAYERED);
    FLayered = AlphaBlendOn;
    FFade->SetEnabled(false);
    if (AlphaBlendOn && FRecorded != AlphaBlendTarget) {
        // An animated opening is recorded at nothing, so every opening fades in again.
        FRecorded = AlphaBlendAnimation ? 0 : AlphaBlendTarget;
        ApplyOpacity(FRecorded);
    }
    FWindow->SetBounds(Origin.X, Origin.Y, FWindow->Width(), FWindow->Height());
    FWindow->SetVisible(true);
    win::SetWindowPos(W, win::HWND_TOP, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOACTIVATE);
    if (AlphaBlendOn && AlphaBlendAnimation && FOpacity < AlphaBlendTarget) FFade->SetEnabled(true);
}

void TspDropDownWindow::FadeStep() {
    // The window may have closed meanwhile: a hidden one stops fading.
    if (!FWindow->Visible() || !FLayered) {
        FFade->SetEnabled(false);
        return;
    }
    // The sum is formed as int, so 250 + 10 is capped at the target instead of wrapping in eight
    // bits. From 0 to 200 the fade takes 20 steps.
    ApplyOpacity(static_cast<std::uint8_t>(std::min<int>(FOpacity + kPopupFadeStep, AlphaBlendTarget)));
    if (FOpacity >= AlphaBlendTarget) FFade->SetEnabled(false);
}

void TspDropDownWindow::Hide() {
    FFade->SetEnabled(false);
    if (FWindow->HandleAllocated())
        win::SetWindowPos(FWindow->Handle(), nullptr, 0, 0, 0, 0,
                          win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER |
                              win::SWP_NOACTIVATE);
    FWindow->SetVisible(false);
}
