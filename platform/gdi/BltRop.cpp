// BitBlt, StretchBlt, PatBlt and MaskBlt, and the transfer core they share with the key-colour and
// alpha transfers.
#include "platform/gdi/Blt.h"

#include "platform/gdi/BltCore.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gdi {

// Carries out block transfers: a destination rectangle, a source rectangle on a surface and a
// combine callback go to Transfer, which runs the callback span by span. It maps destination
// pixels back to source pixels, converts between monochrome and colour, and clips, so that
// callbacks deal only with pixel arithmetic. Rectangles arrive in surface coordinates, with the
// DC's offset already added. StretchBlt and MaskBlt get their source from MakeSource, whose result
// must outlive the transfer because it may own a copy of the pixels. StretchBlt sends operations
// without a source to PatBlt, which fills through FillSurfaceRect instead.
void Transfer(DCObject& dst, const win::RECT& dr, bool mirrorX, bool mirrorY, const BltSource& src,
              bool readDest, CombineFn combine, void* ctx) {
    Target t(dst);
    if (!t.Valid() || !src.surface) return;
    const int W = dr.right - dr.left, H = dr.bottom - dr.top;
    const int SW = src.rect.right - src.rect.left, SH = src.rect.bottom - src.rect.top;
    if (W <= 0 || H <= 0 || SW <= 0 || SH <= 0) return;
    const Surface& s = *src.surface;
    // Only the destination columns on the target are mapped: a huge destination rectangle (a skin
    // can ask for one) costs no more than the target's width.
    const int left = std::max<int>(dr.left, t.bounds.left), right = std::min<int>(dr.right, t.bounds.right);
    if (left >= right) return;
    const int CW = right - left;
    // Source column and row of each destination pixel: the source pixel under the destination
    // pixel's centre.
    std::vector<int> xmap(static_cast<size_t>(CW));
    // Stretching 2 columns to 4 gives (1, 3, 5, 7) * 2 / 8 = 0, 0, 1, 1, and shrinking 4 to 2
    // gives 1, 3. With equal widths the formula reduces to i. Mirroring reverses i first, so the
    // map always runs in one direction, which the trimming further down relies on.
    for (int c = 0; c < CW; ++c) {
        const std::int64_t i = static_cast<std::int64_t>(left - dr.left) + c;
        const std::int64_t ii = mirrorX ? W - 1 - i : i;
        xmap[static_cast<size_t>(c)] =
            src.rect.left + static_cast<int>(((2 * ii + 1) * SW) / (2 * static_cast<std::int64_t>(W)));
    }
    // Conversion happens only when exactly one side is monochrome. Going to mono, source pixels
    // equal to the source's background become white and others black; coming from mono, black
    // takes the destination's text colour and white its background colour.
    const bool toMono = t.surface->MonochromeDevice() && !s.MonochromeDevice();
    const bool fromMono = s.MonochromeDevice() && !t.surface->MonochromeDevice();
    const Pixel fg = PixelFromColorRef(dst.st.textColor), bg = PixelFromColorRef(dst.st.bkColor);
    const Pixel srcBk = PixelFromColorRef(src.background) & 0xFFFFFF;
    std::vector<Pixel> srow(static_cast<size_t>(s.Width())), gathered(static_cast<size_t>(CW)),
        drow(static_cast<size_t>(CW));
    // The source columns the mapped ones read: a small piece of a wide picture reads only its part of
    // each row.
    int firstColumn = s.Width(), lastColumn = -1;
    for (int x : xmap)
        if (x >= 0 && x < s.Width()) {
            firstColumn = std::min(firstColumn, x);
            lastColumn = std::max(lastColumn, x);
        }
    if (lastColumn < firstColumn) return;
    // The buffer is indexed by absolute source column although only this part of it is filled, so
    // xmap entries can be used on it directly.
    const auto read = srow.begin() + firstColumn, readEnd = srow.begin() + lastColumn + 1;
    int cachedRow = -1;
    const int top = std::max<int>(dr.top, t.bounds.top), bottom = std::min<int>(dr.bottom, t.bounds.bottom);
    for (int y = top; y < bottom; ++y) {
        const int jj = mirrorY ? H - 1 - (y - dr.top) : y - dr.top;
        const int sy = src.rect.top + static_cast<int>((static_cast<std::int64_t>(2 * jj + 1) * SH) /
                                                       (2 * static_cast<std::int64_t>(H)));
        if (sy < 0 || sy >= s.Height()) continue;
        // When stretched vertically, several destination rows share one source row. The row is
        // read and converted once; converting it again in place would compare colours that have
        // already been replaced.
        if (sy != cachedRow) {
            s.ReadRow(sy, firstColumn, lastColumn - firstColumn + 1, &*read);
            if (fromMono)
                std::for_each(read, readEnd, [&](Pixel& p) { p = (p & 0xFFFFFF) ? bg : fg; });
            else if (toMono)
                std::for_each(read, readEnd,
                              [&](Pixel& p) { p = (p & 0xFFFFFF) == srcBk ? 0xFFFFFFFFu : 0xFF000000u; });
            cachedRow = sy;
        }
        // Spans are half-open and in target columns, hence the subtraction of left before each
        // look into xmap. Since the map runs one way, columns without a source pixel can only be
        // at the two ends.
        t.ClipSpan(y, left, right, [&](int a, int b) {
            // Keep only the columns whose source pixel exists.
            while (a < b && (xmap[static_cast<size_t>(a - left)] < 0 ||
                             xmap[static_cast<size_t>(a - left)] >= s.Width()))
                ++a;
            while (b > a && (xmap[static_cast<size_t>(b - 1 - left)] < 0 ||
                             xmap[static_cast<size_t>(b - 1 - left)] >= s.Width()))
                --b;
            const int n = b - a;
            if (n <= 0) return;
            const Pixel* sp;
            // Unmirrored and unscaled, the mapped columns are consecutive, so the callback can
            // read the source row itself without gathering.
            if (!mirrorX && SW == W) {
                sp = srow.data() + xmap[static_cast<size_t>(a - left)];
            } else {
                for (int i = 0; i < n; ++i)
                    gathered[static_cast<size_t>(i)] =
                        srow[static_cast<size_t>(xmap[static_cast<size_t>(a - left + i)])];
                sp = gathered.data();
            }
            if (t.surface->BitsPerPixel() == 32) {
                combine(ctx, t.surface->Row32(y) + a, sp, y, a, n);
            } else {
                // Without readDest the scratch row holds leftovers, so a callback that looks at d
                // needs readDest set. On 32-bit targets the callback works on the surface directly
                // and d is always the real destination.
                if (readDest) t.surface->ReadRow(y, a, n, drow.data());
                combine(ctx, drow.data(), sp, y, a, n);
                t.surface->WriteRow(y, a, n, drow.data());
            }
        });
    }
}

