#include "engine/plugins/LavAudio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace plugin {

namespace {

// Codecs without a fixed frame size take blocks of this many frames.
constexpr int kDefaultFrameSize = 1024;

void Check(int Result, const char* What) {
    if (Result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(Result, text, sizeof text);
        throw EncoderError(std::string(What) + ": " + text);
    }
}

// Copies Frames interleaved 16-bit frames into an AVFrame of the codec's sample format.
void FillFrame(AVFrame* Frame, const int16_t* Samples, int Frames, int Channels) {
    auto format = AVSampleFormat(Frame->format);
    for (int c = 0; c < Channels; ++c) {
        for (int f = 0; f < Frames; ++f) {
            int16_t s = Samples[f * Channels + c];
            switch (format) {
            case AV_SAMPLE_FMT_S16:
                reinterpret_cast<int16_t*>(Frame->data[0])[f * Channels + c] = s;
                break;
            case AV_SAMPLE_FMT_S16P:
                reinterpret_cast<int16_t*>(Frame->data[c])[f] = s;
                break;
            case AV_SAMPLE_FMT_FLT:
                reinterpret_cast<float*>(Frame->data[0])[f * Channels + c] = s / 32768.0f;
                break;
            case AV_SAMPLE_FMT_FLTP:
                reinterpret_cast<float*>(Frame->data[c])[f] = s / 32768.0f;
                break;
            case AV_SAMPLE_FMT_S32:
                reinterpret_cast<int32_t*>(Frame->data[0])[f * Channels + c] = s * 65536;
                break;
            case AV_SAMPLE_FMT_S32P:
                reinterpret_cast<int32_t*>(Frame->data[c])[f] = s * 65536;
                break;
            default:
                throw EncoderError("unsupported sample format");
            }
        }
    }
}

AVSampleFormat ChooseFormat(const AVCodec* Codec) {
    const AVSampleFormat preferred[] = {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT,  AV_SAMPLE_FMT_S16,
                                        AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S32P, AV_SAMPLE_FMT_S32};
    if (!Codec->sample_fmts) return AV_SAMPLE_FMT_S16;
    for (AVSampleFormat want : preferred)
        for (const AVSampleFormat* f = Codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == want) return want;
    throw EncoderError("no usable sample format");
}

} // namespace

LavAudioEncoder::LavAudioEncoder(const LavEncoderSettings& Settings) {
    // A constructor that fails runs no destructor: what was made so far is freed here.
    try {
        Setup(Settings);
    } catch (...) {
        Release();
        throw;
    }
}

void LavAudioEncoder::Setup(const LavEncoderSettings& Settings) {
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* codec = avcodec_find_encoder_by_name(Settings.CodecName.c_str());
    if (!codec) throw EncoderError("no encoder " + Settings.CodecName);
    FContext = avcodec_alloc_context3(codec);
    FFrame = av_frame_alloc();
    FPacket = av_packet_alloc();
    if (!FContext || !FFrame || !FPacket) throw EncoderError("out of memory");
    FContext->sample_rate = Settings.SampleRate;
    FContext->time_base = AVRational{1, Settings.SampleRate};
    av_channel_layout_default(&FContext->ch_layout, Settings.Channels);
    FContext->sample_fmt = ChooseFormat(codec);
    if (Settings.BitRate > 0) FContext->bit_rate = Settings.BitRate;
    if (Settings.Profile != -99) FContext->profile = Settings.Profile;
    if (Settings.Cutoff > 0) FContext->cutoff = Settings.Cutoff;
    if (Settings.GlobalQuality >= 0) {
        FContext->flags |= AV_CODEC_FLAG_QSCALE;
        FContext->global_quality = Settings.GlobalQuality;
    }
    if (Settings.CompressionLevel >= 0) FContext->compression_level = Settings.CompressionLevel;
    if (Settings.GlobalHeader) FContext->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (Settings.Experimental) FContext->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    for (const auto& [name, value] : Settings.Options)
        Check(av_opt_set_int(FContext->priv_data, name.c_str(), value, 0), name.c_str());
    Check(avcodec_open2(FContext, codec, nullptr), "cannot open the encoder");
    FFrameSize = FContext->frame_size > 0 ? FContext->frame_size : kDefaultFrameSize;
    FTrailingSilentFrame = Settings.TrailingSilentFrame;
    FSmallLastFrame = (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) || FContext->frame_size == 0;
}

LavAudioEncoder::~LavAudioEncoder() {
    Release();
}

void LavAudioEncoder::Release() {
    av_packet_free(&FPacket);
    av_frame_free(&FFrame);
    avcodec_free_context(&FContext);
}

