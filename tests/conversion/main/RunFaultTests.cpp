// Faults during a run, through the real forms with the real engine: the sample DVD's second title
// (90 s) converted to WAV at a given path. Once the file is being written the case's fault strikes
// (its folder is removed, Stop is confirmed, or the process is killed), or the fault is there before
// the run (a file-size limit a little above the file's first megabyte, which makes a write past it
// fail as a full disk does, wherever the run has got to). Then the task's status, and the cause the
// window shows in the status bar and the row's hint, are the fault's; and under the final name lies
// nothing, the file that stood there before byte for byte, or, where a stopped run wrote over nothing,
// the part it wrote, which the window names as partial. A finished file that cannot replace the one under its
// name (in a shared folder whose earlier file belongs to another user) keeps a free name beside it, which the
// window names; and a killed run's temporary file goes when the next task begins writing in its folder.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "engine/dvd/DvdSource.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/conversion/main/RunFaultSupport.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/conversion/main/StatusHint.h"
#include "tests/conversion/main/TitleClicks.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ServedFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/WaitFor.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// What the disk takes of a file before it is "full": far less than the title's WAV file.
constexpr rlim_t FullDiskLimit = 1024 * 1024;

// The file-size limit of the process while the disk is "full"; the limit it had comes back with it.
class TFullDisk {
public:
    explicit TFullDisk(bool Full) {
        ::getrlimit(RLIMIT_FSIZE, &FSaved);
        if (!Full) return;
        const rlimit Limit{FullDiskLimit, FSaved.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &Limit);
    }
    ~TFullDisk() { ::setrlimit(RLIMIT_FSIZE, &FSaved); }

private:
    rlimit FSaved{};
};

// The picture of a window of this test, in the build's picture folder.
std::string PicturePath(const std::string& Name) {
    fs::create_directories(BinaryDir() + "/pngs");
    return BinaryDir() + "/pngs/" + Name;
}

enum class TFinal { Nothing, Earlier, Partial };

struct TFaultCase {
    const char* Name;
    bool Earlier; // a file stands under the final name before the run
    enum TStrike { RemoveFolder, Stop, FullDisk } Strike;
    const char* Status;
    const char* Cause; // part of the cause the window shows ("": none)
    TFinal Final;
};

TEST(RunFaults, TheFileUnderTheFinalNameAndTheWindowTellWhatHappened) {
    const TFaultCase Cases[] = {
        {"folder removed", false, TFaultCase::RemoveFolder, "An error occurs when encoding",
         "No such file or directory. Nothing was written", TFinal::Nothing},
        {"stopped over an earlier file", true, TFaultCase::Stop, "Interrupted by user", "", TFinal::Earlier},
        {"stopped where nothing stood", false, TFaultCase::Stop, "Interrupted by user",
         "Written: title.wav (partial)", TFinal::Partial},
        {"full disk over an earlier file", true, TFaultCase::FullDisk, "An error occurs when encoding",
         "File too large. Nothing was written", TFinal::Earlier},
        {"full disk where nothing stood", false, TFaultCase::FullDisk, "An error occurs when encoding",
         "File too large. Nothing was written", TFinal::Nothing},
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
            {
                TFullDisk Disk(C.Strike == TFaultCase::FullDisk);
                std::function<void(const std::string&)> Strike;
                if (C.Strike == TFaultCase::RemoveFolder)
                    Strike = [&](const std::string&) { fs::remove_all(Folder); };
                if (C.Strike == TFaultCase::Stop)
                    Strike = [&](const std::string&) {
                        H.AnswerMessageBox("Vantlor", "Yes");
                        F->btnStopConvertClick(F->btnStopConvert);
                    };
                ConvertStriking(H, F, Folder, Strike);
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
            const bool Pictured = C.Strike == TFaultCase::FullDisk && C.Earlier;
            // The hint says the whole status, which its column cuts at this size, then why.
            EXPECT_EQ(HintOnStatus(H, F, TitleRow(F, &Task),
                                   Pictured ? PicturePath("run-fault-full-disk-hint.png") : ""),
                      *C.Cause ? F->StatusPanel->Caption() : std::string(C.Status));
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
                break;
            }
            // Nothing is left but the file under its final name.
            for (const std::string& Name : EntriesOf(Folder))
                EXPECT_EQ(Name, "title.wav");
            H.Advance(600); // the end of the batch
            H.Pump();
        }
    });
}

