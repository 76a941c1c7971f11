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
#include <memory>
#include <string>
#include <thread>

namespace {

const std::string kHangingDvd = testdvd::Folder() + "multi";
// The read in order that hangs: well into the title, after the run has written something.
constexpr int kHangingRead = 4;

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

template <class TRun> void StopWhileAReadHangs(int OutputKind) {
    std::string error;
    auto disc = dvd::OpenDiscSource(kHangingDvd, error);
    ASSERT_TRUE(disc) << error;
    auto gate = std::make_shared<ReadGate>();
    int reads = 0;
    testdvd::WatchedSource::Watch watch;
    watch.BeforeRead = [&reads, gate](const std::uint8_t*, int) {
        if (++reads == kHangingRead) gate->Hang();
    };
    testdvd::WatchedSource hanging(*disc, watch);
    dvd::RunSettings settings;
    settings.OutputKind = OutputKind;
    settings.Callbacks = AcceptingCallbacks();
    TRun run(hanging, settings);

    std::atomic<bool> returned{false};
    // Stops the run once its read hangs; lets the read go only once the run has returned, or when
    // it never does (the test has failed then, and must not hang itself).
    std::thread stopper([&] {
        testing_support::RunUntil([&] { return gate->WasEntered(); }, [] {});
        run.Abort();
        testing_support::RunUntil([&] { return returned.load(); }, [] {});
        gate->Release();
    });
    const std::uint8_t result = run.Execute();
    const bool readStillHung = !gate->WasReleased();
    returned = true;
    stopper.join();

    EXPECT_EQ(result, dcrInterrupted);
    EXPECT_TRUE(readStillHung) << "the run waited for the hanging read";
    // The read left behind ends once it returns, and its thread with it (the watch it reads through
    // lives until then).
    EXPECT_TRUE(testing_support::RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {}));
}

TEST(StopDuringReadTest, AnAudioRunEndsWithoutWaitingForTheRead) {
    StopWhileAReadHangs<dvd::ConvertRun>(kOutputKindAudio);
}

TEST(StopDuringReadTest, AVideoRunEndsWithoutWaitingForTheRead) {
    StopWhileAReadHangs<dvd::VideoRun>(kOutputKindVideo);
}

} // namespace
