// Filled shapes, rectangles, pixels and the focus rectangle.
#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Stroke.h"

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

// Lets callers pass the corners in any order.
win::RECT Normalized(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// The pixels of a region with all four neighbours inside: what the brush fills under a one-pixel
// outline.
Rgn Interior(const Rgn& shape) {
    // A pixel survives only if it is in the shape and in all four shifted copies, that is, if each
    // direct neighbour is in the shape too. A 3 by 3 square keeps its centre, and a bar two pixels
    // wide keeps nothing.
    Rgn in = shape;
    const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& o : d) {
        Rgn moved = shape;
        moved.Translate(o[0], o[1]);
        in.Intersect(moved);
    }
    return in;
}

// Fills and outlines a closed shape given as a region (surface coordinates) whose outer edge the
// pen follows; `inner` is the part left for the brush when the pen is wide.
void FillAndFrame(DCObject& dc, const Target& t, const Rgn& shape, const Rgn* wideInner) {
    const int pw = PenWidth(dc);
    const std::uint8_t rop = RopFromRop2(dc.st.rop2);
    // Without a pen the brush gets the whole shape. A one-pixel pen, or a wide one with no inner
    // region given, leaves the interior.
    Rgn inner = pw == 0 ? shape : pw == 1 || !wideInner ? Interior(shape) : *wideInner;
    if (auto brush = BrushPaint(dc, dc.st.brush.get(), rop)) FillRegion(t, inner, *brush);
    if (pw > 0) {
        // The outline is exactly what the brush area leaves over, so brush and pen never paint the
        // same pixel, and a mixing raster operation is applied once.
        Rgn outline = shape;
        outline.Subtract(inner);
        FillRegion(t, outline, PenPaint(dc));
    }
}

using SpanMaker = void (*)(const win::RECT&, int, int, std::vector<Rgn::Span>&);

// Adapters that give both span functions one signature, so that RoundShape can take either. An
// ellipse has no use for the two corner sizes.
void EllipseMaker(const win::RECT& r, int, int, std::vector<Rgn::Span>& out) {
    EllipseSpans(r, out);
}
void RoundRectMaker(const win::RECT& r, int w, int h, std::vector<Rgn::Span>& out) {
    RoundRectSpans(r, w, h, out);
}

Rgn Shape(SpanMaker make, const win::RECT& r, int w, int h) {
    std::vector<Rgn::Span> spans;
    make(r, w, h, spans);
    return Rgn::FromSpans(spans);
}

// Ellipses and rounded rectangles: the shape fits inside the rectangle (right and bottom excluded);
// a wide pen is centred on the edge unless it is an inside-frame pen.
void RoundShape(win::HDC h, win::RECT r, SpanMaker make, int ew, int eh) {
    auto dc = LookupDC(h);
    if (!dc) return;
    Target t(*dc);
    win::OffsetRect(&r, t.offset.x, t.offset.y);
    const int pw = PenWidth(*dc);
    if (pw <= 1) {
        FillAndFrame(*dc, t, Shape(make, r, ew, eh), nullptr);
        return;
    }
    // The pen can be dereferenced here because PenWidth returns 0 when there is none.
    const bool inside = dc->st.pen->LineStyle() == win::PS_INSIDEFRAME;
    win::RECT outer = r;
    // A pen of width 4 on a rectangle from 10 to 50 reaches out to 8 and 52, and the inner edge
    // then lies at 12 and 48.
    if (!inside) win::InflateRect(&outer, pw / 2, pw / 2);
    win::RECT in = outer;
    win::InflateRect(&in, -pw, -pw);
    // The corner ellipse grows with the rectangle, by the growth on both sides: 2 pixels per side
    // add 4 to its width and height.
    const Rgn shape =
        Shape(make, outer, ew + (outer.right - r.right) * 2, eh + (outer.bottom - r.bottom) * 2);
    // When the pen is too wide to leave a hole, the empty inner region makes the whole shape
    // outline.
    const Rgn inner = win::IsRectEmpty(&in) ? Rgn() : Shape(make, in, ew - pw, eh - pw);
    FillAndFrame(*dc, t, shape, &inner);
}

// Angle of a point around a centre, counter-clockwise on the screen (y grows downwards), 0..2pi.
double ScreenAngle(double x, double y, double cx, double cy) {
    // The y difference is negated because y grows downwards: a point straight above the centre
    // gives pi/2.
    double a = std::atan2(-(y - cy), x - cx);
    return a < 0 ? a + 2 * M_PI : a;
}

