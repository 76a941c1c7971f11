/*
 * Routes time reads and waits through one atomic pointer to the current clock; while it is null, a
 * single steady_clock-based instance serves. VirtualClock changes its state under FLock and
 * releases it before RunHook, since a hook may call back into the clock and a thread cannot lock a
 * std::mutex twice. ScopedClock objects must end in reverse order of creation, as each puts back
 * the pointer it found.
 */
#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace win {

std::uint64_t SystemClock::NowMs() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::Sleep(std::uint32_t Ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
}

std::uint64_t VirtualClock::NowMs() {
    std::uint64_t result;
    bool moved;
    {
        // Reading and stepping under one lock gives each reader its own value: from 100 with a
        // step of 5, two reads return 100 and 105.
        std::lock_guard<std::mutex> guard(FLock);
        result = FNow;
        FNow += FReadStep;
        moved = FReadStep != 0;
    }
    if (moved) RunHook();
    return result;
}

void VirtualClock::Advance(std::uint64_t Ms) {
    {
        std::lock_guard<std::mutex> guard(FLock);
        FNow += Ms;
    }
    RunHook();
}

void VirtualClock::SetReadStep(std::uint32_t Ms) {
    std::lock_guard<std::mutex> guard(FLock);
    FReadStep = Ms;
}

void VirtualClock::SetOnAdvance(AdvanceHook Hook) {
    std::lock_guard<std::mutex> guard(FLock);
    FHook = std::move(Hook);
}

std::uint64_t VirtualClock::Peek() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FNow;
}

void VirtualClock::RunHook() {
    AdvanceHook hook;
    std::uint64_t now;
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (FInHook || !FHook) return;
        FInHook = true;
        // The hook runs from a copy, so it may replace itself through SetOnAdvance.
        hook = FHook;
        now = FNow;
    }
    // Clears FInHook even when the hook throws; left set, it would silence the hook for good.
    struct Reset {
        VirtualClock* clock;
        ~Reset() {
            std::lock_guard<std::mutex> guard(clock->FLock);
            clock->FInHook = false;
        }
    } reset{this};
    hook(now);
}

namespace {

SystemClock& TheSystemClock() {
    static SystemClock clock;
    return clock;
}

std::atomic<Clock*> current{nullptr};

} // namespace

void SetClock(Clock* NewClock) {
    current.store(NewClock);
}

Clock& CurrentClock() {
    Clock* c = current.load();
    return c ? *c : TheSystemClock();
}

std::uint32_t GetTickCount() {
    return static_cast<std::uint32_t>(CurrentClock().NowMs());
}
std::uint64_t GetTickCount64() {
    return CurrentClock().NowMs();
}
void Sleep(std::uint32_t Ms) {
    CurrentClock().Sleep(Ms);
}

ScopedClock::ScopedClock(Clock& C) : FPrevious(current.exchange(&C)) {}
ScopedClock::~ScopedClock() {
    current.store(FPrevious);
}

} // namespace win
