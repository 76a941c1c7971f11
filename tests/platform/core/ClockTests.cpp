/*
 * Checks the clock that GetTickCount, GetTickCount64 and Sleep go through, with a virtual one in
 * place of the system's. The clock is built first and the guard that installs it second, so the
 * guard is gone before the clock it points to. Time then moves by hand, by sleeping or by a step
 * per read.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(VirtualClock, MovesOnlyWhenToldAndWrapsLikeTheTickCounter) {
    win::VirtualClock clock(0xFFFFFF00ull);
    win::ScopedClock use(clock);
    EXPECT_EQ(win::GetTickCount(), 0xFFFFFF00u);
    EXPECT_EQ(win::GetTickCount(), 0xFFFFFF00u) << "reading does not move time without a read step";
    // 0xFFFFFF00 + 0x100 is 2^32, so 5 is left in the low 32 bits.
    clock.Advance(0x100 + 5);
    EXPECT_EQ(win::GetTickCount(), 5u) << "the 32-bit count wraps";
    EXPECT_EQ(win::GetTickCount64(), 0x100000005ull);
    win::Sleep(250);
    EXPECT_EQ(clock.Peek(), 0x100000005ull + 250) << "Sleep advances a virtual clock instead of waiting";
}

TEST(VirtualClock, ReadStepLetsBusyWaitsFinish) {
    win::VirtualClock clock;
    clock.SetReadStep(10);
    win::ScopedClock use(clock);
    std::uint32_t start = win::GetTickCount();
    int polls = 0;
    // The read for start takes a step too; the loop then sees 10, 20 up to 90, nine polls, and
    // stops at 100.
    while (win::GetTickCount() - start < 100)
        ++polls;
    EXPECT_EQ(polls, 9);
}

TEST(VirtualClock, HookSeesEveryMoveButNeverNests) {
    win::VirtualClock clock(1000);
    std::vector<std::uint64_t> seen;
    clock.SetOnAdvance([&](std::uint64_t now) {
        seen.push_back(now);
        // The inner move to 1057 counts but calls no hook, so the sleep of 3 reports 1060.
        if (now == 1050) clock.Advance(7); // e.g. a timer handler that sleeps
    });
    clock.Advance(50);
    clock.Sleep(3);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1050, 1060}));
    EXPECT_EQ(clock.Peek(), 1060u);
}

TEST(ClockSelection, ScopedClockRestoresThePreviousOne) {
    win::VirtualClock outer(5), inner(9);
    {
        win::ScopedClock a(outer);
        {
            win::ScopedClock b(inner);
            EXPECT_EQ(win::GetTickCount(), 9u);
        }
        EXPECT_EQ(win::GetTickCount(), 5u);
    }
    EXPECT_EQ(&win::CurrentClock() == &outer || &win::CurrentClock() == &inner, false);
    std::uint64_t a = win::GetTickCount64();
    std::uint64_t b = win::GetTickCount64();
    EXPECT_LE(a, b) << "the system clock never goes backwards";
}

} // namespace
