#pragma once
// The reading and decoding half of a video run on a thread of its own: it reads the title, splits
// out the picture and the chosen audio stream and decodes both, and hands the result over in
// batches, one for every read of the title. The run takes the batches on the thread that called
// Convert and makes every callback there, so decoding overlaps with the encoding the callbacks do.

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/SubPicture.h"
#include "engine/dvd/TitleTimeline.h"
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
    bool Final = false;       // the title ended; the decoders' last pictures and samples are in it
    bool EndUnread = false;   // with Final: the title's end could not be read
    bool AfterUnread = false; // data could not be read since reading started
    // The sub-pictures of the chosen stream the batch's reads completed, and the latest picture stamp
    // read so far (title ticks; kNoPts before the first), which the stream's clock has almost reached.
    std::vector<SubPicture> SubPictures;
    std::int64_t ReadTo = kNoPts;
};

// Where a producer reads from, and the sub-picture stream it decodes along.
struct ProducerStart {
    int Angle = 0;
    double Duration = 0; // of the title
    // Reading starts where the title's moment Seconds can be decoded from, Lead seconds earlier; at
    // the title's start for 0.
    double Seconds = 0;
    double Lead = 0;
    // The chosen sub-picture stream and its decoder (null: none). Sub-pictures stay on screen for
    // seconds: with a decoder, the stream is read LookBack seconds before the moment first, so that
    // one shown when the moment comes is known too.
    StreamId SubPictureStream = 0;
    SubPictureDecoder* SubPictures = nullptr;
    double LookBack = 0;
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
    // Audio is null. The demuxer is set on the producer's own timeline of the title.
    VideoProducer(std::unique_ptr<TitleReader> Reader, const ProducerStart& Start,
                  ProgramStreamDemuxer& Demuxer, AudioDecoder* Audio, VideoDecoder& Video);
    ~VideoProducer();
    VideoProducer(const VideoProducer&) = delete;
    VideoProducer& operator=(const VideoProducer&) = delete;

    // The next batch, waiting at most WaitMs for it.
    Take Next(DecodedBatch& Out, int WaitMs);
    ProducerFailure Failure();
    // The block reading started at: 0 until the producer has sought its moment, which it does before
    // it hands over anything.
    std::int64_t StartBlock();

private:
    void Work();
    // Decodes one read; false when the producer must stop (failure recorded, or asked to stop).
    bool Decode(const std::uint8_t* Blocks, int Count, DecodedBatch& Batch);
    // Reads the sub-picture stream of the look-back, up to where the moment's reading starts; false
    // when told to stop.
    bool LookBack();
    void DecodeSubPictures(DecodedBatch& Batch);
    bool Push(DecodedBatch&& Batch);
    void Fail(std::uint8_t Result, const char* What, const char* Cause);
    // The run asked the producer to stop.
    bool Stopping();

    std::unique_ptr<TitleReader> FReader;
    TitleTimeline FTimeline; // of FReader: declared after it, so it goes first
    ProducerStart FStart;
    ProgramStreamDemuxer& FDemuxer;
    AudioDecoder* FAudio;
    VideoDecoder& FVideo;
    bool FAudioPlaced = false; // the worker's
    std::vector<StreamPayload> FSubPicturePayloads;
    std::vector<SubPicture> FLookedBack; // the worker's, until the first batch takes them
    std::int64_t FReadTo = kNoPts;       // the worker's

    std::mutex FLock;
    std::condition_variable FChanged;
    std::deque<DecodedBatch> FQueue;
    bool FStop = false;
    bool FFailed = false;
    ProducerFailure FFailure;
    std::int64_t FStartBlock = 0;
    std::thread FThread;
};

} // namespace dvd
