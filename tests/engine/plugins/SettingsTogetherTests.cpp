// Settings that go together only within the encoder libraries' own limits, through the real plug-ins
// at the rate of the samples they are handed: on each side of every limit, what is taken is written
// as asked (read back: rate, bitrate, profile), what the library would change or refuse is refused
// before anything is written, naming the settings, and what the library writes nearby is written with
// the value told.
#include "engine/plugins/EncoderSettings.h"
#include "engine/plugins/SettingsTogether.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/engine/plugins/HeaderFields.h"
#include "tests/engine/plugins/LameDecode.h"
#include "tests/engine/plugins/PluginFolder.h"
#include "tests/engine/plugins/ToneConversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

using namespace testing_support;

namespace settings_together {

constexpr double kTogetherSeconds = 1.0;
constexpr int kAacChannels = 2;
// How far above its bitrate a stream may lie: the encoder's rate control follows a second of a tone
// no closer.
constexpr double kBitrateShare = 1.15;

enum class Outcome { Written, Told, Refused };

struct TogetherCase {
    const char* Label;
    const char* Plugin;
    const char* Extension;
    std::vector<AudioParamPair> Pairs;
    int SourceRate;
    Outcome Result;
    // Refused and told: the settings named ("settings 1 and 8"); told: the value written.
    const char* Named = "";
    int32_t Used = 0;
    // Written and told: what the file shows; 0 or "" where it is not looked at.
    int Rate = 0;
    int64_t DeclaredBitRate = 0;
    const char* Profile = "";
    int AdtsId = -1;
};

void PrintTo(const TogetherCase& C, std::ostream* Out) {
    *Out << C.Label;
}

using enum Outcome;

const std::vector<TogetherCase> kCases = {
    // MP3: a constant bitrate on its rate's ladder (MPEG-1 from 32000 Hz, MPEG-2 from 16000 Hz,
    // below that the lower half of MPEG-2's), asked or the source's nearest.
    {"Mp3TopOfMpeg2",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 160}, {8, 22050}},
     48000,
     Written,
     "",
     0,
     22050,
     160000},
    {"Mp3AboveMpeg2",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 320}, {8, 22050}},
     48000,
     Refused,
     "settings 1 and 8"},
    {"Mp3TopOfMpeg25",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 64}, {8, 8000}},
     48000,
     Written,
     "",
     0,
     8000,
     64000},
    {"Mp3AboveMpeg25",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 80}, {8, 8000}},
     48000,
     Refused,
     "settings 1 and 8"},
    {"Mp3DefaultAt8000", "Encoder_lame", "mp3", {{8, 8000}}, 48000, Refused, "settings 1 and 8"},
    {"Mp3BottomOfMpeg1",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 32}, {8, 48000}},
     48000,
     Written,
     "",
     0,
     48000,
     32000},
    {"Mp3BelowMpeg1",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 8}, {8, 48000}},
     48000,
     Refused,
     "settings 1 and 8"},
    {"Mp3OffTheSourcesLadder", "Encoder_lame", "mp3", {{0, 0}, {1, 144}}, 48000, Refused, "setting 1"},
    {"Mp3OnTheSourcesLadder",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 144}},
     22050,
     Written,
     "",
     0,
     22050,
     144000},
    {"Mp3AverageTop", "Encoder_lame", "mp3", {{0, 1}, {2, 160}, {8, 22050}}, 48000, Written, "", 0, 22050},
    {"Mp3AverageAbove",
     "Encoder_lame",
     "mp3",
     {{0, 1}, {2, 200}, {8, 22050}},
     48000,
     Refused,
     "settings 2 and 8"},
    {"Mp3VariableLimitsCrossed",
     "Encoder_lame",
     "mp3",
     {{0, 2}, {4, 256}, {5, 128}},
     48000,
     Refused,
     "settings 4 and 5"},
    {"Mp3VariableLimits", "Encoder_lame", "mp3", {{0, 2}, {4, 128}, {5, 256}}, 48000, Written, "", 0, 48000},
    {"Mp3VariableHighestAboveMpeg25",
     "Encoder_lame",
     "mp3",
     {{0, 2}, {5, 80}, {8, 8000}},
     48000,
     Refused,
     "settings 5 and 8"},
    // A free format stream's own bitrate, down to a stereo MPEG-1 frame that holds more than its side
    // information (below it the encoder stops the process); its files are read back on their own, below.
    {"Mp3FreeFormatStereoBelowItsFrame",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 8}, {10, 1}},
     48000,
     Refused,
     "settings 1 and 10"},
    {"Mp3FreeFormatStereoBelowItsFrameAt32000",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 8}, {6, 2}, {8, 32000}, {10, 1}},
     48000,
     Refused,
     "settings 1, 10 and 8"},
    // The highpass filter from its first band up to below half the rate, below the lowpass filter.
    {"Mp3HighpassAtItsFloor", "Encoder_lame", "mp3", {{25, 1}, {26, 523}}, 48000, Written, "", 0, 48000},
    {"Mp3HighpassBelowItsFloor", "Encoder_lame", "mp3", {{25, 1}, {26, 522}}, 48000, Refused, "setting 26"},
    {"Mp3HighpassAtHalfTheRate",
     "Encoder_lame",
     "mp3",
     {{25, 1}, {26, 11025}, {8, 22050}},
     48000,
     Refused,
     "settings 26 and 8"},
    {"Mp3FiltersKeepingNothing",
     "Encoder_lame",
     "mp3",
     {{22, 1}, {23, 1000}, {25, 1}, {26, 900}},
     48000,
     Refused,
     "settings 26 and 23"},
    {"Mp3LowpassWithoutFrequency", "Encoder_lame", "mp3", {{22, 1}}, 48000, Refused, "settings 22 and 23"},
    {"Mp3LowpassAboveItsTop",
     "Encoder_lame",
     "mp3",
     {{22, 1}, {23, 22000}},
     48000,
     Told,
     "setting 23",
     20500,
     48000},
    // AAC: a channel's bitrate up to six bits a sample; LTP only in MPEG-4; MPEG-2 only in .aac.
    {"AacMostAChannelCarries", "Encoder_AacMp4", "aac", {{0, 48000}}, 8000, Written, "", 0, 8000},
    {"AacAboveWhatAChannelCarries",
     "Encoder_AacMp4",
     "aac",
     {{0, 64000}},
     8000,
     Told,
     "setting 0",
     48000,
     8000},
    // ...and at least what the encoder keeps for the bands of its rate and bandwidth.
    {"AacLeastAChannelCarries", "Encoder_AacMp4", "aac", {{0, 11500}}, 48000, Written, "", 0, 48000},
    {"AacBelowWhatAChannelCarries",
     "Encoder_AacMp4",
     "aac",
     {{0, 8000}},
     48000,
     Told,
     "setting 0",
     11500,
     48000},
    {"AacBelowWhatAChannelCarriesAt96000",
     "Encoder_AacMp4",
     "aac",
     {{0, 16000}},
     96000,
     Told,
     "setting 0",
     24500,
     96000},
    {"AacLeastOfAWideBand", "Encoder_AacMp4", "aac", {{0, 21000}, {2, 16000}}, 48000, Written, "", 0, 48000},
    {"AacBelowTheLeastOfAWideBand",
     "Encoder_AacMp4",
     "aac",
     {{0, 20000}, {2, 16000}},
     48000,
     Told,
     "setting 0",
     21000,
     48000},
    {"AacBelowTheLeastOfANarrowBand",
     "Encoder_AacMp4",
     "aac",
     {{0, 8000}, {2, 1000}},
     48000,
     Told,
     "setting 0",
     9500,
     48000},
    {"AacMpeg2LowComplexity",
     "Encoder_AacMp4",
     "aac",
     {{3, 1}, {4, 1}},
     48000,
     Written,
     "",
     0,
     48000,
     0,
     "LC",
     1},
    {"AacMpeg2Ltp", "Encoder_AacMp4", "aac", {{3, 1}, {4, 3}}, 48000, Refused, "settings 3 and 4"},
    {"AacMpeg4Ltp", "Encoder_AacMp4", "aac", {{3, 0}, {4, 3}}, 48000, Written, "", 0, 48000, 0, "LTP", 0},
    {"M4aMpeg2", "Encoder_AacMp4", "m4a", {{3, 1}}, 48000, Refused, "setting 3"},
    {"AacQualityAndBitrate",
     "Encoder_AacMp4",
     "aac",
     {{1, 50}, {0, 64000}},
     48000,
     Refused,
     "settings 1 and 0"},
    // Ogg Vorbis: a variable bitrate needs a limit, lowest below highest; every bitrate within what the
    // encoder's setups of the rate manage, none above 50000 Hz.
    {"OggVariableWithoutLimits", "Encoder_OggVorbis", "ogg", {{0, 1}}, 48000, Refused, "setting 0"},
    {"OggVariableLimitsCrossed",
     "Encoder_OggVorbis",
     "ogg",
     {{0, 1}, {2, 256}, {3, 64}},
     48000,
     Refused,
     "settings 2 and 3"},
    {"OggVariableAt8000", "Encoder_OggVorbis", "ogg", {{0, 1}, {2, 64}, {3, 96}}, 8000, Written, "", 0, 8000},
    {"OggVariableAbove8000s",
     "Encoder_OggVorbis",
     "ogg",
     {{0, 1}, {2, 64}, {3, 112}},
     8000,
     Refused,
     "settings 2 and 3"},
    {"OggConstantAt8000", "Encoder_OggVorbis", "ogg", {{0, 3}, {4, 80}}, 8000, Written, "", 0, 8000, 80000},
    {"OggConstantAbove8000s", "Encoder_OggVorbis", "ogg", {{0, 3}, {4, 96}}, 8000, Refused, "setting 4"},
    {"OggAverageAt96000", "Encoder_OggVorbis", "ogg", {{0, 2}, {4, 128}}, 96000, Refused, "setting 4"},
    {"OggQualityAt96000", "Encoder_OggVorbis", "ogg", {{0, 0}, {1, 400}}, 96000, Written, "", 0, 96000},
    // WAVE at the source's rate: one a WAVE file takes.
    {"WavSourceRate8000", "Encoder_WAVE", "wav", {{1, -1}}, 8000, Written, "", 0, 8000},
    {"WavSourceRate7999", "Encoder_WAVE", "wav", {{1, -1}}, 7999, Refused, "setting 1"},
};

