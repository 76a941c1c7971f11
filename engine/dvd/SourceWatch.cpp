#include "engine/dvd/SourceWatch.h"

#include "engine/dvd/ThreadedTitleReader.h"

namespace dvd {

struct SourceWatch::State : ThreadEnding {
    State(std::function<int()> L, std::chrono::milliseconds P) : Lookup(std::move(L)), Period(P) {}

    const std::function<int()> Lookup;
    const std::chrono::milliseconds Period;
    bool Ending = false;  // the watch is gone: no look after the one in progress
    bool Looking = false; // a look is in progress
    int Error = 0;        // of the look that did not find the source

    void Work() {
        std::unique_lock lock(Lock);
        while (Error == 0 && !Changed.wait_for(lock, Period, [this] { return Ending; })) {
            Looking = true;
            lock.unlock();
            const int error = Lookup();
            lock.lock();
            Looking = false;
            Error = error;
        }
        Finished = true;
        Changed.notify_all();
    }
};

SourceWatch::SourceWatch(std::function<int()> Lookup, std::chrono::milliseconds Period)
    : FState(std::make_shared<State>(std::move(Lookup), Period)),
      FThread([state = FState] { state->Work(); }) {}

SourceWatch::~SourceWatch() {
    bool looking;
    {
        std::lock_guard lock(FState->Lock);
        FState->Ending = true;
        looking = FState->Looking;
        FState->Changed.notify_all();
    }
    if (looking)
        LeaveThread(std::move(FThread), FState);
    else
        FThread.join();
}

int SourceWatch::Gone() const {
    std::lock_guard lock(FState->Lock);
    return FState->Error;
}

} // namespace dvd
