/*
 * Paints bitmaps, gradients, trapezoid shapes and the parent's surface onto a canvas or device
 * context. Transparent drawing first builds a stretched image and its mask, then merges them with
 * the destination through raster operations, while the tiling routines share one tile walker and
 * differ in how they copy a tile. PaintGradient renders into an off-screen bitmap, where one
 * colour stepper feeds the strip, box and diagonal fillers, and copies the result out in a single
 * blit. The trapezoid routines share one corner order: top left, top right, bottom right, bottom
 * left.
 */
#include "rz/base/RzGraphics.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gui/Forms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

using namespace win;

namespace {

// The end styles paint one narrow strip and widen it by block copies.
constexpr int kGradientStrip = 8;
constexpr int kFinestGranularity = 1;
constexpr int kLargestBandGranularity = 8;

std::unique_ptr<TBitmap> WorkBitmap(int Width, int Height) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(Width, Height);
    return B;
}

// The source area stretched to the destination's size, and a mask that is white where the
// transparent colour is.
struct TTransparentWork {
    std::unique_ptr<TBitmap> Image;
    std::unique_ptr<TBitmap> Mask;
    // The stretch happens before the mask is taken, so image and mask match pixel for pixel at the
    // destination's size and the later blits need no scaling.
    TTransparentWork(TBitmap* Bitmap, const TRect& Dest, const TRect& Source, TColor TransparentColor) {
        const int W = Dest.Width(), H = Dest.Height();
        Image = WorkBitmap(W, H);
        Image->Canvas()->CopyRect(Rect(0, 0, W, H), Bitmap->Canvas(), Source);
        Mask = std::make_unique<TBitmap>();
        Mask->Assign(Image.get());
        Mask->Mask(ColorToRGB(TransparentColor));
    }
};

// Walks the tiles of Rect row by row; the first tile of the first row starts at (SX, SY) of the
// bitmap, later rows at its row 0, later tiles of a row at its column 0.
void ForEachTile(const TRect& R, int BW, int BH, int SX, int SY,
                 const std::function<void(const TRect& Dest, const TRect& Source)>& Tile) {
    // A bitmap without width or height would never advance X or Y, and the loops would not end.
    if (BW <= 0 || BH <= 0) return;
    for (int Y = R.Top, Sy = SY; Y < R.Bottom; Sy = 0) {
        // SY must be below BH, and SX below BW, for the same reason: the tile has to have a
        // positive size. With BW 10, SX 4 and a rectangle 25 wide, the tiles of a row are 6, 10
        // and 9 pixels wide.
        const int H = std::min(BH - Sy, R.Bottom - Y);
        for (int X = R.Left, Sx = SX; X < R.Right; Sx = 0) {
            const int W = std::min(BW - Sx, R.Right - X);
            Tile(Rect(X, Y, X + W, Y + H), Rect(Sx, Sy, Sx + W, Sy + H));
            X += W;
        }
        Y += H;
    }
}

// The C++ remainder takes the sign of A, so B is added to bring the result into 0 .. B - 1: for A
// -3 and B 8 it is 5, not -3. B must be positive.
int Modulo(int A, int B) {
    return ((A % B) + B) % B;
}

// Up to 8 the granularity is itself the shortest band in pixels. Above that it works like a number
// of colour levels, and a larger value gives shorter bands: 16 gives 255 / 16 + 1 = 16 pixels, 64
// gives 4 and 256 gives 1.
int MinBandLength(int Granularity) {
    if (Granularity <= kFinestGranularity) return 1;
    if (Granularity <= kLargestBandGranularity) return Granularity;
    return 255 / Granularity + 1;
}

