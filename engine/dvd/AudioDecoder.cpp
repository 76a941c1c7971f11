#include "engine/dvd/AudioDecoder.h"

#include "engine/FFmpegPtr.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace dvd {
namespace {

// Damaged frames in a row after which the stream counts as undecodable.
constexpr int kMaxDamagedFrames = 100;
constexpr int kOutputChannels = 2;
// The downmix: centre and surround channels at -3 dB, the low-frequency channel left out, and the
// gains of each output channel scaled to sum to at most 1.
constexpr double kCenterMixLevel = 1.0 / std::numbers::sqrt2;
constexpr double kSurroundMixLevel = 1.0 / std::numbers::sqrt2;
constexpr double kLfeMixLevel = 0.0;
constexpr double kMaxChannelGain = 1.0;
constexpr int kMatrixSize = 64;
constexpr std::int64_t kGapToleranceTicks = std::int64_t(kAudioGapSeconds * kPtsClock);

// A packet's time stamp and the stream bytes the packet brought.
struct PacketStamp {
    std::int64_t Begin;
    std::int64_t End;
    std::int64_t Pts;
};

} // namespace

bool FillSilence(std::int64_t Frames, PcmSamples& Out, const PieceEmitter& Emit) {
    const std::size_t pieceSamples = std::size_t(kChunkFrames) * kOutputChannels;
    while (Frames > 0) {
        const std::size_t room = pieceSamples - std::min(Out.size(), pieceSamples);
        const std::size_t n =
            std::min<std::size_t>(std::size_t(Frames), std::max<std::size_t>(room / kOutputChannels, 1));
        Out.resize(Out.size() + n * kOutputChannels, 0);
        Frames -= static_cast<std::int64_t>(n);
        if (Out.size() >= pieceSamples && !Emit(Out)) return false;
    }
    return true;
}

bool SendSilence(std::int64_t Frames,
                 const std::function<bool(const std::int16_t* Samples, std::size_t Frames)>& Send) {
    PcmSamples piece;
    auto emit = [&Send](PcmSamples& Out) {
        const bool sent = Send(Out.data(), Out.size() / kOutputChannels);
        Out.clear();
        return sent;
    };
    return FillSilence(Frames, piece, emit) && (piece.empty() || emit(piece));
}

int AudioCodecOf(StreamId Id) {
    if (Id >= 0x80 && Id <= 0x87) return AV_CODEC_ID_AC3;
    if (Id >= 0x88 && Id <= 0x8f) return AV_CODEC_ID_DTS;
    if (Id >= 0xa0 && Id <= 0xa7) return AV_CODEC_ID_PCM_DVD;
    if (Id >= 0xc0 && Id <= 0xdf) return AV_CODEC_ID_MP2; // the decoder reads every layer
    return AV_CODEC_ID_NONE;
}

struct AudioDecoder::State {
    ffmpeg::CodecContextPtr Context;
    ffmpeg::ParserPtr Parser; // none for LPCM, whose packets decode as they come
    ffmpeg::PacketPtr Packet;
    ffmpeg::FramePtr Frame;
    ffmpeg::ResamplerPtr Converter;
    // The input the converter was made for.
    int InFormat = -1;
    int InRate = 0;
    AVChannelLayout InLayout{};
    int OutRate = 0;
    double Volume = 1.0;
    int Damaged = 0;
    // Where the samples stand in the title: the first one's time, and the frames delivered since.
    bool Placed = false;
    std::int64_t StartTicks = 0;
    std::int64_t Delivered = 0;
    // The stream's bytes handed to the parser and cut into frames by it (its frames follow each
    // other without leaving a byte out), and the time stamps of the packets that no frame has
    // started in yet.
    std::int64_t Fed = 0;
    std::int64_t Cut = 0;
    std::deque<PacketStamp> Stamps;
    // Where the frame after the last one passed over as played already would stand (its time, where
    // it has no stamp of its own); kNoPts while frames are delivered.
    std::int64_t Replayed = kNoPts;
    // The parser was started anew on data that follows none of what came before (Resync): what it
    // cuts first may be the end of a frame whose start was not read, until a frame decodes.
    bool Resynced = false;

