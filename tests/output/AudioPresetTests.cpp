// The audio presets: names (through the language file), plug-in paths, extensions, the pairs each
// preset writes, the blocks they must leave alone, and the WMA and RA lists read from files.
#include "output/AudioPreset.h"

#include "app/Multilang.h"
#include "engine/plugins/EncoderSettings.h"
#include "tests/app/AppFolder.h"
#include "tests/support/BuiltPlugins.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

using testing_support::AppFolder;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// Gives each test a fresh program folder and the helpers that make a block, let a preset fill it
// and read back what was written.
class PresetTest : public ::testing::Test {
protected:
    // A destructor's body runs before its members go, so the shared language manager is freed
    // while the folder still exists, and names loaded by one test do not stay for the next.
    ~PresetTest() override { FreeLangManager(); }

    // A block whose every byte is known, to see exactly what a preset wrote.
    static AudioParamBlock Sentinel() {
        // The pattern covers PairCount as well, so a block goes through Written only after a
        // preset has set its count; before that the pattern itself would be taken for a number of
        // pairs.
        AudioParamBlock block;
        std::memset(&block, 0x5A, sizeof block);
        return block;
    }
    // Keeps the pairs in slot order, so comparing the result with a row checks ids, values, order
    // and count at once.
    static Pairs Written(const AudioParamBlock& B) {
        Pairs pairs;
        for (int i = 0; i < B.PairCount; ++i)
            pairs.push_back({B.Pairs[i].Id, B.Pairs[i].Value});
        return pairs;
    }

    AppFolder FFolder;
};

// What one format must report. Make is a function rather than a finished preset, so a test can
// prepare its folder first and then build a preset that sees it.
struct FormatFacts {
    const char* Label;
    std::function<std::unique_ptr<PresetBase>()> Make;
    const char* PluginFile;
    const char* Extension;
    // The number of presets when the folder holds no list files; a list changes it for WMA and RA.
    int Count;
    bool Custom;
};

// Label is the key by which the other tables find a format through Facts. AAC and M4A share one
// plug-in and differ in extension and settings.
const std::vector<FormatFacts> kFormats = {
    {"MP3", [] { return std::make_unique<LamePreset>(); }, "Encoder_lame.dll", "mp3", 32, true},
    {"WMA", [] { return std::make_unique<WMA9Preset>(); }, "Encoder_WindowsMediaV9.dll", "wma", 1, false},
    {"WAV", [] { return std::make_unique<WavPreset>(); }, "Encoder_WAVE.dll", "wav", 8, true},
    {"RA", [] { return std::make_unique<RealPreset>(); }, "Encoder_RealMedia.dll", "ra", 1, false},
    {"OGG", [] { return std::make_unique<OggPreset>(); }, "Encoder_OggVorbis.dll", "ogg", 20, true},
    {"AAC", [] { return std::make_unique<AacPreset>(); }, "Encoder_AacMp4.dll", "aac", 6, true},
    {"M4A", [] { return std::make_unique<Mp4Preset>(); }, "Encoder_AacMp4.dll", "mp4", 6, true},
    {"APE", [] { return std::make_unique<ApePreset>(); }, "Encoder_APE.dll", "ape", 4, true},
    {"MPC", [] { return std::make_unique<MpcPreset>(); }, "Encoder_Musepack.dll", "mpc", 7, true},
    {"FLAC", [] { return std::make_unique<FlacPreset>(); }, "Encoder_FLAC.dll", "flac", 1, false},
};

TEST_F(PresetTest, EveryPluginBuiltWritesAFormat) {
    std::vector<std::string> Plugins;
    for (const auto& f : kFormats)
        Plugins.push_back(f.PluginFile);
    // The shared AAC and M4A plug-in is in this list twice.
    testing_support::ExpectEveryBuiltPlugin(Plugins, "the formats' table");
}

TEST_F(PresetTest, EachFormatNamesItsPluginExtensionAndCount) {
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.Label);
        auto preset = f.Make(); // no list files: WMA and RA offer one preset
        EXPECT_EQ(preset->GetPluginPath(), FFolder.Bin() + f.PluginFile);
        EXPECT_EQ(preset->GetExtension(), f.Extension);
        EXPECT_EQ(preset->GetPresetCount(), f.Count);
        EXPECT_EQ(preset->HasCustomSettings(), f.Custom);
    }
}

