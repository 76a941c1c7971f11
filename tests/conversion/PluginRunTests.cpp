// Audio tasks on the generated test DVD converted the way the main window runs them: the engine set
// up from the task, and the window's callbacks naming every output after the settings' patterns and
// writing it through the task's encoder scheme, the real plug-in, a resample container per output
// and a tag object. The files are read back with FFmpeg: container, codec, rate, channels, length,
// tags and the stream's tone; their names follow the split mode's pattern. Schemes whose plug-in is
// missing or refuses to open, and an output folder that cannot be made, end the run with an encoder
// initialisation failure and leave no file.

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "engine/dvd/DvdEngineImpl.h"
#include "output/AudioPreset.h"
#include "platform/core/Files.h"
#include "platform/core/Text.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/engine/plugins/PluginFolder.h"
#include "tests/engine/plugins/ToneConversion.h"
#include "tests/support/BuiltPlugins.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

const std::string kMultiDvd = testing_support::BinaryDir() + "/dvd/tests/multi";
// The volume label the generator gives the DVD; title loading copies it into the task.
constexpr const char* kMultiLabel = "VANTLOR_TEST";
constexpr double kDurationTolerance = 0.050;
constexpr double kFrequencyTolerance = 10.0;
constexpr double kToneSearchLow = 200;
constexpr double kToneSearchHigh = 4000;
constexpr double kToneSearchStep = 2;
constexpr float kFinalPercent = 100.0f;

// The main window's side of a conversion run for one audio task: the engine set-up and the
// callbacks. The plug-in, the resample container and the tag object are handled by ToneConversion,
// which does for one output what the window does.
class TaskRun {
public:
    explicit TaskRun(const DVDConvertTask& Task) : FTask(Task) {}

    // Sets the engine up from the task, in the order the run does it, and converts.
    std::uint8_t Convert(DVDEngine& FEngine) {
        const auto& bytes = FTask.ConvertOptionBytes;
        DVDConvertOptions options{};
        // The record takes the task's option bytes in the order 0, 1, 2, 5, 3, 4.
        const std::uint8_t order[kTaskConvertOptionByteCount] = {0, 1, 2, 5, 3, 4};
        for (int i = 0; i < kTaskConvertOptionByteCount; ++i)
            options.Options[i] = bytes[order[i]];
        // The task's volume travels as stored; the engine knows its scale.
        options.Volume = FTask.Volume;
        FEngine.SetConvertOptions(&options);

        DVDEngineCallbacks callbacks{};
        callbacks.User = this;
        callbacks.OpenOutput = [](void* U, const VideoFrameDesc*, const AudioStreamDesc* A,
                                  const OutputNameInfo* N) { return Self(U).OpenOutput(*A, *N); };
        callbacks.CloseOutput = [](void* U) { return Self(U).CloseOutput(); };
        callbacks.OutputSize = [](void* U) { return Self(U).OutputSize(); };
        callbacks.AudioSamples = [](void* U, const std::int16_t* Samples, std::uint32_t Bytes, std::int32_t,
                                    std::int32_t, std::int32_t,
                                    std::int32_t) { return Self(U).FOutput.AudioSamples(Samples, Bytes); };
        callbacks.Progress = [](void* U, const ConvertProgress* P) { Self(U).LastPercent = P->Percent; };
        FEngine.SetCallbacks(&callbacks);

        SplitClip whole{-1.0, -1.0};
        switch (FTask.SplitMode) {
        case tsmCustomClips: {
            FEngine.SetSplitMode(tsmCustomClips, 0);
            std::vector<SplitClip> clips;
            for (const auto& clip : FTask.Clips)
                if (clips.size() < std::size_t(kMaxSplitClips)) clips.push_back(*clip);
            if (clips.empty()) clips.push_back(whole);
            FEngine.SetClips(int(clips.size()), clips.data());
            break;
        }
        case tsmByChapter: {
            FEngine.SetSplitMode(tsmByChapter, 0);
            FEngine.SetClips(1, &whole);
            std::uint8_t flags[kSplitChapterFlagCount];
            for (int i = 0; i < kSplitChapterFlagCount; ++i)
                flags[i] = FTask.ChapterFlags[std::size_t(i)] ? 1 : 0;
            FEngine.SetSplitChapters(flags);
            break;
        }
        default:
            ADD_FAILURE() << "split mode " << int(FTask.SplitMode) << " is not set up by this harness";
        }

        FEngine.OpenDVDFolder(FTask.SourcePath.c_str());
        FEngine.SetTitle(FTask.TitleIndex);
        FEngine.SetAngle(FTask.AngleIndex);
        FEngine.SetAudioStream(FTask.AudioStream);
        FEngine.SetSubtitleStream(FTask.SubtitleStream);
        FEngine.SetLuminanceGain(FTask.LuminanceGain);
        FEngine.SetLuminanceOffset(FTask.LuminanceOffset);
        FEngine.SetSubtitleOffset(FTask.SubtitleOffset);
        FEngine.SetOutputKind(FTask.OutputKind());
        return FEngine.Convert();
    }

