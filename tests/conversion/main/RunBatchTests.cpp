// The conversion run against the scripted engine: Start's checks, the engine's set-up for each split
// mode and source kind, the batch's statuses, Stop and Pause, the converting state and the end of a
// batch. Tasks come from title loading with the stand-in output settings (the first MP3 preset), so
// every output goes through the real plug-in into a scratch folder.
#include "app/VantlorSettings.h"
#include "app/dialogs/OptionFrm.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "conversion/source/SelectDVDSourceFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/core/IniFiles.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

using Strings = std::vector<std::string>;

class RunBatchTest : public ::testing::Test {
protected:
    // Runs the application with Titles loaded from drive D: and the output folder in scratch.
    void RunMain(std::vector<FakeTitle> Titles, const std::function<void(TMainForm*)>& Script) {
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            if (!Titles.empty()) {
                Engine.Sources["D:\\"] = Titles;
                std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(F, &Engine, nullptr));
                ASSERT_TRUE(Source->SourceValid);
                Source->SourceOutputSettings = new TOutputSettingsForm(Source.get());
                F->LoadTitles(Source.get());
                F->RebuildTitleList();
            }
            GetVantlorSettings()->DefaultOutputFolder = OutFolder;
            F->edtOutputFolder->SetText(OutFolder);
            Engine.Trace.clear();
            Script(F);
        });
    }
    static FakeTitle Title(double Duration) {
        FakeTitle T;
        T.Duration = Duration;
        T.Chapters = {Duration};
        return T;
    }
    // Every row's status cell that shows a task, in list order.
    static Strings StatusCells(TMainForm* F) {
        Strings Cells;
        TListItems* Items = F->lvTitles->Items();
        for (int I = 0; I < Items->Count(); ++I)
            if (Items->Item(I)->SubItems()->Count() > 2) Cells.push_back(Items->Item(I)->SubItems()->Get(2));
        return Cells;
    }
    // The first task, checked, split by chapter into Pieces files.
    DVDConvertTask& ByChapter(TMainForm* F, int Pieces) {
        DVDConvertTask& T = *F->TaskList.at(0);
        T.Checked = true;
        T.SplitMode = tsmByChapter;
        T.ChapterFlags.fill(true);
        Engine.Pieces = Pieces;
        return T;
    }
    int Count(const std::string& Call) const {
        return std::count(Engine.Trace.begin(), Engine.Trace.end(), Call);
    }

    FakeDVDEngine Engine;
    AppHarness H;
    TempFolder Out;
    // Where RunMain has the files written: Out, or the folder of the case that ran this one afresh.
    std::string OutFolder = Out.Path();
};

TEST_F(RunBatchTest, StartRefusesAnEmptyListAndAFolderThatCannotBeMade) {
    RunMain({}, [&](TMainForm* F) {
        H.AnswerMessageBox("Vantlor", "OK");
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
    });
    RunMain({Title(60)}, [&](TMainForm* F) {
        // Below a plain file no folder can be made.
        const std::string Plain = Out / "plain";
        std::ofstream(Plain) << "x";
        F->edtOutputFolder->SetText(Plain + "/out");
        H.AnswerMessageBox("Vantlor", "OK");
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Count("Convert"), 0);
    });
    ASSERT_EQ(H.Messages.size(), 2u);
    EXPECT_EQ(H.Messages[0].Text, "Please open a valid DVD source at first!");
    EXPECT_EQ(H.Messages[1].Text, "Output folder not exists!");
}

// A folder typed without its root lies in the user's home folder, where the default one lives, not in
// the folder the program was started from; the field then shows where the files go.
TEST_F(RunBatchTest, ARelativeOutputFolderLiesInTheHomeFolder) {
    RunMain({Title(60)}, [&](TMainForm* F) {
        F->edtOutputFolder->SetText("music");
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        const std::string Folder = H.Folder().Home() + "/music";
        EXPECT_EQ(F->edtOutputFolder->Text(), Folder);
        EXPECT_EQ(GetVantlorSettings()->DefaultOutputFolder.rfind(Folder, 0), 0u);
        EXPECT_EQ(Count("Convert"), 1);
        EXPECT_TRUE(std::filesystem::is_directory(Folder));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "music"));
    });
}

