// Block transfers: stretching, mirroring, key colours, alpha, and DIB access.
#include "GdiTestSurface.h"
#include "platform/gdi/Draw.h"

#include <gtest/gtest.h>

using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// A source row of distinct colours: r g b y.
void Stripes(TestSurface& s) {
    const std::uint32_t c[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            s.SetRaw(x, y, c[x % 4]);
}

TEST(Blits, StretchSamplesTheSourcePixelUnderEachCentre) {
    const struct {
        const char* name;
        int srcW, dstW;
        const char* expected;
    } cases[] = {
        {"enlarge 2->4", 2, 4, "rrgg"}, {"enlarge 2->3", 2, 3, "rgg"}, {"shrink 4->2", 4, 2, "gy"},
        {"shrink 3->2", 3, 2, "rb"},    {"same", 4, 4, "rgby"},
    };
    for (const auto& c : cases) {
        TestSurface src(4, 1), dst(4, 1);
        Stripes(src);
        win::SetStretchBltMode(dst.dc, win::COLORONCOLOR);
        win::StretchBlt(dst.dc, 0, 0, c.dstW, 1, src.dc, 0, 0, c.srcW, 1, win::SRCCOPY);
        EXPECT_EQ(dst.Picture()[0].substr(0, static_cast<size_t>(c.dstW)), c.expected) << c.name;
    }
}

// A destination far wider than the target (a skin may ask for one) is sampled only where the target
// is: the middle of a 2^30-wide stretch of "rg" shows the second colour.
TEST(Blits, AHugeDestinationIsSampledOnlyOnTheTarget) {
    TestSurface src(2, 1), dst(4, 1);
    Stripes(src);
    const int Huge = 1 << 30;
    win::StretchBlt(dst.dc, -Huge / 2, 0, Huge, 1, src.dc, 0, 0, 2, 1, win::SRCCOPY);
    EXPECT_EQ(dst.Picture()[0], "gggg");
    win::StretchBlt(dst.dc, Huge / 2 - 1, 0, -Huge, 1, src.dc, 0, 0, 2, 1, win::SRCCOPY);
    EXPECT_EQ(dst.Picture()[0], "rrrr") << "mirrored, the same columns show the first colour";
}

TEST(Blits, NegativeExtentsMirror) {
    TestSurface src(4, 2), dst(4, 2);
    Stripes(src);
    src.SetRaw(0, 1, 0xFF000000);
    // x + width + 1 .. x: the usual mirrored call names the last column.
    win::StretchBlt(dst.dc, 3, 0, -4, 2, src.dc, 0, 0, 4, 2, win::SRCCOPY);
    EXPECT_EQ(dst.Picture(), (Rows{"ybgr", "ybg#"}));
    win::StretchBlt(dst.dc, 0, 1, 4, -2, src.dc, 0, 0, 4, 2, win::SRCCOPY);
    EXPECT_EQ(dst.Picture(), (Rows{"#gby", "rgby"}));
}

TEST(Blits, OverlappingCopyOnOneSurfaceReadsTheOldPixels) {
    TestSurface s(5, 1);
    Stripes(s);
    win::BitBlt(s.dc, 1, 0, 4, 1, s.dc, 0, 0, win::SRCCOPY);
    EXPECT_EQ(s.Picture(), (Rows{"rrgby"}));
}

TEST(Blits, SourceOutsideItsBitmapLeavesTheDestination) {
    TestSurface src(2, 1), dst(4, 1, 0x808080);
    Stripes(src);
    win::BitBlt(dst.dc, 0, 0, 4, 1, src.dc, -1, 0, win::SRCCOPY);
    EXPECT_EQ(dst.Picture(), (Rows{"mrgm"}));
}

TEST(Blits, TransparentBltSkipsTheKeyColour) {
    TestSurface src(4, 1, 0xFF00FF), dst(4, 1, 0x808080);
    src.SetRaw(1, 0, 0xFF000000);
    src.SetRaw(3, 0, 0xFFFF0000);
    win::TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 4, 1, 0xFF00FF);
    EXPECT_EQ(dst.Picture(), (Rows{"m#mr"}));
}

TEST(Blits, AlphaBlendConstantAndPerPixel) {
    TestSurface src(3, 1), dst(3, 1, 0x000000);
    src.SetRaw(0, 0, 0xFFFFFFFF); // opaque white
    src.SetRaw(1, 0, 0x80FFFFFF); // half-transparent white (straight alpha)
    src.SetRaw(2, 0, 0x00FFFFFF); // transparent
    win::BLENDFUNCTION constant{win::AC_SRC_OVER, 0, 128, 0};
    win::AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, constant);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(dst.At(x, 0), 0x808080u) << x;
    dst.Fill(0);
    win::BLENDFUNCTION perPixel{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
    win::AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, perPixel);
    EXPECT_EQ(dst.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(dst.At(1, 0), 0x808080u);
    EXPECT_EQ(dst.At(2, 0), 0x000000u);
    dst.Fill(0);
    win::BLENDFUNCTION both{win::AC_SRC_OVER, 0, 128, win::AC_SRC_ALPHA};
    win::AlphaBlend(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, 3, 1, both);
    EXPECT_EQ(dst.At(1, 0), 0x404040u);
}

