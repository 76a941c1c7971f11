// Conversion runs of the generated test DVDs: every kind of audio stream decoded to 16-bit stereo
// of the right length and tone, the volume, the split modes and the names of their pieces, pausing
// and aborting from inside the message pump, and the results of failing callbacks and bad settings.

#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "platform/core/Clock.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/TestDvds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <utility>

using namespace testdvd;

namespace {

const std::string kMulti = Folder() + "multi";
// Decoded audio may run on by up to one frame of the codec past the picture.
constexpr double kDurationTolerance = 0.05;

// The other tones of the test DVDs; a decoded stream must hold its own and none of these.
constexpr int kTones[] = {330, 440, 550, 660, 770, 880, 990, 1100, 1320};

void ExpectTone(const OutputFile& File, int Tone) {
    for (int channel = 0; channel < 2; ++channel) {
        double own = ToneAmplitude(File.Samples, channel, File.Audio.SampleRate, Tone);
        EXPECT_GT(own, 300.0) << "channel " << channel << " lacks its tone of " << Tone << " Hz";
        for (int other : kTones)
            if (other != Tone) {
                EXPECT_LT(ToneAmplitude(File.Samples, channel, File.Audio.SampleRate, other), own / 50)
                    << "channel " << channel << " holds " << other << " Hz";
            }
    }
}

struct StreamCase {
    const char* Name;
    std::string Path;
    bool Vob; // a loose VOB set
    int Title;
    int Audio;
};

void PrintTo(const StreamCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class StreamConvertTest : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamConvertTest, WholeTitleGivesStereoOfTheTitlesLengthAndTheStreamsTone) {
    const StreamCase& c = GetParam();
    Manifest manifest = ReadManifest(c.Vob ? "vobset" : "multi");
    const Title& title = manifest.Titles.at(c.Title);
    const AudioStream& stream = title.Audio.at(c.Audio);

    dvd::DvdEngineImpl engine;
    if (c.Vob) {
        std::vector<std::string> files;
        for (int f = 1; f <= manifest.Files; ++f)
            files.push_back(c.Path + "/PART_" + std::to_string(f) + ".VOB");
        std::vector<const char*> paths;
        for (const auto& f : files)
            paths.push_back(f.c_str());
        ASSERT_TRUE(engine.OpenVOBFiles(paths.data(), static_cast<int>(paths.size()), nullptr, nullptr,
                                        nullptr, nullptr));
    } else {
        ASSERT_TRUE(engine.OpenDVDFolder(c.Path.c_str()));
    }
    ConvertHarness h;
    Prepare(engine, h, c.Title, c.Audio);
    ASSERT_EQ(engine.Convert(), dcrDone);

    ASSERT_EQ(h.Files.size(), 1u);
    const OutputFile& file = h.Files[0];
    EXPECT_TRUE(file.Closed);
    EXPECT_EQ(h.Closes, 1);
    EXPECT_EQ(file.Audio.SampleRate, stream.SampleRate);
    EXPECT_EQ(file.Audio.Channels, 2);
    EXPECT_NEAR(file.Seconds(), title.Duration, kDurationTolerance);
    ExpectTone(file, stream.Tone);
    // Audio-only runs still describe a picture the application can compute a geometry from.
    EXPECT_EQ(file.Video.Width, 352);
    EXPECT_EQ(file.Video.Height, 288);
    EXPECT_NEAR(file.Video.AspectRatio, 4.0 / 3.0, 1e-9);
    EXPECT_EQ(file.Name.TitleIndex, c.Title);
    EXPECT_EQ(file.Name.ClipsNumber, 1);
    EXPECT_STREQ(file.Name.AudioLanguage, stream.Language.c_str());
    EXPECT_EQ(file.Name.AudioKind, stream.Extension);

    ASSERT_FALSE(h.Progress.empty());
    EXPECT_EQ(h.Progress.back().Percent, 100.0f);
    for (std::size_t i = 1; i < h.Progress.size(); ++i)
        EXPECT_GE(h.Progress[i].Percent, h.Progress[i - 1].Percent);
}

INSTANTIATE_TEST_SUITE_P(MultiDvd, StreamConvertTest,
                         testing::Values(StreamCase{"Ac3Stereo", kMulti, false, 0, 0},
                                         StreamCase{"Ac3Surround", kMulti, false, 0, 1},
                                         StreamCase{"ShortTitle", kMulti, false, 1, 1},
                                         StreamCase{"MpegAudio", kMulti, false, 2, 0},
                                         StreamCase{"MpegAudioSecond", kMulti, false, 2, 1},
                                         StreamCase{"Lpcm48", kMulti, false, 3, 0},
                                         StreamCase{"Lpcm96", kMulti, false, 3, 1},
                                         StreamCase{"DtsSurround", kMulti, false, 4, 0},
                                         StreamCase{"ImageFile", kMulti + ".iso", false, 0, 0},
                                         StreamCase{"VobSetAc3", Folder() + "vobset", true, 0, 0},
                                         StreamCase{"VobSetMpegAudio", Folder() + "vobset", true, 0, 1}),
                         [](const testing::TestParamInfo<StreamCase>& I) {
                             return std::string(I.param.Name);
                         });

// The task's volume comes with the convert options on its own scale (3.0 is 100 %), the volume
// bar's with SetVolume as the factor itself; the last one set is the run's. The volume scales every
// sample, down to silence and up beyond the stream's own level, for LPCM and for AC-3 surround,
// whose volume goes into the downmix.
TEST(ConvertTest, VolumeScalesTheSamples) {
    constexpr double kNoSetVolume = -1;
    struct Case {
        const char* Name;
        double SetVolumeBefore; // SetVolume before the options, or kNoSetVolume
        double TaskVolume;      // in the convert options
        double SetVolumeAfter;  // SetVolume after the options, or kNoSetVolume
        double Ratio;           // of the samples to the stream's own
    };
    const Case cases[] = {
        {"task volume 50 %", kNoSetVolume, 1.5, kNoSetVolume, 0.5},
        {"task volume 200 %", kNoSetVolume, 6.0, kNoSetVolume, 2.0},
        {"task volume 0", kNoSetVolume, 0.0, kNoSetVolume, 0.0},
        {"volume bar after the options", kNoSetVolume, 3.0, 0.5, 0.5},
        {"options after the volume bar", 2.0, 1.5, kNoSetVolume, 0.5},
    };
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    for (auto [title, audio] : {std::pair{3, 0}, std::pair{0, 1}}) {
        SCOPED_TRACE("title " + std::to_string(title) + " audio " + std::to_string(audio));
        ConvertHarness reference;
        Prepare(engine, reference, title, audio);
        ASSERT_EQ(engine.Convert(), dcrDone);
        ASSERT_EQ(reference.Files.size(), 1u);
        EXPECT_GT(Rms(reference.Files[0].Samples), 500.0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name);
            ConvertHarness h;
            if (c.SetVolumeBefore != kNoSetVolume) engine.SetVolume(c.SetVolumeBefore);
            Prepare(engine, h, title, audio, c.TaskVolume);
            if (c.SetVolumeAfter != kNoSetVolume) engine.SetVolume(c.SetVolumeAfter);
            ASSERT_EQ(engine.Convert(), dcrDone);
            ASSERT_EQ(h.Files.size(), 1u);
            ASSERT_EQ(h.Files[0].Samples.size(), reference.Files[0].Samples.size());
            EXPECT_NEAR(Rms(h.Files[0].Samples) / Rms(reference.Files[0].Samples), c.Ratio, 0.005);
        }
    }
}