// Steps the colour over Steps pixels from First (pixel 0) to Last (pixel Steps - 1) in 16.16 fixed
// point and hands out bands of one 8-bit colour, each at least MinLength long. Each step is the
// difference over Steps - 1, so that both edges of a gradient show the colours it was asked for: a
// step of the difference over Steps + 1 would stop two steps short of Last, leaving the start edge of
// the end styles off its colour and the centre styles uneven. The half added at the start makes the
// last pixel land on Last exactly.
void ForEachBand(int Steps, TColor First, TColor Last, int MinLength,
                 const std::function<void(int From, int To, COLORREF Color)>& Band) {
    if (Steps <= 0) return;
    const auto a = static_cast<COLORREF>(ColorToRGB(First)), b = static_cast<COLORREF>(ColorToRGB(Last));
    const int from[3] = {GetRValue(a), GetGValue(a), GetBValue(a)};
    const int to[3] = {GetRValue(b), GetGValue(b), GetBValue(b)};
    std::int64_t value[3], step[3];
    for (int c = 0; c < 3; ++c) {
        // For a channel going from 0 to 255 in 5 steps the value starts at 0.5 and grows by 63.75,
        // so the pixels read 0, 64, 128, 191 and 255 once the fraction is dropped.
        value[c] = (std::int64_t(from[c]) << 16) + 0x8000;
        // A single pixel has no distance to cover; it shows First, and the division by zero is
        // avoided.
        step[c] = Steps > 1 ? (std::int64_t(to[c] - from[c]) << 16) / (Steps - 1) : 0;
    }
    const auto current = [&] {
        return RGB(BYTE(value[0] >> 16), BYTE(value[1] >> 16), BYTE(value[2] >> 16));
    };
    int start = 0;
    COLORREF color = current();
    for (int i = 1; i < Steps; ++i) {
        for (int c = 0; c < 3; ++c)
            value[c] += step[c];
        const COLORREF now = current();
        // A colour change that comes too early is held back, not lost: the values keep stepping,
        // and once the band is long enough the next one starts with the colour reached by then,
        // skipping those between.
        if (now != color && i - start >= MinLength) {
            Band(start, i, color);
            start = i;
            color = now;
        }
    }
    // The last band takes whatever remains, so it can be shorter than MinLength. The bands cover 0
    // .. Steps without gaps, and the box and diagonal fillers recognise the last one by its end
    // being equal to Steps.
    Band(start, Steps, color);
}

void FillSolid(HDC DC, const TRect& R, COLORREF Color) {
    HBRUSH Brush = CreateSolidBrush(Color);
    RECT r{R.Left, R.Top, R.Right, R.Bottom};
    FillRect(DC, &r, Brush);
    DeleteObject(ToObject(Brush));
}

void FillPolygon(HDC DC, const std::vector<POINT>& Points, COLORREF Color) {
    HBRUSH Brush = CreateSolidBrush(Color);
    HGDIOBJ Old = SelectObject(DC, ToObject(Brush));
    // Without the null pen the polygon would also get an outline in the pen selected in DC, which
    // would show as a line between neighbouring bands.
    HGDIOBJ OldPen = SelectObject(DC, GetStockObject(NULL_PEN));
    Polygon(DC, Points.data(), static_cast<int>(Points.size()));
    // The old objects go back first, because a brush must not be deleted while it is selected into
    // a device context.
    SelectObject(DC, OldPen);
    SelectObject(DC, Old);
    DeleteObject(ToObject(Brush));
}

// Horizontal bands from Top (First) to Bottom (Last) in a strip, or vertical bands from Left.
void FillGrad(HDC DC, int W, int H, bool Horizontal, int From, int To, TColor First, TColor Last,
              int MinLength) {
    // Only a strip of at most 8 pixels is painted across the gradient; the caller spreads it over
    // the full size with BitFillBlit.
    const int Strip = Horizontal ? std::min(kGradientStrip, W) : std::min(kGradientStrip, H);
    const int Length = To - From;
    const bool Reverse = Length < 0;
    const int Steps = std::abs(Length);
    ForEachBand(Steps, First, Last, MinLength, [&](int A, int B, COLORREF Color) {
        // From is included and To is not, in either direction. Going backwards from 9 to -1 there
        // are 10 steps, and the band 0 .. 3 becomes the pixels 7 .. 10 (end excluded), so First
        // lies at pixel 9 and Last at pixel 0.
        const int P = Reverse ? From - B + 1 : From + A;
        const int Q = Reverse ? From - A + 1 : From + B;
        FillSolid(DC, Horizontal ? Rect(0, P, Strip, Q) : Rect(P, 0, Q, Strip), Color);
    });
}

