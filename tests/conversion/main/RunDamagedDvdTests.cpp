// Damaged copies of the generated DVD "cells" converted through the real forms: Open DVD on a drive
// that names the copy, the format chosen in the output settings dialog, the split chosen on the title
// list and the settings panel, Start. A zeroed stretch, and a stretch overwritten with bytes of 0xA5,
// inside the title of 64 seconds: every piece is written and is as long as its part of the title, in
// its sound and its pictures alike, and what went missing is silence. The undamaged title's WAV and
// FLAC files hold exactly the samples FFmpeg decodes from the title's VOB file.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// The DVD "cells": its first title, alone in its title set, is 64 seconds in four chapters of 16.
const std::string kCellsDvd = BinaryDir() + "/dvd/tests/cells";
const char* const kCellsLabel = "VANTLOR_CELLS";
constexpr double kTitleSeconds = 64.0;
constexpr double kChapterSeconds = 16.0;
constexpr double kDurationTolerance = 0.05;
// A video stream's length is counted in its own pictures (23.97 a second in the MP4 profile).
constexpr double kPictureSeconds = 1.0 / 23.97;
// The damage: where it starts in the title's VOB file (an overwrite starts inside a block), and how
// long it is, several seconds of the title.
constexpr std::uintmax_t kDamageOffset = 3 * 1024 * 1024;
constexpr std::uintmax_t kOverwriteShift = 1000;
constexpr std::uintmax_t kDamageBytes = 640 * 1024;
constexpr double kMinDamageSeconds = 4.0;
// Sound this quiet is silence.
constexpr float kQuiet = 1e-3f;

enum class Damage { Zeroed, Overwritten };
enum class Format { Mp3, Flac, Mp4 };
enum class Split { OneFile, ByChapter, ByTime };

// A copy of the DVD "cells" in Temp with the damage in its first title's VOB file.
std::string DamagedCopy(const TempFolder& Temp, Damage Kind) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(Temp.Path()) / "cells";
    fs::copy(kCellsDvd, copy, fs::copy_options::recursive);
    std::fstream vob(copy / "VIDEO_TS" / "VTS_01_1.VOB", std::ios::in | std::ios::out | std::ios::binary);
    const bool zeroed = Kind == Damage::Zeroed;
    vob.seekp(std::streamoff(kDamageOffset + (zeroed ? 0 : kOverwriteShift)));
    const std::vector<char> bytes(kDamageBytes, zeroed ? char(0) : char(0xa5));
    vob.write(bytes.data(), std::streamsize(bytes.size()));
    return copy.string();
}

// The longest quiet stretch of Samples, in seconds.
double LongestQuiet(const std::vector<float>& Samples, int Rate) {
    std::size_t Longest = 0, Run = 0;
    for (float V : Samples) {
        Run = std::fabs(V) < kQuiet ? Run + 1 : 0;
        Longest = std::max(Longest, Run);
    }
    return Rate > 0 ? double(Longest) / Rate : 0.0;
}

// The first title of the drive's DVD, its row selected, split as Kind asks by clicks and keys.
void ChooseSplit(AppHarness& H, TMainForm* F, DVDConvertTask& Task, Split Kind) {
    ClickTitleRow(H, F, TitleRow(F, &Task), 120);
    ASSERT_EQ(F->CurrentTask, &Task);
    if (Kind == Split::ByChapter) {
        // The plus box splits the title by chapter with every chapter checked.
        ClickTitleRow(H, F, TitleRow(F, &Task), 8);
        ASSERT_EQ(Task.SplitMode, tsmByChapter);
    } else if (Kind == Split::ByTime) {
        ClickSettingsTab(H, F, F->tsSplit);
        H.ClickCentre(F->rbByTime);
        H.Pump();
        TypeInto(H, F->edtByDurationValue, "1");
    }
}

struct DamageCase {
    const char* Name;
    Damage Kind;
    Format Output;
    Split Pieces;
    std::vector<double> Expected; // each piece's length, in the order of the files' names
};

