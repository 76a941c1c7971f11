// The resampler keeps its state from block to block of one file: cutting the input into blocks of
// any size loses no samples and adds no clicks, and a flush drains what it still holds.
#include "engine/resample/AudioResample.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace {

constexpr double kToneHz = 997.0;
constexpr double kAmplitude = 16000.0;

std::vector<int16_t> Tone(int Rate, int Channels, int Frames) {
    std::vector<int16_t> samples(size_t(Frames) * Channels);
    for (int f = 0; f < Frames; ++f)
        for (int c = 0; c < Channels; ++c)
            samples[size_t(f) * Channels + c] =
                int16_t(std::lround(kAmplitude * std::sin(2 * std::numbers::pi * kToneHz * f / Rate)));
    return samples;
}

struct Conversion {
    std::vector<int16_t> Output;
    int Frames = 0;
};

// Feeds the input in blocks of the given sizes (repeating the list), then flushes.
Conversion ConvertInBlocks(ResamplerHandle H, const std::vector<int16_t>& In, int InChannels, int OutChannels,
                           const std::vector<int>& Blocks) {
    Conversion result;
    int total = int(In.size()) / InChannels;
    size_t next = 0;
    auto take = [&](const int16_t* Samples, int Frames) {
        int bound = ResamplerOutputBound(H, Frames);
        std::vector<int16_t> out(size_t(std::max(bound, 1)) * OutChannels);
        int written = Resample(H, Samples, Frames, out.data(), bound);
        EXPECT_GE(written, 0);
        EXPECT_LE(written, bound);
        result.Output.insert(result.Output.end(), out.begin(),
                             out.begin() + size_t(std::max(written, 0)) * OutChannels);
        result.Frames += std::max(written, 0);
    };
    for (int done = 0; done < total;) {
        int frames = std::min(Blocks[next++ % Blocks.size()], total - done);
        take(In.data() + size_t(done) * InChannels, frames);
        done += frames;
    }
    take(nullptr, 0);
    return result;
}

// The largest step between neighbouring samples of one channel, away from the first and last frames
// where the filter meets the tone's abrupt start and end.
int MaxStep(const std::vector<int16_t>& Samples, int Channels, int Channel) {
    constexpr size_t kEdgeFrames = 64;
    int step = 0;
    size_t end = Samples.size() - kEdgeFrames * Channels;
    for (size_t i = (kEdgeFrames + 1) * Channels + Channel; i < end; i += Channels)
        step = std::max(step, std::abs(Samples[i] - Samples[i - Channels]));
    return step;
}

struct RateCase {
    int InRate, InChannels, OutRate, OutChannels;
};

class ResamplerBlocks : public ::testing::TestWithParam<RateCase> {};

TEST_P(ResamplerBlocks, KeepsEverySampleAndStaysSmoothAcrossBlocks) {
    const RateCase& c = GetParam();
    const int inFrames = c.InRate; // one second
    auto input = Tone(c.InRate, c.InChannels, inFrames);
    ResamplerHandle h = OpenResampler(c.InChannels, c.InRate, c.OutChannels, c.OutRate);
    ASSERT_NE(h, nullptr);
    // Odd block sizes, as decoders deliver them, including single frames.
    Conversion split = ConvertInBlocks(h, input, c.InChannels, c.OutChannels, {1536, 1, 333, 4096, 7});
    CloseResampler(h);

    double expected = double(inFrames) * c.OutRate / c.InRate;
    EXPECT_NEAR(split.Frames, expected, 2.0);

    // A sine's largest step between samples is amplitude * 2 pi f / rate; a click is far above it.
    double smooth = kAmplitude * 2 * std::numbers::pi * kToneHz / c.OutRate;
    for (int ch = 0; ch < c.OutChannels; ++ch)
        EXPECT_LT(MaxStep(split.Output, c.OutChannels, ch), smooth * 1.1 + 8);

    // The same input in one block gives the same samples: block boundaries change nothing.
    ResamplerHandle whole = OpenResampler(c.InChannels, c.InRate, c.OutChannels, c.OutRate);
    Conversion once = ConvertInBlocks(whole, input, c.InChannels, c.OutChannels, {inFrames});
    CloseResampler(whole);
    EXPECT_EQ(split.Frames, once.Frames);
    EXPECT_EQ(split.Output, once.Output);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerBlocks,
                         ::testing::Values(RateCase{48000, 2, 48000, 2}, RateCase{48000, 2, 44100, 2},
                                           RateCase{44100, 2, 48000, 2}, RateCase{48000, 2, 8000, 1},
                                           RateCase{22050, 2, 96000, 2}, RateCase{48000, 2, 48000, 6},
                                           RateCase{48000, 1, 32000, 2}),
                         [](const ::testing::TestParamInfo<RateCase>& Info) {
                             const RateCase& c = Info.param;
                             return std::to_string(c.InRate) + "Hz" + std::to_string(c.InChannels) +
                                    "ch_to_" + std::to_string(c.OutRate) + "Hz" +
                                    std::to_string(c.OutChannels) + "ch";
                         });

