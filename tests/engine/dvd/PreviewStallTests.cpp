// The preview while the disc does not answer: a read that hangs as a drive's retries of a bad sector
// do, and a damaged stretch whose failed reads each take that long. The window's thread gets its turn
// back within a step of the preview, the picture comes through the pump once the read answers, and
// closing the preview never waits for the read, which ends on its own thread.

#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/ThreadedTitleReader.h"
#include "tests/engine/dvd/AcceptingOutput.h"
#include "tests/engine/dvd/DamagedTitle.h"
#include "tests/engine/dvd/ReadGate.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/engine/dvd/WatchedSource.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace preview_stall {

using testdvd::ReadGate;
using testdvd::SourceRef;

const std::string kStallDvd = testdvd::Folder() + "multi";

// One title of a damaged disc: its first stretch cannot be read, and each failed read hangs at the
// gate as a drive retries.
class DamagedSource final : public dvd::Source {
public:
    explicit DamagedSource(std::shared_ptr<ReadGate> Gate) : FGate(std::move(Gate)) {
        FInfo.Duration = kSeconds;
        FInfo.AngleCount = 1;
        FInfo.ChapterCount = 1;
        FInfo.ChapterLengths[0] = kSeconds;
    }
    int TitleCount() const override { return 1; }
    const DVDTitleInfo& TitleInfo(int) const override { return FInfo; }
    const dvd::TitleStreams& Streams(int) const override { return FStreams; }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int, int) override {
        constexpr std::int64_t kBlocks = 4096, kUnit = 16;
        auto title = std::make_unique<testdvd::DamagedTitle>(kBlocks, kUnit, true,
                                                             testdvd::BadStretch{0, kBlocks / 2});
        title->OnFailedRead = [gate = FGate] { gate->Hang(); };
        return title;
    }

private:
    static constexpr double kSeconds = 60;
    std::shared_ptr<ReadGate> FGate;
    DVDTitleInfo FInfo{};
    dvd::TitleStreams FStreams;
};

struct Pictures {
    std::vector<VideoFrameDesc> Shown;
    static bool OnFrame(void* User, const std::uint8_t*, const VideoFrameDesc* Frame) {
        static_cast<Pictures*>(User)->Shown.push_back(*Frame);
        return true;
    }
};

// A source whose titles open only once the gate lets them, as when a read left behind holds the
// disc's lock through a drive's retries.
class OpeningGate final : public dvd::Source {
public:
    OpeningGate(dvd::Source& Real, std::shared_ptr<ReadGate> Gate) : FReal(Real), FGate(std::move(Gate)) {}
    int TitleCount() const override { return FReal.TitleCount(); }
    const DVDTitleInfo& TitleInfo(int Title) const override { return FReal.TitleInfo(Title); }
    const dvd::TitleStreams& Streams(int Title) const override { return FReal.Streams(Title); }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int Title, int Angle) override {
        FGate->Hang();
        return FReal.OpenTitle(Title, Angle);
    }

private:
    dvd::Source& FReal;
    std::shared_ptr<ReadGate> FGate;
};

// The engine previewing the multi DVD's first title, whose first read in order (or, with HangOpen,
// the opening of the title) hangs at the gate.
struct HangingPreview {
    std::shared_ptr<ReadGate> Gate = std::make_shared<ReadGate>();
    std::unique_ptr<dvd::Source> Disc;
    std::unique_ptr<testdvd::WatchedSource> Watched;
    Pictures Frames;
    dvd::DvdEngineImpl Engine;

    explicit HangingPreview(bool HangOpen = false) {
        std::string error;
        Disc = dvd::OpenDiscSource(kStallDvd, error);
        EXPECT_TRUE(Disc) << error;
        if (!Disc) return;
        testdvd::WatchedSource::Watch watch;
        auto reads = std::make_shared<std::atomic<int>>(0);
        watch.BeforeRead = [reads, gate = Gate, HangOpen](const std::uint8_t*, int) {
            if (++*reads == 1 && !HangOpen) gate->Hang();
        };
        Watched = std::make_unique<testdvd::WatchedSource>(*Disc, watch);
        if (HangOpen)
            EXPECT_TRUE(Engine.OpenSource(std::make_unique<OpeningGate>(*Watched, Gate)));
        else
            EXPECT_TRUE(Engine.OpenSource(std::make_unique<SourceRef>(*Watched)));
        Listen(Engine, Frames);
    }
    ~HangingPreview() {
        // Whatever the test came to, the read goes and its thread with it before the source does.
        Gate->Release();
        Engine.CloseSource();
        EXPECT_TRUE(testing_support::RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {}));
    }
    static void Listen(dvd::DvdEngineImpl& Engine, Pictures& Frames) {
        DVDEngineCallbacks callbacks{};
        callbacks.User = &Frames;
        callbacks.PreviewFrame = &Pictures::OnFrame;
        Engine.SetCallbacks(&callbacks);
        Engine.SetTitle(0);
    }
};

