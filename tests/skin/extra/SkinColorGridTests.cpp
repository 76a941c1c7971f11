/*
 * Checks the colour conversions and the controls that show colours: the basic grid, the custom
 * grid and the viewer. The conversion tests call the functions directly on fixed tables, while the
 * control tests place a control, click it or read pixels from the screen, and compare with
 * kBasicColors. Cells are numbered from 1 and the table from 0, so cell N shows entry N - 1, and
 * cell 0 means no cell. Points are taken from CellRect, so the tests hold no cell sizes of their
 * own.
 */
#include "skin/extra/SkinColorGrid.h"
#include "skin/extra/SkinColorModel.h"
#include "tests/skin/extra/PickerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace skin_pickers_test;

TEST(ColorModel, EditsModelTables) {
    // Hue is in degrees, saturation and brightness in percent. For (128, 0, 64) red is the
    // largest, so the hue is 60 x (0 - 64) / 128 = -30, wrapped to 330, and the brightness is 128
    // x 100 / 255 = 50.2, rounded to 50.
    const struct {
        TRGB C;
        THSB H;
    } ToEdits[] = {
        {{255, 0, 0}, {0, 100, 100}},    {{0, 255, 0}, {120, 100, 100}}, {{0, 0, 255}, {240, 100, 100}},
        {{255, 128, 0}, {30, 100, 100}}, {{128, 0, 64}, {330, 100, 50}}, {{0, 0, 0}, {0, 0, 0}},
        {{255, 255, 255}, {0, 0, 100}},
    };
    for (const auto& T : ToEdits)
        EXPECT_EQ(RGBToHSB(T.C), T.H) << int(T.C.R) << "," << int(T.C.G) << "," << int(T.C.B);
    // Grey: no saturation, no hue, brightness v x 100 / 255 to the nearest (halves to even).
    for (int V : {1, 64, 128, 191, 254})
        EXPECT_EQ(RGBToHSB({std::uint8_t(V), std::uint8_t(V), std::uint8_t(V)}),
                  (THSB{0, 0, RoundEven(V * 100.0 / 255)}))
            << V;

    // For (300, 50, 80) the largest channel is 0.8 x 255 = 204 and the smallest is half of that,
    // 102. Hue 359 is one degree short of red, which leaves 255 / 60 = 4.25, so 4, in blue.
    const struct {
        THSB H;
        TRGB C;
    } ToRGB[] = {
        {{120, 100, 100}, {0, 255, 0}},  {{0, 100, 100}, {255, 0, 0}},     {{240, 100, 100}, {0, 0, 255}},
        {{60, 100, 100}, {255, 255, 0}}, {{300, 50, 80}, {204, 102, 204}}, {{0, 0, 50}, {128, 128, 128}},
        {{359, 100, 100}, {255, 0, 4}},
    };
    for (const auto& T : ToRGB)
        EXPECT_EQ(HSBToRGB(T.H), T.C) << T.H.H << "," << T.H.S << "," << T.H.B;
}

TEST(ColorModel, TheBasicColorsRoundTripThroughHueSaturationLightness) {
    for (TColor C : kBasicColors) {
        const TRGB Bytes = ColorToRGBBytes(C);
        EXPECT_EQ(HSLToRGB(RGBToHSL(Bytes)), Bytes) << std::hex << C;
        // The palette colour must give back exactly the bytes it was set from; only the byte form
        // below may lose precision.
        TspPaletteColor P;
        P.SetRGB(Bytes);
        EXPECT_EQ(P.RGB(), Bytes);
        // The byte form lands within a step of the colour.
        TspPaletteColor Q;
        Q.SetHSLBytes(P.Bytes());
        EXPECT_NEAR(Q.RGB().R, Bytes.R, 3);
        EXPECT_NEAR(Q.RGB().G, Bytes.G, 3);
        EXPECT_NEAR(Q.RGB().B, Bytes.B, 3);
    }
}

class ColorGridTest : public PickerTest {};

