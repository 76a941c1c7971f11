// Waiting for a state instead of a time: a test runs its loop round by round until what it checks
// holds, under a deadline far beyond what the wait takes on a machine busy with other builds and
// tests, so that only a state that never comes fails it.
#pragma once

#include <chrono>
#include <thread>

namespace testing_support {

// Reaching it means the state never came: no loaded machine takes this long for one step.
inline constexpr std::chrono::seconds kStateDeadline{30};

class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds Span = kStateDeadline)
        : FEnd(std::chrono::steady_clock::now() + Span) {}
    bool Passed() const { return std::chrono::steady_clock::now() >= FEnd; }

private:
    std::chrono::steady_clock::time_point FEnd;
};

// Runs Round until Done holds; false when the deadline passed first.
template <class TDone, class TRound>
bool RunUntil(TDone&& Done, TRound&& Round, std::chrono::milliseconds Span = kStateDeadline) {
    const Deadline Limit(Span);
    while (!Done()) {
        if (Limit.Passed()) return Done();
        Round();
        // Other processes (the X server above all) make the state come: give them the processor.
        std::this_thread::yield();
    }
    return true;
}

} // namespace testing_support
