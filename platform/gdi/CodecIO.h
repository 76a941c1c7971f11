// Little helpers the picture codecs share: little-endian fields in byte buffers and whole reads.
#pragma once

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace gdi::codec {

inline std::uint16_t Get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Reads exactly n bytes or raises EInvalidGraphic with `what`.
inline void ReadExact(TStream& s, void* buffer, std::int64_t n, const char* what) {
    if (n > 0 && s.Read(buffer, n) != n) throw EInvalidGraphic(what);
}

inline void WriteAll(TStream& s, const std::vector<std::uint8_t>& bytes) {
    s.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

// Picture sizes beyond this are refused as corrupt rather than allocated: 4096 x 4096, far above any
// picture the program ships or a skin holds, and 64 MB at 32 bits.
constexpr std::int64_t kMaxPixels = std::int64_t(1) << 24;

// Bytes the stream holds from its position on; what a declared size is held against before anything
// is allocated for it.
inline std::int64_t Remaining(TStream& s) {
    return std::max<std::int64_t>(s.Size() - s.Position(), 0);
}

// Runs a reader so that memory it cannot have reads as an invalid picture, as every other failure
// of a picture does, rather than as an allocation error.
template <class Read> auto GuardMemory(const char* what, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        throw EInvalidGraphic(what);
    } catch (const std::length_error&) {
        throw EInvalidGraphic(what);
    }
}

} // namespace gdi::codec
