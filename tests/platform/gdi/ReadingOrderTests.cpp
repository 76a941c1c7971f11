// Text in its reading order: glyphs placed in the visual order the bidirectional algorithm gives,
// the paragraph direction of DT_RTLREADING, Arabic letters joined as in their contextual forms,
// and measuring (DT_CALCRECT, word breaks, ellipses, accelerators) that agrees with the drawing.
#include "TextTestSurface.h"

#include "platform/core/Utf8.h"
#include "platform/gdi/TextShaping.h"

#include <fribidi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace {

using namespace win;
using gdi::Pixel;
using texttest::IsShifted;
using texttest::TestSurface;

constexpr int W = 200, H = 40;

std::vector<Pixel> Drawn(TestSurface& s, const std::string& text, RECT r, UINT format) {
    s.Clear();
    DrawText(s.dc(), text.c_str(), -1, &r, format);
    return s.Snapshot();
}

// FriBidi's visual order of a line: the logical index of each character from left to right.
std::vector<int> FriBidiVisualOrder(const std::u32string& text, bool rightToLeft) {
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    std::vector<FriBidiChar> visual(text.size());
    std::vector<FriBidiStrIndex> toLogical(text.size());
    EXPECT_NE(fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(text.data()), len, &base, visual.data(),
                              nullptr, toLogical.data(), nullptr),
              0);
    return std::vector<int>(toLogical.begin(), toLogical.end());
}

std::string Utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text)
        AppendUtf8(out, c);
    return out;
}

int CalcWidth(TestSurface& s, const char* text, UINT format) {
    RECT calc{0, 0, 0, 0};
    DrawText(s.dc(), text, -1, &calc, DT_SINGLELINE | DT_CALCRECT | format);
    return calc.right;
}

// The font of a DC as the engine holds it.
std::shared_ptr<gdi::FontInstance> FontOf(TestSurface& s) {
    gdi::TextContext ctx;
    LOGFONT lf;
    return gdi::RealizeDCFont(s.dc(), ctx, lf);
}

// Each line's characters, ordered by where their glyphs stand, come in the order FriBidi gives; the
// mirrored brackets of a right-to-left run included.
TEST(ReadingOrder, GlyphsStandInTheVisualOrderOfTheBidirectionalAlgorithm) {
    TestSurface s(W, H);
    const struct {
        const char* Face;
        const char* Text;
        bool RightToLeft;
    } cases[] = {
        {"Tahoma", "שלום עולם", false},
        {"Tahoma", "שלום עולם", true},
        {"Tahoma", "פרק 12 מתוך 30", true},
        {"Tahoma", "Title 3: כותר (ראשי) - end", false},
        {"Tahoma", "Title 3: כותר (ראשי) - end", true},
        {"Tahoma", "Open!", true},
        {"Verdana", "אבג abc, דה 42%!", true},
        {"MS Sans Serif", "עברית and English", true}, // a face with Hebrew of its own
        {"Tahoma", "مسار 12 صوتي", true},
    };
    for (const auto& c : cases) {
        s.UseFont(c.Face, -13);
        const std::u32string text = DecodeUtf8(c.Text);
        const gdi::ShapedLine line = gdi::ShapeLine(*FontOf(s), text, c.RightToLeft, 0, nullptr);
        std::vector<int> byColumn(text.size());
        std::iota(byColumn.begin(), byColumn.end(), 0);
        std::stable_sort(byColumn.begin(), byColumn.end(),
                         [&](int a, int b) { return line.Spans[a].first < line.Spans[b].first; });
        EXPECT_EQ(byColumn, FriBidiVisualOrder(text, c.RightToLeft)) << c.Text << " " << c.RightToLeft;
        // The spans tile the line.
        int width = 0;
        for (const auto& span : line.Spans)
            width += span.second - span.first;
        EXPECT_EQ(width, line.Width) << c.Text;
    }
}