// Names the folder the program of a case below writes in.
constexpr const char* kOutVariable = "VANTLOR_FAULT_OUT";

// The program of the case below, started afresh by it as an ordinary user: it converts to title.wav in
// the shared folder it is handed, where that name is another user's.
TEST(RunFaults, DISABLED_ConvertsOverAnotherUsersFile) {
    const char* Folder = std::getenv(kOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Shared = Folder;
    const std::string Beside = Shared + "/title (2).wav";
    BecomeOrdinaryUser();
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, Shared + "/title.wav");
        std::string SaidBefore;
        ConvertStriking(H, F, Shared, [&](const std::string&) { SaidBefore = Task.StatusCause; });
        EXPECT_EQ(SaidBefore, "title.wav cannot be replaced (Operation not permitted): the file will be "
                              "written beside it");
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Completed"));
        const std::string Told =
            "title.wav could not be replaced (Operation not permitted): written as " + Beside;
        EXPECT_EQ(Task.StatusCause, Told);
        EXPECT_EQ(F->StatusPanel->Caption(), "Completed: " + Told);
        EXPECT_EQ(HintOnStatus(H, F, TitleRow(F, &Task), Shared + "/hint.png"), "Completed: " + Told);
        H.Advance(600);
        H.Pump();
    });
}

// In a shared folder (the sticky bit set) whose "title.wav" belongs to another user, the finished file
// cannot replace it: the task says so before it encodes, completes, and keeps the file under the first
// free name beside it, which the row's hint and the status bar name. Permission bits and the sticky bit
// do not stop the superuser, so the run is an ordinary user's, in a process of its own (the test program
// started afresh, whose threads are all its own).
TEST(RunFaults, AFinishedFileThatCannotReplaceTheEarlierOneKeepsAFreeNameBesideIt) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "this case needs a file of another user, which only the superuser can make; the "
                        "tests run as user "
                     << ::geteuid();
    TempFolder Out;
    const std::string Shared = Out / "shared";
    const std::string Final = Shared + "/title.wav";
    const std::string Beside = Shared + "/title (2).wav";
    const std::string Earlier = EarlierBytes();
    fs::create_directories(Shared);
    ASSERT_EQ(::chmod(Out.Path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(Shared.c_str(), 01777), 0);
    std::ofstream(Final, std::ios::binary) << Earlier;
    // Writable by all: written in place it would have been overwritten; only its name is protected.
    ASSERT_EQ(::chmod(Final.c_str(), 0666), 0);
    ASSERT_EQ(::chown(Final.c_str(), kOtherUser, kOtherUser), 0);
    ExpectTestAgain("RunFaults.DISABLED_ConvertsOverAnotherUsersFile",
                    {std::string(kOutVariable) + "=" + Shared});
    EXPECT_TRUE(ReadFile(Final) == Earlier) << "the earlier file was changed";
    ASSERT_TRUE(fs::exists(Beside));
    EXPECT_GT(fs::file_size(Beside), 1024u * 1024u) << "the whole title";
    EXPECT_EQ(HiddenEntries(Shared), std::vector<std::string>{}) << "no temporary file is left";
    if (fs::exists(Shared + "/hint.png"))
        fs::rename(Shared + "/hint.png", PicturePath("run-kept-beside-hint.png"));
}

