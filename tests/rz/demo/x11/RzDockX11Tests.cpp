// The demo's docking form on the X11 backend against the test X server, dragged with the server's own
// pointer: the frame of where the toolbar would go shows in the program's frame windows while it is
// dragged, other programs are served all along, and the frame is gone after; Escape mid-drag leaves
// everything as it was; the toolbar goes into the panel and docks there, and out again by its caption
// strip to float in a tool window of its own, kept above the form by the window manager.
#include "platform/gui/DockForm.h"
#include "platform/gui/Forms.h"
#include "rz/demo/RzDockForm.h"
#include "tests/support/X11PointerTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace win;

namespace {

using RzDockX11Test = X11PointerTest;

TEST_F(RzDockX11Test, TheToolbarDocksIntoThePanelAndFloatsAgain) {
    TRzDockDemo D = BuildRzDockForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(D.Form->Handle()) && D.Toolbar->Showing(); }));
    const TPoint Press = D.Toolbar->ClientToScreen(TPoint(D.Toolbar->Width() - 20, 10));
    const TPoint Over = D.Site->ClientToScreen(TPoint(kRzDockSiteWidth / 2, 100));
    ASSERT_TRUE(HoldsFocus(D.Form));
    const TRect Site = Bounds(D.Site->ClientToScreen(TPoint(0, 0)).X, D.Site->ClientToScreen(TPoint(0, 0)).Y,
                              D.Site->Width(), D.Site->Height());
    const TRect ToolbarWas = D.Toolbar->BoundsRect();

    // Over the panel, then Escape: the frame came and went, and the toolbar stayed.
    MoveTo(Press);
    FPointer->Button(true);
    MoveTo(TPoint(Press.X - 10, Press.Y + 10));
    MoveTo(Over);
    ASSERT_TRUE(PumpUntil([&] { return D.Toolbar->Dragging(); }));
    // The frame: four strips around the panel.
    EXPECT_TRUE(PumpUntil([&] { return FrameRects().size() == 4 && FrameBounds() == Site; }));
    EXPECT_TRUE(OthersServed()) << "other programs are served while the toolbar is held";
    // What the frame uncovered as it moved is painted again first.
    Pump();
    SaveScreen("rz-dock-x11-dock-frame.png");
    FPointer->Key("Escape");
    ASSERT_TRUE(PumpUntil([&] { return !D.Toolbar->Dragging(); }));
    EXPECT_TRUE(PumpUntil([&] { return FrameRects().empty(); })) << "the frame is gone";
    FPointer->Button(false);
    Pump();
    EXPECT_EQ(D.Toolbar->Parent(), D.Form);
    EXPECT_EQ(D.Toolbar->BoundsRect(), ToolbarWas);
    EXPECT_EQ(D.Site->DockClientCount(), 0);

    // Again (from another point, so that the press is no double click), and released over the panel.
    const TPoint Again(Press.X - 12, Press.Y);
    MoveTo(Again);
    FPointer->Button(true);
    MoveTo(TPoint(Again.X - 10, Again.Y + 10));
    MoveTo(Over);
    EXPECT_TRUE(PumpUntil([&] { return D.Toolbar->Dragging(); }));
    FPointer->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return D.Toolbar->HostDockSite() == D.Site; })) << "docked in the panel";
    EXPECT_EQ(D.Toolbar->Parent(), D.Site);
    EXPECT_EQ(D.Toolbar->Top(),
              D.Site->DockManager()->ZoneRect(D.Toolbar).Top + TRzPanelDockManager::kGrabberSize);

    // Out again by the caption strip, onto the empty screen.
    const TRect Zone = D.Site->DockManager()->ZoneRect(D.Toolbar);
    const TPoint Strip = D.Site->ClientToScreen(TPoint(Zone.Left + 40, Zone.Top + 5));
    MoveTo(Strip);
    FPointer->Button(true);
    MoveTo(TPoint(Strip.X + 10, Strip.Y + 10));
    MoveTo(TPoint(600, 400));
    // The floating frame, at the size the toolbar floats at, where the pointer holds it.
    EXPECT_TRUE(PumpUntil([&] { return D.Toolbar->Dragging(); }));
    // (The frame's top is where the strip was held, scaled to the floating size: a pixel under it.)
    EXPECT_TRUE(PumpUntil([&] {
        const TRect F = FrameBounds();
        return FrameRects().size() == 4 && F.Width() == kRzDockClientWidth && F.Left <= 600 &&
               600 < F.Right && std::abs(F.Top - 400) <= 2;
    })) << FrameBounds().Left
        << "," << FrameBounds().Top << " " << FrameBounds().Width() << "x" << FrameBounds().Height();
    EXPECT_TRUE(OthersServed());
    // What the frame uncovered as it moved is painted again first.
    Pump();
    SaveScreen("rz-dock-x11-float-frame.png");
    FPointer->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return D.Toolbar->Floating(); })) << "floating";
    auto* Host = dynamic_cast<TCustomDockForm*>(D.Toolbar->Parent());
    ASSERT_NE(Host, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(Host->Handle()); }));
    EXPECT_EQ(Host->ClientWidth(), kRzDockClientWidth);
    // Tied to the form it left: a window manager keeps it above that form and with it.
    EXPECT_EQ(FProbe->TransientFor(WindowAt(Centre(Host))), WindowAt(D.Form->ClientToScreen(TPoint(5, 5))));
    EXPECT_TRUE(FrameRects().empty());
    EXPECT_EQ(D.Site->DockClientCount(), 0);
    delete D.Form;
    Pump();
}

} // namespace
