// The demo's docking form on the X11 backend against the test X server, dragged with the server's own
// pointer: the toolbar goes into the panel and docks there, and out again by its caption strip to float
// in a tool window of its own.
#include "platform/gui/DockForm.h"
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "rz/demo/RzDockForm.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/platform/win/x11/XPointer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

using namespace win;

namespace {

class RzDockX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string Name = x11test::TestDisplayName();
        const bool Required = std::getenv("VANTLOR_X11_TEST_DISPLAY_FILE") != nullptr;
        auto Backend = Name.empty() ? nullptr : backend::X11Backend::Open(Name.c_str());
        if (!Backend) {
            if (Required) FAIL() << "the test X server does not answer";
            GTEST_SKIP() << "no X display";
        }
        FX11 = Backend.get();
        FPointer = std::make_unique<x11test::RealPointer>(Name);
        if (!FPointer->Ok()) GTEST_SKIP() << "the X server has no test extension";
        StartWindowSystem(std::move(Backend));
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        if (!FX11) return;
        FApp.reset();
        StopWindowSystem();
    }
    // Handles what the server sends until State holds; false when it still does not after a long while.
    bool WaitFor(const std::function<bool()>& State) {
        const auto Deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < Deadline) {
            FlushDisplay();
            FX11->Connection().Sync();
            FApp->ProcessMessages();
            if (State()) return true;
        }
        return false;
    }
    // Moves the pointer to P and waits until the control under it has heard of the move.
    void MoveTo(TPoint P) {
        FPointer->MoveTo(P.X, P.Y);
        WaitFor([&] {
            POINT Now;
            GetCursorPos(&Now);
            return Now.x == P.X && Now.y == P.Y;
        });
    }

    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<x11test::RealPointer> FPointer;
    std::unique_ptr<TApplication> FApp;
};

TEST_F(RzDockX11Test, TheToolbarDocksIntoThePanelAndFloatsAgain) {
    TRzDockDemo D = BuildRzDockForm(FApp.get());
    D.Form->SetLeft(40);
    D.Form->SetTop(40);
    D.Form->Show();
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(D.Form->Handle()) && D.Toolbar->Showing(); }));
    const TPoint Press = D.Toolbar->ClientToScreen(TPoint(D.Toolbar->Width() - 20, 10));
    const TPoint Over = D.Site->ClientToScreen(TPoint(kRzDockSiteWidth / 2, 100));
    MoveTo(Press);
    FPointer->Button(true);
    MoveTo(TPoint(Press.X - 10, Press.Y + 10));
    MoveTo(Over);
    EXPECT_TRUE(WaitFor([&] { return D.Toolbar->Dragging(); }));
    FPointer->Button(false);
    ASSERT_TRUE(WaitFor([&] { return D.Toolbar->HostDockSite() == D.Site; })) << "docked in the panel";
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
    ASSERT_TRUE(WaitFor([&] { return D.Toolbar->Floating(); })) << "floating";
    auto* Host = dynamic_cast<TCustomDockForm*>(D.Toolbar->Parent());
    ASSERT_NE(Host, nullptr);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(Host->Handle()); }));
    EXPECT_EQ(Host->ClientWidth(), kRzDockClientWidth);
    EXPECT_EQ(D.Site->DockClientCount(), 0);
    delete D.Form;
    WaitFor([] { return true; });
}

} // namespace
