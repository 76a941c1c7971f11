// Regions: combinations, complexity, data round trips, shapes and hit tests.
#include "GdiTestSurface.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the region functions on rectangles a few pixels wide, so each expected box and hit can be
// worked out by hand. Regions are created straight into Rgn holders, which delete them when the
// scope ends, even if an ASSERT leaves the test early. The tests then compare the returned
// complexity code, the bounding box read through Box and single points read through PtInRegion.
// The last test draws on a surface instead and compares its picture as text.
struct Rgn { // deletes its region at the end of a test
    explicit Rgn(win::HRGN h) : h(h) {}
    ~Rgn() { win::DeleteObject(win::ToObject(h)); }
    win::HRGN h;
};

win::RECT Box(win::HRGN h) {
    win::RECT r;
    win::GetRgnBox(h, &r);
    return r;
}

TEST(Regions, CombineModesAndTheirComplexity) {
    const struct {
        int mode, result;
        win::RECT box;
        // Hits expected at (1,1), (3,3) and (5,5). With a = 0..4 and b = 2..6 these lie in a only,
        // in both and in b only, which tells the five modes apart.
        bool at15, at35, at55;
    } cases[] = {
        {win::RGN_AND, win::SIMPLEREGION, {2, 2, 4, 4}, false, true, false},
        {win::RGN_OR, win::COMPLEXREGION, {0, 0, 6, 6}, true, true, true},
        {win::RGN_XOR, win::COMPLEXREGION, {0, 0, 6, 6}, true, false, true},
        {win::RGN_DIFF, win::COMPLEXREGION, {0, 0, 4, 4}, true, false, false},
        {win::RGN_COPY, win::SIMPLEREGION, {0, 0, 4, 4}, true, true, false},
    };
    for (const auto& c : cases) {
        // CombineRgn writes into an existing region, so d starts as an empty rectangle to receive
        // the result.
        Rgn a(win::CreateRectRgn(0, 0, 4, 4)), b(win::CreateRectRgn(2, 2, 6, 6)),
            d(win::CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(win::CombineRgn(d.h, a.h, b.h, c.mode), c.result) << c.mode;
        EXPECT_EQ(Box(d.h), c.box) << c.mode;
        EXPECT_EQ(win::PtInRegion(d.h, 1, 1) != 0, c.at15) << c.mode;
        EXPECT_EQ(win::PtInRegion(d.h, 3, 3) != 0, c.at35) << c.mode;
        EXPECT_EQ(win::PtInRegion(d.h, 5, 5) != 0, c.at55) << c.mode;
    }
    Rgn a(win::CreateRectRgn(0, 0, 2, 2)), b(win::CreateRectRgn(4, 4, 6, 6)),
        d(win::CreateRectRgn(0, 0, 0, 0));
    // An empty intersection is a valid result with its own code, distinct from the ERROR that a
    // missing second source gives below.
    EXPECT_EQ(win::CombineRgn(d.h, a.h, b.h, win::RGN_AND), win::NULLREGION);
    EXPECT_EQ(win::CombineRgn(d.h, a.h, nullptr, win::RGN_OR), win::ERROR);
}

TEST(Regions, RightAndBottomEdgesAreOutside) {
    Rgn r(win::CreateRectRgn(1, 1, 3, 3));
    EXPECT_TRUE(win::PtInRegion(r.h, 1, 1));
    EXPECT_TRUE(win::PtInRegion(r.h, 2, 2));
    EXPECT_FALSE(win::PtInRegion(r.h, 3, 2));
    EXPECT_FALSE(win::PtInRegion(r.h, 2, 3));
    // The first rectangle starts at x = 3, the region's excluded right edge, so no pixel is
    // shared. The second shares pixel (2,2).
    const win::RECT touching{3, 0, 5, 5}, overlapping{2, 2, 5, 5};
    EXPECT_FALSE(win::RectInRegion(r.h, &touching));
    EXPECT_TRUE(win::RectInRegion(r.h, &overlapping));
}

TEST(Regions, DataRoundTripThroughRectangles) {
    Rgn a(win::CreateRectRgn(0, 0, 4, 2)), b(win::CreateRectRgn(1, 2, 3, 5));
    // The destination is also a source. The 4-wide block above the 2-wide one cannot merge into
    // one rectangle, so two are stored.
    win::CombineRgn(a.h, a.h, b.h, win::RGN_OR);
    // With a null buffer the call only reports the bytes needed: a 32-byte header plus 16 per
    // rectangle, 64 here.
    const win::DWORD size = win::GetRegionData(a.h, 0, nullptr);
    ASSERT_EQ(size, 32u + 2 * 16u);
    std::vector<char> data(size);
    auto* rd = reinterpret_cast<win::RGNDATA*>(data.data());
    ASSERT_EQ(win::GetRegionData(a.h, size, rd), size);
    EXPECT_EQ(rd->rdh.nCount, 2u);
    EXPECT_EQ(rd->rdh.rcBound, (win::RECT{0, 0, 4, 5}));
    Rgn copy(win::ExtCreateRegion(nullptr, size, rd));
    ASSERT_NE(copy.h, nullptr);
    EXPECT_TRUE(win::EqualRgn(a.h, copy.h));
    // Moving the copy must leave the original alone, and EqualRgn must notice a shift of one pixel
    // although the shape is the same.
    win::OffsetRgn(copy.h, 1, 0);
    EXPECT_FALSE(win::EqualRgn(a.h, copy.h));
    EXPECT_EQ(Box(copy.h), (win::RECT{1, 0, 5, 5}));
}

TEST(Regions, MalformedRegionDataIsRefused) {
    struct {
        win::RGNDATAHEADER h;
        win::RECT r[2];
    } data;
    data.h.nCount = 2;
    data.r[0] = {0, 0, 1, 1};
    data.r[1] = {2, 2, 3, 3};
    auto* rd = reinterpret_cast<const win::RGNDATA*>(&data);
    EXPECT_EQ(win::ExtCreateRegion(nullptr, 32 + 16, rd), nullptr); // count beyond the given size
    data.h.dwSize = 40;
    EXPECT_EQ(win::ExtCreateRegion(nullptr, sizeof(data), rd), nullptr);
    data.h.dwSize = 32;
    // A count of zero is valid data: it gives a real handle to an empty region, not null.
    data.h.nCount = 0;
    Rgn empty(win::ExtCreateRegion(nullptr, sizeof(data), rd));
    ASSERT_NE(empty.h, nullptr);
    win::RECT box;
    EXPECT_EQ(win::GetRgnBox(empty.h, &box), win::NULLREGION);
}

TEST(Regions, EllipticRegionIsSymmetricAndInsideItsRectangle) {
    Rgn e(win::CreateEllipticRgn(0, 0, 9, 5));
    EXPECT_EQ(Box(e.h), (win::RECT{0, 0, 9, 5}));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x) {
            // Columns run from 0 to 8 and rows from 0 to 4, so the mirror images are 8 - x and 4 -
            // y.
            EXPECT_EQ(win::PtInRegion(e.h, x, y), win::PtInRegion(e.h, 8 - x, y)) << x << "," << y;
            EXPECT_EQ(win::PtInRegion(e.h, x, y), win::PtInRegion(e.h, x, 4 - y)) << x << "," << y;
        }
    EXPECT_FALSE(win::PtInRegion(e.h, 0, 0));
    EXPECT_TRUE(win::PtInRegion(e.h, 0, 2));
    EXPECT_TRUE(win::PtInRegion(e.h, 4, 0));
}