TEST(ConvertTest, NamesCarryTheChosenStreamsLanguagesAndKinds) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    ConvertHarness h;
    Prepare(engine, h, 0, 1);
    engine.SetSubtitleStream(2);
    engine.SetAngle(0);
    ASSERT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(h.Files.size(), 1u);
    const OutputNameInfo& name = h.Files[0].Name;
    EXPECT_STREQ(name.AudioLanguage, "French");
    EXPECT_EQ(name.AudioKind, 3);
    EXPECT_STREQ(name.SubtitleLanguage, "German");
    EXPECT_EQ(name.SubtitleKind, 2);
    EXPECT_EQ(name.AngleIndex, 0);
}

TEST(ProgressTest, RemainingSecondsFitTheRecordsField) {
    constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
    struct Case {
        double Passed;
        float Percent;
        std::int32_t Remaining;
    } cases[] = {
        {10, 50, 10},
        {30, 25, 90},
        {30, 100, 0},
        {0, 0, 0},
        {12, 0, 0},
        // A clip that starts an hour into a long title: the first samples are a tiny share of it.
        {60, 1e-7f, Largest},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dvd::RemainingSeconds(c.Passed, c.Percent), c.Remaining)
            << c.Passed << " s at " << c.Percent << " %";
}

// ---- Split modes -------------------------------------------------------------------------------

