#pragma once
// SIGINT (Ctrl+C) and SIGTERM end a tool's run the way Stop ends the window's: the signal only notes
// itself (all a handler may safely do), and the engine's pump, which the run calls every few
// milliseconds on the tool's own thread, aborts the run. The tool then removes the file it was writing
// and exits with 128 + the signal's number. A second signal ends the tool at once, as without this. A
// signal ignored when the tool starts (SIGINT for a command a script runs in the background) stays
// ignored.
#include "engine/dvd/DVDEngine.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <iterator>

namespace tool_signals {

inline std::atomic<int> Ending{0}; // the signal that ends the run, 0 while none came
inline DVDEngine* Engine = nullptr;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores to it");

constexpr int kEndingSignals[] = {SIGINT, SIGTERM};
inline bool Caught[std::size(kEndingSignals)] = {}; // set before any handler can run
// How the shell tells a process ended by a signal: 128 + its number.
constexpr int kSignalExitBase = 128;

inline void OnEndingSignal(int Signal) {
    const int Error = errno; // the code the signal interrupted may be about to read it
    int None = 0;
    Ending.compare_exchange_strong(None, Signal);
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    for (std::size_t I = 0; I < std::size(kEndingSignals); ++I)
        if (Caught[I]) ::sigaction(kEndingSignals[I], &Default, nullptr);
    errno = Error;
}

inline void AbortOnSignal() {
    if (Ending.load() != 0 && Engine) Engine->Abort();
}

// Catches the ending signals for the run of Run.
inline void CatchEndingSignals(DVDEngine* Run) {
    Engine = Run;
    SetDVDEngineMessagePump(AbortOnSignal);
    struct sigaction Catch {};
    Catch.sa_handler = OnEndingSignal;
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
    return Signal == SIGINT ? "SIGINT" : Signal == SIGTERM ? "SIGTERM" : "a signal";
}

} // namespace tool_signals
