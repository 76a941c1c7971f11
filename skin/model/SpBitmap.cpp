/*
 * Holds 32-bit pixels with alpha, converts them from and to the class library's pictures and
 * streams, and recolours them. SetSize is where storage is made and replaced: it builds a DIB
 * section, selects it into a private memory DC and enters the bitmap in a shared list, which
 * FindBitmapByDC searches to get from a DC back to its bitmap. Loading and assigning call SetSize
 * first, then write through the pixel pointer or draw through the DC; a null pixel pointer means
 * empty. The blend and transparency flags are stored apart from the pixels, so code that changes
 * pixels directly must run the Checking methods afterwards if the flags are to match.
 */
#include "skin/model/SpBitmap.h"

#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Clipbrd.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpBitmapLinks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

bool EnableDibOperation = true;

namespace {

constexpr int kTransparentTolerance = 5;
const char* const kNoDibText = "Can't allocate the DIB handle";
const char* const kNoDCText = "Can't create compatible DC";
const char* const kNoSelectText = "Can't bslect an object into DC";

// Halves go to the even neighbour, as the processor rounds by default.
int Nearest(double V) {
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(V));
}

int Clamp255(int V) {
    return V < 0 ? 0 : (V > 255 ? 255 : V);
}

// Every bitmap that has pixels; looked up by the pixel memory a DC draws on.
std::vector<TspBitmap*>& LiveBitmaps() {
    // Built on first use, so a bitmap created during static initialisation can already register.
    static std::vector<TspBitmap*> List;
    return List;
}

void Register(TspBitmap* Bitmap) {
    auto& List = LiveBitmaps();
    // SetSize registers again after every change of size, so the search keeps each bitmap in the
    // list once.
    if (std::find(List.begin(), List.end(), Bitmap) == List.end()) List.push_back(Bitmap);
}

void Unregister(TspBitmap* Bitmap) {
    auto& List = LiveBitmaps();
    List.erase(std::remove(List.begin(), List.end(), Bitmap), List.end());
}

} // namespace

// ---- colour helpers ---------------------------------------------------------------------------------

TspColor FromRGB(TColor Color) {
    const auto C = static_cast<std::uint32_t>(Color);
    // Red and blue change places, green stays, and the top byte of the input is dropped:
    // 0x000000FF (red) becomes 0xFFFF0000.
    return 0xFF000000u | ((C & 0xFF) << 16) | (C & 0xFF00) | ((C >> 16) & 0xFF);
}

TColor ToRGB(TspColor Color) {
    return static_cast<TColor>(((Color >> 16) & 0xFF) | (Color & 0xFF00) | ((Color & 0xFF) << 16));
}

TspColor bsColor(TColor Color, int Alpha) {
    // Unsigned addition drops the carry out of the top byte: Alpha 128 gives 255 + 128 = 383,
    // which is stored as 127.
    return FromRGB(ColorToRGB(Color)) + (static_cast<std::uint32_t>(Alpha) << 24);
}

TspColor bsColor(int Red, int Green, int Blue, int Alpha) {
    return (static_cast<std::uint32_t>(Alpha & 0xFF) << 24) |
           (static_cast<std::uint32_t>(Clamp255(Red)) << 16) |
           (static_cast<std::uint32_t>(Clamp255(Green)) << 8) | static_cast<std::uint32_t>(Clamp255(Blue));
}

TColor bsColor(TspColorRec Color) {
    return ToRGB((TspColor(Color.A) << 24) | (TspColor(Color.R) << 16) | (TspColor(Color.G) << 8) | Color.B);
}

TColor bsColorToColor(TspColor Color) {
    return ToRGB(Color);
}

std::uint16_t bsColorToColor16(TspColor Color) {
    // The low bits of each channel are cut off, not rounded: 0xFF64A0FF has channels 100, 160 and
    // 255, which become 12, 40 and 31, packed as 0x651F.
    return static_cast<std::uint16_t>(((RedOf(Color) >> 3) << 11) | ((GreenOf(Color) >> 2) << 5) |
                                      (BlueOf(Color) >> 3));
}

