// The options dialog through the real forms with the real engine: a naming pattern (chosen from its
// list with the keys) and an output folder chosen there name the next conversion's file exactly as the
// dialog's preview showed, on the first title of the test DVD "multi".
#include "app/VantlorSettings.h"
#include "app/dialogs/OptionFrm.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "platform/core/Files.h"
#include "rz/base/RzLabel.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace testing_support;

namespace {

constexpr double FirstTitleSeconds = 12.0;
constexpr double FirstTitleTone = 440.0; // its first audio stream
constexpr double DurationTolerance = 0.05;
constexpr int FolderPerTitleAndAngle = 2; // "<volumelabel>\\T<title_index>_A<angle_index>..."

TEST(OptionsEndToEnd, APatternChosenInTheOptionsNamesTheNextOutput) {
    AppHarness H;
    InsertMultiDvd(H);
    TempFolder Out;
    std::string Preview, Status, Shown;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F);
        ASSERT_GE(F->TaskList.size(), 2u);
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = T->TitleIndex == 0;
        H.WhenForm("OptionForm", [&](TCustomForm* Form) {
            auto* Options = dynamic_cast<TOptionForm*>(Form);
            ASSERT_NE(Options, nullptr);
            Options->edtOutputFolder->SetText(Out.Path() + "/");
            // The pattern chosen by hand: the list opened from its button, Down to the entry, Enter,
            // which closes the list and leaves the dialog open.
            TspSkinComboBox* Patterns = Options->cbSingleFile;
            const TRect B = Patterns->ButtonRect();
            const TPoint P = Patterns->ClientToScreen(TPoint{(B.Left + B.Right) / 2, (B.Top + B.Bottom) / 2});
            H.Display().Click(P.X, P.Y);
            H.Pump();
            ASSERT_TRUE(Patterns->IsPopupVisible());
            for (int Down = 0;
                 Down < Patterns->Items()->Count() && Patterns->ItemIndex() < FolderPerTitleAndAngle;
                 ++Down) {
                H.Display().KeyPress(win::VK_DOWN);
                H.Pump();
            }
            H.Display().KeyPress(win::VK_RETURN);
            H.Pump();
            EXPECT_FALSE(Patterns->IsPopupVisible());
            EXPECT_EQ(Options->ModalResult(), mrNone) << "Enter in the open list is not the dialog's OK";
            EXPECT_EQ(Patterns->Text(), Patterns->Items()->Get(FolderPerTitleAndAngle));
            H.ClickCentre(Options->btnPreviewSymbols);
            H.Pump();
            Preview = Options->lblPreviewSymbols->Caption();
            H.SavePng(Options, "dialog-options.png");
            H.ClickCentre(Options->btnOk);
        });
        H.ClickCentre(F->btnOption);
        H.Pump();
        Shown = F->edtOutputFolder->Text();
        H.FollowRealTime([&] {
            H.ClickCentre(F->btnStartConvert);
            H.Pump();
        });
        Status = TaskStatusText(F->TaskList[0]->Status);
    });
    EXPECT_EQ(Shown, Out.Path() + "/");
    EXPECT_EQ(Preview, Out.Path() + "/VANTLOR_TEST\\\\T01_A01");
    EXPECT_EQ(Status, "Completed");
    const std::string File = NormalizePath(Preview + ".mp3");
    ASSERT_TRUE(std::filesystem::is_regular_file(File)) << File;
    const AudioProbe P = ProbeAudio(File);
    ASSERT_EQ(P.Error, "");
    EXPECT_EQ(P.Codec, "mp3");
    EXPECT_NEAR(P.Seconds, FirstTitleSeconds, DurationTolerance);
    EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), FirstTitleTone, 5);
}

} // namespace
