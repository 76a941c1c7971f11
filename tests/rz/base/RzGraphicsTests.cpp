// Bitmap and gradient painting: tiles, transparent bitmaps, flips, gradient ends and solid fills,
// trapezoid geometry and the parent painted under a child, checked pixel by pixel.
#include "rz/base/RzGraphics.h"
#include "tests/rz/base/RzPaintFixture.h"
#include "tests/support/HeadlessGuiTest.h"

#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using PixelFn = std::function<TColor(int X, int Y)>;

// Builds a W by H 24-bit bitmap by asking Pixel for each position, row by row. Pixel has to return
// plain RGB colours, since ExpectPixels later compares them with what the canvas reads back; a
// system colour goes through ColorToRGB first.
std::unique_ptr<TBitmap> Picture(int W, int H, const PixelFn& Pixel) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->Canvas()->SetPixels(X, Y, Pixel(X, Y));
    return B;
}

using rztest::Surface;

// Every pixel of B against the expectation; the first few misses are reported.
void ExpectPixels(TBitmap* B, const PixelFn& Expected, const char* What) {
    // Misses counts only up to what the short-circuit lets through: ++Misses runs when a pixel
    // differs, and the third miss is the last one reported. The loops still visit the whole
    // bitmap. A bitmap without pixels passes, so the caller must give B its size.
    int Misses = 0;
    for (int Y = 0; Y < B->Height(); ++Y)
        for (int X = 0; X < B->Width(); ++X)
            if (B->Canvas()->Pixels(X, Y) != Expected(X, Y) && ++Misses <= 3)
                ADD_FAILURE() << What << ": pixel (" << X << "," << Y << ") is " << std::hex
                              << B->Canvas()->Pixels(X, Y) << ", expected " << Expected(X, Y);
}

// A 16 x 16 bitmap whose every pixel tells where in the bitmap it comes from.
TColor Coded(int X, int Y) {
    // The factor 15 keeps coordinates 0 to 15 within a byte (15 * 15 = 225), so no two positions
    // share a colour. Blue stays at 0x40, so no coded pixel can be taken for the clBlue
    // background.
    return static_cast<TColor>(win::RGB(win::BYTE(X * 15), win::BYTE(Y * 15), 0x40));
}