// Tells whether angle a lies on the counter-clockwise way from one angle to the other, for angles
// in 0..2pi. From 270 to 90 degrees the sweep wraps to 180: angle 0 is 90 past the start and
// inside, angle 180 is 270 past it and outside. Equal ends mean a full turn.
bool InSweep(double a, double from, double to) {
    double sweep = to - from;
    if (sweep <= 0) sweep += 2 * M_PI;
    double d = a - from;
    if (d < 0) d += 2 * M_PI;
    return d <= sweep;
}

enum class ArcKind { Arc, Pie, Chord };

// Builds the full ellipse, keeps the pixels that belong to the requested part, then either draws
// only the curve (Arc) or fills and outlines the part.
void ArcShape(win::HDC h, int l, int tp, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind) {
    auto dc = LookupDC(h);
    if (!dc) return;
    Target t(*dc);
    win::RECT rc = Normalized(l, tp, r, b);
    win::OffsetRect(&rc, t.offset.x, t.offset.y);
    // Halves are kept: a rectangle from 0 to 5 has its centre at 2.5.
    const double cx = (rc.left + rc.right) / 2.0, cy = (rc.top + rc.bottom) / 2.0;
    // Only the direction of the start and end points counts; they need not lie on the ellipse.
    double a0 = ScreenAngle(xs + t.offset.x, ys + t.offset.y, cx, cy);
    double a1 = ScreenAngle(xe + t.offset.x, ye + t.offset.y, cx, cy);
    // Swapping the ends turns a clockwise arc into the counter-clockwise one covering the same
    // pixels, so the code below handles one direction only.
    if (dc->st.arcDirection == win::AD_CLOCKWISE) std::swap(a0, a1);
    const Rgn ellipse = Shape(EllipseMaker, rc, 0, 0);
    // Chord: the side of the line from start to end point that the sweep covers.
    const double sx = cx + std::cos(a0), sy = cy - std::sin(a0), ex = cx + std::cos(a1),
                 ey = cy - std::sin(a1);
    std::vector<Rgn::Span> spans;
    int n = 0;
    const pixman_box32_t* boxes = ellipse.Rects(n);
    for (int i = 0; i < n; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            for (int x = boxes[i].x1; x < boxes[i].x2; ++x) {
                // Tests the pixel's centre, not its top left corner.
                const double px = x + 0.5, py = y + 0.5;
                bool in;
                if (kind == ArcKind::Chord) {
                    // Counter-clockwise from start to end lies to the left of end->start on screen.
                    const double side = (sx - ex) * (py - ey) - (sy - ey) * (px - ex);
                    in = side <= 0;
                } else {
                    in = InSweep(ScreenAngle(px, py, cx, cy), a0, a1);
                }
                if (in) spans.push_back({y, x, x + 1});
            }
    const Rgn part = Rgn::FromSpans(spans);
    if (kind == ArcKind::Arc) {
        // The ring is taken from the whole ellipse and then cut. Taking it from the part would
        // also draw the straight edges along the cut.
        Rgn outline = ellipse;
        outline.Subtract(Interior(ellipse));
        outline.Intersect(part);
        if (PenWidth(*dc) > 0) FillRegion(t, outline, PenPaint(*dc));
        return;
    }
    // Here the outline comes from the part itself, so the straight edges are drawn as well.
    FillAndFrame(*dc, t, part, nullptr);
}

// FillRect and FrameRect accept a system colour index + 1 in place of a brush, as the platform does.
std::shared_ptr<BrushObject> BrushArg(win::HBRUSH brush) {
    const auto v = reinterpret_cast<std::uintptr_t>(brush);
    // Values from 1 to SYS_COLOR_COUNT are colour indexes plus one: 6 selects index 5. Zero is
    // left out and goes to the lookup as a null handle.
    if (v > 0 && v <= static_cast<std::uintptr_t>(win::SYS_COLOR_COUNT))
        brush = win::GetSysColorBrush(static_cast<int>(v) - 1);
    return LookupAs<BrushObject>(win::ToObject(brush));
}

// The one-pixel ring just inside a logical rectangle, in surface coordinates.
Rgn RingInside(const Target& t, const win::RECT& r) {
    // A 10 by 10 rectangle minus its 8 by 8 inside leaves 36 pixels, with each corner counted
    // once.
    const win::RECT rc{r.left + t.offset.x, r.top + t.offset.y, r.right + t.offset.x, r.bottom + t.offset.y};
    Rgn ring(rc);
    ring.Subtract(Rgn(win::RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}));
    return ring;
}

} // namespace
} // namespace gdi

