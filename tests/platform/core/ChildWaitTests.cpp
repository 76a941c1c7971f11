// The tests' wait for a child process: one that runs now and then without getting where the test waits
// for it is given up on at the wait's cap, naming what was awaited, rather than waited for until the
// test runner's own time limit.
#include "tests/support/ChildProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto kCap = 2s;
constexpr auto kRunEach = 20ms;    // a processor tick or two each time it wakes
constexpr auto kSleepEach = 300ms; // far less than the wait's deadline for a child that has no time at all
constexpr auto kChildLife = 60s;   // the child ends by itself should the wait never give up

TEST(ChildWait, AChildThatRunsNowAndThenButNeverGetsThereIsGivenUpAtTheCap) {
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        const auto End = std::chrono::steady_clock::now() + kChildLife;
        while (std::chrono::steady_clock::now() < End) {
            const auto Woke = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - Woke < kRunEach) {
            }
            std::this_thread::sleep_for(kSleepEach);
        }
        ::_exit(0);
    }
    bool Arrived = true;
    EXPECT_NONFATAL_FAILURE(Arrived = testing_support::RunUntilChildGetsThereWithin(
                                kCap, Child, [] { return false; }, [] { std::this_thread::sleep_for(10ms); },
                                "the awaited state", std::source_location::current()),
                            "to get to the awaited state: it was not there 2000 ms after the wait began");
    EXPECT_FALSE(Arrived);
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
}

} // namespace