// A task that fails at its open after a completed one shows its own progress, not the last figure of
// the task before, and the system's reason for the failure; its row says that it wrote nothing, and the
// status bar, the batch's last word, names the file the batch wrote before it.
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
        EXPECT_EQ(Failing.StatusCause, "Not a directory. Nothing was written");
        EXPECT_EQ(F->StatusPanel->Caption(),
                  "Encoder initialization failure: Not a directory. Written in this batch: first.wav");
        H.Advance(600);
        H.Pump();
    });
}

// The program of the case below, started afresh by it with its mounts made: a task whose source lies
// on the file system whose daemon is gone, below the folder it is handed.
TEST(RunFaults, DISABLED_ConvertsFromAGoneSource) {
    const char* Folder = std::getenv(kOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Out = Folder;
    const std::string Gone = Out + "/gone";
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, Out + "/title.wav");
        Task.SourcePath = Gone + "/dvd";
        ConvertStriking(H, F, Out, {});
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Decoder initialization failure"));
        EXPECT_EQ(Task.StatusCause,
                  Gone + "/dvd is gone: Transport endpoint is not connected. Nothing was written");
        EXPECT_EQ(F->StatusPanel->Caption(), "Decoder initialization failure: " + Task.StatusCause);
        EXPECT_EQ(HintOnStatus(H, F, TitleRow(F, &Task)), F->StatusPanel->Caption());
        H.Advance(600);
        H.Pump();
    });
}

// A task whose source is gone when its run begins (a file system whose daemon died): the row and the
// status bar tell the lookup's cause, not a decoder's failure alone. In a process of its own (the test
// program started afresh, whose threads are all its own), whose mounts no other process sees; skipped
// where this machine gives it none.
TEST(RunFaults, ATaskWhoseSourceIsGoneTellsTheCause) {
    TempFolder Out;
    const std::string Gone = Out / "gone";
    fs::create_directories(Gone);
    const auto MountGone = [&] {
        const std::string Why = MakeMountsPrivate();
        return Why.empty() ? MountGoneFileSystem(Gone) : Why;
    };
    if (const std::string Why = WhyNotInChild(MountGone); !Why.empty()) GTEST_SKIP() << Why;
    ExpectTestAgain("RunFaults.DISABLED_ConvertsFromAGoneSource",
                    {std::string(kOutVariable) + "=" + Out.Path()}, {}, MountGone);
}

// The files on the disk Device that this process holds open, named.
std::vector<std::string> FilesOpenUnder(dev_t Device) {
    std::vector<std::string> Open;
    std::error_code Error;
    for (const auto& Entry : fs::directory_iterator("/proc/self/fd", Error))
        if (struct stat File{}; ::stat(Entry.path().c_str(), &File) == 0 && File.st_dev == Device)
            Open.push_back(fs::read_symlink(Entry.path(), Error).string());
    return Open;
}

// The private folders this process still has for its discs.
std::vector<std::string> DiscViewFolders() {
    std::vector<std::string> Folders;
    const std::string Own = "vantlor-dvd-" + std::to_string(::getpid()) + "-";
    std::error_code Error;
    for (const auto& Entry : fs::directory_iterator(fs::temp_directory_path(), Error))
        if (Entry.path().filename().string().rfind(Own, 0) == 0) Folders.push_back(Entry.path());
    return Folders;
}

