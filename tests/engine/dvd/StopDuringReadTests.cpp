// Stopping a conversion while a read of the disc hangs, as a drive's read of a bad sector does for
// seconds: the run ends at once, and the read left behind ends on its own thread once it returns.

#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/AcceptingOutput.h"
#include "tests/engine/dvd/ReadGate.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

const std::string kHangingDvd = testdvd::Folder() + "multi";
// The read in order that hangs: well into the title, after the run has written something.
constexpr int kHangingRead = 4;
// Title seconds in the title's second cell (its cells are its 4-second chapters).
constexpr double kClipInSecondCell = 5.0;

using testdvd::ReadGate;

// Where the read that hangs lies: well into the title, in the run's reading in order; at the second
// cell's start, where the run's timeline reads by index to set the cell's stamps on the title's time;
// or in a damaged stretch across that start, where the disc fails every read and the first failed
// read takes as long as a drive's retries.
enum class HangAt { ReadInOrder, CellStart, DamagedStretch };
// The damaged stretch: blocks before and after the second cell's start.
constexpr std::int64_t kDamageBeforeCell = 50;
constexpr std::int64_t kDamageAfterCell = 300;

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
    else if (Case.Where == HangAt::CellStart)
        watch.BeforeReadAt = [&hung, cellStart, gate](std::int64_t Block, int) {
            if (Block >= cellStart && !hung.exchange(true)) gate->Hang();
        };
    else
        dvd::WatchDiscReads([first = cellStart - kDamageBeforeCell, end = cellStart + kDamageAfterCell,
                             hangs = std::make_shared<std::atomic<bool>>(true),
                             gate](std::int64_t First, int Count) {
            if (First + Count <= first || First >= end) return Count;
            if (First < first) return int(first - First);
            if (hangs->exchange(false)) gate->Hang();
            return 0;
        });
    testdvd::WatchedSource hanging(*disc, watch);
    dvd::RunSettings settings;
    settings.OutputKind = Case.OutputKind;
    settings.SubtitleStream = Case.Subtitle;
    settings.Callbacks = testdvd::AcceptingCallbacks();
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
    dvd::WatchDiscReads({});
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
        {"audio run, in a damaged stretch", kOutputKindAudio, 0, HangAt::DamagedStretch},
        {"video run, in a damaged stretch", kOutputKindVideo, 0, HangAt::DamagedStretch},
        {"video run with a subtitle, in a damaged stretch", kOutputKindVideo, 1, HangAt::DamagedStretch},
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

// The environment variables that hand the child below the pipe it tells on and what it walks away from.
constexpr const char* kReadyPipeVariable = "VANTLOR_TEST_READY_FD";
constexpr const char* kLeftInVariable = "VANTLOR_TEST_LEFT_IN";
// The walk-aways before the last one, each from a preview whose read hangs: every one of them leaves a
// reading thread behind.
constexpr int kEarlierWalkAways = 2;
constexpr double kSeekSeconds = 5.0;

// Where the child's last read is left hanging when its process ends.
enum class LeftIn { Preview, Run, Seek };
struct LeftCase {
    const char* Name;
    LeftIn Where;
};
constexpr LeftCase kLeftCases[] = {
    {"preview", LeftIn::Preview}, {"run", LeftIn::Run}, {"seek", LeftIn::Seek}};

// Every read of the disc from now on hangs for good, as a drive that never answers; the reads that hang
// are counted. What the reads touch lives to the process's end.
std::atomic<int>& HungReads() {
    static auto* hung = new std::atomic<int>(0);
    static ReadGate* never = new ReadGate;
    static const bool watching = [] {
        dvd::WatchDiscReads([](std::int64_t, int Count) {
            ++*hung;
            never->Hang();
            return Count;
        });
        return true;
    }();
    (void)watching;
    return *hung;
}

// The hung reads counted before the child's last step, which must leave one more.
int gHungBefore = 0;

// The engine's pump during a run: the run is stopped once its read hangs, as Stop does.
void StopOnceTheReadHangs() {
    if (HungReads() > gHungBefore) CreateDVDEngine()->Abort();
}

