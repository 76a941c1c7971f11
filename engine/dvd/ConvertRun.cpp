#include "engine/dvd/ConvertRun.h"

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "engine/dvd/VideoDecoder.h"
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

// Pixel format code of planar 4:2:0 YUV in the codec library, the DVD's own.
constexpr std::uint8_t kPlanarYuv420 = 0;
// Split by time: a rest of the title shorter than this joins the piece before it.
constexpr double kMinPieceSeconds = 0.5;
// The stream's pictures may end this far before the title's length and still reach its end (its
// playing time is rounded to frames).
constexpr double kDataEndTolerance = 0.1;
constexpr float kFinalPercent = 100.0f;
constexpr float kRunningPercentLimit = 99.9f;

double TitleEnd(const OutputPiece& Piece, const DVDTitleInfo& Info) {
    return Piece.End < 0 ? std::max(Info.Duration, Piece.Start) : Piece.End;
}

} // namespace

// ---- Pieces -----------------------------------------------------------------------------------

bool DataEndedEarly(double DataEnd, double Duration) {
    return Duration > 0 && DataEnd < Duration - kDataEndTolerance;
}

std::string ToldGapsOf(const GapLog& Gaps, const std::vector<OutputPiece>& Pieces, const DVDTitleInfo& Info) {
    std::vector<std::pair<double, double>> written;
    for (const OutputPiece& piece : Pieces)
        written.emplace_back(piece.Start, TitleEnd(piece, Info));
    return Gaps.Told(Info.Duration, std::move(written));
}

WrittenSoFar WrittenUpTo(const std::vector<OutputPiece>& Pieces, std::size_t Current, double WrittenTo,
                         double Duration) {
    WrittenSoFar w;
    for (std::size_t i = 0; i <= Current && i < Pieces.size(); ++i) {
        const OutputPiece& piece = Pieces[i];
        const double end = std::max(piece.Start, piece.End < 0 ? Duration : std::min(piece.End, Duration));
        w.Whole.emplace_back(piece.Start, end);
        w.Written.emplace_back(piece.Start, i < Current ? end : std::clamp(WrittenTo, piece.Start, end));
        w.Length += end - piece.Start;
        w.Seconds += w.Written.back().second - piece.Start;
    }
    return w;
}

std::string TooLittleReadIn(const GapLog& Gaps, const WrittenSoFar& Written, double Read, double Duration) {
    const std::string unread = Gaps.Unread(Duration, Written.Whole);
    return unread.empty() || !ReadTooLittle(Read, Written.Length) ? "" : TooLittleRead(unread);
}

std::string MissingPieceCause(const OutputPiece& Piece) {
    return "output piece " + std::to_string(Piece.Number) + " could not be written";
}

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
            // Nor does one that starts where the title has ended: it holds nothing of it.
            if (Info.Duration > 0 && start >= Info.Duration) continue;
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
    bool AfterUnread = false; // data could not be read before the chunk's end
    std::size_t Frames() const { return Samples.size() / kStereoChannels; }
    std::int64_t End() const { return First + static_cast<std::int64_t>(Frames()); }
};

// Reads, demuxes and decodes a title on its own thread, a bounded number of chunks ahead.
class PcmProducer {
public:
    enum class Take { Ready, Waiting, End, Failed };

    PcmProducer(std::unique_ptr<TitleReader> Reader, int Angle, StreamId Id, double Volume, double Duration)
        : FReader(std::make_unique<ThreadedTitleReader>(std::move(Reader))), FTimeline(*FReader, Angle),
          FDemuxer(Id), FId(Id), FVolume(Volume) {
        FDemuxer.SetTitle(&FTimeline, Duration);
        FReader->StopWhen([this] { return Stopping(); });
    }
    ~PcmProducer() { Stop(); }

    // Where reading started: block 0 until the worker has sought its moment (set before the worker
    // hands over anything).
    std::int64_t StartBlock() {
        std::lock_guard<std::mutex> lock(FLock);
        return FStartBlock;
    }
    // Once the stream's end was taken: where its pictures ended (title seconds), or -1 without any;
    // and whether the title's end could not be read.
    double PicturesEnd() {
        std::lock_guard<std::mutex> lock(FLock);
        return FPicturesEnd;
    }
    bool EndUnread() {
        std::lock_guard<std::mutex> lock(FLock);
        return FEndUnread;
    }