struct Piece {
    double Seconds;
    int Chapter;
    int Number;
};

struct SplitCase {
    const char* Name;
    int Mode;
    int Value;
    std::vector<SplitClip> Clips;
    std::vector<std::uint8_t> Chapters;
    std::vector<Piece> Expected; // a length < 0: up to the end of the title
    bool Continuous;             // the pieces joined give the whole title
};

void PrintTo(const SplitCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class SplitTest : public testing::TestWithParam<SplitCase> {};

// The LPCM title of the test DVD: 5.6 seconds, chapters of 1.2, 2.0 and 2.4 seconds.
constexpr int kLpcmTitle = 3;
constexpr double kLpcmDuration = 5.6;

TEST_P(SplitTest, PiecesHaveTheirLengthsNumbersAndChapters) {
    const SplitCase& c = GetParam();
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    ConvertHarness whole;
    Prepare(engine, whole, kLpcmTitle, 0);
    ASSERT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(whole.Files.size(), 1u);

    ConvertHarness h;
    Prepare(engine, h, kLpcmTitle, 0);
    engine.SetSplitMode(c.Mode, c.Value);
    if (!c.Clips.empty()) engine.SetClips(static_cast<int>(c.Clips.size()), c.Clips.data());
    std::uint8_t flags[kSplitChapterFlagCount] = {};
    std::copy(c.Chapters.begin(), c.Chapters.end(), flags);
    engine.SetSplitChapters(flags);
    ASSERT_EQ(engine.Convert(), dcrDone);

    ASSERT_EQ(h.Files.size(), c.Expected.size());
    EXPECT_EQ(h.Closes, h.Opens);
    EXPECT_FALSE(h.CloseWithoutOpen);
    std::vector<std::int16_t> joined;
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i + 1));
        const OutputFile& f = h.Files[i];
        double expected = c.Expected[i].Seconds < 0 ? whole.Files[0].Seconds() : c.Expected[i].Seconds;
        EXPECT_NEAR(f.Seconds(), expected, kDurationTolerance);
        EXPECT_EQ(f.Name.ChapterIndex, c.Expected[i].Chapter);
        EXPECT_EQ(f.Name.ClipsNumber, c.Expected[i].Number);
        EXPECT_TRUE(f.Closed);
        ExpectTone(f, 880);
        joined.insert(joined.end(), f.Samples.begin(), f.Samples.end());
    }
    // Cuts lose and repeat nothing.
    if (c.Continuous) {
        EXPECT_TRUE(joined == whole.Files[0].Samples);
    }
}

