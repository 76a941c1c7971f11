/*
 * Derives related colours by way of hue, saturation and luminance: ColorToHSL takes a colour
 * apart, the caller shifts a part, and HSLtoColor puts it together again. Shades and complements
 * follow this path, while blending mixes the red, green and blue channels directly. The round trip
 * is not exact, because the parts are rounded to whole steps and the hue is scaled by 240 one way
 * but divided by 239 on the way back. The functions share no state.
 */
#include "rz/base/RzColors.h"

#include "platform/gdi/DC.h"
#include "platform/win/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rounding follows the floating-point unit's default: halves go to the even neighbour.
int RoundEven(double Value) {
    return static_cast<int>(std::nearbyint(Value));
}

std::uint8_t ToByte(double Component) {
    return static_cast<std::uint8_t>(std::clamp(RoundEven(Component * 255.0), 0, 255));
}

// The back conversion divides the hue by 239, so that hue 239 lands on the start of a seventh
// sextant, which is drawn as the first.
constexpr double kHueDivisor = 239.0;
constexpr int kHueTooClose = 20;
constexpr int kLuminanceTooClose = 60;
constexpr int kLighterLimit = 255;
constexpr int kComplementShift = 120;
constexpr int kMoreThan256Colors = -1;

} // namespace

void ColorToHSL(TColor Color, std::uint8_t& H, std::uint8_t& S, std::uint8_t& L) {
    const auto rgb = static_cast<win::COLORREF>(ColorToRGB(Color));
    const double r = win::GetRValue(rgb) / 255.0;
    const double g = win::GetGValue(rgb) / 255.0;
    const double b = win::GetBValue(rgb) / 255.0;
    double max = std::max(r, g);
    if (b > max) max = b;
    double min = std::min(r, g);
    if (b < min) min = b;
    const double l = (max + min) / 2;
    double h = 0;
    double s = 0;
    // Greys keep hue and saturation 0. For other colours neither divisor can be 0: max + min is
    // positive, and 2 - max - min would need both to be 1.
    if (max != min) {
        const double d = max - min;
        s = l < 0.5 ? d / (max + min) : d / (2 - max - min);
        // The strongest channel sets a base of 0, 2 or 4 sixths of the circle, and the other two
        // shift it by up to one sixth either way. Pure green gives 2 / 6, stored as hue 80; a red
        // with more blue than green comes out negative and is wrapped below.
        if (r == max)
            h = (g - b) / d;
        else if (g == max)
            h = 2 + (b - r) / d;
        else
            h = 4 + (r - g) / d;
        h /= 6;
        if (h < 0) h += 1;
    }
    H = static_cast<std::uint8_t>(RoundEven(h * kRzHSLMax));
    S = static_cast<std::uint8_t>(RoundEven(s * kRzHSLMax));
    L = static_cast<std::uint8_t>(RoundEven(l * kRzHSLMax));
}

std::uint8_t ColorHue(TColor Color) {
    std::uint8_t h, s, l;
    ColorToHSL(Color, h, s, l);
    return h;
}

std::uint8_t ColorSaturation(TColor Color) {
    std::uint8_t h, s, l;
    ColorToHSL(Color, h, s, l);
    return s;
}

std::uint8_t ColorLuminance(TColor Color) {
    std::uint8_t h, s, l;
    ColorToHSL(Color, h, s, l);
    return l;
}

