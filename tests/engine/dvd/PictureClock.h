#pragma once
// The time a picture of a title made to show its own time carries (the generator's clock_encode):
// its number in the title, in a band of 16 cells of 22 pixels across its first 32 rows, least
// significant bit first, a white cell for a set bit (the number modulo 65536 in longer titles).

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace testdvd {

constexpr int kPicturesPerSecond = 25;
constexpr int kBandBits = 16;
constexpr int kBandCellWidth = 22;
constexpr int kBandRow = 16; // each cell is read in its middle
constexpr int kBandWhite = 128;

// The number the planar YUV 4:2:0 picture Yuv, Width pixels wide, carries.
inline int PictureNumber(const std::uint8_t* Yuv, int Width) {
    int number = 0;
    for (int bit = 0; bit < kBandBits; ++bit)
        if (Yuv[std::size_t(kBandRow) * Width + bit * kBandCellWidth + kBandCellWidth / 2] > kBandWhite)
            number |= 1 << bit;
    return number;
}

// The number of the picture shown at Seconds of the title: the last one that starts by then.
inline int PictureAt(double Seconds) {
    return int(std::floor(Seconds * kPicturesPerSecond + 1e-6));
}

} // namespace testdvd
