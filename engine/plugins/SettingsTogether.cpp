#include "engine/plugins/SettingsTogether.h"

#include "engine/plugins/PluginIds.h"
#include "engine/plugins/TogetherRules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace encoder_settings {

namespace {

constexpr int32_t kAacRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                 22050, 16000, 12000, 11025, 8000,  7350};

std::string LowerExtension(const std::string& Path) {
    const std::size_t Dot = Path.find_last_of('.');
    const std::size_t Slash = Path.find_last_of("/\\");
    if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return "";
    std::string Extension = Path.substr(Dot + 1);
    std::transform(Extension.begin(), Extension.end(), Extension.begin(),
                   [](unsigned char C) { return char(std::tolower(C)); });
    return Extension;
}

// ---- AAC ----------------------------------------------------------------------------------------
// A frame of 1024 samples holds at most 6144 bits a channel (the decoder's input buffer), so a
// channel carries at most six bits for every sample: the encoder takes no more.
constexpr int32_t kAacBitsPerSample = 6144 / 1024;

// The least bitrate of a channel the encoder keeps at each of its rates: with its own bandwidth (the
// cutoff it takes from the bitrate asked), and with a bandwidth asked, for every 2000 Hz up to half the
// rate or 24000 Hz, the last step reaching there. Below it the encoder writes more than it is asked
// for: it codes the bands it keeps no coarser. Measured by bench/aac_floor_bench.sh (a tone, pink and
// white noise in a stereo stream, at most 5 % above the bitrate asked), each step at least the one
// before it.
constexpr int32_t kAacBandwidthStep = 2000;
struct AacLeast {
    int32_t Rate;
    int32_t Own;
    std::array<int32_t, 12> ByBandwidth; // 0 past the last step
};
constexpr AacLeast kAacLeast[] = {
    {7350, 5000, {4500, 6000}},
    {8000, 5500, {3500, 6500}},
    {11025, 5000, {4500, 6000, 7000}},
    {12000, 6000, {5000, 6000, 7000}},
    {16000, 5500, {4500, 6500, 7500, 9000}},
    {22050, 7000, {6000, 8000, 9500, 11000, 12500, 13000}},
    {24000, 7500, {6500, 8000, 9500, 11000, 13000, 14000}},
    {32000, 8500, {7000, 9500, 10500, 11500, 13500, 15000, 17000, 19000}},
    {44100, 11000, {8500, 12500, 13000, 13500, 15500, 17000, 19000, 21000, 22000, 22000, 22000, 22000}},
    {48000, 11500, {9500, 12000, 14000, 15000, 16500, 17500, 19000, 21000, 22500, 24000, 25500, 25500}},
    {64000, 15500, {11500, 16000, 17000, 18000, 19000, 19500, 20000, 20500, 21000, 21500, 21500, 22500}},
    {88200, 22500, {13000, 19000, 22000, 23000, 24000, 26000, 27000, 27000, 27500, 28000, 28000, 28000}},
    {96000, 24500, {14000, 20000, 23000, 24500, 26500, 27500, 28000, 29000, 29000, 29000, 29500, 29500}},
};

