#pragma once
// The audio resampler: converts 16-bit interleaved samples from one rate and channel count to another.
// One resampler serves a whole output file, so that the filter state and the delayed samples carry
// over from one block to the next; at the end of the file a flush drains what it still holds.
#include <cstdint>

struct Resampler;
using ResamplerHandle = Resampler*;

// A resampler from InChannels at InRate to OutChannels at OutRate (16-bit interleaved on both sides).
// Channels are remixed by the usual speaker layouts of the two counts (stereo to mono averages both).
// nullptr for a count or rate out of range.
ResamplerHandle OpenResampler(int InChannels, int InRate, int OutChannels, int OutRate);

// The most frames the next Resample call may write for InFrames input frames (0 for a flush),
// counting what the resampler still holds from earlier blocks. Size the output buffer by it.
int ResamplerOutputBound(ResamplerHandle Handle, int InFrames);

// Converts InFrames frames from In into Out, which holds OutCapacity frames, and returns the number
// of frames written (-1 on failure). In == nullptr or InFrames == 0 flushes: the samples still held
// are written, and once a flush leaves room in Out (all was drained) the resampler starts afresh.
int Resample(ResamplerHandle Handle, const int16_t* In, int InFrames, int16_t* Out, int OutCapacity);

// Frees the resampler; nullptr is accepted.
void CloseResampler(ResamplerHandle Handle);
