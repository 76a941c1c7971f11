#pragma once
// Finding FFmpeg's encoder for a codec name of the library's vocabulary.

#include <string>

struct AVCodec;

namespace codec {

// The name as FFmpeg names a codec ("h264", "mp3": its preferred encoder), as it names an encoder
// ("msmpeg4", "flv"), or the name of an external library's encoder ("xvid": "libxvid").
// Null when this system has no such encoder.
const AVCodec* FindEncoder(const std::string& Name, bool Video);

} // namespace codec
