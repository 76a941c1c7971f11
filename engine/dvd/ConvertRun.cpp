#include "engine/dvd/ConvertRun.h"

#include "engine/dvd/AudioDecoder.h"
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

constexpr int StereoChannels = 2;
constexpr int BytesPerFrame = StereoChannels * static_cast<int>(sizeof(std::int16_t));
// Audio that starts this much earlier or later than the picture is not taken as an offset of the
// title: such time stamps belong to a broken stream.
constexpr double MaxAudioLeadSeconds = 2.0;
// The frame geometry reported for a title whose picture was not seen: a PAL frame of 4:3.
constexpr int DefaultWidth = 720;
constexpr int DefaultHeight = 576;
constexpr double DefaultAspect = 4.0 / 3.0;
constexpr int DefaultFrameRate = 25;
// Pixel format code of planar 4:2:0 YUV in the codec library, the DVD's own.
constexpr std::uint8_t PlanarYuv420 = 0;
// Split by time: a rest of the title shorter than this joins the piece before it.
constexpr double MinPieceSeconds = 0.5;
constexpr std::uint64_t BytesPerMegabyte = 1024 * 1024;
constexpr float FinalPercent = 100.0f;
constexpr float RunningPercentLimit = 99.9f;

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
    double remaining = Passed * (FinalPercent - Percent) / Percent;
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
        int chapters = std::min(Info.ChapterCount, SplitChapterFlagCount);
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
                bool last = start + step >= Info.Duration - MinPieceSeconds;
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
    std::vector<std::int16_t> Samples; // interleaved stereo
    std::int64_t First = 0;            // frame position of the first frame in the title
    int Rate = 0;
    PictureInfo Picture;
    std::size_t Frames() const { return Samples.size() / StereoChannels; }
};

// Reads, demuxes and decodes a title on its own thread, a bounded number of chunks ahead.
class PcmProducer {
public:
    enum class Take { Ready, Waiting, End, Failed };

    PcmProducer(std::unique_ptr<TitleReader> Reader, StreamId Id, double Volume)
        : Reader_(std::move(Reader)), Demuxer_(Id), Id_(Id), Volume_(Volume) {}
    ~PcmProducer() { Stop(); }

    bool Start() {
        if (!Decoder_.Open(Id_, Volume_)) return false;
        Thread_ = std::thread([this] { Work(); });
        return true;
    }

    // The next chunk, waiting at most WaitMs for it.
    Take Next(PcmChunk& Out, int WaitMs) {
        std::unique_lock<std::mutex> lock(Lock_);
        Ready_.wait_for(lock, std::chrono::milliseconds(WaitMs),
                        [this] { return !Queue_.empty() || Finished_ || Failed_; });
        if (!Queue_.empty()) {
            Out = std::move(Queue_.front());
            Queue_.pop_front();
            Room_.notify_one();
            return Take::Ready;
        }
        if (Failed_) return Take::Failed;
        return Finished_ ? Take::End : Take::Waiting;
    }

    void Stop() {
        {
            std::lock_guard<std::mutex> lock(Lock_);
            Stop_ = true;
        }
        Room_.notify_all();
        if (Thread_.joinable()) Thread_.join();
    }

private:
    bool Stopping() {
        std::lock_guard<std::mutex> lock(Lock_);
        return Stop_;
    }

    bool Push(PcmChunk&& Chunk) {
        std::unique_lock<std::mutex> lock(Lock_);
        Room_.wait(lock, [this] { return Stop_ || Queue_.size() < QueuedChunks; });
        if (Stop_) return false;
        Queue_.push_back(std::move(Chunk));
        Ready_.notify_one();
        return true;
    }

    // Hands over Frames frames from the front of Pending.
    bool Emit(std::size_t Frames) {
        PcmChunk chunk;
        std::size_t count = Frames * StereoChannels;
        chunk.Samples.assign(Pending_.begin(), Pending_.begin() + static_cast<std::ptrdiff_t>(count));
        Pending_.erase(Pending_.begin(), Pending_.begin() + static_cast<std::ptrdiff_t>(count));
        chunk.First = Position_;
        chunk.Rate = Decoder_.SampleRate();
        chunk.Picture = Demuxer_.Picture();
        Position_ += static_cast<std::int64_t>(Frames);
        return Push(std::move(chunk));
    }

