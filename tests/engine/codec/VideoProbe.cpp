/*
 * Opens a media file with libavformat, decodes its video stream with libavcodec and reduces the
 * result to plain values that a test can compare. ProbeVideo and DecodeLuma both open the file,
 * pick a video stream and leave the read loop to DecodeStream, which calls back for packets and
 * pictures. ProbeVideo takes time spans from the packets and mean colours from one picture, while
 * DecodeLuma keeps the luma of each picture. The callbacks run inside DecodeStream and use the
 * open format context, so the input is closed only after it returns.
 */
#include "tests/engine/codec/VideoProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

namespace testing_support {

namespace {

// Averages the 8 x 8 block whose top left pixel is (Left, Top). The block has to lie wholly inside
// the picture, as the indices are not clamped.
Rgb Mean(const std::vector<std::uint8_t>& Rgb24, int Width, int Left, int Top) {
    long r = 0, g = 0, b = 0;
    for (int y = Top; y < Top + 8; ++y)
        for (int x = Left; x < Left + 8; ++x) {
            const std::uint8_t* p = &Rgb24[(std::size_t(y) * Width + x) * 3];
            r += p[0], g += p[1], b += p[2];
        }
    // 64 is the 8 x 8 pixel count. The division truncates, so a sum of 16319 gives 254, and a mean
    // can come out almost one step low.
    return {int(r / 64), int(g / 64), int(b / 64)};
}

// Reads every packet of an opened file, handing each to Packet, and decodes those of stream Video,
// handing each picture to Picture; false when the stream has no decoder.
bool DecodeStream(AVFormatContext* Format, int Video, const std::function<void(const AVPacket&)>& Packet,
                  const std::function<void(const AVFrame&)>& Picture) {
    const AVCodecParameters* parameters = Format->streams[Video]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    AVCodecContext* context = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(context, parameters);
    // The stream's parameters must be in the context before it is opened. A missing decoder ends
    // the test early, and then no packet is read at all.
    const bool opened = decoder && avcodec_open2(context, decoder, nullptr) >= 0;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // One packet may yield no picture or several, so this empties the decoder after each send,
    // leaving it ready to accept the next packet.
    auto take = [&] {
        while (avcodec_receive_frame(context, frame) == 0)
            Picture(*frame);
    };
    while (opened && av_read_frame(Format, packet) >= 0) {
        Packet(*packet);
        if (packet->stream_index == Video && avcodec_send_packet(context, packet) >= 0) take();
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the stream has ended. Without it, the pictures still
    // held back for reordering would be lost.
    if (opened) {
        avcodec_send_packet(context, nullptr);
        take();
    }
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&context);
    return opened;
}

} // namespace

std::vector<Rgb> GridMeans(const std::vector<std::uint8_t>& Rgb24, int Width, int Height) {
    std::vector<Rgb> grid;
    for (int gy = 0; gy < kGridSize; ++gy)
        for (int gx = 0; gx < kGridSize; ++gx) {
            long r = 0, g = 0, b = 0, n = 0;
            // Each part ends where the next begins, so no pixel is skipped or counted twice. A
            // height of 10 gives bounds 0, 2, 5, 7, 10.
            for (int y = gy * Height / kGridSize; y < (gy + 1) * Height / kGridSize; ++y)
                for (int x = gx * Width / kGridSize; x < (gx + 1) * Width / kGridSize; ++x, ++n) {
                    const std::uint8_t* p = &Rgb24[(std::size_t(y) * Width + x) * 3];
                    r += p[0], g += p[1], b += p[2];
                }
            // A side shorter than kGridSize leaves some parts without pixels. They become black,
            // which avoids dividing by zero and keeps the grid at full length.
            grid.push_back(n ? Rgb{int(r / n), int(g / n), int(b / n)} : Rgb{});
        }
    return grid;
}

VideoProbe ProbeVideo(const std::string& Path, int PictureAt) {
    VideoProbe probe;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) {
        probe.Error = "cannot open " + Path;
        return probe;
    }
    avformat_find_stream_info(format, nullptr);
    probe.Container = format->iformat->name;
    const AVDictionaryEntry* tag = nullptr;
    // Passing the last entry back in moves on to the next one, and null ends the walk.
    while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX))) {
        std::string key = tag->key;
        for (char& c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // Keys that differ only in case share one entry, and the later value wins.
        probe.Tags[key] = tag->value;
    }
    int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) probe.AudioCodec = avcodec_get_name(format->streams[audio]->codecpar->codec_id);
    int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video < 0) {
        probe.Error = "no video stream";
        avformat_close_input(&format);
        return probe;
    }
    AVStream* stream = format->streams[video];
    probe.VideoCodec = avcodec_get_name(stream->codecpar->codec_id);
    probe.Width = stream->codecpar->width;
    probe.Height = stream->codecpar->height;
    if (stream->avg_frame_rate.den) probe.FrameRate = av_q2d(stream->avg_frame_rate);

    // Each stream's span from its first packet's start to its last packet's end.
    std::vector<double> first(format->nb_streams, -1), last(format->nb_streams, 0);
    auto span = [&](const AVPacket& Packet) {
        int s = Packet.stream_index;
        std::int64_t start = Packet.pts != AV_NOPTS_VALUE ? Packet.pts : Packet.dts;
        if (start == AV_NOPTS_VALUE) return;
        double tb = av_q2d(format->streams[s]->time_base);
        if (first[s] < 0 || start * tb < first[s]) first[s] = start * tb;
        // Packets arrive in decoding order, so their times can step back and the maximum is kept.
        // At a time base of 1/25, a last packet at 49 with duration 1 ends at 2.0 seconds.
        last[s] = std::max(last[s], (start + Packet.duration) * tb);
    };
    auto colours = [&](const AVFrame& Frame) {
        // Each picture is counted, but only number PictureAt goes on to be converted. If the
        // stream ends before it, the colours stay black and Grid stays empty.
        if (probe.Frames++ != PictureAt) return;
        // The scaler's vector code may write a little past the last row.
        std::vector<std::uint8_t> rgb(std::size_t(Frame.width) * Frame.height * 3 + 64);
        SwsContext* sws =
            sws_getContext(Frame.width, Frame.height, AVPixelFormat(Frame.format), Frame.width, Frame.height,
                           AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
        std::uint8_t* planes[1] = {rgb.data()};
        // Rows are packed without padding, as Mean and GridMeans compute offsets from the width
        // alone.
        int strides[1] = {Frame.width * 3};
        sws_scale(sws, Frame.data, Frame.linesize, 0, Frame.height, planes, strides);
        sws_freeContext(sws);
        probe.Centre = Mean(rgb, Frame.width, Frame.width / 2 - 4, Frame.height / 2 - 4);
        probe.Corner = Mean(rgb, Frame.width, 0, 0);
        probe.Grid = GridMeans(rgb, Frame.width, Frame.height);
    };
    if (!DecodeStream(format, video, span, colours)) probe.Error = "no decoder";
    for (unsigned s = 0; s < format->nb_streams; ++s)
        if (first[s] >= 0) probe.Seconds = std::max(probe.Seconds, last[s] - first[s]);
    avformat_close_input(&format);
    return probe;
}

