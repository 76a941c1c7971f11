// Starting and stopping the window system, and what tests and the engine's pump need from it.
#pragma once

#include "platform/win/Backend.h"
#include "platform/win/Messages.h"

#include <functional>
#include <memory>

namespace win {

// Starts the window system on a backend (null: the one the environment chooses). Any window call
// made before starts it with the environment's backend. Makes the hidden application window's class
// and nothing else.
void StartWindowSystem(std::unique_ptr<backend::Backend> display = nullptr);
// Destroys every window, kills every timer and drops the backend.
void StopWindowSystem();
bool WindowSystemStarted();
backend::Backend& CurrentBackend();
// True on the in-memory display, where no person sees the windows or closes them.
bool DisplayIsInMemory();

// Called for every message a window procedure is about to receive (sent or dispatched), after the
// window was found valid: the message trace of order tests. Null turns the trace off.
using MessageTrace = std::function<void(HWND, UINT, WPARAM, LPARAM)>;
void SetMessageTrace(MessageTrace trace);

// From now on SIGTERM, SIGINT and SIGHUP (a closed terminal) end the session instead of the process: the
// handler only notes the signal and wakes the message loop, which sends every top-level window
// WM_QUERYENDSESSION and then WM_ENDSESSION (TRUE when none refused), as it does when the display goes away.
// A second signal, or the first once graceMs have passed without the loop beginning to end (no quit message
// posted), gives the signal its default action back and so ends the process. Installed once: a later call
// changes nothing. holdLimitMs: see HoldSessionEnd.
constexpr DWORD kSessionEndGraceMs = 5000;
constexpr DWORD kSessionHoldLimitMs = 10000;
void EndSessionOnSignals(DWORD graceMs = kSessionEndGraceMs, DWORD holdLimitMs = kSessionHoldLimitMs);

// While a file the program finished is taken to the disk and given its name, a signal does not end the
// process under it: the grace of the first signal counts from the end of the last hold, and a second
// signal ends the process only then. A flush that does not return (a share gone away, a stick that
// stopped answering) must not keep the program from ending for ever: the third signal, or any that comes
// holdLimitMs or more after the first, ends it under the hold all the same (the rule the tools follow
// too, EndingSignals.h). Holds nest; any thread may take and release one.
void HoldSessionEnd();
void ReleaseSessionEnd();

// A hold (HoldSessionEnd) for as long as the object lives. Under a hold, every file being finished
// (FinishingFile.h) says at each signal that does not end the program which file it is, and, when a
// signal ends the program all the same, is kept where it is and says where.
class TSessionEndHold {
public:
    TSessionEndHold();
    ~TSessionEndHold();
    TSessionEndHold(const TSessionEndHold&) = delete;
    TSessionEndHold& operator=(const TSessionEndHold&) = delete;
};

// Retrieves and dispatches every message that is ready now (posted, input, paint, due timers),
// with TranslateMessage, until none is left or WM_QUIT is met (which is then posted again).
// Returns false when WM_QUIT was met. This is the engine's pump between packets.
bool ProcessPendingMessages();

// Shows what was drawn since the last call on the display (done before every wait anyway).
void FlushDisplay();

// Shows what was drawn, waits until the display has carried it out, and handles what it answered
// (paints of uncovered parts), round after round until it answers nothing more: the screen then
// shows what the windows drew. For pictures of the whole screen; the loop never needs it.
void SettleDisplay();

// Handles messages until the window's first picture is on the screen, for at most timeoutMs. False
// when the time ran out, the window was hidden or destroyed meanwhile, or WM_QUIT was met (which is
// then posted again).
bool WaitUntilOnScreen(HWND hwnd, DWORD timeoutMs);

// The program's start is complete (its main window shows): the desktop ends the busy feedback of the
// launch.
void StartupComplete();

// Window-system names for a message number ("WM_PAINT"), for traces and failures; "0x1234" else.
const char* MessageName(UINT msg);

} // namespace win
