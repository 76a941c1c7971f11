/*
 * Holds tables of the parameters each encoder plug-in accepts and turns them into checks and
 * readable messages. SettingsOf finds a plug-in's row by name and AllPlugins hands out all rows.
 * Refusal looks up each parameter pair in such a row, tests its value with Takes and words the
 * reason for the first pair that fails. ValuesText and DefaultText read the same rows, so changing
 * a table entry changes both the test and the text about it. Rules that join several settings are
 * kept only as prose beside the tables. Everything here is constant, so the functions can be
 * called in any order.
 */
#include "engine/plugins/EncoderSettings.h"

#include <algorithm>
#include <string>
#include <vector>

namespace encoder_settings {
namespace {

// Shared by every on/off setting below. Only 0 and 1 match, so 2 is refused rather than read as
// "on".
constexpr Choice kOffOn[] = {{0, "off"}, {1, "on"}};

// ---- MP3 ----------------------------------------------------------------------------------------
constexpr Choice kMp3Modes[] = {{0, "constant"}, {1, "average"}, {2, "variable"}};
// Every bitrate an MPEG version of layer III has, in kbit/s.
constexpr Choice kMp3Bitrates[] = {{8, ""},   {16, ""},  {24, ""},  {32, ""},  {40, ""},  {48, ""},
                                   {56, ""},  {64, ""},  {80, ""},  {96, ""},  {112, ""}, {128, ""},
                                   {144, ""}, {160, ""}, {192, ""}, {224, ""}, {256, ""}, {320, ""}};
constexpr Choice kMp3Channels[] = {
    {-1, "automatic"}, {0, "stereo"}, {1, "joint stereo"}, {2, "forced mid/side"}, {3, "mono"}};
// Only -1 has a meaning; the empty ones mark numbers that speak for themselves, which ValuesText
// lists bare after the named choice.
constexpr Choice kMp3Rates[] = {{-1, "the source's nearest"},
                                {8000, ""},
                                {11025, ""},
                                {12000, ""},
                                {16000, ""},
                                {22050, ""},
                                {24000, ""},
                                {32000, ""},
                                {44100, ""},
                                {48000, ""}};
constexpr Choice kMp3VbrMethods[] = {{0, "old"}, {1, "new"}};
// Goes with a range starting at 1 in the two filter frequencies: -1 is accepted through this
// choice, 1 and up through the range, and 0 by neither.
constexpr Choice kFilterOff[] = {{-1, "off"}};
constexpr int32_t kMp3DefaultKbps = 128;
// The ends of the average bitrate's range. They match the ends of kMp3Bitrates, but a range takes
// every whole number between them: 130 is a valid average bitrate and not a valid constant one.
constexpr int32_t kMp3MinKbps = 8;
constexpr int32_t kMp3MaxKbps = 320;
// A smaller level is better, so the best level serves as Min and the worst as Max in both quality
// settings.
constexpr int32_t kMp3BestLevel = 0;
constexpr int32_t kMp3WorstLevel = 9;

// Ids have gaps (3, 9 and 20 among them), and an id in a gap is refused as unknown. Settings 4, 5
// and 22 carry no Default, so DefaultText gives their DefaultNote instead of a number. The
// initializers must name the members in their declaration order, as C++ requires.
constexpr Setting kLame[] = {
    {.Id = 0, .Meaning = "bitrate mode", .Choices = kMp3Modes, .Default = 0},
    {.Id = 1, .Meaning = "constant bitrate, kbit/s", .Choices = kMp3Bitrates, .Default = kMp3DefaultKbps},
    {.Id = 2,
     .Meaning = "average bitrate, kbit/s",
     .Min = kMp3MinKbps,
     .Max = kMp3MaxKbps,
     .Default = kMp3DefaultKbps},
    {.Id = 4, .Meaning = "variable bitrate's lowest, kbit/s", .Choices = kMp3Bitrates},
    {.Id = 5, .Meaning = "variable bitrate's highest, kbit/s", .Choices = kMp3Bitrates},
    {.Id = 6, .Meaning = "channel mode", .Choices = kMp3Channels, .Default = -1},
    {.Id = 7,
     .Meaning = "algorithm quality (0 best and slowest)",
     .Min = kMp3BestLevel,
     .Max = kMp3WorstLevel,
     .Default = 2},
    {.Id = 8, .Meaning = "sample rate, Hz", .Choices = kMp3Rates, .Default = -1},
    {.Id = 10, .Meaning = "free format bitstream", .Choices = kOffOn, .Default = 0},
    {.Id = 11, .Meaning = "variable bitrate method", .Choices = kMp3VbrMethods, .Default = 1},
    {.Id = 12,
     .Meaning = "variable bitrate quality (0 best)",
     .Min = kMp3BestLevel,
     .Max = kMp3WorstLevel,
     .Default = 4},
    {.Id = 13, .Meaning = "enforce the lowest bitrate", .Choices = kOffOn, .Default = 0},
    {.Id = 14, .Meaning = "variable bitrate information frame", .Choices = kOffOn, .Default = 1},
    {.Id = 15, .Meaning = "copyright flag", .Choices = kOffOn, .Default = 0},
    {.Id = 16, .Meaning = "original flag", .Choices = kOffOn, .Default = 1},
    {.Id = 17, .Meaning = "CRC error protection", .Choices = kOffOn, .Default = 0},
    {.Id = 18, .Meaning = "no bit reservoir", .Choices = kOffOn, .Default = 0},
    {.Id = 19, .Meaning = "strict ISO bitstream", .Choices = kOffOn, .Default = 0},
    {.Id = 21, .Meaning = "private flag", .Choices = kOffOn, .Default = 0},
    {.Id = 22, .Meaning = "lowpass filter (with 23)", .Choices = kOffOn},
    {.Id = 23,
     .Meaning = "lowpass frequency, Hz",
     .Choices = kFilterOff,
     .Min = 1,
     .Max = kLameFilterMaxHz,
     .Default = -1},
    {.Id = 25, .Meaning = "highpass filter (with 26)", .Choices = kOffOn, .Default = 0},
    {.Id = 26,
     .Meaning = "highpass frequency, Hz",
     .Choices = kFilterOff,
     .Min = 1,
     .Max = kLameFilterMaxHz,
     .Default = -1},
    {.Id = 28, .Meaning = "no filters at all", .Choices = kOffOn, .Default = 0},
    {.Id = 29, .Meaning = "no absolute threshold of hearing", .Choices = kOffOn, .Default = 0},
    {.Id = 30, .Meaning = "only the absolute threshold of hearing", .Choices = kOffOn, .Default = 0},
    {.Id = 31, .Meaning = "lower the absolute threshold of hearing (by 32)", .Choices = kOffOn, .Default = 0},
    {.Id = 32,
     .Meaning = "lowering of that threshold, dB",
     .Min = 0,
     .Max = kLameAthLoweringMaxDb,
     .Default = 0},
    {.Id = 33, .Meaning = "no temporal masking", .Choices = kOffOn, .Default = 0},
    {.Id = 34, .Meaning = "no short blocks", .Choices = kOffOn, .Default = 0},
    {.Id = 40, .Meaning = "in a RIFF WAVE file", .Choices = kOffOn, .Default = 0},
};

// ---- Ogg Vorbis ---------------------------------------------------------------------------------
constexpr Choice kVorbisModes[] = {
    {0, "quality"}, {1, "variable bitrate"}, {2, "average bitrate"}, {3, "constant bitrate"}};
// A shorter ladder than the MP3 one: nothing below 64 and no 144, so those values are refused here
// although the LAME table takes them.
constexpr Choice kVorbisBitrates[] = {{64, ""},  {80, ""},  {96, ""},  {112, ""}, {128, ""},
                                      {160, ""}, {192, ""}, {224, ""}, {256, ""}, {320, ""}};

// The quality is a whole number standing for hundredths of a level: the default 400 is level 4,
// and 450 would be level 4.5.
constexpr Setting kVorbis[] = {
    {.Id = 0, .Meaning = "mode", .Choices = kVorbisModes, .Default = 0},
    {.Id = 1,
     .Meaning = "quality (mode 0), the level 0 to 10 times 100",
     .Min = 0,
     .Max = kVorbisQualityMax,
     .Default = 400},
    {.Id = 2,
     .Meaning = "lowest bitrate (mode 1), kbit/s",
     .Choices = kVorbisBitrates,
     .DefaultNote = "none"},
    {.Id = 3,
     .Meaning = "highest bitrate (mode 1), kbit/s",
     .Choices = kVorbisBitrates,
     .DefaultNote = "none"},
    {.Id = 4, .Meaning = "bitrate (modes 2 and 3), kbit/s", .Choices = kVorbisBitrates, .Default = 128},
};

// ---- WAVE ---------------------------------------------------------------------------------------
constexpr Choice kWaveCodings[] = {
    {2, "16-bit PCM"}, {16, "mu-law"}, {17, "A-law"}, {18, "IMA ADPCM"}, {19, "Microsoft ADPCM"}};
// Lets -1 stand beside the numeric range of the sample rate, so Takes accepts -1 and 8000 to
// 192000, and nothing between.
constexpr Choice kSourceRate[] = {{-1, "the source's"}};
constexpr Choice kWaveChannels[] = {{-1, "automatic: stereo"}, {1, "mono"}, {2, "stereo"}};
constexpr int32_t kWaveMinRate = 8000;
constexpr int32_t kWaveMaxRate = 192000;

constexpr Setting kWave[] = {
    {.Id = 0, .Meaning = "sample format", .Choices = kWaveCodings, .Default = 2},
    {.Id = 1,
     .Meaning = "sample rate, Hz",
     .Choices = kSourceRate,
     .Min = kWaveMinRate,
     .Max = kWaveMaxRate,
     .Default = -1},
    {.Id = 2, .Meaning = "channels", .Choices = kWaveChannels, .Default = -1},
};

// ---- AAC and M4A --------------------------------------------------------------------------------
constexpr Choice kAutomatic[] = {{-1, "automatic"}};
constexpr Choice kQualityOff[] = {{-1, "off"}};
// Here the special value is 0, not -1 as for the bitrate and quality. The range starts at 1000, so
// 1 to 999 are refused.
constexpr Choice kOwnBandwidth[] = {{0, "the encoder's own"}};
constexpr Choice kMpegVersions[] = {{0, "MPEG-4"}, {1, "MPEG-2"}};
// The values are not consecutive: 2 is in no entry, so it is refused. Treating this list as a
// range of 0 to 3 would let it through.
constexpr Choice kObjectTypes[] = {{0, "Main"}, {1, "Low Complexity"}, {3, "LTP"}};
constexpr int32_t kAacMinBitrate = 8000;
constexpr int32_t kAacMaxBitrate = 320000;
constexpr int32_t kAacMinBandwidth = 1000;
constexpr int32_t kAacMaxBandwidth = 24000;

// The bitrate is in bit/s and counts one channel, unlike the kbit/s of the MP3 and Vorbis tables:
// 64000 here makes 128000 bit/s for stereo.
constexpr Setting kAac[] = {
    {.Id = 0,
     .Meaning = "bitrate of each channel, bit/s",
     .Choices = kAutomatic,
     .Min = kAacMinBitrate,
     .Max = kAacMaxBitrate,
     .Default = -1},
    {.Id = 1,
     .Meaning = "quantizer quality",
     .Choices = kQualityOff,
     .Min = 1,
     .Max = kAacQualityMax,
     .Default = -1},
    {.Id = 2,
     .Meaning = "bandwidth, Hz",
     .Choices = kOwnBandwidth,
     .Min = kAacMinBandwidth,
     .Max = kAacMaxBandwidth,
     .Default = 0},
    {.Id = 3, .Meaning = "MPEG version of an .aac file", .Choices = kMpegVersions, .Default = 0},
    {.Id = 4, .Meaning = "object type", .Choices = kObjectTypes, .Default = 1},
    {.Id = 5, .Meaning = "mid/side coding allowed", .Choices = kOffOn},
    {.Id = 6, .Meaning = "temporal noise shaping", .Choices = kOffOn},
};

// ---- APE ----------------------------------------------------------------------------------------
constexpr Choice kApeTags[] = {{0, "APE tag"}, {1, "ID3 tag"}};
// The same four numbers as the kApeLevel constants in ApeCodec.h, written out again, so a level
// added there has to be added here too. They are separate choices, not a range: 2500 is refused.
constexpr Choice kApeLevels[] = {{1000, "fast"}, {2000, "normal"}, {3000, "high"}, {4000, "extra high"}};

constexpr Setting kApe[] = {
    {.Id = 0, .Meaning = "tag format", .Choices = kApeTags, .Default = 0},
    {.Id = 1, .Meaning = "compression level", .Choices = kApeLevels, .Default = 2000},
};

// ---- Musepack -----------------------------------------------------------------------------------
constexpr Setting kMusepack[] = {
    {.Id = 0,
     .Meaning = "quality times 100 (500 is \"standard\")",
     .Min = 1,
     .Max = kMusepackQualityMax,
     .Default = 500},
};

// ---- WMA and RealAudio: a line of the format list the presets name ----------------------------
// The lines of WMA9Format.Lst and Audiences.Lst, in the plug-ins' order.
constexpr Choice kWmaFormats[] = {{0, "192 kbps, 48 kHz, stereo CBR"}, {1, "160 kbps, 44 kHz, stereo CBR"},
                                  {2, "128 kbps, 44 kHz, stereo CBR"}, {3, "96 kbps, 44 kHz, stereo CBR"},
                                  {4, "64 kbps, 44 kHz, stereo CBR"},  {5, "48 kbps, 44 kHz, stereo CBR"},
                                  {6, "32 kbps, 44 kHz, mono CBR"},    {7, "24 kbps, 22 kHz, mono CBR"}};
// These meanings contain commas, which makes ValuesText part the entries with semicolons.
constexpr Choice kRealFormats[] = {
    {0, "Voice - 32 kbps, 32 kHz, mono"},    {1, "Voice - 64 kbps, 44 kHz, mono"},
    {2, "Music - 64 kbps, 44 kHz, stereo"},  {3, "Music - 96 kbps, 44 kHz, stereo"},
    {4, "Music - 128 kbps, 44 kHz, stereo"}, {5, "Music - 192 kbps, 48 kHz, stereo"},
    {6, "Music - 256 kbps, 48 kHz, stereo"}, {7, "Music - 384 kbps, 48 kHz, stereo"}};

// The default depends on the source's rate, so no single number can stand for it. Default stays
// unset and DefaultNote describes the choice; kReal does the same.
constexpr Setting kWma[] = {
    {.Id = 0,
     .Meaning = "format",
     .Choices = kWmaFormats,
     .DefaultNote = "128 kbps stereo at the rate nearest the source's"},
};
constexpr Setting kReal[] = {
    {.Id = 0,
     .Meaning = "format",
     .Choices = kRealFormats,
     .DefaultNote = "192 kbps stereo at the rate nearest the source's"},
};

// ---- What the settings take together, as the encoder libraries have it ---------------------------
constexpr const char* kLameTogether =
    "A constant bitrate, and a variable bitrate's lowest and highest, are on the ladder of the sample "
    "rate written: 32 to 320 kbit/s from 32000 Hz, 8 to 160 from 16000 Hz (with 144), 8 to 64 below; an "
    "average bitrate lies between that ladder's ends; the lowest is not above the highest. A free format "
    "stream (10=1) takes any constant bitrate, but in stereo from 32000 Hz at least 16 kbit/s. A highpass "
    "filter starts at the encoder's first band (523 Hz at 48000 Hz), below half the rate and far enough "
    "below a lowpass filter to keep sound; a lowpass filter above 20500 Hz (24000 Hz with the new variable "
    "bitrate method) is written at that top, and told.";
// With -1 the check passes on the named choice, so the real source rate is never compared with Min
// and Max; this text tells the user the limit. Its numbers are typed in and must follow
// kWaveMinRate and kWaveMaxRate.
constexpr const char* kWaveTogether = "With the source's rate (1=-1) that rate is one of 8000 to 192000 Hz.";
// Worked numbers for mode 1: a lowest of 96 and a highest of 160 aim at 128 kbit/s, and a highest
// of 128 alone aims at 112.
constexpr const char* kVorbisTogether =
    "A variable bitrate (mode 1) needs its lowest or its highest bitrate, the lowest not above the "
    "highest; the encoder aims at half way between them, at seven eighths of the highest alone, or at the "
    "lowest alone, and in modes 2 and 3 at the bitrate. At the source's rate it aims at 12 to 84 kbit/s "
    "from 8000 to 9000 Hz, 16 to 100 up to 15000 Hz, 24 to 200 up to 19000 Hz, 30 to 180 up to 26000 Hz, "
    "36 to 380 up to 40000 Hz and 45 to 500 up to 50000 Hz; at other rates it takes only a quality "
    "(mode 0).";
// The cap is six times the sample rate: 6 x 48000 = 288000 and 6 x 44100 = 264600. Setting 0
// accepts up to 320000 whatever the rate, so a value can pass the table and still be above this
// cap.
constexpr const char* kAacTogether =
    "A channel carries at most six bits a sample (288000 bit/s at 48000 Hz, 264600 at 44100 Hz): more is "
    "written as that most, and told. It carries at least what the encoder keeps for the bands of its rate "
    "and bandwidth (11500 bit/s at 48000 Hz with its own bandwidth, 21000 with 16000 Hz; 24500 and 29000 "
    "at 96000 Hz): less is written as that least, and told. A quantizer quality chooses the bitrate "
    "itself, so not both. MPEG-2 (3=1) is written to .aac files only, and without LTP.";

// The names carry neither folder nor extension, because SettingsOf strips both before comparing.
// An empty settings list, as for Encoder_FLAC, means that any pair at all is refused. Rows without
// a third member have no joint rules to tell.
constexpr PluginSettings kPlugins[] = {
    {"Encoder_lame", kLame, kLameTogether},
    {"Encoder_WindowsMediaV9", kWma},
    {"Encoder_WAVE", kWave, kWaveTogether},
    {"Encoder_OggVorbis", kVorbis, kVorbisTogether},
    {"Encoder_RealMedia", kReal},
    {"Encoder_AacMp4", kAac, kAacTogether},
    {"Encoder_APE", kApe},
    {"Encoder_Musepack", kMusepack},
    {"Encoder_FLAC", {}},
};

std::string Number(int32_t Value) {
    return std::to_string(Value);
}

// Null means only that Value is not a listed choice; it may still lie in the setting's range, so
// callers deciding on acceptance must test both, as Takes does.
const Choice* ChoiceOf(const Setting& S, int32_t Value) {
    const auto It = std::find_if(S.Choices.begin(), S.Choices.end(),
                                 [Value](const Choice& C) { return C.Value == Value; });
    return It == S.Choices.end() ? nullptr : &*It;
}

} // namespace

// Puts ", " between items and Last before the final one: three items with " or " give "1, 2 or 3".
// The first item is tested first, so a single item gets no separator, and an empty list gives an
// empty text.
std::string ListedText(const std::vector<std::string>& Items, const char* Last) {
    std::string Text;
    for (std::size_t I = 0; I < Items.size(); ++I)
        Text += (I == 0 ? "" : I + 1 == Items.size() ? Last : ", ") + Items[I];
    return Text;
}

// Messages name the plug-in with ".dll" even when the caller looked it up by a name ending in
// ".so".
std::string DllName(const PluginSettings& Plugin) {
    return std::string(Plugin.Plugin) + ".dll";
}

// A value passes if it is a listed choice or lies within Min to Max, both ends included. A setting
// whose Min is above its Max has no range, since no value can satisfy both comparisons, and then
// only the choices count.
bool Setting::Takes(int32_t Value) const {
    return ChoiceOf(*this, Value) || (Min <= Value && Value <= Max);
}

// An id has meaning only within one plug-in, so the search stays in this row's settings. The
// result points into the table and is null for an unknown id.
const Setting* PluginSettings::Find(int32_t Id) const {
    const auto It =
        std::find_if(Settings.begin(), Settings.end(), [Id](const Setting& S) { return S.Id == Id; });
    return It == Settings.end() ? nullptr : &*It;
}

// The span views the static table, so it and pointers to its rows stay valid while the program
// runs.
std::span<const PluginSettings> AllPlugins() {
    return kPlugins;
}

// Accepts a bare name, a file name or a path with either slash: "plugins/Encoder_APE.dll" becomes
// "Encoder_APE.dll", then "Encoder_APE". The comparison is exact, including case, and an unknown
// name gives null.
const PluginSettings* SettingsOf(std::string_view Name) {
    if (const std::size_t Slash = Name.find_last_of("/\\"); Slash != std::string_view::npos)
        Name.remove_prefix(Slash + 1);
    for (const std::string_view Extension : {".dll", ".so"})
        if (Name.ends_with(Extension)) {
            Name.remove_suffix(Extension.size());
            // At most one extension comes off. Without the break, "Encoder_APE.so.dll" would lose
            // both and match.
            break;
        }
    for (const PluginSettings& Plugin : kPlugins)
        if (Name == Plugin.Plugin) return &Plugin;
    return nullptr;
}

// Words what Takes accepts. Choices with a meaning read "1000 fast, 2000 normal"; those without
// one, and the range, are listed as plain numbers.
std::string ValuesText(const Setting& S) {
    std::vector<std::string> Named, Plain;
    bool Commas = false; // meanings with commas of their own are set apart by semicolons
    for (const Choice& C : S.Choices) {
        (*C.Meaning ? Named : Plain)
            .push_back(*C.Meaning ? Number(C.Value) + " " + C.Meaning : Number(C.Value));
        // One meaning with a comma switches the whole list to semicolons, so the separator can be
        // chosen only after every choice has been seen.
        Commas = Commas || std::string_view(C.Meaning).find(',') != std::string_view::npos;
    }
    // The same empty-range rule as in Takes: with Min above Max there is nothing to list.
    if (S.Min <= S.Max) Plain.push_back(Number(S.Min) + " to " + Number(S.Max));
    if (Named.empty()) return ListedText(Plain, " or ");
    std::string Text;
    for (const std::string& Item : Named)
        Text += (Text.empty() ? "" : Commas ? "; " : ", ") + Item;
    // The joining "or" is already written here, so the plain items get commas only: "-1 the
    // source's nearest, or 8000, 11025" and so on.
    if (!Plain.empty()) Text += ", or " + ListedText(Plain, ", ");
    return Text;
}

std::string DefaultText(const Setting& S) {
    // Tests whether a default is set, not whether it is nonzero: a default of 0 goes on and reads,
    // for instance, "0 (off)".
    if (!S.Default) return S.DefaultNote;
    // Null when the default comes from the range, as for LAME's quality 2, so it is tested before
    // its meaning is read. That default, and a choice with an empty meaning such as 128, print as
    // the bare number.
    const Choice* C = ChoiceOf(S, *S.Default);
    return Number(*S.Default) + (C && *C->Meaning ? std::string(" (") + C->Meaning + ")" : "");
}

// Returns the reason for the first pair the plug-in does not take, or an empty text when all pass.
// A Count of zero passes without reading Pairs. Each pair is judged alone, so a lowest bitrate
// above the highest is not noticed here.
std::string Refusal(const PluginSettings& Plugin, const AudioParamPair* Pairs, int32_t Count) {
    for (int32_t I = 0; I < Count; ++I) {
        const AudioParamPair& Pair = Pairs[I];
        const Setting* S = Plugin.Find(Pair.Id);
        if (!S) {
            // Handled apart because the message below would otherwise end in an empty list of ids.
            if (Plugin.Settings.empty()) return DllName(Plugin) + " takes no settings";
            std::vector<std::string> Ids;
            for (const Setting& Known : Plugin.Settings)
                Ids.push_back(Number(Known.Id));
            return DllName(Plugin) + " has no setting " + Number(Pair.Id) + "; its settings are " +
                   ListedText(Ids, " and ");
        }
        if (!S->Takes(Pair.Value)) return ValueRefusal(Plugin, *S, Number(Pair.Value));
    }
    return "";
}

// Value comes as text, so a caller can also quote input that is not a number. For APE level 5000
// the result is "setting 1 of Encoder_APE.dll (compression level) cannot be 5000: it takes 1000
// fast, 2000 normal, 3000 high, 4000 extra high".
std::string ValueRefusal(const PluginSettings& Plugin, const Setting& S, std::string_view Value) {
    return "setting " + Number(S.Id) + " of " + DllName(Plugin) + " (" + S.Meaning + ") cannot be " +
           std::string(Value) + ": it takes " + ValuesText(S);
}

} // namespace encoder_settings
