#pragma once
// Buffers for the pictures an encoder is handed, all of one size and format, each taken again once
// every frame that refers to it has let it go. A file is tens of thousands of pictures of one size:
// a fresh buffer for each cost the allocator and the kernel (new pages, filled with zeros) more than
// scaling the picture into it. A buffer is laid out as av_frame_get_buffer lays one out (rows
// aligned, the height padded, room between the planes), as the codecs expect of their input.

extern "C" {
#include <libavutil/buffer.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

#include <cstddef>
#include <memory>

namespace codec {

class PicturePool {
public:
    // For pictures of Width x Height in Format, rows aligned to Align bytes; false for a size or
    // format the library cannot lay out, or no memory.
    bool Configure(int Width, int Height, AVPixelFormat Format, int Align);
    // Sets Frame's size and format and gives it a buffer of the pool; false with no memory (or no
    // Configure). The frame holds the buffer until it is unreferenced, on whichever thread.
    bool Fill(AVFrame& Frame);
    // Lets go of the pool: the buffers still held by frames go when those frames let them go.
    void Reset();

private:
    struct PoolDeleter {
        void operator()(AVBufferPool* Pool) const { av_buffer_pool_uninit(&Pool); }
    };
    std::unique_ptr<AVBufferPool, PoolDeleter> FPool;
    int FWidth = 0;
    int FHeight = 0;
    AVPixelFormat FFormat = AV_PIX_FMT_NONE;
    int FLinesize[4] = {};
    std::ptrdiff_t FOffset[4] = {}; // of each plane in the buffer; -1: no such plane
};

} // namespace codec