    // The time stamp of the frame of Size bytes the parser cut next: a packet's stamp belongs to
    // the first frame that starts in the packet. Taken, where given, gets the packet it came from.
    std::int64_t StampOfFrame(int Size, PacketStamp* Taken = nullptr) {
        const std::int64_t start = Cut;
        Cut += Size;
        while (!Stamps.empty() && Stamps.front().End <= start)
            Stamps.pop_front(); // no frame started in that packet
        if (Stamps.empty() || Stamps.front().Begin > start) return kNoPts;
        if (Taken) *Taken = Stamps.front();
        std::int64_t pts = Stamps.front().Pts;
        Stamps.pop_front();
        return pts;
    }

    ~State() { av_channel_layout_uninit(&InLayout); }

    // Converts Count input frames (none: what the converter still holds) and appends the 16-bit
    // stereo frames to Out. The converter writes straight into Out: the samples are touched once.
    bool Run(const std::uint8_t* const* In, int Count, PcmSamples& Out) {
        int room = swr_get_out_samples(Converter.get(), Count);
        if (room <= 0) return room == 0;
        std::size_t at = Out.size();
        Out.resize(at + std::size_t(room) * kOutputChannels);
        auto* dst = reinterpret_cast<std::uint8_t*>(Out.data() + at);
        int got = swr_convert(Converter.get(), &dst, room, const_cast<const std::uint8_t**>(In), Count);
        Out.resize(at + std::size_t(std::max(got, 0)) * kOutputChannels);
        Delivered += std::max(got, 0);
        return got >= 0;
    }

    // Drains what the converter still holds.
    bool Drain(PcmSamples& Out) { return !Converter || Run(nullptr, 0, Out); }

    // One converter does the sample format, the downmix to stereo, the volume and the clipping to
    // 16 bits in one pass. Its mix is the library's own downmix with the gains of every output
    // channel summing to at most 1, so that it never clips, scaled by the volume.
    bool MakeConverter(const AVChannelLayout& Layout, int Format, int Rate) {
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* converter = nullptr;
        int made = swr_alloc_set_opts2(&converter, &stereo, AV_SAMPLE_FMT_S16, OutRate,
                                       const_cast<AVChannelLayout*>(&Layout),
                                       static_cast<AVSampleFormat>(Format), Rate, 0, nullptr);
        Converter.reset(converter);
        if (made < 0) return false;
        // Mixing and scaling in float whatever the input, as 16-bit input would otherwise be mixed
        // in fixed point.
        av_opt_set_sample_fmt(Converter.get(), "internal_sample_fmt", AV_SAMPLE_FMT_FLTP, 0);
        if (Volume != 1.0 || av_channel_layout_compare(&Layout, &stereo) != 0) {
            // The library's matrix builder rescales a row and a column for every channel it can
            // name, not only the layouts' own, so the table is as big as its own.
            std::vector<double> matrix(std::size_t(kMatrixSize) * kMatrixSize);
            if (swr_build_matrix2(&Layout, &stereo, kCenterMixLevel, kSurroundMixLevel, kLfeMixLevel,
                                  kMaxChannelGain, 1.0, matrix.data(), kMatrixSize, AV_MATRIX_ENCODING_NONE,
                                  nullptr) < 0)
                return false;
            for (double& gain : matrix)
                gain *= Volume;
            if (swr_set_matrix(Converter.get(), matrix.data(), kMatrixSize) < 0) return false;
        }
        return swr_init(Converter.get()) >= 0;
    }

