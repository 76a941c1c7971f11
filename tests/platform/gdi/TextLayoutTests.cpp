// Line breaking, prefixes, tabs, ellipses and placement of DrawText, on fixed character widths:
// every character is 10 pixels wide except "i" (4) and "W" (16); lines are 12 pixels high.
#include "platform/gdi/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace win;

namespace {

// Checks text layout as plain numbers, without a device context or a real font. The fixed measure
// built here goes into LayoutDrawText together with the text, a rectangle and format flags, and
// the tests compare the lines, positions, bounds and result that come back. Prefix stripping, tab
// stops and line width are first tested on their own. Most tests loop over a table and print the
// failing case's text, width or flags, so a new case is usually just a new row.
gdi::TextMeasure Fixed() {
    gdi::TextMeasure m;
    m.Advance = [](char32_t c) { return c == U'i' ? 4 : c == U'W' ? 16 : 10; };
    m.LineHeight = 12;
    m.TabWidth = 40;
    return m;
}

// Turns each char into one code point, so test strings must stay ASCII; a multi-byte UTF-8
// character would be split up.
std::u32string U(const char* s) {
    return std::u32string(s, s + std::char_traits<char>::length(s));
}

std::vector<std::u32string> Texts(const gdi::TextLayout& l) {
    std::vector<std::u32string> r;
    for (const auto& line : l.Lines)
        r.push_back(line.Text);
    return r;
}

} // namespace

TEST(TextLayout, PrefixMarksAndDoubledAmpersands) {
    struct Case {
        const char* In;
        const char* Out;
        // Index of the marked character in the stripped text, or -1. In "&&&x" the first pair
        // becomes a literal "&" at 0 and the third marks "x" at 1. In "&a&b" the last mark wins.
        int Underline;
    } cases[] = {
        {"&Open", "Open", 0}, {"Save &as", "Save as", 5}, {"A && B", "A & B", -1}, {"&&&x", "&x", 1},
        {"end&", "end", -1},  {"&a&b", "ab", 1},          {"none", "none", -1},    {"", "", -1},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a call that leaves it unwritten fails even where
        // -1 is right.
        int u = 99;
        EXPECT_EQ(gdi::StripPrefix(U(c.In), &u), U(c.Out)) << c.In;
        EXPECT_EQ(u, c.Underline) << c.In;
    }
}

TEST(TextLayout, TabStopsOfAllThreeKinds) {
    const int one[] = {25};
    const int several[] = {15, 50};
    struct Case {
        // The fields are stop array, count, origin and default interval. Without stops the next
        // multiple of 40 counts, strictly beyond From, so 40 gives 80. A single stop repeats:
        // origin 10 and stop 25 give 35. With several, the default interval continues after the
        // last one: 50 + 40 = 90.
        gdi::TabStops Stops;
        int From;
        int Expected;
    } cases[] = {
        {{nullptr, 0, 0, 40}, 0, 40},  {{nullptr, 0, 0, 40}, 39, 40}, {{nullptr, 0, 0, 40}, 40, 80},
        {{one, 1, 0, 40}, 30, 50},     {{one, 1, 10, 40}, 30, 35},    {{several, 2, 0, 40}, 0, 15},
        {{several, 2, 0, 40}, 15, 50}, {{several, 2, 0, 40}, 50, 90}, {{several, 2, 100, 40}, 120, 150},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Stops.Next(c.From), c.Expected) << c.From;
}

TEST(TextLayout, LineWidthExpandsTabsOnlyWhenAsked) {
    auto m = Fixed();
    // "ab" ends at 20, the tab jumps to 40 and "c" ends at 50. Unexpanded, the tab adds no width,
    // which leaves 30.
    EXPECT_EQ(gdi::LineWidth(U("ab\tc"), m, true), 50);
    EXPECT_EQ(gdi::LineWidth(U("ab\tc"), m, false), 30);
    EXPECT_EQ(gdi::LineWidth(U("iW"), m, false), 20);
}

