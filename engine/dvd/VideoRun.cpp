#include "engine/dvd/VideoRun.h"

#include "engine/codec/CodecLibrary.h"
#include "engine/dvd/TitleTimeline.h"
#include "engine/dvd/VideoProducer.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace dvd {

namespace {

// Pictures held back while the audio's rate is not yet known (the output cannot open without it).
constexpr std::size_t kMaxHeldPictures = 100;
// The rate of an audio stream that gave no frame before the picture had to go out.
constexpr int kFallbackSampleRate = 48000;
constexpr double kNoEnd = std::numeric_limits<double>::infinity();
// A picture that comes this many frame periods after the one before it (or more) follows missing ones.
constexpr double kMissingPictureFraction = 1.5;
// The sound of a moment comes later in the stream than its picture; sound decoded this far ahead of the
// last picture means the pictures in between are missing (a stretch the disc could not read).
constexpr double kSoundAheadSeconds = 2.0;

std::int32_t Milliseconds(double Seconds) {
    return static_cast<std::int32_t>(std::llround(Seconds * 1000.0));
}

} // namespace

VideoRun::VideoRun(Source& From, const RunSettings& Settings)
    : FSource(From), FSettings(Settings), FDemuxer(0) {}

bool VideoRun::Attend() {
    if (!AttendRun(FPaused, FAborted)) {
        FResult = dcrInterrupted;
        return false;
    }
    return true;
}

double VideoRun::PieceEnd() const {
    const OutputPiece& piece = FPieces[FPieceIndex];
    return piece.End < 0 ? kNoEnd : piece.End;
}

double VideoRun::PieceEndInTitle() const {
    const double end = PieceEnd();
    return std::isfinite(end) && FInfo.Duration > 0 ? std::min(end, FInfo.Duration) : end;
}

double VideoRun::WorkOf(const OutputPiece& Piece) const {
    const bool past = Piece.End < 0 || (FInfo.Duration > 0 && Piece.End > FInfo.Duration);
    return std::max(0.0, (past ? FInfo.Duration : Piece.End) - Piece.Start);
}

std::uint8_t VideoRun::Execute() {
    if (FSettings.Title < 0 || FSettings.Title >= FSource.TitleCount()) return dcrDecoderInitFailure;
    FInfo = FSource.TitleInfo(FSettings.Title);
    if (FSettings.Angle < 0 || FSettings.Angle >= std::max(1, FInfo.AngleCount)) return dcrDecoderInitFailure;
    const TitleStreams& streams = FSource.Streams(FSettings.Title);
    int audio = FSettings.AudioStream;
    if (audio >= 0 && audio < static_cast<int>(streams.Audio.size()) && audio < FInfo.AudioCount) {
        FAudioId = streams.Audio[audio];
        FHasAudio = AudioCodecOf(FAudioId) != 0;
        if (!FHasAudio) return dcrDecoderInitFailure;
    } else if (FInfo.AudioCount > 0) {
        return dcrDecoderInitFailure;
    }
    if (FHasAudio && !FAudioDecoder.Open(FAudioId, FSettings.Volume)) return dcrDecoderInitFailure;
    if (!FVideoDecoder.Open()) return dcrDecoderInitFailure;
    if (!SubPictureTrack::Open(FSource, FSettings, FSubPictures)) return dcrDecoderInitFailure;

    FPieces = PlanPieces(FSettings, FInfo);
    for (const OutputPiece& piece : FPieces)
        FWorkTotal += WorkOf(piece);
    if (FWorkTotal <= 0) FWorkTotal = 1;
    FStartMs = win::GetTickCount64();
    FLastReportMs = FStartMs;
    // The run is shown running from its start, before the reading's first search has ended.
    Report(FPieces.empty() ? 0.0 : FPieces.front().Start, false);

    while (FPieceIndex < FPieces.size() && FResult == dcrDone) {
        FSeek = false;
        if (!ReadStretch()) break;
        // The title ended: so does the piece it ended in, and the pieces after it are read from their
        // own starts, in whatever order they come.
        if (!FSeek && FPieceIndex < FPieces.size() && !EndPieceWithTitle()) break;
    }
    if (FOpen) {
        // Ended early: what was written is closed all the same, and the earlier failure keeps its result.
        FOpen = false;
        const DVDEngineCallbacks& cb = FSettings.Callbacks;
        if (cb.CloseOutput && !cb.CloseOutput(cb.User))
            ReportFailure("converting", "an output file could not be finished");
    }
    TellGap(GapFill::Sound);
    TellGap(GapFill::Picture);
    if (FResult == dcrDone && FAborted) FResult = dcrInterrupted;
    // The title was read to its end without one picture: nothing was written.
    if (FResult == dcrDone && FLastPicture < 0 && !FPieces.empty())
        Fail(dcrDecodingError, "decoding", "the title holds no picture");
    // Every piece asked for has its file: a run without one is no completed run.
    if (FResult == dcrDone && FMissingPiece)
        Fail(dcrDecodingError, "converting", MissingPieceCause(FPieces[*FMissingPiece]).c_str());
    if (FResult == dcrDone) Report(FLastPicture, true);
    return FResult;
}

