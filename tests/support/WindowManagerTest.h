// A test of forms under a reparenting window manager, on an X server of the test's own: the server
// and the manager (openbox unless the test names another) started, the window system on the X11
// backend, a probe client that reads what the server and the manager know, and the class library's
// application. Skipped where no server with a manager can be started.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FServer = std::make_unique<x11test::PrivateDisplay>();
        FName = FServer->Start(FWindowManager);
        if (FName.empty())
            GTEST_SKIP() << "no X server with a window manager (scripts/setup --test installs both)";
        auto Backend = win::backend::X11Backend::Open(FName.c_str());
        ASSERT_NE(Backend, nullptr);
        FX11 = Backend.get();
        win::StartWindowSystem(std::move(Backend));
        FProbe = std::make_unique<x11test::Probe>(FName);
        FApp = std::make_unique<TApplication>(nullptr);
        FApp->Initialize();
    }
    void TearDown() override {
        FApp.reset();
        if (FProbe) win::StopWindowSystem();
        FProbe.reset();
        FServer.reset();
    }

    // Settles until Done holds: the manager acts in its own time, later still on a busy machine.
    template <class TDone> bool SettleUntil(TDone Done) {
        return testing_support::RunUntil(Done, [this] {
            Settle();
            x11test::LookAgainLater();
        });
    }
    // The program has handled what the server had sent it, and what it asked in answer is sent.
    void Settle() {
        FX11->Connection().Sync();
        Application->ProcessMessages();
        win::FlushDisplay();
        FProbe->Sync();
        FX11->Connection().Sync();
    }
    // The user's last act has run its course: the manager has handled it, the program what the
    // manager told it meanwhile, and the manager the program's answers. A state that already held
    // before the act holds after it only once this is so; and the user's next act must not overtake
    // the program's answers to this one (a late request to bring a dialog forward would bring back the
    // main window the user has iconified since).
    bool ActRanItsCourse() {
        if (!FServer->ManagerCaughtUp()) return false;
        Settle();
        return FServer->ManagerCaughtUp();
    }
    // The manager's clients bottom first, as _NET_CLIENT_LIST_STACKING lists them.
    std::vector<long> Stacking() { return FProbe->ClientStacking(); }
    // The managed client window whose title is Caption; 0 while there is none.
    unsigned long Client(const std::string& Caption) { return FProbe->Client(Caption); }
    // The manager keeps the client as an icon.
    bool Iconic(unsigned long C) {
        const std::vector<long> State = FProbe->Cardinals(C, "WM_STATE", "WM_STATE");
        return !State.empty() && State[0] == kIconicState;
    }
    static constexpr long kIconicState = 3; // a window's WM_STATE as an icon

    x11test::Manager FWindowManager = x11test::Manager::Openbox; // set before SetUp to run another
    std::unique_ptr<x11test::PrivateDisplay> FServer;
    std::string FName;
    win::backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<x11test::Probe> FProbe;
    std::unique_ptr<TApplication> FApp;
};
