#include "engine/plugins/ApeCodec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

extern "C" {
#include <libavutil/crc.h>
}

namespace plugin {

namespace {

// The decoder's integer arithmetic wraps; the coder mirrors it with unsigned operations so that
// both sides agree even where a value leaves the 32-bit range.
int32_t Add(int32_t A, int32_t B) {
    return int32_t(uint32_t(A) + uint32_t(B));
}
int32_t Sub(int32_t A, int32_t B) {
    return int32_t(uint32_t(A) - uint32_t(B));
}
int32_t Mul(int32_t A, int32_t B) {
    return int32_t(uint32_t(A) * uint32_t(B));
}
// The decay of the first-order stages: X * 31 / 32.
int32_t Decay(int32_t X) {
    return Mul(X, 31) >> 5;
}

// -1 for a positive value, 1 for a negative one, 0 for zero: the direction coefficients move in.
int32_t InverseSign(int32_t X) {
    return (X < 0) - (X > 0);
}

// ---- Range coder ---------------------------------------------------------------------------------

constexpr uint32_t kTop = 1u << 31;
constexpr uint32_t kBottom = kTop >> 8;
constexpr int kShiftBits = 23;
constexpr int kFlushShifts = 5; // brings every bit of the interval's low end out
constexpr int kReadAhead = 4;   // bytes the decoder may fetch past the last one it needs

class RangeEncoder {
public:
    explicit RangeEncoder(std::vector<uint8_t>& Out) : FOut(Out) {}

    // A symbol of frequency Size at cumulative frequency Low out of Total.
    void Encode(uint32_t Low, uint32_t Size, uint32_t Total) {
        Normalize();
        uint32_t r = FRange / Total;
        FLow += r * Low;
        FRange = r * Size;
    }

    // The same with a total of 2^Shift.
    void EncodeShift(uint32_t Low, uint32_t Size, int Shift) {
        Normalize();
        uint32_t r = FRange >> Shift;
        FLow += r * Low;
        FRange = r * Size;
    }

    void Bits(uint32_t Value, int Count) { EncodeShift(Value, 1, Count); }

    void Finish() {
        Normalize();
        for (int i = 0; i < kFlushShifts; ++i)
            ShiftLow();
        for (int i = 0; i < kReadAhead; ++i)
            FOut.push_back(0);
    }

private:
    void Normalize() {
        while (FRange <= kBottom) {
            ShiftLow();
            FRange <<= 8;
        }
    }

    // Moves the top byte of the low end out; a byte of all ones waits until a later carry decides it.
    void ShiftLow() {
        if (FLow < (0xFFu << kShiftBits)) {
            Emit(FBuffer, 0xFF);
        } else if (FLow & kTop) {
            Emit(uint8_t(FBuffer + 1), 0x00);
        } else {
            ++FPending;
            FLow = (FLow << 8) & (kTop - 1);
            return;
        }
        FBuffer = uint8_t(FLow >> kShiftBits);
        FLow = (FLow << 8) & (kTop - 1);
    }

    void Emit(uint8_t Byte, uint8_t Pending) {
        FOut.push_back(Byte);
        for (; FPending; --FPending)
            FOut.push_back(Pending);
    }

    std::vector<uint8_t>& FOut;
    uint32_t FLow = 0;
    uint32_t FRange = kTop;
    uint8_t FBuffer = 0; // the first byte out is this one, which the decoder skips
    uint32_t FPending = 0;
};

// ---- Residual coding -----------------------------------------------------------------------------

constexpr int kEscapeSymbol = 63;
constexpr int kModelledSymbols = 21;
constexpr uint32_t kUnmodelledBase = 65535 - kEscapeSymbol; // symbols 21..63 sit at 65472 + symbol
constexpr std::array<uint16_t, 22> kCounts = {0,     19578, 36160, 48417, 56323, 60899, 63265, 64435,
                                              64971, 65232, 65351, 65416, 65447, 65466, 65476, 65482,
                                              65485, 65488, 65490, 65491, 65492, 65493};
constexpr int kInitialRiceK = 10;

// The running magnitude of one channel's residuals, which scales the coding of the next one.
struct Rice {
    uint32_t K = kInitialRiceK;
    uint32_t KSum = (1u << kInitialRiceK) * 16;

