// The time of every decoded picture. A stream packet's time stamp belongs to the first picture that
// starts in it, packets and pictures do not line up, and pictures leave the decoder in display
// order, which differs from the stream's order where the stream has bidirectional pictures.

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/VideoDecoder.h"
#include "tests/engine/dvd/TestDvds.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace dvd;

namespace {

constexpr std::int64_t kFrameTicks = kPtsClock / 25;

// Decodes the first title of a test disc, handing the pictures to Take after each read and after
// the decoder's flush (Take empties the list); answers the stream's first picture time.
std::int64_t DecodeTitle(const std::string& Disc,
                         const std::function<void(VideoDecoder&, std::vector<DecodedPicture>&)>& Take) {
    std::string error;
    auto source = OpenDiscSource(testdvd::Folder() + Disc, error);
    EXPECT_TRUE(source) << error;
    auto reader = source ? source->OpenTitle(0, 0) : nullptr;
    if (!reader) return kNoPts;
    ProgramStreamDemuxer demuxer(0);
    std::vector<StreamPayload> audio, video;
    demuxer.SetVideoOutput(&video);
    VideoDecoder decoder;
    EXPECT_TRUE(decoder.Open());
    std::vector<std::uint8_t> buffer(std::size_t(16) * kBlockSize);
    std::vector<DecodedPicture> pictures;
    for (int count; (count = reader->Read(buffer.data(), 16)) > 0;) {
        demuxer.Parse(buffer.data(), count, audio);
        for (const StreamPayload& p : video)
            EXPECT_TRUE(decoder.Decode(p.Data, p.Size, p.Pts, pictures));
        Take(decoder, pictures);
    }
    EXPECT_TRUE(decoder.Flush(pictures));
    Take(decoder, pictures);
    return demuxer.FirstVideoPts();
}

TEST(VideoDecoderTest, EveryPictureOfATitleHasItsOwnTime) {
    std::vector<std::int64_t> times;
    const std::int64_t first =
        DecodeTitle("multi", [&](VideoDecoder&, std::vector<DecodedPicture>& Pictures) {
            for (const DecodedPicture& p : Pictures)
                times.push_back(p.Pts);
            Pictures.clear();
        });
    ASSERT_EQ(times.size(), 300u); // twelve seconds at 25 pictures a second
    int wrong = 0;
    for (std::size_t i = 0; i < times.size(); ++i)
        wrong += times[i] != first + std::int64_t(i) * kFrameTicks;
    EXPECT_EQ(wrong, 0);
}

// A checksum of a picture's bytes, size and time.
std::uint64_t Checksum(const DecodedPicture& Picture) {
    std::uint64_t h = 1469598103934665603ull; // FNV-1a
    for (std::uint8_t b : Picture.Data)
        h = (h ^ b) * 1099511628211ull;
    return h ^ std::uint64_t(Picture.Pts) ^
           (std::uint64_t(Picture.Width) << 32 | std::uint64_t(Picture.Height));
}

// The checksums of a title's pictures; with Recycle, each picture's buffer is scribbled over and
// handed back as soon as it is summed, so that every later picture is decoded into a used buffer.
std::vector<std::uint64_t> PictureSums(const std::string& Disc, bool Recycle) {
    std::vector<std::uint64_t> sums;
    DecodeTitle(Disc, [&](VideoDecoder& Decoder, std::vector<DecodedPicture>& Pictures) {
        for (DecodedPicture& p : Pictures) {
            sums.push_back(Checksum(p));
            if (!Recycle) continue;
            std::fill(p.Data.begin(), p.Data.end(), std::uint8_t(0xa5));
            p.Data.push_back(0xa5); // a spare of another size than the next picture's
            Decoder.Recycle(p);
            EXPECT_TRUE(p.Data.empty());
        }
        Pictures.clear();
    });
    return sums;
}

// A picture decoded into a buffer handed back is the picture decoded into a fresh one: nothing of
// what the buffer held before shows through.
TEST(VideoDecoderTest, ARecycledBufferHoldsOnlyItsNewPicture) {
    const std::vector<std::uint64_t> fresh = PictureSums("multi", false);
    ASSERT_EQ(fresh.size(), 300u);
    EXPECT_EQ(PictureSums("multi", true), fresh);
}

// A stream with bidirectional pictures, each picture a flat grey of its own level, encoded here.
struct Encoded {
    struct Picture {
        std::vector<std::uint8_t> Data;
        std::int64_t Pts = 0;
        int StartCode = 0; // offset of its picture start code in Data
    };
    std::vector<Picture> Pictures; // stream order
};

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kPictures = 30;
constexpr std::int64_t kFirstPts = 90000;

int LevelOf(int Index) {
    return 30 + 6 * Index;
}

Encoded EncodeReordered() {
    Encoded e;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG2VIDEO);
    AVCodecContext* c = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!c) return e;
    c->width = kWidth;
    c->height = kHeight;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = {1, 25}; // the stream's pictures are counted, then stamped on the 90 kHz clock
    c->framerate = {25, 1};
    c->gop_size = 12;
    c->max_b_frames = 2;
    c->bit_rate = 400000;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return e;
    }
    AVFrame* frame = av_frame_alloc();
    frame->width = kWidth;
    frame->height = kHeight;
    frame->format = AV_PIX_FMT_YUV420P;
    av_frame_get_buffer(frame, 0);
    AVPacket* packet = av_packet_alloc();
    auto drain = [&] {
        while (avcodec_receive_packet(c, packet) == 0) {
            Encoded::Picture p;
            p.Data.assign(packet->data, packet->data + packet->size);
            p.Pts = kFirstPts + packet->pts * kFrameTicks;
            for (std::size_t i = 0; i + 4 <= p.Data.size(); ++i)
                if (p.Data[i] == 0 && p.Data[i + 1] == 0 && p.Data[i + 2] == 1 && p.Data[i + 3] == 0) {
                    p.StartCode = int(i);
                    break;
                }
            e.Pictures.push_back(std::move(p));
            av_packet_unref(packet);
        }
    };
    for (int i = 0; i < kPictures; ++i) {
        av_frame_make_writable(frame);
        for (int plane = 0; plane < 3; ++plane) {
            int rows = plane ? kHeight / 2 : kHeight;
            for (int y = 0; y < rows; ++y)
                std::memset(frame->data[plane] + y * frame->linesize[plane], plane ? 128 : LevelOf(i),
                            std::size_t(plane ? kWidth / 2 : kWidth));
        }
        frame->pts = i;
        avcodec_send_frame(c, frame);
        drain();
    }
    avcodec_send_frame(c, nullptr);
    drain();
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&c);
    return e;
}

