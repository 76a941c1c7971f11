// A gap of an hour in a title (its stamps jump on by an hour, as they do after a long stretch the
// disc could not read): the runs fill it in blocks of the usual size, and the preview keeps its
// silence as a count, so that it costs no more memory than a gap of a second.

#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "engine/dvd/PreviewPlayer.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/TestDvds.h"
#include "tests/support/ReplacedNew.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

// The bytes the program holds through operator new, and the most it held since the last reset.
namespace {
std::atomic<std::int64_t> LiveBytes{0};
std::atomic<std::int64_t> PeakBytes{0};
} // namespace

void* TestNew(std::size_t Size) {
    void* p = std::malloc(Size ? Size : 1);
    if (!p) throw std::bad_alloc();
    const std::int64_t live = LiveBytes += std::int64_t(malloc_usable_size(p));
    std::int64_t peak = PeakBytes;
    while (live > peak && !PeakBytes.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void TestDelete(void* P) noexcept {
    if (!P) return;
    LiveBytes -= std::int64_t(malloc_usable_size(P));
    std::free(P);
}

namespace {

constexpr double kHour = 3600.0;
const std::string kGapDvd = testdvd::Folder() + "multi";

// The disc's title reader, its segments from the second on an hour later in the title.
class ShiftedReader final : public dvd::TitleReader {
public:
    ShiftedReader(std::unique_ptr<dvd::TitleReader> Disc, double Shift) : FDisc(std::move(Disc)) {
        FMap = FDisc->Map();
        for (std::size_t s = 1; s < FMap.Segments.size(); ++s)
            FMap.Segments[s].Start += Shift;
    }
    int Read(std::uint8_t* Buffer, int Count) override { return FDisc->Read(Buffer, Count); }
    int ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) override {
        return FDisc->ReadAt(Block, Buffer, Count);
    }
    bool SeekTo(std::int64_t Block) override { return FDisc->SeekTo(Block); }
    std::int64_t TotalBlocks() const override { return FDisc->TotalBlocks(); }
    std::int64_t BlocksRead() const override { return FDisc->BlocksRead(); }
    const std::vector<std::int64_t>& ChapterStarts() const override { return FDisc->ChapterStarts(); }
    const dvd::TitleMap& Map() const override { return FMap; }

private:
    std::unique_ptr<dvd::TitleReader> FDisc;
    dvd::TitleMap FMap;
};

class ShiftedDisc final : public dvd::Source {
public:
    ShiftedDisc(dvd::Source& Disc, double Shift) : FDisc(Disc), FShift(Shift), FInfo(Disc.TitleInfo(0)) {
        FInfo.Duration += Shift;
    }
    int TitleCount() const override { return 1; }
    const DVDTitleInfo& TitleInfo(int) const override { return FInfo; }
    const dvd::TitleStreams& Streams(int Title) const override { return FDisc.Streams(Title); }
    std::unique_ptr<dvd::TitleReader> OpenTitle(int Title, int Angle) override {
        auto disc = FDisc.OpenTitle(Title, Angle);
        return disc ? std::make_unique<ShiftedReader>(std::move(disc), FShift) : nullptr;
    }

private:
    dvd::Source& FDisc;
    double FShift;
    DVDTitleInfo FInfo;
};

// Counts what a run hands over, holding none of it.
struct CountingOutput {
    std::uint64_t AudioBytes = 0;
    int Pictures = 0;

    DVDEngineCallbacks Callbacks() {
        DVDEngineCallbacks cb{};
        cb.User = this;
        cb.OpenOutput = [](void*, const VideoFrameDesc*, const AudioStreamDesc*, const OutputNameInfo*) {
            return true;
        };
        cb.CloseOutput = [](void*) { return true; };
        cb.AudioSamples = [](void* U, const std::int16_t*, std::uint32_t Bytes, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t) {
            auto* out = static_cast<CountingOutput*>(U);
            out->AudioBytes += Bytes;
            return true;
        };
        cb.VideoFrame = [](void* U, const std::uint8_t*, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t, std::int32_t, std::int32_t) {
            ++static_cast<CountingOutput*>(U)->Pictures;
            return true;
        };
        return cb;
    }
};

struct GapRun {
    std::uint8_t Result = 0;
    std::int64_t PeakBytes = 0; // above what was held when the run began
    CountingOutput Output;
};

GapRun RunWithGap(int OutputKind, double Gap) {
    std::string error;
    auto disc = dvd::OpenDiscSource(kGapDvd, error);
    EXPECT_TRUE(disc) << error;
    GapRun run;
    if (!disc) return run;
    ShiftedDisc shifted(*disc, Gap);
    dvd::RunSettings settings;
    settings.OutputKind = OutputKind;
    settings.Callbacks = run.Output.Callbacks();
    const std::int64_t before = LiveBytes;
    PeakBytes = before;
    if (OutputKind == kOutputKindVideo)
        run.Result = dvd::VideoRun(shifted, settings).Execute();
    else
        run.Result = dvd::ConvertRun(shifted, settings).Execute();
    run.PeakBytes = PeakBytes - before;
    return run;
}

TEST(LongGapTest, AnHourCostsNoMoreMemoryThanASecond) {
    // What the runs may hold beyond the second's run: far less than the hour's silence (about 690 MB).
    constexpr std::int64_t kSlackBytes = 16 << 20;
    for (const int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(kind == kOutputKindVideo ? "video run" : "audio run");
        const GapRun second = RunWithGap(kind, 1.0);
        const GapRun hour = RunWithGap(kind, kHour);
        ASSERT_EQ(second.Result, dcrDone);
        ASSERT_EQ(hour.Result, dcrDone);
        // The hour is there, in silence (and the picture before it, in a video run)...
        EXPECT_NEAR(double(hour.Output.AudioBytes - second.Output.AudioBytes) / dvd::kBytesPerFrame / 48000,
                    kHour - 1.0, 1.0);
        if (kind == kOutputKindVideo)
            EXPECT_NEAR((hour.Output.Pictures - second.Output.Pictures) * testdvd::kFrameSeconds, kHour - 1.0,
                        1.0);
        // ...handed over in blocks of the usual size, never held whole.
        EXPECT_LE(hour.PeakBytes, second.PeakBytes + kSlackBytes);
    }
}

struct PreviewGap {
    std::int64_t PeakBytes = 0; // above what was held before the player read the gap
    bool SoundBefore = false;   // the sound of the moment the player stands on, before the gap
    bool SilentInside = false;
    bool SoundAfter = false;
};

// The preview stands a second before the gap and reads its sound on to a little after it, as playing
// on would; then what it has to play before, inside and after the gap.
PreviewGap PreviewWithGap(double Gap) {
    PreviewGap result;
    std::string error;
    auto disc = dvd::OpenDiscSource(kGapDvd, error);
    EXPECT_TRUE(disc) << error;
    if (!disc) return result;
    const dvd::TitleMap map = disc->OpenTitle(0, 0)->Map();
    EXPECT_GT(map.Segments.size(), 1u);
    if (map.Segments.size() < 2) return result;
    const double gapAt = map.Segments[1].Start;
    ShiftedDisc shifted(*disc, Gap);
    dvd::PreviewPlayer player(shifted, 0, 0);
    player.SetAudio(shifted.Streams(0).Audio.at(0));
    constexpr double kBefore = 1.0, kAfter = 0.5, kListen = 0.2;
    EXPECT_TRUE(player.MoveTo(gapAt - kBefore));
    const std::int64_t before = LiveBytes;
    PeakBytes = before;
    EXPECT_TRUE(player.ReadAudioUntil(gapAt + Gap + kAfter));
    result.PeakBytes = PeakBytes - before;
    EXPECT_GT(player.AudioRate(), 0);
    dvd::PcmSamples heard;
    auto sounds = [&](double Seconds, double Length) {
        player.CopyAudio(Seconds, std::size_t(Length * player.AudioRate()), heard);
        return std::any_of(heard.begin(), heard.end(), [](std::int16_t S) { return S != 0; });
    };
    result.SoundBefore = sounds(gapAt - kBefore, kListen);
    result.SilentInside = !sounds(gapAt + Gap / 2, kListen);
    result.SoundAfter = sounds(gapAt + Gap - kAfter, 2 * kAfter);
    return result;
}

TEST(LongGapTest, ThePreviewHoldsAnHoursSilenceAsACount) {
    constexpr std::int64_t kSlackBytes = 4 << 20;
    const PreviewGap second = PreviewWithGap(1.0);
    const PreviewGap hour = PreviewWithGap(kHour);
    for (const PreviewGap* gap : {&second, &hour}) {
        SCOPED_TRACE(gap == &hour ? "an hour" : "a second");
        EXPECT_TRUE(gap->SoundBefore);
        EXPECT_TRUE(gap->SoundAfter);
    }
    EXPECT_TRUE(hour.SilentInside);
    EXPECT_LE(hour.PeakBytes, second.PeakBytes + kSlackBytes);
}

} // namespace