// One expected preset: its built-in name and the id and value pairs it writes, in slot order.
struct PresetRow {
    const char* Label;
    int Index;
    const char* Name;
    Pairs Written;
};

// The rows sit mostly at the ends of each table and where its numbering changes. MP3 goes from
// constant rates to ABR at 16 and to VBR at 21. OGG puts quality 4 first and then counts from 0
// without it, so index 4 is quality 3 and index 5 is quality 5, each sent times 100 (300 and 500).
// RA at 5 shows that without a list file the one name answers for a higher index too.
const std::vector<PresetRow> kRows = {
    {"MP3", 0, "Near CD-Quality", {{0, 0}, {1, 128}, {6, 2}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 1, "CD-Quality", {{0, 0}, {1, 192}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 7, "CBR 128 kbit/s", {{0, 0}, {1, 128}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 15, "CBR 32 kbit/s", {{0, 0}, {1, 32}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 16, "ABR - 150 kbit/s", {{0, 1}, {2, 150}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 20, "ABR - 250 kbit/s", {{0, 1}, {2, 250}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 21, "VBR - Quality Level 0 (Highest)", {{0, 2}, {12, 0}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    {"MP3", 30, "VBR - Quality Level 9 (Lowest)", {{0, 2}, {12, 9}, {6, -1}, {7, 2}, {8, -1}, {16, 1}}},
    // The best preset uses the best algorithm quality and the encoder's own channel coding.
    {"MP3", 31, "Perfect Quality", {{0, 0}, {1, 320}, {6, -1}, {7, 0}, {8, -1}, {16, 1}}},
    {"OGG", 0, "VBR Quality-4(128 kbit/s)", {{0, 0}, {1, 400}}},
    {"OGG", 1, "VBR Quality-0(64 kbit/s)", {{0, 0}, {1, 0}}},
    {"OGG", 4, "VBR Quality-3(112 kbit/s)", {{0, 0}, {1, 300}}},
    {"OGG", 5, "VBR Quality-5(160 kbit/s)", {{0, 0}, {1, 500}}},
    {"OGG", 10, "VBR Quality-10(500 kbit/s)", {{0, 0}, {1, 1000}}},
    {"OGG", 11, "ABR(64 kbit/s)", {{0, 2}, {4, 64}}},
    {"OGG", 19, "ABR(320 kbit/s)", {{0, 2}, {4, 320}}},
    {"WAV", 0, "Standard 44,100Hz Stereo (CD Quality)", {{0, 2}, {1, 44100}, {2, 2}}},
    {"WAV", 5, "Standard 11,025Hz Mono", {{0, 2}, {1, 11025}, {2, 1}}},
    {"WAV", 7, "ACPCM 22,050Hz 4bit Stereo", {{0, 19}, {1, 22050}, {2, 2}}},
    // AAC and M4A send the bitrate per channel of their stereo output: half the name's total.
    {"AAC", 0, "Automatic Bitrate", {{1, -1}, {0, -1}, {3, 1}, {4, 1}, {6, 0}, {5, 0}}},
    {"AAC", 1, "160 kbit/s", {{1, -1}, {0, 80000}, {3, 1}, {4, 1}, {6, 0}, {5, 0}}},
    {"AAC", 5, "64 kbit/s", {{1, -1}, {0, 32000}, {3, 1}, {4, 1}, {6, 0}, {5, 0}}},
    {"M4A", 0, "Automatic Bitrate", {{1, -1}, {0, -1}, {3, 0}, {4, 1}, {6, 0}, {5, 0}}},
    {"M4A", 3, "112 kbit/s", {{1, -1}, {0, 56000}, {3, 0}, {4, 1}, {6, 0}, {5, 0}}},
    {"APE", 0, "Extra High Compression Level", {{1, 4000}}},
    {"APE", 3, "Fast Compression Level", {{1, 1000}}},
    {"MPC", 0, "Standard - High quality (142...184 kbps)", {{0, 500}}},
    {"MPC", 6, "Braindead - Extreme high quality(232...278 kbps)", {{0, 800}}},
    {"FLAC", 0, "The same as the source", {}},
    {"WMA", 0, "The same as the source", {}},
    {"RA", 5, "The same as the source", {}},
};

// Taking the label as a std::string makes the comparison below one of text; two char pointers
// would compare addresses.
const FormatFacts& Facts(const std::string& Label) {
    for (const auto& f : kFormats)
        if (Label == f.Label) return f;
    // A mistyped label in a table ends the test with its name instead of going on with a wrong
    // format.
    throw std::logic_error("no format " + Label);
}

TEST_F(PresetTest, PresetsWriteTheirPairsFromTheFirstSlotAndKeepTheRest) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(std::string(row.Label) + " " + std::to_string(row.Index));
        auto preset = Facts(row.Label).Make();
        EXPECT_EQ(preset->GetPresetName(row.Index), row.Name);
        AudioParamBlock block = Sentinel();
        // The return value 0 stands for success here, also for presets such as FLAC's that write
        // no pairs.
        EXPECT_EQ(preset->ApplyPreset(row.Index, &block), 0);
        EXPECT_EQ(Written(block), row.Written);
        AudioParamBlock untouched = Sentinel();
        // Starts at the first slot the row does not fill: 1 for APE with its single pair, 0 for
        // FLAC, where every slot must still hold the pattern.
        for (size_t i = row.Written.size(); i < size_t(kMaxAudioParams); ++i)
            EXPECT_EQ(std::memcmp(&block.Pairs[i], &untouched.Pairs[i], sizeof(AudioParamPair)), 0) << i;
    }
}

TEST_F(PresetTest, IndicesOutsideATableGiveNoNameAndLeaveTheBlockAlone) {
    for (const auto& f : kFormats) {
        // Without list files these two give their single name for indices past the count as well,
        // so the rule tested here does not hold for them.
        if (std::string(f.Label) == "WMA" || std::string(f.Label) == "RA") continue;
        SCOPED_TRACE(f.Label);
        auto preset = f.Make();
        // The nearest index on each side of the table: for MP3, -1 and 32, as its last preset is
        // 31.
        for (int index : {-1, f.Count}) {
            EXPECT_EQ(preset->GetPresetName(index), "");
            AudioParamBlock block = Sentinel();
            preset->ApplyPreset(index, &block);
            AudioParamBlock untouched = Sentinel();
            // Compares the whole block, PairCount included, so even setting the count to 0 for a
            // bad index would fail.
            EXPECT_EQ(std::memcmp(&block, &untouched, sizeof block), 0);
        }
    }
}

TEST_F(PresetTest, ListFormatsTakeTheirPresetsFromTheListFiles) {
    // The files are written before the presets are built. Three lines with a line end after the
    // last must give three presets, not a fourth empty one.
    FFolder.Write("WMA9Format.Lst", "First\r\nSecond\r\nThird\r\n");
    FFolder.Write("Audiences.Lst", "");
    WMA9Preset wma;
    EXPECT_EQ(wma.GetPresetCount(), 3);
    EXPECT_EQ(wma.GetPresetName(1), "Second");
    // Once a list is there its length is the limit, unlike the single preset offered without a
    // list.
    EXPECT_EQ(wma.GetPresetName(3), "");
    EXPECT_EQ(wma.GetPresetName(-1), "");
    AudioParamBlock block = Sentinel();
    wma.ApplyPreset(1, &block);
    EXPECT_EQ(Written(block), (Pairs{{0, 1}}));
    // An empty file differs from an absent one: absent gives one preset, empty gives none.
    RealPreset real; // an empty list: no presets at all
    EXPECT_EQ(real.GetPresetCount(), 0);
    EXPECT_EQ(real.GetPresetName(0), "");
}

// Every preset of every format writes settings its plug-in takes, as the plug-in's table of settings
// has them; and the shipped format lists name, line by line, the formats the tables list.
TEST_F(PresetTest, EveryPresetIsOneItsPluginTakes) {
    const std::pair<const char*, const char*> Lists[] = {{"WMA9Format.Lst", "Encoder_WindowsMediaV9.dll"},
                                                         {"Audiences.Lst", "Encoder_RealMedia.dll"}};
    for (const auto& [List, Plugin] : Lists) {
        // Binary mode keeps the line ends as they are, so the copy in the test's folder has the
        // same bytes as the shipped list.
        std::ifstream In(testing_support::SourceDir() + "/data/" + List, std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        // The copies stay for the second half of the test, where WMA and RA then offer their whole
        // lists instead of one preset.
        FFolder.Write(List, Text.str());
        // Setting 0 is the one that takes a list's line index, so the order of its choices must be
        // the order of the lines.
        const encoder_settings::Setting* Format = encoder_settings::SettingsOf(Plugin)->Find(0);
        ASSERT_NE(Format, nullptr);
        std::istringstream Lines(Text.str());
        std::size_t Line = 0;
        for (std::string Name; std::getline(Lines, Name); ++Line) {
            // getline removes only the line feed, so the carriage return of a CRLF file is still
            // at the end of the name.
            if (!Name.empty() && Name.back() == '\r') Name.pop_back();
            // Stops at a list longer than the table before the next line would read past the
            // choices.
            ASSERT_LT(Line, Format->Choices.size()) << List;
            EXPECT_EQ(Name, Format->Choices[Line].Meaning) << List;
        }
        // Line now equals the number of names read, so this catches a list shorter than the table.
        EXPECT_EQ(Line, Format->Choices.size()) << List;
    }
    for (const auto& f : kFormats) {
        SCOPED_TRACE(f.Label);
        auto preset = f.Make();
        // The lookup gets a full path here and a bare file name above; both must find the table.
        const encoder_settings::PluginSettings* Table = encoder_settings::SettingsOf(preset->GetPluginPath());
        ASSERT_NE(Table, nullptr);
        // With no presets the loop below would check nothing and pass.
        ASSERT_GT(preset->GetPresetCount(), 0);
        for (int index = 0; index < preset->GetPresetCount(); ++index) {
            AudioParamBlock block = Sentinel();
            preset->ApplyPreset(index, &block);
            // An empty text means the plug-in's table takes the pairs; otherwise the text shows up
            // in the failure.
            EXPECT_EQ(encoder_settings::Refusal(*Table, block.Pairs, block.PairCount), "")
                << preset->GetPresetName(index);
        }
    }
}

TEST_F(PresetTest, TheLanguageFileRenamesPresets) {
    FFolder.Write("Lang/Test.ini",
                  "[GENERAL]\nname=Test\n[AUDIO_PRESET]\n131=Best\n00=As recorded\n305=Small\n");
    // The language file has to be in the folder before this call. Its keys are the format's
    // hundred plus the index: 131 is MP3's preset 31 and 305 is AAC's preset 5.
    LangManager().LoadLanguage(0);
    EXPECT_EQ(LamePreset().GetPresetName(31), "Best");
    EXPECT_EQ(LamePreset().GetPresetName(30), "VBR - Quality Level 9 (Lowest)");
    EXPECT_EQ(FlacPreset().GetPresetName(0), "As recorded");
    // WMA without a list shares key 00 with FLAC, whatever the index.
    EXPECT_EQ(WMA9Preset().GetPresetName(4), "As recorded");
    EXPECT_EQ(AacPreset().GetPresetName(5), "Small");
    // M4A would look for 205, which the file lacks, so it keeps its built-in name and does not
    // pick up AAC's 305.
    EXPECT_EQ(Mp4Preset().GetPresetName(5), "64 kbit/s");
}

// Each preset has its own key in the language file: the format's hundred plus the preset's index
// (AAC 300, M4A 200), or "00" for the single preset of FLAC.
TEST_F(PresetTest, EveryPresetIsNamedByItsOwnKey) {
    const struct {
        const char* Label;
        int FirstKey;
    } formats[] = {{"MP3", 100}, {"OGG", 400}, {"WAV", 500}, {"AAC", 300},
                   {"M4A", 200}, {"APE", 600}, {"MPC", 700}, {"FLAC", 0}};
    std::string ini = "[GENERAL]\nname=Keys\n[AUDIO_PRESET]\n00=K00\n";
    // Fills every key from 100 to 799, also those no preset uses, so a preset that asks for a
    // wrong key shows that key's name rather than its built-in one.
    for (int key = 100; key < 800; ++key)
        ini += std::to_string(key) + "=K" + std::to_string(key) + "\n";
    FFolder.Write("Lang/Keys.ini", ini);
    LangManager().LoadLanguage(0);
    for (const auto& f : formats) {
        auto preset = Facts(f.Label).Make();
        for (int i = 0; i < preset->GetPresetCount(); ++i) {
            char key[8];
            // Two digits at least turn FLAC's 0 into "00"; the others have three anyway, such as
            // 507 for WAV's preset 7.
            std::snprintf(key, sizeof key, "%02d", f.FirstKey + i);
            EXPECT_EQ(preset->GetPresetName(i), std::string("K") + key) << f.Label << " " << i;
        }
    }
}

TEST_F(PresetTest, ASchemeCopiesItsWholeBlock) {
    TAudioEncoderScheme scheme;
    EXPECT_EQ(scheme.PluginPath, "");
    EXPECT_EQ(scheme.Params.PairCount, 0);
    scheme.PluginPath = "p";
    scheme.PresetName = "n";
    scheme.Extension = "mp3";
    // Preset 0 of MP3 fills six slots and must leave this one alone, so a copy that stopped at
    // PairCount would lose it and fail the comparison below.
    scheme.Params.Pairs[99] = {7, 8}; // past PairCount
    LamePreset().ApplyPreset(0, &scheme.Params);
    TAudioEncoderScheme copy = scheme;
    EXPECT_EQ(std::memcmp(&copy.Params, &scheme.Params, sizeof(AudioParamBlock)), 0);
    EXPECT_EQ(copy.PluginPath + copy.PresetName + copy.Extension, "pnmp3");
}

// ---- Setting dialogs ----------------------------------------------------------------------------

// What the registered dialog maker was asked for; the "dialog" it returns is the record itself.
struct MadeForm {
    TSettingFormKind Kind;
    int FixedMpegVersion;
};
// Goes up in MakeForm and down in DestroyForm, so 0 means that every dialog made was also
// destroyed.
int gLivingForms = 0;

TSettingBaseForm* MakeForm(TSettingFormKind Kind, int FixedMpegVersion) {
    ++gLivingForms;
    // The pointer only carries the record through the preset's interface; using it as a real
    // dialog would be invalid, so tests cast it back first.
    return reinterpret_cast<TSettingBaseForm*>(new MadeForm{Kind, FixedMpegVersion});
}

void DestroyForm(TSettingBaseForm* Form) {
    --gLivingForms;
    // Cast back to the type that new created, since delete must be given that type.
    delete reinterpret_cast<MadeForm*>(Form);
}

TEST_F(PresetTest, EachFormatWithCustomSettingsMakesItsOwnDialog) {
    struct DialogCase {
        const char* Label;
        TSettingFormKind Kind;
        int FixedMpegVersion;
    };
    // None marks the formats that have no dialog even when a maker is registered; they are the
    // ones whose HasCustomSettings is false.
    const DialogCase cases[] = {
        {"MP3", TSettingFormKind::Lame, kNoFixedMpegVersion},
        {"WMA", TSettingFormKind::None, kNoFixedMpegVersion},
        {"WAV", TSettingFormKind::Wave, kNoFixedMpegVersion},
        {"RA", TSettingFormKind::None, kNoFixedMpegVersion},
        {"OGG", TSettingFormKind::Ogg, kNoFixedMpegVersion},
        {"AAC", TSettingFormKind::AAC, kNoFixedMpegVersion},
        // M4A keeps its MPEG version at "MPEG 4", the list's item 1.
        {"M4A", TSettingFormKind::AAC, 1},
        {"APE", TSettingFormKind::APE, kNoFixedMpegVersion},
        {"MPC", TSettingFormKind::MusePack, kNoFixedMpegVersion},
        {"FLAC", TSettingFormKind::None, kNoFixedMpegVersion},
    };
    // Until the dialogs are registered no format has one to show.
    for (const auto& c : cases)
        EXPECT_EQ(Facts(c.Label).Make()->CreateSettingForm(), nullptr) << c.Label;

    // The maker is shared by all presets, so the check without one has to come before this call.
    SetSettingFormMaker({&MakeForm, &DestroyForm});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        auto preset = Facts(c.Label).Make();
        SettingFormPtr form = preset->CreateSettingForm();
        EXPECT_EQ(form != nullptr, preset->HasCustomSettings());
        if (c.Kind == TSettingFormKind::None) {
            EXPECT_EQ(form, nullptr);
            continue;
        }
        ASSERT_NE(form, nullptr);
        // Valid because MakeForm, registered above, is what made the object behind this pointer.
        const auto* made = reinterpret_cast<const MadeForm*>(form.get());
        EXPECT_EQ(made->Kind, c.Kind);
        EXPECT_EQ(made->FixedMpegVersion, c.FixedMpegVersion);
        // Released by hand so that the count can be checked within the same pass.
        form.reset();
        EXPECT_EQ(gLivingForms, 0); // the caller's pointer destroys the dialog
    }
    // Registration outlasts the test, so it is cleared again; the first loop relies on starting
    // without a maker, also when the test is repeated in one process.
    SetSettingFormMaker({});
}

} // namespace