// The program of the case below, started afresh by it with its disk mounted in the folder "mount" of
// the folder it is handed: the disc's mount goes at the run's first read of the title.
TEST(RunFaults, DISABLED_ConvertsFromADiscWhoseMountGoes) {
    const char* Folder = std::getenv(kOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Out = Folder;
    const std::string Mount = Out + "/mount";
    fs::copy(CellsDvd(), Mount, fs::copy_options::recursive);
    struct stat Disk {};
    ASSERT_EQ(::stat(Mount.c_str(), &Disk), 0);
    AppHarness H;
    H.WriteDrives({{'D', Mount}}, {{'D', kCellsLabel}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, Out + "/title.wav");
        // The preview's first picture is drawn off the window's thread: it is awaited.
        ASSERT_TRUE(RunUntil([&] { return F->PreviewFrameBuffer != nullptr; }, [&] { H.Advance(20); }))
            << "the preview shows the disc";
        ASSERT_FALSE(FilesOpenUnder(Disk.st_dev).empty());
        ASSERT_FALSE(DiscViewFolders().empty());
        // The mount goes at the run's first read of the title, which fails, as every read after it.
        std::atomic<bool> Gone{false};
        dvd::WatchDiscReads([&](std::int64_t, int) {
            if (!Gone.exchange(true)) EXPECT_EQ(::umount2(Mount.c_str(), MNT_DETACH), 0);
            return 0;
        });
        ConvertStriking(H, F, Out, {});
        dvd::WatchDiscReads({});
        EXPECT_TRUE(Gone.load());
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("An error occurs when decoding"));
        // The disc's file is named: its mount went, it did not stop answering.
        EXPECT_NE(Task.StatusCause.find(Mount + "/VIDEO_TS/VTS_02_1.VOB is gone: No such file or directory"),
                  std::string::npos)
            << Task.StatusCause;
        // The batch has ended, and the window stays open.
        H.Advance(600);
        H.Pump();
        EXPECT_EQ(FilesOpenUnder(Disk.st_dev), std::vector<std::string>{});
        EXPECT_EQ(DiscViewFolders(), std::vector<std::string>{});
    });
}

// The disc's mount goes while a run reads it (a stick pulled, a share gone): the run fails with the
// cause, and the window, which showed the disc's preview before, then holds nothing open on that mount
// (its information files, its VOBs, the private folder it showed the disc through), so that the mount
// can be let go while the window stays open. The DVD lies at the root of a disk of its own, in a
// process whose mounts no other process sees (the test program started afresh, whose threads are all
// its own); skipped where this machine gives it none.
TEST(RunFaults, AFailedRunOnADiscWhoseMountWentHoldsNothingOpenOnIt) {
    constexpr std::size_t DiskBytes = 16 << 20; // the cells DVD whole
    TempFolder Out;
    const std::string Mount = Out / "mount";
    fs::create_directories(Mount);
    // Its source named by a folder, as a file system served by a daemon names the folder it serves: the
    // disc library takes the DVD for a device, and the engine shows it the disc through a private folder.
    const auto MountDisk = [&] { return MountSmallDisk(Mount, DiskBytes, Out.Path().c_str()); };
    if (const std::string Why = WhyNotInChild(MountDisk); !Why.empty()) GTEST_SKIP() << Why;
    ExpectTestAgain("RunFaults.DISABLED_ConvertsFromADiscWhoseMountGoes",
                    {std::string(kOutVariable) + "=" + Out.Path()}, {}, MountDisk);
}

