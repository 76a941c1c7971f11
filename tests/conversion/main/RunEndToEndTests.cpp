// The whole way through the real forms with the real engine: a DVD opened by Open DVD, its drive, Next
// and OK; Start converts the checked title to MP3 with the stand-in output settings; the files are
// decoded and checked (codec, rate, stereo, length, the stream's tone, the tags).
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinTrackBar.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace testing_support;

namespace {

constexpr double SampleShortTitleSeconds = 90.0; // the sample DVD's second title
constexpr double SampleShortTitleTone = 550.0;   // its first audio stream
constexpr double DurationTolerance = 0.05;
// The first title of the test DVD "multi" and the tones of its two streams.
constexpr double MultiFirstTitleSeconds = 12.0;
constexpr double MultiChapterSeconds = 4.0;
constexpr double MultiFirstTone = 440.0;
constexpr double MultiSecondTone = 660.0;

std::vector<std::string> Mp3Files(const std::string& Folder) {
    std::vector<std::string> Files;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
        if (E.is_regular_file() && E.path().extension() == ".mp3") Files.push_back(E.path().string());
    return Files;
}

// Split by time on the split page, the title becomes a piece of a minute and the rest, each tagged.
TEST(RunEndToEnd, TheSampleDvdsShorterTitleBecomesTaggedMp3sSplitByTime) {
    AppHarness H;
    TempFolder Out;
    std::string Status;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == 1;
        DVDConvertTask& Task = *F->TaskList[1];
        ASSERT_EQ(Task.TitleIndex, 1);
        // The tags typed on the audio-metadata page of the selected title.
        ClickTitleRow(H, F, TitleRow(F, &Task), 120);
        ASSERT_EQ(F->CurrentTask, &Task);
        ClickSettingsTab(H, F, F->tsAudioMetadata);
        ASSERT_EQ(F->pcSettings->ActivePage(), F->tsAudioMetadata);
        TypeInto(H, F->edtAudioTagName, "Second Title");
        TypeInto(H, F->edtAudioTagArtist, "The Tester");
        ChooseSplit(H, F, Task, RunSplit::ByTime);
        F->edtOutputFolder->SetText(Out.Path());
        GetVantlorSettings()->DefaultOutputFolder = Out.Path();
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        Status = TaskStatusText(Task.Status);
        H.SavePng(F, "run-after-batch.png");
    });
    EXPECT_EQ(Status, "Completed");
    std::vector<std::string> Files = Mp3Files(Out.Path());
    std::sort(Files.begin(), Files.end());
    const std::vector<RunPiece> Pieces = TimePieces(SampleShortTitleSeconds, 60);
    ASSERT_EQ(Files.size(), Pieces.size());
    for (std::size_t I = 0; I < Files.size(); ++I) {
        SCOPED_TRACE(Files[I]);
        const AudioProbe P = ProbeAudio(Files[I]);
        ASSERT_EQ(P.Error, "");
        EXPECT_EQ(P.Codec, "mp3");
        EXPECT_EQ(P.Channels, 2);
        EXPECT_GT(P.SampleRate, 0);
        EXPECT_NEAR(P.Seconds, Pieces[I].Length, DurationTolerance);
        EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), SampleShortTitleTone, 5);
        EXPECT_EQ(P.Tag("title"), "Second Title");
        EXPECT_EQ(P.Tag("artist"), "The Tester");
    }
}

double Rms(const std::vector<float>& Samples) {
    double Sum = 0;
    for (float V : Samples)
        Sum += double(V) * V;
    return Samples.empty() ? 0 : std::sqrt(Sum / Samples.size());
}