INSTANTIATE_TEST_SUITE_P(
    kLpcmTitle, SplitTest,
    testing::Values(SplitCase{"NoClipsIsTheWholeTitle", 0, 0, {{-1.0, -1.0}}, {}, {{-1, 0, 1}}, true},
                    // The second clip lies before the first: the title is read again for it.
                    SplitCase{"ClipsInTheirOrder",
                              0,
                              0,
                              {{1.5, 3.0}, {0.25, 1.0}, {4.0, -1.0}, {2.0, 2.0}},
                              {},
                              {{1.5, 1, 1}, {0.75, 0, 2}, {kLpcmDuration - 4.0, 2, 3}},
                              false},
                    SplitCase{"FlaggedChapters", 2, 0, {}, {1, 0, 1}, {{1.2, 0, 1}, {2.4, 2, 2}}, false},
                    SplitCase{
                        "EveryChapter", 2, 0, {}, {1, 1, 1}, {{1.2, 0, 1}, {2.0, 1, 2}, {2.4, 2, 3}}, true},
                    SplitCase{"ByTime", 3, 2, {}, {}, {{2.0, 0, 1}, {2.0, 1, 2}, {1.6, 2, 3}}, true}),
    [](const testing::TestParamInfo<SplitCase>& I) { return std::string(I.param.Name); });

TEST(SplitBySizeTest, APieceEndsOnceTheOutputReachesTheSize) {
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    ConvertHarness h;
    h.SizeCallback = true; // the harness's "file" holds 16-bit PCM: 192000 bytes a second
    Prepare(engine, h, 0, 0);
    engine.SetSplitMode(1, 1);
    ASSERT_EQ(engine.Convert(), dcrDone);

    constexpr std::size_t megabyte = 1024 * 1024;
    ASSERT_EQ(h.Files.size(), 3u); // 12 seconds at 5.46 seconds a megabyte
    double total = 0;
    for (std::size_t i = 0; i < h.Files.size(); ++i) {
        const OutputFile& f = h.Files[i];
        EXPECT_EQ(f.Name.ClipsNumber, static_cast<int>(i + 1));
        EXPECT_TRUE(f.Closed);
        std::size_t bytes = f.Samples.size() * 2;
        if (i + 1 < h.Files.size()) {
            EXPECT_GE(bytes, megabyte);
            EXPECT_LT(bytes, megabyte + 8192 * 4); // cut after the block that reached the size
        }
        total += f.Seconds();
    }
    EXPECT_EQ(h.Files[0].Name.ChapterIndex, 0);
    EXPECT_EQ(h.Files[1].Name.ChapterIndex, 1); // starts at about 5.5 s, in the chapter from 4 s
    EXPECT_NEAR(total, 12.0, kDurationTolerance);
}

TEST(SplitBySizeTest, SizesPastFourGigabytesAreComparedWhole) {
    // Outputs that stand 4 GB further on: a size of 4 GB + 1 MB is reached after 1 MB of samples, as
    // above, and not lost in the low 32 bits.
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    ConvertHarness h;
    h.SizeCallback = true;
    h.SizeBias = std::int64_t(4096) * 1024 * 1024;
    Prepare(engine, h, 0, 0);
    engine.SetSplitMode(1, 4096 + 1);
    ASSERT_EQ(engine.Convert(), dcrDone);
    EXPECT_EQ(h.Files.size(), 3u);
}

// ---- Pumping, pause and abort ------------------------------------------------------------------

// The window system's pump as a test drives it: counts its calls and runs a step at chosen calls.
struct Pump {
    static inline int FCalls = 0;
    static inline std::function<void(int)> FStep;
    static void Run() {
        ++FCalls;
        if (FStep) FStep(FCalls);
    }
};

class PumpTest : public testing::Test {
protected:
    void SetUp() override {
        Pump::FCalls = 0;
        Pump::FStep = nullptr;
        // Time moves 5 ms each time the engine looks at the clock, so that its pump interval passes
        // while it converts; sleeps move it as well, and never wait.
        FClock.SetReadStep(5);
        SetDVDEngineMessagePump(&Pump::Run);
        ASSERT_TRUE(FEngine.OpenDVDFolder(kMulti.c_str()));
        Prepare(FEngine, FH, 0, 0);
    }
    void TearDown() override {
        SetDVDEngineMessagePump(nullptr);
        Pump::FStep = nullptr;
    }

    win::VirtualClock FClock{1000};
    win::ScopedClock FScoped{FClock};
    dvd::DvdEngineImpl FEngine;
    ConvertHarness FH;
};

