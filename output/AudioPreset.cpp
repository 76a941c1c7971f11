/*
 * Offers the presets of each audio output format and turns the chosen one into parameter pairs for
 * that format's plug-in. Most formats use a PresetTable, whose entries hold a language key, a
 * default name and the pairs; WMA and RealMedia use a PresetList, which reads its names from a
 * file in the program's folder and sends the number of the line. Macros then give each preset
 * class its plug-in path and extension, and the table formats their setting dialog. Dialogs come
 * from the maker passed to SetSettingFormMaker; before that call none can be created.
 */
#include "output/AudioPreset.h"

#include "app/Multilang.h"
#include "platform/core/Files.h"
#include "platform/core/Strings.h"

namespace {

// MP3: the bitrate pair of the mode, then channel mode, algorithm quality, automatic sample rate and
// the "original" flag.
enum : int32_t { kMp3Cbr = 0, kMp3Abr = 1, kMp3Vbr = 2 };
constexpr int32_t kMp3ChannelAuto = -1;
constexpr int32_t kMp3ForceMidSide = 2;
// Algorithm quality counts downwards: 0 is the best, and larger numbers trade quality for speed.
constexpr int32_t kMp3QualityRecommended = 2;
constexpr int32_t kMp3QualityBest = 0;

PresetEntry Mp3(const char* Key, const char* Name, int32_t Mode, int32_t Value,
                int32_t ChannelMode = kMp3ChannelAuto, int32_t Quality = kMp3QualityRecommended) {
    // The value travels under a different id in each mode: 1 for CBR, 2 for ABR, 12 for VBR.
    // Preset "118" therefore starts with {0, 1}, {2, 200} and preset "123" with {0, 2}, {12, 2}.
    int32_t valueId = Mode == kMp3Cbr ? 1 : Mode == kMp3Abr ? 2 : 12;
    return {Key, Name, {{0, Mode}, {valueId, Value}, {6, ChannelMode}, {7, Quality}, {8, -1}, {16, 1}}};
}

// A row's position is the index that Name and Apply take, so a row put in between shifts the ones
// after it. The key finds the translated name in a language section shared by all the tables; a
// key used twice would give two presets the same translation.
const std::vector<PresetEntry> kLamePresets = {
    Mp3("100", "Near CD-Quality", kMp3Cbr, 128, kMp3ForceMidSide),
    Mp3("101", "CD-Quality", kMp3Cbr, 192),
    Mp3("102", "CBR 320 kbit/s", kMp3Cbr, 320),
    Mp3("103", "CBR 256 kbit/s", kMp3Cbr, 256),
    Mp3("104", "CBR 224 kbit/s", kMp3Cbr, 224),
    Mp3("105", "CBR 192 kbit/s", kMp3Cbr, 192),
    Mp3("106", "CBR 160 kbit/s", kMp3Cbr, 160),
    Mp3("107", "CBR 128 kbit/s", kMp3Cbr, 128),
    Mp3("108", "CBR 112 kbit/s", kMp3Cbr, 112),
    Mp3("109", "CBR 96 kbit/s", kMp3Cbr, 96),
    Mp3("110", "CBR 80 kbit/s", kMp3Cbr, 80),
    Mp3("111", "CBR 64 kbit/s", kMp3Cbr, 64),
    Mp3("112", "CBR 56 kbit/s", kMp3Cbr, 56),
    Mp3("113", "CBR 48 kbit/s", kMp3Cbr, 48),
    Mp3("114", "CBR 40 kbit/s", kMp3Cbr, 40),
    Mp3("115", "CBR 32 kbit/s", kMp3Cbr, 32),
    Mp3("116", "ABR - 150 kbit/s", kMp3Abr, 150),
    Mp3("117", "ABR - 175 kbit/s", kMp3Abr, 175),
    Mp3("118", "ABR - 200 kbit/s", kMp3Abr, 200),
    Mp3("119", "ABR - 225 kbit/s", kMp3Abr, 225),
    Mp3("120", "ABR - 250 kbit/s", kMp3Abr, 250),
    Mp3("121", "VBR - Quality Level 0 (Highest)", kMp3Vbr, 0),
    Mp3("122", "VBR - Quality Level 1", kMp3Vbr, 1),
    Mp3("123", "VBR - Quality Level 2", kMp3Vbr, 2),
    Mp3("124", "VBR - Quality Level 3", kMp3Vbr, 3),
    Mp3("125", "VBR - Quality Level 4", kMp3Vbr, 4),
    Mp3("126", "VBR - Quality Level 5", kMp3Vbr, 5),
    Mp3("127", "VBR - Quality Level 6", kMp3Vbr, 6),
    Mp3("128", "VBR - Quality Level 7", kMp3Vbr, 7),
    Mp3("129", "VBR - Quality Level 8", kMp3Vbr, 8),
    Mp3("130", "VBR - Quality Level 9 (Lowest)", kMp3Vbr, 9),
    // The best preset asks for the best algorithm quality and lets the encoder choose the channel
    // coding; poor-quality coding with forced mid/side would contradict its name.
    Mp3("131", "Perfect Quality", kMp3Cbr, 320, kMp3ChannelAuto, kMp3QualityBest),
};

// OGG: mode 0 with the quality times 100, or mode 2 with the nominal bitrate in kbit/s.
PresetEntry OggQuality(const char* Key, const char* Name, int32_t Quality) {
    // Preset "405", quality 5, sends {0, 0}, {1, 500}.
    return {Key, Name, {{0, 0}, {1, Quality}}};
}
// The bitrate has an id of its own, apart from the quality's: preset "411" sends {0, 2}, {4, 64}.
PresetEntry OggAverage(const char* Key, const char* Name, int32_t Kbps) {
    return {Key, Name, {{0, 2}, {4, Kbps}}};
}

// Quality 4 stands first, out of numeric order, so index 0 selects the 128 kbit/s preset; the
// quality rows after it climb from 0 to 10 without it.
const std::vector<PresetEntry> kOggPresets = {
    OggQuality("400", "VBR Quality-4(128 kbit/s)", 400),
    OggQuality("401", "VBR Quality-0(64 kbit/s)", 0),
    OggQuality("402", "VBR Quality-1(80 kbit/s)", 100),
    OggQuality("403", "VBR Quality-2(96 kbit/s)", 200),
    OggQuality("404", "VBR Quality-3(112 kbit/s)", 300),
    OggQuality("405", "VBR Quality-5(160 kbit/s)", 500),
    OggQuality("406", "VBR Quality-6(192 kbit/s)", 600),
    OggQuality("407", "VBR Quality-7(224 kbit/s)", 700),
    OggQuality("408", "VBR Quality-8(256 kbit/s)", 800),
    OggQuality("409", "VBR Quality-9(320 kbit/s)", 900),
    OggQuality("410", "VBR Quality-10(500 kbit/s)", 1000),
    OggAverage("411", "ABR(64 kbit/s)", 64),
    OggAverage("412", "ABR(80 kbit/s)", 80),
    OggAverage("413", "ABR(96 kbit/s)", 96),
    OggAverage("414", "ABR(112 kbit/s)", 112),
    OggAverage("415", "ABR(160 kbit/s)", 160),
    OggAverage("416", "ABR(192 kbit/s)", 192),
    OggAverage("417", "ABR(224 kbit/s)", 224),
    OggAverage("418", "ABR(256 kbit/s)", 256),
    OggAverage("419", "ABR(320 kbit/s)", 320),
};

// WAV: sample format (2 16-bit PCM, 19 Microsoft ADPCM), rate and channels.
PresetEntry Wav(const char* Key, const char* Name, int32_t Format, int32_t Rate, int32_t Channels) {
    // Preset "506" sends {0, 19}, {1, 44100}, {2, 2}.
    return {Key, Name, {{0, Format}, {1, Rate}, {2, Channels}}};
}

const std::vector<PresetEntry> kWavPresets = {
    Wav("500", "Standard 44,100Hz Stereo (CD Quality)", 2, 44100, 2),
    Wav("501", "Standard 22,050Hz Stereo", 2, 22050, 2),
    Wav("502", "Standard 11,025Hz Stereo", 2, 11025, 2),
    Wav("503", "Standard 44,100Hz Mono", 2, 44100, 1),
    Wav("504", "Standard 22,050Hz Mono", 2, 22050, 1),
    Wav("505", "Standard 11,025Hz Mono", 2, 11025, 1),
    Wav("506", "ACPCM 44,100Hz 4bit Stereo", 19, 44100, 2),
    Wav("507", "ACPCM 22,050Hz 4bit Stereo", 19, 22050, 2),
};

// AAC and M4A: the plug-in takes the bitrate per channel (as the setting dialog does), and its
// output is stereo, so each preset sends half the total bitrate its name gives.
constexpr int32_t kAacPresetChannels = 2;
// Values of the pair with id 3. Apart from their keys, this version is the only difference between
// the AAC and the M4A table.
constexpr int32_t kAacMpeg2 = 1;
constexpr int32_t kAacMpeg4 = 0;

PresetEntry Aac(const char* Key, const char* Name, int32_t TotalBitrate, int32_t Version) {
    // The automatic row comes with -1 and must keep it, since integer division would turn it into
    // 0. A total of 128000 becomes 64000 for each channel.
    int32_t perChannel = TotalBitrate > 0 ? TotalBitrate / kAacPresetChannels : -1;
    return {Key, Name, {{1, -1}, {0, perChannel}, {3, Version}, {4, 1}, {6, 0}, {5, 0}}};
}

// Builds the same six rows for either version. Keys is read in step with the rows and its length
// is not known here, so a row added below needs a further key in both arrays.
std::vector<PresetEntry> AacTable(const char* const Keys[], int32_t Version) {
    static const struct {
        const char* Name;
        int32_t Bitrate;
    } rows[] = {{"Automatic Bitrate", -1}, {"160 kbit/s", 160000}, {"128 kbit/s", 128000},
                {"112 kbit/s", 112000},    {"96 kbit/s", 96000},   {"64 kbit/s", 64000}};
    std::vector<PresetEntry> table;
    for (size_t i = 0; i < std::size(rows); ++i)
        table.push_back(Aac(Keys[i], rows[i].Name, rows[i].Bitrate, Version));
    return table;
}

const char* const kAacKeys[] = {"300", "301", "302", "303", "304", "305"};
const char* const kMp4Keys[] = {"200", "201", "202", "203", "204", "205"};
const std::vector<PresetEntry> kAacPresets = AacTable(kAacKeys, kAacMpeg2);
const std::vector<PresetEntry> kMp4Presets = AacTable(kMp4Keys, kAacMpeg4);

// The strongest compression comes first, so the value falls with the index: 0 sends 4000 and 3
// sends 1000.
const std::vector<PresetEntry> kApePresets = {
    {"600", "Extra High Compression Level", {{1, 4000}}},
    {"601", "High Compression Level", {{1, 3000}}},
    {"602", "Normal Compression Level", {{1, 2000}}},
    {"603", "Fast Compression Level", {{1, 1000}}},
};

// The standard profile, 500, leads the table; the others follow in rising order from 200 to 800.
const std::vector<PresetEntry> kMpcPresets = {
    {"700", "Standard - High quality (142...184 kbps)", {{0, 500}}},
    {"701", "Telephone - Lowest quality(32... 48 kbps)", {{0, 200}}},
    {"702", "Thumb - Low quality/internet(58... 86 kbps)", {{0, 300}}},
    {"703", "Radio - Medium (MP3) quality(112...152 kbps)", {{0, 400}}},
    {"704", "Xtreme - Extreme high quality(168...212 kbps)", {{0, 600}}},
    {"705", "Insane - Extreme high quality(232...268 kbps)", {{0, 700}}},
    {"706", "Braindead - Extreme high quality(232...278 kbps)", {{0, 800}}},
};

// FLAC runs with the plug-in's own settings: its one preset sends no pairs.
const std::vector<PresetEntry> kFlacPresets = {{kSameAsSourceKey, kSameAsSourceName, {}}};

// The default name is passed along for the case that the language has no text under the key.
std::string PresetText(const char* Key, const char* Default) {
    return LangManager().GetString(kAudioPresetSection, Key, Default);
}

} // namespace

