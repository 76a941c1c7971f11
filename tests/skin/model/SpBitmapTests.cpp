// The 32-bit bitmap: storage, pixel access, colour helpers, the one blend, the stream format, the
// three drawing modes, stretching, tiling, drawing underneath, fills and reflections.

#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gui/Clipbrd.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SpEffBmp.h"
#include "tests/skin/model/SkinDrawFixtures.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bitmap whose pixel (x, y) is opaque and carries x and y in red and green.
void FillCoded(TspBitmap& B) {
    // Each coordinate has one byte, which suits sizes up to 256. The fixed blue of 0x40 keeps even
    // pixel (0, 0) distinct from black.
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            B.SetPixel(X, Y, 0xFF000000u | (X << 16) | (Y << 8) | 0x40);
}

// Repeats the formula of FillCoded, so an expected value names the source position a pixel came
// from; the two have to change together.
TspColor CodedPx(int X, int Y) {
    return 0xFF000000u | (X << 16) | (Y << 8) | 0x40;
}

TEST(SpBitmap, SizeAndPixelAccess) {
    TspBitmap B;
    EXPECT_TRUE(B.Empty());
    // A negative size is taken by its absolute value.
    B.SetSize(-10, 5);
    EXPECT_EQ(B.Width(), 10);
    EXPECT_EQ(B.Height(), 5);
    EXPECT_EQ(B.GetPixel(3, 3), 0u); // new pixels are transparent black
    B.SetPixel(3, 3, 0x80112233);
    EXPECT_EQ(B.GetPixel(3, 3), 0x80112233u);
    EXPECT_EQ(B.GetPixel(10, 0), 0u);
    // Writes outside the bitmap are dropped and reads there give 0, so callers need not clip
    // single pixels.
    B.SetPixel(10, 0, 0xFFFFFFFF);
    B.SetPixel(-1, 0, 0xFFFFFFFF);
    EXPECT_EQ(B.GetPixel(9, 0), 0u);
    // The same size keeps the pixels.
    B.SetSize(10, 5);
    EXPECT_EQ(B.GetPixel(3, 3), 0x80112233u);
    // A size of 0 empties the bitmap instead of keeping stale pixels under the old size.
    B.SetSize(0, 5);
    EXPECT_TRUE(B.Empty());
    EXPECT_EQ(B.Width(), 0);
    EXPECT_EQ(B.GetPixel(3, 3), 0u);
}

TEST(SpBitmap, ADeviceContextLeadsBackToItsBitmapOnlyWhileItLives) {
    auto B = std::make_unique<TspBitmap>();
    B->SetSize(4, 4);
    EXPECT_EQ(FindBitmapByDC(B->MemoryDC()), B.get());
    EXPECT_EQ(FindBitmapByDC(B->GetCanvas()->Handle()), B.get());
    const win::HDC First = B->MemoryDC();
    B->SetSize(5, 5);
    B->SetSize(6, 6);
    // Resizing replaces the DC, and the old handle has to leave the lookup with it.
    EXPECT_EQ(FindBitmapByDC(First), nullptr);
    const win::HDC Last = B->MemoryDC();
    EXPECT_EQ(B->GetCanvas()->Handle(), Last); // the canvas follows the new DC
    B.reset();
    // Only the handle's value is used here. Had destruction left the entry behind, the lookup
    // would return a dangling pointer.
    EXPECT_EQ(FindBitmapByDC(Last), nullptr);
}

