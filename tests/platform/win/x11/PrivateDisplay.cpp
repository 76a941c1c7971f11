#include "tests/platform/win/x11/PrivateDisplay.h"

#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <X11/Xlib.h>

#include <chrono>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace x11test {

namespace {
constexpr int kManagerStartMs = 1000;
constexpr int kServerStartMs = 10000;
} // namespace

void LookAgainLater() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string PrivateDisplay::Start(bool windowManager) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    // Xvfb writes the number it chose to the descriptor once it takes connections.
    bool started = FServer.Start({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24",
                                  "-nolisten", "tcp", "-noreset"},
                                 {}, true);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (started && poll(&p, 1, kServerStartMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) return "";
    FName = ":" + number;
    if (!windowManager) return FName;
    if (!FManager.Start({"openbox", "--sm-disable"}, {"DISPLAY=" + FName}, true)) return "";
    // The manager is up once it names its check window on the root.
    Probe probe(FName);
    if (!probe.Ok()) return "";
    if (!testing_support::RunUntil(
            [&] { return !probe.Cardinals(probe.Root(), "_NET_SUPPORTING_WM_CHECK", "WINDOW").empty(); },
            LookAgainLater))
        return "";
    // It names the window before it is done starting, and a window mapped meanwhile can stay
    // unmanaged; no later sign of its start-up was found reliable (its client list comes too soon), so
    // it is given a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(kManagerStartMs));
    return FName;
}

void PrivateDisplay::StopServer() {
    FManager.Stop();
    FServer.Stop();
}

void IconifyAsUser(const std::string& display, unsigned long window) {
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    XIconifyWindow(d, window, DefaultScreen(d));
    XSync(d, False);
    XCloseDisplay(d);
}

void ActivateAsUser(const std::string& display, unsigned long window) {
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager or task bar: the user's own request
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
}

} // namespace x11test
