// The whole way through the real forms with the real engine: the sample DVD opened by Open DVD, its
// drive, Next and OK; Start converts the checked title to MP3 with the stand-in output settings; the
// file is decoded and checked (codec, rate, stereo, length, the stream's tone, the tags).
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/gui/ListViews.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace testing_support;

namespace {

constexpr double SampleShortTitleSeconds = 90.0; // the sample DVD's second title
constexpr double SampleShortTitleTone = 550.0;   // its first audio stream
constexpr double DurationTolerance = 0.05;

std::vector<std::string> Mp3Files(const std::string& Folder) {
    std::vector<std::string> Files;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Folder))
        if (E.is_regular_file() && E.path().extension() == ".mp3") Files.push_back(E.path().string());
    return Files;
}

TEST(RunEndToEnd, TheSampleDvdsShorterTitleBecomesATaggedMp3) {
    AppHarness H;
    TempFolder Out;
    std::string Status;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        H.WhenForm("DVDSourceForm", [&](TCustomForm* Source) {
            H.WhenForm("OutputSettingsForm", [&](TCustomForm* Output) {
                H.Display().MouseMove(0, 0);
                H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
            });
            H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnNext")));
        });
        H.ClickCentre(F->btnOpenDVD);
        H.Pump();
        ASSERT_EQ(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == 1;
        DVDConvertTask& Task = *F->TaskList[1];
        ASSERT_EQ(Task.TitleIndex, 1);
        Task.AudioTags.Name = "Second Title";
        Task.AudioTags.Artist = "The Tester";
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
    const std::vector<std::string> Files = Mp3Files(Out.Path());
    ASSERT_EQ(Files.size(), 1u);
    const AudioProbe P = ProbeAudio(Files[0]);
    ASSERT_EQ(P.Error, "");
    EXPECT_EQ(P.Codec, "mp3");
    EXPECT_EQ(P.Channels, 2);
    EXPECT_GT(P.SampleRate, 0);
    EXPECT_NEAR(P.Seconds, SampleShortTitleSeconds, DurationTolerance);
    EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), SampleShortTitleTone, 5);
    EXPECT_EQ(P.Tag("title"), "Second Title");
    EXPECT_EQ(P.Tag("artist"), "The Tester");
}

} // namespace
