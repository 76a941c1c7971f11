#include "platform/core/OsVersion.h"

#include <gtest/gtest.h>

// Code for the other system family and for releases before 5.1 must see itself switched off.
TEST(OsVersionTest, ReportsTheNtFamilyAtFiveOne) {
    win::TOSVersionInfo info;
    info.dwPlatformId = -1;
    ASSERT_TRUE(win::GetVersionEx(info));
    EXPECT_EQ(info.dwPlatformId, win::VER_PLATFORM_WIN32_NT);
    EXPECT_EQ(info.dwMajorVersion, 5);
    EXPECT_EQ(info.dwMinorVersion, 1);
    EXPECT_GT(info.dwBuildNumber, 0);
    EXPECT_EQ(info.szCSDVersion, "");
    EXPECT_EQ(Win32Platform, info.dwPlatformId);
    EXPECT_EQ(Win32MajorVersion, info.dwMajorVersion);
    EXPECT_EQ(Win32MinorVersion, info.dwMinorVersion);
    EXPECT_EQ(Win32BuildNumber, info.dwBuildNumber);
}
