// Pen strokes shared by the line and shape code. Internal to the graphics library.
#pragma once

#include "platform/gdi/Raster.h"

namespace gdi {

// Strokes a polyline given in surface coordinates with the DC's pen. A one-pixel pen leaves out the
// last point (and, when closed, comes back to the first point without drawing it twice); dash
// styles run on across the points. Wide pens are filled outlines with the pen's caps and joins.
void StrokePolyline(DCObject& dc, const Target& t, const win::POINT* pts, int n, bool closed);
// The pixel width of the selected pen (0 for a null pen).
int PenWidth(const DCObject& dc);

} // namespace gdi