    // Where the audio starts against the picture: its first frame's place in the title.
    void NoteLead(std::int64_t AudioPts) {
        LeadKnown_ = true;
        std::int64_t video = Demuxer_.FirstVideoPts();
        if (video == NoPts) return;
        double lead = double(AudioPts - video) / PtsClock;
        if (std::fabs(lead) <= MaxAudioLeadSeconds) Lead_ = lead;
    }

    bool Decode() {
        std::vector<std::uint8_t> buffer(std::size_t(ReadBlocks) * BlockSize);
        std::vector<StreamPayload> payloads;
        for (;;) {
            if (Stopping()) return true;
            int read = Reader_->Read(buffer.data(), ReadBlocks);
            if (read < 0) return false;
            if (read == 0) {
                if (!Decoder_.Flush(Pending_)) return false;
                break;
            }
            Demuxer_.Parse(buffer.data(), read, payloads);
            for (const StreamPayload& p : payloads) {
                if (!LeadKnown_ && p.Pts != NoPts) NoteLead(p.Pts);
                if (!Decoder_.Decode(p.Data, p.Size, Pending_)) return false;
            }
            if (!Placed_ && Decoder_.SampleRate() > 0) {
                Placed_ = true;
                Position_ = std::llround(Lead_ * Decoder_.SampleRate());
            }
            while (Pending_.size() >= std::size_t(ChunkFrames) * StereoChannels)
                if (!Emit(ChunkFrames)) return true;
        }
        if (!Placed_ && Decoder_.SampleRate() > 0) Position_ = std::llround(Lead_ * Decoder_.SampleRate());
        std::size_t rest = Pending_.size() / StereoChannels;
        if (rest > 0) Emit(rest);
        return true;
    }

    void Work() {
        bool ok = false;
        try {
            ok = Decode();
        } catch (...) {
            ok = false;
        }
        std::lock_guard<std::mutex> lock(Lock_);
        (ok ? Finished_ : Failed_) = true;
        Ready_.notify_all();
    }

    std::unique_ptr<TitleReader> Reader_;
    ProgramStreamDemuxer Demuxer_;
    AudioDecoder Decoder_;
    StreamId Id_;
    double Volume_;
    std::thread Thread_;

    // Worker state.
    std::vector<std::int16_t> Pending_;
    std::int64_t Position_ = 0;
    double Lead_ = 0;
    bool LeadKnown_ = false;
    bool Placed_ = false;

    std::mutex Lock_;
    std::condition_variable Ready_;
    std::condition_variable Room_;
    std::deque<PcmChunk> Queue_;
    bool Finished_ = false;
    bool Failed_ = false;
    bool Stop_ = false;
};

// ---- The run ----------------------------------------------------------------------------------

ConvertRun::ConvertRun(Source& From, const RunSettings& Settings)
    : Source_(From), Settings_(Settings), Current_(std::make_unique<PcmChunk>()) {}

ConvertRun::~ConvertRun() = default;

bool ConvertRun::Attend() {
    PumpMessages();
    while (Paused_ && !Aborted_) {
        PumpMessagesNow();
        if (Paused_ && !Aborted_) win::Sleep(PauseSleepMs);
    }
    if (Aborted_) {
        Result_ = dcrInterrupted;
        return false;
    }
    return true;
}

bool ConvertRun::StartProducer() {
    Producer_.reset();
    Current_->Samples.clear();
    Offset_ = 0;
    Fresh_ = true;
    auto reader = Source_.OpenTitle(Settings_.Title, Settings_.Angle);
    if (!reader) return false;
    Producer_ = std::make_unique<PcmProducer>(std::move(reader), Stream_, Settings_.Options.Volume);
    return Producer_->Start();
}

bool ConvertRun::NextChunk() {
    for (;;) {
        if (!Attend()) return false;
        switch (Producer_->Next(*Current_, PumpIntervalMs)) {
        case PcmProducer::Take::Ready:
            Offset_ = 0;
            Rate_ = Current_->Rate;
            Picture_ = Current_->Picture;
            return true;
        case PcmProducer::Take::Waiting:
            continue;
        case PcmProducer::Take::End:
            return false;
        case PcmProducer::Take::Failed:
            Result_ = dcrDecodingError;
            return false;
        }
    }
}