TEST_F(ColorGridTest, ClicksPickCellsAndCountsBelowOneAreIgnored) {
    auto* G = Place<TspSkinColorGrid>(TRect(0, 0, 280, 115));
    std::vector<TColor> Changes;
    G->OnChange = [&](TObject*) { Changes.push_back(G->ColorValue()); };
    for (int N : {1, 5, 27, 48}) {
        // With the default 12 columns, cells 1 and 48 are the two ends of the grid and cell 27 is
        // the third one in the third row.
        const TRect R = G->CellRect(N);
        ClickAt(G, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
        EXPECT_EQ(G->ColorValue(), kBasicColors[N - 1]) << N;
    }
    EXPECT_EQ(Changes.size(), 4u);
    // Refused counts keep the old value instead of being clamped to 1, so the grid stays 12 by 4.
    G->SetColCount(0);
    G->SetRowCount(-3);
    EXPECT_EQ(G->ColCount(), 12);
    EXPECT_EQ(G->RowCount(), 4);

    // Between cells and on the frame nothing is picked.
    const TRect First = G->CellRect(1);
    // Right is the first pixel past the cell, so this point already lies in the gap before cell 2.
    EXPECT_EQ(G->CellAt(First.Right, First.Top), 0);
    EXPECT_EQ(G->CellAt(0, 0), 0);
}

TEST_F(ColorGridTest, AColourOutsideTheTableFiresNothingAndClearsTheFrameAtOnce) {
    auto* G = Place<TspSkinColorGrid>(TRect(0, 0, 280, 115));
    int Changes = 0;
    G->OnChange = [&](TObject*) { ++Changes; };
    // Setting a table colour from code fires OnChange just as a click does. Entry 4 is shown by
    // cell 5.
    G->SetColorValue(kBasicColors[4]);
    ASSERT_EQ(Changes, 1);
    const TRect R = G->CellRect(5);
    // The frame fills the cell's edge.
    EXPECT_EQ(ScreenAt(G, R.Left + 1, R.Top + 1), ColorToRGB(static_cast<TColor>(0xB59385)));
    G->SetColorValue(static_cast<TColor>(0x123456));
    EXPECT_EQ(Changes, 1);
    EXPECT_NE(ScreenAt(G, R.Left + 1, R.Top + 1), static_cast<TColor>(0xB59385)) << "the old frame is gone";
    // Looks at the same corner of every cell, so a frame that had moved to another cell instead of
    // vanishing would be found too.
    for (int N = 1; N <= kBasicColorCount; ++N) {
        const TRect C = G->CellRect(N);
        EXPECT_NE(ScreenAt(G, C.Left + 1, C.Top + 1), static_cast<TColor>(0xB59385)) << N;
    }
}

TEST_F(ColorGridTest, SixBySixEightShowsTheSameColoursAndExtraCellsStayEmpty) {
    auto* G = Place<TspSkinColorGrid>(TRect(0, 0, 167, 195));
    G->SetColorValue(static_cast<TColor>(0x123456)); // no frame anywhere
    // Six columns by eight rows are again 48 cells, so each colour keeps its cell number and only
    // its place changes.
    G->SetColCount(6);
    G->SetRowCount(8);
    for (int N = 1; N <= kBasicColorCount; ++N) {
        const TRect R = G->CellRect(N);
        EXPECT_EQ(ScreenAt(G, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), kBasicColors[N - 1]) << N;
    }
    // Eight by eight: rows 7 and 8 have no colours; they show the panel and take no clicks.
    G->SetColCount(8);
    // A point near the bottom left corner, outside the cells, gives the panel colour that the
    // empty cells must match.
    const TColor Face = ScreenAt(G, 2, G->Height() - 2);
    int Changes = 0;
    G->OnChange = [&](TObject*) { ++Changes; };
    // CellRect still returns a place for cells 49 to 64, but CellAt answers 0 there, so a click
    // finds nothing to pick.
    for (int N = kBasicColorCount + 1; N <= 64; ++N) {
        const TRect R = G->CellRect(N);
        const int X = (R.Left + R.Right) / 2, Y = (R.Top + R.Bottom) / 2;
        EXPECT_EQ(ScreenAt(G, X, Y), Face) << N;
        EXPECT_EQ(G->CellAt(X, Y), 0) << N;
        ClickAt(G, X, Y);
    }
    EXPECT_EQ(Changes, 0);
}

TEST_F(ColorGridTest, CustomGridFillsSlotsInTurnAndFiresOnEveryClick) {
    auto* G = Place<TspSkinCustomColorGrid>(TRect(0, 0, 280, 115));
    for (int I = 1; I <= 12; ++I)
        G->AddColor(static_cast<TColor>(I));
    EXPECT_EQ(G->ColorCount, 12);
    G->AddColor(static_cast<TColor>(0xABCDEF));
    // ColorCount is the fill position rather than the number of colours held: the thirteenth
    // colour starts over in the first slot and the count becomes 1, while the second slot keeps
    // its 2.
    EXPECT_EQ(G->ColorCount, 1);
    EXPECT_EQ(G->CustomColors[0], static_cast<TColor>(0xABCDEF));
    EXPECT_EQ(G->CustomColors[1], static_cast<TColor>(2));
    int Changes = 0;
    G->OnChange = [&](TObject*) { ++Changes; };
    const TRect R = G->CellRect(3);
    ClickAt(G, R.Left + 5, R.Top + 5);
    // The second click lands on the cell that is already selected and must fire again. Cell 3 is
    // slot 2, which the loop above filled with 3.
    ClickAt(G, R.Left + 5, R.Top + 5);
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(G->SelectedCell(), 3);
    EXPECT_EQ(G->ColorValue(), static_cast<TColor>(3));
    // Slots past the twelve stay empty with more cells.
    G->SetRowCount(3);
    EXPECT_EQ(G->CellAt((G->CellRect(13).Left + G->CellRect(13).Right) / 2, G->CellRect(13).Top + 3), 0);
}

TEST_F(ColorGridTest, TheSkinnedFrameIsTheResizeButtonsDownFace) {
    auto* G = Place<TspSkinColorGrid>(TRect(0, 0, 280, 115), "groupbox");
    G->SetColorValue(kBasicColors[0]);
    const TRect R = G->CellRect(1);
    // With a skin the frame is read at the very corner of the cell; the centre must still show the
    // colour, so the face may cover only the edge.
    EXPECT_EQ(ScreenAt(G, R.Left, R.Top), kFaceDown);
    EXPECT_EQ(ScreenAt(G, (R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), kBasicColors[0]);
}

TEST_F(ColorGridTest, TheViewerFramesItsColour) {
    auto* V = new TspColorViewer(FOwner.get());
    V->SetParent(Form);
    V->SetBounds(10, 10, 20, 20);
    V->SetColorValue(static_cast<TColor>(0x00C0FF));
    // The first and last pixels of the 20 by 20 control are black, so the border reaches both
    // corners. TColor keeps red in the low byte, so 0x00C0FF is red 255, green 192, blue 0.
    EXPECT_EQ(ScreenAt(V, 0, 0), static_cast<TColor>(0));
    EXPECT_EQ(ScreenAt(V, 19, 19), static_cast<TColor>(0));
    EXPECT_EQ(ScreenAt(V, 10, 10), static_cast<TColor>(0x00C0FF));
}

} // namespace
