#pragma once
// One conversion run: the chosen audio stream of a title and angle, decoded on a worker thread and
// handed, cut into the output pieces the split mode asks for, to the run's callbacks on the thread
// that called Convert. Between blocks of samples the run keeps window messages flowing; Abort,
// Pause and Resume come in from inside that pump.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PsDemuxer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace dvd {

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

// The seconds a run still needs after Passed seconds at Percent done, as the progress record's
// 32-bit field carries them: 0 before anything is done, at most the field's largest value.
std::int32_t RemainingSeconds(double Passed, float Percent);

// Frames of stereo samples the worker hands over at once, and how many such blocks it may decode
// ahead of the callbacks.
constexpr int ChunkFrames = 8192;
constexpr int QueuedChunks = 16;
// Blocks read from the title at once.
constexpr int ReadBlocks = 256;
// While paused the run sleeps this long between pumps.
constexpr int PauseSleepMs = 10;
// Progress is reported at most this often, and once more at 100 %.
constexpr int ProgressIntervalMs = 100;

class PcmProducer;
struct PcmChunk;

class ConvertRun {
public:
    ConvertRun(Source& From, const RunSettings& Settings);
    ~ConvertRun();

    std::uint8_t Execute();

    // Called from inside the pump (or from any thread).
    void Abort() { Aborted_ = true; }
    void Pause() { Paused_ = true; }
    void Resume() { Paused_ = false; }

private:
    // Pumps messages and waits out a pause; false once the run was aborted.
    bool Attend();
    bool StartProducer();
    // Takes the next block of samples into Current_; false at the end of the stream, on abort or on
    // a failure (Result_ tells which).
    bool NextChunk();
    bool OpenPiece(const OutputPiece& Piece, std::int64_t Position);
    void ClosePiece();
    void Report(std::int64_t Position, bool Final);

    Source& Source_;
    RunSettings Settings_;
    DVDTitleInfo Info_{};
    StreamId Stream_ = 0;
    std::vector<OutputPiece> Pieces_;
    std::unique_ptr<PcmProducer> Producer_;
    std::unique_ptr<PcmChunk> Current_;
    std::size_t Offset_ = 0; // frames of Current_ already used
    bool Open_ = false;
    bool PieceStarted_ = false; // the current piece has had samples
    bool Fresh_ = true;         // nothing taken from the producer yet
    int SizeSplits_ = 0;        // pieces cut off because the output reached its size
    std::uint8_t Result_ = dcrDone;
    std::atomic<bool> Aborted_{false};
    std::atomic<bool> Paused_{false};

    // Progress.
    std::size_t PieceIndex_ = 0;
    double WorkTotal_ = 0;  // seconds of the title the pieces cover
    double WorkBefore_ = 0; // seconds of the pieces already written
    std::uint64_t StartMs_ = 0;
    std::uint64_t LastReportMs_ = 0;
    int Rate_ = 0;
    PictureInfo Picture_;
};

} // namespace dvd
