/*
 * Holds a picture as a 24-bit DIB section and changes its pixels directly for transitions, colour
 * effects, blurs, masks and rotations. The constructors go through Create, which leaves either a
 * usable pixel buffer or a bitmap of size zero on which the loops do nothing. Transitions write
 * the mix of this picture and another into this one, so an animation needs a fresh copy of the
 * starting picture for each step. Most helpers work on three bytes per pixel in blue, green, red
 * order. Rotations, flips and resizing write to a separate destination that the caller has already
 * sized.
 */
#include "skin/model/SpEffectBmp.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

int Nearest(double V) {
    return static_cast<int>(std::nearbyint(V));
}

// Limits the result to 0..255 before narrowing, so sums beyond the range saturate instead of
// wrapping around.
std::uint8_t Channel(double V) {
    const int I = Nearest(V);
    return static_cast<std::uint8_t>(I < 0 ? 0 : (I > 255 ? 255 : I));
}

double Limit01(double K) {
    return K < 0 ? 0 : (K > 1 ? 1 : K);
}

// K = 0 keeps P and K = 1 gives Q; 100 and 200 with K = 0.25 give 125. K isn't limited here, but
// Channel keeps the result in range.
void Mix(std::uint8_t* P, const std::uint8_t* Q, double K) {
    for (int C = 0; C < 3; ++C)
        P[C] = Channel((1 - K) * P[C] + K * Q[C]);
}

// The gradient weight keeps G of this look and 1 - G of the other.
void GradientMix(std::uint8_t* P, const std::uint8_t* Q, double G) {
    for (int C = 0; C < 3; ++C)
        P[C] = Channel(G * P[C] + (1 - G) * Q[C]);
}

// Stopping at 1 leaves pixels beyond the gradient with their own colour.
void Grow(double& G, double Step) {
    G += Step;
    if (G > 1) G = 1;
}

// One engine serves all noise and starts from its default seed, so a program run that makes the
// same calls gets the same noise. Each draw advances this shared state.
std::mt19937& NoiseSource() {
    static std::mt19937 Engine;
    return Engine;
}

// Random(N) - N div 2 with Random(N) uniform in 0..N - 1.
int Noise(int Amount) {
    // Amount must be at least 1, or the distribution's range is inverted; both callers check this.
    // An Amount of 10 gives -5..4.
    return std::uniform_int_distribution<int>(0, Amount - 1)(NoiseSource()) - Amount / 2;
}

// White is the mask colour for pixels that are to be left alone; any other colour selects a pixel.
bool IsWhite(const std::uint8_t* P) {
    return P[0] == 255 && P[1] == 255 && P[2] == 255;
}

} // namespace

void TspEffectBmp::Create(int AWidth, int AHeight) {
    FWidth = std::max(0, AWidth);
    FHeight = std::max(0, AHeight);
    // The size covers whole rows including their padding, because the copy constructor moves the
    // buffer in one piece.
    FByteCount = Stride() * FHeight;
    FInfo = win::BITMAPINFO{};
    FInfo.bmiHeader.biWidth = FWidth;
    // A negative height makes the DIB top-down, so row 0 comes first in memory. The same FInfo
    // describes the buffer in the later GetDIBits and drawing calls.
    FInfo.bmiHeader.biHeight = -FHeight;
    FInfo.bmiHeader.biPlanes = 1;
    FInfo.bmiHeader.biBitCount = 24;
    FInfo.bmiHeader.biCompression = win::BI_RGB;
    void* Bits = nullptr;
    if (FWidth > 0 && FHeight > 0)
        FDibSection = win::CreateDIBSection(nullptr, &FInfo, win::DIB_RGB_COLORS, &Bits, nullptr, 0);
    FPixelData = static_cast<std::uint8_t*>(Bits);
    if (!FPixelData) {
        // Nothing could be made: an empty bitmap that every operation leaves alone.
        FWidth = FHeight = FByteCount = 0;
    }
}

TspEffectBmp::TspEffectBmp(int AWidth, int AHeight) {
    Create(AWidth, AHeight);
}

