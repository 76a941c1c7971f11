#include "platform/gdi/TextShaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>

namespace gdi {

namespace {

struct Range {
    char32_t First, Last;
};
// Combining marks, the right-to-left scripts and the scripts whose letters join, reorder or stack
// (Hebrew up to Mongolian and beyond, wholesale: drawing a simple letter through the shaper only
// costs time), directional and joining controls, the presentation forms, and everything above the
// basic plane.
constexpr Range kComplexRanges[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0590, 0x1DFF},    {0x200C, 0x200F}, {0x202A, 0x202E},
    {0x2066, 0x2069}, {0x20D0, 0x20FF}, {0xA800, 0xABFF},    {0xFB1D, 0xFDFF}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFE70, 0xFEFF}, {0x10000, 0x10FFFF},
};

bool IsControl(char32_t c) {
    return c < 0x20;
}

// Scripts whose letters stand alone, one glyph each: placed like unshaped text.
bool IsPlainScript(hb_script_t s) {
    return s == HB_SCRIPT_LATIN || s == HB_SCRIPT_GREEK || s == HB_SCRIPT_CYRILLIC || s == HB_SCRIPT_COMMON ||
           s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

bool FollowsItsBase(hb_unicode_funcs_t* u, char32_t c) {
    switch (hb_unicode_general_category(u, c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

// A run of one level, one script and one face: text[Begin, End).
struct Item {
    size_t Begin, End;
    FriBidiLevel Level;
    hb_script_t Script;
    FontInstance* Face;
};

// The embedding level of every character of text[begin, end) (a piece without control characters),
// with white space at its end taken back to the paragraph's level.
std::vector<FriBidiLevel> Levels(std::u32string_view text, size_t begin, size_t end, bool rightToLeft) {
    const auto len = static_cast<FriBidiStrIndex>(end - begin);
    const auto* str = reinterpret_cast<const FriBidiChar*>(text.data() + begin);
    std::vector<FriBidiCharType> types(static_cast<size_t>(len));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(len));
    std::vector<FriBidiLevel> levels(static_cast<size_t>(len), rightToLeft ? 1 : 0);
    fribidi_get_bidi_types(str, len, types.data());
    fribidi_get_bracket_types(str, len, types.data(), brackets.data());
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0 ||
        fribidi_reorder_line(0, types.data(), len, 0, base, levels.data(), nullptr, nullptr) == 0)
        std::fill(levels.begin(), levels.end(), rightToLeft ? 1 : 0);
    return levels;
}

// Cuts text[begin, end) into items in logical order.
std::vector<Item> Itemise(FontInstance& font, std::u32string_view text, size_t begin, size_t end,
                          bool rightToLeft) {
    hb_unicode_funcs_t* u = hb_unicode_funcs_get_default();
    const std::vector<FriBidiLevel> levels = Levels(text, begin, end, rightToLeft);
    // Scripts: a common or inherited character takes the script of the letter before it, or of the
    // first letter after it at the start.
    std::vector<hb_script_t> scripts(end - begin);
    hb_script_t last = HB_SCRIPT_COMMON;
    for (size_t i = begin; i < end; ++i) {
        hb_script_t s = hb_unicode_script(u, text[i]);
        if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN) {
            if (last == HB_SCRIPT_COMMON)
                for (size_t j = begin; j < i; ++j)
                    scripts[j - begin] = s;
            last = s;
        }
        scripts[i - begin] = last;
    }
    std::vector<Item> items;
    FontInstance* fallback = font.Fallback();
    for (size_t i = begin; i < end; ++i) {
        const char32_t c = text[i];
        FontInstance* face = &font;
        if (!items.empty() && FollowsItsBase(u, c))
            face = items.back().Face;
        else if (fallback && !font.HasCharacter(c) && fallback->HasCharacter(c))
            face = fallback;
        const FriBidiLevel level = levels[i - begin];
        const hb_script_t script = scripts[i - begin];
        if (!items.empty() && items.back().Level == level && items.back().Script == script &&
            items.back().Face == face)
            items.back().End = i + 1;
        else
            items.push_back({i, i + 1, level, script, face});
    }
    return items;
}

// The items' visual order: from the highest level down to the lowest odd one, every stretch of
// items at that level or above is reversed.
std::vector<size_t> VisualOrder(const std::vector<Item>& items) {
    std::vector<size_t> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    FriBidiLevel highest = 0, lowestOdd = 127;
    for (const Item& it : items) {
        highest = std::max(highest, it.Level);
        if (it.Level % 2) lowestOdd = std::min(lowestOdd, it.Level);
    }
    for (int level = highest; level >= lowestOdd && level > 0; --level)
        for (size_t i = 0; i < order.size();) {
            if (items[order[i]].Level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < order.size() && items[order[j]].Level >= level)
                ++j;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(j));
            i = j;
        }
    return order;
}

