// The window never writes over the DVD it converts, through the real forms with the real engine on a
// copy of the test DVD "cells" as drive D:: a task whose output is one of the DVD's files fails before
// anything is written, saying why; an output folder in the DVD's VIDEO_TS folder is refused at Start,
// before it is made; and a file beside VIDEO_TS is written as any other. The DVD stays byte for byte.
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "skin/controls/SkinStatusBar.h"
#include "tests/conversion/main/RunFaultSupport.h"
#include "tests/conversion/main/RunFileLength.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FolderViews.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

TEST(RunOverSource, AnOutputOverTheDvdIsRefusedBeforeAnythingIsWritten) {
    TempFolder Out;
    const fs::path Dvd = Out / "dvd";
    fs::copy(CellsDvd(), Dvd, fs::copy_options::recursive);
    const fs::path VideoTs = Dvd / "VIDEO_TS";
    const auto Before = SnapshotOf(Dvd.string());
    AppHarness H;
    H.WriteDrives({{'D', Dvd.string()}}, {{'D', kCellsLabel}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        const std::string Ifo = (VideoTs / "VTS_02_0.IFO").string();
        DVDConvertTask& Task = OpenForWav(H, F, Ifo);
        ConvertChecked(H, F, Out.Path());
        EXPECT_EQ(TaskStatusText(Task.Status), std::string("Encoder initialization failure"));
        const std::string Why =
            Ifo + " is a file of the DVD being converted: a conversion never writes over its DVD";
        EXPECT_EQ(Task.StatusCause, Why + ". Nothing was written");
        EXPECT_EQ(F->StatusPanel->Caption(), "Encoder initialization failure: " + Task.StatusCause);
        EXPECT_EQ(SnapshotOf(Dvd.string()), Before);

        // The output folder changed to one in VIDEO_TS once the batch has ended: neither the batch's
        // end, which opens the output folder, nor the button that opens it makes it there.
        const fs::path Inside = VideoTs / "music";
        F->edtOutputFolder->SetText(Inside.string());
        // The batch's end still to show: the run, which follows the real clock, may have shown it.
        F->ShowResultTimer->SetEnabled(true);
        H.Advance(600);
        H.ClickCentre(F->btnOpenOutputFolder);
        H.Pump();
        EXPECT_EQ(SnapshotOf(Dvd.string()), Before);

        // The output folder in VIDEO_TS: refused at Start, the folder not made.
        Task.OutputPath.clear();
        H.AnswerMessageBox("Vantlor", "OK");
        EXPECT_EQ(ConvertChecked(H, F, Inside.string()),
                  std::vector<std::string>{"Encoder initialization failure"});
        ASSERT_EQ(H.Messages.size(), 1u);
        EXPECT_EQ(H.Messages[0].Text,
                  Inside.string() + " lies in " + VideoTs.string() +
                      ", the folder of the DVD being converted: a conversion never writes over "
                      "its DVD");
        EXPECT_EQ(SnapshotOf(Dvd.string()), Before);

        // Beside VIDEO_TS: written.
        Task.OutputPath = (Dvd / "title.wav").string();
        EXPECT_EQ(ConvertChecked(H, F, Out.Path()), std::vector<std::string>{"Completed"});
        ExpectFileLasts(Task.OutputPath, kCellsShortTitleSeconds, false);
        H.Advance(600);
        H.Pump();
    });
}

// Names the folder that holds the DVD and its views, for the program of the case below.
constexpr const char* kOutVariable = "VANTLOR_OVER_SOURCE_OUT";

