/*
 * Gates a power-off request behind one process-wide flag. A caller opens a token with
 * TOKEN_ADJUST_PRIVILEGES, looks up the privilege's identifier and passes both to
 * AdjustTokenPrivileges, which sets the flag that ExitWindowsEx checks. The flag belongs to no
 * single token, so it stays set after the token is closed. An accepted request goes to the
 * installed requester, or to the power manager when there is none.
 */
#include "platform/sys/Shutdown.h"

#include "platform/sys/LastError.h"
#include "platform/sys/Spawn.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// The locally unique identifier the platform gives the shutdown privilege.
constexpr win::DWORD kShutdownPrivilegeId = 19;

win::HANDLE const kCurrentProcessPseudoHandle = reinterpret_cast<win::HANDLE>(static_cast<std::intptr_t>(-1));

std::atomic<bool> shutdownPrivilegeEnabled{false};

std::mutex requesterLock;
sys::ShutdownRequester requester;

// Holds just the access rights asked for at opening; AdjustTokenPrivileges checks them before it
// touches the shared flag.
class AccessToken : public win::KernelObject {
public:
    explicit AccessToken(win::DWORD Access) : access(Access) {}
    win::DWORD Wait(win::DWORD) override { return win::WAIT_FAILED; } // tokens are never signalled
    const win::DWORD access;
};

bool PowerManagerPowerOff() {
    // Zero means the command was started; its own exit status is not waited for.
    return sys::SpawnDetached({"systemctl", "poweroff"}) == 0;
}

} // namespace

namespace win {

HANDLE GetCurrentProcess() {
    return kCurrentProcessPseudoHandle;
}

BOOL OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, HANDLE* TokenHandle) {
    if (ProcessHandle != kCurrentProcessPseudoHandle || !TokenHandle) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    *TokenHandle = (new AccessToken(DesiredAccess))->Handle();
    SetLastError(ERROR_SUCCESS);
    return 1;
}

BOOL LookupPrivilegeValue(const char* SystemName, const char* Name, LUID* Luid) {
    if (!Name || !Luid || std::strcmp(Name, SE_SHUTDOWN_NAME) != 0) {
        SetLastError(ERROR_NO_SUCH_PRIVILEGE);
        return 0;
    }
    Luid->LowPart = kShutdownPrivilegeId;
    Luid->HighPart = 0;
    SetLastError(ERROR_SUCCESS);
    return 1;
}

BOOL AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, TOKEN_PRIVILEGES* NewState,
                           DWORD BufferLength, TOKEN_PRIVILEGES* PreviousState, DWORD* ReturnLength) {
    // The cast gives null for a handle to another kind of object, so such handles are refused too.
    auto* token = dynamic_cast<AccessToken*>(ObjectFromHandle(TokenHandle));
    if (!token) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!(token->access & TOKEN_ADJUST_PRIVILEGES)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    // This case comes before the NewState check because it needs no list.
    if (DisableAllPrivileges) {
        shutdownPrivilegeEnabled = false;
        SetLastError(ERROR_SUCCESS);
        return 1;
    }
    if (!NewState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Only one entry is declared in the record; callers that pass more use a larger buffer, as on the
    // platform.
    bool allAssigned = true;
    for (DWORD i = 0; i < NewState->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& entry = NewState->Privileges[i];
        if (entry.Luid.LowPart == kShutdownPrivilegeId && entry.Luid.HighPart == 0)
            shutdownPrivilegeEnabled = (entry.Attributes & SE_PRIVILEGE_ENABLED) != 0;
        else
            allAssigned = false;
    }
    // An unknown entry does not undo a known one: enabling shutdown plus one other privilege sets
    // the flag, returns 1 and leaves ERROR_NOT_ALL_ASSIGNED.
    SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return 1;
}

BOOL ExitWindowsEx(UINT Flags, DWORD Reason) {
    // Flags are compared whole, so the combination 0x01 | 0x08 = 0x09 is refused.
    if (Flags != EWX_SHUTDOWN && Flags != EWX_POWEROFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!shutdownPrivilegeEnabled) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return 0;
    }
    // Copied under the lock but called after its release, so a requester may itself call
    // SetShutdownRequester without deadlock.
    sys::ShutdownRequester request;
    {
        std::lock_guard<std::mutex> guard(requesterLock);
        request = requester;
    }
    bool accepted = request ? request() : PowerManagerPowerOff();
    SetLastError(accepted ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
    return accepted ? 1 : 0;
}

} // namespace win

namespace sys {

void SetShutdownRequester(ShutdownRequester Requester) {
    std::lock_guard<std::mutex> guard(requesterLock);
    requester = std::move(Requester);
}

} // namespace sys
