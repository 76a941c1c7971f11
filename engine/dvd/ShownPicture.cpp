/*
 * Makes the picture to show from a decoded one: a copy gets its luma scaled first and the
 * sub-picture drawn after, so the scaling never touches the sub-picture.
 */
#include "engine/dvd/ShownPicture.h"

#include <algorithm>

namespace dvd {

namespace {

constexpr int kLumaLimit = 255;

bool Neutral(const PictureLook& Look) {
    return Look.LuminanceGain == kNeutralLuminanceGain && Look.LuminanceOffset == kNeutralLuminanceOffset;
}

} // namespace

void ApplyLuminance(std::vector<std::uint8_t>& Yuv, int Width, int Height, int Gain, int Offset) {
    if (Gain == kNeutralLuminanceGain && Offset == kNeutralLuminanceOffset) return;
    std::size_t luma =
        std::min(Yuv.size(), std::size_t(std::max(Width, 0)) * std::size_t(std::max(Height, 0)));
    // Gain 160 and offset 10 turn 100 into 135, and 240 into 310, which is clamped to 255.
    for (std::size_t i = 0; i < luma; ++i)
        Yuv[i] = static_cast<std::uint8_t>(
            std::clamp(int(Yuv[i]) * Gain / kNeutralLuminanceGain + Offset, 0, kLumaLimit));
}

const std::uint8_t* ShownPicture(const DecodedPicture& Picture, const PictureLook& Look,
                                 std::vector<std::uint8_t>& Out) {
    // Nothing is copied here: the pointer lives only as long as Picture's data, and Out keeps its
    // old content.
    if (Neutral(Look) && !Look.Shown) return Picture.Data.data();
    Out = Picture.Data;
    ApplyLuminance(Out, Picture.Width, Picture.Height, Look.LuminanceGain, Look.LuminanceOffset);
    if (Look.Shown) DrawSubPicture(Out, Picture.Width, Picture.Height, *Look.Shown, Look.SubtitleOffset);
    return Out.data();
}

} // namespace dvd