std::uint16_t bsColorToColor15(TspColor Color) {
    return static_cast<std::uint16_t>(((RedOf(Color) >> 3) << 10) | ((GreenOf(Color) >> 3) << 5) |
                                      (BlueOf(Color) >> 3));
}

// All three results lie in 0..1. The hue is counted in sixths of the colour circle, starting at
// red: pure green gives (0 - 0) / 1 + 2 = 2, so H = 1/3.
void RGBtoHSL(TspColor Color, float& H, float& S, float& L) {
    const float R = RedOf(Color) / 255.0f, G = GreenOf(Color) / 255.0f, B = BlueOf(Color) / 255.0f;
    const float Mx = std::max({R, G, B}), Mn = std::min({R, G, B});
    L = (Mx + Mn) / 2;
    // Greys have no hue, and leaving here also keeps the divisions by Mx - Mn below away from
    // zero.
    if (Mx == Mn) {
        H = 0;
        S = 0;
        return;
    }
    const float D = Mx - Mn;
    S = L < 0.5f ? D / (Mx + Mn) : D / (2 - Mx - Mn);
    if (Mx == R)
        H = (G - B) / D;
    else if (Mx == G)
        H = (B - R) / D + 2;
    else
        H = (R - G) / D + 4;
    H /= 6;
    // Only the red case can be negative, when blue exceeds green: 0xFFFF00FF gives -1, then -1/6,
    // then 5/6.
    if (H < 0) H += 1;
}

TspColor HSLtoRGB(float H, float S, float L) {
    if (S == 0) {
        const int V = Nearest(L * 255.0);
        return bsColor(V, V, V, 255);
    }
    const float Upper = L > 0.5f ? S + L - S * L : L * (1 + S);
    const float Lower = 2 * L - Upper;
    // One curve serves all three channels, read a third of a turn apart. It climbs from Lower to
    // Upper in the first sixth, stays there until one half, falls back until two thirds and then
    // rests at Lower. H = 1/3, S = 1, L = 0.5 gives Upper 1 and Lower 0, hence red 0, green 255,
    // blue 0.
    auto F = [&](float Hue) {
        // H + 1/3 may pass 1 and H - 1/3 may fall below 0; taking the floor away brings both back
        // onto the circle.
        Hue -= std::floor(Hue);
        float V;
        if (6 * Hue < 1)
            V = Lower + (Upper - Lower) * 6 * Hue;
        else if (2 * Hue < 1)
            V = Upper;
        else if (3 * Hue < 2)
            V = Lower + (Upper - Lower) * (2.0f / 3 - Hue) * 6;
        else
            V = Lower;
        return Nearest(V * 255.0);
    };
    return bsColor(F(H + 1.0f / 3), F(H), F(H - 1.0f / 3), 255);
}

namespace {
// h := value + amount, brought back into 0..255 by one turn of 255.
int WrapChannel(int V) {
    // One turn is enough while V starts in 0..255 and the amount stays within -255..255: 200 + 100
    // = 300 becomes 45, and 20 - 30 = -10 becomes 245.
    if (V > 255) V -= 255;
    if (V < 0) V += 255;
    return V;
}
} // namespace

TspColor SetHue(TspColor Color, int Value) {
    float H, S, L;
    RGBtoHSL(Color, H, S, L);
    // 0..255 spans the whole circle, so 255 gives the same hue as 0. A grey keeps its look because
    // its saturation is 0, and the result is opaque whatever alpha came in.
    return HSLtoRGB(Clamp255(Value) / 255.0f, S, L);
}

TspColor ChangeHue(TspColor Color, int Amount) {
    float H, S, L;
    RGBtoHSL(Color, H, S, L);
    return HSLtoRGB(WrapChannel(Nearest(H * 255.0) + Amount) / 255.0f, S, L);
}

TspColor ChangeSat(TspColor Color, int Amount) {
    float H, S, L;
    RGBtoHSL(Color, H, S, L);
    // Saturation wraps instead of stopping at the end: 250 + 10 = 260 becomes 5, so a vivid colour
    // turns almost grey.
    return HSLtoRGB(H, WrapChannel(Nearest(S * 255.0) + Amount) / 255.0f, L);
}

