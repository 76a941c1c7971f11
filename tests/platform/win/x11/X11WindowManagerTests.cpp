// The window system on the X11 backend under a reparenting window manager, on a private X server
// with the managers of scripts/setup: stacking, focus and new owned windows make no X error, and an
// owned window comes up above its owner, as it does with no manager at all. Under a manager that
// only stacks and one that composites: a window takes the focus at its map only while the user has
// not gone to another program since we were launched, or since they last acted with us (a click there
// wins even where the manager hears of it only after we heard of our window's map, or where it came
// before we connected; a launcher's startup notification gives the launch's time, and is ended), a new
// window shows no black before its first paint, and a form's drop shadow lies directly below the form
// at every step of a map and a restore.
#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11Launch.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/platform/win/x11/XStackWatch.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace win;
using x11test::LookAgainLater;
using x11test::Probe;
using x11test::ServerPixel;

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, msg, w, l);
}

// ---- painted forms, and their drop shadows as the application keeps them ------------------------

// Runs once in a window's first paint, before it draws: a look at what shows until then.
std::map<HWND, std::function<void()>> gBeforeFirstPaint;
// The form the user clicked last.
HWND gClicked = nullptr;
// A form's bar, kept at the top right of the form's client area as the form's size changes.
std::map<HWND, HWND> gBarOf;
constexpr int kBarSize = 50, kBarMargin = 10;
// A form's shadow: shown as the form is about to show (before the form has a native window), hidden
// with it and while it is minimised, shown again when it is restored.
std::map<HWND, HWND> gShadowOf;

// The application's shadows: this much larger than the form on every side, moved by this much, and
// this dark (premultiplied black) where they show.
constexpr int kShadowSize = 10, kShadowDx = 2, kShadowDy = 3;
constexpr std::uint32_t kShadowPixel = 0x60000000u;

void ShowShadow(HWND form, bool show) {
    auto it = gShadowOf.find(form);
    if (it == gShadowOf.end()) return;
    if (!show) {
        ShowWindow(it->second, SW_HIDE);
        return;
    }
    // Its picture as the application gives it: dark around the form, clear under it.
    RECT r;
    GetWindowRect(form, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    SIZE size{w + 2 * kShadowSize, h + 2 * kShadowSize};
    std::uint32_t* pixels = nullptr;
    HBITMAP picture = wintest::MakeDib32(size.cx, size.cy, &pixels);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            const bool under = x >= kShadowSize - kShadowDx && x < kShadowSize - kShadowDx + w &&
                               y >= kShadowSize - kShadowDy && y < kShadowSize - kShadowDy + h;
            pixels[static_cast<std::size_t>(y) * size.cx + x] = under ? 0u : kShadowPixel;
        }
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, ToObject(picture));
    POINT at{r.left + kShadowDx - kShadowSize, r.top + kShadowDy - kShadowSize}, origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(it->second, nullptr, &at, &size, memory, &origin, 0, &blend, ULW_ALPHA);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(ToObject(picture));
    ShowWindow(it->second, SW_SHOWNA);
}

LRESULT PaintedProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PAINT:
        if (auto it = gBeforeFirstPaint.find(hwnd); it != gBeforeFirstPaint.end()) {
            auto look = std::move(it->second);
            gBeforeFirstPaint.erase(it);
            look();
        }
        wintest::PaintClient(hwnd, static_cast<COLORREF>(GetWindowLongPtr(hwnd, GWLP_USERDATA)));
        return 0;
    case WM_LBUTTONUP:
        gClicked = hwnd;
        break;
    case WM_SHOWWINDOW:
        ShowShadow(hwnd, w != 0);
        break;
    case WM_SIZE:
        if (auto bar = gBarOf.find(hwnd); bar != gBarOf.end())
            SetWindowPos(bar->second, nullptr, LOWORD(l) - kBarSize - kBarMargin, kBarMargin, kBarSize,
                         kBarSize, SWP_NOZORDER | SWP_NOACTIVATE);
        if (w == SIZE_MINIMIZED)
            ShowShadow(hwnd, false);
        else if (IsWindowVisible(hwnd))
            ShowShadow(hwnd, true);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, w, l);
}

// ---- the managers ------------------------------------------------------------------------------------

struct ManagerCase {
    const char* Name;
    x11test::Manager Manager;
    // The manager keeps the windows it does not manage above its own: a shadow lies directly above its
    // form instead, and only while the form is the topmost window the manager manages.
    bool ShadowsOnTop = false;
    // The manager composites: it may show its copy of a window's old picture until it next composes.
    bool Compositing = false;
    // The manager keeps a frame wholly on the screen: bounds asked for beyond its edges are brought
    // inside.
    bool KeepsOnScreen = false;
};

void PrintTo(const ManagerCase& c, std::ostream* out) {
    *out << c.Name;
}

