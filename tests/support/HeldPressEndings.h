// A press held on a control (a repeating arrow, a pressed button, a drag, a list scrolling on its own)
// whose release will never come here: the ways that happens on the headless display, and the check
// every holder of every library must pass. The user gives the keyboard to another program, a modal
// form or a menu sends WM_CANCELMODE, a modal form disables the window, the window is hidden, or the
// window manager iconifies it. Afterwards the control steps no more however long the clock runs, holds
// the mouse no more, looks exactly as it did at rest, and the release that comes later (off the
// control) changes nothing.
//
// Each test program includes this in one file, which gives the table of its own holders to
// INSTANTIATE_HELD_PRESS_TEST.
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/gui/Controls.h"
#include "platform/win/Input.h"
#include "platform/win/Messages.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "tests/support/TabTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

class HeldPressEndTest;

namespace testing_support {

// The display's window that shows a top-level window.
inline win::backend::NativeId NativeOfWindow(win::backend::HeadlessBackend& Display, win::HWND Top) {
    char Title[128] = {};
    win::GetWindowText(Top, Title, sizeof Title);
    for (win::backend::NativeId Id : Display.Stacking())
        if (Display.Info(Id)->Title == Title) return Id;
    return 0;
}

struct PressEnding {
    const char* Name;
    // Ends the press from outside; then brings the window back as it was (shown, active).
    void (*End)(win::backend::HeadlessBackend& Display, win::HWND Top, win::HWND Holder);
    void (*Back)(win::backend::HeadlessBackend& Display, win::HWND Top);
};

inline void ActivateAgain(win::backend::HeadlessBackend&, win::HWND Top) {
    win::SetActiveWindow(Top);
}

inline const PressEnding kPressEndings[] = {
    {"FocusAway", [](win::backend::HeadlessBackend& Display, win::HWND, win::HWND) { Display.FocusAway(); },
     ActivateAgain},
    // What a modal form or a menu sends before it takes over: to the window holding the mouse, else to
    // the control the press went to.
    {"CancelMode",
     [](win::backend::HeadlessBackend&, win::HWND, win::HWND Holder) {
         win::SendMessage(win::GetCapture() ? win::GetCapture() : Holder, win::WM_CANCELMODE, 0, 0);
     },
     ActivateAgain},
    {"Disabled",
     [](win::backend::HeadlessBackend&, win::HWND Top, win::HWND) { win::EnableWindow(Top, win::FALSE); },
     [](win::backend::HeadlessBackend& Display, win::HWND Top) {
         win::EnableWindow(Top, win::TRUE);
         ActivateAgain(Display, Top);
     }},
    {"Hidden",
     [](win::backend::HeadlessBackend&, win::HWND Top, win::HWND) { win::ShowWindow(Top, win::SW_HIDE); },
     [](win::backend::HeadlessBackend&, win::HWND Top) { win::ShowWindow(Top, win::SW_SHOW); }},
    {"Iconified",
     [](win::backend::HeadlessBackend& Display, win::HWND Top, win::HWND) {
         win::backend::Event E;
         E.Type = win::backend::EventType::Minimized;
         E.Window = NativeOfWindow(Display, Top);
         Display.Push(E);
     },
     [](win::backend::HeadlessBackend& Display, win::HWND Top) {
         win::backend::Event E;
         E.Type = win::backend::EventType::Restored;
         E.Window = NativeOfWindow(Display, Top);
         Display.Push(E);
         win::ProcessPendingMessages();
         ActivateAgain(Display, Top);
     }},
};

inline void PrintTo(const PressEnding& Ending, std::ostream* Out) {
    *Out << Ending.Name;
}

// One holder on a form: the control, where on the screen a press holds it, and what its press does.
struct HeldPress {
    TControl* Control = nullptr;
    // The window that hears the press (the control's own, or its parent's for a windowless one).
    win::HWND Window = nullptr;
    TPoint Press;
    // How many steps the repeat has made (clicks, position, value): it must move while the press is
    // held when Repeats, and never again once the press is ended.
    std::function<int()> Steps;
    bool Repeats = true;
    // Moves the held pointer on once the press was taken (into a list that opened, past its end).
    std::function<void(win::backend::HeadlessBackend&)> WhileHeld;
    // Whether the control looks pressed while held.
    bool ShowsPress = true;
    // Whatever else the press holds open (a drop-down list): true while held, false once ended.
    std::function<bool()> Open;
    // Puts back what the held press changed (a position, a value), so that the picture can be held
    // against the one at rest.
    std::function<void()> Reset;
};

// The screen's pixels over a control, without the blinking caret.
inline std::unique_ptr<gdi::Surface> PictureOf(win::backend::HeadlessBackend& Display, TControl* C) {
    win::ProcessPendingMessages();
    const bool Caret = win::HideCaret(nullptr);
    const TPoint O = C->ClientToScreen(TPoint(0, 0));
    auto Picture = Display.ComposeArea(win::RECT{O.X, O.Y, O.X + C->Width(), O.Y + C->Height()});
    if (Caret) win::ShowCaret(nullptr);
    return Picture;
}

inline int PixelsDiffering(const gdi::Surface& A, const gdi::Surface& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return A.Width() * A.Height() + 1;
    int N = 0;
    for (int Y = 0; Y < A.Height(); ++Y)
        for (int X = 0; X < A.Width(); ++X)
            N += A.GetPixel(X, Y) != B.GetPixel(X, Y);
    return N;
}

// Lets Ms of virtual time pass in small steps, serving the timers as they fall due.
inline void RunVirtualClock(win::backend::HeadlessSession& Session, unsigned Ms) {
    constexpr unsigned kStepMs = 10;
    win::ProcessPendingMessages();
    for (unsigned Done = 0; Done < Ms; Done += kStepMs) {
        Session.Clock().Advance(kStepMs);
        win::ProcessPendingMessages();
    }
}

// Presses on the holder, lets the repeat run, ends the press from outside and checks that nothing of
// it is left. Away is a screen point off the holder on the same form, where the pointer rests.
inline void ExpectPressEnds(win::backend::HeadlessSession& Session, const HeldPress& H,
                            const PressEnding& Ending, TPoint Away) {
    constexpr unsigned kHeldMs = 800;   // past the first delay of every repeat (at most 500 ms)
    constexpr unsigned kAfterMs = 3000; // long enough for many steps of any repeat
    win::backend::HeadlessBackend& Display = Session.Display();
    // At rest the control has the focus, as the press gives it; brought back, it has it again.
    auto* W = dynamic_cast<TWinControl*>(H.Control);
    auto Refocus = [W] {
        if (W && W->CanFocus()) W->SetFocus();
    };
    Refocus();
    const win::HWND Top = win::GetAncestor(H.Window, win::GA_ROOT);
    Display.MouseMove(Away.X, Away.Y);
    const auto AtRest = PictureOf(Display, H.Control);
    const int Before = H.Steps ? H.Steps() : 0;

    Display.MouseMove(H.Press.X, H.Press.Y);
    Display.MouseDown();
    win::ProcessPendingMessages();
    if (H.WhileHeld) H.WhileHeld(Display);
    RunVirtualClock(Session, kHeldMs);
    if (H.Repeats && H.Steps) ASSERT_NE(H.Steps(), Before) << "the held press repeats";
    if (H.Open) ASSERT_TRUE(H.Open()) << "the press holds it open";
    if (H.ShowsPress)
        ASSERT_GT(PixelsDiffering(*PictureOf(Display, H.Control), *AtRest), 0) << "the press shows";

    Ending.End(Display, Top, H.Window);
    win::ProcessPendingMessages();
    const int AtEnd = H.Steps ? H.Steps() : 0;
    EXPECT_EQ(win::GetCapture(), nullptr) << "the mouse is let go";
    Ending.Back(Display, Top);
    Refocus();
    // The pointer stays where it was pressed a while, then moves on and goes.
    RunVirtualClock(Session, kAfterMs);
    if (H.Steps) EXPECT_EQ(H.Steps(), AtEnd) << "the repeat stopped";
    // A move over the control with no button held is a hover, nothing more.
    Display.MouseMove(H.Press.X + 1, H.Press.Y);
    win::ProcessPendingMessages();
    if (H.Steps) EXPECT_EQ(H.Steps(), AtEnd) << "a hover after the end drags nothing";
    Display.MouseMove(Away.X, Away.Y);
    RunVirtualClock(Session, kHeldMs);
    if (H.Steps) EXPECT_EQ(H.Steps(), AtEnd) << "the repeat stays stopped";
    if (H.Open) EXPECT_FALSE(H.Open()) << "what the press held open is closed";
    if (H.Reset) H.Reset();
    EXPECT_EQ(PixelsDiffering(*PictureOf(Display, H.Control), *AtRest), 0) << "the pressed look is gone";

    // The release, off the control, where the user lets go at last.
    const int Settled = H.Steps ? H.Steps() : 0;
    Display.MouseUp();
    RunVirtualClock(Session, kHeldMs);
    if (H.Steps) EXPECT_EQ(H.Steps(), Settled) << "the late release steps nothing";
    if (H.Reset) H.Reset();
    EXPECT_EQ(PixelsDiffering(*PictureOf(Display, H.Control), *AtRest), 0)
        << "the late release changes nothing";
}

// A kind of holder: it places its control on the test's form and tells where and how it is held.
struct Holder {
    const char* Name;
    std::function<HeldPress(HeldPressEndTest&)> Make;
    friend void PrintTo(const Holder& H, std::ostream* Out) { *Out << H.Name; }
};

} // namespace testing_support

