#include "engine/dvd/VideoProducer.h"

#include "engine/dvd/ThreadedTitleReader.h"
#include "engine/dvd/VideoRun.h"

#include <chrono>

namespace dvd {

namespace {

// Reads decoded ahead of the run: enough to keep the encoder fed through a burst of slow decoding,
// few enough that the pictures waiting (each a whole source picture) stay a few megabytes.
constexpr std::size_t kQueuedBatches = 3;

} // namespace

VideoProducer::VideoProducer(std::unique_ptr<TitleReader> Reader, ProgramStreamDemuxer& Demuxer,
                             AudioDecoder* Audio, VideoDecoder& Video)
    : FReader(std::make_unique<ThreadedTitleReader>(std::move(Reader))), FDemuxer(Demuxer), FAudio(Audio),
      FVideo(Video) {
    // The silence of a long gap goes out in batches of its own, a block of the usual size each: it is
    // never held whole.
    if (FAudio)
        FAudio->SetPieceEmitter([this](PcmSamples& Out) {
            DecodedBatch piece;
            piece.Audio.swap(Out);
            return Push(std::move(piece));
        });
    FReader->StopWhen([this] { return Stopping(); });
    FThread = std::thread([this] { Work(); });
}

VideoProducer::~VideoProducer() {
    {
        std::lock_guard lock(FLock);
        FStop = true;
    }
    FChanged.notify_all();
    if (FThread.joinable()) FThread.join();
    if (FAudio) FAudio->SetPieceEmitter({});
}

VideoProducer::Take VideoProducer::Next(DecodedBatch& Out, int WaitMs) {
    std::unique_lock lock(FLock);
    FChanged.wait_for(lock, std::chrono::milliseconds(WaitMs), [this] { return !FQueue.empty() || FFailed; });
    if (!FQueue.empty()) {
        Out = std::move(FQueue.front());
        FQueue.pop_front();
        FChanged.notify_all();
        return Take::Ready;
    }
    return FFailed ? Take::Failed : Take::Waiting;
}

ProducerFailure VideoProducer::Failure() {
    std::lock_guard lock(FLock);
    return FFailure;
}

bool VideoProducer::Stopping() {
    std::lock_guard lock(FLock);
    return FStop;
}

void VideoProducer::Fail(std::uint8_t Result, const char* What, const char* Cause) {
    std::lock_guard lock(FLock);
    FFailed = true;
    FFailure = {Result, What, Cause};
    FChanged.notify_all();
}

bool VideoProducer::Push(DecodedBatch&& Batch) {
    Batch.SampleRate = FAudio ? FAudio->SampleRate() : 0;
    Batch.Picture = FDemuxer.Picture();
    if (FAudio && !FAudioPlaced && FAudio->Placed()) {
        FAudioPlaced = Batch.AudioPlaced = true;
        Batch.AudioStart = FAudio->StartSeconds();
    }
    std::unique_lock lock(FLock);
    FChanged.wait(lock, [this] { return FStop || FQueue.size() < kQueuedBatches; });
    if (FStop) return false;
    FQueue.push_back(std::move(Batch));
    FChanged.notify_all();
    return true;
}

void VideoProducer::Work() {
    std::vector<std::uint8_t> buffer(std::size_t(kVideoReadBlocks) * kBlockSize + kDecoderInputPadding);
    for (;;) {
        int count = FReader->Read(buffer.data(), kVideoReadBlocks);
        if (count < 0 && Stopping()) return;
        if (count < 0)
            return Fail(
                dcrDecodingError, "reading",
                ("the title cannot be read after block " + std::to_string(FReader->BlocksRead())).c_str());
        DecodedBatch batch;
        if (count > 0) {
            if (!Decode(buffer.data(), count, batch)) return;
        } else {
            if (FAudio && !FAudio->Flush(batch.Audio))
                return Fail(dcrDecodingError, "decoding", "the audio stream is damaged");
            if (!FVideo.Flush(batch.Pictures))
                return Fail(dcrDecodingError, "decoding", "the video stream is damaged");
            batch.Final = true;
        }
        if (!Push(std::move(batch)) || count == 0) return;
    }
}

bool VideoProducer::Decode(const std::uint8_t* Blocks, int Count, DecodedBatch& Batch) {
    std::vector<StreamPayload> audio, video;
    FDemuxer.SetVideoOutput(&video);
    FDemuxer.Parse(Blocks, Count, FReader->BlocksRead() - Count, audio);
    for (const StreamPayload& p : audio) {
        if (!FAudio) break;
        if (!FAudio->Decode(p.Data, p.Size, p.Pts, Batch.Audio))
            return Fail(dcrDecodingError, "decoding", "the audio stream is damaged"), false;
    }
    for (const StreamPayload& p : video) {
        if (!FVideo.Decode(p.Data, p.Size, p.Pts, Batch.Pictures))
            return Fail(dcrDecodingError, "decoding", "the video stream is damaged"), false;
    }
    FDemuxer.SetVideoOutput(nullptr);
    return true;
}

} // namespace dvd
