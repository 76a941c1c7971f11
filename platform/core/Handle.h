#pragma once
// Kernel-object handles. Every HANDLE this layer gives out points to a KernelObject that is registered
// while it lives, so CloseHandle and the wait functions can reject stale or foreign values safely
// instead of touching freed memory.
#include <cstdint>

namespace win {

using HANDLE = void*;
using DWORD = std::uint32_t;
using BOOL = int;

inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0x00000000u;
constexpr DWORD WAIT_ABANDONED = 0x00000080u;
constexpr DWORD WAIT_TIMEOUT = 0x00000102u;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

class KernelObject {
public:
    KernelObject();
    virtual ~KernelObject();
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;

    HANDLE Handle() { return this; }
    // Waits until the object is signalled for the calling thread; WAIT_OBJECT_0 or WAIT_TIMEOUT.
    virtual DWORD Wait(DWORD TimeoutMs) = 0;
};

// The live object behind a handle, or nullptr for a value that is not a live handle.
KernelObject* ObjectFromHandle(HANDLE H);

// Destroys the object; false for a value that is not a live handle.
bool CloseHandle(HANDLE H);

// WAIT_FAILED for a value that is not a live handle.
DWORD WaitForSingleObject(HANDLE H, DWORD TimeoutMs);

} // namespace win
