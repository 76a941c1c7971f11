#include "tests/platform/win/x11/PrivateDisplay.h"

#include "tests/support/WaitFor.h"

#include <X11/Xlib.h>

#include <chrono>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace x11test {

namespace {

constexpr int kServerStartMs = 10000;
constexpr int kThrowawaySide = 16;

// True once the window manager on the display frames a window: a throwaway window is mapped and
// looked at until the manager has reparented it into a frame of its own. From then on the manager
// redirects every top-level window mapped on the display (the one mapped before it took the display
// is adopted by its start-up scan, so the throwaway is framed either way).
bool ManagerFramesWindows(const std::string& name) {
    ::Display* d = XOpenDisplay(name.c_str());
    if (!d) return false;
    const ::Window root = DefaultRootWindow(d);
    const ::Window throwaway = XCreateSimpleWindow(d, root, 0, 0, kThrowawaySide, kThrowawaySide, 0, 0, 0);
    XMapWindow(d, throwaway);
    XSync(d, False);
    const bool framed = testing_support::RunUntil(
        [&] {
            ::Window top = 0, parent = 0;
            ::Window* children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(d, throwaway, &top, &parent, &children, &count)) return false;
            if (children) XFree(children);
            return parent != root;
        },
        LookAgainLater);
    XDestroyWindow(d, throwaway);
    XCloseDisplay(d);
    return framed;
}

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
    if (!ManagerFramesWindows(FName)) return "";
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
