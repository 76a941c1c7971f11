#pragma once
// DVD sub-pictures: the units of one sub-picture stream put together from their stream packets,
// decoded by the codec library into palette pictures with their display times, and drawn over a
// planar YUV 4:2:0 picture.

#include "engine/dvd/PsDemuxer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace dvd {

struct SubPicture {
    std::int64_t Start = kNoPts; // 90 kHz
    std::int64_t End = kNoPts;   // kNoPts: until the next sub-picture of the stream
    // Where it stands in the sub-picture raster (720 pixels wide, 576 or 480 lines for DVD video);
    // no pixels: it clears what was shown.
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // Width * Height indices into Colours
    struct Colour {
        std::uint8_t Y, U, V, Alpha;
    };
    std::vector<Colour> Colours;
};

class SubPictureDecoder {
public:
    SubPictureDecoder();
    ~SubPictureDecoder();
    SubPictureDecoder(const SubPictureDecoder&) = delete;
    SubPictureDecoder& operator=(const SubPictureDecoder&) = delete;

    // Palette: the disc's 16 colours, or null to let the decoder guess grey levels. False when the
    // codec library has no sub-picture decoder.
    bool Open(const SubPicturePalette* Palette);
    // Takes one stream packet of the stream (Pts: that of the unit starting in it) and appends the
    // sub-pictures completed by it to Out. A unit that cannot be decoded is left out.
    void Decode(const std::uint8_t* Data, int Size, std::int64_t Pts, std::vector<SubPicture>& Out);

private:
    struct State;
    std::unique_ptr<State> FState;
};

// Draws Picture over the Width x Height planar YUV 4:2:0 picture Yuv, moved down by Offset lines of
// the sub-picture raster (up when negative). The raster is scaled to the picture's size; what falls
// outside the picture is cut off.
void DrawSubPicture(std::vector<std::uint8_t>& Yuv, int Width, int Height, const SubPicture& Picture,
                    int Offset);

// The sub-picture of Shown (in stream order) on screen at Pts, or null.
const SubPicture* SubPictureAt(const std::vector<SubPicture>& Shown, std::int64_t Pts);

// Forgets the sub-pictures of Shown that nothing from Pts on can show: those followed by one that
// has started by then, and those that have ended.
void DropPastSubPictures(std::vector<SubPicture>& Shown, std::int64_t Pts);

} // namespace dvd
