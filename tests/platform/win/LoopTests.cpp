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

namespace wintest {
namespace {

using namespace win;

TEST_F(LoopTest, ObjectInstancesAreUnlimitedAndOutliveAFreeInsideTheirOwnCall) {
    // Far more than any fixed table would hold, each reaching its own function object.
    constexpr int kMany = 1500;
    std::vector<WNDPROC> made;
    for (int i = 0; i < kMany; ++i) {
        made.push_back(MakeObjectInstance([i](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return i; }));
        ASSERT_NE(made.back(), nullptr) << i;
    }
    for (int i = 0; i < kMany; i += 97)
        EXPECT_EQ(CallWindowProc(made[static_cast<std::size_t>(i)], nullptr, WM_USER, 0, 0), i);
    for (WNDPROC p : made)
        FreeObjectInstance(p);

    // A control that frees itself inside a handler: the function object (and what it captured) stays
    // alive until the call returns; afterwards the freed slot serves a new instance.
    HWND w = Make("w", WS_POPUP, 0, Box(0, 0, 10, 10));
    WNDPROC self = nullptr;
    std::string captured = "still here";
    self = MakeObjectInstance([&self, text = captured](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m != WM_USER) return DefWindowProc(h, m, wp, lp);
        FreeObjectInstance(self);
        return static_cast<LRESULT>(text.size()); // reads the capture after the free
    });
    SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(self));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), static_cast<LRESULT>(captured.size()));
    SetWindowLong(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProc));
    WNDPROC next = MakeObjectInstance([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 5; });
    EXPECT_EQ(CallWindowProc(next, w, WM_USER, 0, 0), 5);
    FreeObjectInstance(next);
}

TEST_F(LoopTest, ATimerTickIsTakenOnlyByTheRetrievalThatRemovesIt) {
    HWND w = Make("w", WS_POPUP, 0, Box(0, 0, 10, 10));
    SetTimer(w, 7, 100, nullptr);
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    Clock().Advance(100);
    // Looking first does not use up the tick.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    // A tick that falls due while WaitMessage waits is left for the retrieval after it, and so is a
    // tick that was already due when it was called.
    WaitMessage();
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);
    Clock().Advance(150);
    WaitMessage();
    EXPECT_TRUE(PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

// Filter and idle hooks that record what the window system's own loops hand them.
class LoopHookTest : public LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        SetMessageFilterHook([this](MSG* m, int code) -> BOOL {
            if (m->message == WM_KEYDOWN) keys.push_back({code, m->wParam});
            return consume.count(m->wParam) && m->message == WM_KEYDOWN ? TRUE : FALSE;
        });
    }
    void TearDown() override {
        SetMessageFilterHook(nullptr);
        SetLoopIdleHook(nullptr);
        LoopTest::TearDown();
    }
    // The idle callback plays the user: each time a loop waits it sends the next scripted input.
    void Script(std::vector<std::function<void()>> steps) {
        FSteps = std::move(steps);
        SetLoopIdleHook([this] {
            ++idles;
            if (FNext < FSteps.size()) FSteps[FNext++]();
        });
    }
    std::vector<std::pair<int, WPARAM>> keys;
    std::set<WPARAM> consume;
    int idles = 0;

private:
    std::vector<std::function<void()>> FSteps;
    std::size_t FNext = 0;
};

TEST_F(LoopHookTest, TheMoveLoopHandsKeysToTheFilterAndWaitsThroughTheIdleCallback) {
    HWND f = Make("form", WS_POPUP | WS_CAPTION, 0, Box(100, 100, 300, 200));
    ShowWindow(f, SW_SHOW);
    Pump();
    consume = {VK_ESCAPE}; // the filter takes Escape, so the loop never cancels
    Display().MouseMove(200, 110);
    Display().MouseDown();
    Script({[&] { Display().MouseMove(220, 130); }, [&] { Display().KeyPress(VK_ESCAPE); },
            [&] { Display().MouseUp(); }});
    Pump();
    EXPECT_EQ(idles, 3);
    EXPECT_EQ(keys, (std::vector<std::pair<int, WPARAM>>{{MSGF_MOVE, VK_ESCAPE}}));
    RECT r;
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(120, 120, 300, 200));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(LoopHookTest, TheSystemMenuLoopHandsKeysToTheFilterAndWaitsThroughTheIdleCallback) {
    HWND f = Make("form", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, Box(50, 50, 200, 150));
    ShowWindow(f, SW_SHOW);
    Pump();
    Display().KeyPress(VK_MENU);
    Script({[&] { Display().KeyPress(VK_DOWN); }, [&] { Display().KeyPress(VK_ESCAPE); }});
    Pump();
    EXPECT_EQ(idles, 2);
    EXPECT_EQ(keys, (std::vector<std::pair<int, WPARAM>>{{MSGF_MENU, VK_DOWN}, {MSGF_MENU, VK_ESCAPE}}));
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
    EXPECT_FALSE(IsIconic(f));
}