// Several batches on the first title of the test DVD "multi", each into a folder of its own and each
// set up as a person does it, by clicks and keys on the title list and the settings panel: another
// audio stream, one file per checked chapter, two custom clips, Pause and Resume, half the volume, Stop
// during a batch, and Auto Shutdown. (Pieces by time, which need a title longer than a minute, are the
// case above.)
TEST(RunEndToEnd, StreamsSplitsVolumeAndStop) {
    AppHarness H;
    InsertMultiDvd(H);
    TempFolder Out;
    struct Case {
        const char* Name;
        std::function<void(AppHarness&, TMainForm*, DVDConvertTask&)> Set;
        std::vector<double> Pieces; // expected durations in file-name order
        double Tone;
        std::string Status = "Completed";
        std::vector<std::string> Names = {}; // expected file names, when the case names them
    };
    const std::vector<Case> Cases = {
        {"second audio stream",
         [](AppHarness& H, TMainForm* F, DVDConvertTask&) {
             ClickSettingsTab(H, F, F->tsInputSettings);
             const TRect R = F->lbAudioStreams->ItemRect(1);
             const TPoint P = F->lbAudioStreams->ListBox()->ClientToScreen(
                 TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
             H.Display().Click(P.X, P.Y);
             H.Pump();
         },
         {MultiFirstTitleSeconds},
         MultiSecondTone},
        // The plus box splits the title by chapter with every chapter checked; the second is unchecked.
        {"by chapter",
         [](AppHarness& H, TMainForm* F, DVDConvertTask& T) {
             ClickTitleRow(H, F, TitleRow(F, &T), 8);
             ASSERT_EQ(T.SplitMode, tsmByChapter);
             EXPECT_TRUE(F->rbByChapter->Checked());
             ClickTitleRow(H, F, TitleRow(F, &T, 1), 26);
             EXPECT_FALSE(T.ChapterFlags[1]);
         },
         {MultiChapterSeconds, MultiChapterSeconds},
         MultiFirstTone,
         "Completed",
         {"_T01_C01.mp3", "_T01_C03.mp3"}},
        // Each clip: New Clip, then In Point and Out Point at positions reached through Jump to.
        {"two clips",
         [](AppHarness& H, TMainForm* F, DVDConvertTask& T) {
             ClickSettingsTab(H, F, F->tsSplit);
             for (auto [In, OutAt] : {std::pair{1, 4}, std::pair{6, 10}}) {
                 H.ClickCentre(F->btnNewClip);
                 H.Pump();
                 JumpTo(H, F, In);
                 H.ClickCentre(F->btnSetInPoint);
                 H.Pump();
                 JumpTo(H, F, OutAt);
                 H.ClickCentre(F->btnOutPoint);
                 H.Pump();
             }
             ASSERT_EQ(T.Clips.size(), 2u);
             EXPECT_EQ(T.Clips[1]->Start, 6.0);
             EXPECT_EQ(T.Clips[1]->End, 10.0);
         },
         {3.0, 4.0},
         MultiFirstTone},
        // At full volume: the loudness half the volume is held against.
        {"pause and resume",
         [](AppHarness&, TMainForm*, DVDConvertTask&) {},
         {MultiFirstTitleSeconds},
         MultiFirstTone},
        {"half volume",
         [](AppHarness& H, TMainForm* F, DVDConvertTask&) {
             ClickSettingsTab(H, F, F->tsInputSettings);
             TypeInto(H, F->edtVolume, "50");
             EXPECT_EQ(F->tbVolume->Value(), 15);
         },
         {MultiFirstTitleSeconds},
         MultiFirstTone},
        {"stop", [](AppHarness&, TMainForm*, DVDConvertTask&) {}, {}, 0.0, "Interrupted by user"},
        {"auto shutdown",
         [](AppHarness& H, TMainForm* F, DVDConvertTask&) {
             H.ClickCentre(F->chkAutoShutdown);
             H.Pump();
             EXPECT_TRUE(F->chkAutoShutdown->Checked());
         },
         {MultiFirstTitleSeconds},
         MultiFirstTone},
    };
    std::vector<std::string> Statuses;
    std::vector<bool> FolderOpened;
    std::vector<std::string> Countdown;
    bool PausedWhileConverting = false;
    int ShutdownRequests = 0;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_GE(F->TaskList.size(), 2u);
        DVDConvertTask& Task = *F->TaskList[0];
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T == &Task;
        // The end-of-batch action waits on a timer, which the real-time pump after Start may already
        // have run on a slow machine: its run counts as well as its being armed.
        bool ResultShown = false;
        const TNotifyEvent ShowResult = F->ShowResultTimer->OnTimer();
        F->ShowResultTimer->SetOnTimer([&ResultShown, ShowResult](TObject* Sender) {
            ResultShown = true;
            ShowResult(Sender);
        });
        for (const Case& C : Cases) {
            SCOPED_TRACE(C.Name);
            // Back to one file of the first stream at full volume, shown by the panel once the row is
            // clicked (after a batch no title is selected).
            Task.AudioStream = 0, Task.SplitMode = tsmCustomClips, Task.Volume = kConvertOptionsFullVolume;
            Task.Clips.clear();
            Task.ChapterFlags.fill(true);
            F->RebuildTitleList();
            if (F->CurrentTask == &Task) ClickTitleRow(H, F, TitleRow(F, F->TaskList[1]), 120);
            ClickTitleRow(H, F, TitleRow(F, &Task), 120);
            ASSERT_EQ(F->CurrentTask, &Task);
            C.Set(H, F, Task);
            const std::string Folder = Out / C.Name;
            F->edtOutputFolder->SetText(Folder);
            // Stop (confirmed), or Pause and then Resume, pressed while the engine converts: steps
            // that the engine's pump runs, each once what it waits for has come (the first progress
            // report of the batch; for Resume, the run standing paused), however fast the build.
            std::unique_ptr<TTimer> First, Then;
            auto When = [&](std::unique_ptr<TTimer>& T, std::function<bool()> Ready,
                            std::function<void()> Act) {
                T = std::make_unique<TTimer>(nullptr);
                T->SetInterval(1); // at every turn of the engine's pump
                TTimer* Self = T.get();
                T->SetOnTimer([Self, Ready, Act](TObject*) {
                    if (!Ready()) return;
                    Self->SetEnabled(false);
                    Act();
                });
            };
            const auto Reported = [F] {
                return F->IsConverting() && (F->LastProgress.Percent > 0 || F->LastProgress.MediaTime > 0);
            };
            F->LastProgress = ConvertProgress{};
            if (std::string(C.Name) == "stop")
                When(First, Reported, [&] {
                    H.AnswerMessageBox("Vantlor", "Yes");
                    F->btnStopConvertClick(F->btnStopConvert);
                });
            if (std::string(C.Name) == "pause and resume") {
                When(First, Reported, [&] {
                    PausedWhileConverting = F->IsConverting();
                    F->btnPauseConvertClick(F->btnPauseConvert);
                });
                When(
                    Then, [&] { return !First->Enabled() && F->btnPauseConvert->Tag == 1; },
                    [&] { F->btnPauseConvertClick(F->btnPauseConvert); });
            }
            // The countdown may come while the batch ends, on a busy machine before Start's click
            // returns: watched for from the start.
            if (F->chkAutoShutdown->Checked())
                H.WhenForm("ShutDownForm", [&](TCustomForm* Form) {
                    Countdown.push_back(dynamic_cast<TControl*>(Form->FindComponent("lblInfo"))->Caption());
                });
            ResultShown = false;
            H.FollowRealTime([&] {
                H.Advance(1000); // not a double click on Start
                H.ClickCentre(F->btnStartConvert);
                H.Pump();
            });
            Statuses.push_back(TaskStatusText(Task.Status));
            FolderOpened.push_back((F->ShowResultTimer->Enabled() || ResultShown) &&
                                   !F->chkAutoShutdown->Checked());
            if (F->chkAutoShutdown->Checked()) {
                H.Advance(600);
                H.Pump();
                ShutdownRequests = H.ShutdownRequests;
                H.ClickCentre(F->chkAutoShutdown);
                H.Pump();
            }
            H.Advance(600);
            H.Pump();
        }
    });
    ASSERT_EQ(Statuses.size(), Cases.size());
    EXPECT_TRUE(PausedWhileConverting);
    EXPECT_EQ(Countdown, std::vector<std::string>{"System will shutdown in 15 seconds"});
    EXPECT_EQ(ShutdownRequests, 1);
    double FullRms = 0;
    for (std::size_t I = 0; I < Cases.size(); ++I) {
        const Case& C = Cases[I];
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(Statuses[I], C.Status);
        EXPECT_EQ(FolderOpened[I], C.Status == "Completed" && std::string(C.Name) != "auto shutdown");
        if (C.Pieces.empty()) continue;
        std::vector<std::string> Files = Mp3Files(Out / C.Name);
        std::sort(Files.begin(), Files.end());
        ASSERT_EQ(Files.size(), C.Pieces.size());
        for (std::size_t K = 0; K < Files.size(); ++K) {
            const AudioProbe P = ProbeAudio(Files[K]);
            ASSERT_EQ(P.Error, "") << Files[K];
            EXPECT_EQ(P.Channels, 2);
            EXPECT_NEAR(P.Seconds, C.Pieces[K], DurationTolerance) << Files[K];
            EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), C.Tone, 5) << Files[K];
            if (K < C.Names.size()) {
                const std::string Name = std::filesystem::path(Files[K]).filename().string();
                EXPECT_TRUE(Name.size() > C.Names[K].size() &&
                            Name.compare(Name.size() - C.Names[K].size(), C.Names[K].size(), C.Names[K]) == 0)
                    << Name;
            }
            if (std::string(C.Name) == "pause and resume") FullRms = Rms(P.Left);
            if (std::string(C.Name) == "half volume") EXPECT_NEAR(Rms(P.Left) / FullRms, 0.5, 0.03);
        }
    }
}