// The child of the test below, in a process of its own (run by that test alone): the process's one
// engine previews the DVD and is walked away from while its reads hang, again and again, and then
// leaves a last read hanging in a preview, a run or a seek; the child tells the test through the pipe,
// and the process ends as a program does, returning from its main with its engine closed at exit and
// its static objects destroyed.
TEST(StopDuringReadTest, DISABLED_ChildEndsWithAReadLeftHanging) {
    const char* pipe = std::getenv(kReadyPipeVariable);
    const char* left = std::getenv(kLeftInVariable);
    ASSERT_NE(pipe, nullptr);
    ASSERT_NE(left, nullptr);
    const LeftIn where = static_cast<LeftIn>(std::atoi(left));
    DVDEngine* engine = CreateDVDEngine();
    DVDEngineCallbacks callbacks = testdvd::AcceptingCallbacks();
    callbacks.PreviewFrame = [](void*, const std::uint8_t*, const VideoFrameDesc*) { return true; };
    for (int i = 0; i <= kEarlierWalkAways; ++i) {
        // Opening the disc again ends the preview of the one before.
        ASSERT_TRUE(engine->OpenDVDFolder(kHangingDvd.c_str()));
        engine->SetCallbacks(&callbacks);
        engine->SetTitle(0);
        gHungBefore = HungReads();
        if (i < kEarlierWalkAways) {
            engine->Play(false);
            ASSERT_TRUE(testing_support::RunUntil([] { return HungReads() > gHungBefore; }, [] {}));
        }
    }
    bool stopped = true;
    if (where == LeftIn::Preview) engine->Play(false);
    if (where == LeftIn::Seek) {
        engine->Seek(kSeekSeconds);
        engine->RefreshFrame();
    }
    if (where == LeftIn::Run) {
        SetDVDEngineMessagePump(&StopOnceTheReadHangs);
        engine->SetOutputKind(kOutputKindAudio);
        stopped = engine->Convert() == dcrInterrupted;
    }
    const bool hung = testing_support::RunUntil([] { return HungReads() > gHungBefore; }, [] {});
    const char told = stopped && hung ? 'y' : 'n';
    EXPECT_EQ(::write(std::atoi(pipe), &told, 1), 1);
}

// How soon the child must end once its last walk-away is told: its exit waits a fraction of a second
// for reads about to end; the rest is room for a loaded machine, far below a wait for the reads. The
// thread sanitizer's build sleeps a second more at exit, for threads still running to report.
#if defined(__SANITIZE_THREAD__)
constexpr std::chrono::seconds kSanitizerExitSleep{1};
#else
constexpr std::chrono::seconds kSanitizerExitSleep{0};
#endif
constexpr std::chrono::seconds kExitBound = std::chrono::seconds{5} + kSanitizerExitSleep;

// A drive that never answers reads the program walked away from, however many: the process still ends
// at once and cleanly (status 0, and under the address sanitizer no report of a use after free),
// rather than wait for the reading threads left behind or close its engine on what the end of the
// process has already let go.
TEST(StopDuringReadTest, TheProcessEndsWithReadsLeftHanging) {
    for (const LeftCase& c : kLeftCases) {
        SCOPED_TRACE(c.Name);
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const testing_support::TTestAgain again(
            "StopDuringReadTest.DISABLED_ChildEndsWithAReadLeftHanging",
            {std::string(kReadyPipeVariable) + "=" + std::to_string(ready[1]),
             std::string(kLeftInVariable) + "=" + std::to_string(static_cast<int>(c.Where))});
        std::cout.flush();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            again.Run();
            ::_exit(127);
        }
        ::close(ready[1]);
        char told = 0;
        (void)!::read(ready[0], &told, 1);
        ::close(ready[0]);
        const auto returned = std::chrono::steady_clock::now();
        int status = 0;
        const bool ended = testing_support::RunUntil(
            [&] { return ::waitpid(child, &status, WNOHANG) == child; },
            [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, kExitBound);
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
        }
        EXPECT_EQ(told, 'y') << "the child's last read did not hang, or its run did not stop there";
        EXPECT_TRUE(ended) << "the process did not end within " << kExitBound.count()
                           << " s: it waited for the reads left behind";
        EXPECT_TRUE(ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        std::printf("%s: the process ended %.3f s after its last walk-away\n", c.Name,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - returned).count());
    }
}

} // namespace
