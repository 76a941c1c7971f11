#pragma once
// The window system's entry points the skinning library reaches through the library itself: looked up
// once when the program starts (before any form exists) and partly cleared again when it ends. Each
// caller has a fall-back for an entry point that is absent, so a missing one never raises. On this
// platform every entry point is present from start-up to shut-down.

#include "platform/gdi/Blt.h"
#include "platform/win/Geometry.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/System.h"

class TBitmap;
class TJPEGImage;

struct TspSystemEntryPoints {
    decltype(&win::MonitorFromWindow) MonitorFromWindow = nullptr;
    decltype(&win::GetMonitorInfoA) GetMonitorInfoA = nullptr;
    decltype(&win::GetScrollBarInfo) GetScrollBarInfo = nullptr;
    decltype(&win::SetLayeredWindowAttributes) SetLayeredWindowAttributes = nullptr;
    decltype(&win::UpdateLayeredWindow) UpdateLayeredWindow = nullptr;
};
// The entry points as start-up found them (and shut-down left them).
const TspSystemEntryPoints& SystemEntryPoints();

// The transparent block copy the 32-bit bitmap's keyed drawing calls; absent without the image library.
using TTransparentBltFunc = decltype(&win::TransparentBlt);
extern TTransparentBltFunc TransparentBltFunc;

// The start-up and shut-down steps. Both run by themselves once per process (start-up on first use or
// at load, shut-down at exit); calling them again does nothing until the other one has run.
void SystemEntryPointsStartUp();
void SystemEntryPointsShutDown();

// The scroll bar's information through the entry point; without it the bar reads as invisible
// (its own state entry STATE_SYSTEM_INVISIBLE) and the answer is false.
bool MyGetScrollBarInfo(win::HWND Handle, win::LONG ObjectId, win::SCROLLBARINFO& Info);
// The whole layered window drawn with opacity Value of 255; nothing without the entry point.
void SetAlphaBlendTransparent(win::HWND Handle, win::BYTE Value);
// The bitmap takes a JPEG picture the caller holds: its size, and its pixels drawn at (0, 0).
void LoadFromJPegImage(TBitmap* Bitmap, TJPEGImage* JPEG);
