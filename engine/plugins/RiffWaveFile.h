#pragma once
// A RIFF WAVE file written front to back: the format chunk, a fact chunk where the format needs one,
// the data chunk, and closing chunks (tags) after the data. The sizes are filled in at Finish.
#include "engine/plugins/OutputFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plugin {

// The body of a "fmt " chunk: the common fields, then Extra (cbSize and what follows, if any).
std::vector<uint8_t> WaveFormatBody(uint16_t FormatTag, int Channels, int SampleRate, uint32_t BytesPerSecond,
                                    uint16_t BlockAlign, uint16_t BitsPerSample,
                                    const std::vector<uint8_t>& Extra = {});

class RiffWaveFile {
public:
    // Creates the file; FactChunk reserves the frame count that compressed formats carry.
    RiffWaveFile(const std::string& Path, const std::vector<uint8_t>& FormatBody, bool FactChunk);

    void WriteData(const void* Data, size_t Size);
    void WriteData(const std::vector<uint8_t>& Data) { WriteData(Data.data(), Data.size()); }
    // Overwrites data bytes already written, from Offset within the data chunk on.
    void PatchData(uint64_t Offset, const std::vector<uint8_t>& Data);
    // Writes the closing chunks, the sizes and the frame count, and closes the file.
    void Finish(uint32_t Frames, const std::vector<uint8_t>& ClosingChunks);

private:
    OutputFile FFile;
    int64_t FFactOffset = -1;
    int64_t FDataSizeOffset = 0;
    uint64_t FDataSize = 0;
};

} // namespace plugin
