#pragma once
// Window regions from mask pictures: a mask has the size of the element's skin area and its pure
// black pixels (red, green and blue all 0) belong to the element. Masks are resized with the nine-slice
// geometry of the picture, band by band and by tiling only; the region is the client rectangle plus
// the black pixels of the four resized bands. Region handles returned belong to the caller (a window
// takes one over with its window-region call).

#include "platform/gdi/GraphicsTypes.h"
#include "platform/gdi/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;

// A 24-bit (B, G, R) top-down copy of a bitmap, rows padded to 4 bytes, for scanning.
class TFBitmap {
public:
    explicit TFBitmap(win::HBITMAP Bitmap);
    ~TFBitmap();
    TFBitmap(const TFBitmap&) = delete;
    TFBitmap& operator=(const TFBitmap&) = delete;
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    const std::uint8_t* Row(int Y) const { return FRows[Y]; }
    bool IsBlack(int X, int Y) const {
        const std::uint8_t* P = FRows[Y] + 3 * X;
        return P[0] == 0 && P[1] == 0 && P[2] == 0;
    }

private:
    int FWidth = 0;
    int FHeight = 0;
    win::HBITMAP FSection = nullptr;
    win::HDC FDC = nullptr;
    std::vector<std::uint8_t*> FRows;
};

// Cuts the mask into its four bands resized for a W-wide target (the heights follow NewClientRect).
void CreateSkinMask(TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint, TRect ClientRect,
                    TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint, TPoint NewRBPoint,
                    TRect NewClientRect, TBitmap* FMask, TBitmap* TopMask, TBitmap* LeftMask,
                    TBitmap* RightMask, TBitmap* BottomMask, int W, int H);
// The element's region at the target size; none (null) when the target is smaller than the fixed
// points or its client rectangle is empty.
void CreateSkinRegion(win::HRGN& Rgn, TPoint LTPoint, TPoint RTPoint, TPoint LBPoint, TPoint RBPoint,
                      TRect ClientRect, TPoint NewLTPoint, TPoint NewRTPoint, TPoint NewLBPoint,
                      TPoint NewRBPoint, TRect NewClientRect, TBitmap* FMask, int W, int H);
// The black pixels of the mask at its own size; none for an empty mask.
void CreateSkinSimplyRegion(win::HRGN& Rgn, TBitmap* FMask);
// The region data block (32-byte header, then one rectangle per run of black pixels, row by row, left
// to right, moved by the offsets) in Data; returns its size in bytes, or 0 for an empty bitmap (Data
// is then left alone). The run list grows as needed, whatever the mask holds.
int CreateRgnFromBmp(TBitmap* B, int XO, int YO, std::unique_ptr<std::uint8_t[]>& Data);