// Concentric rectangles from the edge (Start) inward to a centre of CX x CY (Stop). Each band fills
// only its ring, the last one its whole rectangle.
void FillGradRect(HDC DC, int W, int H, int CX, int CY, TColor Start, TColor Stop, int MinLength) {
    const int IX = (W - CX) / 2, IY = (H - CY) / 2;
    // The longer margin sets the number of steps, so that its side moves by one pixel per step and
    // the other side moves in proportion.
    const int Steps = std::max(IX, IY) + 1;
    const auto ring = [&](int K) {
        // Ring 0 is the whole area and ring Steps - 1 the centre. For 100 x 40 with an empty
        // centre IX is 50, IY is 20 and Steps is 51, so ring 25 is inset by 25 and 10. The max
        // calls keep at least one pixel in each direction, so the innermost ring is still visible
        // there.
        const int DX = Steps > 1 ? IX * K / (Steps - 1) : 0, DY = Steps > 1 ? IY * K / (Steps - 1) : 0;
        return TRect(DX, DY, std::max(W - DX, DX + 1), std::max(H - DY, DY + 1));
    };
    ForEachBand(Steps, Start, Stop, MinLength, [&](int A, int B, COLORREF Color) {
        const TRect O = ring(A);
        if (B >= Steps) {
            FillSolid(DC, O, Color);
            return;
        }
        const TRect I = ring(B);
        // The top and bottom pieces take the full width and the side pieces only the height
        // between them, so the four don't overlap. Where the inset has not moved on an axis the
        // piece is empty and fills nothing.
        FillSolid(DC, TRect(O.Left, O.Top, O.Right, I.Top), Color);
        FillSolid(DC, TRect(O.Left, I.Bottom, O.Right, O.Bottom), Color);
        FillSolid(DC, TRect(O.Left, I.Top, I.Left, I.Bottom), Color);
        FillSolid(DC, TRect(I.Right, I.Top, O.Right, I.Bottom), Color);
    });
}

// Bands across the diagonal from the bottom-left (Up) or top-left corner (Start) to the opposite one.
void FillGradDiag(HDC DC, int W, int H, bool Up, TColor Start, TColor Stop, int MinLength) {
    // One step per pixel of the diagonal's length, plus one, whatever the proportions of the area.
    const int Steps = static_cast<int>(std::sqrt(double(W) * W + double(H) * H)) + 1;
    // A band's edges are lines parallel to the other diagonal, at u = x / (W - 1) + y' / (H - 1)
    // (0 .. 2) over pixel positions, y' counted from the start corner's row, so that both corner
    // pixels get the end colours; each edge is long enough to cross the whole rectangle.
    const double WM = std::max(W - 1, 1), HM = std::max(H - 1, 1);
    // Finds two far points on the line for U. Both keep the same u, since going 2 * WM along x is
    // offset by 2 * HM along y'. Ahead swaps the two points, so that the near and far edges joined
    // together go round the band; in the same order they would cross and fill two triangles.
    const auto edge = [&](double U, bool Ahead) {
        const double X = U * WM;
        const double Y0 = Up ? HM : 0;
        const int Dir = Up ? 1 : -1;
        const POINT A{static_cast<LONG>(std::lround(X - 2.0 * WM)),
                      static_cast<LONG>(std::lround(Y0 - Dir * 2.0 * HM))};
        const POINT B{static_cast<LONG>(std::lround(X + 2.0 * WM)),
                      static_cast<LONG>(std::lround(Y0 + Dir * 2.0 * HM))};
        return Ahead ? std::make_pair(B, A) : std::make_pair(A, B);
    };
    ForEachBand(Steps, Start, Stop, MinLength, [&](int A, int B, COLORREF Color) {
        // Steps map to u = 0 .. 2, so with 10 steps the band 5 .. 6 lies between 1.0 and 1.2. The
        // first edge is pushed back to -1 and the last one out to 3, because edges running exactly
        // through the corner pixels could leave them unpainted.
        const double U0 = 2.0 * A / Steps - (A == 0 ? 1 : 0), U1 = 2.0 * B / Steps + (B == Steps ? 1 : 0);
        const auto e0 = edge(U0, false);
        const auto e1 = edge(U1, true);
        FillPolygon(DC, {e0.first, e0.second, e1.first, e1.second}, Color);
    });
}

} // namespace

void DrawTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                           TColor TransparentColor) {
    if (!Canvas || !Bitmap || Dest.Width() <= 0 || Dest.Height() <= 0) return;
    TTransparentWork Work(Bitmap, Dest, Source, TransparentColor);
    const int W = Dest.Width(), H = Dest.Height();
    HDC Image = Work.Image->Canvas()->Handle();
    HDC Mask = Work.Mask->Canvas()->Handle();
    // Monochrome sources take the destination's text colour for 0 and its background for 1.
    if (ColorToRGB(TransparentColor) != clBlack) {
        // White for mask 0 and black for mask 1 make the AND keep the opaque pixels of the image
        // and turn the transparent ones black, so that they add nothing in the later OR. With
        // black as the transparent colour they are black already and the step is skipped.
        const COLORREF OldText = SetTextColor(Image, RGB(255, 255, 255)), OldBk = SetBkColor(Image, 0);
        BitBlt(Image, 0, 0, W, H, Mask, 0, 0, SRCAND);
        SetTextColor(Image, OldText);
        SetBkColor(Image, OldBk);
    }
    HDC DC = Canvas->Handle();
    // Here the mapping is the reverse: the AND blackens the destination under opaque pixels and
    // keeps it elsewhere. The OR then fills in the image, so an opaque red pixel gives 0 | red =
    // red and a transparent one gives destination | 0. The AND must come before the OR.
    const COLORREF OldText = SetTextColor(DC, 0), OldBk = SetBkColor(DC, RGB(255, 255, 255));
    BitBlt(DC, Dest.Left, Dest.Top, W, H, Mask, 0, 0, SRCAND);
    BitBlt(DC, Dest.Left, Dest.Top, W, H, Image, 0, 0, SRCPAINT);
    SetTextColor(DC, OldText);
    SetBkColor(DC, OldBk);
}

void DrawFullTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Dest, const TRect& Source,
                               TColor TransparentColor) {
    if (!Canvas || !Bitmap || Dest.Width() <= 0 || Dest.Height() <= 0) return;
    TTransparentWork Work(Bitmap, Dest, Source, TransparentColor);
    TransparentBlt(Canvas->Handle(), 0, 0, Dest.Width(), Dest.Height(), Work.Image->Canvas()->Handle(), 0, 0,
                   Source.Width(), Source.Height(), static_cast<UINT>(ColorToRGB(TransparentColor)));
}

void TileTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect, TColor TransparentColor) {
    if (!Canvas || !Bitmap) return;
    // Each tile goes through a complete transparent draw, with its own stretched image and mask,
    // so many small tiles cost far more than TileBitmap does.
    ForEachTile(Rect, Bitmap->Width(), Bitmap->Height(), 0, 0, [&](const TRect& D, const TRect& S) {
        DrawTransparentBitmap(Canvas, Bitmap, D, S, TransparentColor);
    });
}

void StretchTransparentBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect, TColor TransparentColor) {
    // The bitmap is tested here because its size is read in the call; a null canvas or an empty
    // rectangle is caught by DrawTransparentBitmap.
    if (!Bitmap) return;
    DrawTransparentBitmap(Canvas, Bitmap, Rect, ::Rect(0, 0, Bitmap->Width(), Bitmap->Height()),
                          TransparentColor);
}

void TileBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect) {
    if (!Canvas || !Bitmap) return;
    ForEachTile(Rect, Bitmap->Width(), Bitmap->Height(), 0, 0,
                [&](const TRect& D, const TRect& S) { Canvas->CopyRect(D, Bitmap->Canvas(), S); });
}

void TileRealizedBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect) {
    // The size is tested before Modulo divides by it, ahead of the walker's own check.
    if (!Canvas || !Bitmap || Bitmap->Width() <= 0 || Bitmap->Height() <= 0) return;
    const int BW = Bitmap->Width(), BH = Bitmap->Height();
    // The pattern is anchored at the canvas origin instead of the rectangle's corner, so
    // separately painted areas join without a seam. With Left 10 and BW 8 the first tile starts at
    // column 2 of the bitmap and is 6 pixels wide, ending at 16, a multiple of 8.
    ForEachTile(Rect, BW, BH, Modulo(Rect.Left, BW), Modulo(Rect.Top, BH),
                [&](const TRect& D, const TRect& S) { Canvas->CopyRect(D, Bitmap->Canvas(), S); });
}

void CenterBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect) {
    if (!Canvas || !Bitmap) return;
    const int W = Rect.Width(), H = Rect.Height(), w = Bitmap->Width(), h = Bitmap->Height();
    const TRect Dest(std::max(Rect.Left, W / 2 - w / 2), std::max(Rect.Top, H / 2 - h / 2),
                     std::min(Rect.Right, W / 2 + w / 2), std::min(Rect.Bottom, H / 2 + h / 2));
    // A bitmap larger than the area is cropped about its middle: for w 100 and W 60, SX is 50 - 30
    // = 20 and the columns 20 .. 80 are taken. A smaller one is used from column 0.
    const int SX = w < W ? 0 : w / 2 - W / 2, SY = h < H ? 0 : h / 2 - H / 2;
    const TRect Source(SX, SY, w < W ? w : SX + W, h < H ? h : SY + H);
    Canvas->CopyRect(Dest, Bitmap->Canvas(), Source);
}

void StretchBitmap(TCanvas* Canvas, TBitmap* Bitmap, const TRect& Rect) {
    if (!Canvas || !Bitmap) return;
    Canvas->CopyRect(Rect, Bitmap->Canvas(), ::Rect(0, 0, Bitmap->Width(), Bitmap->Height()));
}

void FlipBitmap(TBitmap* Bitmap) {
    if (!Bitmap || Bitmap->Empty()) return;
    const int W = Bitmap->Width(), H = Bitmap->Height();
    auto Work = WorkBitmap(W, H);
    for (int I = 0; I < H; ++I)
        for (int X = 0; X < W; ++X)
            Work->Canvas()->SetPixels(X, H - 1 - I, Bitmap->Canvas()->Pixels(X, I));
    Bitmap->Assign(Work.get());
}

// Spreads the block already painted at (X, Y) over the whole area by copying it onto the space
// next to it, which doubles it on each pass. A width of 100 with 8 filled grows to 16, 32, 64 and
// then 100.
void BitFillBlit(HDC DC, int X, int Y, int Width, int Height, int FilledWidth, int FilledHeight, DWORD Rop) {
    int FW = std::max(FilledWidth, 0), FH = std::max(FilledHeight, 0);
    // An empty block could never grow, and the loop would not end.
    if (FW == 0 || FH == 0) return;
    while (FW < Width || FH < Height) {
        if (FH < Height) {
            // At most the filled length is copied, so source and destination never overlap, and
            // the last copy is cut to what is left.
            const int N = std::min(FH, Height - FH);
            BitBlt(DC, X, Y + FH, FW, N, DC, X, Y, Rop);
            FH += N;
        }
        if (FW < Width) {
            const int N = std::min(FW, Width - FW);
            // Uses the FH just enlarged, so the filled part is a full rectangle again before the
            // next pass.
            BitBlt(DC, X + FW, Y, N, FH, DC, X, Y, Rop);
            FW += N;
        }
    }
}

