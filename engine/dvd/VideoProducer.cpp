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

VideoProducer::VideoProducer(std::unique_ptr<TitleReader> Reader, const ProducerStart& Start,
                             ProgramStreamDemuxer& Demuxer, AudioDecoder* Audio, VideoDecoder& Video)
    : FReader(std::make_unique<ThreadedTitleReader>(std::move(Reader))), FTimeline(*FReader, Start.Angle),
      FStart(Start), FDemuxer(Demuxer), FAudio(Audio), FVideo(Video) {
    // Every read of the run, its timeline's and its seek's too, goes through the reading thread, which
    // the run walks away from when it stops.
    FDemuxer.SetTitle(&FTimeline, Start.Duration);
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

std::int64_t VideoProducer::StartBlock() {
    std::lock_guard lock(FLock);
    return FStartBlock;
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
    Batch.AfterUnread = FDemuxer.MetUnread();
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

bool VideoProducer::LookBack() {
    if (FStart.Seconds <= 0) return true;
    const std::int64_t until = FTimeline.SeekBlock(FStart.Seconds, FStart.Lead);
    ProgramStreamDemuxer look(0);
    look.SetTitle(&FTimeline, FStart.Duration);
    look.SetSubPictureOutput(&FSubPicturePayloads);
    // From the title's start when the moment lies less than the look-back into it.
    const double from = FStart.Seconds - FStart.LookBack;
    if (from > 0 && look.ReadFrom(*FReader, from, 0.0) < 0) return !Stopping();
    std::vector<std::uint8_t> buffer(std::size_t(kVideoReadBlocks) * kBlockSize + kDecoderInputPadding);
    std::vector<StreamPayload> noAudio;
    DecodedBatch none;
    // Up to the block the moment's reading starts at: no block is read twice.
    while (FReader->BlocksRead() < until) {
        const int want =
            static_cast<int>(std::min<std::int64_t>(kVideoReadBlocks, until - FReader->BlocksRead()));
        const int count = FReader->Read(buffer.data(), want);
        // What cannot be read here the moment's own reading does not need.
        if (count <= 0) break;
        look.Parse(buffer.data(), count, FReader->BlocksRead() - count, noAudio);
        DecodeSubPictures(none);
    }
    FLookedBack = std::move(none.SubPictures);
    return !Stopping();
}

void VideoProducer::DecodeSubPictures(DecodedBatch& Batch) {
    for (const StreamPayload& p : FSubPicturePayloads)
        if (p.Stream == FStart.SubPictureStream)
            FStart.SubPictures->Decode(p.Data, p.Size, p.Pts, Batch.SubPictures);
    FSubPicturePayloads.clear();
}

void VideoProducer::Work() {
    if (FStart.SubPictures && !LookBack()) return;
    // The seek reads the disc too: here, where a read that hangs is walked away from as any other.
    std::int64_t block = FStart.Seconds > 0 ? FDemuxer.ReadFrom(*FReader, FStart.Seconds, FStart.Lead) : 0;
    if (block < 0 && FReader->BlocksRead() != 0 && FReader->SeekTo(0)) FDemuxer.StartAt(0);
    {
        std::lock_guard lock(FLock);
        FStartBlock = std::max<std::int64_t>(block, 0);
    }
    std::vector<std::uint8_t> buffer(std::size_t(kVideoReadBlocks) * kBlockSize + kDecoderInputPadding);
    for (;;) {
        int count = FReader->Read(buffer.data(), kVideoReadBlocks);
        if (count < 0 && Stopping()) return;
        if (count < 0) return Fail(dcrDecodingError, "reading", FReader->ReadFailure().c_str());
        DecodedBatch batch;
        if (!FLookedBack.empty()) batch.SubPictures = std::move(FLookedBack);
        FLookedBack.clear();
        if (count > 0) {
            if (!Decode(buffer.data(), count, batch)) return;
        } else {
            batch.EndUnread = FDemuxer.FinishTitle(FReader->TotalBlocks());
            if (FAudio && !FAudio->Flush(batch.Audio))
                return Fail(dcrDecodingError, "decoding", "the audio stream is damaged");
            // Where the title's end could not be read, its last picture read was cut short there.
            if (!(batch.EndUnread ? FVideo.Resync(batch.Pictures) : FVideo.Flush(batch.Pictures)))
                return Fail(dcrDecodingError, "decoding", "the video stream is damaged");
            batch.Final = true;
        }
        batch.ReadTo = FReadTo;
        if (!Push(std::move(batch)) || count == 0) return;
    }
}

bool VideoProducer::Decode(const std::uint8_t* Blocks, int Count, DecodedBatch& Batch) {
    std::vector<StreamPayload> audio, video;
    FDemuxer.SetVideoOutput(&video);
    if (FStart.SubPictures) FDemuxer.SetSubPictureOutput(&FSubPicturePayloads);
    FDemuxer.Parse(Blocks, Count, FReader->BlocksRead() - Count, audio);
    if (FStart.SubPictures) {
        FDemuxer.SetSubPictureOutput(nullptr);
        DecodeSubPictures(Batch);
    }
    for (const StreamPayload& p : video)
        if (p.Pts != kNoPts) FReadTo = FReadTo == kNoPts ? p.Pts : std::max(FReadTo, p.Pts);
    for (const StreamPayload& p : audio) {
        if (!FAudio) break;
        if (p.Resumed) FAudio->Resync();
        if (!FAudio->Decode(p.Data, p.Size, p.Pts, Batch.Audio))
            return Fail(dcrDecodingError, "decoding", "the audio stream is damaged"), false;
    }
    for (const StreamPayload& p : video) {
        if (p.Resumed && !FVideo.Resync(Batch.Pictures))
            return Fail(dcrDecodingError, "decoding", "the video stream is damaged"), false;
        if (!FVideo.Decode(p.Data, p.Size, p.Pts, Batch.Pictures))
            return Fail(dcrDecodingError, "decoding", "the video stream is damaged"), false;
    }
    FDemuxer.SetVideoOutput(nullptr);
    return true;
}

} // namespace dvd
