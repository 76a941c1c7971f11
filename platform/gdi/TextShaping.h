// Text in its reading order: the Unicode bidirectional algorithm (FriBidi) gives every character
// its embedding level, the line is cut into runs of one level, one script and one face, the runs are
// put in visual order, and each run is shaped (HarfBuzz), so that letters join and marks sit on
// their bases.
#pragma once

#include "platform/gdi/FontEngine.h"
#include "platform/gdi/TextLayout.h"

#include <string_view>
#include <utility>
#include <vector>

namespace gdi {

// Whether a line must go through the reading-order algorithm and shaping: it holds a right-to-left
// character, a directional control, a combining mark or a letter of a script whose letters change
// with their neighbours. Any other text in a left-to-right paragraph is drawn code point by code
// point, which gives the same picture.
bool NeedsShaping(std::u32string_view text);
// The same for one character: none below the first combining mark does.
constexpr char32_t kFirstComplexCharacter = 0x0300;
bool IsComplexCharacter(char32_t c);
inline bool NeedsShaping(char32_t c) {
    return c >= kFirstComplexCharacter && IsComplexCharacter(c);
}

struct ShapedLine {
    std::vector<ShapedGlyph> Glyphs; // left to right
    std::vector<int> Pens;           // the pen position of each glyph, from the line's left edge
    // The room of each character, in logical order: a cluster's room goes to its first character;
    // a tab's is 0 (its jump is the layout's).
    std::vector<int> Advances;
    // The columns [first, second) of the cluster each character belongs to, and whether it is read
    // right to left (where a caret before it stands: at its right edge, or at its left).
    std::vector<std::pair<int, int>> Spans;
    std::vector<bool> RightToLeft;
    int Width = 0;
};

// Lays a line out in its reading order in a paragraph that runs right to left when rightToLeft.
// Tabs jump to the next stop of `tabs` (counted along the reading direction from the line's start)
// and take no room without them; other control characters only take `extra`, the pixels added to
// every character.
ShapedLine ShapeLine(FontInstance& font, std::u32string_view text, bool rightToLeft, int extra,
                     const TabStops* tabs);
// The line as TextOut draws it on the DC (ETO_RTLREADING for rightToLeft), tabs taking no room.
ShapedLine ShapeLine(win::HDC dc, std::u32string_view text, bool rightToLeft);

} // namespace gdi