// Every plug-in whose settings go only together (its table's words say what they take) has its cases
// here, and only those.
TEST(SettingsTogetherTables, HoldEveryPluginWithRulesTogether) {
    std::set<std::string> WithRules, Cased;
    for (const encoder_settings::PluginSettings& P : encoder_settings::AllPlugins())
        if (P.Together) WithRules.insert(P.Plugin);
    for (const TogetherCase& C : kCases)
        Cased.insert(C.Plugin);
    EXPECT_EQ(Cased, WithRules);
}

class SettingsTogether : public ::testing::TestWithParam<TogetherCase> {
protected:
    PluginFolder FFolder;
};

TEST_P(SettingsTogether, AreWrittenAsTakenToldOrRefusedBeforeAnythingIsWritten) {
    const TogetherCase& C = GetParam();
    TAudioEncoderScheme Scheme;
    Scheme.PluginPath = FFolder.Bin() + C.Plugin + ".dll";
    std::copy(C.Pairs.begin(), C.Pairs.end(), Scheme.Params.Pairs);
    Scheme.Params.PairCount = int32_t(C.Pairs.size());
    const std::string Path = FFolder.Output(std::string("out.") + C.Extension);
    const std::vector<int16_t> Samples = StereoTone(kTogetherSeconds, C.SourceRate);
    ToneConversion Run;
    const bool Converted = Run.Convert(Scheme, Path, Samples, {}, C.SourceRate);

    // What the tools tell of these settings for this source and file.
    const encoder_settings::PluginSettings& Table = *encoder_settings::SettingsOf(C.Plugin);
    const encoder_settings::Verdict Verdict =
        encoder_settings::Together(Table, C.Pairs.data(), int32_t(C.Pairs.size()), {C.SourceRate, Path});
    const std::string Named = std::string(C.Named) + " of " + C.Plugin + ".dll (";
    if (C.Result == Refused) {
        EXPECT_FALSE(Converted);
        EXPECT_EQ(Run.LastOpenError.rfind(Named, 0), 0u) << Run.LastOpenError;
        EXPECT_NE(Run.LastOpenError.find(" cannot be "), std::string::npos) << Run.LastOpenError;
        EXPECT_FALSE(std::filesystem::exists(Path));
        ASSERT_EQ(Verdict.Refused.size(), 1u);
        return;
    }
    ASSERT_TRUE(Converted) << Run.LastOpenError;
    EXPECT_TRUE(Verdict.Takes());
    if (C.Result == Told) {
        ASSERT_EQ(Verdict.Told.size(), 1u);
        const std::string Told =
            encoder_settings::ToldText(Verdict.Told[0], encoder_settings::NumberedNames(Table));
        EXPECT_EQ(Told.rfind(Named, 0), 0u) << Told;
        EXPECT_NE(Told.find(", written as " + std::to_string(C.Used) + ": "), std::string::npos) << Told;
    } else {
        EXPECT_TRUE(Verdict.Told.empty());
    }
    const AudioProbe Probe = ProbeAudio(Path);
    ASSERT_EQ(Probe.Error, "");
    EXPECT_EQ(Probe.SampleRate, C.Rate);
    if (C.DeclaredBitRate) EXPECT_EQ(Probe.StreamBitRate, C.DeclaredBitRate);
    if (*C.Profile) EXPECT_EQ(Probe.Profile, C.Profile);
    if (C.AdtsId >= 0) EXPECT_EQ(AdtsMpegId(Path), C.AdtsId);
    const double High = std::min(4000.0, Probe.SampleRate / 2.0 - 200);
    EXPECT_NEAR(DominantFrequency(Probe.Left, Probe.SampleRate, 200, High, 2), kToneHz, 10.0);
    // An AAC stream carries no more than the bitrate its channels were written with (asked or told).
    if (const int32_t Asked = encoder_settings::ValueOf(Table, C.Pairs.data(), int32_t(C.Pairs.size()), 0);
        std::string(C.Plugin) == "Encoder_AacMp4" && std::string(C.Extension) == "aac" && Asked > 0)
        EXPECT_LE(AdtsPayloadBitRate(Path),
                  kAacChannels * (C.Result == Told ? C.Used : Asked) * kBitrateShare);
    if (C.Result != Told) return;
    // The file is the one the value told writes when asked for.
    Scheme.Params.Pairs[Scheme.Params.PairCount++] = {Verdict.Told[0].Ids[0], C.Used};
    const std::string Asked = FFolder.Output(std::string("asked.") + C.Extension);
    ToneConversion AskedRun;
    ASSERT_TRUE(AskedRun.Convert(Scheme, Asked, Samples, {}, C.SourceRate));
    const AudioProbe AskedProbe = ProbeAudio(Asked);
    EXPECT_EQ(Probe.FileSize, AskedProbe.FileSize);
    EXPECT_EQ(Probe.Left, AskedProbe.Left);
}

