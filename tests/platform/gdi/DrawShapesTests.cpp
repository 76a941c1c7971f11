// Filled shapes: exclusive right and bottom edges, pens inside the rectangle, brushes.
#include "GdiTestSurface.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using gditest::Selected;
using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// Each shape with the pen and brush it is drawn with, by the pixels it sets: "#" black, "r" red.
TEST(Shapes, OutlinesAndFillsKeepToTheirRectangles) {
    // Stock object numbers start at 0, so -1 cannot be mistaken for one.
    constexpr int kDefault = -1; // the surface's own pen or brush
    // Made is a function and not a handle, so the object comes into being only when its case runs.
    struct Case {
        const char* What;
        int W, H;
        int StockPen, StockBrush;
        std::function<win::HGDIOBJ()> Made; // a pen or brush made for the case, deleted after it
        std::function<void(win::HDC)> Draw;
        Rows Want;
    };
    // Rectangle(1,1,5,5) reaches pixel 4 with a pen but only pixel 3 without one. The inside-frame
    // case covers pixels 1 to 5, and a frame two pixels thick on every side leaves just (3,3)
    // open.
    const Case Cases[] = {
        {"a rectangle is outlined with the pen and filled with the brush",
         6,
         6,
         kDefault,
         kDefault,
         [] { return win::ToObject(win::CreateSolidBrush(0x0000FF)); },
         [](win::HDC dc) { win::Rectangle(dc, 1, 1, 5, 5); },
         {"......", ".####.", ".#rr#.", ".#rr#.", ".####.", "......"}},
        {"a rectangle without a pen stops one pixel short",
         6,
         6,
         win::NULL_PEN,
         win::BLACK_BRUSH,
         nullptr,
         [](win::HDC dc) { win::Rectangle(dc, 1, 1, 5, 5); },
         {"......", ".###..", ".###..", ".###..", "......", "......"}},
        {"an inside-frame pen stays inside the rectangle",
         7,
         7,
         kDefault,
         win::NULL_BRUSH,
         [] { return win::ToObject(win::CreatePen(win::PS_INSIDEFRAME, 2, 0)); },
         [](win::HDC dc) { win::Rectangle(dc, 1, 1, 6, 6); },
         {".......", ".#####.", ".#####.", ".##.##.", ".#####.", ".#####.", "......."}},
        {"an ellipse fits inside its rectangle",
         8,
         8,
         kDefault,
         win::NULL_BRUSH,
         nullptr,
         [](win::HDC dc) { win::Ellipse(dc, 1, 1, 7, 7); },
         {"........", "..####..", ".#....#.", ".#....#.", ".#....#.", ".#....#.", "..####..", "........"}},
        {"a round rectangle rounds only its corners",
         8,
         6,
         kDefault,
         win::BLACK_BRUSH,
         nullptr,
         [](win::HDC dc) { win::RoundRect(dc, 0, 0, 8, 6, 4, 4); },
         {".######.", "########", "########", "########", "########", ".######."}},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.What);
        TestSurface s(c.W, c.H);
        if (c.StockPen != kDefault) win::SelectObject(s.dc, win::GetStockObject(c.StockPen));
        if (c.StockBrush != kDefault) win::SelectObject(s.dc, win::GetStockObject(c.StockBrush));
        // Declared after the surface, so it is destroyed first, while the DC still exists. It
        // stays empty for cases that use stock objects only.
        std::optional<Selected> made;
        // A nullptr in the table makes an empty std::function, which tests false here and must not
        // be called.
        if (c.Made) made.emplace(s.dc, c.Made());
        c.Draw(s.dc);
        EXPECT_EQ(s.Picture(), c.Want);
    }
}

