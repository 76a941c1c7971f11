// Text layout as pure functions on character widths: accelerator prefixes, tab stops, line breaking,
// ellipses and the placement of lines in a rectangle. The text output functions feed real glyph
// advances in; the tests feed fixed widths.
#pragma once

#include "platform/gdi/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

struct TextMeasure {
    std::function<int(char32_t)> Advance; // pen advance of one character, tabs excluded
    int LineHeight = 0;
    int TabWidth = 0; // distance between the stops of expanded tabs (0: tabs take no room)
    // For text that is shaped: the room every character of a line takes in its context (a cluster's
    // room goes to its first character), tabs excluded. Empty: Advance of each character.
    std::function<void(std::u32string_view line, std::vector<int>& advances)> Advances;
};

// The room of every character of a line (tabs included as their own advance, which is 0 unless the
// measure says otherwise).
void CharacterAdvances(std::u32string_view text, const TextMeasure& m, std::vector<int>& advances);

// Tab stops as TabbedTextOut takes them: no positions = every DefaultInterval pixels; one position
// = that interval; several = those positions (and DefaultInterval steps after the last one).
// Positions count from Origin (a pen position).
struct TabStops {
    const int* Positions = nullptr;
    int Count = 0;
    int Origin = 0;
    int DefaultInterval = 0;
    // The first stop strictly right of pen position x.
    int Next(int x) const;
};

// Pen positions of every character of a line that starts at pen position `start`, and the pen
// position after the last one (returned). Tabs jump to the next stop when `tabs` is given and take
// no room otherwise. `positions` may be null.
int PlaceCharacters(std::u32string_view text, const TextMeasure& m, const TabStops* tabs, int start,
                    std::vector<int>* positions);
// The same with the characters' room given.
int PlaceCharacters(std::u32string_view text, const std::vector<int>& advances, const TabStops* tabs,
                    int start, std::vector<int>* positions);
// The width of a line laid out from pen position 0 with the measure's own tab interval.
int LineWidth(std::u32string_view text, const TextMeasure& m, bool expandTabs);

// Removes the accelerator marks: "&x" shows x and marks it, "&&" shows one "&", a final lone "&"
// disappears. `underline` gets the index of the marked character in the result (the last one when
// there are several), or -1.
std::u32string StripPrefix(std::u32string_view text, int* underline);

struct TextLine {
    std::u32string Text;
    int Underline = -1; // index of the accelerator character in Text, or -1
    int Width = 0;
    int X = 0; // left of the line's first cell
    int Y = 0; // top of the line's cell
};

struct TextLayout {
    std::vector<TextLine> Lines;
    win::RECT Bounds; // the rectangle DT_CALCRECT reports
    int Result = 0;   // what DrawText returns
};

// Lays text out in `rect` as DrawText does with `format` (DT_* flags).
TextLayout LayoutDrawText(std::u32string_view text, const win::RECT& rect, win::UINT format,
                          const TextMeasure& m);

// Shortens a line to fit maxWidth with "..." at its end, or with "..." before its last path element
// (pathStyle). Keeps `underline` pointing at the same character, or -1 when it was cut away.
std::u32string Ellipsize(std::u32string_view text, int maxWidth, bool pathStyle, const TextMeasure& m,
                         bool expandTabs, int* underline);

} // namespace gdi
