#pragma once
// The picture as a task shows it, in the preview and in the files of a video run alike: the decoded
// picture with the task's luminance, and the sub-picture on screen drawn over it (the sub-picture
// keeps its own colours). The decoded picture itself stays as it was, so that a later change of the
// settings starts from it again.

#include "engine/dvd/SubPicture.h"
#include "engine/dvd/VideoDecoder.h"

#include <cstdint>
#include <vector>

namespace dvd {

// The luminance settings of a task: gain 128 and offset 0 keep the picture as it is.
constexpr int kNeutralLuminanceGain = 128;
constexpr int kNeutralLuminanceOffset = 0;

// Scales the luma plane of a planar YUV 4:2:0 picture by Gain / 128 and adds Offset, clamped to a
// byte; the chroma planes stay.
void ApplyLuminance(std::vector<std::uint8_t>& Yuv, int Width, int Height, int Gain, int Offset);

struct PictureLook {
    int LuminanceGain = kNeutralLuminanceGain;
    int LuminanceOffset = kNeutralLuminanceOffset;
    const SubPicture* Shown = nullptr; // the sub-picture on screen, or none
    int SubtitleOffset = 0;
};

// Picture's data as Look shows it: the picture's own when nothing changes it, else Out, made from it
// (valid until Out changes).
const std::uint8_t* ShownPicture(const DecodedPicture& Picture, const PictureLook& Look,
                                 std::vector<std::uint8_t>& Out);

} // namespace dvd