// Right and Bottom are exclusive, as in GDI rectangles: Rect(1, 1, 5, 5) holds 1 to 4 on both
// axes.
bool Inside(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

TEST(RzTiling, PartialTilesAtTheRightAndBottomEdges) {
    auto Tile = Picture(16, 16, Coded);
    auto Canvas = Surface(44, 24, clBlue);
    const TRect R = Rect(2, 3, 42, 23); // 40 x 20: tiles 16, 16, 8 wide and 16, 4 high
    // The pattern starts at the corner of R, not at the canvas origin. Canvas pixel (18, 3) is 16
    // to the right of R.Left, so it begins the second tile and shows Coded(0, 0). The blue margin
    // shows that the cut tiles don't spill past R.
    TileBitmap(Canvas->Canvas(), Tile.get(), R);
    ExpectPixels(
        Canvas.get(),
        [&](int X, int Y) { return Inside(R, X, Y) ? Coded((X - R.Left) % 16, (Y - R.Top) % 16) : clBlue; },
        "tiled");
}

TEST(RzTiling, RealizedTilesContinueOnePatternAcrossRectangles) {
    auto Tile = Picture(16, 16, Coded);
    auto Canvas = Surface(44, 24, clBlue);
    const TRect Left = Rect(3, 5, 21, 24), Right = Rect(21, 5, 44, 24);
    // Here the pattern is anchored at the canvas origin. The rectangles meet at X = 21, which is
    // no multiple of 16, so pixel (21, 5) must show Coded(5, 5); tiles starting at each
    // rectangle's own corner would show Coded(0, 0) there and leave a seam.
    TileRealizedBitmap(Canvas->Canvas(), Tile.get(), Left);
    TileRealizedBitmap(Canvas->Canvas(), Tile.get(), Right);
    ExpectPixels(
        Canvas.get(), [&](int X, int Y) { return Y >= 5 && X >= 3 ? Coded(X % 16, Y % 16) : clBlue; },
        "realized");
}

TEST(RzTiling, AnEmptyBitmapDrawsNothing) {
    // A bitmap that was never given a size has no width or height to step by. All three tiling
    // calls must still return, with the surface blue throughout.
    TBitmap Empty;
    auto Canvas = Surface(8, 8, clBlue);
    const TRect R = Rect(0, 0, 8, 8);
    TileBitmap(Canvas->Canvas(), &Empty, R);
    TileRealizedBitmap(Canvas->Canvas(), &Empty, R);
    TileTransparentBitmap(Canvas->Canvas(), &Empty, R, clRed);
    ExpectPixels(
        Canvas.get(), [](int, int) { return clBlue; }, "empty");
}

TEST(RzTransparent, PixelsOfTheTransparentColourLeaveTheCanvas) {
    // Corners in the transparent colour, the rest green.
    for (TColor Key : {clRed, clBlack, clBtnFace}) {
        // The keys include a system colour, clBtnFace, so the comparison uses its resolved value.
        // The face colour must differ from the key, or the whole glyph would vanish.
        const TColor Face = ColorToRGB(Key) == clBlack ? clLime : clGreen;
        const auto Corner = [](int X, int Y) { return (X == 0 || X == 3) && (Y == 0 || Y == 3); };
        // The glyph holds the resolved key while the drawing calls below get Key as it is, so they
        // have to resolve a system colour themselves for the corners to match.
        auto Glyph = Picture(4, 4, [&](int X, int Y) { return Corner(X, Y) ? ColorToRGB(Key) : Face; });
        auto Canvas = Surface(6, 6, clBlue);
        // The glyph lands one pixel in from the canvas corner, hence the X - 1 and Y - 1 in the
        // expectation: canvas (1, 1) is glyph corner (0, 0) and stays blue, (2, 1) takes the face
        // colour.
        DrawTransparentBitmap(Canvas->Canvas(), Glyph.get(), Rect(1, 1, 5, 5), Rect(0, 0, 4, 4), Key);
        ExpectPixels(
            Canvas.get(),
            [&](int X, int Y) {
                return Inside(Rect(1, 1, 5, 5), X, Y) && !Corner(X - 1, Y - 1) ? Face : clBlue;
            },
            "transparent");
        // Stretched to twice the size, each corner covers two by two pixels.
        auto Big = Surface(8, 8, clBlue);
        // Halving a canvas coordinate gives its glyph pixel: (7, 6) comes from (3, 3), a corner,
        // and stays blue. Blending at the edges would give colours that are neither Face nor blue
        // and fail.
        StretchTransparentBitmap(Big->Canvas(), Glyph.get(), Rect(0, 0, 8, 8), Key);
        ExpectPixels(
            Big.get(), [&](int X, int Y) { return Corner(X / 2, Y / 2) ? clBlue : Face; }, "stretched");
    }
}

TEST(RzTransparent, TiledAndFullTransparentBitmaps) {
    // A 4 x 3 glyph with a red (transparent) left column.
    auto Glyph = Picture(4, 3, [](int X, int) { return X == 0 ? clRed : clLime; });
    auto Canvas = Surface(12, 8, clBlue);
    // The area is 10 x 6, so the tiles are 4, 4 and 2 wide and two fit in height. The red column
    // falls on X = 1, 5 and 9, where the blue canvas must show through, also in the cut tile.
    TileTransparentBitmap(Canvas->Canvas(), Glyph.get(), Rect(1, 1, 11, 7), clRed);
    ExpectPixels(
        Canvas.get(),
        [](int X, int Y) {
            if (!Inside(Rect(1, 1, 11, 7), X, Y)) return clBlue;
            return (X - 1) % 4 == 0 ? clBlue : clLime;
        },
        "tiled transparent");
    // Drawn at the canvas origin whatever the destination's place, with its size.
    auto Target = Surface(6, 4, clBlue);
    // The destination gives only the size, 4 x 3. With the transparent column at X = 0, the lime
    // part covers X 1 to 3 and Y 0 to 2; honouring the destination's corner would put it at X 3 to
    // 5.
    DrawFullTransparentBitmap(Target->Canvas(), Glyph.get(), Rect(2, 1, 6, 4), Rect(0, 0, 4, 3), clRed);
    ExpectPixels(
        Target.get(), [](int X, int Y) { return X >= 1 && X < 4 && Y < 3 ? clLime : clBlue; },
        "full transparent");
}

TEST(RzBitmaps, FlipTurnsUpsideDownAndTwiceRestores) {
    // With an odd height of 7, row Y trades places with row 6 - Y and the middle row 3 stays put.
    // Columns must not move, which the X part of the code reveals.
    auto B = Picture(5, 7, Coded);
    FlipBitmap(B.get());
    ExpectPixels(
        B.get(), [](int X, int Y) { return Coded(X, 6 - Y); }, "flipped");
    FlipBitmap(B.get());
    ExpectPixels(B.get(), Coded, "flipped twice");
}

TEST(RzBitmaps, CenterAndBlockFill) {
    auto Glyph = Picture(4, 4, Coded);
    auto Canvas = Surface(10, 10, clBlue);
    // The margin is (10 - 4) / 2 = 3 on each side, so the glyph covers 3 to 6 on both axes.
    CenterBitmap(Canvas->Canvas(), Glyph.get(), Rect(0, 0, 10, 10));
    ExpectPixels(
        Canvas.get(),
        [](int X, int Y) { return Inside(Rect(3, 3, 7, 7), X, Y) ? Coded(X - 3, Y - 3) : clBlue; },
        "centred");
    // A 2 x 2 block in the corner of a 7 x 5 area fills the area with copies of itself.
    auto Fill = Surface(9, 7, clBlue);
    // The block has to be on the canvas before the call, because BitFillBlit gets a single device
    // context and copies from it to itself.
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 2; ++X)
            Fill->Canvas()->SetPixels(1 + X, 1 + Y, Coded(X, Y));
    // The arguments are the area's corner, its size and the block's size. Neither 7 nor 5 is a
    // multiple of 2, so the last column and row hold half a block: canvas (7, 5) repeats block
    // pixel (0, 0).
    BitFillBlit(Fill->Canvas()->Handle(), 1, 1, 7, 5, 2, 2, win::SRCCOPY);
    ExpectPixels(
        Fill.get(),
        [](int X, int Y) {
            return Inside(Rect(1, 1, 8, 6), X, Y) ? Coded((X - 1) % 2, (Y - 1) % 2) : clBlue;
        },
        "block fill");
}