INSTANTIATE_TEST_SUITE_P(Plugins, SettingsTogether, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TogetherCase>& Info) { return Info.param.Label; });

// The lowpass filter told as written at the top of the encoder's range is the one in the file: a tone
// between that top and the asked frequency is gone, one below it stays.
TEST(SettingsTogetherFilter, TheLowpassToldIsTheOneWritten) {
    PluginFolder Folder;
    TAudioEncoderScheme Scheme;
    Scheme.PluginPath = Folder.Bin() + "Encoder_lame.dll";
    const AudioParamPair Pairs[] = {{0, 0}, {1, 320}, {22, 1}, {23, 22000}};
    std::copy(std::begin(Pairs), std::end(Pairs), Scheme.Params.Pairs);
    Scheme.Params.PairCount = int32_t(std::size(Pairs));
    const auto Level = [&](double Hz) {
        const std::string Path = Folder.Output("tone.mp3");
        ToneConversion Run;
        EXPECT_TRUE(Run.Convert(Scheme, Path, StereoTone(kTogetherSeconds, kSourceRate, Hz)));
        const AudioProbe Probe = ProbeAudio(Path);
        double Sum = 0;
        for (float S : Probe.Left)
            Sum += double(S) * S;
        return std::sqrt(Sum / double(std::max<size_t>(1, Probe.Left.size())));
    };
    constexpr double kToneLevel = 0.5 / std::numbers::sqrt2; // of a sine at half of full scale
    EXPECT_GT(Level(19000), 0.5 * kToneLevel);
    EXPECT_LT(Level(21500), 0.05 * kToneLevel);
}