// Converts a bitmap of any depth to 24 bits, with GDI doing the conversion into this object's
// buffer. The record starts zeroed, so a handle that can't be read produces an empty bitmap.
TspEffectBmp::TspEffectBmp(win::HBITMAP Bitmap) {
    win::BITMAP Record{};
    win::GetObject(win::ToObject(Bitmap), sizeof(Record), &Record);
    Create(Record.bmWidth, Record.bmHeight);
    if (!FPixelData) return;
    win::HDC DC = win::CreateCompatibleDC(nullptr);
    win::GetDIBits(DC, Bitmap, 0, FHeight, FPixelData, &FInfo, win::DIB_RGB_COLORS);
    win::DeleteDC(DC);
}

// Makes a section of its own and copies the pixels, so the two bitmaps can change and be destroyed
// independently.
TspEffectBmp::TspEffectBmp(const TspEffectBmp& Other) {
    Create(Other.FWidth, Other.FHeight);
    if (FPixelData) std::memcpy(FPixelData, Other.FPixelData, FByteCount);
}

TspEffectBmp::~TspEffectBmp() {
    if (FDibSection) win::DeleteObject(win::ToObject(FDibSection));
}

// Blue ends up in the low byte, the reverse of a TColor: blue 0x10, green 0x20 and red 0x30 give
// 0x302010.
std::uint32_t TspEffectBmp::GetPixel(int X, int Y) const {
    const std::uint8_t* P = Px(X, Y);
    return P[0] | (P[1] << 8) | (P[2] << 16);
}

void TspEffectBmp::SetPixel(int X, int Y, std::uint32_t Color) {
    std::uint8_t* P = Px(X, Y);
    P[0] = Color & 0xFF;
    P[1] = (Color >> 8) & 0xFF;
    P[2] = (Color >> 16) & 0xFF;
}

// Buffer must have room for three bytes per pixel; the padding at the end of the row isn't copied.
void TspEffectBmp::GetScanLine(int Y, std::uint8_t* Buffer) const {
    std::memcpy(Buffer, GetLine(Y), 3 * FWidth);
}

void TspEffectBmp::SetLine(int Y, const std::uint8_t* Buffer) {
    std::memcpy(GetLine(Y), Buffer, 3 * FWidth);
}

void TspEffectBmp::Draw(win::HDC DC, int X, int Y) {
    win::SetDIBitsToDevice(DC, X, Y, FWidth, FHeight, 0, 0, 0, FHeight, FPixelData, &FInfo,
                           win::DIB_RGB_COLORS);
}

void TspEffectBmp::Stretch(win::HDC DC, int X, int Y, int W, int H) {
    win::StretchDIBits(DC, X, Y, W, H, 0, 0, FWidth, FHeight, FPixelData, &FInfo, win::DIB_RGB_COLORS,
                       win::SRCCOPY);
}

void TspEffectBmp::DrawRect(win::HDC DC, int X, int A, int B, int M, int D, int E) {
    win::StretchDIBits(DC, X, A + E - 1, D, 1 - E, B, FHeight - M, D, 1 - E, FPixelData, &FInfo,
                       win::DIB_RGB_COLORS, win::SRCCOPY);
}

// ---- transitions ----------------------------------------------------------------------------------

void TspEffectBmp::Morph(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other)) return;
    K = Limit01(K);
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            Mix(Px(X, Y), Other.Px(X, Y), K);
}

// Rect excludes its right and bottom edges and isn't clipped, so it must lie inside this bitmap,
// and the area starting at Sx, Sy must lie inside Other.
void TspEffectBmp::MorphRect(const TspEffectBmp& Other, double K, const TRect& Rect, int Sx, int Sy) {
    K = Limit01(K);
    for (int Y = Rect.Top; Y < Rect.Bottom; ++Y)
        for (int X = Rect.Left; X < Rect.Right; ++X)
            Mix(Px(X, Y), Other.Px(Sx + X - Rect.Left, Sy + Y - Rect.Top), K);
}

// Here the right and bottom edges are included: 0 to 3 copies four columns. Only those two edges
// are cut to this bitmap; the caller keeps Left, Top and the source area within bounds.
void TspEffectBmp::CopyRect(const TspEffectBmp& Other, TRect Rect, int Sx, int Sy) {
    Rect.Right = std::min(Rect.Right, FWidth - 1);
    Rect.Bottom = std::min(Rect.Bottom, FHeight - 1);
    for (int Y = Rect.Top; Y <= Rect.Bottom; ++Y)
        for (int X = Rect.Left; X <= Rect.Right; ++X)
            std::memcpy(Px(X, Y), Other.Px(Sx + X - Rect.Left, Sy + Y - Rect.Top), 3);
}

