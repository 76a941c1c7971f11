/*
 * Paints red shapes on a scratch bitmap and turns their red channel into the opacity of an effect
 * colour, for glows, mirrored texts and a highlight line. The glow functions only choose a
 * TGlowRecipe; GlowText stamps, blurs, recolours and draws it, then puts the real text on top.
 * Mirrored texts go through ReflectionText, which shares the red canvas but fades and flips rows
 * instead of blurring. Blur sets alpha to 255, so recolouring has to follow the last blur. Nothing
 * is kept between calls, but the text effects set the target canvas's brush style to clear and do
 * not restore it.
 */
#include "skin/model/SpEffectText.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Pictures.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpPngImageList.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

constexpr int kVistaMargin = 10;
constexpr int kVistaMarginW = 12;
constexpr int kMarkerMargin = 10;
constexpr double kReflectionStrength = 0.7;
constexpr double kReflectionFloor = 0.05;

struct TStamp {
    int Dx;
    int Dy;
};
constexpr TStamp kCentre[] = {{0, 0}};
constexpr TStamp kCross[] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
// The copies spread along one diagonal and sideways, up to 2 pixels from the centre; none moves
// straight up or down.
constexpr TStamp kHalo[] = {{-1, -1}, {-2, -2}, {-1, 0}, {-2, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 0}};

// Division by (R + 1)^2 of the blur's sums: a multiply and shift, exact for every sum of 8-bit values
// up to a radius of 255, and a plain division beyond.
struct TBlurDivider {
    // Mul is 2^40 / D rounded up. For R = 1, D is 4 and Mul is 2^38, so a sum of 90 gives 22:
    // fractions are dropped, not rounded. An area of one value v sums to v * D and keeps v.
    explicit TBlurDivider(int R)
        : D(static_cast<std::int64_t>(R + 1) * (R + 1)), Fast(R <= 255), Mul(((1ull << 40) + D - 1) / D) {}
    int operator()(std::int64_t Sum) const {
        return static_cast<int>(Fast ? (static_cast<std::uint64_t>(Sum) * Mul) >> 40 : Sum / D);
    }
    // D has to stay declared before Mul: members are initialised in declaration order and Mul is
    // computed from D.
    std::int64_t D;
    bool Fast;
    std::uint64_t Mul;
};

// One pass of the stack blur along a run of N values: out[x] = sum of (R + 1 - |i|) * in[x + i] for
// i = -R..R, positions clamped to the run, divided by (R + 1)^2. The sum slides with two half-sums, so
// the cost does not grow with the radius.
void StackBlurRun(const int* In, int* Out, int N, int R, const TBlurDivider& Divide) {
    // Out must not overlap In, since values up to R places behind X are read again after their
    // outputs have been written.
    auto At = [&](int I) { return In[std::clamp(I, 0, N - 1)]; };
    // 64-bit sums: a radius of thousands of pixels must not overflow them.
    std::int64_t Sum = 0, SumOut = 0, SumIn = 0;
    // SumOut starts with the centre and everything to its left, SumIn with everything to its
    // right, both unweighted.
    for (int I = -R; I <= R; ++I) {
        const int P = At(I);
        Sum += static_cast<std::int64_t>(R + 1 - std::abs(I)) * P;
        if (I <= 0)
            SumOut += P;
        else
            SumIn += P;
    }
    for (int X = 0; X < N; ++X) {
        Out[X] = Divide(Sum);
        const int Incoming = At(X + R + 1), Next = At(X + 1);
        // Moving one step right lowers the weight of x - R..x by one and raises that of x + 1..x +
        // R + 1 by one, hence minus SumOut, plus SumIn and the incoming value. The half-sums must
        // still be the old ones here. With R = 1, the run 0, 90, 0 has sums 90, 180, 90 and gives
        // 22, 45, 22.
        Sum += SumIn + Incoming - SumOut;
        SumOut += Next - At(X - R);
        SumIn += Incoming - Next;
    }
}