// Negative extents are turned into positive ones and reported through mx and my for the caller to
// combine with its own flips. The background colour is recorded because a transfer to monochrome
// compares pixels with it.
bool MakeSource(DCObject& dst, DCObject& srcDC, int x, int y, int w, int h, SourceView& out, bool& mx,
                bool& my) {
    Surface* s = srcDC.GetSurface();
    if (!s) return false;
    NormalizeExtent(x, w, mx);
    NormalizeExtent(y, h, my);
    const win::POINT o = srcDC.Offset();
    out.src.rect = {x + o.x, y + o.y, x + o.x + w, y + o.y + h};
    out.src.background = srcDC.st.bkColor;
    out.src.surface = s;
    if (s == dst.GetSurface()) { // overlapping copies on one surface read the pixels as they were
        // The copy belongs to out, and src.surface points into it.
        out.copy = s->Clone();
        out.src.surface = out.copy.get();
    }
    return true;
}

namespace {

// A null brush means that no pattern row is built. The pat buffer is scratch space kept between
// spans; it grows to the longest one and is not shrunk.
struct RopCtx {
    std::uint8_t rop;
    const Paint* brush;
    std::vector<Pixel> pat;
};

void RopCombine(void* ctx, Pixel* d, const Pixel* s, int y, int x0, int n) {
    auto& c = *static_cast<RopCtx*>(ctx);
    const Pixel* p = nullptr;
    if (c.brush) {
        if (static_cast<int>(c.pat.size()) < n) c.pat.resize(static_cast<size_t>(n));
        // The pattern is asked for by destination position, so neighbouring spans of one fill
        // continue the same pattern.
        PatternRow(*c.brush, y, x0, n, c.pat.data());
        p = c.pat.data();
    }
    ApplyRop(c.rop, d, s, p, n);
}

win::BOOL PatFill(DCObject& dc, const win::RECT& logical, std::uint8_t rop) {
    Target t(dc);
    win::RECT r = logical;
    win::OffsetRect(&r, t.offset.x, t.offset.y);
    if (RopUsesPattern(rop)) {
        auto paint = BrushPaint(dc, dc.st.brush.get(), rop);
        if (!paint) return win::TRUE; // a null brush paints nothing
        FillSurfaceRect(t, r, *paint);
    } else {
        // Operations such as BLACKNESS or DSTINVERT need no brush, so a DC with a null brush still
        // carries them out.
        Paint p;
        p.rop = rop;
        FillSurfaceRect(t, r, p);
    }
    return win::TRUE;
}

} // namespace
} // namespace gdi