void JudgeAac(const Judged& J, Verdict& V) {
    const int32_t Version = J.Get(aac_id::kMpegVersion);
    const bool Adts = AacInAdts(J.T.Path, Version);
    if (!Adts && Version == aac_id::kMpeg2) {
        const std::string Extension = LowerExtension(J.T.Path);
        V.Refused.push_back({{aac_id::kMpegVersion},
                             {J.Stated(aac_id::kMpegVersion)},
                             "an ." + (Extension.empty() ? std::string("mp4") : Extension) +
                                 " file holds MPEG-4 AAC; MPEG-2 AAC is written to an .aac file"});
        return;
    }
    if (Adts && Version == aac_id::kMpeg2 && J.Get(aac_id::kObjectType) == aac_id::kObjectLtp) {
        V.Refused.push_back(
            {{aac_id::kMpegVersion, aac_id::kObjectType},
             {J.Stated(aac_id::kMpegVersion), J.Stated(aac_id::kObjectType)},
             "MPEG-2 AAC has no long-term prediction (LTP): it takes Main or Low Complexity"});
        return;
    }
    const int32_t Bitrate = J.Get(aac_id::kBitratePerChannel);
    if (J.Get(aac_id::kQuantizerQuality) > 0 && Bitrate > 0) {
        V.Refused.push_back({{aac_id::kQuantizerQuality, aac_id::kBitratePerChannel},
                             {J.Stated(aac_id::kQuantizerQuality), J.Stated(aac_id::kBitratePerChannel)},
                             "with a quantizer quality the encoder chooses the bitrate itself"});
        return;
    }
    const int32_t Rate = AacRate(J.T.SourceRate);
    const int32_t Most = kAacBitsPerSample * Rate;
    if (Bitrate > Most)
        V.Told.push_back(
            {{aac_id::kBitratePerChannel},
             {J.Stated(aac_id::kBitratePerChannel)},
             "at " + NumberText(Rate) + " Hz an AAC channel carries at most " + NumberText(Most) + " bit/s",
             Most});
    const int32_t Bandwidth = J.Get(aac_id::kBandwidth);
    const int32_t Least = AacLeastBitrate(Rate, Bandwidth);
    if (Bitrate > 0 && Bitrate < Least)
        V.Told.push_back({{aac_id::kBitratePerChannel},
                          {J.Stated(aac_id::kBitratePerChannel)},
                          "at " + NumberText(Rate) + " Hz with " +
                              (Bandwidth > 0 ? "a bandwidth of " + NumberText(Bandwidth) + " Hz"
                                             : std::string("the encoder's own bandwidth")) +
                              " an AAC channel carries at least " + NumberText(Least) + " bit/s",
                          Least});
}

// ---- Ogg Vorbis ---------------------------------------------------------------------------------
constexpr int64_t kBitsPerKbit = 1000;

// The bitrates each channel of a stereo stream may aim at, by the rates the encoder's setups serve
// (its coupled and uncoupled setup of each rate range together, from the library's own tables);
// other rates it codes by quality only. A rate on the border of two ranges takes both.
struct VorbisRange {
    int32_t LowestRate, HighestRate;
    double LowestBits, HighestBits; // per channel, bit/s
};
constexpr VorbisRange kVorbisRanges[] = {
    {8000, 9000, 6000, 42000},    {9000, 15000, 8000, 50000},    {15000, 19000, 12000, 100000},
    {19000, 26000, 15000, 90000}, {26000, 40000, 18000, 190000}, {40000, 50000, 22500, 250001},
};
constexpr int kVorbisChannels = 2;

// The stereo bitrates (bit/s) the encoder manages at Rate: none when Lowest > Highest.
void VorbisBitrates(int32_t Rate, double& Lowest, double& Highest) {
    bool Any = false;
    Lowest = 1;
    Highest = 0;
    for (const VorbisRange& R : kVorbisRanges) {
        if (Rate < R.LowestRate || R.HighestRate < Rate) continue;
        Lowest = Any ? std::min(Lowest, R.LowestBits * kVorbisChannels) : R.LowestBits * kVorbisChannels;
        Highest = std::max(Highest, R.HighestBits * kVorbisChannels);
        Any = true;
    }
}

std::string VorbisRangeText(int32_t Rate, double Lowest, double Highest) {
    if (Lowest > Highest)
        return "at " + NumberText(Rate) + " Hz the encoder manages no bitrate, only a quality";
    return "at " + NumberText(Rate) + " Hz the encoder manages bitrates from " +
           NumberText(int64_t(std::ceil(Lowest / kBitsPerKbit))) + " to " +
           NumberText(int64_t(std::floor(Highest / kBitsPerKbit))) + " kbit/s";
}

