#pragma once
// A stand-in for the application's side of a conversion run: the settings it sends, callbacks that
// keep every output piece's description and samples, and the measures the tests apply to them.

#include "engine/dvd/DVDEngine.h"
#include "tests/engine/dvd/PictureClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <utility>
#include <vector>

namespace testdvd {

struct OutputFile {
    VideoFrameDesc Video{};
    AudioStreamDesc Audio{};
    OutputNameInfo Name{};
    std::vector<std::int16_t> Samples; // interleaved stereo
    // Of a video run: each picture's time in the piece and how long it shows, in milliseconds, and the
    // number each carries (a title that shows its own time).
    std::vector<std::pair<std::int32_t, std::int32_t>> Pictures;
    std::vector<int> Numbers;
    int FirstPicture = -1;
    bool Closed = false;

    double Seconds() const { return Audio.SampleRate ? double(Samples.size() / 2) / Audio.SampleRate : 0.0; }
    // The longest run of silent stereo frames, in seconds: where nothing could be read (the sound of
    // the stand-in's stream and of the test discs' tones is never silent for more than a few samples).
    double LongestSilence() const {
        std::size_t longest = 0, run = 0;
        for (std::size_t i = 0; i + 1 < Samples.size(); i += 2) {
            run = Samples[i] == 0 && Samples[i + 1] == 0 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return Audio.SampleRate ? double(longest) / Audio.SampleRate : 0.0;
    }
};

class ConvertHarness {
public:
    std::vector<OutputFile> Files;
    std::vector<ConvertProgress> Progress;
    int Opens = 0;
    int Closes = 0;
    int SampleCalls = 0;
    std::uint64_t Bytes = 0;       // delivered in total
    bool RefuseOpen = false;       // open output answers false
    bool RefuseClose = false;      // close output answers false (the file could not be finished)
    int RefuseSamplesAt = -1;      // the audio-samples call (from 0) that answers false
    bool SizeCallback = false;     // offer the output-size callback (bytes of the open piece)
    std::int64_t SizeBias = 0;     // added to every size reported
    bool CloseWithoutOpen = false; // a close arrived with no piece open

