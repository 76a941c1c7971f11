// Vector pictures, the dotted focus rectangle, the 3D frame and the month helpers.

#include "skin/model/SPUtils.h"
#include "tests/skin/model/SkinDrawFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace skin_draw_test;

// The bitmap as rows of '#' (the colour) and '.' (anything else).
std::string Mask(TBitmap& B, TColor Colour) {
    // Rows are joined top to bottom, each ended by a newline, so a row takes Width + 1 characters
    // and row N starts at N * (Width + 1). The substr calls below rely on this. Only an exact
    // colour match gives '#', so a pixel of a wrong colour looks the same as background.
    std::string S;
    for (int Y = 0; Y < B.Height(); ++Y) {
        for (int X = 0; X < B.Width(); ++X)
            S += At(B, X, Y) == Colour ? '#' : '.';
        S += '\n';
    }
    return S;
}

std::unique_ptr<TBitmap> White(int W, int H) {
    return MakeBitmap(W, H, [](int, int) { return clWhite; });
}

TEST(SkinGlyphs, ArrowsPointTheirWay) {
    struct TCase {
        int Code;
        const char* Expected;
    };
    // Codes 3, 4, 1 and 2 give up, down, left and right arrows; 5 matches none of them and must
    // leave the bitmap untouched.
    const TCase Cases[] = {
        {3,
         "..........\n..........\n..........\n.....#....\n....###...\n...#####..\n..#######.\n..........\n"},
        {4,
         "..........\n..........\n..........\n..........\n..#######.\n...#####..\n....###...\n.....#....\n"},
        {1,
         "..........\n..........\n......#...\n.....##...\n....###...\n...####...\n....###...\n.....##...\n"},
        {2,
         "..........\n..........\n....#.....\n....##....\n....###...\n....####..\n....###...\n....##....\n"},
        {5,
         "..........\n..........\n..........\n..........\n..........\n..........\n..........\n..........\n"},
    };
    for (const TCase& Case : Cases) {
        auto B = White(10, 8);
        // The rectangle is 10 high but the bitmap only 8, so the masks show just the part of the
        // arrow above row 8.
        DrawArrowImage(B->Canvas(), TRect(0, 0, 10, 10), clBlack, Case.Code);
        EXPECT_EQ(Mask(*B, clBlack), Case.Expected) << Case.Code;
    }
    auto Track = White(10, 10);
    DrawTrackArrowImage(Track->Canvas(), TRect(0, 0, 10, 10), clBlack);
    // Rows are 11 characters long here, so offset 55 skips rows 0 to 4 and 33 characters cover
    // rows 5 to 7.
    EXPECT_EQ(Mask(*Track, clBlack).substr(55, 33), "...#####..\n....###...\n.....#....\n");
}

TEST(SkinGlyphs, FocusRectangleDotsStartByParity) {
    auto Even = White(5, 5);
    // DrawSkinFocusRect takes no colour argument, so the font colour is set before the call and
    // the dots are looked for in it.
    Even->Canvas()->Font()->SetColor(clBlack);
    DrawSkinFocusRect(Even->Canvas(), TRect(0, 0, 5, 5));
    // In the 5 x 5 case the border pixels with odd X + Y are painted, which leaves all four
    // corners blank. One more column, as in the 6 x 5 case below, flips this and paints the
    // top-left corner.
    EXPECT_EQ(Mask(*Even, clBlack), ".#.#.\n#...#\n.....\n#...#\n.#.#.\n");
    auto Odd = White(6, 5);
    Odd->Canvas()->Font()->SetColor(clBlack);
    DrawSkinFocusRect(Odd->Canvas(), TRect(0, 0, 6, 5));
    EXPECT_EQ(At(*Odd, 0, 0), clBlack);
}

TEST(SkinGlyphs, CaptionSymbols) {
    auto Close = White(20, 20);
    DrawRCloseImage(Close->Canvas(), TRect(0, 0, 20, 20), clBlack);
    EXPECT_EQ(At(*Close, 6, 6), clBlack);
    EXPECT_EQ(At(*Close, 13, 13), clBlack);
    EXPECT_EQ(At(*Close, 6, 13), clBlack);
    EXPECT_EQ(At(*Close, 5, 14), clWhite); // lines leave out their end point
    EXPECT_EQ(At(*Close, 5, 5), clWhite);
    EXPECT_EQ(At(*Close, 14, 14), clWhite);

    auto Max = White(12, 12);
    DrawMaximizeImage(Max->Canvas(), 0, 0, clBlack);
    EXPECT_EQ(At(*Max, 5, 1), clBlack); // the two-pixel title bar
    EXPECT_EQ(At(*Max, 5, 5), clWhite); // a hollow window
    EXPECT_EQ(At(*Max, 10, 9), clBlack);

    auto Radio = White(8, 8);
    DrawRadioImage(Radio->Canvas(), 1, 1, clBlack);
    // Drawn at (1, 1), the 6 x 6 block must leave a one-pixel margin on every side.
    EXPECT_EQ(Mask(*Radio, clBlack),
              "........\n.######.\n.######.\n.######.\n.######.\n.######.\n.######.\n........\n");

    auto Roll = White(11, 8);
    DrawRollUpImage(Roll->Canvas(), 0, 0, clBlack);
    // The first line has no length; the next ones widen by two.
    EXPECT_EQ(Mask(*Roll, clBlack).substr(24, 36), "...........\n....##.....\n...####....\n");
}

TEST(SkinGlyphs, ThreeDFrameGivesTheSharedCornersToTheBottomRight) {
    auto B = White(4, 4);
    Frm3D(B->Canvas(), TRect(0, 0, 4, 4), clRed, clBlue);
    // The two masks together account for all 12 border pixels, 5 red and 7 blue; the inner 2 x 2
    // stays unpainted.
    EXPECT_EQ(Mask(*B, clRed), "###.\n#...\n#...\n....\n");
    EXPECT_EQ(Mask(*B, clBlue), "...#\n...#\n...#\n####\n");
}

TEST(SkinGlyphs, MonthLengthsAndDateParts) {
    struct TCase {
        int Year, Month, Days;
    };
    // 2000 and 1900 separate the 400-year rule from the 100-year one, and months outside 1 to 12
    // must give 0.
    for (TCase C : {TCase{2000, 2, 29},
                    {1900, 2, 28},
                    {2004, 2, 29},
                    {2003, 4, 30},
                    {2003, 12, 31},
                    {2003, 13, 0},
                    {2003, 0, 0}})
        EXPECT_EQ(DaysPerMonth(C.Year, C.Month), C.Days) << C.Year << "-" << C.Month;
    // The fraction is a time of day, 18:00. Rounding instead of truncating would give 1 March and
    // fail the day and month checks.
    const TDateTime Date = EncodeDate(2024, 2, 29) + 0.75;
    EXPECT_EQ(ExtractDay(Date), 29);
    EXPECT_EQ(ExtractMonth(Date), 2);
    EXPECT_EQ(ExtractYear(Date), 2024);
}

} // namespace
