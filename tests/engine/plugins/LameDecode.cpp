/*
 * Loads the whole file into memory, skips a leading tag and feeds the rest to the decoder in small
 * pieces, collecting the left channel as floats. Rate and channel count come from the parsed frame
 * headers, and the duration from the samples gathered. A failure is reported through the probe's
 * Error, not thrown.
 */
#include "tests/engine/plugins/LameDecode.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

namespace {

constexpr std::size_t kId3HeaderBytes = 10;
constexpr std::size_t kFeedBytes = 512;
// More than one frame decodes to (1,152 samples a channel).
constexpr std::size_t kFrameSamples = 4608;

// The length of the ID3v2 tag at the start of Bytes, header included; 0 where there is none.
std::size_t Id3v2Length(const std::vector<unsigned char>& Bytes) {
    if (Bytes.size() < kId3HeaderBytes || Bytes[0] != 'I' || Bytes[1] != 'D' || Bytes[2] != '3') return 0;
    std::size_t Length = 0;
    // The last four header bytes carry seven bits each, highest first: 00 00 02 01 gives 2 * 128 +
    // 1 = 257, so 267 with the header.
    for (std::size_t I = 6; I < kId3HeaderBytes; ++I)
        Length = Length << 7 | (Bytes[I] & 0x7f);
    return kId3HeaderBytes + Length;
}

} // namespace

AudioProbe DecodeMp3WithLame(const std::string& Path) {
    AudioProbe Probe;
    std::ifstream In(Path, std::ios::binary);
    const std::vector<unsigned char> Bytes{std::istreambuf_iterator<char>(In),
                                           std::istreambuf_iterator<char>()};
    Probe.FileSize = int64_t(Bytes.size());
    if (Bytes.empty()) {
        Probe.Error = "cannot read " + Path;
        return Probe;
    }
    // The deleter also releases the decoder on the early return below.
    const std::unique_ptr<hip_global_flags, int (*)(hip_t)> Decoder(hip_decode_init(), hip_decode_exit);
    std::array<short, kFrameSamples> Left{}, Right{};
    mp3data_struct Data{};
    // A tag length at or past the end of the file skips the loop, so nothing is decoded.
    for (std::size_t At = Id3v2Length(Bytes); At < Bytes.size(); At += kFeedBytes) {
        const std::size_t Length = std::min(kFeedBytes, Bytes.size() - At);
        // Fed once, then asked again with nothing more until the frames it holds are out.
        unsigned char* Feed = const_cast<unsigned char*>(&Bytes[At]);
        for (int Got = hip_decode1_headers(Decoder.get(), Feed, Length, Left.data(), Right.data(), &Data);
             Got != 0; Got = hip_decode1_headers(Decoder.get(), Feed, 0, Left.data(), Right.data(), &Data)) {
            if (Got < 0) {
                Probe.Error = "the decoder stopped at byte " + std::to_string(At);
                return Probe;
            }
            // Got counts samples per channel; dividing by 32768 maps -32768 to -1.0 and 16384 to
            // 0.5.
            for (int I = 0; I < Got; ++I)
                Probe.Left.push_back(Left[std::size_t(I)] / 32768.0f);
        }
        if (Data.header_parsed) {
            Probe.SampleRate = Data.samplerate;
            Probe.Channels = Data.stereo;
        }
    }
    // Left has one sample per moment whatever the channel count: 88,200 at 44,100 Hz make 2
    // seconds.
    if (Probe.SampleRate > 0)
        Probe.Seconds = double(Probe.Left.size()) / Probe.SampleRate;
    else
        Probe.Error = "no MP3 frame in " + Path;
    return Probe;
}

} // namespace testing_support
