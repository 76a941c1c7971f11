// An application test on the X11 backend (Base: X11AppTest or one built on it) driven by the test
// server's own pointer: the server sends the moves and presses as for a user's mouse, grabs included,
// and serves them while the program holds the server for a drag frame. Skipped when the server has no
// test extension.
#pragma once

#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/X11AppTest.h"

#include <memory>

template <class Base> class WithRealPointer : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (!this->FX11) return;
        FPointer = std::make_unique<x11test::RealPointer>(this->FDisplayName);
        if (!FPointer->Ok()) GTEST_SKIP() << "the X server has no test extension";
    }
    // Moves the pointer to P and waits until the window system has heard of the move.
    void MoveTo(TPoint P) {
        FPointer->MoveTo(P.X, P.Y);
        this->PumpUntil([&] {
            win::POINT Now;
            win::GetCursorPos(&Now);
            return Now.x == P.X && Now.y == P.Y;
        });
    }

    std::unique_ptr<x11test::RealPointer> FPointer;
};

using X11PointerTest = WithRealPointer<X11AppTest>;