// Opens a vertical band of Other from the middle, with a fade on both sides out to the edges. For
// a width of 100 and K = 0.2, N = 20 and W = 40: columns 40 to 60 show Other, column 20 is an even
// mix and column 0 is still this picture.
void TspEffectBmp::MorphHGrad(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FWidth == 0) return;
    // Factors outside 0..1 would put the band's edges past the bitmap.
    K = Limit01(K);
    const int N = Nearest(FWidth * K);
    const int W = (FWidth - N) / 2;
    // W is 0 once the band reaches the sides, and the fixed step avoids dividing by it.
    const double Step = W == 0 ? 1.0 : 1.0 / W;
    const int L = std::max(0, FWidth / 2 - N / 2);
    const int R = std::min(FWidth - 1, FWidth / 2 + N / 2);
    for (int Y = 0; Y < FHeight; ++Y) {
        for (int X = L; X <= R; ++X)
            std::memcpy(Px(X, Y), Other.Px(X, Y), 3);
        double G = 0;
        for (int X = L; X >= 0; --X, Grow(G, Step))
            GradientMix(Px(X, Y), Other.Px(X, Y), G);
        G = 0;
        for (int X = R; X < FWidth; ++X, Grow(G, Step))
            GradientMix(Px(X, Y), Other.Px(X, Y), G);
    }
}

// The same opening with a horizontal band. For a height of 101 and K = 0.2, N = 20 and W = 40, so
// rows 40 to 60 show Other and the weight changes by 0.025 per row.
void TspEffectBmp::MorphVGrad(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FHeight == 0) return;
    K = Limit01(K);
    const int N = Nearest(FHeight * K);
    const int W = (FHeight - 1 - N) / 2;
    // With no room left for a fade the weight stays 0, so a row left over beside the band takes
    // Other's pixels completely.
    const double Step = W == 0 ? 0.0 : 1.0 / W;
    const int L = std::max(0, FHeight / 2 - N / 2);
    const int R = std::min(FHeight - 1, FHeight / 2 + N / 2);
    for (int Y = L; Y <= R; ++Y)
        std::memcpy(GetLine(Y), Other.GetLine(Y), 3 * FWidth);
    auto MixRow = [&](int Y, double G) {
        for (int X = 0; X < FWidth; ++X)
            GradientMix(Px(X, Y), Other.Px(X, Y), G);
    };
    double G = 0;
    for (int Y = L; Y >= 0; --Y, Grow(G, Step))
        MixRow(Y, G);
    G = 0;
    for (int Y = R; Y < FHeight; ++Y, Grow(G, Step))
        MixRow(Y, G);
}

// The band opens along the longer side; a square picture opens horizontally.
void TspEffectBmp::MorphGrad(const TspEffectBmp& Other, double K) {
    if (FWidth < FHeight)
        MorphVGrad(Other, K);
    else
        MorphHGrad(Other, K);
}

// K sets how far the fade reaches from the left edge, not how strong it is. With a width of 100
// and K = 0.5, column 0 is all Other, column 25 an even mix, and columns from 50 on keep their own
// pixels.
void TspEffectBmp::MorphLeftGrad(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FWidth == 0) return;
    int N = Nearest(FWidth * K);
    // The upper limit comes second so that it wins for a width of 1, where N becomes 0.
    if (N < 1) N = 1;
    if (N > FWidth - 1) N = FWidth - 1;
    const double Step = N <= 0 ? 1.0 : 1.0 / N;
    for (int Y = 0; Y < FHeight; ++Y) {
        double G = 0;
        for (int X = 0; X <= N; ++X, Grow(G, Step))
            GradientMix(Px(X, Y), Other.Px(X, Y), G);
    }
}

// Mirrors the left version: the weight starts at the right edge and grows leftwards. With a width
// of 100 and K = 0.3, S = 70, column 99 is all Other and column 84 an even mix.
void TspEffectBmp::MorphRightGrad(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FWidth == 0) return;
    const int S = std::clamp(FWidth - Nearest(FWidth * K), 0, FWidth - 1);
    const int D = FWidth - S;
    const double Step = D <= 0 ? 1.0 : 1.0 / D;
    for (int Y = 0; Y < FHeight; ++Y) {
        double G = 0;
        for (int X = FWidth - 1; X >= S; --X, Grow(G, Step))
            GradientMix(Px(X, Y), Other.Px(X, Y), G);
    }
}