    // Reading starts, on the worker's thread, where the title's moment Seconds can be read from,
    // Lead seconds earlier (kSeekLeads), or at the title's start for a moment at its start or where
    // the reader cannot move.
    bool Start(double Seconds, double Lead, GapLog* Gaps) {
        FSeekSeconds = Seconds;
        FSeekLead = Lead;
        if (!FDecoder.Open(FId, FVolume)) return false;
        FDecoder.LogGaps(Gaps);
        FDemuxer.TellUnread(Gaps);
        // The silence of a long gap goes out in blocks of the usual size: it is never held whole.
        FDecoder.SetPieceEmitter([this](PcmSamples&) { return Emit(); });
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
        chunk.AfterUnread = FDemuxer.MetUnread();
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
            if (read < 0 && Stopping()) return true;
            if (read < 0) {
                Cause = FReader->ReadFailure();
                return false;
            }
            if (read == 0) {
                const bool endUnread = FDemuxer.FinishTitle(FReader->TotalBlocks());
                {
                    std::lock_guard<std::mutex> lock(FLock);
                    FEndUnread = endUnread;
                }
                if (!FDecoder.Flush(FFilling)) {
                    Cause = "the end of the audio stream cannot be decoded";
                    return false;
                }
                break;
            }
            FDemuxer.Parse(buffer.data(), read, FReader->BlocksRead() - read, payloads);
            for (const StreamPayload& p : payloads) {
                if (p.Resumed) FDecoder.Resync();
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
            // The seek reads the disc too: here, where a read that hangs is walked away from as any other.
            const std::int64_t block =
                FSeekSeconds > 0 ? FDemuxer.ReadFrom(*FReader, FSeekSeconds, FSeekLead) : 0;
            {
                std::lock_guard<std::mutex> lock(FLock);
                FStartBlock = std::max<std::int64_t>(block, 0);
            }
            ok = Decode(cause);
        } catch (const std::exception& e) {
            cause = e.what();
        } catch (...) {
            cause = "unknown failure";
        }
        const std::int64_t last = FDemuxer.LastVideoPts();
        std::lock_guard<std::mutex> lock(FLock);
        if (last != kNoPts) FPicturesEnd = SecondsOf(last) + FrameSecondsOf(FDemuxer.Picture());
        (ok ? FFinished : FFailed) = true;
        FError = std::move(cause);
        FReady.notify_all();
    }

    std::unique_ptr<TitleReader> FReader;
    TitleTimeline FTimeline;
    ProgramStreamDemuxer FDemuxer;
    AudioDecoder FDecoder;
    StreamId FId;
    double FVolume;
    double FSeekSeconds = 0;
    double FSeekLead = 0;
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
    double FPicturesEnd = -1;
    bool FEndUnread = false;
    std::int64_t FStartBlock = 0;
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

bool ConvertRun::StartProducer(double Seconds) {
    const SeekTry landed = SeekWithLeads(Seconds, [&](double Lead) {
        FProducer.reset();
        FCurrent->Samples.clear();
        FCurrent->First = 0;
        FCurrent->Rate = 0; // no sound of this reading yet
        FOffset = 0;
        FEnded = false;
        FTaken = false;
        SeekTry t;
        auto reader = FSource.OpenTitle(FSettings.Title, FSettings.Angle);
        if (!reader) return t;
        FReadFrom = Seconds;
        FProducer = std::make_unique<PcmProducer>(std::move(reader), FSettings.Angle, FStream,
                                                  FSettings.Volume, FInfo.Duration);
        if (!FProducer->Start(Seconds, Lead, &FGaps)) return t;
        t.Read = true;
        // The first sound tells whether the reading started in time for the moment.
        if (NextChunk() && Seconds > 0) {
            t.FirstShown = double(FCurrent->First) / FRate;
            t.Unread = FCurrent->AfterUnread;
        }
        t.Block = FProducer->StartBlock();
        FFromStart = t.Block == 0;
        return t;
    });
    return landed.Read && FResult == dcrDone;
}

std::int64_t ConvertRun::Position() const {
    return FCurrent->First + static_cast<std::int64_t>(FOffset);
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
            // The reading waits for the disc (a search over damage, a drive retrying): the run is
            // shown going on meanwhile.
            Report(FReportedAt, false);
            continue;
        case PcmProducer::Take::End:
            FEnded = true;
            FPicturesEnd = FProducer->PicturesEnd();
            FEndUnread = FProducer->EndUnread();
            // What was taken last is used up: the position stays at its end.
            FOffset = FCurrent->Frames();
            return false;
        case PcmProducer::Take::Failed:
            return Fail(dcrDecodingError, "decoding", FProducer->Error());
        }
    }
}

