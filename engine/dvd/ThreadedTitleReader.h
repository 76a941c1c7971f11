#pragma once
// A title reader whose reads are made on a thread of their own. A drive retries a sector it cannot
// read for a second or more, and no call cuts such a read short; whoever reads through this reader
// waits for a read only as long as it is not told to stop (StopWhen, asked every kStopPollMs while it
// waits). A read walked away from goes on to its end on the reading thread, which owns everything the
// read touches: destroying the reader in the middle of it leaves that thread to end on its own, and
// it is joined later (at the next reader's end); when the process ends, one still in a read is let go.

#include "engine/dvd/DvdSource.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace dvd {

// How often a wait for a read asks whether it should stop.
constexpr int kStopPollMs = 20;

class ThreadedTitleReader final : public TitleReader {
public:
    explicit ThreadedTitleReader(std::unique_ptr<TitleReader> Inner);
    ~ThreadedTitleReader() override;
    ThreadedTitleReader(const ThreadedTitleReader&) = delete;
    ThreadedTitleReader& operator=(const ThreadedTitleReader&) = delete;

    // Once told to stop, these answer -1 (SeekTo false) at once, and so does every call after.
    int Read(std::uint8_t* Buffer, int Count) override;
    int ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) override;
    bool SeekTo(std::int64_t Block) override;
    std::int64_t TotalBlocks() const override;
    std::int64_t BlocksRead() const override { return FPosition; }
    const std::vector<std::int64_t>& ChapterStarts() const override;
    const TitleMap& Map() const override;
    TitleDamage* Damage() override;
    std::string GoneCause() const override;

    struct Shared;

private:
    // Hands one call to the reading thread and waits for its answer; -1 once told to stop.
    int Ask(int Kind, std::int64_t Block, std::uint8_t* Buffer, int Count);

    std::shared_ptr<Shared> FShared;
    // Owned here rather than in the shared state, which may die on the thread itself.
    std::thread FThread;
    std::int64_t FPosition = 0;
};

// What a thread that its owner may walk away from in the middle of a call (a read, a look at the disc's
// files) shares with that owner: the thread says here that it has left its loop.
struct ThreadEnding {
    std::mutex Lock;
    std::condition_variable Changed;
    bool Finished = false; // the thread has left its loop
};

// The owner walks away from Thread, which is in a call that may wait for a drive or a file system for
// long: it ends on its own, and is joined after that (by JoinEndedReadingThreads, at the next thread
// left so), or let go when the process ends (LetGoReadingThreads). State is the thread's own.
void LeaveThread(std::thread Thread, std::shared_ptr<ThreadEnding> State);

// Joins the threads left in a call (LeaveThread) whose call has ended; those still in one stay. For
// tests, which wait for every thread they made to be gone.
std::size_t JoinEndedReadingThreads();

// At the process's end: waits a little for the reads left behind to end, and lets go of the threads
// still in a read. Readers destroyed later still hand their threads over.
void LetGoReadingThreads();

} // namespace dvd
