// The panel: the children's area per border style and sides, grid, caption, children's enabled state,
// edge-aligned growth, strip invalidation, transparency, resize events and docked-client captions.
#include "rz/controls/RzPanel.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include "platform/win/Paint.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace win;

// Puts panels on the fixture's FHost and checks their geometry straight after a setter, their
// pixels after Pump has let pending painting run. The expected numbers rest on a host 300 by 200
// pixels in size, whose origin is also that of the points read through At. The grid, caption and
// transparency tests switch the frame off first, because the default raised frame takes 2 pixels
// on a side. Two helper controls cover what pixels cannot tell: one records invalidated areas, the
// other counts paints.
class RzPanelTest : public RzControlsTest {};

// The alClient child is made before the borders are set, so its final bounds also prove that the
// setters realign the children. In the fsPopup and fsFlat row the two styles take 3 pixels
// together, on the right only: 40 - 3 = 37, and the other edges stay at 0 and 30.
TEST_F(RzPanelTest, ChildrenAreaLeavesTheBordersOnTheirSides) {
    const struct {
        TFrameStyleEx Outer, Inner;
        TSides Sides;
        int BevelWidth, BorderWidth;
        TRect Expected;
    } Cases[] = {
        {fsRaised, fsNone, sdAllSides, 1, 0, {2, 2, 38, 28}},
        {fsGroove, fsNone, TSides{sdTop}, 1, 0, {0, 2, 40, 30}},
        {fsGroove, fsNone, TSides{sdBottom}, 1, 0, {0, 0, 40, 28}},
        {fsStatus, fsNone, sdAllSides, 3, 0, {3, 3, 37, 27}},
        {fsFlat, fsNone, sdAllSides, 1, 0, {1, 1, 39, 29}},
        {fsPopup, fsFlat, TSides{sdRight}, 2, 0, {0, 0, 37, 30}},
        // 2 + 2 for the styles and 4 for the band on the chosen sides, the band alone on the others.
        {fsRaised, fsLowered, TSides{sdLeft, sdTop}, 1, 4, {8, 8, 36, 26}},
        {fsNone, fsNone, sdAllSides, 1, 0, {0, 0, 40, 30}},
    };
    for (const auto& C : Cases) {
        auto* P = Make<TRzPanel>(FHost, Rect(0, 0, 40, 30));
        auto* Child = Make<TPanel>(P, Rect(0, 0, 5, 5), alClient);
        P->SetBevelWidth(C.BevelWidth);
        P->SetBorderWidth(C.BorderWidth);
        P->SetBorderOuter(C.Outer);
        P->SetBorderInner(C.Inner);
        P->SetBorderSides(C.Sides);
        EXPECT_EQ(Child->BoundsRect(), C.Expected) << C.Outer << "/" << C.Inner << " " << C.Sides.ToBits();
        delete P;
    }
}