bool ConvertRun::OpenPiece(const OutputPiece& Piece, std::int64_t Position) {
    const DVDEngineCallbacks& cb = Settings_.Callbacks;
    Open_ = true;
    if (!cb.OpenOutput) return true;

    VideoFrameDesc video{};
    bool seen = Picture_.Width > 0 && Picture_.Height > 0;
    video.Width = seen ? Picture_.Width : DefaultWidth;
    video.Height = seen ? Picture_.Height : DefaultHeight;
    video.AspectRatio = seen && Picture_.AspectRatio > 0 ? Picture_.AspectRatio : DefaultAspect;
    video.Value1 = seen ? Picture_.RateNumerator : DefaultFrameRate;
    video.Value2 = seen ? Picture_.RateDenominator : 1;
    video.PixelFormat = PlanarYuv420;

    AudioStreamDesc audio{Rate_, StereoChannels};

    OutputNameInfo name{};
    name.TitleIndex = Settings_.Title;
    name.AngleIndex = Settings_.Angle;
    bool cutBySize = Settings_.SplitMode == 1;
    name.ChapterIndex = cutBySize && Rate_ > 0 ? ChapterAt(Info_, double(Position) / Rate_) : Piece.Chapter;
    name.ClipsNumber = Piece.Number + SizeSplits_;
    const DVDAudioStreamInfo& stream = Info_.Audio[Settings_.AudioStream];
    CopyText(name.AudioLanguage, sizeof(name.AudioLanguage), stream.Language);
    name.AudioKind = stream.Extension;
    int subtitle = Settings_.SubtitleStream;
    if (subtitle >= 1 && subtitle <= Info_.SubtitleCount) {
        CopyText(name.SubtitleLanguage, sizeof(name.SubtitleLanguage),
                 Info_.Subtitles[subtitle - 1].Language);
        name.SubtitleKind = Info_.Subtitles[subtitle - 1].Kind;
    }
    if (cb.OpenOutput(cb.User, &video, &audio, &name)) return true;
    Open_ = false;
    return false;
}

void ConvertRun::ClosePiece() {
    if (!Open_) return;
    Open_ = false;
    if (Settings_.Callbacks.CloseOutput) Settings_.Callbacks.CloseOutput(Settings_.Callbacks.User);
}

void ConvertRun::Report(std::int64_t Position, bool Final) {
    std::uint64_t now = win::GetTickCount64();
    if (!Final && now - LastReportMs_ < std::uint64_t(ProgressIntervalMs)) return;
    LastReportMs_ = now;
    const DVDEngineCallbacks& cb = Settings_.Callbacks;
    if (!cb.Progress) return;

    double media = Rate_ > 0 ? double(Position) / Rate_ : 0.0;
    double done = WorkBefore_;
    if (PieceIndex_ < Pieces_.size()) {
        const OutputPiece& piece = Pieces_[PieceIndex_];
        done += std::clamp(media - piece.Start, 0.0, TitleEnd(piece, Info_) - piece.Start);
    }
    float percent =
        Final ? FinalPercent : std::min(RunningPercentLimit, static_cast<float>(100.0 * done / WorkTotal_));
    double fps = Picture_.RateDenominator > 0 ? double(Picture_.RateNumerator) / Picture_.RateDenominator
                                              : DefaultFrameRate;
    double passed = double(now - StartMs_) / 1000.0;

    ConvertProgress progress{};
    progress.Percent = std::max(0.0f, percent);
    progress.SecondsPassed = static_cast<std::int32_t>(passed);
    progress.SecondsRemaining = RemainingSeconds(passed, percent);
    progress.MediaTime = Final ? std::max(media, Info_.Duration) : media;
    progress.FramesTotal = static_cast<std::int32_t>(Info_.Duration * fps);
    progress.FramesDone = Final ? progress.FramesTotal : static_cast<std::int32_t>(media * fps);
    progress.FramesPerSecond = passed > 0 ? static_cast<std::int32_t>(progress.FramesDone / passed) : 0;
    cb.Progress(cb.User, &progress);
}