class X11WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any X error is printed with its request, so that a failure says which request it was.
        setenv("VANTLOR_X11_DEBUG", "1", 1);
        FDisplay = std::make_unique<x11test::PrivateDisplay>();
        FName = FDisplay->Start(FManager);
        if (FName.empty())
            GTEST_SKIP() << "no X server with a window manager (scripts/setup --test installs both)";
        FProbe = std::make_unique<Probe>(FName);
    }
    void TearDown() override {
        gBeforeFirstPaint.clear();
        gShadowOf.clear();
        gBarOf.clear();
        gClicked = nullptr;
        if (FX11) StopWindowSystem();
        FProbe.reset();
        FDisplay.reset();
    }
    // Our program starts: the window system on the X11 backend of the display.
    void StartOurs() {
        auto backend = backend::X11Backend::Open(FName.c_str());
        ASSERT_NE(backend, nullptr);
        FX11 = backend.get();
        StartWindowSystem(std::move(backend));
        for (auto [name, proc] : {std::pair{"X11ManagedWindow", &PlainProc},
                                  {"X11PaintedForm", &PaintedProc},
                                  {"X11ShadowLayer", &PlainProc}}) {
            WNDCLASS wc;
            wc.lpfnWndProc = proc;
            wc.lpszClassName = name;
            WNDCLASS known;
            if (!GetClassInfo(0, wc.lpszClassName, &known)) ASSERT_NE(RegisterClass(&wc), 0);
        }
    }
    // One round: the window system takes in what the server sent and shows what it drew; then every
    // request of ours has been answered, an error included. (Before our start, only the probe's.)
    void Settle() {
        if (!FX11) {
            FProbe->Sync();
            return;
        }
        FX11->Connection().Sync();
        ProcessPendingMessages();
        FlushDisplay();
        FProbe->Sync();
        FX11->Connection().Sync();
    }
    // Settles until Done holds: the manager maps and stacks in its own time, later still on a busy
    // machine.
    template <class TDone> bool SettleUntil(TDone Done) {
        return testing_support::RunUntil(Done, [this] {
            Settle();
            LookAgainLater();
        });
    }
    HWND Make(const char* title, DWORD style, DWORD exStyle, RECT r, HWND owner) {
        return CreateWindowEx(exStyle, "X11ManagedWindow", title, style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, owner, nullptr, 0, nullptr);
    }
    // A form all painted in one colour.
    HWND MakePainted(const char* title, RECT r, HWND owner, COLORREF colour,
                     DWORD style = WS_POPUP | WS_CAPTION, DWORD exStyle = 0) {
        HWND h = CreateWindowEx(exStyle, "X11PaintedForm", title, style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, owner, nullptr, 0, nullptr);
        SetWindowLongPtr(h, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        return h;
    }
    // A drop shadow for the form, kept as the application keeps one (its size comes as it shows).
    HWND AddShadow(HWND form, const char* title) {
        HWND s = CreateWindowEx(WS_EX_LAYERED | WS_EX_TRANSPARENT, "X11ShadowLayer", title, WS_POPUPWINDOW, 0,
                                0, 10, 10, form, nullptr, 0, nullptr);
        gShadowOf[form] = s;
        return s;
    }
    unsigned long Client(const std::string& title) { return FProbe->Client(title); }
    // The manager stacks the one client above the other.
    bool Above(unsigned long upper, unsigned long lower) {
        const std::vector<long> s = FProbe->ClientStacking();
        const auto u = std::find(s.begin(), s.end(), static_cast<long>(upper));
        const auto l = std::find(s.begin(), s.end(), static_cast<long>(lower));
        return u != s.end() && l != s.end() && u > l;
    }
    // A picture of the screen there, for a person to look at.
    void SaveScreen(const std::string& file, const RECT& r) {
        const std::vector<std::uint32_t> pixels = FProbe->Pixels(FProbe->Root(), r);
        gdi::Surface shot(r.right - r.left, r.bottom - r.top, 32);
        if (pixels.size() != static_cast<std::size_t>(shot.Width()) * shot.Height()) return;
        for (int y = 0; y < shot.Height(); ++y)
            for (int x = 0; x < shot.Width(); ++x)
                shot.Row32(y)[x] = 0xFF000000u | pixels[static_cast<std::size_t>(y) * shot.Width() + x];
        TStringStream png;
        gdi::WritePng(png, shot);
        std::ofstream(file, std::ios::binary) << png.DataString();
    }
    long UserTime(unsigned long window) {
        const std::vector<long> t = FProbe->Cardinals(window, "_NET_WM_USER_TIME", "CARDINAL");
        return t.empty() ? -1 : t[0];
    }
    // What the user does: a click in the middle of a window, with the server's own pointer, which the
    // manager sees as it sees the user's.
    void Click(unsigned long window) {
        x11test::RealPointer pointer(FName);
        ASSERT_TRUE(pointer.Ok()) << "the test server has no test extension";
        const RECT r = FProbe->Geometry(window);
        pointer.MoveTo((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        pointer.Button(true);
        pointer.Button(false);
    }

    x11test::Manager FManager = x11test::Manager::Openbox; // set before SetUp to run another
    std::string FName;
    std::unique_ptr<x11test::PrivateDisplay> FDisplay;
    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<Probe> FProbe;
};

TEST_F(X11WindowManagerTest, StackingFocusAndOwnedWindowsMakeNoXError) {
    ASSERT_NO_FATAL_FAILURE(StartOurs());
    ASSERT_TRUE(FX11->Connection().WindowManagerRunning());
    const unsigned long errors = x11::Connection::UntrappedErrors();
    HWND main = Make("main", WS_OVERLAPPEDWINDOW, 0, RECT{100, 100, 500, 400}, nullptr);
    ShowWindow(main, SW_SHOW);
    // The manager frames and maps the first window of a new client in its own time.
    unsigned long mainFrame = 0;
    SettleUntil([&] { return (mainFrame = FProbe->WindowAt(120, 130)) != 0; });
    ASSERT_NE(mainFrame, 0u);

    // An owned tool window and an owned popup come up above the main window.
    HWND tool =
        Make("tool", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, RECT{200, 200, 420, 360}, main);
    ShowWindow(tool, SW_SHOW);
    HWND popup = Make("popup", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, RECT{300, 150, 380, 230}, main);
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    Settle();
    EXPECT_TRUE(SettleUntil([&] { return FProbe->WindowAt(300, 300) != mainFrame; }))
        << "the tool window is above its owner";
    EXPECT_TRUE(SettleUntil([&] { return FProbe->WindowAt(340, 190) != mainFrame; }))
        << "the popup is above its owner";

    // What a busy program does: bring windows forward, hand the focus around, hide and show, move.
    for (int i = 0; i < 20; ++i) {
        SetWindowPos(main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetActiveWindow(i % 2 ? tool : main);
        SetFocus(i % 2 ? main : tool);
        ShowWindow(popup, i % 3 ? SW_SHOWNOACTIVATE : SW_HIDE);
        SetWindowPos(tool, nullptr, 200 + i, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Settle();
    }
    // A new owned window while the owner is active, as a click on it opens one.
    SetActiveWindow(main);
    Settle();
    HWND second = Make("second", WS_POPUP | WS_CAPTION, 0, RECT{130, 250, 260, 380}, main);
    ShowWindow(second, SW_SHOW);
    Settle();
    EXPECT_TRUE(SettleUntil([&] { return FProbe->WindowAt(150, 300) != mainFrame; }))
        << "the new owned window is above its owner";
    DestroyWindow(second);
    DestroyWindow(popup);
    DestroyWindow(tool);
    DestroyWindow(main);
    Settle();
    EXPECT_EQ(x11::Connection::UntrappedErrors(), errors) << "run with VANTLOR_X11_DEBUG=1 to see them";
}

// The server's clock and ours tick apart: a moment placed from one on the other may be this early.
constexpr unsigned long kClockSlackMs = 10;

class X11UnderManagerTest : public X11WindowManagerTest, public ::testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override {
        FManager = GetParam().Manager;
        X11WindowManagerTest::SetUp();
    }

    // Our launch is placed on the server's clock to within a few milliseconds: what the user does
    // before or after it is done that far apart from it.
    void LetTheClockMoveOn() {
        const unsigned long from = FProbe->ServerTime();
        ASSERT_TRUE(testing_support::RunUntil([&] { return FProbe->ServerTime() > from + kClockSlackMs; },
                                              LookAgainLater));
    }

    // Our window shows, painted, and everything said to the manager is done with: the other program's
    // window had the focus all the while. Ours is returned in mainClient.
    void ExpectFocusKeptWhileOursShows(const std::string& name, COLORREF colour, unsigned long other,
                                       unsigned long& mainClient) {
        bool focusKept = true;
        EXPECT_TRUE(SettleUntil([&] {
            focusKept = focusKept && FProbe->FocusWindow() == other;
            return (mainClient = Client(name)) && FProbe->Viewable(mainClient) &&
                   FProbe->Pixel(mainClient, 200, 150) == ServerPixel(colour) &&
                   !FX11->Connection().Pending();
        }));
        ASSERT_TRUE(FDisplay->ManagerCaughtUp());
        Settle();
        EXPECT_TRUE(focusKept && FProbe->FocusWindow() == other)
            << "the focus went to 0x" << std::hex << FProbe->FocusWindow() << "; ours shown with user time "
            << std::dec << UserTime(mainClient);
    }
};

// Where the focus test shows its windows, apart from each other.
const RECT kLauncherBounds{600, 20, 1000, 220};
const RECT kMainBounds{20, 20, 420, 320};
const RECT kOtherBounds{600, 300, 1000, 500};
const RECT kSecondBounds{20, 400, 420, 700};
const RECT kDialogBounds{100, 450, 340, 600};

TEST_P(X11UnderManagerTest, AWindowTakesTheFocusAtMapOnlyWhileTheUserHasNotGoneToAnotherProgram) {
    // Another program's window, and the program the user starts us from, which has the focus when we
    // start: our first window takes it.
    const unsigned long other = FProbe->ShowWindow("other", kOtherBounds);
    const unsigned long launcher = FProbe->ShowWindow("launcher", kLauncherBounds);
    ASSERT_TRUE(SettleUntil([&] {
        return Client("other") == other && Client("launcher") == launcher && FProbe->Viewable(other) &&
               FProbe->Viewable(launcher);
    }));
    Click(launcher);
    // The whole click is behind the launch (a manager may hold the button's release until it has
    // focused the window), that far apart from it.
    ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == launcher && FProbe->ButtonsUp(); }));
    ASSERT_NO_FATAL_FAILURE(LetTheClockMoveOn());
    const unsigned long beforeStart = FProbe->ServerTime();
    x11::MarkLaunchNow();
    ASSERT_NO_FATAL_FAILURE(StartOurs());
    const unsigned long afterStart = FProbe->ServerTime();
    HWND main = MakePainted("main", kMainBounds, nullptr, RGB(60, 120, 200));
    ShowWindow(main, SW_SHOW);
    // The manager gives it as it maps the window, by the user time it was shown with, before we hear
    // of the map.
    unsigned long mainClient = 0;
    EXPECT_TRUE(testing_support::RunUntil(
        [&] { return (mainClient = Client("main")) && FProbe->FocusWindow() == mainClient; }, LookAgainLater))
        << "the first window takes the focus from where we were started";
    EXPECT_GE(UserTime(mainClient), static_cast<long>(beforeStart - kClockSlackMs));
    EXPECT_LE(UserTime(mainClient), static_cast<long>(afterStart)) << "shown with the time of our launch";

    // The user goes to another program at once, while the manager is busy: we hear of our window's map
    // before the manager hears of the click. The click wins.
    FDisplay->HoldManager(true);
    Click(other);
    Settle();
    FDisplay->HoldManager(false);
    ASSERT_TRUE(FDisplay->ManagerCaughtUp());
    ASSERT_EQ(FProbe->FocusWindow(), other) << "the click in the other program kept its focus";

    // A window we show without being asked keeps its hands off the focus, from its map until all is
    // said and done.
    auto ShownLeavingTheFocus = [&](const char* title, const RECT& bounds, COLORREF colour) -> HWND {
        SCOPED_TRACE(title);
        HWND window = MakePainted(title, bounds, nullptr, colour);
        ShowWindow(window, SW_SHOW);
        unsigned long client = 0;
        bool focusKept = true;
        EXPECT_TRUE(SettleUntil([&] {
            focusKept = focusKept && FProbe->FocusWindow() == other;
            return (client = Client(title)) && FProbe->Viewable(client) &&
                   FProbe->Pixel(client, 200, 100) == ServerPixel(colour) && !FX11->Connection().Pending();
        }));
        EXPECT_TRUE(focusKept && FProbe->FocusWindow() == other) << "the other program kept the focus";
        EXPECT_EQ(UserTime(client), 0) << "the manager was asked not to focus it";
        return window;
    };
    HWND second = ShownLeavingTheFocus("second", kSecondBounds, RGB(200, 160, 40));
    const unsigned long secondClient = Client("second");

    // A click on our window still focuses and raises it; a dialog it opens takes the focus with the
    // time of that click.
    const unsigned long beforeClick = FProbe->ServerTime();
    Click(secondClient);
    const unsigned long afterClick = FProbe->ServerTime();
    EXPECT_TRUE(
        SettleUntil([&] { return FProbe->FocusWindow() == secondClient && Above(secondClient, other); }));
    // The program hears the click, as it does before it opens a dialog on it.
    EXPECT_TRUE(SettleUntil([&] { return gClicked == second; }));
    HWND dialog = MakePainted("dialog", kDialogBounds, second, RGB(40, 200, 60));
    ShowWindow(dialog, SW_SHOW);
    unsigned long dialogClient = 0;
    EXPECT_TRUE(SettleUntil(
        [&] { return (dialogClient = Client("dialog")) && FProbe->FocusWindow() == dialogClient; }));
    EXPECT_GE(UserTime(dialogClient), static_cast<long>(beforeClick));
    EXPECT_LE(UserTime(dialogClient), static_cast<long>(afterClick));

    // Having acted with us, the user goes to the other program again: a window we show then keeps its
    // hands off the focus too.
    Click(other);
    ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == other; }));
    ShownLeavingTheFocus("third", kLauncherBounds, RGB(200, 60, 160));
}