// Moves this picture to the right while Other follows from the left. With a width of 10 and K =
// 0.3, N = 3: columns 4 to 9 take old columns 0 to 5, and columns 0 to 3 take Other's columns 6 to
// 9.
void TspEffectBmp::MorphPush(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FWidth == 0) return;
    const int N = std::clamp(Nearest(FWidth * K), 0, FWidth - 1);
    for (int Y = 0; Y < FHeight; ++Y) {
        // Runs from right to left because each pixel comes from further left in the same row; the
        // other direction would read pixels already replaced. It must also finish before Other is
        // copied in.
        for (int J = FWidth - 1; J >= N; --J)
            std::memmove(Px(J, Y), Px(std::max(0, J - N - 1), Y), 3);
        int Src = std::max(0, FWidth - N - 1);
        for (int J = 0; J <= N; ++J) {
            std::memcpy(Px(J, Y), Other.Px(Src, Y), 3);
            Src = std::min(Src + 1, FWidth - 1);
        }
    }
}

namespace {
// Keeps the strip between 1 and Width - 1 columns. For a width of 1 the second limit wins and
// gives 0, so nothing is copied.
int SlideWidth(int Width, double K) {
    int N = static_cast<int>(std::nearbyint(Width * K));
    if (N < 1) N = 1;
    if (N > Width - 1) N = Width - 1;
    return N;
}
} // namespace

// Other's right end slides in over the left side while the rest of this picture stays put. With a
// width of 10 and N = 3, columns 0 to 2 receive Other's columns 7 to 9.
void TspEffectBmp::MorphLeftSlide(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FWidth == 0) return;
    const int N = SlideWidth(FWidth, K);
    for (int Y = 0; Y < FHeight; ++Y) {
        int Src = std::max(0, FWidth - 1 - N);
        for (int J = 0; J < N; ++J) {
            // Src starts one column early, so it is advanced before the copy.
            Src = std::min(Src + 1, FWidth - 1);
            std::memcpy(Px(J, Y), Other.Px(Src, Y), 3);
        }
    }
}

// The counterpart from the right: with a width of 10 and N = 3, columns 7 to 9 receive Other's
// columns 0 to 2.
void TspEffectBmp::MorphRightSlide(const TspEffectBmp& Other, double K) {
    if (!SameSize(Other) || FWidth == 0) return;
    const int N = SlideWidth(FWidth, K);
    for (int Y = 0; Y < FHeight; ++Y) {
        int Dst = std::max(0, FWidth - 1 - N);
        for (int J = 0; J < N; ++J) {
            Dst = std::min(Dst + 1, FWidth - 1);
            std::memcpy(Px(Dst, Y), Other.Px(J, Y), 3);
        }
    }
}

// Goes through the source pixels and paints each as a block in Dest, whose size sets the scale.
// Going from 4 to 9 columns, Sx = 2 and BlockW = 3, so blocks start at 0, 2, 4 and 6 and each
// overwrites the last column of the one before. When shrinking, several source pixels hit the same
// spot and the last one stays.
void TspEffectBmp::Resize(TspEffectBmp& Dest) const {
    if (FWidth == 0 || FHeight == 0 || Dest.FWidth == 0 || Dest.FHeight == 0) return;
    const double Sx = static_cast<double>(Dest.FWidth - 1) / FWidth;
    const double Sy = static_cast<double>(Dest.FHeight - 1) / FHeight;
    const int BlockW = Nearest(Sx) + 1, BlockH = Nearest(Sy) + 1;
    for (int Y = 0; Y < FHeight; ++Y) {
        const int Top = Nearest(Y * Sy);
        for (int X = 0; X < FWidth; ++X) {
            const int Left = Nearest(X * Sx);
            // A block that rounds up past the edge is cut there.
            for (int By = Top; By < std::min(Top + BlockH, Dest.FHeight); ++By)
                for (int Bx = Left; Bx < std::min(Left + BlockW, Dest.FWidth); ++Bx)
                    std::memcpy(Dest.Px(Bx, By), Px(X, Y), 3);
        }
    }
}

// ---- effects --------------------------------------------------------------------------------------