// Runs Call on this thread; should it wait for the read, the gate opens once the deadline has passed,
// so that the test fails rather than hangs. True when Call returned while the read still hung, or
// before the read began and the read then hangs: the window leaves a step once its reads have been
// waited for a while, and on a loaded machine the reading thread may come to the read only after that.
bool ReturnsWhileTheReadHangs(ReadGate& Gate, const std::function<void()>& Call) {
    std::atomic<bool> returned{false};
    std::thread guard([&] {
        if (!testing_support::RunUntil([&] { return returned.load(); }, [] {})) Gate.Release();
    });
    Call();
    const bool released = Gate.WasReleased();
    returned = true;
    guard.join();
    return !released && testing_support::RunUntil([&] { return Gate.WasEntered(); }, [] {}) &&
           !Gate.WasReleased();
}

void WindowGoesOnWhileTheDiscHangs(bool HangOpen) {
    HangingPreview p(HangOpen);
    ASSERT_TRUE(p.Watched);
    EXPECT_TRUE(ReturnsWhileTheReadHangs(*p.Gate, [&] { p.Engine.RefreshFrame(); }));
    EXPECT_TRUE(p.Engine.PreviewPending());
    // The window's loop goes on turning: each pump returns while the read hangs, and asks nothing more
    // of the disc (a second refresh waits for the first).
    EXPECT_TRUE(ReturnsWhileTheReadHangs(*p.Gate, [&] {
        p.Engine.RefreshFrame();
        for (int turn = 0; turn < 3; ++turn)
            p.Engine.PumpPreview();
    }));
    EXPECT_TRUE(p.Frames.Shown.empty());
    p.Gate->Release();
    ASSERT_TRUE(
        testing_support::RunUntil([&] { return !p.Frames.Shown.empty(); }, [&] { p.Engine.PumpPreview(); }));
    EXPECT_EQ(p.Frames.Shown.front().Width, 352);
    // The refresh asked for meanwhile comes next, and then nothing is left to come.
    EXPECT_TRUE(testing_support::RunUntil([&] { return !p.Engine.PreviewPending(); },
                                          [&] { p.Engine.PumpPreview(); }));
    EXPECT_EQ(p.Frames.Shown.size(), 2u);
}

TEST(PreviewStallTest, TheWindowGetsItsTurnBackAndThePumpShowsThePictureOnceTheDiscAnswers) {
    for (const bool hangOpen : {false, true}) {
        SCOPED_TRACE(hangOpen ? "the title's opening hangs" : "a read hangs");
        WindowGoesOnWhileTheDiscHangs(hangOpen);
    }
}

TEST(PreviewStallTest, PlayWaitsForItsFirstPictureWithoutHoldingTheWindow) {
    HangingPreview p;
    ASSERT_TRUE(p.Watched);
    EXPECT_TRUE(ReturnsWhileTheReadHangs(*p.Gate, [&] { p.Engine.Play(false); }));
    EXPECT_TRUE(p.Engine.IsPlaying());
    p.Gate->Release();
    ASSERT_TRUE(
        testing_support::RunUntil([&] { return !p.Frames.Shown.empty(); }, [&] { p.Engine.PumpPreview(); }));
    EXPECT_TRUE(p.Engine.IsPlaying());
    p.Engine.Stop();
}

// Closing the preview in the middle of its wait for the disc, whichever way it waits and however it
// is closed: the call returns while the read still hangs, and no picture comes after it.
TEST(PreviewStallTest, ClosingThePreviewReturnsWhileTheReadStillHangs) {
    struct Case {
        const char* Name;
        bool Damaged;     // the damaged stretch; else the multi DVD's hanging read
        bool Play;        // started by play; else by a refresh
        bool OpenAnother; // closed by opening another source; else by closing the source
    };
    const Case cases[] = {
        {"a hanging read, refreshed, source closed", false, false, false},
        {"a hanging read, playing, another source opened", false, true, true},
        {"a damaged stretch, refreshed, source closed", true, false, false},
        {"a damaged stretch, playing, another source opened", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto gate = std::make_shared<ReadGate>();
        std::unique_ptr<HangingPreview> hanging;
        dvd::DvdEngineImpl damagedEngine;
        Pictures damagedFrames;
        dvd::DvdEngineImpl* engine = &damagedEngine;
        Pictures* frames = &damagedFrames;
        if (c.Damaged) {
            ASSERT_TRUE(damagedEngine.OpenSource(std::make_unique<DamagedSource>(gate)));
            HangingPreview::Listen(damagedEngine, damagedFrames);
        } else {
            hanging = std::make_unique<HangingPreview>();
            ASSERT_TRUE(hanging->Watched);
            gate = hanging->Gate;
            engine = &hanging->Engine;
            frames = &hanging->Frames;
        }
        EXPECT_TRUE(ReturnsWhileTheReadHangs(*gate, [&] {
            if (c.Play)
                engine->Play(false);
            else
                engine->RefreshFrame();
        }));
        EXPECT_TRUE(ReturnsWhileTheReadHangs(*gate, [&] {
            if (c.OpenAnother)
                EXPECT_TRUE(engine->OpenDVDFolder(kStallDvd.c_str()));
            else
                engine->CloseSource();
        }));
        EXPECT_FALSE(engine->IsPlaying());
        EXPECT_FALSE(engine->PreviewPending());
        gate->Release();
        // The read left behind ends on its own thread once it answers.
        EXPECT_TRUE(testing_support::RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {}));
        engine->PumpPreview();
        EXPECT_TRUE(frames->Shown.empty());
    }
}