TEST(SpBitmap, ColourHelpers) {
    // Decided once: bsColor keeps its wrap-around, so an alpha of 255 gives 254.
    EXPECT_EQ(bsColor(clRed, 255), 0xFEFF0000u);
    // Both results fit alpha - 1 kept in one byte: 255 becomes 254, and 0 wraps to 255, which
    // makes a plain colour opaque.
    EXPECT_EQ(bsColor(clRed, 0), 0xFFFF0000u);
    // The channels are clamped, 300 to 255 and -4 to 0, while this form takes the alpha of 9 as it
    // is.
    EXPECT_EQ(bsColor(300, -4, 17, 9), 0x09FF0011u);
    // TColor has blue in the third byte and red in the lowest, so the outer two swap places and
    // alpha becomes 255.
    EXPECT_EQ(FromRGB(0x00332211), 0xFF112233u);
    EXPECT_EQ(ToRGB(0x80112233), TColor(0x00332211));
    EXPECT_EQ(bsColorToColor16(0xFFFFFFFF), 0xFFFF);
    // Red and blue keep five bits and green six: 16 << 11, 32 << 5 and 16 add up to 0x8410.
    EXPECT_EQ(bsColorToColor16(0xFF808080), 0x8410);
    EXPECT_EQ(bsColorToColor15(0xFFFFFFFF), 0x7FFF);
    // Brightening stops at 255 and leaves the alpha alone.
    EXPECT_EQ(ChangeColor(0x80FFFFFF, 10), 0x80FFFFFFu);
    EXPECT_EQ(SunkenColor(0xFF101010, 0x20), 0xFF000000u);
    EXPECT_EQ(ChangeColor(0xFF101010, 0, 0, 0, 2), 0x01101010u); // the alpha wraps
    // The product, 60000, no longer fits a signed 16-bit number, so it has to be formed in a wider
    // type.
    EXPECT_EQ(MulDiv16(300, 200, 100), 600);
    // A hue of 250/255 moved by 10 wraps to 5/255.
    const TspColor Start = HSLtoRGB(250.0f / 255, 1.0f, 0.5f);
    float H, S, L;
    RGBtoHSL(ChangeHue(Start, 10), H, S, L);
    // The colour passes through 8-bit channels on the way, so the hue comes back only
    // approximately.
    EXPECT_NEAR(H * 255, 5.0, 0.6);
    RGBtoHSL(0xFF00FF00, H, S, L);
    EXPECT_FLOAT_EQ(H, 1.0f / 3);
    // Without saturation the hue has no effect; 0.5 x 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(HSLtoRGB(0, 0, 0.5f), 0xFF808080u);
}

TEST(SpBitmap, OneBlendFormulaEverywhere) {
    // (B * (256 - a) + F * a) >> 8 on every byte, alpha included; alpha 0 and 255 are exact.
    EXPECT_EQ(spx::PixelAlphaBlend(0x80FFFFFF, 0xFF000000), 0xBF7F7F7Fu);
    EXPECT_EQ(spx::PixelAlphaBlend(0x00FFFFFF, 0x12345678), 0x12345678u);
    // The formula alone would give an alpha of (0x12 + 255 x 255) >> 8 = 254, so full alpha needs
    // a case of its own.
    EXPECT_EQ(spx::PixelAlphaBlend(0xFF102030, 0x12345678), 0xFF102030u);
    TspColor Line[2] = {0x11111111, 0x22222222};
    const TspColor Fg[2] = {0x80FFFFFF, 0x00FFFFFF};
    // The foreground comes first and the second array is overwritten with the result.
    spx::LineAlphaBlend(Fg, Line, 2);
    EXPECT_EQ(Line[0], spx::PixelAlphaBlend(0x80FFFFFF, 0x11111111));
    EXPECT_EQ(Line[1], 0x22222222u);
}

TEST(SpBitmap, AlphaAndKeyTests) {
    TspBitmap B;
    B.SetSize(3, 1);
    B.SetPixel(0, 0, 0x00000000);
    B.SetPixel(1, 0, 0xFF000000);
    // Alphas of 0 and 255 do not count as blending; one value in between, as set below, is enough.
    B.CheckingAlphaBlend();
    EXPECT_FALSE(B.AlphaBlend());
    B.SetPixel(2, 0, 0x80000000);
    B.CheckingAlphaBlend();
    EXPECT_TRUE(B.AlphaBlend());

    B.SetPixel(0, 0, 0xFFFA04FC);
    B.SetPixel(1, 0, 0xFFF900FF);
    // The key matches with a tolerance. The first pixel is off by 5, 4 and 3 and becomes the exact
    // key; the second is off by 6 in red and stays.
    B.CheckingTransparent(0x00FF00FF);
    EXPECT_TRUE(B.Transparent());
    EXPECT_EQ(B.GetPixel(0, 0), spTransparentVar);
    EXPECT_EQ(B.GetPixel(1, 0), 0xFFF900FFu);

    B.Clear(0xFFFFFFFF);
    // Clamping this rectangle to the edge instead of dropping it would hit the last column.
    B.SetAlpha(0, TRect(5, 0, 9, 1)); // right of the bitmap
    EXPECT_EQ(B.GetPixel(2, 0), 0xFFFFFFFFu);
    // Clipped to columns 0 and 1, and only the alpha byte changes.
    B.SetAlpha(7, TRect(-3, -3, 2, 9));
    EXPECT_EQ(B.GetPixel(1, 0), 0x07FFFFFFu);
    EXPECT_EQ(B.GetPixel(2, 0), 0xFFFFFFFFu);
}

