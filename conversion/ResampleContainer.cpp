/*
 * Turns interleaved 16-bit samples into the layout, rate and channel count that the exchange
 * block's output side describes. Process and Flush clear the last result and go through Convert,
 * where Prepare checks both formats and readies resampler and buffers, the resampler writes, and
 * Store publishes the frame count. The block is the shared state: its Output steers each call, and
 * its pointers, Capacity and Produced carry the result back. Prepare has to come first, since it
 * may replace both the handle and the buffers.
 */
#include "conversion/ResampleContainer.h"

#include <algorithm>

namespace {

constexpr int32_t kSampleBits = 16;
constexpr int32_t kMaxChannels = 8;

// The zeroed fields and the unset layout fail Convertible, so Prepare refuses a block until both
// its sides have been described.
AudioFormatDesc UnsetDesc() {
    AudioFormatDesc desc{};
    desc.Layout = kLayoutUnset;
    return desc;
}

bool SameFormat(const AudioFormatDesc& A, const AudioFormatDesc& B) {
    return A.BitsPerSample == B.BitsPerSample && A.Layout == B.Layout && A.SampleRate == B.SampleRate &&
           A.Channels == B.Channels;
}

// Input has to be interleaved because the samples arrive through a single pointer; output may also
// be planar, since Store can split it.
bool Convertible(const AudioFormatDesc& D, bool Input) {
    bool layout = Input ? D.Layout == kLayoutInterleaved
                        : (D.Layout == kLayoutInterleaved || D.Layout == kLayoutPlanar);
    return D.BitsPerSample == kSampleBits && layout && D.SampleRate > 0 && D.Channels >= 1 &&
           D.Channels <= kMaxChannels;
}

} // namespace

void InitAudioFormatBlock(AudioFormatBlock& Block) {
    Block.Input = UnsetDesc();
    Block.Output = UnsetDesc();
    Block.Planes = nullptr;
    Block.Interleaved = nullptr;
    Block.Capacity = 0;
    Block.Produced = 0;
    Block.Allocated = UnsetDesc();
}

// Capacity counts frames, not samples: 1024 frames of interleaved stereo make a buffer of 2048
// values. Pointers taken from the block earlier dangle after this call.
void AudioExchangeBlock::MakeBuffers(int32_t Frames) {
    const AudioFormatDesc out = Output;
    // Buffers are made only for a channel count that can be converted.
    const size_t channels = size_t(std::clamp(out.Channels, 0, kMaxChannels));
    FPlaneBuffers.clear();
    FPlanePointers.clear();
    FInterleavedBuffer.clear();
    Planes = nullptr;
    Interleaved = nullptr;
    if (out.Layout == kLayoutPlanar) {
        FPlaneBuffers.assign(channels, std::vector<int16_t>(size_t(Frames)));
        // The plane addresses are collected only once every plane has its final size; resizing one
        // later would leave its pointer stale.
        for (auto& plane : FPlaneBuffers)
            FPlanePointers.push_back(plane.data());
        Planes = FPlanePointers.data();
    } else {
        FInterleavedBuffer.assign(size_t(Frames) * channels, 0);
        Interleaved = FInterleavedBuffer.data();
    }
    Allocated = out;
    Capacity = Frames;
}

ResampleContainer::ResampleContainer(AudioExchangeBlock* Block) : FBlock(Block) {}

ResampleContainer::~ResampleContainer() {
    CloseResampler(FHandle);
}

void ResampleContainer::SetInputFormat(int32_t Bits, uint8_t Layout, int32_t Rate, int32_t Channels) {
    FBlock->Input.BitsPerSample = Bits;
    FBlock->Input.Layout = Layout;
    FBlock->Input.SampleRate = Rate;
    FBlock->Input.Channels = Channels;
}

void ResampleContainer::Grow(int32_t Frames) {
    FBlock->MakeBuffers(std::max<int32_t>(Frames, 0));
}

// Zeroes the count so that a failed call can't pass off an earlier block's frames as new, and
// returns false so callers can return it directly.
bool ResampleContainer::Fail(const char* Cause) {
    FBlock->Produced = 0;
    FLastError = Cause;
    return false;
}

bool ResampleContainer::Prepare(int32_t Frames) {
    const AudioFormatDesc& in = FBlock->Input;
    const AudioFormatDesc& out = FBlock->Output;
    if (!Convertible(in, true)) return Fail("the engine's audio format cannot be converted");
    if (!Convertible(out, false))
        return Fail("the audio format asked for by the encoder cannot be converted");
    // A plug-in of another output file may ask for another format: the resampler follows it.
    if (!FHandle || !SameFormat(in, FHandleInput) || !SameFormat(out, FHandleOutput)) {
        CloseResampler(FHandle);
        FHandle = OpenResampler(in.Channels, in.SampleRate, out.Channels, out.SampleRate);
        if (!FHandle) return Fail("the audio resampler could not be opened");
        // Recorded only after a successful open; after a failed one the null handle makes the next
        // call try again.
        FHandleInput = in;
        FHandleOutput = out;
    }
    // The buffers hold what the resampler may write for this block, at the output rate.
    int32_t needed = std::max(ResamplerOutputBound(FHandle, Frames), 1);
    // The sample rate is left out because it affects only how many frames are needed, which the
    // capacity test covers.
    bool madeForOutput = FBlock->Allocated.Layout == out.Layout &&
                         FBlock->Allocated.Channels == out.Channels &&
                         FBlock->Allocated.BitsPerSample == out.BitsPerSample;
    if (!madeForOutput || needed > FBlock->Capacity)
        Grow(std::max(needed, madeForOutput ? FBlock->Capacity : 0));
    return true;
}

void ResampleContainer::Store(int32_t Frames) {
    // Planar output is resampled interleaved and then split, so any channel count works.
    const AudioFormatDesc& out = FBlock->Output;
    if (out.Layout == kLayoutPlanar) {
        for (int32_t c = 0; c < out.Channels; ++c) {
            auto* plane = static_cast<int16_t*>(FBlock->Planes[c]);
            for (int32_t f = 0; f < Frames; ++f)
                plane[f] = FScratch[size_t(f) * out.Channels + c];
        }
    }
    FBlock->Produced = Frames;
}

bool ResampleContainer::Convert(const int16_t* Samples, int32_t Frames) {
    if (!Prepare(Frames)) return false;
    const AudioFormatDesc& out = FBlock->Output;
    int16_t* target = static_cast<int16_t*>(FBlock->Interleaved);
    if (out.Layout == kLayoutPlanar) {
        // Sized from Capacity, the same frame limit the resampler is given below.
        FScratch.resize(size_t(FBlock->Capacity) * out.Channels);
        target = FScratch.data();
    }
    int written = Resample(FHandle, Samples, Frames, target, FBlock->Capacity);
    // Zero is no failure: the call succeeds with nothing produced.
    if (written < 0) return Fail("the audio samples could not be converted");
    Store(written);
    return true;
}

bool ResampleContainer::Process(const int16_t* Samples, int32_t Frames) {
    FBlock->Produced = 0;
    FLastError.clear();
    if (Frames < 0 || (Frames > 0 && !Samples)) return Fail("no audio samples to convert");
    // An empty block succeeds without its formats being checked.
    return Frames == 0 || Convert(Samples, Frames);
}

bool ResampleContainer::Flush() {
    FBlock->Produced = 0;
    FLastError.clear();
    // No samples (a null block) asks the resampler to give out what it still holds.
    return !FHandle || Convert(nullptr, 0);
}
