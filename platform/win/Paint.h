// Painting: update regions, paint and window DCs, scrolling, printing into a foreign DC.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/ScreenInversion.h"
#include "platform/win/Styles.h"

#include <vector>

namespace win {

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// WM_PAINT / WM_PRINTCLIENT of a window that paints itself: into the DC given in wParam (a subclass
// or a print request), or else into the window's own paint DC between BeginPaint and EndPaint.
template <class PaintFn> void PaintIntoDC(HWND hwnd, WPARAM dc, PaintFn&& paint) {
    if (dc) {
        paint(reinterpret_cast<HDC>(dc));
        return;
    }
    PAINTSTRUCT ps;
    HDC own = BeginPaint(hwnd, &ps);
    paint(own);
    EndPaint(hwnd, &ps);
}
BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* r);
BOOL ValidateRgn(HWND hwnd, HRGN region);
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN region, UINT flags);
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect, HRGN update,
                   RECT* updateRect, UINT flags);
// Client DC (hwnd) or screen DC (null: a copy of what the screen shows, for reading).
HDC GetDC(HWND hwnd);
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
// The whole window including the frame, origin at the window's top-left.
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
HWND WindowFromDC(HDC dc);
constexpr DWORD DCX_WINDOW = 0x00000001;
constexpr DWORD DCX_CACHE = 0x00000002;
constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
constexpr DWORD DCX_PARENTCLIP = 0x00000020;
constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400; // draws over a window tree held by LockWindowUpdate

// Paints the window (and, with PRF_CHILDREN, its visible children) into `dc` with the window's
// top-left at the DC's logical (0,0) — what WM_PRINT does by default.
BOOL PrintWindow(HWND hwnd, HDC dc, UINT flags);
// Paints the client area of hwnd into `dc`, the client's top-left at logical `origin`:
// WM_ERASEBKGND then WM_PAINT with the DC in wParam, then the visible children at their places.
void PaintClientInto(HWND hwnd, HDC dc, POINT origin, bool children);

// The drag frame (drag and dock rectangles, splitter bars): shows the rectangles on the screen above
// every window, all their pixels or every other one, without reading the screen. Inverting the same
// rectangles again erases them. The in-memory display inverts the pixels; an X server shows them in
// windows of the program's own, black or a black-and-white checkerboard lined up with the screen.
void InvertScreenRects(const std::vector<RECT>& rects, ScreenInversion how);

// Freezes drawing of one window and its descendants until LockWindowUpdate(null): nothing drawn
// reaches the screen and no WM_PAINT is generated; unlocking repaints the tree. One window at a time:
// locking another while one is locked fails.
BOOL LockWindowUpdate(HWND hwnd);

} // namespace win