TEST(SpBitmap, StreamRoundTripAndBottomUpRows) {
    TspBitmap B;
    B.SetName("Frame");
    B.SetSize(3, 2);
    FillCoded(B);
    B.SetPixel(1, 1, 0x12345678);
    TMemoryStream Stream;
    B.SaveToStream(&Stream);
    // The name takes 4 + 5 bytes, the two sizes 8 and the pixels 24.
    EXPECT_EQ(Stream.Size(), 4 + 5 + 8 + 3 * 2 * 4);
    Stream.SetPosition(0);
    TspBitmap C;
    C.LoadFromStream(&Stream);
    EXPECT_EQ(C.Name(), "Frame");
    ASSERT_EQ(C.Width(), 3);
    ASSERT_EQ(C.Height(), 2);
    for (int Y = 0; Y < 2; ++Y)
        for (int X = 0; X < 3; ++X)
            EXPECT_EQ(C.GetPixel(X, Y), B.GetPixel(X, Y));

    // Height -2: the rows are stored bottom-up.
    TMemoryStream Flipped;
    WriteString(&Flipped, "");
    WriteInt32(&Flipped, 1);
    WriteInt32(&Flipped, -2);
    const TspColor Rows[2] = {0xFF0000AA, 0xFF0000BB};
    Flipped.WriteBuffer(Rows, sizeof(Rows));
    Flipped.SetPosition(0);
    C.LoadFromStream(&Flipped);
    // The row stored last ends up on top.
    EXPECT_EQ(C.GetPixel(0, 0), 0xFF0000BBu);
    EXPECT_EQ(C.GetPixel(0, 1), 0xFF0000AAu);
}

TEST(SpBitmap, StreamsThatPromiseMoreThanTheyHoldFailCleanly) {
    struct TCase {
        int W, H, PixelBytes;
    };
    // The first case is one byte short of 24. The minimum integer has no positive counterpart, so
    // taking its absolute value overflows. 65536 x 65536 is 2^32, which is 0 in 32 bits, so a
    // length check in that width would ask for no pixels and accept the empty stream.
    for (const TCase& Case :
         {TCase{3, 2, 23}, TCase{100000, 100000, 16}, TCase{-2147483647 - 1, 2, 8}, TCase{65536, 65536, 0}}) {
        TMemoryStream Stream;
        WriteString(&Stream, "x");
        WriteInt32(&Stream, Case.W);
        WriteInt32(&Stream, Case.H);
        std::vector<std::uint8_t> Pixels(Case.PixelBytes, 0xAB);
        if (!Pixels.empty()) Stream.WriteBuffer(Pixels.data(), Pixels.size());
        Stream.SetPosition(0);
        TspBitmap B;
        B.SetSize(2, 2);
        EXPECT_THROW(B.LoadFromStream(&Stream), EReadError) << Case.W << "x" << Case.H;
        // A failed load drops the former 2 x 2 picture, unlike the PCX reader, which keeps the old
        // one.
        EXPECT_TRUE(B.Empty());
    }
    // A width of 0 reads no pixels and is no error.
    TMemoryStream Zero;
    WriteString(&Zero, "");
    WriteInt32(&Zero, 0);
    WriteInt32(&Zero, 7);
    Zero.SetPosition(0);
    TspBitmap B;
    B.LoadFromStream(&Zero);
    EXPECT_TRUE(B.Empty());
}

