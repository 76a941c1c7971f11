// Regions on pixman, and the span rasterisers of ellipses, rounded rectangles and polygons that
// regions and drawing share.
#include "platform/gdi/Region.h"

#include "platform/gdi/DCImpl.h"
#include "platform/gdi/Raster.h"
#include "platform/gdi/RegionImpl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

// Makes each non-empty span a box one row high; pixman merges them into its own sorted form, so
// spans may come in any order and may overlap.
Rgn Rgn::FromSpans(const std::vector<Span>& spans) {
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(spans.size());
    for (const auto& s : spans)
        if (s.x1 > s.x0) boxes.push_back({s.x0, s.y, s.x1, s.y + 1});
    Rgn r;
    if (!boxes.empty()) {
        // The default Rgn is already initialised, and pixman's init overwrites without freeing, so
        // it has to be finished first.
        pixman_region32_fini(r.get());
        pixman_region32_init_rects(r.get(), boxes.data(), static_cast<int>(boxes.size()));
    }
    return r;
}

namespace {

// The first column inside an ellipse of w x h pixels on row j (pixel centres inside), or -1 when the
// row holds none. The row's pixels are [inset, w - inset).
int EllipseInset(int w, int h, int j) {
    if (w <= 0 || h <= 0) return -1;
    const std::int64_t W = w, H = h;
    // Coordinates are doubled and measured from the centre, which keeps pixel centres whole
    // numbers and the test exact. For w = h = 4, j = 0: dy = -3 and rhs = 16 * 7 = 112; column 0
    // gives 9 * 16 = 144, outside, and column 1 gives 16, inside. The inset is 1 and the row
    // covers [1, 3).
    const std::int64_t dy = 2 * j + 1 - H;
    const std::int64_t rhs = W * W * (H * H - dy * dy); // dx^2 * H^2 <= rhs
    // Happens only for rows outside 0..h-1.
    if (rhs < 0) return -1;
    auto inside = [&](std::int64_t i) {
        const std::int64_t dx = 2 * i + 1 - W;
        return dx * dx * H * H <= rhs;
    };
    // Estimate, then settle exactly.
    const double lim = std::sqrt(static_cast<double>(rhs)) / static_cast<double>(H); // max |dx|
    // The square root may round either way, so the two loops below step outwards and then inwards
    // with the integer test until the column is exact.
    std::int64_t i = static_cast<std::int64_t>(std::ceil((static_cast<double>(W) - 1 - lim) / 2));
    i = std::clamp<std::int64_t>(i, 0, W / 2);
    while (i > 0 && inside(i - 1))
        --i;
    while (i <= (W - 1) / 2 && !inside(i))
        ++i;
    // Past the middle column no pixel centre is inside. In a 2 x 8 ellipse row 0 tests 64 <= 60
    // for column 0 and so is empty.
    if (i > (W - 1) / 2) return -1;
    return static_cast<int>(i);
}

} // namespace

// Appends to out, at most one span per row. Swapped edges are put in order first, and the right
// end mirrors the left inset.
void EllipseSpans(const win::RECT& rc, std::vector<Rgn::Span>& out) {
    const int l = std::min(rc.left, rc.right), r = std::max(rc.left, rc.right);
    const int t = std::min(rc.top, rc.bottom), b = std::max(rc.top, rc.bottom);
    const int w = r - l, h = b - t;
    for (int j = 0; j < h; ++j) {
        const int inset = EllipseInset(w, h, j);
        if (inset >= 0) out.push_back({t + j, l + inset, r - inset});
    }
}

void RoundRectSpans(const win::RECT& rc, int ew, int eh, std::vector<Rgn::Span>& out) {
    const int l = std::min(rc.left, rc.right), r = std::max(rc.left, rc.right);
    const int t = std::min(rc.top, rc.bottom), b = std::max(rc.top, rc.bottom);
    const int w = r - l, h = b - t;
    // ew and eh are the full width and height of the corner ellipse. Signs are dropped, and the
    // size is limited to the rectangle so that opposite corners cannot overlap.
    ew = std::clamp(std::abs(ew), 0, w);
    eh = std::clamp(std::abs(eh), 0, h);
    // Below 2 a corner has no half row or column to round, so the plain rectangle is produced.
    if (ew < 2 || eh < 2) {
        for (int y = t; y < b; ++y)
            out.push_back({y, l, r});
        return;
    }
    // Rows near the top use the upper half of the corner ellipse, rows near the bottom its lower
    // half, and those between have no inset. With h = 20 and eh = 6, row 17 maps to ellipse row 17
    // - 14 = 3, the first of the lower half.
    for (int j = 0; j < h; ++j) {
        int inset = 0;
        if (j < eh / 2)
            inset = EllipseInset(ew, eh, j);
        else if (j >= h - eh / 2)
            inset = EllipseInset(ew, eh, j - (h - eh));
        if (inset >= 0) out.push_back({t + j, l + inset, r - inset});
    }
}