bool VideoRun::StartReading(double Seconds, double Lead, std::unique_ptr<VideoProducer>& Producer) {
    auto reader = FSource.OpenTitle(FSettings.Title, FSettings.Angle);
    if (!reader) return Fail(dcrDecoderInitFailure, "reading", "the title could not be opened");
    // Reading and decoding start afresh where the piece can be read from.
    FDemuxer = ProgramStreamDemuxer(FAudioId);
    if (FHasAudio && !FAudioDecoder.Open(FAudioId, FSettings.Volume))
        return Fail(dcrDecoderInitFailure, "decoding", "the audio decoder could not be opened");
    FAudioDecoder.LogGaps(&FGaps);
    FDemuxer.TellUnread(&FGaps);
    if (!FVideoDecoder.Open())
        return Fail(dcrDecoderInitFailure, "decoding", "the video decoder could not be opened");
    if (FSubPictures && !FSubPictures->Restart())
        return Fail(dcrDecoderInitFailure, "decoding", "the subtitle stream could not be decoded");
    FTimes.Restart(Seconds);
    // Pictures read before, elsewhere in the title, show nothing of this stretch, and where the data
    // ended there tells nothing of where it ends here.
    FHasLast = false;
    FPadAudio = false;
    ForgetReading();
    ProducerStart start;
    start.Angle = FSettings.Angle;
    start.Duration = FInfo.Duration;
    start.Seconds = Seconds;
    start.Lead = Lead;
    if (FSubPictures) {
        start.SubPictureStream = FSubPictures->Stream();
        start.SubPictures = FSubPictures->Decoder();
        start.LookBack = SubPictureTrack::kLookBackSeconds;
    }
    // Decoding runs beside the callbacks; it stops when the producer goes, however the run ends.
    Producer = std::make_unique<VideoProducer>(std::move(reader), start, FDemuxer,
                                               FHasAudio ? &FAudioDecoder : nullptr, FVideoDecoder);
    return true;
}

bool VideoRun::ReadToFirstPicture(double Seconds, double Lead, std::unique_ptr<VideoProducer>& Producer,
                                  DecodedBatch& Batch) {
    if (!StartReading(Seconds, Lead, Producer)) return false;
    do {
        if (!NextBatch(*Producer, Batch)) return false;
    } while (FPictures.empty() && !Batch.Final);
    return true;
}

bool VideoRun::NextBatch(VideoProducer& Producer, DecodedBatch& Batch) {
    for (;;) {
        if (!Attend()) return false;
        switch (Producer.Next(Batch, kPumpIntervalMs)) {
        case VideoProducer::Take::Waiting:
            // The reading waits for the disc (a search over damage, a drive retrying): the run is
            // shown going on meanwhile.
            Report(FReportedAt, false);
            continue;
        case VideoProducer::Take::Failed: {
            ProducerFailure failure = Producer.Failure();
            return Fail(failure.Result, failure.What.c_str(), failure.Cause.c_str());
        }
        case VideoProducer::Take::Ready:
            Take(Batch);
            return true;
        }
    }
}

