// Damaged copies of generated DVDs converted through the real forms: Open DVD on a drive that names
// the copy, the format chosen in the output settings dialog, the split chosen on the title list and the
// settings panel, Start. In the title of 64 seconds of the DVD "cells" a zeroed stretch, a stretch
// overwritten with bytes of 0xA5, a chapter's cell past the title set's end, and its VOB in two parts
// the first of which was cut short; on the sample DVD a zeroed stretch across a chapter's start, at the
// title's start and over the end of its second title. Every piece is written and is as long as its part
// of the title, in its sound and its pictures alike, what went missing is silence, and the sound after
// the damage holds the samples the undamaged title has there. The undamaged title's WAV and FLAC files
// hold exactly the samples FFmpeg decodes from the title's VOB file.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "engine/dvd/DvdSource.h"
#include "output/settings/OutputSettingsFrm.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/extra/SkinPageControl.h"
#include "tests/conversion/main/RunFileLength.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/conversion/main/StatusHint.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/engine/dvd/CraftedDvds.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestNames.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace testing_support;

namespace {

// The DVD "cells": its first title, alone in its title set, is 64 seconds in four chapters of 16.
const std::string& kCellsDvd = CellsDvd();
constexpr double kCellsSeconds = 64.0;
constexpr double kCellsChapter = 16.0;
// The sample DVD: two titles of 150 and 90 seconds, chapters of 30, one after the other in one VOB.
const std::string kSampleDvd = BinaryDir() + "/dvd/sample/sample";
const char* const kSampleLabel = "SAMPLE_DVD";
constexpr std::intmax_t kBlock = 2048;
constexpr double kMinDamageSeconds = 4.0;
// Sound this quiet is silence.
constexpr float kQuiet = 1e-3f;
constexpr int kSampleRate = 48000;
// The sound after the damage is held against the undamaged title's for this long.
constexpr double kCompareSeconds = 0.25;

// A stretch of the VOB zeroed or overwritten; a cell of the first title moved past its title set's end;
// the VOB cut into two parts and its first part cut short (a copy cut by a read error, then the rest
// copied), read as a folder or as an image the system's ISO tool made of that copy (which lays the parts
// end to end).
enum class Damage { Zeroed, Overwritten, CellPastTheEnd, FirstPartCut, FirstPartCutImage };
using Format = RunFormat;
using Split = RunSplit;

// A stretch of a DVD's first title VOB: from byte Offset (from the file's end when negative), Bytes long.
// For CellPastTheEnd, Offset is the cell (from 0); for FirstPartCut, where the first part ends, and what
// it loses of it.
struct Stretch {
    Damage Kind;
    std::intmax_t Offset;
    std::intmax_t Bytes;
};

// A copy of the DVD folder Dvd in Temp with the stretch of its VOB file damaged.
std::string DamagedCopy(const TempFolder& Temp, const std::string& Dvd, const Stretch& Damaged) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(Temp.Path()) / "dvd";
    fs::copy(Dvd, copy, fs::copy_options::recursive);
    const fs::path vob = copy / "VIDEO_TS" / "VTS_01_1.VOB";
    const auto size = std::intmax_t(fs::file_size(vob));
    if (Damaged.Kind == Damage::CellPastTheEnd) {
        testdvd::MoveCell(copy / "VIDEO_TS", 0, int(Damaged.Offset), std::uint32_t(2 * size / kBlock));
        return copy.string();
    }
    if (Damaged.Kind == Damage::FirstPartCut || Damaged.Kind == Damage::FirstPartCutImage) {
        const std::vector<std::uint8_t> bytes = testdvd::ReadBytes(vob);
        testdvd::WriteBytes(copy / "VIDEO_TS" / "VTS_01_2.VOB",
                            std::vector<std::uint8_t>(bytes.begin() + Damaged.Offset, bytes.end()));
        fs::resize_file(vob, std::uintmax_t(Damaged.Offset - Damaged.Bytes));
        if (Damaged.Kind == Damage::FirstPartCut) return copy.string();
        const fs::path image = copy.string() + ".iso";
        const std::string make =
            "genisoimage -quiet -dvd-video -o '" + image.string() + "' '" + copy.string() + "'";
        EXPECT_EQ(std::system(make.c_str()), 0) << make;
        return image.string();
    }
    std::fstream file(vob, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(Damaged.Offset < 0 ? size + Damaged.Offset : Damaged.Offset));
    const std::vector<char> bytes(std::size_t(Damaged.Bytes),
                                  Damaged.Kind == Damage::Zeroed ? char(0) : char(0xa5));
    file.write(bytes.data(), std::streamsize(bytes.size()));
    return copy.string();
}

