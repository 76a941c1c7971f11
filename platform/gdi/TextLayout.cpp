/*
 * Turns a string, a rectangle and DT_* flags into positioned lines, working only on widths
 * supplied by a TextMeasure; nothing is drawn and no state outlives a call. LayoutDrawText drives
 * the work: it cuts the text into paragraphs, strips the accelerator marks, measures each
 * paragraph once, wraps it, shortens lines that are too wide, and then sets coordinates. Marks
 * must go before measuring, since character indexes for advances, spans and the underline all
 * refer to the stripped text. Every width comes from the same pen walk, in which a tab moves the
 * pen to a stop instead of adding an advance.
 */
#include "platform/gdi/TextLayout.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr std::u32string_view kEllipsis = U"...";

// Lines break at these two characters only, so a hyphen or a no-break space keeps its neighbours
// together.
bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Splits at line breaks: CR LF, LF CR, a lone CR or a lone LF each end one line. A break at the very
// end starts no further line.
std::vector<std::u32string_view> SplitParagraphs(std::u32string_view text) {
    // The pieces are views into the caller's text, which must outlive them. "a\n\nb" gives "a", ""
    // and "b", while "a\n" gives just "a".
    std::vector<std::u32string_view> out;
    size_t start = 0, i = 0;
    while (i < text.size()) {
        char32_t c = text[i];
        if (c == U'\r' || c == U'\n') {
            out.push_back(text.substr(start, i - start));
            char32_t other = c == U'\r' ? U'\n' : U'\r';
            // Only the opposite character completes a pair, so two equal breaks in a row count as
            // two line ends.
            i += (i + 1 < text.size() && text[i + 1] == other) ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // Empty input still yields one empty piece.
    if (start < text.size() || out.empty()) out.push_back(text.substr(start));
    return out;
}

// Half-open range of character indexes in the stripped paragraph, so it also selects the matching
// part of the advances.
struct Span {
    size_t Begin, End;
};

// Greedy word wrapping: a line ends after the last blank that still fits. A word wider than the
// rectangle stays whole on a line of its own.
std::vector<Span> WrapParagraph(std::u32string_view p, const std::vector<int>& advances, int maxWidth,
                                const TextMeasure& m, bool expandTabs) {
    std::vector<Span> spans;
    // The pen restarts at 0 for each wrapped line, so tab stops count from the line's own start,
    // as they do when the line is measured later.
    TabStops tabs{nullptr, 0, 0, m.TabWidth};
    size_t pos = 0;
    while (true) {
        int x = 0;
        size_t i = pos, lastBreak = 0;
        bool overflow = false;
        while (i < p.size()) {
            char32_t c = p[i];
            int next = c == U'\t' ? (expandTabs ? tabs.Next(x) : x) : x + advances[i];
            // A blank never overflows; it may run past the edge and is trimmed afterwards.
            // Requiring i > pos accepts at least one character per line, so the loop advances even
            // when maxWidth is zero or negative.
            if (next > maxWidth && i > pos && !IsBreakSpace(c)) {
                overflow = true;
                break;
            }
            x = next;
            ++i;
            if (IsBreakSpace(c)) lastBreak = i;
        }
        size_t end = p.size();
        if (overflow) {
            // With advances of 10 and maxWidth 30, "ab cd" overflows at 'c' with lastBreak 3. The
            // first span becomes {0, 2} after trimming and the next line starts at 3.
            if (lastBreak > pos) {
                end = lastBreak;
            } else {
                // No blank was seen on this line, so the overlong word is taken up to its end
                // rather than cut at the edge.
                end = i;
                while (end < p.size() && !IsBreakSpace(p[end]))
                    ++end;
            }
        }
        size_t trimmed = end;
        while (trimmed > pos && IsBreakSpace(p[trimmed - 1]))
            --trimmed;
        spans.push_back({pos, trimmed});
        pos = end;
        // Blanks around a break belong to neither line, and a paragraph that ends in blanks gets
        // no extra empty line.
        while (pos < p.size() && IsBreakSpace(p[pos]))
            ++pos;
        if (pos >= p.size()) break;
    }
    return spans;
}

} // namespace

// The result is strictly greater than x, so a pen already on a stop moves to the following one.
// With a single position of 40 and Origin 10, x = 49 gives 50 and x = 50 gives 90. The exception
// is an interval of 0, which returns x unchanged.
int TabStops::Next(int x) const {
    const int rel = x - Origin;
    if (Count > 1) {
        // Returns the first match in array order, so the positions are expected to ascend.
        for (int i = 0; i < Count; ++i) {
            int stop = std::abs(Positions[i]);
            if (stop > rel) return Origin + stop;
        }
    }
    int interval = Count == 1 ? std::abs(Positions[0]) : DefaultInterval;
    if (interval <= 0) return x;
    int base = 0;
    if (Count > 1) base = std::abs(Positions[Count - 1]);
    // Reached only with at most one position, when the pen is left of Origin: Origin itself is
    // then the next stop. It also keeps the division below from rounding a negative distance
    // towards zero.
    if (rel < base) return Origin + base;
    return Origin + base + ((rel - base) / interval + 1) * interval;
}

void CharacterAdvances(std::u32string_view text, const TextMeasure& m, std::vector<int>& advances) {
    // The callback must leave one entry per character, because the wrapping and placing loops
    // index the result without a check.
    if (m.Advances) {
        m.Advances(text, advances);
        return;
    }
    advances.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        advances[i] = text[i] == U'\t' ? 0 : m.Advance(text[i]);
}

namespace {
// The pen positions of a line whose character i takes advanceOf(i).
template <class AdvanceOf>
int Place(std::u32string_view text, AdvanceOf advanceOf, const TabStops* tabs, int start,
          std::vector<int>* positions) {
    int x = start;
    if (positions) positions->resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Recorded before the advance is added, so a tab's position is where its gap begins.
        if (positions) (*positions)[i] = x;
        if (text[i] == U'\t')
            x = tabs ? tabs->Next(x) : x;
        else
            x += advanceOf(i);
    }
    return x;
}
} // namespace

