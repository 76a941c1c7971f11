// The pixel engine: ternary raster operations over rows, paints (solid, hatch, pattern), and clipped
// span filling. Internal to the graphics library.
#pragma once

#include "platform/gdi/DCImpl.h"

#include <cstdint>

namespace gdi {

// Applies the ternary raster operation `rop` (index 0..255: bit (P<<2 | S<<1 | D) gives the result)
// to n pixels: dst = f(pat, src, dst). src or pat may be null when the operation does not use them.
// Colour bits follow the operation; the alpha byte becomes 255, except for a plain source copy (the
// source's alpha) and a no-op.
void ApplyRop(std::uint8_t rop, Pixel* dst, const Pixel* src, const Pixel* pat, int n);
// Whether the operation reads the source / pattern / destination.
bool RopUsesSource(std::uint8_t rop);
bool RopUsesPattern(std::uint8_t rop);
bool RopUsesDest(std::uint8_t rop);
// The ternary code of a pen mix (R2_*): the pattern plays the pen.
std::uint8_t RopFromRop2(int rop2);

// What fills a span.
struct Paint {
    enum class Kind { Solid, Hatch, Pattern } kind = Kind::Solid;
    std::uint8_t rop = 0xF0;
    Pixel color = 0xFF000000;           // solid colour; hatch lines
    Pixel background = 0xFFFFFFFF;      // hatch background, pattern "1" bits of a monochrome pattern
    Pixel foreground = 0xFF000000;      // pattern "0" bits of a monochrome pattern
    bool transparentBackground = false; // hatch: leave the gaps alone
    int hatch = 0;
    const Surface* pattern = nullptr;
    win::POINT origin; // surface point where the pattern's (0,0) lies
};

// A brush as the DC would fill with it (null brush -> nullopt); rop is the ternary code.
std::optional<Paint> BrushPaint(DCObject& dc, const BrushObject* brush, std::uint8_t rop);
// The selected pen's colour as a solid paint with the DC's pen mix.
Paint PenPaint(DCObject& dc);

// A drawing target: the DC's surface and its effective clip.
struct Target {
    Surface* surface = nullptr;
    const Rgn* clip = nullptr;
    win::POINT offset; // logical -> surface
    int nrects = 0;
    const pixman_box32_t* rects = nullptr;
    win::RECT bounds;
    explicit Target(DCObject& dc);
    bool Valid() const { return surface && nrects > 0; }
    // Calls fn(x0, x1) for each visible piece of the surface span [x0, x1) on row y.
    template <class F> void ClipSpan(int y, int x0, int x1, F&& fn) const {
        if (y < bounds.top || y >= bounds.bottom || x1 <= bounds.left || x0 >= bounds.right) return;
        // First box whose band reaches below y.
        int lo = 0, hi = nrects;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (rects[mid].y2 <= y)
                lo = mid + 1;
            else
                hi = mid;
        }
        for (int i = lo; i < nrects && rects[i].y1 <= y; ++i) {
            const int l = x0 > rects[i].x1 ? x0 : rects[i].x1;
            const int r = x1 < rects[i].x2 ? x1 : rects[i].x2;
            if (l < r) fn(l, r);
        }
    }
    bool Visible(int x, int y) const {
        bool v = false;
        ClipSpan(y, x, x + 1, [&](int, int) { v = true; });
        return v;
    }
};

// The paint's colours for n pixels of surface row y from x0 (hatch gaps in the background colour);
// lineMask (optional) receives 1 for hatch-line pixels.
void PatternRow(const Paint& paint, int y, int x0, int n, Pixel* pat, std::uint8_t* lineMask = nullptr);
// Fills [x0, x1) of surface row y, unclipped.
void FillSpanRaw(Surface& s, int y, int x0, int x1, const Paint& paint);
// Clipped fills in surface coordinates.
void FillSpan(const Target& t, int y, int x0, int x1, const Paint& paint);
void FillSurfaceRect(const Target& t, const win::RECT& r, const Paint& paint);
void FillSpans(const Target& t, const std::vector<Rgn::Span>& spans, const Paint& paint);
void FillRegion(const Target& t, const Rgn& surfaceRegion, const Paint& paint);

} // namespace gdi
