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
// the DVD in the folder it is handed, seen through the views beside it; then with an image in that
// folder as drive D:, given by its path and through a view.
TEST(RunOverSource, DISABLED_RefusesOutputsThroughViewsOfTheDvd) {
    const char* Folder = std::getenv(kOutVariable);
    ASSERT_NE(Folder, nullptr) << "run by the case below alone";
    const std::string Out = Folder;
    const fs::path Dvd = Out + "/dvd", Bound = Out + "/bound", Served = Out + "/served",
                   BindFs = Out + "/bindfs";
    TFolderViews Views(Dvd.string(), Bound.string(), Served.string());
    ASSERT_EQ(Views.Why(), "");
    TBindFsView ByBindFs(Dvd.string(), BindFs.string());
    ASSERT_EQ(ByBindFs.Why(), "");
    const auto Before = SnapshotOf(Dvd.string());
    // What the window says of an output that is a file of the DVD through View: where the view shows
    // the file's own inode, that it is one; through a FUSE view, what the view shows of it.
    const auto Over = [&Bound](const fs::path& View, const std::string& Output, const std::string& Source) {
        return Output +
               (View == Bound ? std::string(" is a file of the DVD being converted")
                              : " shows " + Source +
                                    " of the DVD being converted, another way or as a copy (the same size, "
                                    "modification time and content)") +
               ": a conversion never writes over its DVD. Nothing was written";
    };
    {
        AppHarness H;
        H.WriteDrives({{'D', Dvd.string()}}, {{'D', kCellsLabel}});
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            DVDConvertTask& Task = OpenForWav(H, F, "");
            for (const fs::path& View : {Bound, Served, BindFs}) {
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
                if (View != Bound)
                    EXPECT_EQ(H.Messages[0].Text,
                              VideoTs.string() + " holds a DVD's files (VIDEO_TS.IFO): a conversion never "
                                                 "writes into a DVD's folder, whichever way it is reached");
                // Nor does the folder button make one there.
                F->edtOutputFolder->SetText((VideoTs / "music").string());
                H.ClickCentre(F->btnOpenOutputFolder);
                H.Pump();
                EXPECT_FALSE(fs::exists(VideoTs / "music"));

                // A task's output named as the DVD's information file, through the view.
                const std::string Ifo = (VideoTs / "VTS_02_0.IFO").string();
                Task.OutputPath = Ifo;
                EXPECT_EQ(ConvertChecked(H, F, Out),
                          std::vector<std::string>{"Encoder initialization failure"});
                EXPECT_EQ(Task.StatusCause, Over(View, Ifo, (Dvd / "VIDEO_TS" / "VTS_02_0.IFO").string()));
                H.Advance(600);
                H.Pump();
            }
        });
    }
    // The image as drive D:, through each view and by its path, with an output naming it the other way.
    const std::string Image = (Dvd / "multi.iso").string();
    for (const fs::path& View : {Bound, Served, BindFs})
        for (const bool ThroughView : {false, true}) {
            SCOPED_TRACE(View.filename().string() + (ThroughView ? ", read through the view" : ""));
            const std::string Seen = (View / "multi.iso").string();
            const std::string Source = ThroughView ? Seen : Image, Output = ThroughView ? Image : Seen;
            AppHarness H;
            H.WriteDrives({{'D', Source}}, {});
            H.Run([&] {
                auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
                ASSERT_NE(F, nullptr);
                OpenSampleDvd(H, F, [&H](TOutputSettingsForm* D) { PressFormat(H, D, ofcWAV); });
                ASSERT_FALSE(F->TaskList.empty());
                for (DVDConvertTask* T : F->TaskList)
                    T->Checked = T == F->TaskList[0];
                DVDConvertTask& Task = *F->TaskList[0];
                Task.OutputPath = Output;
                EXPECT_EQ(ConvertChecked(H, F, Out),
                          std::vector<std::string>{"Encoder initialization failure"});
                EXPECT_EQ(Task.StatusCause, Over(View, Output, Source));
                H.Advance(600);
                H.Pump();
            });
        }
    EXPECT_EQ(SnapshotOf(Dvd.string()), Before);
}

// The DVD's folder seen through other views of it, as a share or a FUSE mount shows it: a bind mount, a
// read-only FUSE mount served by a daemon of the test's own and a writable one through bindfs, whose
// files have another device. The window takes no view's VIDEO_TS folder for an output folder: Start
// refuses it before anything is made, saying why, and the folder button makes no folder in it; a task
// whose output is named as the DVD's information file through the view fails before anything is
// written, saying why (through the read-only FUSE view, not as a write's failure). A DVD image in the
// folder, opened as drive D: by its path or through a view, is not written over by a task whose
// output names it the other way. The DVD and its image stay byte for byte. In a process whose mounts
// are its own (the test program started afresh, whose threads are all its own); skipped where this
// machine gives it none.
TEST(RunOverSource, AnOutputThroughAnotherViewOfTheDvdsFolderIsRefused) {
    TempFolder Out;
    const fs::path Dvd = Out / "dvd", Bound = Out / "bound", Served = Out / "served", BindFs = Out / "bindfs";
    fs::copy(CellsDvd(), Dvd, fs::copy_options::recursive);
    fs::copy_file(BinaryDir() + "/dvd/tests/multi.iso", Dvd / "multi.iso");
    for (const fs::path& View : {Bound, Served, BindFs})
        fs::create_directories(View);
    const auto MakeViews = [&] {
        const TFolderViews Views(Dvd.string(), Bound.string(), Served.string());
        if (!Views.Why().empty()) return Views.Why();
        return TBindFsView(Dvd.string(), BindFs.string()).Why();
    };
    if (const std::string Why = WhyNotInChild(MakeViews); !Why.empty()) GTEST_SKIP() << Why;
    ExpectTestAgain("RunOverSource.DISABLED_RefusesOutputsThroughViewsOfTheDvd",
                    {std::string(kOutVariable) + "=" + Out.Path()}, {}, MakeMountsPrivate);
}

} // namespace
