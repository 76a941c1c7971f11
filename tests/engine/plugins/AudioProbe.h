#pragma once
// Reads an encoded file back with FFmpeg's libraries: container, codec, format, tags and the decoded
// samples, and finds the strongest frequency in them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct AudioProbe {
    std::string Error; // empty when the file opened and decoded
    std::string Container;
    std::string Codec;
    int SampleRate = 0;
    int Channels = 0;
    int64_t StreamBitRate = 0; // what the container or codec header declares
    std::string Profile;       // the codec's profile as FFmpeg names it ("LC", "LTP"), where it has one
    int64_t FileSize = 0;
    double Seconds = 0;                      // decoded frames / rate
    std::map<std::string, std::string> Tags; // the file's and the stream's, keys in lower case
    std::vector<float> Left;                 // the first channel, decoded

    std::string Tag(const std::string& Key) const {
        auto it = Tags.find(Key);
        return it == Tags.end() ? "" : it->second;
    }
};

AudioProbe ProbeAudio(const std::string& Path);

// The MPEG version bit of the first ADTS frame of the file at Path, after its ID3v2 tag: 1 for MPEG-2,
// 0 for MPEG-4; -1 where no frame starts there.
int AdtsMpegId(const std::string& Path);

// The frequency with the most energy between Low and High Hz (in Step Hz steps, at most 5) in the
// middle of Samples.
double DominantFrequency(const std::vector<float>& Samples, int Rate, double Low, double High, double Step);

} // namespace testing_support