// A conversion completes the output folder with the system's delimiter, which the edit, the options
// and the settings file then hold; a folder an earlier run stored with a backslash at its end is read
// as ending in the delimiter.
TEST_F(RunBatchTest, TheOutputFolderIsCompletedWithTheSystemsDelimiter) {
    const std::string Run1 = Out / "run1";
    RunMain({Title(60)}, [&](TMainForm* F) {
        F->edtOutputFolder->SetText(Run1);
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Count("Convert"), 1);
        std::string InOptions;
        H.WhenForm("OptionForm", [&](TCustomForm* Options) {
            InOptions = dynamic_cast<TOptionForm*>(Options)->edtOutputFolder->Text();
            Options->Close();
        });
        F->btnOptionClick(F->btnOption);
        EXPECT_EQ(InOptions, Run1 + "/");
        EXPECT_EQ(F->edtOutputFolder->Text(), Run1 + "/");
    });
    const std::string Settings = H.Folder().Bin() + "Vantlor.ini";
    EXPECT_EQ(TIniFile(Settings).ReadString("Settings", "DefaultOutputFolder", ""), Run1 + "/");

    TIniFile(Settings).WriteString("Settings", "DefaultOutputFolder", Run1 + "\\");
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        EXPECT_EQ(F->edtOutputFolder->Text(), Run1 + "/");
    });
}

TEST_F(RunBatchTest, EngineSetUpFollowsTheSplitModeAndSourceKind) {
    struct Case {
        const char* Name;
        std::function<void(DVDConvertTask&)> Set;
        Strings Split; // the calls between SetCallbacks and the source's opening
        std::string Open;
    };
    const Case Cases[] = {
        {"custom, no clips",
         [](DVDConvertTask&) {},
         {"SetSplitMode 0 0", "SetClips 1"},
         "OpenDVDFolder D:\\"},
        {"custom, two clips",
         [](DVDConvertTask& T) {
             T.Clips.push_back(std::make_unique<SplitClip>(SplitClip{1.0, 5.0}));
             T.Clips.push_back(std::make_unique<SplitClip>(SplitClip{10.0, 20.0}));
         },
         {"SetSplitMode 0 0", "SetClips 2"},
         "OpenDVDFolder D:\\"},
        {"by size",
         [](DVDConvertTask& T) { T.SplitMode = tsmBySize, T.SplitSizeMB = 700; },
         {"SetSplitMode 1 700", "SetClips 1"},
         "OpenDVDFolder D:\\"},
        {"by chapter",
         [](DVDConvertTask& T) {
             T.SplitMode = tsmByChapter;
             T.ChapterFlags.fill(false);
             T.ChapterFlags[2] = true;
         },
         {"SetSplitMode 2 0", "SetClips 1", "SetSplitChapters"},
         "OpenDVDFolder D:\\"},
        {"by time, from an IFO file",
         [](DVDConvertTask& T) {
             T.SplitMode = tsmByTime, T.SplitMinutes = 7;
             T.SourceKind = tskIfoFile, T.SourcePath = "D:\\VIDEO_TS\\VTS_01_0.IFO";
         },
         {"SetSplitMode 3 420", "SetClips 1"},
         "OpenIFOFile D:\\VIDEO_TS\\VTS_01_0.IFO"},
        {"VOB set",
         [](DVDConvertTask& T) { T.SourceKind = tskVobFiles, T.SourcePath = "a.vob;b.vob;"; },
         {"SetSplitMode 0 0", "SetClips 1"},
         "OpenVOBFiles 2"},
    };
    RunMain({Title(60)}, [&](TMainForm* F) {
        DVDConvertTask& T = *F->TaskList.at(0);
        Engine.Sources["D:\\VIDEO_TS\\VTS_01_0.IFO"] = {Title(60)};
        Engine.Sources["a.vob"] = {Title(60)};
        for (const Case& C : Cases) {
            T.Clips.clear();
            T.SplitMode = tsmCustomClips;
            T.SourceKind = tskDrive;
            T.SourcePath = "D:\\";
            C.Set(T);
            T.TitleIndex = 2, T.AngleIndex = 1, T.AudioStream = 1, T.SubtitleStream = 3;
            T.LuminanceGain = 140, T.LuminanceOffset = -5, T.SubtitleOffset = 7;
            Engine.Trace.clear();
            EXPECT_TRUE(F->PrepareEngine(&T)) << C.Name;
            Strings Want{"SetConvertOptions", "SetCallbacks"};
            Want.insert(Want.end(), C.Split.begin(), C.Split.end());
            Want.push_back(C.Open);
            Strings Rest{"SetTitle 2",          "SetAngle 1",           "SetAudioStream 1",
                         "SetSubtitleStream 3", "SetLuminanceGain 140", "SetLuminanceOffset -5",
                         "SetSubtitleOffset 7", "SetOutputKind 3"};
            Want.insert(Want.end(), Rest.begin(), Rest.end());
            // A VOB scan reports itself through the scan window: only the engine's own calls count.
            Strings Got;
            for (const std::string& Call : Engine.Trace)
                if (Call.rfind("GetTitle", 0) != 0 && Call.rfind("VOB set", 0) != 0) Got.push_back(Call);
            EXPECT_EQ(Got, Want) << C.Name;
        }
        // The clips as the list holds them; the chapter flags as bytes.
        T.SplitMode = tsmCustomClips;
        T.SourceKind = tskDrive, T.SourcePath = "D:\\";
        T.Clips.push_back(std::make_unique<SplitClip>(SplitClip{3.0, 4.5}));
        F->PrepareEngine(&T);
        ASSERT_EQ(Engine.Clips.size(), 1u);
        EXPECT_EQ(Engine.Clips[0].Start, 3.0);
        EXPECT_EQ(Engine.Clips[0].End, 4.5);
        EXPECT_EQ(Engine.SplitFlags[2], 1);
        EXPECT_EQ(Engine.SplitFlags[1], 0);
        // The stored option bytes travel reordered, with the task's volume as it is.
        const std::uint8_t Bytes[6] = {1, 1, 255, 0, 1, 0};
        EXPECT_TRUE(std::equal(std::begin(Bytes), std::end(Bytes), Engine.Options.Options));
        EXPECT_EQ(Engine.Options.Volume, 3.0);
        EXPECT_EQ(Engine.Options.Volume, kConvertOptionsFullVolume);
    });
}