TEST(Blits, TwentyFourBitRowsArePaddedToFourBytes) {
    win::BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = -2;
    bi.bmiHeader.biBitCount = 24;
    std::uint8_t* bits = nullptr;
    win::HBITMAP bmp = win::CreateDIBSection(nullptr, &bi, 0, reinterpret_cast<void**>(&bits), nullptr, 0);
    win::BITMAP info;
    ASSERT_EQ(win::GetObject(win::ToObject(bmp), sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmWidthBytes, 12);
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::SelectObject(dc, win::ToObject(bmp));
    win::SetPixel(dc, 0, 1, 0x0000FF); // second row starts at byte 12, bytes B,G,R
    EXPECT_EQ(bits[12], 0);
    EXPECT_EQ(bits[14], 0xFF);
    win::SetPixel(dc, 2, 0, 0xFF0000);
    EXPECT_EQ(bits[6], 0xFF);
    EXPECT_EQ(bits[9], 0); // padding untouched
    win::DeleteDC(dc);
    win::DeleteObject(win::ToObject(bmp));
}

TEST(Blits, BottomUpDIBKeepsTheTopRowLast) {
    win::BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = 2; // bottom-up
    bi.bmiHeader.biBitCount = 32;
    std::uint32_t* bits = nullptr;
    win::HBITMAP bmp = win::CreateDIBSection(nullptr, &bi, 0, reinterpret_cast<void**>(&bits), nullptr, 0);
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    win::SelectObject(dc, win::ToObject(bmp));
    win::SetPixel(dc, 0, 0, 0x0000FF);
    EXPECT_EQ(bits[1] & 0xFFFFFF, 0xFF0000u); // top row stored last
    EXPECT_EQ(bits[0] & 0xFFFFFF, 0u);
    // GetDIBits into a top-down 24-bit buffer.
    win::BITMAPINFO out{};
    out.bmiHeader.biWidth = 1;
    out.bmiHeader.biHeight = -2;
    out.bmiHeader.biBitCount = 24;
    std::uint8_t buf[8] = {};
    EXPECT_EQ(win::GetDIBits(dc, bmp, 0, 2, buf, &out, 0), 2);
    EXPECT_EQ(buf[2], 0xFF); // row 0 red
    EXPECT_EQ(buf[6], 0);
    win::DeleteDC(dc);
    win::DeleteObject(win::ToObject(bmp));
}

TEST(Blits, SetDIBitsToDeviceAndStretchDIBits) {
    // A bottom-up 2x2 picture: bottom row r g, top row b y.
    std::uint32_t bits[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    win::BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biBitCount = 32;
    TestSurface dst(4, 2);
    win::SetDIBitsToDevice(dst.dc, 0, 0, 2, 2, 0, 0, 0, 2, bits, &bi, 0);
    EXPECT_EQ(dst.Picture(), (Rows{"by..", "rg.."}));
    win::StretchDIBits(dst.dc, 0, 0, 4, 2, 0, 0, 2, 2, bits, &bi, 0, win::SRCCOPY);
    EXPECT_EQ(dst.Picture(), (Rows{"bbyy", "rrgg"}));
}

TEST(Blits, TopDownTwentyFourBitDIBToTheDevice) {
    // One column, three rows top to bottom: red, green, blue; rows padded to 4 bytes.
    const std::uint8_t bits[12] = {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0};
    win::BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = -3; // top-down
    bi.bmiHeader.biBitCount = 24;
    TestSurface dst(1, 3);
    win::SetDIBitsToDevice(dst.dc, 0, 0, 1, 3, 0, 0, 0, 3, bits, &bi, 0);
    EXPECT_EQ(dst.Picture(), (Rows{"r", "g", "b"}));
    // A negative height on one side turns the rows over; on both sides the turns cancel.
    struct Case {
        int DestY, DestHeight, SrcY, SrcHeight;
        Rows Expected;
    } cases[] = {
        {0, 3, 0, 3, {"r", "g", "b"}},
        {2, -3, 0, 3, {"b", "g", "r"}}, // a negative extent names the last
                                        // row: rows 0..2
        {0, 3, 2, -3, {"b", "g", "r"}},
        {2, -3, 2, -3, {"r", "g", "b"}},
        {2, -2, 2, -2, {".", "g", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.DestHeight << " " << c.SrcHeight << " at " << c.DestY);
        dst.Fill(0xFFFFFF);
        win::StretchDIBits(dst.dc, 0, c.DestY, 1, c.DestHeight, 0, c.SrcY, 1, c.SrcHeight, bits, &bi, 0,
                           win::SRCCOPY);
        EXPECT_EQ(dst.Picture(), c.Expected);
    }
}

} // namespace
