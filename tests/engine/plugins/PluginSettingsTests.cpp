// What the plug-ins do with the settings the setting dialogs send beyond the presets, and how a
// missing plug-in, settings a plug-in refuses and an output it cannot write fail: cleanly, with a
// negative open result and no file left behind.
#include "engine/plugins/EncoderSettings.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/engine/plugins/PluginFolder.h"
#include "tests/engine/plugins/ToneConversion.h"
#include "tests/support/BuiltPlugins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace testing_support;

namespace {

constexpr double kSeconds = 1.0;
constexpr double kDurationTolerance = 0.050;

TAudioEncoderScheme Scheme(const PluginFolder& Folder, const std::string& Plugin,
                           std::vector<AudioParamPair> Pairs) {
    TAudioEncoderScheme scheme;
    scheme.PluginPath = Folder.Bin() + Plugin + ".dll";
    for (size_t i = 0; i < Pairs.size(); ++i)
        scheme.Params.Pairs[i] = Pairs[i];
    scheme.Params.PairCount = int32_t(Pairs.size());
    return scheme;
}

struct SettingsCase {
    const char* Label;
    const char* Plugin;
    const char* Extension;
    std::vector<AudioParamPair> Pairs;
    const char* Container;
    const char* Codec;
    int Rate;
    int Channels;
    int64_t BitRate = 0; // declared, exactly; 0: not checked
    int AdtsId = -1;     // ADTS streams: the MPEG version bit
};

void PrintTo(const SettingsCase& C, std::ostream* Out) {
    *Out << C.Label;
}

const char* const kMp4 = "mov,mp4,m4a,3gp,3g2,mj2";

const std::vector<SettingsCase> kSettings = {
    {"Mp3Mono", "Encoder_lame", "mp3", {{0, 0}, {1, 96}, {6, 3}}, "mp3", "mp3", 48000, 1, 96000},
    {"Mp3Rate22050", "Encoder_lame", "mp3", {{0, 0}, {1, 64}, {8, 22050}}, "mp3", "mp3", 22050, 2, 64000},
    {"Mp3StereoAbr", "Encoder_lame", "mp3", {{0, 1}, {2, 160}, {6, 0}}, "mp3", "mp3", 48000, 2},
    {"Mp3VbrOldMethodLimits",
     "Encoder_lame",
     "mp3",
     {{0, 2}, {4, 96}, {5, 192}, {11, 0}, {12, 3}, {13, 1}, {14, 1}, {6, 1}},
     "mp3",
     "mp3",
     48000,
     2},
    {"Mp3FlagsFiltersAth",
     "Encoder_lame",
     "mp3",
     {{0, 0},
      {1, 192},
      {7, 5},
      {15, 1},
      {16, 0},
      {17, 1},
      {18, 1},
      {19, 1},
      {21, 1},
      {22, 1},
      {23, 16000},
      {25, 1},
      {26, 600},
      {29, 0},
      {30, 0},
      {31, 1},
      {32, 10},
      {33, 1},
      {34, 1}},
     "mp3",
     "mp3",
     48000,
     2,
     192000},
    {"Mp3NoFiltersNoAth",
     "Encoder_lame",
     "mp3",
     {{0, 0}, {1, 128}, {28, 1}, {29, 1}},
     "mp3",
     "mp3",
     48000,
     2},
    {"Mp3InRiffWave", "Encoder_lame", "wav", {{0, 0}, {1, 128}, {40, 1}}, "wav", "mp3", 48000, 2},
    {"OggManagedVbr", "Encoder_OggVorbis", "ogg", {{0, 1}, {2, 64}, {3, 256}}, "ogg", "vorbis", 48000, 2},
    {"OggCbr", "Encoder_OggVorbis", "ogg", {{0, 3}, {4, 192}}, "ogg", "vorbis", 48000, 2, 192000},
    {"WavMuLawAuto", "Encoder_WAVE", "wav", {{0, 16}, {1, -1}, {2, -1}}, "wav", "pcm_mulaw", 48000, 2},
    {"WavALaw", "Encoder_WAVE", "wav", {{0, 17}, {1, 22050}, {2, 2}}, "wav", "pcm_alaw", 22050, 2},
    {"WavImaAdpcmMono",
     "Encoder_WAVE",
     "wav",
     {{0, 18}, {1, 22050}, {2, 1}},
     "wav",
     "adpcm_ima_wav",
     22050,
     1},
    {"WavImaAdpcmStereo",
     "Encoder_WAVE",
     "wav",
     {{0, 18}, {1, 44100}, {2, 2}},
     "wav",
     "adpcm_ima_wav",
     44100,
     2},
    {"WavMsAdpcmMono11025",
     "Encoder_WAVE",
     "wav",
     {{0, 19}, {1, 11025}, {2, 1}},
     "wav",
     "adpcm_ms",
     11025,
     1},
    {"WavNoPairs", "Encoder_WAVE", "wav", {}, "wav", "pcm_s16le", 48000, 2},
    {"AacMainQualityBandwidth",
     "Encoder_AacMp4",
     "aac",
     {{1, 60}, {0, -1}, {2, 16000}, {3, 1}, {4, 0}, {6, 1}, {5, 1}},
     "aac",
     "aac",
     48000,
     2,
     0,
     1},
    {"AacMpeg4Adts", "Encoder_AacMp4", "aac", {{0, 64000}, {3, 0}, {4, 1}}, "aac", "aac", 48000, 2, 0, 0},
    {"M4aLtp", "Encoder_AacMp4", "m4a", {{0, 48000}, {3, 0}, {4, 3}, {5, 1}, {6, 1}}, kMp4, "aac", 48000, 2},
    {"WmaSameAsSource", "Encoder_WindowsMediaV9", "wma", {}, "asf", "wmav2", 48000, 2, 128000},
    {"RaSameAsSource", "Encoder_RealMedia", "ra", {}, "rm", "ac3", 48000, 2, 192000},
    {"ApeExtraHighId3", "Encoder_APE", "ape", {{0, 1}, {1, 4000}}, "ape", "ape", 48000, 2},
    {"ApeNoPairs", "Encoder_APE", "ape", {}, "ape", "ape", 48000, 2},
    {"MpcNoPairs", "Encoder_Musepack", "mpc", {}, "mpc8", "musepack8", 48000, 2},
    {"FlacNoPairs", "Encoder_FLAC", "flac", {}, "flac", "flac", 48000, 2},
};

TEST(PluginSettingsTables, HoldEveryPluginBuilt) {
    std::vector<std::string> Named;
    for (const SettingsCase& C : kSettings)
        Named.push_back(C.Plugin);
    ExpectEveryBuiltPlugin(Named, "the table of settings honoured");
}

class PluginSettings : public ::testing::TestWithParam<SettingsCase> {
protected:
    PluginFolder FFolder;
};

TEST_P(PluginSettings, AreHonouredInTheFile) {
    const SettingsCase& c = GetParam();
    std::string path = FFolder.Output(std::string("out.") + c.Extension);
    ToneConversion run;
    ASSERT_TRUE(run.Convert(Scheme(FFolder, c.Plugin, c.Pairs), path, StereoTone(kSeconds)))
        << "open result " << run.LastOpenResult;
    AudioProbe probe = ProbeAudio(path);
    ASSERT_EQ(probe.Error, "");
    EXPECT_EQ(probe.Container, c.Container);
    EXPECT_EQ(probe.Codec, c.Codec);
    EXPECT_EQ(probe.SampleRate, c.Rate);
    EXPECT_EQ(probe.Channels, c.Channels);
    if (c.BitRate) EXPECT_EQ(probe.StreamBitRate, c.BitRate);
    if (c.AdtsId >= 0) EXPECT_EQ(AdtsMpegId(path), c.AdtsId);
    EXPECT_NEAR(probe.Seconds, kSeconds, kDurationTolerance);
    EXPECT_EQ(probe.Tag("title"), ToneTags().Name);
    EXPECT_NEAR(DominantFrequency(probe.Left, probe.SampleRate, 200, 4000, 2), kToneHz, 10.0);
}

INSTANTIATE_TEST_SUITE_P(Plugins, PluginSettings, ::testing::ValuesIn(kSettings),
                         [](const ::testing::TestParamInfo<SettingsCase>& Info) { return Info.param.Label; });

// Every plug-in refuses, in its Open, a pair its table of settings does not take (a value past each
// setting's highest, an id it has no setting for), naming the setting, the value and what it takes, and
// leaves no file: what the window hands it is held to the same table as what a user types for the tools.
TEST(RefusedSettings, FailTheOpenNamingTheSettingAndLeaveNoFile) {
    PluginFolder folder;
    const std::pair<const char*, const char*> extensions[] = {
        {"Encoder_lame", "mp3"},      {"Encoder_WindowsMediaV9", "wma"}, {"Encoder_WAVE", "wav"},
        {"Encoder_OggVorbis", "ogg"}, {"Encoder_RealMedia", "ra"},       {"Encoder_AacMp4", "aac"},
        {"Encoder_APE", "ape"},       {"Encoder_Musepack", "mpc"},       {"Encoder_FLAC", "flac"}};
    std::vector<std::string> named;
    for (const auto& [plugin, extension] : extensions)
        named.push_back(plugin);
    ExpectEveryBuiltPlugin(named, "the table of refused settings");
    for (const auto& [plugin, extension] : extensions) {
        SCOPED_TRACE(plugin);
        const encoder_settings::PluginSettings* table = encoder_settings::SettingsOf(plugin);
        ASSERT_NE(table, nullptr);
        std::vector<std::vector<AudioParamPair>> refused;
        for (const encoder_settings::Setting& s : table->Settings) {
            int32_t past = s.Max;
            for (const encoder_settings::Choice& c : s.Choices)
                past = std::max(past, c.Value);
            refused.push_back({{s.Id, past + 1}});
        }
        int32_t unknown = 0;
        while (table->Find(unknown))
            ++unknown;
        refused.push_back({{unknown, 1}});
        const std::string path = folder.Output(std::string("out.") + extension);
        for (const std::vector<AudioParamPair>& pairs : refused) {
            SCOPED_TRACE(pairs[0].Id);
            ToneConversion run;
            EXPECT_FALSE(run.Convert(Scheme(folder, plugin, pairs), path, StereoTone(0.1)));
            EXPECT_LT(run.LastOpenResult, 0);
            EXPECT_EQ(run.LastOpenError, encoder_settings::Refusal(*table, pairs.data(), 1));
            EXPECT_FALSE(std::filesystem::exists(path));
        }
    }
}

TEST(PluginFailures, AnUnwritableOutputFailsTheOpenOfEveryPlugin) {
    PluginFolder folder;
    std::filesystem::create_directories(folder.Output("taken.mp4"));
    for (const std::string& plugin : BuiltPlugins()) {
        SCOPED_TRACE(plugin);
        for (const std::string& path :
             {folder.Output("no such folder/out.mp4"), folder.Output("taken.mp4")}) {
            ToneConversion run;
            EXPECT_FALSE(run.Convert(Scheme(folder, plugin, {}), path, StereoTone(0.1)));
            EXPECT_LT(run.LastOpenResult, 0);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder.Output("taken.mp4")));
}

TEST(PluginFailures, AModuleWithoutTheExportIsNoPlugin) {
    EncoderPlugin plugin("libm.so.6");
    EXPECT_FALSE(plugin.Loaded());
    AudioFormatBlock block;
    InitAudioFormatBlock(block);
    EXPECT_LT(plugin.Open("/tmp/never-written.mp3", nullptr, &block, nullptr, 0), 0);
    EXPECT_LT(plugin.Encode(&block), 0);
    plugin.Close(1);
}

TEST(PluginFailures, CallsOutOfOrderAreRefused) {
    PluginFolder folder;
    for (const std::string& plugin : BuiltPlugins()) {
        SCOPED_TRACE(plugin);
        EncoderPlugin host(folder.Bin() + plugin + ".dll");
        ASSERT_TRUE(host.Loaded());
        AudioFormatBlock block;
        InitAudioFormatBlock(block);
        EXPECT_LT(host.Encode(&block), 0); // nothing open
        host.Close(1);
        host.Close(1);
        // A pair count past the block's 100 slots is refused, not read.
        AudioParamPair pairs[1] = {{0, 0}};
        EXPECT_LT(host.Open(folder.Output("x.out"), nullptr, &block, pairs, kMaxAudioParams + 1), 0);
        EXPECT_LT(host.Open("", nullptr, &block, nullptr, 0), 0);
        EXPECT_LT(host.Open(folder.Output("y.out"), nullptr, nullptr, nullptr, 0), 0);
        EXPECT_FALSE(std::filesystem::exists(folder.Output("x.out")));
    }
}

TEST(PluginFailures, AnEncodeWithAnotherOutputFormatThanAskedForIsRefused) {
    PluginFolder folder;
    ToneConversion run;
    TAudioEncoderScheme scheme = Scheme(folder, "Encoder_WAVE", {{0, 2}, {1, 48000}, {2, 2}});
    ASSERT_TRUE(run.OpenOutput(scheme, folder.Output("out.wav"), ToneTags()));
    auto tone = StereoTone(0.1);
    ASSERT_TRUE(run.AudioSamples(tone.data(), uint32_t(tone.size() * 2)));
    run.Block.Output.Channels = 6;
    EXPECT_FALSE(run.AudioSamples(tone.data(), uint32_t(tone.size() * 2)));
    run.Block.Output.Channels = 2;
    EXPECT_TRUE(run.CloseOutput());
}

// Converts the stereo Samples to Path and decodes the file: every left sample comes back as it went
// in (the stereo decorrelation of the lossless codecs would carry a fault of the right channel there).
void ExpectLosslessRun(const TAudioEncoderScheme& Scheme, const std::string& Path,
                       const std::vector<int16_t>& Samples) {
    ToneConversion run;
    ASSERT_TRUE(run.Convert(Scheme, Path, Samples));
    AudioProbe probe = ProbeAudio(Path);
    ASSERT_EQ(probe.Error, "");
    const size_t frames = Samples.size() / 2;
    ASSERT_EQ(probe.Left.size(), frames);
    size_t differing = 0;
    for (size_t f = 0; f < frames; ++f)
        if (probe.Left[f] != float(Samples[2 * f]) / 32768.0f) ++differing;
    EXPECT_EQ(differing, 0u);
}

// The lossless outputs give back every sample as it went in: the full 16-bit range, left and right
// apart (a stereo decorrelation that mixed them up shows on the left too), and a last block that
// fills no whole frame of the codec.
TEST(LosslessPlugins, GiveBackEverySample) {
    PluginFolder folder;
    const size_t frames = size_t(kSourceRate) + 4608 / 2 + 17;
    std::vector<int16_t> samples = StereoTone(double(frames) / kSourceRate);
    ASSERT_EQ(samples.size(), frames * 2);
    uint32_t seed = 23;
    for (size_t f = 0; f < frames; ++f) {
        seed = seed * 1664525u + 1013904223u;
        auto noise = int16_t(seed >> 16);
        samples[2 * f] = int16_t(std::clamp(samples[2 * f] + noise / 4, -32768, 32767));
        samples[2 * f + 1] = noise;
    }
    samples[0] = 32767;
    samples[2] = -32768;
    const std::vector<std::pair<const char*, std::vector<AudioParamPair>>> outputs = {
        {"Encoder_FLAC", {}},
        {"Encoder_WAVE", {}},
        {"Encoder_APE", {{1, 1000}}},
        {"Encoder_APE", {{1, 2000}}},
        {"Encoder_APE", {{1, 3000}, {0, 1}}},
        {"Encoder_APE", {{1, 4000}}},
    };
    for (const auto& [plugin, pairs] : outputs) {
        SCOPED_TRACE(std::string(plugin) + " " + std::to_string(pairs.empty() ? 0 : pairs[0].Value));
        std::string path = folder.Output(std::string(plugin) + ".out");
        ExpectLosslessRun(Scheme(folder, plugin, pairs), path, samples);
    }
}

// APE frames are coded side by side on worker threads: a run of more frames than are ever in flight
// at once, each with its own signal, comes back whole and in order.
TEST(ApePlugin, FramesCodedSideBySideComeBackInOrder) {
    PluginFolder folder;
    constexpr size_t kFrameBlocks = 73728 * 4;
    constexpr size_t kFrames = 6;
    const size_t frames = kFrameBlocks * kFrames + 999;
    std::vector<int16_t> samples(frames * 2);
    uint32_t seed = 5;
    for (size_t f = 0; f < frames; ++f) {
        // Each frame's own level of noise, on the tone of its own frequency.
        const int frame = int(f / kFrameBlocks);
        seed = seed * 1664525u + 1013904223u;
        const int noise = int16_t(seed >> 16) >> (frame + 2);
        const int tone = int(8000 * std::sin(double(f) * 0.01 * (frame + 1)));
        samples[2 * f] = int16_t(tone + noise);
        samples[2 * f + 1] = int16_t(tone - noise);
    }
    const std::string path = folder.Output("long.ape");
    ExpectLosslessRun(Scheme(folder, "Encoder_APE", {{1, 1000}}), path, samples);
}

// The quality pair reaches the Musepack encoder: its lowest and highest settings differ many times in
// size on the same tone.
TEST(MusepackPlugin, TheQualityPairSetsTheFileSize) {
    PluginFolder folder;
    auto tone = StereoTone(kSeconds);
    std::vector<uintmax_t> sizes;
    for (int32_t quality : {100, 1000}) {
        std::string path = folder.Output("q" + std::to_string(quality) + ".mpc");
        ToneConversion run;
        ASSERT_TRUE(run.Convert(Scheme(folder, "Encoder_Musepack", {{0, quality}}), path, tone));
        sizes.push_back(std::filesystem::file_size(path));
    }
    EXPECT_GT(sizes[1], 3 * sizes[0]);
}

// The encoder program that stops (here one that cannot write, in its own colours) is told in its own
// last words, not only as having stopped reading.
TEST(MusepackPlugin, AnEncoderThatStopsIsToldInItsOwnWords) {
    PluginFolder folder;
    const std::string programs = folder.Output("programs");
    std::filesystem::create_directories(programs);
    std::ofstream(programs + "/mpcenc") << "#!/bin/sh\nprintf 'reading\\r\\033[33;41;1mERROR\\033[0m: "
                                           "the output could not be written\\n' >&2\nexit 1\n";
    std::filesystem::permissions(programs + "/mpcenc", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (programs + ":" + path).c_str(), 1);
    ToneConversion run;
    const bool converted =
        run.Convert(Scheme(folder, "Encoder_Musepack", {}), folder.Output("t.mpc"), StereoTone(kSeconds));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_FALSE(converted);
    // Whichever step met its end: the open's first write, a later one, or the close that waits for it.
    const std::string told = run.LastError.empty() ? run.LastOpenError : run.LastError;
    EXPECT_NE(told.find("the Musepack encoder "), std::string::npos) << told;
    EXPECT_TRUE(told.ends_with(": ERROR: the output could not be written")) << told;
}

// The MP3 information frame, written back after the ID3v2 tag once the length is known, tells the
// decoder the encoder's delay and the last frame's padding: the file decodes to exactly the samples
// that went in. Variable bitrate writes it only when pair 14 asks for it; without it the delay and
// padding stay in, and the file decodes as whole frames.
TEST(Mp3Plugin, TheInformationFrameTrimsTheDelayAndPadding) {
    constexpr int kRate = 32000; // MPEG-1: frames of 1,152 samples
    constexpr size_t kFrame = 1152;
    constexpr size_t kEncoderDelay = 576;
    struct InfoCase {
        const char* Label;
        std::vector<AudioParamPair> Pairs;
        bool Trimmed;
    };
    const InfoCase cases[] = {
        {"Vbr", {{0, 2}, {14, 1}, {8, kRate}}, true},
        {"Cbr", {{0, 0}, {1, 128}, {8, kRate}}, true},
        {"Abr", {{0, 1}, {2, 128}, {8, kRate}}, true},
        {"VbrWithoutInfoFrame", {{0, 2}, {14, 0}, {8, kRate}}, false},
    };
    PluginFolder folder;
    const std::vector<int16_t> tone = StereoTone(kSeconds, kRate);
    const size_t frames = tone.size() / 2;
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const std::string path = folder.Output(std::string(c.Label) + ".mp3");
        ToneConversion run;
        ASSERT_TRUE(run.Convert(Scheme(folder, "Encoder_lame", c.Pairs), path, tone, {}, kRate));
        const AudioProbe probe = ProbeAudio(path);
        ASSERT_EQ(probe.Error, "");
        EXPECT_EQ(probe.Tag("title"), ToneTags().Name);
        if (c.Trimmed) {
            EXPECT_EQ(probe.Left.size(), frames);
        } else {
            EXPECT_EQ(probe.Left.size() % kFrame, 0u);
            EXPECT_GE(probe.Left.size(), frames + kEncoderDelay);
        }
    }
}

