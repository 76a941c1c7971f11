// The scaler-cropper and the colour converter: both run frames through a PixelPipe.
#include "engine/codec/CodecLibrary.h"
#include "engine/codec/PixelPipe.h"

using codec::FramePlanes;
using codec::PixelPipe;

namespace {

// The frame is one of the size and format the object was set up for.
bool Matches(const CodecFrame* Frame, int Width, int Height, int PixelFormat) {
    if (!Frame || !Frame->Data) return false;
    if (Frame->Width != Width || Frame->Height != Height || Frame->PixelFormat != PixelFormat) return false;
    // A Size of 0 means the length is unknown, and then only the description is checked. Otherwise
    // the buffer must hold the whole picture: 5 x 3 in YUV420 needs 15 + 2 * 3 * 2 = 27 bytes.
    return !Frame->Size || Frame->Size >= FrameBytes(PixelFormat, Width, Height);
}

} // namespace

FrameScaler::FrameScaler() = default;

FrameScaler::~FrameScaler() {
    FreeFrameBuffer(FOutput);
}

std::uint8_t FrameScaler::Configure(int OutputWidth, int OutputHeight, int SourceWidth, int SourceHeight,
                                    int SourcePixelFormat, std::uint8_t KeepAspect, int CropLeft,
                                    int CropRight, int CropTop, int CropBottom, int, int, int, int) {
    // A pointer got earlier from GetOutput to this buffer is dead from here on.
    FreeFrameBuffer(FOutput);
    FOutput = nullptr;
    FPipe.reset();
    FOutputWidth = OutputWidth;
    FOutputHeight = OutputHeight;
    FSourceWidth = SourceWidth;
    FSourceHeight = SourceHeight;
    FSourceFormat = SourcePixelFormat;
    // Passing through needs no pipe and no buffer, so the output size and the crop play no part.
    if (FPassThrough && SourcePixelFormat == kPixelFormatYUV420) return 1;
    auto pipe = std::make_unique<PixelPipe>();
    if (!pipe->Configure(SourceWidth, SourceHeight, codec::SourcePixelFormat(SourcePixelFormat),
                         {CropLeft, CropRight, CropTop, CropBottom}, OutputWidth, OutputHeight,
                         codec::TargetPixelFormat(kPixelFormatYUV420), KeepAspect != 0))
        return 0;
    FOutput = CreateFrameBuffer(OutputWidth, OutputHeight, kPixelFormatYUV420);
    if (!FOutput) return 0;
    // Stored last: a set FPipe implies a set FOutput, which Process relies on.
    FPipe = std::move(pipe);
    return 1;
}

CodecFrame* FrameScaler::GetOutput() {
    // Without a buffer of its own it hands out FPassed, whose address stays the same while each
    // passed frame overwrites its contents.
    return FOutput ? FOutput : &FPassed;
}

std::uint8_t FrameScaler::Process(const CodecFrame* Frame) {
    if (!Matches(Frame, FSourceWidth, FSourceHeight, FSourceFormat)) return 0;
    if (!FPipe) {
        if (!FPassThrough || FSourceFormat != kPixelFormatYUV420) return 0;
        // Only the description is copied. The pixels remain the caller's, hence OwnsData 0, and
        // must outlive the use of the output.
        FPassed = *Frame;
        FPassed.OwnsData = 0;
        return 1;
    }
    FPipe->Run(FramePlanes(Frame->Data, FSourceFormat, FSourceWidth, FSourceHeight),
               FramePlanes(FOutput->Data, kPixelFormatYUV420, FOutputWidth, FOutputHeight));
    return 1;
}

FrameScaler* CreateFrameScaler() {
    return new FrameScaler;
}

void ReleaseFrameScaler(FrameScaler* Scaler) {
    delete Scaler;
}

ColorConverter::ColorConverter() = default;
ColorConverter::~ColorConverter() = default;

std::uint8_t ColorConverter::Init(int Width, int Height, int SourcePixelFormat, int TargetPixelFormat) {
    // Dropped before anything can fail, so that after a failed Init Convert returns 0 instead of
    // running the old setup.
    FPipe.reset();
    FWidth = Width;
    FHeight = Height;
    FSourceFormat = SourcePixelFormat;
    FTargetFormat = TargetPixelFormat;
    auto pipe = std::make_unique<PixelPipe>();
    // No crop and equal sizes: only the pixel format changes.
    if (!pipe->Configure(Width, Height, codec::SourcePixelFormat(SourcePixelFormat), {}, Width, Height,
                         codec::TargetPixelFormat(TargetPixelFormat), false))
        return 0;
    FPipe = std::move(pipe);
    return 1;
}

std::uint8_t ColorConverter::Convert(const CodecFrame* Source, CodecFrame* Destination) {
    // The destination is checked as strictly as the source, because Run writes a full picture
    // without knowing the buffer's length.
    if (!FPipe || !Matches(Source, FWidth, FHeight, FSourceFormat) ||
        !Matches(Destination, FWidth, FHeight, FTargetFormat))
        return 0;
    // A BGRX side is addressed from its last stored row with a negative stride; as a target it
    // makes Run go through its scratch buffer.
    FPipe->Run(FramePlanes(Source->Data, FSourceFormat, FWidth, FHeight),
               FramePlanes(Destination->Data, FTargetFormat, FWidth, FHeight));
    return 1;
}

ColorConverter* CreateColorConverter() {
    return new ColorConverter;
}

void ReleaseColorConverter(ColorConverter* Converter) {
    // Frees the pipe too; null is allowed.
    delete Converter;
}