TEST_F(RunBatchTest, BatchWritesStatusesAndOpensTheFolder) {
    RunMain({Title(60), Title(50), Title(40)}, [&](TMainForm* F) {
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = true;
        // The last task, skipped, still shows an interruption from an earlier batch: this batch
        // ran through and ends with its folder.
        F->TaskList[2]->Checked = false;
        F->TaskList[2]->Status = tsInterrupted;
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Count("Convert"), 2);
        EXPECT_EQ(F->TaskList[0]->Status, tsCompleted);
        EXPECT_EQ(F->TaskList[1]->Status, tsCompleted);
        EXPECT_EQ(F->TaskList[2]->Status, tsInterrupted);
        const Strings Cells = StatusCells(F);
        EXPECT_EQ(std::count(Cells.begin(), Cells.end(), "Completed"), 2);
        EXPECT_EQ(F->StatusPanel->Caption().find("Percent:100.00%") != std::string::npos, true)
            << F->StatusPanel->Caption();
        EXPECT_TRUE(F->ShowResultTimer->Enabled());
        EXPECT_EQ(F->CurrentTask, nullptr);
        H.Advance(600);
        H.Pump();
        EXPECT_NE(H.ShellOpened().find(Out.Path()), std::string::npos);
        EXPECT_FALSE(F->ShowResultTimer->Enabled());
    });
    // Each task's file, named after the single-file pattern.
    int Files = 0;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Out.Path()))
        if (E.is_regular_file() && E.path().extension() == ".mp3") ++Files;
    EXPECT_EQ(Files, 2);
}

// A batch started again before the one before has shown its end: that end is not shown over the new
// batch (the current task let go and the folder opened while the new batch runs); the new batch's is.
TEST_F(RunBatchTest, ABatchStartedAtOnceAfterAnotherRunsWithoutTheEndOfTheOneBefore) {
    RunMain({Title(60)}, [&](TMainForm* F) {
        F->TaskList[0]->Checked = true;
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        ASSERT_TRUE(F->ShowResultTimer->Enabled());
        const DVDConvertTask* During = nullptr;
        Engine.DuringConvert = [&] {
            H.Advance(600);
            During = F->CurrentTask;
        };
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        Engine.DuringConvert = {};
        EXPECT_EQ(During, F->TaskList[0]);
        EXPECT_EQ(F->TaskList[0]->Status, tsCompleted);
        EXPECT_TRUE(F->ShowResultTimer->Enabled());
        H.Advance(600);
        EXPECT_NE(H.ShellOpened().find(Out.Path()), std::string::npos);
    });
}