// The same along every column of a W x H plane at once, row by row, so that memory is read in order.
void StackBlurColumns(const int* In, int* Out, int W, int H, int R, const TBlurDivider& Divide) {
    auto Row = [&](int Y) { return In + static_cast<std::ptrdiff_t>(std::clamp(Y, 0, H - 1)) * W; };
    // One set of running sums per column, advanced together as Y moves down; In and Out must be
    // separate planes here too.
    std::vector<std::int64_t> Sum(W, 0), SumOut(W, 0), SumIn(W, 0);
    for (int I = -R; I <= R; ++I) {
        const int* P = Row(I);
        const std::int64_t Weight = R + 1 - std::abs(I);
        for (int X = 0; X < W; ++X) {
            Sum[X] += Weight * P[X];
            (I <= 0 ? SumOut : SumIn)[X] += P[X];
        }
    }
    for (int Y = 0; Y < H; ++Y) {
        const int *Incoming = Row(Y + R + 1), *Next = Row(Y + 1), *Leaving = Row(Y - R);
        int* Line = Out + static_cast<std::ptrdiff_t>(Y) * W;
        for (int X = 0; X < W; ++X) {
            Line[X] = Divide(Sum[X]);
            Sum[X] += SumIn[X] + Incoming[X] - SumOut[X];
            SumOut[X] += Next[X] - Leaving[X];
            SumIn[X] += Incoming[X] - Next[X];
        }
    }
}

// The result is never a null pointer but can be an empty bitmap, so callers test Empty() before
// using its canvas. The font is taken from the target canvas so that the red shape matches the
// text drawn later.
std::unique_ptr<TspBitmap> RedCanvasBitmap(TCanvas* Canvas, int W, int H) {
    auto B = std::make_unique<TspBitmap>();
    B->SetSize(W, H);
    if (B->Empty()) return B;
    TCanvas* C = B->GetCanvas();
    C->Font()->Assign(Canvas->Font());
    C->Font()->SetColor(clRed);
    C->Brush()->SetStyle(bsClear);
    return B;
}

// Every pixel takes the colour, with its red value as the alpha.
void RedToAlpha(TspBitmap& B, TColor Color) {
    // For a colour of 0x0000FF, a pixel with red 0x80 becomes 0x800000FF: the colour is stored at
    // full strength, not scaled by alpha.
    const TspColor Rgb = FromRGB(Color) & 0x00FFFFFFu;
    for (int Y = 0; Y < B.Height(); ++Y) {
        TspColor* Line = B.GetScanLine(Y);
        for (int X = 0; X < B.Width(); ++X)
            Line[X] = (TspColor(RedOf(Line[X])) << 24) | Rgb;
    }
    B.SetAlphaBlend(true);
}

// Filled by position in the callers' braces, so the field order matters. Stamps only refers to its
// array and does not own it.
struct TGlowRecipe {
    int Margin = 0;
    int Offset = 0;
    std::span<const TStamp> Stamps;
    int Radius = 0;
    int Passes = 1;
    bool FillBand = false;
};