// With a size of 4 the grid falls on the last pixel of a cell, so on columns 3 and 7 and row 3,
// not on 0. Dotted lines keep the odd pixels of those lines: column 3 shows on rows 1, 3 and 5. A
// zero in one direction draws nothing at all, even though the other size is still 4.
TEST_F(RzPanelTest, GridDotsAndLinesAndNoneForZeroSize) {
    const std::map<TColor, char> L = {{clRed, 'r'}, {ColorToRGB(clBtnFace), '.'}};
    const struct {
        TRzGridStyle Style;
        int XSize;
        std::vector<std::string> Expected;
    } Cases[] = {
        {gsDots, 4, {"........", "........", "........", "...r...r", "........", "........"}},
        {gsSolidLines, 4, {"...r...r", "...r...r", "...r...r", "rrrrrrrr", "...r...r", "...r...r"}},
        {gsDottedLines, 4, {"........", "...r...r", "........", ".r.r.r.r", "........", "...r...r"}},
        {gsDots, 0, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const auto& C : Cases) {
        auto* P = Make<TRzPanel>(FHost, Rect(0, 0, 8, 6));
        P->SetBorderOuter(fsNone);
        P->SetGridColor(clRed);
        P->SetGridSize(C.XSize, 4);
        P->SetGridStyle(C.Style);
        P->SetShowGrid(true);
        Pump();
        EXPECT_EQ(Rows(Rect(0, 0, 8, 6), L), C.Expected) << C.Style << " " << C.XSize;
        delete P;
    }
}

TEST_F(RzPanelTest, DisabledCaptionIsEmbossed) {
    // Gathers the distinct colours over the whole 60 by 24 panel, so the test need not know where
    // the glyphs fall.
    const auto Colours = [this] {
        std::set<TColor> Seen;
        for (int Y = 0; Y < 24; ++Y)
            for (int X = 0; X < 60; ++X)
                Seen.insert(At(X, Y));
        return Seen;
    };
    auto* P = Make<TRzPanel>(FHost, Rect(0, 0, 60, 24));
    // A bevel would bring its own shadow and highlight pixels, and the checks below could no
    // longer tell them from the embossed text.
    P->SetBorderOuter(fsNone);
    P->SetCaption("MW");
    P->Font()->SetColor(clRed);
    Pump();
    std::set<TColor> Enabled = Colours();
    EXPECT_TRUE(Enabled.count(clRed));
    EXPECT_FALSE(Enabled.count(ColorToRGB(clBtnShadow)));
    P->SetEnabled(false);
    Pump();
    std::set<TColor> Disabled = Colours();
    EXPECT_FALSE(Disabled.count(clRed));
    EXPECT_TRUE(Disabled.count(ColorToRGB(clBtnShadow)));
    EXPECT_TRUE(Disabled.count(ColorToRGB(clBtnHighlight)));
}

// On and Off both read as disabled while the panel is, so the difference between them can only
// come back from what the panel noted when it was disabled.
TEST_F(RzPanelTest, ChildrenRememberTheirEnabledStateAcrossDisableAndEnable) {
    auto* P = Make<TRzPanel>(FHost, Rect(0, 0, 60, 40));
    auto* On = Make<TPanel>(P, Rect(0, 0, 10, 10));
    auto* Off = Make<TPanel>(P, Rect(10, 0, 20, 10));
    Off->SetEnabled(false);
    P->SetEnabled(false);
    EXPECT_FALSE(On->Enabled());
    EXPECT_FALSE(Off->Enabled());
    auto* Late = Make<TPanel>(P, Rect(20, 0, 30, 10)); // added while disabled: not remembered
    Late->SetEnabled(false);
    P->SetEnabled(true);
    EXPECT_TRUE(On->Enabled());
    EXPECT_FALSE(Off->Enabled());
    // Late was disabled by its own call, yet it comes back enabled: with no remembered state for a
    // child, enabling the panel enables it.
    EXPECT_TRUE(Late->Enabled());
    // A remembered child freed meanwhile is forgotten without harm.
    P->SetEnabled(false);
    delete Off;
    P->SetEnabled(true);
    EXPECT_TRUE(On->Enabled());
}

// The far edge stays put and the near one moves. Bottom starts at 180 with height 20, so a height
// of 30 must bring its top to 170; Right goes from 280 to 265 for a width of 35. A panel without
// alignment keeps its top and grows downwards.
TEST_F(RzPanelTest, EdgeAlignedPanelsKeepTheirEdgeWhenGrowing) {
    auto* Bottom = Make<TRzPanel>(FHost, Rect(0, 0, 300, 20), alBottom);
    auto* Right = Make<TRzPanel>(FHost, Rect(0, 0, 20, 100), alRight);
    FHost->DisableAlign(); // no realignment puts them back: the panels keep the edge themselves
    Bottom->SetHeight(30);
    Right->SetWidth(35);
    EXPECT_EQ(Bottom->Top() + Bottom->Height(), 200);
    EXPECT_EQ(Bottom->Height(), 30);
    EXPECT_EQ(Right->Left() + Right->Width(), 300);
    FHost->EnableAlign();
    auto* Free = Make<TRzPanel>(FHost, Rect(5, 5, 20, 20));
    Free->SetHeight(30);
    EXPECT_EQ(Free->Top(), 5);
}

// Records the areas it invalidates on a resize; the window system repaints a resized window whole in
// any case, so the strips are seen here.
class TTracedPanel : public TRzPanel {
public:
    using TRzPanel::TRzPanel;
    // In call order and never cleared, so an area invalidated during the set-up would also show up
    // in the comparison.
    std::vector<TRect> Areas;
    // Counts the invalidations of the whole panel; the test sets it back to 0 just before the
    // resize.
    int Whole = 0;
    void Invalidate() override {
        ++Whole;
        TRzPanel::Invalidate();
    }

protected:
    void InvalidateArea(const TRect& Area) override {
        Areas.push_back(Area);
        TRzPanel::InvalidateArea(Area);
    }
};

// Either the whole panel is invalidated or only strips are, never both. The strip starts at 40 - 2
// - 1 = 37 for a changed width and at 30 - 2 - 1 = 27 for a changed height, and a change of both
// gives the right strip first. A caption forces the whole repaint even when FullRepaint is false.
TEST_F(RzPanelTest, ResizeRepaintsStripsOnlyWithoutFullRepaint) {
    const struct {
        bool FullRepaint;
        const char* Caption;
        TRect NewBounds;
        std::vector<TRect> Strips;
    } Cases[] = {
        {true, "", {0, 0, 50, 36}, {}},
        {false, "x", {0, 0, 50, 36}, {}},
        // From one pixel inside the old raised frame to the old edge, over the old size.
        {false, "", {0, 0, 50, 30}, {{37, 0, 40, 30}}},
        {false, "", {0, 0, 40, 20}, {{0, 27, 40, 30}}},
        {false, "", {0, 0, 30, 35}, {{37, 0, 40, 30}, {0, 27, 40, 30}}},
    };
    for (const auto& C : Cases) {
        auto* P = new TTracedPanel(FOwner.get());
        P->FullRepaint = C.FullRepaint;
        P->SetBounds(0, 0, 40, 30);
        P->SetParent(FHost);
        P->SetCaption(C.Caption);
        int Resizes = 0;
        // Attached after the first SetBounds, so only the changes below are counted.
        P->OnResize = [&](TObject*) { ++Resizes; };
        Pump();
        P->Whole = 0;
        P->SetBoundsRect(C.NewBounds);
        EXPECT_EQ(P->Areas, C.Strips) << C.FullRepaint << C.Caption << C.NewBounds.Right;
        EXPECT_EQ(P->Whole > 0, C.Strips.empty()) << C.FullRepaint << C.Caption;
        EXPECT_EQ(Resizes, 1);
        // Setting the same bounds again must not raise a second event.
        P->SetBoundsRect(C.NewBounds);
        EXPECT_EQ(Resizes, 1);
        delete P;
    }
}

// Paints red with one black pixel at (2, 2), and counts its paints.
class TSpotPanel : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    int Paints = 0;

protected:
    // The single black pixel makes the drawing depend on position, so a parent drawn at the wrong
    // offset is noticed, which plain red would hide.
    void Paint() override {
        ++Paints;
        Canvas()->Brush()->SetColor(clRed);
        Canvas()->FillRect(ClientRect());
        Canvas()->SetPixels(2, 2, clBlack);
    }
};

