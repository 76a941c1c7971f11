// The blur, the effect texts and the alpha helpers of the 32-bit bitmap.

#include "platform/gdi/Pictures.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpEffBmp.h"
#include "tests/skin/model/SkinDrawFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace skin_draw_test;

TEST(SpEffectText, BlurOfOnePixelWithRadiusOne) {
    TspBitmap B;
    B.SetSize(3, 3);
    B.Clear(0x00000000);
    B.SetPixel(1, 1, 0x00FFFFFF);
    // The bitmap starts with alpha 0 everywhere, so the 0xFF alpha expected below is written by
    // the blur itself. Each pass divides with truncation, which is why the corners hold 63 div 4 =
    // 15.
    Blur(&B, 1);
    // Kernel 1-2-1 over 4 in each direction: 2 * 255 div 4 = 127 across, then 2 * 127 div 4 = 63 in the
    // centre; the four neighbours get 31 (63 after the first pass, halved), the corners 15.
    const std::uint8_t Expected[3][3] = {{15, 31, 15}, {31, 63, 31}, {15, 31, 15}};
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 3; ++X) {
            EXPECT_EQ(B.GetPixel(X, Y), 0xFF000000u | Expected[Y][X] * 0x010101u) << X << "," << Y;
        }
}

TEST(SpEffectText, BlurKeepsFlatAreasAndRadiusZeroChangesNothing) {
    TspBitmap B;
    B.SetSize(4, 3);
    B.Clear(0x20405060);
    // Radius 0 leaves even the alpha 0x20 as it was, while a real blur makes the pixel opaque and
    // keeps its colour.
    Blur(&B, 0);
    EXPECT_EQ(B.GetPixel(2, 2), 0x20405060u);
    Blur(&B, 9); // wider than the bitmap: the edges repeat
    EXPECT_EQ(B.GetPixel(2, 2), 0xFF405060u);
    // A step blurs symmetrically and stays within its two levels.
    TspBitmap Step;
    Step.SetSize(40, 1);
    for (int X = 0; X < 40; ++X)
        Step.SetPixel(X, 0, X < 20 ? 0 : 0xC8C8C8);
    Blur(&Step, 5);
    EXPECT_EQ(Step.GetPixel(0, 0) & 0xFF, 0u);
    EXPECT_EQ(Step.GetPixel(39, 0) & 0xFF, 200u);
    // With radius 5 the divisor is 36. Pixel 20 sees bright pixels with weights 6+5+4+3+2+1 = 21,
    // giving 21 * 200 div 36 = 116; pixel 19 sees 15, giving 83. Both truncate, so the sum is 199
    // and not 200.
    EXPECT_EQ((Step.GetPixel(19, 0) & 0xFF) + (Step.GetPixel(20, 0) & 0xFF), 199u);
}

// The blur by its definition: each pass weighs the pixels within the radius by (R + 1 - distance),
// edges repeating, and divides by (R + 1)^2.
std::vector<int> ReferenceBlur(const std::vector<int>& In, int W, int H, int R) {
    // The first pass is stored as truncated integers before the second reads it. Keeping fractions
    // here would give slightly higher results than two truncating passes.
    std::vector<int> Across(In.size()), Out(In.size());
    // The weights add up to this divisor, so flat areas keep their value: for R = 2, 1+2+3+2+1 = 9
    // = 3 * 3.
    const int D = (R + 1) * (R + 1);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            // At radius 5000 the weights total 5001 * 5001, and times 255 that is about 6.4
            // billion, too much for 32 bits.
            long long Sum = 0;
            for (int I = -R; I <= R; ++I)
                Sum += (R + 1 - std::abs(I)) * In[Y * W + std::clamp(X + I, 0, W - 1)];
            Across[Y * W + X] = static_cast<int>(Sum / D);
        }
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X) {
            long long Sum = 0;
            for (int I = -R; I <= R; ++I)
                Sum += (R + 1 - std::abs(I)) * Across[std::clamp(Y + I, 0, H - 1) * W + X];
            Out[Y * W + X] = static_cast<int>(Sum / D);
        }
    return Out;
}

