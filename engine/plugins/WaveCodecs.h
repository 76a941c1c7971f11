#pragma once
// The sample codings of the WAVE plug-in: 16-bit PCM, G.711 mu-law and A-law, IMA ADPCM and
// Microsoft ADPCM. Each turns 16-bit interleaved frames into the bytes of a RIFF data chunk.
#include <cstdint>
#include <memory>
#include <vector>

namespace plugin {

// The sample-format codes the WAVE plug-in receives (parameter 0).
enum WaveCoding : int32_t {
    kWavePcm16 = 2,
    kWaveMuLaw = 16,
    kWaveALaw = 17,
    kWaveImaAdpcm = 18,
    kWaveMsAdpcm = 19,
};

class WaveCoder {
public:
    virtual ~WaveCoder() = default;
    // The body of the "fmt " chunk.
    virtual std::vector<uint8_t> FormatBody() const = 0;
    // Compressed codings carry the true frame count in a fact chunk.
    virtual bool NeedsFact() const = 0;
    // Appends the coded bytes of Frames interleaved frames to Out.
    virtual void Encode(const int16_t* Samples, int Frames, std::vector<uint8_t>& Out) = 0;
    // Appends what a last, partial block still holds (padded with silence).
    virtual void Flush(std::vector<uint8_t>& Out) = 0;
};

// The coder for one coding, rate and channel count; nullptr for an unknown coding.
std::unique_ptr<WaveCoder> MakeWaveCoder(int32_t Coding, int SampleRate, int Channels);

// G.711 companding of one sample.
uint8_t MuLawEncode(int16_t Sample);
uint8_t ALawEncode(int16_t Sample);

} // namespace plugin