TEST_F(PumpTest, MessagesFlowWhileConverting) {
    ASSERT_EQ(FEngine.Convert(), dcrDone);
    // 12 seconds in blocks of 8192 frames: some 70 blocks, each costing the clock at least 10 ms.
    EXPECT_GE(Pump::FCalls, 10);
}

TEST_F(PumpTest, PauseHoldsTheRunInsideConvertUntilResume) {
    std::uint64_t bytesAtPause = 0;
    int pausedAt = 0;
    Pump::FStep = [&](int Call) {
        if (Call == 3) {
            FEngine.Pause();
            bytesAtPause = FH.Bytes;
            pausedAt = Call;
        } else if (pausedAt && Call == pausedAt + 20) {
            // Still paused: the pump keeps running but no samples have come.
            EXPECT_EQ(FH.Bytes, bytesAtPause);
            FEngine.Resume();
        }
    };
    ASSERT_EQ(FEngine.Convert(), dcrDone);
    EXPECT_GE(Pump::FCalls, pausedAt + 20);
    ASSERT_EQ(FH.Files.size(), 1u);
    EXPECT_NEAR(FH.Files[0].Seconds(), 12.0, kDurationTolerance);
    EXPECT_EQ(FH.Progress.back().Percent, 100.0f);
}

TEST_F(PumpTest, AbortEndsTheRunWithInterrupted) {
    std::uint64_t bytesAtAbort = 0;
    int abortedAt = 0;
    // Once samples were written: on a busy machine the first may come only after many pumps.
    Pump::FStep = [&](int Call) {
        if (abortedAt == 0 && FH.Bytes > 0) {
            FEngine.Abort();
            bytesAtAbort = FH.Bytes;
            abortedAt = Call;
        }
    };
    ASSERT_EQ(FEngine.Convert(), dcrInterrupted);
    EXPECT_EQ(Pump::FCalls, abortedAt); // returns at once, without pumping again
    EXPECT_EQ(FH.Bytes, bytesAtAbort);
    EXPECT_GT(FH.Bytes, 0u);
    EXPECT_EQ(FH.Opens, 1);
    EXPECT_EQ(FH.Closes, 1); // the piece that was open is closed
    for (const ConvertProgress& p : FH.Progress)
        EXPECT_LT(p.Percent, 100.0f);
}

TEST_F(PumpTest, AbortWhilePausedAsTheStopQuestionDoes) {
    Pump::FStep = [&](int Call) {
        if (Call == 2) FEngine.Pause();
        if (Call == 6) FEngine.Abort();
    };
    ASSERT_EQ(FEngine.Convert(), dcrInterrupted);
    EXPECT_EQ(Pump::FCalls, 6);
    EXPECT_EQ(FH.Closes, FH.Opens);
}

TEST_F(PumpTest, ANestedConvertFromThePumpIsRefused) {
    std::uint8_t nested = 255;
    Pump::FStep = [&](int Call) {
        if (Call == 2) nested = FEngine.Convert();
    };
    ASSERT_EQ(FEngine.Convert(), dcrDone);
    EXPECT_EQ(nested, dcrDecoderInitFailure);
    EXPECT_EQ(FH.Opens, 1);
}

// ---- Failures ----------------------------------------------------------------------------------

