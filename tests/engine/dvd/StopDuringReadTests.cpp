// Stopping a conversion while a read of the disc hangs, as a drive's read of a bad sector does for
// seconds: the run ends at once, and the read left behind ends on its own thread once it returns.

#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/ReadGate.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace {

const std::string kHangingDvd = testdvd::Folder() + "multi";
// The read in order that hangs: well into the title, after the run has written something.
constexpr int kHangingRead = 4;
// Title seconds in the title's second cell (its cells are its 4-second chapters).
constexpr double kClipInSecondCell = 5.0;

using testdvd::ReadGate;

DVDEngineCallbacks AcceptingCallbacks() {
    DVDEngineCallbacks cb{};
    cb.OpenOutput = [](void*, const VideoFrameDesc*, const AudioStreamDesc*, const OutputNameInfo*) {
        return true;
    };
    cb.CloseOutput = [](void*) { return true; };
    cb.AudioSamples = [](void*, const std::int16_t*, std::uint32_t, std::int32_t, std::int32_t, std::int32_t,
                         std::int32_t) { return true; };
    cb.VideoFrame = [](void*, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, std::int32_t) { return true; };
    return cb;
}

// Where the read that hangs lies: well into the title, in the run's reading in order; or at the
// second cell's start, where the run's timeline reads by index to set the cell's stamps on the
// title's time.
enum class HangAt { ReadInOrder, CellStart };

struct StopCase {
    const char* Name;
    int OutputKind;
    int Subtitle; // 0: none chosen
    HangAt Where;
    double ClipStart = -1; // > 0: one clip from there on, reached by a seek
};

template <class TRun> void StopWhileAReadHangs(const StopCase& Case) {
    SCOPED_TRACE(Case.Name);
    std::string error;
    auto disc = dvd::OpenDiscSource(kHangingDvd, error);
    ASSERT_TRUE(disc) << error;
    std::int64_t cellStart = 0;
    {
        auto reader = disc->OpenTitle(0, 0);
        ASSERT_TRUE(reader);
        ASSERT_GE(reader->Map().Segments.size(), 2u) << "the title has one cell";
        cellStart = reader->Map().Segments[1].FirstBlock;
    }
    auto gate = std::make_shared<ReadGate>();
    std::atomic<int> reads{0};
    std::atomic<bool> hung{false};
    testdvd::WatchedSource::Watch watch;
    if (Case.Where == HangAt::ReadInOrder)
        watch.BeforeRead = [&reads, gate](const std::uint8_t*, int) {
            if (++reads == kHangingRead) gate->Hang();
        };
    else
        watch.BeforeReadAt = [&hung, cellStart, gate](std::int64_t Block, int) {
            if (Block >= cellStart && !hung.exchange(true)) gate->Hang();
        };
    testdvd::WatchedSource hanging(*disc, watch);
    dvd::RunSettings settings;
    settings.OutputKind = Case.OutputKind;
    settings.SubtitleStream = Case.Subtitle;
    settings.Callbacks = AcceptingCallbacks();
    if (Case.ClipStart > 0) settings.Clips = {{Case.ClipStart, -1.0}};
    TRun run(hanging, settings);

    std::atomic<bool> returned{false};
    std::chrono::steady_clock::time_point stopped;
    // Stops the run once its read hangs; lets the read go only once the run has returned, or when
    // it never does (the test has failed then, and must not hang itself).
    std::thread stopper([&] {
        testing_support::RunUntil([&] { return gate->WasEntered(); }, [] {});
        stopped = std::chrono::steady_clock::now();
        run.Abort();
        testing_support::RunUntil([&] { return returned.load(); }, [] {});
        gate->Release();
    });
    const std::uint8_t result = run.Execute();
    const auto back = std::chrono::steady_clock::now();
    const bool readStillHung = !gate->WasReleased();
    returned = true;
    stopper.join();

    EXPECT_TRUE(gate->WasEntered()) << "the run never made the read that hangs";
    EXPECT_EQ(result, dcrInterrupted);
    EXPECT_TRUE(readStillHung) << "the run waited for the hanging read";
    std::printf("%s: back %.3f s after the stop\n", Case.Name,
                std::chrono::duration<double>(back - stopped).count());
    // The read left behind ends once it returns, and its thread with it (the watch it reads through
    // lives until then).
    EXPECT_TRUE(testing_support::RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {}));
}

// Every read a run makes, its timeline's and its sub-pictures' too, is walked away from when it stops.
TEST(StopDuringReadTest, ARunEndsWithoutWaitingForTheRead) {
    const StopCase cases[] = {
        {"audio run, reading on", kOutputKindAudio, 0, HangAt::ReadInOrder},
        {"audio run, at a cell's start", kOutputKindAudio, 0, HangAt::CellStart},
        {"video run, reading on", kOutputKindVideo, 0, HangAt::ReadInOrder},
        {"video run, at a cell's start", kOutputKindVideo, 0, HangAt::CellStart},
        {"video run with a subtitle, reading on", kOutputKindVideo, 1, HangAt::ReadInOrder},
        {"video run with a subtitle, at a cell's start", kOutputKindVideo, 1, HangAt::CellStart},
        // The seek to a clip in the second cell reads there first.
        {"audio run, seeking into a cell", kOutputKindAudio, 0, HangAt::CellStart, kClipInSecondCell},
        {"video run, seeking into a cell", kOutputKindVideo, 0, HangAt::CellStart, kClipInSecondCell},
    };
    for (const StopCase& c : cases) {
        if (c.OutputKind == kOutputKindAudio)
            StopWhileAReadHangs<dvd::ConvertRun>(c);
        else
            StopWhileAReadHangs<dvd::VideoRun>(c);
    }
}

} // namespace
