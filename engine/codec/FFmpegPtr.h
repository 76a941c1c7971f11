#pragma once
// Owning handles for FFmpeg's objects, so that every way out of a function frees what it made.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace codec {

struct CodecContextDeleter {
    void operator()(AVCodecContext* Context) const { avcodec_free_context(&Context); }
};
struct FrameDeleter {
    void operator()(AVFrame* Frame) const { av_frame_free(&Frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* Packet) const { av_packet_free(&Packet); }
};
struct SwsDeleter {
    void operator()(SwsContext* Context) const { sws_freeContext(Context); }
};
struct SwrDeleter {
    void operator()(SwrContext* Context) const { swr_free(&Context); }
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* Fifo) const { av_audio_fifo_free(Fifo); }
};
// An output context: closes its file (when it opened one) and frees the context.
struct OutputFormatDeleter {
    void operator()(AVFormatContext* Context) const {
        if (Context->pb && !(Context->oformat->flags & AVFMT_NOFILE)) avio_closep(&Context->pb);
        avformat_free_context(Context);
    }
};
struct DictionaryDeleter {
    void operator()(AVDictionary* Dictionary) const { av_dict_free(&Dictionary); }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using SwsPtr = std::unique_ptr<SwsContext, SwsDeleter>;
using SwrPtr = std::unique_ptr<SwrContext, SwrDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;

} // namespace codec
