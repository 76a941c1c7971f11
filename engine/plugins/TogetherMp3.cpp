// The MP3 plug-in's settings together, as its encoder library takes them: the bitrates of the MPEG
// version of the rate, and the lowpass and highpass filters within what its polyphase filter does
// at that rate.
#include "engine/plugins/PluginIds.h"
#include "engine/plugins/TogetherRules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace encoder_settings {

namespace {

using namespace lame_id;

constexpr int32_t kMp3SampleRates[] = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
// The encoder's bitrate ladders: MPEG-1 from 32000 Hz, MPEG-2 from 16000 Hz and MPEG-2.5 below,
// of which the encoder has only the lower half.
constexpr int32_t kMpeg1[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr int32_t kMpeg2[] = {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};
constexpr int32_t kMpeg25[] = {8, 16, 24, 32, 40, 48, 56, 64};
constexpr int32_t kMpeg1From = 32000;
constexpr int32_t kMpeg2From = 16000;
// A free format frame is as long as its bitrate makes it; a stereo MPEG-1 frame of 8 kbit/s is no
// longer than its own header and side information, and the encoder stops the whole process on it.
constexpr int32_t kFreeFormatStereoMpeg1Least = 16;

// The encoder's lowpass filter goes up to 20500 Hz, with the new variable-bitrate method to 24000 Hz.
constexpr int32_t kLowpassTop = 20500;
constexpr int32_t kNewMethodLowpassTop = 24000;

// The encoder filters in the 32 bands of its polyphase filterbank, each a 31st of half the rate
// apart at its centre; a highpass edge below nine tenths of the first band's transition it drops.
constexpr int kBands = 32;
constexpr double kBandSteps = 31.0;
constexpr double kTransition = .75;
constexpr double kHighpassFloor = .9 * (kTransition / kBandSteps);
// A band kept at half its amplitude or more is sound the file still holds.
constexpr float kKeptGain = .5f;

float FilterGain(float X) {
    if (X > 1.0f) return 0.0f;
    if (X <= 0.0f) return 1.0f;
    return std::cos(float(std::numbers::pi / 2) * X);
}

// The strongest gain of the encoder's filter bands for a lowpass at Lowpass Hz and a highpass at
// Highpass Hz (0: none), worked out as the encoder does, in its single precision.
float StrongestBand(int32_t Rate, int32_t Lowpass, int32_t Highpass) {
    float Low1 = 0, Low2 = 0, High1 = 0, High2 = 0;
    if (Highpass > 0) {
        High1 = High2 = float(2.0 * Highpass);
        High1 /= float(Rate);
        High2 /= float(Rate);
    }
    if (Lowpass > 0 && Lowpass < Rate / 2) {
        Low1 = Low2 = float(2.0 * Lowpass);
        Low1 /= float(Rate);
        Low2 /= float(Rate);
    }
    if (Low1 > 0) {
        int LowBand = kBands, MinBand = -1;
        for (int Band = 0; Band < kBands; ++Band) {
            const float Freq = float(Band / kBandSteps);
            if (Freq >= Low2) LowBand = std::min(LowBand, Band);
            if (Low1 < Freq && Freq < Low2 && MinBand < 0) MinBand = Band;
        }
        Low1 = float(((MinBand < 0 ? LowBand : MinBand) - kTransition) / kBandSteps);
        Low2 = float(LowBand / kBandSteps);
    }
    if (High2 > 0 && High2 < kHighpassFloor) High1 = High2 = 0;
    if (High2 > 0) {
        int HighBand = -1, MaxBand = -1;
        for (int Band = 0; Band < kBands; ++Band) {
            const float Freq = float(Band / kBandSteps);
            if (Freq <= High1) HighBand = std::max(HighBand, Band);
            if (High1 < Freq && Freq < High2) MaxBand = std::max(MaxBand, Band);
        }
        High1 = float(HighBand / kBandSteps);
        High2 = float(((MaxBand < 0 ? HighBand : MaxBand) + kTransition) / kBandSteps);
    }
    constexpr float kNoDivision = 1e-20f;
    float Strongest = 0;
    for (int Band = 0; Band < kBands; ++Band) {
        const float Freq = float(Band / kBandSteps);
        const float Up = High2 > High1 ? FilterGain((High2 - Freq) / (High2 - High1 + kNoDivision)) : 1.0f;
        const float Down = Low2 > Low1 ? FilterGain((Freq - Low1) / (Low2 - Low1 + kNoDivision)) : 1.0f;
        Strongest = std::max(Strongest, Up * Down);
    }
    return Strongest;
}

// The lowest highpass frequency the encoder keeps at Rate.
int32_t HighpassFloor(int32_t Rate) {
    int32_t Hz = std::max(1, int32_t(kHighpassFloor * Rate / 2) - 1);
    while (double(float(float(2.0 * Hz) / float(Rate))) < kHighpassFloor)
        ++Hz;
    return Hz;
}

std::string Ladder(std::span<const int32_t> Bitrates) {
    std::vector<std::string> Texts;
    for (int32_t Bitrate : Bitrates)
        Texts.push_back(NumberText(Bitrate));
    return ListedText(Texts, " or ");
}

class Mp3Judgement {
public:
    Mp3Judgement(const Judged& J, Verdict& V) : J(J), V(V) {
        FAsked = J.Has(kSampleRate) && J.Get(kSampleRate) != kAutomaticRate;
        FRate = Mp3Rate(J.Get(kSampleRate), J.T.SourceRate);
        FAt = "at " + NumberText(FRate) + " Hz";
        if (!FAsked && FRate == J.T.SourceRate) FAt = "at the source's " + NumberText(FRate) + " Hz";
        if (!FAsked && FRate != J.T.SourceRate)
            FAt += " (the MP3 rate nearest the source's " + NumberText(J.T.SourceRate) + " Hz)";
    }

    void Judge() {
        if (Bitrates() && !J.Get(kNoFilters)) Filters();
    }

private:
    // The settings Ids, with the sample rate after them where it was asked for.
    void Refuse(std::vector<int32_t> Ids, const std::string& Rule) {
        if (FAsked) Ids.push_back(kSampleRate);
        std::vector<std::string> Values;
        for (int32_t Id : Ids)
            Values.push_back(J.Stated(Id));
        V.Refused.push_back({Ids, Values, Rule});
    }

    bool OnLadder(int32_t Id, const char* What) {
        const std::span<const int32_t> Ladder = Mp3Bitrates(FRate);
        if (std::find(Ladder.begin(), Ladder.end(), J.Get(Id)) != Ladder.end()) return true;
        Refuse({Id}, FAt + " " + What + " is one of " + encoder_settings::Ladder(Ladder) + " kbit/s");
        return false;
    }

    bool Bitrates() {
        const std::span<const int32_t> Ladder = Mp3Bitrates(FRate);
        switch (J.Get(kMode)) {
        case kModeCbr:
            // A free format stream carries the asked bitrate itself.
            return J.Get(kFreeFormat) ? FreeFormatBitrate() : OnLadder(kCbrBitrate, "a constant bitrate");
        case kModeAbr:
            if (Ladder.front() <= J.Get(kAbrBitrate) && J.Get(kAbrBitrate) <= Ladder.back()) return true;
            Refuse({kAbrBitrate}, FAt + " an average bitrate takes " + NumberText(Ladder.front()) + " to " +
                                      NumberText(Ladder.back()) + " kbit/s");
            return false;
        default:
            for (int32_t Id : {kVbrMin, kVbrMax})
                if (J.Has(Id) && !OnLadder(Id, Id == kVbrMin ? "a lowest bitrate" : "a highest bitrate"))
                    return false;
            if (J.Has(kVbrMin) && J.Has(kVbrMax) && J.Get(kVbrMin) > J.Get(kVbrMax)) {
                V.Refused.push_back({{kVbrMin, kVbrMax},
                                     {J.Stated(kVbrMin), J.Stated(kVbrMax)},
                                     "the lowest bitrate is above the highest"});
                return false;
            }
            return true;
        }
    }

    bool FreeFormatBitrate() {
        if (FRate < kMpeg1From || J.Get(kChannelMode) == kChannelMono ||
            J.Get(kCbrBitrate) >= kFreeFormatStereoMpeg1Least)
            return true;
        Refuse({kCbrBitrate, kFreeFormat},
               FAt + " a free format stereo stream carries at least " +
                   NumberText(kFreeFormatStereoMpeg1Least) +
                   " kbit/s: a frame of less holds nothing but its own header and side information");
        return false;
    }

    void Filters() {
        const bool LowpassOn = J.Has(kLowpassOn) && J.Get(kLowpassOn);
        const bool HighpassOn = J.Get(kHighpassOn) != 0;
        for (auto [On, Hz, What] : {std::tuple{LowpassOn, kLowpassHz, "a lowpass"},
                                    std::tuple{HighpassOn, kHighpassHz, "a highpass"}})
            if (On && J.Get(Hz) == kFrequencyOff) {
                const int32_t Switch = Hz == kLowpassHz ? kLowpassOn : kHighpassOn;
                V.Refused.push_back({{Switch, Hz},
                                     {J.Stated(Switch), J.Stated(Hz)},
                                     std::string(What) + " filter needs its frequency"});
                return;
            }
        const int32_t Half = FRate / 2;
        int32_t Lowpass = LowpassOn ? J.Get(kLowpassHz) : 0;
        const bool NewMethod = J.Get(kMode) == kModeVbr && J.Get(kVbrMethod) != kVbrOldMethod;
        const int32_t Top = NewMethod ? kNewMethodLowpassTop : kLowpassTop;
        if (Lowpass > Top && Top < Half)
            V.Told.push_back(
                {{kLowpassHz},
                 {J.Stated(kLowpassHz)},
                 "with " + Mode() + " the encoder's lowpass filter goes up to " + NumberText(Top) + " Hz",
                 Top});
        Lowpass = std::min(Lowpass, Top);
        if (!HighpassOn) return;
        const int32_t Highpass = J.Get(kHighpassHz);
        if (Highpass >= Half) {
            Refuse({kHighpassHz}, FAt + " a highpass frequency must be below " + NumberText(Half) +
                                      " Hz, half the rate: above it nothing is left");
            return;
        }
        if (const int32_t Floor = HighpassFloor(FRate); Highpass < Floor) {
            Refuse({kHighpassHz},
                   FAt + " the encoder's highpass filter starts at " + NumberText(Floor) + " Hz");
            return;
        }
        if (StrongestBand(FRate, Lowpass, Highpass) < kKeptGain)
            Refuse({kHighpassHz, kLowpassHz},
                   FAt + " the encoder filters in bands of " + NumberText(FRate / (2 * kBands)) +
                       " Hz and keeps none between a highpass and a lowpass this close");
    }

    std::string Mode() const {
        switch (J.Get(kMode)) {
        case kModeCbr:
            return "a constant bitrate";
        case kModeAbr:
            return "an average bitrate";
        default:
            return "the old variable-bitrate method";
        }
    }

    const Judged& J;
    Verdict& V;
    bool FAsked = false;
    int32_t FRate = 0;
    std::string FAt;
};

} // namespace

void JudgeMp3(const Judged& J, Verdict& V) {
    Mp3Judgement(J, V).Judge();
}

int32_t Mp3Rate(int32_t Asked, int32_t SourceRate) {
    return NearestRate(kMp3SampleRates, Asked > 0 ? Asked : SourceRate);
}

std::span<const int32_t> Mp3Bitrates(int32_t Rate) {
    if (Rate >= kMpeg1From) return kMpeg1;
    if (Rate >= kMpeg2From) return kMpeg2;
    return kMpeg25;
}

} // namespace encoder_settings