// The longest quiet stretch of Samples, in seconds; Start, where given, gets where it starts.
double LongestQuiet(const std::vector<float>& Samples, int Rate, double* Start = nullptr) {
    std::size_t Longest = 0, Run = 0, From = 0;
    for (std::size_t I = 0; I < Samples.size(); ++I) {
        Run = std::fabs(Samples[I]) < kQuiet ? Run + 1 : 0;
        if (Run > Longest) Longest = Run, From = I + 1 - Run;
    }
    if (Start && Rate > 0) *Start = double(From) / Rate;
    return Rate > 0 ? double(Longest) / Rate : 0.0;
}

// The first stretch the window told, "m:ss–m:ss", in seconds.
std::pair<double, double> FirstToldStretch(const std::string& Told) {
    int M1 = 0, S1 = 0, M2 = 0, S2 = 0;
    if (std::sscanf(Told.c_str(), "%d:%d\u2013%d:%d", &M1, &S1, &M2, &S2) != 4) return {-1, -1};
    return {60.0 * M1 + S1, 60.0 * M2 + S2};
}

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

// The first channel of what FFmpeg decodes from the undamaged sample DVD's English stream, from the
// title's first sample (its encoder's priming, before the title's start) on; and how many samples of
// priming come before the title's start (its first picture).
struct UndamagedSound {
    std::vector<std::int16_t> Left;
    std::int64_t Priming = 0;
};

const UndamagedSound& SampleTitleSound() {
    static const UndamagedSound Sound = [] {
        UndamagedSound S;
        const std::string Vob = kSampleDvd + "/VIDEO_TS/VTS_01_1.VOB";
        const std::string Bytes = FfmpegPcm("-i '" + Vob + "' -map 0:a:0");
        for (std::size_t I = 0; I + 3 < Bytes.size(); I += 4)
            S.Left.push_back(std::int16_t(std::uint8_t(Bytes[I]) | std::uint8_t(Bytes[I + 1]) << 8));
        // The first stamps of the picture and the sound.
        AVFormatContext* Format = nullptr;
        if (avformat_open_input(&Format, Vob.c_str(), nullptr, nullptr) < 0) return S;
        avformat_find_stream_info(Format, nullptr);
        const int Video = av_find_best_stream(Format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const int Audio = av_find_best_stream(Format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        std::int64_t First[2] = {AV_NOPTS_VALUE, AV_NOPTS_VALUE};
        AVPacket* Packet = av_packet_alloc();
        while ((First[0] == AV_NOPTS_VALUE || First[1] == AV_NOPTS_VALUE) &&
               av_read_frame(Format, Packet) >= 0) {
            const int Which = Packet->stream_index == Video ? 0 : Packet->stream_index == Audio ? 1 : -1;
            if (Which >= 0 && First[Which] == AV_NOPTS_VALUE && Packet->pts != AV_NOPTS_VALUE)
                First[Which] = av_rescale_q(Packet->pts, Format->streams[Packet->stream_index]->time_base,
                                            AVRational{1, kSampleRate});
            av_packet_unref(Packet);
        }
        av_packet_free(&Packet);
        avformat_close_input(&Format);
        S.Priming = First[0] - First[1];
        return S;
    }();
    return Sound;
}

struct DamageCase {
    const char* Name;
    const std::string& Dvd;
    const char* Label;
    int Title; // from 0
    Stretch Damaged;
    Format Output;
    Split Pieces;
    std::vector<RunPiece> Expected; // in the order of the files' names
    // A moment of the title after the damage whose sound a FLAC piece holds as the undamaged title does
    // (the sample DVD's first title); < 0: none.
    double Compare = -1;
};

void PrintTo(const DamageCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RunDamagedDvd : public ::testing::TestWithParam<DamageCase> {};

// The window's task Index, checked, and no other.
DVDConvertTask& CheckOnly(TMainForm* F, std::size_t Index) {
    DVDConvertTask& Task = *F->TaskList.at(Index);
    for (DVDConvertTask* T : F->TaskList)
        T->Checked = T == &Task;
    return Task;
}

// What the window tells of the stretches a completed task filled: "1:00–1:33 could not be read and is
// silent", several listed as "a, b and c".
const std::regex kToldGaps("[0-9]+:[0-9]{2}\u2013[0-9]+:[0-9]{2}"
                           "((, | and )[0-9]+:[0-9]{2}\u2013[0-9]+:[0-9]{2})*( and [0-9]+ more)?"
                           " could not be read and (is|are) silent");

TEST_P(RunDamagedDvd, EveryPieceKeepsItsLength) {
    const DamageCase& C = GetParam();
    TempFolder Dvd, Out;
    AppHarness H;
    H.WriteDrives({{'D', DamagedCopy(Dvd, C.Dvd, C.Damaged)}}, {{'D', C.Label}});
    PrepareFormat(H, C.Output);
    std::vector<std::string> Statuses;
    std::string TaskCause;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { ChooseFormat(H, D, C.Output); });
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Task = *F->TaskList[std::size_t(C.Title)];
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == &Task;
        ASSERT_EQ(Task.IsVideoTask(), C.Output == Format::Mp4);
        ChooseSplit(H, F, Task, C.Pieces);
        Statuses = ConvertChecked(H, F, Out.Path());
        H.SavePng(F, std::string("run-damaged-") + C.Name + ".png");
        // The task completed, and its row's hint and the status bar name what was filled.
        EXPECT_TRUE(std::regex_match(Task.StatusCause, kToldGaps)) << Task.StatusCause;
        EXPECT_EQ(F->StatusPanel->Caption(), "Completed: " + Task.StatusCause);
        TaskCause = Task.StatusCause;
    });
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), C.Expected.size());
    for (std::size_t I = 0; I < Files.size(); ++I) {
        SCOPED_TRACE(Files[I]);
        const RunPiece& P = C.Expected[I];
        const AudioProbe Sound = ExpectFileLasts(Files[I], P.Length, C.Output == Format::Mp4);
        ASSERT_EQ(Sound.Error, "");
        if (C.Pieces == Split::OneFile) {
            // The damage is silence, where the window told it.
            double Start = 0;
            const double Quiet = LongestQuiet(Sound.Left, Sound.SampleRate, &Start);
            EXPECT_GE(Quiet, kMinDamageSeconds) << "the damage is silence";
            const auto [From, To] = FirstToldStretch(TaskCause);
            EXPECT_LE(From, Start) << TaskCause;
            EXPECT_GE(To + 1, Start + Quiet) << TaskCause;
        }
        if (C.Output != Format::Flac || C.Compare < P.Start || C.Compare >= P.Start + P.Length) continue;
        // The piece's first sample is the title's at its start; a piece from the title's start begins
        // with the title's first sample (its priming), unless the damage took that.
        const UndamagedSound& Whole = SampleTitleSound();
        const auto At = std::int64_t(std::llround(C.Compare * kSampleRate));
        const bool PrimingLost = C.Damaged.Offset == 0;
        const std::int64_t First = P.Start > 0   ? std::llround(P.Start * kSampleRate)
                                   : PrimingLost ? 0
                                                 : -Whole.Priming;
        const std::int64_t Ours = At - First;
        const std::int64_t Theirs = At + Whole.Priming;
        ASSERT_LE(std::size_t(Ours + kCompareSeconds * kSampleRate), Sound.Left.size());
        ASSERT_LE(std::size_t(Theirs + kCompareSeconds * kSampleRate), Whole.Left.size());
        std::size_t Different = 0;
        for (std::int64_t K = 0; K < std::int64_t(kCompareSeconds * kSampleRate); ++K)
            Different += std::abs(std::lround(Sound.Left[std::size_t(Ours + K)] * 32768.0f) -
                                  Whole.Left[std::size_t(Theirs + K)]) > 1;
        EXPECT_EQ(Different, 0u) << "the sound after the damage moved";
    }
}