TEST_F(RunBatchTest, ResultsOtherThanSuccessAndAFailedReopen) {
    RunMain({Title(60), Title(50)}, [&](TMainForm* F) {
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = true;
        // A changed disc: the second task's source no longer opens, so nothing is converted for it.
        F->TaskList[1]->SourcePath = "E:\\";
        Engine.Result = dcrEncodingError;
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Count("Convert"), 1);
        EXPECT_EQ(F->TaskList[0]->Status, tsEncodingError);
        EXPECT_EQ(F->TaskList[1]->Status, tsDecoderInitFailure);
        EXPECT_EQ(StatusCells(F),
                  (Strings{"An error occurs when encoding", "Decoder initialization failure"}));
    });
}

// A by-chapter task whose run fails in its third chapter keeps the two chapters it finished, removes
// only the third, and its row's hint and the status bar say which files were written and which not.
TEST_F(RunBatchTest, AFailedTaskOfSeveralFilesKeepsTheOnesItFinished) {
    FakeTitle Chaptered = Title(60);
    Chaptered.Chapters = {20.0, 20.0, 20.0};
    RunMain({Chaptered}, [&](TMainForm* F) {
        DVDConvertTask& T = ByChapter(F, 3);
        Engine.Result = dcrEncodingError;
        Engine.Failure = "the third chapter could not be encoded";
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(T.Status, tsEncodingError);
        Strings Written;
        for (const auto& E : std::filesystem::directory_iterator(Out.Path()))
            Written.push_back(E.path().filename().string());
        std::sort(Written.begin(), Written.end());
        EXPECT_EQ(Written, (Strings{"SAMPLE_DVD_T01_C01.mp3", "SAMPLE_DVD_T01_C02.mp3"}))
            << "the two finished chapters, and nothing else";
        const std::string Hint =
            "Written: SAMPLE_DVD_T01_C01.mp3, SAMPLE_DVD_T01_C02.mp3; not written: SAMPLE_DVD_T01_C03.mp3";
        EXPECT_NE(T.StatusCause.find(Hint), std::string::npos) << T.StatusCause;
        EXPECT_EQ(T.StatusCause.find("Nothing was written"), std::string::npos) << T.StatusCause;
        EXPECT_NE(F->StatusPanel->Caption().find(Hint), std::string::npos) << F->StatusPanel->Caption();
    });
}

// A by-chapter task whose pattern gives every chapter one name: the batch numbers them, and the tenth
// chapter's number makes its name too long for a file. That name is shortened before its number (as
// every name too long is), the chapter is written like the nine before it, the task completes, and
// its row's hint and the status bar name the shortened file.
TEST_F(RunBatchTest, AChapterWhoseNameIsTooLongForAFileIsShortenedAndKept) {
    FakeTitle Chaptered = Title(100);
    Chaptered.Chapters = std::vector<double>(10, 10.0);
    // With ".mp3", 251 bytes: " (9)" still fits a file's name, " (10)" does not.
    const std::string Long(247, 'L');
    RunMain({Chaptered}, [&](TMainForm* F) {
        GetVantlorSettings()->ByChapterMultiFilesSymbols = Long;
        DVDConvertTask& T = ByChapter(F, 10);
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(T.Status, tsCompleted) << T.StatusCause;
        Strings Want{Long + ".mp3", std::string(246, 'L') + " (10).mp3"};
        for (int N = 2; N <= 9; ++N)
            Want.push_back(Long + " (" + std::to_string(N) + ").mp3");
        std::sort(Want.begin(), Want.end());
        Strings Written;
        for (const auto& E : std::filesystem::directory_iterator(Out.Path())) {
            Written.push_back(E.path().filename().string());
            EXPECT_GT(E.file_size(), 0u) << Written.back();
        }
        std::sort(Written.begin(), Written.end());
        EXPECT_EQ(Written, Want) << "every chapter, and nothing else";
        const std::string Hint = Long + " (10).mp3 is too long for a file name: written as " +
                                 (Out / (std::string(246, 'L') + " (10).mp3"));
        EXPECT_EQ(T.StatusCause, Hint);
        EXPECT_EQ(F->StatusPanel->Caption(), "Completed: " + Hint);
    });
}

