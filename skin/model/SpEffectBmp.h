#pragma once
// The 24-bit working bitmap of morphs and effects (TspEffectBmp): two looks of an element are copied
// into two of them, the first is mixed towards the second by a transition, and the result is drawn.
//
// Pixels are B, G, R bytes, top-down, rows padded to 4 bytes (3 * Width + Width mod 4); as an integer a
// pixel is 0x00RRGGBB. Morph factors run from 0 (this look) to 1 (the other look). Rounding is to the
// nearest integer with halves to even; channel results are clamped to 0..255.

#include "platform/gdi/Color.h"
#include "platform/gdi/GraphicsTypes.h"
#include "platform/gdi/Types.h"

#include <cstdint>

class TspEffectBmp {
public:
    TspEffectBmp(int AWidth, int AHeight);
    // The pixels of a platform bitmap.
    explicit TspEffectBmp(win::HBITMAP Bitmap);
    TspEffectBmp(const TspEffectBmp& Other);
    TspEffectBmp& operator=(const TspEffectBmp&) = delete;
    ~TspEffectBmp();

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int ByteCount() const { return FByteCount; }
    std::uint8_t* PixelData() { return FPixelData; }
    const win::BITMAPINFO& Info() const { return FInfo; }

    // Unchecked: the coordinates must lie inside.
    std::uint32_t GetPixel(int X, int Y) const;
    void SetPixel(int X, int Y, std::uint32_t Color);
    std::uint8_t* GetLine(int Y) { return FPixelData + static_cast<std::ptrdiff_t>(Y) * Stride(); }
    const std::uint8_t* GetLine(int Y) const {
        return FPixelData + static_cast<std::ptrdiff_t>(Y) * Stride();
    }
    void GetScanLine(int Y, std::uint8_t* Buffer) const;
    void SetLine(int Y, const std::uint8_t* Buffer);

    void Draw(win::HDC DC, int X, int Y);
    void Stretch(win::HDC DC, int X, int Y, int W, int H);
    void DrawRect(win::HDC DC, int X, int A, int B, int M, int D, int E);

    // Transitions; all but MorphRect and CopyRect do nothing when the sizes differ.
    void Morph(const TspEffectBmp& Other, double K);
    // Rows Rect.Top..Bottom - 1, columns Left..Right - 1, from the other's (Sx, Sy) on; unchecked.
    void MorphRect(const TspEffectBmp& Other, double K, const TRect& Rect, int Sx, int Sy);
    // Inclusive bounds, the right and bottom limited to the bitmap.
    void CopyRect(const TspEffectBmp& Other, TRect Rect, int Sx, int Sy);
    void MorphHGrad(const TspEffectBmp& Other, double K);
    void MorphVGrad(const TspEffectBmp& Other, double K);
    void MorphGrad(const TspEffectBmp& Other, double K);
    void MorphLeftGrad(const TspEffectBmp& Other, double K);
    void MorphRightGrad(const TspEffectBmp& Other, double K);
    void MorphPush(const TspEffectBmp& Other, double K);
    void MorphLeftSlide(const TspEffectBmp& Other, double K);
    void MorphRightSlide(const TspEffectBmp& Other, double K);
    // Enlarges into an already sized bitmap by stamping blocks, clipped to its edges.
    void Resize(TspEffectBmp& Dest) const;

    void ChangeBrightness(double K);
    void ChangeDarkness(double K);
    void Invert();
    void GrayScale();
    void SplitBlur(int Amount);
    void Mosaic(int Size);
    void AddMonoNoise(int Amount);
    void AddColorNoise(int Amount);
    void Wave(int XDiv, int YDiv, int Amplitude);
    // A mask is an effect bitmap of the same width and at least the height; its white pixels are left
    // alone.
    void MaskAntialiasing(const TspEffectBmp& Mask, int Amount);
    void MaskBlur(const TspEffectBmp& Mask, int Amount);
    void MaskFillColor(const TspEffectBmp& Mask, TColor Color, double K);
    // Into an already sized bitmap (Height x Width for the rotations); this one is only read.
    void Rotate90_1(TspEffectBmp& Dest) const;
    void Rotate90_2(TspEffectBmp& Dest) const;
    void FlipVert(TspEffectBmp& Dest) const;

private:
    void Create(int AWidth, int AHeight);
    int Stride() const { return 3 * FWidth + FWidth % 4; }
    std::uint8_t* Px(int X, int Y) { return GetLine(Y) + 3 * X; }
    const std::uint8_t* Px(int X, int Y) const { return GetLine(Y) + 3 * X; }
    bool SameSize(const TspEffectBmp& Other) const {
        return Other.FWidth == FWidth && Other.FHeight == FHeight;
    }
    // The four diagonal neighbours at a distance, by the split-blur rule, kept inside the bitmap.
    void Diagonals(int X, int Y, int Amount, int& Up, int& Down, int& Left, int& Right) const;
    void AverageDiagonals(int X, int Y, int Amount);
    bool MaskFits(const TspEffectBmp& Mask) const;

    win::HBITMAP FDibSection = nullptr;
    int FWidth = 0;
    int FHeight = 0;
    int FByteCount = 0;
    std::uint8_t* FPixelData = nullptr;
    win::BITMAPINFO FInfo{};
};
