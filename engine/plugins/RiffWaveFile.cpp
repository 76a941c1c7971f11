/*
 * Writes a WAVE file in one pass with zeros where sizes are not yet known, then goes back to fill
 * them in. The constructor writes the header and remembers the offsets of those fields, WriteData
 * appends and counts the data bytes, and Finish pads, adds the closing chunks and patches the
 * fields.
 */
#include "engine/plugins/RiffWaveFile.h"

#include "engine/plugins/PluginBase.h"

#include <limits>

namespace plugin {

namespace {

constexpr size_t kRiffSizeOffset = 4;

void PutU32At(OutputFile& File, int64_t Offset, uint32_t Value) {
    ByteBuffer bytes;
    bytes.U32LE(Value);
    File.Seek(Offset);
    File.Write(bytes.Data());
}

} // namespace

std::vector<uint8_t> WaveFormatBody(uint16_t FormatTag, int Channels, int SampleRate, uint32_t BytesPerSecond,
                                    uint16_t BlockAlign, uint16_t BitsPerSample,
                                    const std::vector<uint8_t>& Extra) {
    ByteBuffer body;
    body.U16LE(FormatTag).U16LE(uint16_t(Channels)).U32LE(uint32_t(SampleRate)).U32LE(BytesPerSecond);
    body.U16LE(BlockAlign).U16LE(BitsPerSample).Bytes(Extra);
    return body.Data();
}

RiffWaveFile::RiffWaveFile(const std::string& Path, const std::vector<uint8_t>& FormatBody, bool FactChunk)
    : FFile(Path) {
    ByteBuffer head;
    head.Text("RIFF").U32LE(0).Text("WAVE");
    head.Text("fmt ").U32LE(uint32_t(FormatBody.size())).Bytes(FormatBody);
    // A chunk of odd length is followed by a zero byte that its size field does not count.
    if (FormatBody.size() % 2) head.U8(0);
    if (FactChunk) {
        head.Text("fact").U32LE(4);
        FFactOffset = int64_t(head.Size());
        head.U32LE(0);
    }
    head.Text("data");
    // With a 16-byte format body and no fact chunk this is 12 + 24 + 4 = 40, so the data begins at
    // 44.
    FDataSizeOffset = int64_t(head.Size());
    head.U32LE(0);
    FFile.Write(head.Data());
}

void RiffWaveFile::WriteData(const void* Data, size_t Size) {
    // RIFF sizes are 32-bit: a file that would outgrow them fails instead of wrapping.
    if (FDataSize + Size > std::numeric_limits<uint32_t>::max() - 1024)
        throw EncoderError("RIFF file too large");
    FFile.Write(Data, Size);
    FDataSize += Size;
}

void RiffWaveFile::PatchData(uint64_t Offset, const std::vector<uint8_t>& Data) {
    if (Offset + Data.size() > FDataSize) throw EncoderError("patch past the data");
    FFile.Seek(FDataSizeOffset + 4 + int64_t(Offset));
    FFile.Write(Data);
    // Back to the end, or the next WriteData would overwrite data after the patch.
    FFile.SeekEnd();
}

void RiffWaveFile::Finish(uint32_t Frames, const std::vector<uint8_t>& ClosingChunks) {
    if (FDataSize % 2) FFile.Write("\0", 1);
    FFile.Write(ClosingChunks);
    // Read before the patches move the position. The RIFF size leaves out its own first 8 bytes: a
    // 1044-byte file stores 1036.
    int64_t end = FFile.Position();
    PutU32At(FFile, kRiffSizeOffset, uint32_t(end - 8));
    PutU32At(FFile, FDataSizeOffset, uint32_t(FDataSize));
    if (FFactOffset >= 0) PutU32At(FFile, FFactOffset, Frames);
    FFile.Close();
}

} // namespace plugin
