#pragma once
// The skinning library's 32-bit bitmap with alpha (TspBitmap), its colour values and helpers, and the
// pixel routines every loop over its pixels goes through.
//
// Pixels are TspColor 0xAARRGGBB (bytes B, G, R, A in memory), top-down, rows Width pixels apart, NOT
// premultiplied. The bitmap is a 32-bit DIB section of the graphics layer kept selected into its own
// memory DC, so that the graphics layer can draw on it (text, fills) while this code reads and writes
// the pixels directly. A DC that draws on such a section is recognised by the surface it draws on,
// which lets drawing onto a bitmap's canvas go pixel to pixel and keep the alpha.

#include "platform/core/Object.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>
#include <string>

class TCanvas;
class TGraphic;
class TStream;
class TspBitmapLink;

using TspColor = std::uint32_t;
struct TspColorRec {
    std::uint8_t B = 0;
    std::uint8_t G = 0;
    std::uint8_t R = 0;
    std::uint8_t A = 0;
};

// The hole of transparent pictures: a pixel whose colour part equals it is not drawn.
constexpr TspColor spTransparentVar = 0x007F007F;
constexpr TspColor kTransparentKeyRGB = 0x007F007F;

constexpr TspColor cspBlack = 0xFF000000;
constexpr TspColor cspGray = 0xFF7F7F7F;
constexpr TspColor cspWhite = 0xFFFFFFFF;
constexpr TspColor cspMaroon = 0xFF7F0000;
constexpr TspColor cspGreen = 0xFF007F00;
constexpr TspColor cspOlive = 0xFF7F7F00;
constexpr TspColor cspNavy = 0xFF00007F;
constexpr TspColor cspPurple = 0xFF7F007F;
constexpr TspColor cspTeal = 0xFF007F7F;
constexpr TspColor cspRed = 0xFFFF0000;
constexpr TspColor cspLime = 0xFF00FF00;
constexpr TspColor cspBlue = 0xFF0000FF;
constexpr TspColor cspAqua = 0xFF00FFFF;
constexpr TspColor cspMenu = 0xFFEDEDEE;
constexpr TspColor cspBorder = 0xFF003399;
constexpr TspColor cspWindow = 0xFFEBEBEE;
constexpr TspColor cspBtnFace = 0xFFD2D2D2;
constexpr TspColor cspBtnShadow = 0xFFA8A8A8;
constexpr TspColor cspbHotHighlight = 0xFFF8C751;
constexpr TspColor cspHighlight = 0xFF64A0FF;
constexpr TspColor cspbsHintBack = 0xFFEBEBEE;
// "No colour": never counts as a hole.
constexpr TspColor cspNone = 0x33333333;
constexpr TspColor cspYellow = 0xFFFFFF00;
constexpr TspColor cspFuchsia = 0xFFFF00FF;

// Lets tiling write straight into a foreign 32-bit DIB that a DC draws on.
extern bool EnableDibOperation;

constexpr std::uint8_t AlphaOf(TspColor C) {
    return static_cast<std::uint8_t>(C >> 24);
}
constexpr std::uint8_t RedOf(TspColor C) {
    return static_cast<std::uint8_t>(C >> 16);
}
constexpr std::uint8_t GreenOf(TspColor C) {
    return static_cast<std::uint8_t>(C >> 8);
}
constexpr std::uint8_t BlueOf(TspColor C) {
    return static_cast<std::uint8_t>(C);
}
constexpr bool IsTransparentKey(TspColor C) {
    return (C & 0x00FFFFFFu) == kTransparentKeyRGB;
}

// ---- colour helpers ---------------------------------------------------------------------------------

// 0x00BBGGRR -> 0xFFRRGGBB (system colours are not resolved) and back (alpha dropped).
TspColor FromRGB(TColor Color);
TColor ToRGB(TspColor Color);
// The opaque value plus Alpha in the top byte, wrapping: the opaque value already carries 255 there, so
// the result's alpha is Alpha - 1 (mod 256). bsColor(clRed, 255) is 0xFEFF0000, and the glow blanks
// rely on that 254 to mark themselves as blended; bsColor(c, 0) is opaque.
TspColor bsColor(TColor Color, int Alpha);
// Each channel limited to 0..255.
TspColor bsColor(int Red, int Green, int Blue, int Alpha);
TColor bsColor(TspColorRec Color);
TColor bsColorToColor(TspColor Color);
std::uint16_t bsColorToColor16(TspColor Color); // 5-6-5
std::uint16_t bsColorToColor15(TspColor Color); // 5-5-5
void RGBtoHSL(TspColor Color, float& H, float& S, float& L);
TspColor HSLtoRGB(float H, float S, float L);
TspColor SetHue(TspColor Color, int Value);
TspColor ChangeHue(TspColor Color, int Amount);
TspColor ChangeSat(TspColor Color, int Amount);
TspColor ChangeBrightness(TspColor Color, int Amount);
// Colour channels clamp, the alpha wraps.
TspColor ChangeColor(TspColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da);
TspColor ChangeColor(TspColor Color, std::int16_t D);
TspColor RaisedColor(TspColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da);
TspColor RaisedColor(TspColor Color, std::int16_t D);
TspColor SunkenColor(TspColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da);
TspColor SunkenColor(TspColor Color, std::int16_t D);
// On a class-library colour (system colours resolved); the alpha delta is not used.
TColor StdChangeColor(TColor Color, std::int16_t Dr, std::int16_t Dg, std::int16_t Db, std::int16_t Da);
TColor StdChangeColor(TColor Color, std::int16_t D);
std::uint16_t MulDiv16(std::uint16_t A, std::uint16_t B, std::uint16_t C);

