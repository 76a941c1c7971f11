/*
 * Turns brushes, pens and shapes into pixels, one surface row at a time. BrushPaint and PenPaint
 * condense DC state into a Paint; the rectangle, region and span-list fills break their shape into
 * rows for FillSpan, which clips them against the Target and passes the visible pieces to
 * FillSpanRaw. That function fetches a pattern row where the paint needs one and mixes it into the
 * surface through ApplyRop. Surfaces that are not 32 bits deep are edited in per-thread scratch
 * rows and written back.
 */
#include "platform/gdi/Raster.h"

#include <algorithm>
#include <vector>

namespace gdi {
namespace {

// OR-ed into results because bitwise operations spoil the alpha byte: two opaque pixels XORed
// would give alpha 0xFF ^ 0xFF = 0.
constexpr Pixel kAlpha = 0xFF000000u;

// Hatch patterns, 8 rows, most significant bit = leftmost pixel; a set bit is a line pixel.
constexpr std::uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}, // horizontal
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // vertical
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // forward diagonal "\"
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // backward diagonal "/"
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0xFF}, // cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // diagonal cross
};

// Remainder in 0..m-1 for positive m, also left of or above the origin, so patterns tile without a
// seam there: Mod(-3, 8) is 5, where plain % gives -3.
inline int Mod(int a, int m) {
    const int r = a % m;
    return r < 0 ? r + m : r;
}

// Slot 0 holds the destination row, 1 the pattern row, 2 a row read from a pattern surface. These
// are in use at the same time during one fill, so they must not share a slot. Buffers grow but do
// not shrink: size() may exceed n and old pixels remain, so callers must count with n.
std::vector<Pixel>& Scratch(int which, int n) {
    thread_local std::vector<Pixel> buffers[3];
    auto& b = buffers[which];
    if (static_cast<int>(b.size()) < n) b.resize(static_cast<size_t>(n));
    return b;
}

// Works on all 32 bits at once: for each set bit of rop, adds the positions where P, S and D hold
// that bit's combination. 0x88 has bits 3 and 7 set, the two cases with S = D = 1, which yields S
// & D.
inline Pixel Generic(std::uint8_t rop, Pixel p, Pixel s, Pixel d) {
    Pixel r = 0;
    for (int i = 0; i < 8; ++i)
        if (rop & (1 << i)) r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    return r;
}

} // namespace

// Compares the truth-table entries for S = 1 with those for S = 0; if they agree, the source
// cannot matter. For 0xCC that is 0x33 against 0x00, so it does; for 0xF0 both sides are 0x30.
bool RopUsesSource(std::uint8_t rop) {
    return ((rop >> 2) & 0x33) != (rop & 0x33);
}
// Same test between entries 4..7 (P = 1) and 0..3 (P = 0): 0x5A compares 5 with A and so needs the
// pattern.
bool RopUsesPattern(std::uint8_t rop) {
    return ((rop >> 4) & 0x0F) != (rop & 0x0F);
}
// Same test between odd entries (D = 1) and even ones (D = 0).
bool RopUsesDest(std::uint8_t rop) {
    return ((rop >> 1) & 0x55) != (rop & 0x55);
}

// A pen mix minus one is a four-entry truth table over P and D. Each entry is copied for S = 0 and
// S = 1, so the result does not depend on the source. R2_COPYPEN is 13: table 12 has the two P = 1
// bits, giving 0xF0. Codes outside 1..16 count as R2_COPYPEN.
std::uint8_t RopFromRop2(int rop2) {
    if (rop2 < 1 || rop2 > 16) rop2 = win::R2_COPYPEN;
    const int table = rop2 - 1; // bit (P << 1 | D)
    std::uint8_t rop = 0;
    for (int i = 0; i < 8; ++i) {
        const int p = (i >> 2) & 1, d = i & 1;
        if ((table >> (p * 2 + d)) & 1) rop |= static_cast<std::uint8_t>(1 << i);
    }
    return rop;
}

