// Lines: Bresenham for one-pixel pens (last point left out), dash styles, and wide pens as filled
// outlines with caps and joins.
#include "platform/gdi/Draw.h"
#include "platform/gdi/Stroke.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gdi {
namespace {

// Dash patterns of one-pixel pens: on, off, on, off... lengths in pixels.
struct Dashes {
    // Number of entries in use; the loops stop here, so the unused tail of lengths is not read.
    int count;
    int lengths[6];
};
// StrokePolyline indexes this table with the pen's line style, so the order must follow the PS_
// values from solid to dash dot dot.
constexpr Dashes kDashes[] = {
    {0, {}},                 // solid
    {2, {18, 6}},            // dash
    {2, {3, 3}},             // dot
    {4, {9, 6, 3, 6}},       // dash dot
    {6, {9, 3, 3, 3, 3, 3}}, // dash dot dot
};
constexpr Dashes kAlternate = {2, {1, 1}};

// Walks a dash pattern pixel by pixel. Segment takes it by reference and StrokePolyline keeps one
// for the whole path, so the pattern runs on round corners instead of restarting at each vertex.
struct Styler {
    const Dashes* dashes = nullptr;
    // Sum of the pattern's lengths. It must be set whenever dashes is, because Next divides by it.
    int total = 0;
    int position = 0;
    bool gapsOpaque = false;
    Paint gap;
    // Whether the next pixel is "on"; advances.
    bool Next() {
        if (!dashes) return true;
        // Example with dash dot (9, 6, 3, 6; total 24): position 16 leaves 16 - 9 - 6 = 1, which
        // falls in entry 2. Even entries are on, so the pixel is drawn.
        int p = position % total;
        ++position;
        for (int i = 0; i < dashes->count; ++i) {
            if (p < dashes->lengths[i]) return (i % 2) == 0;
            p -= dashes->lengths[i];
        }
        return true;
    }
};

// Plots from (x0, y0) up to but not including (x1, y1), so a vertex shared by two consecutive
// segments is painted once, which matters under a mixing raster operation. A segment of zero
// length plots nothing.
void Segment(const Target& t, const Paint& pen, Styler& style, int x0, int y0, int x1, int y1) {
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
    auto plot = [&](int x, int y) {
        if (style.Next())
            FillSpan(t, y, x, x + 1, pen);
        else if (style.gapsOpaque)
            FillSpan(t, y, x, x + 1, style.gap);
    };
    // Only for undashed pens: a single span would not advance the styler pixel by pixel.
    if (!style.dashes && dy == 0 && dx > 0) { // horizontal fast path
        // Spans exclude their right end. Going left from 5 to 2 must cover 5, 4 and 3, hence the
        // span from x1 + 1 = 3 to x0 + 1 = 6.
        const int a = sx > 0 ? x0 : x1 + 1, b = sx > 0 ? x1 : x0 + 1;
        FillSpan(t, y0, a, b, pen);
        return;
    }
    int x = x0, y = y0;
    if (dx >= dy) {
        // Error term scaled by two to stay in integers. From (0,0) to (4,2) it starts at 0 and the
        // pixels are (0,0), (1,0), (2,1), (3,1). A tie (e == 0) stays on the current row.
        int e = 2 * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            if (e > 0) {
                y += sy;
                e -= 2 * dx;
            }
            e += 2 * dy;
            x += sx;
        }
    } else {
        // The same walk with the axes swapped, for steep lines, so that there is one pixel per row
        // and no gaps.
        int e = 2 * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (e > 0) {
                x += sx;
                e -= 2 * dy;
            }
            e += 2 * dx;
            y += sy;
        }
    }
}

using Poly = std::vector<std::pair<double, double>>;

