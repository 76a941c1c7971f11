// The encoder's picture buffers: laid out as the codec library lays out its own, each held by one
// picture at a time, and taken again once the pictures that held it let it go.
#include "engine/FFmpegPtr.h"
#include "engine/codec/PicturePool.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using codec::PicturePool;

constexpr int kAlign = 32;

struct Layout {
    AVPixelFormat Format;
    int Width, Height;
};

class PicturePoolLayout : public ::testing::TestWithParam<Layout> {};

// The rows as av_frame_get_buffer gives them, each plane as far from the one before at least;
// and the whole picture fits in the buffer with the room after its last plane.
TEST_P(PicturePoolLayout, MatchesTheLibrarysOwnPictures) {
    const Layout l = GetParam();
    ffmpeg::FramePtr own(av_frame_alloc());
    own->width = l.Width;
    own->height = l.Height;
    own->format = l.Format;
    ASSERT_EQ(av_frame_get_buffer(own.get(), kAlign), 0);

    PicturePool pool;
    ASSERT_TRUE(pool.Configure(l.Width, l.Height, l.Format, kAlign));
    ffmpeg::FramePtr ours(av_frame_alloc());
    ASSERT_TRUE(pool.Fill(*ours));
    EXPECT_EQ(ours->width, l.Width);
    EXPECT_EQ(ours->height, l.Height);
    EXPECT_EQ(ours->format, l.Format);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ours->linesize[i], own->linesize[i]);
        EXPECT_EQ(ours->data[i] == nullptr, own->data[i] == nullptr);
        if (!ours->data[i]) continue;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(ours->data[i]) % kAlign, 0u);
        if (i > 0 && ours->data[i - 1])
            EXPECT_GE(ours->data[i] - ours->data[i - 1], own->data[i] - own->data[i - 1]);
    }
    EXPECT_GE(ours->buf[0]->size, own->buf[0]->size);
    // Every byte a codec may touch is the buffer's own (the sanitizer build sees a stray one).
    const std::uint8_t* end = ours->buf[0]->data + ours->buf[0]->size;
    for (int i = 0; i < 4 && ours->data[i]; ++i) {
        const int rows = i == 0 || l.Format == AV_PIX_FMT_PAL8
                             ? l.Height
                             : AV_CEIL_RSHIFT(l.Height, av_pix_fmt_desc_get(l.Format)->log2_chroma_h);
        if (l.Format == AV_PIX_FMT_PAL8 && i == 1) continue; // the palette
        EXPECT_LE(ours->data[i] + std::ptrdiff_t(ours->linesize[i]) * rows, end);
    }
    EXPECT_EQ(av_frame_make_writable(ours.get()), 0); // ours alone: written in place
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PicturePoolLayout,
    ::testing::Values(Layout{AV_PIX_FMT_YUV420P, 720, 576}, Layout{AV_PIX_FMT_YUV420P, 33, 17},
                      Layout{AV_PIX_FMT_YUVJ420P, 176, 144}, Layout{AV_PIX_FMT_YUV422P, 350, 241},
                      Layout{AV_PIX_FMT_BGR24, 101, 7}, Layout{AV_PIX_FMT_RGB24, 640, 360},
                      Layout{AV_PIX_FMT_PAL8, 15, 9}, Layout{AV_PIX_FMT_NV12, 322, 200}),
    [](const ::testing::TestParamInfo<Layout>& Info) {
        return std::string(av_get_pix_fmt_name(Info.param.Format)) + "_" + std::to_string(Info.param.Width) +
               "x" + std::to_string(Info.param.Height);
    });

// A buffer belongs to one picture at a time, and goes back to the pool once the last frame referring
// to it (a repeat of the picture, a codec's reference) lets it go, even after the pool was let go.
TEST(PicturePool, ABufferIsTakenAgainOnlyOnceEveryFrameLetItGo) {
    PicturePool pool;
    ASSERT_TRUE(pool.Configure(64, 48, AV_PIX_FMT_YUV420P, kAlign));
    ffmpeg::FramePtr first(av_frame_alloc()), repeat(av_frame_alloc()), second(av_frame_alloc());
    ASSERT_TRUE(pool.Fill(*first));
    ASSERT_EQ(av_frame_ref(repeat.get(), first.get()), 0);
    const std::uint8_t* firstData = first->data[0];
    av_frame_unref(first.get());
    ASSERT_TRUE(pool.Fill(*second));
    EXPECT_NE(second->data[0], firstData); // the repeat still holds the first
    av_frame_unref(second.get());
    av_frame_unref(repeat.get());
    ASSERT_TRUE(pool.Fill(*first));
    ASSERT_TRUE(pool.Fill(*second));
    EXPECT_TRUE(first->data[0] == firstData || second->data[0] == firstData);
    EXPECT_NE(first->data[0], second->data[0]);

    pool.Reset();
    EXPECT_FALSE(pool.Fill(*repeat));
    first->data[0][0] = 1; // still the frame's own after the pool went
}

TEST(PicturePool, RefusesWhatCannotBeLaidOut) {
    PicturePool pool;
    EXPECT_FALSE(pool.Configure(0, 48, AV_PIX_FMT_YUV420P, kAlign));
    EXPECT_FALSE(pool.Configure(64, -1, AV_PIX_FMT_YUV420P, kAlign));
    EXPECT_FALSE(pool.Configure(64, 48, AV_PIX_FMT_NONE, kAlign));
    EXPECT_FALSE(pool.Configure(1 << 20, 1 << 20, AV_PIX_FMT_YUV420P, kAlign));
    ffmpeg::FramePtr frame(av_frame_alloc());
    EXPECT_FALSE(pool.Fill(*frame));
}

} // namespace
