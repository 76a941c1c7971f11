#pragma once
// Decodes the MPEG video of a title into pictures of the codec library's planar YUV 4:2:0 format,
// each with its own time. A stream packet's time stamp belongs to the first picture that starts in
// that packet, and pictures come out of the decoder in another order than they went in, so the
// stamp is tied to its picture by the picture's byte position in the stream and carried through the
// decoder with it; a picture that had no stamp follows the one shown before it by its duration.
// Decoding may start anywhere in the stream (after a seek): the pictures before the first one that
// stands on its own refer to pictures from before where it started and are passed over.

#include "engine/dvd/PsDemuxer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dvd {

// Pictures passed over while waiting for one that stands on its own, before any is taken.
constexpr int kMaxPicturesBeforeKey = 60;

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
    // Data of the stream was lost before what comes next: the whole pictures the decoder holds come out
    // (not the one the loss cut short), and decoding starts anew, as after a seek: the pictures up to
    // the first one that stands on its own refer to lost ones, and those without a stamp of their own
    // follow none that came out before, so they are passed over until one with a stamp comes.
    bool Resync(std::vector<DecodedPicture>& Out);
    // Pictures decoded since the decoder was opened, passed over or not.
    std::int64_t Decoded() const;
    // Takes back the buffer of a picture the caller is done with (leaving the picture empty), for a
    // later picture to be decoded into: a run decodes tens of thousands of pictures of one size, and
    // a fresh buffer for each cost the allocator and the kernel more than decoding into it. May be
    // called from another thread than the one decoding.
    void Recycle(DecodedPicture& Picture);

private:
    struct State;
    void NoteStamp(const std::uint8_t* Data, int Size, std::int64_t Pts);
    bool SendUnit(std::uint8_t* Unit, int Size, std::vector<DecodedPicture>& Out);
    bool Send(bool Final, std::vector<DecodedPicture>& Out);
    // A buffer of Bytes for the next picture: a recycled one where there is one.
    std::vector<std::uint8_t> TakeBuffer(std::size_t Bytes);
    std::unique_ptr<State> FState;
    // Buffers given back and not taken yet; kept across Open, as the pictures are usually of one size.
    std::mutex FSpareLock;
    std::vector<std::vector<std::uint8_t>> FSpare;
};

// The title times of decoded pictures, in display order: a picture's own stamp, or, for one without
// (no stamp came before it since decoding started), a frame period after the picture before it, the
// first one at the moment decoding started for. Every picture's time is set once, by Stamp.
class PictureTimes {
public:
    // Decoding starts again for the moment From (title seconds).
    void Restart(double From);
    // Gives Picture its title time, in its Pts, when it has none (pictures lasting FrameSeconds), and
    // answers it in seconds.
    double Stamp(DecodedPicture& Picture, double FrameSeconds);

private:
    double FFrom = 0;
    std::int64_t FLast = kNoPts;
};

// The frame rate taken for a title whose picture says none.
constexpr int kDefaultFrameRate = 25;
// The frame taken for a title whose picture was not seen: a PAL frame of 4:3.
constexpr int kUnseenPictureWidth = 720;
constexpr int kUnseenPictureHeight = 576;
constexpr double kUnseenPictureAspect = 4.0 / 3.0;

// A black picture of Width x Height.
DecodedPicture BlackPicture(int Width, int Height);

// Seconds a picture lasts at the rate Picture gives, or at the default rate where it gives none.
double FrameSecondsOf(const PictureInfo& Picture);

} // namespace dvd
