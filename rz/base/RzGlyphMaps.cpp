/*
 * Holds the letter maps of the check box and radio button glyphs and turns them into pixels.
 * PaintGlyphMap walks a map, asks a key colour function for the colour of each letter under the
 * current look, and writes it to the glyph's canvas. Both key colour functions draw on
 * TRzGlyphColors and on the system colours clWindow and clBtnShadow, which are resolved on each
 * call. Letters such as 's' and 'b' mean different things in the two controls, so a map must go
 * with the key colour function of its own control.
 */
#include "rz/base/RzGlyphMaps.h"

#include "rz/base/RzColors.h"

// s frame, f inner band, r outer band, W face, b tick.
const TRzGlyphMap CheckBoxUncheckedMap = {"sssssssssssss", "sfffffffffffs", "sffffffffffrs", "sffWWWWWWWrrs",
                                          "sffWWWWWWWrrs", "sffWWWWWWWrrs", "sffWWWWWWWrrs", "sffWWWWWWWrrs",
                                          "sffWWWWWWWrrs", "sffWWWWWWWrrs", "sffrrrrrrrrrs", "sfrrrrrrrrrrs",
                                          "sssssssssssss"};
// The tick is three pixels high in each of the seven face columns: counting from 0, it falls from
// rows 5 to 7 in column 3 to rows 7 to 9 in column 5, then climbs to rows 3 to 5 in column 9.
const TRzGlyphMap CheckBoxCheckedMap = {"sssssssssssss", "sfffffffffffs", "sffffffffffrs", "sffWWWWWWbrrs",
                                        "sffWWWWWbbrrs", "sffbWWWbbbrrs", "sffbbWbbbWrrs", "sffbbbbbWWrrs",
                                        "sffWbbbWWWrrs", "sffWWbWWWWrrs", "sffrrrrrrrrrs", "sfrrrrrrrrrrs",
                                        "sssssssssssss"};
const TRzGlyphMap CheckBoxGrayedMap = {"sssssssssssss", "sfffffffffffs", "sffffffffffrs", "sffbbbbbbbrrs",
                                       "sffbbbbbbbrrs", "sffbbbbbbbrrs", "sffbbbbbbbrrs", "sffbbbbbbbrrs",
                                       "sffbbbbbbbrrs", "sffbbbbbbbrrs", "sffrrrrrrrrrs", "sfrrrrrrrrrrs",
                                       "sssssssssssss"};

// K ring, g light ring, s/p ring blends (outer/inner side), m/l soft edges, r/f band, y band mix,
// W face, n dot core, b dot edge, a corner, '.' background.
const TRzGlyphMap RadioButtonUncheckedMap = {
    "....agKga....", "..aKslflsKa..", ".aglffffflga.", ".KlffyWyffmK.", "asffWWWWWrrpa",
    "glfyWWWWWyrmg", "KffWWWWWWWrrK", "glfyWWWWWyrmg", "asffWWWWWrrpa", ".KlfryWyrrmK.",
    ".agmrrrrrmga.", "..aKpmrmpKa..", "....agKga...."};
// Differs from the unchecked map in rows 4 to 8 alone, where the dot takes the middle 5 x 5 pixels
// less their corners. A change to the ring or the band has to be made in both maps.
const TRzGlyphMap RadioButtonCheckedMap = {"....agKga....", "..aKslflsKa..", ".aglffffflga.", ".KlffyWyffmK.",
                                           "asffWbnbWrrpa", "glfybnnnbyrmg", "KffWnnnnnWrrK", "glfybnnnbyrmg",
                                           "asffWbnbWrrpa", ".KlfryWyrrmK.", ".agmrrrrrmga.", "..aKpmrmpKa..",
                                           "....agKga...."};

