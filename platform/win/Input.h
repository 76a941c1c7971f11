// Mouse, keyboard, focus, activation, capture, cursors and the caret.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/win/Keys.h"
#include "platform/win/Messages.h"

#include <string>

namespace win {

// ---- capture, focus, activation ------------------------------------------------------------------
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL TrackMouseEvent(TRACKMOUSEEVENT* tme);
inline BOOL _TrackMouseEvent(TRACKMOUSEEVENT* tme) {
    return TrackMouseEvent(tme);
}

// ---- pointer -------------------------------------------------------------------------------------
// The deepest visible and enabled window at a screen point; a window region, WS_EX_TRANSPARENT and
// the alpha-0 pixels of a per-pixel layered window let the point through to what lies below.
HWND WindowFromPoint(POINT p);
HWND ChildWindowFromPoint(HWND parent, POINT clientPoint);
constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;
HWND ChildWindowFromPointEx(HWND parent, POINT clientPoint, UINT flags);
BOOL GetCursorPos(POINT* p);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
BOOL DragDetect(HWND hwnd, POINT p);

// ---- cursors and icons ---------------------------------------------------------------------------
constexpr int IDC_ARROW = 32512;
constexpr int IDC_IBEAM = 32513;
constexpr int IDC_WAIT = 32514;
constexpr int IDC_CROSS = 32515;
constexpr int IDC_UPARROW = 32516;
constexpr int IDC_SIZENWSE = 32642;
constexpr int IDC_SIZENESW = 32643;
constexpr int IDC_SIZEWE = 32644;
constexpr int IDC_SIZENS = 32645;
constexpr int IDC_SIZEALL = 32646;
constexpr int IDC_NO = 32648;
constexpr int IDC_HAND = 32649;
constexpr int IDC_APPSTARTING = 32650;
constexpr int IDC_HELP = 32651;
constexpr int IDI_APPLICATION = 32512;
constexpr int IDI_ERROR = 32513;
constexpr int IDI_QUESTION = 32514;
constexpr int IDI_WARNING = 32515;
constexpr int IDI_INFORMATION = 32516;
// A standard cursor (instance 0 and an IDC_ number); stock, never destroyed.
HCURSOR LoadCursor(HINSTANCE instance, int id);
// A cursor by name: a .cur or .ico file next to the program (Pictures/<name>.cur) or a path.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR LoadCursorFromFile(const char* path);
HICON LoadIcon(HINSTANCE instance, int id);
HICON LoadIconFromFile(const char* path, int size = 0);
// An icon or cursor from a 32-bit straight-alpha picture (copied).
HICON CreateIconFromSurface(const gdi::Surface& image, bool cursor, POINT hotSpot);
BOOL DestroyIcon(HICON icon);
inline BOOL DestroyCursor(HCURSOR c) {
    return DestroyIcon(c);
}
HICON CopyIcon(HICON icon);
constexpr UINT IMAGE_BITMAP = 0;
constexpr UINT IMAGE_ICON = 1;
constexpr UINT IMAGE_CURSOR = 2;
constexpr UINT LR_COPYDELETEORG = 0x0008;
constexpr UINT LR_COPYFROMRESOURCE = 0x4000;
// A copy of an icon or cursor at cx x cy (0: the source's size). LR_COPYFROMRESOURCE starts from the
// picture of the source's file closest to that size; LR_COPYDELETEORG destroys the source. Icons and
// cursors only (null for other types).
void* CopyImage(void* image, UINT type, int cx, int cy, UINT flags);
constexpr UINT DI_MASK = 0x0001;
constexpr UINT DI_IMAGE = 0x0002;
constexpr UINT DI_NORMAL = 0x0003;
BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker,
                UINT flags);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);
// Size of an icon's picture; false for an invalid handle.
bool GetIconSize(HICON icon, SIZE* size);
struct ICONINFO {
    BOOL fIcon = TRUE;
    DWORD xHotspot = 0;
    DWORD yHotspot = 0;
    HBITMAP hbmMask = nullptr;  // monochrome: 1 where the picture is transparent
    HBITMAP hbmColor = nullptr; // 32 bits; null for the display's own cursor shapes
};
// New bitmaps the caller deletes. The display's standard cursor shapes are not known here: their mask
// is the whole opaque cursor cell.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
int ShowCursor(BOOL show);

// ---- keyboard ------------------------------------------------------------------------------------
// High bit (result < 0): down as of the last message retrieved; low bit: toggled.
short GetKeyState(int vk);
// High bit: down now. The low bit ("pressed since the last call") is always 0: nothing may rely on it.
short GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* state256);

// ---- caret ---------------------------------------------------------------------------------------
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* p);
UINT GetCaretBlinkTime();

} // namespace win