// Margin is the room left on each side for the blur to spread into. If the bitmap comes out empty,
// the glow is skipped and the text is still drawn.
void GlowText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, TColor Color,
              const TGlowRecipe& Recipe) {
    const int M = Recipe.Margin;
    auto B = RedCanvasBitmap(Canvas, R.Width() + 2 * M, R.Height() + 2 * M);
    if (!B->Empty()) {
        TCanvas* C = B->GetCanvas();
        if (Recipe.FillBand) {
            // A soft plate behind the text: its area widened by 3 pixels and narrowed by 2 at top and bottom.
            B->FillRect(TRect(M - 3, M + 2, B->Width() - M + 3, B->Height() - M - 2), cspRed);
        }
        for (const TStamp& S : Recipe.Stamps) {
            // Each stamp keeps the width and height of R, so alignment and wrapping match the
            // final text. Place is a fresh copy each time because the drawing call can rewrite its
            // rectangle.
            TRect Place(M + S.Dx, M + S.Dy, B->Width() - M + S.Dx, B->Height() - M + S.Dy);
            SPDrawSkinText(C, Text, Place, Format);
        }
        // A radius of 0 makes Blur return at once, leaving a hard-edged shadow in the effect
        // colour.
        for (int Pass = 0; Pass < Recipe.Passes; ++Pass)
            Blur(B.get(), Recipe.Radius);
        RedToAlpha(*B, Color);
        // Subtracting the margin puts bitmap point (M, M) at R's corner plus Offset: with Left
        // 100, Offset 2 and M 10, the bitmap starts at 92 and its text area at 102.
        B->Draw(Canvas, R.Left + Recipe.Offset - M, R.Top + Recipe.Offset - M);
    }
    Canvas->Brush()->SetStyle(bsClear);
    TRect Place = R;
    SPDrawSkinText(Canvas, Text, Place, Format);
}

void ReflectionText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                    TColor Color, double Floor) {
    const int W = R.Width(), H = R.Height();
    auto B = RedCanvasBitmap(Canvas, W, H);
    if (!B->Empty()) {
        TRect Place(0, 0, W, H);
        SPDrawSkinText(B->GetCanvas(), Text, Place, Format);
        // M measures the text in bitmap coordinates and Q in canvas coordinates; the fade needs
        // the first and the final placement needs both.
        TRect M(0, 0, W, H);
        SPDrawSkinText(B->GetCanvas(), Text, M, Format | win::DT_CALCRECT);
        TRect Q = R;
        SPDrawSkinText(Canvas, Text, Q, Format | win::DT_CALCRECT);
        const int Span = M.Bottom - M.Top;
        // Span is the divisor of the fade, so a text of zero height must not enter the loop.
        if (Span > 0) {
            const TspColor Rgb = FromRGB(Color) & 0x00FFFFFFu;
            for (int Y = 0; Y < H; ++Y) {
                TspColor* Line = B->GetScanLine(Y);
                if (Y < M.Top || Y > M.Bottom) {
                    std::fill(Line, Line + W, 0);
                    continue;
                }
                // Strength falls from the bottom of the text upwards. With Top 0 and Bottom 20,
                // row 20 gets 0.7, row 10 gets 0.2, and row 0 would get -0.3 and is raised to
                // Floor.
                const double K =
                    std::max(Floor, kReflectionStrength - static_cast<double>(M.Bottom + M.Top - Y) / Span);
                for (int X = 0; X < W; ++X)
                    Line[X] = (TspColor(static_cast<int>(RedOf(Line[X]) * K)) << 24) | Rgb;
            }
        }
        // Flipped only after the fade, which is computed on upright rows; the strongest rows end
        // up on top, next to the text.
        B->FlipVert();
        B->SetAlphaBlend(true);
        // With H 30, M.Bottom 20, Q.Bottom 120 and Offset 0 the bitmap starts at 110; row 20 has
        // been flipped to row 9 and lands at 119, against the text's lower edge.
        B->Draw(Canvas, R.Left, Q.Bottom + M.Bottom + Offset - H);
    }
    Canvas->Brush()->SetStyle(bsClear);
    TRect Place = R;
    SPDrawSkinText(Canvas, Text, Place, Format);
}

std::uint8_t PictureAlpha(TspPngImage* Picture, int X, int Y) {
    if (const std::uint8_t* Row = Picture->AlphaScanline(Y)) return Row[X];
    // A picture without an alpha channel: its own transparency (a transparent colour, or none).
    return AlphaOf(Picture->Pixel32(X, Y));
}

} // namespace