TEST(Shapes, FillRectAndFrameRectExcludeRightAndBottom) {
    TestSurface s(6, 5);
    // Covers columns 1 to 3 and rows 1 to 2; column 4 and row 3 stay untouched.
    const win::RECT r{1, 1, 4, 3};
    win::FillRect(s.dc, &r, win::FromObject<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
    const win::RECT f{0, 0, 6, 5};
    // A system colour index plus one, cast to a brush handle, stands for that colour; the added
    // one keeps index 0 from looking like a null handle. The frame is one pixel wide, and the
    // shadow colour reads as 'm'.
    win::FrameRect(s.dc, &f,
                   reinterpret_cast<win::HBRUSH>(static_cast<std::uintptr_t>(win::COLOR_BTNSHADOW + 1)));
    EXPECT_EQ(s.Picture(), (Rows{"mmmmmm", "m###.m", "m###.m", "m....m", "mmmmmm"}));
}

TEST(Shapes, FilledEllipseEqualsTheEllipticRegion) {
    // Surface a gets an outline and a fill in black, b only a region fill. Equal pictures mean the
    // outline adds nothing beyond the region.
    TestSurface a(11, 9), b(11, 9);
    win::SelectObject(a.dc, win::GetStockObject(win::BLACK_BRUSH));
    win::Ellipse(a.dc, 1, 0, 10, 8);
    win::HRGN rgn = win::CreateEllipticRgn(1, 0, 10, 8);
    win::FillRgn(b.dc, rgn, win::FromObject<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
    win::DeleteObject(win::ToObject(rgn));
    EXPECT_EQ(a.Picture(), b.Picture());
    // The bounding rectangle ends at x = 10, so column 9 is the last one that can be set.
    EXPECT_EQ(a.At(10, 4), 0xFFFFFFu); // right edge excluded
    EXPECT_EQ(a.At(9, 4), 0u);
}

TEST(Shapes, PolygonFillModes) {
    // Two overlapping squares turning the same way: ALTERNATE leaves the overlap empty.
    const win::POINT squares[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {6, 2}, {6, 6}, {2, 6}};
    // Splits the flat point array into two polygons of four points each.
    const int counts[] = {4, 4};
    for (int mode : {win::ALTERNATE, win::WINDING}) {
        TestSurface s(7, 7);
        // Without an outline, the fill mode alone decides which pixels are set.
        win::SelectObject(s.dc, win::GetStockObject(win::NULL_PEN));
        win::SelectObject(s.dc, win::GetStockObject(win::BLACK_BRUSH));
        win::SetPolyFillMode(s.dc, mode);
        win::PolyPolygon(s.dc, squares, counts, 2);
        // Pixel (3,3) lies inside both squares. ALTERNATE counts two crossings, an even number,
        // and leaves it empty; WINDING adds two turns in the same direction, which is not zero,
        // and fills it.
        const char overlap = mode == win::ALTERNATE ? '.' : '#';
        EXPECT_EQ(s.Picture()[3][3], overlap) << mode;
        EXPECT_EQ(s.Picture()[0][0], '#') << mode;
        EXPECT_EQ(s.Picture()[5][5], '#') << mode;
        EXPECT_EQ(s.Picture()[6][6], '.') << mode; // right and bottom edges excluded
    }
}

TEST(Shapes, FocusRectangleInvertsEveryOtherPixelAndUndoesItself) {
    TestSurface s(6, 4);
    const auto before = s.Snapshot();
    const win::RECT r{0, 0, 6, 4};
    // On the border, pixels whose x + y is even are inverted: (0,0), (5,1), (0,2) and (1,3), for
    // example. Inverting is its own undo, so the second call must bring back the exact snapshot.
    win::DrawFocusRect(s.dc, &r);
    EXPECT_EQ(s.Picture(), (Rows{"#.#.#.", ".....#", "#.....", ".#.#.#"}));
    win::DrawFocusRect(s.dc, &r);
    EXPECT_EQ(s.Snapshot(), before);
}

TEST(Shapes, PatternBrushTilesFromTheBrushOrigin) {
    // A 2x2 checker pattern in black and red.
    TestSurface pat(2, 2);
    // Raw pixels are 0xAARRGGBB, so red is 0xFFFF0000 here, while the COLORREF for red is
    // 0x0000FF.
    pat.SetRaw(0, 0, 0xFF000000);
    pat.SetRaw(1, 1, 0xFF000000);
    pat.SetRaw(1, 0, 0xFFFF0000);
    pat.SetRaw(0, 1, 0xFFFF0000);
    win::SelectObject(pat.dc, win::GetStockObject(win::NULL_BRUSH)); // keep the bitmap selected
    win::HBRUSH brush = win::CreatePatternBrush(pat.bitmap);
    // Origin 1 shifts the tiles one pixel to the right, so column 0 of the surface shows pattern
    // column 1 and the two rows appear swapped.
    for (int org : {0, 1}) {
        TestSurface s(4, 2);
        win::SetBrushOrgEx(s.dc, org, 0, nullptr);
        const win::RECT r{0, 0, 4, 2};
        win::FillRect(s.dc, &r, brush);
        EXPECT_EQ(s.Picture(), org == 0 ? (Rows{"#r#r", "r#r#"}) : (Rows{"r#r#", "#r#r"})) << org;
    }
    // One brush serves both surfaces and is deleted only after the last fill.
    win::DeleteObject(win::ToObject(brush));
}

TEST(Shapes, MonochromePatternTakesTextAndBackgroundColours) {
    // CreateBitmap expects rows padded to 16 bits, hence the second byte. The top bit is the
    // leftmost pixel: 0x80 sets x = 0 and 0x40 sets x = 1.
    const std::uint8_t rows[2][2] = {{0x80, 0}, {0x40, 0}}; // pixel (0,0) and (1,1) set
    win::HBITMAP mono = win::CreateBitmap(2, 2, 1, 1, rows);
    win::HBRUSH brush = win::CreatePatternBrush(mono);
    TestSurface s(2, 2);
    // Set bits take the background colour and clear bits the text colour, so the set pixel (0,0)
    // comes out green and (1,0) red.
    win::SetTextColor(s.dc, 0x0000FF);
    win::SetBkColor(s.dc, 0x00FF00);
    const win::RECT r{0, 0, 2, 2};
    win::FillRect(s.dc, &r, brush);
    EXPECT_EQ(s.Picture(), (Rows{"gr", "rg"}));
    win::DeleteObject(win::ToObject(brush));
    win::DeleteObject(win::ToObject(mono));
}

TEST(Shapes, HatchBrushGapsFollowTheBackgroundMode) {
    for (int mode : {win::OPAQUE, win::TRANSPARENT}) {
        // The grey start colour reads as 'm', which tells an unpainted gap from one filled with
        // the white background. The black hatch line sits in column 4 of the 8-pixel tile.
        TestSurface s(8, 2, 0x808080);
        win::SetBkMode(s.dc, mode);
        win::SetBkColor(s.dc, 0xFFFFFF);
        win::HBRUSH brush = win::CreateHatchBrush(win::HS_VERTICAL, 0);
        const win::RECT r{0, 0, 8, 2};
        win::FillRect(s.dc, &r, brush);
        win::DeleteObject(win::ToObject(brush));
        EXPECT_EQ(s.Picture()[0], mode == win::OPAQUE ? "....#..." : "mmmm#mmm") << mode;
    }
}

TEST(Shapes, PixelsOutsideTheClipAreNeitherSetNorRead) {
    TestSurface s(3, 3);
    win::IntersectClipRect(s.dc, 0, 0, 2, 2);
    // SetPixel returns the colour it set, or CLR_INVALID when the point is clipped away.
    EXPECT_EQ(win::SetPixel(s.dc, 1, 1, 0x0000FF), 0x0000FFu);
    EXPECT_EQ(win::SetPixel(s.dc, 2, 2, 0x0000FF), win::CLR_INVALID);
    EXPECT_EQ(win::GetPixel(s.dc, 1, 1), 0x0000FFu);
    EXPECT_EQ(win::GetPixel(s.dc, 2, 2), win::CLR_INVALID);
    // At is not bound by the DC's clip, so it can confirm that the refused SetPixel left the pixel
    // white.
    EXPECT_EQ(s.At(2, 2), 0xFFFFFFu);
}

} // namespace