int PlaceCharacters(std::u32string_view text, const int* advances, const TabStops* tabs, int start,
                    std::vector<int>* positions) {
    return Place(
        text, [advances](size_t i) { return advances[i]; }, tabs, start, positions);
}

int PlaceCharacters(std::u32string_view text, const TextMeasure& m, const TabStops* tabs, int start,
                    std::vector<int>* positions) {
    // Per-character advances are asked for during the walk, without a buffer; shaped text has to
    // be measured as a whole line first, because a character's room depends on its neighbours.
    if (!m.Advances)
        return Place(
            text, [&](size_t i) { return m.Advance(text[i]); }, tabs, start, positions);
    std::vector<int> advances;
    m.Advances(text, advances);
    return PlaceCharacters(text, advances.data(), tabs, start, positions);
}

int LineWidth(std::u32string_view text, const TextMeasure& m, bool expandTabs) {
    TabStops tabs{nullptr, 0, 0, m.TabWidth};
    return PlaceCharacters(text, m, expandTabs ? &tabs : nullptr, 0, nullptr);
}

// "&File" gives "File" with mark 0, "A&&B" gives "A&B" with mark -1, and "&a&b" gives "ab" with
// mark 1. The mark is an index into the output, hence taken from out.size() before the character
// is appended.
std::u32string StripPrefix(std::u32string_view text, int* underline) {
    std::u32string out;
    out.reserve(text.size());
    int mark = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != U'&') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) break; // a final lone mark shows nothing
        ++i;
        if (text[i] != U'&') mark = static_cast<int>(out.size());
        out += text[i];
    }
    if (underline) *underline = mark;
    return out;
}

std::u32string Ellipsize(std::u32string_view text, int maxWidth, bool pathStyle, const TextMeasure& m,
                         bool expandTabs, int* underline) {
    int mark = underline ? *underline : -1;
    // Each candidate is measured afresh, dots included, since shaped advances can change when the
    // text is cut.
    auto fits = [&](std::u32string_view s) { return LineWidth(s, m, expandTabs) <= maxWidth; };
    auto endStyle = [&](std::u32string_view s, int& u) {
        // The longest head that still leaves room for the dots.
        size_t keep = s.size();
        std::u32string candidate;
        while (true) {
            candidate.assign(s.substr(0, keep));
            candidate += kEllipsis;
            // Stopping at keep 0 returns the bare dots even if they are too wide. With advances of
            // 10 and maxWidth 50, "abcdef" shrinks to "ab...".
            if (keep == 0 || fits(candidate)) break;
            --keep;
        }
        // The marked character was cut away; without this the underline would land on a dot.
        if (u >= static_cast<int>(keep)) u = -1;
        return candidate;
    };
    std::u32string result;
    if (fits(text)) {
        result.assign(text);
    } else if (pathStyle) {
        size_t sep = text.find_last_of(U"\\/");
        // With no separator, or only a leading one, there is no head to drop, so the line is
        // shortened at its end.
        if (sep == std::u32string_view::npos || sep == 0) {
            result = endStyle(text, mark);
        } else {
            std::u32string_view tail = text.substr(sep);
            bool done = false;
            // The tail keeps its separator while the head shrinks. With advances of 10 and
            // maxWidth 140, "C:\dir\file.txt" becomes "C:...\file.txt" at head 2.
            for (size_t head = sep; !done; --head) {
                std::u32string candidate(text.substr(0, head));
                candidate += kEllipsis;
                candidate += tail;
                if (fits(candidate)) {
                    // A mark in the tail moves with it: in that example 'f' goes from 7 to 7 - 6 +
                    // 2 + 3 = 6. A mark in the dropped middle is lost.
                    if (mark >= static_cast<int>(sep))
                        mark = mark - static_cast<int>(sep) + static_cast<int>(head + kEllipsis.size());
                    else if (mark >= static_cast<int>(head))
                        mark = -1;
                    result = std::move(candidate);
                    done = true;
                }
                // Leaves before the unsigned head would wrap around below zero.
                if (head == 0) break;
            }
            if (!done) {
                // Not even the last element fits: shorten "...\element" at its end.
                std::u32string shortTail(kEllipsis);
                shortTail += tail;
                int u = mark >= static_cast<int>(sep)
                            ? mark - static_cast<int>(sep) + static_cast<int>(kEllipsis.size())
                            : -1;
                result = endStyle(shortTail, u);
                mark = u;
            }
        }
    } else {
        result = endStyle(text, mark);
    }
    if (underline) *underline = mark;
    return result;
}

