#pragma once
// Reads an MP3 file back with the encoder library's own decoder, which also reads the free format
// streams that FFmpeg's decoder does not.
#include "tests/engine/plugins/AudioProbe.h"

#include <string>

namespace testing_support {

// The rate, the channels, the decoded length and the first channel of the MP3 file at Path (after its
// ID3v2 tag); Error says why where it could not be read. The length holds the encoder's delay and
// padding, which this decoder does not take off.
AudioProbe DecodeMp3WithLame(const std::string& Path);

} // namespace testing_support
