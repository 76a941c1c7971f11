// Borders, frames and glyphs on small surfaces: golden pictures of every frame style on chosen sides
// with the rectangle left inside, the combined border, the edit frame, arrows, bars, the focus border
// and the drop shadow.
#include "rz/base/RzBorders.h"
#include "rz/base/RzColors.h"
#include "tests/rz/base/RzPaintFixture.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

namespace {

using rztest::Picture;
using rztest::Rows;
using rztest::Surface;

// With a single side the line runs the full width. With all four, the right and bottom lines take
// the shared corners, as "SSSSSH" against "SSSSSS" shows for fsStatus.
const TSides kTop{sdTop}, kBottom{sdBottom};

// Each case is drawn on red and read back as letters, so the table pins both the pixels and the
// returned rectangle. For fsLowered on all sides the outer ring is S above and left and H below
// and right, the inner ring D and F, which leaves (2, 2, 4, 4) of the 6 x 6 square.
TEST(RzBorders, EveryFrameStyleOnAllTopAndBottomSides) {
    const struct {
        TFrameStyle Style;
        TSides Sides;
        // One string for each row from the top; r is the red ground, so it marks the pixels a
        // border must leave alone.
        Rows Expected;
        // Right and bottom are exclusive: (0, 0, 6, 4) after a bottom groove means that rows 4 and
        // 5 were used up.
        TRect Inside;
    } Cases[] = {
        {fsNone, sdAllSides, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 0, 6, 6}},
        {fsNone, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 0, 6, 6}},
        {fsFlat, sdAllSides, {"DDDDDD", "DrrrrD", "DrrrrD", "DrrrrD", "DrrrrD", "DDDDDD"}, {1, 1, 5, 5}},
        {fsFlat, kTop, {"DDDDDD", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 1, 6, 6}},
        {fsFlat, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "DDDDDD"}, {0, 0, 6, 5}},
        {fsGroove, sdAllSides, {"SSSSSH", "SHHHSH", "SHrrSH", "SHrrSH", "SSSSSH", "HHHHHH"}, {2, 2, 4, 4}},
        {fsGroove, kTop, {"SSSSSS", "HHHHHH", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        // Bottom only: (Left, Bottom-1) is the highlight, (Right-1, Bottom-2) the shadow.
        {fsGroove, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "SSSSSS", "HHHHHH"}, {0, 0, 6, 4}},
        {fsBump, sdAllSides, {"HHHHHS", "HSSSHS", "HSrrHS", "HSrrHS", "HHHHHS", "SSSSSS"}, {2, 2, 4, 4}},
        {fsBump, kTop, {"HHHHHH", "SSSSSS", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        {fsBump, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "HHHHHH", "SSSSSS"}, {0, 0, 6, 4}},
        {fsLowered, sdAllSides, {"SSSSSH", "SDDDFH", "SDrrFH", "SDrrFH", "SFFFFH", "HHHHHH"}, {2, 2, 4, 4}},
        {fsLowered, kTop, {"SSSSSS", "DDDDDD", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        {fsLowered, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "FFFFFF", "HHHHHH"}, {0, 0, 6, 4}},
        {fsButtonDown,
         sdAllSides,
         {"TTTTTT", "TSSSST", "TSrrST", "TSrrST", "TSSSST", "TTTTTT"},
         {2, 2, 4, 4}},
        {fsButtonDown, kTop, {"TTTTTT", "SSSSSS", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        {fsButtonDown, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "SSSSSS", "TTTTTT"}, {0, 0, 6, 4}},
        {fsRaised, sdAllSides, {"FFFFFD", "FHHHSD", "FHrrSD", "FHrrSD", "FSSSSD", "DDDDDD"}, {2, 2, 4, 4}},
        {fsRaised, kTop, {"FFFFFF", "HHHHHH", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        {fsRaised, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "SSSSSS", "DDDDDD"}, {0, 0, 6, 4}},
        {fsButtonUp, sdAllSides, {"HHHHHD", "HFFFSD", "HFrrSD", "HFrrSD", "HSSSSD", "DDDDDD"}, {2, 2, 4, 4}},
        {fsButtonUp, kTop, {"HHHHHH", "FFFFFF", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        {fsButtonUp, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "SSSSSS", "DDDDDD"}, {0, 0, 6, 4}},
        {fsStatus, sdAllSides, {"SSSSSH", "SrrrrH", "SrrrrH", "SrrrrH", "SrrrrH", "HHHHHH"}, {1, 1, 5, 5}},
        {fsStatus, kTop, {"SSSSSS", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 1, 6, 6}},
        {fsStatus, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "HHHHHH"}, {0, 0, 6, 5}},
        {fsPopup, sdAllSides, {"HHHHHS", "HrrrrS", "HrrrrS", "HrrrrS", "HrrrrS", "SSSSSS"}, {1, 1, 5, 5}},
        {fsPopup, kTop, {"HHHHHH", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 1, 6, 6}},
        {fsPopup, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "SSSSSS"}, {0, 0, 6, 5}},
        {fsFlatBold, sdAllSides, {"SSSSSS", "SSSSSS", "SSrrSS", "SSrrSS", "SSSSSS", "SSSSSS"}, {2, 2, 4, 4}},
        {fsFlatBold, kTop, {"SSSSSS", "SSSSSS", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}, {0, 2, 6, 6}},
        {fsFlatBold, kBottom, {"rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "SSSSSS", "SSSSSS"}, {0, 0, 6, 4}},
    };
    for (const auto& C : Cases) {
        // A new surface for each case keeps the lines of one style out of the next picture.
        auto B = Surface(6, 6, clRed);
        const TRect R = DrawBorderSides(B->Canvas(), Rect(0, 0, 6, 6), C.Style, C.Sides);
        // The sides are printed as bits because a style appears with more than one set of sides,
        // and its number alone would not tell which case failed.
        EXPECT_EQ(Picture(B.get()), C.Expected) << C.Style << " sides " << C.Sides.ToBits();
        EXPECT_EQ(R, C.Inside) << C.Style << " sides " << C.Sides.ToBits();
    }
}

// The calls share one surface, so their order matters: the first two must leave it red before the
// last bevel paints on it.
TEST(RzBorders, SidesAndBevelsShrinkEvenWhenNothingIsDrawn) {
    auto B = Surface(6, 6, clRed);
    // clNone suppresses the line but not its width: left and bottom each take one pixel, so (0, 0,
    // 6, 6) becomes (1, 0, 6, 5).
    EXPECT_EQ(DrawSides(B->Canvas(), Rect(0, 0, 6, 6), clNone, clNone, TSides{sdLeft, sdBottom}),
              Rect(1, 0, 6, 5));
    // At width 0 no ring is drawn, even in a visible colour, and the rectangle comes back
    // unchanged.
    EXPECT_EQ(DrawBevel(B->Canvas(), Rect(0, 0, 6, 6), clBlue, clBlue, 0, sdAllSides), Rect(0, 0, 6, 6));
    EXPECT_EQ(Picture(B.get()), Rows(6, "rrrrrr"));
    // Only the lower-right colour given: right and bottom lines, the upper-left sides still shrink.
    EXPECT_EQ(DrawBevel(B->Canvas(), Rect(0, 0, 6, 6), clNone, clBlue, 2, TSides{sdLeft, sdRight, sdBottom}),
              Rect(2, 0, 4, 4));
    // The second ring starts from the rectangle the first one left, (1, 0, 5, 5). Its bottom line
    // therefore begins at column 1, which is why row 4 starts with r although no left line was
    // drawn.
    EXPECT_EQ(Picture(B.get()), (Rows{"rrrrbb", "rrrrbb", "rrrrbb", "rrrrbb", "rbbbbb", "bbbbbb"}));
}

// The expected shades come from DarkerColor and LighterColor, so this checks which shade lands on
// which ring and not how a shade is calculated.
TEST(RzBorders, DerivedColourFramesAndTheEditFrame) {
    const TColor Base = clBtnFace;
    const TColor D50 = DarkerColor(Base, 50), D100 = DarkerColor(Base, 100), L50 = LighterColor(Base, 50),
                 L100 = LighterColor(Base, 100);
    auto B = Surface(6, 6, clRed);
    EXPECT_EQ(DrawColorBorder(B->Canvas(), Rect(0, 0, 6, 6), Base, fsRaised), Rect(2, 2, 4, 4));
    // Points on the diagonal meet each ring once at the upper left and once at the lower right,
    // clear of the corners that two colours share. The 100 shades are the inner one above and the
    // outer one below.
    const struct {
        int X, Y;
        TColor Expected;
    } Raised[] = {{0, 0, L50}, {5, 5, D100}, {1, 1, L100}, {4, 4, D50}};
    for (const auto& P : Raised)
        EXPECT_EQ(B->Canvas()->Pixels(P.X, P.Y), P.Expected) << P.X << "," << P.Y;
    // The edit frame: with the window colour the system frame, with any other the derived one; the
    // 2-pixel ring inside is erased in the control colour first.
    auto Window = Surface(8, 8, clRed);
    // fsStatus is one pixel wide and covers the outer half of the erased ring. The inner half
    // keeps the window colour, which shows as H like the highlight, and the middle 4 x 4 pixels
    // stay red.
    DrawFrame(Window->Canvas(), 8, 8, fsStatus, clWindow, clBlack, sdAllSides);
    EXPECT_EQ(Picture(Window.get()), (Rows{"SSSSSSSH", "SHHHHHHH", "SHrrrrHH", "SHrrrrHH", "SHrrrrHH",
                                           "SHrrrrHH", "SHHHHHHH", "HHHHHHHH"}));
    auto Face = Surface(8, 8, clRed);
    DrawFrame(Face->Canvas(), 8, 8, fsStatus, Base, clBlack, sdAllSides);
    // The derived fsStatus is darker at the upper left and lighter at the lower right, and the two
    // amounts differ: 50 against 100.
    EXPECT_EQ(Face->Canvas()->Pixels(0, 0), D50);
    EXPECT_EQ(Face->Canvas()->Pixels(7, 7), L100);
    // The uncovered half of the ring holds the control colour itself. Pixels are read as plain
    // RGB, so the system colour has to be resolved before comparing.
    EXPECT_EQ(Face->Canvas()->Pixels(1, 1), ColorToRGB(Base));
    auto Flat = Surface(6, 6, clRed);
    // The flat line takes the black passed in, not the D that DrawBorderSides uses for fsFlat. No
    // blue appears, so this call erases no ring.
    DrawFrame(Flat->Canvas(), 6, 6, fsFlat, clBlue, clBlack, kTop, true);
    EXPECT_EQ(Picture(Flat.get()), (Rows{"TTTTTT", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr", "rrrrrr"}));
}

// The layers go from the outside in, each starting on the rectangle the one before it left.
// fsFlat, a band of 1 and fsStatus take one pixel each, so 8 x 8 ends as (3, 3, 5, 5).
TEST(RzBorders, CombinedBordersChainOuterBandAndInner) {
    // S shadow as the flat colour, g the parent, b the control, T the band.
    const auto Look = [](TFrameStyleEx Outer, TFrameStyleEx Inner, int Band) {
        TRzBorderLook L;
        L.BorderOuter = Outer;
        L.BorderInner = Inner;
        L.BorderWidth = Band;
        L.BorderColor = clBlack;
        L.FlatColor = clBtnShadow;
        // The parent's colour fills what rounding cuts off, three pixels in each corner: "gg" in
        // the first row and "g" in the second.
        L.ParentColor = clLime;
        // The control's colour fills the gap inside the rounded line when there is no band; a band
        // of 1 paints that gap black instead, so "gSbbSg" becomes "gSTTTTSg".
        L.Color = clBlue;
        return L;
    };
    const struct {
        TRzBorderLook Look;
        int Size;
        Rows Expected;
        TRect Inside;
    } Cases[] = {
        {Look(fsNone, fsNone, 0), 4, Rows(4, "rrrr"), {0, 0, 4, 4}},
        {Look(fsFlatRounded, fsNone, 0),
         6,
         {"ggSSgg", "gSbbSg", "SbrrbS", "SbrrbS", "gSbbSg", "ggSSgg"},
         {2, 2, 4, 4}},
        {Look(fsFlatRounded, fsNone, 1),
         8,
         {"ggSSSSgg", "gSTTTTSg", "STTTTTTS", "STTrrTTS", "STTrrTTS", "STTTTTTS", "gSTTTTSg", "ggSSSSgg"},
         {3, 3, 5, 5}},
        {Look(fsFlat, fsStatus, 1),
         8,
         {"SSSSSSSS", "STTTTTTS", "STSSSHTS", "STSrrHTS", "STSrrHTS", "STHHHHTS", "STTTTTTS", "SSSSSSSS"},
         {3, 3, 5, 5}},
    };
    for (const auto& C : Cases) {
        auto B = Surface(C.Size, C.Size, clRed);
        EXPECT_EQ(DrawInnerOuterBorders(B->Canvas(), Rect(0, 0, C.Size, C.Size), C.Look), C.Inside);
        EXPECT_EQ(Picture(B.get()), C.Expected);
    }
    // An inner flat border drawn soft leaves its corners out.
    TRzBorderLook Soft = Look(fsNone, fsFlat, 0);
    Soft.SoftInnerFlat = true;
    auto B = Surface(6, 6, clRed);
    // Leaving out the corners does not change the width: the border still takes one pixel from
    // each side.
    EXPECT_EQ(DrawInnerOuterBorders(B->Canvas(), Rect(0, 0, 6, 6), Soft), Rect(1, 1, 5, 5));
    // The corners stay red and do not turn lime, so they are skipped and not filled with the
    // parent's colour as fsFlatRounded does.
    EXPECT_EQ(Picture(B.get()), (Rows{"rSSSSr", "SrrrrS", "SrrrrS", "SrrrrS", "SrrrrS", "rSSSSr"}));
}

// Drawn in a rectangle one pixel taller, an arrow of even height sits one pixel higher.
TEST(RzGlyphs, ArrowsSitOnePixelHigherInEvenHeights) {
    // A negative Which asks for the drop-down arrow; other values are cast to TDirection. The
    // surface stays 12 rows high for both heights, so the pictures can be compared row by row.
    const auto Draw = [](int H, TRzUIStyle Style, int Which) {
        auto B = Surface(11, 12, clRed);
        const TRect R = Rect(0, 0, 11, H);
        if (Which < 0)
            DrawDropDownArrow(B->Canvas(), R, Style, false, true);
        else
            DrawSpinArrow(B->Canvas(), R, Style, TDirection(Which), false, true);
        return Picture(B.get());
    };
    for (TRzUIStyle Style : {uiWindows95, uiWindowsXP})
        for (int Which : {-1, int(dirUp), int(dirDown)}) {
            Rows Even = Draw(10, Style, Which), Odd = Draw(11, Style, Which);
            // Dropping the top row and adding a red one below moves the picture up by one. The
            // drop-down arrow's tip, in row 6 at height 11, must therefore be in row 5 at height
            // 10.
            Rows Lifted(Odd.begin() + 1, Odd.end());
            Lifted.push_back(std::string(11, 'r'));
            EXPECT_EQ(Even, Lifted) << Style << " " << Which;
        }
    // The loop above only compares two pictures with each other, so both could be off by the same
    // amount; these fixed pictures pin the shape and the place.
    EXPECT_EQ(Draw(11, uiWindows95, -1), (Rows{"rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrTTTTTTTrr",
                                               "rrrTTTTTrrr", "rrrrTTTrrrr", "rrrrrTrrrrr", "rrrrrrrrrrr",
                                               "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr"}));
    // Without visual styles the XP chevron is drawn in the dark shadow.
    EXPECT_EQ(Draw(11, uiWindowsXP, -1), (Rows{"rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrDrrrrrDrr",
                                               "rDDDrrrDDDr", "rrDDDrDDDrr", "rrrDDDDDrrr", "rrrrDDDrrrr",
                                               "rrrrrDrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr"}));
}

TEST(RzGlyphs, PressedArrowsMoveAndDisabledOnesGreyOut) {
    const auto Draw = [](bool Down, bool Enabled) {
        auto B = Surface(11, 11, clRed);
        DrawSpinArrow(B->Canvas(), Rect(0, 0, 11, 11), uiWindows95, dirRight, Down, Enabled);
        return Picture(B.get());
    };
    // The rectangle and direction are the same in these pictures, so a difference can only come
    // from the two flags.
    Rows Up = Draw(false, true), Pressed = Draw(true, true);
    Rows Moved(11, std::string(11, 'r'));
    // The loops stop one short: Up's last row and column fall off, and the first row and column of
    // Moved stay red.
    for (int Y = 0; Y + 1 < 11; ++Y)
        for (int X = 0; X + 1 < 11; ++X)
            Moved[Y + 1][X + 1] = Up[Y][X];
    EXPECT_EQ(Pressed, Moved);
    // A disabled spin arrow does not move when down, and turns shadow.
    Rows Disabled = Draw(true, false);
    // Up is recoloured in place, so this has to come after Moved was built from it. Comparing with
    // the unshifted Up is what shows that the disabled arrow ignored Down.
    for (auto& Row : Up)
        for (char& Ch : Row)
            if (Ch == 'T') Ch = 'S';
    EXPECT_EQ(Disabled, Up);
}

TEST(RzBars, LEDSegmentsAndPercentFills) {
    // 80 pixels and 20 segments give 10 segments of 8 pixels; half of them lit (g), the rest blue.
    auto Led = Surface(80, 4, clRed);
    DrawLEDBar(Led->Canvas(), Rect(0, 0, 80, 4), orHorizontal, clLime, clBlue, 20, 50, false);
    std::string Lit;
    // A lit segment keeps a one-pixel edge in the back colour, so its 8 x 4 pixels hold 6 x 2
    // green ones and lit neighbours are two blue pixels apart.
    for (int S = 0; S < 10; ++S)
        Lit += S < 5 ? "bggggggb" : "bbbbbbbb";
    EXPECT_EQ(Picture(Led.get()), (Rows{std::string(80, 'b'), Lit, Lit, std::string(80, 'b')}));
    // Upright: the lit segments count from the bottom; 20 px in 3 segments of 6 leave a 1-pixel margin.
    auto Up = Surface(4, 20, clRed);
    // 34 % of three segments is 1.02, so one is lit. It covers rows 13 to 18, and inside its edge
    // rows 14 to 17 are green.
    DrawLEDBar(Up->Canvas(), Rect(0, 0, 4, 20), orVertical, clLime, clBlue, 3, 34, false);
    const Rows Upright = Picture(Up.get());
    EXPECT_EQ(Upright[0], "bbbb");
    EXPECT_EQ(Upright[15], "bggb");
    // Row 9 lies within the middle segment, rows 7 to 12, which is unlit.
    EXPECT_EQ(Upright[9], "bbbb");
    EXPECT_EQ(Upright[19], "bbbb");
    // No segments draws nothing at all.
    auto None = Surface(10, 4, clRed);
    // Not even the back colour is painted, so the surface stays red.
    DrawLEDBar(None->Canvas(), Rect(0, 0, 10, 4), orHorizontal, clLime, clBlue, 0, 50, false);
    EXPECT_EQ(Picture(None.get()), Rows(4, "rrrrrrrrrr"));

    const struct {
        // The type is unsigned, so the range can only be exceeded upwards: 150 fills the bar
        // completely.
        std::uint16_t Percent;
        TOrientation Orientation;
        Rows Expected;
    } Percents[] = {
        {0, orHorizontal, Rows(3, "bbbbbbbbbb")},
        {150, orHorizontal, Rows(3, "gggggggggg")},
        {30, orHorizontal, Rows(3, "gggbbbbbbb")},
        {50, orVertical, {"bbbbbbbbbb", "gggggggggg", "gggggggggg"}}, // 1.5 rows round to the even 2
    };
    for (const auto& P : Percents) {
        auto B = Surface(10, 3, clRed);
        // A horizontal bar fills from the left, 30 % of 10 columns being 3, and a vertical one
        // from the bottom.
        DrawPercentBar(B->Canvas(), Rect(0, 0, 10, 3), P.Orientation, clLime, clBlue, P.Percent, false);
        EXPECT_EQ(Picture(B.get()), P.Expected) << P.Percent;
    }
}

TEST(RzGlyphs, FocusDotsInvertAndASecondPassRestores) {
    auto B = Surface(6, 5, clRed);
    // The dots fall on odd columns of the top and bottom lines and on odd rows of the left and
    // right ones, so two of them touch at the upper right corner.
    EXPECT_EQ(DrawFocusBorder(B->Canvas(), Rect(0, 0, 6, 5)), Rect(1, 1, 5, 4));
    auto L = rztest::Legend();
    L[clAqua] = 'c'; // red inverted
    EXPECT_EQ(Picture(B.get(), L), (Rows{"rcrcrc", "crrrrc", "rrrrrr", "crrrrc", "rcrcrc"}));
    // The second pass needs the same rectangle: it then inverts the same dots, and 0xFFFF00 turns
    // back into the red 0x0000FF.
    DrawFocusBorder(B->Canvas(), Rect(0, 0, 6, 5));
    EXPECT_EQ(Picture(B.get()), Rows(5, "rrrrrr"));
}

TEST(RzGlyphs, DropShadowFadesOutsideTheRightAndBottomEdges) {
    auto B = Surface(12, 12, clWhite);
    DrawDropShadow(B->Canvas(), Rect(0, 0, 8, 8), 2, clBlack);
    // 255 x 128 / 256 is cut to 127, or 0x7F, and 255 x 192 / 256 to 191, or 0xBF.
    const TColor Near = 0x7F7F7F, Far = 0xBFBFBF; // weights 128 and 64 of black over white
    // Depth 2 shades columns 8 and 9 and rows 8 and 9. (10, 5) is past it, (5, 5) is in the
    // rectangle itself, and (2, 9) and (9, 1) show that the shadow starts some way in from the
    // left and top.
    const struct {
        int X, Y;
        TColor Expected;
    } Pixels[] = {{8, 5, Near},    {9, 5, Far},     {5, 8, Near},    {5, 9, Far},      {9, 3, Far},
                  {0, 0, clWhite}, {2, 9, clWhite}, {9, 1, clWhite}, {10, 5, clWhite}, {5, 5, clWhite}};
    for (const auto& P : Pixels)
        EXPECT_EQ(B->Canvas()->Pixels(P.X, P.Y), P.Expected) << P.X << "," << P.Y;
    auto Untouched = Surface(12, 12, clWhite);
    DrawDropShadow(Untouched->Canvas(), Rect(0, 0, 8, 8), 0, clBlack);
    EXPECT_EQ(Picture(Untouched.get()), Rows(12, std::string(12, 'H')));
}

class RzGroupBar : public HeadlessGuiTest {};

// Two thirds of 9 rows are rows 0 to 5, so row 6 must still be red. An adjustment of 0 paints
// nothing, not even plain blue.
TEST_F(RzGroupBar, GradientOverTwoThirdsOnlyWithAnAdjustment) {
    auto None = Surface(4, 9, clRed);
    DrawGroupBarBackground(None->Canvas(), Rect(0, 0, 4, 9), false, gpTopToBottom, clBlue, 0);
    EXPECT_EQ(Picture(None.get()), Rows(9, "rrrr"));
    auto B = Surface(4, 9, clRed);
    DrawGroupBarBackground(B->Canvas(), Rect(0, 0, 4, 9), false, gpTopToBottom, clBlue, 40);
    // The adjusted colour is in the first row and the unchanged one in the last row of the
    // gradient.
    EXPECT_EQ(B->Canvas()->Pixels(0, 0), LighterColor(clBlue, 40));
    EXPECT_EQ(B->Canvas()->Pixels(3, 5), clBlue);
    EXPECT_EQ(B->Canvas()->Pixels(0, 6), clRed);
    auto Darker = Surface(4, 9, clRed);
    // A negative adjustment darkens. With gpBottomToTop the adjusted colour is still expected in
    // row 0 and plain blue in row 5.
    DrawGroupBarBackground(Darker->Canvas(), Rect(0, 0, 4, 9), false, gpBottomToTop, clBlue, -40);
    EXPECT_EQ(Darker->Canvas()->Pixels(0, 0), DarkerColor(clBlue, 40));
    EXPECT_EQ(Darker->Canvas()->Pixels(0, 5), clBlue);
    EXPECT_EQ(Darker->Canvas()->Pixels(0, 8), clRed);
}

} // namespace
