/*
 * Encodes 16-bit sound with libavcodec and writes it, with an optional video stream, into a
 * container through libavformat. Samples pass through a FIFO that cuts them into frames of the
 * codec's size, and the finished packets go to a callback. The muxer's callback converts their
 * timestamps to the stream's time base and writes them interleaved. Construction opens the codecs
 * and writes the header; finishing drains the encoders before the trailer is written and the file
 * closed. Library failures surface as EncoderError.
 */
#include "engine/plugins/LavAudio.h"

#include "platform/core/SystemErrorText.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>

namespace plugin {

namespace {

// Codecs without a fixed frame size take blocks of this many frames.
constexpr int kDefaultFrameSize = 1024;
constexpr const char* kMovieTimescale = "movie_timescale";

// FFmpeg returns errors as negative numbers, system errors as a negated errno, which AVUNERROR
// turns back for the test on open files. Zero and positive results pass.
void Check(int Result, const char* What) {
    if (Result < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(Result, text, sizeof text);
        // A limit on open files is told in the words every part of the program tells it in.
        throw EncoderError(std::string(What) + ": " +
                           (OutOfFiles(AVUNERROR(Result)) ? SystemErrorText(AVUNERROR(Result)) : text));
    }
}

// Copies Frames interleaved 16-bit frames into an AVFrame of the codec's sample format.
void FillFrame(AVFrame* Frame, const int16_t* Samples, int Frames, int Channels) {
    // Packed formats keep the channels side by side in data[0], planar ones have a plane for each
    // channel. In stereo, frame 3 of channel 1 is data[0][7] when packed and data[1][3] when
    // planar.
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
                // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
                reinterpret_cast<float*>(Frame->data[0])[f * Channels + c] = s / 32768.0f;
                break;
            case AV_SAMPLE_FMT_FLTP:
                reinterpret_cast<float*>(Frame->data[c])[f] = s / 32768.0f;
                break;
            case AV_SAMPLE_FMT_S32:
                // The sample moves to the upper 16 bits; the lowest, -32768 * 65536 = -2147483648,
                // still fits an int32_t.
                reinterpret_cast<int32_t*>(Frame->data[0])[f * Channels + c] = s * 65536;
                break;
            case AV_SAMPLE_FMT_S32P:
                reinterpret_cast<int32_t*>(Frame->data[c])[f] = s * 65536;
                break;
            default:
                // ChooseFormat picks from the same six formats; one added there needs a case here.
                throw EncoderError("unsupported sample format");
            }
        }
    }
}

// The order of the preferred list decides, not the codec's own order. A codec offering S16 and
// FLTP therefore gets FLTP.
AVSampleFormat ChooseFormat(const AVCodec* Codec) {
    const AVSampleFormat preferred[] = {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT,  AV_SAMPLE_FMT_S16,
                                        AV_SAMPLE_FMT_S16P, AV_SAMPLE_FMT_S32P, AV_SAMPLE_FMT_S32};
    // A codec that publishes no list is given 16-bit samples, the form the input already has.
    if (!Codec->sample_fmts) return AV_SAMPLE_FMT_S16;
    for (AVSampleFormat want : preferred)
        for (const AVSampleFormat* f = Codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == want) return want;
    throw EncoderError("no usable sample format");
}

} // namespace

LavAudioEncoder::LavAudioEncoder(const LavEncoderSettings& Settings) {
    // The owning pointers give back what was made so far when the set-up fails.
    Setup(Settings);
}