    std::vector<std::string> Paths; // of the outputs opened, in order
    std::vector<OutputNameInfo> Names;
    int Opens = 0;  // open-output calls, failed ones included
    int Closes = 0; // close-output calls
    bool CloseFailed = false;
    float LastPercent = -1;

private:
    static TaskRun& Self(void* User) { return *static_cast<TaskRun*>(User); }

    // The task's output path, or the settings' output folder, the split mode's naming pattern
    // expanded for the piece, "." and the lower-cased extension.
    std::string OutputPath(const OutputNameInfo& Name) const {
        if (!FTask.OutputPath.empty()) return FTask.OutputPath;
        VantlorSettings* settings = GetVantlorSettings();
        std::string pattern;
        switch (FTask.SplitMode) {
        case tsmCustomClips:
            pattern = settings->SingleFileSymbols;
            break;
        case tsmBySize:
        case tsmByTime:
            pattern = settings->MultiFilesSymbols;
            break;
        case tsmByChapter:
            pattern = settings->ByChapterMultiFilesSymbols;
            break;
        }
        settings->DefaultOutputFolder = IncludeTrailingPathDelimiter(settings->DefaultOutputFolder);
        return settings->DefaultOutputFolder + BuildOutputFileName(pattern, FTask.VolumeLabel, Name) + "." +
               LowerCase(FTask.OutputFileExt);
    }

    bool OpenOutput(const AudioStreamDesc& Audio, const OutputNameInfo& Name) {
        ++Opens;
        std::string path = OutputPath(Name);
        ForceDirectories(ExtractFilePath(path));
        ToneTags tags;
        tags.Name = FTask.AudioTags.Name;
        tags.Artist = FTask.AudioTags.Artist;
        tags.Album = FTask.AudioTags.Album;
        tags.Genre = FTask.AudioTags.Genre;
        tags.Year = FTask.AudioTags.Year;
        // A task without a scheme names no plug-in: the empty path loads nothing.
        const TAudioEncoderScheme unset{};
        if (!FOutput.OpenOutput(FTask.AudioScheme ? *FTask.AudioScheme : unset, path, tags, Audio.SampleRate))
            return false;
        Paths.push_back(path);
        Names.push_back(Name);
        return true;
    }

    bool CloseOutput() {
        ++Closes;
        if (FOutput.CloseOutput()) return true;
        CloseFailed = true;
        return false;
    }

    std::int64_t OutputSize() const {
        if (Paths.empty()) return 0;
        std::int64_t size = FileSize(Paths.back());
        return size < 0 ? 0 : size;
    }

    const DVDConvertTask& FTask;
    ToneConversion FOutput;
};

// The tags every task of these tests carries.
TTaskAudioTags TestTags() {
    TTaskAudioTags tags;
    tags.Name = "T\xC3\xAEtle of the DVD"; // UTF-8, as the task keeps it
    tags.Artist = "DVD Artist";
    tags.Album = "DVD Album";
    tags.Genre = "Soundtrack";
    tags.Year = "2011";
    return tags;
}

std::string TagValue(const TTaskAudioTags& Tags, const std::string& Key) {
    if (Key == "title") return Tags.Name;
    if (Key == "artist" || Key == "author") return Tags.Artist;
    if (Key == "album") return Tags.Album;
    if (Key == "date") return Tags.Year;
    if (Key == "genre") return Tags.Genre;
    return "?";
}

using MakePreset = std::function<std::unique_ptr<PresetBase>()>;

