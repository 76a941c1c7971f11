// Caption layout and drawing with a glyph cell, text measuring, shortening and single-line drawing.

#include "skin/model/SPUtils.h"
#include "tests/skin/model/SkinDrawFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_draw_test;

// Checks where a button's picture and caption land, first as computed positions and then as pixels
// on small in-memory bitmaps. The drawing tests paint on a ground of one colour, so that whatever
// differs from it must have been drawn. CountNot does this counting for several of them. Limits
// for shortened text are measured on the same canvas that is used for cutting, so no test relies
// on fixed font widths.
TEST(SkinText, CalcLCoordTable) {
    struct TCase {
        // GW and GH are the picture's size going in; GX, GY and TX, TY are the expected top-left
        // corners of picture and caption.
        TspButtonLayout Layout;
        int GW, GH, Margin;
        int GX, GY, TX, TY;
    };
    const TCase Cases[] = {
        {blGlyphLeft, 16, 16, -1, 20, 12, 40, 14}, {blGlyphLeft, 16, 16, 5, 5, 12, 25, 14},
        {blGlyphRight, 16, 16, 5, 79, 12, 35, 14}, {blGlyphRight, 16, 16, -1, 64, 12, 20, 14},
        {blGlyphTop, 16, 16, -1, 42, 4, 30, 23},   {blGlyphBottom, 16, 16, -1, 42, 20, 30, 4},
        {blGlyphTop, 16, 16, 3, 42, 3, 30, 23},    {blGlyphBottom, 16, 16, 3, 42, 21, 30, 4},
        {blGlyphLeft, 0, 0, -1, 30, 20, 30, 14}, // no picture: the spacing is ignored, the caption centred
    };
    for (const TCase& C : Cases) {
        int TX, TY, GX, GY;
        // The caption is 40 x 13 and the spacing 4. With margin -1 the group is centred: 16 + 4 +
        // 40 = 60, so the picture starts at 50 - 30 = 20 and the caption at 20 + 16 + 4 = 40. A
        // margin of 5 pins the picture 5 from its own side: on the right 100 - 5 - 16 = 79.
        CalcLCoord(C.Layout, TRect(0, 0, 100, 40), C.GW, C.GH, 40, 13, 4, C.Margin, TX, TY, GX, GY);
        EXPECT_EQ((std::array<int, 4>{GX, GY, TX, TY}), (std::array<int, 4>{C.GX, C.GY, C.TX, C.TY}))
            << "layout " << C.Layout << " margin " << C.Margin;
    }
}

TEST(SkinText, ShorteningWithAnEllipsis) {
    auto B = MakeBitmap(10, 10, [](int, int) { return clWhite; });
    TCanvas* C = B->Canvas();
    const std::string Text = "Conversion finished";
    std::string Fits = Text;
    // A limit equal to the text's width still counts as fitting.
    CorrectTextbyWidth(C, Fits, C->TextWidth(Text));
    EXPECT_EQ(Fits, Text);

    const int Width = C->TextWidth("Conversion...") + 1;
    std::string Cut = Text;
    CorrectTextbyWidth(C, Cut, Width);
    ASSERT_GE(Cut.size(), 3u);
    EXPECT_EQ(Cut.substr(Cut.size() - 3), "...");
    EXPECT_LE(C->TextWidth(Cut), Width);
    const std::string Prefix = Cut.substr(0, Cut.size() - 3);
    EXPECT_EQ(Text.compare(0, Prefix.size(), Prefix), 0);
    EXPECT_GT(C->TextWidth(Text.substr(0, Prefix.size() + 1) + "..."), Width); // the longest that fits

    std::string Tiny = Text;
    // Even the dots are wider than one pixel, yet they remain, so a result can exceed its limit.
    CorrectTextbyWidth(C, Tiny, 1);
    EXPECT_EQ(Tiny, "...");
    std::string Wide = "Größe";
    // The umlaut takes two bytes in UTF-8, so the cut has to fall between characters, not between
    // bytes.
    CorrectTextbyWidthW(C, Wide, CalcTextWidthW(C, "Grö..."));
    EXPECT_EQ(Wide, "Grö...");
}

TEST(SkinText, MeasuringCountsLinesWithoutWrapping) {
    auto B = MakeBitmap(10, 10, [](int, int) { return clWhite; });
    TCanvas* C = B->Canvas();
    const int One = CalcTextHeightW(C, "Ag");
    EXPECT_GT(One, 0);
    EXPECT_EQ(CalcTextHeightW(C, "Ag\nAg"), 2 * One);
    // The width is that of the widest line, not the sum of the lines.
    EXPECT_EQ(CalcTextWidthW(C, "Ag\nAg"), CalcTextWidthW(C, "Ag"));
}

// Each comparison adds 0 or 1; drawing in the ground's own colour goes uncounted.
int CountNot(TBitmap& B, TColor Colour) {
    int N = 0;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            N += At(B, X, Y) != Colour;
    return N;
}