bool VideoRun::ReadStretch() {
    const double start = FPieces[FPieceIndex].Start;
    FStretchFrom = start;
    std::unique_ptr<VideoProducer> producer;
    DecodedBatch batch;
    // Read on to the first picture: when it comes only after the piece's start, the reading started
    // too late, and the seek starts further back.
    const SeekTry landed = SeekWithLeads(start, [&](double Lead) {
        producer.reset();
        SeekTry t;
        if (!ReadToFirstPicture(start, Lead, producer, batch)) return t;
        t.Read = true;
        t.Block = producer->StartBlock();
        if (!FPictures.empty()) t.FirstShown = SecondsOf(FPictures.front().Pts);
        t.Unread = batch.AfterUnread;
        return t;
    });
    if (!landed.Read) return false;
    for (bool taken = true;; taken = false) {
        if (!taken && !NextBatch(*producer, batch)) return false;
        // The output opens with the audio's rate, so pictures wait (a little) for the first audio.
        bool rateKnown = !FHasAudio || FSampleRate > 0;
        if (!batch.Final && !rateKnown && FPictures.size() < kMaxHeldPictures) continue;
        std::size_t shown = 0;
        for (; shown < FPictures.size() && FPieceIndex < FPieces.size() && !FSeek; ++shown) {
            // The sound of a moment comes later in the stream than its picture: a picture that ends
            // the open file waits (a little) for the file's sound, and every picture for the
            // sub-pictures of its moment.
            if (!batch.Final && FPictures.size() - shown < kMaxHeldPictures &&
                (AwaitsSound(FPictures[shown]) || AwaitsSubPictures(FPictures[shown])))
                break;
            if (!Show(FPictures[shown])) break;
        }
        for (std::size_t i = 0; i < shown; ++i)
            FVideoDecoder.Recycle(FPictures[i]);
        FPictures.erase(FPictures.begin(), FPictures.begin() + std::ptrdiff_t(shown));
        if (FResult != dcrDone) return false;
        if (FPictures.empty() && !batch.Final && !CatchUpWithSound()) return false;
        if (FSeek || FPieceIndex >= FPieces.size()) return true;
        if (batch.Final) {
            FEndedUnread = batch.AfterUnread || batch.EndUnread;
            return EndOfTitle(batch.EndUnread);
        }
    }
}

void VideoRun::Take(DecodedBatch& Batch) {
    FSampleRate = Batch.SampleRate;
    if (FSubPictures) FSubPictures->Take(Batch.SubPictures, Batch.ReadTo);
    FPictureInfo = Batch.Picture;
    FFrameSeconds = FrameSecondsOf(FPictureInfo);
    if (Batch.AudioPlaced) {
        FAudioPlaced = true;
        FAudioStart = Batch.AudioStart;
    }
    if (QueuedFrames() == 0) {
        FAudio.swap(Batch.Audio);
        FAudioUsed = 0;
    } else {
        FAudio.insert(FAudio.end(), Batch.Audio.begin(), Batch.Audio.end());
    }
    // No file wants the sound before the piece to come.
    if (!FOpen && FPieceIndex < FPieces.size()) DropAudioBefore(FPieces[FPieceIndex].Start);
    for (DecodedPicture& picture : Batch.Pictures) {
        FTimes.Stamp(picture, FFrameSeconds);
        FPictures.push_back(std::move(picture));
    }
}

bool VideoRun::AwaitsSound(const DecodedPicture& Picture) {
    if (!FOpen || !FHasAudio) return false;
    const double closeAt = std::min(PieceEnd(), FCutAt);
    if (SecondsOf(Picture.Pts) < closeAt - kSameTime) return false;
    const double soundEnd = FAudioPlaced && FRate > 0 ? FAudioStart + double(QueuedFrames()) / FRate
                                                      : -std::numeric_limits<double>::infinity();
    return soundEnd < closeAt - kSameTime;
}

bool VideoRun::AwaitsSubPictures(const DecodedPicture& Picture) const {
    return FSubPictures && !FSubPictures->Knows(SecondsOf(Picture.Pts));
}