// Nobody may be at the screen when the countdown ends: a settings write that fails then (the file made
// read-only) is told on stderr and in the status bar, never in a box that would hold the shutdown, and
// the shutdown goes on.
TEST_F(RunBatchTest, TheAutomaticShutdownTellsAFailedSettingsWriteWithoutABox) {
    RunMain({Title(60)}, [&](TMainForm* F) {
        F->TaskList[0]->Checked = true;
        F->chkAutoShutdown->SetChecked(true);
        TIniFile(GetSettingsFilePath()).WriteString("Settings", "DefaultDVDRom", "");
        ASSERT_EQ(::chmod(GetSettingsFilePath().c_str(), 0444), 0);
        // A box (a form without a name), had one been shown, is answered and kept.
        H.AnswerMessageBox("", "OK");
        H.WhenForm("ShutDownForm", [&](TCustomForm* Form) {
            H.ClickCentre(dynamic_cast<TControl*>(Form->FindComponent("btnOk")));
        });
        testing::internal::CaptureStderr();
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        H.Advance(600);
        H.Pump();
        const std::string Told = testing::internal::GetCapturedStderr();
        const std::string Text = "Unable to write to " + GetSettingsFilePath() + " (Permission denied)";
        EXPECT_EQ(H.ShutdownRequests, 1);
        for (const auto& Box : H.Messages)
            ADD_FAILURE() << "a box: " << Box.Text;
        EXPECT_NE(Told.find("vantlor: " + Text + "\n"), std::string::npos) << Told;
        EXPECT_EQ(F->StatusPanel->Caption(), Text);
        F->chkAutoShutdown->SetChecked(false);
        ::chmod(GetSettingsFilePath().c_str(), 0644);
    });
}

// Names the folder the program of the case below writes in.
constexpr const char* kKilledOutVariable = "VANTLOR_KILLED_OUT";

// The program of the case below, started afresh by it: a by-chapter task written into the folder it is
// handed kills its process as it begins the third chapter.
TEST_F(RunBatchTest, DISABLED_KillsItselfAtTheThirdChapter) {
    const char* Folder = std::getenv(kKilledOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    OutFolder = Folder;
    FakeTitle Chaptered = Title(60);
    Chaptered.Chapters = {20.0, 20.0, 20.0};
    RunMain({Chaptered}, [&](TMainForm* F) {
        ByChapter(F, 3);
        Engine.AtPiece = [](int Piece) {
            if (Piece == 3) ::raise(SIGKILL);
        };
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
    });
    ADD_FAILURE() << "the run ended before its third chapter";
}

// A process killed while it writes a by-chapter task's third chapter has the two chapters it finished
// under their names already; only the third's temporary file is left (for the next task there to
// remove). The process is the test program started afresh, whose threads are all its own.
TEST_F(RunBatchTest, AKilledTaskKeepsTheChaptersItFinished) {
    const pid_t Child = StartTestAgain("RunBatchTest.DISABLED_KillsItselfAtTheThirdChapter",
                                       {std::string(kKilledOutVariable) + "=" + Out.Path()});
    ASSERT_GE(Child, 0) << std::strerror(errno);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL)
        << "the child was not killed while writing";
    Strings Finished, Hidden;
    for (const auto& E : std::filesystem::directory_iterator(Out.Path())) {
        const std::string Name = E.path().filename().string();
        (Name.front() == '.' ? Hidden : Finished).push_back(Name);
        if (Name.front() != '.') EXPECT_GT(E.file_size(), 0u) << Name;
    }
    std::sort(Finished.begin(), Finished.end());
    EXPECT_EQ(Finished, (Strings{"SAMPLE_DVD_T01_C01.mp3", "SAMPLE_DVD_T01_C02.mp3"}));
    ASSERT_EQ(Hidden.size(), 1u) << "the third chapter's temporary file";
    EXPECT_NE(Hidden[0].find("SAMPLE_DVD_T01_C03"), std::string::npos) << Hidden[0];
}