// A plain form at the screen's origin, so that its client points are screen points.
class HeldPressEndTest : public TabFormTest,
                         public ::testing::WithParamInterface<
                             std::tuple<testing_support::Holder, testing_support::PressEnding>> {
public:
    template <class T> T* Place(TRect R) {
        auto* C = new T(FOwner.get());
        C->SetBoundsRect(R);
        C->SetParent(Form);
        return C;
    }
    // The press on a control at a point of its own.
    static testing_support::HeldPress At(TControl* C, int X, int Y) {
        testing_support::HeldPress H;
        H.Control = C;
        auto* W = dynamic_cast<TWinControl*>(C);
        H.Window = W ? W->Handle() : C->Parent()->Handle();
        H.Press = C->ClientToScreen(TPoint(X, Y));
        return H;
    }
    // What the holders' events count.
    int Clicks = 0;
    int Ended = 0;

protected:
    static constexpr int kFormWidth = 420, kFormHeight = 360;
    void SetUp() override {
        TabFormTest::SetUp();
        Form->SetCaption("Holders");
        Form->SetBounds(0, 0, kFormWidth, kFormHeight);
        FSession->Clock().SetReadStep(0);
        Pump();
    }
};

TEST_P(HeldPressEndTest, TheHeldPressEndsAndLeavesNothingBehind) {
    testing_support::HeldPress H = std::get<0>(GetParam()).Make(*this);
    Pump();
    testing_support::ExpectPressEnds(*FSession, H, std::get<1>(GetParam()),
                                     TPoint(kFormWidth - 15, kFormHeight - 15));
}

#define INSTANTIATE_HELD_PRESS_TEST(Table)                                                                   \
    INSTANTIATE_TEST_SUITE_P(                                                                                \
        Holders, HeldPressEndTest,                                                                           \
        ::testing::Combine(::testing::ValuesIn(Table), ::testing::ValuesIn(testing_support::kPressEndings)), \
        [](const auto& I) {                                                                                  \
            return std::string(std::get<0>(I.param).Name) + "_" + std::get<1>(I.param).Name;                 \
        })