TEST(SpBitmap, DrawModesOntoAnotherBitmap) {
    TspBitmap Target;
    Target.SetSize(3, 1);
    Target.Clear(0xFF000000);
    TspBitmap Source;
    Source.SetSize(3, 1);
    // The three pixels are half-transparent white, the key, and red with alpha 0; each drawing
    // mode treats them differently.
    Source.SetPixel(0, 0, 0x80FFFFFF);
    Source.SetPixel(1, 0, spTransparentVar);
    Source.SetPixel(2, 0, 0x00FF0000);

    TspBitmap Opaque;
    Opaque.Assign(&Target);
    // With neither flag set the pixels are copied as they are, alpha and key included.
    Source.Draw(&Opaque, 0, 0);
    EXPECT_EQ(Opaque.GetPixel(0, 0), 0x80FFFFFFu);
    EXPECT_EQ(Opaque.GetPixel(1, 0), spTransparentVar);

    TspBitmap Keyed;
    Keyed.Assign(&Target);
    Source.SetTransparent(true);
    Source.Draw(&Keyed, 0, 0);
    EXPECT_EQ(Keyed.GetPixel(0, 0), 0xFFFFFFFFu); // copied with alpha 255
    EXPECT_EQ(Keyed.GetPixel(1, 0), 0xFF000000u); // the hole
    EXPECT_EQ(Keyed.GetPixel(2, 0), 0xFFFF0000u);

    TspBitmap Blended;
    Blended.Assign(&Target);
    // The key flag is still set, so this also shows that blending takes precedence over it.
    Source.SetAlphaBlend(true);
    Source.Draw(&Blended, 0, 0);
    // Colour bytes give (0 x 128 + 255 x 128) >> 8 = 127, and the alpha byte (255 x 128 + 128 x
    // 128) >> 8 = 191, or 0xBF.
    EXPECT_EQ(Blended.GetPixel(0, 0), 0xBF7F7F7Fu);
    EXPECT_EQ(Blended.GetPixel(2, 0), 0xFF000000u);
}

TEST(SpBitmap, DrawingThroughTheTargetsCanvasBlendsPixelByPixelWithItsOrigin) {
    TspBitmap Target;
    Target.SetSize(6, 6);
    Target.Clear(0xFF000000);
    TspBitmap Source;
    Source.SetSize(1, 1);
    Source.SetPixel(0, 0, 0x80FFFFFF);
    Source.SetAlphaBlend(true);
    win::SetWindowOrgEx(Target.GetCanvas()->Handle(), 2, 1, nullptr);
    Source.Draw(Target.GetCanvas(), 4, 4);
    // The window origin is subtracted: (4 - 2, 4 - 1) = (2, 3).
    EXPECT_EQ(Target.GetPixel(2, 3), 0xBF7F7F7Fu);
    EXPECT_EQ(Target.GetPixel(4, 4), 0xFF000000u);
}

TEST(SpBitmap, AlphaDrawOntoAPlainBitmapCanvas) {
    auto Plain = skin_draw_test::MakeBitmap(2, 1, [](int, int) { return clBlack; });
    TspBitmap Source;
    Source.SetSize(2, 1);
    Source.Clear(0x80FFFFFF);
    Source.SetAlphaBlend(true);
    Source.Draw(Plain->Canvas(), 0, 0);
    // White at alpha 128 over black gives 127 in each channel.
    EXPECT_EQ(skin_draw_test::At(*Plain, 1, 0), TColor(0x7F7F7F));
}

TEST(SpBitmap, KeyedDrawOntoAPlainBitmapCanvasSkipsTheHoles) {
    auto Plain = skin_draw_test::MakeBitmap(2, 1, [](int, int) { return clGray; });
    TspBitmap Source;
    Source.SetSize(2, 1);
    Source.SetPixel(0, 0, spTransparentVar);
    Source.SetPixel(1, 0, 0xFF0000FF);
    Source.SetTransparent(true);
    Source.Draw(Plain->Canvas(), 0, 0);
    // The hole leaves the grey ground showing.
    EXPECT_EQ(skin_draw_test::At(*Plain, 0, 0), clGray);
    EXPECT_EQ(skin_draw_test::At(*Plain, 1, 0), ToRGB(0xFF0000FF));
}

