#include "engine/dvd/ThreadedTitleReader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace dvd {
namespace {

enum Kind { kRead, kReadAt, kSeek };

} // namespace

// Everything the reading thread touches: the reading thread and the reader share it, so that it
// lives until both are done with it.
struct ThreadedTitleReader::Shared : ThreadEnding {
    explicit Shared(std::unique_ptr<TitleReader> From) : Inner(std::move(From)) {}

    std::unique_ptr<TitleReader> Inner;
    bool Asked = false;    // a call waits for the thread
    bool Busy = false;     // the thread is in a call
    bool Answered = false; // the call's answer is in
    bool Ending = false;   // the reader is gone: the thread ends after the call it is in
    std::atomic<bool> Stopped{false};
    int Kind = kRead;
    std::int64_t Block = 0;
    int Count = 0;
    int Answer = 0;
    std::int64_t Position = 0;
    std::vector<std::uint8_t> Buffer;

    void Work() {
        std::unique_lock lock(Lock);
        for (;;) {
            Changed.wait(lock, [this] { return Asked || Ending; });
            if (!Asked) break;
            Asked = false;
            Busy = true;
            lock.unlock();
            int answer = -1;
            if (Kind == kSeek)
                answer = Inner->SeekTo(Block) ? 1 : 0;
            else if (Kind == kReadAt)
                answer = Inner->ReadAt(Block, Buffer.data(), Count);
            else
                answer = Inner->Read(Buffer.data(), Count);
            const std::int64_t position = Inner->BlocksRead();
            lock.lock();
            Busy = false;
            Answer = answer;
            Position = position;
            Answered = true;
            Changed.notify_all();
        }
        // The reader is gone: the disc's files are let go now rather than when the thread is joined.
        lock.unlock();
        Inner.reset();
        lock.lock();
        Finished = true;
        Changed.notify_all();
    }
};

namespace {

// How long the process's end waits for reads left behind to end before it lets them go.
constexpr int kExitWaitMs = 300;

// The threads walked away from in the middle of a call (the reading threads of readers destroyed in the
// middle of a read, a look at a source's files), until they end.
class LingeringThreads {
public:
    // The process ends: reads that are about to end (a run that ended in the middle of one) are waited
    // for a little, so that everything is let go as usual; a thread still in a read after that is let
    // go rather than waited for, as a drive may never answer. It owns everything it touches (its
    // state, and through it the disc), so it needs nothing that ends with the process's static objects.
    // A later call (readers let go after the first) waits no longer than the first.
    void LetGo() {
        std::lock_guard lock(FLock);
        if (!FExitBy) FExitBy = std::chrono::steady_clock::now() + std::chrono::milliseconds(kExitWaitMs);
        const auto until = *FExitBy;
        for (Lingering& l : FThreads) {
            std::unique_lock stateLock(l.State->Lock);
            const bool finished =
                l.State->Changed.wait_until(stateLock, until, [&l] { return l.State->Finished; });
            stateLock.unlock();
            if (finished)
                l.Thread.join();
            else
                l.Thread.detach();
        }
        FThreads.clear();
    }

    void Adopt(std::thread Thread, std::shared_ptr<ThreadEnding> State) {
        JoinEnded();
        std::lock_guard lock(FLock);
        FThreads.push_back({std::move(Thread), std::move(State)});
    }

    std::size_t JoinEnded() {
        std::vector<Lingering> ended;
        std::lock_guard lock(FLock);
        auto still = std::partition(FThreads.begin(), FThreads.end(), [](Lingering& l) {
            std::lock_guard stateLock(l.State->Lock);
            return !l.State->Finished;
        });
        for (auto it = still; it != FThreads.end(); ++it)
            it->Thread.join();
        FThreads.erase(still, FThreads.end());
        return FThreads.size();
    }

private:
    struct Lingering {
        std::thread Thread;
        std::shared_ptr<ThreadEnding> State;
    };
    std::mutex FLock;
    std::vector<Lingering> FThreads;
    std::optional<std::chrono::steady_clock::time_point> FExitBy;
};

// Lives as long as the process: readers are still destroyed while it ends (the engine closes its
// source at exit, whenever that was registered), after static objects made later than the engine
// are gone. Its threads are let go at exit, before the static objects made before it end.
LingeringThreads& Lingerers() {
    static LingeringThreads* threads = [] {
        auto* made = new LingeringThreads;
        std::atexit(LetGoReadingThreads);
        return made;
    }();
    return *threads;
}

} // namespace

