#pragma once
// A read that does not return until the test lets it, as a drive's read of a bad sector hangs for
// seconds: the reading thread hangs in it, and the test sees that it did.

#include <condition_variable>
#include <mutex>

namespace testdvd {

struct ReadGate {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Entered = false;  // a read hangs
    bool Released = false; // the test let it return

    void Hang() {
        std::unique_lock lock(Lock);
        Entered = true;
        Changed.notify_all();
        Changed.wait(lock, [this] { return Released; });
    }
    void Release() {
        std::lock_guard lock(Lock);
        Released = true;
        Changed.notify_all();
    }
    bool WasEntered() {
        std::lock_guard lock(Lock);
        return Entered;
    }
    bool WasReleased() {
        std::lock_guard lock(Lock);
        return Released;
    }
};

} // namespace testdvd
