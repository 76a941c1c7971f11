// The device-independent bitmap inside BMP and icon files: header parsing and pixel decoding.
#pragma once

#include "platform/gdi/CodecIO.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi::codec {

constexpr std::uint32_t BI_RGB_ = 0;
constexpr std::uint32_t BI_RLE8 = 1;
constexpr std::uint32_t BI_RLE4 = 2;
constexpr std::uint32_t BI_BITFIELDS_ = 3;
constexpr std::uint32_t BI_ALPHABITFIELDS = 6;

struct DibHeader {
    int HeaderSize = 0;
    int Width = 0;
    int Height = 0; // always positive; TopDown tells the row order
    bool TopDown = false;
    int BitCount = 0;
    std::uint32_t Compression = BI_RGB_;
    std::uint32_t SizeImage = 0;
    std::uint32_t ColorsUsed = 0;
    int PaletteEntrySize = 4;              // 3 for the 12-byte header
    std::uint32_t Masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool HasMasks = false;
};

// Parses an info header of any of the known sizes (n = bytes available). False when unusable.
bool ParseDibHeader(const std::uint8_t* p, std::size_t n, DibHeader& h);
int DibPaletteCount(const DibHeader& h);
// Bytes of pixel data (for RLE: the header's image size, possibly 0).
std::size_t DibDataSize(const DibHeader& h);
// Decodes the pixels into a top-down surface; null when the data is short.
std::unique_ptr<Surface> DecodeDib(const DibHeader& h, const std::vector<win::RGBQUAD>& palette,
                                   const std::uint8_t* data, std::size_t size);

} // namespace gdi::codec