TspColor ChangeBrightness(TspColor Color, int Amount) {
    return bsColor(RedOf(Color) + Amount, GreenOf(Color) + Amount, BlueOf(Color) + Amount, 255);
}

TspColor ChangeColor(TspColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da) {
    return bsColor(RedOf(Color) + Dr, GreenOf(Color) + Dg, BlueOf(Color) + Db, (AlphaOf(Color) + Da) & 0xFF);
}

TspColor ChangeColor(TspColor Color, std::int16_t D) {
    return ChangeColor(Color, D, D, D, 0);
}

TspColor RaisedColor(TspColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da) {
    return ChangeColor(Color, Dr, Dg, Db, Da);
}

TspColor RaisedColor(TspColor Color, std::int16_t D) {
    return ChangeColor(Color, D);
}

TspColor SunkenColor(TspColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da) {
    // Sinking is raising by the negated deltas, so the same clamping applies: 10 lowered by 20
    // stops at 0.
    return ChangeColor(Color, static_cast<std::int16_t>(-Dr), static_cast<std::int16_t>(-Dg),
                       static_cast<std::int16_t>(-Db), static_cast<std::int16_t>(-Da));
}

TspColor SunkenColor(TspColor Color, std::int16_t D) {
    return SunkenColor(Color, D, D, D, 0);
}

TColor StdChangeColor(TColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t) {
    return ToRGB(ChangeColor(FromRGB(ColorToRGB(Color)), Dr, Dg, Db, 0));
}

TColor StdChangeColor(TColor Color, std::int16_t D) {
    return StdChangeColor(Color, D, D, D, 0);
}

std::uint16_t MulDiv16(std::uint16_t A, std::uint16_t B, std::uint16_t C) {
    // The product is formed in 32 bits, where even 65535 * 65535 fits: 300 * 300 / 100 gives 900
    // although 90000 exceeds 16 bits. Only the quotient is cut to 16 bits, and a zero divisor
    // answers 0.
    return C == 0 ? 0 : static_cast<std::uint16_t>((static_cast<std::uint32_t>(A) * B) / C);
}

// ---- pixel routines ---------------------------------------------------------------------------------

namespace spx {

void MoveLongword(const TspColor* Source, TspColor* Dest, int Count) {
    // memmove allows the two ranges to overlap.
    if (Source != Dest) std::memmove(Dest, Source, static_cast<std::size_t>(Count) * sizeof(TspColor));
}

void FillLongword(TspColor* Dest, int Count, TspColor Value) {
    std::fill(Dest, Dest + Count, Value);
}

void FillLongwordRect(TspColor* Pixels, int RowWidth, int X1, int Y1, int X2, int Y2, TspColor Value) {
    for (int Y = Y1; Y <= Y2; ++Y)
        FillLongword(Pixels + static_cast<std::ptrdiff_t>(Y) * RowWidth + X1, X2 - X1 + 1, Value);
}

void FillAlpha(TspColor* Dest, int Count, std::uint8_t Alpha) {
    for (int I = 0; I < Count; ++I)
        Dest[I] = (Dest[I] & 0x00FFFFFFu) | (TspColor(Alpha) << 24);
}

void FillAlphaRect(TspColor* Pixels, int RowWidth, int X1, int Y1, int X2, int Y2, std::uint8_t Alpha) {
    for (int Y = Y1; Y <= Y2; ++Y)
        FillAlpha(Pixels + static_cast<std::ptrdiff_t>(Y) * RowWidth + X1, X2 - X1 + 1, Alpha);
}

void ClearAlpha(TspColor* Dest, int Count, TspColor Color) {
    // The comparison ignores alpha, and a matching pixel keeps its colour part.
    for (int I = 0; I < Count; ++I)
        if ((Dest[I] & 0x00FFFFFFu) == (Color & 0x00FFFFFFu)) Dest[I] &= 0x00FFFFFFu;
}

TspColor PixelAlphaBlend(TspColor Foreground, TspColor Background) {
    const std::uint32_t A = AlphaOf(Foreground);
    if (A == 0) return Background;
    if (A == 255) return Foreground;
    TspColor Result = 0;
    for (int Shift = 0; Shift < 32; Shift += 8) {
        const std::uint32_t F = (Foreground >> Shift) & 0xFF, B = (Background >> Shift) & 0xFF;
        // The weights add up to 256, so a byte never exceeds 255. With A = 128, foreground 200
        // over background 100 gives (100 * 128 + 200 * 128) >> 8 = 150. The alpha byte is mixed
        // the same way: 128 over an opaque 255 gives 191, so an opaque background does not stay
        // opaque.
        Result |= (((B * (256 - A) + F * A) >> 8) & 0xFF) << Shift;
    }
    return Result;
}

void LineAlphaBlend(const TspColor* Source, TspColor* Dest, int Count) {
    for (int I = 0; I < Count; ++I)
        Dest[I] = PixelAlphaBlend(Source[I], Dest[I]);
}

void LineTransparent(const TspColor* Source, TspColor* Dest, int Count) {
    for (int I = 0; I < Count; ++I)
        if (!IsTransparentKey(Source[I])) Dest[I] = Source[I] | 0xFF000000u;
}

} // namespace spx

