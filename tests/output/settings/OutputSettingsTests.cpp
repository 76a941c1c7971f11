// The stand-in output settings dialog: the MP3 answer the source dialog and title loading take, the
// test switch that hands out a shipped video profile, and its two buttons in a modal loop.
#include "conversion/Profilemanager.h"
#include "output/AudioPreset.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/core/Files.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestPaths.h"

#include <cstring>

namespace {

class OutputSettingsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        SetExecutableFolderForTesting(testing_support::BinDir() + "/");
        Form = new TOutputSettingsForm(FOwner.get());
    }
    void TearDown() override {
        TOutputSettingsForm::SetVideoProfileForTesting(nullptr);
        SetExecutableFolderForTesting("");
        DialogTest::TearDown();
    }
    TOutputSettingsForm* Form = nullptr;
};

TEST_F(OutputSettingsTest, AnswersTheFirstMp3Preset) {
    EXPECT_EQ(Form->GetVideoProfile(), nullptr);
    TAudioEncoderScheme* S = Form->GetAudioEncoderScheme();
    ASSERT_NE(S, nullptr);
    LamePreset Lame;
    AudioParamBlock Expected{};
    Lame.ApplyPreset(0, &Expected);
    EXPECT_EQ(S->PresetName, Lame.GetPresetName(0));
    EXPECT_EQ(S->PluginPath, Lame.GetPluginPath());
    EXPECT_EQ(S->Extension, "mp3");
    ASSERT_GT(S->Params.PairCount, 0);
    EXPECT_EQ(S->Params.PairCount, Expected.PairCount);
    EXPECT_EQ(std::memcmp(S->Params.Pairs, Expected.Pairs, sizeof Expected.Pairs), 0);
    EXPECT_EQ(Form->GetOutputFormatName(), "MP3");
    EXPECT_EQ(Form->GetOutputFileExt(), "mp3");
    EXPECT_EQ(Form->btnOk->Parent(), Form->MainPanel);
    EXPECT_EQ(Form->MainPanel->Align(), alClient);
}

TEST_F(OutputSettingsTest, TheTestSwitchHandsOutAFreshCopyOfAShippedVideoProfile) {
    TProfileManager Shipped(testing_support::BinDir() + "/profiles/");
    Shipped.LoadProfiles();
    ASSERT_GT(Shipped.GetCount(), 0);
    TVideoProfile* Source = Shipped.GetProfile(0);
    TOutputSettingsForm::SetVideoProfileForTesting(Source);
    TVideoProfile* First = Form->GetVideoProfile();
    ASSERT_NE(First, nullptr);
    EXPECT_NE(First, Source);
    EXPECT_EQ(First->ProfileName, Source->ProfileName);
    EXPECT_EQ(Form->GetAudioEncoderScheme(), nullptr);
    EXPECT_EQ(Form->GetOutputFormatName(), Source->VideoFormatName());
    EXPECT_EQ(Form->GetOutputFileExt(), Source->Extension);
}

// OK and the caller's Cancel each end the modal loop with their own result.
TEST_F(OutputSettingsTest, OkAndTheCallersCancelEndTheDialog) {
    Form->btnCancel->SetCaption("&Back");
    for (auto [Button, Result] : {std::pair{Form->btnOk, mrOk}, std::pair{Form->btnCancel, mrCancel}}) {
        SCOPED_TRACE(Button->Name());
        Script({[this, B = Button] {
            EXPECT_EQ(Form->btnCancel->Caption(), "&Back");
            ClickCentre(B);
        }});
        EXPECT_EQ(Form->ShowModal(), Result);
    }
}

} // namespace