// The panel lies at (1, 1) in Back, so the point (2, 2) is the panel's own (1, 1). Black there
// means the parent was drawn shifted by the panel's position; without the shift the spot would
// appear at (3, 3). Both probed points lie outside the child, which starts at (11, 11).
TEST_F(RzPanelTest, TransparentPanelShowsItsParentAndRepaintsItsChildren) {
    auto* Back = Make<TSpotPanel>(FHost, Rect(0, 0, 40, 30));
    auto* P = Make<TRzPanel>(Back, Rect(1, 1, 20, 20));
    P->SetBorderOuter(fsNone);
    auto* Child = Make<TSpotPanel>(P, Rect(10, 10, 15, 15));
    Pump();
    EXPECT_EQ(At(2, 2), ColorToRGB(clBtnFace));
    const int Before = Child->Paints;
    P->SetTransparent(true);
    Pump();
    EXPECT_GT(Child->Paints, Before);
    EXPECT_EQ(At(2, 2), clBlack);
    EXPECT_EQ(At(5, 5), clRed);
    EXPECT_FALSE(P->ControlStyle.Contains(csOpaque));
}

TEST_F(RzPanelTest, DockedClientGetsACaptionWithACloseCross) {
    auto* Site = Make<TRzPanel>(FHost, Rect(0, 0, 100, 60), alLeft);
    Site->DockSite = true;
    Site->UseDockManager = true;
    auto* Client = Make<TPanel>(FHost, Rect(150, 10, 40, 30));
    Client->SetCaption("Tool");
    ASSERT_TRUE(Client->ManualDock(Site));
    // A fatal check, because the manager is dereferenced from here on.
    ASSERT_NE(Site->DockManager(), nullptr);
    // The dock tree gives the client the framed area less the caption strip at the top.
    const TRect Zone(2, 2, 98, 198);
    EXPECT_EQ(Site->DockManager()->ZoneRect(Client), Zone);
    EXPECT_EQ(Client->BoundsRect(), Rect(2, 16, 98, 198));
    Pump();
    SavePng("rz-panel-dock.png");
    // An unfocused windowed client: the inactive caption colours.
    EXPECT_EQ(At(4, 3), ColorToRGB(clInactiveCaption));
    // The glyph keeps 2 pixels from the zone's right edge, 98 - 2 = 96, and 1 from its top, 2 + 1
    // = 3.
    const TRect Glyph = Site->DockManager()->CloseGlyphRect(Zone);
    EXPECT_EQ(Glyph, Rect(83, 3, 96, 14));
    bool Cross = false;
    for (int Y = Glyph.Top; Y < Glyph.Bottom; ++Y)
        for (int X = Glyph.Left; X < Glyph.Right; ++X)
            Cross |= At(X, Y) == ColorToRGB(clInactiveCaptionText);
    EXPECT_TRUE(Cross);
    // In a panel aligned to the top the grabber lies on the left.
    Site->SetAlign(alTop);
    // The site keeps its height of 200 and takes the host's width of 300, so the zone ends at 298
    // and the 14 pixels of the grabber now come off the left: 2 + 14 = 16.
    EXPECT_EQ(Client->BoundsRect(), Rect(16, 2, 298, 198));
    // The close glyph hides the client.
    const TRect Left = Site->DockManager()->CloseGlyphRect(Site->DockManager()->ZoneRect(Client));
    EXPECT_EQ(Left, Rect(3, 3, 14, 14));
    // The point (8, 8) lies inside the glyph found above.
    Display().Click(8, 8);
    Pump();
    EXPECT_FALSE(Client->Visible());
}

} // namespace
