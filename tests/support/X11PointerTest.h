// An application test on the X11 backend (Base: X11AppTest or one built on it) driven by the test
// server's own pointer, an ordinary client as an automation tool is: the server sends the moves and
// presses as for a user's mouse, grabs included. Another ordinary client tells whether the server
// serves everyone during a drag, and the drag frame is read from the program's own frame windows
// alone (other tests draw on the same screen). Skipped when the server has no test extension.
#pragma once

#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/X11AppTest.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

template <class Base> class WithRealPointer : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (!this->FX11) return;
        FPointer = std::make_unique<x11test::RealPointer>(this->FDisplayName);
        if (!FPointer->Ok()) GTEST_SKIP() << "the X server has no test extension";
        FOther = std::make_unique<x11test::OtherClient>(this->FDisplayName);
        ASSERT_TRUE(FOther->Ok());
    }
    // Another program is served now: the server answers it in any time a busy machine needs, where a
    // server held by the program would never answer.
    bool OthersServed() {
        return FOther->Answers(
            static_cast<int>(std::chrono::milliseconds(testing_support::kStateDeadline).count()));
    }
    // The drag frame's windows' rectangles on the screen, once the server has done what we asked.
    std::vector<win::RECT> FrameRects() {
        this->Sync();
        std::vector<win::RECT> Out;
        for (unsigned long W : this->FProbe->FrameWindows())
            Out.push_back(this->FProbe->Geometry(W));
        return Out;
    }
    // The rectangle the frame's windows cover together; empty without a frame.
    TRect FrameBounds() {
        TRect Out;
        bool First = true;
        for (const win::RECT& R : FrameRects()) {
            Out = First ? TRect(R.left, R.top, R.right, R.bottom)
                        : TRect(std::min<int>(Out.Left, R.left), std::min<int>(Out.Top, R.top),
                                std::max<int>(Out.Right, R.right), std::max<int>(Out.Bottom, R.bottom));
            First = false;
        }
        return Out;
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
    std::unique_ptr<x11test::OtherClient> FOther;
};

using X11PointerTest = WithRealPointer<X11AppTest>;
