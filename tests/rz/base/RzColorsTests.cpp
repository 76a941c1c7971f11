// Colour arithmetic on the 0..240 scale: conversions both ways with halves rounded to even, shades,
// blending and the closeness test.
#include "rz/base/RzColors.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using HSL = std::tuple<int, int, int>;

HSL ToHSL(TColor C) {
    std::uint8_t h, s, l;
    ColorToHSL(C, h, s, l);
    return {h, s, l};
}

constexpr TColor kGrey128 = 0x808080;
constexpr TColor kSamples[] = {clRed,    clLime,   clBlue,   clWhite,  clBlack,
                               kGrey128, 0x3A7F1C, 0xC0DCC0, clBtnFace};

TEST(RzColors, ColorToHSLOfPrimariesWhiteBlackAndGreys) {
    const struct {
        TColor color;
        HSL expected;
    } cases[] = {
        {clRed, {0, 240, 120}}, {clLime, {80, 240, 120}}, {clBlue, {160, 240, 120}},
        {clWhite, {0, 0, 240}}, {clBlack, {0, 0, 0}},     {kGrey128, {0, 0, 120}},
        {0x404040, {0, 0, 60}}, {clWindow, {0, 0, 240}}, // the classic window colour is white
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToHSL(c.color), c.expected) << std::hex << c.color;
    EXPECT_EQ(ColorHue(clBlue), 160);
    EXPECT_EQ(ColorSaturation(clBlue), 240);
    EXPECT_EQ(ColorLuminance(kGrey128), 120);
}

TEST(RzColors, HSLtoColorRoundsHalvesToEvenAndWrapsHue239ToRed) {
    // Luminance 120 is exactly half, 127.5 of 255, which rounds to the even 128.
    EXPECT_EQ(HSLtoColor(0, 0, 120), kGrey128);
    EXPECT_EQ(HSLtoColor(0, 0, 240), clWhite);
    EXPECT_EQ(HSLtoColor(0, 0, 0), clBlack);
    EXPECT_EQ(HSLtoColor(77, 200, 0), clBlack);
    for (int h : {0, 50, 160, 239})
        EXPECT_EQ(HSLtoColor(std::uint8_t(h), 0, 60), 0x404040) << h;
    EXPECT_EQ(HSLtoColor(239, 240, 120), clRed);
    EXPECT_EQ(HSLtoColor(239, 240, 120), HSLtoColor(0, 240, 120));
    for (TColor c : {clRed, clWhite, clBlack, kGrey128}) {
        const auto [h, s, l] = ToHSL(c);
        EXPECT_EQ(HSLtoColor(std::uint8_t(h), std::uint8_t(s), std::uint8_t(l)), c) << std::hex << c;
    }
    // Other hues come back a little past where they went in, as the way back divides by 239.
    EXPECT_EQ(HSLtoColor(80, 240, 120), static_cast<TColor>(win::RGB(0, 255, 2)));
    EXPECT_EQ(HSLtoColor(160, 240, 120), static_cast<TColor>(win::RGB(4, 0, 255)));
}

TEST(RzColors, ShadesAdjustmentsAndTheirLimits) {
    for (TColor c : kSamples) {
        EXPECT_EQ(DarkerColor(c, 255), clBlack) << std::hex << c;
        EXPECT_EQ(LighterColor(c, 255), clWhite) << std::hex << c;
        // Only the low byte of the adjustment's magnitude counts: 300 is 44.
        EXPECT_EQ(AdjustColor(c, 300), LighterColor(c, 44)) << std::hex << c;
        EXPECT_EQ(AdjustColor(c, -300), DarkerColor(c, 44)) << std::hex << c;
        EXPECT_EQ(AdjustColor(c, -30), DarkerColor(c, 30)) << std::hex << c;
    }
    EXPECT_EQ(AdjustColor(clBtnFace, 0), clBtnFace); // still the system colour, not its value
    EXPECT_EQ(DarkerColor(kGrey128, 60), 0x404040);
    EXPECT_EQ(LighterColor(kGrey128, 120), clWhite);
}

TEST(RzColors, BlendingWeighsTheFirstColour) {
    EXPECT_EQ(BlendColors(clRed, clBlue, 255), clRed);
    EXPECT_EQ(BlendColors(clRed, clBlue, 0), clBlue);
    EXPECT_EQ(BlendColors(clRed, clBlue, 128), static_cast<TColor>(win::RGB(128, 0, 127)));
    EXPECT_EQ(BlendColors(clBtnShadow, clBlack, 255), ColorToRGB(clBtnShadow));
    for (TColor c : kSamples)
        for (int w : {0, 1, 77, 128, 200, 255})
            EXPECT_EQ(BlendColors(c, c, std::uint8_t(w)), ColorToRGB(c)) << std::hex << c << " " << w;
}

TEST(RzColors, ClosenessIsSymmetricAndIgnoresSaturation) {
    for (TColor a : kSamples) {
        EXPECT_TRUE(ColorsTooClose(a, a)) << std::hex << a;
        for (TColor b : kSamples)
            EXPECT_EQ(ColorsTooClose(a, b), ColorsTooClose(b, a)) << std::hex << a << " " << b;
    }
    EXPECT_FALSE(ColorsTooClose(clRed, clBlue));
    EXPECT_FALSE(ColorsTooClose(clWhite, kGrey128));
    EXPECT_TRUE(ColorsTooClose(clWhite, clWindow));
    EXPECT_TRUE(ColorsTooClose(clRed, HSLtoColor(0, 40, 120))); // far in saturation only
}

TEST(RzColors, ComplementTurnsTheHueByHalfTheScale) {
    // Hue 120 comes back through the divisor 239, just past the start of the fourth sextant.
    EXPECT_EQ(ComplementaryColor(clRed), static_cast<TColor>(win::RGB(0, 252, 255)));
    EXPECT_EQ(ComplementaryColor(clBlue, 120), HSLtoColor(40, 240, 120));
    EXPECT_EQ(ComplementaryColor(clRed, 0), clBlack);
}

class RzScreenColors : public HeadlessGuiTest {};

TEST_F(RzScreenColors, TheScreenHasFullColour) {
    EXPECT_TRUE(FullColorSupport());
}

} // namespace