void JudgeVorbis(const Judged& J, Verdict& V) {
    const int32_t Mode = J.Get(vorbis_id::kMode);
    double Lowest, Highest;
    VorbisBitrates(J.T.SourceRate, Lowest, Highest);
    const auto Managed = [&](double Aim) { return Lowest <= Aim && Aim <= Highest; };
    if (Mode != vorbis_id::kModeVbr) {
        // Modes 2 and 3 aim at the bitrate of setting 4; mode 0 codes by quality.
        if (Mode == vorbis_id::kModeQuality) return;
        const double Aim = double(J.Get(vorbis_id::kNominalKbps)) * kBitsPerKbit;
        if (!Managed(Aim))
            V.Refused.push_back({{vorbis_id::kNominalKbps},
                                 {J.Stated(vorbis_id::kNominalKbps)},
                                 VorbisRangeText(J.T.SourceRate, Lowest, Highest)});
        return;
    }
    const bool HasLowest = J.Has(vorbis_id::kMinKbps), HasHighest = J.Has(vorbis_id::kMaxKbps);
    if (!HasLowest && !HasHighest) {
        V.Refused.push_back({{vorbis_id::kMode},
                             {J.Stated(vorbis_id::kMode)},
                             "a variable bitrate needs its lowest or its highest bitrate, or both"});
        return;
    }
    const int64_t Low = J.Get(vorbis_id::kMinKbps), High = J.Get(vorbis_id::kMaxKbps);
    if (HasLowest && HasHighest && Low > High) {
        V.Refused.push_back({{vorbis_id::kMinKbps, vorbis_id::kMaxKbps},
                             {J.Stated(vorbis_id::kMinKbps), J.Stated(vorbis_id::kMaxKbps)},
                             "the lowest bitrate is above the highest"});
        return;
    }
    // The bitrate the encoder aims at between the two, as it chooses it.
    constexpr double kHighestShare = 0.875;
    std::vector<int32_t> Ids;
    std::vector<std::string> Values;
    double Aim;
    std::string How;
    if (HasLowest && HasHighest) {
        Aim = double(Low + High) * kBitsPerKbit / 2;
        Ids = {vorbis_id::kMinKbps, vorbis_id::kMaxKbps};
        How = "half way between them";
    } else if (HasHighest) {
        Aim = double(High) * kBitsPerKbit * kHighestShare;
        Ids = {vorbis_id::kMaxKbps};
        How = "seven eighths of the highest";
    } else {
        Aim = double(Low) * kBitsPerKbit;
        Ids = {vorbis_id::kMinKbps};
        How = "the lowest";
    }
    if (Managed(Aim)) return;
    for (int32_t Id : Ids)
        Values.push_back(J.Stated(Id));
    char AimText[32];
    std::snprintf(AimText, sizeof AimText, "%g", Aim / kBitsPerKbit);
    V.Refused.push_back({Ids, Values,
                         VorbisRangeText(J.T.SourceRate, Lowest, Highest) + ", and it would aim at " +
                             AimText + " kbit/s, " + How});
}

// ---- WAVE ---------------------------------------------------------------------------------------

void JudgeWave(const Judged& J, Verdict& V) {
    if (J.Get(wave_id::kSampleRate) != wave_id::kAutomatic) return;
    const Setting& Rate = *J.Plugin.Find(wave_id::kSampleRate);
    if (Rate.Min <= J.T.SourceRate && J.T.SourceRate <= Rate.Max) return;
    V.Refused.push_back({{wave_id::kSampleRate},
                         {J.Stated(wave_id::kSampleRate)},
                         "the source's " + NumberText(J.T.SourceRate) +
                             " Hz is no rate a WAVE file takes here (" + NumberText(Rate.Min) + " to " +
                             NumberText(Rate.Max) + " Hz)"});
}

} // namespace

std::string Judged::Stated(int32_t Id) const {
    const int32_t Value = Get(Id);
    return Has(Id) ? NumberText(Value) : NumberText(Value) + " (its default)";
}

std::vector<AudioParamPair> Verdict::UsedPairs() const {
    std::vector<AudioParamPair> Pairs;
    for (const Finding& F : Told)
        if (F.Used) Pairs.push_back({F.Ids.front(), *F.Used});
    return Pairs;
}

