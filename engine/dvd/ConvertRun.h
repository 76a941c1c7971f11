#pragma once
// One conversion run: the chosen audio stream of a title and angle, decoded on a worker thread and
// handed, cut into the output pieces the split mode asks for, to the run's callbacks on the thread
// that called Convert. Between blocks of samples the run keeps window messages flowing; Abort,
// Pause and Resume come in from inside that pump.

#include "engine/dvd/AudioDecoder.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/GapLog.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/TitleTimeline.h"
#include "engine/dvd/VideoDecoder.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dvd {

// What the runs hand to the audio callback: 16-bit interleaved stereo.
constexpr int kStereoChannels = 2;
constexpr int kBytesPerFrame = kStereoChannels * static_cast<int>(sizeof(std::int16_t));
// Split by size counts megabytes of the output.
constexpr std::uint64_t kBytesPerMegabyte = 1024 * 1024;

// One output file of a run: a stretch of the title in seconds.
struct OutputPiece {
    double Start;
    double End;  // < 0: up to the end of the stream
    int Chapter; // from 0, the chapter the piece starts in
    int Number;  // ordinal of the piece, from 1
};

// The pieces a run writes, in the order it writes them. Split by size yields the whole title,
// which the run cuts further as the output grows.
std::vector<OutputPiece> PlanPieces(const RunSettings& Settings, const DVDTitleInfo& Info);

// The chapter (from 0) that holds the time Seconds of the title.
int ChapterAt(const DVDTitleInfo& Info, double Seconds);

// Why a run that wrote no file of Piece failed, in words.
std::string MissingPieceCause(const OutputPiece& Piece);

// What of the title Pieces cover could not be read, told (GapLog::Told).
std::string ToldGapsOf(const GapLog& Gaps, const std::vector<OutputPiece>& Pieces, const DVDTitleInfo& Info);

// What a run's files hold of its title, written up to the title moment WrittenTo in the piece Current of
// Pieces, the pieces before it whole (each up to its end within a title of Duration seconds).
struct WrittenSoFar {
    std::vector<std::pair<double, double>> Whole;   // each piece up to Current, whole
    std::vector<std::pair<double, double>> Written; // as far as each is written
    double Length = 0;                              // seconds of the pieces, whole
    double Seconds = 0;                             // seconds written
};
WrittenSoFar WrittenUpTo(const std::vector<OutputPiece>& Pieces, std::size_t Current, double WrittenTo,
                         double Duration);
// Why a run whose files, Written, hold Read seconds of the title's own failed (TooLittleRead), where
// that is too little (ReadTooLittle) while it met what it could not read (Gaps); "" where they hold
// enough.
std::string TooLittleReadIn(const GapLog& Gaps, const WrittenSoFar& Written, double Read, double Duration);

// Whether the title's readable data ended before the title did (its last part damaged): DataEnd is
// where the stream's pictures ended (its sound's end in a title without pictures), in title seconds.
// Every output then still keeps the title's length, silence and the last picture filling its end.
bool DataEndedEarly(double DataEnd, double Duration);

// The seconds a run still needs after Passed seconds at Percent done, as the progress record's
// 32-bit field carries them: 0 before anything is done, at most the field's largest value.
std::int32_t RemainingSeconds(double Passed, float Percent);

// The worker hands over kChunkFrames frames at once (at least; a block ends with a whole packet of
// the stream), and how many such blocks it may decode ahead of the callbacks. The
// buffers of blocks the callbacks are done with are decoded into again, up to kSpareBuffers of
// them; each starts with room for kBufferFrames.
constexpr std::size_t kQueuedChunks = 16;
constexpr std::size_t kSpareBuffers = 4;
constexpr int kBufferFrames = 2 * kChunkFrames;
// The two threads wake each other in batches rather than for every block: the worker, once the
// queue is full, sleeps until it has drained to kResumeChunks; the callbacks' thread, once it is
// empty, sleeps until kReadyChunks are queued (or the run's pump interval has passed).
constexpr std::size_t kResumeChunks = kQueuedChunks / 2;
constexpr std::size_t kReadyChunks = 4;
// Blocks read from the title at once.
constexpr int kReadBlocks = 256;
// A piece that starts this far after where reading stands is reached by a seek rather than by
// reading on: what lies between is neither read nor held.
constexpr double kReadOnSeconds = 2.0;
// While paused the run sleeps this long between pumps.
constexpr int kPauseSleepMs = 10;
// Progress is reported at most this often, and once more at 100 %.
constexpr int kProgressIntervalMs = 100;