void Disc(double cx, double cy, double r, std::vector<Poly>& out) {
    Poly p;
    // The corner count grows with the radius: r = 3 gives 24 corners, and 8 is the minimum.
    const int steps = std::max(8, static_cast<int>(r * 8));
    for (int i = 0; i < steps; ++i) {
        const double a = 2 * M_PI * i / steps;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    out.push_back(std::move(p));
}

// A wide pen's outline as polygons (each filled alone, then united).
void WideOutline(const win::POINT* pts, int n, bool closed, double width, win::UINT style,
                 std::vector<Poly>& out) {
    const double hw = width / 2;
    const win::UINT cap = style & win::PS_ENDCAP_MASK, join = style & win::PS_JOIN_MASK;
    // Only geometric pens carry cap and join choices; other wide pens get round caps and round
    // joins.
    const bool extended = (style & win::PS_TYPE_MASK) == win::PS_GEOMETRIC;
    const win::UINT capStyle = extended ? cap : win::PS_ENDCAP_ROUND;
    const win::UINT joinStyle = extended ? join : win::PS_JOIN_ROUND;
    // Points name pixels, so the outline is built around pixel centres.
    auto c = [&](int i) { return std::pair<double, double>{pts[i].x + 0.5, pts[i].y + 0.5}; };
    const int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        auto a = c(i), b = c((i + 1) % n);
        double ux = b.first - a.first, uy = b.second - a.second;
        const double len = std::hypot(ux, uy);
        // A segment without length has no direction to build a rectangle from. With round caps it
        // still leaves a dot.
        if (len == 0) {
            if (capStyle == win::PS_ENDCAP_ROUND) Disc(a.first, a.second, hw, out);
            continue;
        }
        ux /= len;
        uy /= len;
        // Caps belong to the two ends of an open line; a closed one has neither.
        const bool first = !closed && i == 0, last = !closed && i == segs - 1;
        if (capStyle == win::PS_ENDCAP_SQUARE) {
            if (first) a = {a.first - ux * hw, a.second - uy * hw};
            if (last) b = {b.first + ux * hw, b.second + uy * hw};
        }
        // The normal scaled to half the width. Adding it to and subtracting it from both ends
        // gives the four corners of the segment's rectangle.
        const double nx = -uy * hw, ny = ux * hw;
        out.push_back({{a.first + nx, a.second + ny},
                       {b.first + nx, b.second + ny},
                       {b.first - nx, b.second - ny},
                       {a.first - nx, a.second - ny}});
        if (capStyle == win::PS_ENDCAP_ROUND) {
            if (first) Disc(c(0).first, c(0).second, hw, out);
            if (last) Disc(c(n - 1).first, c(n - 1).second, hw, out);
        }
    }
    // Joins at the inner vertices.
    const int firstJoin = closed ? 0 : 1, lastJoin = closed ? n : n - 1;
    for (int i = firstJoin; i < lastJoin; ++i) {
        const auto v = c(i), p = c((i - 1 + n) % n), q = c((i + 1) % n);
        if (joinStyle == win::PS_JOIN_ROUND) {
            Disc(v.first, v.second, hw, out);
            continue;
        }
        double ax = v.first - p.first, ay = v.second - p.second, bx = q.first - v.first,
               by = q.second - v.second;
        const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
        if (la == 0 || lb == 0) continue;
        ax /= la, ay /= la, bx /= lb, by /= lb;
        // Both directions have unit length, so this is the sine of the turn. Near zero the
        // segments are parallel, there is no wedge to fill, and the division for the miter point
        // below would break down.
        const double cross = ax * by - ay * bx;
        if (std::fabs(cross) < 1e-9) continue;
        // Outer side: opposite to the turn.
        const double s = cross > 0 ? -1 : 1;
        // o1 and o2 are the outer corners of the two rectangles at this vertex. Going right and
        // then down, cross is 1 and s is -1, so o1 lies hw above the vertex and o2 lies hw to its
        // right.
        const std::pair<double, double> o1{v.first - ay * hw * s, v.second + ax * hw * s};
        const std::pair<double, double> o2{v.first - by * hw * s, v.second + bx * hw * s};
        // Cosine of the angle between the two segments, clamped because rounding could push it
        // just outside the range of acos. A right angle gives a ratio of about 1.41; below roughly
        // 11.5 degrees the ratio exceeds 10 and the corner is bevelled.
        const double cosTheta = std::clamp(-(ax * bx + ay * by), -1.0, 1.0);
        const double miterRatio = 1 / std::sin(std::acos(cosTheta) / 2); // miter length / width
        if (joinStyle == win::PS_JOIN_MITER && miterRatio <= 10) {
            // Intersection of the two outer edges.
            const double t =
                ((o2.first - o1.first) * by - (o2.second - o1.second) * bx) / (ax * by - ay * bx);
            const std::pair<double, double> m{o1.first + ax * t, o1.second + ay * t};
            out.push_back({v, o1, m, o2});
        } else {
            out.push_back({v, o1, o2});
        }
    }
}

} // namespace

