/*
 * Keeps a mutex-guarded set of the addresses of live kernel objects, filled by their constructor
 * and emptied by CloseHandle or the destructor, and looks handles up in it before using them as
 * objects.
 */
#include "platform/core/Handle.h"

#include <mutex>
#include <unordered_set>

namespace win {

namespace {

struct Registry {
    std::mutex lock;
    std::unordered_set<KernelObject*> live;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry; // outlives every static object that might close a handle
    return *registry;
}

} // namespace

KernelObject::KernelObject() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.live.insert(this);
}

KernelObject::~KernelObject() {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Finds nothing after CloseHandle, which has already removed the address; it matters for
    // objects destroyed any other way.
    r.live.erase(this);
}

KernelObject* ObjectFromHandle(HANDLE H) {
    Registry& r = TheRegistry();
    std::lock_guard<std::mutex> guard(r.lock);
    // H is only compared with stored addresses, not dereferenced, so null is simply not found.
    auto it = r.live.find(static_cast<KernelObject*>(H));
    return it == r.live.end() ? nullptr : *it;
}

bool CloseHandle(HANDLE H) {
    KernelObject* object;
    {
        Registry& r = TheRegistry();
        std::lock_guard<std::mutex> guard(r.lock);
        auto it = r.live.find(static_cast<KernelObject*>(H));
        if (it == r.live.end()) return false;
        object = *it;
        r.live.erase(it); // a second close of the same handle now fails instead of freeing twice
    }
    // Must follow the guard's release: ~KernelObject locks the same non-recursive mutex and would
    // deadlock inside the block.
    delete object;
    return true;
}

DWORD WaitForSingleObject(HANDLE H, DWORD TimeoutMs) {
    KernelObject* object = ObjectFromHandle(H);
    return object ? object->Wait(TimeoutMs) : WAIT_FAILED;
}

} // namespace win