// Scan conversion: each row's sample line is intersected with all edges, the crossings are sorted
// by x, and the fill rule picks the intervals between them. All polygons go into one edge list, so
// an inner outline can cut a hole in an outer one. Each polygon is closed from its last point to
// its first.
void PolygonSpansAt(const std::vector<std::vector<std::pair<double, double>>>& polys, double sample,
                    int fillMode, std::vector<Rgn::Span>& out) {
    // Stored with y0 < y1; dir keeps the original direction, 1 for growing y and -1 for falling,
    // which the winding rule needs.
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    double minY = 1e18, maxY = -1e18;
    for (const auto& poly : polys) {
        const size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            const auto a = poly[i], b = poly[(i + 1) % n];
            minY = std::min(minY, a.second);
            maxY = std::max(maxY, a.second);
            // A horizontal edge separates nothing along a row, and its zero height would be a
            // divisor below.
            if (a.second == b.second) continue;
            if (a.second < b.second)
                edges.push_back({a.first, a.second, b.first, b.second, 1});
            else
                edges.push_back({b.first, b.second, a.first, a.second, -1});
        }
    }
    if (edges.empty()) return;
    // Rows whose sample line y + sample lies in [minY, maxY).
    const int y0 = static_cast<int>(std::ceil(minY - sample)),
              y1 = static_cast<int>(std::ceil(maxY - sample));
    std::vector<std::pair<double, int>> xs;
    for (int y = y0; y < y1; ++y) {
        const double sy = y + sample;
        xs.clear();
        // The half-open test counts a vertex shared by two edges once where the outline passes
        // through it, and twice or not at all at a tip. Crossings therefore stay paired.
        for (const auto& e : edges)
            if (e.y0 <= sy && sy < e.y1)
                xs.push_back({e.x0 + (sy - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        std::sort(xs.begin(), xs.end());
        // Pixel x is covered when its sample point x + sample lies in [xa, xb).
        auto emit = [&](double xa, double xb) {
            // Rounding both ends up makes neighbouring shapes meet without gap or overlap. The
            // interval 1.2 to 3.0 covers pixel 2 with sample 0, and pixels 1 and 2 with sample
            // 0.5.
            const int a = static_cast<int>(std::ceil(xa - sample)),
                      b = static_cast<int>(std::ceil(xb - sample));
            if (b > a) out.push_back({y, a, b});
        };
        // Winding fills wherever the running sum of directions is not zero; the other mode fills
        // between crossings 1 and 2, 3 and 4, and so on. Two nested squares drawn in the same
        // direction are solid under the first rule and leave a hole under the second.
        if (fillMode == win::WINDING) {
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                if (wind != 0) emit(xs[i].first, xs[i + 1].first);
            }
        } else {
            for (size_t i = 0; i + 1 < xs.size(); i += 2)
                emit(xs[i].first, xs[i + 1].first);
        }
    }
}

// pts holds the polygons one after another, counts[k] points each. Sampling at whole coordinates
// leaves out the right and bottom edges: a square from 0 to 4 covers pixels 0 to 3.
void PolygonSpans(const win::POINT* pts, const int* counts, int polygons, int fillMode,
                  std::vector<Rgn::Span>& out) {
    std::vector<std::vector<std::pair<double, double>>> polys(static_cast<size_t>(polygons));
    const win::POINT* p = pts;
    for (int k = 0; k < polygons; ++k) {
        for (int i = 0; i < counts[k]; ++i)
            polys[static_cast<size_t>(k)].push_back({double(p[i].x), double(p[i].y)});
        p += counts[k];
    }
    PolygonSpansAt(polys, 0.0, fillMode, out);
}

} // namespace gdi