namespace win {

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    auto dc = gdi::LookupDC(h);
    if (!dc) return FALSE;
    const auto r3 = static_cast<std::uint8_t>(rop >> 16);
    if (gdi::RopUsesSource(r3)) return FALSE;
    // The mirror flags are dropped: the fill only needs a rectangle with positive extents.
    bool m;
    gdi::NormalizeExtent(x, width, m);
    gdi::NormalizeExtent(y, height, m);
    return gdi::PatFill(*dc, RECT{x, y, x + width, y + height}, r3);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    auto dc = gdi::LookupDC(dest);
    if (!dc) return FALSE;
    const auto r3 = static_cast<std::uint8_t>(rop >> 16);
    // Decided before the source DC is looked up, so src may be null for such operations.
    if (!gdi::RopUsesSource(r3)) return PatBlt(dest, x, y, width, height, rop);
    auto sdc = gdi::LookupDC(src);
    if (!sdc) return FALSE;
    bool dmx, dmy, smx, smy;
    gdi::NormalizeExtent(x, width, dmx);
    gdi::NormalizeExtent(y, height, dmy);
    gdi::SourceView view;
    if (!gdi::MakeSource(*dc, *sdc, xSrc, ySrc, srcWidth, srcHeight, view, smx, smy)) return FALSE;
    const POINT o = dc->Offset();
    const RECT dr{x + o.x, y + o.y, x + o.x + width, y + o.y + height};
    gdi::RopCtx ctx{r3, nullptr, {}};
    // Declared outside the branch because ctx keeps a pointer to it until Transfer returns.
    std::optional<gdi::Paint> brush;
    if (gdi::RopUsesPattern(r3)) {
        brush = gdi::BrushPaint(*dc, dc->st.brush.get(), r3);
        if (!brush) { // a null brush acts as black
            brush = gdi::Paint{};
            brush->color = 0xFF000000u;
        }
        ctx.brush = &*brush;
    }
    gdi::Transfer(*dc, dr, dmx != smx, dmy != smy, view.src, gdi::RopUsesDest(r3), gdi::RopCombine, &ctx);
    return TRUE;
}

// Both sides get the same extents, so a negative width flips both and the flips cancel out.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

namespace {

struct MaskCtx {
    gdi::RopCtx fore, back;
    const gdi::Surface* mask;
    POINT maskOrigin; // mask pixel of destination surface (0,0)
    std::vector<gdi::Pixel> d2, m;
};

void MaskCombine(void* ctx, gdi::Pixel* d, const gdi::Pixel* s, int y, int x0, int n) {
    auto& c = *static_cast<MaskCtx*>(ctx);
    // The old destination is saved before the foreground operation overwrites it; both operations
    // must start from the same pixels.
    c.d2.assign(d, d + n);
    gdi::RopCombine(&c.fore, d, s, y, x0, n);
    gdi::RopCombine(&c.back, c.d2.data(), s, y, x0, n);
    c.m.resize(static_cast<size_t>(n));
    const int my = y + c.maskOrigin.y;
    for (int i = 0; i < n; ++i) {
        const int mx = x0 + i + c.maskOrigin.x;
        // Positions outside the mask count as 0 and so take the background result.
        bool on = false;
        if (my >= 0 && my < c.mask->Height() && mx >= 0 && mx < c.mask->Width())
            on = (c.mask->GetPixel(mx, my) & 0xFFFFFF) != 0;
        if (!on) d[i] = c.d2[static_cast<size_t>(i)];
    }
}

} // namespace

BOOL MaskBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop) {
    if (!mask) return BitBlt(dest, x, y, width, height, src, xSrc, ySrc, rop & 0x00FFFFFF);
    auto dc = gdi::LookupDC(dest);
    auto sdc = gdi::LookupDC(src);
    auto m = gdi::LookupAs<gdi::BitmapObject>(ToObject(mask));
    if (!dc || !sdc || !m || width <= 0 || height <= 0) return FALSE;
    gdi::SourceView view;
    bool smx, smy;
    if (!gdi::MakeSource(*dc, *sdc, xSrc, ySrc, width, height, view, smx, smy)) return FALSE;
    const POINT o = dc->Offset();
    const RECT dr{x + o.x, y + o.y, x + o.x + width, y + o.y + height};
    const auto fore = static_cast<std::uint8_t>(rop >> 16), back = static_cast<std::uint8_t>(rop >> 24);
    std::optional<gdi::Paint> brush = gdi::BrushPaint(*dc, dc->st.brush.get(), fore);
    if (!brush) brush = gdi::Paint{};
    // The lower operation byte applies where the mask is set and the top byte where it is clear:
    // 0xCC with 0xAA copies the source through the mask and leaves the rest as it was. With
    // dr.left = 50 and xMask = 8 the origin is -42, so destination column 55 reads mask column 13.
    MaskCtx ctx{{fore, &*brush, {}},
                {back, &*brush, {}},
                m->surface.get(),
                {xMask - dr.left, yMask - dr.top},
                {},
                {}};
    // readDest is always true, since MaskCombine saves the old pixels whatever the operations are.
    gdi::Transfer(*dc, dr, false, false, view.src, true, MaskCombine, &ctx);
    return TRUE;
}

} // namespace win