bool ConvertRun::Reach(const OutputPiece& Piece) {
    // Only a reading that gave sound stands somewhere: one that ended without any (it started in
    // damage that runs to the title's end) holds nothing of a piece after it.
    if (FProducer && FCurrent->Rate > 0) {
        // Reading goes on where it stands when the piece starts there or a little later; a piece
        // from the title's start needs all of the title's first samples.
        const double at = double(Position()) / FRate;
        const bool passed = Piece.Start > 0 ? Piece.Start < at - kAudioGapSeconds : !FFromStart || FTaken;
        if (!passed && (FEnded || Piece.Start <= at + kReadOnSeconds)) return true;
    }
    if (StartProducer(Piece.Start)) return true;
    if (FResult == dcrDone)
        Fail(dcrDecoderInitFailure, "decoding", "the title could not be opened for its audio stream");
    return false;
}

bool ConvertRun::WriteSamples(const std::int16_t* Samples, std::int64_t Frames) {
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    if (Frames <= 0 || !cb.AudioSamples) return true;
    if (cb.AudioSamples(cb.User, Samples, static_cast<std::uint32_t>(Frames * kBytesPerFrame), 0, 0, 0, 0))
        return true;
    return Fail(dcrEncodingError, "converting", "the samples could not be written");
}

bool ConvertRun::WriteSilence(std::int64_t Position, std::int64_t Frames) {
    if (Frames <= 0 || FRate <= 0) return true;
    ReportGap(&FGaps, GapFill::Sound, double(Position) / FRate, double(Frames) / FRate, "silence");
    std::int64_t done = 0;
    return SendSilence(Frames, [&](const std::int16_t* Samples, std::size_t N) {
        if (!Attend() || !WriteSamples(Samples, static_cast<std::int64_t>(N))) return false;
        done += static_cast<std::int64_t>(N);
        Report(Position + done, false);
        return true;
    });
}

bool ConvertRun::WritePiece(const OutputPiece& Piece) {
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    const bool cutBySize = FSettings.SplitMode == 1 && FSettings.SplitValue > 0 && cb.OutputSize;
    const std::uint64_t sizeLimit = std::uint64_t(std::max(FSettings.SplitValue, 0)) * kBytesPerMegabyte;
    if (FRate <= 0) {
        // Not one sample was decoded yet: the piece lies in damage that runs to the title's end. It is
        // silence at the rate the title gives its stream, as a video run's sound is where none came.
        const int described = FInfo.Audio[FSettings.AudioStream].SampleRate;
        if (!FEnded || !FEndUnread || described <= 0) return false;
        FRate = described;
    }
    // The piece's first and last frame: a piece from the title's start takes the stream from its first
    // sample on, which may lie before the title's start (Reach read it from there).
    const std::int64_t start =
        Piece.Start > 0 ? std::llround(Piece.Start * FRate) : std::min<std::int64_t>(0, Position());
    const std::int64_t end =
        Piece.End < 0 ? std::numeric_limits<std::int64_t>::max() : std::llround(Piece.End * FRate);
    auto open = [&](std::int64_t Position) {
        if (OpenPiece(Piece, Position)) return true;
        return Fail(dcrEncoderInitFailure, "converting", "the output file could not be opened");
    };
    bool begun = false; // a file of the piece was opened
    for (;;) {
        if (FOffset >= FCurrent->Frames()) {
            if (FEnded || !NextChunk()) break;
            continue;
        }
        const std::int64_t position = Position();
        FTaken = true;
        if (position < start) {
            FOffset += static_cast<std::size_t>(std::min(FCurrent->End(), start) - position);
            continue;
        }
        if (position >= end) {
            if (FPieceIndex + 1 == FPieces.size() && !EnoughRead(begun ? Piece.End : Piece.Start))
                return false;
            // Nothing of the piece could be decoded (it lies inside damage, and reading went on after
            // it): it is written all the same, as silence of its length.
            if (!begun && (!open(start) || !WriteSilence(start, end - start))) return false;
            return ClosePiece();
        }
        if (!Attend()) return false;
        if (!FOpen) {
            if (!open(position)) return false;
            // Nothing of the piece's start could be decoded (damage there): silence in its place.
            if (!begun && position - start > std::llround(kAudioGapSeconds * FRate) &&
                !WriteSilence(start, position - start))
                return false;
            begun = true;
        }
        const std::int64_t frames = std::min(FCurrent->End(), end) - position;
        if (!WriteSamples(FCurrent->Samples.data() + FOffset * kStereoChannels, frames)) return false;
        FOffset += static_cast<std::size_t>(frames);
        if (cutBySize &&
            static_cast<std::uint64_t>(std::max<std::int64_t>(cb.OutputSize(cb.User), 0)) >= sizeLimit) {
            if (!ClosePiece()) return false;
            ++FSizeSplits;
        }
        Report(position + frames, false);
    }
    if (FResult != dcrDone || FRate <= 0) return false;
    if (ReadingDone() && !EnoughRead(begun ? double(Position()) / FRate : Piece.Start)) return false;
    // The stream ended inside the piece. Where the title's data ended before the title did (its end
    // could not be read, however little of it), the piece still keeps its length, up to the title's end;
    // so does a piece of which the stream held nothing.
    const double dataEnd = FPicturesEnd >= 0 ? FPicturesEnd : double(Position()) / FRate;
    if (!begun || FEndUnread || DataEndedEarly(dataEnd, FInfo.Duration)) {
        const double pieceEnd = Piece.End < 0 ? FInfo.Duration : std::min(Piece.End, FInfo.Duration);
        const std::int64_t from = std::max(Position(), start);
        const std::int64_t to = std::llround(pieceEnd * FRate);
        if (to > from && ((!FOpen && !open(from)) || !WriteSilence(from, to - from))) return false;
    }
    return ClosePiece();
}

