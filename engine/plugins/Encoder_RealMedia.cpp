// The RealAudio plug-in: the AC-3 based RealAudio coding in a RealMedia file, in the formats
// Audiences.Lst lists. The container keeps the title and the author (the artist).
#include "engine/plugins/VendorFormats.h"

namespace plugin {

// Line i of Audiences.Lst names format i.
const FormatList kRealFormats = {
    "ac3",
    "rm",
    {
        {32, 32000, 1},
        {64, 44100, 1},
        {64, 44100, 2},
        {96, 44100, 2},
        {128, 44100, 2},
        {192, 48000, 2},
        {256, 48000, 2},
        {384, 48000, 2},
    },
    192,
    {48000, 44100, 32000},
    {"title", "author", nullptr, nullptr, nullptr},
    false,
};

namespace {

class RealAudioEncoder : public FormatListEncoder {
public:
    RealAudioEncoder() : FormatListEncoder(kRealFormats) {}
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::RealAudioEncoder, "Encoder_RealMedia")
