/*
 * Counts the ending signals in atomics shared by the signal handler and the ordinary threads, next
 * to a count of the holds taken. FinishUnderHold takes a hold, does the work on a thread made with
 * those signals blocked, then waits and joins; meanwhile NoteEndingSignal reads the hold count to
 * choose its answer. Releasing the last hold runs the procedure set by WhenFinishingReleased.
 */
#include "platform/core/EndingSignals.h"

#include "platform/core/FinishingFile.h"
#include "platform/core/SignalNote.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <pthread.h>

namespace {

std::atomic<int> SignalsNoted{0};
std::atomic<int> FirstSignal{0};
std::atomic<long long> FirstSignalAtMs{0};
std::atomic<long long> HoldLimit{kFinishingHoldLimitMs};
std::atomic<int> HoldsTaken{0};
std::atomic<void (*)()> WhenReleased{nullptr};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<long long>::is_always_lock_free,
              "a signal handler uses them");

// The finishing thread takes no ending signal: it inherits the mask of the thread that makes it, which
// blocks them for that moment.
class TSignalsBlocked {
public:
    TSignalsBlocked() {
        const sigset_t Ending = EndingSignalsMask();
        ::pthread_sigmask(SIG_BLOCK, &Ending, &FBefore);
    }
    ~TSignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &FBefore, nullptr); }
    TSignalsBlocked(const TSignalsBlocked&) = delete;
    TSignalsBlocked& operator=(const TSignalsBlocked&) = delete;

private:
    sigset_t FBefore;
};

class THold {
public:
    THold() { HoldForFinishing(); }
    ~THold() { ReleaseFinishing(); }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
};

} // namespace

TSignalAnswer NoteEndingSignal(int Signal) noexcept {
    const int Count = SignalsNoted.fetch_add(1) + 1;
    const long long Now = MonotonicMs();
    int None = 0;
    // Succeeds only while FirstSignal is still 0, so later signals leave the first one's number
    // and time alone.
    if (FirstSignal.compare_exchange_strong(None, Signal)) FirstSignalAtMs = Now;
    if (HoldsTaken.load() == 0) return Count == 1 ? TSignalAnswer::First : TSignalAnswer::Again;
    // Signals from before the hold count too. With the limit at 10000 ms, a second signal 4000 ms
    // after the first is only heard, one at 10000 ms ends the program, and a third ends it at any
    // time.
    if (Count >= kSignalsPastAHold || (Count > 1 && Now - FirstSignalAtMs.load() >= HoldLimit.load())) {
        CutFinishing();
        WriteEndedBySignal(Signal);
        return TSignalAnswer::Ends;
    }
    WriteFinishingHeard();
    return TSignalAnswer::Heard;
}

int EndingSignalsNoted() noexcept {
    return SignalsNoted.load();
}

int FirstEndingSignal() noexcept {
    return FirstSignal.load();
}

void SetFinishingHoldLimit(long long Ms) noexcept {
    HoldLimit = Ms;
}

sigset_t EndingSignalsMask() noexcept {
    sigset_t Mask;
    sigemptyset(&Mask);
    for (const int Each : kEndingSignals)
        sigaddset(&Mask, Each);
    return Mask;
}

void HoldForFinishing() noexcept {
    // A signal under a hold was answered by its handler: only the first hold answers the ones before.
    if (HoldsTaken.fetch_add(1) == 0 && SignalsNoted.load() > 0) WriteFinishingHeard();
}

void ReleaseFinishing() noexcept {
    // fetch_sub returns the count before the subtraction: of two nested holds, the first release
    // gets 2 and leaves, the last gets 1.
    if (HoldsTaken.fetch_sub(1) != 1) return;
    if (void (*Released)() = WhenReleased.load()) Released();
}

bool FinishingHeld() noexcept {
    return HoldsTaken.load() > 0;
}

void WhenFinishingReleased(void (*Released)()) noexcept {
    WhenReleased = Released;
}

void FinishUnderHold(const std::function<void()>& Finish, const TFinishingWait& Wait,
                     const TFinishingThreadStart& Start) {
    // Declared first, so destroyed last: the hold outlasts the join and also covers the fallback
    // and a rethrown failure.
    const THold Hold;
    std::atomic<bool> Done{false};
    std::exception_ptr Failure;
    std::mutex Lock;
    std::condition_variable Ended;
    const std::function<void()> Run = [&] {
        try {
            Finish();
        } catch (...) {
            Failure = std::current_exception();
        }
        {
            // Without the lock, Done could be set between the waiter's test and its sleep, and the
            // notification would be lost.
            const std::lock_guard Guard(Lock);
            Done = true;
        }
        Ended.notify_all();
        if (Wait.Wake) Wait.Wake();
    };
    std::thread Finisher;
    try {
        // Lives only for the start: the calling thread's old mask is back before the wait, and
        // before Finish runs in the catch block.
        const TSignalsBlocked Blocked;
        Finisher = Start ? Start(Run) : std::thread(Run);
    } catch (...) {
        Finish();
        return;
    }
    if (Wait.Wait) {
        Wait.Wait(Done);
    } else {
        std::unique_lock Waiting(Lock);
        Ended.wait(Waiting, [&] { return Done.load(); });
    }
    // After the join no thread uses the locals that Run captured by reference, and Failure can be
    // read without the lock.
    Finisher.join();
    if (Failure) std::rethrow_exception(Failure);
}
