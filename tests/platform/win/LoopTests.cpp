// Messages, window procedures, nested loops, timers, the clock and destruction inside handlers.
#include "WinTestSupport.h"

#include <thread>

namespace wintest {
namespace {

using namespace win;
using Strings = std::vector<std::string>;

class LoopTest : public WinTest {};

TEST_F(LoopTest, SendMessageIsSynchronousAndReentrant) {
    std::vector<int> depths;
    HWND w = Make("w", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr,
                  [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
                      if (m != WM_USER) return false;
                      depths.push_back(static_cast<int>(wp));
                      r = wp < 3 ? SendMessage(h, WM_USER, wp + 1, 0) + 1 : 100;
                      return true;
                  });
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 103);
    EXPECT_EQ(depths, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(LoopTest, PostedMessagesArriveInOrderAndQuitEndsTheLoop) {
    std::vector<WPARAM> got;
    HWND w =
        Make("w", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
            if (m == WM_USER) {
                got.push_back(wp);
                if (wp == 3) PostQuitMessage(7);
            }
            return false;
        });
    for (WPARAM i = 1; i <= 3; ++i)
        PostMessage(w, WM_USER, i, 0);
    MSG m;
    int loops = 0;
    while (GetMessage(&m, nullptr, 0, 0)) {
        DispatchMessage(&m);
        ++loops;
    }
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_EQ(got, (std::vector<WPARAM>{1, 2, 3}));
    // PeekMessage without removing leaves the message for the next look.
    PostMessage(w, WM_USER + 1, 0, 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_REMOVE));
}

TEST_F(LoopTest, OtherThreadsMayPost) {
    std::vector<WPARAM> got;
    HWND w =
        Make("w", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr, [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
            if (m == WM_USER) got.push_back(wp);
            return false;
        });
    std::thread worker([w] {
        for (WPARAM i = 0; i < 100; ++i)
            PostMessage(w, WM_USER, i, 0);
    });
    worker.join();
    Pump();
    ASSERT_EQ(got.size(), 100u);
    EXPECT_EQ(got.back(), 99u);
}

TEST_F(LoopTest, RegisteredMessagesAreStableAndCaseInsensitive) {
    UINT a = RegisterWindowMessage("TaskbarCreated");
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("taskbarcreated"), a);
    EXPECT_NE(RegisterWindowMessage("Other"), a);
}

// Two interceptors chained on the window procedure, each restoring what it found.
LRESULT (*firstSaved)(HWND, UINT, WPARAM, LPARAM) = nullptr;
LRESULT (*secondSaved)(HWND, UINT, WPARAM, LPARAM) = nullptr;
std::vector<std::string> chainLog;
LRESULT First(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) chainLog.push_back("first");
    return CallWindowProc(firstSaved, h, m, w, l);
}
LRESULT Second(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        chainLog.push_back("second");
        if (w == 1) return 42; // consumed
    }
    return CallWindowProc(secondSaved, h, m, w, l);
}

TEST_F(LoopTest, WindowProceduresChainAndUnchain) {
    HWND w = Make("w", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr, [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_USER) {
            chainLog.push_back("original");
            r = 1;
            return true;
        }
        return false;
    });
    chainLog.clear();
    firstSaved = reinterpret_cast<WNDPROC>(SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&First)));
    secondSaved =
        reinterpret_cast<WNDPROC>(SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&Second)));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 1);
    EXPECT_EQ(SendMessage(w, WM_USER, 1, 0), 42);
    EXPECT_EQ(chainLog, (Strings{"second", "first", "original", "second"}));
    // Unhooking in reverse order puts the original back.
    SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(secondSaved));
    SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(firstSaved));
    chainLog.clear();
    SendMessage(w, WM_USER, 1, 0);
    EXPECT_EQ(chainLog, Strings{"original"});
    // An object instance is a real procedure that reaches its function object.
    int calls = 0;
    WNDPROC inst = MakeObjectInstance([&](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        ++calls;
        return CallWindowProc(firstSaved, h, m, wp, lp);
    });
    ASSERT_NE(inst, nullptr);
    SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(inst));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 1);
    EXPECT_EQ(calls, 1);
    SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(firstSaved));
    FreeObjectInstance(inst);
}

