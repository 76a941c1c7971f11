/*
 * Converts interleaved 16-bit audio between rates and channel counts by wrapping a libswresample
 * context in a handle that also remembers its two formats. Opening checks both formats and builds
 * the context; each conversion then feeds that same context, so delayed samples pass from call to
 * call. A flush that empties the context replaces it with a new one built from the remembered
 * formats, and the handle can then take another stream.
 */
#include "engine/resample/AudioResample.h"

#include "engine/FFmpegPtr.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

struct Resampler {
    ffmpeg::ResamplerPtr Context;
    int InChannels, InRate, OutChannels, OutRate;
};

namespace {

// Limits that keep the frame arithmetic inside 32 bits and the layouts meaningful.
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

bool ValidFormat(int Channels, int Rate) {
    return Channels >= 1 && Channels <= kMaxChannels && Rate >= kMinRate && Rate <= kMaxRate;
}

// Builds an initialised context, or returns nullptr. The pointer is owned before the error checks,
// so a failing swr_init still frees it. The layouts can be released early because the context
// holds its own copies.
ffmpeg::ResamplerPtr MakeContext(int InChannels, int InRate, int OutChannels, int OutRate) {
    ffmpeg::KeepQuiet();
    AVChannelLayout inLayout, outLayout;
    av_channel_layout_default(&inLayout, InChannels);
    av_channel_layout_default(&outLayout, OutChannels);
    SwrContext* context = nullptr;
    int error = swr_alloc_set_opts2(&context, &outLayout, AV_SAMPLE_FMT_S16, OutRate, &inLayout,
                                    AV_SAMPLE_FMT_S16, InRate, 0, nullptr);
    ffmpeg::ResamplerPtr owned(context);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (error < 0 || swr_init(context) < 0) return nullptr;
    return owned;
}

} // namespace

ResamplerHandle OpenResampler(int InChannels, int InRate, int OutChannels, int OutRate) {
    if (!ValidFormat(InChannels, InRate) || !ValidFormat(OutChannels, OutRate)) return nullptr;
    ffmpeg::ResamplerPtr context = MakeContext(InChannels, InRate, OutChannels, OutRate);
    if (!context) return nullptr;
    return new Resampler{std::move(context), InChannels, InRate, OutChannels, OutRate};
}

// If the library bounds a flush at 480 frames, this returns 481: even a full 480 stays below the
// capacity, which is how Resample recognises that nothing is left.
int ResamplerOutputBound(ResamplerHandle Handle, int InFrames) {
    if (!Handle || InFrames < 0) return 0;
    int bound = swr_get_out_samples(Handle->Context.get(), InFrames);
    if (bound < 0) return 0;
    // For a flush one frame more: a flush that does not fill the buffer has drained everything.
    return InFrames == 0 ? bound + 1 : bound;
}

int Resample(ResamplerHandle Handle, const int16_t* In, int InFrames, int16_t* Out, int OutCapacity) {
    if (!Handle || !Out || OutCapacity < 0 || InFrames < 0) return -1;
    // Interleaved samples form a single plane, hence one pointer. Capacities count frames, not
    // values: 100 stereo frames need room for 200 int16_t.
    uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(Out)};
    if (!In || InFrames == 0) {
        int written = swr_convert(Handle->Context.get(), outPlanes, OutCapacity, nullptr, 0);
        if (written < 0) return -1;
        // What did not fit stays for the next call; a flush that drained everything starts afresh.
        if (written < OutCapacity) {
            // A drained context has been told that its input ended, so new input needs a new
            // context. When Out was filled exactly, the old one stays and the next flush continues
            // from it.
            ffmpeg::ResamplerPtr fresh =
                MakeContext(Handle->InChannels, Handle->InRate, Handle->OutChannels, Handle->OutRate);
            if (!fresh) return -1;
            Handle->Context = std::move(fresh);
        }
        return written;
    }
    const uint8_t* inPlanes[1] = {reinterpret_cast<const uint8_t*>(In)};
    int written = swr_convert(Handle->Context.get(), outPlanes, OutCapacity, inPlanes, InFrames);
    return written < 0 ? -1 : written;
}

void CloseResampler(ResamplerHandle Handle) {
    delete Handle;
}
