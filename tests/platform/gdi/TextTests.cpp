// Text on small surfaces: where DrawText and TextOut put the glyphs (compared with reference drawings
// moved by the expected amount), colours and background modes, clipping, word breaks, ellipses,
// accelerator underlines, tabs and rotated fonts.
#include "TextTestSurface.h"

#include <gtest/gtest.h>

using namespace win;
using gdi::Pixel;
using texttest::IsShifted;
using texttest::kWhite;
using texttest::TestSurface;

namespace {

// Compares text drawn by one route with the same text drawn by a simpler one, pixel by pixel, so
// no stored pictures are needed. Expected offsets come from the widths and metrics of the selected
// font, not from constants. A test usually draws a reference, clears the surface, draws the
// variant and compares the snapshots; the Draw helper does the clearing and the snapshot for
// DrawText. Colours, alignment, background mode and origin stay set on the DC between drawings, so
// the order of calls within a test matters.
constexpr int W = 120, H = 40;

struct Drawn {
    std::vector<Pixel> Pixels;
    int Result;
};

// Takes the rectangle by value, so whatever DrawText writes to it stays here. The length of -1
// makes the text end at its terminating zero.
Drawn Draw(TestSurface& s, const std::string& text, RECT r, UINT format) {
    s.Clear();
    const int result = DrawText(s.dc(), text.c_str(), -1, &r, format);
    return {s.Snapshot(), result};
}

} // namespace

TEST(DrawTextOutput, AlignmentMovesTheLineByTheExpectedAmount) {
    TestSurface s(W, H);
    s.UseFont("Tahoma", -11);
    const std::string text = "Align me";
    const int tw = s.TextWidth(text), th = s.Metrics().tmHeight;
    const RECT r{0, 0, W, H};
    const Drawn reference = Draw(s, text, r, DT_SINGLELINE);
    // Two blank surfaces would pass the shift comparisons below, so the reference must contain ink
    // first.
    ASSERT_NE(s.Ink().right, 0);
    struct Case {
        UINT Format;
        // Result is the distance from the rectangle's top to the text's bottom. For a line height
        // of 13, vertical centring moves the line by (40 - 13) / 2 = 13 and returns 26.
        int Dx, Dy, Result;
    } cases[] = {
        {DT_SINGLELINE | DT_CENTER, (W - tw) / 2, 0, th},
        {DT_SINGLELINE | DT_RIGHT, W - tw, 0, th},
        {DT_SINGLELINE | DT_VCENTER, 0, (H - th) / 2, (H - th) / 2 + th},
        {DT_SINGLELINE | DT_BOTTOM, 0, H - th, H},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, W - tw, H - th, H},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, (W - tw) / 2, (H - th) / 2, (H - th) / 2 + th},
    };
    for (const Case& c : cases) {
        const Drawn d = Draw(s, text, r, c.Format);
        EXPECT_TRUE(IsShifted(reference.Pixels, d.Pixels, W, H, c.Dx, c.Dy)) << c.Format;
        EXPECT_EQ(d.Result, c.Result) << c.Format;
    }
}

TEST(DrawTextOutput, ColoursAndBackgroundModes) {
    TestSurface s(W, H);
    s.UseFont("Verdana", -13);
    SetTextColor(s.dc(), RGB(255, 0, 0));
    TextOut(s.dc(), 2, 3, "Hello", 5);
    bool fullRed = false;
    for (Pixel p : s.Snapshot()) {
        // Anti-aliased ink lies between white and red: red stays full, green and blue fall together.
        EXPECT_EQ((p >> 16) & 0xFF, 0xFFu);
        EXPECT_EQ((p >> 8) & 0xFF, p & 0xFF);
        // White pixels also satisfy the two checks above, so at least one fully covered pixel has
        // to show that text was drawn at all.
        fullRed |= p == 0xFFFF0000;
    }
    EXPECT_TRUE(fullRed);

    s.Clear();
    SetBkMode(s.dc(), OPAQUE);
    SetBkColor(s.dc(), RGB(0, 0, 255));
    TextOut(s.dc(), 2, 3, "Hello", 5);
    const RECT cell{2, 3, 2 + s.TextWidth("Hello"), 3 + s.Metrics().tmHeight};
    // The blue background counts as ink, so the box must match the text cell exactly, from the
    // full advance width to the full line height.
    EXPECT_EQ(s.Ink(), cell);
    for (int y = cell.top; y < cell.bottom; ++y)
        for (int x = cell.left; x < cell.right; ++x)
            EXPECT_EQ((s.At(x, y) >> 8) & 0xFF, 0u); // red over blue
}