// The order matters: the context's fields and private options have to be set before avcodec_open2,
// while the frame size, and with it the FIFO and the frame buffer, is known only after it.
void LavAudioEncoder::Setup(const LavEncoderSettings& Settings) {
    ffmpeg::KeepQuiet();
    const AVCodec* codec = avcodec_find_encoder_by_name(Settings.CodecName.c_str());
    if (!codec) throw EncoderError("no encoder " + Settings.CodecName);
    FContext.reset(avcodec_alloc_context3(codec));
    FFrame.reset(av_frame_alloc());
    FPacket.reset(av_packet_alloc());
    if (!FContext || !FFrame || !FPacket) throw EncoderError("out of memory");
    AVCodecContext* context = FContext.get();
    context->sample_rate = Settings.SampleRate;
    // One tick is one sample, so SendFrame can use a running count of samples as the timestamp.
    context->time_base = AVRational{1, Settings.SampleRate};
    av_channel_layout_default(&context->ch_layout, Settings.Channels);
    context->sample_fmt = ChooseFormat(codec);
    if (Settings.BitRate > 0) context->bit_rate = Settings.BitRate;
    if (Settings.Profile != -99) context->profile = Settings.Profile;
    if (Settings.Cutoff > 0) context->cutoff = Settings.Cutoff;
    // Zero counts as a quality and a negative value means none was asked for. The number is passed
    // on unscaled, whereas SetupVideo multiplies its own by FF_QP2LAMBDA.
    if (Settings.GlobalQuality >= 0) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        context->global_quality = Settings.GlobalQuality;
    }
    if (Settings.CompressionLevel >= 0) context->compression_level = Settings.CompressionLevel;
    if (Settings.GlobalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (Settings.Experimental) context->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // These are options private to the codec. A name it does not know, or a value out of range,
    // ends the set-up with that name in the message.
    for (const auto& [name, value] : Settings.Options)
        Check(av_opt_set_int(context->priv_data, name.c_str(), value, 0), name.c_str());
    Check(avcodec_open2(context, codec, nullptr), "cannot open the encoder");
    FFrameSize = context->frame_size > 0 ? context->frame_size : kDefaultFrameSize;
    FTrailingSilentFrame = Settings.TrailingSilentFrame;
    // A codec with no fixed frame size can take a short last block, just like one that declares
    // the capability; Flush pads for the others.
    FSmallLastFrame = (codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) || context->frame_size == 0;

    int channels = context->ch_layout.nb_channels;
    // The FIFO holds interleaved 16-bit samples whatever the codec wants, so its calls take a
    // single plane. It grows when more is written than was allocated here.
    FFifo.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, channels, FFrameSize));
    if (!FFifo) throw EncoderError("out of memory");
    FFrame->format = context->sample_fmt;
    FFrame->nb_samples = FFrameSize;
    FFrame->sample_rate = context->sample_rate;
    Check(av_channel_layout_copy(&FFrame->ch_layout, &context->ch_layout), "channel layout");
    // One frame with room for FFrameSize samples is allocated here and reused by SendFrame for the
    // whole stream.
    Check(av_frame_get_buffer(FFrame.get(), 0), "frame buffer");
}

LavAudioEncoder::~LavAudioEncoder() = default;

// Input may come in blocks of varying length. What does not fill a codec frame stays in the FIFO
// for the next call or for Flush.
void LavAudioEncoder::Encode(const SampleView& Samples, const PacketSink& Sink) {
    int channels = FContext->ch_layout.nb_channels;
    if (Samples.Channels != channels) throw EncoderError("channel count changed");
    if (Samples.Frames <= 0) return;
    const int16_t* interleaved = Samples.Interleaved;
    // The FIFO takes interleaved samples, so planar input is rearranged first: L0 L1 and R0 R1
    // become L0 R0 L1 R1.
    if (Samples.Layout == kLayoutPlanar) {
        FInterleaved.resize(size_t(Samples.Frames) * channels);
        for (int f = 0; f < Samples.Frames; ++f)
            for (int c = 0; c < channels; ++c)
                FInterleaved[size_t(f) * channels + c] = Samples.At(f, c);
        interleaved = FInterleaved.data();
    }
    void* planes[1] = {const_cast<int16_t*>(interleaved)};
    if (av_audio_fifo_write(FFifo.get(), planes, Samples.Frames) < Samples.Frames)
        throw EncoderError("out of memory");
    // With a frame size of 1024, 1000 frames queued and 1500 new ones make 2500: two codec frames
    // go out and 452 stay.
    while (av_audio_fifo_size(FFifo.get()) >= FFrameSize)
        SendFrame(FFrameSize, Sink);
}