TextLayout LayoutDrawText(std::u32string_view text, const win::RECT& rect, win::UINT format,
                          const TextMeasure& m) {
    using namespace win;
    TextLayout out;
    const bool single = format & DT_SINGLELINE;
    const bool expandTabs = format & DT_EXPANDTABS;
    const bool prefix = !(format & DT_NOPREFIX);
    const bool ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    const int maxWidth = rect.right - rect.left;
    const TabStops tabs{nullptr, 0, 0, m.TabWidth};
    std::vector<int> advances;

    std::vector<std::u32string_view> paragraphs;
    if (!text.empty()) {
        // In single-line mode line breaks are not split out and stay in the text as ordinary
        // characters.
        if (single)
            paragraphs.push_back(text);
        else
            paragraphs = SplitParagraphs(text);
    }
    for (std::u32string_view para : paragraphs) {
        int mark = -1;
        std::u32string shown = prefix ? StripPrefix(para, &mark) : std::u32string(para);
        // Measured once: the lines are pieces of the paragraph, broken only at blanks, where no
        // letter joins its neighbour.
        CharacterAdvances(shown, m, advances);
        std::vector<Span> spans;
        if ((format & DT_WORDBREAK) && !single)
            spans = WrapParagraph(shown, advances, maxWidth, m, expandTabs);
        else
            spans.push_back({0, shown.size()});
        for (const Span& s : spans) {
            TextLine line;
            line.Text = shown.substr(s.Begin, s.End - s.Begin);
            // Turns the paragraph index into a line index. In "ab &cd" wrapped after "ab", mark 3
            // becomes 0 on the second line and -1 on the first.
            int rel = mark - static_cast<int>(s.Begin);
            line.Underline = (mark >= 0 && rel >= 0 && rel < static_cast<int>(line.Text.size())) ? rel : -1;
            line.Width = PlaceCharacters(line.Text, advances.data() + s.Begin, expandTabs ? &tabs : nullptr,
                                         0, nullptr);
            if (ellipsis && line.Width > maxWidth) {
                line.Text =
                    Ellipsize(line.Text, maxWidth, format & DT_PATH_ELLIPSIS, m, expandTabs, &line.Underline);
                // The paragraph's advances no longer match the shortened text, so the width is
                // measured again.
                line.Width = LineWidth(line.Text, m, expandTabs);
            }
            out.Lines.push_back(std::move(line));
        }
    }

    const int lh = m.LineHeight;
    const int total = out.Lines.empty() ? (single ? lh : 0) : lh * static_cast<int>(out.Lines.size());
    int y = rect.top;
    // Vertical alignment applies to a single line only. A line taller than the rectangle can start
    // above its top.
    if (single) {
        if (format & DT_VCENTER)
            y = rect.top + (rect.bottom - rect.top - lh) / 2;
        else if (format & DT_BOTTOM)
            y = rect.bottom - lh;
    }
    int maxLine = 0;
    for (TextLine& line : out.Lines) {
        maxLine = std::max(maxLine, line.Width);
        if (format & DT_CENTER)
            line.X = (rect.left + rect.right - line.Width) / 2;
        else if (format & DT_RIGHT)
            line.X = rect.right - line.Width;
        else
            line.X = rect.left;
        line.Y = y;
        y += lh;
    }
    // The bounds start at the rectangle's top left whatever the alignment; only the extent comes
    // from the text.
    out.Bounds = {rect.left, rect.top, rect.left + maxLine, rect.top + total};
    out.Result = total;
    // With top 10, bottom 50, line height 20 and DT_VCENTER, the line starts at 20 and the result
    // is 20 - 10 + 20 = 30.
    if (single && (format & (DT_VCENTER | DT_BOTTOM))) {
        int firstTop = out.Lines.empty() ? rect.top : out.Lines.front().Y;
        out.Result = firstTop - rect.top + lh;
    }
    return out;
}

} // namespace gdi