void TspEffectBmp::ChangeBrightness(double K) {
    K = Limit01(K);
    for (int Y = 0; Y < FHeight; ++Y)
        for (std::uint8_t *P = GetLine(Y), *E = P + 3 * FWidth; P < E; ++P)
            *P = Channel((1 - K) * *P + 255 * K);
}

void TspEffectBmp::ChangeDarkness(double K) {
    K = Limit01(K);
    for (int Y = 0; Y < FHeight; ++Y)
        for (std::uint8_t *P = GetLine(Y), *E = P + 3 * FWidth; P < E; ++P)
            *P = Channel((1 - K) * *P);
}

void TspEffectBmp::Invert() {
    for (int Y = 0; Y < FHeight; ++Y)
        for (std::uint8_t *P = GetLine(Y), *E = P + 3 * FWidth; P < E; ++P)
            *P = 255 - *P;
}

void TspEffectBmp::GrayScale() {
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X) {
            std::uint8_t* P = Px(X, Y);
            // The weights for red, green and blue add up to 1, so white stays white. The sum is
            // taken before any channel is overwritten.
            const std::uint8_t V = Channel(0.3 * P[2] + 0.59 * P[1] + 0.11 * P[0]);
            P[0] = P[1] = P[2] = V;
        }
}

void TspEffectBmp::Diagonals(int X, int Y, int Amount, int& Up, int& Down, int& Left, int& Right) const {
    Up = Y - Amount < 0 ? Y : Y - Amount;
    Down = Y + Amount >= FHeight ? FHeight - Y : Y + Amount;
    Left = X - Amount < 0 ? X : X - Amount;
    Right = X + Amount >= FWidth ? FWidth - X : X + Amount;
    // Amounts as large as the bitmap would point outside it: keep the neighbours on its edge.
    Up = std::clamp(Up, 0, FHeight - 1);
    Down = std::clamp(Down, 0, FHeight - 1);
    Left = std::clamp(Left, 0, FWidth - 1);
    Right = std::clamp(Right, 0, FWidth - 1);
}

// Replaces a pixel with the mean of its four diagonal neighbours and ignores its own colour. Four
// bytes add up to at most 1020, and shifting by 2 gives at most 255, so no limiting is needed.
void TspEffectBmp::AverageDiagonals(int X, int Y, int Amount) {
    int Up, Down, Left, Right;
    Diagonals(X, Y, Amount, Up, Down, Left, Right);
    const std::uint8_t *A = Px(Left, Up), *B = Px(Left, Down), *C = Px(Right, Up), *D = Px(Right, Down);
    std::uint8_t* P = Px(X, Y);
    for (int Ch = 0; Ch < 3; ++Ch)
        P[Ch] = static_cast<std::uint8_t>((A[Ch] + B[Ch] + C[Ch] + D[Ch]) >> 2);
}

// Works in place, so pixels further down already average blurred neighbours from above. Changing
// the scan order would change the picture.
void TspEffectBmp::SplitBlur(int Amount) {
    if (Amount == 0) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            AverageDiagonals(X, Y, Amount);
}

// Every pixel takes the colour of its block's upper left corner: with Size 8, column 13 reads
// column 8. That corner maps to itself and keeps its colour, so no copy of the picture is needed.
void TspEffectBmp::Mosaic(int Size) {
    if (Size <= 1) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            std::memcpy(Px(X, Y), Px(X - X % Size, Y - Y % Size), 3);
}

void TspEffectBmp::AddMonoNoise(int Amount) {
    if (Amount <= 0) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X) {
            // One value for all three channels makes the pixel lighter or darker without tinting
            // it.
            const int R = Noise(Amount);
            std::uint8_t* P = Px(X, Y);
            for (int C = 0; C < 3; ++C)
                P[C] = Channel(P[C] + R);
        }
}

void TspEffectBmp::AddColorNoise(int Amount) {
    if (Amount <= 0) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X) {
            std::uint8_t* P = Px(X, Y);
            // Each channel draws its own value, which shifts the hue. The order of the channels
            // decides which random number each one gets.
            for (int C = 2; C >= 0; --C)
                P[C] = Channel(P[C] + Noise(Amount)); // red, green, blue
        }
}

