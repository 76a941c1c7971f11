#pragma once
// Owning pointers for the codec library's objects: one deleter per kind, used by the engine, the
// encoder plug-ins and the codec code alike, so that no object of the library is freed by hand and
// every early return or exception gives back what was made so far. Also the one place that silences the
// library's log.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstdlib>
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

// The library's own log lines ("[ac3 @ 0x...] exponent -1 is out-of-range" on a damaged block, an
// encoder's statistics at a file's end) never reach the user: every failure that matters comes back as a
// result, and the caller tells it in its own words (a damaged block as the gap it leaves). The log is
// the process's, shared by the engine, the codec library and the plug-in modules: whichever of them
// makes the first object of the library silences it, once; each calls this before it makes one.
// VANTLOR_CODEC_LOG in the environment leaves the log as the library keeps it, for whoever works on
// the code.
inline constexpr const char* kCodecLogVariable = "VANTLOR_CODEC_LOG";

// Only the level is set, never a log function of ours: a plug-in module that set one would leave the
// library calling into it once the module is unloaded.
inline void KeepQuiet() {
    static const bool quiet = [] {
        if (std::getenv(kCodecLogVariable)) return false;
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

} // namespace ffmpeg