template <class Preset> MakePreset Make() {
    return [] { return std::make_unique<Preset>(); };
}

// A task for one title and audio stream of the test DVD whose output format is a scheme made from
// the preset: its plug-in, name, pairs and extension.
std::unique_ptr<DVDConvertTask> MakeTask(int Title, int Audio, PresetBase& Preset, int Index,
                                         const std::string& FormatName) {
    auto task = std::make_unique<DVDConvertTask>();
    task->SourceKind = tskDrive;
    task->SourcePath = kMultiDvd;
    task->VolumeLabel = kMultiLabel;
    task->TitleIndex = Title;
    task->AudioStream = Audio;
    task->AudioTags = TestTags();
    TAudioEncoderScheme scheme;
    scheme.PluginPath = Preset.GetPluginPath();
    scheme.PresetName = Preset.GetPresetName(Index);
    scheme.Extension = Preset.GetExtension();
    Preset.ApplyPreset(Index, &scheme.Params);
    task->ChangeOutputFormat(nullptr, &scheme, FormatName, scheme.Extension);
    return task;
}

// The executable's folder with the plug-ins and format lists, and the settings loaded from it (so
// the output folder and the naming patterns are the defaults); both go with the test. The engine is
// the application's kind of engine, but one per test: the process's own engine keeps its disc open
// until the process ends.
class RunFixture : public testing::Test {
protected:
    ~RunFixture() override { FreeVantlorSettings(); }

    std::string OutputFolder() const {
        return IncludeTrailingPathDelimiter(GetVantlorSettings()->DefaultOutputFolder);
    }

