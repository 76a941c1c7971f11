// A video task the whole way: the stand-in output settings hand out the shipped MP4 profile, the short
// title of the cells DVD is converted by Start with the real engine and codec library, and the file is
// read back; the converting preview shows a frame meanwhile.
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gdi/Bitmap32.h"
#include "platform/gui/Image32.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/codec/VideoProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestPaths.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

using namespace testing_support;

namespace {

TEST(RunVideoEndToEnd, TheShippedMp4ProfileWritesItsSizeAndCodecs) {
    TProfileManager Shipped(BinDir() + "/profiles/");
    TVideoProfile* Mp4 = ShippedProfile(Shipped, "MP4 - MPEG-4 Video");
    ASSERT_NE(Mp4, nullptr);

    AppHarness H;
    InsertCellsDvd(H);
    // The output dialog opens on the video family with the MP4 profile last chosen.
    H.Folder().Write("Vantlor.ini",
                     "[LastSettings]\nLastOutputFormat=3\nLastMP4Profile=MP4 - MPEG-4 Video\n");
    H.Folder().Write("LastVideoProfile.pf", "");
    TempFolder Out;
    std::string Status;
    int PreviewWidth = 0;
    std::size_t ShownColours = 0;
    std::pair<int, int> ShownSize;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_EQ(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == 1;
        DVDConvertTask& Task = *F->TaskList[1];
        ASSERT_TRUE(Task.IsVideoTask());
        F->chkPreviewMovie->SetChecked(true);
        // The converting preview draws at the next turn of the engine's pump rather than a second after
        // its frame: a short title may be converted in less.
        F->ConvertingPreviewTimer->SetInterval(1);
        F->edtOutputFolder->SetText(Out.Path());
        // A picture of the window while the engine converts, taken from the engine's pump once the
        // converting preview has decoded a frame that holds a picture (the title may open on a flat one).
        const auto Colours = [](const TBitmap32& B) {
            std::set<TColor32> Seen;
            for (int Y = 0; Y < B.Height(); Y += 8)
                for (int X = 0; X < B.Width(); X += 8)
                    Seen.insert(B.Pixel(X, Y) & 0xFFFFFF);
            return Seen.size();
        };
        TTimer Shot(nullptr);
        Shot.SetInterval(1); // at every turn of the engine's pump
        Shot.SetOnTimer([&](TObject*) {
            if (!F->IsConverting() || !F->ConvertingBitmap || F->ConvertingBitmap->Width() == 0) return;
            // A picture of the run: on a loaded machine a frame of the preview opened before Start can
            // still be drawn after it, at the preview's own size.
            if (!F->ConvertFrame || F->ConvertingBitmap->Width() != F->ConvertingPreviewWidth ||
                F->ConvertingBitmap->Height() != F->ConvertingPreviewHeight)
                return;
            ShownColours = Colours(*F->ConvertingBitmap);
            if (ShownColours < 2) return;
            Shot.SetEnabled(false);
            const TBitmap32* Shown = F->PreviewImage->Bitmap();
            ShownSize = {Shown->Width(), Shown->Height()};
            F->Repaint();
            H.SavePng(F, "run-video-converting.png");
        });
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        Status = TaskStatusText(Task.Status);
        PreviewWidth = F->PreviewImage->Bitmap()->Width();
        H.SavePng(F, "run-video-after-batch.png");
    });
    EXPECT_EQ(Status, "Completed");
    EXPECT_GT(PreviewWidth, 0) << "the converting preview drew a frame";
    EXPECT_GT(ShownColours, 1u) << "the frame decoded while converting is a picture";
    // The preview shows that frame boxed to the profile's picture size, in place of its placeholder.
    EXPECT_EQ(ShownSize, std::make_pair(Mp4->Width, Mp4->Height));
    std::vector<std::string> Files;
    for (const auto& E : std::filesystem::recursive_directory_iterator(Out.Path()))
        if (E.is_regular_file()) Files.push_back(E.path().string());
    ASSERT_EQ(Files.size(), 1u);
    EXPECT_EQ(std::filesystem::path(Files[0]).extension(), ".mp4");
    const VideoProbe P = ProbeVideo(Files[0]);
    ASSERT_EQ(P.Error, "");
    EXPECT_EQ(P.VideoCodec, "mpeg4");
    EXPECT_EQ(P.AudioCodec, "aac");
    EXPECT_EQ(P.Width, Mp4->Width);
    EXPECT_EQ(P.Height, Mp4->Height);
    EXPECT_NEAR(P.Seconds, kCellsShortTitleSeconds, 0.2);
}

} // namespace