// The program of the case below, started afresh by it in a mount namespace of its own: the window with
// the DVD in the folder it is handed, seen through the views beside it.
TEST(RunOverSource, DISABLED_RefusesOutputsThroughViewsOfTheDvd) {
    const char* Folder = std::getenv(kOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Out = Folder;
    const fs::path Dvd = Out + "/dvd", Bound = Out + "/bound", Served = Out + "/served";
    TFolderViews Views(Dvd.string(), Bound.string(), Served.string());
    ASSERT_EQ(Views.Why(), "");
    const auto Before = SnapshotOf(Dvd.string());
    AppHarness H;
    H.WriteDrives({{'D', Dvd.string()}}, {{'D', kCellsLabel}});
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        DVDConvertTask& Task = OpenForWav(H, F, "");
        for (const fs::path& View : {Bound, Served}) {
            SCOPED_TRACE(View.filename().string());
            const fs::path VideoTs = View / "VIDEO_TS";
            // The output folder in the view's VIDEO_TS: refused at Start.
            Task.OutputPath.clear();
            H.Messages.clear();
            H.AnswerMessageBox("Vantlor", "OK");
            ConvertChecked(H, F, VideoTs.string());
            ASSERT_EQ(H.Messages.size(), 1u);
            EXPECT_EQ(H.Messages[0].Text.rfind(VideoTs.string() + " ", 0), 0u) << H.Messages[0].Text;
            // The bind mount shows the DVD's own inodes: the DVD itself is named.
            if (View == Served)
                EXPECT_EQ(H.Messages[0].Text, VideoTs.string() +
                                                  " holds a DVD's files (VIDEO_TS.IFO): a conversion never "
                                                  "writes into a DVD's folder, whichever way it is reached");
            // Nor does the folder button make one there.
            F->edtOutputFolder->SetText((VideoTs / "music").string());
            H.ClickCentre(F->btnOpenOutputFolder);
            H.Pump();
            EXPECT_FALSE(fs::exists(VideoTs / "music"));

            // A task's output named as the DVD's information file, through the view.
            const std::string Ifo = (VideoTs / "VTS_02_0.IFO").string();
            Task.OutputPath = Ifo;
            EXPECT_EQ(ConvertChecked(H, F, Out), std::vector<std::string>{"Encoder initialization failure"});
            EXPECT_EQ(Task.StatusCause.rfind(Ifo + " ", 0), 0u) << Task.StatusCause;
            if (View == Served)
                EXPECT_EQ(Task.StatusCause, Ifo + " has the name of a DVD's file: a conversion never writes "
                                                  "under a DVD file's name. Nothing was written");
            H.Advance(600);
            H.Pump();
        }
        EXPECT_EQ(SnapshotOf(Dvd.string()), Before);
    });
}

// The DVD's folder seen through a second view of it, as a share or a FUSE mount shows it: a bind mount
// and a read-only FUSE mount served by a daemon, whose files have another device and other inodes. The
// window takes neither's VIDEO_TS folder for an output folder: Start refuses it before anything is
// made, saying why, and the folder button makes no folder in it; a task whose output is named as the
// DVD's information file through the view fails before anything is written, saying why (through the
// read-only FUSE view, not as a write's failure). The DVD stays byte for byte. In a process whose mounts
// are its own (the test program started afresh, whose threads are all its own); skipped where this
// machine gives it none.
TEST(RunOverSource, AnOutputThroughAnotherViewOfTheDvdsFolderIsRefused) {
    TempFolder Out;
    const fs::path Dvd = Out / "dvd", Bound = Out / "bound", Served = Out / "served";
    fs::copy(CellsDvd(), Dvd, fs::copy_options::recursive);
    fs::create_directories(Bound);
    fs::create_directories(Served);
    const auto MakeViews = [&] { return TFolderViews(Dvd.string(), Bound.string(), Served.string()).Why(); };
    if (const std::string Why = WhyNotInChild(MakeViews); !Why.empty()) GTEST_SKIP() << Why;
    ExpectTestAgain("RunOverSource.DISABLED_RefusesOutputsThroughViewsOfTheDvd",
                    {std::string(kOutVariable) + "=" + Out.Path()}, {}, MakeMountsPrivate);
}

} // namespace
