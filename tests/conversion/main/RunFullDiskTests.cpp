// A disk that fills in the middle of a batch, through the real forms with the real engine: the sample
// DVD's first title (five chapters of 30 seconds) split by chapter into WAV files on a disk that holds
// the first chapter's file and not the second's, and then its second title, for which no room is
// left. The chapter that was finished stays whole under its name, and the window names it as written
// wherever it tells of it: the task's hint, the chapter's own row, and the status bar at the batch's
// end, which never says that nothing was written while the chapter stands complete.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/conversion/main/RunFaultSupport.h"
#include "tests/conversion/main/RunFileLength.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/conversion/main/StatusHint.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// A chapter's WAV file is 30 s of 44.1 kHz 16-bit stereo, 5.3 MB: the disk takes one and part of the
// next.
constexpr std::size_t DiskBytes = 8 * 1024 * 1024;
constexpr double ChapterSeconds = 30.0;

// Names the folder the disk is mounted in, for the program of the case below.
constexpr const char* kDiskVariable = "VANTLOR_FULL_DISK";

// The program of the case below, started afresh by it with the small disk mounted in the folder it is
// handed: the batch written there.
TEST(RunFullDisk, DISABLED_ConvertsOntoASmallDisk) {
    const char* Folder = std::getenv(kDiskVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Disk = Folder;
    AppHarness H;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&H](TOutputSettingsForm* D) { PressFormat(H, D, ofcWAV); });
        ASSERT_EQ(F->TaskList.size(), 2u);
        DVDConvertTask& Chaptered = *F->TaskList[0];
        DVDConvertTask& Whole = *F->TaskList[1];
        ChooseSplit(H, F, Chaptered, RunSplit::ByChapter);
        Chaptered.Checked = Whole.Checked = true;
        ConvertChecked(H, F, Disk);

        const std::vector<std::string> Files = FilesIn(Disk);
        ASSERT_EQ(Files.size(), 1u) << "the first chapter, and nothing else";
        ExpectFileLasts(Files[0], ChapterSeconds, false);
        const std::string Chapter = fs::path(Files[0]).filename().string();

        const std::string Failed = "An error occurs when encoding";
        EXPECT_EQ(TaskStatusText(Chaptered.Status), Failed);
        EXPECT_NE(Chaptered.StatusCause.find("Written: " + Chapter), std::string::npos)
            << Chaptered.StatusCause;
        EXPECT_EQ(HintOnStatus(H, F, TitleRow(F, &Chaptered)), Failed + ": " + Chaptered.StatusCause);
        // The chapter's own row: its file is whole; the next chapter's is not.
        EXPECT_EQ(TitleRow(F, &Chaptered, 0)->SubItems()->Get(StatusColumn), std::string("Completed"));
        EXPECT_EQ(TitleRow(F, &Chaptered, 1)->SubItems()->Get(StatusColumn), Failed);
        // The second title wrote nothing, and its own row says so; the batch's last word names the
        // chapter the batch wrote.
        EXPECT_NE(TaskStatusText(Whole.Status), std::string("Completed"));
        EXPECT_NE(Whole.StatusCause.find("Nothing was written"), std::string::npos) << Whole.StatusCause;
        const std::string Bar = F->StatusPanel->Caption();
        EXPECT_NE(Bar.find("Written in this batch: " + Chapter), std::string::npos) << Bar;
        EXPECT_EQ(Bar.find("Nothing was written"), std::string::npos) << Bar;
        H.Advance(600);
        H.Pump();
    });
}

// The batch runs in a process of its own (the test program started afresh, whose threads are all its
// own), whose mounts no other process sees; skipped where this machine gives it none.
TEST(RunFullDisk, ABatchNamesTheChapterItWroteBeforeTheDiskFilled) {
    TempFolder Out;
    const std::string Disk = Out / "disk";
    fs::create_directories(Disk);
    const auto Mount = [&] { return MountSmallDisk(Disk, DiskBytes); };
    if (const std::string Why = WhyNotInChild(Mount); !Why.empty()) GTEST_SKIP() << Why;
    ExpectTestAgain("RunFullDisk.DISABLED_ConvertsOntoASmallDisk", {std::string(kDiskVariable) + "=" + Disk},
                    {}, Mount);
}

} // namespace
