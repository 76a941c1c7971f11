/*
 * Exercises the Windows-style mutex calls and MutexGuard across threads. The owner can take a
 * mutex again, so whether it is held shows only from another thread: short threads try it with no
 * waiting time and are joined before the result is read. Later cases cover a blocked waiter, two
 * handles to one named mutex, and handles that are closed or were never valid.
 */
#include "platform/core/Mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

using namespace win;

TEST(Mutex, OwnerMayTakeItAgainAndMustReleaseEachTake) {
    HANDLE m = CreateMutex(nullptr, false, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0) << "recursive for the owner";

    DWORD other = 0;
    std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);

    // Two takes need two releases: this brings the count from 2 to 1, and other threads are still
    // shut out.
    EXPECT_TRUE(ReleaseMutex(m));
    std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT) << "still held once";

    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m)) << "no take left to release";
    bool otherReleased = false;
    std::thread([&] {
        other = WaitForSingleObject(m, 0);
        otherReleased = ReleaseMutex(m);
    }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    EXPECT_TRUE(otherReleased);
    EXPECT_TRUE(CloseHandle(m));
}

TEST(Mutex, OnlyTheOwnerReleases) {
    HANDLE m = CreateMutex(nullptr, true, nullptr);
    bool released = true;
    std::thread([&] { released = ReleaseMutex(m); }).join();
    EXPECT_FALSE(released);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
}

TEST(Mutex, WaiterGetsItWhenTheGuardEnds) {
    HANDLE m = CreateMutex();
    std::atomic<bool> waiting{false};
    DWORD result = 0;
    // The optional lets the guard end at a chosen point, through reset, while the waiter is
    // running.
    std::optional<MutexGuard> guard(std::in_place, m);
    ASSERT_TRUE(guard->Owned());
    std::thread waiter([&] {
        waiting = true;
        result = WaitForSingleObject(m, INFINITE);
        ReleaseMutex(m);
    });
    // The flag is set just before the wait call, so the guard may end before the waiter blocks;
    // the expected result is the same either way.
    while (!waiting)
        std::this_thread::yield();
    guard.reset();
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(m);
}

TEST(Mutex, NamedMutexesShareOneObject) {
    HANDLE a = CreateMutex(nullptr, true, "vantlor-core-test");
    HANDLE b = CreateMutex(nullptr, false, "vantlor-core-test");
    ASSERT_NE(a, b);
    DWORD other = 0;
    // The mutex was created already owned through a, so a timeout through b shows that both
    // handles lead to it.
    std::thread([&] { other = WaitForSingleObject(b, 0); }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(b)) << "either handle releases the shared mutex";
    CloseHandle(a);
    CloseHandle(b);
}

TEST(Handles, StaleAndForeignValuesAreRejected) {
    HANDLE m = CreateMutex();
    EXPECT_TRUE(CloseHandle(m));
    EXPECT_FALSE(CloseHandle(m)) << "closing twice";
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_FAILED);
    EXPECT_FALSE(ReleaseMutex(m));
    int local = 0;
    EXPECT_FALSE(CloseHandle(&local));
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, 0), WAIT_FAILED);
    MutexGuard guard(m);
    EXPECT_FALSE(guard.Owned());
}

} // namespace