TEST(TextLayout, WordBreakFillsLinesGreedily) {
    auto m = Fixed();
    struct Case {
        const char* Text;
        // "aa bb" is exactly 50 wide, so it fits at 50 and breaks at 49: the limit is inclusive.
        int Width;
        // "\r\n" and "\n\r" each count as one break. An empty line between two breaks is kept, but
        // a final break adds no line after it.
        std::vector<std::u32string> Lines;
    } cases[] = {
        {"aa bb cc", 50, {U"aa bb", U"cc"}},
        {"aa bb cc", 49, {U"aa", U"bb", U"cc"}},
        {"aa bb cc", 80, {U"aa bb cc"}},
        // A word wider than the rectangle stays whole on its own line.
        {"a bbbbbbb c", 30, {U"a", U"bbbbbbb", U"c"}},
        // Hard breaks of every kind, and the blanks at a break vanish.
        {"aa\r\nbb\n\rcc\rdd\nee", 100, {U"aa", U"bb", U"cc", U"dd", U"ee"}},
        {"aa    bb", 30, {U"aa", U"bb"}},
        {"x\n\ny", 100, {U"x", U"", U"y"}},
        {"x\n", 100, {U"x"}},
    };
    for (const Case& c : cases) {
        auto l = gdi::LayoutDrawText(U(c.Text), {0, 0, c.Width, 100}, DT_WORDBREAK, m);
        EXPECT_EQ(Texts(l), c.Lines) << c.Text << " in " << c.Width;
    }
}

TEST(TextLayout, SingleLineIgnoresBreaksAndPlacesTheLine) {
    auto m = Fixed();
    const RECT r{10, 20, 110, 60}; // 100 x 40
    struct Case {
        UINT Format;
        // Result runs from the top of the rectangle to the bottom of the text, not just over its
        // height. Centred vertically, Y is 20 + (40 - 12) / 2 = 34 and Result is 14 + 12 = 26; at
        // the bottom it is the full 40.
        int X, Y, Result;
    } cases[] = {
        {DT_SINGLELINE, 10, 20, 12},
        {DT_SINGLELINE | DT_CENTER, 45, 20, 12},
        {DT_SINGLELINE | DT_RIGHT, 80, 20, 12},
        {DT_SINGLELINE | DT_VCENTER, 10, 34, 26},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 80, 48, 40},
        // Vertical placement needs a single line; a multi-line text stays at the top.
        {DT_VCENTER | DT_CENTER, 45, 20, 12},
    };
    for (const Case& c : cases) {
        auto l = gdi::LayoutDrawText(U("abc"), r, c.Format, m);
        ASSERT_EQ(l.Lines.size(), 1u);
        EXPECT_EQ(l.Lines[0].X, c.X) << c.Format;
        EXPECT_EQ(l.Lines[0].Y, c.Y) << c.Format;
        EXPECT_EQ(l.Result, c.Result) << c.Format;
    }
    auto l = gdi::LayoutDrawText(U("a\r\nb"), r, DT_SINGLELINE, m);
    ASSERT_EQ(l.Lines.size(), 1u);
}

TEST(TextLayout, CalcRectMeasuresTheWidestLineAndAllLines) {
    auto m = Fixed();
    struct Case {
        const char* Text;
        UINT Format;
        RECT In;
        // Left and top stay as given, while right and bottom shrink or grow to the text. For three
        // lines with the widest at 60, right is 5 + 60 and bottom 7 + 36. Empty text still counts
        // as one line under DT_SINGLELINE, but as none without it.
        RECT Bounds;
        int Result;
    } cases[] = {
        {"abc", DT_SINGLELINE, {5, 7, 200, 300}, {5, 7, 35, 19}, 12},
        {"abc\nabcdef\nab", 0, {5, 7, 200, 300}, {5, 7, 65, 43}, 36},
        {"aa bb cc dd", DT_WORDBREAK, {0, 0, 55, 0}, {0, 0, 50, 24}, 24},
        {"&Save", 0, {0, 0, 0, 0}, {0, 0, 40, 12}, 12},
        {"&Save", DT_NOPREFIX, {0, 0, 0, 0}, {0, 0, 50, 12}, 12},
        {"", DT_SINGLELINE, {3, 4, 50, 50}, {3, 4, 3, 16}, 12},
        {"", 0, {3, 4, 50, 50}, {3, 4, 3, 4}, 0},
    };
    for (const Case& c : cases) {
        auto l = gdi::LayoutDrawText(U(c.Text), c.In, c.Format | DT_CALCRECT, m);
        EXPECT_EQ(l.Bounds, c.Bounds) << c.Text;
        EXPECT_EQ(l.Result, c.Result) << c.Text;
    }
}