// Completes a picture from its painted top left quarter. A negative size makes StretchBlt mirror,
// drawing backwards from the last row or column. The vertical copy has to come first, because the
// horizontal one takes the left side over the full height.
void BoxBitMirrorBlit(HDC DC, int X, int Y, int Width, int Height, DWORD Rop) {
    const int HalfW = Width / 2, HalfH = Height / 2;
    // The top half, upside down, onto the bottom half.
    StretchBlt(DC, X, Y + Height - 1, HalfW + 1, -HalfH, DC, X, Y, HalfW + 1, HalfH, Rop);
    // The left half, mirrored, onto the right half.
    const int Left = HalfW % 2 == 1 ? HalfW - 1 : HalfW;
    StretchBlt(DC, X + Width - 1, Y, -Left, Height, DC, X, Y, Left, Height, Rop);
}

void PaintGradient(TCanvas* Canvas, const TRect& Rect, TGradientDirection Direction, TColor StartColor,
                   TColor StopColor, int Granularity) {
    if (!Canvas) return;
    const int W = std::abs(Rect.Width()), H = std::abs(Rect.Height());
    if (W == 0 || H == 0) return;
    // The gradient is built off screen at (0, 0), so the fillers need no offset and the canvas
    // shows only the finished picture.
    auto Work = WorkBitmap(W, H);
    HDC DC = Work->Canvas()->Handle();
    // Resolved up front so that the equality tests below compare real colours; a system colour and
    // its plain RGB value then count as equal.
    const TColor Start = ColorToRGB(StartColor), Stop = ColorToRGB(StopColor);
    const int Min = MinBandLength(Granularity);
    switch (Direction) {
    case gdDiagonalUp:
    case gdDiagonalDown:
        if (Start == Stop)
            FillSolid(DC, ::Rect(0, 0, W, H), static_cast<COLORREF>(Start));
        else
            FillGradDiag(DC, W, H, Direction == gdDiagonalUp, Start, Stop, Min);
        break;
    case gdHorizontalEnd:
        // From the bottom, in the stop colour, up to the start colour at the top.
        FillGrad(DC, W, H, true, H - 1, -1, Stop, Start, Min);
        BitFillBlit(DC, 0, 0, W, H, std::min(kGradientStrip, W), H, SRCCOPY);
        break;
    case gdVerticalEnd:
        FillGrad(DC, W, H, false, W - 1, -1, Stop, Start, Min);
        BitFillBlit(DC, 0, 0, W, H, W, std::min(kGradientStrip, H), SRCCOPY);
        break;
    case gdHorizontalCenter:
        // The two halves meet without a gap. For H 10 the first call paints rows 4 down to 0 from
        // Stop to Start, and the second rows 9 down to 5 from Start to Stop. For an odd height the
        // lower half gets the extra row.
        FillGrad(DC, W, H, true, H / 2 - 1, -1, Stop, Start, Min);
        FillGrad(DC, W, H, true, H - 1, H / 2 - 1, Start, Stop, Min);
        BitFillBlit(DC, 0, 0, W, H, std::min(kGradientStrip, W), H, SRCCOPY);
        break;
    case gdVerticalCenter:
        FillGrad(DC, W, H, false, W / 2 - 1, -1, Stop, Start, Min);
        FillGrad(DC, W, H, false, W - 1, W / 2 - 1, Start, Stop, Min);
        BitFillBlit(DC, 0, 0, W, H, W, std::min(kGradientStrip, H), SRCCOPY);
        break;
    case gdSquareBox:
    case gdHorizontalBox:
    case gdVerticalBox:
    case gdBigSquareBox: {
        if (Start == Stop) {
            FillSolid(DC, ::Rect(0, 0, W, H), static_cast<COLORREF>(Start));
            break;
        }
        const bool WideCentre = Direction == gdHorizontalBox || Direction == gdBigSquareBox;
        const bool TallCentre = Direction == gdVerticalBox || Direction == gdBigSquareBox;
        // Concentric rectangles are symmetric on both axes already, so they are drawn whole rather
        // than as a quarter completed by mirroring.
        FillGradRect(DC, W, H, WideCentre ? W / 2 : W % 2, TallCentre ? H / 2 : H % 2, Start, Stop, Min);
        break;
    }
    }
    BitBlt(Canvas->Handle(), Rect.Left, Rect.Top, W, H, DC, 0, 0, SRCCOPY);
}

