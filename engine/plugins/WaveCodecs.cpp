/*
 * Turns interleaved 16-bit samples into the data of a WAVE file in one of five codings, and
 * describes the coding in the body of its format chunk. MakeWaveCoder picks the coder; samples
 * then go through Encode in pieces of any length, and Flush ends the stream. PCM and G.711 code
 * each sample by itself and hold nothing back, while the ADPCM coders gather frames into whole
 * blocks and keep a last part block until Flush. Both ADPCM coders follow the decoder's arithmetic
 * as they code, so they predict from what a decoder will have, not from the original sound.
 */
#include "engine/plugins/WaveCodecs.h"

#include "engine/plugins/OutputFile.h"
#include "engine/plugins/RiffWaveFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

namespace plugin {

namespace {

// WAVE format tags.
constexpr uint16_t kTagPcm = 0x0001;
constexpr uint16_t kTagMsAdpcm = 0x0002;
constexpr uint16_t kTagALaw = 0x0006;
constexpr uint16_t kTagMuLaw = 0x0007;
constexpr uint16_t kTagImaAdpcm = 0x0011;

int16_t Clamp16(int V) {
    return int16_t(std::clamp(V, -32768, 32767));
}

// Block size per channel that the usual ADPCM files use for a rate: 256 bytes up to 11,025 Hz,
// 512 up to 22,050 Hz, 1,024 above.
int AdpcmBlockAlign(int SampleRate, int Channels) {
    // Stereo at 44,100 Hz gets 1,024 * 2 = 2,048 bytes.
    int perChannel = SampleRate <= 11025 ? 256 : SampleRate <= 22050 ? 512 : 1024;
    return perChannel * Channels;
}

class Pcm16Coder : public WaveCoder {
public:
    Pcm16Coder(int Rate, int Channels) : FRate(Rate), FChannels(Channels) {}
    std::vector<uint8_t> FormatBody() const override {
        uint16_t align = uint16_t(2 * FChannels);
        return WaveFormatBody(kTagPcm, FChannels, FRate, uint32_t(FRate) * align, align, 16);
    }
    bool NeedsFact() const override { return false; }
    void Encode(const int16_t* Samples, int Frames, std::vector<uint8_t>& Out) override {
        size_t count = size_t(Frames) * size_t(FChannels);
        // The file is little-endian: on such a machine the samples go in as they are.
        if constexpr (std::endian::native == std::endian::little) {
            auto* bytes = reinterpret_cast<const uint8_t*>(Samples);
            Out.insert(Out.end(), bytes, bytes + count * 2);
        } else {
            for (size_t i = 0; i < count; ++i) {
                Out.push_back(uint8_t(Samples[i] & 0xFF));
                Out.push_back(uint8_t(uint16_t(Samples[i]) >> 8));
            }
        }
    }
    void Flush(std::vector<uint8_t>&) override {}

private:
    int FRate, FChannels;
};

class G711Coder : public WaveCoder {
public:
    G711Coder(bool MuLaw, int Rate, int Channels) : FMuLaw(MuLaw), FRate(Rate), FChannels(Channels) {}
    std::vector<uint8_t> FormatBody() const override {
        // The extra part is nothing but its own length, zero.
        ByteBuffer noExtra;
        noExtra.U16LE(0);
        return WaveFormatBody(FMuLaw ? kTagMuLaw : kTagALaw, FChannels, FRate, uint32_t(FRate * FChannels),
                              uint16_t(FChannels), 8, noExtra.Data());
    }
    bool NeedsFact() const override { return true; }
    void Encode(const int16_t* Samples, int Frames, std::vector<uint8_t>& Out) override {
        for (int i = 0; i < Frames * FChannels; ++i)
            Out.push_back(FMuLaw ? MuLawEncode(Samples[i]) : ALawEncode(Samples[i]));
    }
    void Flush(std::vector<uint8_t>&) override {}

private:
    bool FMuLaw;
    int FRate, FChannels;
};

// ADPCM codings work on whole blocks: frames are gathered until a block is full.
class BlockCoder : public WaveCoder {
public:
    // The two sizes must fit the derived EncodeBlock: it reads FramesPerBlock frames and must
    // write BlockAlign bytes, which the format body announces.
    BlockCoder(int Rate, int Channels, int BlockAlign, int FramesPerBlock)
        : FRate(Rate), FChannels(Channels), FBlockAlign(BlockAlign), FFramesPerBlock(FramesPerBlock) {}
    bool NeedsFact() const override { return true; }
    void Encode(const int16_t* Samples, int Frames, std::vector<uint8_t>& Out) override {
        FPending.insert(FPending.end(), Samples, Samples + size_t(Frames) * FChannels);
        size_t blockSamples = size_t(FFramesPerBlock) * FChannels;
        size_t done = 0;
        // The whole blocks are coded in place and removed with one erase afterwards, so the rest,
        // always less than a block, moves to the front once.
        for (; FPending.size() - done >= blockSamples; done += blockSamples)
            EncodeBlock(FPending.data() + done, Out);
        FPending.erase(FPending.begin(), FPending.begin() + done);
    }
    void Flush(std::vector<uint8_t>& Out) override {
        // A stream that ended on a block boundary gets no extra block of silence.
        if (FPending.empty()) return;
        // Silence fills the last block to its full size. A decoder plays these frames too, unless
        // a frame count tells it where the sound ends.
        FPending.resize(size_t(FFramesPerBlock) * FChannels, 0);
        EncodeBlock(FPending.data(), Out);
        FPending.clear();
    }

protected:
    virtual void EncodeBlock(const int16_t* Block, std::vector<uint8_t>& Out) = 0;
    // The product is taken in 64 bits before the division. IMA stereo at 44,100 Hz has 2,041
    // frames in 2,048 bytes, which gives 44,251.
    uint32_t BytesPerSecond() const { return uint32_t(int64_t(FRate) * FBlockAlign / FFramesPerBlock); }