TEST(DrawTextOutput, ClippingToTheRectangleUnlessNoClip) {
    TestSurface s(W, H);
    s.UseFont("Arial", -13);
    const RECT narrow{10, 5, 30, 25};
    Draw(s, "Much too long for the box", narrow, DT_SINGLELINE);
    const RECT ink = s.Ink();
    EXPECT_GE(ink.left, narrow.left);
    EXPECT_LE(ink.right, narrow.right);
    Draw(s, "Much too long for the box", narrow, DT_SINGLELINE | DT_NOCLIP);
    // Proves that the text really is wider than the box, so the clipped drawing above was cut and
    // did not just happen to fit.
    EXPECT_GT(s.Ink().right, narrow.right);

    // ExtTextOut: the opaque rectangle is filled even in transparent mode, and the text is clipped.
    s.Clear();
    SetBkColor(s.dc(), RGB(0, 255, 0));
    // The surface is still in transparent mode here; ETO_OPAQUE alone causes the fill, and the
    // filled rectangle sets the ink box.
    ExtTextOut(s.dc(), 10, 5, ETO_OPAQUE | ETO_CLIPPED, &narrow, "Much too long", 13, nullptr);
    EXPECT_EQ(s.Ink(), narrow);
    EXPECT_EQ(s.At(10, 5), 0xFF00FF00u);
}

TEST(DrawTextOutput, WordBreakPutsLinesBelowEachOther) {
    TestSurface s(W, 60);
    s.UseFont("Tahoma", -11);
    const int th = s.Metrics().tmHeight;
    const int firstWidth = s.TextWidth("two words");
    // Three spare pixels are enough for "two words" but not for another word, so "here" has to
    // wrap.
    RECT r{4, 2, 4 + firstWidth + 3, 60};
    const Drawn wrapped = Draw(s, "two words here", r, DT_WORDBREAK);
    EXPECT_EQ(wrapped.Result, 2 * th);

    s.Clear();
    TextOut(s.dc(), 4, 2, "two words", 9);
    TextOut(s.dc(), 4, 2 + th, "here", 4);
    EXPECT_EQ(wrapped.Pixels, s.Snapshot());

    // Measuring gives the same lines and draws nothing.
    s.Clear();
    // DT_CALCRECT overwrites the rectangle, and r is still needed for the expected values.
    RECT calc = r;
    EXPECT_EQ(DrawText(s.dc(), "two words here", -1, &calc, DT_WORDBREAK | DT_CALCRECT), 2 * th);
    // The right edge moves in to the widest line, which drops the three spare pixels.
    EXPECT_EQ(calc.right, r.left + firstWidth);
    EXPECT_EQ(calc.bottom, r.top + 2 * th);
    EXPECT_EQ(s.Ink(), (RECT{0, 0, 0, 0}));
}

