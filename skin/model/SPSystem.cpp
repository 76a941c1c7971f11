#include "skin/model/SPSystem.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Pictures.h"
#include "platform/win/Styles.h"

TTransparentBltFunc TransparentBltFunc = nullptr;

namespace {

TspSystemEntryPoints gEntryPoints;
bool gStarted = false;

// Start-up at load and shut-down at exit, once per process.
struct TUnitLife {
    TUnitLife() { SystemEntryPointsStartUp(); }
    ~TUnitLife() { SystemEntryPointsShutDown(); }
} gUnitLife;

} // namespace

void SystemEntryPointsStartUp() {
    if (gStarted) return;
    gStarted = true;
    // The window system is part of this program: every entry point is there to be found.
    gEntryPoints.MonitorFromWindow = &win::MonitorFromWindow;
    gEntryPoints.GetMonitorInfoA = &win::GetMonitorInfoA;
    gEntryPoints.GetScrollBarInfo = &win::GetScrollBarInfo;
    gEntryPoints.SetLayeredWindowAttributes = &win::SetLayeredWindowAttributes;
    gEntryPoints.UpdateLayeredWindow = &win::UpdateLayeredWindow;
    TransparentBltFunc = &win::TransparentBlt;
}

void SystemEntryPointsShutDown() {
    if (!gStarted) return;
    gStarted = false;
    // Later calls take the fall-backs; the layered-window entry points and the block copy stay.
    gEntryPoints.MonitorFromWindow = nullptr;
    gEntryPoints.GetMonitorInfoA = nullptr;
    gEntryPoints.GetScrollBarInfo = nullptr;
}

const TspSystemEntryPoints& SystemEntryPoints() {
    return gEntryPoints;
}

bool MyGetScrollBarInfo(win::HWND Handle, win::LONG ObjectId, win::SCROLLBARINFO& Info) {
    if (gEntryPoints.GetScrollBarInfo) return gEntryPoints.GetScrollBarInfo(Handle, ObjectId, &Info) != 0;
    Info.rgstate[0] = win::STATE_SYSTEM_INVISIBLE;
    return false;
}

void SetAlphaBlendTransparent(win::HWND Handle, win::BYTE Value) {
    if (gEntryPoints.SetLayeredWindowAttributes)
        gEntryPoints.SetLayeredWindowAttributes(Handle, 0, Value, win::LWA_ALPHA);
}

void LoadFromJPegImage(TBitmap* Bitmap, TJPEGImage* JPEG) {
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetSize(JPEG->Width(), JPEG->Height());
    Bitmap->Canvas()->Draw(0, 0, JPEG);
}