// The cells title: damage 3 MB into its VOB, several seconds of the title, an overwrite starting inside a
// block. The sample DVD: blocks 4096 to 6143 of its first title (60.2 to 91.9 seconds, across the start
// of its fourth chapter at 90), its first 2 MB (13 seconds), and its last 1024 blocks (the second title's
// last 16 seconds).
constexpr Stretch kCellsZeroed{Damage::Zeroed, 3 * 1024 * 1024, 640 * 1024};
constexpr Stretch kCellsOverwritten{Damage::Overwritten, 3 * 1024 * 1024 + 1000, 640 * 1024};
constexpr Stretch kAcrossAChapter{Damage::Zeroed, 4096 * kBlock, 2048 * kBlock};
constexpr Stretch kAtTheStart{Damage::Zeroed, 0, 2 * 1024 * 1024};
constexpr Stretch kOverTheEnd{Damage::Zeroed, -1024 * kBlock, 1024 * kBlock};
// The cells title: its second chapter (its second cell, 16 to 32 seconds) past the set's end; its VOB cut
// into parts at 4 MiB, the first then cut to 3 MiB (some 9 seconds lost), in a folder and in an image.
constexpr Stretch kChapterPastTheEnd{Damage::CellPastTheEnd, 1, 0};
constexpr Stretch kFirstPartCut{Damage::FirstPartCut, 4 * 1024 * 1024, 1024 * 1024};
constexpr Stretch kFirstPartCutImage{Damage::FirstPartCutImage, 4 * 1024 * 1024, 1024 * 1024};
constexpr double kAfterAcross = 100.0;
constexpr double kAfterStart = 20.0;

