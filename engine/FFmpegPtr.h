#pragma once
// Owning pointers for the codec library's objects: one deleter per kind, used by the engine, the
// encoder plug-ins and the codec code alike, so that no object of the library is freed by hand and
// every early return or exception gives back what was made so far. Also the one place that sets the
// library's log level: the level is process-wide, and the plug-in modules share it with the engine.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace ffmpeg {

struct CodecContextDeleter {
    void operator()(AVCodecContext* Context) const { avcodec_free_context(&Context); }
};
struct FrameDeleter {
    void operator()(AVFrame* Frame) const { av_frame_free(&Frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* Packet) const { av_packet_free(&Packet); }
};
struct ParserDeleter {
    void operator()(AVCodecParserContext* Parser) const { av_parser_close(Parser); }
};
struct ResamplerDeleter {
    void operator()(SwrContext* Context) const { swr_free(&Context); }
};
struct ScalerDeleter {
    void operator()(SwsContext* Context) const { sws_freeContext(Context); }
};
struct DictionaryDeleter {
    void operator()(AVDictionary* Dictionary) const { av_dict_free(&Dictionary); }
};
struct AudioFifoDeleter {
    void operator()(AVAudioFifo* Fifo) const { av_audio_fifo_free(Fifo); }
};
// A demuxer's context, opened with avformat_open_input.
struct InputFormatDeleter {
    void operator()(AVFormatContext* Context) const { avformat_close_input(&Context); }
};
// A muxer's context: its file (when one was opened) is closed before the context goes.
struct OutputFormatDeleter {
    void operator()(AVFormatContext* Context) const {
        if (!Context) return;
        if (Context->pb && !(Context->oformat->flags & AVFMT_NOFILE)) avio_closep(&Context->pb);
        avformat_free_context(Context);
    }
};

using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using ParserPtr = std::unique_ptr<AVCodecParserContext, ParserDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using DictionaryPtr = std::unique_ptr<AVDictionary, DictionaryDeleter>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoDeleter>;
using InputFormatPtr = std::unique_ptr<AVFormatContext, InputFormatDeleter>;
using OutputFormatPtr = std::unique_ptr<AVFormatContext, OutputFormatDeleter>;

// The library reports nothing itself: every failure that matters comes back as a result, and the
// caller puts its own cause into its message.
inline constexpr int kLogLevel = AV_LOG_QUIET;

inline void SetLogLevel() {
    av_log_set_level(kLogLevel);
}

} // namespace ffmpeg
