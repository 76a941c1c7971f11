// A setting dialog judges its settings for the sound of the titles its choice goes to: an Ogg Vorbis
// average bitrate, which the encoder manages at 48000 Hz and not at 96000 Hz, is refused by the
// dialog's OK (the dialog saying why and staying open) for a title whose stream is at 96000 Hz, and
// taken for one at 48000 Hz; by the Output Format button for the selected title's stream, and by the
// source dialog's Next for the default streams of the titles that will be checked. The discs are
// scripted (a DVD's AC-3 and MPEG sound, which the window converts, is at 48000 Hz; a VOB set's may
// be at another rate).
#include "app/start/Version.h"
#include "conversion/main/MainFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "tests/conversion/main/OutputSettingChoices.h"
#include "tests/conversion/main/RunSampleDvd.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/app/FakeDVDEngine.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

const char* const kRefusal =
    "Nominal Bitrate cannot be 128: at 96000 Hz the encoder manages no bitrate, only a "
    "quality.";

struct RateCase {
    int Rate;
    bool Refused;
};
const RateCase kRates[] = {{96000, true}, {48000, false}};

// In the output settings dialog: OGG, Custom, an average bitrate (128 kbit/s), OK. Whether the
// setting dialog was still open after OK, and what it said.
struct Judged {
    bool StayedOpen = false;
    std::vector<std::string> Said;
};
void ChooseOggAverage(AppHarness& H, TOutputSettingsForm* D, Judged& J) {
    PressFormat(H, D, ofcOGG);
    H.WhenForm("OggSettingForm", [&H, &J](TCustomForm* S) {
        ClickMark(H, S, "rbABR");
        const std::size_t Before = H.Messages.size();
        H.AnswerMessageBox(VantlorName, "OK");
        ClickOk(H, S, "btnOK");
        H.Pump();
        for (std::size_t I = Before; I < H.Messages.size(); ++I)
            J.Said.push_back(H.Messages[I].Text);
        J.StayedOpen = S->ModalResult() == mrNone;
        if (J.StayedOpen) ClickOk(H, S, "btnCancel");
    });
    H.ClickCentre(D->btnCustomPreset);
    H.Pump();
}

// A title of a minute whose one stream, AC-3, is at Rate.
FakeTitle DiscTitle(int Rate) {
    FakeTitle Title;
    Title.Audio = {FakeAudio{dacAC3, "English", Rate, 2}};
    return Title;
}

void ExpectJudged(const Judged& J, const RateCase& C) {
    EXPECT_EQ(J.StayedOpen, C.Refused);
    EXPECT_EQ(J.Said, C.Refused ? std::vector<std::string>{kRefusal} : std::vector<std::string>{});
}

// A disc of two titles, one with its stream at 96000 Hz and one at 48000 Hz: each title's row
// selected, then the Output Format button.
TEST(SettingDialogRates, TheOutputFormatButtonJudgesForTheSelectedTitlesStream) {
    for (const RateCase& C : kRates) {
        SCOPED_TRACE(C.Rate);
        AppHarness H;
        FakeDVDEngine Engine;
        Engine.Sources["D:\\"] = {DiscTitle(96000), DiscTitle(48000)};
        H.WriteDrives({{'D', H.Folder().Home()}}, {{'D', "RATES"}});
        Judged J;
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            OpenSampleDvd(H, F);
            ASSERT_EQ(F->TaskList.size(), 2u);
            DVDConvertTask* Task = F->TaskList[C.Rate == 96000 ? 0 : 1];
            ClickTitleRow(H, F, TitleRow(F, Task), 120);
            ASSERT_EQ(F->CurrentTask, Task);
            H.WhenForm("OutputSettingsForm", [&](TCustomForm* D) {
                ChooseOggAverage(H, dynamic_cast<TOutputSettingsForm*>(D), J);
                ClickOk(H, D, "btnCancel");
            });
            H.ClickCentre(F->btnOutputFormat);
            H.Pump();
        });
        ExpectJudged(J, C);
    }
}

// A disc whose one title's stream is at the rate: the source dialog's Next shows the output settings,
// whose setting dialog judges for it before any task exists.
TEST(SettingDialogRates, NextJudgesForTheTitlesThatWillBeChecked) {
    for (const RateCase& C : kRates) {
        SCOPED_TRACE(C.Rate);
        AppHarness H;
        FakeDVDEngine Engine;
        Engine.Sources["D:\\"] = {DiscTitle(C.Rate)};
        H.WriteDrives({{'D', H.Folder().Home()}}, {{'D', "RATES"}});
        Judged J;
        H.Run([&] {
            auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
            ASSERT_NE(F, nullptr);
            OpenSampleDvd(H, F, [&](TOutputSettingsForm* D) { ChooseOggAverage(H, D, J); });
            EXPECT_EQ(F->TaskList.size(), 1u);
        });
        ExpectJudged(J, C);
    }
}

} // namespace
