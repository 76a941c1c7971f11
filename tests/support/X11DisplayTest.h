// A test of the window system on the X11 backend against the test X server: the backend, a probe
// client that sends events and reads what the server knows, and a pump that runs until the state a
// test checks holds. Skipped without a display, failed when the test server was promised.
//
// The tests of a program share its server, one after another, and the pointer stays where the last
// test or program left it: each test parks it at a fixed place off its windows before anything is
// shown, so that which test ran before decides nothing.
#pragma once

#include "platform/win/WindowApi.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Launch.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace testing_support {
inline constexpr win::POINT kParkedPointer{x11test::kParkedPointerX, x11test::kParkedPointerY};
} // namespace testing_support

class X11DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDisplayName = x11test::TestDisplayName();
        // Each test plays a program started now: one that follows others in the same process would
        // otherwise count as launched before what they did on the server, and be refused the focus
        // as a program is that the user left before its first window showed.
        x11::MarkLaunchNow();
        const bool Required = x11test::TestDisplayPromised();
        auto Backend = FDisplayName.empty() ? nullptr : win::backend::X11Backend::Open(FDisplayName.c_str());
        if (!Backend) {
            if (Required) FAIL() << "the test X server does not answer";
            GTEST_SKIP() << "no X display";
        }
        FX11 = Backend.get();
        FProbe = std::make_unique<x11test::Probe>(FDisplayName);
        FProbe->WarpPointer(testing_support::kParkedPointer.x, testing_support::kParkedPointer.y);
        win::StartWindowSystem(std::move(Backend));
    }
    void TearDown() override {
        if (FX11) win::StopWindowSystem();
    }
    // Everything both clients sent has reached the server, and what it sent back is queued.
    void Sync() {
        win::FlushDisplay();
        FProbe->Sync();
        FX11->Connection().Sync();
    }
    // One round: the window system takes in what the server sent and shows what it drew.
    virtual void Pump() {
        Sync();
        win::ProcessPendingMessages();
        Sync();
    }
    // Pumps until Done holds; false when the generous deadline passed first.
    template <class TDone> bool PumpUntil(TDone&& Done) {
        return testing_support::RunUntil(Done, [this] { Pump(); });
    }

    std::string FDisplayName;
    win::backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<x11test::Probe> FProbe;
};