// ---- storage ----------------------------------------------------------------------------------------

TspBitmap::TspBitmap() = default;

TspBitmap::~TspBitmap() {
    Unregister(this);
    // The canvas must let go of the DC before FreeHandles deletes it.
    if (FCanvas) FCanvas->SetHandle(nullptr);
    FCanvas.reset();
    FreeHandles();
}

void TspBitmap::FreeHandles() {
    // The DC goes first because GDI does not delete a bitmap that is still selected into one. Each
    // handle is tested, so this also cleans up after a SetSize that stopped halfway, and the nulls
    // make the bitmap count as empty.
    if (FMemoryDC) win::DeleteDC(FMemoryDC);
    if (FDibSection) win::DeleteObject(win::ToObject(FDibSection));
    FMemoryDC = nullptr;
    FDibSection = nullptr;
    FPixelData = nullptr;
}

void TspBitmap::SetSize(int AWidth, int AHeight) {
    AWidth = std::abs(AWidth);
    AHeight = std::abs(AHeight);
    if (AWidth == FWidth && AHeight == FHeight && !Empty()) return;
    // The canvas object outlives the change of size: it is detached here and given the new DC at
    // the end, so a pointer from GetCanvas remains valid, though pointers to pixels do not.
    if (FCanvas) FCanvas->SetHandle(nullptr);
    FreeHandles();
    FWidth = 0;
    FHeight = 0;
    // An empty size empties the bitmap rather than keeping stale pixels under a size nobody asked for.
    if (AWidth == 0 || AHeight == 0) {
        Unregister(this);
        return;
    }
    win::BITMAPINFO Info{};
    Info.bmiHeader.biWidth = AWidth;
    // A negative height asks for a top-down section, so row 0 comes first in memory. With 32 bits
    // per pixel the rows need no padding, and GetScanLine can step by the width alone.
    Info.bmiHeader.biHeight = -AHeight;
    Info.bmiHeader.biPlanes = 1;
    Info.bmiHeader.biBitCount = 32;
    Info.bmiHeader.biCompression = win::BI_RGB;
    void* Bits = nullptr;
    FDibSection = win::CreateDIBSection(nullptr, &Info, win::DIB_RGB_COLORS, &Bits, nullptr, 0);
    if (!FDibSection || !Bits) {
        FreeHandles();
        throw Exception(kNoDibText);
    }
    FMemoryDC = win::CreateCompatibleDC(nullptr);
    if (!FMemoryDC) {
        FreeHandles();
        throw Exception(kNoDCText);
    }
    if (!win::SelectObject(FMemoryDC, win::ToObject(FDibSection))) {
        FreeHandles();
        throw Exception(kNoSelectText);
    }
    // Set only after the section is selected into the DC, so a failure above leaves the bitmap
    // empty with size 0 x 0.
    FPixelData = static_cast<TspColor*>(Bits);
    Register(this);
    if (FCanvas) FCanvas->SetHandle(FMemoryDC);
    FWidth = AWidth;
    FHeight = AHeight;
}

