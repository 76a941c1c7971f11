/*
 * Builds byte records in memory and sends them to disk through a C stream, raising an EncoderError
 * with the system's reason where a call on the stream fails. The integer writers come down to U8
 * and return the buffer itself, so a record is chained in field order. An OutputFile owns its
 * stream until Close or destruction; once closed, a write or a position query raises.
 */
#include "engine/plugins/OutputFile.h"

#include "engine/plugins/PluginBase.h"
#include "platform/core/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace plugin {

namespace {

// What failed and the system's reason, for the message that reaches the log.
EncoderError SystemError(const std::string& What) {
    return EncoderError(What + ": " + SystemErrorText(errno));
}

} // namespace

ByteBuffer& ByteBuffer::U8(uint8_t V) {
    FBytes.push_back(V);
    return *this;
}

ByteBuffer& ByteBuffer::U16LE(uint16_t V) {
    return U8(V & 0xFF).U8(V >> 8);
}

ByteBuffer& ByteBuffer::U32LE(uint32_t V) {
    // The low half goes first: 0x11223344 is stored as 44 33 22 11.
    return U16LE(V & 0xFFFF).U16LE(V >> 16);
}

ByteBuffer& ByteBuffer::U32BE(uint32_t V) {
    return U8(V >> 24).U8((V >> 16) & 0xFF).U8((V >> 8) & 0xFF).U8(V & 0xFF);
}

ByteBuffer& ByteBuffer::Text(const std::string& V) {
    return Bytes(reinterpret_cast<const uint8_t*>(V.data()), V.size());
}

ByteBuffer& ByteBuffer::Bytes(const std::vector<uint8_t>& V) {
    return Bytes(V.data(), V.size());
}

ByteBuffer& ByteBuffer::Bytes(const uint8_t* Data, size_t Size) {
    FBytes.insert(FBytes.end(), Data, Data + Size);
    return *this;
}

void ByteBuffer::PatchU32LE(size_t Offset, uint32_t V) {
    // Overwrites bytes already there; at() throws std::out_of_range past the end, so the buffer
    // never grows here.
    for (int i = 0; i < 4; ++i)
        FBytes.at(Offset + i) = uint8_t(V >> (8 * i));
}

OutputFile::OutputFile(const std::string& Path) {
    // Closed on exec: a process the program starts meanwhile holds nothing of it.
    FFile = std::fopen(Path.c_str(), "wbe");
    if (!FFile) throw SystemError("cannot create " + Path);
}

OutputFile::~OutputFile() {
    if (FFile) std::fclose(FFile);
}

void OutputFile::Write(const void* Data, size_t Size) {
    if (!FFile) throw EncoderError("file closed");
    // The size test keeps the pointer of an empty vector, which may be null, away from fwrite.
    if (Size && std::fwrite(Data, 1, Size, FFile) != Size) throw SystemError("write failed");
}

int64_t OutputFile::Position() {
    if (!FFile) throw EncoderError("file closed");
    long position = std::ftell(FFile);
    if (position < 0) throw SystemError("tell failed");
    return position;
}

void OutputFile::Seek(int64_t Position) {
    if (!FFile || std::fseek(FFile, long(Position), SEEK_SET) != 0) throw SystemError("seek failed");
}

void OutputFile::SeekEnd() {
    if (!FFile || std::fseek(FFile, 0, SEEK_END) != 0) throw SystemError("seek failed");
}

void OutputFile::Close() {
    if (!FFile) return;
    FILE* file = FFile;
    // Cleared before anything can throw, so the destructor does not close the stream a second
    // time.
    FFile = nullptr;
    if (std::fflush(file) != 0) {
        // Built before fclose, which may change errno.
        EncoderError error = SystemError("write failed");
        std::fclose(file);
        throw error;
    }
    if (std::fclose(file) != 0) throw SystemError("close failed");
}

} // namespace plugin