TEST_F(RunBatchTest, StopYesInterruptsTheBatchAndNoGoesOn) {
    RunMain({Title(60), Title(50)}, [&](TMainForm* F) {
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = true;
        Engine.DuringConvert = [&] {
            // The converting state while the engine runs.
            EXPECT_TRUE(F->IsConverting());
            EXPECT_FALSE(F->btnStartConvert->Visible());
            EXPECT_TRUE(F->btnPauseConvert->Visible());
            EXPECT_TRUE(F->btnStopConvert->Enabled());
            EXPECT_FALSE(F->edtOutputFolder->Enabled());
            EXPECT_FALSE(F->btnOpenDVD->Enabled());
            EXPECT_EQ(F->lvTitles->PopupMenu, nullptr);
            EXPECT_FALSE(F->lvTitles->OnKeyPress);
            // Below 100 % the progress waits for its timer.
            EXPECT_TRUE(F->ShowProgressTimer->Enabled());
            F->ShowProgressTimerTimer(F->ShowProgressTimer);
            EXPECT_NE(F->StatusPanel->Caption().find("Percent:25.00%"), std::string::npos);
            EXPECT_EQ(F->TaskList[0]->Progress, 25.0);
            H.SavePng(F, "run-converting.png");
            H.AnswerMessageBox("Vantlor", "No");
            H.ClickCentre(F->btnStopConvert);
            H.Advance(1000); // two clicks, not a double click
            H.AnswerMessageBox("Vantlor", "Yes");
            H.ClickCentre(F->btnStopConvert);
        };
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Engine.Trace, (Strings{"SetConvertOptions", "SetCallbacks", "SetSplitMode 0 0",
                                         "SetClips 1", "OpenDVDFolder D:\\", "SetTitle 0", "SetAngle 0",
                                         "SetAudioStream 0", "SetSubtitleStream 0",
                                         "SetLuminanceGain " + std::to_string(F->TaskList[0]->LuminanceGain),
                                         "SetLuminanceOffset 0", "SetSubtitleOffset 0", "SetOutputKind 3",
                                         "Convert", "Pause", "Resume", "Pause", "Abort"}));
        EXPECT_EQ(F->TaskList[0]->Status, tsInterrupted);
        EXPECT_EQ(F->TaskList[1]->Status, tsReady);
        EXPECT_FALSE(F->ShowResultTimer->Enabled()) << "an interrupted batch opens no folder";
        EXPECT_FALSE(F->IsConverting());
        EXPECT_TRUE(F->btnStartConvert->Visible());
        EXPECT_EQ(F->lvTitles->PopupMenu, F->TitlesPopupMenu);
        EXPECT_TRUE(F->lvTitles->OnKeyPress);
    });
    ASSERT_EQ(H.Messages.size(), 2u);
    EXPECT_EQ(H.Messages[0].Text, "Are you sure you want to stop converting?");
}

TEST_F(RunBatchTest, PauseTogglesAndAPausedRunStaysPausedAfterStopNo) {
    RunMain({Title(60)}, [&](TMainForm* F) {
        F->TaskList[0]->Checked = true;
        Engine.DuringConvert = [&] {
            // Pause takes Start's place while Start's own click is still running; the handler is
            // called as the button calls it.
            F->btnPauseConvertClick(F->btnPauseConvert);
            EXPECT_EQ(F->btnPauseConvert->Caption(), "&Resume");
            EXPECT_EQ(F->TaskList[0]->Status, tsProcessing);
            H.AnswerMessageBox("Vantlor", "No");
            F->btnStopConvertClick(F->btnStopConvert);
            ASSERT_EQ(H.Messages.size(), 1u);
            EXPECT_EQ(Engine.Trace.back(), "Pause") << "Stop -> No leaves the user's pause";
            F->btnPauseConvertClick(F->btnPauseConvert);
            EXPECT_EQ(F->btnPauseConvert->Caption(), "&Pause");
            F->btnPauseConvertClick(F->btnPauseConvert); // paused again when the run ends
        };
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        const Strings Tail(Engine.Trace.end() - 5, Engine.Trace.end());
        EXPECT_EQ(Tail, (Strings{"Convert", "Pause", "Pause", "Resume", "Pause"}));
        // The next batch starts with Pause, not Resume.
        EXPECT_EQ(F->btnPauseConvert->Caption(), "&Pause");
        EXPECT_EQ(F->btnPauseConvert->Tag, 0);
    });
}

} // namespace

