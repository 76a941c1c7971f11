#pragma once
// The check box's and radio button's 13 x 13 glyphs as maps of key letters, and the colours the keys
// take for each look of the control.

#include "platform/gdi/Graphics.h"

#include <array>

enum TRzGlyphLook { glNormal, glHover, glPressed, glDisabled };

using TRzGlyphMap = std::array<const char*, 13>;

extern const TRzGlyphMap CheckBoxUncheckedMap;
extern const TRzGlyphMap CheckBoxCheckedMap;
extern const TRzGlyphMap CheckBoxGrayedMap;
extern const TRzGlyphMap RadioButtonUncheckedMap;
extern const TRzGlyphMap RadioButtonCheckedMap;

// The pixels of the radio button's map that show the background: this colour, which the glyph
// composition replaces.
constexpr TColor kGlyphTransparentKey = static_cast<TColor>(0x008080); // RGB(128, 128, 0)
// Corner pixels of the round glyph: blended with the background when composed.
constexpr TColor kGlyphCornerKey = static_cast<TColor>(0x008000); // RGB(0, 128, 0)

// What the key colours derive from. Colours are resolved RGB values; Tick is the highlight colour as
// the control's CheckColor gives it, Ring the frame colour likewise.
struct TRzGlyphColors {
    TColor Frame;
    TColor Ring;
    TColor Highlight;
    TColor Tick;
    TColor Disabled;
    TColor HoverInner;
    TColor HoverOuter;
    // False on a screen with a palette: hover and pressed look as normal, and the radio button's
    // blends become plain colours.
    bool FullColor;
};

TColor CheckBoxKeyColor(char Key, TRzGlyphLook Look, const TRzGlyphColors& C);
TColor RadioButtonKeyColor(char Key, TRzGlyphLook Look, const TRzGlyphColors& C);

// Paints Map onto Glyph (sized 13 x 13) through the key colour function.
void PaintGlyphMap(TBitmap* Glyph, const TRzGlyphMap& Map,
                   TColor (*KeyColor)(char, TRzGlyphLook, const TRzGlyphColors&), TRzGlyphLook Look,
                   const TRzGlyphColors& C);