std::string PresetTable::Name(int Index) const {
    if (Index < 0 || Index >= Count()) return "";
    return PresetText(FEntries[size_t(Index)].Key, FEntries[size_t(Index)].Name);
}

void PresetTable::Apply(int Index, AudioParamBlock* Block) const {
    // An index outside the table, such as -1 for no selection, leaves the block as it was.
    if (Index < 0 || Index >= Count() || !Block) return;
    const auto& pairs = FEntries[size_t(Index)].Pairs;
    // The pairs fill the slots from the first on, in table order and not by id. Slots after them
    // keep their old contents, so PairCount is what tells a reader where to stop. An entry must
    // fit into kMaxAudioParams slots; the longest here have six pairs, and the FLAC entry has none
    // and sets the count to 0.
    for (size_t i = 0; i < pairs.size(); ++i)
        Block->Pairs[i] = pairs[i];
    Block->PairCount = int32_t(pairs.size());
}

PresetList::PresetList(const std::string& FileName) {
    std::string path = ExecutableFolder() + FileName;
    // Without the file FList stays null, and the other methods take that as the sign to offer the
    // single "same as source" preset. A file that exists but is empty differs: it gives a list
    // with no presets at all.
    if (!FileExists(path)) return;
    FList = std::make_unique<TStringList>();
    FList->LoadFromFile(path);
}

