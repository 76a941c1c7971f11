#pragma once
// The signals that ask the program to end: SIGINT (Ctrl+C), SIGTERM (a logout, a service manager) and
// SIGHUP (the terminal closed). The window and the tools count them here, by one rule, and answer them
// alike while a complete file is being finished (FinishingFile.h): the file is taken to the disk and
// given its name under a hold, on a thread of its own that takes none of these signals, so that a flush
// that never returns (a share gone away, a stick that stopped answering, a file system's daemon that
// stopped) leaves the program's own thread free to hear them. Under a hold a signal does not end the
// program: each says which file is being finished. The third one, or any that comes ten seconds or
// more after the first, ends it all the same: the file is kept where it is and the user is told where
// and by which signal the program ended. Without a hold each program answers the first signal its own
// way (the window closes, a tool stops its run), and a second one ends it at once.
#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

inline constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
// How many signals end the program under a hold, and how long after the first a later one does.
constexpr int kSignalsPastAHold = 3;
constexpr long long kFinishingHoldLimitMs = 10000;

enum class TSignalAnswer {
    First, // no hold, the first signal: the program answers it its own way
    Again, // no hold, a later one: the program ends at once
    Heard, // under a hold: the files being finished said so
    Ends,  // under a hold all the same: the files are kept where they are and say where, and the program
           // says it ends by the signal; the caller ends it now
};

// In a signal's handler: counts Signal and answers it by the rule above. Safe in a signal handler.
TSignalAnswer NoteEndingSignal(int Signal) noexcept;
// How many ending signals came, and the first one (0: none). Safe in a signal handler.
int EndingSignalsNoted() noexcept;
int FirstEndingSignal() noexcept;
// How long after the first signal a later one ends the program under a hold (tests shorten it).
void SetFinishingHoldLimit(long long Ms) noexcept;

// The signal mask a handler of the ending signals runs with: all of them, so that one thread answers
// one at a time.
sigset_t EndingSignalsMask() noexcept;

// Holds nest; any thread may take and release one. Where a signal came before, taking the first says
// which files are being finished (one that came under a hold was answered by its handler). Where the last one goes, Released (when given) runs on that thread: the
// window ends then, where a further signal came meanwhile.
void HoldForFinishing() noexcept;
void ReleaseFinishing() noexcept;
bool FinishingHeld() noexcept;
void WhenFinishingReleased(void (*Released)()) noexcept;

// Makes the thread that runs the finishing; a test's stand-in may fail as the system may.
using TFinishingThreadStart = std::function<std::thread(const std::function<void()>& Run)>;
// How the calling thread waits meanwhile: Wait returns once Done is set; Wake (when given) is called
// on the finishing thread once it is.
struct TFinishingWait {
    std::function<void(const std::atomic<bool>& Done)> Wait;
    std::function<void()> Wake;
};

// Runs Finish under a hold on a thread of its own that takes none of the ending signals, while the
// calling thread waits as Wait says (by default, for Finish alone), free to hear them. Where no thread
// can be made, whatever the cause, Finish runs on the calling thread: the complete file is never given
// up for it. What Finish throws is thrown again here.
void FinishUnderHold(const std::function<void()>& Finish, const TFinishingWait& Wait = {},
                     const TFinishingThreadStart& Start = {});
