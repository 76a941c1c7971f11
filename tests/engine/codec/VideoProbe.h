#pragma once
// Reads a written video file back with FFmpeg's libraries: container, video codec, size, frame rate,
// duration and tags, and the colour of one decoded picture.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct Rgb {
    int R = 0, G = 0, B = 0;
};

constexpr int kGridSize = 4;

// Mean colours of an RGB24 picture cut into kGridSize x kGridSize parts, by rows.
std::vector<Rgb> GridMeans(const std::vector<std::uint8_t>& Rgb24, int Width, int Height);

struct VideoProbe {
    std::string Error; // empty when the file opened and its video decoded
    std::string Container;
    std::string VideoCodec;
    std::string AudioCodec;
    int Width = 0;
    int Height = 0;
    double FrameRate = 0; // the stream's average rate
    int Frames = 0;       // pictures decoded
    double Seconds = 0;   // the longest stream, from its first packet's start to its last one's end
    std::map<std::string, std::string> Tags; // the file's, keys in lower case
    Rgb Centre;            // mean colour of an 8 x 8 block in the middle of the picture decoded at PictureAt
    Rgb Corner;            // mean colour of the 8 x 8 block at the top left of that picture
    std::vector<Rgb> Grid; // mean colours of that picture cut into kGridSize x kGridSize parts, by rows

    std::string Tag(const std::string& Key) const {
        auto it = Tags.find(Key);
        return it == Tags.end() ? "" : it->second;
    }
};

// PictureAt: the number of the decoded picture whose colours are taken (from 0).
VideoProbe ProbeVideo(const std::string& Path, int PictureAt = 0);

// One decoded picture's luma plane (Width x Height bytes, by rows) and its time from the file's start
// (where its earliest stream starts, as a player counts it).
struct LumaPicture {
    double Seconds = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Y;
};

// Every picture of the file's video stream in the order decoded; empty when it cannot be read.
std::vector<LumaPicture> DecodeLuma(const std::string& Path);

} // namespace testing_support
