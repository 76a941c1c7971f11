// The window system's own loops that run while a button is held (a scroll bar's arrow repeating, the
// move loop, a frame button held down, a menu) end when the press is ended from outside: the program
// losing the keyboard, cancel mode, the window disabled, hidden or iconified by the manager. Nothing
// of them goes on afterwards, the mouse is free, and the release that comes later does nothing.
#include "platform/win/MenuWindow.h"
#include "tests/platform/win/WinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace win;
using namespace wintest;

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
constexpr int kWaitsBeforeTheEnd = 4; // the loop has run a while, its repeat going
constexpr int kWaitsAtMost = 100;
constexpr int kIntoThePart = 4;
constexpr int kScannedRows = 40;

enum class Loop { ScrollBarArrow, MoveLoop, CloseButton, Menu };

struct Ending {
    const char* Name;
    std::function<void(backend::HeadlessBackend&, HWND)> End;
    std::function<void(backend::HeadlessBackend&, HWND)> Back;
    friend void PrintTo(const Ending& E, std::ostream* Out) { *Out << E.Name; }
};

backend::NativeId NativeOf(backend::HeadlessBackend& Display, HWND h) {
    char title[64] = {};
    GetWindowText(h, title, sizeof title);
    for (backend::NativeId id : Display.Stacking())
        if (Display.Info(id)->Title == title) return id;
    return 0;
}

void ManagerEvent(backend::HeadlessBackend& Display, HWND h, backend::EventType type) {
    backend::Event e;
    e.Type = type;
    e.Window = NativeOf(Display, h);
    Display.Push(e);
}

const Ending kEndings[] = {
    {"FocusAway", [](backend::HeadlessBackend& d, HWND) { d.FocusAway(); },
     [](backend::HeadlessBackend&, HWND h) { SetActiveWindow(h); }},
    {"CancelMode", [](backend::HeadlessBackend&, HWND) { SendMessage(GetCapture(), WM_CANCELMODE, 0, 0); },
     [](backend::HeadlessBackend&, HWND) {}},
    {"Disabled", [](backend::HeadlessBackend&, HWND h) { EnableWindow(h, FALSE); },
     [](backend::HeadlessBackend&, HWND h) { EnableWindow(h, TRUE); }},
    {"Hidden", [](backend::HeadlessBackend&, HWND h) { ShowWindow(h, SW_HIDE); },
     [](backend::HeadlessBackend&, HWND h) { ShowWindow(h, SW_SHOW); }},
    {"Iconified",
     [](backend::HeadlessBackend& d, HWND h) { ManagerEvent(d, h, backend::EventType::Minimized); },
     [](backend::HeadlessBackend& d, HWND h) {
         ManagerEvent(d, h, backend::EventType::Restored);
         ProcessPendingMessages();
         SetActiveWindow(h);
     }},
};

struct LoopCase {
    const char* Name;
    Loop Kind;
    friend void PrintTo(const LoopCase& L, std::ostream* Out) { *Out << L.Name; }
};

const LoopCase kLoops[] = {
    {"ScrollBarArrow", Loop::ScrollBarArrow},
    {"MoveLoop", Loop::MoveLoop},
    {"CloseButton", Loop::CloseButton},
    {"Menu", Loop::Menu},
};

