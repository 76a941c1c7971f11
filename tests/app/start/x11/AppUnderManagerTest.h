// The application's X11 tests under a window manager of the test's own, one test per manager, acting
// with the X server's own pointer as the user's mouse; the harness runs the application's loop.
#pragma once

#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrameObjects.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/support/WindowManagerTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

struct ManagerCase {
    const char* Name;
    x11test::Manager Manager;
};

inline void PrintTo(const ManagerCase& c, std::ostream* out) {
    *out << c.Name;
}

// Every manager the tests run under, each test named after its manager's case.
inline auto EveryManager() {
    return ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                             ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4},
                             ManagerCase{"metacity_compositing", x11test::Manager::Metacity},
                             ManagerCase{"icewm", x11test::Manager::Icewm},
                             ManagerCase{"fluxbox", x11test::Manager::Fluxbox});
}
inline std::string ManagerName(const ::testing::TestParamInfo<ManagerCase>& info) {
    return info.param.Name;
}

// The middle of the frame's caption button that runs the command, on the screen; (-1, -1) where the
// frame shows none.
inline TPoint CaptionButton(TspSkinForm* Skin, TStdCommand Command) {
    for (const auto& Object : Skin->ObjectList)
        if (auto* B = dynamic_cast<TspSkinStdButtonObject*>(Object.get());
            B && B->Command == Command && B->Visible) {
            const TRect R = B->ScreenObjectRect();
            return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
        }
    return TPoint{-1, -1};
}

// The window system's bounds of the form, on the screen.
inline win::RECT BoundsOf(TCustomForm* F) {
    win::RECT R;
    win::GetWindowRect(F->Handle(), &R);
    return R;
}

// A point of the form's caption away from its buttons, on the screen; (-1, -1) where the frame shows
// none within the depth looked at.
inline TPoint CaptionPoint(TCustomForm* F) {
    constexpr int kDepth = 20, kStep = 4;
    for (int X = F->Width() / 3; X < F->Width(); X += kStep)
        for (int Y = 2; Y < kDepth; ++Y)
            if (win::SendMessage(F->Handle(), win::WM_NCHITTEST, 0,
                                 win::MAKELPARAM(F->Left() + X, F->Top() + Y)) == win::HTCAPTION)
                return TPoint{F->Left() + X, F->Top() + Y};
    return TPoint{-1, -1};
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

    // A click of the user's at a screen point.
    void ClickAt(TPoint P) {
        FPointer->MoveTo(P.X, P.Y);
        FPointer->Button(true);
        FPointer->Button(false);
    }
    // A double-click of the user's at a screen point.
    void DoubleClickAt(TPoint P) {
        FPointer->MoveTo(P.X, P.Y);
        FPointer->Clicks(2);
    }
    // A click of the user's at P that reaches the program. A manager may take a press for itself, as
    // metacity does now and then while it gives a window back the focus: the press reaches no window of
    // any program then, and the user clicks again, as a user would. A press the program heard is never
    // clicked again: what the program did with it is what a test checks. False where the manager took
    // every press.
    bool ClickHeardAt(TPoint P) {
        constexpr int kTries = 3;
        int Presses = 0;
        const TMessageEvent Earlier = Application->OnMessage;
        Application->OnMessage = [&](win::MSG& Msg, bool& Handled) {
            if (Msg.message == win::WM_LBUTTONDOWN || Msg.message == win::WM_NCLBUTTONDOWN) ++Presses;
            if (Earlier) Earlier(Msg, Handled);
        };
        for (int Try = 0; Try < kTries && Presses == 0; ++Try) {
            ClickAt(P);
            // Heard, or the manager has handled the click whole (and replayed to us what it gives on).
            (void)SettleUntil([&] { return Presses > 0 || (FProbe->ButtonsUp() && ActRanItsCourse()); });
        }
        Application->OnMessage = Earlier;
        return Presses > 0;
    }
    // The server shows the form where the window system has it: Main, the manager's client of it, is
    // viewable at the form's bounds (Main is 0 while the manager has no client of that title).
    bool ShownWhereItIs(TCustomForm* F, unsigned long& Main) {
        return (Main = Client(F->Caption())) && FProbe->Viewable(Main) &&
               FProbe->Geometry(Main) == BoundsOf(F);
    }
    std::unique_ptr<x11test::RealPointer> FPointer;
};
