/*
 * Builds a re-entrant mutex with an owner from a standard mutex, a condition variable and a count
 * of takes. The standard mutex is held only while owner and count are examined or changed; between
 * Wait and Release it is the non-zero count that keeps other threads out. Handles opened under one
 * name reach the same MutexState.
 */
#include "platform/core/Mutex.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace win {

// A count of zero goes with the default thread id as owner; both change under lock.
struct MutexState {
    std::mutex lock;
    std::condition_variable freed;
    std::thread::id owner;
    unsigned count = 0;
};

MutexObject::MutexObject(std::shared_ptr<MutexState> State) : FState(std::move(State)) {}

MutexObject::~MutexObject() = default;

DWORD MutexObject::Wait(DWORD TimeoutMs) {
    MutexState& s = *FState;
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(s.lock);
    auto available = [&] { return s.count == 0 || s.owner == self; };
    if (TimeoutMs == INFINITE) {
        s.freed.wait(guard, available);
    } else if (!s.freed.wait_for(guard, std::chrono::milliseconds(TimeoutMs), available)) {
        return WAIT_TIMEOUT;
    }
    s.owner = self;
    ++s.count;
    return WAIT_OBJECT_0;
}

bool MutexObject::Release() {
    MutexState& s = *FState;
    std::unique_lock<std::mutex> guard(s.lock);
    if (s.count == 0 || s.owner != std::this_thread::get_id()) return false;
    if (--s.count == 0) {
        s.owner = std::thread::id();
        guard.unlock();
        // All waiters wake, but each tests the count again under the lock, so one takes the mutex
        // and the rest go on waiting.
        s.freed.notify_all();
    }
    return true;
}

namespace {

std::shared_ptr<MutexState> NamedState(const char* Name) {
    static std::mutex lock;
    static std::map<std::string, std::weak_ptr<MutexState>> named;
    std::lock_guard<std::mutex> guard(lock);
    // The map holds weak pointers, so it keeps no mutex alive: after the last handle's state is
    // gone, lock() yields null and the name gets a fresh state.
    std::weak_ptr<MutexState>& slot = named[Name];
    std::shared_ptr<MutexState> state = slot.lock();
    if (!state) {
        state = std::make_shared<MutexState>();
        slot = state;
    }
    return state;
}

} // namespace

HANDLE CreateMutex(void* SecurityAttributes, bool InitialOwner, const char* Name) {
    std::shared_ptr<MutexState> state = Name ? NamedState(Name) : std::make_shared<MutexState>();
    auto* object = new MutexObject(std::move(state));
    if (InitialOwner) object->Wait(0); // a named mutex held elsewhere is opened without ownership
    return object->Handle();
}

bool ReleaseMutex(HANDLE H) {
    auto* object = dynamic_cast<MutexObject*>(ObjectFromHandle(H));
    return object && object->Release();
}

MutexGuard::MutexGuard(HANDLE H) : FHandle(H), FOwned(WaitForSingleObject(H, INFINITE) == WAIT_OBJECT_0) {}

MutexGuard::~MutexGuard() {
    if (FOwned) ReleaseMutex(FHandle);
}

} // namespace win