TEST(SkinText, ColourBarWithoutPictureOrCaptionFillsTheInsetRectangle) {
    using TDraw = void (*)(TCanvas*, const TRect&, int, int, TspButtonLayout, const std::string&, TBitmap*,
                           int, int, bool, bool, TColor);
    for (TDraw Draw : {TDraw(DrawGlyphAndText), TDraw(DrawGlyphAndText2)}) {
        for (bool Down : {false, true}) {
            auto B = MakeBitmap(30, 20, [](int, int) { return clWhite; });
            Draw(B->Canvas(), TRect(0, 0, 30, 20), -1, 4, blGlyphLeft, "", nullptr, 1, 1, Down, true, clRed);
            // The inset of 4 leaves columns 4 to 27 and rows 4 to 15, so 24 x 12 pixels. Pressing
            // moves the bar down a row but not sideways.
            const int Top = Down ? 5 : 4, Bottom = Down ? 17 : 16;
            EXPECT_EQ(CountNot(*B, clWhite), 24 * (Bottom - Top));
            EXPECT_EQ(At(*B, 4, Top), clRed);
            EXPECT_EQ(At(*B, 27, Bottom - 1), clRed);
            EXPECT_EQ(At(*B, 28, Top), clWhite);
        }
    }
}

TEST(SkinText, PressedShiftsThePictureByOnePixel) {
    // A 4 x 4 glyph cell in blue whose bottom-left pixel (white) is its transparent colour.
    auto Glyph = MakeBitmap(8, 4, [](int X, int Y) { return X % 4 == 0 && Y == 3 ? clWhite : clBlue; });
    for (bool Down : {false, true}) {
        auto B = MakeBitmap(20, 20, [](int, int) { return clGray; });
        DrawGlyphAndText(B->Canvas(), TRect(0, 0, 20, 20), -1, 4, blGlyphLeft, "", Glyph.get(), 2, 2, Down,
                         true, clRed);
        // Centred with the spacing, which counts whenever there is a picture: (10 - 4, 10 - 2).
        const int X = Down ? 7 : 6, Y = Down ? 9 : 8;
        EXPECT_EQ(At(*B, X, Y), clBlue);
        // When pressed this is (6, 8), the unpressed corner, so the picture has moved and not
        // grown.
        EXPECT_EQ(At(*B, X - 1, Y - 1), clGray);
        EXPECT_EQ(At(*B, X, Y + 1), clBlue);
        EXPECT_EQ(At(*B, X, Y + 2), clRed);     // the colour bar over the last two rows and the row below
        EXPECT_EQ(At(*B, X + 7, Y + 4), clRed); // it spans the whole strip's width
        EXPECT_EQ(At(*B, X + 8, Y + 4), clGray);
        EXPECT_EQ(At(*B, X, Y + 5), clGray);
    }
}

TEST(SkinText, CaptionIsDrawnAndTheGlowReachesBeyondIt) {
    auto Plain = MakeBitmap(80, 30, [](int, int) { return clWhite; });
    auto Glowing = MakeBitmap(80, 30, [](int, int) { return clWhite; });
    DrawGlyphAndText(Plain->Canvas(), TRect(0, 0, 80, 30), -1, 4, blGlyphLeft, "Skin", nullptr, 1, 1, false,
                     false, 0);
    DrawGlyphAndTextGlow(Glowing->Canvas(), TRect(0, 0, 80, 30), -1, 4, blGlyphLeft, "Skin", nullptr, 1, 1,
                         false, false, 0, clBlue, 4);
    const int Ink = CountNot(*Plain, clWhite);
    EXPECT_GT(Ink, 10);
    // The margin of 50 pixels keeps a few stray edge pixels from passing as a glow.
    EXPECT_GT(CountNot(*Glowing, clWhite), Ink + 50);
    // The glow is the glow colour, blended: somewhere blue outweighs red.
    bool Blue = false;
    for (int Y = 0; Y < 30 && !Blue; ++Y)
        for (int X = 0; X < 80 && !Blue; ++X) {
            const TColor C = At(*Glowing, X, Y);
            // TColor keeps red in the low byte and blue in the third. Mixtures of black and white
            // have both equal, so only a tint passes the 20.
            Blue = ((C >> 16) & 0xFF) > (C & 0xFF) + 20;
        }
    EXPECT_TRUE(Blue);
}

TEST(SkinText, SingleLineDrawing) {
    auto B = MakeBitmap(60, 20, [](int, int) { return clWhite; });
    // A clear brush paints no ground behind the text, leaving ink as the only change.
    B->Canvas()->Brush()->SetStyle(bsClear);
    SPDrawText2(B->Canvas(), "", TRect(0, 0, 60, 20));
    SPDrawText(B->Canvas(), "", TRect(0, 0, 60, 20));
    EXPECT_EQ(CountNot(*B, clWhite), 0);
    SPDrawText3(B->Canvas(), "Wj", TRect(0, 0, 60, 20), 10);
    // Nothing left of x = 12.
    for (int Y = 0; Y < 20; ++Y)
        for (int X = 0; X < 12; ++X)
            ASSERT_EQ(At(*B, X, Y), clWhite);
    // Without this, the loop above would also pass if nothing had been drawn.
    EXPECT_GT(CountNot(*B, clWhite), 0);
}

} // namespace
