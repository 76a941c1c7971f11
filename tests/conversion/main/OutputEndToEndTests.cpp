// The output format chosen through the real forms, then a title of the cells DVD converted by the real
// engine and plug-ins and decoded: presets and custom settings of the output dialog, the quick menu, and
// a task's M4A format shown again by the dialog (on the sample DVD).
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/ListViews.h"
#include "platform/gui/Menus.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinListView.h"
#include "skin/menus/SkinPopupMenu.h"
#include "tests/conversion/main/OutputSettingChoices.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace testing_support;

namespace {

constexpr double kLongTitleSeconds = 64.0; // the cells DVD's first title
constexpr double kLongTitleTone = 440.0;
constexpr double kDurationTolerance = 0.05;
constexpr double kBitrateTolerance = 0.2; // of the nominal rate

struct ChoiceCase {
    const char* Name;
    double Tolerance; // of the decoded duration, in seconds
    std::function<void(AppHarness&, TOutputSettingsForm*)> Choose;
    const char* Ext;
    const char* Codec;
    int SampleRate;       // 0: any
    std::int64_t Bitrate; // the stream's declared rate; 0: not checked
};

void PrintTo(const ChoiceCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class OutputEndToEnd : public ::testing::TestWithParam<ChoiceCase> {};

// One choice made in the output dialog, the short title converted and decoded.
TEST_P(OutputEndToEnd, TheChoiceConvertsTheTitle) {
    const ChoiceCase& C = GetParam();
    AppHarness H;
    TempFolder Out;
    std::string FormatName;
    const std::vector<std::string> Statuses = ConvertShortTitle(
        H, Out.Path(), [&](TOutputSettingsForm* D) { C.Choose(H, D); },
        [&](const DVDConvertTask& T) { FormatName = T.OutputFormatName; });
    EXPECT_EQ(Statuses, (std::vector<std::string>{"Completed"})) << FormatName;
    const std::string File = TheOnlyFile(Out.Path(), C.Ext);
    ASSERT_FALSE(File.empty());
    const AudioProbe P = ProbeAudio(File);
    ASSERT_EQ(P.Error, "");
    EXPECT_EQ(P.Codec, C.Codec);
    EXPECT_EQ(P.Channels, 2);
    if (C.SampleRate) EXPECT_EQ(P.SampleRate, C.SampleRate);
    if (C.Bitrate) EXPECT_NEAR(double(P.StreamBitRate), double(C.Bitrate), C.Bitrate * kBitrateTolerance);
    EXPECT_NEAR(P.Seconds, kCellsShortTitleSeconds, C.Tolerance);
    EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), kCellsShortTitleTone, 5);
}

// The AAC dialog's bitrate is per channel: the stereo stream carries twice the chosen value.
constexpr int kAacBitrateItem = 5; // "128000"
constexpr std::int64_t kAacPerChannel = 128000;