TEST(SpEffectText, BlurMatchesItsDefinitionAtEveryRadius) {
    const int W = 37, H = 23;
    std::vector<int> Red(W * H);
    std::uint32_t Seed = 12345;
    // The unsigned product wraps at 32 bits and the shift keeps the top byte, so values lie in 0
    // to 255. The fixed seed repeats the same picture on each run.
    for (int& V : Red)
        V = (Seed = Seed * 1103515245u + 12345u) >> 24;
    // The radii run from well inside the 37 x 23 bitmap to far beyond both sides, where most
    // samples are repeated edge pixels.
    for (int R : {1, 2, 7, 22, 40, 255, 300, 5000}) {
        TspBitmap B;
        B.SetSize(W, H);
        // Alpha is left at 0 here, so the 255 asserted below must come from the blur.
        for (int I = 0; I < W * H; ++I)
            B.PixelData()[I] = TspColor(Red[I]) << 16 | TspColor(255 - Red[I]);
        Blur(&B, R);
        const auto Expected = ReferenceBlur(Red, W, H, R);
        for (int I = 0; I < W * H; ++I) {
            ASSERT_EQ(RedOf(B.PixelData()[I]), Expected[I]) << "radius " << R << " pixel " << I;
            ASSERT_EQ(AlphaOf(B.PixelData()[I]), 255);
        }
    }
}

int CountWhere(TBitmap& B, const std::function<bool(TColor)>& Test) {
    int N = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            N += Test(At(B, X, Y));
    return N;
}

// TColor holds red in the low byte and blue in bits 16 to 23, the reverse of the TspBitmap pixels
// above. White and grey fail the margin; white tinted with blue passes once its red drops below
// 225.
bool Bluish(TColor C) {
    return ((C >> 16) & 0xFF) > (C & 0xFF) + 30;
}

TEST(SpEffectText, GlowOfSizeZeroIsAnUnblurredCopyUnderTheText) {
    auto B = MakeBitmap(80, 30, [](int, int) { return clWhite; });
    B->Canvas()->Font()->SetColor(clBlack);
    DrawEffectText(B->Canvas(), TRect(5, 5, 75, 25), "Glow", win::DT_SINGLELINE, 3, clBlue, 0);
    // The copy 3 pixels down and right shows in blue where the black text does not cover it.
    EXPECT_GT(CountWhere(*B, Bluish), 10);
    // Dark in all three channels means the black text itself; the blue copy fails on its blue
    // channel.
    EXPECT_GT(CountWhere(*B,
                         [](TColor C) {
                             return (C & 0xFF) < 80 && ((C >> 8) & 0xFF) < 80 && ((C >> 16) & 0xFF) < 80;
                         }),
              0);
}

TEST(SpEffectText, HaloAndGlowVariantsSpreadBeyondTheText) {
    using TDraw = std::function<void(TCanvas*, const TRect&)>;
    const TDraw Draws[] = {
        [](TCanvas* C, const TRect& R) { DrawVistaEffectText(C, R, "Halo", win::DT_SINGLELINE, clBlue); },
        [](TCanvas* C, const TRect& R) { DrawVistaEffectTextW(C, R, "Halo", win::DT_SINGLELINE, clBlue); },
        [](TCanvas* C, const TRect& R) { DrawEffectText2(C, R, "Halo", win::DT_SINGLELINE, 0, clBlue, 3); },
        [](TCanvas* C, const TRect& R) { DrawEffectTextW2(C, R, "Halo", win::DT_SINGLELINE, 0, clBlue, 3); },
        [](TCanvas* C, const TRect& R) { DrawBlurMarker(C, R, clBlue); },
    };
    for (const TDraw& Draw : Draws) {
        // A fresh white bitmap for each variant keeps one halo from counting for the next.
        auto B = MakeBitmap(100, 50, [](int, int) { return clWhite; });
        Draw(B->Canvas(), TRect(20, 15, 80, 35));
        // Tinted pixels outside the text's rectangle.
        int Outside = 0;
        for (int Y = 0; Y < 50; ++Y)
            for (int X = 0; X < 100; ++X)
                if ((X < 20 || X >= 80 || Y < 15 || Y >= 35) && Bluish(At(*B, X, Y))) ++Outside;
        EXPECT_GT(Outside, 5);
    }
}