const DamageCase kDamageCases[] = {
    {"ZeroedMp3OneFile", kCellsDvd, kCellsLabel, 0, kCellsZeroed, Format::Mp3, Split::OneFile,
     TimePieces(kCellsSeconds, kCellsSeconds)},
    {"ZeroedFlacByChapter", kCellsDvd, kCellsLabel, 0, kCellsZeroed, Format::Flac, Split::ByChapter,
     TimePieces(kCellsSeconds, kCellsChapter)},
    {"ZeroedMp4ByTime", kCellsDvd, kCellsLabel, 0, kCellsZeroed, Format::Mp4, Split::ByTime,
     TimePieces(kCellsSeconds, 60)},
    {"OverwrittenFlacOneFile", kCellsDvd, kCellsLabel, 0, kCellsOverwritten, Format::Flac, Split::OneFile,
     TimePieces(kCellsSeconds, kCellsSeconds)},
    {"OverwrittenMp3ByTime", kCellsDvd, kCellsLabel, 0, kCellsOverwritten, Format::Mp3, Split::ByTime,
     TimePieces(kCellsSeconds, 60)},
    {"OverwrittenMp4ByChapter", kCellsDvd, kCellsLabel, 0, kCellsOverwritten, Format::Mp4, Split::ByChapter,
     TimePieces(kCellsSeconds, kCellsChapter)},
    {"SampleAcrossAChapterMp3OneFile", kSampleDvd, kSampleLabel, 0, kAcrossAChapter, Format::Mp3,
     Split::OneFile, TimePieces(150, 150)},
    {"SampleAcrossAChapterFlacByChapter", kSampleDvd, kSampleLabel, 0, kAcrossAChapter, Format::Flac,
     Split::ByChapter, TimePieces(150, 30), kAfterAcross},
    {"SampleAcrossAChapterMp4ByTime", kSampleDvd, kSampleLabel, 0, kAcrossAChapter, Format::Mp4,
     Split::ByTime, TimePieces(150, 60)},
    {"SampleAtTheStartFlacOneFile", kSampleDvd, kSampleLabel, 0, kAtTheStart, Format::Flac, Split::OneFile,
     TimePieces(150, 150), kAfterStart},
    {"SampleAtTheStartMp4ByChapter", kSampleDvd, kSampleLabel, 0, kAtTheStart, Format::Mp4, Split::ByChapter,
     TimePieces(150, 30)},
    {"SampleAtTheStartMp3ByTime", kSampleDvd, kSampleLabel, 0, kAtTheStart, Format::Mp3, Split::ByTime,
     TimePieces(150, 60)},
    {"SampleOverTheEndMp4OneFile", kSampleDvd, kSampleLabel, 1, kOverTheEnd, Format::Mp4, Split::OneFile,
     TimePieces(90, 90)},
    {"SampleOverTheEndMp3ByChapter", kSampleDvd, kSampleLabel, 1, kOverTheEnd, Format::Mp3, Split::ByChapter,
     TimePieces(90, 30)},
    {"SampleOverTheEndFlacByTime", kSampleDvd, kSampleLabel, 1, kOverTheEnd, Format::Flac, Split::ByTime,
     TimePieces(90, 60)},
    {"ChapterPastTheEndFlacByChapter", kCellsDvd, kCellsLabel, 0, kChapterPastTheEnd, Format::Flac,
     Split::ByChapter, TimePieces(kCellsSeconds, kCellsChapter)},
    {"FirstPartCutMp3OneFile", kCellsDvd, kCellsLabel, 0, kFirstPartCut, Format::Mp3, Split::OneFile,
     TimePieces(kCellsSeconds, kCellsSeconds)},
    {"FirstPartCutImageMp3OneFile", kCellsDvd, kCellsLabel, 0, kFirstPartCutImage, Format::Mp3,
     Split::OneFile, TimePieces(kCellsSeconds, kCellsSeconds)},
};

INSTANTIATE_TEST_SUITE_P(Cases, RunDamagedDvd, ::testing::ValuesIn(kDamageCases),
                         testing_support::NamedBy<&DamageCase::Name>{});

struct ExactCase {
    const char* Name;
    std::function<void(AppHarness&, TOutputSettingsForm*)> Choose;
};

