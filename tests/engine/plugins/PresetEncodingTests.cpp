// Every preset of every audio format, converted from a tone through the host classes and the real
// plug-in, gives a file that FFmpeg reads back with the format's codec, rate, channels, length, tags
// and the tone.
#include "output/AudioPreset.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/engine/plugins/PluginFolder.h"
#include "tests/engine/plugins/ToneConversion.h"
#include "tests/support/BuiltPlugins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

using namespace testing_support;

namespace {

constexpr double kToneSeconds = 2.0;
// In seconds either way: a tone of 2.0 s may read back as 1.95 to 2.05 s.
constexpr double kDurationTolerance = 0.050;
constexpr double kFrequencyTolerance = 10.0;

struct Format {
    const char* Label;
    // Builds a new preset object at each call, so cases share no preset state.
    std::function<std::unique_ptr<PresetBase>()> Make;
    // A preset list of any other length stops each case of the format before it encodes.
    int PresetCount; // with the lists this build ships
};

// Built once, on the first call. PresetCase keeps positions in this table, so its order also
// decides the order of the cases.
const std::vector<Format>& Formats() {
    static const std::vector<Format> formats = {
        {"MP3", [] { return std::make_unique<LamePreset>(); }, 32},
        {"OGG", [] { return std::make_unique<OggPreset>(); }, 20},
        {"WAV", [] { return std::make_unique<WavPreset>(); }, 8},
        {"AAC", [] { return std::make_unique<AacPreset>(); }, 6},
        {"M4A", [] { return std::make_unique<Mp4Preset>(); }, 6},
        {"FLAC", [] { return std::make_unique<FlacPreset>(); }, 1},
        {"WMA", [] { return std::make_unique<WMA9Preset>(); }, 8},
        {"RA", [] { return std::make_unique<RealPreset>(); }, 8},
        {"MPC", [] { return std::make_unique<MpcPreset>(); }, 7},
        {"APE", [] { return std::make_unique<ApePreset>(); }, 4},
    };
    return formats;
}

struct PresetCase {
    size_t FormatIndex;
    int Preset;
};

// GoogleTest finds this overload through the parameter's type and uses it to print the case in its
// messages.
void PrintTo(const PresetCase& C, std::ostream* Out) {
    *Out << Formats()[C.FormatIndex].Label << " preset " << C.Preset;
}

// One case for each preset of each format, format by format. The counts come from the table and
// not from the preset objects; as they stand they add up to 100 cases.
std::vector<PresetCase> AllPresets() {
    std::vector<PresetCase> cases;
    for (size_t f = 0; f < Formats().size(); ++f)
        for (int p = 0; p < Formats()[f].PresetCount; ++p)
            cases.push_back({f, p});
    return cases;
}

// The value of the first pair with this Id, or Default when the block holds none. Callers pick a
// Default that either selects no branch (-1) or stands for the setting's absence.
int32_t Pair(const AudioParamBlock& Block, int32_t Id, int32_t Default) {
    for (int i = 0; i < Block.PairCount; ++i)
        if (Block.Pairs[i].Id == Id) return Block.Pairs[i].Value;
    return Default;
}

// What the file must show.
struct Expected {
    std::string Container, Codec;
    int Rate = kSourceRate, Channels = kSourceChannels;
    int64_t BitRate = 0;         // the declared bitrate, exactly; 0: not checked
    int64_t MeasuredBitRate = 0; // the bitrate of the file's audio data, within 10 %; 0: not checked
    std::vector<std::string> TagKeys = {"title", "artist", "album", "date", "genre"};
};

// "128 kbps, 44 kHz, stereo" in the lines of the shipped lists.
void FromListName(const std::string& Name, Expected& E) {
    std::smatch m;
    // ASSERT needs a function returning void and leaves only this one: after a name that does not
    // match, the caller goes on with E's defaults and the case is already marked failed.
    ASSERT_TRUE(std::regex_search(Name, m, std::regex(R"((\d+) kbps, (\d+) kHz, (mono|stereo))"))) << Name;
    int khz = std::stoi(m[2]);
    // Names give the rate in whole kHz, so the 11025 Hz family is mapped by hand: 44 becomes
    // 44100, while 32 becomes 32000.
    E.Rate = khz == 44 ? 44100 : khz == 22 ? 22050 : khz == 11 ? 11025 : khz * 1000;
    E.Channels = m[3] == "mono" ? 1 : 2;
    E.BitRate = std::stoll(m[1]) * 1000;
}

// Starts from the source's rate and channels and changes only what the format or the preset's own
// parameters decide. A label without a branch here would keep an empty container and codec, which
// the probe's values are then compared with.
Expected ExpectedFor(const std::string& Label, const std::string& Name, const AudioParamBlock& B) {
    Expected e;
    if (Label == "MP3") {
        e.Container = e.Codec = "mp3";
        // Only mode 0 declares a bitrate to compare exactly, in kbit/s under id 1: 128 there
        // expects 128000. In other modes, or without the mode pair, BitRate stays 0 and is not
        // checked.
        if (Pair(B, 0, -1) == 0) e.BitRate = Pair(B, 1, 0) * 1000;
    } else if (Label == "OGG") {
        e.Container = "ogg";
        e.Codec = "vorbis";
        // Here it is mode 2 whose bitrate, under id 4, is expected in the stream.
        if (Pair(B, 0, -1) == 2) e.BitRate = Pair(B, 4, 0) * 1000;
    } else if (Label == "WAV") {
        e.Container = "wav";
        e.Codec = Pair(B, 0, 2) == 19 ? "adpcm_ms" : "pcm_s16le";
        // A missing pair gives 0, which no real file shows, so the case fails instead of falling
        // back to the source's rate.
        e.Rate = Pair(B, 1, 0);
        e.Channels = Pair(B, 2, 0);
    } else if (Label == "AAC" || Label == "M4A") {
        // FFmpeg names this container by the whole comma-separated list, and the comparison is
        // with the full string.
        e.Container = Label == "AAC" ? "aac" : "mov,mp4,m4a,3gp,3g2,mj2";
        e.Codec = "aac";
        // The preset's name gives the file's total bitrate.
        std::smatch m;
        // Anchored at both ends, so only a name that is nothing but a bitrate counts: "128 kbit/s"
        // expects about 128000, and any other name leaves the size unchecked.
        if (std::regex_search(Name, m, std::regex(R"(^(\d+) kbit/s$)")))
            e.MeasuredBitRate = std::stoll(m[1]) * 1000;
    } else if (Label == "FLAC") {
        e.Container = e.Codec = "flac";
    } else if (Label == "WMA") {
        e.Container = "asf";
        e.Codec = "wmav2";
        FromListName(Name, e);
    } else if (Label == "RA") {
        e.Container = "rm";
        e.Codec = "ac3";
        FromListName(Name, e);
        e.TagKeys = {"title", "author"}; // the container keeps no other tags
    } else if (Label == "MPC" || Label == "APE") {
        e.Container = Label == "MPC" ? "mpc8" : "ape";
        e.Codec = Label == "MPC" ? "musepack8" : "ape";
        e.TagKeys = {"title", "artist", "album", "year", "genre"}; // APE tag keys
    }
    return e;
}

// Different containers name the same field differently, hence the paired keys. Any key not listed
// is taken for the genre, so a new key needs its own line.
std::string TagValue(const ToneTags& Tags, const std::string& Key) {
    if (Key == "title") return Tags.Name;
    if (Key == "artist" || Key == "author") return Tags.Artist;
    if (Key == "album") return Tags.Album;
    if (Key == "date" || Key == "year") return Tags.Year;
    return Tags.Genre;
}

TEST(PresetEncodingFormats, HoldEveryPluginBuilt) {
    AppFolder Folder;
    std::vector<std::string> Plugins;
    for (const Format& F : Formats())
        Plugins.push_back(F.Make()->GetPluginPath());
    ExpectEveryBuiltPlugin(Plugins, "the formats whose presets are encoded");
}

class EveryPreset : public ::testing::TestWithParam<PresetCase> {
protected:
    PluginFolder FFolder;
};

TEST_P(EveryPreset, EncodesTheToneIntoAFileFFmpegReadsBack) {
    const Format& format = Formats()[GetParam().FormatIndex];
    auto preset = format.Make();
    // Stops here because the cases were laid out from the table: a longer list would leave presets
    // without a case, a shorter one would be indexed past its end.
    ASSERT_EQ(preset->GetPresetCount(), format.PresetCount);
    TAudioEncoderScheme scheme;
    scheme.PluginPath = preset->GetPluginPath();
    scheme.PresetName = preset->GetPresetName(GetParam().Preset);
    scheme.Extension = preset->GetExtension();
    // The same parameters drive the encoder and, further down, ExpectedFor, so the expectations
    // follow what the preset really set.
    preset->ApplyPreset(GetParam().Preset, &scheme.Params);
    SCOPED_TRACE(scheme.PresetName);

    std::string path = FFolder.Output("Title 01." + scheme.Extension);
    ToneTags tags;
    ToneConversion run;
    ASSERT_TRUE(run.Convert(scheme, path, StereoTone(kToneSeconds), tags))
        << "open result " << run.LastOpenResult;

    AudioProbe probe = ProbeAudio(path);
    // The remaining checks read the decoded file, so they make sense only when probing succeeded.
    ASSERT_EQ(probe.Error, "");
    Expected e = ExpectedFor(format.Label, scheme.PresetName, scheme.Params);
    EXPECT_EQ(probe.Container, e.Container);
    EXPECT_EQ(probe.Codec, e.Codec);
    EXPECT_EQ(probe.SampleRate, e.Rate);
    EXPECT_EQ(probe.Channels, e.Channels);
    EXPECT_NEAR(probe.Seconds, kToneSeconds, kDurationTolerance);
    if (e.BitRate) EXPECT_EQ(probe.StreamBitRate, e.BitRate);
    if (e.MeasuredBitRate) {
        // Counts the whole file, container and tags included, which the 10 % margin has to absorb.
        // At 128 kbit/s, 2 s should take 32000 bytes, and 28800 to 35200 pass.
        double measured = probe.FileSize * 8.0 / probe.Seconds;
        EXPECT_NEAR(measured, double(e.MeasuredBitRate), 0.1 * double(e.MeasuredBitRate));
    }
    for (const auto& key : e.TagKeys)
        EXPECT_EQ(probe.Tag(key), TagValue(tags, key)) << key;
    // The search stops at 4000 Hz, or 200 Hz short of half the rate when that is lower: 3800 Hz
    // for a file at 8000 Hz.
    double high = std::min(4000.0, probe.SampleRate / 2.0 - 200);
    EXPECT_NEAR(DominantFrequency(probe.Left, probe.SampleRate, 200, high, 2), kToneHz, kFrequencyTolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryPreset, ::testing::ValuesIn(AllPresets()),
                         [](const ::testing::TestParamInfo<PresetCase>& Info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so the preset's number is used and not its name, as in
                             // MP3_07.
                             char index[8];
                             std::snprintf(index, sizeof index, "%02d", Info.param.Preset);
                             return std::string(Formats()[Info.param.FormatIndex].Label) + "_" + index;
                         });

} // namespace
