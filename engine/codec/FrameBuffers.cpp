// Frame buffers and frame descriptions.
#include "engine/codec/CodecLibrary.h"

#include <cstring>
#include <new>

namespace {

// Bytes past a frame buffer's end: the scaler's vector code may write a little beyond the last row.
constexpr std::int64_t kFramePadding = 64;

} // namespace

std::int64_t FrameBytes(int PixelFormat, int Width, int Height) {
    if (Width < 1 || Height < 1) return 0;
    std::int64_t w = Width, h = Height;
    switch (PixelFormat) {
    case kPixelFormatBGRX:
        return w * h * 4;
    case kPixelFormatYUV420:
        return w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
    default:
        return 0;
    }
}

CodecFrame* CreateFrameBuffer(int Width, int Height, int PixelFormat) {
    std::int64_t size = FrameBytes(PixelFormat, Width, Height);
    if (size == 0) return nullptr;
    auto* data = new (std::nothrow) std::uint8_t[std::size_t(size + kFramePadding)]();
    if (!data) return nullptr;
    return new CodecFrame{data, Width, Height, PixelFormat, 1, {}, size};
}

void FreeFrameBuffer(CodecFrame* Frame) {
    if (!Frame) return;
    if (Frame->OwnsData) delete[] Frame->Data;
    delete Frame;
}

void DescribeFrame(CodecFrame* Frame, const std::uint8_t* Data, int PixelFormat, int Width, int Height) {
    if (!Frame) return;
    *Frame = CodecFrame{const_cast<std::uint8_t*>(Data),       Width, Height, PixelFormat, 0, {},
                        FrameBytes(PixelFormat, Width, Height)};
}

void CopyFrame(const CodecFrame* Source, CodecFrame* Destination, int PixelFormat, int Width, int Height) {
    if (!Source || !Destination || !Source->Data || !Destination->Data) return;
    std::int64_t size = FrameBytes(PixelFormat, Width, Height);
    // A description made by DescribeFrame knows its size too: neither side is read or written past it.
    if (size == 0 || size > Destination->Size || (Source->Size && size > Source->Size)) return;
    std::memcpy(Destination->Data, Source->Data, std::size_t(size));
}
