#pragma once
// The audio exchange block's buffers and the conversion of the engine's 16-bit samples into the
// format an encoder plug-in asked for. One container serves one output file: it is made when the
// output opens, converts every block of samples with one resampler (so nothing is lost or clicks at
// block boundaries), and Flush drains the resampler before the plug-in is closed.
#include "engine/plugins/EncoderModule.h"
#include "engine/resample/AudioResample.h"

#include <cstdint>
#include <vector>

// Both sides unset (layout 255), no buffers, capacity and produced count 0.
void InitAudioFormatBlock(AudioFormatBlock& Block);
// Frees the block's buffers and sets it back to its initial state.
void ReleaseAudioFormatBlock(AudioFormatBlock& Block);

class ResampleContainer {
public:
    explicit ResampleContainer(AudioFormatBlock* Block);
    // Closes the resampler, if one is open.
    ~ResampleContainer();
    ResampleContainer(const ResampleContainer&) = delete;
    ResampleContainer& operator=(const ResampleContainer&) = delete;

    // Declares the samples the engine delivers.
    void SetInputFormat(int32_t Bits, uint8_t Layout, int32_t Rate, int32_t Channels);
    // Converts Frames interleaved frames into the block's output buffers and sets the produced count.
    // Raises Exception when either side of the block is a format that cannot be converted
    // (only 16-bit samples are; the input must be interleaved).
    void Process(const int16_t* Samples, int32_t Frames);
    // Writes what the resampler still holds into the block (the produced count may be 0) and
    // starts it afresh. Called once at the end of an output file, before the plug-in's Close.
    void Flush();
    // Sets the capacity and remakes the buffers for the block's output side; old contents are lost.
    void Grow(int32_t Frames);

private:
    void Prepare(int32_t Frames);
    void Convert(const int16_t* Samples, int32_t Frames);
    void Store(int32_t Frames);

    AudioFormatBlock* FBlock;
    ResamplerHandle FHandle = nullptr;
    AudioFormatDesc FHandleInput{}; // the formats the open resampler converts between
    AudioFormatDesc FHandleOutput{};
    std::vector<int16_t> FScratch; // interleaved result before it is split into planes
};