void LavAudioEncoder::Encode(const SampleView& Samples, const PacketSink& Sink) {
    int channels = FContext->ch_layout.nb_channels;
    if (Samples.Channels != channels) throw EncoderError("channel count changed");
    size_t start = FPending.size();
    FPending.resize(start + size_t(Samples.Frames) * channels);
    for (int f = 0; f < Samples.Frames; ++f)
        for (int c = 0; c < channels; ++c)
            FPending[start + size_t(f) * channels + c] = Samples.At(f, c);
    while (int(FPending.size() / channels) >= FFrameSize)
        SendFrame(FFrameSize, Sink);
}

void LavAudioEncoder::Flush(const PacketSink& Sink) {
    int channels = FContext->ch_layout.nb_channels;
    int left = int(FPending.size() / channels);
    if (left > 0) {
        // A codec that takes only whole frames gets the last one padded with silence.
        if (!FSmallLastFrame) FPending.resize(size_t(FFrameSize) * channels, 0);
        SendFrame(FSmallLastFrame ? left : FFrameSize, Sink);
    }
    if (FTrailingSilentFrame) {
        FPending.assign(size_t(FFrameSize) * channels, 0);
        SendFrame(FFrameSize, Sink);
    }
    Check(avcodec_send_frame(FContext, nullptr), "cannot flush the encoder");
    Receive(Sink);
}

void LavAudioEncoder::SendFrame(int Frames, const PacketSink& Sink) {
    int channels = FContext->ch_layout.nb_channels;
    av_frame_unref(FFrame);
    FFrame->format = FContext->sample_fmt;
    FFrame->nb_samples = Frames;
    FFrame->sample_rate = FContext->sample_rate;
    Check(av_channel_layout_copy(&FFrame->ch_layout, &FContext->ch_layout), "channel layout");
    Check(av_frame_get_buffer(FFrame, 0), "frame buffer");
    FillFrame(FFrame, FPending.data(), Frames, channels);
    FFrame->pts = FNextPts;
    FNextPts += Frames;
    FPending.erase(FPending.begin(), FPending.begin() + size_t(Frames) * channels);
    Check(avcodec_send_frame(FContext, FFrame), "cannot encode");
    Receive(Sink);
}

void LavAudioEncoder::Receive(const PacketSink& Sink) {
    for (;;) {
        int result = avcodec_receive_packet(FContext, FPacket);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        Check(result, "cannot encode");
        Sink(*FPacket);
        av_packet_unref(FPacket);
    }
}

LavMuxer::LavMuxer(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
                   const std::vector<TagEntry>& Metadata) {
    try {
        Setup(Path, FormatName, Settings, Metadata);
    } catch (...) {
        Release();
        throw;
    }
}

void LavMuxer::Setup(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
                     const std::vector<TagEntry>& Metadata) {
    Check(avformat_alloc_output_context2(&FFormat, nullptr, FormatName, Path.c_str()),
          "cannot make the container");
    Settings.GlobalHeader = (FFormat->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    FEncoder = std::make_unique<LavAudioEncoder>(Settings);
    FStream = avformat_new_stream(FFormat, nullptr);
    if (!FStream) throw EncoderError("cannot add the stream");
    FStream->time_base = FEncoder->Context()->time_base;
    Check(avcodec_parameters_from_context(FStream->codecpar, FEncoder->Context()), "stream parameters");
    for (const auto& entry : Metadata)
        av_dict_set(&FFormat->metadata, entry.Key, entry.Value.c_str(), 0);
    Check(avio_open(&FFormat->pb, Path.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
    Check(avformat_write_header(FFormat, nullptr), "cannot write the header");
}

LavMuxer::~LavMuxer() {
    Release();
}

void LavMuxer::Release() {
    if (FFormat) {
        if (FFormat->pb) avio_closep(&FFormat->pb);
        avformat_free_context(FFormat);
        FFormat = nullptr;
    }
    FEncoder.reset();
}

void LavMuxer::Encode(const SampleView& Samples) {
    FEncoder->Encode(Samples, [this](AVPacket& p) { Write(p); });
}

void LavMuxer::Finish() {
    if (FFinished) return;
    FFinished = true;
    FEncoder->Flush([this](AVPacket& p) { Write(p); });
    Check(av_write_trailer(FFormat), "cannot finish the file");
    bool failed = FFormat->pb->error < 0;
    Check(avio_closep(&FFormat->pb), "cannot close the file");
    if (failed) throw EncoderError("write failed");
}

void LavMuxer::Write(AVPacket& Packet) {
    av_packet_rescale_ts(&Packet, FEncoder->Context()->time_base, FStream->time_base);
    Packet.stream_index = FStream->index;
    Check(av_interleaved_write_frame(FFormat, &Packet), "cannot write");
}

} // namespace plugin
