// A private X server for one test, optionally with the reparenting window manager of scripts/setup,
// and what the user asks of that manager.
#pragma once

#include "tests/platform/win/RunProgram.h"

#include <string>

namespace x11test {

// Xvfb on a free display number (and openbox on it when asked); both end when it is dropped, the
// manager first.
class PrivateDisplay {
public:
    // The display's name (":N"); empty when the server or the manager is not installed or does not
    // come up in time.
    std::string Start(bool windowManager);
    const std::string& Name() const { return FName; }
    // Ends the server while its clients still run: they lose their connection.
    void StopServer();

private:
    wintest::ChildProcess FServer, FManager;
    std::string FName;
};

// A window manager or a server is another process: a look at what it did, then a short pause before
// the next look, so that a wait for it leaves the processor to it.
void LookAgainLater();

// What the user asks of the window manager for a client window (a task bar's button, a key): to
// iconify it, or to bring it back and give it the focus.
void IconifyAsUser(const std::string& display, unsigned long window);
void ActivateAsUser(const std::string& display, unsigned long window);

} // namespace x11test