void PrintTo(const ExactCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class RunLosslessDvd : public ::testing::TestWithParam<ExactCase> {};

// Every sample FFmpeg's decoder gives for the title's stream, from the encoder's priming at its start
// to the last frame, and no other: the short title of the cells DVD, alone in its title set, whose
// time stamps start again in its second cell.
TEST_P(RunLosslessDvd, HoldsExactlyFfmpegsDecodeOfTheStream) {
    TempFolder Out;
    AppHarness H;
    InsertCellsDvd(H);
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { GetParam().Choose(H, D); });
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Task = CheckOnly(F, 1);
        Statuses = ConvertChecked(H, F, Out.Path());
        // Nothing was missing: nothing is told.
        EXPECT_EQ(Task.StatusCause, "");
    });
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), 1u);
    const std::string Stream = FfmpegPcm("-i '" + kCellsDvd + "/VIDEO_TS/VTS_02_1.VOB' -map 0:a:0");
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

// A chapter task whose title's start cannot be read: while its run's first read waits for the disc,
// before its first picture, its rows say it is processing, its status cell shows its progress, and the
// status bar the run's progress. The task is the short title of the cells DVD (about 70 blocks a
// second), a video task in its two chapters.
TEST(RunDamagedDvdStart, TheRowShowsTheRunningTaskBeforeItsFirstPicture) {
    constexpr std::int64_t kDamagedBlocks = 64;
    TempFolder Out;
    AppHarness H;
    InsertCellsDvd(H);
    PrepareFormat(H, Format::Mp4);
    // Once armed, the title's first blocks cannot be read, and the first read of them waits until the
    // window was looked at.
    std::atomic<bool> Armed{false}, Waiting{false}, Seen{false};
    dvd::WatchDiscReads([&](std::int64_t First, int Count) {
        if (!Armed || First >= kDamagedBlocks) return Count;
        Waiting = true;
        RunUntil([&] { return Seen.load(); },
                 [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
        return 0;
    });
    struct Look {
        std::string TaskRow, ChapterRow, StatusBar;
        std::uint8_t Status = 0;
        std::uint32_t StatusCell = 0; // a point inside the task row's status cell
        std::size_t Files = 0;
    } Seen0;
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Task = CheckOnly(F, 1);
        ChooseSplit(H, F, Task, Split::ByChapter);
        // Narrow first columns bring the status cell into the list's width.
        for (auto [Column, Width] : {std::pair{0, 100}, {1, 30}, {2, 30}, {3, 80}})
            F->lvTitles->Columns()->Items(Column)->SetWidth(Width);
        const int StatusLeft = 100 + 30 + 30;
        ASSERT_GT(F->lvTitles->ClientWidth(), StatusLeft + 80);
        auto* Looker = new TTimer(F);
        Looker->SetInterval(20);
        Looker->SetOnTimer([&](TObject*) {
            // The run shows its progress once its progress timer has run: looked at then.
            if (!Waiting || Seen || F->StatusPanel->Caption().rfind("Frames:", 0) != 0) return;
            Seen0.TaskRow = TitleRow(F, &Task)->SubItems()->Strings(TMainForm::TitleListStatusColumn - 1);
            Seen0.ChapterRow =
                TitleRow(F, &Task, 0)->SubItems()->Strings(TMainForm::TitleListStatusColumn - 1);
            Seen0.StatusBar = F->StatusPanel->Caption();
            Seen0.Status = Task.Status;
            const TRect R = TitleRow(F, &Task)->DisplayRect(drBounds);
            const TPoint P = F->lvTitles->ClientToScreen(TPoint{StatusLeft + 3, R.Top + 2});
            Seen0.StatusCell = H.Display().PixelAt(P.X, P.Y) & 0xFFFFFF;
            Seen0.Files = FilesIn(Out.Path()).size();
            H.SavePng(F, "run-damaged-start-running.png");
            Seen = true;
        });
        Looker->SetEnabled(true);
        Armed = true;
        Statuses = ConvertChecked(H, F, Out.Path());
        Armed = false;
        Looker->SetEnabled(false);
    });
    dvd::WatchDiscReads({});
    ASSERT_TRUE(Seen) << "the window was not looked at while the run waited for the disc";
    EXPECT_EQ(Seen0.Status, tsProcessing);
    EXPECT_EQ(Seen0.TaskRow, "Processing");
    EXPECT_EQ(Seen0.ChapterRow, "Processing");
    EXPECT_EQ(Seen0.StatusCell, 0xFFFFFFu) << "the status cell shows the progress box";
    EXPECT_EQ(Seen0.Files, 0u) << "looked at after the first picture";
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
}

