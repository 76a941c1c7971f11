/*
 * These tests drive a sizing panel through simulated mouse input and direct calls, then check its
 * size, open or closed state, rectangles, streamed properties and painted pixels. The fixture
 * builds a panel aligned in a 300 x 200 host and turns client points into screen points for the
 * mouse helpers. Closing the hot spot shrinks the panel but remembers the former size in
 * HotSpotPosition, and restoring brings that size back. Several tests depend on this pair of
 * calls, and on a least size of the bar width plus one pixel.
 */
#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/gui/ExtCtrls.h"
#include "rz/controls/RzSplit.h"
#include "tests/rz/controls/RzControlsFixture.h"

#include <gtest/gtest.h>

namespace {

class RzSizePanelTest : public RzControlsTest {
protected:
    // Sets only the dimension that the panel is free to choose; alignment supplies the other. An
    // alLeft panel of 200 is 200 wide and takes the host's height, while an alTop one of 100 takes
    // its width.
    TRzSizePanel* Panel(TAlign A, int Size) {
        auto* panel = new TRzSizePanel(FOwner.get());
        panel->SetParent(FHost);
        panel->SetAlign(A);
        if (A == alLeft || A == alRight)
            panel->SetWidth(Size);
        else
            panel->SetHeight(Size);
        Pump();
        return panel;
    }
    // A press at From and a release at To, in the panel's client coordinates at the press.
    void Drag(TControl* C, TPoint From, TPoint To) {
        // Both points are converted before the press because a resize can move the panel's origin.
        // With alRight or alBottom, converting To later would give a different screen position.
        const TPoint a = C->ClientToScreen(From), b = C->ClientToScreen(To);
        Display().MouseMove(a.X, a.Y);
        Display().MouseDown();
        Pump();
        // The halfway stop gives the drag two moves, so a panel with RealTimeDrag can resize while
        // the button is still held.
        Display().MouseMove((a.X + b.X) / 2, (a.Y + b.Y) / 2);
        Pump();
        Display().MouseMove(b.X, b.Y);
        Pump();
        Display().MouseUp();
        Pump();
    }
    void Click(TControl* C, TPoint P) {
        const TPoint a = C->ClientToScreen(P);
        Display().Click(a.X, a.Y);
        Pump();
    }
};

} // namespace

// Dragging the bar sizes the panel from its aligned edge, within the room the parent leaves.
TEST_F(RzSizePanelTest, DraggingTheBarSizesThePanel) {
    // Sizes start at 200, or 100 for top and bottom. Moving 50 gives 250 when the size is applied
    // at release, and 251 is expected in real time. A marginMax of 40 caps the width at 300 - 40 =
    // 260, though 200 + 100 would be 300. A move of -300 stops at 5, the 4-pixel bar plus one.
    // Right and bottom panels grow on negative moves.
    struct Case {
        TAlign align;
        bool realTime;
        int marginMax, move, size;
    } cases[] = {{alLeft, false, 0, 50, 250},   {alLeft, true, 0, 50, 251},    {alLeft, false, 40, 100, 260},
                 {alLeft, false, 0, -300, 5},   {alRight, false, 0, -50, 250}, {alTop, false, 0, 30, 130},
                 {alBottom, false, 0, -30, 130}};
    for (const Case& c : cases) {
        const bool across = c.align == alTop || c.align == alBottom;
        TRzSizePanel* panel = Panel(c.align, across ? 100 : 200);
        panel->RealTimeDrag = c.realTime;
        panel->SetMarginMax(c.marginMax);
        const TRect bar = panel->GetSizeBarRect();
        const TPoint from((bar.Left + bar.Right) / 2, (bar.Top + bar.Bottom) / 2);
        Drag(panel, from, across ? TPoint(from.X, from.Y + c.move) : TPoint(from.X + c.move, from.Y));
        EXPECT_EQ(across ? panel->Height() : panel->Width(), c.size) << c.align << " rt " << c.realTime;
        // The panel must go before the next case, or both would share the host's room and the
        // expected sizes would no longer hold.
        delete panel;
    }
}

