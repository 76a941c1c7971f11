// The picture and decoration controls by exact pixels: TImage32's scale modes, TImage's placement,
// bevels, shapes and the gauge.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Gauges.h"
#include "platform/gui/Image32.h"
#include "tests/support/HeadlessGuiTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace win;

// Puts controls on a white 200 by 100 panel, renders them on the headless display and compares
// single pixels with expected colours. Shoot handles pending messages and keeps a composed picture
// of the screen; At reads that picture, so Shoot must run first, and again after a change that is
// to be seen. The panel sits at 0, 0, so panel and screen coordinates agree. Rgb resolves system
// colours such as clBtnShadow before converting them. Picture placement and gauge percentages are
// checked by value, without pixels.
gdi::Pixel Rgb(TColor C) {
    return gdi::PixelRGB(gdi::PixelFromColorRef(static_cast<COLORREF>(ColorToRGB(C))));
}

class StdGraphicsTest : public HeadlessGuiTest {
protected:
    void SetUp() override {
        HeadlessGuiTest::SetUp();
        FPanel = new TPanel(FOwner.get());
        FPanel->SetBevelOuter(bvNone);
        FPanel->SetColor(clWhite);
        FPanel->SetBounds(0, 0, 200, 100);
        FPanel->HandleNeeded();
    }
    gdi::Pixel At(int X, int Y) { return gdi::PixelRGB(FScreen->GetPixel(X, Y)); }
    void Shoot() {
        Pump();
        FScreen = Display().Compose();
    }
    TPanel* FPanel = nullptr;
    std::unique_ptr<gdi::Surface> FScreen;
};

// A 2x2 bitmap: red, green / blue, white.
void Quad(TBitmap32* B) {
    B->SetSize(2, 2);
    B->SetPixel(0, 0, clRed32);
    B->SetPixel(1, 0, clLime32);
    B->SetPixel(0, 1, clBlue32);
    B->SetPixel(1, 1, clWhite32);
    B->Changed();
}

TEST_F(StdGraphicsTest, Image32ScaleModesByPixels) {
    auto* Img = Child<TImage32>(FPanel, "Img", Bounds(10, 10, 8, 6));
    Img->SetColor(clBlack);
    Quad(Img->Bitmap());
    int Resizes = 0;
    Img->OnResize = [&](TObject*) { ++Resizes; };
    const gdi::Pixel R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0;
    struct Case {
        TScaleMode Mode;
        double Scale;
        std::vector<std::vector<gdi::Pixel>> Rows; // the control's 8x6 pixels
    };
    // The 2x2 picture is centred in the 8x6 control: at its own size it starts at (8 - 2) / 2 = 3
    // and (6 - 2) / 2 = 2; at scale 2 it is 4x4 and starts at 2, 1. K is the control's own black
    // around it.
    const Case Cases[] = {
        {smNormal,
         1,
         {{K, K, K, K, K, K, K, K},
          {K, K, K, K, K, K, K, K},
          {K, K, K, R, G, K, K, K},
          {K, K, K, B, W, K, K, K},
          {K, K, K, K, K, K, K, K},
          {K, K, K, K, K, K, K, K}}},
        // Nearest neighbour: every pixel takes the source pixel under its centre.
        {smStretch,
         1,
         {{R, R, R, R, G, G, G, G},
          {R, R, R, R, G, G, G, G},
          {R, R, R, R, G, G, G, G},
          {B, B, B, B, W, W, W, W},
          {B, B, B, B, W, W, W, W},
          {B, B, B, B, W, W, W, W}}},
        {smScale,
         2,
         {{K, K, K, K, K, K, K, K},
          {K, K, R, R, G, G, K, K},
          {K, K, R, R, G, G, K, K},
          {K, K, B, B, W, W, K, K},
          {K, K, B, B, W, W, K, K},
          {K, K, K, K, K, K, K, K}}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Mode);
        Img->SetScaleMode(C.Mode);
        Img->SetScale(C.Scale);
        Shoot();
        for (int Y = 0; Y < 6; ++Y)
            for (int X = 0; X < 8; ++X)
                EXPECT_EQ(At(10 + X, 10 + Y), C.Rows[Y][X]) << X << "," << Y;
    }
    // smResize makes the control the bitmap's size, and a resize is told.
    Img->SetScaleMode(smResize);
    EXPECT_EQ(Img->Width(), 2);
    EXPECT_EQ(Img->Height(), 2);
    EXPECT_GT(Resizes, 0);
    Shoot();
    EXPECT_EQ(At(11, 11), W);
    // This spot was the control's black margin in the last case, so white shows that the control
    // no longer covers it.
    EXPECT_EQ(At(12, 10), 0xFFFFFFu) << "the panel beside it";
}