const ChoiceCase kChoices[] = {
    {"OggPreset", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) {
         PressFormat(H, D, ofcOGG);
         PickPreset(D, "VBR Quality-4(128 kbit/s)");
     },
     "ogg", "vorbis", 0, 128000},
    {"Mp3CustomVbr32k", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) { PickCustom(H, D, "LameSettingForm", ChooseMp3Vbr32k); },
     "mp3", "mp3", 32000, 0},
    {"WavCustomALaw", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) {
         PressFormat(H, D, ofcWAV);
         PickCustom(H, D, "WaveSettingForm", ChooseWavALaw);
     },
     "wav", "pcm_alaw", 0, 0},
    {"AacCustomBitrate", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) {
         PressFormat(H, D, ofcAAC);
         PickCustom(H, D, "AACSettingForm", [](TCustomForm* A) { ChooseAacBitrate(A, kAacBitrateItem); });
     },
     "aac", "aac", 0, 2 * kAacPerChannel},
    {"M4aCustomBitrate", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) {
         PressFormat(H, D, ofcM4A);
         PickCustom(H, D, "AACSettingForm", [](TCustomForm* A) { ChooseAacBitrate(A, kAacBitrateItem); });
     },
     "mp4", "aac", 0, 2 * kAacPerChannel},
    {"ApePreset", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) { PressFormat(H, D, ofcAPE); }, "ape", "ape", 0, 0},
    {"MpcPreset", kDurationTolerance,
     [](AppHarness& H, TOutputSettingsForm* D) { PressFormat(H, D, ofcMPC); }, "mpc", "musepack8", 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Choices, OutputEndToEnd, ::testing::ValuesIn(kChoices),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// An M4A task shown again by the Output Format button keeps M4A, and OK leaves it an M4A task.
TEST(OutputEndToEndReopen, AnM4ATaskStaysM4A) {
    AppHarness H;
    int Pressed = -1;
    std::string Name, Ext;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { PressFormat(H, D, ofcM4A); });
        ASSERT_EQ(F->TaskList[1]->OutputFormatName, "MP4");
        F->lvTitles->ClearSelection();
        F->lvTitles->Items()->Item(2)->SetSelected(true);
        F->CurrentTask = F->TaskList[1];
        H.WhenForm("OutputSettingsForm", [&](TCustomForm* D) {
            Pressed = dynamic_cast<TOutputSettingsForm*>(D)->PressedFormat();
            ClickOk(H, D, "btnOk");
        });
        H.ClickCentre(F->btnOutputFormat);
        H.Pump();
        Name = F->TaskList[1]->OutputFormatName;
        Ext = F->TaskList[1]->OutputFileExt;
    });
    EXPECT_EQ(Pressed, ofcM4A);
    EXPECT_EQ(Name, "MP4");
    EXPECT_EQ(Ext, "mp4");
}

// The quick menu's "To FLAC" on both task rows: both titles become FLAC files of their own length and
// tone.
TEST(OutputEndToEndQuickMenu, ToFlacOnTwoRows) {
    AppHarness H;
    InsertCellsDvd(H);
    TempFolder Out;
    std::vector<std::string> Statuses;
    H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        OpenSampleDvd(H, F, [](TOutputSettingsForm*) {});
        ASSERT_EQ(F->TaskList.size(), 2u);
        F->lvTitles->ClearSelection();
        F->lvTitles->Items()->Item(1)->SetSelected(true);
        F->lvTitles->Items()->Item(2)->SetSelected(true);
        F->OutputFormatPopupMenuPopup(F->OutputFormatPopupMenu);
        TMenuItem* Flac = F->OutputFormatPopupMenu->Items()->Find("To FLAC");
        ASSERT_NE(Flac, nullptr);
        ASSERT_GT(Flac->Count(), 0);
        Flac->Items(0)->Click();
        for (DVDConvertTask* T : F->TaskList)
            T->Checked = true;
        Statuses = ConvertChecked(H, F, Out.Path());
    });
    EXPECT_EQ(Statuses, (std::vector<std::string>{"Completed", "Completed"}));
    const std::vector<std::string> Files = FilesIn(Out.Path());
    ASSERT_EQ(Files.size(), 2u);
    const struct {
        const char* Name;
        double Seconds;
        double Tone;
    } Titles[] = {{"VANTLOR_CELLS_T01.flac", kLongTitleSeconds, kLongTitleTone},
                  {"VANTLOR_CELLS_T02.flac", kCellsShortTitleSeconds, kCellsShortTitleTone}};
    for (std::size_t I = 0; I < Files.size(); ++I) {
        SCOPED_TRACE(Files[I]);
        EXPECT_EQ(std::filesystem::path(Files[I]).filename(), Titles[I].Name);
        const AudioProbe P = ProbeAudio(Files[I]);
        ASSERT_EQ(P.Error, "");
        EXPECT_EQ(P.Codec, "flac");
        EXPECT_EQ(P.Channels, 2);
        EXPECT_NEAR(P.Seconds, Titles[I].Seconds, kDurationTolerance);
        EXPECT_NEAR(DominantFrequency(P.Left, P.SampleRate, 200, 1000, 5), Titles[I].Tone, 5);
    }
}

} // namespace