Verdict Together(const PluginSettings& Plugin, const AudioParamPair* Pairs, int32_t Count, const Target& T) {
    const Judged J{Plugin, Pairs, Count, T};
    Verdict V;
    const std::string_view Name = Plugin.Plugin;
    if (Name == "Encoder_lame")
        JudgeMp3(J, V);
    else if (Name == "Encoder_AacMp4")
        JudgeAac(J, V);
    else if (Name == "Encoder_OggVorbis")
        JudgeVorbis(J, V);
    else if (Name == "Encoder_WAVE")
        JudgeWave(J, V);
    // The fixed formats of the WMA and RealAudio lists, and the APE, Musepack and FLAC coders, take
    // every value of their tables with every other and at every rate a source has.
    return V;
}

SettingNames NumberedNames(const PluginSettings& Plugin) {
    return [&Plugin](const std::vector<int32_t>& Ids) {
        std::vector<std::string> Numbers, Meanings;
        for (int32_t Id : Ids) {
            Numbers.push_back(NumberText(Id));
            const Setting* S = Plugin.Find(Id);
            Meanings.push_back(S ? S->Meaning : "");
        }
        std::string Joined;
        for (const std::string& M : Meanings)
            Joined += (Joined.empty() ? "" : "; ") + M;
        return (Ids.size() == 1 ? "setting " : "settings ") + ListedText(Numbers, " and ") + " of " +
               DllName(Plugin) + " (" + Joined + ")";
    };
}

std::string RefusalText(const Finding& F, const SettingNames& Names) {
    if (F.Values.size() == 1) return Names(F.Ids) + " cannot be " + F.Values.front() + ": " + F.Rule;
    return Names(F.Ids) + " cannot be " + ListedText(F.Values, " and ") + " together: " + F.Rule;
}

std::string ToldText(const Finding& F, const SettingNames& Names) {
    return Names({F.Ids.front()}) + " is " + F.Values.front() + ", written as " +
           NumberText(F.Used.value_or(0)) + ": " + F.Rule;
}

int32_t ValueOf(const PluginSettings& Plugin, const AudioParamPair* Pairs, int32_t Count, int32_t Id) {
    for (int32_t I = Count - 1; I >= 0; --I)
        if (Pairs[I].Id == Id) return Pairs[I].Value;
    const Setting* S = Plugin.Find(Id);
    return S && S->Default ? *S->Default : 0;
}

bool Gives(const AudioParamPair* Pairs, int32_t Count, int32_t Id) {
    return std::any_of(Pairs, Pairs + std::max(Count, 0),
                       [Id](const AudioParamPair& P) { return P.Id == Id; });
}

int32_t NearestRate(std::span<const int32_t> Rates, int32_t Wanted) {
    int32_t Best = Rates.front();
    for (int32_t Rate : Rates)
        if (std::abs(Rate - Wanted) < std::abs(Best - Wanted)) Best = Rate;
    return Best;
}

std::span<const int32_t> AacRates() {
    return kAacRates;
}

int32_t AacRate(int32_t SourceRate) {
    return NearestRate(kAacRates, SourceRate);
}

int32_t AacLeastBitrate(int32_t Rate, int32_t Bandwidth) {
    const auto At = std::find_if(std::begin(kAacLeast), std::end(kAacLeast),
                                 [Rate](const AacLeast& L) { return L.Rate == Rate; });
    if (At == std::end(kAacLeast)) return 0;
    if (Bandwidth <= 0) return At->Own;
    const auto Steps = int32_t(std::count_if(At->ByBandwidth.begin(), At->ByBandwidth.end(),
                                             [](int32_t Least) { return Least > 0; }));
    const int32_t Step = (Bandwidth + kAacBandwidthStep - 1) / kAacBandwidthStep;
    return At->ByBandwidth[std::size_t(std::min(Step, Steps) - 1)];
}

bool AacInAdts(const std::string& Path, int32_t Version) {
    const std::string Extension = LowerExtension(Path);
    return Extension == "aac" || (Extension != "mp4" && Extension != "m4a" && Version == aac_id::kMpeg2);
}

} // namespace encoder_settings