    void Update(uint32_t X) {
        uint32_t lower = K ? (1u << (K + 4)) : 0;
        KSum += ((X + 1) / 2) - ((KSum + 16) >> 5);
        if (KSum < lower)
            --K;
        else if (KSum >= (1u << (K + 5)))
            ++K;
    }
};

void EncodeResidual(RangeEncoder& Rc, Rice& R, int32_t Value) {
    // Positive values map to odd codes, zero and negative ones to even codes.
    uint32_t x = Value > 0 ? uint32_t(Value) * 2 - 1 : uint32_t(-int64_t(Value)) * 2;
    uint32_t pivot = std::max<uint32_t>(R.KSum >> 5, 1);
    uint32_t overflow = x / pivot;
    uint32_t base = x % pivot;
    if (overflow < uint32_t(kModelledSymbols)) {
        Rc.EncodeShift(kCounts[overflow], kCounts[overflow + 1] - kCounts[overflow], 16);
    } else if (overflow < uint32_t(kEscapeSymbol)) {
        Rc.EncodeShift(kUnmodelledBase + overflow, 1, 16);
    } else {
        Rc.EncodeShift(kUnmodelledBase + kEscapeSymbol, 1, 16);
        Rc.Bits(overflow >> 16, 16);
        Rc.Bits(overflow & 0xFFFF, 16);
    }
    if (pivot < 0x10000) {
        Rc.Encode(base, 1, pivot);
    } else {
        int bits = 0;
        while ((pivot >> bits) & ~0xFFFFu)
            ++bits;
        Rc.Encode(base >> bits, 1, (pivot >> bits) + 1);
        Rc.Encode(base & ((1u << bits) - 1), 1, 1u << bits);
    }
    R.Update(x);
}

// ---- Sign-adaptive FIR stages --------------------------------------------------------------------

constexpr int kHistorySize = 512;

struct StageShape {
    int Order;
    int FractionBits;
};

// The stages each level runs, in the order the decoder applies them.
std::vector<StageShape> StagesOf(int Level) {
    switch (Level) {
    case kApeLevelNormal:
        return {{16, 11}};
    case kApeLevelHigh:
        return {{64, 11}};
    case kApeLevelExtraHigh:
        return {{32, 10}, {256, 13}};
    default:
        return {};
    }
}

int16_t Clip16(int32_t V) {
    return int16_t(std::clamp<int32_t>(V, INT16_MIN, INT16_MAX));
}

// One channel's stage of Order taps. Its window keeps past outputs and the adaption steps side by
// side in one buffer, as the decoder's does: a cell holds an output while it is inside the
// prediction window and its adaption step afterwards. The order is a compile-time constant so that
// the two loops over the taps, where the coder spends most of its time, become vector code.
template <int Order> class FirStage {
public:
    explicit FirStage(int FractionBits) : FFractionBits(FractionBits) {}

    // The stage input that makes the decoder's stage output Target.
    int32_t Invert(int32_t Target) {
        int16_t* __restrict coeffs = FCoeffs.data();
        const int16_t* __restrict delay = &FWindow[size_t(FDelay - Order)];
        const int16_t* __restrict adapt = &FWindow[size_t(FAdapt - Order)];
        // The decoder's sum wraps at 32 bits; unsigned arithmetic does the same without overflow.
        uint32_t dot = 0;
        for (int j = 0; j < Order; ++j)
            dot += uint32_t(int32_t(coeffs[j]) * int32_t(delay[j]));
        int32_t input = Sub(Target, Add(int32_t(dot), 1 << (FFractionBits - 1)) >> FFractionBits);
        const int16_t step = int16_t(InverseSign(input));
        for (int j = 0; j < Order; ++j)
            coeffs[j] = int16_t(coeffs[j] + step * adapt[j]);

        FWindow[size_t(FDelay++)] = Clip16(Target);
        int32_t magnitude = Target < 0 ? -Target : Target;
        int16_t adaption = 0;
        if (magnitude) {
            int shift = 25 + (magnitude <= FAverage * 3) + (magnitude <= FAverage * 4 / 3);
            adaption = int16_t((Target < 0 ? (1 << 30) : -(1 << 30)) >> shift);
        }
        FWindow[size_t(FAdapt)] = adaption;
        FAverage += (magnitude - FAverage) / 16;
        FWindow[size_t(FAdapt - 1)] >>= 1;
        FWindow[size_t(FAdapt - 2)] >>= 1;
        FWindow[size_t(FAdapt - 8)] >>= 1;
        ++FAdapt;
        if (FDelay == kHistorySize + 2 * Order) {
            std::memmove(FWindow.data(), &FWindow[size_t(FDelay - 2 * Order)],
                         size_t(2 * Order) * sizeof(int16_t));
            FDelay = 2 * Order;
            FAdapt = Order;
        }
        return input;
    }

private:
    int FFractionBits;
    std::array<int16_t, Order> FCoeffs{};
    std::array<int16_t, kHistorySize + 2 * Order> FWindow{};
    int FDelay = 2 * Order;
    int FAdapt = Order;
    int32_t FAverage = 0;
};

template <int Order> void InvertStage(std::vector<int32_t>& Channel, int FractionBits) {
    auto stage = std::make_unique<FirStage<Order>>(FractionBits);
    for (auto& v : Channel)
        v = stage->Invert(v);
}

void InvertStage(StageShape Shape, std::vector<int32_t>& Channel) {
    switch (Shape.Order) {
    case 16:
        return InvertStage<16>(Channel, Shape.FractionBits);
    case 32:
        return InvertStage<32>(Channel, Shape.FractionBits);
    case 64:
        return InvertStage<64>(Channel, Shape.FractionBits);
    case 256:
        return InvertStage<256>(Channel, Shape.FractionBits);
    }
}

// ---- Predictor -----------------------------------------------------------------------------------

constexpr int kPredictorOrder = 8;
constexpr int kPredictorSize = 50;
constexpr int kYDelayA = 18 + kPredictorOrder * 4;
constexpr int kYDelayB = 18 + kPredictorOrder * 3;
constexpr int kXDelayA = 18 + kPredictorOrder * 2;
constexpr int kXDelayB = 18 + kPredictorOrder;
constexpr int kYAdaptA = 18;
constexpr int kXAdaptA = 14;
constexpr int kYAdaptB = 10;
constexpr int kXAdaptB = 5;
constexpr std::array<int32_t, 4> kInitialCoeffsA = {360, 317, -109, 98};

struct ChannelSlots {
    int DelayA, DelayB, AdaptA, AdaptB;
};
constexpr ChannelSlots kSlots[2] = {{kYDelayA, kYDelayB, kYAdaptA, kYAdaptB},
                                    {kXDelayA, kXDelayB, kXAdaptA, kXAdaptB}};

class Predictor {
public:
    Predictor() {
        for (auto& c : FCoeffsA)
            c = kInitialCoeffsA;
    }

