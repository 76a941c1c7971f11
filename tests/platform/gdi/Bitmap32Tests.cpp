// The 32-bit bitmap of the preview: stretched drawing, fills, pixel access, assignment, and drawing
// onto a device context.
#include "platform/gdi/Bitmap32.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives pixel (x, y) the value 0xFF0000xy (x and y as single hex digits).
void Number(TBitmap32& b) {
    // Both coordinates must stay below 16, since y = 16 would spill into the digit of x. Pixel (2,
    // 1) becomes 0xFF000021, so a drawn value tells which source pixel it came from.
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            b.SetPixel(x, y, 0xFF000000 | (x << 4) | y);
}

// Returns a copy of the row, so later changes to the bitmap don't affect it.
std::vector<TColor32> Row(const TBitmap32& b, int y) {
    return std::vector<TColor32>(b.ScanLine(y), b.ScanLine(y) + b.Width());
}

} // namespace

// The source column for target column i is the whole part of (i + 0.5) * source width / target
// width. Shrinking 4 to 3 gives 0.67, 2 and 3.33, hence columns 0, 2 and 3.
TEST(Bitmap32, StretchSamplesThePixelUnderEachCentre) {
    TBitmap32 src(4, 2);
    Number(src);
    struct Case {
        const char* Name;
        win::RECT Dst, Src;
        int Width;
        std::vector<TColor32> Row0;
    } cases[] = {
        {"enlarge 2 to 4", {0, 0, 4, 1}, {0, 0, 2, 1}, 4, {0xFF000000, 0xFF000000, 0xFF000010, 0xFF000010}},
        {"enlarge 3 to 5",
         {0, 0, 5, 1},
         {0, 0, 3, 1},
         5,
         {0xFF000000, 0xFF000000, 0xFF000010, 0xFF000020, 0xFF000020}},
        {"shrink 4 to 2", {0, 0, 2, 1}, {0, 0, 4, 1}, 2, {0xFF000010, 0xFF000030}},
        {"shrink 4 to 3", {0, 0, 3, 1}, {0, 0, 4, 1}, 3, {0xFF000000, 0xFF000020, 0xFF000030}},
        {"copy of a part", {0, 0, 2, 1}, {2, 0, 4, 1}, 2, {0xFF000020, 0xFF000030}},
        {"clipped on the left", {-2, 0, 2, 1}, {0, 0, 4, 1}, 2, {0xFF000020, 0xFF000030}},
    };
    for (const Case& c : cases) {
        // The target can be narrower than Dst. In the clipped case Dst starts at -2, so the two
        // visible columns are the last two of the stretch and show source columns 2 and 3.
        TBitmap32 dst(c.Width, 1);
        dst.Draw(c.Dst, c.Src, src);
        EXPECT_EQ(Row(dst, 0), c.Row0) << c.Name;
    }
    // Rows follow the same rule: 2 rows stretched to 4 repeat each row twice.
    TBitmap32 tall(1, 4);
    // Rows 1 and 2 sit on either side of the switch: their centres fall at 0.75 and 1.25 in the
    // source.
    tall.Draw({0, 0, 1, 4}, {0, 0, 1, 2}, src);
    EXPECT_EQ(tall.Pixel(0, 1), 0xFF000000u);
    EXPECT_EQ(tall.Pixel(0, 2), 0xFF000001u);
}

TEST(Bitmap32, DrawOntoItselfReadsTheOldPixels) {
    TBitmap32 b(4, 1);
    Number(b);
    // Source and target share pixels 1 and 2. Copying in place from left to right would smear
    // pixel 0 over the whole row.
    b.Draw({1, 0, 4, 1}, {0, 0, 3, 1}, b);
    EXPECT_EQ(Row(b, 0), (std::vector<TColor32>{0xFF000000, 0xFF000000, 0xFF000010, 0xFF000020}));
}

TEST(Bitmap32, FillRectExcludesRightAndBottomAndClips) {
    TBitmap32 b(4, 3);
    b.Clear(clWhite32);
    b.FillRect(1, 1, 3, 2, clBlack32);
    // After clipping, only pixel (0, 0) is left of this rectangle, and only (3, 2) of the next.
    b.FillRect(-5, -5, 1, 1, 0xFF123456);
    b.FillRect(3, 2, 99, 99, clRed32);
    const std::vector<std::vector<TColor32>> expected = {
        {0xFF123456, clWhite32, clWhite32, clWhite32},
        {clWhite32, clBlack32, clBlack32, clWhite32},
        {clWhite32, clWhite32, clWhite32, clRed32},
    };
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(Row(b, y), expected[y]) << y;
}

TEST(Bitmap32, SizePixelsAndColourParts) {
    TBitmap32 b(3, 2);
    EXPECT_EQ(b.Pixel(2, 1), 0u); // new pixels are transparent black
    b.SetPixel(2, 1, Color32(0x12, 0x34, 0x56, 0x78));
    const TColor32 c = b.Pixel(2, 1);
    EXPECT_EQ(c, 0x78123456u);
    EXPECT_EQ(RedComponent(c), 0x12);
    EXPECT_EQ(GreenComponent(c), 0x34);
    EXPECT_EQ(BlueComponent(c), 0x56);
    EXPECT_EQ(AlphaComponent(c), 0x78);
    EXPECT_EQ(b.ScanLine(1) - b.ScanLine(0), 3); // rows without padding
    EXPECT_EQ(b.Bits() + 5, &b.ScanLine(1)[2]);
    EXPECT_EQ(b.PixelS(3, 0), 0u);
    b.SetPixelS(-1, 0, clRed32); // ignored
    // TColor keeps red in its low byte and TColor32 keeps blue there, so both conversions must
    // swap the two.
    EXPECT_EQ(Color32(clRed), clRed32);
    EXPECT_EQ(WinColor(0xFF0000FF), clBlue);

    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    // One zero side is enough to make the bitmap empty, and the call must notify exactly once.
    b.SetSize(0, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Bits(), nullptr);
    EXPECT_EQ(changes, 1);
}

TEST(Bitmap32, AssignCopiesAndDrawToReachesTheDC) {
    TBitmap32 src(2, 2);
    Number(src);
    TBitmap32 copy;
    int changes = 0;
    copy.OnChange = [&](TObject*) { ++changes; };
    copy.Assign(&src);
    EXPECT_GE(changes, 1);
    ASSERT_EQ(copy.Width(), 2);
    EXPECT_EQ(copy.Pixel(1, 1), 0xFF000011u);
    src.SetPixel(1, 1, 0); // a copy, not a share
    EXPECT_EQ(copy.Pixel(1, 1), 0xFF000011u);

    TBitmap32 canvas(4, 4);
    canvas.Clear(clWhite32);
    // Each source pixel becomes a 2x2 block, so (2, 1) shows source pixel (1, 0). The masks leave
    // alpha out of the comparison.
    copy.DrawTo(canvas.Handle(), {0, 0, 4, 4});
    EXPECT_EQ(canvas.Pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(canvas.Pixel(3, 3) & 0xFFFFFF, 0x000011u);
    EXPECT_EQ(canvas.Pixel(2, 1) & 0xFFFFFF, 0x000010u);
    // Drawn unscaled at x = 3, only column 0 of the copy fits. Pixel (3, 1) changes from 0x10 to
    // 0x01.
    copy.DrawTo(canvas.Handle(), 3, 0);
    EXPECT_EQ(canvas.Pixel(3, 1) & 0xFFFFFF, 0x000001u);
}
