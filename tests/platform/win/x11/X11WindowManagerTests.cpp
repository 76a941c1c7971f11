// The window system on the X11 backend under a reparenting window manager, on a private X server
// with the manager of scripts/setup: stacking, focus and new owned windows make no X error, and an
// owned window comes up above its owner, as it does with no manager at all.
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Connection.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace win;
using x11test::LookAgainLater;
using x11test::Probe;

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, msg, w, l);
}

class X11WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Any X error is printed with its request, so that a failure says which request it was.
        setenv("VANTLOR_X11_DEBUG", "1", 1);
        FDisplay = std::make_unique<x11test::PrivateDisplay>();
        std::string name = FDisplay->Start(true);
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

    std::unique_ptr<x11test::PrivateDisplay> FDisplay;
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
