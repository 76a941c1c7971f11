// A program for the tests of how signals end a program. Its one window either refuses to let the
// session end, or agrees and then takes its time to finish: it notes "ready" in a file once its loop
// runs, "refused" each time it refuses, and "ended" just before it returns. A slow one agrees, but
// first notes "starting" and takes several graces to start, as a program does on a busy machine. A
// holding one refuses too, but holds the session's end (as while it takes a finished file to the disk)
// from its first refusal for a while, and notes "released" when it lets go. A stuck one refuses and
// holds the session's end from its start and never lets go, as when a flush does not return; its hold
// notes "heard" at each signal that does not end it, and "kept" (where the file would be) when one
// does, on its standard error, which goes to MARKS.
//
//   win_session_child MARKS refuse|agree|slow|hold|stuck [GRACE_MS [HOLD_LIMIT_MS]]
//
// GRACE_MS is the signals' grace, HOLD_LIMIT_MS how long after the first signal one ends the program
// under a hold (the window system's own when not given). A refusing program's loop
// never ends by itself: only a signal's default action ends it. An agreeing one ends its loop at once
// and then lingers for several graces before it returns with 0, as a program writing its files would.
// Each has a private folder ("vantlor-session-PID-...") from its start that nothing lets go, as a disc
// a read that never returned still holds: every ending takes it all the same.
#include "platform/core/FinishingFile.h"
#include "platform/core/PrivateFolder.h"
#include "platform/win/Windows.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>

using namespace win;

namespace {

// A timer that never comes due while the tests run: the in-memory display waits only for something.
constexpr UINT_PTR kIdleTimer = 1;
constexpr UINT kIdleTimerMs = 3600000;
// How many graces an agreeing program lingers after its loop ended, and a slow one takes to start.
constexpr DWORD kLingeringGraces = 5;
constexpr DWORD kStartingGraces = 5;
// How long a holding program holds the session's end after its first refusal.
constexpr UINT_PTR kReleaseTimer = 2;
constexpr UINT kHoldMs = 1000;

std::string gMarks;
// Room for the private folder that nothing lets go: it is made in place and never destroyed.
alignas(TPrivateFolder) unsigned char gHeldFolder[sizeof(TPrivateFolder)];
bool gAgrees = false;
bool gHolds = false;

void Mark(const char* Line) {
    if (FILE* F = std::fopen(gMarks.c_str(), "a")) {
        std::fprintf(F, "%s\n", Line);
        std::fclose(F);
    }
}

LRESULT SessionWindowProc(HWND H, UINT M, WPARAM W, LPARAM L) {
    if (M == WM_QUERYENDSESSION) {
        if (gAgrees) return TRUE;
        Mark("refused");
        if (gHolds) {
            gHolds = false;
            SetTimer(H, kReleaseTimer, kHoldMs, nullptr);
        }
        return FALSE;
    }
    if (M == WM_TIMER && W == kReleaseTimer) {
        KillTimer(H, kReleaseTimer);
        Mark("released");
        ReleaseSessionEnd();
        return 0;
    }
    if (M == WM_ENDSESSION && W) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(H, M, W, L);
}

} // namespace

int main(int argc, char** argv) {
    const std::string Mode = argc >= 3 ? argv[2] : "";
    if (argc < 3 || argc > 5 ||
        (Mode != "refuse" && Mode != "agree" && Mode != "slow" && Mode != "hold" && Mode != "stuck")) {
        std::fprintf(stderr, "usage: win_session_child MARKS refuse|agree|slow|hold|stuck [GRACE_MS "
                             "[HOLD_LIMIT_MS]]\n");
        return 2;
    }
    gMarks = argv[1];
    new (gHeldFolder) TPrivateFolder("session");
    gAgrees = Mode == "agree" || Mode == "slow";
    gHolds = Mode == "hold";
    if (gHolds) HoldSessionEnd();
    // A flush that never returns, with notes of its own said at the signals that come under it.
    std::unique_ptr<TFinishing> StuckNotes;
    std::unique_ptr<TSessionEndHold> Stuck;
    if (Mode == "stuck") {
        const int Log = ::open(gMarks.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (Log < 0 || ::dup2(Log, STDERR_FILENO) < 0) return 1;
        StuckNotes = std::make_unique<TFinishing>("heard\n", "kept\n");
        Stuck = std::make_unique<TSessionEndHold>();
    }
    const auto Number = [&](int At, DWORD Otherwise) {
        return argc > At ? static_cast<DWORD>(std::strtoul(argv[At], nullptr, 10)) : Otherwise;
    };
    const DWORD Grace = Number(3, kSessionEndGraceMs);
    EndSessionOnSignals(Grace, Number(4, kSessionHoldLimitMs));
    if (Mode == "slow") {
        Mark("starting");
        std::this_thread::sleep_for(std::chrono::milliseconds(kStartingGraces * Grace));
    }
    StartWindowSystem();
    WNDCLASS Class;
    Class.lpfnWndProc = SessionWindowProc;
    Class.lpszClassName = "SessionWindow";
    RegisterClass(&Class);
    HWND Window = CreateWindowEx(0, "SessionWindow", "Session", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                 nullptr, nullptr, 0, nullptr);
    if (!Window) return 1;
    SetTimer(Window, kIdleTimer, kIdleTimerMs, nullptr);
    Mark("ready");
    MSG Msg;
    while (GetMessage(&Msg, nullptr, 0, 0))
        DispatchMessage(&Msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(kLingeringGraces * Grace));
    StopWindowSystem();
    Mark("ended");
    return 0;
}