TEST(RzGradients, EndsCarryTheStartAndStopColours) {
    // The bytes run blue, green, red from the high end. All three channels differ between the two
    // colours and red falls while the others rise, so a swapped channel or direction shows.
    constexpr TColor Start = 0x2040C0, Stop = 0xE0A010;
    const struct {
        TGradientDirection Direction;
        // Points on the 16 x 20 surface where the pure colours are expected. The horizontal styles
        // change from top to bottom and the vertical ones from left to right; the centre and box
        // styles reach the stop colour in the middle.
        TPoint StartAt, StopAt;
    } Cases[] = {
        {gdHorizontalEnd, {4, 0}, {4, 19}},   {gdVerticalEnd, {0, 7}, {15, 7}},
        {gdHorizontalCenter, {3, 0}, {3, 9}}, {gdVerticalCenter, {0, 2}, {7, 2}},
        {gdDiagonalUp, {0, 19}, {15, 0}},     {gdDiagonalDown, {0, 0}, {15, 19}},
        {gdSquareBox, {0, 0}, {8, 10}},       {gdBigSquareBox, {15, 19}, {8, 10}},
    };
    for (const auto& C : Cases) {
        auto B = Surface(16, 20, clBlack);
        PaintGradient(B->Canvas(), Rect(0, 0, 16, 20), C.Direction, Start, Stop, 1);
        EXPECT_EQ(B->Canvas()->Pixels(C.StartAt.X, C.StartAt.Y), Start) << C.Direction;
        EXPECT_EQ(B->Canvas()->Pixels(C.StopAt.X, C.StopAt.Y), Stop) << C.Direction;
        // The centre style runs back to the start colour, so the last row must match the first.
        if (C.Direction == gdHorizontalCenter) EXPECT_EQ(B->Canvas()->Pixels(3, 19), Start);
    }
    // The end styles paint whole rows (columns) of one colour.
    auto Rows = Surface(16, 20, clBlack);
    PaintGradient(Rows->Canvas(), Rect(0, 0, 16, 20), gdHorizontalEnd, Start, Stop, 1);
    // The expected colour is read from column 0 of the same row, so this proves only that each row
    // is uniform. The two checks after it make sure that a middle row is a blend and not one of
    // the ends.
    ExpectPixels(
        Rows.get(), [&](int, int Y) { return Rows->Canvas()->Pixels(0, Y); }, "rows");
    EXPECT_NE(Rows->Canvas()->Pixels(0, 10), Start);
    EXPECT_NE(Rows->Canvas()->Pixels(0, 10), Stop);
}

