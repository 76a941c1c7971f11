#pragma once
// Colour arithmetic of the component library: hue, saturation and luminance on a 0..240 scale, darker
// and lighter shades of one base colour, blending, and whether two colours are too close to tell
// apart. System colours are resolved to their current value first; results are explicit RGB colours.

#include "platform/gdi/Color.h"

#include <cstdint>

// The top of the hue, saturation and luminance scale.
constexpr int kRzHSLMax = 240;

void ColorToHSL(TColor Color, std::uint8_t& H, std::uint8_t& S, std::uint8_t& L);
std::uint8_t ColorHue(TColor Color);
std::uint8_t ColorSaturation(TColor Color);
std::uint8_t ColorLuminance(TColor Color);
TColor HSLtoColor(std::uint8_t H, std::uint8_t S, std::uint8_t L);

TColor DarkerColor(TColor Color, std::uint8_t Amount);
// The luminance may climb past the scale's top (to 255), which still gives white.
TColor LighterColor(TColor Color, std::uint8_t Amount);
// Darker for a negative, lighter for a positive adjustment (only the low byte of its magnitude
// counts); 0 returns the colour itself, a system colour unresolved.
TColor AdjustColor(TColor Color, int Adjustment);
// Weight 255 gives the first colour, 0 the second.
TColor BlendColors(TColor First, TColor Second, std::uint8_t WeightOfFirst);
// Hue and luminance both close; saturation does not count.
bool ColorsTooClose(TColor A, TColor B);
TColor ComplementaryColor(TColor Color);
TColor ComplementaryColor(TColor Color, std::uint8_t Luminance);
// More than 256 colours on the screen.
bool FullColorSupport();
