#pragma once
// Mutex objects with the platform's rules: the owning thread may take one again (each take needs a
// release), another thread waits, a wait can time out, and only the owner may release.
#include "platform/core/Handle.h"

#include <memory>

namespace win {

struct MutexState;

// One handle to a mutex; handles opened by name share the state.
class MutexObject : public KernelObject {
public:
    explicit MutexObject(std::shared_ptr<MutexState> State);
    ~MutexObject() override;
    DWORD Wait(DWORD TimeoutMs) override;
    // False when the calling thread does not own the mutex.
    bool Release();

private:
    std::shared_ptr<MutexState> FState;
};

// Security attributes are ignored; a non-null Name makes every CreateMutex with that name in this
// process share one object (each call returns its own handle).
HANDLE CreateMutex(void* SecurityAttributes = nullptr, bool InitialOwner = false, const char* Name = nullptr);
bool ReleaseMutex(HANDLE H);

// Holds a mutex handle for a scope (waits without limit).
class MutexGuard {
public:
    explicit MutexGuard(HANDLE H);
    ~MutexGuard();
    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;
    bool Owned() const { return FOwned; }

private:
    HANDLE FHandle;
    bool FOwned;
};

} // namespace win
