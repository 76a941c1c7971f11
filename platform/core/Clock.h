#pragma once
// The millisecond clock behind GetTickCount, Sleep and the window timers. It is replaceable so that a
// headless run can drive time by hand: a VirtualClock only moves when told to, or by a fixed step each
// time it is read (so that code polling GetTickCount in a loop still sees time pass).
#include <cstdint>
#include <functional>
#include <mutex>

namespace win {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary fixed start; never goes backwards.
    virtual std::uint64_t NowMs() = 0;
    virtual void Sleep(std::uint32_t Ms) = 0;
};

// The machine's monotonic clock; the default.
class SystemClock : public Clock {
public:
    std::uint64_t NowMs() override;
    void Sleep(std::uint32_t Ms) override;
};

// Time that moves only by Advance, by Sleep (which advances instead of waiting), and by the optional
// read step. Thread-safe. OnAdvance runs after every move, outside the clock's lock; a move made from
// inside OnAdvance updates the time but does not call OnAdvance again (no nesting).
class VirtualClock : public Clock {
public:
    using AdvanceHook = std::function<void(std::uint64_t NowMs)>;

    explicit VirtualClock(std::uint64_t StartMs = 0) : FNow(StartMs) {}

    // Returns the current time, then moves it on by the read step (0 = reads do not move time).
    std::uint64_t NowMs() override;
    void Sleep(std::uint32_t Ms) override { Advance(Ms); }

    void Advance(std::uint64_t Ms);
    void SetReadStep(std::uint32_t Ms);
    void SetOnAdvance(AdvanceHook Hook);
    // The current time without the read step.
    std::uint64_t Peek() const;

private:
    void RunHook();

    mutable std::mutex FLock;
    std::uint64_t FNow;
    std::uint32_t FReadStep = 0;
    AdvanceHook FHook;
    bool FInHook = false;
};

// Installs the clock every time function uses; nullptr puts the system clock back. The caller keeps
// ownership and must restore the previous clock before destroying its own.
void SetClock(Clock* NewClock);
Clock& CurrentClock();

// Milliseconds from the current clock, wrapping at 2^32 like the platform's counter.
std::uint32_t GetTickCount();
std::uint64_t GetTickCount64();
void Sleep(std::uint32_t Ms);

// Installs a clock for the lifetime of a scope (tests) and puts the previous one back.
class ScopedClock {
public:
    explicit ScopedClock(Clock& C);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* FPrevious;
};

} // namespace win