TEST(X11StartupId, TheLaunchersClickTimeIsTheNumberAfterTheLastTimeMark) {
    const struct {
        const char* Id;
        std::optional<unsigned long> Time;
    } cases[] = {
        {"launcher-12-host-vantlor-0_TIME4242", 4242},
        {"a_TIME1_TIME77", 77},
        {"no-time-here", std::nullopt},
        {"launcher_TIME", std::nullopt},
        {"launcher_TIME12x", std::nullopt},
        {"launcher_TIME0", std::nullopt},
        {"launcher_TIME4294967296", std::nullopt}, // beyond the server's 32-bit clock
    };
    for (const auto& c : cases)
        EXPECT_EQ(x11::StartupIdTime(c.Id), c.Time) << c.Id;
}

// The process's launch placed on the server's clock through a question to the server that is slow to
// answer: the server stamps its time as the question arrives, or only after the wait. Either way the
// launch is placed no later than it was (a click at its very moment counts as after it), and no earlier
// than the whole wait for the answer allows.
TEST(X11LaunchTime, TheLaunchIsPlacedOnTheServersClockNoLaterThanItWasWhateverTheAnswersWait) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kSlowAnswer = std::chrono::milliseconds(20);
    constexpr long long kRoundingMs = 3; // two whole-millisecond clocks and the wait's own
    constexpr unsigned long kServerAtStart = 1000000;
    auto BootMs = [] {
        timespec now{};
        clock_gettime(CLOCK_BOOTTIME, &now);
        return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    };
    for (const bool stampedLate : {false, true}) {
        SCOPED_TRACE(stampedLate ? "stamped after the wait" : "stamped as the question arrives");
        const long long start = BootMs();
        x11::MarkLaunchNow();
        const long long marked = BootMs();
        // The server's clock, started with ours at the moment we took before the launch.
        auto serverNow = [&] { return kServerAtStart + static_cast<unsigned long>(BootMs() - start); };
        auto ask = [&] {
            if (stampedLate) std::this_thread::sleep_for(kSlowAnswer);
            const unsigned long stamp = serverNow();
            if (!stampedLate) std::this_thread::sleep_for(kSlowAnswer);
            return stamp;
        };
        const auto asked = Clock::now();
        const unsigned long launch = x11::LaunchServerTime("", ask);
        const long long waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
        EXPECT_LT(launch, kServerAtStart + static_cast<unsigned long>(marked - start));
        EXPECT_GE(static_cast<long long>(launch) + waited + kRoundingMs,
                  static_cast<long long>(kServerAtStart));
    }
}

