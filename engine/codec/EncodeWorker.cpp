/*
 * Passes frames from the caller to one thread, which gives them to FSend in the order they were
 * pushed. Push and Run share a queue under FLock, and Finish lets it drain, joins the thread and
 * reports a failed send.
 */
#include "engine/codec/EncodeWorker.h"

#include <utility>

namespace codec {

// Run may start before the constructor returns, so it can rely only on members declared before
// FThread.
EncodeWorker::EncodeWorker(SendFunction Send) : FSend(std::move(Send)), FThread([this] { Run(); }) {}

EncodeWorker::~EncodeWorker() {
    std::string ignored;
    Finish(ignored);
}

bool EncodeWorker::Push(int Stream, ffmpeg::FramePtr Frame, std::string& Error) {
    std::unique_lock lock(FLock);
    // A failure must end this wait too, since the thread has then stopped emptying the queue.
    FChanged.wait(lock, [this] { return FFailed || FQueue.size() < kQueueDepth; });
    if (FFailed) {
        Error = FError;
        return false;
    }
    FQueue.push_back({Stream, std::move(Frame)});
    FChanged.notify_all();
    return true;
}

bool EncodeWorker::Finish(std::string& Error) {
    {
        std::lock_guard lock(FLock);
        FStopping = true;
        FChanged.notify_all();
    }
    // Once joined, the thread no longer writes FFailed or FError, so both are read without the
    // lock. A repeated call skips the join and returns the same result.
    if (FThread.joinable()) FThread.join();
    if (FFailed) Error = FError;
    return !FFailed;
}

void EncodeWorker::Run() {
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] { return FStopping || !FQueue.empty(); });
        if (FQueue.empty()) return; // stopping, and everything is sent
        Item item = std::move(FQueue.front());
        FQueue.pop_front();
        FChanged.notify_all(); // room for the caller
        // Unlocked during the send, so Push can queue frames meanwhile.
        lock.unlock();
        std::string error;
        bool sent = FSend(item.Stream, item.Frame.get(), error);
        item.Frame.reset();
        lock.lock();
        if (!sent) {
            FFailed = true;
            FError = std::move(error);
            FQueue.clear(); // nothing more reaches a codec or the file
            FChanged.notify_all();
            return;
        }
    }
}

} // namespace codec
