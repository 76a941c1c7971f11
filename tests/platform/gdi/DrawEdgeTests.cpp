// Three-dimensional edges, frame controls and Frame3D.
#include "GdiTestSurface.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Graphics.h"

#include <gtest/gtest.h>

using gditest::TestSurface;
using Rows = std::vector<std::string>;

namespace {

// H highlight (white), L 3-D light / face (same value in the classic scheme), S shadow, D dark shadow.
const std::map<win::COLORREF, char>& Legend() {
    // The keys come from GetSysColor, so the letters follow the scheme in use. A map holds one
    // entry per colour, so two system colours of equal value share one letter. Being static, the
    // map is built on the first call and the returned reference stays valid.
    static const std::map<win::COLORREF, char> legend = {{win::GetSysColor(win::COLOR_BTNHIGHLIGHT), 'H'},
                                                         {win::GetSysColor(win::COLOR_3DLIGHT), 'L'},
                                                         {win::GetSysColor(win::COLOR_BTNSHADOW), 'S'},
                                                         {win::GetSysColor(win::COLOR_3DDKSHADOW), 'D'},
                                                         {0x000000, '#'},
                                                         {0x0000FF, 'r'}};
    return legend;
}

TEST(Edges, RaisedAndSunkenRings) {
    // Each edge is an outer and an inner ring, one pixel wide each. In both rings the top-right
    // and bottom-left corners take the colour of the bottom and right sides, as in "LLLLLD" above
    // "DDDDDD".
    const struct {
        win::UINT edge;
        Rows expected;
    } cases[] = {
        {win::EDGE_RAISED, {"LLLLLD", "LHHHSD", "LHrrSD", "LHrrSD", "LSSSSD", "DDDDDD"}},
        {win::EDGE_SUNKEN, {"SSSSSH", "SDDDLH", "SDrrLH", "SDrrLH", "SLLLLH", "HHHHHH"}},
        {win::EDGE_ETCHED, {"SSSSSH", "SHHHSH", "SHrrSH", "SHrrSH", "SSSSSH", "HHHHHH"}},
        {win::EDGE_BUMP, {"LLLLLD", "LDDDLD", "LDrrLD", "LDrrLD", "LLLLLD", "DDDDDD"}},
    };
    for (const auto& c : cases) {
        // The red start colour shows up as 'r' wherever the edge did not paint.
        TestSurface s(6, 6, 0x0000FF);
        win::RECT r{0, 0, 6, 6};
        // BF_ADJUST moves the rectangle in past both rings, so 0..6 becomes 2..4 on each axis.
        win::DrawEdge(s.dc, &r, c.edge, win::BF_RECT | win::BF_ADJUST);
        EXPECT_EQ(s.Picture(Legend()), c.expected) << c.edge;
        EXPECT_EQ(r, (win::RECT{2, 2, 4, 4})) << c.edge;
    }
}

TEST(Edges, SidesMiddleAndFlat) {
    TestSurface s(4, 3, 0x0000FF);
    win::RECT r{0, 0, 4, 3};
    // One ring with no left or right side. The top line still stops one pixel short of the right,
    // which leaves (3,0) red, while the bottom line runs the full width. BF_MIDDLE fills the row
    // between.
    win::DrawEdge(s.dc, &r, win::BDR_RAISEDINNER, win::BF_TOP | win::BF_BOTTOM | win::BF_MIDDLE);
    EXPECT_EQ(s.Picture(Legend()), (Rows{"HHHr", "LLLL", "SSSS"}));
    EXPECT_EQ(r, (win::RECT{0, 0, 4, 3})); // no BF_ADJUST
    TestSurface f(3, 3, 0x0000FF);
    win::RECT fr{0, 0, 3, 3};
    // Flat edges use one colour per ring. The outer ring takes the border of the 3x3 square, so
    // the inner ring shrinks to the single centre pixel, 'L'.
    win::DrawEdge(f.dc, &fr, win::EDGE_RAISED, win::BF_RECT | win::BF_FLAT);
    EXPECT_EQ(f.Picture(Legend()), (Rows{"SSS", "SLS", "SSS"}));
}

TEST(Edges, Frame3DCornersBelongToTheBottomColour) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(5, 4);
    TRect r = Rect(0, 0, 5, 4);
    // Frame3D changes r in place, moving each side in by the width 1: (0,0)-(5,4) becomes
    // (1,1)-(4,3).
    Frame3D(b.Canvas(), r, clRed, clBlack, 1);
    EXPECT_EQ(r, Rect(1, 1, 4, 3));
    Rows rows;
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) {
            const TColor c = b.Canvas()->Pixels(x, y);
            // Anything that is neither frame colour becomes '.', so the interior must not hold red
            // or black.
            row += c == clRed ? 'r' : c == clBlack ? '#' : '.';
        }
        rows.push_back(row);
    }
    EXPECT_EQ(rows, (Rows{"rrrr#", "r...#", "r...#", "#####"}));
}

TEST(Edges, FrameControlsStayInsideTheirRectangle) {
    const struct {
        win::UINT type, state;
    } cases[] = {{win::DFC_BUTTON, win::DFCS_BUTTONCHECK | win::DFCS_CHECKED},
                 {win::DFC_BUTTON, win::DFCS_BUTTONRADIO | win::DFCS_CHECKED},
                 {win::DFC_BUTTON, win::DFCS_BUTTONPUSH | win::DFCS_PUSHED},
                 {win::DFC_SCROLL, win::DFCS_SCROLLDOWN},
                 {win::DFC_CAPTION, win::DFCS_CAPTIONCLOSE}};
    for (const auto& c : cases) {
        // Green marks untouched pixels. A control that painted this very green would go unnoticed.
        TestSurface s(20, 20, 0x00FF00);
        // The rectangle leaves a margin of two pixels on each side, where any spill is detected.
        win::RECT r{2, 2, 18, 18};
        EXPECT_TRUE(win::DrawFrameControl(s.dc, &r, c.type, c.state));
        int changedInside = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                // Half-open like the RECT itself: columns and rows 2 to 17 are inside, 18 is
                // already outside.
                const bool inside = x >= 2 && x < 18 && y >= 2 && y < 18;
                if (!inside)
                    EXPECT_EQ(s.At(x, y), 0x00FF00u) << c.type << "/" << c.state << " at " << x << "," << y;
                else if (s.At(x, y) != 0x00FF00u)
                    ++changedInside;
            }
        // A low bar out of 256 inside pixels: it shows that something was drawn, not that the
        // shape is right.
        EXPECT_GT(changedInside, 10) << c.type << "/" << c.state;
    }
}

} // namespace
