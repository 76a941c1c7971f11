#include "engine/dvd/SourceWatch.h"

#include "engine/dvd/ThreadedTitleReader.h"

#include <unistd.h>

#include <utility>
#include <vector>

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
    : FProcess(::getpid()), FState(std::make_shared<State>(std::move(Lookup), Period)),
      FThread([state = FState] { state->Work(); }) {}

SourceWatch::~SourceWatch() {
    if (!Here()) {
        // No thread of this process to end or join: what the parent's thread held is kept as it is,
        // for as long as this process lives.
        static auto* orphans = new std::vector<std::pair<std::shared_ptr<State>, std::thread>>;
        orphans->emplace_back(std::move(FState), std::move(FThread));
        return;
    }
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

bool SourceWatch::Here() const {
    return ::getpid() == FProcess;
}

int SourceWatch::Gone() const {
    std::lock_guard lock(FState->Lock);
    return FState->Error;
}

} // namespace dvd
