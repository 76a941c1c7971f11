// Regions: sets of pixels made of rectangles (right and bottom edges excluded), on pixman.
#pragma once

#include "platform/gdi/Types.h"

namespace win {

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* r);
// The pixels whose centres lie inside the ellipse inscribed in the rectangle.
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* r);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);
// From RGNDATA: a 32-byte header and nCount rectangles; the transform must be null. count is the
// byte size of the data, which must hold all the rectangles.
HRGN ExtCreateRegion(const void* xform, DWORD count, const RGNDATA* data);

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* r);
int GetRgnBox(HRGN region, RECT* r);
// Writes the header and the rectangles (top-to-bottom bands, left to right) when data is non-null
// and size suffices; returns the bytes needed (or written).
DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data);
BOOL EqualRgn(HRGN a, HRGN b);

// Drawing regions (logical coordinates).
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);
BOOL InvertRgn(HDC dc, HRGN region);

} // namespace win
