// The WMA plug-in: Windows Media Audio 2 in an ASF file, in the formats WMA9Format.Lst lists.
#include "engine/plugins/VendorFormats.h"

namespace plugin {

// Line i of WMA9Format.Lst names format i. Every format's codec frame lasts at most 47 ms, which is
// the most silence the closing frame can add.
const FormatList kWmaFormats = {
    "wmav2",
    "asf",
    {
        {192, 48000, 2},
        {160, 44100, 2},
        {128, 44100, 2},
        {96, 44100, 2},
        {64, 44100, 2},
        {48, 44100, 2},
        {32, 44100, 1},
        {24, 22050, 1},
    },
    128,
    {48000, 44100, 22050},
    {"title", "artist", "album", "date", "genre"},
    true, // the decoder's overlap holds back the last frame
};

namespace {

class WmaEncoder : public FormatListEncoder {
public:
    WmaEncoder() : FormatListEncoder(kWmaFormats) {}
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::WmaEncoder, "Encoder_WindowsMediaV9")
