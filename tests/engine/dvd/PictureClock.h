#pragma once
// The time a picture of a title made to show its own time carries (the generator's clock_encode):
// its number in the title, in a band of 16 cells of 22 pixels across its first 32 rows, least
// significant bit first, a white cell for a set bit (the number modulo 65536 in longer titles). A
// picture scaled from the title's (an output file's) holds the band scaled alike.

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace testdvd {

constexpr int kPicturesPerSecond = 25;
constexpr int kBandBits = 16;
constexpr int kBandCellWidth = 22;
constexpr int kBandRow = 16; // each cell is read in its middle
constexpr int kBandWhite = 128;

// The number the planar YUV 4:2:0 picture Yuv, Width pixels wide, carries; Scale: its size to the
// title picture's (across and down).
inline int PictureNumber(const std::uint8_t* Yuv, int Width, double ScaleX = 1, double ScaleY = 1) {
    int number = 0;
    const auto row = std::size_t(kBandRow * ScaleY);
    for (int bit = 0; bit < kBandBits; ++bit)
        if (Yuv[row * Width + std::size_t((bit * kBandCellWidth + kBandCellWidth / 2) * ScaleX)] > kBandWhite)
            number |= 1 << bit;
    return number;
}

// The number of the picture shown at Seconds of a title of Rate pictures a second: the last one that
// starts by then.
inline int PictureAt(double Seconds, double Rate = kPicturesPerSecond) {
    return int(std::floor(Seconds * Rate + 1e-6));
}

} // namespace testdvd
