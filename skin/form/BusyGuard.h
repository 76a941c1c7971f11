#pragma once
// The guard an owner's handlers run under (a form's frame objects, a menu's windows). What the owner
// lets go of while a handler runs (the handler's own object perhaps) is taken away at once but
// destroyed only when the outermost handler has returned. The state lives apart from the owner, so a
// handler that frees the owner itself leaves the guards on the stack something sound to count down,
// and lets them see that the owner is gone before touching it again.

#include <memory>
#include <vector>

template <class T> class TspBusyState {
public:
    bool Busy() const { return FCount > 0; }
    bool OwnerAlive() const { return FOwnerAlive; }
    int ReleasedCount() const { return static_cast<int>(FReleased.size()); }
    // Destroys P now, or keeps it until the outermost handler returns when one is running.
    void Release(std::unique_ptr<T> P) {
        if (P && Busy()) FReleased.push_back(std::move(P));
    }
    void Release(T* P) { Release(std::unique_ptr<T>(P)); }
    // Called by the owner's destructor.
    void OwnerGone() { FOwnerAlive = false; }

private:
    template <class> friend class TspBusy;
    void FreeReleased() {
        std::vector<std::unique_ptr<T>> Doomed;
        Doomed.swap(FReleased); // destroyed here, after the list is whole again
    }

    int FCount = 0;
    bool FOwnerAlive = true;
    std::vector<std::unique_ptr<T>> FReleased;
};

template <class T> class TspBusy {
public:
    // S may be null: the guard then keeps nothing.
    explicit TspBusy(std::shared_ptr<TspBusyState<T>> S) : FState(std::move(S)) {
        if (FState) ++FState->FCount;
    }
    ~TspBusy() {
        if (FState && --FState->FCount == 0) FState->FreeReleased();
    }
    TspBusy(const TspBusy&) = delete;
    TspBusy& operator=(const TspBusy&) = delete;
    // False once the owner has been freed under the handler: nothing of it may be touched any more.
    bool OwnerAlive() const { return !FState || FState->OwnerAlive(); }

private:
    std::shared_ptr<TspBusyState<T>> FState;
};