// A title whose file ends early while the run reads it (a file cut under the reading) cannot be read to
// its end: the task fails, and the row's hint and the status bar say where the reading stopped, as they
// tell an output's failure, and name the file that keeps what was read as partial (as the command-line
// tools do). Both runs stop at the block where the file was cut. The title is the short one of the
// cells DVD, its VOB file cut in half at the run's first read of it.
TEST(RunTruncatedDvd, TheCauseOfTheFailureShowsInTheWindow) {
    // Whether a file was begun before the reading stopped is the engine's: what was begun is kept.
    const std::regex Cause("The title cannot be read after block ([0-9]+)\\. "
                           "(Nothing was written|Written: (VANTLOR_CELLS_T02\\.mp[34]) \\(partial\\))");
    // A run reads its title from its start this many blocks at a time or more; the preview reads from the
    // title's middle, and a look for a segment's start reads its first block alone.
    constexpr int kRunsRead = 64;
    std::vector<long> Blocks;
    for (const Format Output : {Format::Mp3, Format::Mp4}) {
        SCOPED_TRACE(Output == Format::Mp3 ? "audio" : "video");
        TempFolder Dvd, Out;
        const std::string Copy = DamagedCopy(Dvd, kCellsDvd, {Damage::Zeroed, 0, 0});
        const std::filesystem::path Vob = std::filesystem::path(Copy) / "VIDEO_TS" / "VTS_02_1.VOB";
        const std::uintmax_t Half = std::filesystem::file_size(Vob) / kBlock / 2 * kBlock;
        std::atomic<bool> Cut{false};
        dvd::WatchDiscReads([&](std::int64_t First, int Count) {
            if (First == 0 && Count >= kRunsRead && !Cut.exchange(true))
                std::filesystem::resize_file(Vob, Half);
            return Count;
        });
        AppHarness H;
        H.WriteDrives({{'D', Copy}}, {{'D', kCellsLabel}});
        PrepareFormat(H, Output);
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { ChooseFormat(H, D, Output); });
            ASSERT_EQ(F->TaskList.size(), 2u);
            DVDConvertTask& Task = CheckOnly(F, 1);
            EXPECT_EQ(ConvertChecked(H, F, Out.Path()),
                      std::vector<std::string>{"An error occurs when decoding"});
            std::smatch Match;
            ASSERT_TRUE(std::regex_match(Task.StatusCause, Match, Cause)) << Task.StatusCause;
            Blocks.push_back(std::stol(Match[1].str()));
            EXPECT_EQ(EntriesOf(Out.Path()), Match[3].matched ? std::vector<std::string>{Match[3].str()}
                                                              : std::vector<std::string>{});
            EXPECT_EQ(Blocks.back(), long(Half / kBlock));
            EXPECT_EQ(F->StatusPanel->Caption(), "An error occurs when decoding: " + Task.StatusCause);
        });
        dvd::WatchDiscReads({});
        EXPECT_TRUE(Cut) << "the run read the title";
    }
    ASSERT_EQ(Blocks.size(), 2u);
}

// A title's VOB in a DVD folder that is not there, or is empty, when the disc is opened: the box that tells
// the titles that cannot be read names it, and the title is offered for nothing, its row's hint naming it.
// Made a pipe once the titles are listed (which the disc library would wait on for ever): the task fails at
// once, its row and the status bar naming the file, and nothing is written. Neither is told as a disc
// that stopped answering.
TEST(RunMissingTitleVob, TheFileIsNamedInTheBoxTheRowAndTheStatusBar) {
    namespace fs = std::filesystem;
    TempFolder Dvd, Out;
    const fs::path Copy = fs::path(Dvd.Path()) / "dvd";
    fs::copy(kCellsDvd, Copy, fs::copy_options::recursive);
    const fs::path Vob = Copy / "VIDEO_TS" / "VTS_02_1.VOB", Kept = fs::path(Dvd.Path()) / "kept.vob";
    fs::rename(Vob, Kept);
    AppHarness H;
    H.WriteDrives({{'D', Copy.string()}}, {{'D', kCellsLabel}});
    PrepareFormat(H, Format::Mp3);
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        GetVantlorSettings()->ClearExistsTasks = true;
        // Not there, then empty, as a failed copy often leaves it.
        for (const char* Told : {" does not exist", " is empty"}) {
            if (H.Messages.size() == 1) std::ofstream(Vob.string());
            H.AnswerMessageBox("Vantlor", "OK");
            OpenSampleDvd(H, F);
            ASSERT_FALSE(H.Messages.empty());
            EXPECT_NE(H.Messages.back().Text.find("Title 02: " + Vob.string() + Told), std::string::npos)
                << H.Messages.back().Text;
            ASSERT_EQ(F->TaskList.size(), 2u);
            EXPECT_FALSE(F->TaskList[1]->Available);
            EXPECT_EQ(HintOnStatus(H, F, TitleRow(F, F->TaskList[1])), Vob.string() + Told);
        }
        ASSERT_EQ(H.Messages.size(), 2u);

        fs::remove(Vob);
        fs::rename(Kept, Vob);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Task = CheckOnly(F, 1);
        ASSERT_TRUE(Task.Available);
        // The preview's first picture, delivered off the window's thread, is still to be drawn when Start
        // is clicked: the batch that fails at once is told in the status bar, and the picture's render,
        // which tells nothing with no current task, does not clear it after the batch.
        ASSERT_TRUE(RunUntil([&] { return F->PreviewFrameBuffer != nullptr; }, [&] { H.Advance(1); }));
        F->PreviewTimer->SetEnabled(true);
        fs::remove(Vob);
        ASSERT_EQ(::mkfifo(Vob.c_str(), 0644), 0);
        EXPECT_EQ(ConvertChecked(H, F, Out.Path()),
                  std::vector<std::string>{"Decoder initialization failure"});
        EXPECT_EQ(Task.StatusCause, "Title 2 cannot be read: " + Vob.string() +
                                        " is a FIFO (a named pipe), not a file. Nothing was written");
        H.Advance(100);
        EXPECT_EQ(F->StatusPanel->Caption(), "Decoder initialization failure: " + Task.StatusCause);
        EXPECT_EQ(EntriesOf(Out.Path()), std::vector<std::string>{});
    });
}

