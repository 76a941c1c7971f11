// The end of the session. A program is asked to end by a signal (SIGTERM from a desktop's logout or
// kill, SIGINT from the terminal) or loses its display; either way its windows hear it as the
// end-of-session messages, WM_QUERYENDSESSION to every top-level window and then WM_ENDSESSION, sent
// from the message loop, so that the program closes the way it always closes.
#include "platform/win/Internal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace win::detail {

namespace {

// Set by a signal handler or on the GUI thread; taken by the loop. A lock-free atomic is safe to store
// from a signal handler.
std::atomic<bool> gSessionEnding{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// The pipe a signal handler writes a byte into: the only thing it may do besides noting the signal.
int gSignalPipe[2] = {-1, -1};

void NoteSignal(int) {
    const int saved = errno;
    gSessionEnding.store(true);
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(gSignalPipe[1], &byte, 1);
    errno = saved;
}

// Wakes the loop for every byte the handler wrote: posting is safe from any thread, a signal handler
// is not a thread that may post.
void WakeOnSignals() {
    char bytes[16];
    for (;;) {
        const ssize_t n = read(gSignalPipe[0], bytes, sizeof bytes);
        if (n > 0)
            PostMessage(nullptr, WM_NULL, 0, 0);
        else if (n == 0 || errno != EINTR)
            return;
    }
}

} // namespace

void NoteSessionEnd() {
    gSessionEnding.store(true);
}

void RunSessionEnd() {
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

void EndSessionOnSignals() {
    static const bool installed = [] {
        if (pipe2(detail::gSignalPipe, O_CLOEXEC) != 0) return false;
        // A signal that finds the pipe full is noted all the same.
        fcntl(detail::gSignalPipe[1], F_SETFL, O_NONBLOCK);
        std::thread(detail::WakeOnSignals).detach();
        struct sigaction action {};
        action.sa_handler = detail::NoteSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
        sigaction(SIGINT, &action, nullptr);
        return true;
    }();
    (void)installed;
}

} // namespace win
