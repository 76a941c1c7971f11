#include "tests/platform/win/x11/PrivateDisplay.h"

#include "tests/support/WaitFor.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace x11test {

namespace {

// The server's start is waited for as any state is: a loaded machine may take long, and a test that
// finds no server is skipped, not failed.
constexpr int kServerStartMs =
    static_cast<int>(std::chrono::milliseconds(testing_support::kStateDeadline).count());
constexpr int kThrowawaySide = 16;
// Runs a program that is killed when the thread that started it ends (util-linux, on every system).
constexpr const char* kEndWithParent = "/usr/bin/setpriv";
// The first wait for the server's answer with the manager held (see HoldManager).
constexpr std::chrono::milliseconds kFirstHeldAnswer{100};

// A throwaway window, which asks not to take the focus, is mapped and looked at until the manager
// has reparented it into a frame of its own. It asks to start as an icon: the manager never puts it
// on the screen, where it would lie over what a test looks at next, and still be there, or painted
// there by a compositor, a while after the helper has gone. Made on a connection kept for these
// looks, each throwaway has a window id of its own (see ManagerCaughtUp).
bool ManagerFramesAWindow(::Display* d) {
    const ::Window root = DefaultRootWindow(d);
    const ::Window throwaway = XCreateSimpleWindow(d, root, 0, 0, kThrowawaySide, kThrowawaySide, 0, 0, 0);
    const long noFocus = 0;
    XChangeProperty(d, throwaway, XInternAtom(d, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&noFocus), 1);
    XWMHints hints{};
    hints.flags = StateHint;
    hints.initial_state = IconicState;
    XSetWMHints(d, throwaway, &hints);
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
    XSync(d, False);
    return framed;
}

// True once a compositing manager owns the screen's compositing selection.
bool ManagerComposites(const std::string& name) {
    ::Display* d = XOpenDisplay(name.c_str());
    if (!d) return false;
    const ::Atom selection = XInternAtom(d, "_NET_WM_CM_S0", False);
    const bool composites =
        testing_support::RunUntil([&] { return XGetSelectionOwner(d, selection) != None; }, LookAgainLater);
    XCloseDisplay(d);
    return composites;
}

} // namespace