// The unique_ptr needs the complete TStringList type at the point where its destructor is
// generated.
PresetList::~PresetList() = default;

int PresetList::Count() const {
    return FList ? FList->Count() : 1;
}

std::string PresetList::Name(int Index) const {
    // The one fallback preset is named whatever the index. Lines from the file, in contrast, are
    // shown as they stand, without translation.
    if (!FList) return PresetText(kSameAsSourceKey, kSameAsSourceName);
    if (Index < 0 || Index >= FList->Count()) return "";
    return FList->Strings(Index);
}

// The order of the lines in the file carries meaning: the third line has index 2 and sends {0, 2},
// so removing or moving a line changes the format chosen by those after it.
void PresetList::Apply(int Index, AudioParamBlock* Block) const {
    if (!Block) return;
    if (!FList) {
        // No pairs are sent for the fallback preset, as with the FLAC one.
        Block->PairCount = 0;
        return;
    }
    // The pair is the line's index, which is the plug-in's number for the format.
    Block->Pairs[0] = {0, Index};
    Block->PairCount = 1;
}

// Source is the member initialiser, such as FTable(kLamePresets) or FList("Audiences.Lst"), and
// the braces after it are the empty constructor body. PluginFile is appended to the folder
// directly, so ExecutableFolder has to end in a separator.
#define VANTLOR_PRESET_FILES(ClassName, Source, PluginFile, Ext)                                             \
    ClassName::ClassName() : Source {}                                                                       \
    std::string ClassName::GetPluginPath() {                                                                 \
        return ExecutableFolder() + PluginFile;                                                              \
    }                                                                                                        \
    std::string ClassName::GetExtension() {                                                                  \
        return Ext;                                                                                          \
    }

