#pragma once
// SIGINT (Ctrl+C), SIGTERM (a logout, a service manager) and SIGHUP (the terminal closed) end a tool's
// run the way Stop ends the window's: the signal only notes itself (all a handler may safely do), and
// the engine's pump, which the run calls every few milliseconds on the tool's own thread, aborts the
// run. The tool then removes the file it was writing, keeps the ones it finished, and exits with 128 +
// the signal's number. A call the signal interrupts (a flush to a slow disk) goes on as if it had not
// come. A second signal ends the tool at once, as without this: the file being written is then left
// under its temporary name, never under the name asked for. A signal ignored when the tool starts
// (SIGINT for a command a script runs in the background, SIGHUP under nohup) stays ignored.
#include "engine/dvd/DVDEngine.h"
#include "platform/core/PrivateFolder.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <unistd.h>

namespace tool_signals {

inline std::atomic<int> Ending{0};       // the signal that ends the run, 0 while none came
inline std::atomic<bool> Aborted{false}; // the run was told to stop
inline DVDEngine* Engine = nullptr;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores to it");

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
inline bool Caught[std::size(kEndingSignals)] = {}; // set before any handler can run
// How the shell tells a process ended by a signal: 128 + its number.
constexpr int kSignalExitBase = 128;

// A second signal ends the tool at once, as the signal ends a program that never caught it; the
// private folders the engine reads through go first (PrivateFolder.h).
inline void EndAtOnce(int Signal) {
    RemovePrivateFoldersNow();
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    ::sigaction(Signal, &Default, nullptr);
    ::kill(::getpid(), Signal);
}

inline void OnEndingSignal(int Signal) {
    const int Error = errno; // the code the signal interrupted may be about to read it
    int None = 0;
    // Another signal came first (it may still be in its handler on another thread).
    if (!Ending.compare_exchange_strong(None, Signal)) {
        EndAtOnce(Signal);
        errno = Error;
        return;
    }
    struct sigaction Next {};
    Next.sa_handler = EndAtOnce;
    for (std::size_t I = 0; I < std::size(kEndingSignals); ++I)
        if (Caught[I]) ::sigaction(kEndingSignals[I], &Next, nullptr);
    errno = Error;
}

inline void AbortOnSignal() {
    if (Ending.load() == 0 || !Engine) return;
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
    sigemptyset(&Catch.sa_mask);
    for (const int Each : kEndingSignals)
        sigaddset(&Catch.sa_mask, Each);
    for (std::size_t I = 0; I < std::size(kEndingSignals); ++I) {
        struct sigaction Before {};
        Caught[I] = ::sigaction(kEndingSignals[I], nullptr, &Before) == 0 && Before.sa_handler != SIG_IGN;
    }
    for (std::size_t I = 0; I < std::size(kEndingSignals); ++I)
        if (Caught[I]) ::sigaction(kEndingSignals[I], &Catch, nullptr);
}

// The signal that ended the run (0: none), and its name.
inline int EndingSignal() {
    return Ending.load();
}
inline const char* SignalName(int Signal) {
    switch (Signal) {
    case SIGINT:
        return "SIGINT";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

// Whether the run under way was cut short, so that the file the engine closes now holds only part of
// its piece: the run was aborted at a signal, or it failed (a read error, a failed write).
inline bool RunCutShort() {
    return Aborted.load() || (Engine && *Engine->GetLastFailure() != '\0');
}

} // namespace tool_signals