    int FRate, FChannels, FBlockAlign, FFramesPerBlock;

private:
    std::vector<int16_t> FPending;
};

// IMA ADPCM: per channel a 4-byte header (first sample, step index), then groups of 8 samples per
// channel in 4 bytes, low nibble first.
constexpr std::array<int, 89> kImaSteps = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the whole 4-bit code. The second half repeats the first because the sign bit does not
// affect the step: small differences shrink it, large ones widen it.
constexpr std::array<int, 16> kImaIndexShift = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

class ImaAdpcmCoder : public BlockCoder {
public:
    // Each byte after the headers holds two codes, and the header itself holds one more frame.
    // Mono at 11,025 Hz: (256 - 4) * 2 + 1 = 505 frames.
    ImaAdpcmCoder(int Rate, int Channels)
        : BlockCoder(Rate, Channels, AdpcmBlockAlign(Rate, Channels),
                     (AdpcmBlockAlign(Rate, Channels) - 4 * Channels) * 2 / Channels + 1),
          FState(size_t(Channels)) {}
    std::vector<uint8_t> FormatBody() const override {
        ByteBuffer extra;
        extra.U16LE(2).U16LE(uint16_t(FFramesPerBlock));
        return WaveFormatBody(kTagImaAdpcm, FChannels, FRate, BytesPerSecond(), uint16_t(FBlockAlign), 4,
                              extra.Data());
    }

protected:
    void EncodeBlock(const int16_t* Block, std::vector<uint8_t>& Out) override {
        for (int c = 0; c < FChannels; ++c) {
            // The prediction restarts from the exact sample in the header, so errors do not pass
            // from block to block. The step index carries over from the block before and is
            // written so that a decoder can start here.
            FState[c].Predicted = Block[c];
            Out.push_back(uint8_t(Block[c] & 0xFF));
            Out.push_back(uint8_t(uint16_t(Block[c]) >> 8));
            Out.push_back(uint8_t(FState[c].Index));
            Out.push_back(0);
        }
        // Frame 0 is already in the header. The remaining frames must be a multiple of 8, or the
        // last group would read past the block.
        for (int group = 1; group < FFramesPerBlock; group += 8)
            for (int c = 0; c < FChannels; ++c)
                for (int pair = 0; pair < 4; ++pair) {
                    int frame = group + 2 * pair;
                    // The earlier frame must be coded first, since each call moves the channel's
                    // state on.
                    uint8_t low = Nibble(FState[c], Block[frame * FChannels + c]);
                    uint8_t high = Nibble(FState[c], Block[(frame + 1) * FChannels + c]);
                    Out.push_back(uint8_t(low | (high << 4)));
                }
    }

private:
    struct State {
        int Predicted = 0;
        int Index = 0;
    };

    // The code is the difference in quarter steps (at most 7); the decoder adds (2 code + 1) step / 8.
    static uint8_t Nibble(State& S, int16_t Sample) {
        // With step 7 and a difference of 10 the magnitude is 40 / 7 = 5, the decoder adds (11 *
        // 7) >> 3 = 9, and the index rises by 4.
        int step = kImaSteps[S.Index];
        int diff = Sample - S.Predicted;
        int magnitude = std::min(7, std::abs(diff) * 4 / step);
        int delta = ((2 * magnitude + 1) * step) >> 3;
        // This is the decoder's value, not the sample itself; the error left over shows up in the
        // next difference and is corrected there.
        S.Predicted = Clamp16(S.Predicted + (diff < 0 ? -delta : delta));
        uint8_t code = uint8_t(magnitude | (diff < 0 ? 8 : 0));
        S.Index = std::clamp(S.Index + kImaIndexShift[code], 0, int(kImaSteps.size()) - 1);
        return code;
    }