std::vector<LumaPicture> DecodeLuma(const std::string& Path) {
    std::vector<LumaPicture> pictures;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) return pictures;
    avformat_find_stream_info(format, nullptr);
    int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
        const double tb = av_q2d(format->streams[video]->time_base);
        // The file's start is in AV_TIME_BASE units, the pictures' times in the stream's own. With
        // a start of 1400000, a timestamp of 126000 at 1/90000 is 1.4 - 1.4 = 0 seconds.
        const double start =
            format->start_time == AV_NOPTS_VALUE ? 0 : double(format->start_time) / AV_TIME_BASE;
        DecodeStream(
            format, video, [](const AVPacket&) {},
            [&](const AVFrame& Frame) {
                // The luma plane of the planar formats the encoders write comes first, as it stands.
                LumaPicture picture{
                    double(Frame.best_effort_timestamp) * tb - start, Frame.width, Frame.height, {}};
                // Copied row by row because linesize may exceed the width: a 33-pixel row stored
                // in 64 bytes drops its 31 bytes of padding.
                for (int y = 0; y < Frame.height; ++y)
                    picture.Y.insert(picture.Y.end(), Frame.data[0] + std::ptrdiff_t(y) * Frame.linesize[0],
                                     Frame.data[0] + std::ptrdiff_t(y) * Frame.linesize[0] + Frame.width);
                pictures.push_back(std::move(picture));
            });
    }
    avformat_close_input(&format);
    return pictures;
}

} // namespace testing_support