// Each colour channel is blurred separately: rows go from Source to Planes, columns from Planes
// back to Source, so neither pass overwrites its own input. The pixels are treated as one unbroken
// block of W * H values.
void Blur(TspBitmap* Bitmap, int Radius) {
    if (Radius <= 0 || !Bitmap || Bitmap->Empty()) return;
    const int W = Bitmap->Width(), H = Bitmap->Height();
    const std::size_t N = static_cast<std::size_t>(W) * H;
    const TBlurDivider Divide(Radius);
    std::vector<int> Source(N), Planes(N);
    TspColor* Pixels = Bitmap->PixelData();
    for (int Shift = 0; Shift <= 16; Shift += 8) {
        for (std::size_t I = 0; I < N; ++I)
            Source[I] = (Pixels[I] >> Shift) & 0xFF;
        for (int Y = 0; Y < H; ++Y)
            StackBlurRun(&Source[static_cast<std::size_t>(Y) * W], &Planes[static_cast<std::size_t>(Y) * W],
                         W, Radius, Divide);
        StackBlurColumns(Planes.data(), Source.data(), W, H, Radius, Divide);
        for (std::size_t I = 0; I < N; ++I)
            Pixels[I] = (Pixels[I] & ~(TspColor(0xFF) << Shift)) | (TspColor(Source[I]) << Shift);
    }
    Bitmap->SetAlpha(255);
}

void DrawEffectText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                    TColor Color, int Size) {
    // The blur reaches exactly Radius pixels, so an equal margin holds the whole glow of a text
    // that stays inside R.
    GlowText(Canvas, R, Text, Format, Color, {Size, Offset, kCentre, Size, 1, false});
}

void DrawEffectText2(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                     TColor Color, int Size) {
    GlowText(Canvas, R, Text, Format, Color, {Size, Offset, kCross, Size, 1, false});
}

void DrawEffectTextW(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                     TColor Color, int Size) {
    GlowText(Canvas, R, Text, Format, Color, {Size, Offset, kCentre, Size, 1, false});
}

void DrawEffectTextW2(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format, int Offset,
                      TColor Color, int Size) {
    GlowText(Canvas, R, Text, Format, Color, {Size, Offset, kCross, Size, 2, false});
}

void DrawVistaEffectText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                         TColor Color) {
    GlowText(Canvas, R, Text, Format, Color, {kVistaMargin, 0, kHalo, kVistaMargin, 1, false});
}

void DrawVistaEffectTextW(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                          TColor Color) {
    // The radius is half the margin because two passes of 6 pixels together reach 12.
    GlowText(Canvas, R, Text, Format, Color, {kVistaMarginW, 0, kHalo, kVistaMarginW / 2, 2, true});
}

void DrawReflectionText(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                        int Offset, TColor Color) {
    ReflectionText(Canvas, R, Text, Format, Offset, Color, kReflectionFloor);
}

void DrawReflectionTextW(TCanvas* Canvas, const TRect& R, const std::string& Text, win::UINT Format,
                         int Offset, TColor Color) {
    // A floor of 0 lets the far end of the mirror image vanish, where DrawReflectionText keeps it
    // at 5 percent.
    ReflectionText(Canvas, R, Text, Format, Offset, Color, 0.0);
}

void DrawBlurMarker(TCanvas* Canvas, const TRect& R, TColor Color) {
    TspBitmap B;
    B.SetSize(R.Width() + 2 * kMarkerMargin, R.Height() + 2 * kMarkerMargin);
    if (B.Empty()) return;
    // The line is two rows high. Blurred with radius 10, its middle keeps at most 255 * 21 / 121 =
    // 44 of red, a faint alpha for a single drawing.
    B.FillRect(TRect(kMarkerMargin, B.Height() / 2 - 1, B.Width() - kMarkerMargin, B.Height() / 2 + 1),
               cspRed);
    Blur(&B, kMarkerMargin);
    RedToAlpha(B, Color);
    // Drawn twice to double its strength.
    B.Draw(Canvas, R.Left - kMarkerMargin, R.Top - kMarkerMargin);
    B.Draw(Canvas, R.Left - kMarkerMargin, R.Top - kMarkerMargin);
}

