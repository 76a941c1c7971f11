// The end of the session. A program is asked to end by a signal (SIGTERM from a desktop's logout or
// kill, SIGINT from the terminal) or loses its display; either way its windows hear it as the
// end-of-session messages, WM_QUERYENDSESSION to every top-level window and then WM_ENDSESSION, sent
// from the message loop, so that the program closes the way it always closes. A signal still ends the
// program when that cannot happen: a second one, or the first once its grace has run out without the
// loop ending (a loop stuck in a handler, a window refusing to close), ends it as the signal ends a
// program that never caught it. A program still starting is not stuck: the grace of a signal that
// comes before its loop first takes messages runs from that moment, so that a slow start (a busy
// machine, a slow disk) still closes the way it always closes. While a complete file is finished under a
// hold, the signals are counted and answered as the tools count and answer them (EndingSignals.h).
#include "platform/core/EndingSignals.h"
#include "platform/core/SignalNote.h"
#include "platform/win/Internal.h"
#include "platform/win/WindowSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <poll.h>
#include <unistd.h>

namespace win::detail {

namespace {

// Set by a signal handler or on the GUI thread; taken by the loop. Lock-free atomics are safe to use
// from a signal handler.
std::atomic<bool> gSessionEnding{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Set once the program has begun to end its loop: from then on the first signal has done its work.
std::atomic<bool> gLoopEnding{false};
// Set the first time a loop takes every message: from then on a signal can be heard, and its grace runs.
std::atomic<bool> gLoopTurned{false};
// The pipe a signal handler writes a byte into: the only thing it may do besides noting the signal.
int gSignalPipe[2] = {-1, -1};

// Wakes the watcher of the signals, as a signal's handler does.
void WakeSignalWatcher() {
    if (gSignalPipe[1] < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
}

// Gives the signal its default action back and sends it again, so that the process ends as the
// signal ends a program that never caught it. Safe in a signal handler, and touches no file system,
// which may have stopped answering: the private folders the program leaves go with the next run's
// sweep (PrivateFolder.h).
void EndBySignal(int sig) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(sig, &fallback, nullptr);
    kill(getpid(), sig);
}

void NoteSignal(int sig) {
    const int saved = errno;
    // Under a hold the process ends when the hold goes, unless the user insists or the hold has lasted
    // too long (EndingSignals.h); without one, a second signal ends it: the first was not enough (a
    // window refused, or the loop does not come round).
    const TSignalAnswer answer = NoteEndingSignal(sig);
    if (answer == TSignalAnswer::Ends || answer == TSignalAnswer::Again) EndBySignal(sig);
    gSessionEnding.store(true);
    WakeSignalWatcher();
    errno = saved;
}

// The last hold went: a further signal came under it, and the finished file has its name now.
void FinishingReleased() {
    if (EndingSignalsNoted() > 1) EndBySignal(FirstEndingSignal());
    WakeSignalWatcher();
}

// Wakes the loop for every byte the handler wrote (posting is safe from any thread, a signal handler
// is not a thread that may post), and ends the program when the loop has not begun to end within the
// grace after the first signal.
void WatchSignals(std::chrono::milliseconds grace) {
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline;
    char bytes[16];
    for (;;) {
        int timeoutMs = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
            timeoutMs = static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
        }
        pollfd pipeEnd{gSignalPipe[0], POLLIN, 0};
        const int ready = poll(&pipeEnd, 1, timeoutMs);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (ready == 0) {
            // Under a hold the grace begins anew once it goes (its release wakes this watcher).
            if (!gLoopEnding.load() && !FinishingHeld()) EndBySignal(FirstEndingSignal());
            deadline.reset();
            continue;
        }
        const ssize_t n = read(gSignalPipe[0], bytes, sizeof bytes);
        if (n > 0) {
            PostMessage(nullptr, WM_NULL, 0, 0);
            if (!deadline && !gLoopEnding.load() && gLoopTurned.load() && EndingSignalsNoted() > 0 &&
                !FinishingHeld())
                deadline = Clock::now() + grace;
        } else if (n == 0 || errno != EINTR) {
            return;
        }
    }
}

} // namespace

void NoteSessionEnd() {
    gSessionEnding.store(true);
}

void NoteLoopEnding() {
    gLoopEnding.store(true);
}

void RunSessionEnd() {
    // The first turn wakes the watcher for a signal that came while the program was starting.
    if (!gLoopTurned.load(std::memory_order_relaxed) && !gLoopTurned.exchange(true) &&
        EndingSignalsNoted() > 0)
        WakeSignalWatcher();
    if (!gSessionEnding.exchange(false)) return;
    State& s = S();
    std::vector<HWND> all;
    for (HWND h : s.Tree.TopLevels)
        if (Window* w = Get(h); w && !w->MessageOnly) all.push_back(h);
    if (all.empty()) {
        // Noted while the program is still starting: the first windows hear of it.
        gSessionEnding.store(true);
        return;
    }
    // Every window is asked; one that refuses keeps the session (and the program) going.
    bool agreed = true;
    for (HWND h : all)
        if (Get(h) && !SendTo(h, WM_QUERYENDSESSION, 0, 0)) agreed = false;
    for (HWND h : all)
        if (Get(h)) SendTo(h, WM_ENDSESSION, agreed ? TRUE : FALSE, 0);
}

} // namespace win::detail

namespace win {

void EndSessionOnSignals(DWORD graceMs, DWORD holdLimitMs) {
    static const bool installed = [graceMs, holdLimitMs] {
        SetFinishingHoldLimit(holdLimitMs);
        WhenFinishingReleased(detail::FinishingReleased);
        if (pipe2(detail::gSignalPipe, O_CLOEXEC) != 0) return false;
        // A signal that finds the pipe full is noted all the same.
        fcntl(detail::gSignalPipe[1], F_SETFL, O_NONBLOCK);
        std::thread(detail::WatchSignals, std::chrono::milliseconds(graceMs)).detach();
        struct sigaction action {};
        action.sa_handler = detail::NoteSignal;
        action.sa_mask = EndingSignalsMask();
        action.sa_flags = SA_RESTART;
        for (const int each : kEndingSignals)
            sigaction(each, &action, nullptr);
        return true;
    }();
    (void)installed;
}

void HoldSessionEnd() {
    HoldForFinishing();
}

void ReleaseSessionEnd() {
    ReleaseFinishing();
}

TSessionEndHold::TSessionEndHold() {
    HoldSessionEnd();
}

TSessionEndHold::~TSessionEndHold() {
    ReleaseSessionEnd();
}

} // namespace win
