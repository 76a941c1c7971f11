// The demo's docking form on the X11 backend against the test X server, dragged with the server's own
// pointer: the toolbar goes into the panel and docks there, and out again by its caption strip to float
// in a tool window of its own.
#include "platform/gui/DockForm.h"
#include "platform/gui/Forms.h"
#include "rz/demo/RzDockForm.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/X11AppTest.h"

#include <gtest/gtest.h>

#include <memory>

using namespace win;

namespace {

class RzDockX11Test : public X11AppTest {
protected:
    void SetUp() override {
        X11AppTest::SetUp();
        if (!FX11) return;
        FPointer = std::make_unique<x11test::RealPointer>(FDisplayName);
        if (!FPointer->Ok()) GTEST_SKIP() << "the X server has no test extension";
    }
    // Moves the pointer to P and waits until the window system has heard of the move.
    void MoveTo(TPoint P) {
        FPointer->MoveTo(P.X, P.Y);
        PumpUntil([&] {
            POINT Now;
            GetCursorPos(&Now);
            return Now.x == P.X && Now.y == P.Y;
        });
    }

    std::unique_ptr<x11test::RealPointer> FPointer;
};

TEST_F(RzDockX11Test, TheToolbarDocksIntoThePanelAndFloatsAgain) {
    TRzDockDemo D = BuildRzDockForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(D.Form->Handle()) && D.Toolbar->Showing(); }));
    const TPoint Press = D.Toolbar->ClientToScreen(TPoint(D.Toolbar->Width() - 20, 10));
    const TPoint Over = D.Site->ClientToScreen(TPoint(kRzDockSiteWidth / 2, 100));
    MoveTo(Press);
    FPointer->Button(true);
    MoveTo(TPoint(Press.X - 10, Press.Y + 10));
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