TEST_F(RzSizePanelTest, HotSpotCollapsesAndRestores) {
    for (bool ignoreMargins : {false, true}) {
        TRzSizePanel* panel = Panel(alLeft, 200);
        panel->SetHotSpotVisible(true);
        panel->SetSizeBarWidth(7);
        panel->SetMarginMin(20);
        panel->HotSpotIgnoreMargins = ignoreMargins;
        int clicks = 0;
        panel->OnHotSpotClick = [&](TObject*) { ++clicks; };
        // The hot spot is 40 % of the bar's 200 pixels around its middle.
        EXPECT_EQ(panel->HotSpotRect(), TRect(193, 60, 200, 140));
        Click(panel, TPoint(196, 100));
        EXPECT_TRUE(panel->HotSpotClosed());
        // The closed width is the 7-pixel bar plus one, so 8, and MarginMin adds 20 unless margins
        // are ignored.
        EXPECT_EQ(panel->Width(), ignoreMargins ? 8 : 28);
        EXPECT_EQ(panel->HotSpotPosition(), 200);
        // Three pixels in from the right edge hits the bar at either closed width: x is 5 for a
        // width of 8 and 25 for 28.
        Click(panel, TPoint(panel->Width() - 3, 100));
        EXPECT_FALSE(panel->HotSpotClosed());
        EXPECT_EQ(panel->Width(), 200);
        EXPECT_EQ(clicks, 2);
        delete panel;
    }
}

// A collapsed panel dragged wider is open again; pushed against its least size it stays closed.
TEST_F(RzSizePanelTest, DraggingACollapsedPanel) {
    TRzSizePanel* panel = Panel(alLeft, 200);
    panel->SetHotSpotVisible(true);
    panel->CloseHotSpot();
    EXPECT_EQ(panel->Width(), 8);
    // At y = 10 the press is on the bar but outside the hot spot, which covers 60 to 140, so it
    // starts a drag instead of a click on the hot spot.
    Drag(panel, TPoint(4, 10), TPoint(-20, 10));
    EXPECT_TRUE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Width(), 8);
    Drag(panel, TPoint(4, 10), TPoint(44, 10));
    EXPECT_FALSE(panel->HotSpotClosed());
    // The drag starts from the collapsed width, not the remembered one: 8 + 40 = 48.
    EXPECT_EQ(panel->Width(), 48);
}

TEST_F(RzSizePanelTest, HidingTheHotSpotOpensWithoutResizing) {
    TRzSizePanel* panel = Panel(alLeft, 200);
    panel->SetHotSpotVisible(true);
    panel->SetMarginMin(20);
    panel->CloseHotSpot();
    EXPECT_EQ(panel->Width(), 28);
    // Hiding clears the closed state but leaves the width at 28, so the later RestoreHotSpot must
    // not jump back to 200.
    panel->SetHotSpotVisible(false);
    EXPECT_FALSE(panel->HotSpotClosed());
    EXPECT_EQ(panel->Width(), 28);
    panel->SetHotSpotVisible(true);
    panel->RestoreHotSpot(); // open already: nothing to restore
    EXPECT_EQ(panel->Width(), 28);
}

TEST_F(RzSizePanelTest, ClosedHotSpotTravelsThroughTheStream) {
    TRzSizePanel* panel = Panel(alLeft, 150);
    TStringStream open;
    TWriter(&open).WriteProperties(panel);
    // An open panel writes no hot spot property at all; the closed state and its position are
    // streamed only when there is something to restore.
    EXPECT_EQ(open.DataString().find("HotSpot"), std::string::npos);
    panel->CloseHotSpot();
    TStringStream closed;
    TWriter(&closed).WriteProperties(panel);
    // Starting at a width of 8 shows that the 150 checked below comes from the stream and not from
    // this panel's own size.
    TRzSizePanel* read = Panel(alLeft, 8);
    read->BeginLoading();
    TReader(closed.DataString()).ReadProperties(read);
    read->EndLoading();
    EXPECT_TRUE(read->HotSpotClosed());
    EXPECT_EQ(read->HotSpotPosition(), 150);
    read->RestoreHotSpot();
    EXPECT_EQ(read->Width(), 150);
}

// The bar lies on the edge opposite the alignment, and the client area stops one pixel short of
// it. For alLeft at 100 the bar spans 96 to 100 and the client ends at 95.
TEST_F(RzSizePanelTest, ClientAndBarRectanglesPerEdge) {
    struct Case {
        TAlign align;
        TRect bar, client;
    } cases[] = {{alLeft, TRect(96, 0, 100, 200), TRect(0, 0, 95, 200)},
                 {alRight, TRect(0, 0, 4, 200), TRect(5, 0, 100, 200)},
                 {alTop, TRect(0, 96, 300, 100), TRect(0, 0, 300, 95)},
                 {alBottom, TRect(0, 0, 300, 4), TRect(0, 5, 300, 100)}};
    for (const Case& c : cases) {
        TRzSizePanel* panel = Panel(c.align, 100);
        EXPECT_EQ(panel->GetSizeBarRect(), c.bar) << c.align;
        EXPECT_EQ(panel->ClientRect(), c.client) << c.align;
        delete panel;
    }
    // Without a parent there is no working area to measure, so the call is expected to throw.
    auto* loose = new TRzSizePanel(FOwner.get());
    EXPECT_THROW(loose->GetParentWorkingRect(), Exception);
}

