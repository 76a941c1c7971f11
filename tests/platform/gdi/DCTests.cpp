// Device contexts: selection, saved states, origins, clipping, surface DCs and handle checks.
#include "GdiTestSurface.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

using gditest::Selected;
using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// Drives the device-context calls on small in-memory surfaces and checks the outcome as pixel
// rows, colours, return values or handles. The usual path is to build a TestSurface, change the
// state of its DC, paint through that DC and read the pixels back. Fill paints with the stock
// black brush, so the clip and the origins alone decide which pixels turn '#'. State is set before
// the drawing that depends on it, and each test has its own surface, so nothing selected in one DC
// reaches another test. The surface DC test makes its DC over a gdi::Surface itself and therefore
// also deletes it.
void Fill(win::HDC dc, int l, int t, int r, int b) {
    const win::RECT rc{l, t, r, b};
    win::FillRect(dc, &rc, win::FromObject<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
}

TEST(DeviceContext, SelectObjectReturnsThePreviousObjectOfThatKind) {
    TestSurface s(2, 2);
    win::HPEN red = win::CreatePen(win::PS_SOLID, 1, 0x0000FF);
    // A fresh DC starts with the stock black pen, so that is the handle kept in first. Selecting
    // it back must return red even though a brush was selected in between, because pens and
    // brushes occupy separate slots.
    win::HGDIOBJ first = win::SelectObject(s.dc, win::ToObject(red));
    EXPECT_EQ(first, win::GetStockObject(win::BLACK_PEN));
    win::HBRUSH brush = win::CreateSolidBrush(0);
    EXPECT_EQ(win::SelectObject(s.dc, win::ToObject(brush)), win::GetStockObject(win::WHITE_BRUSH));
    EXPECT_EQ(win::SelectObject(s.dc, first), win::ToObject(red));
    EXPECT_EQ(win::GetCurrentObject(s.dc, win::OBJ_BRUSH), win::ToObject(brush));
    // Puts the stock brush back so that neither created object is still selected when it is
    // deleted; the red pen already left when first was selected.
    win::SelectObject(s.dc, win::GetStockObject(win::WHITE_BRUSH));
    EXPECT_TRUE(win::DeleteObject(win::ToObject(red)));
    EXPECT_TRUE(win::DeleteObject(win::ToObject(brush)));
}

TEST(DeviceContext, StaleAndForeignHandlesAreRefused) {
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, 0);
    EXPECT_EQ(win::GetObjectType(win::ToObject(pen)), win::OBJ_PEN);
    EXPECT_TRUE(win::DeleteObject(win::ToObject(pen)));
    // The same handle value must fail on second use, and its type must read 0.
    EXPECT_FALSE(win::DeleteObject(win::ToObject(pen)));
    EXPECT_EQ(win::GetObjectType(win::ToObject(pen)), 0u);
    TestSurface s(2, 2);
    EXPECT_EQ(win::SelectObject(s.dc, win::ToObject(pen)), nullptr);
    // A value no Create call returned gets the same answer as the deleted pen: nullptr, which is
    // how SelectObject reports failure.
    EXPECT_EQ(win::SelectObject(s.dc, reinterpret_cast<win::HGDIOBJ>(0x1234560)), nullptr);
    // Stock objects survive DeleteObject.
    EXPECT_TRUE(win::DeleteObject(win::GetStockObject(win::BLACK_BRUSH)));
    EXPECT_EQ(win::GetObjectType(win::GetStockObject(win::BLACK_BRUSH)), win::OBJ_BRUSH);
}

TEST(DeviceContext, DeletingASelectedPenKeepsTheDCDrawing) {
    TestSurface s(3, 1);
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, 0x0000FF);
    win::SelectObject(s.dc, win::ToObject(pen));
    // Deleted while still selected. The line must come out in the pen's red all the same; colours
    // here are 0x00BBGGRR, so 0x0000FF is red.
    win::DeleteObject(win::ToObject(pen));
    win::MoveToEx(s.dc, 0, 0, nullptr);
    win::LineTo(s.dc, 3, 0);
    EXPECT_EQ(s.Picture(), (Rows{"rrr"}));
}