void PrintTo(const DamageCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RunDamagedDvd : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RunDamagedDvd, EveryPieceKeepsItsLength) {
    const DamageCase& C = GetParam();
    TempFolder Dvd, Out;
    AppHarness H;
    H.WriteDrives({{'D', DamagedCopy(Dvd, C.Kind)}}, {{'D', kCellsLabel}});
    if (C.Output == Format::Mp4) {
        // The output dialog opens on the video formats with the MP4 profile last chosen.
        H.Folder().Write("Vantlor.ini",
                         "[LastSettings]\nLastOutputFormat=3\nLastMP4Profile=MP4 - MPEG-4 Video\n");
        H.Folder().Write("LastVideoProfile.pf", "");
    }
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) {
            if (C.Output == Format::Flac) PressFormat(H, D, ofcFLAC);
        });
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Task = *F->TaskList[0];
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == &Task;
        ASSERT_EQ(Task.IsVideoTask(), C.Output == Format::Mp4);
        ChooseSplit(H, F, Task, C.Pieces);
        Statuses = ConvertChecked(H, F, Out.Path());
        H.SavePng(F, std::string("run-damaged-") + C.Name + ".png");
    });
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), C.Expected.size());
    for (std::size_t I = 0; I < Files.size(); ++I) {
        SCOPED_TRACE(Files[I]);
        const AudioProbe Sound = ProbeAudio(Files[I]);
        ASSERT_EQ(Sound.Error, "");
        EXPECT_NEAR(Sound.Seconds, C.Expected[I], kDurationTolerance);
        if (C.Output == Format::Mp4) {
            const VideoProbe Picture = ProbeVideo(Files[I]);
            ASSERT_EQ(Picture.Error, "");
            ASSERT_GT(Picture.FrameRate, 0);
            EXPECT_NEAR(Picture.Frames / Picture.FrameRate, C.Expected[I],
                        kDurationTolerance + kPictureSeconds);
        }
        if (C.Pieces == Split::OneFile)
            EXPECT_GE(LongestQuiet(Sound.Left, Sound.SampleRate), kMinDamageSeconds)
                << "the damage is silence";
    }
}

const std::vector<double> kOneFile = {kTitleSeconds};
const std::vector<double> kChapters(4, kChapterSeconds);
const std::vector<double> kMinutes = {60.0, kTitleSeconds - 60.0};

const DamageCase kDamageCases[] = {
    {"ZeroedMp3OneFile", Damage::Zeroed, Format::Mp3, Split::OneFile, kOneFile},
    {"ZeroedFlacByChapter", Damage::Zeroed, Format::Flac, Split::ByChapter, kChapters},
    {"ZeroedMp4ByTime", Damage::Zeroed, Format::Mp4, Split::ByTime, kMinutes},
    {"OverwrittenFlacOneFile", Damage::Overwritten, Format::Flac, Split::OneFile, kOneFile},
    {"OverwrittenMp3ByTime", Damage::Overwritten, Format::Mp3, Split::ByTime, kMinutes},
    {"OverwrittenMp4ByChapter", Damage::Overwritten, Format::Mp4, Split::ByChapter, kChapters},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunDamagedDvd, ::testing::ValuesIn(kDamageCases),
                         testing_support::NamedBy<&DamageCase::Name>{});

// What FFmpeg's tool writes for Arguments as raw 16-bit samples.
std::string FfmpegPcm(const std::string& Arguments) {
    const std::string Command = "ffmpeg -nostdin -v error " + Arguments + " -f s16le - 2>/dev/null";
    std::string Bytes;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (!Pipe) return Bytes;
    char Buffer[65536];
    for (std::size_t N; (N = std::fread(Buffer, 1, sizeof Buffer, Pipe)) > 0;)
        Bytes.append(Buffer, N);
    pclose(Pipe);
    return Bytes;
}

struct ExactCase {
    const char* Name;
    std::function<void(AppHarness&, TOutputSettingsForm*)> Choose;
};

void PrintTo(const ExactCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RunLosslessDvd : public ::testing::TestWithParam<ExactCase> {};

// Every sample FFmpeg's decoder gives for the title's stream, from the encoder's priming at its start
// to the last frame, and no other.
TEST_P(RunLosslessDvd, HoldsExactlyFfmpegsDecodeOfTheStream) {
    TempFolder Out;
    AppHarness H;
    H.WriteDrives({{'D', kCellsDvd}}, {{'D', kCellsLabel}});
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { GetParam().Choose(H, D); });
        ASSERT_EQ(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == F->TaskList[0];
        Statuses = ConvertChecked(H, F, Out.Path());
    });
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), 1u);
    const std::string Stream = FfmpegPcm("-i '" + kCellsDvd + "/VIDEO_TS/VTS_01_1.VOB' -map 0:a:0");
    const std::string Ours = FfmpegPcm("-i '" + Files[0] + "'");
    ASSERT_GT(Stream.size(), 0u);
    EXPECT_EQ(Ours.size() / 4, Stream.size() / 4) << "stereo frames";
    EXPECT_TRUE(Ours == Stream) << "the samples differ";
}

const ExactCase kLosslessCases[] = {
    // "Custom..." as the WAV dialog opens: PCM at the source's rate and channels.
    {"Wav",
     [](AppHarness& H, TOutputSettingsForm* D) {
         PressFormat(H, D, ofcWAV);
         PickCustom(H, D, "WaveSettingForm", [](TCustomForm*) {});
     }},
    {"Flac", [](AppHarness& H, TOutputSettingsForm* D) { PressFormat(H, D, ofcFLAC); }},
};

INSTANTIATE_TEST_SUITE_P(Formats, RunLosslessDvd, ::testing::ValuesIn(kLosslessCases),
                         testing_support::NamedBy<&ExactCase::Name>{});

} // namespace