bool VideoRun::Show(DecodedPicture& Picture) {
    const double t = SecondsOf(Picture.Pts);
    FSeenWidth = Picture.Width;
    FSeenHeight = Picture.Height;
    // A picture at or behind what was shown already (decoded out of its order from pictures before a
    // stretch of damage, or read again: a cell whose sectors overlap another's) has had its time.
    if (FHasLast && t < FLastPicture + FFrameSeconds / 2) return true;
    // Nothing showed yet at the start of the piece to come: the picture before it does from there,
    // or, with none before it (damage over the title's start), this one.
    if (!FOpen && FPieceIndex < FPieces.size()) {
        const double start = FPieces[FPieceIndex].Start;
        if (t > start + kSameTime && (!FHasLast || FLastPicture < start - kSameTime)) {
            if (!FHasLast) {
                if (t > start + FFrameSeconds)
                    NoteGap(GapFill::Picture, start, t - start, "the picture after it");
                FLast = Picture;
                FHasLast = true;
            }
            if (!Deliver(FLast, start) || FSeek) return FResult == dcrDone;
        }
    }
    // Pictures missing from the stream (a hole in the data, blocks that could not be read): the
    // picture before them stays on screen for their time, and until the first whole picture after
    // them, as those before it refer to pictures that went missing.
    if (FHasLast && t - FLastPicture > FFrameSeconds * kMissingPictureFraction) {
        if (!Picture.Key && FPassedAfterGap < kMaxPicturesBeforeKey) {
            ++FPassedAfterGap;
            return true;
        }
        FPassedAfterGap = 0;
        NoteGap(GapFill::Picture, FLastPicture + FFrameSeconds, t - FLastPicture - FFrameSeconds,
                "the picture before it");
        for (double at = FLastPicture + FFrameSeconds; at < t - FFrameSeconds / 2; at += FFrameSeconds)
            if (FPieceIndex >= FPieces.size() || FSeek || !Deliver(FLast, at)) return FResult == dcrDone;
    }
    TellGap(GapFill::Picture);
    bool shown = Deliver(Picture, t);
    FVideoDecoder.Recycle(FLast);
    FLast = std::move(Picture);
    FHasLast = true;
    return shown;
}

bool VideoRun::CatchUpWithSound() {
    if (!FOpen || !FHasLast || !FAudioPlaced || FSampleRate <= 0 || FFrameSeconds <= 0) return true;
    const double soundEnd = FAudioStart + double(QueuedFrames()) / FSampleRate;
    const double from = FLastPicture + FFrameSeconds;
    for (double at = from; at < soundEnd - kSoundAheadSeconds; at += FFrameSeconds)
        if (FPieceIndex >= FPieces.size() || FSeek || !Deliver(FLast, at)) break;
    // The pictures held are a gap like any other, told with the rest of it.
    if (const double held = FLastPicture + FFrameSeconds - from; held > kSameTime)
        NoteGap(GapFill::Picture, from, held, "the picture before it");
    return FResult == dcrDone;
}

bool VideoRun::EndOfTitle(bool EndUnread) {
    if (!FHasLast) return true;
    const double dataEnd = FLastPicture + FFrameSeconds;
    if (!EndUnread && !DataEndedEarly(dataEnd, FInfo.Duration)) return true;
    if (ReadingDone() && !EnoughRead(dataEnd)) return false;
    // The title's data ended before the title did: its last picture and silence fill the rest, so
    // that every piece keeps its length.
    if (dataEnd < FInfo.Duration - FFrameSeconds / 2)
        NoteGap(GapFill::Picture, dataEnd, FInfo.Duration - dataEnd, "the last picture");
    FPadAudio = true;
    for (double at = dataEnd; at < FInfo.Duration - FFrameSeconds / 2; at += FFrameSeconds)
        if (FPieceIndex >= FPieces.size() || FSeek || !Deliver(FLast, at)) break;
    if (FResult != dcrDone) return false;
    // The last piece ends with the title.
    if (!FSeek && FOpen && !ClosePiece(std::min(PieceEnd(), FInfo.Duration))) return false;
    return true;
}