// Our first window takes the focus at its map only where the user has not gone to another program
// since our launch, whether that happened before or after we connected to the server. Each case
// plays a launch on the same server: a launcher the user clicks (and the program focused before it),
// then the launch, then what the user or the launcher does before we connect.
TEST_P(X11UnderManagerTest, OurFirstWindowTakesTheFocusByTheMomentOfTheLaunch) {
    struct Case {
        const char* Name;
        bool OtherShown;      // another program's window, focused before the launcher
        bool StartupId;       // the launcher hands us a startup notification id with its click's time
        bool ClickOtherAfter; // the user clicks the other program after the launch
        bool CloseLauncher;   // the launcher closes at once, as a run dialog does
        bool OursFocused;
    };
    const Case cases[] = {
        {"another program clicked after the launch", true, false, true, false, false},
        {"a launcher's click older than a click elsewhere", true, true, true, false, false},
        {"a run dialog that closed, the manager focusing another program", true, false, false, true, true},
        {"a run dialog that closed, nothing else to focus", false, false, false, true, true},
    };
    x11test::StartupInfoWatch startupInfo(FName);
    ASSERT_TRUE(startupInfo.Ok());
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string n = std::to_string(++round);
        unsigned long other = 0;
        if (c.OtherShown) {
            other = FProbe->ShowWindow("other " + n, kOtherBounds);
            ASSERT_TRUE(
                SettleUntil([&] { return Client("other " + n) == other && FProbe->Viewable(other); }));
            Click(other);
            ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == other; }));
        }
        const unsigned long launcher = FProbe->ShowWindow("launcher " + n, kLauncherBounds);
        ASSERT_TRUE(
            SettleUntil([&] { return Client("launcher " + n) == launcher && FProbe->Viewable(launcher); }));
        Click(launcher);
        // The whole click is behind us (a manager may hold the button's release until it has focused
        // the window) before the launch.
        ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == launcher && FProbe->ButtonsUp(); }));
        ASSERT_NO_FATAL_FAILURE(LetTheClockMoveOn());
        std::string id;
        if (c.StartupId) {
            id = "vantlor-test launch " + n + "_TIME" + std::to_string(FProbe->ServerTime());
            setenv("DESKTOP_STARTUP_ID", id.c_str(), 1);
        } else {
            x11::MarkLaunchNow();
        }
        ASSERT_NO_FATAL_FAILURE(LetTheClockMoveOn());
        if (c.ClickOtherAfter) {
            Click(other);
            ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == other; }));
        }
        if (c.CloseLauncher) {
            // Gone before we connect: the manager has given the focus where it gives it then.
            FProbe->CloseWindow(launcher);
            ASSERT_TRUE(SettleUntil([&] {
                const unsigned long focus = FProbe->FocusWindow();
                return !Client("launcher " + n) && focus != launcher && (!other || focus == other);
            }));
        }
        // With an id the process's own start counts for nothing: here it comes after the click.
        if (c.StartupId) x11::MarkLaunchNow();

        ASSERT_NO_FATAL_FAILURE(StartOurs());
        EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr) << "a program we start would inherit it";
        const COLORREF colour = RGB(60, 120, 200);
        HWND main = MakePainted(("main " + n).c_str(), kMainBounds, nullptr, colour);
        ShowWindow(main, SW_SHOW);
        unsigned long mainClient = 0;
        if (c.OursFocused) {
            EXPECT_TRUE(SettleUntil([&] {
                return (mainClient = Client("main " + n)) && FProbe->FocusWindow() == mainClient;
            })) << "focus on 0x"
                << std::hex << FProbe->FocusWindow() << ", ours 0x" << mainClient << " shown with user time "
                << std::dec << UserTime(mainClient);
        } else {
            ASSERT_NO_FATAL_FAILURE(ExpectFocusKeptWhileOursShows("main " + n, colour, other, mainClient));
        }
        if (c.StartupId) {
            EXPECT_EQ(FProbe->Text(mainClient, "_NET_STARTUP_ID"), id);
            StartupComplete();
            const std::string removal = "remove: ID=\"" + id + "\"";
            EXPECT_TRUE(SettleUntil([&] {
                const auto& said = startupInfo.Messages();
                return std::find(said.begin(), said.end(), removal) != said.end();
            })) << "the launcher is told the start is complete";
        }
        DestroyWindow(main);
        StopWindowSystem();
        FX11 = nullptr;
        if (other) FProbe->CloseWindow(other);
        if (!c.CloseLauncher) FProbe->CloseWindow(launcher);
        ASSERT_TRUE(FDisplay->ManagerCaughtUp());
    }
}

