#pragma once
// A plug-in's settings taken together, against the samples it will encode and the file it writes.
// The table (EncoderSettings.h) judges each value alone; the encoder libraries then take some values
// only with others: an MP3 bitrate only on the ladder of its sample rate's MPEG version, an AAC
// channel only up to the bits its frame holds at the rate, an Ogg Vorbis bitrate only within the
// range its rate's setup covers. What they would change without a word is judged here, once, for
// everyone who must agree: the plug-ins refuse it before they write anything, the tools before they
// begin, the setting dialogs before they close. A combination the encoder cannot write is refused,
// naming the settings and what they take together; where the encoder uses a nearby value that is
// plainly what the user meant (the most or the least an AAC channel carries), that value is used and
// told.
#include "engine/plugins/EncoderSettings.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace encoder_settings {

// What a plug-in encodes for: the samples the run hands it (16-bit stereo at the source's rate,
// whatever the plug-in then asks the resampler for) and the file it writes.
struct Target {
    int32_t SourceRate = 0; // Hz
    std::string Path;       // its extension picks the AAC container
};

// The rate of a DVD's sound (every audio format of a DVD carries it; some also 96000 Hz). A setting
// dialog that does not know the titles it sets judges its settings for it; the run judges them again
// for each title's own rate.
inline constexpr int32_t kDvdAudioRate = 48000;

// Settings that do not go together, or a value the encoder uses in place of one of them.
struct Finding {
    Finding(std::vector<int32_t> Ids, std::vector<std::string> Values, std::string Rule,
            std::optional<int32_t> Used = std::nullopt)
        : Ids(std::move(Ids)), Values(std::move(Values)), Rule(std::move(Rule)), Used(Used) {}

    std::vector<int32_t> Ids;        // the settings concerned, the one at fault first
    std::vector<std::string> Values; // each as it stands ("128 (its default)")
    std::string Rule;                // what they take together, in words
    std::optional<int32_t> Used;     // told findings: the value used for Ids[0] in its place
};

struct Verdict {
    std::vector<Finding> Refused; // the settings cannot be written as they stand
    std::vector<Finding> Told;    // written with the values they name, which must be told

    bool Takes() const { return Refused.empty(); }
    // The pairs that put the told values in place (a later pair of an id wins).
    std::vector<AudioParamPair> UsedPairs() const;
};

// The settings Pairs of Plugin, each a value its table takes, judged together for Target.
Verdict Together(const PluginSettings& Plugin, const AudioParamPair* Pairs, int32_t Count, const Target& T);

// How a teller names the settings of a finding: the tools and plug-ins by number and meaning, a
// dialog by its controls' captions.
using SettingNames = std::function<std::string(const std::vector<int32_t>& Ids)>;
// "settings 1 and 8 of Encoder_lame.dll (constant bitrate, kbit/s; sample rate, Hz)".
SettingNames NumberedNames(const PluginSettings& Plugin);

// "<names> cannot be 320 and 22050 together: <rule>", or "<name> cannot be 320: <rule>".
std::string RefusalText(const Finding& F, const SettingNames& Names);
// "<name> 320000 is written as 288000: <rule>".
std::string ToldText(const Finding& F, const SettingNames& Names);

// ---- What the plug-ins encode with, which the judgement above must know as they do ----------------

// The value of setting Id in Pairs (a later pair wins), else the table's default for it, else 0.
int32_t ValueOf(const PluginSettings& Plugin, const AudioParamPair* Pairs, int32_t Count, int32_t Id);
// Whether Pairs give setting Id.
bool Gives(const AudioParamPair* Pairs, int32_t Count, int32_t Id);

// The rate of Rates closest to Wanted (the first of two equally close ones).
int32_t NearestRate(std::span<const int32_t> Rates, int32_t Wanted);

// The MP3 plug-in's rate: the asked one (an MP3 rate), else the MP3 rate closest to the source's.
int32_t Mp3Rate(int32_t Asked, int32_t SourceRate);
// The bitrates (kbit/s) an MP3 stream at Rate takes: its MPEG version's ladder, as the encoder has it.
std::span<const int32_t> Mp3Bitrates(int32_t Rate);
// The rates the AAC plug-in writes, in the order of their index in an ADTS header.
std::span<const int32_t> AacRates();
// The AAC plug-in's rate: the AAC rate closest to the source's.
int32_t AacRate(int32_t SourceRate);
// The least bitrate of a channel (bit/s) the AAC encoder keeps at Rate (one of AacRates) with the
// bandwidth Bandwidth (Hz, 0: its own): asked for less, it writes more.
int32_t AacLeastBitrate(int32_t Rate, int32_t Bandwidth);
// Whether the AAC plug-in writes an ADTS stream (else an MP4 file) to Path for MPEG version Version.
bool AacInAdts(const std::string& Path, int32_t Version);

} // namespace encoder_settings
