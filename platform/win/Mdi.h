// The MDI client: a borderless child of a frame that hosts WS_EX_MDICHILD windows and tracks the
// active one. Arranging, captions and decorations are left to whoever hooks it: no tiling,
// cascading, window list or caption merging.
#pragma once

#include "platform/win/WinTypes.h"

namespace win {

constexpr const char* MDICLIENT = "MDICLIENT"; // the class; registered with the window system

constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_MDIDESTROY = 0x0221;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_MDINEXT = 0x0224;
constexpr UINT WM_MDIGETACTIVE = 0x0229;

struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

// The frame's default processing: WM_SIZE fits the client to the frame's client area, WM_SETFOCUS
// passes the focus to the active child (or the client).
LRESULT DefFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
// A child's default processing: WM_CHILDACTIVATE makes it the client's active child, WM_CLOSE
// destroys it through the client, WM_SETFOCUS keeps it the active one.
LRESULT DefMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win
