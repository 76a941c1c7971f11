// Pixel memory behind every bitmap, device context and window back buffer.
//
// A surface is a rectangle of pixels in one of the layouts the system code reads through scan lines:
//   1 bit   (most significant bit = leftmost pixel, a two-entry colour table),
//   4 bit   (high nibble = leftmost pixel, a colour table),
//   8 bit   (one index per pixel, a colour table of up to 256 entries),
//   24 bit  (bytes B,G,R),
//   32 bit  (bytes B,G,R,A, i.e. the little-endian value 0xAARRGGBB; NOT premultiplied).
// Rows are padded to 4 bytes. Rows are stored top-down or bottom-up (a bottom-up surface keeps row 0,
// the top row, last in memory, as a bottom-up device-independent bitmap does); Row(y) hides the
// difference. The memory is either owned (zeroed at creation) or borrowed (a window back buffer).
//
// Drawing code works on 32-bit 0xAARRGGBB values: ReadRow/WriteRow convert a run of pixels of any
// layout, and Row32() gives direct access to a 32-bit surface's rows for the fast paths.
#pragma once

#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

using Pixel = std::uint32_t; // 0xAARRGGBB, memory bytes B,G,R,A

// COLORREF (0x00BBGGRR) <-> opaque pixel (0xFFRRGGBB) and back (alpha dropped).
constexpr Pixel PixelFromColorRef(win::COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr win::COLORREF ColorRefFromPixel(Pixel p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
constexpr Pixel PixelRGB(Pixel p) {
    return p & 0x00FFFFFFu;
}

class Surface {
public:
    // An owned, zeroed surface. bitsPerPixel is 1, 4, 8, 24 or 32. Surfaces of 1, 4 and 8 bits get a
    // grey-scale colour table (black and white for 1 bit) until SetPalette replaces it.
    Surface(int width, int height, int bitsPerPixel, bool bottomUp = false);
    // An owned surface whose pixels are left as the memory comes, for one its maker fills at once.
    struct Unfilled {};
    Surface(int width, int height, int bitsPerPixel, Unfilled);
    // A surface over memory someone else owns (a window back buffer); strideBytes is the distance
    // between stored rows, bits points at the first stored row.
    Surface(int width, int height, int bitsPerPixel, void* bits, int strideBytes, bool bottomUp = false);
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int BitsPerPixel() const { return FBpp; }
    int Stride() const { return FStride; } // bytes between two stored rows
    bool BottomUp() const { return FBottomUp; }
    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    // Row stride of a packed layout: rows padded to 4 bytes.
    static int StrideFor(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }

    // The first stored row (the bottom row of a bottom-up surface): the bits pointer of a DIB.
    std::uint8_t* Bits() { return FBits; }
    const std::uint8_t* Bits() const { return FBits; }
    std::size_t SizeBytes() const { return static_cast<std::size_t>(FStride) * (FHeight > 0 ? FHeight : 0); }
    // Row y counted from the top, whatever the storage order.
    std::uint8_t* Row(int y) { return FBits + static_cast<std::ptrdiff_t>(StoredRow(y)) * FStride; }
    const std::uint8_t* Row(int y) const {
        return FBits + static_cast<std::ptrdiff_t>(StoredRow(y)) * FStride;
    }
    Pixel* Row32(int y) { return reinterpret_cast<Pixel*>(Row(y)); }
    const Pixel* Row32(int y) const { return reinterpret_cast<const Pixel*>(Row(y)); }

    // Colour table of a 1, 4 or 8 bit surface (empty for 24 and 32 bit).
    const std::vector<win::RGBQUAD>& Palette() const { return FPalette; }
    void SetPalette(const std::vector<win::RGBQUAD>& palette);
    // The table entry nearest to a colour (squared distance; ties to the lowest index).
    int NearestIndex(Pixel rgb) const;

    // A monochrome device bitmap: blits from it map 0 to the destination's text colour and 1 to its
    // background colour, and blits into it map the source's background colour to 1 and all else to
    // 0, instead of going through the colour table.
    bool MonochromeDevice() const { return FMonoDevice; }
    void SetMonochromeDevice(bool on) { FMonoDevice = on; }

    // Reads n pixels of row y from x on as 0xAARRGGBB (palette entries come with alpha 255; 24-bit
    // pixels too). The range must lie inside the surface.
    void ReadRow(int y, int x, int n, Pixel* out) const;
    // Writes n pixels; colours are mapped to the nearest table entry on palette surfaces and the alpha
    // is dropped on 24-bit ones.
    void WriteRow(int y, int x, int n, const Pixel* in);
    Pixel GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Pixel p);
    void Fill(Pixel p);

    // A deep copy in the same layout, storage order and colour table.
    std::unique_ptr<Surface> Clone() const;

private:
    int StoredRow(int y) const { return FBottomUp ? FHeight - 1 - y : y; }
    void DefaultPalette();

    int FWidth = 0;
    int FHeight = 0;
    int FBpp = 32;
    int FStride = 0;
    bool FBottomUp = false;
    bool FMonoDevice = false;
    std::unique_ptr<std::uint8_t[]> FOwned;
    std::uint8_t* FBits = nullptr;
    std::vector<win::RGBQUAD> FPalette;
    mutable Pixel FLastQuery = 0;
    mutable int FLastIndex = -1;
};

} // namespace gdi