// An end style steps evenly from the start colour on its first row (column) to the stop colour on its
// last, both edges in their colours exactly.
TEST(RzGradients, TheEndStylesStepEvenlyBetweenTheirEdgeColours) {
    const auto Rgb = [](int R, int G, int B) { return static_cast<TColor>(win::RGB(R, G, B)); };
    const struct {
        const char* What;
        TGradientDirection Direction;
        int W, H;
        TColor Start, Stop;
        // Indexed by row or column, so it needs exactly H entries for gdHorizontalEnd and W for
        // gdVerticalEnd.
        std::vector<TColor> Steps; // top to bottom, or left to right
    } Cases[] = {
        {"five rows, exact steps",
         gdHorizontalEnd,
         6,
         5,
         Rgb(0, 200, 40),
         Rgb(200, 0, 40),
         {Rgb(0, 200, 40), Rgb(50, 150, 40), Rgb(100, 100, 40), Rgb(150, 50, 40), Rgb(200, 0, 40)}},
        {"four columns, rounded steps",
         gdVerticalEnd,
         4,
         3,
         Rgb(200, 0, 0),
         Rgb(0, 0, 0),
         {Rgb(200, 0, 0), Rgb(133, 0, 0), Rgb(67, 0, 0), Rgb(0, 0, 0)}},
        {"two rows",
         gdHorizontalEnd,
         3,
         2,
         Rgb(30, 30, 30),
         Rgb(90, 90, 90),
         {Rgb(30, 30, 30), Rgb(90, 90, 90)}},
    };
    // N rows have N - 1 steps between them. Five rows from 0 to 200 move by 200 / 4 = 50. Four
    // columns from 200 to 0 move by 66.67, giving 133.33 and 66.67, which must round to 133 and
    // 67; truncating would give 66.
    for (const auto& C : Cases) {
        auto B = Surface(C.W, C.H, clBlack);
        PaintGradient(B->Canvas(), Rect(0, 0, C.W, C.H), C.Direction, C.Start, C.Stop, 1);
        const bool Rows = C.Direction == gdHorizontalEnd;
        ExpectPixels(
            B.get(), [&](int X, int Y) { return C.Steps[static_cast<size_t>(Rows ? Y : X)]; }, C.What);
    }
}

TEST(RzGradients, EqualColoursAndOneRowPaintSolid) {
    // The loop walks the enumeration by value, so a direction added outside these two bounds would
    // not be covered. The rectangle leaves a black margin that must survive.
    for (int D = gdDiagonalUp; D <= gdBigSquareBox; ++D) {
        auto B = Surface(14, 12, clBlack);
        PaintGradient(B->Canvas(), Rect(2, 1, 13, 11), TGradientDirection(D), clTeal, clTeal, 1);
        ExpectPixels(
            B.get(), [](int X, int Y) { return Inside(Rect(2, 1, 13, 11), X, Y) ? clTeal : clBlack; },
            "solid");
    }
    auto Line = Surface(6, 3, clBlack);
    // With a height of 1 the first row is also the last, and there are no steps to divide the
    // colour range by. The stop colour wins.
    PaintGradient(Line->Canvas(), Rect(0, 1, 6, 2), gdHorizontalEnd, clRed, clBlue, 1);
    ExpectPixels(
        Line.get(), [](int, int Y) { return Y == 1 ? clBlue : clBlack; }, "one row");
}