TEST(ConvertFailureTest, RefusingCallbacksEndTheRunWithTheirResults) {
    struct Case {
        const char* Name;
        bool RefuseOpen;
        int RefuseSamplesAt;
        bool RefuseClose;
        std::uint8_t Result;
        int SampleCalls; // -1: every block of the title
        int Closes;      // a close follows only an open that succeeded
    };
    const Case cases[] = {
        {"open output refused", true, -1, false, dcrEncoderInitFailure, 0, 0},
        {"third block of samples refused", false, 2, false, dcrEncodingError, 3, 1},
        // Every sample was taken, but the file could not be finished: no completed run.
        {"close output refused", false, -1, true, dcrEncodingError, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        ConvertHarness h;
        h.RefuseOpen = c.RefuseOpen;
        h.RefuseSamplesAt = c.RefuseSamplesAt;
        h.RefuseClose = c.RefuseClose;
        Prepare(engine, h, 0, 0);
        EXPECT_EQ(engine.Convert(), c.Result);
        EXPECT_EQ(h.Opens, 1);
        if (c.SampleCalls >= 0) EXPECT_EQ(h.SampleCalls, c.SampleCalls);
        if (c.RefuseClose) EXPECT_NEAR(h.Files.at(0).Seconds(), 12.0, kDurationTolerance);
        EXPECT_EQ(h.Closes, c.Closes);
    }
}

TEST(ConvertFailureTest, NothingToConvertIsADecoderInitFailure) {
    struct Case {
        const char* Name;
        bool Open;
        int Title, Audio, Angle, Kind;
    };
    const Case cases[] = {
        {"no source", false, 0, 0, 0, kOutputKindAudio},
        {"title past the last", true, 5, 0, 0, kOutputKindAudio},
        {"negative title", true, -1, 0, 0, kOutputKindAudio},
        {"audio stream past the last", true, 0, 2, 0, kOutputKindAudio},
        {"missing angle", true, 0, 0, 1, kOutputKindAudio},
        {"video: title past the last", true, 5, 0, 0, kOutputKindVideo},
        {"video: audio stream past the last", true, 0, 2, 0, kOutputKindVideo},
        {"video: missing angle", true, 0, 0, 1, kOutputKindVideo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        if (c.Open) {
            ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
        }
        ConvertHarness h;
        Prepare(engine, h, c.Title, c.Audio);
        engine.SetAngle(c.Angle);
        engine.SetOutputKind(c.Kind);
        EXPECT_EQ(engine.Convert(), dcrDecoderInitFailure);
        EXPECT_EQ(h.Opens, 0);
        EXPECT_TRUE(h.Progress.empty());
    }
}

TEST(ConvertFailureTest, ARunConvertsOnlyTheSourceItsLastOpenAskedFor) {
    // The run reopens its task's source before Convert without looking at the answer; when that
    // open fails, the source that stayed belongs to another task.
    const std::string vob = Folder() + "vobset/PART_1.VOB";
    auto openMulti = [](dvd::DvdEngineImpl& E) { return E.OpenDVDFolder(kMulti.c_str()); };
    auto openMissing = [](dvd::DvdEngineImpl& E) { return E.OpenDVDFolder("/nonexistent/dvd"); };
    auto cancelledScan = [&vob](dvd::DvdEngineImpl& E) {
        const char* paths[] = {vob.c_str()};
        return E.OpenVOBFiles(
            paths, 1, nullptr, [](void*, const DVDScanProgress*) { return 0; }, nullptr, nullptr);
    };
    using Open = std::function<bool(dvd::DvdEngineImpl&)>;
    struct Case {
        const char* Name;
        std::vector<Open> Opens;
        std::uint8_t Result;
    };
    const Case cases[] = {
        {"missing folder after a readable one", {openMulti, openMissing}, dcrDecoderInitFailure},
        {"cancelled scan after a readable disc", {openMulti, cancelledScan}, dcrDecoderInitFailure},
        {"readable again after a failure", {openMulti, openMissing, openMulti}, dcrDone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        dvd::DvdEngineImpl engine;
        for (const Open& open : c.Opens)
            open(engine);
        ASSERT_EQ(engine.GetTitleCount(), 5) << "the readable disc stays the source";
        ConvertHarness h;
        Prepare(engine, h, 1, 0);
        EXPECT_EQ(engine.Convert(), c.Result);
        EXPECT_EQ(h.Opens, c.Result == dcrDone ? 1 : 0);
    }
}

// A title whose file is cut short once the disc is open (a file changed under the reading): what it held
// then cannot be read, and the run fails, having delivered what it read.
TEST(ConvertFailureTest, BlocksThatCannotBeReadEndWithADecodingError) {
    TempDir dir;
    std::filesystem::path copy = std::filesystem::path(dir.Path()) / "multi";
    std::filesystem::copy(kMulti, copy, std::filesystem::copy_options::recursive);
    std::filesystem::path vob = copy / "VIDEO_TS/VTS_01_1.VOB";
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(copy.c_str()));
    std::filesystem::resize_file(vob, std::filesystem::file_size(vob) * 2 / 5);
    ConvertHarness h;
    Prepare(engine, h, 0, 0);
    EXPECT_EQ(engine.Convert(), dcrDecodingError);
    ASSERT_EQ(h.Files.size(), 1u);
    EXPECT_GT(h.Files[0].Seconds(), 1.0); // what was read before the damage was delivered
    EXPECT_LT(h.Files[0].Seconds(), 8.0);
    EXPECT_EQ(h.Closes, 1);
    for (const ConvertProgress& p : h.Progress)
        EXPECT_LT(p.Percent, 100.0f);
}

// Gives the packets of private-stream sub-stream From the number To, block by block.
void RenumberSubStream(const std::filesystem::path& Vob, int From, int To) {
    std::fstream file(Vob, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<std::uint8_t> block(dvd::kBlockSize);
    for (std::streamoff at = 0;
         file.seekg(at), file.read(reinterpret_cast<char*>(block.data()), dvd::kBlockSize);
         at += dvd::kBlockSize) {
        std::size_t pos = 14 + (block[13] & 7);
        bool changed = false;
        while (pos + 9 < block.size() && block[pos] == 0 && block[pos + 1] == 0 && block[pos + 2] == 1) {
            std::size_t sub = pos + 9 + block[pos + 8];
            if (block[pos + 3] == 0xbd && sub < block.size() && block[sub] == From) {
                block[sub] = static_cast<std::uint8_t>(To);
                changed = true;
            }
            pos += 6 + (block[pos + 4] << 8 | block[pos + 5]);
        }
        if (changed) {
            file.seekp(at);
            file.write(reinterpret_cast<const char*>(block.data()), dvd::kBlockSize);
        }
    }
}

TEST(ConvertFailureTest, AStreamWithoutPacketsInTheTitleEndsWithADecodingError) {
    // The title set lists two AC-3 streams, but the second one's packets carry a number it does not
    // list: the title holds no data of that stream.
    TempDir dir;
    std::filesystem::path copy = std::filesystem::path(dir.Path()) / "multi";
    std::filesystem::copy(kMulti, copy, std::filesystem::copy_options::recursive);
    RenumberSubStream(copy / "VIDEO_TS/VTS_01_1.VOB", 0x81, 0x87);
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(copy.c_str()));
    struct Case {
        int Audio;
        std::uint8_t Result;
        int Opens;
    } cases[] = {{0, dcrDone, 1}, {1, dcrDecodingError, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("audio stream " + std::to_string(c.Audio));
        ConvertHarness h;
        Prepare(engine, h, 1, c.Audio);
        EXPECT_EQ(engine.Convert(), c.Result);
        EXPECT_EQ(h.Opens, c.Opens);
        EXPECT_EQ(h.Closes, c.Opens);
    }
}

TEST(ConvertFailureTest, SourceStaysWhileARunGoesOn) {
    // A source opened from inside the pump would pull the title from under the run.
    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder(kMulti.c_str()));
    ConvertHarness h;
    Prepare(engine, h, 1, 0);
    static dvd::DvdEngineImpl* running = nullptr;
    static bool reopened = true;
    static bool tried = false;
    running = &engine;
    SetDVDEngineMessagePump([] {
        if (!tried) reopened = running->OpenDVDFolder(kMulti.c_str());
        tried = true;
    });
    win::VirtualClock clock(1000);
    clock.SetReadStep(20);
    win::ScopedClock scoped(clock);
    EXPECT_EQ(engine.Convert(), dcrDone);
    SetDVDEngineMessagePump(nullptr);
    EXPECT_TRUE(tried);
    EXPECT_FALSE(reopened);
    EXPECT_EQ(h.Files.size(), 1u);
    EXPECT_TRUE(engine.OpenDVDFolder(kMulti.c_str())); // and once it is over, opening works again
}

} // namespace
