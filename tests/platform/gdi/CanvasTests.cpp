// The class library's canvas, pens, brushes, bitmaps and pictures.
#include "platform/core/Files.h"
#include "platform/gdi/Graphics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Colours are matched exactly, so a shade that is off by one shows as '?' and fails the
// comparison. Rows run from the top down, and reading goes through the canvas, which lets the same
// picture be compared across pixel formats.
Rows Picture(TBitmap& b) {
    Rows rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            const TColor c = b.Canvas()->Pixels(x, y);
            row += c == clWhite   ? '.'
                   : c == clBlack ? '#'
                   : c == clRed   ? 'r'
                   : c == clBlue  ? 'b'
                   : c == clLime  ? 'g'
                                  : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The tests count on the new area being white: in the XOR test an untouched pixel turns black
// under a white pen.
TBitmap* Make(TBitmap& b, int w, int h, TPixelFormat f = pf24bit) {
    b.SetPixelFormat(f);
    b.SetSize(w, h);
    return &b;
}

TEST(Canvas, ToolsShowAtTheNextCall) {
    TBitmap b;
    Make(b, 5, 3);
    TCanvas* c = b.Canvas();
    c->Pen()->SetColor(clRed);
    c->MoveTo(0, 0);
    // The end point is not drawn: a line from 0 to 5 colours columns 0 to 4, the whole width.
    c->LineTo(5, 0);
    c->Pen()->SetColor(clBlue);
    c->LineTo(5, 5); // clipped to the bitmap; the pen change is seen
    c->Brush()->SetColor(clLime);
    // Right and bottom are exclusive, so this fills columns 0 and 1 of rows 1 and 2.
    c->FillRect(Rect(0, 1, 2, 3));
    c->Brush()->SetStyle(bsClear);
    c->Pen()->SetColor(clBlack);
    c->Rectangle(2, 1, 5, 3); // a clear brush leaves the inside
    EXPECT_EQ(Picture(b), (Rows{"rrrrr", "gg###", "gg###"}));
    // LineTo moves the pen to its end point even where that lies outside the bitmap; FillRect and
    // Rectangle leave it there.
    EXPECT_EQ(c->PenPos(), TPoint(5, 5));
}

TEST(Canvas, XorPenModeAndPixels) {
    TBitmap b;
    Make(b, 4, 1);
    TCanvas* c = b.Canvas();
    c->SetPixels(1, 0, clRed);
    EXPECT_EQ(c->Pixels(1, 0), clRed);
    c->Pen()->SetMode(pmXor);
    c->Pen()->SetColor(clWhite);
    c->MoveTo(0, 0);
    c->LineTo(4, 0);
    // An untouched pixel is white, and 0xFFFFFF ^ 0xFFFFFF is 0.
    EXPECT_EQ(c->Pixels(0, 0), clBlack);
    EXPECT_EQ(c->Pixels(1, 0), static_cast<TColor>(0xFFFF00)); // white ^ red = aqua
    EXPECT_EQ(c->Pixels(9, 0), -1);                            // outside the bitmap
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode) {
    TBitmap src, dst;
    Make(src, 2, 1);
    src.Canvas()->SetPixels(0, 0, clRed);
    src.Canvas()->SetPixels(1, 0, clBlue);
    Make(dst, 4, 1);
    // Twice as wide, so each source pixel covers two columns.
    dst.Canvas()->CopyRect(Rect(0, 0, 4, 1), src.Canvas(), Rect(0, 0, 2, 1));
    EXPECT_EQ(Picture(dst), (Rows{"rrbb"}));
    // This mode inverts what the destination holds and takes nothing from the source: red 0x0000FF
    // becomes 0xFFFF00.
    dst.Canvas()->CopyMode = cmDstInvert;
    dst.Canvas()->CopyRect(Rect(0, 0, 1, 1), src.Canvas(), Rect(0, 0, 1, 1));
    EXPECT_EQ(dst.Canvas()->Pixels(0, 0), static_cast<TColor>(0xFFFF00));
}

TEST(Canvas, BrushCopyPaintsTheKeyColourWithTheBrush) {
    TBitmap src, dst;
    Make(src, 3, 1);
    src.Canvas()->SetPixels(0, 0, clRed);
    src.Canvas()->SetPixels(1, 0, clBlue);
    src.Canvas()->SetPixels(2, 0, clRed);
    Make(dst, 3, 1);
    dst.Canvas()->Brush()->SetColor(clLime);
    // The key colour red is replaced by the lime brush and blue is copied as it is, turning "rbr"
    // into "gbg".
    dst.Canvas()->BrushCopy(Rect(0, 0, 3, 1), &src, Rect(0, 0, 3, 1), clRed);
    EXPECT_EQ(Picture(dst), (Rows{"gbg"}));
}

TEST(Canvas, ClipRectFollowsTheDC) {
    TBitmap b;
    Make(b, 10, 8);
    EXPECT_EQ(b.Canvas()->ClipRect(), Rect(0, 0, 10, 8));
    // The clip is narrowed on the DC itself, without telling the canvas, so ClipRect has to ask
    // the DC. The right edge stays at 10, since intersecting with 20 cannot widen it.
    win::IntersectClipRect(b.Canvas()->Handle(), 2, 3, 20, 4);
    EXPECT_EQ(b.Canvas()->ClipRect(), Rect(2, 3, 10, 4));
}

TEST(Canvas, NoHandleMeansNoDrawing) {
    TCanvas c;
    EXPECT_THROW(c.FillRect(Rect(0, 0, 1, 1)), EInvalidOperation);
}

TEST(Bitmap, ScanLineLayoutsPerPixelFormat) {
    // Rows are padded to whole 32-bit units. Nine 4-bit pixels take 36 bits and so 8 bytes; three
    // 24-bit pixels take 9 bytes and so 12.
    const struct {
        TPixelFormat format;
        int width, stride;
    } cases[] = {{pf1bit, 9, 4},   {pf4bit, 9, 8},   {pf8bit, 5, 8},
                 {pf24bit, 3, 12}, {pf24bit, 4, 12}, {pf32bit, 3, 12}};
    for (const auto& c : cases) {
        TBitmap b;
        Make(b, c.width, 2, c.format);
        const auto* r0 = static_cast<std::uint8_t*>(b.ScanLine(0));
        const auto* r1 = static_cast<std::uint8_t*>(b.ScanLine(1));
        // The difference is positive: row 1 lies after row 0 in memory.
        EXPECT_EQ(r1 - r0, c.stride) << c.format << "/" << c.width;
    }
    TBitmap b;
    Make(b, 2, 2, pf24bit);
    b.Canvas()->SetPixels(1, 1, clRed);
    // Pixel 1 starts at byte 3 and is stored blue, green, red, which puts its red at byte 5.
    const auto* row = static_cast<std::uint8_t*>(b.ScanLine(1));
    EXPECT_EQ(row[3], 0x00);                             // B
    EXPECT_EQ(row[5], 0xFF);                             // R
    static_cast<std::uint8_t*>(b.ScanLine(0))[0] = 0xFF; // writes show on the canvas
    static_cast<std::uint8_t*>(b.ScanLine(0))[1] = 0;
    static_cast<std::uint8_t*>(b.ScanLine(0))[2] = 0;
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clBlue);
    EXPECT_THROW(b.ScanLine(2), EInvalidGraphicOperation);
    EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(Bitmap, SetSizeKeepsPixelsAndFormatAndFillsWhite) {
    TBitmap b;
    Make(b, 2, 2, pf8bit);
    b.Canvas()->SetPixels(1, 1, clBlack);
    // Old pixels keep their distance from the top left corner, and the added column and row read
    // as white.
    b.SetSize(3, 3);
    EXPECT_EQ(b.PixelFormat(), pf8bit);
    EXPECT_EQ(Picture(b), (Rows{"...", ".#.", "..."}));
    b.SetPixelFormat(pf32bit);
    EXPECT_EQ(Picture(b), (Rows{"...", ".#.", "..."}));
}

TEST(Bitmap, AutomaticKeyIsTheBottomLeftPixel) {
    TBitmap b;
    Make(b, 3, 3);
    b.Canvas()->SetPixels(0, 2, clRed);
    // A different colour in the top left corner shows that the key is not taken from there.
    b.Canvas()->SetPixels(0, 0, clBlue);
    EXPECT_EQ(b.TransparentMode(), tmAuto);
    EXPECT_EQ(b.TransparentColor(), clRed);
    // Naming a colour also switches the mode to fixed; going back to automatic reads the pixel
    // again and drops the blue.
    b.SetTransparentColor(clBlue);
    EXPECT_EQ(b.TransparentMode(), tmFixed);
    EXPECT_EQ(b.TransparentColor(), clBlue);
    b.SetTransparentMode(tmAuto);
    EXPECT_EQ(b.TransparentColor(), clRed);
}

TEST(Bitmap, TransparentDrawLeavesKeyPixels) {
    TBitmap glyph, dst;
    Make(glyph, 3, 1);
    glyph.Canvas()->SetPixels(0, 0, clRed); // bottom-left: the key
    glyph.Canvas()->SetPixels(1, 0, clBlue);
    glyph.Canvas()->SetPixels(2, 0, clRed);
    glyph.SetTransparent(true);
    Make(dst, 4, 1);
    dst.Canvas()->Brush()->SetColor(clLime);
    dst.Canvas()->FillRect(Rect(0, 0, 4, 1));
    // The glyph covers columns 1 to 3. Its red ends let the lime through and its blue middle lands
    // on column 2.
    dst.Canvas()->Draw(1, 0, &glyph);
    EXPECT_EQ(Picture(dst), (Rows{"ggbg"}));
    glyph.SetTransparent(false);
    dst.Canvas()->Draw(1, 0, &glyph);
    EXPECT_EQ(Picture(dst), (Rows{"grbr"}));
    // Three pixels spread over four columns, sampled at column centres: (x + 0.5) * 3 / 4 gives
    // 0.375, 1.125, 1.875 and 2.625, so source pixels 0, 1, 1 and 2.
    dst.Canvas()->StretchDraw(Rect(0, 0, 4, 1), &glyph);
    EXPECT_EQ(Picture(dst), (Rows{"rbbr"}));
}

TEST(Bitmap, AssignCopiesPixelsNotSharesThem) {
    TBitmap a, b;
    Make(a, 2, 1, pf32bit);
    a.Canvas()->SetPixels(0, 0, clRed);
    a.SetTransparent(true);
    b.Assign(&a);
    // Changed after the copy: shared pixels would turn b blue as well.
    a.Canvas()->SetPixels(0, 0, clBlue);
    EXPECT_EQ(b.Canvas()->Pixels(0, 0), clRed);
    EXPECT_TRUE(b.Transparent());
    EXPECT_EQ(b.PixelFormat(), pf32bit);
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, StreamRoundTripAndNamedPictures) {
    TBitmap a;
    Make(a, 3, 2, pf24bit);
    a.Canvas()->SetPixels(2, 1, clRed);
    TMemoryStream s;
    a.SaveToStream(&s);
    a.SaveToStream(&s); // two pictures back to back: a read takes exactly one
    s.SetPosition(0);
    TBitmap b, c;
    b.LoadFromStream(&s);
    c.LoadFromStream(&s);
    EXPECT_EQ(Picture(b), Picture(a));
    EXPECT_EQ(Picture(c), Picture(a));
    EXPECT_EQ(b.PixelFormat(), pf24bit);

    // The process id keeps test programs that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("gdi-pictures-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Pictures");
    // Named pictures are looked up under the executable's folder, so "GLYPH" resolves to
    // Pictures/GLYPH.bmp in the folder set here.
    SetExecutableFolderForTesting(dir.string());
    a.SaveToFile((dir / "Pictures" / "GLYPH.bmp").string());
    TBitmap named;
    named.LoadFromResourceName(0, "GLYPH");
    EXPECT_EQ(Picture(named), Picture(a));
    EXPECT_THROW(named.LoadFromResourceName(0, "MISSING"), EResNotFound);

    TPicture pic;
    pic.LoadFromFile((dir / "Pictures" / "GLYPH.bmp").string());
    ASSERT_NE(pic.Graphic(), nullptr);
    EXPECT_EQ(pic.Width(), 3);
    EXPECT_EQ(Picture(*pic.Bitmap()), Picture(a));
    // No such file was written either, yet the expected error is about the unknown picture type.
    EXPECT_THROW(pic.LoadFromFile((dir / "Pictures" / "GLYPH.xyz").string()), EInvalidGraphic);
    TPicture copy;
    copy.Assign(&pic);
    EXPECT_NE(copy.Graphic(), pic.Graphic());
    EXPECT_EQ(copy.Height(), 2);
    std::filesystem::remove_all(dir);
}

TEST(Bitmap, MonochromeMask) {
    TBitmap b;
    Make(b, 3, 1);
    b.Canvas()->SetPixels(1, 0, clRed);
    // Pixels of the given colour become white and the others black, so white, red, white gives
    // "#.#".
    b.Mask(clRed);
    EXPECT_TRUE(b.Monochrome());
    EXPECT_EQ(Picture(b), (Rows{"#.#"}));
}

} // namespace
