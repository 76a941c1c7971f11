// The exchange block and its container: buffers sized for the output rate, planar output for any
// channel count, buffers remade for a later output of another format, one resampler per output
// drained at the end, and formats that cannot be converted refused.
#include "conversion/ResampleContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<int16_t> Tone(int Frames, int Rate, int Channels = 2) {
    std::vector<int16_t> samples(size_t(Frames) * Channels);
    for (int f = 0; f < Frames; ++f)
        for (int c = 0; c < Channels; ++c)
            samples[size_t(f) * Channels + c] =
                int16_t(std::lround((c + 1) * 8000 * std::sin(2 * std::numbers::pi * 997 * f / Rate)));
    return samples;
}

void SetOutput(AudioFormatBlock& B, uint8_t Layout, int Rate, int Channels, int Bits = 16) {
    B.Output.BitsPerSample = Bits;
    B.Output.Layout = Layout;
    B.Output.SampleRate = Rate;
    B.Output.Channels = Channels;
}

// Converts Frames of tone in blocks as the audio callback does, then drains at close; returns the
// output, interleaved, whatever the block's layout.
std::vector<int16_t> ConvertAll(AudioExchangeBlock& B, int InRate, int Frames, int BlockFrames) {
    ResampleContainer container(&B);
    container.SetInputFormat(16, kLayoutInterleaved, InRate, 2);
    auto input = Tone(Frames, InRate);
    std::vector<int16_t> out;
    auto collect = [&] {
        EXPECT_LE(B.Produced, B.Capacity);
        for (int f = 0; f < B.Produced; ++f)
            for (int c = 0; c < B.Output.Channels; ++c)
                out.push_back(B.Output.Layout == kLayoutPlanar
                                  ? static_cast<int16_t*>(B.Planes[c])[f]
                                  : static_cast<int16_t*>(B.Interleaved)[size_t(f) * B.Output.Channels + c]);
    };
    for (int done = 0; done < Frames; done += BlockFrames) {
        EXPECT_TRUE(container.Process(input.data() + size_t(done) * 2, std::min(BlockFrames, Frames - done)));
        collect();
    }
    EXPECT_TRUE(container.Flush());
    collect();
    return out;
}

class ResampleContainerTest : public ::testing::Test {
protected:
    AudioExchangeBlock FBlock;
};

TEST_F(ResampleContainerTest, StartsEmptyAndUnset) {
    EXPECT_EQ(FBlock.Input.Layout, kLayoutUnset);
    EXPECT_EQ(FBlock.Output.Layout, kLayoutUnset);
    EXPECT_EQ(FBlock.Planes, nullptr);
    EXPECT_EQ(FBlock.Interleaved, nullptr);
    EXPECT_EQ(FBlock.Capacity, 0);
    EXPECT_EQ(FBlock.Produced, 0);
}

struct OutputCase {
    uint8_t Layout;
    int Rate;
    int Channels;
};

class ContainerOutputs : public ResampleContainerTest, public ::testing::WithParamInterface<OutputCase> {};

// Upsampling writes more frames than came in; the buffers hold them (the sanitizer build would
// report a write past them), and after the drain the count follows the rate ratio exactly.
TEST_P(ContainerOutputs, HoldEverySampleOfTheOutputRate) {
    const OutputCase& c = GetParam();
    SetOutput(FBlock, c.Layout, c.Rate, c.Channels);
    constexpr int kFrames = 48000;
    auto out = ConvertAll(FBlock, 48000, kFrames, 1536);
    EXPECT_NEAR(double(out.size() / size_t(c.Channels)), double(kFrames) * c.Rate / 48000, 2.0);
    EXPECT_GE(FBlock.Capacity, 1536 * c.Rate / 48000);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ContainerOutputs,
                         ::testing::Values(OutputCase{kLayoutInterleaved, 96000, 2},
                                           OutputCase{kLayoutPlanar, 96000, 2},
                                           OutputCase{kLayoutPlanar, 44100, 1},
                                           OutputCase{kLayoutPlanar, 48000, 6},
                                           OutputCase{kLayoutInterleaved, 8000, 1}),
                         [](const ::testing::TestParamInfo<OutputCase>& I) {
                             return std::string(I.param.Layout == kLayoutPlanar ? "Planar" : "Interleaved") +
                                    std::to_string(I.param.Rate) + "Hz" + std::to_string(I.param.Channels) +
                                    "Channels";
                         });