// Frequent codes have their own loops; the rest are evaluated bit by bit in Generic. The source
// copy requires that d does not start inside the source row.
void ApplyRop(std::uint8_t rop, Pixel* d, const Pixel* s, const Pixel* p, int n) {
    switch (rop) {
    case 0xAA: // D
        return;
    case 0xCC: // S
        std::copy(s, s + n, d);
        return;
    case 0xF0: // P
        for (int i = 0; i < n; ++i)
            d[i] = p[i] | kAlpha;
        return;
    case 0x00:
        std::fill(d, d + n, kAlpha);
        return;
    case 0xFF:
        std::fill(d, d + n, 0xFFFFFFFFu);
        return;
    case 0x55: // ~D
        for (int i = 0; i < n; ++i)
            d[i] = ~d[i] | kAlpha;
        return;
    case 0x5A: // P ^ D
        for (int i = 0; i < n; ++i)
            d[i] = (p[i] ^ d[i]) | kAlpha;
        return;
    case 0x66: // S ^ D
        for (int i = 0; i < n; ++i)
            d[i] = (s[i] ^ d[i]) | kAlpha;
        return;
    case 0x88: // S & D
        for (int i = 0; i < n; ++i)
            d[i] = (s[i] & d[i]) | kAlpha;
        return;
    case 0xEE: // S | D
        for (int i = 0; i < n; ++i)
            d[i] = s[i] | d[i] | kAlpha;
        return;
    case 0x33: // ~S
        for (int i = 0; i < n; ++i)
            d[i] = ~s[i] | kAlpha;
        return;
    case 0xA0: // P & D
        for (int i = 0; i < n; ++i)
            d[i] = (p[i] & d[i]) | kAlpha;
        return;
    case 0xFA: // P | D
        for (int i = 0; i < n; ++i)
            d[i] = p[i] | d[i] | kAlpha;
        return;
    default:
        break;
    }
    // An operand the operation ignores may be null, so it is replaced by 0 rather than read; the
    // result is the same for any value.
    const bool us = RopUsesSource(rop), up = RopUsesPattern(rop);
    for (int i = 0; i < n; ++i)
        d[i] = Generic(rop, up ? p[i] : 0, us ? s[i] : 0, d[i]) | kAlpha;
}

std::optional<Paint> BrushPaint(DCObject& dc, const BrushObject* brush, std::uint8_t rop) {
    if (!brush || brush->style == win::BS_NULL) return std::nullopt;
    Paint paint;
    paint.rop = rop;
    const win::POINT base = dc.baseOffset;
    // Surface position from which PatternRow counts its tiles, so neighbouring fills with the same
    // brush origin line up.
    paint.origin = {base.x + dc.st.brushOrg.x, base.y + dc.st.brushOrg.y};
    switch (brush->style) {
    case win::BS_HATCHED:
        paint.kind = Paint::Kind::Hatch;
        paint.hatch = brush->hatch;
        paint.color = PixelFromColorRef(brush->color);
        paint.background = PixelFromColorRef(dc.st.bkColor);
        paint.transparentBackground = dc.st.bkMode == win::TRANSPARENT;
        break;
    case win::BS_PATTERN:
    case win::BS_PATTERN8X8:
    case win::BS_DIBPATTERN:
        paint.kind = Paint::Kind::Pattern;
        // Borrowed pointer: the brush must outlive the returned Paint.
        paint.pattern = brush->pattern.get();
        paint.foreground = PixelFromColorRef(dc.st.textColor);
        paint.background = PixelFromColorRef(dc.st.bkColor);
        break;
    default:
        paint.color = PixelFromColorRef(brush->useDCColor ? dc.st.dcBrushColor : brush->color);
        break;
    }
    return paint;
}

Paint PenPaint(DCObject& dc) {
    Paint paint;
    paint.rop = RopFromRop2(dc.st.rop2);
    const PenObject* pen = dc.st.pen.get();
    paint.color = PixelFromColorRef(pen ? (pen->useDCColor ? dc.st.dcPenColor : pen->color) : 0);
    return paint;
}

// Keeps pointers into the DC's surface and clip, so a Target is good only while the DC lives and
// its clip stays unchanged. ClipSpan's binary search relies on pixman's box order, sorted by y
// band and then by x.
Target::Target(DCObject& dc) {
    surface = dc.GetSurface();
    clip = &dc.Clip();
    offset = dc.Offset();
    rects = clip->Rects(nrects);
    bounds = clip->Box();
}

