#pragma once
// A look, now and then, at whether the open source is still found where it was opened, made on a thread
// of its own while the source rests (a preview picture shown and nothing else done). A source that goes
// then (a file system whose daemon died, a share gone, a stick pulled) is let go as one that a read found
// gone, rather than held until the user does something: no file of it keeps its mount from going. A look
// reads no block (Source::PlaceLookup), and whoever asks what it found never waits for it: a look that
// waits on a file system that stopped answering without going (a daemon stopped, not killed) is walked
// away from and ends on its own.

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace dvd {

// How often the source is looked at: what a user waits, at most, before its mount can go.
constexpr std::chrono::milliseconds kSourceWatchPeriod{1000};

class SourceWatch {
public:
    // Starts the looks at what Lookup looks at (Source::PlaceLookup of the source watched), one each
    // Period; throws std::system_error where no thread can be had.
    explicit SourceWatch(std::function<int()> Lookup, std::chrono::milliseconds Period = kSourceWatchPeriod);
    // Never waits for a look in progress.
    ~SourceWatch();
    SourceWatch(const SourceWatch&) = delete;
    SourceWatch& operator=(const SourceWatch&) = delete;

    // 0 while the source was found at every look; else the system's error of the look that did not find
    // it. The looks end there.
    int Gone() const;
    // Whether the looks are made in this process: a process forked from the one that started them has
    // the watch but not its thread (nor, maybe, a lock that thread held); there the watch is only let go.
    bool Here() const;

    struct State;

private:
    int FProcess; // that started the looks
    std::shared_ptr<State> FState;
    std::thread FThread; // last: it starts once its state is made
};

} // namespace dvd
