#pragma once
// What an encoded file's own headers say of the settings it was written with, where decoding the
// sound cannot tell them: the MP3 encoder's information frame and its frames' bitrates, the Vorbis
// identification header's bitrates, the APE header's compression level, the Musepack encoder
// information's quality, the AAC frames' own bitrate.
#include <cstdint>
#include <set>
#include <string>

namespace testing_support {

struct Mp3Headers {
    std::string Error;       // empty when the file starts with an information frame
    int Quality = -1;        // the information frame's quality indicator (100 best)
    int LameMethod = -1;     // the encoder's tag: 1 constant, 2 average, 3 and 4 variable bitrate
    int LameBitrate = -1;    // its bitrate byte: the constant or average bitrate, a variable one's lowest
    std::set<int> FrameKbps; // the bitrates of the audio frames after the information frame
};
// The MP3 file at Path, after its ID3v2 tag.
Mp3Headers ReadMp3Headers(const std::string& Path);

struct VorbisBitrates {
    bool Found = false;
    int64_t Upper = 0, Nominal = 0, Lower = 0; // bit/s, -1 where unset
};
// The identification header of the Ogg Vorbis file at Path.
VorbisBitrates ReadVorbisBitrates(const std::string& Path);

// The bits a second the AAC frames of the ADTS stream at Path carry, without their headers and the
// ID3v2 tag before them; 0 where no frame starts there.
double AdtsPayloadBitRate(const std::string& Path);

// The compression level of the APE file at Path (1000 to 4000), -1 where it has no header.
int ApeCompressionLevel(const std::string& Path);

// The quality times 100 of the Musepack (SV8) file at Path, from its encoder information; -1 without.
int MusepackQuality(const std::string& Path);

} // namespace testing_support
