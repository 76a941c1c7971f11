#pragma once
// The reading and decoding half of a video run on a thread of its own: it reads the title, splits
// out the picture and the chosen audio stream and decodes both, and hands the result over in
// batches, one for every read of the title. The run takes the batches on the thread that called
// Convert and makes every callback there, so decoding overlaps with the encoding the callbacks do.

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/VideoDecoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dvd {

// What one read of the title gave, and the streams' state after it.
struct DecodedBatch {
    PcmSamples Audio; // interleaved stereo, following the audio of the batch before
    // Set by the batch whose audio first carried a time stamp: where the audio starts, in title
    // seconds.
    bool AudioPlaced = false;
    double AudioStart = 0;
    std::vector<DecodedPicture> Pictures; // in display order, with their title times
    int SampleRate = 0;                   // of the audio, once known
    PictureInfo Picture;
    bool Final = false; // the title ended; the decoders' last pictures and samples are in it
};

// Why the producer stopped early, for the run's result and its log.
struct ProducerFailure {
    std::uint8_t Result = 0;
    std::string What;
    std::string Cause;
};

class VideoProducer {
public:
    enum class Take { Ready, Waiting, Failed };

    // The decoders are open; they belong to the producer until it is destroyed. No audio when
    // Audio is null.
    VideoProducer(std::unique_ptr<TitleReader> Reader, ProgramStreamDemuxer& Demuxer, AudioDecoder* Audio,
                  VideoDecoder& Video);
    ~VideoProducer();
    VideoProducer(const VideoProducer&) = delete;
    VideoProducer& operator=(const VideoProducer&) = delete;

    // The next batch, waiting at most WaitMs for it.
    Take Next(DecodedBatch& Out, int WaitMs);
    ProducerFailure Failure();

private:
    void Work();
    // Decodes one read; false when the producer must stop (failure recorded, or asked to stop).
    bool Decode(const std::uint8_t* Blocks, int Count, DecodedBatch& Batch);
    bool Push(DecodedBatch&& Batch);
    void Fail(std::uint8_t Result, const char* What, const char* Cause);
    // The run asked the producer to stop.
    bool Stopping();

    std::unique_ptr<TitleReader> FReader;
    ProgramStreamDemuxer& FDemuxer;
    AudioDecoder* FAudio;
    VideoDecoder& FVideo;
    bool FAudioPlaced = false; // the worker's

    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<DecodedBatch> FQueue;
    bool FStop = false;
    bool FFailed = false;
    ProducerFailure FFailure;
    std::thread FThread;
};

} // namespace dvd