TspBitmap* FindBitmapByDC(win::HDC DC) {
    gdi::TextContext Context;
    if (!DC || !gdi::GetTextContext(DC, Context) || !Context.surface) return nullptr;
    // A bitmap is recognised by the address of its first pixel, which differs between live
    // sections.
    const auto* Bits = Context.surface->Bits();
    for (TspBitmap* Bitmap : LiveBitmaps())
        if (reinterpret_cast<const std::uint8_t*>(Bitmap->PixelData()) == Bits) return Bitmap;
    return nullptr;
}

void TspBitmap::Clear(TspColor Color) {
    if (!Empty()) spx::FillLongword(FPixelData, FWidth * FHeight, Color);
}

TspColor TspBitmap::GetPixel(int X, int Y) const {
    if (Empty() || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return 0;
    return GetScanLine(Y)[X];
}

void TspBitmap::SetPixel(int X, int Y, TspColor Value) {
    if (Empty() || X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    GetScanLine(Y)[X] = Value;
}

void TspBitmap::SetAlpha(std::uint8_t Alpha) {
    if (!Empty()) spx::FillAlpha(FPixelData, FWidth * FHeight, Alpha);
}

void TspBitmap::SetAlpha(std::uint8_t Alpha, const TRect& Rect) {
    if (Empty() || Rect.Width() == 0 || Rect.Height() == 0) return;
    const int L = std::max(Rect.Left, 0), T = std::max(Rect.Top, 0);
    const int R = std::min(Rect.Right, FWidth), B = std::min(Rect.Bottom, FHeight);
    // Also catches reversed rectangles and those wholly outside. The fill takes inclusive bounds,
    // hence the - 1 below: (-5, 0, 3, 2) on a 10 x 10 bitmap covers columns 0..2 and rows 0..1.
    if (R <= L || B <= T) return;
    spx::FillAlphaRect(FPixelData, FWidth, L, T, R - 1, B - 1, Alpha);
}

void TspBitmap::CheckingAlphaBlend() {
    FAlphaBlend = false;
    if (Empty()) return;
    for (int I = 0, N = FWidth * FHeight; I < N; ++I) {
        const auto A = AlphaOf(FPixelData[I]);
        // Alpha values of only 0 and 255 do not count as blending, and one value in between
        // settles the answer, so the scan stops there.
        if (A != 0 && A != 255) {
            FAlphaBlend = true;
            return;
        }
    }
}

void TspBitmap::CheckingAlphaBlend(const TRect&) {
    CheckingAlphaBlend();
}

void TspBitmap::CheckingTransparent(TspColor Color) {
    FTransparent = false;
    if (Empty()) return;
    auto Near = [](int A, int B) { return std::abs(A - B) <= kTransparentTolerance; };
    for (int I = 0, N = FWidth * FHeight; I < N; ++I) {
        const TspColor P = FPixelData[I];
        if (Near(RedOf(P), RedOf(Color)) && Near(GreenOf(P), GreenOf(Color)) &&
            Near(BlueOf(P), BlueOf(Color))) {
            // The stored key has alpha 0 as well as the key colour, which makes ChangePixels pass
            // over these holes. For Color 0xFFFF00FF a pixel with red 250, green 5 and blue 255
            // matches; with red 249 it does not.
            FPixelData[I] = spTransparentVar;
            FTransparent = true;
        }
    }
}

void TspBitmap::CheckingTransparent(const TRect&, TspColor Color) {
    CheckingTransparent(Color);
}

TCanvas* TspBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>();
        // On an empty bitmap this is null, and the next successful SetSize supplies the DC. The
        // canvas belongs to the bitmap, so callers must not delete it.
        FCanvas->SetHandle(FMemoryDC);
    }
    return FCanvas.get();
}

void TspBitmap::FlipVert() {
    // Stopping at half the height avoids swapping rows back again; with 5 rows, 0 and 4 then 1 and
    // 3 change places and row 2 stays.
    for (int I = 0; I < FHeight / 2; ++I)
        std::swap_ranges(GetScanLine(I), GetScanLine(I) + FWidth, GetScanLine(FHeight - 1 - I));
}