void CreateAlphaByMask(TspBitmap* Bitmap, TspBitmap* Mask) {
    for (int Y = 0; Y < Bitmap->Height(); ++Y) {
        TspColor* Line = Bitmap->GetScanLine(Y);
        for (int X = 0; X < Bitmap->Width(); ++X) {
            // GetPixel answers 0 outside the mask, so a smaller mask hides what it does not cover.
            const TspColor M = Mask->GetPixel(X, Y);
            // A mask pixel of 255, 128, 0 gives 383 / 3 = 127. The bitmap's own colours stay, and
            // its blend setting is not touched here.
            const int Alpha = (RedOf(M) + GreenOf(M) + BlueOf(M)) / 3;
            Line[X] = (Line[X] & 0x00FFFFFFu) | (TspColor(Alpha) << 24);
        }
    }
}

// Even the faintest non-zero alpha becomes solid red, so soft edges count as part of the shape.
// The bitmap is neither sized nor cleared here; the caller provides one with room for the margin.
void MakeBlurBlank(TspBitmap* Bitmap, TspPngImage* Picture, int Margin) {
    const TspColor Blank = bsColor(clRed, 255);
    for (int Y = 0; Y < Picture->Height(); ++Y)
        for (int X = 0; X < Picture->Width(); ++X)
            if (PictureAlpha(Picture, X, Y) != 0) Bitmap->SetPixel(Margin + X, Margin + Y, Blank);
    Bitmap->CheckingAlphaBlend();
}

void MakeBlurBlank2(TspBitmap* Bitmap, TBitmap* Glyph, int Margin) {
    if (Bitmap->Empty()) return; // no canvas to stamp on
    TspBitmap Shape;
    Shape.Assign(Glyph);
    if (Shape.Empty()) return;
    // Pixels are compared with the key as whole 32-bit values, alpha included.
    const TspColor Key = Shape.GetPixel(0, 0);
    const TspColor Blank = bsColor(clRed, 255);
    for (int I = 0, N = Shape.Width() * Shape.Height(); I < N; ++I)
        if (Shape.PixelData()[I] != Key) Shape.PixelData()[I] = Blank;
    // Pixel (0, 0) is the key itself and was skipped by the loop, so it still holds the background
    // colour.
    Shape.CheckingTransparent(Shape.GetPixel(0, 0));
    TCanvas* Canvas = Bitmap->GetCanvas();
    Shape.Draw(Canvas, Margin, Margin);
    Shape.Draw(Canvas, Margin - 1, Margin - 1);
    Shape.Draw(Canvas, Margin + 1, Margin + 1);
}

void MakeBlurBlank3(TspBitmap* Bitmap, TCustomImageList* Images, int Index, int Margin) {
    if (!Images || Index < 0 || Index >= Images->Count()) return;
    if (auto* Png = dynamic_cast<TspPngImageList*>(Images)) {
        // The PNG collection has its own count, so the index is checked again; an index beyond it
        // draws nothing and does not fall back to the bitmap route.
        if (Index < Png->PngImages()->Count())
            MakeBlurBlank(Bitmap, Png->PngImages()->Items(Index)->PngImage(), Margin);
        return;
    }
    TBitmap Image;
    Images->GetBitmap(Index, &Image);
    if (!Image.Empty()) MakeBlurBlank2(Bitmap, &Image, Margin);
}

// Resizes the target to the picture. The alpha from bsColor is masked off and replaced by the
// picture's own, and the blend check runs once all alphas are in place.
void MakeCopyFromPng(TspBitmap* Bitmap, TspPngImage* Picture) {
    Bitmap->SetSize(Picture->Width(), Picture->Height());
    for (int Y = 0; Y < Bitmap->Height(); ++Y)
        for (int X = 0; X < Bitmap->Width(); ++X)
            Bitmap->GetScanLine(Y)[X] = (bsColor(Picture->Pixels(X, Y), 255) & 0x00FFFFFFu) |
                                        (TspColor(PictureAlpha(Picture, X, Y)) << 24);
    Bitmap->CheckingAlphaBlend();
}
