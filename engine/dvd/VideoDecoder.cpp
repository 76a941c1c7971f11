#include "engine/dvd/VideoDecoder.h"

#include "engine/codec/CodecLibrary.h"
#include "engine/FFmpegPtr.h"
#include "engine/codec/PixelPipe.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace dvd {

namespace {

// Damaged pictures in a row after which the stream counts as undecodable.
constexpr int kMaxDamagedPictures = 100;

} // namespace

struct VideoDecoder::State {
    ffmpeg::CodecContextPtr Context;
    ffmpeg::ParserPtr Parser;
    ffmpeg::PacketPtr Packet;
    ffmpeg::FramePtr Frame;
    // Pictures that are not 4:2:0 are converted; DVD video always is.
    codec::PixelPipe Converter;
    AVPixelFormat ConverterFormat = AV_PIX_FMT_NONE;
    int ConverterWidth = 0;
    int ConverterHeight = 0;
    int Damaged = 0;
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open() {
    auto state = std::make_unique<State>();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    if (!codec) return false;
    state->Context.reset(avcodec_alloc_context3(codec));
    state->Parser.reset(av_parser_init(AV_CODEC_ID_MPEG2VIDEO));
    state->Packet.reset(av_packet_alloc());
    state->Frame.reset(av_frame_alloc());
    if (!state->Context || !state->Parser || !state->Packet || !state->Frame) return false;
    state->Context->pkt_timebase = {1, kPtsClock};
    state->Context->thread_count = 0; // as many as the machine has
    if (avcodec_open2(state->Context.get(), codec, nullptr) < 0) return false;
    FState = std::move(state);
    return true;
}

bool VideoDecoder::Decode(const std::uint8_t* Data, int Size, std::int64_t Pts,
                          std::vector<DecodedPicture>& Out) {
    if (!FState) return false;
    State& s = *FState;
    std::int64_t pts = Pts == kNoPts ? AV_NOPTS_VALUE : Pts;
    while (Size > 0) {
        std::uint8_t* unit = nullptr;
        int unitSize = 0;
        int used =
            av_parser_parse2(s.Parser.get(), s.Context.get(), &unit, &unitSize, Data, Size, pts, pts, 0);
        if (used < 0) return false;
        Data += used;
        Size -= used;
        pts = AV_NOPTS_VALUE; // belongs to the first picture only
        if (unitSize > 0 && !SendUnit(unit, unitSize, Out)) return false;
    }
    return true;
}

bool VideoDecoder::Flush(std::vector<DecodedPicture>& Out) {
    if (!FState) return false;
    State& s = *FState;
    std::uint8_t* unit = nullptr;
    int unitSize = 0;
    av_parser_parse2(s.Parser.get(), s.Context.get(), &unit, &unitSize, nullptr, 0, AV_NOPTS_VALUE,
                     AV_NOPTS_VALUE, 0);
    if (unitSize > 0 && !SendUnit(unit, unitSize, Out)) return false;
    return Send(true, Out);
}

// One picture's data as the parser cut it, with the time stamps the parser gave it.
bool VideoDecoder::SendUnit(std::uint8_t* Unit, int Size, std::vector<DecodedPicture>& Out) {
    State& s = *FState;
    s.Packet->data = Unit;
    s.Packet->size = Size;
    s.Packet->pts = s.Parser->pts;
    s.Packet->dts = s.Parser->dts;
    return Send(false, Out);
}

bool VideoDecoder::Send(bool Final, std::vector<DecodedPicture>& Out) {
    State& s = *FState;
    int error = avcodec_send_packet(s.Context.get(), Final ? nullptr : s.Packet.get());
    if (error < 0 && error != AVERROR_EOF) {
        // A damaged picture is skipped; a stream of nothing else is given up.
        return ++s.Damaged < kMaxDamagedPictures;
    }
    for (;;) {
        error = avcodec_receive_frame(s.Context.get(), s.Frame.get());
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error < 0) return ++s.Damaged < kMaxDamagedPictures;
        s.Damaged = 0;
        AVFrame& f = *s.Frame;
        DecodedPicture picture;
        picture.Width = f.width;
        picture.Height = f.height;
        picture.Pts = f.best_effort_timestamp == AV_NOPTS_VALUE ? kNoPts : f.best_effort_timestamp;
        picture.Data.resize(std::size_t(FrameBytes(kPixelFormatYUV420, f.width, f.height)));
        if (f.format == AV_PIX_FMT_YUV420P) {
            av_image_copy_to_buffer(picture.Data.data(), int(picture.Data.size()), f.data, f.linesize,
                                    AV_PIX_FMT_YUV420P, f.width, f.height, 1);
        } else {
            if (s.ConverterFormat != f.format || s.ConverterWidth != f.width ||
                s.ConverterHeight != f.height) {
                if (!s.Converter.Configure(f.width, f.height, AVPixelFormat(f.format), {}, f.width, f.height,
                                           AV_PIX_FMT_YUV420P, false))
                    return false;
                s.ConverterFormat = AVPixelFormat(f.format);
                s.ConverterWidth = f.width;
                s.ConverterHeight = f.height;
            }
            s.Converter.Run(codec::FramePlanes(f),
                            codec::FramePlanes(picture.Data.data(), kPixelFormatYUV420, f.width, f.height));
        }
        av_frame_unref(&f);
        Out.push_back(std::move(picture));
    }
}

} // namespace dvd
