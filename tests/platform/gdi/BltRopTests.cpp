// Raster operations of BitBlt and PatBlt, and monochrome <-> colour transfers.
#include "GdiTestSurface.h"
#include "platform/gdi/Draw.h"

#include <gtest/gtest.h>

using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// After masking, P is 0xF0C030, S is 0xAA00AA and D is 0x0044CC. The three differ in every
// channel, so mixing up two operands shows in the plain copies.
constexpr win::COLORREF P = 0x00F0F0F0 & 0xFFCC33, S = 0x00AAAAAA & 0xFF00FF, D = 0x00CCCCCC & 0x3355FF;

// Each expected value is the operation written out in C++ on the same constants. SRCERASE, for
// example, gives 0xAA00AA & ~0x0044CC = 0xAA0022. The last code takes D where a bit of S is 1 and
// P where it is 0, which gives 0x50C098.
TEST(RasterOperations, EveryNamedCodeCombinesPatternSourceAndDestination) {
    const struct {
        const char* name;
        win::DWORD rop;
        win::COLORREF expected;
    } cases[] = {
        {"SRCCOPY", win::SRCCOPY, S},
        {"SRCPAINT", win::SRCPAINT, S | D},
        {"SRCAND", win::SRCAND, S & D},
        {"SRCINVERT", win::SRCINVERT, S ^ D},
        {"SRCERASE", win::SRCERASE, S & ~D},
        {"NOTSRCCOPY", win::NOTSRCCOPY, ~S},
        {"NOTSRCERASE", win::NOTSRCERASE, ~(S | D)},
        {"MERGECOPY", win::MERGECOPY, P & S},
        {"MERGEPAINT", win::MERGEPAINT, ~S | D},
        {"PATCOPY", win::PATCOPY, P},
        {"PATPAINT", win::PATPAINT, P | ~S | D},
        {"PATINVERT", win::PATINVERT, P ^ D},
        {"DSTINVERT", win::DSTINVERT, ~D},
        {"BLACKNESS", win::BLACKNESS, 0},
        {"WHITENESS", win::WHITENESS, 0xFFFFFF},
        {"DPSoax (0xEA)", 0x00EA02E9, ((P & S) | D)}, // any code works by its index bits
        {"PSDPxax (0xB8)", 0x00B8074A, (((D ^ P) & S) ^ P)},
    };
    for (const auto& c : cases) {
        TestSurface src(1, 1, S), dst(1, 1, D);
        win::HBRUSH brush = win::CreateSolidBrush(P);
        // The pattern operand comes from the brush selected into the destination DC, not the
        // source DC.
        win::HGDIOBJ old = win::SelectObject(dst.dc, win::ToObject(brush));
        win::BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop);
        // The complements also set the top byte: ~S is 0xFF55FF55, of which only 0x55FF55 is
        // colour.
        EXPECT_EQ(dst.At(0, 0), c.expected & 0xFFFFFF) << c.name;
        // The old brush goes back first, because a brush must not be deleted while a DC still has
        // it selected.
        win::SelectObject(dst.dc, old);
        win::DeleteObject(win::ToObject(brush));
    }
}

TEST(RasterOperations, PatBltInvertTwiceIsIdentity) {
    TestSurface s(4, 3);
    // The largest step is 11 * 0x15 = 0xE7, so no channel carries into the next and the 12 pixels
    // all differ.
    for (int i = 0; i < 12; ++i)
        s.SetRaw(i % 4, i / 4, 0xFF000000u | (i * 0x151515));
    const auto before = s.Snapshot();
    win::HBRUSH brush = win::CreateSolidBrush(0x808080);
    win::SelectObject(s.dc, win::ToObject(brush));
    // XOR with the same brush twice cancels out. The blit covers columns 1 and 2 only, so the
    // snapshot also guards the columns beside them.
    for (int i = 0; i < 2; ++i)
        win::PatBlt(s.dc, 1, 0, 2, 3, win::PATINVERT);
    EXPECT_EQ(s.Snapshot(), before);
    // A third pass must change the picture; otherwise a PatBlt that did nothing would pass the
    // check above.
    win::PatBlt(s.dc, 1, 0, 2, 3, win::PATINVERT);
    EXPECT_NE(s.Snapshot(), before);
    win::SelectObject(s.dc, win::GetStockObject(win::WHITE_BRUSH));
    win::DeleteObject(win::ToObject(brush));
    EXPECT_FALSE(win::PatBlt(s.dc, 0, 0, 1, 1, win::SRCCOPY)); // needs a source
}