// A free format MP3 stream carries the bitrate asked, on each side of where a frame has room for its
// stereo side information, and however many samples a call brings: here the whole tone in one block,
// which at 320 kbit/s and 8000 Hz takes four times the bytes a sample of the MPEG ladders' bitrates
// takes. FFmpeg does not decode free format streams; the encoder library's own decoder reads them.
TEST(SettingsTogetherFreeFormat, CarriesTheBitrateAskedInABlockOfAnyLength) {
    constexpr double kSeconds = 4;
    // What the decoder leaves in: the encoder's delay and padding and the information frame, up to four
    // frames of 576 samples at 8000 Hz.
    constexpr double kFramesLeftInSeconds = 0.3;
    constexpr double kBitrateShare = 0.06; // the tag, at 8 kbit/s
    const struct {
        const char* Label;
        std::vector<AudioParamPair> Pairs;
        int Kbps, Rate, Channels;
    } Cases[] = {
        {"320 kbit/s at 8000 Hz", {{0, 0}, {1, 320}, {8, 8000}, {10, 1}}, 320, 8000, 2},
        {"16 kbit/s stereo at 48000 Hz", {{0, 0}, {1, 16}, {10, 1}}, 16, 48000, 2},
        {"8 kbit/s mono at 48000 Hz", {{0, 0}, {1, 8}, {6, 3}, {10, 1}}, 8, 48000, 1},
        {"8 kbit/s stereo at 24000 Hz", {{0, 0}, {1, 8}, {8, 24000}, {10, 1}}, 8, 24000, 2},
    };
    PluginFolder Folder;
    const std::vector<int16_t> Samples = StereoTone(kSeconds);
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TAudioEncoderScheme Scheme;
        Scheme.PluginPath = Folder.Bin() + "Encoder_lame.dll";
        std::copy(C.Pairs.begin(), C.Pairs.end(), Scheme.Params.Pairs);
        Scheme.Params.PairCount = int32_t(C.Pairs.size());
        const std::string Path = Folder.Output("free.mp3");
        ToneConversion Run;
        ASSERT_TRUE(Run.OpenOutput(Scheme, Path, {})) << Run.LastOpenError;
        EXPECT_TRUE(Run.AudioSamples(Samples.data(), uint32_t(Samples.size() * sizeof(int16_t))));
        ASSERT_TRUE(Run.CloseOutput());
        const AudioProbe Probe = DecodeMp3WithLame(Path);
        ASSERT_EQ(Probe.Error, "");
        EXPECT_EQ(Probe.SampleRate, C.Rate);
        EXPECT_EQ(Probe.Channels, C.Channels);
        EXPECT_NEAR(Probe.Seconds, kSeconds + kFramesLeftInSeconds / 2, kFramesLeftInSeconds / 2);
        // Every frame of the file at the bitrate asked.
        EXPECT_NEAR(double(Probe.FileSize) * 8 / Probe.Seconds / 1000, C.Kbps, C.Kbps * kBitrateShare);
        const double High = std::min(4000.0, Probe.SampleRate / 2.0 - 200);
        EXPECT_NEAR(DominantFrequency(Probe.Left, Probe.SampleRate, 200, High, 2), kToneHz, 10.0);
    }
}

} // namespace settings_together
