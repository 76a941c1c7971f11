// The 24-bit effect bitmap: morph transitions on four- and ten-pixel rows, and the pixel effects.

#include "skin/model/SpEffectBmp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// One row of letters: pixel i of "abcd" has the value of its letter, of "ABCD" likewise.
TspEffectBmp Row(const std::string& Letters) {
    TspEffectBmp B(static_cast<int>(Letters.size()), 1);
    for (int X = 0; X < B.Width(); ++X)
        B.SetPixel(X, 0, static_cast<unsigned char>(Letters[X]) * 0x010101u);
    return B;
}

std::string Letters(const TspEffectBmp& B) {
    std::string S;
    for (int X = 0; X < B.Width(); ++X)
        S += static_cast<char>(B.GetPixel(X, 0) & 0xFF);
    return S;
}

TspEffectBmp Solid(int W, int H, std::uint32_t Colour) {
    TspEffectBmp B(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B.SetPixel(X, Y, Colour);
    return B;
}

TEST(SpEffectBmp, LayoutAndConstruction) {
    TspEffectBmp B(5, 3);
    EXPECT_EQ(B.ByteCount(), (15 + 1) * 3);
    EXPECT_EQ(B.GetPixel(4, 2), 0u);
    B.SetPixel(4, 2, 0xFF123456);
    EXPECT_EQ(B.GetPixel(4, 2), 0x123456u);
    EXPECT_EQ(B.GetLine(2)[12], 0x56); // blue first
    TspEffectBmp Copy(B);
    EXPECT_EQ(Copy.GetPixel(4, 2), 0x123456u);
}

TEST(SpEffectBmp, SlidesAndPushOnFourPixels) {
    struct TCase {
        void (TspEffectBmp::*Morph)(const TspEffectBmp&, double);
        double K;
        const char* Expected;
    };
    const TCase Cases[] = {
        {&TspEffectBmp::MorphPush, 0.0, "Dabc"},       {&TspEffectBmp::MorphPush, 1.0, "ABCD"},
        {&TspEffectBmp::MorphPush, 0.5, "BCDa"},       {&TspEffectBmp::MorphLeftSlide, 0.5, "CDcd"},
        {&TspEffectBmp::MorphRightSlide, 0.5, "abAB"}, {&TspEffectBmp::MorphLeftSlide, 0.0, "Dbcd"},
        {&TspEffectBmp::MorphRightSlide, 1.0, "aABC"},
    };
    const TspEffectBmp Other = Row("ABCD");
    for (const TCase& Case : Cases) {
        TspEffectBmp B = Row("abcd");
        (B.*Case.Morph)(Other, Case.K);
        EXPECT_EQ(Letters(B), Case.Expected) << Case.K;
    }
}

TEST(SpEffectBmp, MorphMixesWithRoundingToEvenAndClampsTheFactor) {
    const TspEffectBmp White = Solid(2, 2, 0xFFFFFF);
    TspEffectBmp Half = Solid(2, 2, 0);
    Half.Morph(White, 0.5);
    EXPECT_EQ(Half.GetPixel(1, 1), 0x808080u); // 127.5 goes to 128
    TspEffectBmp Below = Solid(2, 2, 0x102030);
    Below.Morph(White, -0.5);
    EXPECT_EQ(Below.GetPixel(0, 0), 0x102030u);
    TspEffectBmp Above = Solid(2, 2, 0x102030);
    Above.Morph(White, 2);
    EXPECT_EQ(Above.GetPixel(0, 0), 0xFFFFFFu);
    TspEffectBmp Mismatch = Solid(10, 10, 0);
    Mismatch.Morph(Solid(10, 11, 0xFFFFFF), 1);
    EXPECT_EQ(Mismatch.GetPixel(5, 5), 0u);
}

TEST(SpEffectBmp, GradientTransitions) {
    // MorphHGrad, k = 0 on ten pixels: column 5 becomes the other's; each step outwards keeps 0.2 more.
    TspEffectBmp H = Solid(10, 1, 0);
    H.MorphHGrad(Solid(10, 1, 0xFFFFFF), 0);
    // Black towards white: the white part is 1 - the part kept.
    const unsigned White[] = {0, 51, 102, 153, 204, 255, 204, 153, 102, 51};
    for (int X = 0; X < 10; ++X)
        EXPECT_EQ(H.GetPixel(X, 0) & 0xFF, White[X]) << X;

    // Factors beyond 1 count as 1 instead of putting the band's edges past the bitmap.
    TspEffectBmp Over = Solid(10, 3, 0);
    Over.MorphHGrad(Solid(10, 3, 0xFFFFFF), 3);
    Over.MorphVGrad(Solid(10, 3, 0xFFFFFF), -2);
    EXPECT_EQ(Over.GetPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(Over.GetPixel(9, 2), 0xFFFFFFu);

    // MorphVGrad, three rows, k = 1: the step is 0, so every row takes the other look.
    TspEffectBmp V = Solid(2, 3, 0);
    V.MorphVGrad(Solid(2, 3, 0xFFFFFF), 1);
    for (int Y = 0; Y < 3; ++Y)
        EXPECT_EQ(V.GetPixel(1, Y), 0xFFFFFFu);

    // MorphLeftGrad, k = 0: n is raised to 1, column 0 is the other's, column 1 unchanged.
    TspEffectBmp L = Row("abcd");
    L.MorphLeftGrad(Row("ABCD"), 0);
    EXPECT_EQ(Letters(L), "Abcd");
    TspEffectBmp LFull = Row("abcd");
    LFull.MorphLeftGrad(Row("ABCD"), 1);
    EXPECT_EQ(LFull.GetPixel(3, 0) & 0xFF, unsigned('d')); // the last column keeps the old look

    TspEffectBmp R = Row("abcd");
    R.MorphRightGrad(Row("ABCD"), 0.5);
    EXPECT_EQ(R.GetPixel(3, 0) & 0xFF, unsigned('D'));
    EXPECT_EQ(R.GetPixel(2, 0) & 0xFF, static_cast<unsigned>(std::nearbyint(0.5 * 'c' + 0.5 * 'C')));
    EXPECT_EQ(R.GetPixel(1, 0) & 0xFF, unsigned('b'));

    // MorphGrad chooses by shape.
    TspEffectBmp Tall = Solid(1, 3, 0);
    Tall.MorphGrad(Solid(1, 3, 0xFFFFFF), 1);
    EXPECT_EQ(Tall.GetPixel(0, 0), 0xFFFFFFu);
}

TEST(SpEffectBmp, RectangleMixAndInclusiveCopy) {
    TspEffectBmp B = Solid(4, 4, 0);
    const TspEffectBmp W = Solid(4, 4, 0xFFFFFF);
    B.MorphRect(W, 1, TRect(1, 1, 2, 2), 0, 0);
    EXPECT_EQ(B.GetPixel(1, 1), 0xFFFFFFu);
    EXPECT_EQ(B.GetPixel(2, 2), 0u);
    TspEffectBmp C = Solid(4, 4, 0);
    C.CopyRect(W, TRect(2, 2, 9, 9), 0, 0); // limited to 3, 3 and inclusive
    EXPECT_EQ(C.GetPixel(3, 3), 0xFFFFFFu);
    EXPECT_EQ(C.GetPixel(1, 3), 0u);
}

TEST(SpEffectBmp, ColourEffects) {
    TspEffectBmp Bright = Solid(1, 1, 0);
    Bright.ChangeBrightness(0.5);
    EXPECT_EQ(Bright.GetPixel(0, 0), 0x808080u);
    TspEffectBmp Dark = Solid(1, 1, 0xFFFFFF);
    Dark.ChangeDarkness(0.5);
    EXPECT_EQ(Dark.GetPixel(0, 0), 0x808080u);
    TspEffectBmp Inv = Solid(1, 1, 0x102030);
    Inv.Invert();
    EXPECT_EQ(Inv.GetPixel(0, 0), 0xEFDFCFu);
    struct TGrey {
        std::uint32_t In, Out;
    };
    for (TGrey G : {TGrey{0x00FF00, 150}, TGrey{0x0000FF, 28}, TGrey{0xFFFFFF, 255}}) {
        TspEffectBmp B = Solid(1, 1, G.In);
        B.GrayScale();
        EXPECT_EQ(B.GetPixel(0, 0), G.Out * 0x010101u) << std::hex << G.In;
    }
}

TEST(SpEffectBmp, MosaicWaveAndNoise) {
    TspEffectBmp M(3, 3);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X)
            M.SetPixel(X, Y, X * 16 + Y);
    M.Mosaic(2);
    EXPECT_EQ(M.GetPixel(1, 1), 0u);
    EXPECT_EQ(M.GetPixel(2, 2), 34u);
    EXPECT_EQ(M.GetPixel(2, 0), 32u);
    EXPECT_EQ(M.GetPixel(2, 1), 32u);

    TspEffectBmp W(3, 3);
    W.SetPixel(1, 1, 0x123456);
    W.Wave(0, 4, 10);
    EXPECT_EQ(W.GetPixel(1, 1), 0x123456u);

    TspEffectBmp N = Solid(8, 8, 0x808080);
    N.AddMonoNoise(0);
    N.AddColorNoise(-3);
    EXPECT_EQ(N.GetPixel(3, 3), 0x808080u);
    N.AddMonoNoise(21);
    const std::uint32_t P = N.GetPixel(3, 3);
    EXPECT_EQ(P & 0xFF, (P >> 8) & 0xFF); // one draw for all three channels
    EXPECT_LE(std::abs(int(P & 0xFF) - 128), 10);
}

TEST(SpEffectBmp, BlursAndMasksStayInsideTheBitmap) {
    // Amounts as large as the bitmap point outside it; the neighbours stop at its edge.
    TspEffectBmp B = Solid(3, 2, 0x404040);
    B.SplitBlur(5);
    EXPECT_EQ(B.GetPixel(2, 1), 0x404040u);
    TspEffectBmp S = Solid(4, 4, 0);
    S.SetPixel(3, 3, 0xFFFFFF);
    S.SplitBlur(1);
    EXPECT_EQ(S.GetPixel(2, 2), 0x3F3F3Fu); // a quarter of the corner's white

    // The mask may be taller than the bitmap, never shorter.
    TspEffectBmp Black = Solid(2, 2, 0);
    TspEffectBmp Short = Solid(2, 1, 0);
    Black.MaskFillColor(Short, clWhite, 1);
    EXPECT_EQ(Black.GetPixel(0, 0), 0u);
    TspEffectBmp Tall = Solid(2, 3, 0);
    Tall.SetPixel(1, 1, 0xFFFFFF);
    Black.MaskFillColor(Tall, clRed, 1);
    EXPECT_EQ(Black.GetPixel(0, 0), 0xFF0000u);
    EXPECT_EQ(Black.GetPixel(1, 1), 0u); // white in the mask: left alone

    TspEffectBmp Edge = Solid(4, 1, 0);
    Edge.SetPixel(3, 0, 0xFFFFFF);
    TspEffectBmp EdgeMask = Solid(4, 1, 0);
    EdgeMask.SetPixel(3, 0, 0xFFFFFF);
    Edge.MaskAntialiasing(EdgeMask, 1);
    EXPECT_NE(Edge.GetPixel(2, 0), 0u); // next to the white: softened
    EXPECT_EQ(Edge.GetPixel(0, 0), 0u);
    Edge.MaskBlur(EdgeMask, 9);
}

TEST(SpEffectBmp, ResizeStampsStopAtTheEdges) {
    TspEffectBmp Small(2, 2);
    Small.SetPixel(1, 1, 0xABCDEF);
    TspEffectBmp Big(5, 5);
    Small.Resize(Big);
    EXPECT_EQ(Big.GetPixel(4, 4), 0xABCDEFu);
    EXPECT_EQ(Big.GetPixel(0, 0), 0u);
}

TEST(SpEffectBmp, RotationsAndFlip) {
    TspEffectBmp B(3, 2);
    B.SetPixel(2, 0, 0x111111);
    TspEffectBmp Anti(2, 3), Clock(2, 3), Flip(3, 2);
    B.Rotate90_1(Anti);
    B.Rotate90_2(Clock);
    B.FlipVert(Flip);
    EXPECT_EQ(Anti.GetPixel(0, 0), 0x111111u);
    EXPECT_EQ(Clock.GetPixel(1, 2), 0x111111u);
    EXPECT_EQ(Flip.GetPixel(2, 1), 0x111111u);
}

} // namespace