TEST(RzTrapezoids, ShapeAdjustAndInflate) {
    TTrap T;
    // The points run clockwise from the top left. The narrow side is 8 wide and centred on top:
    // (20 - 8) / 2 = 6, so it spans 6 to 14.
    SetTrapezoid(T, Rect(0, 0, 20, 10), 8, tsCenter, dirUp, tdLargeToSmall);
    EXPECT_EQ(T, (TTrap{Point(6, 0), Point(14, 0), Point(20, 10), Point(0, 10)}));
    // Pointing down puts the narrow side at the bottom, and tsRight sets it flush right, from 20 -
    // 8 = 12 to 20.
    SetTrapezoid(T, Rect(0, 0, 20, 10), 8, tsRight, dirDown, tdLargeToSmall);
    EXPECT_EQ(T, (TTrap{Point(0, 0), Point(20, 0), Point(20, 10), Point(12, 10)}));
    // Pointing right makes the narrow side vertical and 4 high. tsLeft then means its upper end,
    // from (20, 0) to (20, 4).
    SetTrapezoid(T, Rect(0, 0, 20, 10), 4, tsLeft, dirRight, tdLargeToSmall);
    EXPECT_EQ(T, (TTrap{Point(0, 0), Point(20, 0), Point(20, 4), Point(0, 10)}));
    SetTrapezoid(T, Rect(0, 0, 20, 10), 8, tsCenter, dirUp, tdLargeToSmall);
    // Cutting the shape at Y = 5, half its height, puts the slanted edges halfway: 0 to 6 gives 3,
    // and 20 to 14 gives 17. The result is returned and T keeps its shape, which the next check
    // depends on.
    EXPECT_EQ(AdjustTrapezoid(T, Rect(0, 5, 20, 10), dirUp),
              (TTrap{Point(3, 5), Point(17, 5), Point(20, 10), Point(0, 10)}));
    InflateTrapezoid(T, 2);
    EXPECT_EQ(T, (TTrap{Point(4, -2), Point(16, -2), Point(22, 12), Point(-2, 12)}));
}

// A container that paints its colour with one black pixel at (6, 7).
class TMarked : public TCustomControl {
public:
    // The style lets the control hold others, as the test places one TMarked inside another.
    explicit TMarked(TComponent* AOwner) : TCustomControl(AOwner) { ControlStyle.Include(csAcceptsControls); }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        // The mark comes after the fill, which would otherwise cover it. Its off-centre place
        // reveals a wrong offset or swapped axes.
        Canvas()->SetPixels(6, 7, clBlack);
    }
};

class RzParentImage : public HeadlessGuiTest {};

TEST_F(RzParentImage, TheParentShowsUnderTheChildAndNothingWithoutOne) {
    auto* Parent = Child<TMarked>(nullptr, "Parent", Rect(0, 0, 20, 20));
    Parent->HandleNeeded();
    auto* Inner = Child<TMarked>(Parent, "Inner", Rect(5, 5, 15, 15));
    auto Image = Surface(10, 10, clBlue);
    // Inner sits at (5, 5), so the parent's mark at (6, 7) appears at (1, 2) in the child's
    // coordinates. Inner would paint a mark of its own at (6, 7); the expectation has red there,
    // so only the parent's painting may be in the image.
    DrawParentImage(Inner, Image->Canvas());
    ExpectPixels(
        Image.get(), [](int X, int Y) { return X == 1 && Y == 2 ? clBlack : clRed; }, "parent");
    auto Orphan = Surface(10, 10, clBlue);
    // Parent was created without a parent of its own, so the call must leave the canvas blue and
    // not fail.
    DrawParentImage(Parent, Orphan->Canvas());
    ExpectPixels(
        Orphan.get(), [](int, int) { return clBlue; }, "no parent");
}

} // namespace
