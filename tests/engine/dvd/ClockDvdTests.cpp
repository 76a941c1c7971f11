// Titles that show their own time with a chapter every few seconds: NTSC, whose information files
// count their times in frames (30 to a second of the code, each 1001/30000 s), PAL, and the NTSC title
// as a set of VOB files cut inside groups of pictures. The titles report their length and chapters on
// their pictures' clock, every chapter's piece of a run opens with the chapter's first picture and the
// tone of its moment, and clips come out alike in either order, each opening with the picture the
// preview shows at its moment, with nothing of the title between them read.

#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/DiscTime.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/ClockTitle.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/support/TestNames.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>

using namespace testdvd;

namespace {

// ---- Time codes -----------------------------------------------------------------------------------

constexpr std::uint8_t kRate25 = 0x40;
constexpr std::uint8_t kRate30 = 0xc0;
constexpr std::int64_t kNtscFrameTicks = 3003;

TEST(DiscTimeTest, CodesCountByTheirFrameRateAndKindOfCount) {
    struct Case {
        const char* Name;
        std::uint8_t Frame; // rate bits and four frames
        dvd::TimeCount Count;
        std::int64_t Ticks; // of 1:02:03 and four frames
    };
    constexpr std::int64_t kSeconds = 3723;
    const Case cases[] = {
        {"25 a second", kRate25 | 0x04, dvd::TimeCount::RealSeconds, kSeconds * dvd::kPtsClock + 4 * 3600},
        {"25 a second counted in frames", kRate25 | 0x04, dvd::TimeCount::Frames,
         kSeconds * dvd::kPtsClock + 4 * 3600},
        {"30 a second in real seconds", kRate30 | 0x04, dvd::TimeCount::RealSeconds,
         kSeconds * dvd::kPtsClock + 4 * kNtscFrameTicks},
        {"30 a second counted in frames", kRate30 | 0x04, dvd::TimeCount::Frames,
         (kSeconds * 30 + 4) * kNtscFrameTicks},
        {"no frame rate", 0x04, dvd::TimeCount::Frames, kSeconds * dvd::kPtsClock},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dvd::TimeCodeTicks({0x01, 0x02, 0x03, c.Frame}, c.Count), c.Ticks) << c.Name;
}

TEST(DiscTimeTest, TheStampsTellHowACodeCounts) {
    const dvd::DvdTimeCode twoMinutes{0x00, 0x02, 0x00, kRate30};
    struct Case {
        const char* Name;
        dvd::DvdTimeCode Code;
        double Stamps; // seconds the stamps measured
        std::optional<dvd::TimeCount> Told;
    };
    const Case cases[] = {
        {"frames", twoMinutes, 120.12, dvd::TimeCount::Frames},
        {"real seconds", twoMinutes, 120.0, dvd::TimeCount::RealSeconds},
        {"too short to tell", {0x00, 0x00, 0x03, kRate30}, 3.003, std::nullopt},
        {"25 a second", {0x00, 0x02, 0x00, kRate25}, 120.0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dvd::TellTimeCount(c.Code, dvd::TicksOf(c.Stamps)), c.Told) << c.Name;
}

// ---- The clock titles ------------------------------------------------------------------------------

const std::string kNtsc = Folder() + "clockntsc";
const std::string kPal = Folder() + "clockpal";

std::vector<std::string> ClockSetFiles() {
    return {Folder() + "clockset/VTS_01_1.VOB", Folder() + "clockset/VTS_01_2.VOB",
            Folder() + "clockset/VTS_01_3.VOB"};
}

struct ClockDvd {
    const char* Name;
    const char* Manifest;
    std::function<std::unique_ptr<dvd::Source>(std::string&)> Open;
};

const ClockDvd kClockDvds[] = {
    {"Ntsc", "clockntsc", [](std::string& E) { return dvd::OpenDiscSource(kNtsc, E); }},
    {"Pal", "clockpal", [](std::string& E) { return dvd::OpenDiscSource(kPal, E); }},
    {"NtscVobSet", "clockset", [](std::string& E) { return dvd::OpenVobSetSource(ClockSetFiles(), {}, E); }},
};

std::vector<double> ChapterStarts(const DVDTitleInfo& Info) {
    std::vector<double> starts{0.0};
    for (int c = 0; c + 1 < Info.ChapterCount; ++c)
        starts.push_back(starts.back() + Info.ChapterLengths[c]);
    return starts;
}

// The picture each file of the VOB set shows first, counted from the title's first, as FFmpeg's
// reading of the files' stamps has it: a chapter of the set starts there.
std::vector<int> FirstPicturesOfFiles(double Rate) {
    std::vector<std::int64_t> earliest;
    for (const std::string& path : ClockSetFiles()) {
        AVFormatContext* format = nullptr;
        EXPECT_GE(avformat_open_input(&format, path.c_str(), nullptr, nullptr), 0) << path;
        if (!format) return {};
        avformat_find_stream_info(format, nullptr);
        const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        std::int64_t first = INT64_MAX;
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video && packet->pts != AV_NOPTS_VALUE)
                first = std::min(first, av_rescale_q(packet->pts, format->streams[video]->time_base,
                                                     AVRational{1, dvd::kPtsClock}));
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&format);
        earliest.push_back(first);
    }
    std::vector<int> pictures;
    for (std::int64_t first : earliest)
        pictures.push_back(int(std::lround(dvd::SecondsOf(first - earliest.front()) * Rate)));
    return pictures;
}

