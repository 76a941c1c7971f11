#pragma once
// Byte-level output for the plug-ins that write their containers themselves: a file that reports
// every failed write, and a buffer that builds little- and big-endian records.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace plugin {

class ByteBuffer {
public:
    ByteBuffer& U8(uint8_t V);
    ByteBuffer& U16LE(uint16_t V);
    ByteBuffer& U32LE(uint32_t V);
    ByteBuffer& U32BE(uint32_t V);
    ByteBuffer& Text(const std::string& V); // the bytes, no terminator
    ByteBuffer& Bytes(const std::vector<uint8_t>& V);
    ByteBuffer& Bytes(const uint8_t* Data, size_t Size);
    const std::vector<uint8_t>& Data() const { return FBytes; }
    size_t Size() const { return FBytes.size(); }
    void PatchU32LE(size_t Offset, uint32_t V);

private:
    std::vector<uint8_t> FBytes;
};

// A file created (or truncated) for writing. Every failure raises EncoderError.
class OutputFile {
public:
    explicit OutputFile(const std::string& Path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void Write(const void* Data, size_t Size);
    void Write(const std::vector<uint8_t>& Data) { Write(Data.data(), Data.size()); }
    int64_t Position();
    void Seek(int64_t Position);
    void SeekEnd();
    // Flushes and closes; raises when the data did not reach the file.
    void Close();

private:
    FILE* FFile = nullptr;
};

} // namespace plugin