// ---- trapezoids ---------------------------------------------------------------------------------

void SetTrapezoid(TTrap& Trap, const TRect& Rect, int Size, TTrapShape Shape, TDirection Direction,
                  TTrapDirect TrapDirection) {
    // Places the short edge at the start, middle or end of the free length: with 100 available and
    // Size 40, the 60 left over give an offset of 0, 30 or 60. For left and right directions the
    // start is the top.
    const auto offset = [Shape](int Remaining) {
        return Shape == tsLeft ? 0 : Shape == tsCenter ? Remaining / 2 : Remaining;
    };
    if (Direction == dirUp || Direction == dirDown) {
        // Capped at the rectangle, so an oversized Size gives a plain rectangle rather than
        // corners outside it.
        const int Short = std::min(Rect.Width(), Size);
        const int A = Rect.Left + offset(Rect.Width() - Short), B = A + Short;
        // Direction says which way the shape points and TrapDirection whether it narrows or widens
        // on that way, so narrowing upwards and widening downwards both put the short edge on top.
        const bool TopShort = (TrapDirection == tdLargeToSmall && Direction == dirUp) ||
                              (TrapDirection == tdSmallToLarge && Direction == dirDown);
        Trap[0] = Point(TopShort ? A : Rect.Left, Rect.Top);
        Trap[1] = Point(TopShort ? B : Rect.Right, Rect.Top);
        Trap[2] = Point(TopShort ? Rect.Right : B, Rect.Bottom);
        Trap[3] = Point(TopShort ? Rect.Left : A, Rect.Bottom);
    } else {
        const int Short = std::min(Rect.Height(), Size);
        const int A = Rect.Top + offset(Rect.Height() - Short), B = A + Short;
        const bool RightShort = (TrapDirection == tdLargeToSmall && Direction == dirRight) ||
                                (TrapDirection == tdSmallToLarge && Direction == dirLeft);
        Trap[0] = Point(Rect.Left, RightShort ? Rect.Top : A);
        Trap[1] = Point(Rect.Right, RightShort ? A : Rect.Top);
        Trap[2] = Point(Rect.Right, RightShort ? B : Rect.Bottom);
        Trap[3] = Point(Rect.Left, RightShort ? Rect.Bottom : B);
    }
}

TPoint Intersect(TPoint P1, TPoint P2, TPoint P3, TDirection Direction) {
    if (Direction == dirLeft || Direction == dirRight)
        return Point(P3.X, static_cast<int>(P2.Y - double(P2.Y - P1.Y) / (P2.X - P1.X) * (P2.X - P3.X)));
    return Point(static_cast<int>(P2.X - double(P2.X - P1.X) / (P2.Y - P1.Y) * (P2.Y - P3.Y)), P3.Y);
}

// Moves the ends of the two slanted sides to the edges of Rect along Direction, keeping their
// slope up to rounding. Those sides are 0-1 and 3-2 for left and right, and 0-3 and 1-2 for up and
// down.
TTrap AdjustTrapezoid(const TTrap& Trap, const TRect& Rect, TDirection Direction) {
    TTrap R;
    if (Direction == dirLeft || Direction == dirRight) {
        R[0] = Intersect(Trap[0], Trap[1], Point(Rect.Left, 0), Direction);
        R[1] = Intersect(Trap[0], Trap[1], Point(Rect.Right, 0), Direction);
        R[2] = Intersect(Trap[3], Trap[2], Point(Rect.Right, 0), Direction);
        R[3] = Intersect(Trap[3], Trap[2], Point(Rect.Left, 0), Direction);
    } else {
        R[0] = Intersect(Trap[0], Trap[3], Point(0, Rect.Top), Direction);
        R[1] = Intersect(Trap[1], Trap[2], Point(0, Rect.Top), Direction);
        R[2] = Intersect(Trap[1], Trap[2], Point(0, Rect.Bottom), Direction);
        R[3] = Intersect(Trap[0], Trap[3], Point(0, Rect.Bottom), Direction);
    }
    return R;
}

