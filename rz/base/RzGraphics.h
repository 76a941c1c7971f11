#pragma once
// Bitmap and gradient painting of the component library: bitmaps with one transparent colour, tiled,
// centred, stretched and flipped bitmaps, banded gradient fills in ten directions, the trapezoid
// geometry of the meter, and a control's parent painted underneath it.

#include "platform/gdi/Graphics.h"
#include "platform/gui/Controls.h"

#include <array>

enum TGradientDirection {
    gdDiagonalUp,
    gdDiagonalDown,
    gdHorizontalEnd,
    gdHorizontalCenter,
    gdHorizontalBox,
    gdVerticalEnd,
    gdVerticalCenter,
    gdVerticalBox,
    gdSquareBox,
    gdBigSquareBox
};

// Shared with the glyph drawing of the borders.
enum TDirection { dirUp, dirDown, dirLeft, dirRight };

// P1 top-left, P2 top-right, P3 bottom-right, P4 bottom-left.
using TTrap = std::array<TPoint, 4>;
enum TTrapShape { tsLeft, tsCenter, tsRight };
enum TTrapDirect { tdLargeToSmall, tdSmallToLarge };
// Scoped, as the class library's border styles have a bsNone of their own.
enum class TTrapBevelStyle { bsNone, bsLowered, bsRaised };

// Transparent bitmaps: pixels of the transparent colour leave the canvas as it was.
void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                           TColor TransparentColor);
// Draws at the canvas origin with Dest's size (callers draw into a bitmap of that size).
void DrawFullTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                               TColor TransparentColor);
void TileTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect, TColor TransparentColor);
void StretchTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect, TColor TransparentColor);

// Opaque bitmaps. The tiling routines draw nothing for an empty bitmap.
void TileBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect);
// Tiles aligned to the canvas origin, so neighbouring rectangles continue one pattern.
void TileRealizedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect);
// The centre comes from the rectangle's size alone: pass rectangles at the origin.
void CenterBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect);
void StretchBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect);
// Upside down.
void FlipBitmap(TBitmap* Bitmap);

// Fills Width x Height at (X, Y) with copies of the FilledWidth x FilledHeight block already drawn in
// its top-left corner, doubling the filled extent with each copy.
void BitFillBlit(win::HDC DC, int X, int Y, int Width, int Height, int FilledWidth, int FilledHeight,
                 win::DWORD Rop);
// Completes a picture of which only the top-left quarter is drawn, by mirroring.
void BoxBitMirrorBlit(win::HDC DC, int X, int Y, int Width, int Height, win::DWORD Rop);

// Granularity sets the shortest band: 0 and 1 one pixel, 2..8 that many, above 8 255 div g + 1.
void PaintGradient(TCanvas* Canvas, const TRect& Rect, TGradientDirection Direction, TColor StartColor,
                   TColor StopColor, int Granularity = 1);

// The meter's trapezoidal bar.
void SetTrapezoid(TTrap& Trap, const TRect& Rect, int Size, TTrapShape Shape, TDirection Direction,
                  TTrapDirect TrapDirection);
TTrap AdjustTrapezoid(const TTrap& Trap, const TRect& Rect, TDirection Direction);
TPoint Intersect(TPoint P1, TPoint P2, TPoint P3, TDirection Direction);
void InflateTrapezoid(TTrap& Trap, int N);
void DrawTrapezoidBorder(TCanvas* Canvas, const TTrap& Trap, TTrapBevelStyle BevelStyle, int Width);

// Paints the control's parent into DC under the control, so that the control can look transparent.
void DrawParentImage(TControl* Control, win::HDC DC, bool InvalidateParent = false);
void DrawParentImage(TControl* Control, TCanvas* Canvas, bool InvalidateParent = false);