namespace {

// Closing the window during a batch asks the Stop question: No goes on, Yes aborts and the window
// closes once Convert has returned.
TEST_F(RunBatchTest, ClosingDuringABatchAsksAndClosesAfterConvert) {
    bool OpenDuringConvert = false;
    RunMain({Title(60), Title(50)}, [&](TMainForm* F) {
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = true;
        Engine.DuringConvert = [&] {
            if (F->TaskList[0]->Status != tsProcessing) return;
            H.AnswerMessageBox("Vantlor", "No");
            F->Close();
            EXPECT_FALSE(Application->Terminated());
            H.AnswerMessageBox("Vantlor", "Yes");
            F->Close();
            OpenDuringConvert = !Application->Terminated() && H.FindForm("MainForm") == F;
        };
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(F->TaskList[0]->Status, tsInterrupted);
        EXPECT_EQ(Count("Convert"), 1);
        EXPECT_TRUE(Application->Terminated()) << "the main window closed after the batch";
    });
    EXPECT_TRUE(OpenDuringConvert);
    ASSERT_EQ(H.Messages.size(), 2u);
    EXPECT_EQ(H.Messages[1].Text, "Are you sure you want to stop converting?");
}

} // namespace

namespace {

// The batch's end with Auto Shutdown: the countdown instead of the output folder, its seconds counted
// on the clock, and the shutdown asked for once it has run out, whether the batch converted or had
// nothing checked.
class AutoShutdownTest : public RunBatchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AutoShutdownTest, EndsTheBatchWithTheCountdownAndTheShutdown) {
    const bool Checked = GetParam();
    RunMain({Title(60)}, [&](TMainForm* F) {
        F->TaskList[0]->Checked = Checked;
        F->chkAutoShutdown->SetChecked(true);
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Count("Convert"), Checked ? 1 : 0);
        EXPECT_TRUE(F->ShowResultTimer->Enabled());
        Strings Countdown;
        H.WhenForm("ShutDownForm", [&](TCustomForm* Form) {
            auto* Info = dynamic_cast<TControl*>(Form->FindComponent("lblInfo"));
            ASSERT_NE(Info, nullptr);
            Countdown.push_back(Info->Caption());
            H.Advance(1000);
            H.Pump();
            Countdown.push_back(Info->Caption());
            EXPECT_EQ(H.ShutdownRequests, 0);
        });
        H.Advance(600);
        H.Pump();
        EXPECT_EQ(Countdown,
                  (Strings{"System will shutdown in 15 seconds", "System will shutdown in 14 seconds"}));
        EXPECT_EQ(H.ShutdownRequests, 1);
        EXPECT_EQ(H.FindForm("ShutDownForm"), nullptr) << "the countdown is freed";
        F->chkAutoShutdown->SetChecked(false);
    });
}

INSTANTIATE_TEST_SUITE_P(ConvertedOrNothingChecked, AutoShutdownTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& I) {
                             return std::string(I.param ? "Converted" : "NothingChecked");
                         });

} // namespace

namespace {

// The session ends while a batch runs (the window system's end-of-session messages, here because the
// display went away): the batch stops as Stop's Yes stops it, nobody is asked, the application ends.
TEST_F(RunBatchTest, TheSessionsEndStopsABatchAsStopDoes) {
    RunMain({Title(60), Title(50)}, [&](TMainForm* F) {
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = true;
        Engine.DuringConvert = [&] {
            if (F->TaskList[0]->Status != tsProcessing) return;
            win::backend::Event Lost;
            Lost.Type = win::backend::EventType::DisplayLost;
            H.Display().Push(Lost);
            Application->ProcessMessages();
        };
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
        EXPECT_EQ(Count("Convert"), 1);
        EXPECT_EQ(Count("Abort"), 1);
        EXPECT_EQ(F->TaskList[0]->Status, tsInterrupted);
        EXPECT_EQ(F->TaskList[1]->Status, tsReady);
        EXPECT_FALSE(F->ShowResultTimer->Enabled()) << "as after Stop, no folder is opened";
        EXPECT_TRUE(Application->Terminated());
    });
    EXPECT_TRUE(H.Messages.empty()) << "nobody is asked";
}

} // namespace