void LookAgainLater() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::string PrivateDisplay::Start(Manager manager, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    // Xvfb writes the number it chose to the descriptor once it takes connections.
    std::vector<std::string> server = {
        "Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    // A test process that crashes or is killed runs no destructor: its server is told to end with the
    // thread that started it (a test's own, when a test starts it), rather than to outlive it.
    if (::gettid() == ::getpid() && access(kEndWithParent, X_OK) == 0)
        server.insert(server.begin(), {kEndWithParent, "--pdeathsig", "KILL"});
    bool started = FServer.Start(server, {}, true);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (started && poll(&p, 1, kServerStartMs) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty()) return "";
    FName = ":" + number;
    const std::string display = "DISPLAY=" + FName;
    bool managing = false;
    switch (manager) {
    case Manager::NoManager:
        return FName;
    case Manager::Openbox:
        managing = FManager.Start({"openbox", "--sm-disable"}, {display}, true);
        break;
    case Manager::Metacity:
        managing = FManager.Start({"metacity", "--sm-disable"}, {display}, true);
        break;
    case Manager::Icewm:
        managing = FManager.Start({"icewm"}, {display}, true);
        break;
    case Manager::Fluxbox: {
        // It writes a folder of settings into its home at its first start: a home of its own, which
        // goes with the server.
        FManagerHome = "/tmp/vantlor-test-home-" + std::to_string(getpid()) + "-" + number;
        // Its style's background would be set by a helper program which, finding no program to set it
        // with, puts up a message box of its own at the middle of the screen, taking the focus at a
        // moment of its own in the middle of a test: the background is left as it is.
        std::filesystem::create_directories(FManagerHome + "/.fluxbox");
        std::ofstream(FManagerHome + "/.fluxbox/overlay") << "background: unset\n";
        managing = FManager.Start({"fluxbox"}, {display, "HOME=" + FManagerHome}, true);
        break;
    }
    case Manager::Xfwm4: {
        // It reads its settings over a session bus: one of its own, which ends with it (and the
        // settings service the bus starts for it ends with the bus). No accessibility bus.
        FBusPath = "/tmp/vantlor-test-bus-" + std::to_string(getpid()) + "-" + number;
        unlink(FBusPath.c_str());
        const std::string address = "unix:path=" + FBusPath;
        if (!FBus.Start({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address}, {},
                        true) ||
            !testing_support::RunUntil([&] { return access(FBusPath.c_str(), F_OK) == 0; }, LookAgainLater))
            return "";
        managing = FManager.Start({"xfwm4", "--compositor=on", "--sm-client-disable"},
                                  {display, "DBUS_SESSION_BUS_ADDRESS=" + address, "NO_AT_BRIDGE=1"}, true);
        break;
    }
    }
    // From the moment the manager frames a window it redirects every top-level window mapped on the
    // display (the one mapped before it took the display is adopted by its start-up scan, so the
    // throwaway is framed either way).
    if (!managing) return "";
    FLooks = XOpenDisplay(FName.c_str());
    if (!FLooks || !ManagerFramesAWindow(FLooks)) return "";
    const bool composites = manager == Manager::Xfwm4 || manager == Manager::Metacity;
    if (composites && !ManagerComposites(FName)) return "";
    return FName;
}

void PrivateDisplay::HoldManager(bool hold) {
    if (!hold) {
        FManager.Signal(SIGCONT);
        return;
    }
    // A manager stopped while it holds the server (some grab it around a change of a frame) keeps the
    // server from answering anyone else until it goes on, and the test would wait for ever on its next
    // request. So the server must answer with the manager held; if it does not, the manager goes on and
    // is held again. Each wait for the answer is twice the one before: a server slow under load is given
    // what it needs, and an answer that comes late only costs one more hold.
    for (auto wait = kFirstHeldAnswer;; wait *= 2) {
        FManager.Signal(SIGSTOP);
        // The signal reaches a manager busy on another processor only after a while, in which it goes
        // on handling what it is sent: held is stopped (or ended). Nothing is reaped here: the
        // manager's end is still waited for as ever.
        siginfo_t stopped{};
        waitid(P_PID, static_cast<id_t>(FManager.Pid()), &stopped, WSTOPPED | WEXITED | WNOWAIT);
        if (!FLooks) return;
        std::promise<void> answered;
        std::future<void> answer = answered.get_future();
        std::thread asker([&] {
            XSync(FLooks, False);
            answered.set_value();
        });
        const bool held = answer.wait_for(wait) == std::future_status::ready;
        if (!held) FManager.Signal(SIGCONT);
        asker.join(); // the server answers once the manager has let go of it
        if (held) return;
    }
}

bool PrivateDisplay::ManagerCaughtUp() {
    // The manager handles what it is sent in order: the throwaway's map comes after all of it. A
    // connection opened for each look would have the ids of the one before, its throwaway the id of the
    // last one; and a busy manager may keep its record of a window destroyed just after it framed it
    // (fluxbox does), and take a new window of that id for that one back from its icon: mapped on the
    // root at the old frame's place, never framed, so the look waited in vain.
    return FLooks && ManagerFramesAWindow(FLooks);
}

void PrivateDisplay::StopServer() {
    if (FLooks) XCloseDisplay(FLooks);
    FLooks = nullptr;
    // Killed: nothing of the manager needs a clean end here, and a manager may hang in its own handler
    // of the polite signal (one quits its main loop from inside it), keeping the test from ending.
    FManager.Stop(SIGKILL);
    FBus.Stop();
    if (!FBusPath.empty()) unlink(FBusPath.c_str());
    if (!FManagerHome.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(FManagerHome, ignored);
    }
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
    // The moment of the user's click on the pager: the server's time now, the stamp of a change to a
    // property of a window of the pager's own. A request stamped so is ordered against what the user
    // does after it, however late the manager gets to it.
    const ::Window pager = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, pager, PropertyChangeMask);
    XChangeProperty(d, pager, XA_WM_NAME, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent stamped{};
    XWindowEvent(d, pager, PropertyChangeMask, &stamped);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2; // from a pager or task bar: the user's own request
    e.xclient.data.l[1] = static_cast<long>(stamped.xproperty.time);
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
}

} // namespace x11test
