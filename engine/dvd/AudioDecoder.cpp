#include "engine/dvd/AudioDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace dvd {
namespace {

// Damaged frames in a row after which the stream counts as undecodable.
constexpr int kMaxDamagedFrames = 100;
constexpr int kOutputChannels = 2;
constexpr float kFullScale = 32768.0f;

} // namespace

int AudioCodecOf(StreamId Id) {
    if (Id >= 0x80 && Id <= 0x87) return AV_CODEC_ID_AC3;
    if (Id >= 0x88 && Id <= 0x8f) return AV_CODEC_ID_DTS;
    if (Id >= 0xa0 && Id <= 0xa7) return AV_CODEC_ID_PCM_DVD;
    if (Id >= 0xc0 && Id <= 0xdf) return AV_CODEC_ID_MP2; // the decoder reads every layer
    return AV_CODEC_ID_NONE;
}

struct AudioDecoder::State {
    AVCodecContext* Context = nullptr;
    AVCodecParserContext* Parser = nullptr; // none for LPCM, whose packets decode as they come
    AVPacket* Packet = nullptr;
    AVFrame* Frame = nullptr;
    SwrContext* Converter = nullptr;
    // The input the converter was made for.
    int InFormat = -1;
    int InRate = 0;
    AVChannelLayout InLayout{};
    int OutRate = 0;
    float Scale = kFullScale;
    int Damaged = 0;
    std::vector<float> Mixed;

    ~State() {
        swr_free(&Converter);
        av_channel_layout_uninit(&InLayout);
        av_frame_free(&Frame);
        av_packet_free(&Packet);
        if (Parser) av_parser_close(Parser);
        avcodec_free_context(&Context);
    }

    // Appends Count mixed frames, scaled and clipped to 16 bits.
    void Store(int Count, std::vector<std::int16_t>& Out) {
        std::size_t at = Out.size();
        Out.resize(at + std::size_t(Count) * kOutputChannels);
        std::int16_t* dst = Out.data() + at;
        const float* src = Mixed.data();
        const float scale = Scale;
        for (int i = 0; i < Count * kOutputChannels; ++i) {
            float v = std::clamp(src[i] * scale, -32768.0f, 32767.0f);
            // Rounds half away from zero; a plain loop the compiler vectorises.
            dst[i] = static_cast<std::int16_t>(v + (v >= 0 ? 0.5f : -0.5f));
        }
    }

    // Drains what the converter still holds.
    bool Drain(std::vector<std::int16_t>& Out) {
        if (!Converter) return true;
        int room = swr_get_out_samples(Converter, 0);
        if (room <= 0) return true;
        Mixed.resize(std::size_t(room) * kOutputChannels);
        auto* dst = reinterpret_cast<std::uint8_t*>(Mixed.data());
        int got = swr_convert(Converter, &dst, room, nullptr, 0);
        if (got < 0) return false;
        Store(got, Out);
        return true;
    }