bool VideoRun::EndPieceWithTitle() {
    if (!FFileOpened && !FillPiece()) return false;
    if (FOpen && ReadingDone() && !EnoughRead(PieceEndInTitle())) return false;
    if (FOpen && !ClosePiece(PieceEndInTitle())) return false;
    NextPiece();
    return true;
}

bool VideoRun::FillPiece() {
    const double start = FPieces[FPieceIndex].Start;
    const double end = FInfo.Duration > 0 ? std::min(PieceEnd(), FInfo.Duration) : PieceEnd();
    // A title read whole without a picture has none to hold: the run fails for it.
    if (!std::isfinite(end) || (!FHasLast && !FEndedUnread && FSeenWidth <= 0)) return true;
    if (ReadingDone() && !EnoughRead(start)) return false;
    if (!FHasLast) {
        // Nothing could be read from before the piece to the title's end: a black picture of the
        // title's size stands for it.
        if (FSeenWidth <= 0 && !LearnPictureForm()) return false;
        FLast = BlackPicture(FSeenWidth > 0 ? FSeenWidth : kUnseenPictureWidth,
                             FSeenWidth > 0 ? FSeenHeight : kUnseenPictureHeight);
        FHasLast = true;
        NoteGap(GapFill::Picture, start, end - start, "a black picture");
    } else {
        NoteGap(GapFill::Picture, start, end - start, "the last picture");
    }
    FPadAudio = true;
    // One picture at least, however short the piece.
    for (double at = start; at == start || at < end - FFrameSeconds / 2; at += FFrameSeconds)
        if (!Deliver(FLast, at)) return false;
    return !FOpen || ClosePiece(end);
}

bool VideoRun::LearnPictureForm() {
    std::unique_ptr<VideoProducer> producer;
    DecodedBatch batch;
    if (!ReadToFirstPicture(0.0, 0.0, producer, batch)) return false;
    producer.reset();
    if (!FPictures.empty()) {
        FSeenWidth = FPictures.front().Width;
        FSeenHeight = FPictures.front().Height;
    }
    // What was read there belongs to no piece.
    ForgetReading();
    if (FSubPictures && !FSubPictures->Restart())
        return Fail(dcrDecoderInitFailure, "decoding", "the subtitle stream could not be decoded");
    return true;
}

void VideoRun::ForgetReading() {
    FPictures.clear();
    FAudio.clear();
    FAudioUsed = 0;
    FAudioPlaced = false;
}

void VideoRun::NextPiece() {
    const OutputPiece& piece = FPieces[FPieceIndex];
    FWorkBefore += WorkOf(piece);
    if (!FFileOpened && !FMissingPiece) FMissingPiece = FPieceIndex;
    ++FPieceIndex;
    FFileOpened = false;
}

bool VideoRun::NeedsSeek(const OutputPiece& Piece, double T) const {
    return Piece.Start < T - FFrameSeconds / 2 || Piece.Start > T + kReadOnSeconds;
}

bool VideoRun::Deliver(const DecodedPicture& Picture, double t) {
    FLastPicture = std::max(t, 0.0);
    // The file that reached its size ends where the picture before this one ends.
    if (FOpen && t >= FCutAt - kSameTime) {
        if (!ClosePiece(FCutAt)) return false;
        ++FSizeSplits;
    }

    while (FPieceIndex < FPieces.size() && t >= PieceEnd() - kSameTime) {
        if (FOpen && FPieceIndex + 1 == FPieces.size() && !EnoughRead(PieceEnd())) return false;
        if (FOpen && !ClosePiece(PieceEnd())) return false;
        NextPiece();
        // A piece that does not follow on from here is read from its own start.
        if (FPieceIndex < FPieces.size() && NeedsSeek(FPieces[FPieceIndex], t)) {
            FSeek = true;
            return true;
        }
    }
    if (FPieceIndex >= FPieces.size()) return true;
    if (t < FPieces[FPieceIndex].Start - kSameTime) return true; // before the piece
    if (!Attend()) return false;
    if (!FOpen && !OpenPiece(Picture))
        return Fail(dcrEncoderInitFailure, "converting", "the output file could not be opened");
    if (!DeliverAudio(t)) return false;
    if (!EncodePicture(Picture, t)) return false;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    bool cutBySize = FSettings.SplitMode == 1 && FSettings.SplitValue > 0 && cb.OutputSize;
    if (cutBySize && std::uint64_t(std::max<std::int64_t>(cb.OutputSize(cb.User), 0)) >=
                         std::uint64_t(FSettings.SplitValue) * kBytesPerMegabyte)
        FCutAt = t + FFrameSeconds;
    Report(t, false);
    return true;
}