// The window's loop while a conversion may wait for a disc whose read a closed preview left behind: it
// counts its turns while the read hangs, and lets the read end after some (0: never).
struct AnsweringWindow {
    static inline std::shared_ptr<ReadGate> Gate;
    static inline std::atomic<int> TurnsWhileHung{0};
    static inline int TurnsBeforeTheDiscAnswers = 0;
    static void Pump() {
        if (!Gate || !Gate->WasEntered() || Gate->WasReleased()) return;
        if (++TurnsWhileHung == TurnsBeforeTheDiscAnswers) Gate->Release();
    }
};
constexpr int kTurnsBeforeTheDiscAnswers = 3;

// The preview's read hangs in the disc itself, holding it as a drive's retries do, and a conversion of
// the disc starts. Opened again (as a task's conversion does), the disc is converted while the read
// still hangs; converted from the same source, the conversion waits for the disc with the window's
// loop turning, and completes once the read has ended.
TEST(PreviewStallTest, AConversionAfterAStalledPreviewKeepsTheWindowAnswering) {
    for (const bool reopen : {true, false}) {
        SCOPED_TRACE(reopen ? "the disc opened again" : "the same source");
        auto gate = std::make_shared<ReadGate>();
        auto armed = std::make_shared<std::atomic<bool>>(true);
        // The preview's first read of its title hangs: not the block a reader of the disc read last, which
        // a new reader asks again first (one block) while it holds nothing.
        dvd::WatchDiscReads([gate, armed](std::int64_t, int Count) {
            if (Count > 1 && armed->exchange(false)) gate->Hang();
            return Count;
        });
        AnsweringWindow::Gate = gate;
        AnsweringWindow::TurnsWhileHung = 0;
        AnsweringWindow::TurnsBeforeTheDiscAnswers = reopen ? 0 : kTurnsBeforeTheDiscAnswers;
        SetDVDEngineMessagePump(&AnsweringWindow::Pump);
        {
            dvd::DvdEngineImpl engine;
            Pictures frames;
            ASSERT_TRUE(engine.OpenDVDFolder(kStallDvd.c_str()));
            HangingPreview::Listen(engine, frames);
            EXPECT_TRUE(ReturnsWhileTheReadHangs(*gate, [&] { engine.RefreshFrame(); }));
            if (reopen)
                EXPECT_TRUE(
                    ReturnsWhileTheReadHangs(*gate, [&] { engine.OpenDVDFolder(kStallDvd.c_str()); }));
            DVDEngineCallbacks output = testdvd::AcceptingCallbacks();
            engine.SetCallbacks(&output);
            engine.SetOutputKind(kOutputKindAudio);
            std::uint8_t result = dcrDecodingError;
            // Should the conversion wait for the disc on the window's thread, the read ends at the
            // deadline, so that the test fails rather than hangs.
            const bool whileHung = ReturnsWhileTheReadHangs(*gate, [&] { result = engine.Convert(); });
            EXPECT_EQ(result, dcrDone);
            if (reopen)
                EXPECT_TRUE(whileHung) << "the conversion waited for the other source's read";
            else
                EXPECT_GE(AnsweringWindow::TurnsWhileHung.load(), kTurnsBeforeTheDiscAnswers)
                    << "the window's loop did not turn while the read hung";
            gate->Release();
            engine.CloseSource();
        }
        SetDVDEngineMessagePump(nullptr);
        AnsweringWindow::Gate.reset();
        dvd::WatchDiscReads({});
        EXPECT_TRUE(testing_support::RunUntil([] { return dvd::JoinEndedReadingThreads() == 0; }, [] {}));
    }
}

} // namespace preview_stall