// The user goes to another program a moment after launching us, before we connect: the click there
// keeps the focus when our first window maps, however soon after the launch it came (0, 10 and 30 ms
// on the server's clock), under every manager that decides the focus of a new window by the time of
// the act that made it. The user time our window is shown with never says it came later than the
// click.
class X11LaunchFocusTest : public X11UnderManagerTest {};

TEST_P(X11LaunchFocusTest, AClickElsewhereJustAfterTheLaunchKeepsTheFocus) {
    const unsigned long afterLaunchMs[] = {0, 10, 30};
    int round = 0;
    for (const unsigned long after : afterLaunchMs) {
        SCOPED_TRACE(testing::Message() << "a click " << after << " ms after the launch");
        const std::string n = std::to_string(++round);
        const unsigned long other = FProbe->ShowWindow("other " + n, kOtherBounds);
        const unsigned long launcher = FProbe->ShowWindow("launcher " + n, kLauncherBounds);
        ASSERT_TRUE(SettleUntil([&] {
            return Client("other " + n) == other && Client("launcher " + n) == launcher &&
                   FProbe->Viewable(other) && FProbe->Viewable(launcher);
        }));
        Click(launcher);
        ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == launcher && FProbe->ButtonsUp(); }));
        // The launcher's click is behind the launch, well apart from it.
        ASSERT_NO_FATAL_FAILURE(LetTheClockMoveOn());
        x11::MarkLaunchNow();
        const unsigned long launched = FProbe->ServerTime();
        if (after)
            ASSERT_TRUE(
                testing_support::RunUntil([&] { return FProbe->ServerTime() >= launched + after; }, [] {}));
        Click(other);
        ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == other; }));

        ASSERT_NO_FATAL_FAILURE(StartOurs());
        const COLORREF colour = RGB(60, 120, 200);
        HWND main = MakePainted(("main " + n).c_str(), kMainBounds, nullptr, colour);
        ShowWindow(main, SW_SHOW);
        unsigned long mainClient = 0;
        ASSERT_NO_FATAL_FAILURE(ExpectFocusKeptWhileOursShows("main " + n, colour, other, mainClient));
        DestroyWindow(main);
        StopWindowSystem();
        FX11 = nullptr;
        FProbe->CloseWindow(other);
        FProbe->CloseWindow(launcher);
        ASSERT_TRUE(FDisplay->ManagerCaughtUp());
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, X11LaunchFocusTest,
                         ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                                           ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4},
                                           ManagerCase{"metacity_compositing", x11test::Manager::Metacity},
                                           ManagerCase{"icewm", x11test::Manager::Icewm}),
                         [](const auto& info) { return std::string(info.param.Name); });

constexpr int kAround = 30; // the margin of the saved pictures around the window