std::uint8_t ConvertRun::Execute() {
    // What cannot be converted is a decoder that could not start.
    if (Settings_.OutputKind != OutputKindAudio) return dcrDecoderInitFailure;
    if (Settings_.Title < 0 || Settings_.Title >= Source_.TitleCount()) return dcrDecoderInitFailure;
    Info_ = Source_.TitleInfo(Settings_.Title);
    const TitleStreams& streams = Source_.Streams(Settings_.Title);
    if (Settings_.AudioStream < 0 || Settings_.AudioStream >= static_cast<int>(streams.Audio.size()) ||
        Settings_.AudioStream >= Info_.AudioCount)
        return dcrDecoderInitFailure;
    Stream_ = streams.Audio[Settings_.AudioStream];
    if (AudioCodecOf(Stream_) == 0) return dcrDecoderInitFailure;
    if (Settings_.Angle < 0 || Settings_.Angle >= std::max(1, Info_.AngleCount)) return dcrDecoderInitFailure;

    Pieces_ = PlanPieces(Settings_, Info_);
    for (const OutputPiece& piece : Pieces_)
        WorkTotal_ += std::max(0.0, TitleEnd(piece, Info_) - piece.Start);
    if (WorkTotal_ <= 0) WorkTotal_ = 1;
    StartMs_ = win::GetTickCount64();
    LastReportMs_ = StartMs_;
    if (!StartProducer()) return dcrDecoderInitFailure;

    const DVDEngineCallbacks& cb = Settings_.Callbacks;
    const bool cutBySize = Settings_.SplitMode == 1 && Settings_.SplitValue > 0 && cb.OutputSize;
    const std::uint64_t sizeLimit = std::uint64_t(std::max(Settings_.SplitValue, 0)) * BytesPerMegabyte;
    std::int64_t position = 0;

    while (PieceIndex_ < Pieces_.size()) {
        if (Offset_ >= Current_->Frames()) {
            if (!NextChunk()) break;
            continue;
        }
        const OutputPiece& piece = Pieces_[PieceIndex_];
        const std::int64_t chunkEnd = Current_->First + static_cast<std::int64_t>(Current_->Frames());
        const std::int64_t start = std::llround(piece.Start * Rate_);
        const std::int64_t end =
            piece.End < 0 ? std::numeric_limits<std::int64_t>::max() : std::llround(piece.End * Rate_);
        position = Current_->First + static_cast<std::int64_t>(Offset_);

        if (!PieceStarted_ && position > start && !Fresh_) {
            // A clip that starts before what was already passed: read the title again.
            if (!StartProducer()) {
                Result_ = dcrDecodingError;
                break;
            }
            continue;
        }
        if (position < start) {
            Offset_ += static_cast<std::size_t>(std::min(chunkEnd, start) - position);
            Fresh_ = false;
            continue;
        }
        if (position >= end) {
            ClosePiece();
            WorkBefore_ += std::max(0.0, TitleEnd(piece, Info_) - piece.Start);
            ++PieceIndex_;
            PieceStarted_ = false;
            continue;
        }

        const std::int64_t frames = std::min(chunkEnd, end) - position;
        if (!Attend()) break;
        if (!Open_ && !OpenPiece(piece, position)) {
            Result_ = dcrEncoderInitFailure;
            break;
        }
        PieceStarted_ = true;
        const std::int16_t* samples = Current_->Samples.data() + Offset_ * StereoChannels;
        if (cb.AudioSamples &&
            !cb.AudioSamples(cb.User, samples, static_cast<std::uint32_t>(frames * BytesPerFrame), 0, 0, 0,
                             0)) {
            Result_ = dcrEncodingError;
            break;
        }
        Offset_ += static_cast<std::size_t>(frames);
        Fresh_ = false;
        position += frames;
        if (cutBySize && static_cast<std::uint32_t>(cb.OutputSize(cb.User)) >= sizeLimit) {
            ClosePiece();
            ++SizeSplits_;
        }
        Report(position, false);
    }

    if (Result_ == dcrDone && Aborted_) Result_ = dcrInterrupted;
    // The title was read to its end without one frame of the stream: nothing was written, and
    // that is no completed run.
    if (Result_ == dcrDone && !Pieces_.empty() && Rate_ == 0) Result_ = dcrDecodingError;
    ClosePiece();
    Producer_.reset();
    if (Result_ == dcrDone) Report(position, true);
    return Result_;
}

} // namespace dvd
