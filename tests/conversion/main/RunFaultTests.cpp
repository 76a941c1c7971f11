// Faults during a run, through the real forms with the real engine: the sample DVD's second title
// (90 s) converted to WAV at a given path. Once the file is being written the case's fault strikes:
// its folder is removed, Stop is confirmed, the disk fills (the process's file-size limit makes the
// next write fail as a full disk does), or the process is killed. Then the task's status, and the
// cause the window shows in the status bar and the row's hint, are the fault's; and under the final
// name lies nothing, the file that stood there before byte for byte, or, where nothing stood, the part
// that was written.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/Hints.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

constexpr int StatusColumn = 2; // among the sub-items; the status cell is the column after it
constexpr int HintInset = 10;
constexpr unsigned WatchInterval = 10; // ms between looks at the file being written
// Room the file gets past what it held when the disk "fills".
constexpr rlim_t FullDiskRoom = 64 * 1024;

// Bytes of a file that stood under the final name before the run: not a WAV file at all, so that any
// change shows.
std::string EarlierBytes() {
    std::string Bytes;
    for (int I = 0; I < 5000; ++I)
        Bytes += static_cast<char>(I * 7 % 251);
    return Bytes;
}

std::string ReadFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The temporary file the run writes in Folder, once it holds bytes ("" before).
std::string FileBeingWritten(const std::string& Folder) {
    std::error_code Ignored;
    for (const auto& E : fs::directory_iterator(Folder, Ignored)) {
        const std::string Name = E.path().filename().string();
        if (Name.front() == '.' && E.path().extension() == ".wav" && E.is_regular_file(Ignored) &&
            E.file_size(Ignored) > 0)
            return E.path().string();
    }
    return "";
}

// Everything in Folder, names only.
std::vector<std::string> Entries(const std::string& Folder) {
    std::vector<std::string> Names;
    std::error_code Ignored;
    for (const auto& E : fs::directory_iterator(Folder, Ignored))
        Names.push_back(E.path().filename().string());
    return Names;
}

// The file-size limit of the process while the disk is "full"; the limit it had comes back with it.
class TFullDisk {
public:
    TFullDisk() { ::getrlimit(RLIMIT_FSIZE, &FSaved); }
    ~TFullDisk() { ::setrlimit(RLIMIT_FSIZE, &FSaved); }
    void Fill(const std::string& Path) {
        const rlimit Limit{static_cast<rlim_t>(fs::file_size(Path)) + FullDiskRoom, FSaved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &Limit);
    }

private:
    rlimit FSaved{};
};

// The sample DVD opened with WAV as the output format, the second title checked alone and written at
// Final.
DVDConvertTask& OpenForWav(AppHarness& H, TMainForm* F, const std::string& Final) {
    OpenSampleDvd(H, F, [&H](TOutputSettingsForm* D) { PressFormat(H, D, ofcWAV); });
    EXPECT_EQ(F->TaskList.size(), 2u);
    for (DVDConvertTask* T : F->TaskList)
        T->Checked = T->TitleIndex == 1;
    DVDConvertTask& Task = *F->TaskList[1];
    EXPECT_EQ(Task.OutputFileExt, "wav");
    Task.OutputPath = Final;
    return Task;
}

// Start, with Strike run by a timer in the engine's pump once the output holds bytes.
void ConvertStriking(AppHarness& H, TMainForm* F, const std::string& Folder,
                     const std::function<void(const std::string& Writing)>& Strike) {
    std::unique_ptr<TTimer> Watch;
    if (Strike) {
        Watch = std::make_unique<TTimer>(nullptr);
        Watch->SetInterval(WatchInterval);
        TTimer* Self = Watch.get();
        Watch->SetOnTimer([Self, Folder, Strike](TObject*) {
            const std::string Writing = FileBeingWritten(Folder);
            if (Writing.empty()) return;
            Self->SetEnabled(false);
            Strike(Writing);
        });
    }
    H.FollowRealTime([&] {
        H.Advance(1000); // not a double click on Start
        H.ClickCentre(F->btnStartConvert);
        H.Pump();
    });
}