// ---- pixel routines ---------------------------------------------------------------------------------
// Counts are at least 1.
//
// The one blend of the library, on every processor: with a the foreground's alpha, alpha 0 leaves the
// background, alpha 255 gives the foreground, and otherwise every byte, alpha included, is
//     (B * (256 - a) + F * a) >> 8.
// This is the vector formula; the plain one (forcing the result's alpha to 255 and weighting with
// 255 - a) is not used, so output never depends on the processor.
namespace spx {
void MoveLongword(const TspColor* Source, TspColor* Dest, int Count);
void FillLongword(TspColor* Dest, int Count, TspColor Value);
// Columns X1..X2 of rows Y1..Y2, both inclusive, of an image RowWidth pixels wide.
void FillLongwordRect(TspColor* Pixels, int RowWidth, int X1, int Y1, int X2, int Y2, TspColor Value);
void FillAlpha(TspColor* Dest, int Count, std::uint8_t Alpha);
void FillAlphaRect(TspColor* Pixels, int RowWidth, int X1, int Y1, int X2, int Y2, std::uint8_t Alpha);
// Pixels whose colour part equals Color's get alpha 0.
void ClearAlpha(TspColor* Dest, int Count, TspColor Color);
TspColor PixelAlphaBlend(TspColor Foreground, TspColor Background);
void LineAlphaBlend(const TspColor* Source, TspColor* Dest, int Count);
// Non-key pixels are copied with alpha 255; key pixels leave the destination alone.
void LineTransparent(const TspColor* Source, TspColor* Dest, int Count);
} // namespace spx

// ---- the bitmap -------------------------------------------------------------------------------------

class TspBitmap : public TPersistent {
public:
    TspBitmap();
    ~TspBitmap() override;
    TspBitmap(const TspBitmap&) = delete;
    TspBitmap& operator=(const TspBitmap&) = delete;

    // Negative sizes count as positive. A size of 0 in either direction empties the bitmap; the same
    // size keeps the pixels; any other size gives new, zero pixels. The flags are not touched.
    void SetSize(int AWidth, int AHeight);
    bool Empty() const { return FPixelData == nullptr; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TspColor* PixelData() { return FPixelData; }
    const TspColor* PixelData() const { return FPixelData; }
    win::HDC MemoryDC() const { return FMemoryDC; }
    win::HBITMAP DibSection() const { return FDibSection; }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& Value) { FName = Value; }
    // Drawing blends by alpha (AlphaBlend), else skips key pixels (Transparent), else copies.
    bool AlphaBlend() const { return FAlphaBlend; }
    void SetAlphaBlend(bool Value) { FAlphaBlend = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }

    void Clear(TspColor Color);
    TspColor* GetScanLine(int Y) { return FPixelData + static_cast<std::ptrdiff_t>(Y) * FWidth; }
    const TspColor* GetScanLine(int Y) const { return FPixelData + static_cast<std::ptrdiff_t>(Y) * FWidth; }
    TspColor* GetPixelPtr(int X, int Y) { return GetScanLine(Y) + X; }
    // 0 outside the bitmap; SetPixel ignores outside points.
    TspColor GetPixel(int X, int Y) const;
    void SetPixel(int X, int Y, TspColor Value);
    void SetAlpha(std::uint8_t Alpha);
    void SetAlpha(std::uint8_t Alpha, const TRect& Rect);
    // AlphaBlend := some pixel has an alpha other than 0 and 255. The rectangle does not narrow it.
    void CheckingAlphaBlend();
    void CheckingAlphaBlend(const TRect& Rect);
    // Pixels within 5 of Color in each of red, green and blue become the key; Transparent tells
    // whether any did.
    void CheckingTransparent(TspColor Color);
    void CheckingTransparent(const TRect& Rect, TspColor Color);
    // A canvas on the memory DC, made on first use.
    TCanvas* GetCanvas();
    void FlipVert();
    void ChangeBitmapBrightness(int Amount);
    void SetBitmapHue(int Value);
    void ChangeBitmapSat(int Amount);
    void ChangeBitmapHue(int Amount);

    std::unique_ptr<TspBitmapLink> GetBitmapLink(const TRect& Rect);
    std::unique_ptr<TspBitmapLink> GetBitmapLink(const std::string& Rect);

