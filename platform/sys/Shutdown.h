#pragma once
// Shutting the computer down. As on the platform the program was written for, a process must first
// enable the shutdown privilege in its access token; ExitWindowsEx refuses until it has. The request
// itself goes to the system's power manager ("systemctl poweroff"), and tests put their own requester
// in its place so that nothing is ever really shut down.
#include "platform/core/Handle.h"

#include <functional>

namespace win {

using UINT = unsigned;

constexpr DWORD TOKEN_QUERY = 0x0008;
constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x0020;
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x00000002;
constexpr const char* SE_SHUTDOWN_NAME = "SeShutdownPrivilege";

constexpr UINT EWX_LOGOFF = 0x00;
constexpr UINT EWX_SHUTDOWN = 0x01;
constexpr UINT EWX_REBOOT = 0x02;
constexpr UINT EWX_POWEROFF = 0x08;

struct LUID {
    DWORD LowPart = 0;
    int HighPart = 0;
};

struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes = 0;
};

struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount = 0;
    LUID_AND_ATTRIBUTES Privileges[1];
};

// A pseudo handle that stands for the calling process.
HANDLE GetCurrentProcess();
// Opens the access token of the calling process (closed with CloseHandle).
BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, HANDLE* TokenHandle);
// Only SE_SHUTDOWN_NAME is known here; other names fail with ERROR_NO_SUCH_PRIVILEGE.
BOOL LookupPrivilegeValue(const char* SystemName, const char* Name, LUID* Luid);
// Enables or disables the listed privileges. Returns TRUE when the call was valid; the last error then
// tells whether every privilege was assigned (ERROR_SUCCESS) or not (ERROR_NOT_ALL_ASSIGNED).
BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, TOKEN_PRIVILEGES* NewState,
                           DWORD BufferLength, TOKEN_PRIVILEGES* PreviousState, DWORD* ReturnLength);
// EWX_SHUTDOWN or EWX_POWEROFF asks the system to power off; needs the shutdown privilege
// (ERROR_PRIVILEGE_NOT_HELD otherwise). Other actions fail with ERROR_INVALID_PARAMETER.
BOOL ExitWindowsEx(UINT Flags, DWORD Reason);

} // namespace win

namespace sys {

// Carries out an accepted shutdown request; true when the system took it.
using ShutdownRequester = std::function<bool()>;
// Replaces the requester; an empty one restores the power manager's.
void SetShutdownRequester(ShutdownRequester Requester);

} // namespace sys
