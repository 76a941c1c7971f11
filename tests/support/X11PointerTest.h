// An application on the X11 backend driven by the test server's own pointer: the server sends the
// moves and presses as for a user's mouse, grabs included, and serves them while the program holds
// the server for a drag frame. Skipped when the server has no test extension.
#pragma once

#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/X11AppTest.h"

#include <memory>

class X11PointerTest : public X11AppTest {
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
            win::POINT Now;
            win::GetCursorPos(&Now);
            return Now.x == P.X && Now.y == P.Y;
        });
    }

    std::unique_ptr<x11test::RealPointer> FPointer;
};