TColor HSLtoColor(std::uint8_t H, std::uint8_t S, std::uint8_t L) {
    double hh = H / kHueDivisor;
    const double ss = S / double(kRzHSLMax);
    const double ll = L / double(kRzHSLMax);
    const double v = ll < 0.5 ? ll * (1 + ss) : ll + ss - ll * ss;
    // Luminance 0 ends here, before v becomes a divisor.
    if (v <= 0) return clBlack;
    const double m = 2 * ll - v;
    const double sv = (v - m) / v;
    hh *= 6;
    // Hue 80 gives 80 / 239 * 6 = 2.008, sextant 2 with fraction 0.008, so pure green comes back
    // as (0, 255, 2).
    const int sextant = static_cast<int>(hh);
    const double fraction = hh - sextant;
    const double vsf = v * sv * fraction;
    const double mid1 = m + vsf;
    const double mid2 = v - vsf;
    double r, g, b;
    switch (sextant) {
    case 1:
        r = mid2, g = v, b = m;
        break;
    case 2:
        r = m, g = v, b = mid1;
        break;
    case 3:
        r = m, g = mid2, b = v;
        break;
    case 4:
        r = mid1, g = m, b = v;
        break;
    case 5:
        r = v, g = m, b = mid2;
        break;
    default:
        r = v, g = mid1, b = m;
        break; // 0, and 6 for hue 239 and above
    }
    return static_cast<TColor>(
        win::RGB(ToByte(std::min(r, 1.0)), ToByte(std::min(g, 1.0)), ToByte(std::min(b, 1.0))));
}

TColor DarkerColor(TColor Color, std::uint8_t Amount) {
    std::uint8_t h, s, l;
    ColorToHSL(Color, h, s, l);
    // The subtraction is done in int, so it can go below 0 and be stopped there instead of
    // wrapping to a bright value.
    return HSLtoColor(h, s, static_cast<std::uint8_t>(std::max(l - Amount, 0)));
}

TColor LighterColor(TColor Color, std::uint8_t Amount) {
    std::uint8_t h, s, l;
    ColorToHSL(Color, h, s, l);
    return HSLtoColor(h, s, static_cast<std::uint8_t>(std::min(l + Amount, kLighterLimit)));
}

TColor AdjustColor(TColor Color, int Adjustment) {
    // An adjustment of -300 darkens by 44, and -256 by 0, which still resolves the colour and
    // takes it through the HSL round trip.
    if (Adjustment < 0) return DarkerColor(Color, static_cast<std::uint8_t>(-Adjustment & 0xFF));
    if (Adjustment > 0) return LighterColor(Color, static_cast<std::uint8_t>(Adjustment & 0xFF));
    return Color;
}

TColor BlendColors(TColor First, TColor Second, std::uint8_t WeightOfFirst) {
    const auto a = static_cast<win::COLORREF>(ColorToRGB(First));
    const auto b = static_cast<win::COLORREF>(ColorToRGB(Second));
    const float f = WeightOfFirst / 255.0f;
    const auto mix = [f](int x, int y) {
        return static_cast<win::BYTE>(std::clamp(RoundEven(x * double(f) + (1 - double(f)) * y), 0, 255));
    };
    return static_cast<TColor>(win::RGB(mix(win::GetRValue(a), win::GetRValue(b)),
                                        mix(win::GetGValue(a), win::GetGValue(b)),
                                        mix(win::GetBValue(a), win::GetBValue(b))));
}

bool ColorsTooClose(TColor A, TColor B) {
    std::uint8_t ha, sa, la, hb, sb, lb;
    ColorToHSL(A, ha, sa, la);
    ColorToHSL(B, hb, sb, lb);
    // Both limits are exclusive: a hue difference of 19 is close, 20 is not. Greys enter with hue
    // 0, the same as red.
    return std::abs(ha - hb) < kHueTooClose && std::abs(la - lb) < kLuminanceTooClose;
}

TColor ComplementaryColor(TColor Color, std::uint8_t Luminance) {
    const int hue = ColorHue(Color);
    // Half the circle away without leaving 0..239: hue 30 becomes 150, and 200 becomes 80.
    const int opposite = hue < kComplementShift ? hue + kComplementShift : hue - kComplementShift;
    return HSLtoColor(static_cast<std::uint8_t>(opposite), kRzHSLMax, Luminance);
}

TColor ComplementaryColor(TColor Color) {
    return ComplementaryColor(Color, ColorLuminance(Color));
}

bool FullColorSupport() {
    win::HDC dc = win::GetDC(nullptr);
    // The device reports -1 when it has more than 8 bits per pixel.
    const int colors = win::GetDeviceCaps(dc, win::NUMCOLORS);
    win::ReleaseDC(nullptr, dc);
    return colors == kMoreThan256Colors;
}