// The short title of the copy of the cells DVD at Copy converted alone into MP3 through the window, into
// Out; Armed, where given, is set right before Start. Check sees the window and the task once the run has
// ended, and the window's picture is saved as Picture where one is named. The run's statuses.
std::vector<std::string> ConvertShortTitleOf(const std::string& Copy, const std::string& Out,
                                             std::atomic<bool>* Armed,
                                             const std::function<void(TMainForm*, DVDConvertTask&)>& Check,
                                             const std::string& Picture = "") {
    AppHarness H;
    H.WriteDrives({{'D', Copy}}, {{'D', kCellsLabel}});
    PrepareFormat(H, Format::Mp3);
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Task = CheckOnly(F, 1);
        if (Armed) *Armed = true;
        Statuses = ConvertChecked(H, F, Out);
        Check(F, Task);
        if (!Picture.empty()) H.SavePng(F, Picture);
    });
    return Statuses;
}

// A copy of the cells DVD whose VIDEO_TS folder is written in mixed case, named by its parent, with a
// stretch of its short title that cannot be read: the run reads through it and tells the gap, as the
// copy under VIDEO_TS does, where the medium's check of the failed reads looked for the files only
// under the two spellings the disc library knows and took the copy for one that stopped answering.
TEST(RunUnreadableStretch, AMixedCaseCopyReadsThroughAsItsUpperCaseCopy) {
    constexpr std::int64_t kFirstBad = 140, kEndBad = 210; // blocks of the short title (about 6 seconds)
    dvd::WatchDiscReads([](std::int64_t At, int Count) {
        return At + Count <= kFirstBad || At >= kEndBad ? Count
                                                        : int(std::max<std::int64_t>(0, kFirstBad - At));
    });
    std::vector<std::string> Causes;
    for (const char* VideoTs : {"VIDEO_TS", "Video_ts"}) {
        SCOPED_TRACE(VideoTs);
        TempFolder Dvd, Out;
        const auto Copy = testdvd::CopyDvdFolderAs(CellsDvd(), std::filesystem::path(Dvd.Path()) / "cells",
                                                   VideoTs, [](const std::string& Name) { return Name; });
        EXPECT_EQ(ConvertShortTitleOf(Copy.string(), Out.Path(), nullptr,
                                      [&](TMainForm*, DVDConvertTask& Task) {
                                          EXPECT_TRUE(std::regex_match(Task.StatusCause, kToldGaps))
                                              << Task.StatusCause;
                                          Causes.push_back(Task.StatusCause);
                                      }),
                  std::vector<std::string>{"Completed"});
    }
    dvd::WatchDiscReads({});
    ASSERT_EQ(Causes.size(), 2u);
    EXPECT_EQ(Causes[0], Causes[1]);
}