bool VideoRun::EncodePicture(const DecodedPicture& Picture, double T) {
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    const PictureLook look{FSettings.LuminanceGain, FSettings.LuminanceOffset,
                           FSubPictures ? FSubPictures->On(T) : nullptr, FSettings.SubtitleOffset};
    const std::uint8_t* data = ShownPicture(Picture, look, FShown);
    if (cb.VideoFrame && !cb.VideoFrame(cb.User, data, Picture.Width, Picture.Height,
                                        Milliseconds(T - FFileStart), Milliseconds(FFrameSeconds), 0, 0))
        return Fail(dcrEncodingError, "converting", "the picture could not be written");
    return true;
}

bool VideoRun::ReadingDone() const {
    for (std::size_t later = FPieceIndex + 1; later < FPieces.size(); ++later)
        if (FPieces[later].Start < FStretchFrom) return false;
    return true;
}

bool VideoRun::EnoughRead(double WrittenTo) {
    const WrittenSoFar written = WrittenUpTo(FPieces, FPieceIndex, WrittenTo, FInfo.Duration);
    // What was filled of them, the stretch being filled and not told yet too.
    const auto filled = [&](GapFill With) {
        const PendingGap& gap = FPendingGaps[static_cast<int>(With)];
        double pending = 0;
        for (const auto& [from, to] : written.Written)
            pending += std::max(0.0, std::min(gap.Start + gap.Length, to) - std::max(gap.Start, from));
        return FGaps.Filled(With, written.Written) + pending;
    };
    // The title's own pictures or its own sound, whichever more of it could be read.
    const double read = std::max(written.Seconds - filled(GapFill::Picture),
                                 FHasAudio ? written.Seconds - filled(GapFill::Sound) : 0.0);
    const std::string cause = TooLittleReadIn(FGaps, written, read, FInfo.Duration);
    return cause.empty() || Fail(dcrDecodingError, "reading", cause.c_str());
}

std::string VideoRun::ToldGaps() const {
    return ToldGapsOf(FGaps, FPieces, FInfo);
}

bool VideoRun::OpenPiece(const DecodedPicture& Picture) {
    const OutputPiece& piece = FPieces[FPieceIndex];
    // A piece starts where it was asked to; a file cut off by size starts with its first picture.
    FFileStart = FFileOpened ? FLastPicture : piece.Start;
    FPieceAudio = FFileStart;
    FOpen = true;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    if (!cb.OpenOutput) return true;

    const PictureInfo& info = FPictureInfo;
    VideoFrameDesc video{};
    video.Width = Picture.Width;
    video.Height = Picture.Height;
    video.Value1 = info.RateNumerator > 0 ? info.RateNumerator : kDefaultFrameRate;
    video.Value2 = info.RateNumerator > 0 ? info.RateDenominator : 1;
    video.PixelFormat = kPixelFormatYUV420;
    // Never an aspect of zero or less: the picture's own proportions stand in for a missing one.
    video.AspectRatio = info.AspectRatio > 0 ? info.AspectRatio : double(Picture.Width) / Picture.Height;

    if (FHasAudio) {
        FRate = FSampleRate;
        if (FRate <= 0) {
            int declared = FInfo.Audio[FSettings.AudioStream].SampleRate;
            FRate = declared > 0 ? declared : kFallbackSampleRate;
        }
    }
    AudioStreamDesc audio{FRate, FHasAudio ? kStereoChannels : 0};

    OutputNameInfo name{};
    name.TitleIndex = FSettings.Title;
    name.AngleIndex = FSettings.Angle;
    name.ChapterIndex = FSettings.SplitMode == 1 ? ChapterAt(FInfo, FFileStart) : piece.Chapter;
    name.ClipsNumber = piece.Number + FSizeSplits;
    if (FHasAudio) {
        const DVDAudioStreamInfo& stream = FInfo.Audio[FSettings.AudioStream];
        CopyText(name.AudioLanguage, sizeof(name.AudioLanguage), stream.Language);
        name.AudioKind = stream.Extension;
    }
    int subtitle = FSettings.SubtitleStream;
    if (subtitle >= 1 && subtitle <= FInfo.SubtitleCount) {
        CopyText(name.SubtitleLanguage, sizeof(name.SubtitleLanguage),
                 FInfo.Subtitles[subtitle - 1].Language);
        name.SubtitleKind = FInfo.Subtitles[subtitle - 1].Kind;
    }
    FFileOpened = true;
    if (cb.OpenOutput(cb.User, &video, &audio, &name)) return true;
    FOpen = false;
    return false;
}