    std::vector<State> FState;
};

// Microsoft ADPCM: per block and channel one of seven predictors, chosen as the one that codes the
// block with the least error; a 7-byte header per channel, then 4-bit codes, high nibble first.
constexpr std::array<std::array<int, 2>, 7> kMsCoefficients = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};
// Factors in 256ths, indexed by the low four bits of the signed code, so entry 8 belongs to -8.
// 230 shrinks the step by about a tenth, 768 triples it.
constexpr std::array<int, 16> kMsAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                               768, 614, 512, 409, 307, 230, 230, 230};
// Code divides by the step, so this floor also keeps it from reaching zero.
constexpr int kMsMinDelta = 16;

class MsAdpcmCoder : public BlockCoder {
public:
    // The 7-byte header holds two frames, and each byte after it two codes. Mono at 11,025 Hz:
    // (256 - 7) * 2 + 2 = 500 frames.
    MsAdpcmCoder(int Rate, int Channels)
        : BlockCoder(Rate, Channels, AdpcmBlockAlign(Rate, Channels),
                     (AdpcmBlockAlign(Rate, Channels) - 7 * Channels) * 2 / Channels + 2) {}
    std::vector<uint8_t> FormatBody() const override {
        ByteBuffer extra;
        // The length covers the two 16-bit counts and seven coefficient pairs: 4 + 4 * 7 = 32
        // bytes.
        extra.U16LE(uint16_t(4 + 4 * kMsCoefficients.size())).U16LE(uint16_t(FFramesPerBlock));
        extra.U16LE(uint16_t(kMsCoefficients.size()));
        for (const auto& c : kMsCoefficients)
            extra.U16LE(uint16_t(c[0])).U16LE(uint16_t(c[1]));
        return WaveFormatBody(kTagMsAdpcm, FChannels, FRate, BytesPerSecond(), uint16_t(FBlockAlign), 4,
                              extra.Data());
    }

protected:
    void EncodeBlock(const int16_t* Block, std::vector<uint8_t>& Out) override {
        std::vector<Channel> chosen(static_cast<size_t>(FChannels));
        for (int c = 0; c < FChannels; ++c) {
            int64_t best = std::numeric_limits<int64_t>::max();
            for (int p = 0; p < int(kMsCoefficients.size()); ++p) {
                // Each predictor codes the whole block on a trial copy, summing the squared
                // errors; on a tie the earlier one stays.
                Channel trial = Start(Block, c, p);
                int64_t error = 0;
                for (int f = 2; f < FFramesPerBlock; ++f)
                    error += trial.Code(Block[f * FChannels + c]);
                if (error < best) {
                    best = error;
                    // The trial's state has run to the end of the block, so the choice is stored
                    // as a fresh start.
                    chosen[c] = Start(Block, c, p);
                }
            }
        }
        // The header goes field by field across the channels, not channel by channel. It must be
        // written before NextCode changes the steps.
        ByteBuffer head;
        for (const auto& ch : chosen)
            head.U8(uint8_t(ch.Predictor));
        for (const auto& ch : chosen)
            head.U16LE(uint16_t(ch.Delta));
        // The newer of the two opening frames comes first.
        for (int c = 0; c < FChannels; ++c)
            head.U16LE(uint16_t(Block[FChannels + c]));
        for (int c = 0; c < FChannels; ++c)
            head.U16LE(uint16_t(Block[c]));
        Out.insert(Out.end(), head.Data().begin(), head.Data().end());
        // The codes run frame by frame, channel by channel; two codes a byte, the first in the high nibble.
        int count = (FFramesPerBlock - 2) * FChannels;
        for (int i = 0; i < count; i += 2) {
            // The two calls stay separate statements because their order matters: each one
            // advances a channel's state.
            uint8_t first = NextCode(chosen, Block, i);
            uint8_t second = NextCode(chosen, Block, i + 1);
            Out.push_back(uint8_t((first << 4) | second));
        }
    }

private:
    struct Channel {
        int Predictor = 0, Delta = kMsMinDelta, Sample1 = 0, Sample2 = 0;
        uint8_t LastCode = 0;