class ClockDvdTest : public testing::TestWithParam<ClockDvd> {};

TEST_P(ClockDvdTest, ReportsItsLengthAndChaptersOnItsPicturesClock) {
    const Title title = ReadManifest(GetParam().Manifest).Titles.at(0);
    std::string error;
    auto source = GetParam().Open(error);
    ASSERT_TRUE(source) << error;
    const DVDTitleInfo& info = source->TitleInfo(0);
    if (!title.Chapters.empty()) {
        ExpectTitleMatches(info, title, GetParam().Name);
        return;
    }
    // The set's chapters are its files, each from the first picture it holds.
    EXPECT_NEAR(info.Duration, title.Duration, 1 / title.Clock.Rate);
    const std::vector<int> firsts = FirstPicturesOfFiles(title.Clock.Rate);
    const std::vector<double> starts = ChapterStarts(info);
    ASSERT_EQ(starts.size(), firsts.size());
    for (std::size_t c = 0; c < starts.size(); ++c)
        EXPECT_EQ(PictureAt(starts[c], title.Clock.Rate), firsts[c]) << "chapter " << c + 1;
}

// A video run by chapter: every piece opens with its chapter's first picture and lasts as long as its
// chapter, in its pictures and its sound, whose tone steps where the title's does.
TEST_P(ClockDvdTest, EveryChapterOpensWithItsFirstPictureAndKeepsItsLength) {
    const Title title = ReadManifest(GetParam().Manifest).Titles.at(0);
    const double rate = title.Clock.Rate;
    std::string error;
    auto source = GetParam().Open(error);
    ASSERT_TRUE(source) << error;
    const DVDTitleInfo& info = source->TitleInfo(0);
    ConvertHarness h;
    dvd::RunSettings settings;
    settings.SplitMode = 2;
    settings.SplitChapters.fill(1);
    ASSERT_EQ(ConvertAs(kOutputKindVideo, *source, settings, h), dcrDone);
    const std::vector<double> starts = ChapterStarts(info);
    ASSERT_EQ(h.Files.size(), starts.size());
    for (std::size_t c = 0; c < starts.size(); ++c) {
        SCOPED_TRACE("chapter " + std::to_string(c + 1));
        const OutputFile& file = h.Files[c];
        const double length = info.ChapterLengths[c];
        EXPECT_EQ(file.FirstPicture, PictureAt(starts[c] + dvd::kSameTime, rate));
        ExpectPicturesWithoutGaps(file, length, 1 / rate);
        EXPECT_NEAR(file.Seconds(), length, 1 / rate);
        // The first whole second of the title after the chapter's start.
        const double step = std::ceil(starts[c] + 0.1);
        if (step + 0.1 < starts[c] + length)
            EXPECT_NEAR(ToneStep(file.Samples, file.Audio.SampleRate, title.Clock.ToneAt(step - 0.5),
                                 title.Clock.ToneAt(step + 0.5), step - starts[c] - 0.2,
                                 step - starts[c] + 0.2),
                        step - starts[c], 1 / rate);
    }
}

