#include "engine/dvd/ConvertRun.h"

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/TitleTimeline.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <thread>

namespace dvd {
namespace {

// The frame geometry reported for a title whose picture was not seen: a PAL frame of 4:3.
constexpr int kDefaultWidth = 720;
constexpr int kDefaultHeight = 576;
constexpr double kDefaultAspect = 4.0 / 3.0;
// Pixel format code of planar 4:2:0 YUV in the codec library, the DVD's own.
constexpr std::uint8_t kPlanarYuv420 = 0;
// Split by time: a rest of the title shorter than this joins the piece before it.
constexpr double kMinPieceSeconds = 0.5;
constexpr float kFinalPercent = 100.0f;
constexpr float kRunningPercentLimit = 99.9f;

double TitleEnd(const OutputPiece& Piece, const DVDTitleInfo& Info) {
    return Piece.End < 0 ? std::max(Info.Duration, Piece.Start) : Piece.End;
}

} // namespace

// ---- Pieces -----------------------------------------------------------------------------------

int ChapterAt(const DVDTitleInfo& Info, double Seconds) {
    double start = 0;
    for (int c = 0; c < Info.ChapterCount; ++c) {
        start += Info.ChapterLengths[c];
        if (Seconds < start) return c;
    }
    return std::max(0, Info.ChapterCount - 1);
}

std::int32_t RemainingSeconds(double Passed, float Percent) {
    if (!(Percent > 0) || !(Passed > 0)) return 0;
    double remaining = Passed * (kFinalPercent - Percent) / Percent;
    // A run that has just begun a clip far into a long title has done almost nothing yet.
    return static_cast<std::int32_t>(
        std::clamp(remaining, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

std::vector<OutputPiece> PlanPieces(const RunSettings& Settings, const DVDTitleInfo& Info) {
    std::vector<OutputPiece> pieces;
    const OutputPiece whole{0.0, -1.0, 0, 1};
    switch (Settings.SplitMode) {
    case 0:
        for (std::size_t i = 0; i < Settings.Clips.size(); ++i) {
            SplitClip clip = Settings.Clips[i];
            if (clip.Start == -1.0 && clip.End == -1.0) {
                pieces.push_back({0.0, -1.0, 0, static_cast<int>(i + 1)});
                continue;
            }
            double start = std::max(0.0, clip.Start);
            double end = clip.End < 0 ? -1.0 : clip.End;
            if (end >= 0 && end <= start) continue; // an empty clip makes no file
            pieces.push_back({start, end, ChapterAt(Info, start), static_cast<int>(i + 1)});
        }
        break;
    case 2: {
        double start = 0;
        int chapters = std::min(Info.ChapterCount, kSplitChapterFlagCount);
        for (int c = 0; c < chapters; ++c) {
            double end = start + Info.ChapterLengths[c];
            // The last chapter runs to the end of the stream, so that no tail of it is lost.
            if (Settings.SplitChapters[c])
                pieces.push_back(
                    {start, c + 1 == Info.ChapterCount ? -1.0 : end, c, static_cast<int>(pieces.size() + 1)});
            start = end;
        }
        break;
    }
    case 3:
        if (Settings.SplitValue > 0) {
            double step = Settings.SplitValue;
            for (int k = 0;; ++k) {
                double start = k * step;
                bool last = start + step >= Info.Duration - kMinPieceSeconds;
                pieces.push_back({start, last ? -1.0 : start + step, ChapterAt(Info, start), k + 1});
                if (last) break;
            }
        } else {
            pieces.push_back(whole);
        }
        break;
    default: // 1 (split by size, as the output grows) and unknown modes: the whole title
        pieces.push_back(whole);
        break;
    }
    return pieces;
}

// ---- The worker -------------------------------------------------------------------------------

struct PcmChunk {
    PcmSamples Samples;
    std::int64_t First = 0; // frame position of the first frame in the title
    int Rate = 0;
    PictureInfo Picture;
    std::size_t Frames() const { return Samples.size() / kStereoChannels; }
};

// Reads, demuxes and decodes a title on its own thread, a bounded number of chunks ahead.
class PcmProducer {
public:
    enum class Take { Ready, Waiting, End, Failed };

    PcmProducer(std::unique_ptr<TitleReader> Reader, StreamId Id, double Volume, double Duration)
        : FReader(std::move(Reader)), FDemuxer(Id), FId(Id), FVolume(Volume) {
        FDemuxer.SetTitle(FReader->Segments(), Duration);
    }
    ~PcmProducer() { Stop(); }

    // Before Start: reading starts a little before the title's moment Seconds.
    void StartAt(double Seconds, int Angle) { StartPieceAt(*FReader, Angle, FDemuxer, Seconds); }

    bool Start() {
        if (!FDecoder.Open(FId, FVolume)) return false;
        FDecoder.LogGaps();
        // The silence of a long gap goes out in blocks of the usual size: it is never held whole.
        FDecoder.SetGapFiller([this](std::int64_t Frames, PcmSamples& Out) {
            const std::size_t chunkSamples = std::size_t(kChunkFrames) * kStereoChannels;
            while (Frames > 0) {
                const std::size_t room = chunkSamples - std::min(Out.size(), chunkSamples);
                const std::size_t n = std::min<std::size_t>(std::size_t(Frames),
                                                            std::max<std::size_t>(room / kStereoChannels, 1));
                Out.resize(Out.size() + n * kStereoChannels, 0);
                Frames -= static_cast<std::int64_t>(n);
                if (Out.size() >= chunkSamples && !Emit()) return false;
            }
            return true;
        });
        FThread = std::thread([this] { Work(); });
        return true;
    }

    // The next chunk, waiting at most WaitMs for it. The samples Out held go back to the worker,
    // which decodes into them again.
    Take Next(PcmChunk& Out, int WaitMs) {
        std::unique_lock<std::mutex> lock(FLock);
        if (FQueue.empty())
            FReady.wait_for(lock, std::chrono::milliseconds(WaitMs),
                            [this] { return FQueue.size() >= kReadyChunks || FFinished || FFailed; });
        if (!FQueue.empty()) {
            if (Out.Samples.capacity() > 0 && Spare_.size() < kSpareBuffers)
                Spare_.push_back(std::move(Out.Samples));
            Out = std::move(FQueue.front());
            FQueue.pop_front();
            if (FQueue.size() <= kResumeChunks) FRoom.notify_one();
            return Take::Ready;
        }
        if (FFailed) return Take::Failed;
        return FFinished ? Take::End : Take::Waiting;
    }

    // Why the worker stopped; set before it reports the failure.
    std::string Error() {
        std::lock_guard<std::mutex> lock(FLock);
        return FError;
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(FLock);
            FStop = true;
        }
        FRoom.notify_all();
        if (FThread.joinable()) FThread.join();
    }

private:
    bool Stopping() {
        std::lock_guard<std::mutex> lock(FLock);
        return FStop;
    }

    bool Push(PcmChunk&& Chunk) {
        std::unique_lock<std::mutex> lock(FLock);
        if (FQueue.size() >= kQueuedChunks)
            FRoom.wait(lock, [this] { return FStop || FQueue.size() <= kResumeChunks; });
        if (FStop) return false;
        FQueue.push_back(std::move(Chunk));
        if (FQueue.size() >= kReadyChunks) FReady.notify_one();
        return true;
    }

    // An empty buffer to decode into: one the caller has finished with, or a new one.
    PcmSamples Buffer() {
        PcmSamples samples;
        {
            std::lock_guard<std::mutex> lock(FLock);
            if (!Spare_.empty()) {
                samples = std::move(Spare_.back());
                Spare_.pop_back();
            }
        }
        samples.clear();
        samples.reserve(std::size_t(kBufferFrames) * kStereoChannels);
        return samples;
    }

    // Hands over what was decoded into FFilling as it is: the samples are not copied on their way
    // to the callbacks.
    bool Emit() {
        if (!FPlaced) Place();
        PcmChunk chunk;
        chunk.Samples = std::move(FFilling);
        chunk.First = FPosition;
        chunk.Rate = FDecoder.SampleRate();
        chunk.Picture = FDemuxer.Picture();
        FPosition += static_cast<std::int64_t>(chunk.Frames());
        FFilling = Buffer();
        return Push(std::move(chunk));
    }

    // Where the audio starts in the title: the time of its first decoded frame. Audio stamped
    // before the title's first picture (an encoder's priming, 256 samples for AC-3, 481 for MPEG
    // audio) lies before the title's start and belongs to the stream all the same.
    void Place() {
        FPlaced = true;
        FPosition = std::llround(FDecoder.StartSeconds() * FDecoder.SampleRate());
    }

    // False with the cause in Cause when the title cannot be read or its stream decoded.
    bool Decode(std::string& Cause) {
        std::vector<std::uint8_t> buffer(std::size_t(kReadBlocks) * kBlockSize + kDecoderInputPadding);
        std::vector<StreamPayload> payloads;
        FFilling = Buffer();
        const std::size_t chunkSamples = std::size_t(kChunkFrames) * kStereoChannels;
        for (;;) {
            if (Stopping()) return true;
            int read = FReader->Read(buffer.data(), kReadBlocks);
            if (read < 0) {
                Cause = "the title cannot be read after block " + std::to_string(FReader->BlocksRead());
                return false;
            }
            if (read == 0) {
                if (!FDecoder.Flush(FFilling)) {
                    Cause = "the end of the audio stream cannot be decoded";
                    return false;
                }
                break;
            }
            FDemuxer.Parse(buffer.data(), read, FReader->BlocksRead() - read, payloads);
            for (const StreamPayload& p : payloads) {
                if (!FDecoder.Decode(p.Data, p.Size, p.Pts, FFilling)) {
                    Cause = "the audio stream cannot be decoded after block " +
                            std::to_string(FReader->BlocksRead());
                    return false;
                }
                if (FFilling.size() >= chunkSamples && !Emit()) return true;
            }
        }
        if (!FFilling.empty()) Emit();
        return true;
    }

    void Work() {
        bool ok = false;
        std::string cause;
        try {
            ok = Decode(cause);
        } catch (const std::exception& e) {
            cause = e.what();
        } catch (...) {
            cause = "unknown failure";
        }
        std::lock_guard<std::mutex> lock(FLock);
        (ok ? FFinished : FFailed) = true;
        FError = std::move(cause);
        FReady.notify_all();
    }

    std::unique_ptr<TitleReader> FReader;
    ProgramStreamDemuxer FDemuxer;
    AudioDecoder FDecoder;
    StreamId FId;
    double FVolume;
    std::thread FThread;

    // Worker state.
    PcmSamples FFilling; // decoded, not yet handed over
    std::int64_t FPosition = 0;
    bool FPlaced = false;

    std::mutex FLock;
    std::condition_variable FReady;
    std::condition_variable FRoom;
    std::deque<PcmChunk> FQueue;
    std::vector<PcmSamples> Spare_; // buffers the caller is done with
    bool FFinished = false;
    bool FFailed = false;
    bool FStop = false;
    std::string FError;
};

// ---- The run ----------------------------------------------------------------------------------

ConvertRun::ConvertRun(Source& From, const RunSettings& Settings)
    : FSource(From), FSettings(Settings), FCurrent(std::make_unique<PcmChunk>()) {}

ConvertRun::~ConvertRun() = default;

bool AttendRun(const std::atomic<bool>& Paused, const std::atomic<bool>& Aborted) {
    PumpMessages();
    while (Paused && !Aborted) {
        PumpMessagesNow();
        if (Paused && !Aborted) win::Sleep(kPauseSleepMs);
    }
    return !Aborted;
}

bool ConvertRun::Attend() {
    if (!AttendRun(FPaused, FAborted)) {
        FResult = dcrInterrupted;
        return false;
    }
    return true;
}

bool ConvertRun::StartProducer() {
    FProducer.reset();
    FCurrent->Samples.clear();
    FOffset = 0;
    FFresh = true;
    auto reader = FSource.OpenTitle(FSettings.Title, FSettings.Angle);
    if (!reader) return false;
    FProducer = std::make_unique<PcmProducer>(std::move(reader), FStream, FSettings.Volume, FInfo.Duration);
    // A piece from a moment of the title is read from there, not from the title's start.
    if (FPieceIndex < FPieces.size()) FProducer->StartAt(FPieces[FPieceIndex].Start, FSettings.Angle);
    return FProducer->Start();
}

bool ConvertRun::NextChunk() {
    for (;;) {
        if (!Attend()) return false;
        switch (FProducer->Next(*FCurrent, kPumpIntervalMs)) {
        case PcmProducer::Take::Ready:
            FOffset = 0;
            FRate = FCurrent->Rate;
            FPicture = FCurrent->Picture;
            return true;
        case PcmProducer::Take::Waiting:
            continue;
        case PcmProducer::Take::End:
            return false;
        case PcmProducer::Take::Failed:
            ReportFailure("decoding", FProducer->Error());
            FResult = dcrDecodingError;
            return false;
        }
    }
}

bool ConvertRun::OpenPiece(const OutputPiece& Piece, std::int64_t Position) {
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    FOpen = true;
    if (!cb.OpenOutput) return true;

    VideoFrameDesc video{};
    bool seen = FPicture.Width > 0 && FPicture.Height > 0;
    video.Width = seen ? FPicture.Width : kDefaultWidth;
    video.Height = seen ? FPicture.Height : kDefaultHeight;
    video.AspectRatio = seen && FPicture.AspectRatio > 0 ? FPicture.AspectRatio : kDefaultAspect;
    video.Value1 = seen ? FPicture.RateNumerator : kDefaultFrameRate;
    video.Value2 = seen ? FPicture.RateDenominator : 1;
    video.PixelFormat = kPlanarYuv420;

    AudioStreamDesc audio{FRate, kStereoChannels};

    OutputNameInfo name{};
    name.TitleIndex = FSettings.Title;
    name.AngleIndex = FSettings.Angle;
    bool cutBySize = FSettings.SplitMode == 1;
    name.ChapterIndex = cutBySize && FRate > 0 ? ChapterAt(FInfo, double(Position) / FRate) : Piece.Chapter;
    name.ClipsNumber = Piece.Number + FSizeSplits;
    const DVDAudioStreamInfo& stream = FInfo.Audio[FSettings.AudioStream];
    CopyText(name.AudioLanguage, sizeof(name.AudioLanguage), stream.Language);
    name.AudioKind = stream.Extension;
    int subtitle = FSettings.SubtitleStream;
    if (subtitle >= 1 && subtitle <= FInfo.SubtitleCount) {
        CopyText(name.SubtitleLanguage, sizeof(name.SubtitleLanguage),
                 FInfo.Subtitles[subtitle - 1].Language);
        name.SubtitleKind = FInfo.Subtitles[subtitle - 1].Kind;
    }
    if (cb.OpenOutput(cb.User, &video, &audio, &name)) return true;
    FOpen = false;
    return false;
}

bool ConvertRun::ClosePiece() {
    if (!FOpen) return true;
    FOpen = false;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    if (!cb.CloseOutput || cb.CloseOutput(cb.User)) return true;
    // The output could not be finished (its last writes failed): the file is not complete, so the
    // run is no success. An earlier failure or an abort keeps its own result.
    ReportFailure("converting", "an output file could not be finished");
    if (FResult == dcrDone) FResult = dcrEncodingError;
    return false;
}

void ConvertRun::Report(std::int64_t Position, bool Final) {
    std::uint64_t now = win::GetTickCount64();
    if (!Final && now - FLastReportMs < std::uint64_t(kProgressIntervalMs)) return;
    FLastReportMs = now;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    if (!cb.Progress) return;

    double media = FRate > 0 ? std::max(0.0, double(Position) / FRate) : 0.0;
    double done = FWorkBefore;
    if (FPieceIndex < FPieces.size()) {
        const OutputPiece& piece = FPieces[FPieceIndex];
        done += std::clamp(media - piece.Start, 0.0, TitleEnd(piece, FInfo) - piece.Start);
    }
    double fps = FPicture.RateDenominator > 0 ? double(FPicture.RateNumerator) / FPicture.RateDenominator
                                              : kDefaultFrameRate;
    ConvertProgress progress =
        MakeProgress(done, FWorkTotal, media, FInfo.Duration, fps, double(now - FStartMs) / 1000.0, Final);
    cb.Progress(cb.User, &progress);
}

ConvertProgress MakeProgress(double Done, double WorkTotal, double Media, double Duration, double Fps,
                             double Passed, bool Final) {
    float percent =
        Final ? kFinalPercent : std::min(kRunningPercentLimit, static_cast<float>(100.0 * Done / WorkTotal));
    ConvertProgress progress{};
    progress.Percent = std::max(0.0f, percent);
    progress.SecondsPassed = static_cast<std::int32_t>(Passed);
    progress.SecondsRemaining = RemainingSeconds(Passed, percent);
    progress.MediaTime = Final ? std::max(Media, Duration) : Media;
    progress.FramesTotal = static_cast<std::int32_t>(Duration * Fps);
    progress.FramesDone = Final ? progress.FramesTotal : static_cast<std::int32_t>(Media * Fps);
    progress.FramesPerSecond = Passed > 0 ? static_cast<std::int32_t>(progress.FramesDone / Passed) : 0;
    return progress;
}

std::uint8_t ConvertRun::Execute() {
    // What cannot be converted is a decoder that could not start.
    if (FSettings.OutputKind != kOutputKindAudio) return dcrDecoderInitFailure;
    if (FSettings.Title < 0 || FSettings.Title >= FSource.TitleCount()) return dcrDecoderInitFailure;
    FInfo = FSource.TitleInfo(FSettings.Title);
    const TitleStreams& streams = FSource.Streams(FSettings.Title);
    if (FSettings.AudioStream < 0 || FSettings.AudioStream >= static_cast<int>(streams.Audio.size()) ||
        FSettings.AudioStream >= FInfo.AudioCount)
        return dcrDecoderInitFailure;
    FStream = streams.Audio[FSettings.AudioStream];
    if (AudioCodecOf(FStream) == 0) return dcrDecoderInitFailure;
    if (FSettings.Angle < 0 || FSettings.Angle >= std::max(1, FInfo.AngleCount)) return dcrDecoderInitFailure;

    FPieces = PlanPieces(FSettings, FInfo);
    for (const OutputPiece& piece : FPieces)
        FWorkTotal += std::max(0.0, TitleEnd(piece, FInfo) - piece.Start);
    if (FWorkTotal <= 0) FWorkTotal = 1;
    FStartMs = win::GetTickCount64();
    FLastReportMs = FStartMs;
    if (!StartProducer()) return dcrDecoderInitFailure;

    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    const bool cutBySize = FSettings.SplitMode == 1 && FSettings.SplitValue > 0 && cb.OutputSize;
    const std::uint64_t sizeLimit = std::uint64_t(std::max(FSettings.SplitValue, 0)) * kBytesPerMegabyte;
    std::int64_t position = 0;

    while (FPieceIndex < FPieces.size()) {
        if (FOffset >= FCurrent->Frames()) {
            if (!NextChunk()) break;
            continue;
        }
        const OutputPiece& piece = FPieces[FPieceIndex];
        const std::int64_t chunkEnd = FCurrent->First + static_cast<std::int64_t>(FCurrent->Frames());
        // A piece from the title's start takes the stream from its first sample on.
        const std::int64_t start =
            piece.Start > 0 ? std::llround(piece.Start * FRate) : std::numeric_limits<std::int64_t>::min();
        const std::int64_t end =
            piece.End < 0 ? std::numeric_limits<std::int64_t>::max() : std::llround(piece.End * FRate);
        position = FCurrent->First + static_cast<std::int64_t>(FOffset);

        if (!FPieceStarted && position > start && !FFresh) {
            // A clip that starts before what was already passed: read the title again.
            if (!StartProducer()) {
                FResult = dcrDecodingError;
                break;
            }
            continue;
        }
        if (position < start) {
            FOffset += static_cast<std::size_t>(std::min(chunkEnd, start) - position);
            FFresh = false;
            continue;
        }
        if (position >= end) {
            if (!ClosePiece()) break;
            FWorkBefore += std::max(0.0, TitleEnd(piece, FInfo) - piece.Start);
            ++FPieceIndex;
            FPieceStarted = false;
            continue;
        }

        const std::int64_t frames = std::min(chunkEnd, end) - position;
        if (!Attend()) break;
        if (!FOpen && !OpenPiece(piece, position)) {
            ReportFailure("converting", "the output file could not be opened");
            FResult = dcrEncoderInitFailure;
            break;
        }
        FPieceStarted = true;
        const std::int16_t* samples = FCurrent->Samples.data() + FOffset * kStereoChannels;
        if (cb.AudioSamples &&
            !cb.AudioSamples(cb.User, samples, static_cast<std::uint32_t>(frames * kBytesPerFrame), 0, 0, 0,
                             0)) {
            ReportFailure("converting", "the samples could not be written");
            FResult = dcrEncodingError;
            break;
        }
        FOffset += static_cast<std::size_t>(frames);
        FFresh = false;
        position += frames;
        if (cutBySize &&
            static_cast<std::uint64_t>(std::max<std::int64_t>(cb.OutputSize(cb.User), 0)) >= sizeLimit) {
            if (!ClosePiece()) break;
            ++FSizeSplits;
        }
        Report(position, false);
    }

    if (FResult == dcrDone && FAborted) FResult = dcrInterrupted;
    // The title was read to its end without one frame of the stream: nothing was written, and
    // that is no completed run.
    if (FResult == dcrDone && !FPieces.empty() && FRate == 0) {
        ReportFailure("decoding", "the audio stream holds no samples");
        FResult = dcrDecodingError;
    }
    ClosePiece();
    FProducer.reset();
    if (FResult == dcrDone) Report(position, true);
    return FResult;
}

} // namespace dvd