// The program of the case below, started afresh by it in a mount namespace of its own: the window shows
// the disc a daemon serves in the folder "mount" of the folder it is handed, and the daemon is killed at
// one moment after another.
TEST(RunFaults, DISABLED_LetsGoOfADiscWhoseDaemonIsKilled) {
    const char* Folder = std::getenv(kOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    enum class TStrike { BeforeStart, FirstRead, MidRun, Preview, AtRest };
    struct TCase {
        const char* Name;
        TStrike Strike;
        int Reads; // VOB reads off the window's thread after the strike is armed, before the daemon dies
    };
    const TCase Cases[] = {
        {"before Start", TStrike::BeforeStart, 0},
        {"at the run's first read", TStrike::FirstRead, 0},
        {"in the middle of the run", TStrike::MidRun, 3},
        {"at the preview's next picture", TStrike::Preview, 0},
        {"while the preview rests", TStrike::AtRest, 0},
    };
    const std::string Out = Folder;
    const std::string Mount = Out + "/mount";
    const auto Serve = [&] { return std::make_unique<TServedFolder>(CellsDvd(), Mount); };
    std::unique_ptr<TServedFolder> Served = Serve();
    ASSERT_EQ(Served->Why(), "");
    AppHarness H;
    H.WriteDrives({{'D', Mount}}, {{'D', kCellsLabel}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        const pid_t Window = static_cast<pid_t>(::gettid());
        for (const TCase& C : Cases) {
            SCOPED_TRACE(C.Name);
            DVDConvertTask& Task = OpenForWav(H, F, Out + "/title.wav");
            // A picture read slowly comes through the preview's pump.
            ASSERT_TRUE(RunUntil([&] { return F->PreviewFrameBuffer != nullptr; }, [&] { H.Advance(20); }))
                << "the preview shows the disc";
            ASSERT_FALSE(FilesOpenIn(Mount).empty());
            ASSERT_FALSE(DiscViewFolders().empty());
            // The daemon dies at the VOB read that comes after the given number of reads made off the
            // window's thread (by a run's or the preview's reading thread).
            std::atomic<int> Left{C.Reads};
            std::atomic<bool> Armed{false};
            TServedFolder* Daemon = Served.get();
            Served->AnswerReads([&, Daemon](const TServedFolder::TRead& R) {
                if (!Armed || R.Thread == Window || R.Path.find(".VOB") == std::string::npos || Left-- > 0)
                    return 0;
                Daemon->Kill();
                return EIO;
            });
            if (C.Strike == TStrike::BeforeStart) Served->Kill();
            Armed = true;
            if (C.Strike == TStrike::AtRest) {
                // Nothing is asked of the disc any more, and nothing is done: the window finds it gone
                // on its own, lets it go and says so.
                ASSERT_TRUE(
                    RunUntil([&] { return !TheDVDEngine()->PreviewPending(); }, [&] { H.Advance(20); }));
                F->SetStatusText("");
                Served->Kill();
                EXPECT_TRUE(RunUntil(
                    [&] {
                        return FilesOpenIn(Mount).empty() && DiscViewFolders().empty() &&
                               F->StatusPanel->Caption() ==
                                   Mount + " is gone: Transport endpoint is not connected";
                    },
                    [&] { H.Advance(20); }))
                    << F->StatusPanel->Caption() << testing::PrintToString(FilesOpenIn(Mount));
            } else if (C.Strike == TStrike::Preview) {
                ClickTitleRow(H, F, TitleRow(F, F->TaskList[1]), 120);
                EXPECT_TRUE(RunUntil(
                    [&] { return F->StatusPanel->Caption().find("stopped answering") != std::string::npos; },
                    [&] { H.Advance(20); }))
                    << F->StatusPanel->Caption();
            } else {
                ConvertStriking(H, F, Out, {});
                EXPECT_NE(TaskStatusText(Task.Status), std::string("Completed"));
                EXPECT_NE(Task.StatusCause.find(C.Strike == TStrike::BeforeStart
                                                    ? "is gone: Transport endpoint is not connected"
                                                    : "The disc stopped answering"),
                          std::string::npos)
                    << Task.StatusCause;
                H.Advance(600); // the end of the batch
            }
            // What was let go goes as soon as the reads in progress end.
            EXPECT_TRUE(RunUntil([&] { return FilesOpenIn(Mount).empty() && DiscViewFolders().empty(); },
                                 [&] { H.Advance(20); }))
                << testing::PrintToString(FilesOpenIn(Mount)) << testing::PrintToString(DiscViewFolders());
            Served->Kill();
            EXPECT_EQ(::umount2(Mount.c_str(), 0), 0) << std::strerror(errno);
            // The disc comes back: the next case opens it as before.
            Served.reset();
            Served = Serve();
            ASSERT_EQ(Served->Why(), "");
        }
        // And converts it.
        DVDConvertTask& Task = OpenForWav(H, F, Out + "/title.wav");
        ConvertStriking(H, F, Out, {});
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Completed")) << Task.StatusCause;
        H.Advance(600);
        H.Pump();
    });
}

// The disc's file system is served by a daemon (as a folder is through bindfs), whose process is killed
// at one moment or another of what the window does with the disc: before Start (the run's own open
// fails, the preview's open of the disc stays), at the run's first read of the title, in the middle of
// the run, at the preview's next picture of the other title, or while the preview's picture rests and
// the user does nothing at all (the window then tells it by itself). However it ends, the window then holds
// nothing open on the mount (the information files, the VOBs, the private folder it showed the disc
// through), so that the mount goes while the window stays open; and once a daemon serves the disc
// again, the disc opens, shows and converts as before. The DVD lies at the mount's root, in a process
// whose mounts no other process sees (the test program started afresh, whose threads are all its own);
// skipped where this machine gives it none.
TEST(RunFaults, ADiscWhoseDaemonIsKilledIsLetGoAtAnyMoment) {
    TempFolder Out;
    const std::string Mount = Out / "mount";
    fs::create_directories(Mount);
    if (const std::string Why = WhyNotInChild([&] {
            const std::string Private = MakeMountsPrivate();
            return Private.empty() ? TServedFolder(CellsDvd(), Mount).Why() : Private;
        });
        !Why.empty())
        GTEST_SKIP() << Why;
    ExpectTestAgain("RunFaults.DISABLED_LetsGoOfADiscWhoseDaemonIsKilled",
                    {std::string(kOutVariable) + "=" + Out.Path()}, {}, MakeMountsPrivate);
}

// The program of the case below, started afresh by it: converting to title.wav in the folder it is
// handed, it kills its process once the file is being written.
TEST(RunFaults, DISABLED_KillsItselfWhileItWrites) {
    const char* Out = std::getenv(kOutVariable);
    ASSERT_NE(Out, nullptr) << "run by the case below alone";
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenForWav(H, F, std::string(Out) + "/title.wav");
        ConvertStriking(H, F, Out, [](const std::string&) { ::raise(SIGKILL); });
    });
    ADD_FAILURE() << "the run ended before its file was written";
}

