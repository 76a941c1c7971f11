// A test of forms under a reparenting window manager, on an X server of the test's own: the server
// and the manager started, the window system on the X11 backend, a probe client that reads what the
// server and the manager know, and the class library's application. Skipped where no server with a
// manager can be started.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FServer = std::make_unique<x11test::PrivateDisplay>();
        FName = FServer->Start(true);
        if (FName.empty()) GTEST_SKIP() << "no X server with a window manager (scripts/setup installs both)";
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

    std::unique_ptr<x11test::PrivateDisplay> FServer;
    std::string FName;
    win::backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<x11test::Probe> FProbe;
    std::unique_ptr<TApplication> FApp;
};
