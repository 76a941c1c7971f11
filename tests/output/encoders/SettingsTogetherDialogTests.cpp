// The setting dialogs judge their settings together as the plug-ins do: OK with settings that cannot
// go together says why, naming the controls, and keeps the dialog open; OK with a value the plug-in
// writes in place of a chosen one tells it and ends the dialog. What a dialog refuses, its plug-in
// refuses for a DVD's 48000 Hz sound; what it tells, the plug-in writes.
#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/LameSettingFrm.h"
#include "output/encoders/OggSettingFrm.h"
#include "output/encoders/SettingForms.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzSpinEdit.h"
#include "tests/engine/plugins/PluginFolder.h"
#include "tests/engine/plugins/ToneConversion.h"
#include "tests/output/encoders/SettingDialogTestSupport.h"

#include <functional>

namespace {

using testing_support::PluginFolder;
using testing_support::StereoTone;
using testing_support::ToneConversion;

constexpr double kToneSeconds = 0.2;

enum class Verdict { Refused, Told };

struct DialogCase {
    const char* Label;
    TSettingFormKind Kind;
    const char* Plugin;
    const char* Extension;
    std::function<void(TSettingBaseForm*)> Choose;
    Verdict Expected;
    const char* Text;
};

TLameSettingForm* Lame(TSettingBaseForm* F) {
    return dynamic_cast<TLameSettingForm*>(F);
}
TAACSettingForm* Aac(TSettingBaseForm* F) {
    return dynamic_cast<TAACSettingForm*>(F);
}

const DialogCase kCases[] = {
    {"Mp3LimitsCrossed", TSettingFormKind::Lame, "Encoder_lame", "mp3",
     [](TSettingBaseForm* F) {
         Lame(F)->rbVBR->SetChecked(true);
         Lame(F)->chkMinVBR->SetChecked(true);
         Lame(F)->chkMaxVBR->SetChecked(true);
         Lame(F)->cbVBRMinValue->SetItemIndex(13); // 320
         Lame(F)->cbVBRMaxValue->SetItemIndex(8);  // 128
     },
     Verdict::Refused,
     "Min Bitrate and Max Bitrate cannot be 320 and 128 together: the lowest bitrate is above the highest."},
    {"Mp3HighpassBelowItsFloor", TSettingFormKind::Lame, "Encoder_lame", "mp3",
     [](TSettingBaseForm* F) {
         Lame(F)->chkHighpassFilter->SetChecked(true);
         Lame(F)->edtHighpassFilterValue->SetValue(100);
     },
     Verdict::Refused,
     "Highpass Filter cannot be 100: at the source's 48000 Hz the encoder's highpass filter starts at 523 "
     "Hz."},
    {"Mp3LowpassAboveItsTop", TSettingFormKind::Lame, "Encoder_lame", "mp3",
     [](TSettingBaseForm* F) { Lame(F)->edtLowpassFilterValue->SetValue(22000); }, Verdict::Told,
     "Lowpass Filter is 22000, written as 20500: with a constant bitrate the encoder's lowpass filter goes "
     "up "
     "to 20500 Hz."},
    {"AacAboveWhatAChannelCarries", TSettingFormKind::AAC, "Encoder_AacMp4", "aac",
     [](TSettingBaseForm* F) { Aac(F)->cbBitrate->SetItemIndex(12); }, Verdict::Told,
     "Bitrate is 320000, written as 288000: at 48000 Hz an AAC channel carries at most 288000 bit/s."},
    {"AacMpeg2Ltp", TSettingFormKind::AAC, "Encoder_AacMp4", "aac",
     [](TSettingBaseForm* F) {
         Aac(F)->cbMPEGVersion->SetItemIndex(0);
         Aac(F)->cbAACObjectType->SetItemIndex(2);
     },
     Verdict::Refused,
     "MPEG Version and AAC Object Type cannot be MPEG 2 and LTP together: MPEG-2 AAC has no long-term "
     "prediction (LTP): it takes Main or Low Complexity."},
    {"AacQualityAndBitrate", TSettingFormKind::AAC, "Encoder_AacMp4", "aac",
     [](TSettingBaseForm* F) {
         Aac(F)->chkQuality->SetChecked(true);
         Aac(F)->cbBitrate->SetItemIndex(1); // 64000
     },
     Verdict::Refused,
     "Quantizer Quality and Bitrate cannot be 100 and 64000 together: with a quantizer quality the encoder "
     "chooses the bitrate itself."},
};

class SettingsTogetherDialogTest : public SettingDialogTest {
protected:
    void Press(TButton* B) {
        ClickCentre(B);
        Pump();
    }
};

TEST_F(SettingsTogetherDialogTest, OkRefusesOrTellsWhatThePluginDoes) {
    PluginFolder Plugins;
    for (const DialogCase& C : kCases) {
        SCOPED_TRACE(C.Label);
        std::unique_ptr<TSettingBaseForm> F(CreateAudioSettingForm(C.Kind, kNoFixedMpegVersion));
        C.Choose(F.get());
        EXPECT_EQ(F->VerdictText(F->JudgeSettings()), C.Text);

        // OK shows the box over the dialog; once it is answered, a refusal leaves the dialog open.
        bool BoxOverDialog = false, OpenAfterBox = false;
        std::deque<std::function<void()>> Steps = {[&] { Press(F->btnOK); },
                                                   [&] {
                                                       BoxOverDialog = Screen->ActiveForm() &&
                                                                       Screen->ActiveForm() != F.get();
                                                       Display().KeyPress(win::VK_RETURN);
                                                       Pump();
                                                   }};
        if (C.Expected == Verdict::Refused)
            Steps.push_back([&] {
                OpenAfterBox = F->Visible() && Screen->ActiveForm() == F.get();
                Press(F->btnCancel);
            });
        Script(std::move(Steps));
        EXPECT_EQ(F->ShowModal(), C.Expected == Verdict::Refused ? mrCancel : mrOk);
        EXPECT_TRUE(BoxOverDialog);
        if (C.Expected == Verdict::Refused) EXPECT_TRUE(OpenAfterBox);

        // The plug-in, handed the dialog's settings with a DVD's sound, does the same.
        TAudioEncoderScheme Scheme;
        Scheme.PluginPath = Plugins.Bin() + C.Plugin + ".dll";
        Scheme.Params.PairCount = F->GetSettings(Scheme.Params.Pairs);
        ToneConversion Run;
        const bool Written = Run.Convert(Scheme, Plugins.Output(std::string("title.") + C.Extension),
                                         StereoTone(kToneSeconds), {}, encoder_settings::kDvdAudioRate);
        EXPECT_EQ(Written, C.Expected == Verdict::Told) << Run.LastOpenError;
    }
}

// Settings for the sound of several titles are judged at each of their rates: a refusal at any one is
// the dialog's, and each value written in place of the one chosen is told once for each rate it differs
// at.
TEST_F(SettingsTogetherDialogTest, EveryRateOfTheTitlesIsJudged) {
    std::unique_ptr<TSettingBaseForm> A(CreateAudioSettingForm(TSettingFormKind::AAC, kNoFixedMpegVersion));
    Aac(A.get())->cbBitrate->SetItemIndex(12); // 320000
    A->SetSourceRates({48000, 44100, 48000});
    EXPECT_EQ(
        A->VerdictText(A->JudgeSettings()),
        "Bitrate is 320000, written as 264600: at 44100 Hz an AAC channel carries at most 264600 bit/s.\n"
        "Bitrate is 320000, written as 288000: at 48000 Hz an AAC channel carries at most 288000 bit/s.");

    std::unique_ptr<TSettingBaseForm> O(CreateAudioSettingForm(TSettingFormKind::Ogg, kNoFixedMpegVersion));
    dynamic_cast<TOggSettingForm*>(O.get())->rbABR->SetChecked(true); // at 128 kbit/s
    EXPECT_TRUE(O->JudgeSettings().Takes());
    O->SetSourceRates({48000, 96000});
    EXPECT_EQ(O->VerdictText(O->JudgeSettings()),
              "Nominal Bitrate cannot be 128: at 96000 Hz the encoder manages no bitrate, only a quality.");
}

} // namespace