// The application's forms each carry a drop shadow, a click-through layer the form owns, shown as
// the form is about to show. Beside another program's window, a dialog over the main window and then
// a menu (a popup the manager leaves alone) are watched from the moment each is asked to show:
// - until its first picture is on the screen, no sample of the screen there shows black, and once
//   on the screen neither does the window's own picture, which is what a compositor shows of it
//   (what the screen shows there just before the first paint is saved as
//   x11-<manager>-<window>-at-map.png);
// - the stacking, read at every step of the server's, through the dialog's map and through an
//   iconify of the main window (its dialog with it) and its restore, has each shadow directly
//   below its own form whenever we map or restack it, and on the screen only with the form.
TEST_P(X11UnderManagerTest, NewWindowsShowNoBlackBeforeTheirFirstPaintAndShadowsLieBelowTheirForms) {
    ASSERT_NO_FATAL_FAILURE(StartOurs());
    x11test::StackWatch watch(FName);
    ASSERT_TRUE(watch.Ok());
    const COLORREF mainColour = RGB(60, 120, 200);
    HWND main = MakePainted("main", RECT{100, 100, 700, 600}, nullptr, mainColour);
    AddShadow(main, "main shadow");
    ShowWindow(main, SW_SHOW);
    unsigned long mainClient = 0;
    ASSERT_TRUE(SettleUntil([&] {
        return (mainClient = Client("main")) &&
               FProbe->Pixel(mainClient, 300, 250) == ServerPixel(mainColour);
    }));
    const unsigned long other = FProbe->ShowWindow("other", RECT{450, 150, 800, 450});
    ASSERT_TRUE(SettleUntil([&] { return Client("other") == other && FProbe->Viewable(other); }));
    x11test::ActivateAsUser(FName, other);
    ASSERT_TRUE(SettleUntil([&] { return Above(other, mainClient); }));

    struct Case {
        const char* Title;
        DWORD Style, ExStyle;
        RECT Bounds; // over the main window (the desktop around it is black)
        RECT Inside; // well inside the client area, in window coordinates
        COLORREF Colour;
    };
    // Shows the window, sampling the screen over it from the start until its first paint is there.
    auto ShowWatched = [&](const Case& c) -> HWND {
        SCOPED_TRACE(c.Title);
        const RECT onScreen{c.Bounds.left + c.Inside.left, c.Bounds.top + c.Inside.top,
                            c.Bounds.left + c.Inside.right, c.Bounds.top + c.Inside.bottom};
        int samples = 0, blackSamples = 0;
        std::vector<std::uint32_t> last, own;
        auto Sample = [&] {
            last = FProbe->Pixels(FProbe->Root(), onScreen);
            ++samples;
            if (std::count(last.begin(), last.end(), 0u) > 0) ++blackSamples;
        };
        // The screen shows the main window there first: a compositor puts a window's picture on the
        // screen in its own time, after the window has it.
        EXPECT_TRUE(SettleUntil([&] {
            const std::vector<std::uint32_t> below = FProbe->Pixels(FProbe->Root(), onScreen);
            return !below.empty() && std::all_of(below.begin(), below.end(), [&](std::uint32_t p) {
                return p == ServerPixel(mainColour);
            });
        })) << "the main window's picture is on the screen where the window will show";
        HWND window = MakePainted(c.Title, c.Bounds, main, c.Colour, c.Style, c.ExStyle);
        if (c.Style & WS_CAPTION) AddShadow(window, (std::string(c.Title) + " shadow").c_str());
        // Its first paint waits until the window is on the screen, so that what shows before it is seen.
        gBeforeFirstPaint[window] = [&] {
            unsigned long native = 0;
            EXPECT_TRUE(testing_support::RunUntil(
                [&] {
                    Sample();
                    return (native = FProbe->Named(c.Title)) && FProbe->Viewable(native);
                },
                LookAgainLater));
            own = FProbe->Pixels(native, c.Inside);
            Sample();
            SaveScreen(std::string("x11-") + GetParam().Name + "-" + c.Title + "-at-map.png",
                       RECT{c.Bounds.left - kAround, c.Bounds.top - kAround, c.Bounds.right + kAround,
                            c.Bounds.bottom + kAround});
        };
        ShowWindow(window, SW_SHOW);
        EXPECT_TRUE(SettleUntil([&] {
            Sample();
            return std::all_of(last.begin(), last.end(),
                               [&](std::uint32_t p) { return p == ServerPixel(c.Colour); });
        }));
        EXPECT_EQ(blackSamples, 0) << "of " << samples << " samples of the screen";
        EXPECT_EQ(std::count(own.begin(), own.end(), 0u), 0) << "black pixels in the window's own picture";
        return window;
    };
    // Each map and restack of a shadow (ours alone: these managers leave the windows they do not
    // manage where they are) puts it directly below its form's frame, and it maps only where that
    // frame is on the screen. What the manager does to the frame meanwhile (raising it with its
    // dialog, taking it off the screen, moving it down to its layer) the shadow follows with its next
    // restack. (Between the restack and the map of a shadow the manager may raise a form of ours over
    // it: at its map it lies below its form.)
    // A shadow is mapped where its frame is on the screen as far as the program knows, and the
    // manager may take the frame off in the same moment (the server then takes the manager's request
    // first): such a shadow must follow its frame off before the frame is shown again, or lie
    // directly below it when it is. Under a manager that keeps the windows it does not manage above
    // its own, the shadow may lie directly above its frame instead (the manager puts it there at once,
    // over whichever window it manages is topmost, until the program finds out and leaves it there).
    const bool onTop = GetParam().ShadowsOnTop;
    auto NextTo = [onTop](const x11test::StackWatch::Step& step, unsigned long shadow, unsigned long frame) {
        return x11test::StackWatch::MappedAbove(step, shadow) == frame ||
               (onTop && x11test::StackWatch::MappedBelow(step, shadow) == frame);
    };
    std::vector<std::pair<unsigned long, unsigned long>> shadows; // shadow, form
    std::vector<std::pair<unsigned long, unsigned long>> bare;    // shadow, its frame off the screen
    std::size_t checked = 0;
    auto EveryStepSoFar = [&] {
        const auto& steps = watch.Steps();
        // The steps up to the one checked, for a failure's message.
        auto Before = [&steps](std::size_t at) {
            constexpr std::size_t kShown = 8;
            std::string out;
            for (std::size_t i = at > kShown ? at - kShown : 0; i <= at; ++i)
                out += "\n  " + x11test::StackWatch::Describe(steps[i]);
            return out;
        };
        for (; checked < steps.size(); ++checked) {
            const x11test::StackWatch::Step& step = steps[checked];
            for (auto it = bare.begin(); it != bare.end();) {
                const auto [shadow, frame] = *it;
                if (!x11test::StackWatch::Mapped(step, shadow)) {
                    it = bare.erase(it);
                } else if (x11test::StackWatch::Mapped(step, frame)) {
                    ASSERT_TRUE(NextTo(step, shadow, frame))
                        << "a shadow left on the screen is not directly below its frame 0x" << std::hex
                        << frame << " shown again after" << Before(checked);
                    it = bare.erase(it);
                } else {
                    ++it;
                }
            }
            for (auto [shadow, form] : shadows) {
                if (step.changed != shadow || !x11test::StackWatch::Mapped(step, shadow)) continue;
                // Under a manager that keeps shadows on top their restacks are the manager's alone (a
                // shown shadow is left where it puts it): one it puts over another of its windows is
                // taken off, as the settled states below show.
                if (onTop && step.kind == x11test::StackWatch::Change::Restacked) continue;
                const unsigned long frame = watch.TopLevelAt(step, form);
                if (step.kind == x11test::StackWatch::Change::Mapped &&
                    !x11test::StackWatch::Mapped(step, frame))
                    bare.emplace_back(shadow, frame);
                else if (step.kind == x11test::StackWatch::Change::Mapped)
                    ASSERT_TRUE(x11test::StackWatch::Higher(step, frame, shadow) ||
                                (onTop && NextTo(step, shadow, frame)))
                        << "not below its form's frame 0x" << std::hex << frame << " after"
                        << Before(checked);
                else if (x11test::StackWatch::Mapped(step, frame)) // else to be taken off next
                    ASSERT_TRUE(NextTo(step, shadow, frame))
                        << "not directly below its form's frame 0x" << std::hex << frame << " after"
                        << Before(checked);
            }
        }
    };

    const Case dialogCase{
        "dialog",        WS_POPUP | WS_CAPTION, 0, RECT{200, 200, 440, 380}, RECT{20, 40, 220, 160},
        RGB(40, 200, 60)};
    ASSERT_NO_FATAL_FAILURE(ShowWatched(dialogCase));
    unsigned long dialogClient = 0, mainShadow = 0, dialogShadow = 0;
    // The dialog and its shadow on the screen, and the main window's shadow too, but where a shadow
    // can lie only above its form: the dialog is over the main window there, which has none.
    auto BothShown = [&] {
        return (dialogClient = Client("dialog")) && (mainShadow = FProbe->Named("main shadow")) &&
               (dialogShadow = FProbe->Named("dialog shadow")) && FProbe->Viewable(dialogClient) &&
               FProbe->Viewable(mainShadow) != onTop && FProbe->Viewable(dialogShadow) &&
               Above(dialogClient, other);
    };
    ASSERT_TRUE(SettleUntil(BothShown));
    shadows = {{mainShadow, mainClient}, {dialogShadow, dialogClient}};
    ASSERT_NO_FATAL_FAILURE(EveryStepSoFar());

    const Case menuCase{"menu",
                        WS_POPUP | WS_BORDER,
                        WS_EX_TOOLWINDOW,
                        RECT{150, 420, 280, 550},
                        RECT{10, 10, 120, 120},
                        RGB(220, 90, 40)};
    DestroyWindow(ShowWatched(menuCase));

    x11test::IconifyAsUser(FName, mainClient);
    ASSERT_TRUE(SettleUntil([&] { return IsIconic(main) && !FProbe->Viewable(dialogClient); }));
    x11test::ActivateAsUser(FName, mainClient);
    ASSERT_TRUE(SettleUntil(BothShown));
    ASSERT_NO_FATAL_FAILURE(EveryStepSoFar());
    EXPECT_TRUE(bare.empty()) << "a shadow stayed on the screen without its form";
}

