/*
 * The tests take the steps a Windows program takes to shut the machine down: open the process
 * token, look up the shutdown privilege, enable it, then call ExitWindowsEx. A requester set by
 * the fixture counts the calls that get through and answers with FAccept, so a test can tell a
 * request that was blocked from one that was refused. The privilege outlasts a single token
 * handle, which is why the fixture turns it off before and after each test.
 */
#include "platform/sys/LastError.h"
#include "platform/sys/Shutdown.h"

#include <gtest/gtest.h>

namespace {

// Every test here replaces the power manager, so that nothing is ever shut down.
class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda keeps a pointer to this fixture, so TearDown must replace it before the
        // object is destroyed.
        sys::SetShutdownRequester([this] {
            ++FRequests;
            return FAccept;
        });
        SetPrivilege(false);
    }
    void TearDown() override {
        SetPrivilege(false);
        // Leaves a requester that refuses, so a later call in the same process still reaches no
        // power manager.
        sys::SetShutdownRequester([] { return false; });
    }

    // The shutdown dialog's routine: open the token, look the privilege up, enable it, and shut down
    // only when that reported no error.
    bool ShutdownRoutine(win::DWORD access = win::TOKEN_ADJUST_PRIVILEGES | win::TOKEN_QUERY,
                         const char* privilege = win::SE_SHUTDOWN_NAME) {
        win::HANDLE token = nullptr;
        if (!win::OpenProcessToken(win::GetCurrentProcess(), access, &token)) return false;
        win::TOKEN_PRIVILEGES tp;
        win::LookupPrivilegeValue(nullptr, privilege, &tp.Privileges[0].Luid);
        tp.PrivilegeCount = 1;
        tp.Privileges[0].Attributes = win::SE_PRIVILEGE_ENABLED;
        win::AdjustTokenPrivileges(token, 0, &tp, 0, nullptr, nullptr);
        // AdjustTokenPrivileges can return true without having enabled the privilege, so the last
        // error decides. It has to be read straight after that call, and an error keeps
        // ExitWindowsEx from being called at all.
        bool ok = win::GetLastError() == win::ERROR_SUCCESS && win::ExitWindowsEx(win::EWX_SHUTDOWN, 0);
        EXPECT_TRUE(win::CloseHandle(token));
        return ok;
    }

    // Returns void because the ASSERT macros need it. A failed one leaves only this function, and
    // the calling test goes on.
    static void SetPrivilege(bool Enabled) {
        win::HANDLE token = nullptr;
        ASSERT_TRUE(win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_ADJUST_PRIVILEGES, &token));
        win::TOKEN_PRIVILEGES tp;
        ASSERT_TRUE(win::LookupPrivilegeValue(nullptr, win::SE_SHUTDOWN_NAME, &tp.Privileges[0].Luid));
        tp.PrivilegeCount = 1;
        // Attributes of 0 turn the privilege off.
        tp.Privileges[0].Attributes = Enabled ? win::SE_PRIVILEGE_ENABLED : 0;
        ASSERT_TRUE(win::AdjustTokenPrivileges(token, 0, &tp, 0, nullptr, nullptr));
        win::CloseHandle(token);
    }

    int FRequests = 0;
    bool FAccept = true;
};

} // namespace

TEST_F(ShutdownTest, RoutineWithThePrivilegeRequestsOneShutdown) {
    EXPECT_TRUE(ShutdownRoutine());
    EXPECT_EQ(FRequests, 1);
}

TEST_F(ShutdownTest, WithoutThePrivilegeNothingIsRequested) {
    EXPECT_FALSE(win::ExitWindowsEx(win::EWX_SHUTDOWN, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_PRIVILEGE_NOT_HELD);
    EXPECT_EQ(FRequests, 0);
}

TEST_F(ShutdownTest, RoutineStopsWhenThePrivilegeCannotBeEnabled) {
    // A token opened without the right to adjust it, and a privilege name the system does not know.
    EXPECT_FALSE(ShutdownRoutine(win::TOKEN_QUERY));
    // This token may be adjusted, so the failure comes from the name alone.
    EXPECT_FALSE(ShutdownRoutine(win::TOKEN_ADJUST_PRIVILEGES | win::TOKEN_QUERY, "SeNoSuchPrivilege"));
    EXPECT_EQ(FRequests, 0);
}

TEST_F(ShutdownTest, TokenErrors) {
    win::HANDLE token = nullptr;
    EXPECT_FALSE(win::OpenProcessToken(nullptr, win::TOKEN_QUERY, &token));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);

    ASSERT_TRUE(win::OpenProcessToken(win::GetCurrentProcess(), win::TOKEN_QUERY, &token));
    win::TOKEN_PRIVILEGES tp;
    tp.PrivilegeCount = 1;
    // The token opened well with TOKEN_QUERY, but changing privileges needs
    // TOKEN_ADJUST_PRIVILEGES.
    EXPECT_FALSE(win::AdjustTokenPrivileges(token, 0, &tp, 0, nullptr, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_ACCESS_DENIED);
    EXPECT_TRUE(win::CloseHandle(token));
    // The same call on the closed handle now fails for the handle, not for the access right.
    EXPECT_FALSE(win::AdjustTokenPrivileges(token, 0, &tp, 0, nullptr, nullptr));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_HANDLE);

    win::LUID luid;
    EXPECT_FALSE(win::LookupPrivilegeValue(nullptr, "SeBackupPrivilege", &luid));
    EXPECT_EQ(win::GetLastError(), win::ERROR_NO_SUCH_PRIVILEGE);
}

TEST_F(ShutdownTest, RefusedRequestsAndOtherActionsFail) {
    // With the privilege on, the failures below cannot come from a lack of it.
    SetPrivilege(true);
    EXPECT_FALSE(win::ExitWindowsEx(win::EWX_REBOOT, 0));
    EXPECT_EQ(win::GetLastError(), win::ERROR_INVALID_PARAMETER);
    EXPECT_FALSE(win::ExitWindowsEx(win::EWX_LOGOFF, 0));
    // Reboot and log off are turned down before the requester is asked; power off below does reach
    // it, and fails because it answers false.
    EXPECT_EQ(FRequests, 0);
    FAccept = false;
    EXPECT_FALSE(win::ExitWindowsEx(win::EWX_POWEROFF, 0));
    EXPECT_EQ(FRequests, 1);
}

TEST_F(ShutdownTest, DisablingThePrivilegeAgainBlocksTheRequest) {
    SetPrivilege(true);
    SetPrivilege(false);
    EXPECT_FALSE(win::ExitWindowsEx(win::EWX_SHUTDOWN, 0));
    EXPECT_EQ(FRequests, 0);
}
