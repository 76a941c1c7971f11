/*
 * Converts colours between RGB bytes, HSL fractions and the HSB whole numbers of the edits.
 * RGBToHSB borrows its hue from RGBToHSL, while HSBToRGB works by itself. TspPaletteColor keeps
 * one colour in three forms: each setter stores the form it is given and derives the other two
 * from it.
 */
#include "skin/extra/SkinColorModel.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

int RoundEven(double Value) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(Value));
}

namespace {

std::uint8_t Byte(double Value) {
    return static_cast<std::uint8_t>(std::clamp(RoundEven(Value), 0, 255));
}

double Channel(double P, double Q, double T) {
    // One turn of wrapping is enough: a hue of 0..1 shifted by a third stays within -1/3..4/3.
    if (T < 0) T += 1;
    if (T > 1) T -= 1;
    if (6 * T < 1) return P + (Q - P) * 6 * T;
    if (2 * T < 1) return Q;
    if (3 * T < 2) return P + (Q - P) * (2.0 / 3 - T) * 6;
    return P;
}

} // namespace

THSL RGBToHSL(TRGB C) {
    const double R = C.R / 255.0, G = C.G / 255.0, B = C.B / 255.0;
    const double Max = std::max({R, G, B}), Min = std::min({R, G, B});
    THSL Out;
    Out.L = (Max + Min) / 2;
    // Greys leave here with hue and saturation 0; D would be 0 below and could not divide.
    if (Max == Min) return Out;
    const double D = Max - Min;
    Out.S = Out.L < 0.5 ? D / (Max + Min) : D / (2 - Max - Min);
    double H;
    if (Max == R)
        H = (G - B) / D;
    else if (Max == G)
        H = (B - R) / D + 2;
    else
        H = (R - G) / D + 4;
    // Magenta (255, 0, 255) counts as red-dominant: H = -1, then -1/6, wrapped to 5/6, which is
    // 300 degrees.
    Out.H = H / 6;
    if (Out.H < 0) Out.H += 1;
    return Out;
}

TRGB HSLToRGB(THSL C) {
    if (C.S == 0) {
        const std::uint8_t V = Byte(C.L * 255);
        return {V, V, V};
    }
    const double Q = C.L <= 0.5 ? C.L * (1 + C.S) : C.L + C.S - C.L * C.S;
    const double P = 2 * C.L - Q;
    return {Byte(Channel(P, Q, C.H + 1.0 / 3) * 255), Byte(Channel(P, Q, C.H) * 255),
            Byte(Channel(P, Q, C.H - 1.0 / 3) * 255)};
}

THSB RGBToHSB(TRGB C) {
    const int Max = std::max({C.R, C.G, C.B}), Min = std::min({C.R, C.G, C.B});
    THSB Out;
    Out.B = RoundEven(Max * 100.0 / 255);
    if (Max == Min) return Out;
    Out.S = RoundEven(static_cast<double>(Max - Min) / Max * 100);
    // The remainder catches hues that round up to a full turn: (255, 0, 1) gives 359.76, rounded
    // to 360, stored as 0.
    Out.H = RoundEven(RGBToHSL(C).H * kHueDegrees) % kHueDegrees;
    return Out;
}

TRGB HSBToRGB(THSB C) {
    const double S = C.S / 100.0, V = C.B * 255.0 / 100;
    if (S == 0) return {Byte(V), Byte(V), Byte(V)};
    // H 210, S 50, B 100 gives F6 = 3.5, so sector 3 with F = 0.5, and the bytes (128, 191, 255).
    const double F6 = (C.H % kHueDegrees) / 60.0;
    const int I = static_cast<int>(std::floor(F6));
    const double F = F6 - I;
    const double P = V * (1 - S), Q = V * (1 - S * F), T = V * (1 - S * (1 - F));
    switch (I) {
    case 0:
        return {Byte(V), Byte(T), Byte(P)};
    case 1:
        return {Byte(Q), Byte(V), Byte(P)};
    case 2:
        return {Byte(P), Byte(V), Byte(T)};
    case 3:
        return {Byte(P), Byte(Q), Byte(V)};
    case 4:
        return {Byte(T), Byte(P), Byte(V)};
    default:
        return {Byte(V), Byte(P), Byte(Q)};
    }
}

TRGB ColorToRGBBytes(TColor C) {
    // ColorToRGB resolves system colours first; red is then the lowest byte.
    const auto V = static_cast<std::uint32_t>(ColorToRGB(C));
    return {static_cast<std::uint8_t>(V & 0xFF), static_cast<std::uint8_t>((V >> 8) & 0xFF),
            static_cast<std::uint8_t>((V >> 16) & 0xFF)};
}

TColor RGBBytesToColor(TRGB C) {
    return static_cast<TColor>(C.R | (C.G << 8) | (C.B << 16));
}

void TspPaletteColor::BytesFromHSL() {
    FBytes = {Byte(FHSL.H * 255), Byte(FHSL.S * 255), Byte(FHSL.L * 255)};
}

void TspPaletteColor::SetRGB(TRGB Value) {
    FRGB = Value;
    FHSL = RGBToHSL(Value);
    BytesFromHSL();
}

void TspPaletteColor::SetHSL(THSL Value) {
    FHSL = Value;
    FRGB = HSLToRGB(Value);
    BytesFromHSL();
}

void TspPaletteColor::SetHSLBytes(THSLBytes Value) {
    FBytes = Value;
    FHSL = {Value.H / 255.0, Value.S / 255.0, Value.L / 255.0};
    FRGB = HSLToRGB(FHSL);
}
