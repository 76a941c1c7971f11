// The window system on the X11 backend under a reparenting window manager, on a private X server
// with the manager of scripts/setup: stacking, focus and new owned windows make no X error, and an
// owned window comes up above its owner, as it does with no manager at all.
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Connection.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace win;
using x11test::Probe;

namespace {

constexpr int kManagerStartMs = 1000;

// The manager is another process: a look at what it did, and a short pause before the next look, so
// that a wait for it leaves the processor to it.
void LookAgainLater() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// A process this test starts and ends by its id.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }
    bool Start(std::vector<std::string> args, int keepFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        (void)keepFd; // inherited: it has no close-on-exec flag
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawnp(&FPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) FPid = -1;
        return FPid > 0;
    }
    void Stop() {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
        FPid = -1;
    }

private:
    pid_t FPid = -1;
};

// A private X server with a reparenting window manager on it.
class ManagedDisplay {
public:
    // Empty when the server or the manager is not installed or does not come up in time.
    std::string Start() {
        int fds[2];
        if (pipe(fds) != 0) return "";
        bool started = FServer.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                      "1024x768x24", "-nolisten", "tcp", "-noreset"},
                                     fds[1]);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (started && poll(&p, 1, 10000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty()) return "";
        FName = ":" + number;
        setenv("DISPLAY", FName.c_str(), 1);
        if (!FManager.Start({"openbox", "--sm-disable"})) return "";
        // The manager is up once it names its check window on the root.
        Probe probe(FName);
        if (!probe.Ok()) return "";
        if (!testing_support::RunUntil(
                [&] { return !probe.Cardinals(probe.Root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW").empty(); },
                LookAgainLater))
            return "";
        // It names the window before it is done starting, and a window mapped meanwhile can stay
        // unmanaged; no later sign of its start-up was found reliable (its client list comes too
        // soon), so it is given a moment.
        std::this_thread::sleep_for(std::chrono::milliseconds(kManagerStartMs));
        return FName;
    }

private:
    Child FServer, FManager; // the manager ends first
    std::string FName;
};

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, msg, w, l);
}

class X11WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any X error is printed with its request, so that a failure says which request it was.
        setenv("VANTLOR_X11_DEBUG", "1", 1);
        const char* saved = std::getenv("DISPLAY");
        FSavedDisplay = saved ? saved : "";
        FDisplay = std::make_unique<ManagedDisplay>();
        std::string name = FDisplay->Start();
        if (name.empty()) GTEST_SKIP() << "no X server with a window manager (scripts/setup installs both)";
        auto backend = backend::X11Backend::Open(name.c_str());
        ASSERT_NE(backend, nullptr);
        FX11 = backend.get();
        FProbe = std::make_unique<Probe>(name);
        StartWindowSystem(std::move(backend));
        WNDCLASS wc;
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "X11ManagedWindow";
        WNDCLASS known;
        if (!GetClassInfo(0, wc.lpszClassName, &known)) ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        if (FX11) StopWindowSystem();
        FProbe.reset();
        FDisplay.reset();
        if (FSavedDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", FSavedDisplay.c_str(), 1);
    }
    // One round: the window system takes in what the server sent and shows what it drew; then every
    // request of ours has been answered, an error included.
    void Settle() {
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

    std::string FSavedDisplay;
    std::unique_ptr<ManagedDisplay> FDisplay;
    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<Probe> FProbe;
};

TEST_F(X11WindowManagerTest, StackingFocusAndOwnedWindowsMakeNoXError) {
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

} // namespace