    // The stereo predictor's input for channel C that makes its output Target. Channel 0 goes first
    // in every block: channel 1 predicts from channel 0's new output.
    int32_t InvertStereo(int C, int32_t Target) {
        int32_t* b = Buf();
        const ChannelSlots& s = kSlots[C];
        b[s.DelayA] = FLastA[C];
        b[s.AdaptA] = InverseSign(b[s.DelayA]);
        b[s.DelayA - 1] = Sub(b[s.DelayA], b[s.DelayA - 1]);
        b[s.AdaptA - 1] = InverseSign(b[s.DelayA - 1]);
        int32_t predA = 0;
        for (int k = 0; k < 4; ++k)
            predA = Add(predA, Mul(b[s.DelayA - k], FCoeffsA[C][size_t(k)]));

        b[s.DelayB] = Sub(FFilterA[C ^ 1], Decay(FFilterB[C]));
        b[s.AdaptB] = InverseSign(b[s.DelayB]);
        b[s.DelayB - 1] = Sub(b[s.DelayB], b[s.DelayB - 1]);
        b[s.AdaptB - 1] = InverseSign(b[s.DelayB - 1]);
        FFilterB[C] = FFilterA[C ^ 1];
        int32_t predB = 0;
        for (int k = 0; k < 5; ++k)
            predB = Add(predB, Mul(b[s.DelayB - k], FCoeffsB[C][size_t(k)]));

        FLastA[C] = Sub(Target, Decay(FFilterA[C]));
        int32_t input = Sub(FLastA[C], Add(predA, predB >> 1) >> 10);
        FFilterA[C] = Target;

        int32_t sign = InverseSign(input);
        for (int k = 0; k < 4; ++k)
            FCoeffsA[C][size_t(k)] += b[s.AdaptA - k] * sign;
        for (int k = 0; k < 5; ++k)
            FCoeffsB[C][size_t(k)] += b[s.AdaptB - k] * sign;
        return input;
    }