        // Codes one sample and returns the squared error of its reconstruction.
        int64_t Code(int Sample) {
            const auto& k = kMsCoefficients[Predictor];
            // The division rounds toward zero; a shift would round negative sums down and change
            // the prediction.
            int predicted = (Sample1 * k[0] + Sample2 * k[1]) / 256;
            int diff = Sample - predicted;
            // Half a step is added away from zero to round to the nearest code: with a step of 16,
            // 40 gives 3 and -40 gives -3. Larger differences are held to the range of four signed
            // bits.
            int code = std::clamp((diff + (diff >= 0 ? Delta / 2 : -Delta / 2)) / Delta, -8, 7);
            int decoded = Clamp16(predicted + code * Delta);
            Sample2 = Sample1;
            Sample1 = decoded;
            LastCode = uint8_t(code & 0x0F);
            // Code 7 takes a step of 16 to 614 * 16 / 256 = 38; code 0 would make it 14, so it
            // stays at 16.
            Delta = std::max(kMsMinDelta, kMsAdaptation[LastCode] * Delta / 256);
            int64_t error = Sample - decoded;
            return error * error;
        }
    };

    Channel Start(const int16_t* Block, int C, int Predictor) const {
        Channel ch;
        ch.Predictor = Predictor;
        ch.Sample2 = Block[C];
        ch.Sample1 = Block[FChannels + C];
        // The first step size follows the opening slope of the block, as a decoder expects to adapt from.
        ch.Delta = std::max(kMsMinDelta, std::abs(Block[2 * FChannels + C] - Block[FChannels + C]) / 2);
        return ch;
    }

    // Index counts the interleaved codes after the header frames; in stereo, 5 is frame 4 of
    // channel 1. It must rise by one from call to call, as each call advances its channel.
    uint8_t NextCode(std::vector<Channel>& Chosen, const int16_t* Block, int Index) const {
        int frame = 2 + Index / FChannels;
        int c = Index % FChannels;
        Chosen[c].Code(Block[frame * FChannels + c]);
        return Chosen[c].LastCode;
    }
};

} // namespace

uint8_t MuLawEncode(int16_t Sample) {
    // The bias puts the top bit of even a zero sample at 0x80, where exponent 0 begins, and the
    // clip keeps the sum within 32767.
    constexpr int kBias = 0x84;
    constexpr int kClip = 32635;
    int sign = Sample < 0 ? 0x80 : 0;
    int magnitude = std::min(std::abs(int(Sample)), kClip) + kBias;
    int exponent = 7;
    for (int mask = 0x4000; exponent > 0 && !(magnitude & mask); mask >>= 1)
        --exponent;
    int mantissa = (magnitude >> (exponent + 3)) & 0x0F;
    // All bits are inverted, so silence is 0xFF. Sample 1000 becomes 1132 with the bias: exponent
    // 3, mantissa 1, and 0x31 inverts to 0xCE.
    return uint8_t(~(sign | (exponent << 4) | mantissa));
}

uint8_t ALawEncode(int16_t Sample) {
    int sign = Sample >= 0 ? 0x80 : 0;
    int magnitude = std::min(std::abs(int(Sample)), 32767) >> 3; // 13-bit magnitude
    int code;
    // Below 32 the step is 2, the same as for exponent 1, so the codes run on without a gap: 31
    // gives 0x0F and 32 gives 0x10.
    if (magnitude < 32) {
        code = magnitude >> 1;
    } else {
        int exponent = 1;
        while (magnitude >= (64 << (exponent - 1)) && exponent < 7)
            ++exponent;
        code = (exponent << 4) | ((magnitude >> exponent) & 0x0F);
    }
    // Flipping every other bit makes silence 0xD5. Sample 1000 has magnitude 125: exponent 2,
    // mantissa 15, 0xAF with the sign, and 0xFA after the flip.
    return uint8_t((sign | code) ^ 0x55);
}

// Returns null for a coding it does not know. Channels must not be zero, as the ADPCM coders
// divide by it.
std::unique_ptr<WaveCoder> MakeWaveCoder(int32_t Coding, int SampleRate, int Channels) {
    switch (Coding) {
    case kWavePcm16:
        return std::make_unique<Pcm16Coder>(SampleRate, Channels);
    case kWaveMuLaw:
        return std::make_unique<G711Coder>(true, SampleRate, Channels);
    case kWaveALaw:
        return std::make_unique<G711Coder>(false, SampleRate, Channels);
    case kWaveImaAdpcm:
        return std::make_unique<ImaAdpcmCoder>(SampleRate, Channels);
    case kWaveMsAdpcm:
        return std::make_unique<MsAdpcmCoder>(SampleRate, Channels);
    default:
        return nullptr;
    }
}

} // namespace plugin
