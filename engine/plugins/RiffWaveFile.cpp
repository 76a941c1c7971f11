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
    : file_(Path) {
    ByteBuffer head;
    head.Text("RIFF").U32LE(0).Text("WAVE");
    head.Text("fmt ").U32LE(uint32_t(FormatBody.size())).Bytes(FormatBody);
    if (FormatBody.size() % 2) head.U8(0);
    if (FactChunk) {
        head.Text("fact").U32LE(4);
        factOffset_ = int64_t(head.Size());
        head.U32LE(0);
    }
    head.Text("data");
    dataSizeOffset_ = int64_t(head.Size());
    head.U32LE(0);
    file_.Write(head.Data());
}

void RiffWaveFile::WriteData(const void* Data, size_t Size) {
    // RIFF sizes are 32-bit: a file that would outgrow them fails instead of wrapping.
    if (dataSize_ + Size > std::numeric_limits<uint32_t>::max() - 1024)
        throw EncoderError("RIFF file too large");
    file_.Write(Data, Size);
    dataSize_ += Size;
}

void RiffWaveFile::PatchData(uint64_t Offset, const std::vector<uint8_t>& Data) {
    if (Offset + Data.size() > dataSize_) throw EncoderError("patch past the data");
    file_.Seek(dataSizeOffset_ + 4 + int64_t(Offset));
    file_.Write(Data);
    file_.SeekEnd();
}

void RiffWaveFile::Finish(uint32_t Frames, const std::vector<uint8_t>& ClosingChunks) {
    if (dataSize_ % 2) file_.Write("\0", 1);
    file_.Write(ClosingChunks);
    int64_t end = file_.Position();
    PutU32At(file_, kRiffSizeOffset, uint32_t(end - 8));
    PutU32At(file_, dataSizeOffset_, uint32_t(dataSize_));
    if (factOffset_ >= 0) PutU32At(file_, factOffset_, Frames);
    file_.Close();
}

} // namespace plugin