class HeldLoopTest : public WinTest, public ::testing::WithParamInterface<std::tuple<LoopCase, Ending>> {
protected:
    // A screen point a little inside the top right corner of the form's part answering Hit, found by
    // scanning the frame's top rows from the right.
    POINT FramePoint(HWND f, LRESULT Hit) {
        RECT r;
        GetWindowRect(f, &r);
        for (int y = r.top; y < r.top + kScannedRows; ++y)
            for (int x = r.right - 1; x >= r.left; --x)
                if (SendMessage(f, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == Hit)
                    return POINT{x - kIntoThePart, y + kIntoThePart};
        ADD_FAILURE() << "no such frame part";
        return POINT{};
    }
};

TEST_P(HeldLoopTest, TheLoopEndsAndTheLateReleaseDoesNothing) {
    const LoopCase& Case = std::get<0>(GetParam());
    const Ending& End = std::get<1>(GetParam());
    int Lines = 0, Ends = 0, Closes = 0;
    HWND f = Make("form", kFormStyle | WS_VSCROLL, 0, Box(100, 100, 300, 200), nullptr,
                  [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT& r) {
                      if (m == WM_VSCROLL) {
                          (LOWORD(w) == SB_ENDSCROLL ? Ends : Lines) += 1;
                          r = 0;
                          return true;
                      }
                      if (m == WM_SYSCOMMAND && (w & 0xFFF0) == SC_CLOSE) {
                          ++Closes;
                          r = 0;
                          return true;
                      }
                      return false;
                  });
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = 1000;
    si.nPage = 10;
    SetScrollInfo(f, SB_VERT, &si, FALSE);
    ShowWindow(f, SW_SHOW);
    Pump();
    Clock().Advance(GetDoubleClickTime() + 1);
    RECT Start;
    GetWindowRect(f, &Start);

    // The press, then the ending from outside while the loop waits for more.
    int Waits = 0;
    bool Ended = false;
    SetLoopIdleHook([&] {
        if (++Waits == 1 && Case.Kind == Loop::MoveLoop) {
            POINT p{};
            GetCursorPos(&p);
            Display().MouseMove(p.x + 30, p.y + 20);
        }
        if (Waits == kWaitsBeforeTheEnd && !Ended) {
            Ended = true;
            End.End(Display(), f);
        }
        // A loop still running past its end would wait here for ever: let go then. A loop without a
        // timer is given a message, something to look at.
        if (Waits > kWaitsAtMost) {
            Display().MouseUp();
            Display().KeyPress(VK_ESCAPE);
        } else if (Case.Kind != Loop::ScrollBarArrow) {
            PostMessage(f, WM_NULL, 0, 0);
        }
    });
    UINT Chosen = 1;
    POINT Pressed{};
    if (Case.Kind == Loop::Menu) {
        std::vector<MenuEntry> Entries(2);
        Entries[0].Text = "&One";
        Entries[0].Id = 1;
        Entries[1].Text = "&Two";
        Entries[1].Id = 2;
        SetActiveWindow(f);
        Chosen = TrackMenu(Entries, 0, POINT{150, 150}, f);
    } else {
        Pressed = Case.Kind == Loop::ScrollBarArrow ? FramePoint(f, HTVSCROLL)
                  : Case.Kind == Loop::MoveLoop     ? FramePoint(f, HTCAPTION)
                                                    : FramePoint(f, HTCLOSE);
        if (Case.Kind == Loop::ScrollBarArrow) {
            // The bottom arrow: a little above the bar's lowest point.
            RECT r;
            GetWindowRect(f, &r);
            for (int y = r.bottom - 1; y > r.top; --y)
                if (SendMessage(f, WM_NCHITTEST, 0, MAKELPARAM(Pressed.x, y)) == HTVSCROLL) {
                    Pressed.y = y - kIntoThePart;
                    break;
                }
        }
        Display().MouseMove(Pressed.x, Pressed.y);
        Display().MouseDown();
        Pump();
    }
    SetLoopIdleHook(nullptr);
    ASSERT_TRUE(Ended) << "the loop ran until the ending";
    EXPECT_LE(Waits, kWaitsAtMost) << "the loop ended with the ending, not with the release";
    EXPECT_EQ(GetCapture(), nullptr);
    if (Case.Kind == Loop::Menu) EXPECT_EQ(Chosen, 0u) << "nothing is chosen";
    if (Case.Kind == Loop::ScrollBarArrow) {
        EXPECT_GT(Lines, 1) << "the arrow repeated before the end";
        EXPECT_EQ(Ends, 1) << "the scrolling was told its end";
    }
    End.Back(Display(), f);
    Pump();
    const int LinesAtEnd = Lines;
    RECT AtEnd;
    GetWindowRect(f, &AtEnd);

    // The pointer moves on and the button comes up at last: nothing follows, nothing closes.
    for (int i = 0; i < 10; ++i) {
        Clock().Advance(100);
        Pump();
    }
    Display().MouseMove(Pressed.x + 40, Pressed.y + 30);
    Display().MouseUp();
    Pump();
    EXPECT_EQ(Lines, LinesAtEnd) << "the arrow stopped";
    RECT After;
    GetWindowRect(f, &After);
    EXPECT_EQ(After, AtEnd) << "the window follows the pointer no more";
    EXPECT_EQ(Closes, 0) << "the close button held down closes nothing";
    EXPECT_EQ(GetCapture(), nullptr);
    DestroyWindow(f);
}

INSTANTIATE_TEST_SUITE_P(Loops, HeldLoopTest,
                         ::testing::Combine(::testing::ValuesIn(kLoops), ::testing::ValuesIn(kEndings)),
                         [](const auto& I) {
                             return std::string(std::get<0>(I.param).Name) + "_" + std::get<1>(I.param).Name;
                         });

} // namespace