// The hint that shows once the pointer rests on the status cell of Task's row ("" when none shows);
// the screen with it goes into the picture of that name, when one is given.
std::string HintOnStatus(AppHarness& H, TMainForm* F, const DVDConvertTask* Task,
                         const std::string& Picture = "") {
    TListItem* Row = TitleRow(F, Task);
    if (!Row) return "<no row>";
    int X = 0;
    for (int I = 0; I <= StatusColumn; ++I)
        X += F->lvTitles->Columns()->Items(I)->Width();
    const TRect R = Row->DisplayRect(drBounds);
    const TPoint P = F->lvTitles->ClientToScreen(TPoint{X + HintInset, (R.Top + R.Bottom) / 2});
    H.Display().MouseMove(P.X, P.Y);
    H.Pump();
    H.Advance(Application->HintPause + HintInset);
    H.Pump();
    std::string Shown;
    for (int I = 0; I < Application->ComponentCount(); ++I)
        if (auto* Hint = dynamic_cast<THintWindow*>(Application->Components(I));
            Hint && Hint->HandleAllocated() && win::IsWindowVisible(Hint->Handle()))
            Shown = Hint->Caption();
    if (!Picture.empty()) {
        fs::create_directories(BinaryDir() + "/pngs");
        EXPECT_TRUE(H.Display().SaveScreenPng(BinaryDir() + "/pngs/" + Picture));
    }
    // The pointer leaves the list, and the hint goes.
    H.Display().MouseMove(0, 0);
    H.Pump();
    return Shown;
}

enum class TFinal { Nothing, Earlier, Partial };

struct TFaultCase {
    const char* Name;
    bool Earlier; // a file stands under the final name before the run
    enum TStrike { RemoveFolder, Stop, FillDisk } Strike;
    const char* Status;
    const char* Cause; // part of the cause the window shows ("": none)
    TFinal Final;
};

TEST(RunFaults, TheFileUnderTheFinalNameAndTheWindowTellWhatHappened) {
    const TFaultCase Cases[] = {
        {"folder removed", false, TFaultCase::RemoveFolder, "An error occurs when encoding",
         "No such file or directory", TFinal::Nothing},
        {"stopped over an earlier file", true, TFaultCase::Stop, "Interrupted by user", "", TFinal::Earlier},
        {"full disk over an earlier file", true, TFaultCase::FillDisk, "An error occurs when encoding",
         "File too large", TFinal::Earlier},
        {"full disk where nothing stood", false, TFaultCase::FillDisk, "An error occurs when encoding",
         "File too large", TFinal::Partial},
    };
    AppHarness H;
    TempFolder Out;
    const std::string Earlier = EarlierBytes();
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, "");
        for (const TFaultCase& C : Cases) {
            SCOPED_TRACE(C.Name);
            const std::string Folder = Out / C.Name;
            const std::string Final = Folder + "/title.wav";
            fs::create_directories(Folder);
            if (C.Earlier) std::ofstream(Final, std::ios::binary) << Earlier;
            Task.OutputPath = Final;
            F->edtOutputFolder->SetText(Out.Path());
            std::uintmax_t Limit = 0;
            {
                TFullDisk Disk;
                ConvertStriking(H, F, Folder, [&](const std::string& Writing) {
                    switch (C.Strike) {
                    case TFaultCase::RemoveFolder:
                        fs::remove_all(Folder);
                        break;
                    case TFaultCase::Stop:
                        H.AnswerMessageBox("Vantlor", "Yes");
                        F->btnStopConvertClick(F->btnStopConvert);
                        break;
                    case TFaultCase::FillDisk:
                        Disk.Fill(Writing);
                        Limit = fs::file_size(Writing) + FullDiskRoom;
                        break;
                    }
                });
            }
            EXPECT_EQ(TaskStatusText(Task.Status), std::string(C.Status));
            TListItem* Row = TitleRow(F, &Task);
            ASSERT_NE(Row, nullptr);
            EXPECT_EQ(Row->SubItems()->Get(StatusColumn), C.Status);
            if (*C.Cause) {
                EXPECT_NE(Task.StatusCause.find(C.Cause), std::string::npos) << Task.StatusCause;
                EXPECT_EQ(F->StatusPanel->Caption(), std::string(C.Status) + ": " + Task.StatusCause);
            } else {
                EXPECT_EQ(Task.StatusCause, "");
            }
            const bool Pictured = C.Strike == TFaultCase::FillDisk && C.Earlier;
            EXPECT_EQ(HintOnStatus(H, F, &Task, Pictured ? "run-fault-full-disk-hint.png" : ""),
                      Task.StatusCause);
            switch (C.Final) {
            case TFinal::Nothing:
                EXPECT_FALSE(fs::exists(Final));
                break;
            case TFinal::Earlier:
                EXPECT_TRUE(ReadFile(Final) == Earlier) << "the earlier file was changed";
                break;
            case TFinal::Partial:
                ASSERT_TRUE(fs::exists(Final));
                EXPECT_GT(fs::file_size(Final), 0u);
                EXPECT_LE(fs::file_size(Final), Limit);
                break;
            }
            // Nothing is left but the file under its final name.
            for (const std::string& Name : Entries(Folder))
                EXPECT_EQ(Name, "title.wav");
            H.Advance(600); // the end of the batch
            H.Pump();
        }
    });
}

