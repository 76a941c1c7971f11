#pragma once
// The codecs and the muxer of an encoder on a thread of their own: the caller converts pictures and
// samples and queues them, the worker hands them to the codecs and writes the packets, so the
// caller's decoding and the codecs' work overlap. The worker takes the queue in order, so the codecs
// and the file see the same calls in the same order as they would without it, and the file comes
// out the same.
//
// A failure on the worker is kept: the queue takes nothing more, and the caller learns of it at its
// next Push or at Finish.

#include "engine/FFmpegPtr.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace codec {

class EncodeWorker {
public:
    // Hands Frame (null: the end of that stream) to the codec of Stream and writes what comes back;
    // false with Error set when that fails. Runs on the worker.
    using SendFunction = std::function<bool(int Stream, const AVFrame* Frame, std::string& Error)>;

    // Queued items the caller may run ahead by before it waits: a few pictures of the codec's own
    // delay are enough to keep both sides busy, and the memory stays small.
    static constexpr std::size_t kQueueDepth = 32;

    explicit EncodeWorker(SendFunction Send);
    ~EncodeWorker();
    EncodeWorker(const EncodeWorker&) = delete;
    EncodeWorker& operator=(const EncodeWorker&) = delete;

    // Queues Frame (null: the end of Stream), waiting while the queue is full. False with Error set
    // when the worker has failed (the frame is dropped).
    bool Push(int Stream, ffmpeg::FramePtr Frame, std::string& Error);
    // Waits until everything queued is sent and stops the worker. False with Error set when it failed.
    bool Finish(std::string& Error);

private:
    struct Item {
        int Stream;
        ffmpeg::FramePtr Frame;
    };
    void Run();

    SendFunction FSend;
    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<Item> FQueue;
    bool FStopping = false;
    bool FFailed = false;
    std::string FError;
    std::thread FThread;
};

} // namespace codec