TEST(Resampler, SameRateAndChannelsPassesSamplesUnchanged) {
    auto input = Tone(48000, 2, 4800);
    ResamplerHandle h = OpenResampler(2, 48000, 2, 48000);
    ASSERT_NE(h, nullptr);
    Conversion out = ConvertInBlocks(h, input, 2, 2, {1024});
    CloseResampler(h);
    EXPECT_EQ(out.Output, input);
}

TEST(Resampler, StereoToMonoAveragesTheChannels) {
    std::vector<int16_t> input;
    for (int f = 0; f < 1000; ++f) {
        input.push_back(1000);
        input.push_back(3000);
    }
    ResamplerHandle h = OpenResampler(2, 8000, 1, 8000);
    ASSERT_NE(h, nullptr);
    Conversion out = ConvertInBlocks(h, input, 2, 1, {100});
    CloseResampler(h);
    ASSERT_EQ(out.Frames, 1000);
    for (int16_t s : out.Output)
        EXPECT_NEAR(s, 2000, 1);
}

TEST(Resampler, StartsAfreshAfterAFlush) {
    auto input = Tone(48000, 2, 48000);
    ResamplerHandle h = OpenResampler(2, 48000, 2, 44100);
    ASSERT_NE(h, nullptr);
    Conversion first = ConvertInBlocks(h, input, 2, 2, {1536});
    Conversion second = ConvertInBlocks(h, input, 2, 2, {1536});
    CloseResampler(h);
    EXPECT_EQ(first.Frames, second.Frames);
    EXPECT_EQ(first.Output, second.Output);
}

TEST(Resampler, RefusesWhatItCannotDo) {
    EXPECT_EQ(OpenResampler(0, 48000, 2, 44100), nullptr);
    EXPECT_EQ(OpenResampler(2, 0, 2, 44100), nullptr);
    EXPECT_EQ(OpenResampler(2, 48000, 2, -1), nullptr);
    EXPECT_EQ(OpenResampler(2, 48000, 99, 44100), nullptr);
    int16_t buffer[8] = {};
    EXPECT_EQ(Resample(nullptr, buffer, 2, buffer, 2), -1);
    EXPECT_EQ(ResamplerOutputBound(nullptr, 100), 0);
    CloseResampler(nullptr);

    // A buffer too small for the block takes what fits; the rest comes with the next call.
    ResamplerHandle h = OpenResampler(2, 48000, 2, 48000);
    auto input = Tone(48000, 2, 100);
    std::vector<int16_t> out(200);
    EXPECT_EQ(Resample(h, input.data(), 100, out.data(), 40), 40);
    EXPECT_EQ(Resample(h, nullptr, 0, out.data(), 100), 60);
    CloseResampler(h);
}

} // namespace