// The exchange block outlives every output: a later plug-in that wants another layout, channel count
// or rate gets buffers and a resampler made for it.
TEST(PluginFailures, OutputsOfDifferentFormatsInTurnShareTheBlock) {
    PluginFolder folder;
    ToneConversion run;
    const std::vector<std::pair<TAudioEncoderScheme, int>> outputs = {
        {Scheme(folder, "Encoder_WAVE", {{0, 2}, {1, 11025}, {2, 1}}), 1},
        {Scheme(folder, "Encoder_FLAC", {}), 2},
        {Scheme(folder, "Encoder_lame", {{0, 0}, {1, 64}, {6, 3}, {8, 8000}}), 1},
        {Scheme(folder, "Encoder_OggVorbis", {}), 2},
        {Scheme(folder, "Encoder_WAVE", {{0, 2}, {1, 44100}, {2, 2}}), 2},
    };
    auto tone = StereoTone(kSeconds);
    for (size_t i = 0; i < outputs.size(); ++i) {
        std::string path = folder.Output("out" + std::to_string(i));
        ASSERT_TRUE(run.Convert(outputs[i].first, path, tone)) << i;
        AudioProbe probe = ProbeAudio(path);
        ASSERT_EQ(probe.Error, "") << i;
        EXPECT_EQ(probe.Channels, outputs[i].second) << i;
        EXPECT_NEAR(probe.Seconds, kSeconds, kDurationTolerance) << i;
    }
}

} // namespace
