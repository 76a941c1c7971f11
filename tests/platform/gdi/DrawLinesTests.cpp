// Lines: the last point is left out, pen mixes, dash styles and wide pens.
#include "GdiTestSurface.h"
#include "platform/gdi/Draw.h"

#include <gtest/gtest.h>

using gditest::Selected;
using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// Checks which pixels lines set and which colours they leave, for one-pixel pens, raster mixes,
// dash styles and wide geometric pens. Most tests select a pen, set the mix or background state,
// move to a start point and draw, then compare the surface with pixel rows or single colours.
// LineCase is the table row for the endpoint test, giving both ends and the full 5x5 picture. The
// pen and modes have to be in place before LineTo or Polyline, since those calls draw with the
// state the DC has at that moment.
struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    Rows expected;
};

TEST(Lines, LeaveOutTheirLastPoint) {
    // In the shallow case y grows by half a pixel per step: x = 1 falls on 0.5 and x = 3 on 1.5,
    // and both ties stay on the lower row number, giving "##..." and "..##.".
    const LineCase cases[] = {
        {"right", 0, 1, 4, 1, {".....", "####.", ".....", ".....", "....."}},
        {"left", 4, 1, 0, 1, {".....", ".####", ".....", ".....", "....."}},
        {"down", 2, 0, 2, 3, {"..#..", "..#..", "..#..", ".....", "....."}},
        {"diagonal", 0, 0, 4, 4, {"#....", ".#...", "..#..", "...#.", "....."}},
        {"anti-diagonal up", 0, 4, 4, 0, {".....", "...#.", "..#..", ".#...", "#...."}},
        {"shallow", 0, 0, 4, 2, {"##...", "..##.", ".....", ".....", "....."}},
        {"single point", 2, 2, 2, 2, {".....", ".....", ".....", ".....", "....."}},
    };
    for (const auto& c : cases) {
        TestSurface s(5, 5);
        win::MoveToEx(s.dc, c.x0, c.y0, nullptr);
        win::LineTo(s.dc, c.x1, c.y1);
        EXPECT_EQ(s.Picture(), c.expected) << c.name;
        win::POINT pos;
        // The position moves to the end point although that pixel is not drawn, so a following
        // LineTo starts there and fills it. This holds for the zero-length line too.
        win::GetCurrentPositionEx(s.dc, &pos);
        EXPECT_EQ(pos, (win::POINT{c.x1, c.y1})) << c.name;
    }
}

TEST(Lines, ClosedPolylineDrawsEveryCornerOnce) {
    // Under XOR a pixel drawn twice would vanish; the square's corners must all stay.
    TestSurface s(5, 5);
    // A white pen XORed over the white surface gives 0, so a pixel drawn once reads '#' and one
    // drawn twice would read '.'.
    Selected pen(s.dc, win::ToObject(win::CreatePen(win::PS_SOLID, 1, 0xFFFFFF)));
    win::SetROP2(s.dc, win::R2_XORPEN);
    // The first point is repeated to close the square. Each side sets 3 pixels and leaves its end
    // to the next side, so 4 x 3 = 12 pixels cover the whole outline once.
    const win::POINT pts[5] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}};
    win::Polyline(s.dc, pts, 5);
    EXPECT_EQ(s.Picture(), (Rows{"####.", "#..#.", "#..#.", "####.", "....."}));
}

TEST(Lines, XorPenTwiceRestoresThePicture) {
    TestSurface s(6, 6);
    // Every pixel gets its own colour, so a wrong restore cannot hide. From i = 26 the product
    // runs past 24 bits; the OR keeps the top byte at 0xFF regardless.
    for (int i = 0; i < 36; ++i)
        s.SetRaw(i % 6, i / 6, 0xFF000000u | (i * 0x0A0B0C));
    const auto before = s.Snapshot();
    Selected pen(s.dc, win::ToObject(win::CreatePen(win::PS_SOLID, 1, 0x3366CC)));
    // Each of these mixes is its own inverse when repeated with the same pen. The picture is
    // compared after every mix, so each one starts from the original again.
    for (int rop2 : {win::R2_XORPEN, win::R2_NOT, win::R2_NOTXORPEN}) {
        win::SetROP2(s.dc, rop2);
        for (int pass = 0; pass < 2; ++pass) {
            win::MoveToEx(s.dc, 0, 0, nullptr);
            win::LineTo(s.dc, 5, 3);
            win::LineTo(s.dc, 1, 5);
        }
        EXPECT_EQ(s.Snapshot(), before) << "mix " << rop2;
    }
}