// The short title of the cells DVD (alone in its title set) of which less than a second can be read,
// converted through the window: every block of it failing on a disc that reads elsewhere, all but its
// first few, or a copy whose VOB holds its first few blocks alone. Its run fails with the status of a
// failed read, and its row's hint and the status bar say that less than a second of the title could be
// read, and what could not be, in the same words whether nothing could be read or a little.
TEST(RunUnreadableTitle, ATitleOfWhichLessThanASecondCanBeReadIsNoCompletedConversion) {
    constexpr std::int64_t kReadable = 9; // blocks, a fraction of a second of the title
    const std::regex kTooLittle("Less than a second of the title could be read: 0:00\u20130:0[0-9] could not "
                                "be read\\..*");
    const struct {
        const char* Name;
        std::int64_t Readable; // the title's first blocks that read; -1: its VOB is cut after them
        const char* Picture;
    } cases[] = {{"every block unreadable", 0, "all"},
                 {"all but its first blocks unreadable", kReadable, "nearly"},
                 {"a VOB that holds its first blocks alone", -1, "cut"}};
    for (const auto& C : cases) {
        SCOPED_TRACE(C.Name);
        TempFolder Dvd, Out;
        const std::filesystem::path Copy = std::filesystem::path(Dvd.Path()) / "cells";
        std::filesystem::copy(CellsDvd(), Copy, std::filesystem::copy_options::recursive);
        if (C.Readable < 0)
            std::filesystem::resize_file(Copy / "VIDEO_TS" / "VTS_02_1.VOB",
                                         std::uintmax_t(kReadable * kBlock));
        // Once the run starts, the title's blocks from Readable on; -1: a block of the disc that is none of
        // the title's, which reads. The other title's blocks the preview read last (from its middle, past
        // the short title's length) read as well.
        const auto Blocks = std::int64_t(std::filesystem::file_size(CellsDvd() + "/VIDEO_TS/VTS_02_1.VOB") /
                                         std::uintmax_t(kBlock));
        std::atomic<bool> Armed{false};
        dvd::WatchDiscReads([&C, &Armed, Blocks](std::int64_t At, int Count) {
            if (!Armed || C.Readable < 0 || At < 0 || At >= Blocks) return Count;
            return int(std::clamp<std::int64_t>(C.Readable - At, 0, Count));
        });
        EXPECT_EQ(ConvertShortTitleOf(
                      Copy.string(), Out.Path(), &Armed,
                      [&](TMainForm* F, DVDConvertTask& Task) {
                          EXPECT_TRUE(std::regex_match(Task.StatusCause, kTooLittle)) << Task.StatusCause;
                          EXPECT_EQ(F->StatusPanel->Caption(),
                                    "An error occurs when decoding: " + Task.StatusCause);
                      },
                      std::string("run-unreadable-title-") + C.Picture + ".png"),
                  std::vector<std::string>{"An error occurs when decoding"});
        dvd::WatchDiscReads({});
    }
}

} // namespace

namespace {

// An image whose sectors fail where one title set's information file and its backup copy lie (the
// test DVD "multi": its third title, alone in the second title set). The disc opens; a box tells which
// titles cannot be read and why, also when unavailable titles are not listed; such a title's row is
// not available and its hint says why; the other titles convert.
TEST(RunUnreadableTitleSet, TheOtherTitlesConvertAndTheSetsTitlesAreTold) {
    const std::string kMultiImage = BinaryDir() + "/dvd/tests/multi.iso";
    const std::string Why = "VTS_02_0.IFO cannot be read, and VTS_02_0.BUP cannot be read";
    constexpr double kFirstTitleSeconds = 12.0;
    dvd::WatchInfoReads([](const std::string& Name) { return !Name.starts_with("VTS_02_0."); });
    TempFolder Out;
    AppHarness H;
    H.WriteDrives({{'D', kMultiImage}}, {{'D', "VANTLOR_TEST"}});
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        GetVantlorSettings()->ClearExistsTasks = true;
        for (const bool Hidden : {true, false}) {
            SCOPED_TRACE(Hidden ? "unavailable titles hidden" : "every title listed");
            GetVantlorSettings()->DontShowNotAvailableTitles = Hidden;
            H.AnswerMessageBox("Vantlor", "OK");
            OpenSampleDvd(H, F);
            ASSERT_FALSE(H.Messages.empty());
            EXPECT_NE(H.Messages.back().Text.find("Title 03: " + Why), std::string::npos)
                << H.Messages.back().Text;
            H.Messages.clear();
        }
        ASSERT_EQ(F->TaskList.size(), 5u);
        DVDConvertTask& Unreadable = *F->TaskList[2];
        EXPECT_EQ(Unreadable.Name, "Title 03 - Not Available");
        EXPECT_FALSE(Unreadable.Available);
        EXPECT_FALSE(Unreadable.Checked);
        EXPECT_EQ(HintOnStatus(H, F, TitleRow(F, &Unreadable)), Why);
        H.SavePng(F, "run-unreadable-title-set.png");
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == F->TaskList[0];
        Statuses = ConvertChecked(H, F, Out.Path());
    });
    dvd::WatchInfoReads({});
    EXPECT_EQ(Statuses, std::vector<std::string>{"Completed"});
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), 1u);
    ExpectFileLasts(Files[0], kFirstTitleSeconds, false);
}

} // namespace