// Returns 0 for a missing or null pen, which callers take as "no outline".
int PenWidth(const DCObject& dc) {
    const PenObject* pen = dc.st.pen.get();
    if (!pen || pen->LineStyle() == win::PS_NULL) return 0;
    return pen->width;
}

// Expects points already in surface coordinates; StrokeLogical and the shape functions add the
// target's offset first.
void StrokePolyline(DCObject& dc, const Target& t, const win::POINT* pts, int n, bool closed) {
    const PenObject* pen = dc.st.pen.get();
    if (!pen || n < 1 || !t.surface) return;
    const win::UINT line = pen->LineStyle();
    if (line == win::PS_NULL) return;
    const Paint paint = PenPaint(dc);
    if (pen->width > 1) {
        std::vector<Poly> polys;
        WideOutline(pts, n, closed, pen->width, pen->style, polys);
        // The pieces overlap at joins and caps. Uniting them before painting makes each pixel
        // change once, whatever the raster operation. Dash styles play no part on this path.
        Rgn all;
        for (const auto& p : polys) {
            std::vector<Rgn::Span> spans;
            PolygonSpansAt({p}, 0.5, win::WINDING, spans);
            all.Union(Rgn::FromSpans(spans));
        }
        FillRegion(t, all, paint);
        return;
    }
    Styler style;
    if (line == win::PS_ALTERNATE)
        style.dashes = &kAlternate;
    else if (line >= win::PS_DASH && line <= win::PS_DASHDOTDOT)
        style.dashes = &kDashes[line];
    if (style.dashes) {
        for (int i = 0; i < style.dashes->count; ++i)
            style.total += style.dashes->lengths[i];
        style.gapsOpaque = dc.st.bkMode == win::OPAQUE;
        // Gaps keep the pen's raster operation and differ only in colour. They are painted only in
        // opaque background mode.
        style.gap = paint;
        style.gap.color = PixelFromColorRef(dc.st.bkColor);
    }
    for (int i = 0; i + 1 < n; ++i)
        Segment(t, paint, style, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y);
    // The closing segment also paints the last vertex, which the loop above left out.
    if (closed && n > 1) Segment(t, paint, style, pts[n - 1].x, pts[n - 1].y, pts[0].x, pts[0].y);
}

} // namespace gdi

namespace win {

namespace {

// Takes logical points, optionally prefixed with the current position, and strokes them as one
// open line.
BOOL StrokeLogical(HDC h, const POINT* points, int n, bool updatePosition, bool fromPosition) {
    auto dc = gdi::LookupDC(h);
    if (!dc || (!points && n > 0)) return FALSE;
    gdi::Target t(*dc);
    std::vector<POINT> pts;
    if (fromPosition) pts.push_back(dc->st.position);
    for (int i = 0; i < n; ++i)
        pts.push_back(points[i]);
    // Must come after the old position has been used as the start, and before the points are
    // shifted, since the position is kept in logical coordinates.
    if (updatePosition && !pts.empty()) dc->st.position = pts.back();
    for (auto& p : pts)
        p = {p.x + t.offset.x, p.y + t.offset.y};
    gdi::StrokePolyline(*dc, t, pts.data(), static_cast<int>(pts.size()), false);
    return TRUE;
}

} // namespace

BOOL LineTo(HDC dc, int x, int y) {
    const POINT p{x, y};
    return StrokeLogical(dc, &p, 1, true, true);
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    if (count < 2) return FALSE;
    return StrokeLogical(dc, points, count, false, false);
}

BOOL PolylineTo(HDC dc, const POINT* points, DWORD count) {
    return StrokeLogical(dc, points, static_cast<int>(count), true, true);
}

BOOL PolyPolyline(HDC dc, const POINT* points, const DWORD* counts, DWORD polylines) {
    if (!points || !counts) return FALSE;
    const POINT* p = points;
    for (DWORD i = 0; i < polylines; ++i) {
        // Counts are checked one at a time, so polylines before a short one have already been
        // drawn when this returns FALSE.
        if (counts[i] < 2) return FALSE;
        StrokeLogical(dc, p, static_cast<int>(counts[i]), false, false);
        p += counts[i];
    }
    return TRUE;
}

} // namespace win