TEST_F(StdGraphicsTest, ImagePlacesItsPicture) {
    auto* Img = Child<TImage>(FPanel, "Img", Bounds(0, 0, 100, 50));
    TBitmap Pic;
    Pic.SetSize(40, 20);
    Img->Picture()->SetGraphic(&Pic);
    struct Case {
        bool Stretch, Proportional, Center;
        TRect Dest;
    };
    // Centring 40x20 in 100x50 leaves 30 at the sides and 15 above and below. Picture and control
    // are both twice or 2:1 in shape, so proportional stretching fills the control; without
    // Stretch, Proportional does not enlarge.
    const Case Cases[] = {
        {false, false, false, Rect(0, 0, 40, 20)}, {false, false, true, Rect(30, 15, 70, 35)},
        {true, false, false, Rect(0, 0, 100, 50)}, {true, true, false, Rect(0, 0, 100, 50)},
        {true, true, true, Rect(0, 0, 100, 50)},   {false, true, true, Rect(30, 15, 70, 35)},
    };
    for (const Case& C : Cases) {
        Img->SetStretch(C.Stretch);
        Img->SetProportional(C.Proportional);
        Img->SetCenter(C.Center);
        EXPECT_EQ(Img->DestRect(), C.Dest) << C.Stretch << C.Proportional << C.Center;
    }
    // Proportional shrinks a picture too big for the control, keeping its shape.
    Img->SetStretch(false);
    // Proportional and Center are still on from the last case: 40x20 is halved to fit the width of
    // 20, and its height of 10 is centred in 30.
    Img->SetBounds(0, 0, 20, 30);
    EXPECT_EQ(Img->DestRect(), Bounds(0, 10, 20, 10));
    // AutoSize takes the picture's size, now and when it changes.
    Img->SetAutoSize(true);
    EXPECT_EQ(Img->BoundsRect(), Bounds(0, 0, 40, 20));
    Pic.SetSize(12, 8);
    Img->Picture()->SetGraphic(&Pic);
    EXPECT_EQ(Img->BoundsRect(), Bounds(0, 0, 12, 8));
}

TEST_F(StdGraphicsTest, BevelShapesByPixels) {
    auto* Bev = Child<TBevel>(FPanel, "Bev", Bounds(10, 10, 6, 6));
    const gdi::Pixel D = Rgb(clBtnShadow), L = Rgb(clBtnHighlight), P = 0xFFFFFF;
    struct Case {
        TBevelShape Shape;
        TBevelStyle Style;
        // Pixels (0,0), (1,1), (5,5), (0,5) and (4,1) of the bevel.
        gdi::Pixel Corner, Inner, Far, BottomLeft, TopRightInner;
    };
    // Lowered puts the dark colour on the upper or left line and the light one on the other;
    // raised swaps them. bsFrame is two 5x5 outlines, the dark one over 0 to 4 and the light one
    // over 1 to 5. They cross at (4,1), where dark wins, and neither reaches (0,5).
    const Case Cases[] = {
        {bsBox, bsLowered, D, P, L, D, P},       {bsBox, bsRaised, L, P, D, L, P},
        {bsFrame, bsLowered, D, L, L, P, D},     {bsTopLine, bsLowered, D, L, P, P, L},
        {bsBottomLine, bsRaised, P, P, D, D, P}, {bsLeftLine, bsLowered, D, L, P, D, P},
        {bsRightLine, bsLowered, P, P, L, P, D}, {bsSpacer, bsLowered, P, P, P, P, P},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Shape);
        Bev->SetShape(C.Shape);
        Bev->SetStyle(C.Style);
        Shoot();
        EXPECT_EQ(At(10, 10), C.Corner);
        EXPECT_EQ(At(11, 11), C.Inner);
        EXPECT_EQ(At(15, 15), C.Far);
        EXPECT_EQ(At(10, 15), C.BottomLeft);
        EXPECT_EQ(At(14, 11), C.TopRightInner);
    }
}