TEST(Regions, PolygonAndRoundRectRegions) {
    const win::POINT tri[] = {{0, 0}, {4, 0}, {0, 4}};
    Rgn t(win::CreatePolygonRgn(tri, 3, win::ALTERNATE));
    EXPECT_TRUE(win::PtInRegion(t.h, 0, 0));
    EXPECT_TRUE(win::PtInRegion(t.h, 2, 1));
    EXPECT_FALSE(win::PtInRegion(t.h, 2, 2)); // on the hypotenuse's far side
    // The 4 by 4 corner ellipse costs only the outermost pixel at the corners tested: (0,0) is out
    // while its neighbours (1,0) and (0,1) stay in.
    Rgn rr(win::CreateRoundRectRgn(0, 0, 8, 6, 4, 4));
    EXPECT_FALSE(win::PtInRegion(rr.h, 0, 0));
    EXPECT_TRUE(win::PtInRegion(rr.h, 1, 0));
    EXPECT_TRUE(win::PtInRegion(rr.h, 0, 1));
    EXPECT_FALSE(win::PtInRegion(rr.h, 7, 5));
}

TEST(Regions, FillFrameAndInvert) {
    gditest::TestSurface s(5, 4);
    Rgn r(win::CreateRectRgn(0, 0, 5, 4));
    // The frame lies inside the region, so one pixel per side leaves a 3 by 2 interior.
    win::FrameRgn(s.dc, r.h, win::FromObject<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)), 1, 1);
    EXPECT_EQ(s.Picture(), (std::vector<std::string>{"#####", "#...#", "#...#", "#####"}));
    win::InvertRgn(s.dc, r.h);
    EXPECT_EQ(s.Picture(), (std::vector<std::string>{".....", ".###.", ".###.", "....."}));
}

} // namespace