// Overwrites FInterleaved, which is free for this because the FIFO copies what is written to it.
void LavAudioEncoder::QueueSilence(int Frames) {
    FInterleaved.assign(size_t(Frames) * FContext->ch_layout.nb_channels, 0);
    void* planes[1] = {FInterleaved.data()};
    if (av_audio_fifo_write(FFifo.get(), planes, Frames) < Frames) throw EncoderError("out of memory");
}

// Ends the stream: whole frames first, then the remainder, then the silent frame if asked for, and
// last the packets the codec still holds. The codec takes no more sound afterwards.
void LavAudioEncoder::Flush(const PacketSink& Sink) {
    // An Encode whose packet writes failed may have left several frames queued.
    while (av_audio_fifo_size(FFifo.get()) >= FFrameSize)
        SendFrame(FFrameSize, Sink);
    int left = av_audio_fifo_size(FFifo.get());
    if (left > 0) {
        // A codec that takes only whole frames gets the last one padded with silence.
        if (!FSmallLastFrame) QueueSilence(FFrameSize - left);
        // With 452 left of 1024, a codec that accepts short frames gets 452; another gets 1024, of
        // which 572 are silence.
        SendFrame(FSmallLastFrame ? left : FFrameSize, Sink);
    }
    if (FTrailingSilentFrame) {
        QueueSilence(FFrameSize);
        SendFrame(FFrameSize, Sink);
    }
    // A null frame tells the codec that the input has ended, so that Receive can drain it to the
    // end.
    Check(avcodec_send_frame(FContext.get(), nullptr), "cannot flush the encoder");
    Receive(Sink);
}

void LavAudioEncoder::SendFrame(int Frames, const PacketSink& Sink) {
    int channels = FContext->ch_layout.nb_channels;
    // The codec may still hold the last frame's buffers: making the frame writable copies them
    // away only then. The buffers keep their full size, as a short last frame is followed by a
    // whole one when a silent frame closes the stream.
    FFrame->nb_samples = FFrameSize;
    Check(av_frame_make_writable(FFrame.get()), "frame buffer");
    FFrame->nb_samples = Frames;
    // FInterleaved may have carried Encode's rearranged input, but that is already in the FIFO by
    // now.
    FInterleaved.resize(size_t(Frames) * channels);
    void* planes[1] = {FInterleaved.data()};
    if (av_audio_fifo_read(FFifo.get(), planes, Frames) < Frames) throw EncoderError("samples lost");
    FillFrame(FFrame.get(), FInterleaved.data(), Frames, channels);
    // Timestamps count samples: with frames of 1024 they run 0, 1024, 2048. Adding the actual
    // length keeps them right after a short frame.
    FFrame->pts = FNextPts;
    FNextPts += Frames;
    Check(avcodec_send_frame(FContext.get(), FFrame.get()), "cannot encode");
    Receive(Sink);
}

