// The demo's docking form on the headless display: the toolbar dragged into the panel at screen points
// (with the dock rectangle shown on the way), docked below a caption strip, and dragged out again by
// that strip to float; pictures in build/pngs.
#include "rz/demo/RzDockForm.h"
#include "tests/rz/demo/RzDemoFixture.h"

#include "platform/gui/DockForm.h"

#include <gtest/gtest.h>

namespace {

using RzDockDemoTest = RzDemoTest;

TEST_F(RzDockDemoTest, TheToolbarDocksIntoThePanelAndFloatsAgain) {
    TRzDockDemo D = BuildRzDockForm(FApp.get());
    D.Form->Show();
    Pump();
    SavePng("rz-dock-demo.png");
    // Pressed right of its buttons, the toolbar is dragged over the panel.
    const TPoint Press = D.Toolbar->ClientToScreen(TPoint(D.Toolbar->Width() - 20, 10));
    const TPoint Over = D.Site->ClientToScreen(TPoint(kRzDockSiteWidth / 2, 100));
    Display().MouseMove(Press.X, Press.Y);
    Display().MouseDown();
    Display().MouseMove(Over.X, Over.Y);
    Pump();
    ASSERT_TRUE(D.Toolbar->Dragging());
    SavePng("rz-dock-demo-dragging.png");
    // The rectangle covers the panel: its frame inverted every other pixel, its inside untouched.
    const TPoint Corner = D.Site->ClientToScreen(TPoint(0, 0));
    for (int X = 0; X < 8; ++X)
        EXPECT_NE(At(Corner.X + X, Corner.Y + 1), At(Corner.X + X + 1, Corner.Y + 1)) << X;
    EXPECT_EQ(At(Over.X, Over.Y), ColorToRGB(clBtnFace));
    Display().MouseUp();
    Pump();
    ASSERT_EQ(D.Toolbar->HostDockSite(), D.Site);
    EXPECT_EQ(D.Toolbar->Parent(), D.Site);
    // Inside the panel's lowered frame, below a caption strip of 14 pixels.
    const TRect Zone = D.Site->DockManager()->ZoneRect(D.Toolbar);
    EXPECT_EQ(Zone, Rect(2, 2, kRzDockSiteWidth - 2, D.Site->Height() - 2));
    EXPECT_EQ(D.Toolbar->BoundsRect().Top, Zone.Top + TRzPanelDockManager::kGrabberSize);
    SavePng("rz-dock-demo-docked.png");
    const TPoint Strip = D.Site->ClientToScreen(TPoint(Zone.Left + 40, Zone.Top + 3));
    EXPECT_EQ(At(Strip.X, Strip.Y), ColorToRGB(clInactiveCaption));

    // Dragged out by the strip, it floats in a tool window at the size it had at the top of the form.
    FSession->Clock().Advance(win::GetDoubleClickTime() + 1);
    Display().MouseMove(Strip.X, Strip.Y);
    Display().MouseDown();
    Display().MouseMove(600, 400);
    Display().MouseUp();
    Pump();
    ASSERT_TRUE(D.Toolbar->Floating());
    auto* Host = dynamic_cast<TCustomDockForm*>(D.Toolbar->Parent());
    ASSERT_NE(Host, nullptr);
    EXPECT_TRUE(Host->Visible());
    EXPECT_EQ(Host->Caption(), "Tools");
    EXPECT_EQ(Host->ClientWidth(), kRzDockClientWidth);
    EXPECT_EQ(D.Site->DockClientCount(), 0);
    SavePng("rz-dock-demo-floating.png");
}

} // namespace
