#include "platform/sys/Com.h"

#include <gtest/gtest.h>

// Nested start-ups answer "already" and each one needs its own shut-down; surplus shut-downs are
// ignored rather than driving the count below zero.
TEST(ComTest, StartUpsAndShutDownsBalance) {
    const int base = sys::ComInitCount();
    EXPECT_EQ(win::CoInitialize(nullptr), base == 0 ? win::S_OK : win::S_FALSE);
    EXPECT_EQ(win::CoInitialize(nullptr), win::S_FALSE);
    EXPECT_EQ(sys::ComInitCount(), base + 2);
    win::CoUninitialize();
    win::CoUninitialize();
    EXPECT_EQ(sys::ComInitCount(), base);
    if (base != 0) return;
    win::CoUninitialize();
    EXPECT_EQ(sys::ComInitCount(), 0);
    EXPECT_EQ(win::CoInitialize(nullptr), win::S_OK);
    win::CoUninitialize();
}