// Shifts rows sideways and columns up or down along sine curves, by at most Amplitude pixels. With
// YDiv = 10 and Amplitude = 5, row 16 has sin(1.6), about 1, and reads 5 pixels further right.
// Positions past the edge repeat the edge pixel.
void TspEffectBmp::Wave(int XDiv, int YDiv, int Amplitude) {
    if (XDiv == 0 || YDiv == 0 || FWidth == 0 || FHeight == 0) return;
    // Source positions can lie in rows already rewritten, so the pixels are read from an untouched
    // copy.
    const TspEffectBmp Copy(*this);
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X) {
            const int Sx =
                std::clamp(Nearest(std::sin(static_cast<double>(Y) / YDiv) * Amplitude + X), 0, FWidth - 1);
            const int Sy =
                std::clamp(Nearest(std::sin(static_cast<double>(X) / XDiv) * Amplitude + Y), 0, FHeight - 1);
            std::memcpy(Px(X, Y), Copy.Px(Sx, Sy), 3);
        }
}

// The widths must be equal, but the mask may be taller; its extra rows are ignored.
bool TspEffectBmp::MaskFits(const TspEffectBmp& Mask) const {
    return FWidth > 0 && FHeight > 0 && Mask.FWidth == FWidth && Mask.FHeight >= FHeight;
}

void TspEffectBmp::MaskBlur(const TspEffectBmp& Mask, int Amount) {
    if (!MaskFits(Mask) || Amount == 0) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            if (!IsWhite(Mask.Px(X, Y))) AverageDiagonals(X, Y, Amount);
}

// Smooths just the outline of the masked shape: a selected pixel is averaged only if at least one
// of its diagonal neighbours in the mask is white. Pixels deep inside the shape stay sharp.
void TspEffectBmp::MaskAntialiasing(const TspEffectBmp& Mask, int Amount) {
    if (!MaskFits(Mask) || Amount == 0) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X) {
            if (IsWhite(Mask.Px(X, Y))) continue;
            int Up, Down, Left, Right;
            Diagonals(X, Y, Amount, Up, Down, Left, Right);
            if (IsWhite(Mask.Px(Left, Up)) || IsWhite(Mask.Px(Left, Down)) || IsWhite(Mask.Px(Right, Up)) ||
                IsWhite(Mask.Px(Right, Down)))
                AverageDiagonals(X, Y, Amount);
        }
}

void TspEffectBmp::MaskFillColor(const TspEffectBmp& Mask, TColor Color, double K) {
    if (!MaskFits(Mask)) return;
    const auto C = static_cast<std::uint32_t>(ColorToRGB(Color));
    // A TColor has red in its low byte, while the pixels start with blue, so the bytes are
    // swapped: pure red 0x0000FF becomes 0, 0, 255.
    const std::uint8_t Fill[3] = {static_cast<std::uint8_t>(C >> 16), static_cast<std::uint8_t>(C >> 8),
                                  static_cast<std::uint8_t>(C)};
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            if (!IsWhite(Mask.Px(X, Y))) Mix(Px(X, Y), Fill, K);
}

// Turns the picture counter-clockwise: the upper right pixel goes to the upper left corner of
// Dest. Dest needs width and height exchanged and must be another bitmap, since a square one
// rotated onto itself would overwrite pixels not yet read.
void TspEffectBmp::Rotate90_1(TspEffectBmp& Dest) const {
    if (Dest.FWidth != FHeight || Dest.FHeight != FWidth) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            std::memcpy(Dest.Px(Y, FWidth - 1 - X), Px(X, Y), 3);
}

// Turns clockwise, sending the upper left pixel to the upper right corner, with the same demands
// on Dest.
void TspEffectBmp::Rotate90_2(TspEffectBmp& Dest) const {
    if (Dest.FWidth != FHeight || Dest.FHeight != FWidth) return;
    for (int Y = 0; Y < FHeight; ++Y)
        for (int X = 0; X < FWidth; ++X)
            std::memcpy(Dest.Px(FHeight - 1 - Y, X), Px(X, Y), 3);
}

// Dest has to be a different bitmap: flipping in place would overwrite the lower rows before they
// are read.
void TspEffectBmp::FlipVert(TspEffectBmp& Dest) const {
    if (!SameSize(Dest)) return;
    for (int Y = 0; Y < FHeight; ++Y)
        std::memcpy(Dest.GetLine(FHeight - 1 - Y), GetLine(Y), 3 * FWidth);
}