TEST_F(RzSizePanelTest, SizePanelPicture) {
    TRzSizePanel* left = Panel(alLeft, 120);
    left->SetHotSpotVisible(true);
    left->SetBorderOuter(fsLowered);
    TRzSizePanel* bottom = Panel(alBottom, 60);
    bottom->SetHotSpotVisible(true);
    bottom->SetSizeBarStyle(ssGroove);
    bottom->CloseHotSpot();
    SavePng("rz_size_panel.png");
    // The closed panel keeps only its bar, so the host shows down to it; the open one shows its face.
    EXPECT_TRUE(bottom->HotSpotClosed());
    EXPECT_EQ(bottom->Height(), bottom->SizeBarWidth() + 1) << "the least height: the bar and one more";
    EXPECT_EQ(At(200, 100), clBlue);
    // The row just above the closed panel must already be host blue, which shows that the collapse
    // freed the room.
    EXPECT_EQ(At(200, bottom->Top() - 1), clBlue);
    EXPECT_EQ(At(50, 100), ColorToRGB(clBtnFace));
}

// A drop rectangle keeps clear of the bar; the frames are painted only while the panel is open.
TEST_F(RzSizePanelTest, DockedClientsLeaveRoomForTheBar) {
    struct Case {
        TAlign align;
        TRect shown;                               // client coordinates
    } cases[] = {{alBottom, TRect(0, 4, 300, 55)}, // bar on top
                 {alRight, TRect(4, 0, 95, 200)},  // bar on the left
                 {alLeft, TRect(0, 0, 95, 200)}};
    for (const Case& c : cases) {
        TRzSizePanel* panel = Panel(c.align, c.align == alBottom ? 60 : 100);
        panel->DockSite = true;
        panel->UseDockManager = true;
        panel->CreateDockManager();
        ASSERT_NE(dynamic_cast<TRzSizePanelDockManager*>(panel->DockManager()), nullptr);
        TRect r;
        panel->DockManager()->PositionDockRect(nullptr, nullptr, alNone, r);
        // PositionDockRect answers in screen coordinates, so the expected client rectangle is
        // shifted by the panel's origin.
        const TPoint o = panel->ClientToScreen(TPoint(0, 0));
        EXPECT_EQ(r, TRect(c.shown.Left + o.X, c.shown.Top + o.Y, c.shown.Right + o.X, c.shown.Bottom + o.Y))
            << c.align;
        delete panel;
    }
    TRzSizePanel* panel = Panel(alRight, 100);
    panel->SetHotSpotVisible(true);
    panel->DockSite = true;
    panel->UseDockManager = true;
    auto* client = new TPanel(FOwner.get());
    client->SetBounds(8, 14, 92, 100);
    client->SetParent(FHost);
    ASSERT_TRUE(client->ManualDock(panel));
    EXPECT_EQ(client->Left(), panel->SizeBarWidth() + 1) << "the client starts right of the bar";
    // Closed comes first, so the second pass also checks that painting returns after a restore.
    for (bool closed : {true, false}) {
        if (closed)
            panel->CloseHotSpot();
        else
            panel->RestoreHotSpot();
        auto surface = std::make_unique<TBitmap>();
        surface->SetPixelFormat(pf24bit);
        surface->SetSize(100, 120);
        // Lime marks whatever PaintSite leaves untouched: both sampled pixels stay lime while the
        // panel is closed.
        surface->Canvas()->Brush()->SetColor(clLime);
        surface->Canvas()->FillRect(Rect(0, 0, 100, 120));
        panel->DockManager()->PaintSite(surface->Canvas()->Handle());
        // The caption strip runs from the bar's right edge; left of it the bar itself.
        EXPECT_EQ(surface->Canvas()->Pixels(50, 2), closed ? clLime : ColorToRGB(clInactiveCaption))
            << closed;
        EXPECT_EQ(surface->Canvas()->Pixels(5, 2), closed ? clLime : ColorToRGB(clBtnFace)) << closed;
    }
}
