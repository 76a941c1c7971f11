// Bitmap creation and device-independent bitmap access.
#include "platform/gdi/Blt.h"

#include "platform/gdi/BltCore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace win {
namespace {

// Creates bitmaps and moves pixels between them, DCs and DIB memory supplied by the caller. The
// DIB transfer functions wrap that memory in a temporary Surface built by View, so that one
// row-based path copes with depth, colour table and row order. GetDIBits and SetDIBits then copy
// through CopyRows, while drawing on a DC goes through gdi::Transfer with a small combine
// callback. Scan lines count from the bottom when biHeight is positive and have to be turned into
// top-down surface rows before any pixel is touched. Bad input is reported as a null handle, 0 or
// FALSE.
bool ValidDepth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || bpp == 32;
}

// Depths above 8 bits have no colour table and give an empty result. A biClrUsed of 0, or one not
// below the maximum, means a full table: a 4-bit DIB gives 16 entries for 0 and 5 entries for 5.
// The caller's info must really hold that many bmiColors.
std::vector<RGBQUAD> TableOf(const BITMAPINFO* info) {
    const int bpp = info->bmiHeader.biBitCount;
    std::vector<RGBQUAD> table;
    if (bpp > 8) return table;
    const DWORD max = 1u << bpp;
    const DWORD used =
        info->bmiHeader.biClrUsed && info->bmiHeader.biClrUsed < max ? info->bmiHeader.biClrUsed : max;
    table.assign(info->bmiColors, info->bmiColors + used);
    return table;
}

// A surface over the caller's DIB bits (rows padded to 4 bytes; bottom-up unless biHeight < 0).
std::unique_ptr<gdi::Surface> View(const BITMAPINFO* info, const void* bits, int rows) {
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (!ValidDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0 || rows <= 0) return nullptr;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32)) return nullptr;
    // The surface is as high as the buffer has lines, which may be fewer than biHeight; of
    // biHeight only the sign matters here, as the row order. The const_cast lets one wrapper serve
    // both directions, so a caller holding const bits may use the view only as a source.
    auto s = std::make_unique<gdi::Surface>(h.biWidth, rows, h.biBitCount, const_cast<void*>(bits),
                                            gdi::Surface::StrideFor(h.biWidth, h.biBitCount), h.biHeight > 0);
    if (h.biBitCount <= 8) s->SetPalette(TableOf(info));
    return s;
}

// Rows travel as gdi::Pixel values, so the two surfaces may differ in depth, palette and row
// order. Nothing is clipped here: callers pass row ranges and a width that fit both surfaces.
void CopyRows(const gdi::Surface& from, int fromTop, gdi::Surface& to, int toTop, int rows, int width) {
    std::vector<gdi::Pixel> row(static_cast<size_t>(width));
    for (int i = 0; i < rows; ++i) {
        from.ReadRow(fromTop + i, 0, width, row.data());
        to.WriteRow(toTop + i, 0, width, row.data());
    }
}

} // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    // One zero extent is enough to get a 1x1 monochrome bitmap: 0 by 50 becomes 1 by 1.
    if (width == 0 || height == 0) width = height = 1, bitsPerPixel = 1;
    const bool mono = bitsPerPixel == 1;
    // Depth 1 is stored as it is and any other depth as 32 bits, so initial bits are taken only
    // when their depth equals the stored one.
    auto s = std::make_shared<gdi::Surface>(width, height, mono ? 1 : 32);
    s->SetMonochromeDevice(mono);
    if (bits && (mono || bitsPerPixel == 32)) {
        // The caller's rows are padded to 2 bytes, which can differ from the surface's stride, so
        // rows are copied one at a time with the shorter length. A 10-pixel mono row takes (10 +
        // 15) / 16 * 2 = 2 bytes.
        const int srcStride = ((width * static_cast<int>(bitsPerPixel) + 15) / 16) * 2;
        const int n = std::min(srcStride, s->Stride());
        for (int y = 0; y < height; ++y)
            std::memcpy(s->Row(y),
                        static_cast<const std::uint8_t*>(bits) + static_cast<size_t>(y) * srcStride,
                        static_cast<size_t>(n));
    }
    return FromObject<HBITMAP>(gdi::Register(std::make_shared<gdi::BitmapObject>(s)));
}

HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
    auto dc = gdi::LookupDC(h);
    if (!dc) return nullptr;
    // A DC for which IsSurfaceDC holds counts as colour. For others the depth follows the current
    // surface, so a DC drawing on a monochrome bitmap gives another monochrome one.
    const gdi::Surface* s = dc->IsSurfaceDC() ? nullptr : dc->GetSurface();
    const bool mono = s && s->MonochromeDevice();
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT, void** bits, void*, DWORD) {
    // Cleared first, so that the failing returns below leave the caller a null pointer.
    if (bits) *bits = nullptr;
    if (!info) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (!ValidDepth(h.biBitCount) || h.biWidth <= 0 || h.biHeight == 0) return nullptr;
    if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && h.biBitCount == 32)) return nullptr;
    // The product is formed in 64 bits so that it cannot wrap. 16384 by 16384 is exactly 1 << 28
    // and still passes. The test also stops the lowest LONG height, whose magnitude the int
    // std::abs below could not represent.
    if (static_cast<std::int64_t>(h.biWidth) * std::abs(static_cast<std::int64_t>(h.biHeight)) > (1LL << 28))
        return nullptr;
    auto s = std::make_shared<gdi::Surface>(h.biWidth, std::abs(h.biHeight), h.biBitCount, h.biHeight > 0);
    if (h.biBitCount <= 8) s->SetPalette(TableOf(info));
    // The caller draws straight into the surface's memory, so this pointer must not be used after
    // the bitmap is gone.
    if (bits) *bits = s->Bits();
    return FromObject<HBITMAP>(gdi::Register(std::make_shared<gdi::BitmapObject>(s, true)));
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, void* bits) {
    auto b = gdi::LookupAs<gdi::BitmapObject>(ToObject(bitmap));
    if (!b) return 0;
    const gdi::Surface& s = *b->surface;
    const int stride = ((s.Width() * s.BitsPerPixel() + 15) / 16) * 2; // device bitmaps pad rows to 2 bytes
    const LONG total = stride * s.Height();
    if (!bits) return total;
    // Only whole rows are copied: with a 12-byte stride and a size of 30, two rows are written and
    // 24 is returned.
    const int rows = std::min<int>(s.Height(), size / std::max(stride, 1));
    for (int y = 0; y < rows; ++y)
        std::memcpy(static_cast<std::uint8_t*>(bits) + static_cast<size_t>(y) * stride, s.Row(y),
                    static_cast<size_t>(std::min(stride, s.Stride())));
    return rows * stride;
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, SIZE* size) {
    if (!gdi::Lookup(ToObject(bitmap)) || !size) return FALSE;
    *size = SIZE{};
    return TRUE;
}

int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT) {
    auto b = gdi::LookupAs<gdi::BitmapObject>(ToObject(bitmap));
    if (!b || !info || (dc && !gdi::LookupDC(dc))) return 0;
    const gdi::Surface& s = *b->surface;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bits) {
        // Has to be read before the header is filled in. A depth of 0 asks for the bitmap's own
        // depth and leaves the colour table alone; another depth is kept and used for biSizeImage.
        const bool headerOnly = h.biBitCount == 0;
        h.biSize = sizeof(BITMAPINFOHEADER);
        h.biWidth = s.Width();
        h.biHeight = s.Height();
        h.biPlanes = 1;
        if (headerOnly) h.biBitCount = static_cast<WORD>(s.BitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(gdi::Surface::StrideFor(s.Width(), h.biBitCount) * s.Height());
        if (h.biBitCount <= 8 && !headerOnly) {
            const auto& pal = s.Palette();
            for (int i = 0; i < (1 << h.biBitCount); ++i)
                info->bmiColors[i] = static_cast<size_t>(i) < pal.size() && s.BitsPerPixel() == h.biBitCount
                                         ? pal[static_cast<size_t>(i)]
                                         : RGBQUAD{};
        }
        return s.Height();
    }
    if (h.biWidth != s.Width()) return 0;
    const int H = s.Height();
    // Clamped while still unsigned, so a huge startScan becomes H and leaves no rows instead of
    // turning negative.
    const int first = static_cast<int>(std::min<UINT>(startScan, static_cast<UINT>(H)));
    const int rows = std::min<int>(static_cast<int>(scanLines), H - first);
    if (rows <= 0) return 0;
    if (h.biBitCount <= 8) { // the caller's table: the bitmap's own when depths agree, else grey levels
        auto view = View(info, bits, rows);
        if (!view) return 0;
        std::vector<RGBQUAD> table = s.BitsPerPixel() == h.biBitCount ? s.Palette() : view->Palette();
        for (size_t i = 0; i < table.size(); ++i)
            info->bmiColors[i] = table[i];
    }
    // Built after the colour table has been written, because View takes its palette from info: the
    // indices stored below must refer to the table the caller receives.
    auto view = View(info, bits, rows);
    if (!view) return 0;
    // Bottom-up: buffer holds scan lines first..first+rows-1 counted from the bottom.
    const int fromTop = h.biHeight > 0 ? H - first - rows : first;
    CopyRows(s, fromTop, *view, 0, rows, s.Width());
    return rows;
}

int SetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT) {
    auto b = gdi::LookupAs<gdi::BitmapObject>(ToObject(bitmap));
    if (!b || !info || !bits || (dc && !gdi::LookupDC(dc))) return 0;
    gdi::Surface& s = *b->surface;
    const int H = s.Height();
    const int first = static_cast<int>(std::min<UINT>(startScan, static_cast<UINT>(H)));
    const int rows = std::min<int>(static_cast<int>(scanLines), H - first);
    if (rows <= 0) return 0;
    auto view = View(info, bits, rows);
    if (!view) return 0;
    const int fromTop = info->bmiHeader.biHeight > 0 ? H - first - rows : first;
    // Columns beyond the narrower of the two widths keep their old pixels.
    CopyRows(*view, 0, s, fromTop, rows, std::min(s.Width(), view->Width()));
    return rows;
}

namespace {

// Never looks at the old destination, which is why SetDIBitsToDevice can pass false for readDest.
void CopyCombine(void*, gdi::Pixel* d, const gdi::Pixel* s, int, int, int n) {
    std::copy(s, s + n, d);
}

struct RopCtx {
    std::uint8_t rop;
};
// Passes no pattern row, so operations that use the brush must be turned away before Transfer
// runs.
void RopOnly(void* ctx, gdi::Pixel* d, const gdi::Pixel* s, int, int, int n) {
    gdi::ApplyRop(static_cast<RopCtx*>(ctx)->rop, d, s, nullptr, n);
}

// Source rectangle of a DIB given with y counted from the bottom for bottom-up bits, normalized to
// top-down surface rows of `view`.
bool DibSourceRect(const BITMAPINFO* info, const gdi::Surface& view, int xs, int ys, int ws, int hs,
                   RECT& out, bool& mx, bool& my) {
    gdi::NormalizeExtent(xs, ws, mx);
    gdi::NormalizeExtent(ys, hs, my);
    if (info->bmiHeader.biHeight > 0) {
        // In a view 100 rows high, ys = 10 and hs = 20 give top = 70, that is surface rows 70 to
        // 89.
        const int top = view.Height() - (ys + hs);
        out = RECT{xs, top, xs + ws, top + hs};
    } else {
        out = RECT{xs, ys, xs + ws, ys + hs};
    }
    return ws > 0 && hs > 0;
}

} // namespace

int SetDIBitsToDevice(HDC h, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info, UINT) {
    auto dc = gdi::LookupDC(h);
    if (!dc || !bits || !info) return 0;
    const int H = std::abs(info->bmiHeader.biHeight);
    // Limited to the lines from startScan to the end of the picture. A result of 0 or less makes
    // View return null and the call return 0.
    const int lines = std::min<int>(static_cast<int>(scanLines), H - static_cast<int>(startScan));
    // The whole picture as the caller sees it; only scan lines the buffer holds are read.
    auto view = View(info, bits, lines);
    if (!view) return 0;
    gdi::BltSource src;
    src.surface = view.get();
    bool mx, my;
    RECT sr;
    if (!DibSourceRect(info, *view, xSrc,
                       ySrc - static_cast<int>(info->bmiHeader.biHeight > 0 ? startScan : 0),
                       static_cast<int>(width), static_cast<int>(height), sr, mx, my))
        return 0;
    src.rect = sr;
    const POINT o = dc->Offset();
    const RECT dr{xDest + o.x, yDest + o.y, xDest + o.x + static_cast<int>(width),
                  yDest + o.y + static_cast<int>(height)};
    gdi::Transfer(*dc, dr, false, false, src, false, CopyCombine, nullptr);
    return lines;
}

int StretchDIBits(HDC h, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    auto dc = gdi::LookupDC(h);
    if (!dc || !bits || !info) return 0;
    const int H = std::abs(info->bmiHeader.biHeight);
    auto view = View(info, bits, H);
    if (!view) return 0;
    bool dmx, dmy, smx, smy;
    gdi::NormalizeExtent(xDest, destWidth, dmx);
    gdi::NormalizeExtent(yDest, destHeight, dmy);
    gdi::BltSource src;
    src.surface = view.get();
    if (!DibSourceRect(info, *view, xSrc, ySrc, srcWidth, srcHeight, src.rect, smx, smy)) return 0;
    const POINT o = dc->Offset();
    const RECT dr{xDest + o.x, yDest + o.y, xDest + o.x + destWidth, yDest + o.y + destHeight};
    RopCtx ctx{static_cast<std::uint8_t>(rop >> 16)};
    if (gdi::RopUsesPattern(ctx.rop)) return 0;
    // A flip on both sides cancels out, so the picture is mirrored only where the two flags
    // differ.
    gdi::Transfer(*dc, dr, dmx != smx, dmy != smy, src, gdi::RopUsesDest(ctx.rop), RopOnly, &ctx);
    return H;
}

} // namespace win
