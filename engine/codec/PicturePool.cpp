#include "engine/codec/PicturePool.h"

#include "engine/FFmpegPtr.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/macros.h>
}

#include <climits>

namespace codec {

namespace {

// As av_frame_get_buffer pads a picture: its height to a multiple of this, and bytes after each
// plane (at least this many), for the codecs' vector code that reads a little past a plane's end.
constexpr int kHeightAlign = 32;
constexpr int kPlanePadding = 32;

} // namespace

bool PicturePool::Configure(int Width, int Height, AVPixelFormat Format, int Align) {
    Reset();
    ffmpeg::KeepQuiet();
    if (Width <= 0 || Height <= 0 || Align <= 0 ||
        av_image_check_size(unsigned(Width), unsigned(Height), 0, nullptr) < 0)
        return false;
    // The narrowest width, padded to a power of two up to Align, whose first row is aligned; then
    // every row padded to Align.
    int linesize[4] = {};
    for (int step = 1; step <= Align; step += step) {
        if (av_image_fill_linesizes(linesize, Format, FFALIGN(Width, step)) < 0) return false;
        if ((linesize[0] & (Align - 1)) == 0) break;
    }
    std::ptrdiff_t lines[4];
    for (int i = 0; i < 4; ++i) {
        if (linesize[i]) linesize[i] = FFALIGN(linesize[i], Align);
        lines[i] = linesize[i];
    }
    std::size_t sizes[4];
    if (av_image_fill_plane_sizes(sizes, Format, FFALIGN(Height, kHeightAlign), lines) < 0) return false;
    const std::size_t padding = std::size_t(FFMAX(kPlanePadding, Align));
    // Each plane starts after the room of the one before; the last has the room of all four after it.
    std::size_t total = 0;
    for (int i = 0; i < 4; ++i) {
        FLinesize[i] = linesize[i];
        FOffset[i] = sizes[i] ? std::ptrdiff_t(total + i * padding) : -1;
        total += sizes[i];
        if (total > std::size_t(INT_MAX) - 4 * padding) return false;
    }
    total += 4 * padding;
    FPool.reset(av_buffer_pool_init(total, nullptr));
    if (!FPool) return false;
    FWidth = Width;
    FHeight = Height;
    FFormat = Format;
    return true;
}

bool PicturePool::Fill(AVFrame& Frame) {
    if (!FPool) return false;
    av_frame_unref(&Frame);
    AVBufferRef* buffer = av_buffer_pool_get(FPool.get());
    if (!buffer) return false;
    Frame.buf[0] = buffer;
    Frame.width = FWidth;
    Frame.height = FHeight;
    Frame.format = FFormat;
    for (int i = 0; i < 4; ++i) {
        Frame.linesize[i] = FLinesize[i];
        Frame.data[i] = FOffset[i] >= 0 ? buffer->data + FOffset[i] : nullptr;
    }
    Frame.extended_data = Frame.data;
    return true;
}

void PicturePool::Reset() {
    FPool.reset();
    FWidth = FHeight = 0;
    FFormat = AV_PIX_FMT_NONE;
}

} // namespace codec