namespace win {

using gdi::LookupRegion;
using gdi::NewRegion;
using gdi::Rgn;

// Corners may come in any order; they are sorted before the region is built.
HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegion(Rgn(
        RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)}));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    std::vector<Rgn::Span> spans;
    gdi::EllipseSpans(RECT{left, top, right, bottom}, spans);
    return NewRegion(Rgn::FromSpans(spans));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
    std::vector<Rgn::Span> spans;
    gdi::RoundRectSpans(RECT{left, top, right, bottom}, width, height, spans);
    return NewRegion(Rgn::FromSpans(spans));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0) return nullptr;
    // Counts are checked before a point is read. Two points pass but enclose nothing, so the
    // result is a handle to an empty region, not null.
    for (int i = 0; i < polygons; ++i)
        if (counts[i] < 2) return nullptr;
    std::vector<Rgn::Span> spans;
    gdi::PolygonSpans(points, counts, polygons, fillMode, spans);
    return NewRegion(Rgn::FromSpans(spans));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    return CreatePolyPolygonRgn(points, &count, 1, fillMode);
}

// Rebuilds a region from the layout GetRegionData writes: a header followed by nCount rectangles.
// count is the buffer's size in bytes; a transform is refused.
HRGN ExtCreateRegion(const void* xform, DWORD count, const RGNDATA* data) {
    if (xform || !data || count < sizeof(RGNDATAHEADER)) return nullptr;
    const RGNDATAHEADER& h = data->rdh;
    if (h.dwSize != sizeof(RGNDATAHEADER) || h.iType != RDH_RECTANGLES) return nullptr;
    // Divides the room that is left instead of multiplying nCount, because the product could
    // overflow and let an oversized count pass.
    if (h.nCount > (count - sizeof(RGNDATAHEADER)) / sizeof(RECT)) return nullptr;
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(h.nCount);
    const auto* bytes = reinterpret_cast<const char*>(data) + sizeof(RGNDATAHEADER);
    for (DWORD i = 0; i < h.nCount; ++i) {
        RECT r;
        // Copied out because the caller's buffer need not be aligned for RECT.
        std::memcpy(&r, bytes + i * sizeof(RECT), sizeof(RECT));
        if (r.right > r.left && r.bottom > r.top) boxes.push_back({r.left, r.top, r.right, r.bottom});
    }
    Rgn rgn;
    if (!boxes.empty()) {
        pixman_region32_fini(rgn.get());
        pixman_region32_init_rects(rgn.get(), boxes.data(), static_cast<int>(boxes.size()));
    }
    return NewRegion(std::move(rgn));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    auto d = LookupRegion(dest), a = LookupRegion(src1);
    if (!d || !a) return ERROR;
    // A copy ignores src2, which may therefore be null.
    if (mode == RGN_COPY) {
        d->rgn = a->rgn;
        return d->rgn.Complexity();
    }
    auto b = LookupRegion(src2);
    if (!b) return ERROR;
    // The result is built in a separate Rgn so that dest may also be src1 or src2, and so that
    // dest is unchanged if the combination fails.
    Rgn r = a->rgn;
    if (!r.Combine(mode, b->rgn)) return ERROR;
    d->rgn = std::move(r);
    return d->rgn.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto r = LookupRegion(region);
    if (!r) return ERROR;
    r->rgn.Translate(dx, dy);
    return r->rgn.Complexity();
}

// Replaces the contents behind the handle; the handle itself remains valid.
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto r = LookupRegion(region);
    if (!r) return FALSE;
    r->rgn =
        Rgn(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto r = LookupRegion(region);
    return r && r->rgn.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rc) {
    auto r = LookupRegion(region);
    if (!r || !rc) return FALSE;
    Rgn test(RECT{std::min(rc->left, rc->right), std::min(rc->top, rc->bottom), std::max(rc->left, rc->right),
                  std::max(rc->top, rc->bottom)});
    // Tests against the region's actual boxes, not its bounding box, so a rectangle lying wholly
    // in a hole gives FALSE.
    test.Intersect(r->rgn);
    return test.Empty() ? FALSE : TRUE;
}

int GetRgnBox(HRGN region, RECT* rc) {
    auto r = LookupRegion(region);
    if (!r || !rc) return ERROR;
    *rc = r->rgn.Box();
    return r->rgn.Complexity();
}

DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data) {
    auto r = LookupRegion(region);
    if (!r) return 0;
    int n = 0;
    const pixman_box32_t* boxes = r->rgn.Rects(n);
    const DWORD needed = static_cast<DWORD>(sizeof(RGNDATAHEADER) + static_cast<size_t>(n) * sizeof(RECT));
    // Meant to be called twice: with null data it returns the bytes needed, header plus n
    // rectangles, and then it fills a buffer of that size. A buffer that is too small gives 0 and
    // is left untouched.
    if (!data) return needed;
    if (size < needed) return 0;
    RGNDATAHEADER h;
    h.nCount = static_cast<DWORD>(n);
    h.nRgnSize = static_cast<DWORD>(static_cast<size_t>(n) * sizeof(RECT));
    h.rcBound = r->rgn.Box();
    std::memcpy(static_cast<void*>(data), &h, sizeof(h));
    auto* out = reinterpret_cast<char*>(data) + sizeof(RGNDATAHEADER);
    for (int i = 0; i < n; ++i) {
        RECT rc{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2};
        std::memcpy(out + static_cast<size_t>(i) * sizeof(RECT), &rc, sizeof(RECT));
    }
    return needed;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = LookupRegion(a), rb = LookupRegion(b);
    if (!ra || !rb) return ERROR;
    return ra->rgn.Equals(rb->rgn) ? TRUE : FALSE;
}

// ---- drawing regions -----------------------------------------------------------------------------
namespace {

// Shared by FillRgn and PaintRgn. A null or hollow brush draws nothing and still counts as
// success.
BOOL PaintRegion(HDC h, HRGN region, const gdi::BrushObject* brush, std::uint8_t rop) {
    auto dc = gdi::LookupDC(h);
    auto r = LookupRegion(region);
    if (!dc || !r) return FALSE;
    gdi::Target t(*dc);
    // Moved from logical to surface coordinates in a copy, since the caller's region must stay
    // where it is.
    Rgn rgn = r->rgn;
    rgn.Translate(t.offset.x, t.offset.y);
    if (auto paint = gdi::BrushPaint(*dc, brush, rop)) gdi::FillRegion(t, rgn, *paint);
    return TRUE;
}

} // namespace

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    auto b = gdi::LookupAs<gdi::BrushObject>(ToObject(brush));
    if (!b) return FALSE;
    return PaintRegion(dc, region, b.get(), 0xF0);
}

// Unlike FillRgn, uses the DC's own brush and its current pen mix.
BOOL PaintRgn(HDC h, HRGN region) {
    auto dc = gdi::LookupDC(h);
    if (!dc) return FALSE;
    return PaintRegion(h, region, dc->st.brush.get(), gdi::RopFromRop2(dc->st.rop2));
}

BOOL InvertRgn(HDC h, HRGN region) {
    auto dc = gdi::LookupDC(h);
    auto r = LookupRegion(region);
    if (!dc || !r) return FALSE;
    gdi::Target t(*dc);
    Rgn rgn = r->rgn;
    rgn.Translate(t.offset.x, t.offset.y);
    gdi::Paint p;
    // Inverts the destination, so the paint's colour plays no part; a second call restores the
    // colours.
    p.rop = 0x55;
    gdi::FillRegion(t, rgn, p);
    return TRUE;
}

// The frame is the region minus the region shrunk by width horizontally and height vertically: a
// pixel belongs to the frame when a pixel within that distance lies outside.
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
    auto r = LookupRegion(region);
    if (!r || width < 0 || height < 0) return FALSE;
    Rgn inner = r->rgn;
    // Each loop visits just -size, 0 and size, so inner becomes the intersection of up to nine
    // shifted copies. A 10 x 10 square with width 2 and height 1 keeps columns 2 to 7 and rows 1
    // to 8. A size of 0 steps by 1, because a step of 0 would not advance; if both are 0 the frame
    // is empty.
    for (int dx = -width; dx <= width; dx += width ? width : 1) {
        for (int dy = -height; dy <= height; dy += height ? height : 1) {
            Rgn moved = r->rgn;
            moved.Translate(dx, dy);
            inner.Intersect(moved);
            if (height == 0) break;
        }
        if (width == 0) break;
    }
    Rgn frame = r->rgn;
    frame.Subtract(inner);
    // FillRgn takes a handle, so the frame gets a temporary one, deleted whether or not the fill
    // succeeds.
    HRGN tmp = NewRegion(frame);
    const BOOL ok = FillRgn(dc, tmp, brush);
    DeleteObject(ToObject(tmp));
    return ok;
}

} // namespace win