void TspBitmap::ChangePixels(TspColor (*Change)(TspColor, int), int Amount) {
    for (int I = 0, N = Empty() ? 0 : FWidth * FHeight; I < N; ++I) {
        const TspColor P = FPixelData[I];
        // The Change functions return opaque colours, so the pixel's own alpha is put back. Pixels
        // with alpha 0 are skipped, or recolouring would turn key pixels into another colour and
        // close the holes.
        if (AlphaOf(P) != 0) FPixelData[I] = (Change(P, Amount) & 0x00FFFFFFu) | (P & 0xFF000000u);
    }
}

void TspBitmap::ChangeBitmapBrightness(int Amount) {
    if (Amount != 0) ChangePixels(ChangeBrightness, Amount);
}

void TspBitmap::SetBitmapHue(int Value) {
    // There is no shortcut for 0 as in the relative changes, since 0 is a real hue, red.
    ChangePixels(SetHue, Value);
}

void TspBitmap::ChangeBitmapSat(int Amount) {
    if (Amount != 0) ChangePixels(ChangeSat, Amount);
}

void TspBitmap::ChangeBitmapHue(int Amount) {
    if (Amount != 0) ChangePixels(ChangeHue, Amount);
}

std::unique_ptr<TspBitmapLink> TspBitmap::GetBitmapLink(const TRect& Rect) {
    // The caller owns the link, which gets the name the bitmap has at this moment.
    auto Link = std::make_unique<TspBitmapLink>();
    Link->LinkBitmap = this;
    Link->SetName(FName);
    Link->SetRect(Rect);
    return Link;
}

std::unique_ptr<TspBitmapLink> TspBitmap::GetBitmapLink(const std::string& Rect) {
    return GetBitmapLink(StringToRect(Rect));
}

// ---- conversions ------------------------------------------------------------------------------------

void TspBitmap::Assign(TPersistent* Source) {
    // The type tests run from the most specific to the most general, since a TBitmap is a TGraphic
    // too. A copy from another TspBitmap takes name and flags along, but an empty source only
    // empties this one and leaves them as they were.
    if (auto* Other = dynamic_cast<TspBitmap*>(Source)) {
        SetSize(Other->Width(), Other->Height());
        if (Empty()) return;
        spx::MoveLongword(Other->PixelData(), FPixelData, FWidth * FHeight);
        FName = Other->Name();
        FTransparent = Other->Transparent();
        FAlphaBlend = Other->AlphaBlend();
        return;
    }
    auto FromBitmap = [this](TBitmap* Bitmap) {
        SetSize(Bitmap->Width(), Bitmap->Height());
        if (Empty()) return;
        win::BitBlt(FMemoryDC, 0, 0, FWidth, FHeight, Bitmap->Canvas()->Handle(), 0, 0, win::SRCCOPY);
        // GDI copying gives no usable alpha, so the result is made opaque. The flags keep their
        // former values on this path.
        SetAlpha(255);
    };
    auto FromGraphic = [this](TGraphic* Graphic) {
        SetSize(Graphic ? Graphic->Width() : 0, Graphic ? Graphic->Height() : 0);
        if (Empty()) return;
        DrawGraphic(Graphic, TRect(0, 0, FWidth, FHeight));
        SetAlpha(255);
    };
    if (auto* Bitmap = dynamic_cast<TBitmap*>(Source)) {
        // Only this format holds alpha that can be taken over. Rows are fetched one by one through
        // ScanLine because the source may store them bottom-up, and the blend flag is then worked
        // out from the pixels.
        if (Bitmap->PixelFormat() == pf32bit && Bitmap->HandleType() == bmDIB) {
            SetSize(Bitmap->Width(), Bitmap->Height());
            for (int Y = 0; Y < FHeight; ++Y)
                spx::MoveLongword(static_cast<const TspColor*>(Bitmap->ScanLine(Y)), GetScanLine(Y), FWidth);
            CheckingAlphaBlend();
        } else {
            FromBitmap(Bitmap);
        }
        return;
    }
    if (auto* Picture = dynamic_cast<TPicture*>(Source)) {
        // A bitmap inside a picture takes the drawing path even when it has 32 bits, so its alpha
        // is replaced by 255.
        if (auto* Bitmap = dynamic_cast<TBitmap*>(Picture->Graphic()))
            FromBitmap(Bitmap);
        else
            FromGraphic(Picture->Graphic());
        return;
    }
    if (auto* Graphic = dynamic_cast<TGraphic*>(Source)) {
        FromGraphic(Graphic);
        return;
    }
    TPersistent::Assign(Source);
}

