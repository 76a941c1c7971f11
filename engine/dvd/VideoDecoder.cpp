#include "engine/dvd/VideoDecoder.h"

#include "engine/FFmpegPtr.h"
#include "engine/codec/CodecLibrary.h"
#include "engine/codec/PixelPipe.h"

extern "C" {
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <deque>

namespace dvd {

namespace {

// Damaged pictures in a row after which the stream counts as undecodable.
constexpr int kMaxDamagedPictures = 100;
// The start code of a picture: 00 00 01 00.
constexpr std::uint32_t kPictureStartCode = 0x00000100;
constexpr int kStartCodeBytes = 4;
// Recycled picture buffers kept at most. Spares are pictures that were held at once before, so they
// never hold more memory than the run's busiest moment did (a couple of hundred pictures, while the
// encoder waits for a file's sound); the bound only keeps a run from holding more than that.
constexpr std::size_t kMaxSparePictures = 256;

// A time stamp and the stream position of the picture start code it belongs to.
struct Stamp {
    std::int64_t Position;
    std::int64_t Pts;
};

// A packet's time stamp that found no picture start yet: the packet's stream positions.
struct WaitingStamp {
    std::int64_t Begin;
    std::int64_t End;
    std::int64_t Pts;
};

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
    // Bytes of the stream scanned for picture start codes, and handed to the decoder in units.
    std::int64_t Scanned = 0;
    std::int64_t Sent = 0;
    std::uint32_t Window = 0xffffffff; // the last four bytes scanned
    std::deque<WaitingStamp> Waiting;
    std::deque<Stamp> Stamps;              // of pictures not yet handed to the decoder, in stream order
    std::int64_t LastPts = AV_NOPTS_VALUE; // of the last picture that came out
    std::int64_t LastDuration = 0;
    std::int64_t Decoded = 0;
    // No picture that stands on its own came out yet; pictures passed over meanwhile.
    bool AwaitKey = true;
    int PassedForKey = 0;
    // Data was lost since the last picture with a stamp of its own came out: a picture without one
    // cannot be placed.
    bool AfterLoss = false;
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open() {
    ffmpeg::KeepQuiet();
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
    NoteStamp(Data, Size, Pts);
    while (Size > 0) {
        std::uint8_t* unit = nullptr;
        int unitSize = 0;
        int used = av_parser_parse2(s.Parser.get(), s.Context.get(), &unit, &unitSize, Data, Size,
                                    AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) return false;
        Data += used;
        Size -= used;
        if (unitSize > 0 && !SendUnit(unit, unitSize, Out)) return false;
    }
    return true;
}

// Gives the packet's time stamp to the first picture whose start code begins in the packet. A start
// code is seen at its last byte, which may lie in a later packet: the stamps of the last few
// packets wait until no start code can begin in them any more.
void VideoDecoder::NoteStamp(const std::uint8_t* Data, int Size, std::int64_t Pts) {
    State& s = *FState;
    if (Pts != kNoPts && Size > 0) s.Waiting.push_back({s.Scanned, s.Scanned + Size, Pts});
    int i = 0;
    for (; i < Size && !s.Waiting.empty(); ++i) {
        s.Window = (s.Window << 8) | Data[i];
        if (s.Window != kPictureStartCode) continue;
        std::int64_t position = s.Scanned + i + 1 - kStartCodeBytes;
        while (!s.Waiting.empty() && s.Waiting.front().End <= position)
            s.Waiting.pop_front(); // no picture started in that packet
        if (!s.Waiting.empty() && s.Waiting.front().Begin <= position) {
            s.Stamps.push_back({position, s.Waiting.front().Pts});
            s.Waiting.pop_front();
        }
    }
    // With no stamp waiting, only the last bytes matter, for a start code the next packet ends.
    i = std::max(i, Size - kStartCodeBytes);
    for (; i < Size; ++i)
        s.Window = (s.Window << 8) | Data[i];
    s.Scanned += Size;
    while (!s.Waiting.empty() && s.Waiting.front().End <= s.Scanned - kStartCodeBytes)
        s.Waiting.pop_front();
}

std::int64_t VideoDecoder::Decoded() const {
    return FState ? FState->Decoded : 0;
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

bool VideoDecoder::Resync(std::vector<DecodedPicture>& Out) {
    if (!FState) return false;
    State& s = *FState;
    // What the parser holds is the picture the loss cut short: it is not decoded. Of the pictures the
    // decoder holds, one without a stamp of its own may follow a lost one: it cannot be placed.
    s.AfterLoss = true;
    if (!Send(true, Out)) return false;
    avcodec_flush_buffers(s.Context.get());
    s.Parser.reset(av_parser_init(AV_CODEC_ID_MPEG2VIDEO));
    if (!s.Parser) return false;
    s.Waiting.clear();
    s.Stamps.clear();
    s.Window = 0xffffffff;
    s.Scanned = s.Sent = 0;
    s.LastPts = AV_NOPTS_VALUE;
    s.LastDuration = 0;
    s.AwaitKey = true;
    s.PassedForKey = 0;
    s.AfterLoss = true;
    return true;
}

// One picture's data as the parser cut it: the parser hands the stream on whole and in order, so
// the unit is the next Size bytes, and the stamp of a picture start code among them is its own.
bool VideoDecoder::SendUnit(std::uint8_t* Unit, int Size, std::vector<DecodedPicture>& Out) {
    State& s = *FState;
    std::int64_t end = s.Sent + Size;
    std::int64_t pts = AV_NOPTS_VALUE;
    while (!s.Stamps.empty() && s.Stamps.front().Position < end) {
        // A frame of two field pictures keeps the stamp of its first field.
        if (pts == AV_NOPTS_VALUE && s.Stamps.front().Position >= s.Sent) pts = s.Stamps.front().Pts;
        s.Stamps.pop_front();
    }
    s.Sent = end;
    s.Packet->data = Unit;
    s.Packet->size = Size;
    s.Packet->pts = pts;
    s.Packet->dts = AV_NOPTS_VALUE;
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
        ++s.Decoded;
        DecodedPicture picture;
        picture.Width = f.width;
        picture.Height = f.height;
        // A picture without a stamp of its own follows the one before it by that one's duration
        // (repeated fields included).
        std::int64_t pts = f.pts;
        if (pts == AV_NOPTS_VALUE && s.AfterLoss) {
            av_frame_unref(&f);
            continue;
        }
        if (!Final) s.AfterLoss = false;
        if (pts == AV_NOPTS_VALUE && s.LastPts != AV_NOPTS_VALUE) pts = s.LastPts + s.LastDuration;
        if (pts != AV_NOPTS_VALUE) {
            s.LastPts = pts;
            AVRational rate = s.Context->framerate;
            s.LastDuration = rate.num > 0 && rate.den > 0
                                 ? av_rescale(std::int64_t(kPtsClock) * rate.den, 2 + f.repeat_pict,
                                              std::int64_t(2) * rate.num)
                                 : 0;
        }
        picture.Pts = pts == AV_NOPTS_VALUE ? kNoPts : pts;
        picture.Key = f.pict_type == AV_PICTURE_TYPE_I;
        if (s.AwaitKey && !picture.Key && s.PassedForKey < kMaxPicturesBeforeKey) {
            ++s.PassedForKey;
            av_frame_unref(&f);
            continue;
        }
        s.AwaitKey = false;
        picture.Data = TakeBuffer(std::size_t(FrameBytes(kPixelFormatYUV420, f.width, f.height)));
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

std::vector<std::uint8_t> VideoDecoder::TakeBuffer(std::size_t Bytes) {
    std::vector<std::uint8_t> buffer;
    {
        std::lock_guard<std::mutex> lock(FSpareLock);
        if (!FSpare.empty()) {
            buffer = std::move(FSpare.back());
            FSpare.pop_back();
        }
    }
    // The picture is written whole, so a recycled buffer's old bytes never show.
    buffer.resize(Bytes);
    return buffer;
}

void VideoDecoder::Recycle(DecodedPicture& Picture) {
    std::vector<std::uint8_t> data = std::move(Picture.Data);
    Picture.Data.clear();
    if (data.capacity() == 0) return;
    std::lock_guard<std::mutex> lock(FSpareLock);
    if (FSpare.size() < kMaxSparePictures) FSpare.push_back(std::move(data));
}

void PictureTimes::Restart(double From) {
    FFrom = From;
    FLast = kNoPts;
}

double PictureTimes::Stamp(DecodedPicture& Picture, double FrameSeconds) {
    if (Picture.Pts == kNoPts) Picture.Pts = FLast == kNoPts ? TicksOf(FFrom) : FLast + TicksOf(FrameSeconds);
    FLast = Picture.Pts;
    return SecondsOf(Picture.Pts);
}

DecodedPicture BlackPicture(int Width, int Height) {
    // Black in the video range of Y'CbCr: the darkest luma, no colour.
    constexpr std::uint8_t kBlackLuma = 16, kNoChroma = 128;
    DecodedPicture picture;
    picture.Width = Width;
    picture.Height = Height;
    picture.Key = true;
    picture.Data.assign(std::size_t(FrameBytes(kPixelFormatYUV420, Width, Height)), kNoChroma);
    std::fill_n(picture.Data.begin(), std::size_t(Width) * std::size_t(Height), kBlackLuma);
    return picture;
}

double FrameSecondsOf(const PictureInfo& Picture) {
    return Picture.RateNumerator > 0 && Picture.RateDenominator > 0
               ? double(Picture.RateDenominator) / Picture.RateNumerator
               : 1.0 / kDefaultFrameRate;
}

} // namespace dvd