INSTANTIATE_TEST_SUITE_P(Titles, ClockDvdTest, testing::ValuesIn(kClockDvds),
                         testing_support::NamedBy<&ClockDvd::Name>{});

// ---- Clips -----------------------------------------------------------------------------------------

// Two clips of the NTSC title far apart, converted in either order by both kinds of run: each clip's
// file opens with the picture the preview shows at the clip's start and its tone steps where the
// title's does, whichever clip came first; and the run reads the clips, not the minutes between them.
TEST(ClockClipTest, ClipsInEitherOrderComeOutAlikeAndNothingBetweenThemIsRead) {
    const Title title = ReadManifest("clockntsc").Titles.at(0);
    const double rate = title.Clock.Rate;
    const SplitClip early{20.3, 22.3}, late{100.7, 102.7};
    std::string error;
    auto source = dvd::OpenDiscSource(kNtsc, error);
    ASSERT_TRUE(source) << error;
    dvd::PreviewPlayer preview(*source, 0, 0);
    std::map<double, int> shown; // the preview's picture at each clip's start
    for (const SplitClip& clip : {early, late}) {
        ASSERT_TRUE(preview.MoveTo(clip.Start));
        shown[clip.Start] = PictureNumber(*preview.Current());
        EXPECT_EQ(shown[clip.Start], PictureAt(clip.Start, rate));
    }
    const std::int64_t total = source->OpenTitle(0, 0)->TotalBlocks();
    const double clipSeconds = (early.End - early.Start) + (late.End - late.Start);
    // What a run may read besides the clips, for each: the units a seek decodes from before it, and
    // what reading runs ahead of its end (a read of the title, and the seconds of sound and pictures
    // decoded ahead of the callbacks). The minutes between the clips are many times that.
    constexpr double kAroundEachClip = 4.0;
    const double blocksPerSecond = double(total) / title.Duration;
    const auto mayRead =
        std::int64_t(blocksPerSecond * (clipSeconds + 2 * kAroundEachClip)) + 2 * dvd::kReadBlocks;
    ASSERT_LT(mayRead, blocksPerSecond * (late.Start - early.End) / 2);
    for (int kind : {kOutputKindAudio, kOutputKindVideo})
        for (bool earlyFirst : {true, false}) {
            SCOPED_TRACE(std::string(kind == kOutputKindAudio ? "audio" : "video") +
                         (earlyFirst ? ", early clip first" : ", late clip first"));
            CountingSource counted(*source);
            ConvertHarness h;
            dvd::RunSettings settings;
            settings.Clips =
                earlyFirst ? std::vector<SplitClip>{early, late} : std::vector<SplitClip>{late, early};
            ASSERT_EQ(ConvertAs(kind, counted, settings, h), dcrDone);
            ASSERT_EQ(h.Files.size(), 2u);
            EXPECT_LE(counted.Blocks, mayRead);
            for (std::size_t f = 0; f < 2; ++f) {
                const SplitClip& clip = settings.Clips[f];
                const OutputFile& file = h.Files[f];
                EXPECT_NEAR(file.Seconds(), clip.End - clip.Start, 1 / rate);
                if (kind == kOutputKindVideo) EXPECT_EQ(file.FirstPicture, shown[clip.Start]);
                const double step = std::ceil(clip.Start);
                EXPECT_NEAR(ToneStep(file.Samples, file.Audio.SampleRate, title.Clock.ToneAt(clip.Start),
                                     title.Clock.ToneAt(step), step - clip.Start - 0.2,
                                     step - clip.Start + 0.2),
                            step - clip.Start, 1 / rate);
            }
        }
}

} // namespace
