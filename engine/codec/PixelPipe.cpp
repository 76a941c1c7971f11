#include "engine/codec/PixelPipe.h"

#include "engine/codec/CodecLibrary.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstring>

namespace codec {

namespace {

// Scaling quality of every conversion: bicubic is FFmpeg's own default for its command-line tool.
constexpr int kScaleFlags = SWS_BICUBIC;
constexpr std::size_t kScratchPadding = 64;

int ChromaShift(int Value, int Shift) {
    return -((-Value) >> Shift);
} // rounds up

// Moves the planes of Picture by X, Y pixels (X and Y multiples of the chroma subsampling).
Planes Offset(Planes Picture, AVPixelFormat Format, int X, int Y) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(Format);
    int planes = av_pix_fmt_count_planes(Format);
    for (int i = 0; i < planes; ++i) {
        bool chroma = (i == 1 || i == 2) && !(desc->flags & AV_PIX_FMT_FLAG_RGB);
        int x = chroma ? (X >> desc->log2_chroma_w) : X;
        int y = chroma ? (Y >> desc->log2_chroma_h) : Y;
        int step = desc->comp[0].step; // bytes from one pixel to the next in a plane
        Picture.Data[i] += std::ptrdiff_t(y) * Picture.Stride[i] + std::ptrdiff_t(x) * step;
    }
    return Picture;
}

} // namespace

AVPixelFormat SourcePixelFormat(int PixelFormat) {
    switch (PixelFormat) {
    case kPixelFormatBGRX:
        return AV_PIX_FMT_BGR0;
    case kPixelFormatYUV420:
        return AV_PIX_FMT_YUV420P;
    default:
        return AV_PIX_FMT_NONE;
    }
}

AVPixelFormat TargetPixelFormat(int PixelFormat) {
    // Written as BGRA so that the fourth byte is an opaque 255, not whatever the scaler leaves.
    return PixelFormat == kPixelFormatBGRX ? AV_PIX_FMT_BGRA : SourcePixelFormat(PixelFormat);
}

Planes FramePlanes(const std::uint8_t* Data, int PixelFormat, int Width, int Height) {
    Planes planes;
    auto* data = const_cast<std::uint8_t*>(Data);
    if (PixelFormat == kPixelFormatBGRX) {
        // Bottom-up: the top row of the picture is the last one stored.
        int stride = Width * 4;
        planes.Data[0] = data + std::ptrdiff_t(Height - 1) * stride;
        planes.Stride[0] = -stride;
    } else if (PixelFormat == kPixelFormatYUV420) {
        int cw = ChromaShift(Width, 1), ch = ChromaShift(Height, 1);
        planes.Data[0] = data;
        planes.Stride[0] = Width;
        planes.Data[1] = data + std::ptrdiff_t(Width) * Height;
        planes.Stride[1] = cw;
        planes.Data[2] = planes.Data[1] + std::ptrdiff_t(cw) * ch;
        planes.Stride[2] = cw;
    }
    return planes;
}

Planes FramePlanes(const AVFrame& Frame) {
    Planes planes;
    for (int i = 0; i < 4; ++i) {
        planes.Data[i] = Frame.data[i];
        planes.Stride[i] = Frame.linesize[i];
    }
    return planes;
}

bool PixelPipe::Configure(int SourceWidth, int SourceHeight, AVPixelFormat SourceFormat, Crop Cut,
                          int TargetWidth, int TargetHeight, AVPixelFormat TargetFormat, bool KeepAspect) {
    FContext.reset();
    if (SourceFormat == AV_PIX_FMT_NONE || TargetFormat == AV_PIX_FMT_NONE) return false;
    if (Cut.Left < 0 || Cut.Right < 0 || Cut.Top < 0 || Cut.Bottom < 0) return false;
    if (TargetWidth < 1 || TargetHeight < 1) return false;
    // A subsampled source can only be cut where its chroma samples start.
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(SourceFormat);
    Cut.Left &= ~((1 << desc->log2_chroma_w) - 1);
    Cut.Top &= ~((1 << desc->log2_chroma_h) - 1);
    std::int64_t width = std::int64_t(SourceWidth) - Cut.Left - Cut.Right;
    std::int64_t height = std::int64_t(SourceHeight) - Cut.Top - Cut.Bottom;
    if (width < 1 || height < 1) return false;

    FSourceFormat = SourceFormat;
    FTargetFormat = TargetFormat;
    FCut = Cut;
    FSourceWidth = int(width);
    FSourceHeight = int(height);
    FTargetWidth = TargetWidth;
    FTargetHeight = TargetHeight;
    FPictureLeft = FPictureTop = 0;
    FPictureWidth = TargetWidth;
    FPictureHeight = TargetHeight;
    if (KeepAspect) {
        // The largest even-sized part of the target with the picture's proportions, centred.
        if (width * TargetHeight > height * TargetWidth)
            FPictureHeight = std::max<int>(2, int(height * TargetWidth / width) & ~1);
        else
            FPictureWidth = std::max<int>(2, int(width * TargetHeight / height) & ~1);
        FPictureWidth = std::min(FPictureWidth, TargetWidth);
        FPictureHeight = std::min(FPictureHeight, TargetHeight);
        FPictureLeft = ((TargetWidth - FPictureWidth) / 2) & ~1;
        FPictureTop = ((TargetHeight - FPictureHeight) / 2) & ~1;
    }
    ffmpeg::KeepQuiet();
    FContext.reset(sws_getContext(FSourceWidth, FSourceHeight, SourceFormat, FPictureWidth, FPictureHeight,
                                  TargetFormat, kScaleFlags, nullptr, nullptr, nullptr));
    return FContext != nullptr;
}

void PixelPipe::Run(const Planes& Source, const Planes& Target) {
    if (!FContext) return;
    Planes from = Offset(Source, FSourceFormat, FCut.Left, FCut.Top);
    Planes to = Target;
    if (FPictureWidth != FTargetWidth || FPictureHeight != FTargetHeight) {
        std::uint8_t* data[4];
        std::ptrdiff_t strides[4];
        for (int i = 0; i < 4; ++i) {
            data[i] = Target.Data[i];
            strides[i] = Target.Stride[i];
        }
        av_image_fill_black(data, strides, FTargetFormat, AVCOL_RANGE_MPEG, FTargetWidth, FTargetHeight);
        to = Offset(Target, FTargetFormat, FPictureLeft, FPictureTop);
    }
    if (to.Stride[0] >= 0) {
        sws_scale(FContext.get(), from.Data, from.Stride, 0, FSourceHeight, to.Data, to.Stride);
        return;
    }
    // A packed bottom-up target (format 3): one plane, rows of -Stride bytes.
    int row = -to.Stride[0];
    // The scaler's vector code may write a little past the last row.
    std::size_t bytes = std::size_t(row) * FPictureHeight + kScratchPadding;
    if (FFlipped.size() < bytes) FFlipped.resize(bytes);
    std::uint8_t* scratch[4] = {FFlipped.data()};
    int strides[4] = {row};
    sws_scale(FContext.get(), from.Data, from.Stride, 0, FSourceHeight, scratch, strides);
    for (int y = 0; y < FPictureHeight; ++y)
        std::memcpy(to.Data[0] + std::ptrdiff_t(y) * to.Stride[0], FFlipped.data() + std::size_t(y) * row,
                    std::size_t(FPictureWidth) * 4);
}

} // namespace codec
