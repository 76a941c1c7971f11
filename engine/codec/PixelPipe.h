#pragma once
// The one road of pixels through libswscale: a frame of one of the library's formats is cropped,
// scaled into the whole target or, keeping its proportions, into a black-bordered part of it, and
// converted to the target's pixel format.

#include "engine/FFmpegPtr.h"

#include <cstdint>
#include <vector>

namespace codec {

// The planes of a picture, top row first. A bottom-up picture starts at its last stored row with a
// negative stride.
struct Planes {
    std::uint8_t* Data[4] = {};
    int Stride[4] = {};
};

struct Crop {
    int Left = 0;
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
};

// FFmpeg's pixel format for reading frames of a library format (AV_PIX_FMT_NONE when unknown).
AVPixelFormat SourcePixelFormat(int PixelFormat);
// FFmpeg's pixel format for writing frames of a library format; format 3 gets X = 255.
AVPixelFormat TargetPixelFormat(int PixelFormat);
// The planes of a frame of a library format stored at Data.
Planes FramePlanes(const std::uint8_t* Data, int PixelFormat, int Width, int Height);
// The planes of an FFmpeg frame.
Planes FramePlanes(const AVFrame& Frame);

class PixelPipe {
public:
    // False when the sizes, the crop or the formats cannot be worked with.
    bool Configure(int SourceWidth, int SourceHeight, AVPixelFormat SourceFormat, Crop Cut, int TargetWidth,
                   int TargetHeight, AVPixelFormat TargetFormat, bool KeepAspect);
    // Source is a picture of the configured source size and format.
    void Run(const Planes& Source, const Planes& Target);

private:
    ffmpeg::ScalerPtr FContext;
    // libswscale writes rows top-down only: a bottom-up target is made here first, then its rows
    // are laid into the target in reverse.
    std::vector<std::uint8_t> FFlipped;
    AVPixelFormat FSourceFormat = AV_PIX_FMT_NONE;
    AVPixelFormat FTargetFormat = AV_PIX_FMT_NONE;
    Crop FCut;
    int FSourceWidth = 0;  // after the crop
    int FSourceHeight = 0; // after the crop
    int FTargetWidth = 0;
    int FTargetHeight = 0;
    // Where the picture lies in the target: the whole of it, or a part with a border.
    int FPictureLeft = 0;
    int FPictureTop = 0;
    int FPictureWidth = 0;
    int FPictureHeight = 0;
};

} // namespace codec