// The progress record of a run that has done Done of WorkTotal seconds of work and stands at Media
// seconds of a title of Duration seconds, Passed seconds after it began.
ConvertProgress MakeProgress(double Done, double WorkTotal, double Media, double Duration, double Fps,
                             double Passed, bool Final);

// Keeps window messages flowing and waits out a pause; false once the run was aborted.
bool AttendRun(const std::atomic<bool>& Paused, const std::atomic<bool>& Aborted);

class PcmProducer;
struct PcmChunk;

class ConvertRun {
public:
    ConvertRun(Source& From, const RunSettings& Settings);
    ~ConvertRun();

    std::uint8_t Execute();

    // Called from inside the pump (or from any thread).
    void Abort() { FAborted = true; }
    void Pause() { FPaused = true; }
    void Resume() { FPaused = false; }
    // Why the run failed: the first failure's cause, empty when none was told.
    const std::string& Failure() const { return FFailure; }
    // What of the title the run could not read, and the stretches it filled.
    const GapLog& Gaps() const { return FGaps; }
    // What of the title the run wrote could not be read, told (GapLog::Told).
    std::string ToldGaps() const;

private:
    // Logs the failure, keeps its cause (the first one) and ends the run with Result; always false.
    bool Fail(std::uint8_t Result, const std::string& What, const std::string& Cause);
    // Pumps messages and waits out a pause; false once the run was aborted.
    bool Attend();
    // Reading stands where the piece can be read from: it reads on, or a new reader moves to the
    // piece's start, further back in turn when its first sound comes after that start. False when
    // the run must end (FResult tells why).
    bool Reach(const OutputPiece& Piece);
    bool StartProducer(double Seconds);
    // Writes the piece: its samples, silence where its start or (the data having ended early) its end
    // has none. False when the run must end.
    bool WritePiece(const OutputPiece& Piece);
    // Hands Frames frames of silence to the open piece, logged as a gap at Position.
    bool WriteSilence(std::int64_t Position, std::int64_t Frames);
    bool WriteSamples(const std::int16_t* Samples, std::int64_t Frames);
    // Takes the next block of samples into FCurrent; false at the end of the stream, on abort or on
    // a failure (FResult tells which).
    bool NextChunk();
    // The frame the next sample lies at, in the title.
    std::int64_t Position() const;
    bool OpenPiece(const OutputPiece& Piece, std::int64_t Position);
    // Whether the run can read nothing more of the title: its reading reached the title's end, and began
    // no later than every piece still to come, which would read again only what it read.
    bool ReadingDone() const;
    // Fails the run where its files, the current piece written up to the title moment WrittenTo, hold
    // too little of the title's own sound (kLeastReadSeconds) while it met what it could not read; true
    // where they hold enough.
    bool EnoughRead(double WrittenTo);
    // False when the output could not be finished; the run then ends with an encoding error.
    bool ClosePiece();
    void Report(std::int64_t Position, bool Final);

    Source& FSource;
    RunSettings FSettings;
    DVDTitleInfo FInfo{};
    StreamId FStream = 0;
    std::vector<OutputPiece> FPieces;
    std::unique_ptr<PcmProducer> FProducer;
    std::unique_ptr<PcmChunk> FCurrent;
    std::size_t FOffset = 0; // frames of FCurrent already used
    // The producer read the title from its start, and has reached its end (the stream's last sample
    // was taken); where the stream's pictures ended then.
    bool FFromStart = false;
    double FReadFrom = 0; // the title moment the reading in progress started for
    bool FTaken = false;  // samples of it were used or passed over
    bool FEnded = false;
    double FPicturesEnd = -1;
    bool FEndUnread = false; // the title's end could not be read
    bool FOpen = false;
    bool FPieceWritten = false; // a file of the piece being written was opened
    int FSizeSplits = 0;        // pieces cut off because the output reached its size
    std::uint8_t FResult = dcrDone;
    std::string FFailure;
    GapLog FGaps;
    std::atomic<bool> FAborted{false};
    std::atomic<bool> FPaused{false};

    // Progress.
    std::size_t FPieceIndex = 0;
    double FWorkTotal = 0;  // seconds of the title the pieces cover
    double FWorkBefore = 0; // seconds of the pieces already written
    std::uint64_t FStartMs = 0;
    std::uint64_t FLastReportMs = 0;
    bool FReported = false;       // the first report went out
    std::int64_t FReportedAt = 0; // the position it told last
    int FRate = 0;
    PictureInfo FPicture;
};

} // namespace dvd