    bool Convert(const AVFrame& In, std::vector<std::int16_t>& Out) {
        AVChannelLayout layout{};
        if (In.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, In.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&layout, &In.ch_layout) < 0)
            return false;
        if (OutRate == 0) OutRate = In.sample_rate;
        bool same = Converter && In.format == InFormat && In.sample_rate == InRate &&
                    av_channel_layout_compare(&layout, &InLayout) == 0;
        if (!same) {
            if (!Drain(Out)) return false;
            swr_free(&Converter);
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&Converter, &stereo, AV_SAMPLE_FMT_FLT, OutRate, &layout,
                                    static_cast<AVSampleFormat>(In.format), In.sample_rate, 0, nullptr) < 0)
                return false;
            // A downmix keeps the sum of its gains at 1, so that it never clips.
            av_opt_set_double(Converter, "rematrix_maxval", 1.0, 0);
            if (swr_init(Converter) < 0) return false;
            InFormat = In.format;
            InRate = In.sample_rate;
            av_channel_layout_uninit(&InLayout);
            InLayout = layout;
            layout = {};
        }
        av_channel_layout_uninit(&layout);
        int room = swr_get_out_samples(Converter, In.nb_samples);
        Mixed.resize(std::size_t(std::max(room, 0)) * kOutputChannels);
        auto* dst = reinterpret_cast<std::uint8_t*>(Mixed.data());
        int got = swr_convert(Converter, &dst, room, const_cast<const std::uint8_t**>(In.extended_data),
                              In.nb_samples);
        if (got < 0) return false;
        Store(got, Out);
        return true;
    }
};

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::Open(StreamId Id, double Volume) {
    FS = std::make_unique<State>();
    auto id = static_cast<AVCodecID>(AudioCodecOf(Id));
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!codec) return false;
    FS->Context = avcodec_alloc_context3(codec);
    FS->Packet = av_packet_alloc();
    FS->Frame = av_frame_alloc();
    if (!FS->Context || !FS->Packet || !FS->Frame) return false;
    if (id != AV_CODEC_ID_PCM_DVD) {
        FS->Parser = av_parser_init(id);
        if (!FS->Parser) return false;
    }
    if (avcodec_open2(FS->Context, codec, nullptr) < 0) return false;
    FS->Scale = static_cast<float>(std::max(0.0, std::isfinite(Volume) ? Volume : 0.0) * kFullScale);
    return true;
}

int AudioDecoder::SampleRate() const {
    return FS ? FS->OutRate : 0;
}

bool AudioDecoder::Receive(std::vector<std::int16_t>& Out) {
    for (;;) {
        int err = avcodec_receive_frame(FS->Context, FS->Frame);
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) return ++FS->Damaged < kMaxDamagedFrames;
        FS->Damaged = 0;
        bool ok = FS->Convert(*FS->Frame, Out);
        av_frame_unref(FS->Frame);
        if (!ok) return false;
    }
}

bool AudioDecoder::Send(const std::uint8_t* Data, int Size, std::vector<std::int16_t>& Out) {
    FS->Packet->data = const_cast<std::uint8_t*>(Data);
    FS->Packet->size = Size;
    int err = avcodec_send_packet(FS->Context, Data ? FS->Packet : nullptr);
    FS->Packet->data = nullptr;
    FS->Packet->size = 0;
    if (err == AVERROR(EAGAIN)) {
        // The decoder holds frames still to be taken; take them and offer the packet again.
        if (!Receive(Out)) return false;
        return Send(Data, Size, Out);
    }
    if (err < 0 && err != AVERROR_EOF && ++FS->Damaged >= kMaxDamagedFrames) return false;
    return Receive(Out);
}

bool AudioDecoder::Decode(const std::uint8_t* Data, int Size, std::vector<std::int16_t>& Out) {
    if (!FS || !FS->Context) return false;
    if (!FS->Parser) return Size <= 0 || Send(Data, Size, Out);
    while (Size > 0) {
        std::uint8_t* frame = nullptr;
        int frameSize = 0;
        int used = av_parser_parse2(FS->Parser, FS->Context, &frame, &frameSize, Data, Size, AV_NOPTS_VALUE,
                                    AV_NOPTS_VALUE, 0);
        if (used < 0) return false;
        Data += used;
        Size -= used;
        if (frameSize > 0 && !Send(frame, frameSize, Out)) return false;
        if (used == 0 && frameSize == 0) break;
    }
    return true;
}

bool AudioDecoder::Flush(std::vector<std::int16_t>& Out) {
    if (!FS || !FS->Context) return false;
    if (FS->Parser) {
        std::uint8_t* frame = nullptr;
        int frameSize = 0;
        av_parser_parse2(FS->Parser, FS->Context, &frame, &frameSize, nullptr, 0, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        if (frameSize > 0 && !Send(frame, frameSize, Out)) return false;
    }
    if (!Send(nullptr, 0, Out)) return false;
    return FS->Drain(Out);
}

} // namespace dvd