// The engine delivers 16-bit interleaved stereo whatever the source's channels: a 5.1 stream of the
// test DVD and a mono VOB file both become stereo files with their tone and length.
TEST(RunEndToEnd, SurroundAndMonoStreamsBecomeStereo) {
    const std::string Dvds = BinaryDir() + "/dvd/tests/";
    ASSERT_TRUE(std::filesystem::exists(Dvds + "monoset/PART_1.VOB")) << "the test DVDs are made";
    AppHarness H;
    TempFolder Out;
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        std::unique_ptr<TOutputSettingsForm> Output(new TOutputSettingsForm(F));
        struct Source {
            const char* Label;
            std::uint8_t Kind;
            std::string Path;
            int Stream;
        };
        for (const Source& S : {Source{"SURROUND", tskDrive, Dvds + "multi", 1},
                                Source{"MONO", tskVobFiles, Dvds + "monoset/PART_1.VOB", 0}}) {
            auto* T = new DVDConvertTask;
            T->SourceKind = S.Kind, T->SourcePath = S.Path, T->VolumeLabel = S.Label, T->Name = S.Label;
            T->AudioStream = S.Stream, T->Checked = true;
            T->ChangeOutputFormat(nullptr, Output->GetAudioEncoderScheme(), Output->GetOutputFormatName(),
                                  Output->GetOutputFileExt());
            F->TaskList.push_back(T);
        }
        F->RebuildTitleList();
        F->edtOutputFolder->SetText(Out.Path());
        GetVantlorSettings()->DefaultOutputFolder = Out.Path();
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        for (DVDConvertTask* T : F->TaskList)
            Statuses.push_back(TaskStatusText(T->Status));
    });
    EXPECT_EQ(Statuses, (std::vector<std::string>{"Completed", "Completed"}));
    std::vector<std::string> Files = Mp3Files(Out.Path());
    std::sort(Files.begin(), Files.end()); // MONO_..., SURROUND_...
    ASSERT_EQ(Files.size(), 2u);
    const std::pair<double, double> Want[] = {{3.0, 550.0}, {12.0, 660.0}};
    for (std::size_t I = 0; I < Files.size(); ++I) {
        const AudioProbe P = ProbeAudio(Files[I]);
        ASSERT_EQ(P.Error, "") << Files[I];
        EXPECT_EQ(P.Channels, 2) << Files[I];
        EXPECT_NEAR(P.Seconds, Want[I].first, DurationTolerance) << Files[I];
        EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), Want[I].second, 5) << Files[I];
    }
}

} // namespace