bool VideoRun::DeliverAudio(double Until) {
    if (!FHasAudio || !FOpen || !FAudioPlaced || FRate <= 0) return true;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    auto send = [&](const std::int16_t* Samples, std::size_t Frames) {
        if (Frames == 0 || !cb.AudioSamples) return true;
        if (cb.AudioSamples(cb.User, Samples, static_cast<std::uint32_t>(Frames * kBytesPerFrame),
                            Milliseconds(FPieceAudio - FFileStart), 0, 0, 0))
            return true;
        return Fail(dcrEncodingError, "converting", "the samples could not be written");
    };
    std::size_t queued = QueuedFrames();
    // What lies before the file's start (or was handed over already) is dropped.
    if (FAudioStart < FPieceAudio && queued > 0) {
        auto drop =
            std::min(queued, static_cast<std::size_t>(std::llround((FPieceAudio - FAudioStart) * FRate)));
        Consume(drop);
        queued -= drop;
    }
    if (queued == 0) return true;
    // Audio that starts after the file: silence up to it, so that sound and picture stay together.
    if (FAudioStart > FPieceAudio + 1.0 / FRate) {
        double gapEnd = std::min(FAudioStart, Until);
        auto frames = static_cast<std::size_t>(std::max(0.0, std::floor((gapEnd - FPieceAudio) * FRate)));
        if (gapEnd - FPieceAudio > kAudioGapSeconds)
            NoteGap(GapFill::Sound, FPieceAudio, gapEnd - FPieceAudio, "silence");
        auto sendOn = [&](const std::int16_t* Samples, std::size_t Frames) {
            if (!send(Samples, Frames)) return false;
            FPieceAudio += double(Frames) / FRate;
            return true;
        };
        if (!SendSilence(static_cast<std::int64_t>(frames), sendOn)) return false;
        if (FAudioStart > FPieceAudio + 1.0 / FRate) return true;
    }
    std::size_t take = queued;
    // Bounded before it is made a count: an end far past the title's would not fit one.
    if (const double fit = std::floor((Until - FAudioStart) * FRate); fit < double(queued))
        take = static_cast<std::size_t>(std::max(0.0, fit));
    if (take > 0) TellGap(GapFill::Sound);
    if (!send(FAudio.data() + FAudioUsed * kStereoChannels, take)) return false;
    Consume(take);
    FPieceAudio = FAudioStart;
    return true;
}

std::size_t VideoRun::QueuedFrames() const {
    return FAudio.size() / kStereoChannels - FAudioUsed;
}

void VideoRun::Consume(std::size_t Frames) {
    if (Frames == 0) return;
    FAudioUsed += Frames;
    // The decoded sound's rate, which the open file's is.
    FAudioStart += double(Frames) / FSampleRate;
    // What was handed over goes in bulk, not a picture's worth at a time: the silence of a long gap
    // would otherwise move with every picture.
    if (FAudioUsed * kStereoChannels * 2 >= FAudio.size()) {
        FAudio.erase(FAudio.begin(),
                     FAudio.begin() + static_cast<std::ptrdiff_t>(FAudioUsed * kStereoChannels));
        FAudioUsed = 0;
    }
}

