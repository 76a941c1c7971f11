#pragma once
// The frame coder of the APE lossless format (file version 3.99, 16-bit, mono or stereo): the
// mid/side split, the adaptive predictor, the sign-adaptive FIR stages of the compression level and
// the range-coded residuals. Every stage is the exact inverse of the format's decoding steps, so a
// frame decodes to the samples it was made from.
#include <cstdint>
#include <vector>

namespace plugin {

inline constexpr int kApeFileVersion = 3990;
inline constexpr int kApeLevelFast = 1000;
inline constexpr int kApeLevelNormal = 2000;
inline constexpr int kApeLevelHigh = 3000;
inline constexpr int kApeLevelExtraHigh = 4000;

bool ApeLevelValid(int Level);

// The blocks (sample frames) of one coded frame at Level.
int ApeBlocksPerFrame(int Level);

// One coded frame of Blocks interleaved 16-bit frames of Channels (1 or 2) channels, as the file
// stores it: the frame's CRC, the range coder's bytes, padded to whole 32-bit words in the format's
// word order.
std::vector<uint8_t> EncodeApeFrame(const int16_t* Interleaved, int Blocks, int Channels, int Level);

} // namespace plugin