TEST(VideoDecoderTest, ReorderedPicturesKeepTheirOwnTimesWhateverThePacketSize) {
    const Encoded encoded = EncodeReordered();
    ASSERT_EQ(int(encoded.Pictures.size()), kPictures);
    ASSERT_NE(encoded.Pictures[1].Pts, kFirstPts + kFrameTicks); // the stream order is not the display order
    std::vector<std::uint8_t> stream;
    std::vector<std::pair<std::size_t, std::int64_t>> starts; // picture start code position, stamp
    for (const Encoded::Picture& p : encoded.Pictures) {
        starts.push_back({stream.size() + std::size_t(p.StartCode), p.Pts});
        stream.insert(stream.end(), p.Data.begin(), p.Data.end());
    }
    // Packets smaller than a picture, about one picture, and holding several (the pictures after the
    // first in a packet have no stamp); 3 puts start codes across packet boundaries.
    for (std::size_t packetSize : {3u, 37u, 180u, 1000u}) {
        SCOPED_TRACE("packets of " + std::to_string(packetSize) + " bytes");
        VideoDecoder decoder;
        ASSERT_TRUE(decoder.Open());
        std::vector<DecodedPicture> pictures;
        for (std::size_t at = 0; at < stream.size(); at += packetSize) {
            std::size_t size = std::min(packetSize, stream.size() - at);
            std::int64_t pts = kNoPts;
            for (const auto& [position, stamp] : starts)
                if (position >= at && position < at + size) {
                    pts = stamp;
                    break;
                }
            ASSERT_TRUE(decoder.Decode(stream.data() + at, int(size), pts, pictures));
        }
        ASSERT_TRUE(decoder.Flush(pictures));
        ASSERT_EQ(int(pictures.size()), kPictures);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            SCOPED_TRACE("picture " + std::to_string(i));
            // The picture is the i-th in display order (its level) and has the i-th time.
            EXPECT_NEAR(pictures[i].Data[std::size_t(kWidth) * kHeight / 2 + kWidth / 2], LevelOf(int(i)), 2);
            EXPECT_EQ(pictures[i].Pts, kFirstPts + std::int64_t(i) * kFrameTicks);
        }
    }
}

} // namespace