namespace {

// Shared by every preset class and by the deleter, so that forms are made and destroyed through
// one pair of functions.
SettingFormMaker gSettingForms;

// Null means there is no dialog to show, either because the format has none or because no maker is
// set, and callers must be ready for it.
SettingFormPtr MakeSettingForm(TSettingFormKind Kind, int FixedMpegVersion = kNoFixedMpegVersion) {
    if (Kind == TSettingFormKind::None || !gSettingForms.Create) return nullptr;
    return SettingFormPtr(gSettingForms.Create(Kind, FixedMpegVersion));
}

} // namespace

// Set this before the first form is created and leave it while forms exist: the deleter uses the
// maker current at destruction, not the one that made the form.
void SetSettingFormMaker(const SettingFormMaker& Maker) {
    gSettingForms = Maker;
}

// Destruction goes back to the maker instead of using delete, so the side that created a form also
// disposes of it.
void SettingFormDeleter::operator()(TSettingBaseForm* Form) const {
    if (Form && gSettingForms.Destroy) gSettingForms.Destroy(Form);
}

// The trailing arguments go on to MakeSettingForm. A kind alone leaves the MPEG version open
// through the default argument, and a second one fixes it, as for Mp4Preset. Custom and the kind
// have to agree: FLAC pairs false with None, the others pair true with a real dialog.
#define VANTLOR_TABLE_PRESET_IMPL(ClassName, Table, PluginFile, Ext, Custom, ...)                            \
    VANTLOR_PRESET_FILES(ClassName, FTable(Table), PluginFile, Ext)                                          \
    bool ClassName::HasCustomSettings() {                                                                    \
        return Custom;                                                                                       \
    }                                                                                                        \
    SettingFormPtr ClassName::CreateSettingForm() {                                                          \
        return MakeSettingForm(__VA_ARGS__);                                                                 \
    }