TEST(DeviceContext, SaveAndRestoreStatesAbsoluteAndRelative) {
    TestSurface s(4, 4);
    win::SetTextColor(s.dc, 1);
    const int first = win::SaveDC(s.dc);
    win::SetTextColor(s.dc, 2);
    win::IntersectClipRect(s.dc, 0, 0, 1, 1);
    win::SetWindowOrgEx(s.dc, 5, 5, nullptr);
    // After the third save the stack holds level 1 with colour 1, level 2 with colour 2 plus the
    // clip and window origin, and level 3 with colour 3.
    win::SaveDC(s.dc);
    win::SetTextColor(s.dc, 3);
    win::SaveDC(s.dc);
    win::SetTextColor(s.dc, 4);
    EXPECT_EQ(first, 1);
    // A negative argument counts back from the top: -1 pops level 3 and brings back colour 3.
    EXPECT_TRUE(win::RestoreDC(s.dc, -1));
    EXPECT_EQ(win::GetTextColor(s.dc), 3u);
    // A positive argument names a level. Going to level 1 also discards level 2 above it, so the
    // stack is empty afterwards and both later restores must fail.
    EXPECT_TRUE(win::RestoreDC(s.dc, first));
    EXPECT_EQ(win::GetTextColor(s.dc), 1u);
    win::POINT org;
    win::GetWindowOrgEx(s.dc, &org);
    EXPECT_EQ(org, (win::POINT{0, 0}));
    Fill(s.dc, 0, 0, 4, 4); // the clip went with the restored state
    EXPECT_EQ(s.Picture(), (Rows{"####", "####", "####", "####"}));
    EXPECT_FALSE(win::RestoreDC(s.dc, 1)); // that level is gone
    EXPECT_FALSE(win::RestoreDC(s.dc, -1));
}

TEST(DeviceContext, OriginsMoveDrawingAndClipRectanglesAreLogical) {
    TestSurface s(6, 4);
    win::SetWindowOrgEx(s.dc, 2, 0, nullptr);   // logical x 2 is device 0
    win::SetViewportOrgEx(s.dc, 0, 1, nullptr); // logical y 0 is device 1
    win::IntersectClipRect(s.dc, 2, 0, 5, 2);   // device (0,1)-(3,3)
    // The logical rectangle (0,0)-(10,10) lands on device (-2,1)-(8,11); the clip cuts it to three
    // columns in rows 1 and 2.
    Fill(s.dc, 0, 0, 10, 10);
    EXPECT_EQ(s.Picture(), (Rows{"......", "###...", "###...", "......"}));
    win::RECT box;
    // The box comes back in logical units, equal to the rectangle given to IntersectClipRect and
    // not to its device position.
    EXPECT_EQ(win::GetClipBox(s.dc, &box), win::SIMPLEREGION);
    EXPECT_EQ(box, (win::RECT{2, 0, 5, 2}));
    // Device is logical minus window origin plus viewport origin: x is 3 - 2 + 0 = 1 and y is 1 -
    // 0 + 1 = 2.
    win::POINT p{3, 1};
    win::LPtoDP(s.dc, &p, 1);
    EXPECT_EQ(p, (win::POINT{1, 2}));
}

TEST(DeviceContext, ExcludeClipAndRegionSelection) {
    TestSurface s(5, 3);
    win::ExcludeClipRect(s.dc, 1, 0, 4, 2);
    Fill(s.dc, 0, 0, 5, 3);
    EXPECT_EQ(s.Picture(), (Rows{"#...#", "#...#", "#####"}));
    s.Fill(0xFFFFFF);
    win::HRGN rgn = win::CreateRectRgn(2, 1, 3, 3);
    win::SelectClipRgn(s.dc, rgn); // a copy: later changes to rgn do not matter
    win::SetRectRgn(rgn, 0, 0, 5, 3);
    Fill(s.dc, 0, 0, 5, 3);
    EXPECT_EQ(s.Picture(), (Rows{".....", "..#..", "..#.."}));
    // GetClipRgn fills a region that must already exist, hence the empty one. It answers 1 when a
    // clip region is set and 0 when there is none.
    win::HRGN got = win::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(win::GetClipRgn(s.dc, got), 1);
    win::RECT box;
    win::GetRgnBox(got, &box);
    EXPECT_EQ(box, (win::RECT{2, 1, 3, 3}));
    win::SelectClipRgn(s.dc, nullptr);
    EXPECT_EQ(win::GetClipRgn(s.dc, got), 0);
    win::DeleteObject(win::ToObject(rgn));
    win::DeleteObject(win::ToObject(got));
}