// One frame sent may yield no packet or several, so this loops until the codec wants more input
// (EAGAIN) or has been drained (EOF). Neither is an error.
void LavAudioEncoder::Receive(const PacketSink& Sink) {
    for (;;) {
        int result = avcodec_receive_packet(FContext.get(), FPacket.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        Check(result, "cannot encode");
        Sink(*FPacket);
        // The packet is reused, so whatever reference the sink left in it is dropped before the
        // next round.
        av_packet_unref(FPacket.get());
    }
}

LavMuxer::LavMuxer(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
                   const std::vector<TagEntry>& Metadata, const LavVideoSettings* Video) {
    Setup(Path, FormatName, Settings, Metadata, Video);
}

// The streams, metadata and muxer options have to be in place before the header is written at the
// end. Settings comes by value because the container decides one of its fields.
void LavMuxer::Setup(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
                     const std::vector<TagEntry>& Metadata, const LavVideoSettings* Video) {
    AVFormatContext* format = nullptr;
    Check(avformat_alloc_output_context2(&format, nullptr, FormatName, Path.c_str()),
          "cannot make the container");
    // Ownership passes to the member at once, so a later failure in the set-up still frees the
    // container.
    FFormat.reset(format);
    // Containers with this flag keep the codec's header data in their own header instead of in the
    // packets, and the encoder has to know that before it is opened.
    Settings.GlobalHeader = (format->oformat->flags & AVFMT_GLOBALHEADER) != 0;
    // Video is added first, so it becomes stream 0 and the audio stream 1; without video the audio
    // is stream 0.
    if (Video) SetupVideo(*Video);
    FEncoder = std::make_unique<LavAudioEncoder>(Settings);
    FStream = avformat_new_stream(format, nullptr);
    if (!FStream) throw EncoderError("cannot add the stream");
    // This is a proposal: writing the header may change the stream's time base, which is why Write
    // rescales the timestamps.
    FStream->time_base = FEncoder->Context()->time_base;
    Check(avcodec_parameters_from_context(FStream->codecpar, FEncoder->Context()), "stream parameters");
    for (const auto& entry : Metadata)
        av_dict_set(&format->metadata, entry.Key, entry.Value.c_str(), 0);
    Check(avio_open(&format->pb, Path.c_str(), AVIO_FLAG_WRITE), "cannot create the file");
    // An MP4's edit list gives the playable length in the movie's time scale, by default thousandths
    // of a second: counted in samples, the length is the input's exactly, not up to a millisecond short.
    if (!Video && format->priv_data && av_opt_find(format->priv_data, kMovieTimescale, nullptr, 0, 0))
        Check(av_opt_set_int(format->priv_data, kMovieTimescale, Settings.SampleRate, 0), kMovieTimescale);
    Check(avformat_write_header(format, nullptr), "cannot write the header");
}

void LavMuxer::SetupVideo(const LavVideoSettings& Video) {
    const AVCodec* codec = avcodec_find_encoder_by_name(Video.CodecName.c_str());
    if (!codec) throw EncoderError("no encoder " + Video.CodecName);
    FVideoContext.reset(avcodec_alloc_context3(codec));
    FPicture.reset(av_frame_alloc());
    FVideoPacket.reset(av_packet_alloc());
    if (!FVideoContext || !FPicture || !FVideoPacket) throw EncoderError("out of memory");
    AVCodecContext* context = FVideoContext.get();
    context->width = Video.Width;
    context->height = Video.Height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->framerate = Video.FrameRate;
    // The inverse of the frame rate makes one tick one picture, 1/25 s at 25 pictures a second, so
    // EncodeVideo can use its picture counter as the timestamp.
    context->time_base = av_inv_q(Video.FrameRate);
    context->sample_aspect_ratio = {1, 1};
    if (Video.BitRate > 0) context->bit_rate = Video.BitRate;
    if (Video.GlobalQuality >= 0) {
        context->flags |= AV_CODEC_FLAG_QSCALE;
        // The codec expects lambda units; FF_QP2LAMBDA converts from the quantizer scale, so 5
        // becomes 590.
        context->global_quality = Video.GlobalQuality * FF_QP2LAMBDA;
    }
    if (Video.KeyframeInterval > 0) context->gop_size = Video.KeyframeInterval;
    if (FFormat->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(avcodec_open2(context, codec, nullptr), "cannot open the video encoder");
    FVideoStream = avformat_new_stream(FFormat.get(), nullptr);
    if (!FVideoStream) throw EncoderError("cannot add the stream");
    FVideoStream->time_base = context->time_base;
    FVideoStream->avg_frame_rate = Video.FrameRate;
    FVideoStream->sample_aspect_ratio = context->sample_aspect_ratio;
    Check(avcodec_parameters_from_context(FVideoStream->codecpar, context), "stream parameters");
    FPicture->format = context->pix_fmt;
    FPicture->width = context->width;
    FPicture->height = context->height;
    Check(av_frame_get_buffer(FPicture.get(), 0), "picture buffer");
}

// The files go before the encoders whose packets they hold references to.
LavMuxer::~LavMuxer() {
    FFormat.reset();
    FEncoder.reset();
    FVideoContext.reset();
}

void LavMuxer::Encode(const SampleView& Samples) {
    // The callback runs inside this call, so packets reach the file before Encode returns or wait
    // in the muxer for interleaving.
    FEncoder->Encode(Samples, [this](AVPacket& p) { Write(p, FEncoder->Context()->time_base, FStream); });
}

// Yuv420 has to hold one full picture, the Y, U and V planes in turn with no gaps between rows. At
// 640 by 480 that is 307,200 + 2 * 76,800 = 460,800 bytes.
void LavMuxer::EncodeVideo(const uint8_t* Yuv420) {
    if (!FVideoContext) throw EncoderError("the file has no video stream");
    if (FFinished) throw EncoderError("the file is finished");
    // The encoder may still refer to the previous picture's buffers, which must not change under
    // it.
    Check(av_frame_make_writable(FPicture.get()), "picture buffer");
    const int width = FPicture->width, height = FPicture->height;
    // Odd sizes round up, so a picture 5 wide and 3 high has chroma planes of 3 by 2.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const uint8_t* plane = Yuv420;
    // The rows are copied singly because the frame's rows lie linesize bytes apart, which can be
    // more than the width.
    for (int p = 0; p < 3; ++p) {
        int w = p == 0 ? width : chromaWidth, h = p == 0 ? height : chromaHeight;
        for (int y = 0; y < h; ++y)
            std::copy_n(plane + size_t(y) * w, w, FPicture->data[p] + size_t(y) * FPicture->linesize[p]);
        plane += size_t(w) * h;
    }
    FPicture->pts = FNextPicture++;
    SendVideo(FPicture.get());
}

// A null Picture starts the draining, as in LavAudioEncoder::Flush; packets are then fetched until
// the codec reports the end.
void LavMuxer::SendVideo(const AVFrame* Picture) {
    Check(avcodec_send_frame(FVideoContext.get(), Picture), "cannot encode the picture");
    for (;;) {
        int result = avcodec_receive_packet(FVideoContext.get(), FVideoPacket.get());
        if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return;
        Check(result, "cannot encode the picture");
        Write(*FVideoPacket, FVideoContext->time_base, FVideoStream);
        av_packet_unref(FVideoPacket.get());
    }
}

void LavMuxer::Finish() {
    if (FFinished) return;
    // Set before the work starts, so a second call returns at once even if the first one threw.
    FFinished = true;
    FEncoder->Flush([this](AVPacket& p) { Write(p, FEncoder->Context()->time_base, FStream); });
    if (FVideoContext) SendVideo(nullptr);
    Check(av_write_trailer(FFormat.get()), "cannot finish the file");
    // The error state is read while the I/O context exists, but thrown after the close so that the
    // file is released first.
    bool failed = FFormat->pb->error < 0;
    avio_flush(FFormat->pb);
    // Taken before avio_closep clears pb; from then on BytesWritten answers from this value.
    FFinalSize = avio_size(FFormat->pb);
    Check(avio_closep(&FFormat->pb), "cannot close the file");
    if (failed) throw EncoderError("the file could not be written");
}

int64_t LavMuxer::BytesWritten() const {
    // The position can be ahead of the size while bytes are still buffered, and behind it after
    // the muxer has seeked back. The larger of the two also covers a size that cannot be told,
    // which comes back negative.
    if (FFormat && FFormat->pb) return std::max<int64_t>(avio_size(FFormat->pb), avio_tell(FFormat->pb));
    return std::max<int64_t>(FFinalSize, 0);
}

void LavMuxer::Write(AVPacket& Packet, AVRational From, AVStream* Stream) {
    // A timestamp of 1024 at 1/44100 s becomes 23 in a stream that counts milliseconds.
    av_packet_rescale_ts(&Packet, From, Stream->time_base);
    Packet.stream_index = Stream->index;
    // The muxer takes over the packet's reference and may hold it back to order the streams by
    // time.
    int result = av_interleaved_write_frame(FFormat.get(), &Packet);
    // A muxer may return success for a packet whose buffered write to the file failed.
    if (result >= 0 && FFormat->pb) result = FFormat->pb->error;
    Check(result, "cannot write");
}

} // namespace plugin
