#pragma once
// SIGINT (Ctrl+C), SIGTERM (a logout, a service manager) and SIGHUP (the terminal closed) end a tool's
// run the way Stop ends the window's: the signal only notes itself (all a handler may safely do), and
// the engine's pump, which the run calls every few milliseconds on the tool's own thread, aborts the
// run. The tool then removes the file it was writing, keeps the ones it finished, and exits with 128 +
// the signal's number. A call the signal interrupts (a flush to a slow disk) goes on as if it had not
// come. A second signal ends the tool at once, as without this: the file being written is then left
// under its temporary name, never under the name asked for. A signal ignored when the tool starts
// (SIGINT for a command a script runs in the background, SIGHUP under nohup) stays ignored.
// While a whole file is finished (its encoder's close writing its last bytes, then its complete name, its
// flush and its name) the signals are counted as the window counts them (EndingSignals.h): the finishing
// runs in a process of its own, each signal says at once which file is being finished, and the
// third, or any ten seconds or more after the first, ends the tool with 128 + its number, the result
// kept where it is, and says where (FinishingFile.h): under its complete temporary name, or under its
// name once it has taken it. A call that never returns does not keep the tool from hearing them, nor
// from ending.
#include "engine/dvd/DVDEngine.h"
#include "platform/core/EndingSignals.h"
#include "platform/core/SignalNote.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <unistd.h>

namespace tool_signals {

inline std::atomic<bool> Aborted{false}; // the run was told to stop
inline DVDEngine* Engine = nullptr;

inline bool Caught[std::size(kEndingSignals)] = {}; // set before any handler can run
// How the shell tells a process ended by a signal: 128 + its number.
constexpr int kSignalExitBase = 128;

inline void OnEndingSignal(int Signal) {
    const int Error = errno; // the code the signal interrupted may be about to read it
    switch (NoteEndingSignal(Signal)) {
    case TSignalAnswer::Ends:
        // Where the complete file being finished lies was told. Nothing more is done: a call on any
        // file system may hang now (what a killed process leaves, the next run sweeps).
        ::_exit(kSignalExitBase + Signal);
    case TSignalAnswer::First:
    case TSignalAnswer::Heard:
        break;
    case TSignalAnswer::Again: {
        // "End it now": as if the signal had not been caught, it ends the tool once the handler
        // returns; the private folders the engine reads through go with the next run (PrivateFolder.h).
        struct sigaction Default {};
        Default.sa_handler = SIG_DFL;
        ::sigaction(Signal, &Default, nullptr);
        ::raise(Signal);
        break;
    }
    }
    errno = Error;
}

inline void AbortOnSignal() {
    if (FirstEndingSignal() == 0 || !Engine) return;
    Aborted = true;
    Engine->Abort();
}

// Catches the ending signals for the run of Run.
inline void CatchEndingSignals(DVDEngine* Run) {
    Engine = Run;
    SetDVDEngineMessagePump(AbortOnSignal);
    struct sigaction Catch {};
    Catch.sa_handler = OnEndingSignal;
    // A write or a flush under way when the signal comes is not cut short by it: it would fail the
    // very file the tool is about to keep.
    Catch.sa_flags = SA_RESTART;
    Catch.sa_mask = EndingSignalsMask();
    for (std::size_t I = 0; I < std::size(kEndingSignals); ++I) {
        struct sigaction Before {};
        Caught[I] = ::sigaction(kEndingSignals[I], nullptr, &Before) == 0 && Before.sa_handler != SIG_IGN;
    }
    for (std::size_t I = 0; I < std::size(kEndingSignals); ++I)
        if (Caught[I]) ::sigaction(kEndingSignals[I], &Catch, nullptr);
}

// The signal that ended the run (0: none), and its name.
inline int EndingSignal() {
    return FirstEndingSignal();
}
inline const char* SignalName(int Signal) {
    return EndingSignalName(Signal);
}

// Whether the run under way was cut short, so that the file the engine closes now holds only part of
// its piece: the run was aborted at a signal, or it failed (a read error, a failed write).
inline bool RunCutShort() {
    return Aborted.load() || (Engine && *Engine->GetLastFailure() != '\0');
}

} // namespace tool_signals