void VideoRun::DropAudioBefore(double Seconds) {
    if (!FAudioPlaced || FSampleRate <= 0 || Seconds <= FAudioStart) return;
    Consume(std::min(QueuedFrames(),
                     static_cast<std::size_t>(std::floor((Seconds - FAudioStart) * FSampleRate))));
}

bool VideoRun::ClosePiece(double End) {
    if (!FOpen) return true;
    FCutAt = kNoEnd;
    bool ok = DeliverAudio(End);
    // The title's data ended early: the piece's sound keeps its length in silence.
    if (ok && FPadAudio && FHasAudio && FRate > 0 && std::isfinite(End) &&
        std::llround((End - FPieceAudio) * FRate) > 0) {
        const DVDEngineCallbacks& cb = FSettings.Callbacks;
        double at = FPieceAudio;
        NoteGap(GapFill::Sound, FPieceAudio, End - FPieceAudio, "silence");
        ok = !cb.AudioSamples ||
             SendSilence(std::llround((End - FPieceAudio) * FRate), [&](const std::int16_t* Samples,
                                                                        std::size_t Frames) {
                 const bool sent =
                     cb.AudioSamples(cb.User, Samples, static_cast<std::uint32_t>(Frames * kBytesPerFrame),
                                     Milliseconds(at - FFileStart), 0, 0, 0);
                 at += double(Frames) / FRate;
                 return sent;
             });
        if (!ok) Fail(dcrEncodingError, "converting", "the samples could not be written");
        FPieceAudio = End;
    }
    FOpen = false;
    FPieceAudio = std::isfinite(End) ? End : FAudioStart;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    // A file whose closing writes failed (its trailer or index) is not complete: no success.
    if (cb.CloseOutput && !cb.CloseOutput(cb.User) && ok)
        return Fail(dcrEncodingError, "converting", "an output file could not be finished");
    return ok;
}

void VideoRun::NoteGap(GapFill With, double Start, double Length, const char* FilledWith) {
    // A stretch filled picture by picture meets (or, by a rounding, overlaps) the one before it.
    PendingGap& gap = FPendingGaps[static_cast<int>(With)];
    const double end = gap.Start + gap.Length;
    if (gap.Length > 0 && Start >= gap.Start && Start <= end + kSameTime) {
        gap.Length = std::max(end, Start + Length) - gap.Start;
        return;
    }
    TellGap(With);
    gap = {Start, Length, FilledWith};
}

void VideoRun::TellGap(GapFill With) {
    PendingGap& gap = FPendingGaps[static_cast<int>(With)];
    if (gap.Length > 0) ReportGap(&FGaps, With, gap.Start, gap.Length, gap.FilledWith);
    gap.Length = 0;
}

bool VideoRun::Fail(std::uint8_t Result, const char* What, const char* Cause) {
    ReportFailure(What, Cause);
    if (FFailure.empty()) FFailure = Cause;
    FResult = Result;
    return false;
}

void VideoRun::Report(double Seconds, bool Final) {
    std::uint64_t now = win::GetTickCount64();
    if (!Final && FReported && now - FLastReportMs < std::uint64_t(kProgressIntervalMs)) return;
    FReported = true;
    FReportedAt = Seconds;
    FLastReportMs = now;
    const DVDEngineCallbacks& cb = FSettings.Callbacks;
    if (!cb.Progress) return;
    double done = FWorkBefore;
    if (FPieceIndex < FPieces.size()) {
        const OutputPiece& piece = FPieces[FPieceIndex];
        done += std::clamp(Seconds - piece.Start, 0.0, WorkOf(piece));
    }
    double fps = FFrameSeconds > 0 ? 1.0 / FFrameSeconds : kDefaultFrameRate;
    ConvertProgress progress =
        MakeProgress(done, FWorkTotal, Seconds, FInfo.Duration, fps, double(now - FStartMs) / 1000.0, Final);
    cb.Progress(cb.User, &progress);
}

} // namespace dvd
