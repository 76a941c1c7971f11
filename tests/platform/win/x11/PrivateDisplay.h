// A private X server for one test, optionally with the reparenting window manager of scripts/setup,
// and what the user asks of that manager.
#pragma once

#include "tests/platform/win/RunProgram.h"

#include <string>

struct _XDisplay;

namespace x11test {

// The window managers a private server can run (scripts/setup installs them): a reparenting one
// that only stacks, two that composite, the second keeping every window it does not manage above
// those it does, and two more that only stack: one with a task bar of its own, one that sizes a
// window's frame and the window in requests of their own.
enum class Manager { NoManager, Openbox, Xfwm4, Metacity, Icewm, Fluxbox };

// Xvfb on a free display number (and a window manager on it when asked); both end when it is dropped,
// the manager first.
class PrivateDisplay {
public:
    // The display's name (":N"); empty when the server or the manager is not installed or does not
    // come up in time (a compositing manager: until it composites). The screen is Xvfb's WxHxDepth.
    std::string Start(Manager manager, const std::string& screen = "1024x768x24");
    std::string Start(bool windowManager) {
        return Start(windowManager ? Manager::Openbox : Manager::NoManager);
    }
    const std::string& Name() const { return FName; }
    // The window manager falls behind (it is stopped) until it is let go on: what is sent to it, the
    // user's input included, waits for it meanwhile, in order.
    void HoldManager(bool hold);
    // True once the manager has handled everything sent to it before the call.
    bool ManagerCaughtUp();
    // Ends the server while its clients still run: they lose their connection.
    void StopServer();
    ~PrivateDisplay() { StopServer(); }

private:
    wintest::ChildProcess FServer, FBus, FManager;
    std::string FName, FBusPath;
    std::string FManagerHome;    // a manager that writes its settings on its first start: a home of its own
    _XDisplay* FLooks = nullptr; // the looks at whether the manager caught up: their throwaways' connection
};

// A window manager or a server is another process: a look at what it did, then a short pause before
// the next look, so that a wait for it leaves the processor to it.
void LookAgainLater();

// What the user asks of the window manager for a client window (a task bar's button, a key): to
// iconify it, or to bring it back and give it the focus.
void IconifyAsUser(const std::string& display, unsigned long window);
void ActivateAsUser(const std::string& display, unsigned long window);

} // namespace x11test