namespace win {

using gdi::LookupDC;

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    auto dc = LookupDC(h);
    if (!dc) return FALSE;
    gdi::Target t(*dc);
    RECT rc = gdi::Normalized(left, top, right, bottom);
    OffsetRect(&rc, t.offset.x, t.offset.y);
    const int pw = gdi::PenWidth(*dc);
    const auto brush = gdi::BrushPaint(*dc, dc->st.brush.get(), gdi::RopFromRop2(dc->st.rop2));
    if (pw == 0) { // without a pen the fill stops one pixel short on the right and bottom
        if (brush) gdi::FillSurfaceRect(t, RECT{rc.left, rc.top, rc.right - 1, rc.bottom - 1}, *brush);
        return TRUE;
    }
    if (pw == 1) {
        // The fill stays off the border, so border pixels take only the pen's raster operation.
        if (brush)
            gdi::FillSurfaceRect(t, RECT{rc.left + 1, rc.top + 1, rc.right - 1, rc.bottom - 1}, *brush);
        // On a rectangle one pixel wide or high the closed path would run along the line and back,
        // painting pixels twice, and a single pixel would get nothing because segments leave out
        // their last point. It is filled once instead.
        if (rc.right - rc.left == 1 || rc.bottom - rc.top == 1) {
            gdi::FillSurfaceRect(t, rc, gdi::PenPaint(*dc));
            return TRUE;
        }
        // Right and bottom are excluded, so the path runs through the last pixels inside. Four
        // segments, each without its end point, touch each corner once.
        const POINT pts[4] = {{rc.left, rc.top},
                              {rc.right - 1, rc.top},
                              {rc.right - 1, rc.bottom - 1},
                              {rc.left, rc.bottom - 1}};
        gdi::StrokePolyline(*dc, t, pts, 4, true);
        return TRUE;
    }
    RECT outer = rc;
    // Centres the pen on the border pixels. Width 3 on 0 to 10 covers -1 to 1 around pixel 0 and 8
    // to 10 around pixel 9, so outer runs from -1 to 11 and inner from 2 to 8.
    if (dc->st.pen->LineStyle() != PS_INSIDEFRAME)
        outer = RECT{rc.left - pw / 2, rc.top - pw / 2, rc.right - 1 + (pw - pw / 2),
                     rc.bottom - 1 + (pw - pw / 2)};
    RECT inner = outer;
    InflateRect(&inner, -pw, -pw);
    gdi::Rgn frame(outer);
    // If the pen covers everything, nothing is subtracted and the frame is a solid block.
    if (!IsRectEmpty(&inner)) {
        if (brush) gdi::FillSurfaceRect(t, inner, *brush);
        frame.Subtract(gdi::Rgn(inner));
    }
    gdi::FillRegion(t, frame, gdi::PenPaint(*dc));
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    // RoundShape returns nothing, so the handle is checked here to report failure to the caller.
    if (!LookupDC(dc)) return FALSE;
    gdi::RoundShape(dc, gdi::Normalized(left, top, right, bottom), gdi::EllipseMaker, 0, 0);
    return TRUE;
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    if (!LookupDC(dc)) return FALSE;
    gdi::RoundShape(dc, gdi::Normalized(left, top, right, bottom), gdi::RoundRectMaker, width, height);
    return TRUE;
}

// Fills all polygons together, then strokes each one as a closed line on top of the fill.
BOOL PolyPolygon(HDC h, const POINT* points, const int* counts, int polygons) {
    auto dc = LookupDC(h);
    if (!dc || !points || !counts || polygons <= 0) return FALSE;
    gdi::Target t(*dc);
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        // All counts are checked before anything is drawn, so a bad one leaves the surface
        // untouched.
        if (counts[i] < 2) return FALSE;
        total += counts[i];
    }
    std::vector<POINT> pts(points, points + total);
    for (auto& p : pts)
        p = {p.x + t.offset.x, p.y + t.offset.y};
    if (auto brush = gdi::BrushPaint(*dc, dc->st.brush.get(), gdi::RopFromRop2(dc->st.rop2))) {
        std::vector<gdi::Rgn::Span> spans;
        // One call for the whole set lets the fill mode decide about overlaps, so a polygon inside
        // another can become a hole.
        gdi::PolygonSpans(pts.data(), counts, polygons, dc->st.polyFillMode, spans);
        // Overlapping spans (winding) must not be painted twice under a mixing raster operation.
        gdi::FillRegion(t, gdi::Rgn::FromSpans(spans), *brush);
    }
    const POINT* p = pts.data();
    for (int i = 0; i < polygons; ++i) {
        gdi::StrokePolyline(*dc, t, p, counts[i], true);
        p += counts[i];
    }
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    return PolyPolygon(dc, points, &count, 1);
}