TEST_F(ResampleContainerTest, PlanarOutputCarriesEachChannelInItsOwnBuffer) {
    SetOutput(FBlock, kLayoutPlanar, 48000, 2);
    ResampleContainer container(&FBlock);
    container.SetInputFormat(16, kLayoutInterleaved, 48000, 2);
    auto input = Tone(1024, 48000); // the right channel is twice the left
    container.Process(input.data(), 1024);
    ASSERT_EQ(FBlock.Produced, 1024);
    for (int f = 0; f < 1024; ++f) {
        EXPECT_EQ(static_cast<int16_t*>(FBlock.Planes[0])[f], input[2 * f]);
        EXPECT_EQ(static_cast<int16_t*>(FBlock.Planes[1])[f], input[2 * f + 1]);
    }
}

// A later output of another layout or channel count, with smaller blocks than before, gets buffers
// made for it rather than the earlier ones.
TEST_F(ResampleContainerTest, RemakesTheBuffersForALaterOutputOfAnotherFormat) {
    SetOutput(FBlock, kLayoutInterleaved, 48000, 1);
    ConvertAll(FBlock, 48000, 9000, 4096);
    SetOutput(FBlock, kLayoutPlanar, 48000, 6);
    auto six = ConvertAll(FBlock, 48000, 4800, 512);
    EXPECT_EQ(six.size(), 4800u * 6);
    EXPECT_EQ(FBlock.Allocated.Channels, 6);
    SetOutput(FBlock, kLayoutInterleaved, 44100, 2);
    auto two = ConvertAll(FBlock, 48000, 4800, 1000);
    EXPECT_NEAR(double(two.size() / 2), 4410, 2);
    EXPECT_EQ(FBlock.Planes, nullptr);
}

// One resampler serves the whole output: converting in blocks gives what one block gives.
TEST_F(ResampleContainerTest, BlockBoundariesChangeNothing) {
    SetOutput(FBlock, kLayoutInterleaved, 44100, 2);
    auto inBlocks = ConvertAll(FBlock, 48000, 24000, 1536);
    auto atOnce = ConvertAll(FBlock, 48000, 24000, 24000);
    EXPECT_EQ(inBlocks, atOnce);
}

// The container runs inside the engine's callbacks: what it cannot convert is answered, never thrown,
// so that the host can tell the engine and the run ends with its failure result.
TEST_F(ResampleContainerTest, RefusesFormatsItCannotConvert) {
    auto input = Tone(100, 48000, 8);
    struct Case {
        const char* Name;
        AudioFormatDesc Input;
        AudioFormatDesc Output;
        const int16_t* Samples;
        int32_t Frames;
    };
    const AudioFormatDesc stereo{16, kLayoutInterleaved, {}, 48000, 2};
    const Case cases[] = {
        {"24-bit output", stereo, {24, kLayoutInterleaved, {}, 48000, 2}, input.data(), 100},
        {"unset output layout", stereo, {16, kLayoutUnset, {}, 48000, 2}, input.data(), 100},
        {"output rate 0", stereo, {16, kLayoutPlanar, {}, 0, 2}, input.data(), 100},
        {"no output channels", stereo, {16, kLayoutPlanar, {}, 48000, 0}, input.data(), 100},
        {"8-bit output", stereo, {8, kLayoutPlanar, {}, 48000, 2}, input.data(), 100},
        {"nine output channels", stereo, {16, kLayoutPlanar, {}, 48000, 9}, input.data(), 100},
        {"planar input", {16, kLayoutPlanar, {}, 48000, 2}, stereo, input.data(), 100},
        {"nine input channels", {16, kLayoutInterleaved, {}, 48000, 9}, stereo, input.data(), 10},
        {"no samples", stereo, stereo, nullptr, 100},
        {"negative frame count", stereo, stereo, input.data(), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        FBlock.Output = c.Output;
        ResampleContainer container(&FBlock);
        container.SetInputFormat(c.Input.BitsPerSample, c.Input.Layout, c.Input.SampleRate, c.Input.Channels);
        FBlock.Produced = 7;
        EXPECT_FALSE(container.Process(c.Samples, c.Frames));
        EXPECT_EQ(FBlock.Produced, 0);
        EXPECT_FALSE(container.LastError().empty());
    }
    SetOutput(FBlock, kLayoutInterleaved, 48000, 2);
    ResampleContainer noSamples(&FBlock);
    noSamples.SetInputFormat(16, kLayoutInterleaved, 48000, 2);
    EXPECT_TRUE(noSamples.Process(input.data(), 0));
    EXPECT_EQ(FBlock.Produced, 0);
}

TEST_F(ResampleContainerTest, AFlushWithoutSamplesProducesNothing) {
    SetOutput(FBlock, kLayoutInterleaved, 48000, 2);
    ResampleContainer container(&FBlock);
    EXPECT_TRUE(container.Flush());
    EXPECT_EQ(FBlock.Produced, 0);
}

} // namespace