// The glyphs of one item, left to right: shaped by its face, or its code points one by one in
// reading order when the face cannot shape.
void ShapeItem(std::u32string_view text, const Item& item, std::vector<ShapedGlyph>& out) {
    RunStyle style;
    style.RightToLeft = item.Level % 2 != 0;
    style.Script = static_cast<uint32_t>(item.Script);
    style.Plain = IsPlainScript(item.Script);
    if (item.Face->ShapeRun(text, item.Begin, item.End - item.Begin, style, out)) return;
    const size_t first = out.size();
    for (size_t i = item.Begin; i < item.End; ++i) {
        ShapedGlyph g;
        g.Image = &item.Face->GetGlyph(text[i]);
        g.Advance = item.Face->Advance(text[i]);
        g.Cluster = static_cast<uint32_t>(i);
        out.push_back(g);
    }
    if (style.RightToLeft) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// A piece of the line between control characters, laid out from its own left edge.
struct Piece {
    size_t Begin, End;
    std::vector<ShapedGlyph> Glyphs;
    std::vector<int> Pens;
    int Width = 0;
};

// Shapes text[begin, end) and places its clusters: a cluster's glyphs keep their own advances and
// the cluster then takes `extra` for each of its characters. Writes the characters' rooms and
// spans (relative to the piece) into `line`.
Piece ShapePiece(FontInstance& font, std::u32string_view text, size_t begin, size_t end, bool rightToLeft,
                 int extra, ShapedLine& line) {
    Piece p{begin, end, {}, {}, 0};
    const std::vector<Item> items = Itemise(font, text, begin, end, rightToLeft);
    int pen = 0;
    std::vector<bool> starts;
    for (size_t index : VisualOrder(items)) {
        const Item& item = items[index];
        const size_t first = p.Glyphs.size();
        ShapeItem(text, item, p.Glyphs);
        // The characters of each cluster: from its value up to the next cluster's in the item.
        starts.assign(item.End - item.Begin + 1, false);
        starts.back() = true;
        for (size_t g = first; g < p.Glyphs.size(); ++g)
            starts[p.Glyphs[g].Cluster - item.Begin] = true;
        for (size_t g = first; g < p.Glyphs.size();) {
            const uint32_t cluster = p.Glyphs[g].Cluster;
            uint32_t last = cluster + 1;
            while (!starts[last - item.Begin])
                ++last;
            const int start = pen;
            for (; g < p.Glyphs.size() && p.Glyphs[g].Cluster == cluster; ++g) {
                p.Pens.push_back(pen);
                pen += p.Glyphs[g].Advance;
            }
            pen += extra * static_cast<int>(last - cluster);
            line.Advances[cluster] = pen - start;
            for (uint32_t c = cluster; c < last; ++c) {
                line.Spans[c] = {start, pen};
                line.RightToLeft[c] = item.Level % 2 != 0;
            }
        }
    }
    p.Width = pen;
    return p;
}

} // namespace

bool IsComplexCharacter(char32_t c) {
    for (const Range& r : kComplexRanges)
        if (c >= r.First && c <= r.Last) return true;
    return false;
}

bool NeedsShaping(std::u32string_view text) {
    for (char32_t c : text)
        if (NeedsShaping(c)) return true;
    return false;
}

ShapedLine ShapeLine(FontInstance& font, std::u32string_view text, bool rightToLeft, int extra,
                     const TabStops* tabs) {
    ShapedLine line;
    line.Advances.assign(text.size(), 0);
    line.Spans.assign(text.size(), {0, 0});
    line.RightToLeft.assign(text.size(), rightToLeft); // control characters: the paragraph's
    // The pieces and control characters along the reading direction: u is the distance from the
    // line's start (its left edge, or its right edge in a right-to-left paragraph).
    std::vector<Piece> pieces;
    std::vector<int> pieceStart;
    int u = 0;
    for (size_t i = 0; i < text.size();) {
        if (IsControl(text[i])) {
            const int before = u;
            if (text[i] == U'\t')
                u = tabs ? tabs->Next(u) : u;
            else
                u += line.Advances[i] = extra;
            line.Spans[i] = {before, u};
            ++i;
            continue;
        }
        size_t j = i;
        while (j < text.size() && !IsControl(text[j]))
            ++j;
        pieces.push_back(ShapePiece(font, text, i, j, rightToLeft, extra, line));
        pieceStart.push_back(u);
        u += pieces.back().Width;
        i = j;
    }
    line.Width = u;
    // From reading-direction distances to columns from the left edge.
    auto column = [&](int from, int width) { return rightToLeft ? line.Width - from - width : from; };
    for (size_t i = 0; i < text.size(); ++i)
        if (IsControl(text[i])) {
            const int from = line.Spans[i].first, width = line.Spans[i].second - from;
            line.Spans[i] = {column(from, width), column(from, width) + width};
        }
    std::vector<size_t> order(pieces.size());
    for (size_t k = 0; k < order.size(); ++k)
        order[k] = rightToLeft ? order.size() - 1 - k : k;
    for (size_t k : order) {
        const Piece& p = pieces[k];
        const int x = column(pieceStart[k], p.Width);
        for (size_t g = 0; g < p.Glyphs.size(); ++g) {
            line.Glyphs.push_back(p.Glyphs[g]);
            line.Pens.push_back(x + p.Pens[g]);
        }
        for (size_t c = p.Begin; c < p.End; ++c) {
            line.Spans[c].first += x;
            line.Spans[c].second += x;
        }
    }
    return line;
}

} // namespace gdi