// A process killed while it writes leaves the file that stood under the final name as it was, and its
// temporary file goes when the next task begins writing in that folder. The process is the test program
// started afresh, whose threads are all its own.
TEST(RunFaults, AKilledRunLeavesTheEarlierFileWholeAndItsTemporaryFileGoesWithTheNextTask) {
    TempFolder Out;
    const std::string Final = Out / "title.wav";
    const std::string Earlier = EarlierBytes();
    std::ofstream(Final, std::ios::binary) << Earlier;
    // The killed child cleans up nothing: its runtime folder goes with this test's folder.
    const pid_t Child =
        StartTestAgain("RunFaults.DISABLED_KillsItselfWhileItWrites",
                       {std::string(kOutVariable) + "=" + Out.Path(), "TMPDIR=" + Out.Path()});
    ASSERT_GE(Child, 0) << std::strerror(errno);
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status) && WTERMSIG(Status) == SIGKILL)
        << "the child was not killed while writing";
    EXPECT_TRUE(ReadFile(Final) == Earlier) << "the earlier file was changed";
    ASSERT_EQ(HiddenEntries(Out.Path()).size(), 1u) << "the killed run's temporary file";

    // The next task, in the same folder under another name.
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, Out / "again.wav");
        Task.Clips.push_back(std::make_unique<SplitClip>(SplitClip{0.0, 2.0}));
        ConvertStriking(H, F, Out.Path(), {});
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Completed"));
        H.Advance(600);
        H.Pump();
    });
    EXPECT_EQ(HiddenEntries(Out.Path()), std::vector<std::string>{}) << "no temporary file is left";
    EXPECT_TRUE(fs::exists(Out / "again.wav"));
    EXPECT_TRUE(ReadFile(Final) == Earlier) << "the earlier file was changed";
}

} // namespace