TEST(DrawTextOutput, EndEllipsisDrawsTheShortenedText) {
    TestSurface s(W, H);
    s.UseFont("Verdana", -11);
    const std::string text = "A caption that does not fit";
    const int width = 70;
    // The longest head that fits with the dots.
    std::string expected;
    // The decrement happens in the test, so the body sees size - 1 down to 0. If nothing fits, the
    // loop ends with just the dots.
    for (size_t n = text.size(); n-- > 0;) {
        expected = text.substr(0, n) + "...";
        if (s.TextWidth(expected) <= width) break;
    }
    const Drawn d = Draw(s, text, {0, 0, width, H}, DT_SINGLELINE | DT_END_ELLIPSIS);
    s.Clear();
    TextOut(s.dc(), 0, 0, expected.c_str(), static_cast<int>(expected.size()));
    EXPECT_EQ(d.Pixels, s.Snapshot()) << expected;
    RECT calc{0, 0, width, H};
    DrawText(s.dc(), text.c_str(), -1, &calc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    // Measuring reports the width of the shortened text, not of the full caption or of the
    // rectangle.
    EXPECT_EQ(calc.right, s.TextWidth(expected));
}

TEST(DrawTextOutput, AcceleratorUnderlinesItsCharacter) {
    TestSurface s(W, H);
    s.UseFont("MS Sans Serif", -11);
    const RECT r{0, 0, W, H};
    const Drawn marked = Draw(s, "&File", r, DT_SINGLELINE);
    s.Clear();
    TextOut(s.dc(), 0, 0, "File", 4);
    const std::vector<Pixel> plain = s.Snapshot();
    // The only difference: a black bar under "F", below the baseline.
    const int fWidth = s.TextWidth("F"), baseline = s.Metrics().tmAscent;
    RECT diff{W, H, 0, 0};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (marked.Pixels[y * W + x] != plain[y * W + x]) {
                EXPECT_EQ(marked.Pixels[y * W + x], 0xFF000000u);
                // The braces read the old edges before the assignment replaces them, so the box
                // grows pixel by pixel from its inside-out start.
                diff = {std::min<int>(diff.left, x), std::min<int>(diff.top, y),
                        std::max<int>(diff.right, x + 1), std::max<int>(diff.bottom, y + 1)};
            }
    EXPECT_EQ(diff.left, 0);
    EXPECT_LE(diff.right, fWidth);
    // The bar may end one pixel short of the advance width of "F", but no more.
    EXPECT_GE(diff.right, fWidth - 1);
    // Rows from tmAscent on lie below the baseline, so the bar may start there at the earliest,
    // and must start within the line height.
    EXPECT_GT(diff.top, baseline - 1);
    EXPECT_LT(diff.top, s.Metrics().tmHeight);

    // DT_HIDEPREFIX still removes the "&" and only leaves out the bar; DT_NOPREFIX below draws the
    // "&" as a character.
    EXPECT_EQ(Draw(s, "&File", r, DT_SINGLELINE | DT_HIDEPREFIX).Pixels, plain);
    const Drawn literal = Draw(s, "&File", r, DT_SINGLELINE | DT_NOPREFIX);
    s.Clear();
    TextOut(s.dc(), 0, 0, "&File", 5);
    EXPECT_EQ(literal.Pixels, s.Snapshot());
}

TEST(TextOutput, AlignmentFlagsAndCurrentPosition) {
    TestSurface s(W, H);
    s.UseFont("Arial", -13);
    const int tw = s.TextWidth("Text"), ascent = s.Metrics().tmAscent;
    TextOut(s.dc(), 10, 5, "Text", 4);
    const std::vector<Pixel> reference = s.Snapshot();
    struct Case {
        UINT Align;
        // Each point is the spot on the text that its flags name, so every case must put the top
        // left corner back at (10,5).
        int X, Y;
    } cases[] = {
        {TA_RIGHT | TA_TOP, 10 + tw, 5},
        {TA_CENTER | TA_TOP, 10 + tw / 2, 5},
        {TA_LEFT | TA_BASELINE, 10, 5 + ascent},
        {TA_LEFT | TA_BOTTOM, 10, 5 + s.Metrics().tmHeight},
    };
    for (const Case& c : cases) {
        s.Clear();
        SetTextAlign(s.dc(), c.Align);
        TextOut(s.dc(), c.X, c.Y, "Text", 4);
        EXPECT_EQ(s.Snapshot(), reference) << c.Align;
    }

    s.Clear();
    // Replaces the whole alignment, so the bottom alignment of the last case is gone and the text
    // hangs from its top left again.
    SetTextAlign(s.dc(), TA_UPDATECP);
    MoveToEx(s.dc(), 10, 5, nullptr);
    TextOut(s.dc(), 99, 99, "Text", 4); // the coordinates are ignored
    EXPECT_EQ(s.Snapshot(), reference);
    POINT cp;
    GetCurrentPositionEx(s.dc(), &cp);
    // The current position moves right by the text's width, ready for the next piece, and keeps
    // its y.
    EXPECT_EQ(cp, (POINT{10 + tw, 5}));
}

TEST(TextOutput, TabsOfTabbedTextOutAndDrawText) {
    TestSurface s(W, H);
    s.UseFont("Tahoma", -11);
    const int stop = 40;
    // The last argument is the origin the stop is counted from. It equals the x of the text, so
    // "b" starts at 5 + 40 = 45.
    const LONG extent = TabbedTextOut(s.dc(), 5, 2, "a\tb", 3, 1, &stop, 5);
    const std::vector<Pixel> tabbed = s.Snapshot();
    // The low word holds the width, from the start of "a" to the end of "b", and the high word
    // holds the height.
    EXPECT_EQ(extent & 0xFFFF, stop + s.TextWidth("b"));
    EXPECT_EQ(extent >> 16, s.Metrics().tmHeight);
    EXPECT_EQ(static_cast<LONG>(GetTabbedTextExtent(s.dc(), "a\tb", 3, 1, &stop)), extent);

    s.Clear();
    TextOut(s.dc(), 5, 2, "a", 1);
    TextOut(s.dc(), 5 + stop, 2, "b", 1);
    EXPECT_EQ(tabbed, s.Snapshot());

    // Without given stops DrawText puts them every eight average character widths, counted from
    // the left edge of the rectangle.
    const int interval = 8 * s.Metrics().tmAveCharWidth;
    const Drawn expanded = Draw(s, "a\tb", {5, 2, W, H}, DT_EXPANDTABS | DT_NOPREFIX);
    s.Clear();
    TextOut(s.dc(), 5, 2, "a", 1);
    TextOut(s.dc(), 5 + interval, 2, "b", 1);
    EXPECT_EQ(expanded.Pixels, s.Snapshot());
}

TEST(TextOutput, FontUnderlineAndStrikeOutSpanTheText) {
    TestSurface s(W, H);
    s.UseFont("Arial", -13, FW_NORMAL, false, true, true);
    TextOut(s.dc(), 3, 2, "ab  c", 5);
    const int tw = s.TextWidth("ab  c");
    const TEXTMETRIC tm = s.Metrics();
    // Between "b" and "c" only the two lines leave ink: one under the baseline, one above it.
    std::vector<int> inkRows;
    // A column inside the second of the two spaces, where no glyph can leave ink.
    const int gapX = 3 + s.TextWidth("ab ") + 1;
    for (int y = 0; y < H; ++y)
        if (s.At(gapX, y) != kWhite) inkRows.push_back(y);
    ASSERT_GE(inkRows.size(), 2u);
    // The baseline is at 2 + tmAscent, as the text starts at y = 2. The topmost inked row is the
    // strike-out above it, the lowest the underline.
    EXPECT_LT(inkRows.front(), 2 + tm.tmAscent);
    EXPECT_GE(inkRows.back(), 2 + tm.tmAscent);
    EXPECT_EQ(s.Ink().left, 3);
    // Both lines cover the full advance width, so the ink ends exactly there even if the last
    // glyph is narrower than its cell.
    EXPECT_EQ(s.Ink().right, 3 + tw);
}

TEST(TextOutput, RotatedFontTurnsTheDrawing) {
    TestSurface flat(60, 60), turned(60, 60);
    flat.UseFont("Verdana", -13);
    // 900 tenths of a degree is a quarter turn counter-clockwise, so the text runs upwards; it
    // starts at y = 55 to leave room above.
    turned.UseFont("Verdana", -13, FW_NORMAL, false, false, false, 900);
    TextOut(flat.dc(), 5, 5, "Up", 2);
    TextOut(turned.dc(), 5, 55, "Up", 2);
    // A point (u, v) of the flat text lies at (v, -u - 1) from the reference point when turned.
    bool any = false;
    for (int v = 0; v < 20; ++v)
        for (int u = 0; u < 40; ++u) {
            // The first flat pixel (5,5) lands on (5,54). The extra -1 is needed because a pixel
            // covers an area: the one right of the origin becomes the one above it.
            EXPECT_EQ(turned.At(5 + v, 55 - u - 1), flat.At(5 + u, 5 + v)) << u << "," << v;
            any |= flat.At(5 + u, 5 + v) != kWhite;
        }
    // Guards against two blank surfaces that would match everywhere.
    EXPECT_TRUE(any);
}

TEST(TextOutput, OriginsAndInvalidCalls) {
    TestSurface s(W, H);
    s.UseFont("Tahoma", -11);
    TextOut(s.dc(), 10, 10, "Moved", 5);
    const std::vector<Pixel> reference = s.Snapshot();
    s.Clear();
    // The origin is added to the coordinates: 3 + 7 and 7 + 3 give (10,10) again, so the drawing
    // must match the reference.
    SetViewportOrgEx(s.dc(), 7, 3, nullptr);
    TextOut(s.dc(), 3, 7, "Moved", 5);
    EXPECT_EQ(s.Snapshot(), reference);

    RECT r{0, 0, 10, 10};
    // A null DC or a null rectangle makes DrawText return 0, which no successful call with a line
    // of text in this file gives.
    EXPECT_EQ(DrawText(nullptr, "x", 1, &r, 0), 0);
    EXPECT_EQ(DrawText(s.dc(), "x", 1, nullptr, 0), 0);
    EXPECT_FALSE(TextOut(nullptr, 0, 0, "x", 1));
    TEXTMETRIC tm;
    EXPECT_FALSE(GetTextMetrics(nullptr, &tm));
}