TEST(SpEffectText, ReflectionOfAnEmptyTextDrawsNothing) {
    auto B = MakeBitmap(60, 40, [](int, int) { return clWhite; });
    DrawReflectionText(B->Canvas(), TRect(5, 5, 55, 20), "", win::DT_SINGLELINE, 2, clBlue);
    EXPECT_EQ(CountWhere(*B, [](TColor C) { return C != clWhite; }), 0);
    // The same bitmap is used again, which works because the empty text has just been shown to
    // leave it white.
    DrawReflectionText(B->Canvas(), TRect(5, 5, 55, 20), "Mirror", win::DT_SINGLELINE, 2, clBlue);
    // The mirror image lies below the text's rectangle.
    int Below = 0;
    for (int Y = 20; Y < 40; ++Y)
        for (int X = 0; X < 60; ++X)
            Below += At(*B, X, Y) != clWhite;
    EXPECT_GT(Below, 5);
}

TEST(SpEffectText, AlphaByMaskCoversOnlyWhatTheMaskHolds) {
    TspBitmap B, Mask;
    B.SetSize(3, 2);
    B.Clear(0xFF102030);
    Mask.SetSize(2, 1);
    Mask.SetPixel(0, 0, 0xFF030609); // (3 + 6 + 9) / 3 = 6
    Mask.SetPixel(1, 0, 0xFFFFFFFF);
    // The mean of the mask pixel's three colour channels replaces the old alpha, and the colour
    // stays. The mask's own alpha does not enter the mean.
    CreateAlphaByMask(&B, &Mask);
    EXPECT_EQ(B.GetPixel(0, 0), 0x06102030u);
    EXPECT_EQ(B.GetPixel(1, 0), 0xFF102030u);
    EXPECT_EQ(B.GetPixel(2, 0), 0x00102030u); // beyond the smaller mask
    EXPECT_EQ(B.GetPixel(0, 1), 0x00102030u);
}

TEST(SpEffectText, BlanksAndCopiesOfPngPictures) {
    TspPngImage Picture;
    Picture.SetSize(2, 2);
    Picture.CreateAlpha();
    for (int Y = 0; Y < 2; ++Y)
        std::fill_n(Picture.AlphaScanline(Y), 2, 0);
    TspBitmap Blank;
    Blank.SetSize(6, 6);
    MakeBlurBlank(&Blank, &Picture, 2);
    EXPECT_FALSE(Blank.AlphaBlend());
    EXPECT_EQ(Blank.GetPixel(2, 2), 0u);
    // Column 0 of row 1 becomes opaque; with the offset of 2 it lands at (2, 3) in the blank.
    Picture.AlphaScanline(1)[0] = 255;
    MakeBlurBlank(&Blank, &Picture, 2);
    EXPECT_EQ(Blank.GetPixel(2, 3), 0xFEFF0000u);
    EXPECT_TRUE(Blank.AlphaBlend()); // the 254 of bsColor(clRed, 255)

    TspBitmap Copy;
    // The copy gets its size from the picture. Unlike the blank, it keeps alpha 255 as 255, so
    // AlphaBlend stays off until a partial alpha such as 128 appears.
    MakeCopyFromPng(&Copy, &Picture);
    EXPECT_EQ(Copy.Width(), 2);
    EXPECT_EQ(Copy.GetPixel(0, 1), 0xFF000000u);
    EXPECT_EQ(Copy.GetPixel(1, 1), 0x00000000u);
    EXPECT_FALSE(Copy.AlphaBlend());
    Picture.AlphaScanline(0)[0] = 128;
    MakeCopyFromPng(&Copy, &Picture);
    EXPECT_TRUE(Copy.AlphaBlend());
}

TEST(SpEffectText, GlyphBlankStampsTheShapeThreeTimes) {
    // A glyph whose top-left colour (white) is its background, with one black pixel at (2, 2).
    auto Glyph = MakeBitmap(5, 5, [](int X, int Y) { return X == 2 && Y == 2 ? clBlack : clWhite; });
    TspBitmap Blank;
    Blank.SetSize(9, 9);
    MakeBlurBlank2(&Blank, Glyph.get(), 2);
    // Glyph pixel (2, 2) plus the offset 2 gives (4, 4), and the other two stamps lie one pixel
    // away along the diagonal, at (3, 3) and (5, 5).
    for (int D : {-1, 0, 1})
        EXPECT_EQ(Blank.GetPixel(4 + D, 4 + D), 0xFFFF0000u) << D;
    EXPECT_EQ(Blank.GetPixel(5, 4), 0u);
    // The glyph's white corner falls here and, being background, leaves no mark.
    EXPECT_EQ(Blank.GetPixel(2, 2), 0u);
}

} // namespace
