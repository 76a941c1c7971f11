// Region internals shared by the region, clipping and drawing code (not for callers outside the
// graphics library).
#pragma once

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Rgn.h"
#include "platform/gdi/Types.h"

#include <vector>

namespace gdi {

class RegionObject : public GdiObject {
public:
    RegionObject() : GdiObject(win::OBJ_REGION) {}
    explicit RegionObject(Rgn r) : GdiObject(win::OBJ_REGION), rgn(std::move(r)) {}
    Rgn rgn;
};

std::shared_ptr<RegionObject> LookupRegion(win::HRGN h);

// Shape rasterisers shared by regions and drawing: spans (x1 exclusive) of the pixels of a shape.
// Ellipse: pixel centres inside the ellipse inscribed in the rectangle (right and bottom excluded).
void EllipseSpans(const win::RECT& r, std::vector<Rgn::Span>& out);
void RoundRectSpans(const win::RECT& r, int width, int height, std::vector<Rgn::Span>& out);
// Polygons: sample points at integer coordinates, left and top edges included.
void PolygonSpans(const win::POINT* pts, const int* counts, int polygons, int fillMode,
                  std::vector<Rgn::Span>& out);
// Polygons with fractional vertices, pixel (x, y) sampled at (x + sample, y + sample).
void PolygonSpansAt(const std::vector<std::vector<std::pair<double, double>>>& polys, double sample,
                    int fillMode, std::vector<Rgn::Span>& out);

} // namespace gdi