void TspBitmap::AssignTo(TPersistent* Dest) {
    auto ToBitmap = [this](TBitmap* Bitmap) {
        Bitmap->SetPixelFormat(pf32bit);
        Bitmap->SetSize(FWidth, FHeight);
        // The pixels are drawn, not copied, so the flags decide what arrives: blended or skipped
        // pixels let the target's own content show.
        if (!Empty()) Draw(Bitmap->Canvas(), 0, 0);
    };
    if (auto* Picture = dynamic_cast<TPicture*>(Dest))
        ToBitmap(Picture->Bitmap());
    else if (auto* Bitmap = dynamic_cast<TBitmap*>(Dest))
        ToBitmap(Bitmap);
    else if (auto* Board = dynamic_cast<TClipboard*>(Dest)) {
        TBitmap Copy;
        ToBitmap(&Copy);
        Board->Assign(&Copy);
    } else
        TPersistent::AssignTo(Dest);
}

void TspBitmap::LoadFromResource(const std::string& ModuleFile, const std::string& ResName) {
    if (ResName.empty() || !FileExists(ModuleFile)) return;
    const std::string Base = ExtractFilePath(ModuleFile) + "Pictures/" + ResName;
    // The order matters when both files exist: the .bmp wins and the .png is not read.
    for (const char* Ext : {".bmp", ".png"})
        if (FileExists(Base + Ext)) {
            TPicture Picture;
            Picture.LoadFromFile(Base + Ext);
            // Goes through the TPicture branch of Assign, so the result is opaque even if a .png
            // has alpha.
            Assign(&Picture);
            return;
        }
}

// ---- stream format ----------------------------------------------------------------------------------

void TspBitmap::LoadFromStream(TStream* Stream) {
    FName = ReadString(Stream);
    const std::int64_t W = ReadInt32(Stream);
    const std::int64_t H = ReadInt32(Stream);
    // Taken in 64 bits because the absolute value of the smallest 32-bit integer does not fit in
    // 32; it becomes 2147483648 and is refused below.
    const std::int64_t AbsW = std::llabs(W), AbsH = std::llabs(H);
    // The header is not trusted: the pixels it announces must be in the stream before anything is
    // allocated, so a damaged or hostile file cannot ask for gigabytes or leave half-read pixels.
    const std::int64_t Remaining = Stream->Size() - Stream->Position();
    // Dividing the remaining bytes avoids a product that could overflow: 400 bytes left and a
    // width of 10 allow 400 / 4 / 10 = 10 rows, so a height of 11 is refused. The AbsW > 0 test
    // guards the division.
    if (AbsW > INT32_MAX || AbsH > INT32_MAX || (AbsW > 0 && AbsH > Remaining / 4 / AbsW)) {
        SetSize(0, 0);
        throw EReadError(ErrorText::kReadError);
    }
    SetSize(static_cast<int>(AbsW), static_cast<int>(AbsH));
    if (Empty() || FWidth != AbsW || FHeight != AbsH) return;
    Stream->ReadBuffer(FPixelData, static_cast<std::int64_t>(FWidth) * FHeight * 4);
    // Rows announced as bottom-up are turned into the top-down order used in memory. The flags are
    // not part of the stream and stay as they were.
    if (H < 0) FlipVert();
}

void TspBitmap::SaveToStream(TStream* Stream) {
    WriteString(Stream, FName);
    WriteInt32(Stream, FWidth);
    // The height is written as a positive number because the rows are already top-down, so loading
    // needs no flip. An empty bitmap is saved as its name and two zeros.
    WriteInt32(Stream, FHeight);
    if (!Empty()) Stream->WriteBuffer(FPixelData, static_cast<std::int64_t>(FWidth) * FHeight * 4);
}