// Each corner moves by N on both axes, outward for a positive N and inward for a negative one, so
// the slope of a slanted side changes slightly, unlike in AdjustTrapezoid.
void InflateTrapezoid(TTrap& Trap, int N) {
    Trap[0] = Point(Trap[0].X - N, Trap[0].Y - N);
    Trap[1] = Point(Trap[1].X + N, Trap[1].Y - N);
    Trap[2] = Point(Trap[2].X + N, Trap[2].Y + N);
    Trap[3] = Point(Trap[3].X - N, Trap[3].Y + N);
}

void DrawTrapezoidBorder(TCanvas* Canvas, const TTrap& Trap, TTrapBevelStyle BevelStyle, int Width) {
    const TColor OldColor = Canvas->Pen()->Color();
    const int OldWidth = Canvas->Pen()->Width();
    Canvas->Pen()->SetWidth(1);
    const bool Lowered = BevelStyle == TTrapBevelStyle::bsLowered;
    // The thickness comes from nested one pixel outlines, each K pixels further in; a Width of 0
    // draws none. Right and bottom are drawn one pixel inside the corner points, which are treated
    // as exclusive like a rectangle's.
    for (int K = 0; K < Width; ++K) {
        Canvas->Pen()->SetColor(Lowered ? clBtnHighlight : clBtnShadow);
        Canvas->MoveTo(Trap[1].X - K - 1, Trap[1].Y + K);
        Canvas->LineTo(Trap[2].X - K - 1, Trap[2].Y - K - 1);
        Canvas->LineTo(Trap[3].X + K, Trap[3].Y - K - 1);
        Canvas->Pen()->SetColor(Lowered ? clBtnShadow : clBtnHighlight);
        // Goes on from the bottom left corner where the previous line ended, so the colour change
        // must stay between these two calls.
        Canvas->LineTo(Trap[0].X + K, Trap[0].Y + K);
        Canvas->LineTo(Trap[1].X - K - 1, Trap[1].Y + K);
    }
    Canvas->Pen()->SetColor(OldColor);
    Canvas->Pen()->SetWidth(OldWidth);
}

// ---- the parent underneath ----------------------------------------------------------------------

void DrawParentImage(TControl* Control, HDC DC, bool InvalidateParent) {
    if (!Control || !Control->Parent() || !DC) return;
    TWinControl* Parent = Control->Parent();
    const bool Designing = Control->ComponentState().Contains(csDesigning);
    // Covers the shifted origin, the clip region and whatever the parent's painting leaves
    // selected in DC.
    const int Saved = SaveDC(DC);
    POINT Old;
    // Shifts the parent's picture so that the part under the control falls on the DC's origin: for
    // a control at (30, 20) the parent's pixel (30, 20) lands at (0, 0). The clip below is given
    // in the parent's coordinates and so has to follow this shift.
    OffsetViewportOrgEx(DC, -Control->Left(), -Control->Top(), &Old);
    IntersectClipRect(DC, 0, 0, Parent->ClientWidth(), Parent->ClientHeight());
    try {
        // The background is erased before painting, as in a normal paint cycle, and both messages
        // carry DC in WPARAM so that the parent can draw there instead of on its window.
        Parent->Perform(WM_ERASEBKGND, reinterpret_cast<WPARAM>(DC), 0);
        Parent->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
    } catch (...) {
        // At run time the exception goes on to the caller once DC is restored. At design time it
        // is dropped, and the normal RestoreDC below does the clean-up.
        if (!Designing) {
            RestoreDC(DC, Saved);
            throw;
        }
    }
    RestoreDC(DC, Saved);
    if (InvalidateParent && !Designing && !dynamic_cast<TCustomControl*>(Parent) &&
        !dynamic_cast<TCustomForm*>(Parent))
        Parent->Invalidate();
}

void DrawParentImage(TControl* Control, TCanvas* Canvas, bool InvalidateParent) {
    if (!Canvas) return;
    DrawParentImage(Control, Canvas->Handle(), InvalidateParent);
}
