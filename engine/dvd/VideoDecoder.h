#pragma once
// Decodes the MPEG video of a title into pictures of the codec library's planar YUV 4:2:0 format,
// each with its own time. A stream packet's time stamp belongs to the first picture that starts in
// that packet, and pictures come out of the decoder in another order than they went in, so the
// stamp is tied to its picture by the picture's byte position in the stream and carried through the
// decoder with it; a picture that had no stamp follows the one shown before it by its duration.

#include "engine/dvd/PsDemuxer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dvd {

struct DecodedPicture {
    std::vector<std::uint8_t> Data; // planar YUV 4:2:0, contiguous
    int Width = 0;
    int Height = 0;
    std::int64_t Pts = kNoPts; // 90 kHz
    bool Key = false;          // decoded without reference to any other picture
};

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // False when the codec library has no MPEG video decoder.
    bool Open();
    // Decodes Size bytes of the video stream, a packet whose first picture that starts in it has the
    // time stamp Pts (or kNoPts), and appends the finished pictures to Out, in display order. False
    // when the library fails.
    bool Decode(const std::uint8_t* Data, int Size, std::int64_t Pts, std::vector<DecodedPicture>& Out);
    // The pictures the decoder still holds at the end of the stream.
    bool Flush(std::vector<DecodedPicture>& Out);

private:
    struct State;
    void NoteStamp(const std::uint8_t* Data, int Size, std::int64_t Pts);
    bool SendUnit(std::uint8_t* Unit, int Size, std::vector<DecodedPicture>& Out);
    bool Send(bool Final, std::vector<DecodedPicture>& Out);
    std::unique_ptr<State> FState;
};

} // namespace dvd