TEST(SpBitmap, TilingWritesStraightIntoABottomUpDib) {
    win::BITMAPINFO Info{};
    Info.bmiHeader.biWidth = 30;
    Info.bmiHeader.biHeight = 30; // bottom-up
    Info.bmiHeader.biBitCount = 32;
    void* Bits = nullptr;
    win::HBITMAP Dib = win::CreateDIBSection(nullptr, &Info, win::DIB_RGB_COLORS, &Bits, nullptr, 0);
    win::HDC DC = win::CreateCompatibleDC(nullptr);
    // Selecting the DIB makes it the surface that drawing through this DC reaches, so Bits shows
    // the result directly.
    win::SelectObject(DC, win::ToObject(Dib));
    TspBitmap Source;
    Source.SetSize(20, 20);
    FillCoded(Source);
    Source.SetPixel(0, 0, 0x40FFFFFF); // keeps its alpha: no platform blit in between
    Source.Tile(DC, TRect(0, 0, 30, 30), TRect(0, 0, 20, 20));
    auto* Pixels = static_cast<TspColor*>(Bits);
    // In a bottom-up DIB the top row is last in memory: row 0 starts at 29 x 30 pixels.
    auto Row = [&](int Y) { return Pixels + (29 - Y) * 30; };
    EXPECT_EQ(Row(0)[0], 0x40FFFFFFu);
    EXPECT_EQ(Row(0)[20], 0x40FFFFFFu);
    EXPECT_EQ(Row(29)[29], CodedPx(9, 9));
    EXPECT_EQ(Row(5)[3], CodedPx(3, 5));
    // The DC goes first, since GDI does not delete a bitmap that is still selected into one.
    win::DeleteDC(DC);
    win::DeleteObject(win::ToObject(Dib));
}

TEST(SpBitmap, NearestNeighbourStretchMap) {
    TspBitmap Source;
    Source.SetSize(10, 10);
    FillCoded(Source);
    TspBitmap Target;
    Target.SetSize(19, 19);
    // The first and last pixels of both sides are matched, so x maps to x * 9 / 18, rounded down:
    // 18 gives 9, 17 gives 8 and 1 gives 0.
    Source.Draw(&Target, TRect(0, 0, 19, 19));
    EXPECT_EQ(Target.GetPixel(18, 0), CodedPx(9, 0));
    EXPECT_EQ(Target.GetPixel(1, 0), CodedPx(0, 0));
    EXPECT_EQ(Target.GetPixel(2, 2), CodedPx(1, 1));
    EXPECT_EQ(Target.GetPixel(17, 17), CodedPx(8, 8));
    // A one-pixel-wide target takes the middle column.
    TspBitmap Narrow;
    // With one column the divisor of that mapping would be 0, hence a rule of its own: 9 / 2 = 4.
    Narrow.SetSize(1, 10);
    Source.Draw(&Narrow, TRect(0, 0, 1, 10));
    EXPECT_EQ(Narrow.GetPixel(0, 3), CodedPx(4, 3));
    // A source rectangle outside the source draws nothing.
    TspBitmap Untouched;
    Untouched.SetSize(4, 4);
    // The rectangle overlaps the 10 x 10 source in two rows and columns, but it is refused as a
    // whole and not clipped.
    Source.Draw(&Untouched, TRect(0, 0, 4, 4), TRect(8, 8, 12, 12));
    EXPECT_EQ(Untouched.GetPixel(0, 0), 0u);
}

TEST(SpBitmap, TilingAndClippedTiling) {
    TspBitmap Source;
    Source.SetSize(20, 20);
    FillCoded(Source);
    TspBitmap Target;
    Target.SetSize(40, 40);
    // Cells start at the target rectangle's corner, here at 5 and 25, so pixel 34 shows source
    // position 34 - 25 = 9.
    Source.Tile(&Target, TRect(5, 5, 35, 35), TRect(0, 0, 20, 20));
    EXPECT_EQ(Target.GetPixel(5, 5), CodedPx(0, 0));
    EXPECT_EQ(Target.GetPixel(25, 5), CodedPx(0, 0));
    EXPECT_EQ(Target.GetPixel(34, 34), CodedPx(9, 9)); // the cut cell shows the source's top-left part
    EXPECT_EQ(Target.GetPixel(35, 35), 0u);
    EXPECT_EQ(Target.GetPixel(4, 4), 0u);

    TspBitmap Clipped;
    Clipped.SetSize(40, 40);
    // The clip rectangle selects cells and does not cut them. Its one pixel lies in the cell from
    // 20 to 29, which is therefore drawn completely.
    Source.TileClip(&Clipped, TRect(0, 0, 30, 30), TRect(0, 0, 20, 20), TRect(22, 22, 23, 23));
    EXPECT_EQ(Clipped.GetPixel(29, 29), CodedPx(9, 9)); // the touched cell, whole
    EXPECT_EQ(Clipped.GetPixel(20, 20), CodedPx(0, 0));
    EXPECT_EQ(Clipped.GetPixel(0, 0), 0u);

    // Onto a plain bitmap through its DC.
    auto Plain = skin_draw_test::MakeBitmap(30, 30, [](int, int) { return clWhite; });
    Source.Tile(Plain->Canvas(), TRect(0, 0, 30, 30), TRect(0, 0, 20, 20));
    EXPECT_EQ(skin_draw_test::At(*Plain, 29, 29), ToRGB(CodedPx(9, 9)));
}