    // The names of the files under the output folder, sorted, with their folders below it.
    std::vector<std::string> OutputFiles() const {
        namespace fs = std::filesystem;
        std::vector<std::string> names;
        std::error_code error;
        for (fs::recursive_directory_iterator it(OutputFolder(), error), end; !error && it != end;
             it.increment(error))
            if (it->is_regular_file()) names.push_back(fs::relative(it->path(), OutputFolder()).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    PluginFolder FFolder;
    dvd::DvdEngineImpl FEngine;
};

// ---- Every format --------------------------------------------------------------------------------

struct FormatCase {
    const char* Name;
    const char* FormatName;
    MakePreset Preset;
    int PresetIndex;
    int Title, Audio; // of the test DVD
    double Seconds;   // the title's length
    double Tone;      // the stream's frequency
    const char* Container;
    const char* Codec;
    int Rate, Channels;
    std::vector<std::string> TagKeys;
};

void PrintTo(const FormatCase& C, std::ostream* Os) {
    *Os << C.Name;
}

const std::vector<std::string> kAllTags = {"title", "artist", "album", "genre", "date"};
// The RealMedia container keeps a title and an author only.
const std::vector<std::string> kRealTags = {"title", "author"};
// APE tags (also in Musepack files) name the year "Year", which the probe does not map to a date.
const std::vector<std::string> kApeTags = {"title", "artist", "album", "genre"};
const char* const kMp4Container = "mov,mp4,m4a,3gp,3g2,mj2";

// The titles of the test DVD: 1 (index 0) 12 s of AC-3, stream 0 440 Hz stereo, stream 1 660 Hz
// 5.1; 2 (index 1) 3 s of AC-3, 550 Hz stereo and 770 Hz 5.1; 3 (index 2) 6 s of MPEG audio, 330
// Hz; 4 (index 3) 5.6 s of LPCM, 880 Hz at 48 kHz and 1320 Hz at 96 kHz; 5 (index 4) 4 s of DTS
// 5.1, 1100 Hz.
const FormatCase kFormatCases[] = {
    {"Mp3CbrFromAc3", "MP3", Make<LamePreset>(), 0, 1, 0, 3.0, 550, "mp3", "mp3", 48000, 2, kAllTags},
    {"Mp3VbrFromAc3Surround", "MP3", Make<LamePreset>(), 23, 1, 1, 3.0, 770, "mp3", "mp3", 48000, 2,
     kAllTags},
    {"OggQualityFromAc3", "OGG", Make<OggPreset>(), 0, 1, 0, 3.0, 550, "ogg", "vorbis", 48000, 2, kAllTags},
    {"OggAverageFromMpegAudio", "OGG", Make<OggPreset>(), 11, 2, 0, 6.0, 330, "ogg", "vorbis", 48000, 2,
     kAllTags},
    {"FlacFromDts", "FLAC", Make<FlacPreset>(), 0, 4, 0, 4.0, 1100, "flac", "flac", 48000, 2, kAllTags},
    {"WavCdFromAc3", "WAV", Make<WavPreset>(), 0, 1, 0, 3.0, 550, "wav", "pcm_s16le", 44100, 2, kAllTags},
    {"WavMonoFromLpcm96k", "WAV", Make<WavPreset>(), 4, 3, 1, 5.6, 1320, "wav", "pcm_s16le", 22050, 1,
     kAllTags},
    // The decoder gives whole ADPCM blocks: the last one (1,012 frames, 46 ms at 22,050 Hz) ends in
    // padding, so this file reads 45 ms longer than the title.
    {"WavAdpcmFromLpcm", "WAV", Make<WavPreset>(), 7, 3, 0, 5.6, 880, "wav", "adpcm_ms", 22050, 2, kAllTags},
    {"Aac128FromAc3", "AAC", Make<AacPreset>(), 2, 1, 0, 3.0, 550, "aac", "aac", 48000, 2, kAllTags},
    {"M4aAutomaticFromAc3", "M4A", Make<Mp4Preset>(), 0, 1, 0, 3.0, 550, kMp4Container, "aac", 48000, 2,
     kAllTags},
    {"M4a64FromMpegAudio", "M4A", Make<Mp4Preset>(), 5, 2, 1, 6.0, 990, kMp4Container, "aac", 48000, 2,
     kAllTags},
    // "192 kbps, 48 kHz, stereo CBR" and "32 kbps, 44 kHz, mono CBR".
    {"Wma192FromAc3", "WMA", Make<WMA9Preset>(), 0, 1, 0, 3.0, 550, "asf", "wmav2", 48000, 2, kAllTags},
    {"Wma32MonoFromAc3", "WMA", Make<WMA9Preset>(), 6, 1, 0, 3.0, 550, "asf", "wmav2", 44100, 1, kAllTags},
    // "Voice - 32 kbps, 32 kHz, mono" and "Music - 128 kbps, 44 kHz, stereo".
    {"RaVoiceFromAc3", "RA", Make<RealPreset>(), 0, 1, 0, 3.0, 550, "rm", "ac3", 32000, 1, kRealTags},
    {"RaMusicFromDts", "RA", Make<RealPreset>(), 4, 4, 0, 4.0, 1100, "rm", "ac3", 44100, 2, kRealTags},
    {"ApeFromAc3", "APE", Make<ApePreset>(), 0, 1, 0, 3.0, 550, "ape", "ape", 48000, 2, kApeTags},
    {"MpcFromMpegAudio", "MPC", Make<MpcPreset>(), 0, 2, 0, 6.0, 330, "mpc8", "musepack8", 48000, 2,
     kApeTags},
};

class EveryFormatTest : public RunFixture, public testing::WithParamInterface<FormatCase> {};

TEST_P(EveryFormatTest, TheTitleBecomesOneFileWithItsFormatLengthTagsAndTone) {
    const FormatCase& c = GetParam();
    auto preset = c.Preset();
    auto task = MakeTask(c.Title, c.Audio, *preset, c.PresetIndex, c.FormatName);
    SCOPED_TRACE(task->AudioScheme->PresetName);
    TaskRun run(*task);
    ASSERT_EQ(run.Convert(FEngine), dcrDone);

    // The single-file pattern: "<volumelabel>_T<title_index>[angle_index][clips_number]".
    std::string name =
        std::string(kMultiLabel) + "_T0" + std::to_string(c.Title + 1) + "." + task->AudioScheme->Extension;
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{name});
    ASSERT_EQ(run.Paths, std::vector<std::string>{OutputFolder() + name});
    EXPECT_EQ(run.Closes, 1);
    EXPECT_FALSE(run.CloseFailed);
    EXPECT_EQ(run.LastPercent, kFinalPercent);

    AudioProbe probe = ProbeAudio(run.Paths[0]);
    ASSERT_EQ(probe.Error, "");
    EXPECT_EQ(probe.Container, c.Container);
    EXPECT_EQ(probe.Codec, c.Codec);
    EXPECT_EQ(probe.SampleRate, c.Rate);
    EXPECT_EQ(probe.Channels, c.Channels);
    EXPECT_NEAR(probe.Seconds, c.Seconds, kDurationTolerance);
    for (const std::string& key : c.TagKeys)
        EXPECT_EQ(probe.Tag(key), TagValue(task->AudioTags, key)) << key;
    double high = std::min(kToneSearchHigh, probe.SampleRate / 2.0 - kToneSearchLow);
    EXPECT_NEAR(DominantFrequency(probe.Left, probe.SampleRate, kToneSearchLow, high, kToneSearchStep),
                c.Tone, kFrequencyTolerance);
}

INSTANTIATE_TEST_SUITE_P(MultiDvd, EveryFormatTest, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& I) {
                             return std::string(I.param.Name);
                         });