    bool Convert(const AVFrame& In, PcmSamples& Out) {
        AVChannelLayout layout{};
        if (In.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&layout, In.ch_layout.nb_channels);
        else if (av_channel_layout_copy(&layout, &In.ch_layout) < 0)
            return false;
        if (OutRate == 0) OutRate = In.sample_rate;
        bool same = Converter && In.format == InFormat && In.sample_rate == InRate &&
                    av_channel_layout_compare(&layout, &InLayout) == 0;
        if (!same) {
            if (!Drain(Out) || !MakeConverter(layout, In.format, In.sample_rate)) {
                av_channel_layout_uninit(&layout);
                return false;
            }
            InFormat = In.format;
            InRate = In.sample_rate;
            av_channel_layout_uninit(&InLayout);
            InLayout = layout;
            layout = {};
        }
        av_channel_layout_uninit(&layout);
        return Run(In.extended_data, In.nb_samples, Out);
    }
};

AudioDecoder::AudioDecoder() = default;
AudioDecoder::~AudioDecoder() = default;

bool AudioDecoder::Open(StreamId Id, double Volume) {
    // A damaged block is told as the gap it leaves, not in the library's words.
    ffmpeg::KeepQuiet();
    FS = std::make_unique<State>();
    auto id = static_cast<AVCodecID>(AudioCodecOf(Id));
    const AVCodec* codec = id == AV_CODEC_ID_NONE ? nullptr : avcodec_find_decoder(id);
    if (!codec) return false;
    FS->Context.reset(avcodec_alloc_context3(codec));
    FS->Packet.reset(av_packet_alloc());
    FS->Frame.reset(av_frame_alloc());
    if (!FS->Context || !FS->Packet || !FS->Frame) return false;
    if (id != AV_CODEC_ID_PCM_DVD) {
        FS->Parser.reset(av_parser_init(id));
        if (!FS->Parser) return false;
    }
    if (avcodec_open2(FS->Context.get(), codec, nullptr) < 0) return false;
    FS->Volume = std::max(0.0, std::isfinite(Volume) ? Volume : 0.0);
    return true;
}

int AudioDecoder::SampleRate() const {
    return FS ? FS->OutRate : 0;
}

bool AudioDecoder::Placed() const {
    return FS && FS->Placed;
}

double AudioDecoder::StartSeconds() const {
    return FS && FS->Placed ? double(FS->StartTicks) / kPtsClock : 0.0;
}

bool AudioDecoder::Place(std::int64_t Pts, PcmSamples& Out, bool& Played) {
    State& s = *FS;
    Played = false;
    // A frame without a stamp of its own follows the one before it.
    if (Pts == kNoPts) Pts = s.Replayed;
    s.Replayed = kNoPts;
    if (Pts == kNoPts) return true;
    int rate = s.OutRate > 0 ? s.OutRate : s.Frame->sample_rate;
    if (rate <= 0) return true;
    if (!s.Placed) {
        // Frames decoded before the first time stamp came just before it.
        s.Placed = true;
        s.StartTicks = Pts - s.Delivered * kPtsClock / rate;
        return true;
    }
    std::int64_t at = s.StartTicks + s.Delivered * kPtsClock / rate;
    // A frame whose time the samples have passed was delivered already: the stream is read again.
    if (at - Pts > kGapToleranceTicks && s.Frame->sample_rate > 0) {
        Played = true;
        s.Replayed = Pts + std::int64_t(s.Frame->nb_samples) * kPtsClock / s.Frame->sample_rate;
        return true;
    }
    // A time stamp a little behind the samples is not followed: the samples go on where they stand.
    if (Pts - at <= kGapToleranceTicks) return true;
    std::int64_t frames = (Pts - at) * rate / kPtsClock;
    if (FLogGaps)
        ReportGap(FGaps, GapFill::Sound, double(at) / kPtsClock, double(Pts - at) / kPtsClock, "silence");
    // The converter holds no samples back at one rate, so the silence goes right before the frame.
    s.Delivered += frames;
    if (FEmit) return FillSilence(frames, Out, FEmit);
    Out.resize(Out.size() + std::size_t(frames) * kOutputChannels, 0);
    return true;
}