TEST(SpBitmap, MergeDrawPutsTheSourceUnderneath) {
    TspBitmap Source;
    Source.SetSize(2, 2);
    Source.Clear(0xFF102030);
    TspBitmap Clear, Opaque, Half;
    Clear.SetSize(2, 2);
    Opaque.SetSize(2, 2);
    Opaque.Clear(0xFFAAAAAA);
    Half.SetSize(2, 2);
    Half.Clear(0x80FFFFFF);
    // The bitmap called upon is the target and stays on top, the reverse of Draw, where the caller
    // is the source.
    Clear.MergeDraw(Source, 0, 0, TRect(0, 0, 2, 2));
    Opaque.MergeDraw(Source, 0, 0, TRect(0, 0, 2, 2));
    Half.MergeDraw(Source, 0, 0, TRect(0, 0, 2, 2));
    EXPECT_EQ(Clear.GetPixel(1, 1), 0xFF102030u);
    EXPECT_EQ(Opaque.GetPixel(1, 1), 0xFFAAAAAAu);
    EXPECT_EQ(Half.GetPixel(1, 1), spx::PixelAlphaBlend(0x80FFFFFF, 0xFF102030));
    // A negative source origin moves the destination instead; outside pixels are skipped.
    TspBitmap Moved;
    Moved.SetSize(3, 3);
    // The origin of -1 shifts the picture by one, so source pixel (0, 0) lands on (1, 1).
    Moved.MergeDraw(Source, 0, 0, TRect(-1, -1, 2, 2));
    EXPECT_EQ(Moved.GetPixel(0, 0), 0u);
    EXPECT_EQ(Moved.GetPixel(1, 1), 0xFF102030u);
}

TEST(SpBitmap, FillRectDependsOnTheBitmapsFlagNotTheColour) {
    TspBitmap B;
    B.SetSize(4, 4);
    B.Clear(0xFF000000);
    // The flag is off, so the colour replaces the pixels with its alpha of 0x80 intact, clipped to
    // the bitmap.
    B.FillRect(TRect(-5, -5, 2, 2), 0x80FFFFFF);
    EXPECT_EQ(B.GetPixel(1, 1), 0x80FFFFFFu);
    EXPECT_EQ(B.GetPixel(2, 2), 0xFF000000u);
    B.SetAlphaBlend(true);
    // With the flag on, the same colour is blended over the opaque black.
    B.FillRect(TRect(2, 2, 9, 9), 0x80FFFFFF);
    EXPECT_EQ(B.GetPixel(3, 3), 0xBF7F7F7Fu);
    // The other canvas-like operations draw nothing and measure nothing.
    std::vector<TspColor> Before(B.PixelData(), B.PixelData() + 16);
    const TRect R(0, 0, 4, 4);
    const TPoint Corners[3] = {{0, 0}, {3, 0}, {0, 3}};
    B.DrawBevel(R, 0xFFFF0000, 1, true);
    B.DrawRect(R, 0xFFFF0000);
    B.FillEllipse(R, 0xFFFF0000);
    B.FillGradientRect(R, 0xFFFF0000, 0xFF00FF00, true);
    B.FillPolygon(Corners, 3, 0xFFFF0000);
    B.MoveTo(0, 0);
    B.LineTo(3, 3, 0xFFFF0000);
    B.DrawText("text", R, 0xFFFF0000);
    // Comparing all 16 pixels catches a stray write anywhere in the bitmap.
    EXPECT_EQ(std::vector<TspColor>(B.PixelData(), B.PixelData() + 16), Before);
    EXPECT_EQ(B.TextWidth("text", 0), 0);
    EXPECT_EQ(B.TextHeight("text"), 0);
}

