// Device contexts: where drawing goes (a surface), with what (pen, brush, font, colours, modes), and
// through which window (origins, clipping).
//
// Coordinates: a logical point p maps to the device point p - window origin + viewport origin, and a
// device point d maps to the surface point d + the DC's base offset. Memory DCs have base offset (0,0)
// and draw on the bitmap selected into them. Screen and window DCs are made by the window system with
// CreateSurfaceDC below: they draw on a back buffer at an offset, limited to a base clip region.
//
// The effective clip is: base clip (if any) ∩ the surface ∩ the DC's clip region (if any, kept in
// device coordinates as SelectClipRgn takes it).
#pragma once

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Rgn.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace win {

// ---- DCs and objects -----------------------------------------------------------------------------
// A memory DC. Its first bitmap is a stock 1x1 monochrome one, as on the platform; select a bitmap
// to draw on. The argument is only used to validate a non-null DC.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Returns the previously selected object of the same kind, or null on failure. Selecting a region
// sets the clip region (a copy) and returns the region's complexity instead.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC dc, UINT type);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(int index);
DWORD GetObjectType(HGDIOBJ object);
// BITMAP, DIBSECTION (bitmaps), LOGPEN or EXTLOGPEN (pens), LOGBRUSH (brushes), LOGFONT (fonts).
// Returns the bytes written, or the size needed when out is null; 0 on error.
int GetObject(HGDIOBJ object, int size, void* out);

HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
HFONT CreateFontIndirect(const LOGFONT* lf);
inline HFONT CreateFontIndirectA(const LOGFONT* lf) {
    return CreateFontIndirect(lf);
}

// ---- state ---------------------------------------------------------------------------------------
// Returns a positive save level, 0 on failure. RestoreDC(dc, -n) goes back n levels.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC);

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC dc, POINT* p);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC dc, POINT* p);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* old);
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);
int SetMapMode(HDC dc, int mode); // MM_TEXT only
int GetMapMode(HDC dc);

COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetArcDirection(HDC dc, int direction);
int GetArcDirection(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* old);
BOOL GetBrushOrgEx(HDC dc, POINT* p);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF GetDCPenColor(HDC dc);
BOOL MoveToEx(HDC dc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC dc, POINT* p);

// ---- clipping (rectangles in logical coordinates, regions in device coordinates) ------------------
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// A null region removes the DC's clip region.
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// The effective clip's bounding box in logical coordinates (the surface when nothing clips).
int GetClipBox(HDC dc, RECT* r);
// Copies the DC's own clip region (device coordinates) into region: 1 when there is one, 0 when
// there is none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
BOOL RectVisible(HDC dc, const RECT* r);
BOOL PtVisible(HDC dc, int x, int y);

int GetDeviceCaps(HDC dc, int index);

} // namespace win

// ---- the window system's seam and the text code's access ---------------------------------------
namespace gdi {

// A DC drawing on any surface (a window back buffer): device (0,0) lies at `offset` on the surface,
// and nothing is drawn outside `visible` (a region in surface coordinates, copied; null = the whole
// surface). deviceSize is what HORZRES/VERTRES report (0,0 = the surface's size). type is OBJ_DC.
win::HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, win::POINT offset, win::HRGN visible = nullptr,
                         win::SIZE deviceSize = {});
win::HDC CreateSurfaceDC(std::shared_ptr<Surface> surface, win::POINT offset, const Rgn& visible,
                         win::SIZE deviceSize = {});
// A surface DC whose surface, of `size`, is made by `make` when its pixels are first read or drawn
// (device (0,0) at the surface's (0,0)); until then it answers sizes, metrics and text extents.
win::HDC CreatePendingSurfaceDC(win::SIZE size, std::function<std::shared_ptr<Surface>()> make);
// Moves a surface DC or changes its visible region (the window moved or was uncovered).
bool SetSurfaceDCBase(win::HDC dc, win::POINT offset, win::HRGN visible);

// What the text code reads from a DC. All valid until the DC changes or is deleted.
struct TextContext {
    Surface* surface = nullptr;       // where the pixels go (null: nothing yet, see drawable)
    bool drawable = false;            // the DC draws somewhere (a screen DC takes its surface when drawn on)
    win::POINT logicalToSurface;      // add to a logical point to get the surface point
    std::shared_ptr<FontObject> font; // the selected font object
    win::HFONT fontHandle = nullptr;
    win::COLORREF textColor = 0;
    win::COLORREF bkColor = 0xFFFFFF;
    int bkMode = win::OPAQUE;
    win::UINT textAlign = 0;
    int charExtra = 0;
    win::POINT currentPosition; // logical, for TA_UPDATECP
};
bool GetTextContext(win::HDC dc, TextContext& out);
// Sets the current position (logical), for TA_UPDATECP text output.
bool SetCurrentPosition(win::HDC dc, win::POINT p);

// Blends an 8-bit coverage mask (0 = nothing, 255 = full colour) of width x height, rows `maskStride`
// bytes apart, with its top-left at logical (x, y), in `color`; honours the DC's clip, origins and
// the optional extra clip rectangle (logical). The pixels written are opaque.
void BlendMask(win::HDC dc, int x, int y, const std::uint8_t* mask, int width, int height, int maskStride,
               win::COLORREF color, const win::RECT* clip = nullptr);
// Fills a logical rectangle with a colour (opaque text backgrounds, underlines), clipped as above.
void FillSolidRect(win::HDC dc, const win::RECT& rect, win::COLORREF color, const win::RECT* clip = nullptr);

} // namespace gdi
