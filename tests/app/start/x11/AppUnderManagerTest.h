// The application's X11 tests under a window manager of the test's own, one test per manager, acting
// with the X server's own pointer as the user's mouse; the harness runs the application's loop.
#pragma once

#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/WindowManagerTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

struct ManagerCase {
    const char* Name;
    x11test::Manager Manager;
};

inline void PrintTo(const ManagerCase& c, std::ostream* out) {
    *out << c.Name;
}

class AppUnderManagerTest : public WindowManagerTest, public ::testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override {
        FWindowManager = GetParam().Manager;
        WindowManagerTest::SetUp();
        if (!FX11) return;
        FPointer = std::make_unique<x11test::RealPointer>(FName);
        if (!FPointer->Ok()) GTEST_SKIP() << "the X server has no test extension";
        FApp.reset(); // the harness runs the application's own
    }
    void TearDown() override {
        FPointer.reset();
        WindowManagerTest::TearDown();
    }

    std::unique_ptr<x11test::RealPointer> FPointer;
};
