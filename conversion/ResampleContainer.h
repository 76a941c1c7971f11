#pragma once
// The audio exchange block's buffers and the conversion of the engine's 16-bit samples into the
// format an encoder plug-in asked for. One container serves one output file: it is made when the
// output opens, converts every block of samples with one resampler (so nothing is lost or clicks at
// block boundaries), and Flush drains the resampler before the plug-in is closed.
//
// Everything here runs inside the engine's callbacks: nothing throws. A block that cannot be
// converted is answered with false and its cause, and the host reports the failure to the engine.
#include "engine/plugins/EncoderModule.h"
#include "engine/resample/AudioResample.h"

#include <cstdint>
#include <string>
#include <vector>

// Both sides unset (layout 255), no buffers, capacity and produced count 0.
void InitAudioFormatBlock(AudioFormatBlock& Block);

// The exchange block handed to the plug-ins, with the buffers behind its pointers, which it owns.
// It lives as long as its window: the buffers are made at the first conversion that needs them,
// remade only for a larger block or another output format, and go with the block.
class AudioExchangeBlock : public AudioFormatBlock {
public:
    AudioExchangeBlock() { InitAudioFormatBlock(*this); }
    AudioExchangeBlock(const AudioExchangeBlock&) = delete;
    AudioExchangeBlock& operator=(const AudioExchangeBlock&) = delete;

    // Sets the capacity and remakes the buffers for the output side; old contents are lost.
    void MakeBuffers(int32_t Frames);

private:
    std::vector<std::vector<int16_t>> FPlaneBuffers;
    std::vector<void*> FPlanePointers; // what Planes points at
    std::vector<int16_t> FInterleavedBuffer;
};

class ResampleContainer {
public:
    explicit ResampleContainer(AudioExchangeBlock* Block);
    // Closes the resampler, if one is open.
    ~ResampleContainer();
    ResampleContainer(const ResampleContainer&) = delete;
    ResampleContainer& operator=(const ResampleContainer&) = delete;

    // Declares the samples the engine delivers.
    void SetInputFormat(int32_t Bits, uint8_t Layout, int32_t Rate, int32_t Channels);
    // Converts Frames interleaved frames into the block's output buffers and sets the produced count.
    // False, with nothing produced and the cause in LastError, when either side of the block is a
    // format that cannot be converted (only 16-bit samples of 1 to 8 channels are; the input must
    // be interleaved), when there are no samples or the resampler fails.
    bool Process(const int16_t* Samples, int32_t Frames);
    // Writes what the resampler still holds into the block (the produced count may be 0) and
    // starts it afresh. Called once at the end of an output file, before the plug-in's Close.
    bool Flush();
    // Sets the capacity and remakes the buffers for the block's output side; old contents are lost.
    void Grow(int32_t Frames);
    const std::string& LastError() const { return FLastError; }

private:
    bool Prepare(int32_t Frames);
    bool Convert(const int16_t* Samples, int32_t Frames);
    void Store(int32_t Frames);
    bool Fail(const char* Cause);

    AudioExchangeBlock* FBlock;
    ResamplerHandle FHandle = nullptr;
    AudioFormatDesc FHandleInput{}; // the formats the open resampler converts between
    AudioFormatDesc FHandleOutput{};
    std::vector<int16_t> FScratch; // interleaved result before it is split into planes
    std::string FLastError;
};