TEST_F(LoopTest, TimersFireInsideNestedLoops) {
    int ticks = 0, outerTicks = 0;
    bool nestedDone = false;
    DWORD started = 0, ended = 0;
    HWND w =
        Make("w", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr, [&](HWND h, UINT m, WPARAM wp, LPARAM, LRESULT&) {
            if (m == WM_TIMER && wp == 1 && ++ticks == 3) nestedDone = true;
            if (m == WM_TIMER && wp == 2) ++outerTicks;
            if (m == WM_USER) {
                // A modal loop, two levels deep, inside the handler.
                started = GetTickCount();
                SetTimer(h, 1, 100, nullptr);
                MSG msg;
                while (!nestedDone && GetMessage(&msg, nullptr, 0, 0))
                    DispatchMessage(&msg);
                KillTimer(h, 1);
                ended = GetTickCount();
            }
            return false;
        });
    SetTimer(w, 2, 1000, nullptr);
    PostMessage(w, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    DispatchMessage(&msg);
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(outerTicks, 0); // the 1 s timer is not due yet
    EXPECT_GE(ended - started, 300u);
    EXPECT_LT(ended - started, 400u);
    // Re-setting an id replaces it; killing it stops it.
    EXPECT_EQ(SetTimer(w, 2, 50, nullptr), 2u);
    Clock().Advance(60);
    Pump();
    EXPECT_EQ(outerTicks, 1);
    EXPECT_TRUE(KillTimer(w, 2));
    Clock().Advance(200);
    Pump();
    EXPECT_EQ(outerTicks, 1);
    EXPECT_FALSE(KillTimer(w, 2));
}

TEST_F(LoopTest, BusyWaitsOnTheTickCountEndOnTheVirtualClock) {
    // A fade loop as the skins write it: spin on GetTickCount, pumping now and then.
    DWORD start = GetTickCount();
    int spins = 0;
    while (GetTickCount() - start < 250) {
        if (++spins % 10 == 0) ProcessPendingMessages();
    }
    EXPECT_GT(spins, 0);
    EXPECT_GE(GetTickCount() - start, 250u);
    // Sleep advances the same clock.
    DWORD before = GetTickCount();
    Sleep(500);
    EXPECT_GE(GetTickCount() - before, 500u);
}

TEST_F(LoopTest, AWindowDestroyedInsideItsOwnHandlerIsFreedAfterwards) {
    LPARAM seen = -1;
    std::vector<std::string> after;
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 100, 100));
    SetWindowLong(w, GWL_USERDATA, 1234);
    SetHandler(w, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_LBUTTONDOWN) {
            DestroyWindow(h);
            // Still inside the handler: the handle is dead, but using it is safe.
            seen = GetWindowLong(h, GWL_USERDATA);
            after.push_back(IsWindow(h) ? "alive" : "gone");
            SendMessage(h, WM_USER, 0, 0);
            InvalidateRect(h, nullptr, TRUE);
            PostMessage(h, WM_USER, 0, 0);
            SetTimer(h, 1, 10, nullptr);
        }
        return false;
    });
    Display().Click(50, 50);
    Display().MouseMove(60, 60);
    Pump();
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(after, Strings{"gone"});
    EXPECT_FALSE(IsWindow(w));
    std::set<UINT> skip = DefaultSkip();
    EXPECT_EQ(TraceOf(w, skip).back(), "WM_NCDESTROY");
    Clock().Advance(50);
    Pump(); // nothing more reaches the freed window
    EXPECT_EQ(TraceOf(w, skip).back(), "WM_NCDESTROY");
}

TEST_F(LoopTest, CloseDestroysByDefaultAndTimersOfTheWindowStop) {
    int ticks = 0;
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 100, 100), nullptr,
                  [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
                      ticks += m == WM_TIMER;
                      return false;
                  });
    SetTimer(w, 1, 10, nullptr);
    SendMessage(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
    Clock().Advance(100);
    Pump();
    EXPECT_EQ(ticks, 0);
}

} // namespace
} // namespace wintest

namespace wintest {
namespace {

using namespace win;

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

// Classes belong to the process: they outlive a stop of the window system, and a name given back
// may be registered again, before and after a restart.
TEST(WindowClassTest, AClassGivenBackMayBeRegisteredAgainAcrossRestarts) {
    WNDCLASS wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "RestartedClass";
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto session = std::make_unique<backend::HeadlessSession>();
        ASSERT_NE(RegisterClass(&wc), 0);
        EXPECT_EQ(RegisterClass(&wc), 0); // taken
        HWND h = CreateWindowEx(0, "restartedclass", "w", WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, nullptr,
                                nullptr, 0, nullptr);
        ASSERT_NE(h, nullptr);
        ProcessPendingMessages();
        EXPECT_FALSE(UnregisterClass("RestartedClass", 0)); // a window of it lives
        session.reset();
        WNDCLASS known;
        EXPECT_TRUE(GetClassInfo(0, "RestartedClass", &known));
        EXPECT_TRUE(UnregisterClass("RestartedClass", 0));
        EXPECT_FALSE(GetClassInfo(0, "RestartedClass", &known));
    }
    // More registrations than there are class atoms, each name given back before the next.
    for (int i = 0; i < 0x5000; ++i) {
        ATOM atom = RegisterClass(&wc);
        ASSERT_NE(atom, 0) << "registration " << i;
        ASSERT_TRUE(UnregisterClass("RestartedClass", 0));
    }
}

} // namespace
} // namespace wintest