TEST(RasterOperations, MonochromeSourceTakesTextAndBackgroundColours) {
    // The highest bit is the leftmost pixel. The second byte only pads the row to 16 bits.
    const std::uint8_t bits[1][2] = {{0xA0, 0}}; // 1 0 1 0
    win::HBITMAP mono = win::CreateBitmap(4, 1, 1, 1, bits);
    win::HDC mdc = win::CreateCompatibleDC(nullptr);
    win::SelectObject(mdc, win::ToObject(mono));
    TestSurface dst(4, 1);
    win::SetTextColor(dst.dc, 0x0000FF); // 0 bits
    win::SetBkColor(dst.dc, 0x00FF00);   // 1 bits
    win::BitBlt(dst.dc, 0, 0, 4, 1, mdc, 0, 0, win::SRCCOPY);
    EXPECT_EQ(dst.Picture(), (Rows{"grgr"}));
    win::DeleteDC(mdc);
    win::DeleteObject(win::ToObject(mono));
}

// Here the background colour of the source DC decides: pixels equal to it become 1, the others 0.
TEST(RasterOperations, ColourToMonochromeMarksTheSourceBackgroundColour) {
    TestSurface src(4, 1, 0xFFFFFF);
    src.SetRaw(1, 0, 0xFFFF0000);      // red
    src.SetRaw(3, 0, 0xFF0000FF);      // blue
    // SetRaw takes red as 0xFFFF0000, while a COLORREF has red in the low byte, so both values
    // name the same colour.
    win::SetBkColor(src.dc, 0x0000FF); // red is the "background"
    win::HDC mdc = win::CreateCompatibleDC(nullptr);
    win::HBITMAP mono = win::CreateCompatibleBitmap(mdc, 4, 1); // a memory DC makes monochrome bitmaps
    win::SelectObject(mdc, win::ToObject(mono));
    win::BitBlt(mdc, 0, 0, 4, 1, src.dc, 0, 0, win::SRCCOPY);
    std::uint8_t bits[2] = {};
    ASSERT_EQ(win::GetBitmapBits(mono, 2, bits), 2);
    // The mask keeps the four pixels of the row, and 0x40 is the bit of x = 1.
    EXPECT_EQ(bits[0] & 0xF0, 0x40); // only the red pixel became 1
    win::DeleteDC(mdc);
    win::DeleteObject(win::ToObject(mono));
}

TEST(RasterOperations, MaskCompositingWithAndThenOr) {
    // The classic transparent draw: AND the mask in, then OR the picture (black where transparent).
    TestSurface dst(3, 1, 0x808080), mask(3, 1, 0), pic(3, 1, 0);
    mask.SetRaw(1, 0, 0xFFFFFFFF); // keep the destination at x = 1
    pic.SetRaw(0, 0, 0xFFFF0000);
    pic.SetRaw(2, 0, 0xFF00FF00);
    // The AND must come first: it blackens x = 0 and 2, so that the OR can put the picture's
    // colours there unmixed. In the reverse order the mask would wipe out the picture.
    win::BitBlt(dst.dc, 0, 0, 3, 1, mask.dc, 0, 0, win::SRCAND);
    win::BitBlt(dst.dc, 0, 0, 3, 1, pic.dc, 0, 0, win::SRCPAINT);
    EXPECT_EQ(dst.Picture(), (Rows{"rmg"}));
}

} // namespace