// Fills pat[0..n) with the paint's pattern for surface row y from x0; with lineMask, also marks
// which pixels are hatch lines.
void PatternRow(const Paint& paint, int y, int x0, int n, Pixel* pat, std::uint8_t* lineMask) {
    if (paint.kind == Paint::Kind::Solid) {
        std::fill(pat, pat + n, paint.color | kAlpha);
        return;
    }
    if (paint.kind == Paint::Kind::Hatch) {
        const std::uint8_t bits = kHatches[std::clamp(paint.hatch, 0, 5)][Mod(y - paint.origin.y, 8)];
        // Column inside the 8 x 8 cell: with x0 = 10 and origin 3 it is 7, the lowest bit, and the
        // next pixel wraps to column 0.
        int px = Mod(x0 - paint.origin.x, 8);
        for (int i = 0; i < n; ++i) {
            const bool line = (bits >> (7 - px)) & 1;
            pat[i] = line ? paint.color : paint.background;
            if (lineMask) lineMask[i] = line;
            px = (px + 1) & 7;
        }
        return;
    }
    const Surface& ps = *paint.pattern;
    const int w = ps.Width();
    auto& row = Scratch(2, w);
    // The whole pattern row is read once and then repeated, starting at the column that matches
    // x0.
    ps.ReadRow(Mod(y - paint.origin.y, ps.Height()), 0, w, row.data());
    if (ps.MonochromeDevice()) {
        for (int i = 0; i < w; ++i)
            row[static_cast<size_t>(i)] =
                (row[static_cast<size_t>(i)] & 0xFFFFFF) ? paint.background : paint.foreground;
    }
    int px = Mod(x0 - paint.origin.x, w);
    for (int i = 0; i < n; ++i) {
        pat[i] = row[static_cast<size_t>(px)];
        if (++px == w) px = 0;
    }
}

void FillSpanRaw(Surface& s, int y, int x0, int x1, const Paint& paint) {
    const int n = x1 - x0;
    if (n <= 0) return;
    const bool direct = s.BitsPerPixel() == 32;
    Pixel* d;
    if (direct) {
        d = s.Row32(y) + x0;
    } else {
        d = Scratch(0, n).data();
        // The old pixels are needed if the operation reads them, or if hatch gaps must survive the
        // write-back of the whole span; otherwise the read is skipped.
        if (RopUsesDest(paint.rop) || (paint.kind == Paint::Kind::Hatch && paint.transparentBackground))
            s.ReadRow(y, x0, n, d);
    }
    if (paint.kind == Paint::Kind::Solid) {
        const Pixel c = paint.color | kAlpha;
        switch (paint.rop) {
        case 0xF0:
            std::fill(d, d + n, c);
            break;
        case 0x5A:
            for (int i = 0; i < n; ++i)
                d[i] = (d[i] ^ c) | kAlpha;
            break;
        default: {
            auto& pat = Scratch(1, n);
            std::fill(pat.begin(), pat.begin() + n, c);
            // No source row exists in a fill, so paint.rop must be a code that does not read S.
            ApplyRop(paint.rop, d, nullptr, pat.data(), n);
        }
        }
    } else {
        auto& pat = Scratch(1, n);
        if (paint.kind == Paint::Kind::Hatch && paint.transparentBackground) {
            thread_local std::vector<std::uint8_t> mask;
            if (static_cast<int>(mask.size()) < n) mask.resize(static_cast<size_t>(n));
            PatternRow(paint, y, x0, n, pat.data(), mask.data());
            // One pixel at a time, so the gaps between hatch lines keep their old contents.
            for (int i = 0; i < n; ++i)
                if (mask[static_cast<size_t>(i)]) ApplyRop(paint.rop, d + i, nullptr, pat.data() + i, 1);
        } else {
            PatternRow(paint, y, x0, n, pat.data(), nullptr);
            ApplyRop(paint.rop, d, nullptr, pat.data(), n);
        }
    }
    if (!direct) s.WriteRow(y, x0, n, d);
}

void FillSpan(const Target& t, int y, int x0, int x1, const Paint& paint) {
    if (!t.surface) return;
    t.ClipSpan(y, x0, x1, [&](int a, int b) { FillSpanRaw(*t.surface, y, a, b, paint); });
}

void FillSurfaceRect(const Target& t, const win::RECT& r, const Paint& paint) {
    if (!t.surface || r.right <= r.left || r.bottom <= r.top) return;
    // Limiting the rows to the clip's bounds spares a tall rectangle the hidden rows; left and
    // right are clipped per span.
    const int top = std::max(r.top, t.bounds.top), bottom = std::min(r.bottom, t.bounds.bottom);
    for (int y = top; y < bottom; ++y)
        FillSpan(t, y, r.left, r.right, paint);
}

void FillSpans(const Target& t, const std::vector<Rgn::Span>& spans, const Paint& paint) {
    for (const auto& s : spans)
        FillSpan(t, s.y, s.x0, s.x1, paint);
}

// Region boxes do not overlap, so each pixel is mixed once. Painting one twice would undo an XOR
// or an inversion.
void FillRegion(const Target& t, const Rgn& surfaceRegion, const Paint& paint) {
    int n = 0;
    const pixman_box32_t* b = surfaceRegion.Rects(n);
    for (int i = 0; i < n; ++i)
        FillSurfaceRect(t, win::RECT{b[i].x1, b[i].y1, b[i].x2, b[i].y2}, paint);
}

} // namespace gdi