// Arc, Pie and Chord differ only in the kind passed on. The last four numbers are two points
// giving the start and end directions.
BOOL Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (!LookupDC(dc)) return FALSE;
    gdi::ArcShape(dc, l, t, r, b, xs, ys, xe, ye, gdi::ArcKind::Arc);
    return TRUE;
}

BOOL Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (!LookupDC(dc)) return FALSE;
    gdi::ArcShape(dc, l, t, r, b, xs, ys, xe, ye, gdi::ArcKind::Pie);
    return TRUE;
}

BOOL Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (!LookupDC(dc)) return FALSE;
    gdi::ArcShape(dc, l, t, r, b, xs, ys, xe, ye, gdi::ArcKind::Chord);
    return TRUE;
}

int FillRect(HDC h, const RECT* r, HBRUSH brush) {
    auto dc = LookupDC(h);
    auto b = gdi::BrushArg(brush);
    if (!dc || !r || !b) return FALSE;
    gdi::Target t(*dc);
    RECT rc = *r;
    OffsetRect(&rc, t.offset.x, t.offset.y);
    // The raster code is fixed here and in FrameRect, so the drawing mode selected in the DC has
    // no effect.
    if (auto paint = gdi::BrushPaint(*dc, b.get(), 0xF0)) gdi::FillSurfaceRect(t, rc, *paint);
    return TRUE;
}

int FrameRect(HDC h, const RECT* r, HBRUSH brush) {
    auto dc = LookupDC(h);
    auto b = gdi::BrushArg(brush);
    if (!dc || !r || !b) return FALSE;
    // An empty rectangle counts as success and draws nothing.
    if (IsRectEmpty(r)) return TRUE;
    gdi::Target t(*dc);
    const gdi::Rgn frame = gdi::RingInside(t, *r);
    if (auto paint = gdi::BrushPaint(*dc, b.get(), 0xF0)) gdi::FillRegion(t, frame, *paint);
    return TRUE;
}

BOOL InvertRect(HDC h, const RECT* r) {
    auto dc = LookupDC(h);
    if (!dc || !r) return FALSE;
    gdi::Target t(*dc);
    RECT rc = *r;
    OffsetRect(&rc, t.offset.x, t.offset.y);
    gdi::Paint p;
    // Only the raster operation matters here; no colour is set because the result comes from the
    // pixels already there. A second call restores them.
    p.rop = 0x55;
    gdi::FillSurfaceRect(t, rc, p);
    return TRUE;
}

// The frame's pixels on even device positions (x + y even) are inverted; each pixel once.
BOOL DrawFocusRect(HDC h, const RECT* r) {
    auto dc = LookupDC(h);
    if (!dc || !r) return FALSE;
    if (IsRectEmpty(r)) return TRUE;
    gdi::Target t(*dc);
    const gdi::Rgn frame = gdi::RingInside(t, *r);
    gdi::Paint p;
    p.rop = 0x55;
    // Parity is measured from the DC's base offset, not from the rectangle, so a second call with
    // the same rectangle hits the same pixels and removes the frame. With a zero offset, a row y =
    // 2 starting at x = 3 has an odd sum and begins at 4.
    const int bx = dc->baseOffset.x, by = dc->baseOffset.y;
    int n = 0;
    const pixman_box32_t* boxes = frame.Rects(n);
    for (int i = 0; i < n; ++i)
        for (int y = boxes[i].y1; y < boxes[i].y2; ++y)
            for (int x = boxes[i].x1 + (((boxes[i].x1 - bx + y - by) & 1) ? 1 : 0); x < boxes[i].x2; x += 2)
                gdi::FillSpan(t, y, x, x + 1, p);
    return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    auto dc = LookupDC(h);
    if (!dc) return CLR_INVALID;
    gdi::Target t(*dc);
    const int sx = x + t.offset.x, sy = y + t.offset.y;
    if (!t.Visible(sx, sy)) return CLR_INVALID;
    // Uses a fresh Paint, so the DC's raster mode does not apply to single pixels.
    gdi::Paint p;
    p.color = gdi::PixelFromColorRef(color);
    gdi::FillSpanRaw(*t.surface, sy, sx, sx + 1, p);
    // Read back from the surface, so the caller gets the colour as stored, not the one it passed.
    return gdi::ColorRefFromPixel(t.surface->GetPixel(sx, sy));
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
    return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC h, int x, int y) {
    auto dc = LookupDC(h);
    if (!dc) return CLR_INVALID;
    gdi::Target t(*dc);
    const int sx = x + t.offset.x, sy = y + t.offset.y;
    if (!t.Visible(sx, sy)) return CLR_INVALID;
    return gdi::ColorRefFromPixel(t.surface->GetPixel(sx, sy));
}

} // namespace win