TEST(TextLayout, EndEllipsisKeepsWhatFitsAndTheAccelerator) {
    auto m = Fixed();
    struct Case {
        const char* Text;
        int Width;
        // The dots take 30. At 79 four characters make 70 and a fifth would make 80, so "abcd..."
        // is the longest that fits.
        const char* Shown;
        int Underline;
    } cases[] = {
        {"abcdefgh", 80, "abcdefgh", -1}, // fits: untouched
        {"abcdefgh", 79, "abcd...", -1},
        {"abcdefgh", 60, "abc...", -1},
        {"abcdefgh", 29, "...", -1}, // nothing of the text fits
        {"&abcdefgh", 60, "abc...", 0},
        {"abcd&efgh", 60, "abc...", -1}, // the marked character was cut away
    };
    for (const Case& c : cases) {
        auto l = gdi::LayoutDrawText(U(c.Text), {0, 0, c.Width, 20}, DT_SINGLELINE | DT_END_ELLIPSIS, m);
        ASSERT_EQ(l.Lines.size(), 1u);
        EXPECT_EQ(l.Lines[0].Text, U(c.Shown)) << c.Text << " in " << c.Width;
        EXPECT_EQ(l.Lines[0].Underline, c.Underline) << c.Text << " in " << c.Width;
        // The dots are kept even when they are wider than the rectangle, hence the floor of 30.
        EXPECT_LE(l.Lines[0].Width, std::max(c.Width, 30));
    }
}

TEST(TextLayout, PathEllipsisKeepsTheLastElement) {
    auto m = Fixed();
    struct Case {
        const char* Text;
        int Width;
        // The tail "\file.txt" is 84 wide and the dots 30. At 160 that leaves 46 for the head,
        // enough for "c:\di" at 44. At 110 even dots plus tail (114) are too wide, so the tail is
        // cut as well and gets its own dots: 30 + 44 + 30 = 104.
        const char* Shown;
    } cases[] = {
        {"c:\\dir\\sub\\file.txt", 190, "c:\\dir\\sub\\file.txt"},
        {"c:\\dir\\sub\\file.txt", 160, "c:\\di...\\file.txt"},
        {"c:\\dir\\sub\\file.txt", 120, "...\\file.txt"},
        {"c:\\dir\\sub\\file.txt", 110, "...\\file..."},
        {"c:\\dir\\sub\\file.txt", 80, "...\\f..."},
        {"/home/user/a.wav", 120, "/ho.../a.wav"},
        {"noseparator", 80, "nosep..."},
    };
    for (const Case& c : cases) {
        auto l = gdi::LayoutDrawText(U(c.Text), {0, 0, c.Width, 20},
                                     DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX, m);
        EXPECT_EQ(l.Lines[0].Text, U(c.Shown)) << c.Text << " in " << c.Width;
        EXPECT_LE(l.Lines[0].Width, c.Width) << c.Text;
    }
}

TEST(TextLayout, MultiLinePlacementPerLine) {
    auto m = Fixed();
    auto l = gdi::LayoutDrawText(U("ab\nabcd"), {0, 10, 100, 100}, DT_CENTER, m);
    ASSERT_EQ(l.Lines.size(), 2u);
    // Each line is centred by its own width: (100 - 20) / 2 = 40 and (100 - 40) / 2 = 30.
    EXPECT_EQ(l.Lines[0].X, 40);
    EXPECT_EQ(l.Lines[1].X, 30);
    EXPECT_EQ(l.Lines[0].Y, 10);
    EXPECT_EQ(l.Lines[1].Y, 22);
    EXPECT_EQ(l.Result, 24);
}
