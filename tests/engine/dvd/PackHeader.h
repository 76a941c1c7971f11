#pragma once
// The MPEG-2 pack header the test streams begin their blocks with.

#include <cstdint>
#include <cstring>

namespace testdvd {

// The pack header of a block whose system clock is Scr.
inline void PutPackHeader(std::uint8_t* Block, std::int64_t Scr) {
    const std::uint8_t header[] = {0,
                                   0,
                                   1,
                                   0xba,
                                   std::uint8_t(0x44 | ((Scr >> 27) & 0x38) | ((Scr >> 28) & 0x03)),
                                   std::uint8_t(Scr >> 20),
                                   std::uint8_t(((Scr >> 12) & 0xf8) | 0x04 | ((Scr >> 13) & 0x03)),
                                   std::uint8_t(Scr >> 5),
                                   std::uint8_t(((Scr << 3) & 0xf8) | 0x04),
                                   0x01,
                                   0x01,
                                   0x89,
                                   0xc3,
                                   0xf8};
    std::memcpy(Block, header, sizeof header);
}

} // namespace testdvd