TEST_F(LoopTest, WindowCallsFromAnotherThreadAreRefusedPostingIsNot) {
    int seen = 0;
    HWND w = Make("w", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_USER) ++seen;
        return false;
    });
    bool sendRefused = false, showRefused = false;
    BOOL posted = FALSE;
    std::thread worker([&] {
        try {
            SendMessage(w, WM_USER, 0, 0);
        } catch (const WrongThreadError&) {
            sendRefused = true;
        }
        try {
            ShowWindow(w, SW_SHOW);
        } catch (const WrongThreadError&) {
            showRefused = true;
        }
        posted = PostMessage(w, WM_USER, 0, 0);
    });
    worker.join();
    EXPECT_TRUE(sendRefused);
    EXPECT_TRUE(showRefused);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(posted);
    Pump();
    EXPECT_EQ(seen, 1);
}

TEST(LoopThreadTest, PostingBeforeTheStartLeavesTheStartToTheGuiThread) {
    ASSERT_FALSE(WindowSystemStarted());
    std::thread worker([] { PostMessage(nullptr, WM_USER + 3, 11, 0); });
    worker.join();
    EXPECT_FALSE(WindowSystemStarted());
    backend::HeadlessSession session;
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3);
    EXPECT_EQ(m.wParam, 11u);
    // This thread started the window system, so its window calls are served.
    WNDCLASS wc;
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "ThreadTest";
    RegisterClass(&wc);
    HWND w = CreateWindowEx(0, "ThreadTest", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(SendMessage(w, WM_NULL, 0, 0), 0);
    DestroyWindow(w);
    UnregisterClass("ThreadTest", 0);
}

// A thread that posts while the window system starts (a signal arriving at start-up) reads the display
// and the GUI thread as the start sets them, under the queue's lock; every message it posts arrives.
// The thread sanitizer sees the race if the start sets them outside the lock.
TEST(LoopThreadTest, PostsMadeWhileTheWindowSystemStartsAllArrive) {
    ASSERT_FALSE(WindowSystemStarted());
    constexpr int kPosts = 2000;
    std::thread worker([] {
        for (int i = 0; i < kPosts; ++i)
            PostMessage(nullptr, WM_USER + 4, static_cast<WPARAM>(i), 0);
    });
    backend::HeadlessSession session;
    worker.join();
    int arrived = 0;
    MSG m;
    while (PeekMessage(&m, nullptr, WM_USER + 4, WM_USER + 4, PM_REMOVE))
        EXPECT_EQ(m.wParam, static_cast<WPARAM>(arrived++));
    EXPECT_EQ(arrived, kPosts);
}

} // namespace
} // namespace wintest

namespace wintest {
namespace {

using namespace win;

TEST_F(LoopTest, AllocatedWindowsGetPostedSentAndBroadcastMessagesAndMayFreeThemselves) {
    UINT created = RegisterWindowMessage("TaskbarCreated");
    std::vector<UINT> got;
    HWND util = nullptr;
    util = AllocateHWnd([&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_USER || m == created || m == WM_TIMER) got.push_back(m);
        if (m == WM_USER + 1) {
            DeallocateHWnd(util); // inside its own handler
            got.push_back(m);
            return 0;
        }
        return DefWindowProc(h, m, w, l);
    });
    ASSERT_NE(util, nullptr);
    EXPECT_FALSE(IsWindowVisible(util));
    PostMessage(util, WM_USER, 0, 0);
    Pump();
    SendMessage(reinterpret_cast<HWND>(0xFFFF), created, 0, 0); // HWND_BROADCAST
    SetTimer(util, 1, 10, nullptr);
    Clock().Advance(10);
    Pump();
    KillTimer(util, 1);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER, created, WM_TIMER}));
    SendMessage(util, WM_USER + 1, 0, 0);
    EXPECT_FALSE(IsWindow(util));
    EXPECT_EQ(got.back(), WM_USER + 1);
}

} // namespace
} // namespace wintest