TEST_F(StdGraphicsTest, ShapesKeepTheirPenInside) {
    auto* S = Child<TShape>(FPanel, "S", Bounds(10, 10, 20, 10));
    S->Brush()->SetColor(clLime);
    S->Pen()->SetColor(clGray);
    S->Pen()->SetWidth(2);
    Shoot();
    EXPECT_EQ(At(10, 10), Rgb(clGray));
    EXPECT_EQ(At(29, 19), Rgb(clGray)) << "the far edge inside the control";
    EXPECT_EQ(At(15, 15), Rgb(clLime));
    // A square is centred in a wide control.
    S->SetShape(stSquare);
    S->Pen()->SetWidth(1);
    Shoot();
    // The square's side is the height, 10, so it starts (20 - 10) / 2 = 5 in and covers 15 to 24.
    EXPECT_EQ(At(10, 15), 0xFFFFFFu);
    EXPECT_EQ(At(15, 10), Rgb(clGray));
    EXPECT_EQ(At(24, 19), Rgb(clGray));
    EXPECT_EQ(At(25, 15), 0xFFFFFFu);
}

TEST_F(StdGraphicsTest, GaugePercentAndBar) {
    TCGauge Calc(nullptr);
    struct Case {
        int Min, Max, Progress, Percent;
    };
    // Percentages are cut, not rounded: 2 of 3 gives 66. Progress outside a valid range counts as
    // the nearer end, and an empty range gives 0 rather than a division by zero. 30000000 * 100 is
    // more than a 32-bit int holds, so the product needs a wider type.
    const Case Cases[] = {
        {0, 100, 37, 37},
        {0, 3, 2, 66},
        {10, 20, 15, 50},
        {0, 0, 0, 0},
        {0, 100, 250, 100},
        {5, 10, 0, 0},
        {0, INT_MAX, INT_MAX / 2, 49},
        {0, 40000000, 30000000, 75},
        {50, 10, 30, 0}, // a range set the wrong way round holds no progress
    };
    for (const Case& C : Cases) {
        Calc.SetMinValue(C.Min);
        Calc.SetMaxValue(C.Max);
        // Set last, so that it meets the range of its own case and not the one before.
        Calc.SetProgress(C.Progress);
        EXPECT_EQ(Calc.PercentDone(), C.Percent) << C.Min << ".." << C.Max << " at " << C.Progress;
    }

    auto* G = Child<TCGauge>(FPanel, "G", Bounds(10, 10, 102, 12));
    G->SetShowText(false);
    G->SetForeColor(clBlue);
    G->SetProgress(25);
    Shoot();
    EXPECT_EQ(At(10, 10), 0u) << "the single border";
    EXPECT_EQ(At(11, 15), Rgb(clBlue));
    // The border takes one pixel on each side and leaves 100, so 25 percent fills 11 to 35, and 36
    // is the first empty pixel.
    EXPECT_EQ(At(35, 15), Rgb(clBlue));
    EXPECT_EQ(At(36, 15), 0xFFFFFFu);
    G->SetKind(gkVerticalBar);
    G->SetProgress(50);
    Shoot();
    EXPECT_EQ(At(50, 12), 0xFFFFFFu);
    // The vertical bar fills from the bottom: half of the 10 inner rows is 16 to 20.
    EXPECT_EQ(At(50, 20), Rgb(clBlue));
}

} // namespace