TEST(EveryFormatCases, HoldEveryPluginBuilt) {
    PluginFolder Folder;
    std::vector<std::string> Plugins;
    for (const FormatCase& C : kFormatCases)
        Plugins.push_back(C.Preset()->GetPluginPath());
    ExpectEveryBuiltPlugin(Plugins, "the formats converted from the DVD");
}

// ---- Split modes and names -----------------------------------------------------------------------

struct ExpectedPiece {
    const char* FileName;
    double Seconds;
};

struct SplitCase {
    const char* Name;
    TTaskSplitMode Mode;
    int Title, Audio;
    std::vector<SplitClip> Clips;
    std::vector<int> Chapters; // flagged, from 0
    double Tone;
    std::vector<ExpectedPiece> Pieces;
};

void PrintTo(const SplitCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Written as WAV at 44.1 kHz, so that every piece goes through its own resampler.
const SplitCase kSplitCases[] = {
    // "<volumelabel>_T<title_index>[angle_index]_C<chapter_index>".
    {"FlaggedChapters",
     tsmByChapter,
     0,
     0,
     {},
     {0, 2},
     440,
     {{"VANTLOR_TEST_T01_C01.wav", 4.0}, {"VANTLOR_TEST_T01_C03.wav", 4.0}}},
    {"EveryChapter",
     tsmByChapter,
     3,
     0,
     {},
     {0, 1, 2},
     880,
     {{"VANTLOR_TEST_T04_C01.wav", 1.2},
      {"VANTLOR_TEST_T04_C02.wav", 2.0},
      {"VANTLOR_TEST_T04_C03.wav", 2.4}}},
    // "<volumelabel>_T<title_index>[angle_index][clips_number]": the first piece has no number.
    {"TwoClips",
     tsmCustomClips,
     0,
     1,
     {{1.0, 2.5}, {5.0, 8.0}},
     {},
     660,
     {{"VANTLOR_TEST_T01.wav", 1.5}, {"VANTLOR_TEST_T01_Clips02.wav", 3.0}}},
    {"NoClipsIsTheWholeTitle", tsmCustomClips, 2, 1, {}, {}, 990, {{"VANTLOR_TEST_T03.wav", 6.0}}},
};

class SplitNamingTest : public RunFixture, public testing::WithParamInterface<SplitCase> {};

TEST_P(SplitNamingTest, PiecesAreNamedByTheSplitModesPattern) {
    const SplitCase& c = GetParam();
    WavPreset preset;
    auto task = MakeTask(c.Title, c.Audio, preset, 0, "WAV");
    task->SplitMode = c.Mode;
    for (const SplitClip& clip : c.Clips)
        task->Clips.push_back(std::make_unique<SplitClip>(clip));
    for (int chapter : c.Chapters)
        task->ChapterFlags[std::size_t(chapter)] = true;
    TaskRun run(*task);
    ASSERT_EQ(run.Convert(FEngine), dcrDone);

    std::vector<std::string> expected;
    for (const ExpectedPiece& piece : c.Pieces)
        expected.push_back(piece.FileName);
    EXPECT_EQ(OutputFiles(), expected);
    ASSERT_EQ(run.Paths.size(), c.Pieces.size());
    EXPECT_EQ(run.Closes, run.Opens);
    EXPECT_FALSE(run.CloseFailed);
    for (std::size_t i = 0; i < c.Pieces.size(); ++i) {
        SCOPED_TRACE(c.Pieces[i].FileName);
        EXPECT_EQ(run.Paths[i], OutputFolder() + c.Pieces[i].FileName);
        AudioProbe probe = ProbeAudio(run.Paths[i]);
        ASSERT_EQ(probe.Error, "");
        EXPECT_EQ(probe.SampleRate, 44100);
        EXPECT_NEAR(probe.Seconds, c.Pieces[i].Seconds, kDurationTolerance);
        EXPECT_EQ(probe.Tag("title"), task->AudioTags.Name);
        EXPECT_NEAR(
            DominantFrequency(probe.Left, probe.SampleRate, kToneSearchLow, kToneSearchHigh, kToneSearchStep),
            c.Tone, kFrequencyTolerance);
    }
}

INSTANTIATE_TEST_SUITE_P(MultiDvd, SplitNamingTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& I) {
                             return std::string(I.param.Name);
                         });

