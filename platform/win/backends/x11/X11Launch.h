// The moment the user launched us, placed on the X server's clock, and the launcher's startup
// notification: what decides whether our first windows may take the keyboard focus.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace x11 {

// The launcher's click time in a startup notification id ("..._TIME<n>"); none when it carries none.
std::optional<unsigned long> StartupIdTime(const std::string& id);

// Takes the startup notification id the launcher handed us in DESKTOP_STARTUP_ID and removes it from
// the environment, so that programs we start (the help viewer) do not claim our launch as theirs.
// Empty when there is none; only the first call finds it.
std::string TakeStartupId();

// Counts the process as launched now (a program that starts the window system afresh, as the
// tests do for each program they play).
void MarkLaunchNow();

// The launch in server time: the launcher's click time where the id gives one (and it is not later
// than the server's time now, which askServerTime asks of the server), else the process's start (or
// MarkLaunchNow's moment) placed on the server's clock, never later than it was. Never 0, which
// managers read as "do not focus".
unsigned long LaunchServerTime(const std::string& startupId,
                               const std::function<unsigned long()>& askServerTime);

} // namespace x11