bool AudioDecoder::Receive(PcmSamples& Out) {
    for (;;) {
        int err = avcodec_receive_frame(FS->Context.get(), FS->Frame.get());
        if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return true;
        if (err < 0) return ++FS->Damaged < kMaxDamagedFrames;
        FS->Damaged = 0;
        bool played = false;
        bool ok = Place(FS->Frame->pts == AV_NOPTS_VALUE ? kNoPts : FS->Frame->pts, Out, played) &&
                  (played || FS->Convert(*FS->Frame, Out));
        av_frame_unref(FS->Frame.get());
        if (!ok) return false;
    }
}

bool AudioDecoder::Send(const std::uint8_t* Data, int Size, std::int64_t Pts, PcmSamples& Out) {
    FS->Packet->data = const_cast<std::uint8_t*>(Data);
    FS->Packet->size = Size;
    FS->Packet->pts = Pts == kNoPts ? AV_NOPTS_VALUE : Pts;
    int err = avcodec_send_packet(FS->Context.get(), Data ? FS->Packet.get() : nullptr);
    FS->Packet->data = nullptr;
    FS->Packet->size = 0;
    if (err == AVERROR(EAGAIN)) {
        // The decoder holds frames still to be taken; take them and offer the packet again.
        if (!Receive(Out)) return false;
        return Send(Data, Size, Pts, Out);
    }
    if (err < 0 && err != AVERROR_EOF && ++FS->Damaged >= kMaxDamagedFrames) return false;
    return Receive(Out);
}

bool AudioDecoder::Decode(const std::uint8_t* Data, int Size, std::int64_t Pts, PcmSamples& Out) {
    if (!FS || !FS->Context) return false;
    if (!FS->Parser) return Size <= 0 || Send(Data, Size, Pts, Out);
    if (Pts != kNoPts && Size > 0) FS->Stamps.push_back({FS->Fed, FS->Fed + Size, Pts});
    FS->Fed += std::max(Size, 0);
    while (Size > 0) {
        std::uint8_t* frame = nullptr;
        int frameSize = 0;
        int used = av_parser_parse2(FS->Parser.get(), FS->Context.get(), &frame, &frameSize, Data, Size,
                                    AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) return false;
        Data += used;
        Size -= used;
        if (frameSize > 0) {
            PacketStamp taken{0, 0, kNoPts};
            const std::int64_t start = FS->Cut;
            const std::int64_t pts = FS->StampOfFrame(frameSize, &taken);
            const int damaged = FS->Damaged;
            if (!Send(frame, frameSize, pts, Out)) return false;
            if (FS->Resynced && FS->Damaged > damaged) {
                // The end of a frame begun in what could not be read is no frame: the stamp is the
                // first whole frame's that starts in its packet.
                if (pts != kNoPts)
                    FS->Stamps.push_front({std::max(taken.Begin, start + frameSize), taken.End, pts});
            } else if (FS->Damaged == 0) {
                FS->Resynced = false;
            }
        }
        if (used == 0 && frameSize == 0) break;
    }
    return true;
}

void AudioDecoder::Resync() {
    if (!FS) return;
    FS->Replayed = kNoPts;
    if (!FS->Parser) return;
    FS->Parser.reset(av_parser_init(FS->Context->codec_id));
    FS->Stamps.clear();
    FS->Fed = FS->Cut = 0;
    FS->Resynced = true;
}

bool AudioDecoder::Flush(PcmSamples& Out) {
    if (!FS || !FS->Context) return false;
    if (FS->Parser) {
        std::uint8_t* frame = nullptr;
        int frameSize = 0;
        av_parser_parse2(FS->Parser.get(), FS->Context.get(), &frame, &frameSize, nullptr, 0, AV_NOPTS_VALUE,
                         AV_NOPTS_VALUE, 0);
        if (frameSize > 0 && !Send(frame, frameSize, FS->StampOfFrame(frameSize), Out)) return false;
    }
    if (!Send(nullptr, 0, kNoPts, Out)) return false;
    return FS->Drain(Out);
}

} // namespace dvd
