/*
 * Captures what lies beneath a control, shows picture glows in their own layered windows and
 * measures monitors. A capture moves the canvas's origin so that the parent, and then each
 * overlapping windowless sibling below the control, paints itself in its own coordinates straight
 * onto the target. One background painter, shared by the whole program, may take over the parent's
 * part. A glow manager owns at most one window, built afresh by each show and destroyed by hiding.
 */
#include "skin/model/SPUtilsControls.h"

#include "platform/core/Text.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpEffectText.h"

#include <memory>
#include <utility>

using namespace win;

namespace {

// The function-local static is built on first use, so a painter can be registered during start-up
// whatever the initialisation order. While nothing is registered it tests false.
TspParentBackgroundPainter& BackgroundPainter() {
    static TspParentBackgroundPainter Painter;
    return Painter;
}

// Keeps a control in the painting-a-copy state for a scope, also when painting throws.
class TPaintCopy {
public:
    explicit TPaintCopy(TControl* C) : FControl(C) { FControl->ControlState.Include(csPaintCopy); }
    ~TPaintCopy() { FControl->ControlState.Exclude(csPaintCopy); }
    TPaintCopy(const TPaintCopy&) = delete;
    TPaintCopy& operator=(const TPaintCopy&) = delete;

private:
    TControl* FControl;
};

// An MDI form's visible background belongs to its MDICLIENT child window, so the erase message
// goes there instead of to the form. Any other parent is first offered to the registered painter;
// if that declines, the parent erases its background and, unless it is a form, also paints its own
// content.
void PaintParentBackground(TWinControl* Parent, HDC DC) {
    auto* Form = dynamic_cast<TCustomForm*>(Parent);
    if (Form && Form->FormStyle() == fsMDIForm) {
        for (HWND W = GetWindow(Parent->Handle(), GW_CHILD); W; W = GetWindow(W, GW_HWNDNEXT)) {
            // Longer class names are cut to 15 characters, which still cannot match the nine of
            // MDICLIENT.
            char Name[16] = {};
            GetClassName(W, Name, sizeof(Name));
            if (CompareText(Name, MDICLIENT) == 0) {
                SendMessage(W, WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
                break;
            }
        }
        return;
    }
    if (BackgroundPainter() && BackgroundPainter()(Parent, DC)) return;
    Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
    if (!Form) Parent->PaintWindowTo(DC);
}

} // namespace

// Replaces the previous painter; an empty function restores the default painting.
void SetParentBackgroundPainter(TspParentBackgroundPainter Painter) {
    BackgroundPainter() = std::move(Painter);
}

void GetParentImageRect(TControl* Control, const TRect& R, TCanvas* DestCanvas) {
    if (!Control || !Control->Parent() || !DestCanvas) return;
    TWinControl* Parent = Control->Parent();
    HDC DC = DestCanvas->Handle();
    // Lasts until the function returns, so the parent stays marked while the siblings paint too.
    TPaintCopy ParentCopy(Parent);
    const int DX = Control->Left() + R.Left, DY = Control->Top() + R.Top;
    {
        int Saved = SaveDC(DC);
        POINT Old;
        // Maps the parent's point (DX, DY) to the canvas origin. With the control at (40, 30) and
        // R starting at (5, 0), the parent's (45, 30) lands on (0, 0).
        SetWindowOrgEx(DC, DX, DY, &Old);
        TRect Client = Parent->ClientRect();
        // Clip coordinates are logical, so this must follow the origin change to mean the parent's
        // client area.
        IntersectClipRect(DC, 0, 0, Client.Width(), Client.Height());
        try {
            PaintParentBackground(Parent, DC);
        } catch (...) {
            // Restoring the saved state undoes both origin and clip, so the caller's canvas is
            // unchanged even when painting throws.
            RestoreDC(DC, Saved);
            throw;
        }
        RestoreDC(DC, Saved);
    }
    const TRect Own = Control->BoundsRect();
    for (int I = 0; I < Parent->ControlCount(); ++I) {
        TControl* Child = Parent->Controls(I);
        // Children are drawn in index order, so those after the control lie above it and must not
        // appear in its background.
        if (Child == Control) break;
        if (Child->IsWindowed() || !Child->Visible()) continue;
        const TRect Cb = Child->BoundsRect();
        // Rectangles that merely share an edge do not overlap: a sibling starting at Own.Right is
        // skipped.
        if (Cb.Left >= Own.Right || Own.Left >= Cb.Right || Cb.Top >= Own.Bottom || Own.Top >= Cb.Bottom)
            continue;
        TPaintCopy ChildCopy(Child);
        int Saved = SaveDC(DC);
        POINT Old;
        // Shifts the origin into the sibling's coordinates: with DX 45 and the sibling's Left 30,
        // its column 15 falls on canvas column 0.
        SetWindowOrgEx(DC, DX - Child->Left(), DY - Child->Top(), &Old);
        IntersectClipRect(DC, 0, 0, Child->Width(), Child->Height());
        try {
            Child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        } catch (...) {
            RestoreDC(DC, Saved);
            throw;
        }
        RestoreDC(DC, Saved);
    }
}

void GetParentImage(TControl* Control, TCanvas* DestCanvas) {
    // Only the left and top of the rectangle are read, so zeros mean the control's own corner, not
    // an empty area.
    GetParentImageRect(Control, TRect(0, 0, 0, 0), DestCanvas);
}

void GetScreenImage(int X, int Y, TBitmap* Bitmap) {
    if (!Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return;
    HDC Screen = GetDC(nullptr);
    BitBlt(Bitmap->Canvas()->Handle(), 0, 0, Bitmap->Width(), Bitmap->Height(), Screen, X, Y, SRCCOPY);
    ReleaseDC(nullptr, Screen);
}

// ---- glow layer windows ----------------------------------------------------------------------------

TspLayerWindow::TspLayerWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

void TspLayerWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // Assigned rather than combined, which drops the child-window style the base class may have
    // set.
    Params.Style = WS_POPUP;
    Params.ExStyle = WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= CS_SAVEBITS;
}

void TspLayerWindow::Dispatch(TMessage& Message) {
    if (Message.Msg == WM_MOUSEACTIVATE) {
        Message.Result = MA_NOACTIVATE;
        return;
    }
    TCustomControl::Dispatch(Message);
}

TspLayerManager::TspLayerManager(TComponent* AOwner) : TComponent(AOwner) {}

TspLayerManager::~TspLayerManager() {
    delete FLayerWindow;
}

// The mask is applied to local bitmaps. AlphaValue must stay within 0 to 255, since the cast to a
// byte turns 256 into 0.
void TspLayerManager::CreateAlphaLayered(TBitmap* Picture, TBitmap* Mask, int AlphaValue,
                                         TWinControl* Control) {
    if (!Picture || !Mask || !Control) return;
    HWND Wnd = Control->Handle();
    // UpdateLayeredWindow fails on a window without this style, so it is set first.
    SetWindowLong(Wnd, GWL_EXSTYLE, GetWindowLong(Wnd, GWL_EXSTYLE) | WS_EX_LAYERED);
    TspBitmap Pixels, MaskPixels;
    Pixels.Assign(Picture);
    MaskPixels.Assign(Mask);
    CreateAlphaByMask(&Pixels, &MaskPixels);
    POINT Dest{Control->Left(), Control->Top()};
    SIZE Size{Pixels.Width(), Pixels.Height()};
    POINT Src{0, 0};
    // The constant alpha multiplies each pixel's own: a pixel at 128 with AlphaValue 128 shows at
    // about 64.
    BLENDFUNCTION Blend{AC_SRC_OVER, 0, static_cast<BYTE>(AlphaValue), AC_SRC_ALPHA};
    UpdateLayeredWindow(Wnd, nullptr, &Dest, &Size, Pixels.MemoryDC(), &Src, 0, &Blend, ULW_ALPHA);
}

// The new window stays hidden until its layered content is in place, then appears without taking
// the focus. TopMost is read only here, so changing it affects the next show.
void TspLayerManager::Show(int X, int Y, TBitmap* Picture, TBitmap* Mask, int AlphaValue) {
    if (!CheckW2KWXP()) return;
    if (FLayerWindow) Hide();
    FShown = true;
    FLayerWindow = new TspLayerWindow(nullptr);
    FLayerWindow->SetVisible(false);
    FLayerWindow->SetBounds(X, Y, Picture ? Picture->Width() : 0, Picture ? Picture->Height() : 0);
    CreateAlphaLayered(Picture, Mask, AlphaValue, FLayerWindow);
    SetWindowPos(FLayerWindow->Handle(), TopMost ? HWND_TOPMOST : HWND_NOTOPMOST, X, Y, 0, 0,
                 SWP_NOACTIVATE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void TspLayerManager::Hide() {
    if (!CheckW2KWXP()) return;
    FShown = false;
    if (!FLayerWindow) return;
    SetWindowPos(FLayerWindow->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    delete FLayerWindow;
    FLayerWindow = nullptr;
}

// ---- monitor work areas ----------------------------------------------------------------------------

TRect GetPrimaryMonitorWorkArea(bool WorkArea) {
    if (WorkArea) {
        RECT R{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &R, 0);
        return TRect(R.left, R.top, R.right, R.bottom);
    }
    return TRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

TRect GetMonitorWorkArea(HWND Window, bool WorkArea) {
    if (GetSystemMetrics(SM_CMONITORS) > 1) {
        MONITORINFO Info{};
        // GetMonitorInfo rejects a structure whose size field is not filled in.
        Info.cbSize = sizeof(Info);
        // A refused query falls back to the primary monitor, as one monitor would.
        if (GetMonitorInfoA(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), &Info)) {
            const RECT& R = WorkArea ? Info.rcWork : Info.rcMonitor;
            return TRect(R.left, R.top, R.right, R.bottom);
        }
    }
    return GetPrimaryMonitorWorkArea(WorkArea);
}