    void Assign(TPersistent* Source) override;
    void AssignTo(TPersistent* Dest) override;
    // Name (length-prefixed), width, height (negative: rows bottom-up), then the B,G,R,A pixels.
    // A stream too short for what its header announces raises EReadError and leaves the bitmap empty.
    void LoadFromStream(TStream* Stream);
    void SaveToStream(TStream* Stream);
    // An 8-bit run-length PCX picture; the result is opaque.
    void LoadFromPcxStream(TStream* Stream);
    // The bitmap resource ResName of the module ModuleFile. A module's resource pictures are files
    // in the "Pictures" folder beside it, named ResName with ".bmp" or ".png", as the program's own
    // are beside the program. A missing module or resource changes nothing.
    void LoadFromResource(const std::string& ModuleFile, const std::string& ResName);

    // ---- drawing: this bitmap is the source ----------------------------------------------------------
    void Draw(win::HDC DC, int X, int Y);
    void Draw(win::HDC DC, int X, int Y, const TRect& SrcRect);
    void Draw(win::HDC DC, const TRect& DstRect);
    void Draw(win::HDC DC, const TRect& DstRect, const TRect& SrcRect);
    void Draw(TCanvas* Canvas, int X, int Y);
    void Draw(TCanvas* Canvas, int X, int Y, const TRect& SrcRect);
    void Draw(TCanvas* Canvas, const TRect& DstRect);
    void Draw(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect);
    void Draw(TspBitmap* Bitmap, int X, int Y);
    void Draw(TspBitmap* Bitmap, int X, int Y, const TRect& SrcRect);
    void Draw(TspBitmap* Bitmap, const TRect& DstRect);
    void Draw(TspBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect);
    // Fills DstRect with copies of SrcRect from DstRect's top-left corner; cut cells take the top-left
    // part of the source.
    void Tile(win::HDC DC, const TRect& DstRect, const TRect& SrcRect);
    void Tile(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect);
    void Tile(TspBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect);
    // The same grid; only cells meeting ClipRect (all cells when it is empty) are drawn, whole.
    void TileClip(win::HDC DC, const TRect& DstRect, const TRect& SrcRect, const TRect& ClipRect);
    void TileClip(TCanvas* Canvas, const TRect& DstRect, const TRect& SrcRect, const TRect& ClipRect);
    void TileClip(TspBitmap* Bitmap, const TRect& DstRect, const TRect& SrcRect, const TRect& ClipRect);

    // ---- drawing: this bitmap is the target ----------------------------------------------------------
    // Puts SrcRect of Source underneath this bitmap at (X, Y).
    void MergeDraw(TspBitmap& Source, int X, int Y, TRect SrcRect);
    // Draws any graphic stretched into Rect; pixels it leaves untouched (and its own magenta ones)
    // keep their values.
    void DrawGraphic(TGraphic* Graphic, const TRect& Rect);
    // Blends the colour in when the bitmap has AlphaBlend set, else stores it.
    void FillRect(const TRect& Rect, TspColor Color);
    // Canvas-like operations the class declares beside FillRect. Nothing in this system draws through
    // them: they change no pixel, and the text measures answer 0.
    void DrawBevel(const TRect&, TspColor, int, bool) {}
    void DrawEdge(const TRect&, TspColor, TspColor) {}
    void DrawEllipse(const TRect&, TspColor) {}
    void DrawFocusRect(const TRect&, TspColor) {}
    void DrawLine(const TRect&, TspColor) {}
    void DrawPolygon(const TPoint*, int, TspColor) {}
    void DrawRect(const TRect&, TspColor) {}
    void DrawRoundRect(const TRect&, int, TspColor) {}
    void DrawText(const std::string&, const TRect&, TspColor) {}
    void DrawText(const std::string&, int, int) {}
    void DrawVerticalText(const std::string&, const TRect&, TspColor, bool) {}
    void FillEllipse(const TRect&, TspColor) {}
    void FillGradientRect(const TRect&, TspColor, TspColor, bool) {}
    void FillHalftonePolygon(const TPoint*, int, TspColor, TspColor) {}
    void FillHalftoneRect(const TRect&, TspColor, TspColor) {}
    void FillPolygon(const TPoint*, int, TspColor) {}
    void FillRadialGradientRect(const TRect&, TspColor, TspColor, TPoint) {}
    void FillRoundRect(const TRect&, int, TspColor) {}
    void LineTo(int, int, TspColor) {}
    void MoveTo(int, int) {}
    int TextHeight(const std::string&) const { return 0; }
    int TextWidth(const std::string&, unsigned) const { return 0; }
    // The faded mirror image: flipped, alpha falling from 1/3 (1/4, 1/2) of its value to 0 at half
    // height.
    void Reflection();
    void Reflection2();
    void Reflection3();

private:
    void FreeHandles();
    void ChangePixels(TspColor (*Change)(TspColor, int), int Amount);
    void ReflectionBy(int Divisor);

    TspColor* FPixelData = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    std::string FName;
    win::HBITMAP FDibSection = nullptr;
    win::HDC FMemoryDC = nullptr;
    std::unique_ptr<TCanvas> FCanvas;
    bool FAlphaBlend = false;
    bool FTransparent = false;
};

// The live bitmap whose pixels the DC draws on, or null. Found by the surface the DC draws on, so any
// canvas or DC on a bitmap's section answers, whatever its window origin.
TspBitmap* FindBitmapByDC(win::HDC DC);
