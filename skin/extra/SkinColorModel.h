#pragma once
// The colour models of the colour dialog: a colour as red, green and blue bytes, as hue, saturation and
// lightness (fractions 0..1, and the same as bytes 0..255) kept in step, and the hue, saturation and
// brightness of the dialog's edits (degrees 0..359, percentages 0..100). Every conversion to a whole
// number takes the nearest one, halves going to the even neighbour.

#include "platform/gdi/Graphics.h"

#include <cstdint>

struct TRGB {
    std::uint8_t R = 0, G = 0, B = 0;
    bool operator==(const TRGB&) const = default;
};
struct THSL {
    double H = 0, S = 0, L = 0;
};
struct THSLBytes {
    std::uint8_t H = 0, S = 0, L = 0;
    bool operator==(const THSLBytes&) const = default;
};
// The edits' model: hue in whole degrees, saturation and brightness in per cent.
struct THSB {
    int H = 0, S = 0, B = 0;
    bool operator==(const THSB&) const = default;
};

// Degrees on the colour wheel; hue fractions map onto it and back by this one scale.
constexpr int kHueDegrees = 360;

int RoundEven(double Value);
THSL RGBToHSL(TRGB C);
TRGB HSLToRGB(THSL C);
THSB RGBToHSB(TRGB C);
TRGB HSBToRGB(THSB C);
TRGB ColorToRGBBytes(TColor C);
TColor RGBBytesToColor(TRGB C);

// One colour in its three forms.
class TspPaletteColor {
public:
    void SetRGB(TRGB Value);
    void SetHSL(THSL Value);
    void SetHSLBytes(THSLBytes Value);
    void Assign(const TspPaletteColor& Source) { *this = Source; }
    TRGB RGB() const { return FRGB; }
    THSL HSL() const { return FHSL; }
    THSLBytes Bytes() const { return FBytes; }
    TColor Color() const { return RGBBytesToColor(FRGB); }

private:
    void BytesFromHSL();
    TRGB FRGB;
    THSL FHSL;
    THSLBytes FBytes;
};