// Each use ties a table to its plug-in, extension and dialog. AacPreset and Mp4Preset name the
// same plug-in file, which learns the wanted version from the pairs.
VANTLOR_TABLE_PRESET_IMPL(LamePreset, kLamePresets, "Encoder_lame.dll", "mp3", true, TSettingFormKind::Lame)
VANTLOR_TABLE_PRESET_IMPL(WavPreset, kWavPresets, "Encoder_WAVE.dll", "wav", true, TSettingFormKind::Wave)
VANTLOR_TABLE_PRESET_IMPL(OggPreset, kOggPresets, "Encoder_OggVorbis.dll", "ogg", true, TSettingFormKind::Ogg)
VANTLOR_TABLE_PRESET_IMPL(AacPreset, kAacPresets, "Encoder_AacMp4.dll", "aac", true, TSettingFormKind::AAC)
// M4A shares the AAC dialog with its MPEG version kept at "MPEG 4": a custom M4A setting always
// writes that version.
VANTLOR_TABLE_PRESET_IMPL(Mp4Preset, kMp4Presets, "Encoder_AacMp4.dll", "mp4", true, TSettingFormKind::AAC,
                          kMp4MpegVersionItem)
VANTLOR_TABLE_PRESET_IMPL(ApePreset, kApePresets, "Encoder_APE.dll", "ape", true, TSettingFormKind::APE)
VANTLOR_TABLE_PRESET_IMPL(MpcPreset, kMpcPresets, "Encoder_Musepack.dll", "mpc", true,
                          TSettingFormKind::MusePack)
VANTLOR_TABLE_PRESET_IMPL(FlacPreset, kFlacPresets, "Encoder_FLAC.dll", "flac", false, TSettingFormKind::None)
VANTLOR_PRESET_FILES(WMA9Preset, FList("WMA9Format.Lst"), "Encoder_WindowsMediaV9.dll", "wma")
VANTLOR_PRESET_FILES(RealPreset, FList("Audiences.Lst"), "Encoder_RealMedia.dll", "ra")

// The formats whose presets are list lines have no setting dialog.
SettingFormPtr WMA9Preset::CreateSettingForm() {
    // The same answer MakeSettingForm gives for the kind None, so callers need only one test for a
    // missing dialog.
    return nullptr;
}

SettingFormPtr RealPreset::CreateSettingForm() {
    return nullptr;
}