// ---- Outputs that cannot be opened ---------------------------------------------------------------

struct FailureCase {
    const char* Name;
    std::function<void(DVDConvertTask&, const std::string& Scratch)> Spoil;
};

void PrintTo(const FailureCase& C, std::ostream* Os) {
    *Os << C.Name;
}

// Gives the task the first preset of another format.
template <class Preset> void UsePreset(DVDConvertTask& Task, const std::string& FormatName) {
    Preset preset;
    auto other = MakeTask(Task.TitleIndex, Task.AudioStream, preset, 0, FormatName);
    Task.ChangeOutputFormat(nullptr, other->AudioScheme.get(), FormatName, other->OutputFileExt);
}

const FailureCase kFailureCases[] = {
    // A scheme whose plug-in module is not there.
    {"SchemeWithoutItsPlugin",
     [](DVDConvertTask& T, const std::string& Scratch) {
         T.AudioScheme->PluginPath = Scratch + "/Encoder_None.dll";
     }},
    {"TaskWithoutScheme", [](DVDConvertTask& T, const std::string&) { T.ReleaseOutputSettings(); }},
    // Settings the plug-in refuses in its open.
    {"WavSampleFormatUnknown",
     [](DVDConvertTask& T, const std::string&) {
         T.AudioScheme->Params.Pairs[0] = {0, 99};
     }},
    {"WmaFormatPastItsList",
     [](DVDConvertTask& T, const std::string&) {
         UsePreset<WMA9Preset>(T, "WMA");
         T.AudioScheme->Params.Pairs[0] = {0, 99};
     }},
    // A folder below a plain file cannot be made, and the plug-in cannot create its file there.
    {"OutputFolderCannotBeMade",
     [](DVDConvertTask&, const std::string& Scratch) {
         std::string file = Scratch + "/plain file";
         std::ofstream(file) << "not a folder";
         GetVantlorSettings()->DefaultOutputFolder = file + "/Output/";
     }},
};

class OpenFailureTest : public RunFixture, public testing::WithParamInterface<FailureCase> {};

TEST_P(OpenFailureTest, TheRunEndsWithEncoderInitFailureAndLeavesNoFile) {
    WavPreset wav;
    auto task = MakeTask(1, 0, wav, 0, "WAV");
    GetParam().Spoil(*task, FFolder.Tmp());
    TaskRun run(*task);
    EXPECT_EQ(run.Convert(FEngine), dcrEncoderInitFailure);
    EXPECT_EQ(run.Opens, 1);
    EXPECT_EQ(run.Closes, 0);
    EXPECT_TRUE(run.Paths.empty());
    EXPECT_LT(run.LastPercent, kFinalPercent);
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{});

    // The engine and the plug-ins are left fit for the next task.
    GetVantlorSettings()->Load();
    auto next = MakeTask(1, 0, wav, 0, "WAV");
    TaskRun again(*next);
    EXPECT_EQ(again.Convert(FEngine), dcrDone);
    EXPECT_EQ(OutputFiles(), std::vector<std::string>{"VANTLOR_TEST_T02.wav"});
}

INSTANTIATE_TEST_SUITE_P(Schemes, OpenFailureTest, testing::ValuesIn(kFailureCases),
                         [](const testing::TestParamInfo<FailureCase>& I) {
                             return std::string(I.param.Name);
                         });

} // namespace
