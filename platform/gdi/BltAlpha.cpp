// Key-colour and alpha transfers.
#include "platform/gdi/Blt.h"

#include "platform/gdi/BltCore.h"

namespace win {
namespace {

// The view may own a snapshot of the source, so this must live until Transfer has returned.
struct Prepared {
    std::shared_ptr<gdi::DCObject> dc;
    gdi::SourceView view;
    RECT dr;
    bool mirrorX = false, mirrorY = false;
};

// Resolves both DCs and moves the destination rectangle into surface coordinates by adding the
// DC's offset. Returns false for an unknown DC or a zero extent.
bool Prepare(HDC dest, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, Prepared& p) {
    p.dc = gdi::LookupDC(dest);
    auto sdc = gdi::LookupDC(src);
    if (!p.dc || !sdc || w == 0 || h == 0 || ws == 0 || hs == 0) return false;
    bool dmx, dmy, smx, smy;
    gdi::NormalizeExtent(x, w, dmx);
    gdi::NormalizeExtent(y, h, dmy);
    if (!gdi::MakeSource(*p.dc, *sdc, xs, ys, ws, hs, p.view, smx, smy)) return false;
    const POINT o = p.dc->Offset();
    p.dr = RECT{x + o.x, y + o.y, x + o.x + w, y + o.y + h};
    p.mirrorX = dmx != smx;
    p.mirrorY = dmy != smy;
    return true;
}

// Matching pixels leave d untouched, so Transfer must be told to read the destination first. The
// key carries no alpha.
void KeyCombine(void* ctx, gdi::Pixel* d, const gdi::Pixel* s, int, int, int n) {
    const gdi::Pixel key = *static_cast<gdi::Pixel*>(ctx);
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xFFFFFF) != key) d[i] = s[i] | 0xFF000000u;
}

// Div255 on two 16-bit lanes (bits 0..15 and 16..31), each rounded to 0..255.
inline unsigned Div255x2(unsigned v) {
    v += 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

struct AlphaCtx {
    int constant;
    bool perPixel;
};

inline unsigned Div255(unsigned v) {
    return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// With per-pixel alpha 255 and constant 128, a is 128, so red 255 over red 0 gives 128. Weights a
// and ia sum to 255, which keeps each lane within the range of Div255x2.
void AlphaCombine(void* ctx, gdi::Pixel* d, const gdi::Pixel* s, int, int, int n) {
    const auto& c = *static_cast<AlphaCtx*>(ctx);
    for (int i = 0; i < n; ++i) {
        const unsigned a = c.perPixel ? Div255((s[i] >> 24) * static_cast<unsigned>(c.constant))
                                      : static_cast<unsigned>(c.constant);
        if (a == 0) continue;
        if (a == 255) {
            d[i] = s[i] | 0xFF000000u;
            continue;
        }
        // Two channels per multiply: red and blue, then green and alpha (the source's alpha lane
        // counting as full, so that alpha composes as a + dstAlpha * (1 - a)).
        const unsigned ia = 255 - a;
        const gdi::Pixel sp = s[i], dp = d[i];
        const unsigned rb = Div255x2((sp & 0x00FF00FFu) * a + (dp & 0x00FF00FFu) * ia);
        // Green sits in the low lane and alpha in the high one; the final shift by 8 returns both
        // to their places.
        const unsigned ga =
            Div255x2((((sp >> 8) & 0xFFu) | 0x00FF0000u) * a + ((dp >> 8) & 0x00FF00FFu) * ia);
        d[i] = rb | (ga << 8);
    }
}

} // namespace

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
    Prepared p;
    if (!Prepare(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, p)) return FALSE;
    gdi::Pixel key = gdi::PixelFromColorRef(transparent) & 0xFFFFFF;
    // Negative extents were refused above, so neither axis is mirrored.
    gdi::Transfer(*p.dc, p.dr, false, false, p.view.src, true, KeyCombine, &key);
    return TRUE;
}

BOOL AlphaBlend(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, BLENDFUNCTION blend) {
    if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0)
        return FALSE;
    Prepared p;
    if (!Prepare(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, p)) return FALSE;
    // Without AC_SRC_ALPHA the source's own alpha is ignored and the constant alone sets the
    // weight.
    AlphaCtx ctx{blend.SourceConstantAlpha, (blend.AlphaFormat & AC_SRC_ALPHA) != 0};
    gdi::Transfer(*p.dc, p.dr, false, false, p.view.src, true, AlphaCombine, &ctx);
    return TRUE;
}

} // namespace win