namespace {
constexpr std::uint8_t kPressedDarken = 20;
constexpr std::uint8_t kRingBlend = 128;
constexpr std::uint8_t kSoftBlend = 80;
constexpr std::uint8_t kDotBlend = 153;
constexpr std::uint8_t kDisabledDotBlend = 128;
constexpr std::uint8_t kLightRing = 10;

// The look a screen with a palette shows: hover and pressed fall back to normal.
TRzGlyphLook Shown(TRzGlyphLook Look, bool FullColor) {
    return FullColor || Look == glDisabled ? Look : glNormal;
}

// The face behind the glyph's inner parts for the look.
TColor Face(TRzGlyphLook Look, const TRzGlyphColors& C) {
    const TColor Window = ColorToRGB(clWindow);
    if (Look == glDisabled) return C.Disabled;
    if (Look == glPressed) return DarkerColor(Window, kPressedDarken);
    return Window;
}
} // namespace

TColor CheckBoxKeyColor(char Key, TRzGlyphLook Look, const TRzGlyphColors& C) {
    // Look is replaced before Face sees it, so that a pressed box on a palette screen keeps the
    // plain window face instead of the darkened one.
    Look = Shown(Look, C.FullColor);
    const TColor F = Face(Look, C);
    switch (Key) {
    case 's':
        return C.Frame;
    case 'f':
        return Look == glHover ? C.HoverInner : F;
    case 'r':
        return Look == glHover ? C.HoverOuter : F;
    case 'b':
        return Look == glDisabled ? ColorToRGB(clBtnShadow) : C.Tick;
    default:
        return F;
    }
}

TColor RadioButtonKeyColor(char Key, TRzGlyphLook Look, const TRzGlyphColors& C) {
    const TColor Window = ColorToRGB(clWindow);
    // A palette screen's enabled glyph: ring, corners and dot in plain colours, the rest window.
    if (!C.FullColor && Look != glDisabled) {
        switch (Key) {
        case '.':
            return kGlyphTransparentKey;
        case 'K':
        case 'g':
        case 'a':
            return C.Ring;
        case 'n':
        case 'b':
            return C.Tick;
        default:
            return Window;
        }
    }
    // From here on the look is either a full colour one or disabled, so hover implies FullColor,
    // and the FullColor tests below matter for the disabled palette glyph alone.
    const TColor F = Face(Look, C);
    const TColor Outer = Look == glHover ? C.HoverOuter : F;
    const TColor Inner = Look == glHover ? C.HoverInner : F;
    switch (Key) {
    case '.':
        return kGlyphTransparentKey;
    case 'K':
        return C.Ring;
    case 'g':
        return C.FullColor ? LighterColor(C.Frame, kLightRing) : C.Ring;
    case 'a':
        return C.FullColor ? kGlyphCornerKey : C.Ring;
    case 's':
        return BlendColors(C.Frame, Outer, kRingBlend);
    case 'p':
        return BlendColors(C.Frame, Inner, kRingBlend);
    case 'm':
        return BlendColors(C.Frame, Outer, kSoftBlend);
    case 'l':
        return BlendColors(C.Frame, Inner, kSoftBlend);
    case 'r':
        return Outer;
    case 'f':
        return Inner;
    case 'y':
        return Look == glHover ? BlendColors(C.HoverInner, Window, kRingBlend) : F;
    case 'n':
        return Look == glDisabled ? ColorToRGB(clBtnShadow) : C.Tick;
    case 'b':
        if (Look == glDisabled) return BlendColors(C.Highlight, F, kDisabledDotBlend);
        return BlendColors(C.Highlight, Look == glPressed ? F : Window, kDotBlend);
    default:
        return F;
    }
}

void PaintGlyphMap(TBitmap* Glyph, const TRzGlyphMap& Map,
                   TColor (*KeyColor)(char, TRzGlyphLook, const TRzGlyphColors&), TRzGlyphLook Look,
                   const TRzGlyphColors& C) {
    // Rows are bounded by the map's size but columns by each string's closing zero, so a longer
    // string would run past the glyph's width. The transparent and corner keys are written as
    // ordinary pixels here.
    for (int Y = 0; Y < static_cast<int>(Map.size()); ++Y)
        for (int X = 0; Map[Y][X]; ++X)
            Glyph->Canvas()->SetPixels(X, Y, KeyColor(Map[Y][X], Look, C));
}
