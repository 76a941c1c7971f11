// The APE frame coder against FFmpeg's APE decoder, frame by frame: mono and stereo at every
// compression level give back every sample, with a frame CRC the decoder accepts when it checks.
#include "engine/plugins/ApeCodec.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Decodes one coded frame; empty when the decoder refuses it.
std::vector<int16_t> DecodeFrame(const std::vector<uint8_t>& Frame, int Blocks, int Channels, int Level) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_APE);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    av_channel_layout_default(&ctx->ch_layout, Channels);
    ctx->sample_rate = kRate;
    ctx->bits_per_coded_sample = 16;
    ctx->err_recognition = AV_EF_CRCCHECK | AV_EF_EXPLODE;
    ctx->extradata = static_cast<uint8_t*>(av_mallocz(6 + AV_INPUT_BUFFER_PADDING_SIZE));
    ctx->extradata_size = 6;
    const uint16_t extradata[3] = {uint16_t(plugin::kApeFileVersion), uint16_t(Level), 0};
    std::memcpy(ctx->extradata, extradata, sizeof extradata);
    std::vector<int16_t> out;
    if (avcodec_open2(ctx, codec, nullptr) == 0) {
        // The container hands the decoder the block count and the frame's byte offset first.
        AVPacket* pkt = av_packet_alloc();
        av_new_packet(pkt, int(Frame.size() + 8));
        const uint32_t head[2] = {uint32_t(Blocks), 0};
        std::memcpy(pkt->data, head, sizeof head);
        std::memcpy(pkt->data + 8, Frame.data(), Frame.size());
        AVFrame* frame = av_frame_alloc();
        bool failed = avcodec_send_packet(ctx, pkt) < 0;
        int rc;
        while (!failed && (rc = avcodec_receive_frame(ctx, frame)) != AVERROR(EAGAIN) && rc != AVERROR_EOF) {
            if (rc < 0) {
                failed = true;
                break;
            }
            for (int i = 0; i < frame->nb_samples; ++i)
                for (int c = 0; c < Channels; ++c)
                    out.push_back(reinterpret_cast<const int16_t*>(frame->data[c])[i]);
        }
        if (failed) out.clear();
        av_frame_free(&frame);
        av_packet_free(&pkt);
    }
    avcodec_free_context(&ctx);
    return out;
}

// Full-scale extremes (the largest mid/side differences and filter inputs), white noise, a tone and
// silence, one after the other.
std::vector<int16_t> TestSignal(int Blocks, int Channels) {
    std::vector<int16_t> s(size_t(Blocks) * size_t(Channels));
    uint32_t seed = 7;
    for (int i = 0; i < Blocks; ++i) {
        for (int c = 0; c < Channels; ++c) {
            seed = seed * 1664525u + 1013904223u;
            int16_t v;
            int part = i * 4 / Blocks;
            if (part == 0)
                v = ((i / 3 + c) % 2) ? INT16_MAX : INT16_MIN;
            else if (part == 1)
                v = int16_t(seed >> 16);
            else if (part == 2)
                v = int16_t(20000 * std::sin(i * (c + 1) * 0.0627));
            else
                v = 0;
            s[size_t(i) * size_t(Channels) + size_t(c)] = v;
        }
    }
    return s;
}

struct CodecCase {
    int Level;
    int Channels;
};

class ApeFrames : public ::testing::TestWithParam<CodecCase> {};

TEST_P(ApeFrames, DecodeBitExactly) {
    const auto [level, channels] = GetParam();
    for (int blocks : {1, 4608 * 3 + 5, 50000}) {
        SCOPED_TRACE(blocks);
        std::vector<int16_t> in = TestSignal(blocks, channels);
        std::vector<uint8_t> frame = plugin::EncodeApeFrame(in.data(), blocks, channels, level);
        ASSERT_EQ(frame.size() % 4, 0u);
        std::vector<int16_t> out = DecodeFrame(frame, blocks, channels, level);
        ASSERT_EQ(out.size(), in.size());
        size_t differing = 0;
        for (size_t i = 0; i < in.size(); ++i)
            differing += in[i] != out[i];
        EXPECT_EQ(differing, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ApeFrames,
                         ::testing::Values(CodecCase{1000, 1}, CodecCase{1000, 2}, CodecCase{2000, 1},
                                           CodecCase{2000, 2}, CodecCase{3000, 1}, CodecCase{3000, 2},
                                           CodecCase{4000, 1}, CodecCase{4000, 2}),
                         [](const ::testing::TestParamInfo<CodecCase>& Info) {
                             return "Level" + std::to_string(Info.param.Level) +
                                    (Info.param.Channels == 1 ? "Mono" : "Stereo");
                         });

// The CRC is what the decoder computes over the frame's samples: a frame whose CRC is off by one
// is refused when the decoder checks.
TEST(ApeFrameCrc, IsTheOneTheDecoderChecks) {
    std::vector<int16_t> in = TestSignal(2000, 2);
    std::vector<uint8_t> frame = plugin::EncodeApeFrame(in.data(), 2000, 2, plugin::kApeLevelNormal);
    EXPECT_EQ(DecodeFrame(frame, 2000, 2, plugin::kApeLevelNormal), in);
    frame[0] ^= 1; // the CRC's lowest byte, as the words are stored
    EXPECT_TRUE(DecodeFrame(frame, 2000, 2, plugin::kApeLevelNormal).empty());
}

} // namespace