// The program's own maximize and restore, with another program's white window below ours: the area
// the window covers at the end, read from the server again and again through the change, shows only
// our own pictures. While the manager is held back (our request for the new size waits for it), the
// screen there still shows our old picture, not the new layout cut to the old size; once the window
// has its new size, the new picture, complete (no other program's pixels where it grew, no old
// pixels where it shrank or at a wrong place). A compositor may show its copy of the old picture until
// it next composes. A manager that keeps frames on the screen brings a maximized frame, which lies
// beyond the screen's edges, inside them: the window ends at the bounds the manager gave, and shows
// the picture painted for the bounds asked, cut at its edges, until the one for its own size comes.
TEST_P(X11UnderManagerTest, MaximizeAndRestoreShowOnlyOurOwnPictures) {
    // We are started from the other program, which has the focus then: our window takes it at its map
    // and comes up above. (Had the other program's window come up after our start, ours would keep its
    // hands off the focus, and a manager may then put it below the focused window.)
    const RECT screen = FProbe->Geometry(FProbe->Root());
    const unsigned long other = FProbe->ShowWindow("other", screen);
    ASSERT_TRUE(SettleUntil([&] { return Client("other") == other && FProbe->Viewable(other); }));
    // (The manager may have focused it at its map already: the user's activation, which the manager
    // stamps as it handles it, must be behind us before we start, or it would be later than our start.)
    x11test::ActivateAsUser(FName, other);
    ASSERT_TRUE(FDisplay->ManagerCaughtUp());
    ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == other; }));
    x11::MarkLaunchNow(); // launched from it now, after its activation
    ASSERT_NO_FATAL_FAILURE(StartOurs());
    const COLORREF formColour = RGB(60, 120, 200), barColour = RGB(200, 160, 40);
    const RECT normal{100, 100, 500, 400};
    HWND main = MakePainted("main", normal, nullptr, formColour, WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    HWND bar = CreateWindowEx(0, "X11PaintedForm", "", WS_CHILD | WS_VISIBLE, 0, 0, kBarSize, kBarSize, main,
                              nullptr, 0, nullptr);
    SetWindowLongPtr(bar, GWLP_USERDATA, static_cast<LONG_PTR>(barColour));
    gBarOf[main] = bar;
    RECT client0;
    GetClientRect(main, &client0);
    SendMessage(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client0.right, client0.bottom));
    ShowWindow(main, SW_SHOW);
    unsigned long client = 0;
    // The bar's middle, on the screen, where the client area is at the window's bounds.
    auto BarShownAt = [&](const RECT& bounds) {
        RECT c;
        GetClientRect(main, &c);
        POINT p{c.right - kBarMargin - kBarSize / 2, kBarMargin + kBarSize / 2};
        ClientToScreen(main, &p);
        const std::vector<std::uint32_t> px =
            FProbe->Pixels(FProbe->Root(), RECT{p.x, p.y, p.x + 1, p.y + 1});
        RECT now;
        GetWindowRect(main, &now);
        return now == bounds && px.size() == 1 && px[0] == ServerPixel(barColour);
    };
    // The user brings it forward as well: whether it took the focus at its map depends on how the
    // manager stamped the activation above against our start, which a loaded machine can turn round.
    ASSERT_TRUE(SettleUntil([&] { return (client = Client("main")) && FProbe->Viewable(client); }));
    x11test::ActivateAsUser(FName, client);
    ASSERT_TRUE(FDisplay->ManagerCaughtUp());
    // Active, as it shows its caption from now on.
    ASSERT_TRUE(SettleUntil(
        [&] { return FProbe->FocusWindow() == client && GetActiveWindow() == main && BarShownAt(normal); }));
    const bool compositing = GetParam().Compositing;

    struct Step {
        const char* Name;
        int Show;
    };
    // The screen as it stays: what the manager paints of the last change (the frames and shadows of
    // the focus it moved, of a size it gave) is there, the same before and after it caught up with all
    // it was sent; a compositor paints such a change in its own time.
    auto ScreenSettled = [&] {
        const std::vector<std::uint32_t> seen = FProbe->Pixels(FProbe->Root(), screen);
        return FDisplay->ManagerCaughtUp() && FProbe->Pixels(FProbe->Root(), screen) == seen;
    };
    for (const Step& step : {Step{"maximize", SW_MAXIMIZE}, Step{"restore", SW_RESTORE}}) {
        SCOPED_TRACE(step.Name);
        const RECT before = FProbe->Geometry(client);
        ASSERT_TRUE(SettleUntil(ScreenSettled));
        // What shows where the window will be, before and after; the area is known once it is there.
        FDisplay->HoldManager(true);
        // What the manager sent before it stopped reaches the screen as well: the screen is read until
        // it is the same twice. (Before our request: a change of ours must not pass for the manager's.)
        std::vector<std::uint32_t> held = FProbe->Pixels(FProbe->Root(), screen);
        ASSERT_TRUE(SettleUntil([&] {
            std::vector<std::uint32_t> again = FProbe->Pixels(FProbe->Root(), screen);
            const bool same = again == held;
            held = std::move(again);
            return same;
        }));
        ShowWindow(main, step.Show);
        RECT asked, after;
        GetWindowRect(main, &asked);
        after = asked;
        if (GetParam().KeepsOnScreen) IntersectRect(&after, &asked, &screen);
        RECT area; // on the screen: a maximized window's frame lies beyond its edges
        IntersectRect(&area, &after, &screen);
        const std::vector<std::uint32_t> old = FProbe->Pixels(FProbe->Root(), area);
        // Everything the window system does about it happens while the manager waits.
        Settle();
        Settle();
        EXPECT_EQ(FProbe->Geometry(client), before);
        EXPECT_TRUE(FProbe->Pixels(FProbe->Root(), area) == old)
            << "the screen changed before the window took its new size";
        FDisplay->HoldManager(false);
        // Our program is busy elsewhere from now on: what shows comes of what it asked for with the
        // picture. Samples taken while the window's geometry stayed the same around them, by that
        // geometry, until the window has its new size and something new shows there.
        std::vector<std::pair<RECT, std::vector<std::uint32_t>>> samples;
        ASSERT_TRUE(testing_support::RunUntil(
            [&] {
                const RECT g1 = FProbe->Geometry(client);
                std::vector<std::uint32_t> shot = FProbe->Pixels(FProbe->Root(), area);
                const RECT g2 = FProbe->Geometry(client);
                if (!(g1 == g2)) return false;
                const bool changed = g1 == after && shot != old;
                if (samples.empty() || !(samples.back().first == g1) || samples.back().second != shot)
                    samples.emplace_back(g1, std::move(shot));
                return changed;
            },
            LookAgainLater));
        ASSERT_TRUE(FDisplay->ManagerCaughtUp());
        ASSERT_TRUE(SettleUntil([&] { return BarShownAt(after); }));
        const std::vector<std::uint32_t> now = FProbe->Pixels(FProbe->Root(), area);
        // The picture painted for the bounds asked, shown from the window's corner at the bounds given:
        // the form keeps its parts at its edges, so each pixel is the final picture's there, or the
        // final picture's as far back as the size asked was larger.
        const int dw = (asked.right - asked.left) - (after.right - after.left);
        const int dh = (asked.bottom - asked.top) - (after.bottom - after.top);
        const int aw = area.right - area.left, ah = area.bottom - area.top;
        auto CutFromAsked = [&](const std::vector<std::uint32_t>& shot) {
            if (dw == 0 && dh == 0) return false;
            auto At = [&](int x, int y) {
                return x >= 0 && y >= 0 ? now[static_cast<std::size_t>(y) * aw + x] : ~0u;
            };
            for (int y = 0; y < ah; ++y)
                for (int x = 0; x < aw; ++x) {
                    const std::uint32_t p = shot[static_cast<std::size_t>(y) * aw + x];
                    if (p != At(x, y) && p != At(x - dw, y) && p != At(x, y - dh) && p != At(x - dw, y - dh))
                        return false;
                }
            return true;
        };
        int wrong = 0;
        for (const auto& [geometry, shot] : samples) {
            if (geometry == before)
                wrong += shot != old;
            else if (geometry == after)
                wrong += shot != now && !(compositing && shot == old) && !CutFromAsked(shot);
        }
        EXPECT_EQ(wrong, 0) << "of " << samples.size() << " distinct pictures of the area";
        if (wrong) SaveScreen(std::string("x11-") + GetParam().Name + "-" + step.Name + "-end.png", area);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Managers, X11UnderManagerTest,
    ::testing::Values(ManagerCase{"openbox", x11test::Manager::Openbox},
                      ManagerCase{"xfwm4_compositing", x11test::Manager::Xfwm4, false, true},
                      ManagerCase{"metacity_compositing", x11test::Manager::Metacity, true, true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