// A task that fails at its open after a completed one shows its own progress, not the last figure of
// the task before, and the system's reason for the failure.
TEST(RunFaults, ATaskFailingAtItsOpenStartsAtZeroAndTellsWhy) {
    AppHarness H;
    TempFolder Out;
    std::ofstream(Out / "plain") << "a file where a folder should be";
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Failing = OpenForWav(H, F, Out / "plain/title.wav");
        DVDConvertTask& First = *F->TaskList[0];
        First.Checked = true;
        First.Clips.push_back(std::make_unique<SplitClip>(SplitClip{0.0, 2.0}));
        First.OutputPath = Out / "first.wav";
        ConvertStriking(H, F, Out.Path(), {});
        EXPECT_EQ(TaskStatusText(First.Status), std::string("Completed"));
        EXPECT_EQ(First.Progress, 100.0);
        EXPECT_EQ(TaskStatusText(Failing.Status), std::string("Encoder initialization failure"));
        EXPECT_EQ(Failing.Progress, 0.0);
        EXPECT_EQ(Failing.StatusCause, "Not a directory");
        EXPECT_EQ(F->StatusPanel->Caption(), "Encoder initialization failure: Not a directory");
        H.Advance(600);
        H.Pump();
    });
}

// A process killed while it writes leaves the file that stood under the final name as it was.
TEST(RunFaults, AKilledRunLeavesTheEarlierFileWhole) {
    TempFolder Out;
    const std::string Final = Out / "title.wav";
    const std::string Earlier = EarlierBytes();
    std::ofstream(Final, std::ios::binary) << Earlier;
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        {
            // The killed child cleans up nothing: its runtime folder goes with this test's folder.
            ::setenv("TMPDIR", Out.Path().c_str(), 1);
            AppHarness H;
            H.Run([&] {
                auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
                if (!F) return;
                OpenForWav(H, F, Final);
                ConvertStriking(H, F, Out.Path(), [](const std::string&) { ::raise(SIGKILL); });
            });
        }
        ::_exit(3); // the run ended before its file was written
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL)
        << "the child was not killed while writing";
    EXPECT_TRUE(ReadFile(Final) == Earlier) << "the earlier file was changed";
}

} // namespace
