// The lines of an edit in their reading order: a line of a right-to-left edit, or one holding
// right-to-left or joining letters, is laid out as the text engine draws it. Its characters stand
// where the reading order puts them, and a caret position lies at the leading edge of the character
// that follows it (the right edge of a character read right to left).
#pragma once

#include "platform/gdi/TextShaping.h"

#include <string>
#include <utility>
#include <vector>

namespace win {

struct ReadingLine {
    std::vector<int> Offsets; // the byte offset of each character, then the line's end
    gdi::ShapedLine Shape;    // the characters drawn from the line's left edge
    int Width() const { return Shape.Width; }
    // The column of a caret at byte offset Pos of the line.
    int CaretColumn(int Pos) const;
    // The byte offset a click at column X puts the caret at: before or after the character there,
    // by the half it falls in and the way the character reads.
    int PositionAt(int X) const;
    // The columns the characters in bytes [A, B) cover, neighbours merged, left to right.
    std::vector<std::pair<int, int>> Columns(int A, int B) const;
};

// Whether bytes [A, B) of Text are laid out in their reading order.
bool NeedsReadingOrder(const std::string& Text, int A, int B, bool RightToLeft);
// Lays bytes [A, B) of Text out as TextOut draws them on the measuring DC, a tab as a blank.
ReadingLine LayOutReadingLine(HDC Measure, const std::string& Text, int A, int B, bool RightToLeft);

} // namespace win