TEST(Lines, PenMixesCombinePenAndDestination) {
    // The pen used below is 0x0F0F0F. XOR, for example, gives 0x3CC35A, since 0F^33 = 3C, 0F^CC =
    // C3 and 0F^55 = 5A. Where a value is inverted, the 0xFFFFFF mask drops the top byte, which is
    // not part of the colour.
    struct Case {
        int rop2;
        win::COLORREF expected; // pen 0x00F0F0F0-ish pattern over destination 0x0033CC55
    } cases[] = {
        {win::R2_COPYPEN, 0x0F0F0F},
        {win::R2_XORPEN, 0x0F0F0F ^ 0x33CC55},
        {win::R2_NOT, 0xFFFFFF & ~0x33CC55u},
        {win::R2_MASKPEN, 0x0F0F0F & 0x33CC55},
        {win::R2_MERGEPEN, 0x0F0F0F | 0x33CC55},
        {win::R2_NOTXORPEN, 0xFFFFFF & ~(0x0F0F0Fu ^ 0x33CC55u)},
        {win::R2_BLACK, 0},
        {win::R2_WHITE, 0xFFFFFF},
        {win::R2_NOP, 0x33CC55},
        {win::R2_NOTCOPYPEN, 0xF0F0F0},
    };
    for (const auto& c : cases) {
        TestSurface s(3, 1, 0x33CC55);
        Selected pen(s.dc, win::ToObject(win::CreatePen(win::PS_SOLID, 1, 0x0F0F0F)));
        win::SetROP2(s.dc, c.rop2);
        win::MoveToEx(s.dc, 0, 0, nullptr);
        win::LineTo(s.dc, 3, 0);
        EXPECT_EQ(s.At(1, 0), c.expected) << "mix " << c.rop2;
    }
}

TEST(Lines, DotAndDashStylesWithOpaqueAndTransparentGaps) {
    // Dots run three pixels on and three off. The dash pen's first dash is at least as long as
    // this 12-pixel surface, so no gap appears in its row.
    struct Case {
        int style, bkMode;
        const char* expected;
    } cases[] = {
        {win::PS_DOT, win::TRANSPARENT, "###...###..."},
        {win::PS_DOT, win::OPAQUE, "###rrr###rrr"},
        {win::PS_DASH, win::TRANSPARENT, "############"},
        {win::PS_SOLID, win::OPAQUE, "############"},
    };
    for (const auto& c : cases) {
        TestSurface s(12, 1);
        Selected pen(s.dc, win::ToObject(win::CreatePen(c.style, 1, 0)));
        win::SetBkMode(s.dc, c.bkMode);
        // Set in transparent mode as well, so that a gap wrongly painted with the background
        // colour would show as 'r'.
        win::SetBkColor(s.dc, 0x0000FF);
        win::MoveToEx(s.dc, 0, 0, nullptr);
        win::LineTo(s.dc, 13, 0);
        EXPECT_EQ(s.Picture()[0], c.expected) << c.style << "/" << c.bkMode;
    }
}

TEST(Lines, NullPenDrawsNothing) {
    TestSurface s(4, 4);
    // With the black pen this line would set (0,0) to (3,3). A stock pen is not owned by the test
    // and needs no deletion.
    win::SelectObject(s.dc, win::GetStockObject(win::NULL_PEN));
    win::MoveToEx(s.dc, 0, 0, nullptr);
    win::LineTo(s.dc, 4, 4);
    EXPECT_EQ(s.Picture(), (Rows{"....", "....", "....", "...."}));
}

TEST(Lines, GeometricFlatCapPenCoversItsWidthAndLength) {
    TestSurface s(7, 6);
    win::LOGBRUSH lb{win::BS_SOLID, 0, 0};
    Selected pen(s.dc, win::ToObject(win::ExtCreatePen(win::PS_GEOMETRIC | win::PS_SOLID |
                                                           win::PS_ENDCAP_FLAT | win::PS_JOIN_MITER,
                                                       3, &lb, 0, nullptr)));
    // Flat caps add no length, so columns 1 to 4 are set, and the width of 3 is centred on y = 2,
    // covering rows 1 to 3.
    win::MoveToEx(s.dc, 1, 2, nullptr);
    win::LineTo(s.dc, 5, 2);
    EXPECT_EQ(s.Picture(), (Rows{".......", ".####..", ".####..", ".####..", ".......", "......."}));
}

TEST(Lines, MitredCornerFillsTheOuterSquare) {
    TestSurface s(8, 8);
    win::LOGBRUSH lb{win::BS_SOLID, 0, 0};
    Selected pen(s.dc,
                 win::ToObject(win::ExtCreatePen(win::PS_GEOMETRIC | win::PS_ENDCAP_FLAT | win::PS_JOIN_MITER,
                                                 3, &lb, 0, nullptr)));
    // The line goes up to (2,2) and turns right. Its upright part covers columns 1 to 3 and its
    // level part rows 1 to 3, so (3,3) lies in both and (4,4) in neither.
    const win::POINT corner[3] = {{2, 6}, {2, 2}, {6, 2}};
    win::Polyline(s.dc, corner, 3);
    // The outer corner pixel (1,1) belongs to the mitre only (a bevel would cut it off).
    EXPECT_EQ(s.At(1, 1), 0u);
    EXPECT_EQ(s.At(3, 3), 0u);
    EXPECT_EQ(s.At(4, 4), 0xFFFFFFu);
}

} // namespace
