// Our decoded audio of the test titles against FFmpeg's decode of the same VOB file, sample by
// sample: every sample FFmpeg's decoder gives for the stream, from the first on (an encoder's priming,
// stamped before the title's first picture, included) to the last, up to one step of rounding, with
// the downmix of surround streams at its levels (centre and surrounds at -3 dB, no low-frequency
// channel, each output's gains scaled to sum to 1).

#include "engine/dvd/DvdEngineImpl.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/TestDvds.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

using namespace testdvd;

namespace {

struct Reference {
    std::vector<std::int16_t> Samples; // interleaved stereo
    int Rate = 0;
};

double SampleAt(const AVFrame& Frame, int Channel, int Index) {
    auto format = static_cast<AVSampleFormat>(Frame.format);
    bool planar = av_sample_fmt_is_planar(format);
    int channels = Frame.ch_layout.nb_channels;
    const std::uint8_t* data = Frame.extended_data[planar ? Channel : 0];
    int at = planar ? Index : Index * channels + Channel;
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const std::int16_t*>(data)[at] / 32768.0;
    case AV_SAMPLE_FMT_S32:
        return reinterpret_cast<const std::int32_t*>(data)[at] / 2147483648.0;
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(data)[at];
    default:
        ADD_FAILURE() << "sample format " << Frame.format;
        return 0;
    }
}

// The gains of one input channel in the left and right outputs, before scaling.
void Gains(AVChannel Channel, double& Left, double& Right) {
    const double minus3dB = 1.0 / std::numbers::sqrt2;
    Left = Right = 0;
    switch (Channel) {
    case AV_CHAN_FRONT_LEFT:
        Left = 1;
        break;
    case AV_CHAN_FRONT_RIGHT:
        Right = 1;
        break;
    case AV_CHAN_FRONT_CENTER:
        Left = Right = minus3dB;
        break;
    case AV_CHAN_SIDE_LEFT:
    case AV_CHAN_BACK_LEFT:
        Left = minus3dB;
        break;
    case AV_CHAN_SIDE_RIGHT:
    case AV_CHAN_BACK_RIGHT:
        Right = minus3dB;
        break;
    case AV_CHAN_LOW_FREQUENCY:
        break;
    default:
        ADD_FAILURE() << "channel " << Channel;
    }
}

void AppendStereo(const AVFrame& Frame, std::vector<std::int16_t>& Out) {
    int channels = Frame.ch_layout.nb_channels;
    std::vector<double> left(channels), right(channels);
    double sumLeft = 0, sumRight = 0;
    for (int c = 0; c < channels; ++c) {
        Gains(av_channel_layout_channel_from_index(&Frame.ch_layout, c), left[c], right[c]);
        sumLeft += left[c];
        sumRight += right[c];
    }
    double scale = 1.0 / std::max({1.0, sumLeft, sumRight});
    auto store = [&Out](double V) {
        Out.push_back(static_cast<std::int16_t>(std::clamp(std::lrint(V * 32768.0), -32768L, 32767L)));
    };
    for (int i = 0; i < Frame.nb_samples; ++i) {
        double l = 0, r = 0;
        for (int c = 0; c < channels; ++c) {
            double v = SampleAt(Frame, c, i);
            l += left[c] * v;
            r += right[c] * v;
        }
        store(l * scale);
        store(r * scale);
    }
}

// FFmpeg's decode of the stream StreamId of the VOB file Path, as 16-bit stereo.
Reference DecodeWithFfmpeg(const std::string& Path, int StreamId) {
    Reference ref;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) {
        ADD_FAILURE() << "cannot open " << Path;
        return ref;
    }
    avformat_find_stream_info(format, nullptr);
    int audio = -1;
    for (unsigned s = 0; s < format->nb_streams; ++s)
        if (format->streams[s]->id == StreamId) audio = static_cast<int>(s);
    const AVCodec* codec =
        audio < 0 ? nullptr : avcodec_find_decoder(format->streams[audio]->codecpar->codec_id);
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (!decoder || avcodec_parameters_to_context(decoder, format->streams[audio]->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        ADD_FAILURE() << "no decoder for stream " << std::hex << StreamId;
    } else {
        auto drain = [&] {
            while (avcodec_receive_frame(decoder, frame) >= 0) {
                ref.Rate = frame->sample_rate;
                AppendStereo(*frame, ref.Samples);
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == audio && avcodec_send_packet(decoder, packet) >= 0) drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(decoder, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&format);
    return ref;
}

struct PcmCase {
    const char* Name;
    const char* Vob; // in the test DVD "multi"
    int StreamId;    // as FFmpeg's demuxer numbers it
    int Title;
    int Audio;
    bool AloneInVob; // no other title follows in the VOB file: FFmpeg's decode is the title's
};

void PrintTo(const PcmCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class DecodedPcmTest : public testing::TestWithParam<PcmCase> {};

TEST_P(DecodedPcmTest, IsFfmpegsDecodeOfTheStream) {
    const PcmCase& c = GetParam();
    Reference ref = DecodeWithFfmpeg(Folder() + "multi/VIDEO_TS/" + c.Vob, c.StreamId);
    ASSERT_GT(ref.Rate, 0);

    dvd::DvdEngineImpl engine;
    ASSERT_TRUE(engine.OpenDVDFolder((Folder() + "multi").c_str()));
    ConvertHarness h;
    Prepare(engine, h, c.Title, c.Audio);
    ASSERT_EQ(engine.Convert(), dcrDone);
    ASSERT_EQ(h.Files.size(), 1u);
    const std::vector<std::int16_t>& ours = h.Files[0].Samples;
    EXPECT_EQ(h.Files[0].Audio.SampleRate, ref.Rate);

    // All of the title's audio, and every sample of it; a VOB file may go on with the next title.
    ASSERT_GT(ours.size(), 0u);
    if (c.AloneInVob)
        EXPECT_EQ(ours.size(), ref.Samples.size());
    else
        ASSERT_LE(ours.size(), ref.Samples.size());
    std::size_t differing = 0, first = ours.size();
    for (std::size_t i = 0; i < std::min(ours.size(), ref.Samples.size()); ++i)
        if (std::abs(ours[i] - ref.Samples[i]) > 1) {
            ++differing;
            first = std::min(first, i);
        }
    EXPECT_EQ(differing, 0u) << "first at frame " << first / 2 << " of " << ours.size() / 2;
}

INSTANTIATE_TEST_SUITE_P(MultiDvd, DecodedPcmTest,
                         testing::Values(PcmCase{"Ac3Stereo", "VTS_01_1.VOB", 0x80, 0, 0, false},
                                         PcmCase{"Ac3Surround", "VTS_01_1.VOB", 0x81, 0, 1, false},
                                         PcmCase{"MpegAudio", "VTS_02_1.VOB", 0x1c0, 2, 0, true},
                                         PcmCase{"Lpcm", "VTS_03_1.VOB", 0xa0, 3, 0, true},
                                         PcmCase{"DtsSurround", "VTS_04_1.VOB", 0x88, 4, 0, true}),
                         [](const testing::TestParamInfo<PcmCase>& I) { return std::string(I.param.Name); });

} // namespace