// Drawn, a Hebrew line is its letters, each drawn alone, side by side in the visual order.
TEST(ReadingOrder, DrawTextPutsEveryLetterWhereTheVisualOrderPlacesIt) {
    TestSurface s(W, H);
    s.UseFont("Verdana", -15);
    const std::string text = "שלום 12 עולם";
    const std::u32string u = DecodeUtf8(text);
    const std::vector<Pixel> drawn = Drawn(s, text, RECT{4, 4, W, H}, DT_SINGLELINE | DT_RTLREADING);
    s.SavePng("reading-order-hebrew.png");
    s.Clear();
    int x = 4;
    for (int i : FriBidiVisualOrder(u, true)) {
        std::string letter;
        AppendUtf8(letter, u[static_cast<size_t>(i)]);
        TextOut(s.dc(), x, 4, letter.c_str(), static_cast<int>(letter.size()));
        x += s.TextWidth(letter);
    }
    EXPECT_EQ(drawn, s.Snapshot());
    EXPECT_EQ(x - 4, s.TextWidth(text));
}

// A right-to-left paragraph ends at the left: neutral characters at either end of a left-to-right
// word go to the paragraph's side.
TEST(ReadingOrder, RightToLeftReadingSetsTheParagraphDirection) {
    TestSurface s(W, H);
    s.UseFont("Tahoma", -13);
    const RECT r{0, 0, W, H};
    const struct {
        const char* Logical;
        const char* Seen; // the same glyphs drawn left to right
    } cases[] = {
        {"Open!", "!Open"},
        {"(Open) DVD...", "...DVD (Open)"}, // the brackets take the paragraph's direction and mirror
        {"Convert 3 titles.", ".Convert 3 titles"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Drawn(s, c.Logical, r, DT_SINGLELINE | DT_RTLREADING), Drawn(s, c.Seen, r, DT_SINGLELINE))
            << c.Logical;
        // Letters that need no shaping take the same room in either direction.
        EXPECT_EQ(CalcWidth(s, c.Logical, DT_RTLREADING), CalcWidth(s, c.Logical, 0)) << c.Logical;
    }
    // Plain text alone keeps the left-to-right paragraph.
    EXPECT_EQ(Drawn(s, "Open!", r, DT_SINGLELINE), Drawn(s, "Open!", r, DT_SINGLELINE | DT_LEFT));
}

// Arabic letters take their joined forms, in either paragraph direction: a word is drawn as the
// presentation forms of its letters in place (initial, medial, final, and the lam-alef ligature),
// not as the isolated letters.
TEST(ReadingOrder, ArabicLettersJoin) {
    TestSurface s(W, H);
    const RECT r{10, 4, W, H};
    const struct {
        const char* Face;
        const char* Word;
        const char* Forms; // the presentation forms the word shapes to, in logical order
        const char* Isolated;
    } cases[] = {
        // beh beh beh: initial, medial, final
        {"Tahoma", "ببب", "ﺑﺒﺐ", "ﺏ ﺏ ﺏ"},
        // seen lam alef: initial seen, then the lam-alef ligature in its final form
        {"Tahoma", "سلا", "ﺳﻼ", "ﺱ ﻝ ﺍ"},
        // a face without Arabic of its own: the letters come from the fallback face, joined
        {"MS Sans Serif", "ببب", "ﺑﺒﺐ", "ﺏ ﺏ ﺏ"},
    };
    for (const auto& c : cases) {
        s.UseFont(c.Face, -20);
        for (UINT direction : {UINT(0), DT_RTLREADING}) {
            const auto word = Drawn(s, c.Word, r, DT_SINGLELINE | direction);
            EXPECT_EQ(word, Drawn(s, c.Forms, r, DT_SINGLELINE | direction)) << c.Word << " " << direction;
            EXPECT_NE(word, Drawn(s, c.Isolated, r, DT_SINGLELINE | direction)) << c.Word;
        }
    }
    s.UseFont("Tahoma", -20);
    Drawn(s, "تحويل العناوين", r, DT_SINGLELINE | DT_RTLREADING);
    s.SavePng("reading-order-arabic.png");
}