bool ConvertRun::ReadingDone() const {
    if (!FEnded) return false;
    for (std::size_t later = FPieceIndex + 1; later < FPieces.size(); ++later)
        if (FPieces[later].Start < FReadFrom) return false;
    return true;
}

bool ConvertRun::EnoughRead(double WrittenTo) {
    const WrittenSoFar written = WrittenUpTo(FPieces, FPieceIndex, WrittenTo, FInfo.Duration);
    const std::string cause = TooLittleReadIn(
        FGaps, written, written.Seconds - FGaps.Filled(GapFill::Sound, written.Written), FInfo.Duration);
    return cause.empty() || Fail(dcrDecodingError, "reading", cause);
}

std::string ConvertRun::ToldGaps() const {
    return ToldGapsOf(FGaps, FPieces, FInfo);
}

bool ConvertRun::OpenPiece(const OutputPiece& Piece, std::int64_t Position) {
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    FOpen = true;
    FPieceWritten = true;
    if (!cb.OpenOutput) return true;

    VideoFrameDesc video{};
    bool seen = FPicture.Width > 0 && FPicture.Height > 0;
    video.Width = seen ? FPicture.Width : kUnseenPictureWidth;
    video.Height = seen ? FPicture.Height : kUnseenPictureHeight;
    video.AspectRatio = seen && FPicture.AspectRatio > 0 ? FPicture.AspectRatio : kUnseenPictureAspect;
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
    return Fail(FResult == dcrDone ? std::uint8_t{dcrEncodingError} : FResult, "converting",
                "an output file could not be finished");
}

bool ConvertRun::Fail(std::uint8_t Result, const std::string& What, const std::string& Cause) {
    ReportFailure(What, Cause);
    if (FFailure.empty()) FFailure = Cause;
    FResult = Result;
    return false;
}

void ConvertRun::Report(std::int64_t Position, bool Final) {
    std::uint64_t now = win::GetTickCount64();
    if (!Final && FReported && now - FLastReportMs < std::uint64_t(kProgressIntervalMs)) return;
    FReported = true;
    FReportedAt = Position;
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
    // The run is shown running from its start, before the reading's first search has ended.
    Report(0, false);
    for (; FPieceIndex < FPieces.size(); ++FPieceIndex) {
        const OutputPiece& piece = FPieces[FPieceIndex];
        FPieceWritten = false;
        if (!Reach(piece) || !WritePiece(piece)) break;
        // Every piece asked for has its file: a run without one is no completed run.
        if (!FPieceWritten) {
            Fail(dcrDecodingError, "converting", MissingPieceCause(piece));
            break;
        }
        FWorkBefore += std::max(0.0, TitleEnd(piece, FInfo) - piece.Start);
    }
    const std::int64_t position = FRate > 0 ? Position() : 0;

    if (FResult == dcrDone && FAborted) FResult = dcrInterrupted;
    // The title was read to its end without one frame of the stream: nothing was written, and
    // that is no completed run.
    if (FResult == dcrDone && !FPieces.empty() && FRate == 0) {
        Fail(dcrDecodingError, "decoding", "the audio stream holds no samples");
    }
    ClosePiece();
    FProducer.reset();
    if (FResult == dcrDone) Report(position, true);
    return FResult;
}

} // namespace dvd
