// The demo's docking form on the X11 backend against the test X server, dragged with the server's own
// pointer: the frame of where the toolbar would go shows over the screen while it is dragged and is gone
// after; Escape mid-drag leaves everything as it was; the toolbar goes into the panel and docks there,
// and out again by its caption strip to float in a tool window of its own.
#include "platform/gdi/Surface.h"
#include "platform/gui/DockForm.h"
#include "platform/gui/Forms.h"
#include "rz/demo/RzDockForm.h"
#include "tests/support/X11PointerTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace win;
using testing_support::kParkedPointer;

namespace {

class RzDockX11Test : public X11PointerTest {
protected:
    // The screen as the server shows it; the frame's rows alternate pixel by pixel where it lies.
    static std::unique_ptr<gdi::Surface> Shot() {
        FlushDisplay();
        return CurrentBackend().CaptureScreen(
            RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    }
    // Pixels of a row from X to X + Width that differ from the same pixels of Before.
    static int Changed(const gdi::Surface& Now, const gdi::Surface& Before, int X, int Y, int Width) {
        int N = 0;
        for (int I = X; I < X + Width; ++I)
            N += Now.GetPixel(I, Y) != Before.GetPixel(I, Y);
        return N;
    }
};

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
    // The form has painted: the panel no longer shows the desktop.
    ASSERT_TRUE(PumpUntil([&] {
        const auto S = Shot();
        return S->GetPixel(Site.Left + 50, Site.Top + 50) !=
               S->GetPixel(kParkedPointer.x, kParkedPointer.y - 20);
    }));
    Pump();
    const std::unique_ptr<gdi::Surface> Before = Shot();
    const TRect ToolbarWas = D.Toolbar->BoundsRect();

    // Over the panel, then Escape: the frame came and went, and the toolbar stayed.
    MoveTo(Press);
    FPointer->Button(true);
    MoveTo(TPoint(Press.X - 10, Press.Y + 10));
    MoveTo(Over);
    ASSERT_TRUE(PumpUntil([&] { return D.Toolbar->Dragging(); }));
    // Every other pixel of the frame's top edge, across the panel, is inverted.
    EXPECT_TRUE(PumpUntil([&] { return Changed(*Shot(), *Before, Site.Left + 4, Site.Top + 1, 100) == 50; }))
        << Changed(*Shot(), *Before, Site.Left + 4, Site.Top + 1, 100);
    SaveScreen("rz-dock-x11-dock-frame.png");
    FPointer->Key("Escape");
    ASSERT_TRUE(PumpUntil([&] { return !D.Toolbar->Dragging(); }));
    EXPECT_TRUE(PumpUntil([&] {
        return Changed(*Shot(), *Before, Site.Left, Site.Top + 1, Site.Width()) == 0;
    })) << "the frame is erased";
    FPointer->Button(false);
    Pump();
    EXPECT_EQ(D.Toolbar->Parent(), D.Form);
    EXPECT_EQ(D.Toolbar->BoundsRect(), ToolbarWas);
    EXPECT_EQ(D.Site->DockClientCount(), 0);
    FProbe->Sync(); // the server serves everyone again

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
    SaveScreen("rz-dock-x11-float-frame.png");
    FPointer->Button(false);
    ASSERT_TRUE(PumpUntil([&] { return D.Toolbar->Floating(); })) << "floating";
    auto* Host = dynamic_cast<TCustomDockForm*>(D.Toolbar->Parent());
    ASSERT_NE(Host, nullptr);
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(Host->Handle()); }));
    EXPECT_EQ(Host->ClientWidth(), kRzDockClientWidth);
    EXPECT_EQ(D.Site->DockClientCount(), 0);
    delete D.Form;
    Pump();
}

} // namespace