ThreadedTitleReader::ThreadedTitleReader(std::unique_ptr<TitleReader> Inner)
    : FShared(std::make_shared<Shared>(std::move(Inner))) {
    FPosition = FShared->Inner->BlocksRead();
    // The search over damaged blocks stops between its reads once this reader is told to stop. The
    // state owns the inner reader, so the state outlives every question the inner reader asks.
    Shared* state = FShared.get();
    FShared->Inner->StopWhen([state] { return state->Stopped.load(); });
    FThread = std::thread([state = FShared] { state->Work(); });
}

ThreadedTitleReader::~ThreadedTitleReader() {
    bool busy;
    {
        std::lock_guard lock(FShared->Lock);
        FShared->Stopped = true;
        FShared->Ending = true;
        busy = FShared->Busy || FShared->Asked;
        FShared->Changed.notify_all();
    }
    // A thread between calls ends at once; one in a read is left to finish it.
    if (busy)
        LeaveThread(std::move(FThread), FShared);
    else
        FThread.join();
}

std::int64_t ThreadedTitleReader::TotalBlocks() const {
    return FShared->Inner->TotalBlocks();
}
const std::vector<std::int64_t>& ThreadedTitleReader::ChapterStarts() const {
    return FShared->Inner->ChapterStarts();
}
const TitleMap& ThreadedTitleReader::Map() const {
    return FShared->Inner->Map();
}
TitleDamage* ThreadedTitleReader::Damage() {
    return FShared->Inner->Damage();
}
std::string ThreadedTitleReader::GoneCause() const {
    return FShared->Inner->GoneCause();
}

int ThreadedTitleReader::Read(std::uint8_t* Buffer, int Count) {
    return Ask(kRead, 0, Buffer, Count);
}
int ThreadedTitleReader::ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) {
    return Ask(kReadAt, Block, Buffer, Count);
}
bool ThreadedTitleReader::SeekTo(std::int64_t Block) {
    return Ask(kSeek, Block, nullptr, 0) > 0;
}

int ThreadedTitleReader::Ask(int Kind, std::int64_t Block, std::uint8_t* Buffer, int Count) {
    Shared& s = *FShared;
    std::unique_lock lock(s.Lock);
    if (s.Stopped) return -1;
    s.Kind = Kind;
    s.Block = Block;
    s.Count = Count;
    if (Kind != kSeek && s.Buffer.size() < std::size_t(Count) * kBlockSize)
        s.Buffer.resize(std::size_t(Count) * kBlockSize);
    s.Answered = false;
    s.Asked = true;
    s.Changed.notify_all();
    while (!s.Changed.wait_for(lock, std::chrono::milliseconds(kStopPollMs), [&s] { return s.Answered; })) {
        // Who stops the reading may hold its own lock while it asks: this one is let go meanwhile.
        lock.unlock();
        const bool stop = StopAsked();
        lock.lock();
        if (stop && !s.Answered) {
            s.Stopped = true;
            return -1;
        }
    }
    if (Kind != kSeek) FPosition = s.Position;
    if (Kind == kSeek && s.Answer > 0) FPosition = s.Position;
    if (Kind != kSeek && s.Answer > 0)
        std::memcpy(Buffer, s.Buffer.data(), std::size_t(s.Answer) * kBlockSize);
    return s.Answer;
}

void LeaveThread(std::thread Thread, std::shared_ptr<ThreadEnding> State) {
    Lingerers().Adopt(std::move(Thread), std::move(State));
}

std::size_t JoinEndedReadingThreads() {
    return Lingerers().JoinEnded();
}

void LetGoReadingThreads() {
    Lingerers().LetGo();
}

} // namespace dvd
