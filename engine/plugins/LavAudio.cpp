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
    context_ = avcodec_alloc_context3(codec);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!context_ || !frame_ || !packet_) throw EncoderError("out of memory");
    context_->sample_rate = Settings.SampleRate;
    context_->time_base = AVRational{1, Settings.SampleRate};
    av_channel_layout_default(&context_->ch_layout, Settings.Channels);
    context_->sample_fmt = ChooseFormat(codec);
    if (Settings.BitRate > 0) context_->bit_rate = Settings.BitRate;
    if (Settings.Profile != -99) context_->profile = Settings.Profile;
    if (Settings.Cutoff > 0) context_->cutoff = Settings.Cutoff;
    if (Settings.GlobalQuality >= 0) {
        context_->flags |= AV_CODEC_FLAG_QSCALE;
        context_->global_quality = Settings.GlobalQuality;
    }
    if (Settings.GlobalHeader) context_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (Settings.Experimental) context_->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    for (const auto& [name, value] : Settings.Options)
        Check(av_opt_set_int(context_->priv_data, name.c_str(), value, 0), name.c_str());
    Check(avcodec_open2(context_, codec, nullptr), "cannot open the encoder");
    frameSize_ = context_->frame_size > 0 ? context_->frame_size : kDefaultFrameSize;
    trailingSilentFrame_ = Settings.TrailingSilentFrame;
    smallLastFrame_ = (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) || context_->frame_size == 0;
}

LavAudioEncoder::~LavAudioEncoder() {
    Release();
}

void LavAudioEncoder::Release() {
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&context_);
}

void LavAudioEncoder::Encode(const SampleView& Samples, const PacketSink& Sink) {
    int channels = context_->ch_layout.nb_channels;
    if (Samples.Channels != channels) throw EncoderError("channel count changed");
    size_t start = pending_.size();
    pending_.resize(start + size_t(Samples.Frames) * channels);
    for (int f = 0; f < Samples.Frames; ++f)
        for (int c = 0; c < channels; ++c)
            pending_[start + size_t(f) * channels + c] = Samples.At(f, c);
    while (int(pending_.size() / channels) >= frameSize_)
        SendFrame(frameSize_, Sink);
}

void LavAudioEncoder::Flush(const PacketSink& Sink) {
    int channels = context_->ch_layout.nb_channels;
    int left = int(pending_.size() / channels);
    if (left > 0) {
        // A codec that takes only whole frames gets the last one padded with silence.
        if (!smallLastFrame_) pending_.resize(size_t(frameSize_) * channels, 0);
        SendFrame(smallLastFrame_ ? left : frameSize_, Sink);
    }
    if (trailingSilentFrame_) {
        pending_.assign(size_t(frameSize_) * channels, 0);
        SendFrame(frameSize_, Sink);
    }
    Check(avcodec_send_frame(context_, nullptr), "cannot flush the encoder");
    Receive(Sink);
}

void LavAudioEncoder::SendFrame(int Frames, const PacketSink& Sink) {
    int channels = context_->ch_layout.nb_channels;
    av_frame_unref(frame_);
    frame_->format = context_->sample_fmt;
    frame_->nb_samples = Frames;
    frame_->sample_rate = context_->sample_rate;
    Check(av_channel_layout_copy(&frame_->ch_layout, &context_->ch_layout), "channel layout");
    Check(av_frame_get_buffer(frame_, 0), "frame buffer");
    FillFrame(frame_, pending_.data(), Frames, channels);
    frame_->pts = nextPts_;
    nextPts_ += Frames;
    pending_.erase(pending_.begin(), pending_.begin() + size_t(Frames) * channels);
    Check(avcodec_send_frame(context_, frame_), "cannot encode");
    Receive(Sink);
}

void LavAudioEncoder::Receive(const PacketSink& Sink) {
    for (;;) {
        int result = avcodec_receive_packet(context_, packet_);
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        Check(result, "cannot encode");
        Sink(*packet_);
        av_packet_unref(packet_);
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
    Check(avformat_alloc_output_context2(&format_, nullptr, FormatName, Path.c_str()),
          "cannot make the container");
    Settings.GlobalHeader = (format_->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    encoder_ = std::make_unique<LavAudioEncoder>(Settings);
    stream_ = avformat_new_stream(format_, nullptr);
    if (!stream_) throw EncoderError("cannot add the stream");
    stream_->time_base = encoder_->Context()->time_base;
    Check(avcodec_parameters_from_context(stream_->codecpar, encoder_->Context()), "stream parameters");
    for (const auto& entry : Metadata)
        av_dict_set(&format_->metadata, entry.Key, entry.Value.c_str(), 0);
    Check(avio_open(&format_->pb, Path.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
    Check(avformat_write_header(format_, nullptr), "cannot write the header");
}

LavMuxer::~LavMuxer() {
    Release();
}

void LavMuxer::Release() {
    if (format_) {
        if (format_->pb) avio_closep(&format_->pb);
        avformat_free_context(format_);
        format_ = nullptr;
    }
    encoder_.reset();
}

void LavMuxer::Encode(const SampleView& Samples) {
    encoder_->Encode(Samples, [this](AVPacket& p) { Write(p); });
}

void LavMuxer::Finish() {
    if (finished_) return;
    finished_ = true;
    encoder_->Flush([this](AVPacket& p) { Write(p); });
    Check(av_write_trailer(format_), "cannot finish the file");
    bool failed = format_->pb->error < 0;
    Check(avio_closep(&format_->pb), "cannot close the file");
    if (failed) throw EncoderError("write failed");
}

void LavMuxer::Write(AVPacket& Packet) {
    av_packet_rescale_ts(&Packet, encoder_->Context()->time_base, stream_->time_base);
    Packet.stream_index = stream_->index;
    Check(av_interleaved_write_frame(format_, &Packet), "cannot write");
}

} // namespace plugin
