// The AAC dialog's bitrate is per channel: a stereo conversion with the dialog's settings comes out
// at twice the chosen number, in both containers.
#include "output/AudioPreset.h"
#include "output/encoders/AACSettingFrm.h"
#include "output/encoders/SettingForms.h"
#include "rz/controls/RzComboBox.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/engine/plugins/PluginFolder.h"
#include "tests/engine/plugins/ToneConversion.h"
#include "tests/support/DialogTestSupport.h"

namespace {

using namespace testing_support;

// Each pass takes one preset, opens the AAC dialog for its container, picks the 64000 entry and
// copies the dialog's pairs with the preset's plug-in path and extension into a scheme. A four
// second stereo tone is converted with that scheme, and the finished file is probed for codec,
// channels, size and length.
constexpr double kSeconds = 4.0;
constexpr int kPerChannelItem = 1; // 64000
constexpr int kPerChannel = 64000;

class AACBitrateTest : public DialogTest {
protected:
    PluginFolder FFolder;
};

TEST_F(AACBitrateTest, TheChosenBitrateIsForEachOfTheTwoChannels) {
    std::unique_ptr<PresetBase> Presets[] = {std::make_unique<AacPreset>(), std::make_unique<Mp4Preset>()};
    for (auto& Preset : Presets) {
        SCOPED_TRACE(Preset->GetExtension());
        std::unique_ptr<TSettingBaseForm> Form(CreateAudioSettingForm(
            TSettingFormKind::AAC,
            Preset->GetExtension() == "mp4" ? kMp4MpegVersionItem : kNoFixedMpegVersion));
        auto* F = dynamic_cast<TAACSettingForm*>(Form.get());
        ASSERT_NE(F, nullptr);
        F->cbBitrate->SetItemIndex(kPerChannelItem);
        TAudioEncoderScheme Scheme;
        Scheme.PluginPath = Preset->GetPluginPath();
        Scheme.Extension = Preset->GetExtension();
        Scheme.Params.PairCount = F->GetSettings(Scheme.Params.Pairs);
        // The bitrate pair, id 0, sits in the second slot. If it were not 64000 here, the
        // measurement below would be judging some other setting.
        ASSERT_EQ(Scheme.Params.Pairs[1].Id, 0);
        ASSERT_EQ(Scheme.Params.Pairs[1].Value, kPerChannel);

        const std::string Path = FFolder.Output("tone." + Scheme.Extension);
        ToneConversion Run;
        ASSERT_TRUE(Run.Convert(Scheme, Path, StereoTone(kSeconds)));
        const AudioProbe Probe = ProbeAudio(Path);
        ASSERT_EQ(Probe.Error, "");
        EXPECT_EQ(Probe.Codec, "aac");
        EXPECT_EQ(Probe.Channels, 2);
        // Bytes times 8 over the length give the average rate of the whole file, container data
        // included. The target is 2 * 64000 = 128000 with 12800 of room either way, so a file made
        // at 64000 in total fails.
        const double BitsPerSecond = Probe.FileSize * 8.0 / Probe.Seconds;
        EXPECT_NEAR(BitsPerSecond, 2.0 * kPerChannel, 0.1 * 2 * kPerChannel);
    }
}

} // namespace
