#pragma once
// A conversion run of a video task: the picture and the chosen audio stream of a title and angle,
// decoded (on a thread of the run's own) and handed, cut into the output pieces the split mode asks for, to
// the run's video-frame and audio-sample callbacks on the thread that called Convert. Pictures go out in the
// codec library's planar YUV 4:2:0 format with their time in the piece; audio as 16-bit interleaved stereo
// that starts with the piece. Each piece that does not follow on from what was read is reached by a seek,
// as the preview moves; nothing between pieces is decoded or held. Between blocks the run keeps window
// messages flowing; Abort, Pause and Resume come in from inside that pump.

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/ShownPicture.h"
#include "engine/dvd/SubPictureTrack.h"
#include "engine/dvd/VideoDecoder.h"

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dvd {

// Blocks read at once by a video run: a fraction of a second of a DVD's stream.
constexpr int kVideoReadBlocks = 64;

struct DecodedBatch;
class VideoProducer;

class VideoRun {
public:
    VideoRun(Source& From, const RunSettings& Settings);

    std::uint8_t Execute();

    void Abort() { FAborted = true; }
    void Pause() { FPaused = true; }
    void Resume() { FPaused = false; }
    // Why the run failed: the first failure's cause, empty when none was told.
    const std::string& Failure() const { return FFailure; }
    // What of the title the run could not read, and the stretches it filled (the picture before them,
    // and silence).
    const GapLog& Gaps() const { return FGaps; }
    // What of the title the run wrote could not be read, told (GapLog::Told).
    std::string ToldGaps() const;

private:
    bool Attend();
    // Reads from where the current piece starts (one seek, tried further back when its first picture
    // came late) until the title ends or a later piece must be sought; false when the run must end.
    bool ReadStretch();
    // A producer that reads from where the moment Seconds, Lead seconds earlier, can be decoded from,
    // with the run's decoders started afresh; false when the run must end.
    bool StartReading(double Seconds, double Lead, std::unique_ptr<VideoProducer>& Producer);
    // StartReading, then batches taken up to the first picture (or the title's end: Batch is Final);
    // false when the run must end.
    bool ReadToFirstPicture(double Seconds, double Lead, std::unique_ptr<VideoProducer>& Producer,
                            DecodedBatch& Batch);
    // Takes the producer's next batch (Take) while keeping window messages flowing; false when the
    // run must end.
    bool NextBatch(VideoProducer& Producer, DecodedBatch& Batch);
    // Takes over what a batch of the decoding thread brings.
    void Take(DecodedBatch& Batch);
    // Whether the picture would end the open file before the file's sound is decoded.
    bool AwaitsSound(const DecodedPicture& Picture);
    // Whether the sub-pictures of the picture's moment may not all be known yet.
    bool AwaitsSubPictures(const DecodedPicture& Picture) const;
    // Hands one picture to the piece it belongs in, after the picture before it again for each one
    // missing between them (and for the start of a piece nothing showed at yet); false when the run
    // must end. The picture is kept (moved from).
    bool Show(DecodedPicture& Picture);
    // Sound far ahead of the last picture (pictures missing over a long stretch): the picture before
    // them stays on screen up to a little before the sound's end, so that the sound goes out as it
    // comes rather than wait, held whole, for the next picture. False when the run must end.
    bool CatchUpWithSound();
    // The title ended (Final batch): where its data ended early or its end could not be read
    // (EndUnread), the last picture stays, and silence sounds, up to the title's end.
    bool EndOfTitle(bool EndUnread);
    // The title ended before the current piece did: it ends with the title, and the next piece
    // becomes the current one. False when the run must end.
    bool EndPieceWithTitle();
    // Nothing of the current piece showed before the title ended (it lies in damage that runs to the
    // title's end, or after the title's last picture): it keeps its length up to the title's end,
    // the last picture read (black where none was) on screen and silence. False when the run must end.
    bool FillPiece();
    // None of the title's pictures was seen yet: the first one, read from the title's start, tells
    // their form (size, rate, shape), which every file of the title has, a black one too. Nothing read
    // there goes to a file. False when the run must end.
    bool LearnPictureForm();
    // The pictures and sound read and not yet handed over are dropped.
    void ForgetReading();
    // The piece after the current one becomes the current one; a piece left without a file is kept
    // as missing.
    void NextPiece();
    // Hands a picture to the piece that holds the title time T; false when the run must end.
    bool Deliver(const DecodedPicture& Picture, double T);
    // Whether the run can read nothing more of the title: the stretch being read reached the title's end,
    // and began no later than every piece still to come, which would read again only what it read.
    bool ReadingDone() const;
    // Fails the run where its files, the current piece written up to the title moment WrittenTo, hold
    // too little of the title's own pictures and sound (kLeastReadSeconds) while it met what it could not
    // read; true where they hold enough.
    bool EnoughRead(double WrittenTo);
    // The step that hands a picture about to be encoded to the open file, at T title seconds.
    bool EncodePicture(const DecodedPicture& Picture, double T);
    // Whether the piece cannot be reached by reading on from the title time T.
    bool NeedsSeek(const OutputPiece& Piece, double T) const;
    // Hands the audio that belongs before Until (title seconds) to the open piece.
    bool DeliverAudio(double Until);
    // The frames of FAudio not handed over yet, and letting go of the first Frames of them.
    std::size_t QueuedFrames() const;
    void Consume(std::size_t Frames);
    // Lets go of the audio before Seconds, as no open file needs it.
    void DropAudioBefore(double Seconds);
    bool OpenPiece(const DecodedPicture& Picture);
    // Finishes the open piece: the rest of its audio, then the close callback.
    bool ClosePiece(double End);
    // A gap of Length seconds at Start (title seconds) was filled (With FilledWith, as the log says):
    // told once for the whole stretch it continues, rather than once a picture or once for each way
    // it was filled, when the stretch ends (TellGap).
    void NoteGap(GapFill With, double Start, double Length, const char* FilledWith);
    void TellGap(GapFill With);
    // Ends the run with Result, the log naming what failed and why; always false.
    bool Fail(std::uint8_t Result, const char* What, const char* Cause);
    double PieceEnd() const;
    // Where the piece closes once its title has ended: a clip's end past the title's end is the title's.
    double PieceEndInTitle() const;
    // The seconds of the title Piece takes, up to the title's end.
    double WorkOf(const OutputPiece& Piece) const;
    void Report(double Seconds, bool Final);

    Source& FSource;
    RunSettings FSettings;
    DVDTitleInfo FInfo{};
    StreamId FAudioId = 0;
    bool FHasAudio = false;
    std::vector<OutputPiece> FPieces;
    std::size_t FPieceIndex = 0;
    bool FSeek = false;      // the current piece must be sought: the stretch being read ends
    double FStretchFrom = 0; // the title moment the stretch being read began for
    bool FOpen = false;
    bool FFileOpened = false; // a file of the current piece was opened before (split by size)
    double FFileStart = 0;    // title seconds at which the open file starts
    int FSizeSplits = 0;
    // Where the open file ends once it has reached its size (title seconds; infinite while it has not).
    double FCutAt = std::numeric_limits<double>::infinity();
    std::uint8_t FResult = dcrDone;
    std::string FFailure;
    GapLog FGaps;
    std::atomic<bool> FAborted{false};
    std::atomic<bool> FPaused{false};

    ProgramStreamDemuxer FDemuxer;
    AudioDecoder FAudioDecoder;
    VideoDecoder FVideoDecoder;
    std::unique_ptr<SubPictureTrack> FSubPictures; // null: no subtitle stream chosen
    std::vector<std::uint8_t> FShown;              // the picture encoded last, as the task shows it
    std::vector<DecodedPicture> FPictures;
    PictureTimes FTimes;
    // The streams as the decoding thread last reported them.
    PictureInfo FPictureInfo;
    int FSampleRate = 0;

    double FFrameSeconds = 0;
    double FLastPicture = -1; // title seconds of the last picture delivered or skipped
    DecodedPicture FLast;     // that picture
    bool FHasLast = false;
    int FPassedAfterGap = 0; // pictures after missing ones passed over while waiting for a whole one
    // The size of the last picture the run decoded (0 before the first), for a black one.
    int FSeenWidth = 0;
    int FSeenHeight = 0;
    bool FEndedUnread = false; // the stretch that reached the title's end met data it could not read
    std::optional<std::size_t> FMissingPiece; // the first piece left without a file

    // Audio decoded and not yet handed over: interleaved stereo from its frame FAudioUsed on, that
    // frame at FAudioStart title seconds. FPieceAudio: title seconds up to which the open piece has
    // had its audio. FPadAudio: the title's data ended early, so pieces get silence to their ends.
    PcmSamples FAudio;
    std::size_t FAudioUsed = 0;
    double FAudioStart = 0;
    bool FAudioPlaced = false;
    double FPieceAudio = 0;
    bool FPadAudio = false;
    int FRate = 0;
    // By GapFill, the stretch filled last and not told yet (none: Length 0).
    struct PendingGap {
        double Start = 0;
        double Length = 0;
        const char* FilledWith = "";
    };
    PendingGap FPendingGaps[2];

    // Progress.
    double FWorkTotal = 0;
    double FWorkBefore = 0;
    std::uint64_t FStartMs = 0;
    std::uint64_t FLastReportMs = 0;
    bool FReported = false; // the first report went out
    double FReportedAt = 0; // the title seconds it told last
};

} // namespace dvd