TEST(SpBitmap, ReflectionsFadeTheFlippedAlpha) {
    // Rows holds the expected alpha from top to bottom. The three variants start at about a third,
    // a quarter and a half of 255, halve by row 1 and reach 0 at half the height.
    struct TCase {
        void (TspBitmap::*Reflect)();
        std::uint8_t Rows[4];
    };
    for (const TCase& Case :
         {TCase{&TspBitmap::Reflection, {85, 42, 0, 0}}, TCase{&TspBitmap::Reflection2, {63, 32, 0, 0}},
          TCase{&TspBitmap::Reflection3, {127, 64, 0, 0}}}) {
        TspBitmap B;
        B.SetSize(1, 4);
        // The blue byte stores the row number, so the flip can be seen apart from the fade.
        for (int Y = 0; Y < 4; ++Y)
            B.SetPixel(0, Y, 0xFF000000u | Y);
        (B.*Case.Reflect)();
        for (int Y = 0; Y < 4; ++Y) {
            EXPECT_EQ(AlphaOf(B.GetPixel(0, Y)), Case.Rows[Y]) << Y;
            EXPECT_EQ(B.GetPixel(0, Y) & 0xFF, TspColor(3 - Y)); // flipped, colours kept
        }
    }
}

TEST(SpBitmap, AssignFromPlatformBitmapsAndBack) {
    auto Plain = skin_draw_test::MakeBitmap(2, 2, [](int X, int Y) { return skin_draw_test::Coded(X, Y); });
    Plain->SetPixelFormat(pf24bit);
    TspBitmap B;
    B.Assign(Plain.get());
    // A 24-bit source has no alpha, so the pixels arrive opaque.
    EXPECT_EQ(B.GetPixel(1, 1), FromRGB(skin_draw_test::Coded(1, 1)));
    TBitmap Back;
    B.AssignTo(&Back);
    EXPECT_EQ(Back.Width(), 2);
    EXPECT_EQ(skin_draw_test::At(Back, 1, 0), skin_draw_test::Coded(1, 0));
    // A 32-bit bitmap keeps its alpha.
    TBitmap Alpha;
    Alpha.SetPixelFormat(pf32bit);
    Alpha.SetSize(1, 1);
    // Written through the raw scan line because the alpha byte has to be set along with the
    // colour.
    static_cast<TspColor*>(Alpha.ScanLine(0))[0] = 0x80102030;
    B.Assign(&Alpha);
    EXPECT_EQ(B.GetPixel(0, 0), 0x80102030u);
    // Assigning also sets the flag, as the picture holds a partial alpha.
    EXPECT_TRUE(B.AlphaBlend());
    // To the clipboard, as a platform bitmap would go.
    win::backend::HeadlessSession Session;
    B.Assign(Plain.get());
    B.AssignTo(Clipboard());
    TBitmap FromBoard;
    FromBoard.Assign(Clipboard());
    ASSERT_EQ(FromBoard.Width(), 2);
    EXPECT_EQ(skin_draw_test::At(FromBoard, 1, 0), skin_draw_test::Coded(1, 0));
}

// A module's bitmap resource is the picture of that name beside it; a missing module or resource
// leaves the bitmap as it was.
TEST(SpBitmap, LoadFromResourceReadsTheModulesPictureOrChangesNothing) {
    testing_support::TempFolder Folder;
    // The module is a text file, not a loadable library: its path alone decides where the picture
    // is looked for.
    const std::string Module = Folder.Write("plugin.so", "module");
    auto Plain = skin_draw_test::MakeBitmap(3, 2, [](int X, int Y) { return skin_draw_test::Coded(X, Y); });
    std::filesystem::create_directories(Folder / "Pictures");
    // The picture's place is a Pictures folder next to the module, under the resource's name.
    Plain->SaveToFile(Folder / "Pictures/LOGO.bmp");
    TspBitmap B;
    B.SetSize(1, 1);
    B.Clear(0xFF123456);
    // In turn: a module that does not exist, a name without a picture, and an empty name.
    for (const auto& [ModuleFile, Name] : {std::pair<std::string, std::string>{Folder / "missing.so", "LOGO"},
                                           {Module, "NONE"},
                                           {Module, ""}}) {
        B.LoadFromResource(ModuleFile, Name);
        // The size is checked first, since a replaced bitmap would make the pixel comparison
        // meaningless.
        ASSERT_EQ(B.Width(), 1) << ModuleFile << " " << Name;
        EXPECT_EQ(B.GetPixel(0, 0), 0xFF123456u);
    }
    B.LoadFromResource(Module, "LOGO");
    ASSERT_EQ(B.Width(), 3);
    EXPECT_EQ(B.GetPixel(2, 1), FromRGB(skin_draw_test::Coded(2, 1)));
}

} // namespace