// What DT_CALCRECT measures is what is drawn: right-aligned text is the left-aligned drawing moved
// by the room left over; word breaks, ellipses and accelerators in right-to-left text.
TEST(ReadingOrder, MeasuringAgreesWithTheDrawing) {
    TestSurface s(W, 80);
    s.UseFont("Tahoma", -13);
    const int lineHeight = s.Metrics().tmHeight;
    for (const char* text : {"שלום עולם", "تحويل العناوين", "Title (כותר) 3", "Open DVD!"}) {
        const RECT calc{0, 0, CalcWidth(s, text, DT_RTLREADING), 0};
        EXPECT_EQ(calc.right, s.TextWidth(text)) << text;
        const RECT r{0, 0, W, 80};
        const auto left = Drawn(s, text, r, DT_SINGLELINE | DT_RTLREADING);
        const auto right = Drawn(s, text, r, DT_SINGLELINE | DT_RTLREADING | DT_RIGHT);
        EXPECT_TRUE(IsShifted(left, right, W, 80, W - calc.right, 0)) << text;
        EXPECT_LE(s.Ink().right, W) << text;
    }

    // Word breaks: the lines measured are the lines drawn, each right-aligned in the rectangle.
    const std::string paragraph = "הכותרים של התקליטור נקראים בזה אחר זה";
    RECT calc{0, 0, 90, 0};
    DrawText(s.dc(), paragraph.c_str(), -1, &calc, DT_WORDBREAK | DT_CALCRECT | DT_RTLREADING);
    const int lines = calc.bottom / lineHeight;
    EXPECT_GE(lines, 3);
    Drawn(s, paragraph, RECT{0, 0, 90, 80}, DT_WORDBREAK | DT_RTLREADING | DT_RIGHT);
    EXPECT_GT(s.Ink().bottom, (lines - 1) * lineHeight);
    EXPECT_LE(s.Ink().bottom, calc.bottom);
    EXPECT_LE(s.Ink().right, 90);
    EXPECT_GE(s.Ink().left, 90 - calc.right);

    // An ellipsis shortens the end of the reading order: on the left of a right-to-left line.
    const std::string longTitle = "כותר ארוך מאוד של תקליטור";
    const RECT narrow{0, 0, 60, 20};
    const auto shortened = Drawn(s, longTitle, narrow, DT_SINGLELINE | DT_RTLREADING | DT_END_ELLIPSIS);
    EXPECT_LE(s.Ink().right, 60);
    std::u32string u = DecodeUtf8(longTitle);
    bool found = false;
    for (size_t keep = u.size(); keep > 0 && !found; --keep) {
        const std::string head = Utf8(u.substr(0, keep)) + "...";
        if (Drawn(s, head, narrow, DT_SINGLELINE | DT_RTLREADING) == shortened) found = true;
    }
    EXPECT_TRUE(found);

    // The accelerator of a right-to-left caption underlines its letter where that letter is drawn.
    const auto marked = Drawn(s, "&שלום", RECT{0, 0, W, 20}, DT_SINGLELINE | DT_RTLREADING);
    const auto plain = Drawn(s, "שלום", RECT{0, 0, W, 20}, DT_SINGLELINE | DT_RTLREADING);
    const int first = s.TextWidth("שלום") - s.TextWidth("ש"); // the first letter is drawn rightmost
    int changedLeft = W, changedRight = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < W; ++x)
            if (marked[y * W + x] != plain[y * W + x]) {
                changedLeft = std::min(changedLeft, x);
                changedRight = std::max(changedRight, x + 1);
            }
    EXPECT_EQ(changedLeft, first);
    EXPECT_EQ(changedRight, s.TextWidth("שלום"));
}

} // namespace