namespace {

class HeldPressTest : public WinTest, public ::testing::WithParamInterface<Ending> {
protected:
    long CancelsHeardBy(HWND h) {
        const std::vector<std::string> Heard = TraceOf(h, {});
        return std::count(Heard.begin(), Heard.end(), "WM_CANCELMODE");
    }
};

// What the window system itself does: a modal form's own WM_CANCELMODE goes to the capture, which a
// press without one does not hold.
std::vector<Ending> EndingsOfTheWindowSystem() {
    std::vector<Ending> Out;
    for (const Ending& E : kEndings)
        if (std::string(E.Name) != "CancelMode") Out.push_back(E);
    return Out;
}

// A press that took no capture (on a frame part of a control's own, or a control that tracks the
// pointer itself) is held in the window it went down in: that window hears WM_CANCELMODE when the
// press is ended from outside, and once only. A press already released hears nothing.
TEST_P(HeldPressTest, TheWindowAHeldButtonWentDownInHearsCancelMode) {
    const Ending& End = GetParam();
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
    HWND holder = Make("holder", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 80, 40), f);
    HWND other = Make("other", WS_CHILD | WS_VISIBLE, 0, Box(100, 10, 80, 40), f);
    ShowWindow(f, SW_SHOW);
    Pump();
    POINT on{20, 20}, off{120, 20};
    ClientToScreen(f, &on);
    ClientToScreen(f, &off);

    // The ending from outside and the window back: how many WM_CANCELMODE the window heard.
    auto EndAndBack = [&](HWND Heard) {
        Clear();
        End.End(Display(), f);
        Pump();
        const long N = CancelsHeardBy(Heard);
        End.Back(Display(), f);
        Pump();
        return N;
    };

    Display().Click(off.x, off.y);
    Pump();
    EXPECT_EQ(EndAndBack(other), 0) << "a released press ends nothing";

    Clock().Advance(GetDoubleClickTime() + 1);
    Display().MouseMove(on.x, on.y);
    Display().MouseDown();
    Pump();
    ASSERT_EQ(GetCapture(), nullptr) << "the press took no capture";
    EXPECT_EQ(EndAndBack(holder), 1);
    EXPECT_EQ(EndAndBack(holder), 0) << "told once";
    Display().MouseUp();
    Pump();
    DestroyWindow(f);
}

INSTANTIATE_TEST_SUITE_P(Endings, HeldPressTest, ::testing::ValuesIn(EndingsOfTheWindowSystem()),
                         [](const auto& I) { return std::string(I.param.Name); });

// A menu takes the mouse for itself: a press held without capture hears WM_CANCELMODE as it opens.
TEST_F(HeldPressTest, AMenuOpeningEndsAPressHeldWithoutCapture) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
    HWND holder = Make("holder", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 80, 40), f);
    ShowWindow(f, SW_SHOW);
    Pump();
    POINT on{20, 20};
    ClientToScreen(f, &on);
    Display().MouseMove(on.x, on.y);
    Display().MouseDown();
    Pump();
    Clear();
    std::vector<MenuEntry> Entries(1);
    Entries[0].Text = "&One";
    Entries[0].Id = 1;
    SetLoopIdleHook([&] { Display().KeyPress(VK_ESCAPE); });
    EXPECT_EQ(TrackMenu(Entries, 0, POINT{150, 150}, f), 0u);
    SetLoopIdleHook(nullptr);
    EXPECT_EQ(CancelsHeardBy(holder), 1);
    Display().MouseUp();
    Pump();
    DestroyWindow(f);
}

} // namespace
