// The 32-bit ARGB bitmap of the preview: pixels as TColor32 (0xAARRGGBB, bytes B,G,R,A in memory),
// rows top-down without padding, stretched drawing with nearest-neighbour sampling, and a device
// context over the pixels so that anything drawable can be drawn into it and it onto any DC.
#pragma once

#include "platform/core/Object.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>

using TColor32 = std::uint32_t;

constexpr TColor32 clBlack32 = 0xFF000000;
constexpr TColor32 clWhite32 = 0xFFFFFFFF;
constexpr TColor32 clRed32 = 0xFFFF0000;
constexpr TColor32 clLime32 = 0xFF00FF00;
constexpr TColor32 clBlue32 = 0xFF0000FF;
constexpr TColor32 clGray32 = 0xFF7F7F7F;

constexpr std::uint8_t AlphaComponent(TColor32 c) {
    return static_cast<std::uint8_t>(c >> 24);
}
constexpr std::uint8_t RedComponent(TColor32 c) {
    return static_cast<std::uint8_t>(c >> 16);
}
constexpr std::uint8_t GreenComponent(TColor32 c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueComponent(TColor32 c) {
    return static_cast<std::uint8_t>(c);
}
constexpr TColor32 Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0xFF) {
    return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | b;
}
// A class-library colour (system colours resolved) as an opaque TColor32, and back (alpha dropped).
TColor32 Color32(TColor c);
TColor WinColor(TColor32 c);

class TBitmap32 : public TPersistent {
public:
    TBitmap32();
    TBitmap32(int Width, int Height);
    ~TBitmap32() override;

    // Resizes; the content is lost and the new pixels are 0 (transparent black).
    void SetSize(int Width, int Height);
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }

    // The first pixel of row y (rows are Width pixels apart); null when empty.
    TColor32* Bits();
    const TColor32* Bits() const;
    TColor32* ScanLine(int y);
    const TColor32* ScanLine(int y) const;

    // Unchecked access (the coordinates must lie inside) and the safe forms that ignore outside points.
    TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
    void SetPixel(int x, int y, TColor32 c) { ScanLine(y)[x] = c; }
    TColor32 PixelS(int x, int y) const;
    void SetPixelS(int x, int y, TColor32 c);

    // Fills every pixel (the default is opaque black).
    void Clear(TColor32 Color = clBlack32);
    // Fills the pixels from (x1, y1) to (x2, y2), right and bottom excluded, clipped to the bitmap.
    void FillRect(int x1, int y1, int x2, int y2, TColor32 Color);
    // Copies srcRect of Src stretched onto dstRect of this bitmap (nearest neighbour: every target
    // pixel takes the source pixel under its centre), clipped to this bitmap.
    void Draw(const win::RECT& DstRect, const win::RECT& SrcRect, const TBitmap32& Src);
    void Draw(int x, int y, const TBitmap32& Src);

    // Copies the whole bitmap stretched onto a rectangle of a device context (or at a point).
    void DrawTo(win::HDC DC, const win::RECT& DstRect);
    void DrawTo(win::HDC DC, int x, int y);
    // A memory DC that draws on the pixels (made on first use, owned by the bitmap).
    win::HDC Handle();

    // Takes the size and pixels of another TBitmap32 or of a PNG picture (with their alpha), or of a
    // picture, bitmap or any other graphic (made opaque).
    void Assign(TPersistent* Source) override;
    // Takes the size and pixels of any surface, converted to 32 bits (palette and 24-bit surfaces
    // become opaque).
    void AssignFromSurface(const gdi::Surface& Source);
    const gdi::Surface* Surface() const { return FSurface.get(); }

    TNotifyEvent OnChange;
    // Announces a change of the pixels to OnChange (drawing calls do it themselves).
    void Changed();

private:
    void FreeHandle();

    int FWidth = 0;
    int FHeight = 0;
    std::shared_ptr<gdi::Surface> FSurface;
    win::HBITMAP FBitmap = nullptr;
    win::HDC FDC = nullptr;
};
