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
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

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

} // namespace