TEST(DeviceContext, VisibilityTests) {
    TestSurface s(4, 4);
    win::IntersectClipRect(s.dc, 1, 1, 3, 3);
    // Right and bottom edges are exclusive: (0,0)-(1,1) ends just where the clip begins and
    // (3,3)-(5,5) begins just where it ends, so neither is visible.
    const struct {
        win::RECT r;
        bool visible;
    } cases[] = {{{0, 0, 1, 1}, false}, {{0, 0, 2, 2}, true}, {{3, 3, 5, 5}, false}, {{2, 2, 3, 3}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(win::RectVisible(s.dc, &c.r) != 0, c.visible);
    EXPECT_TRUE(win::PtVisible(s.dc, 2, 2));
    EXPECT_FALSE(win::PtVisible(s.dc, 3, 3));
}

TEST(DeviceContext, SurfaceDCDrawsAtItsOffsetInsideItsVisibleRegion) {
    auto back = std::make_shared<gdi::Surface>(6, 4, 32);
    back->Fill(0xFFFFFFFF);
    win::HRGN visible = win::CreateRectRgn(0, 0, 4, 4); // a sibling covers x >= 4
    win::HDC dc = gdi::CreateSurfaceDC(back, win::POINT{2, 1}, visible);
    // Deleted before any drawing, so the clipping checked below cannot depend on this handle
    // staying alive.
    win::DeleteObject(win::ToObject(visible));
    ASSERT_NE(dc, nullptr);
    // The offset moves the fill to surface (2,1)-(12,3), and the visible region cuts it at x = 4,
    // leaving columns 2 and 3 of rows 1 and 2.
    Fill(dc, 0, 0, 10, 2);
    std::vector<std::string> rows;
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 6; ++x)
            row += (back->GetPixel(x, y) & 0xFFFFFF) == 0 ? '#' : '.';
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (Rows{"......", "..##..", "..##..", "......"}));
    EXPECT_EQ(win::GetDeviceCaps(dc, win::BITSPIXEL), 32);
    EXPECT_EQ(win::GetDeviceCaps(dc, win::LOGPIXELSY), 96);
    // GDI answers -1 for NUMCOLORS when the device has more than 8 bits per pixel.
    EXPECT_EQ(win::GetDeviceCaps(dc, win::NUMCOLORS), -1);
    gdi::TextContext ctx;
    ASSERT_TRUE(gdi::GetTextContext(dc, ctx));
    // With no window or viewport origin set, the mapping is just the offset the DC was created
    // with.
    EXPECT_EQ(ctx.logicalToSurface, (win::POINT{2, 1}));
    EXPECT_EQ(ctx.fontHandle, win::FromObject<win::HFONT>(win::GetStockObject(win::SYSTEM_FONT)));
    win::DeleteDC(dc);
}

TEST(DeviceContext, MaskBlendHonoursClipAndCoverage) {
    TestSurface s(4, 1);
    win::IntersectClipRect(s.dc, 0, 0, 3, 1);
    // Black over white by coverage: 255 gives black, 128 leaves 255 - 128 = 127 (0x7F) per
    // channel, and 0 keeps white. The last 255 lies at x = 3, outside the clip.
    const std::uint8_t mask[4] = {255, 128, 0, 255};
    gdi::BlendMask(s.dc, 0, 0, mask, 4, 1, 4, 0x000000);
    EXPECT_EQ(s.At(0, 0), 0x000000u);
    EXPECT_EQ(s.At(1, 0), 0x7F7F7Fu);
    EXPECT_EQ(s.At(2, 0), 0xFFFFFFu);
    EXPECT_EQ(s.At(3, 0), 0xFFFFFFu); // clipped
}

} // namespace