    DVDEngineCallbacks Callbacks() {
        DVDEngineCallbacks cb{};
        cb.User = this;
        cb.OpenOutput = [](void* U, const VideoFrameDesc* V, const AudioStreamDesc* A,
                           const OutputNameInfo* N) {
            auto* h = static_cast<ConvertHarness*>(U);
            ++h->Opens;
            if (h->RefuseOpen) return false;
            OutputFile f;
            f.Video = *V;
            f.Audio = *A;
            f.Name = *N;
            h->Files.push_back(f);
            return true;
        };
        cb.CloseOutput = [](void* U) {
            auto* h = static_cast<ConvertHarness*>(U);
            ++h->Closes;
            if (h->Files.empty() || h->Files.back().Closed)
                h->CloseWithoutOpen = true;
            else
                h->Files.back().Closed = true;
            return !h->RefuseClose;
        };
        if (SizeCallback)
            cb.OutputSize = [](void* U) -> std::int64_t {
                auto* h = static_cast<ConvertHarness*>(U);
                return h->Files.empty()
                           ? 0
                           : h->SizeBias + static_cast<std::int64_t>(h->Files.back().Samples.size() * 2);
            };
        cb.AudioSamples = [](void* U, const std::int16_t* S, std::uint32_t ByteCount, std::int32_t,
                             std::int32_t, std::int32_t, std::int32_t) {
            auto* h = static_cast<ConvertHarness*>(U);
            if (h->SampleCalls++ == h->RefuseSamplesAt) return false;
            h->Bytes += ByteCount;
            if (!h->Files.empty())
                h->Files.back().Samples.insert(h->Files.back().Samples.end(), S, S + ByteCount / 2);
            return true;
        };
        cb.VideoFrame = [](void* U, const std::uint8_t* Data, std::int32_t Width, std::int32_t,
                           std::int32_t At, std::int32_t Length, std::int32_t, std::int32_t) {
            auto* h = static_cast<ConvertHarness*>(U);
            if (h->Files.empty()) return true;
            OutputFile& file = h->Files.back();
            file.Numbers.push_back(PictureNumber(Data, Width));
            if (file.Pictures.empty()) file.FirstPicture = file.Numbers.back();
            file.Pictures.emplace_back(At, Length);
            return true;
        };
        cb.Progress = [](void* U, const ConvertProgress* P) {
            static_cast<ConvertHarness*>(U)->Progress.push_back(*P);
        };
        return cb;
    }
};

// The settings a run sends before Convert, for one title and audio stream of the opened source;
// Volume is the task's (kConvertOptionsFullVolume for 100 %).
inline void Prepare(DVDEngine& Engine, ConvertHarness& Harness, int Title, int Audio,
                    double Volume = kConvertOptionsFullVolume) {
    DVDConvertOptions options{{1, 1, 255, 0, 1, 0}, {0, 0}, Volume};
    Engine.SetConvertOptions(&options);
    DVDEngineCallbacks callbacks = Harness.Callbacks();
    Engine.SetCallbacks(&callbacks);
    Engine.SetSplitMode(0, 0);
    SplitClip none{-1.0, -1.0};
    Engine.SetClips(1, &none);
    Engine.SetTitle(Title);
    Engine.SetSubtitleStream(0);
    Engine.SetAudioStream(Audio);
    Engine.SetAngle(0);
    Engine.SetOutputKind(kOutputKindAudio);
}

// The strength of the frequency Hz in one channel of interleaved stereo samples (Goertzel), as the
// amplitude of a sine of that frequency.
inline double ToneAmplitude(const std::vector<std::int16_t>& Samples, int Channel, int Rate, double Hz) {
    std::size_t frames = Samples.size() / 2;
    double w = 2.0 * std::numbers::pi * Hz / Rate;
    double coeff = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        double s = Samples[i * 2 + Channel] + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return frames ? 2.0 * std::sqrt(std::max(power, 0.0)) / double(frames) : 0.0;
}

// Where in Samples (interleaved stereo) the left channel's tone steps from Before to After Hz:
// the middle of the window in which the two tones are equally strong, in seconds.
// -1 when it does not step between From and To.
inline double ToneStep(const std::vector<std::int16_t>& Samples, int Rate, double Before, double After,
                       double From, double To) {
    constexpr double kWindow = 0.04, kStride = 0.002;
    for (double at = std::max(From, 0.0); at < To; at += kStride) {
        const auto first = std::size_t(std::llround(at * Rate)) * 2;
        const auto end = first + std::size_t(kWindow * Rate) * 2;
        if (end > Samples.size()) break;
        const std::vector<std::int16_t> window(Samples.begin() + std::ptrdiff_t(first),
                                               Samples.begin() + std::ptrdiff_t(end));
        if (ToneAmplitude(window, 0, Rate, After) > ToneAmplitude(window, 0, Rate, Before))
            return at + kWindow / 2;
    }
    return -1;
}

constexpr std::int32_t kPictureMs = 40; // the test DVDs' 25 pictures a second

// Every picture of a video piece follows the one before it by a frame (FrameSeconds, each time
// given in whole milliseconds), from the piece's start on, up to Seconds. The picture shown at a
// piece's start may have started before it: the second one follows it by a frame at most.
inline void ExpectPicturesWithoutGaps(const OutputFile& File, double Seconds,
                                      double FrameSeconds = kPictureMs / 1000.0) {
    ASSERT_FALSE(File.Pictures.empty());
    EXPECT_EQ(File.Pictures.front().first, 0);
    std::size_t jumps = 0;
    if (File.Pictures.size() > 1) jumps += File.Pictures[1].first > FrameSeconds * 1000 + 1;
    for (std::size_t i = 2; i < File.Pictures.size(); ++i)
        jumps += std::abs(File.Pictures[i].first - File.Pictures[i - 1].first - FrameSeconds * 1000) > 1;
    EXPECT_EQ(jumps, 0u);
    const auto& last = File.Pictures.back();
    EXPECT_NEAR((last.first + last.second) / 1000.0, Seconds, FrameSeconds);
}

inline double Rms(const std::vector<std::int16_t>& Samples) {
    double sum = 0;
    for (std::int16_t s : Samples)
        sum += double(s) * s;
    return Samples.empty() ? 0.0 : std::sqrt(sum / Samples.size());
}

} // namespace testdvd