    int32_t InvertMono(int32_t Target) {
        int32_t* b = Buf();
        b[kYDelayA] = FLastA[0];
        b[kYDelayA - 1] = Sub(b[kYDelayA], b[kYDelayA - 1]);
        int32_t predA = 0;
        for (int k = 0; k < 4; ++k)
            predA = Add(predA, Mul(b[kYDelayA - k], FCoeffsA[0][size_t(k)]));
        FLastA[0] = Sub(Target, Decay(FFilterA[0]));
        int32_t input = Sub(FLastA[0], predA >> 10);
        b[kYAdaptA] = InverseSign(b[kYDelayA]);
        b[kYAdaptA - 1] = InverseSign(b[kYDelayA - 1]);
        int32_t sign = InverseSign(input);
        for (int k = 0; k < 4; ++k)
            FCoeffsA[0][size_t(k)] += b[kYAdaptA - k] * sign;
        Advance();
        FFilterA[0] = Target;
        return input;
    }

    // Moves to the next block.
    void Advance() {
        if (++FPos == kHistorySize) {
            std::memmove(FHistory.data(), &FHistory[kHistorySize], kPredictorSize * sizeof(int32_t));
            FPos = 0;
        }
    }

private:
    int32_t* Buf() { return &FHistory[size_t(FPos)]; }

    std::array<int32_t, kHistorySize + kPredictorSize> FHistory{};
    int FPos = 0;
    int32_t FLastA[2] = {0, 0};
    int32_t FFilterA[2] = {0, 0};
    int32_t FFilterB[2] = {0, 0};
    std::array<int32_t, 4> FCoeffsA[2];
    std::array<int32_t, 5> FCoeffsB[2] = {};
};

// The frame's CRC: the CRC-32 of its samples as 16-bit little-endian PCM, shifted right once (the
// top bit would announce frame flags).
uint32_t FrameCrc(const int16_t* Interleaved, size_t Count) {
    std::vector<uint8_t> bytes(Count * 2);
    for (size_t i = 0; i < Count; ++i) {
        bytes[2 * i] = uint8_t(uint16_t(Interleaved[i]) & 0xFF);
        bytes[2 * i + 1] = uint8_t(uint16_t(Interleaved[i]) >> 8);
    }
    uint32_t crc = av_crc(av_crc_get_table(AV_CRC_32_IEEE_LE), UINT32_MAX, bytes.data(), bytes.size());
    return ~crc >> 1;
}

} // namespace

bool ApeLevelValid(int Level) {
    return Level == kApeLevelFast || Level == kApeLevelNormal || Level == kApeLevelHigh ||
           Level == kApeLevelExtraHigh;
}

int ApeBlocksPerFrame(int Level) {
    // Every frame starts its predictor and filters afresh; long frames leave them longer to settle,
    // which saves about 3 % at the normal level against frames of a quarter the length.
    constexpr int kBlocks = 73728 * 4;
    return kBlocks;
}

std::vector<uint8_t> EncodeApeFrame(const int16_t* Interleaved, int Blocks, int Channels, int Level) {
    const size_t n = size_t(Blocks);
    std::vector<int32_t> channel[2];
    for (int c = 0; c < Channels; ++c)
        channel[c].resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (Channels == 2) {
            // The decoder rebuilds left = B - A / 2 and right = left + A.
            int32_t left = Interleaved[2 * i], right = Interleaved[2 * i + 1];
            int32_t a = right - left;
            channel[0][i] = a;
            channel[1][i] = left + a / 2;
        } else {
            channel[0][i] = Interleaved[i];
        }
    }

    Predictor predictor;
    for (size_t i = 0; i < n; ++i) {
        if (Channels == 2) {
            channel[0][i] = predictor.InvertStereo(0, channel[0][i]);
            channel[1][i] = predictor.InvertStereo(1, channel[1][i]);
            predictor.Advance();
        } else {
            channel[0][i] = predictor.InvertMono(channel[0][i]);
        }
    }

    const std::vector<StageShape> stages = StagesOf(Level);
    for (auto shape = stages.rbegin(); shape != stages.rend(); ++shape) {
        for (int c = 0; c < Channels; ++c)
            InvertStage(*shape, channel[c]);
    }

    std::vector<uint8_t> stream;
    uint32_t crc = FrameCrc(Interleaved, n * size_t(Channels));
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(uint8_t(crc >> shift));
    RangeEncoder rc(stream);
    Rice rice[2];
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < Channels; ++c)
            EncodeResidual(rc, rice[c], channel[c][i]);
    rc.Finish();

    // The file keeps the stream as little-endian 32-bit words.
    stream.resize((stream.size() + 3) & ~size_t(3), 0);
    for (size_t i = 0; i < stream.size(); i += 4) {
        std::swap(stream[i], stream[i + 3]);
        std::swap(stream[i + 1], stream[i + 2]);
    }
    return stream;
}

} // namespace plugin
