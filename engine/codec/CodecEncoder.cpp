// The container encoder on libavformat and libavcodec.
#include "engine/FFmpegPtr.h"
#include "engine/codec/CodecLibrary.h"
#include "engine/codec/CodecNames.h"
#include "engine/codec/EncodeWorker.h"
#include "engine/codec/PicturePool.h"
#include "engine/codec/PixelPipe.h"
#include "platform/core/SystemErrorText.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace codec {

namespace {

// Codecs without a fixed frame size (PCM) take blocks of this many samples.
constexpr int kDefaultAudioFrameSize = 1024;
// Frame rates are turned into fractions with denominators up to this.
constexpr int kFrameRatePrecision = 1001000;
// Alignment of the encoder's picture buffers.
constexpr int kFrameAlign = 32;

// Options the encoder understands itself; every other key is an option of a codec or the container.
constexpr const char* kBitExact = "bitexact";
constexpr const char* kKeepAspect = "fix_aspect_ratio";
constexpr const char* kVideoTag = "vcodecTag";
// The muxer of the container whose pictures take their times from their places in the file.
constexpr const char* kPicturesByNumber = "avi";
// Metadata keys and where they go in FFmpeg's vocabulary.
constexpr std::pair<const char*, const char*> kMetadataKeys[] = {
    {"str_title", "title"},     {"str_author", "artist"},  {"str_copyright", "copyright"},
    {"str_comment", "comment"}, {"rec_timestamp", "date"},
};

std::string ErrorText(int Error) {
    // A limit on open files is told in the words every part of the program tells it in.
    if (OutOfFiles(AVUNERROR(Error))) return SystemErrorText(AVUNERROR(Error));
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(Error, text, sizeof text);
    return text;
}

bool Truthy(const char* Value) {
    return Value && std::strcmp(Value, "0") != 0 && *Value;
}

// An option of that name exists in some codec (or codec's private options) or in some container.
bool KnownOption(const char* Key) {
    const int flags = AV_OPT_SEARCH_CHILDREN | AV_OPT_SEARCH_FAKE_OBJ;
    const AVClass* codecClass = avcodec_get_class();
    const AVClass* formatClass = avformat_get_class();
    return av_opt_find(&codecClass, Key, nullptr, 0, flags) ||
           av_opt_find(&formatClass, Key, nullptr, 0, flags);
}

AVPixelFormat ChoosePixelFormat(const AVCodec* Codec) {
    if (!Codec->pix_fmts) return AV_PIX_FMT_YUV420P;
    // Motion JPEG wants full-range pictures: its first choice.
    if (Codec->pix_fmts[0] == AV_PIX_FMT_YUVJ420P) return AV_PIX_FMT_YUVJ420P;
    for (const AVPixelFormat* f = Codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == AV_PIX_FMT_YUV420P) return *f;
    return Codec->pix_fmts[0];
}

AVSampleFormat ChooseSampleFormat(const AVCodec* Codec) {
    if (!Codec->sample_fmts) return AV_SAMPLE_FMT_S16;
    for (const AVSampleFormat* f = Codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_S16 || *f == AV_SAMPLE_FMT_FLTP) return *f;
    return Codec->sample_fmts[0];
}

// The codec's rate nearest to Rate, when it takes only some rates.
int ChooseSampleRate(const AVCodec* Codec, int Rate) {
    if (!Codec->supported_samplerates) return Rate;
    int best = Codec->supported_samplerates[0];
    for (const int* r = Codec->supported_samplerates; *r; ++r)
        if (std::abs(*r - Rate) < std::abs(best - Rate)) best = *r;
    return best;
}

AVRational ChooseFrameRate(const AVCodec* Codec, double Rate) {
    AVRational wanted = av_d2q(Rate, kFrameRatePrecision);
    // MPEG-1 and MPEG-2 video know only their table of rates.
    if (Codec->supported_framerates)
        return Codec->supported_framerates[av_find_nearest_q_idx(wanted, Codec->supported_framerates)];
    return wanted;
}

class LavCodecEncoder final : public CodecEncoder {
public:
    explicit LavCodecEncoder(std::string Path) : FPath(std::move(Path)) {}
    ~LavCodecEncoder() override { End(); }

    std::uint8_t SetVideoCodec(const char* Name) override { return Record(FVideoCodec, Name); }
    std::uint8_t SetAudioCodec(const char* Name) override { return Record(FAudioCodec, Name); }
    std::uint8_t SetFormat(const char* Container) override {
        if (Record(FFormat, Container)) return 1;
        if (!av_guess_format(Container, nullptr, nullptr))
            return Fail("unknown container \"" + FFormat + "\"");
        return 0;
    }
    std::uint8_t SetAudioParams(int Rate, int Channels, int Bitrate, int SourceRate,
                                int SourceChannels) override;
    std::uint8_t SetVideoParams(int Width, int Height, int Bitrate, double FrameRate, int SourceWidth,
                                int SourceHeight, int SourceFormat, int CropLeft, int CropRight, int CropTop,
                                int CropBottom, int, int, int, int) override;
    std::uint8_t Begin() override;
    std::uint8_t End() override;
    std::uint8_t EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t,
                             std::int32_t) override;
    std::uint8_t SetOption(const char* Key, const char* Value) override;
    std::int64_t GetOutputSize() override;
    std::uint8_t EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2) override;
    const std::string& GetLastError() const override { return FError; }

private:
    struct Video {
        bool Set = false;
        int Width = 0, Height = 0, Bitrate = 0;
        double FrameRate = 0;
        int SourceWidth = 0, SourceHeight = 0, SourceFormat = 0;
        Crop Cut;
    };
    struct Audio {
        bool Set = false;
        int Rate = 0, Channels = 0, Bitrate = 0, SourceRate = 0, SourceChannels = 0;
    };

    std::uint8_t Record(std::string& Field, const char* Value) {
        if (!Value || !*Value) return Fail("empty name");
        if (FOutput) return Fail("the output has begun");
        Field = Value;
        return 0;
    }
    std::uint8_t Fail(std::string Text) {
        FError = std::move(Text);
        return 1;
    }
    bool Open();
    AVCodecContext* CreateContext(const std::string& Name, bool Video, ffmpeg::CodecContextPtr& Into);
    AVStream* OpenStream(AVCodecContext* Context, const std::string& Name);
    bool OpenVideo();
    bool OpenAudio();
    bool ApplyOptions(void* Target);
    // The container keeps no time for a picture, only its place among the others (AVI).
    bool PicturesByNumber() const { return std::strcmp(FOutput->oformat->name, kPicturesByNumber) == 0; }
    // False with the cause recorded when the file's last writes or its closing failed.
    bool Close(bool WriteTrailer);
    // Runs on the worker once the output has begun.
    bool Send(int Stream, const AVFrame* Frame, std::string& Error);
    // Queues a frame (null: the end of that stream) for the worker; false with the worker's failure
    // recorded when it has failed.
    bool Queue(int Stream, ffmpeg::FramePtr Frame);
    bool DrainAudio(bool Final);
    // Stops and drops the workers there are, with whatever they hold.
    void StopWorkers();

    const std::string FPath;
    std::string FFormat;
    std::string FVideoCodec;
    std::string FAudioCodec;
    Video FVideo;
    Audio FAudio;
    std::vector<std::pair<std::string, std::string>> FOptions;
    std::vector<bool> FUsed; // which of FOptions found their place at Begin
    std::vector<std::pair<std::string, std::string>> FMetadata;
    bool FBitExact = false;
    bool FKeepAspect = false;
    unsigned FVideoTag = 0;
    std::string FError;

    // While the output is open.
    ffmpeg::OutputFormatPtr FOutput;
    ffmpeg::CodecContextPtr FVideoContext;
    ffmpeg::CodecContextPtr FAudioContext;
    AVStream* FVideoStream = nullptr;
    AVStream* FAudioStream = nullptr;
    // The workers' packets, one for each stream.
    ffmpeg::PacketPtr FPackets[2];
    int FAudioFrameSize = 0;
    PixelPipe FPipe;
    PicturePool FPictures;
    AVRational FFrameRate{0, 1};
    std::int64_t FNextPicture = 0;
    ffmpeg::ResamplerPtr FResampler;
    ffmpeg::AudioFifoPtr FFifo;
    std::vector<std::uint8_t*> FConverted; // planes of the resampler's output block
    int FConvertedCapacity = 0;            // samples a channel the block holds
    std::int64_t FNextSample = 0;
    std::int64_t FFinalSize = 0;
    // The file is written by both workers in turn; the first failure ends the writing for both.
    std::mutex FWriting;
    std::string FWriteError;
    // Bytes in the file, as the workers last saw them.
    std::atomic<std::int64_t> FWritten{0};
    // Last: they stop before the members they use go. One for each stream, so the picture codec and
    // the sound codec work side by side.
    std::unique_ptr<EncodeWorker> FWorkers[2];
};

// The worker's streams.
constexpr int kVideoStream = 0;
constexpr int kAudioStream = 1;

std::uint8_t LavCodecEncoder::SetAudioParams(int Rate, int Channels, int Bitrate, int SourceRate,
                                             int SourceChannels) {
    if (Rate < 1 || Channels < 1 || SourceRate < 1 || SourceChannels < 1 || Bitrate < 0)
        return Fail("invalid audio parameters");
    if (FOutput) return Fail("the output has begun");
    FAudio = {true, Rate, Channels, Bitrate, SourceRate, SourceChannels};
    return 0;
}

std::uint8_t LavCodecEncoder::SetVideoParams(int Width, int Height, int Bitrate, double FrameRate,
                                             int SourceWidth, int SourceHeight, int SourceFormat,
                                             int CropLeft, int CropRight, int CropTop, int CropBottom, int,
                                             int, int, int) {
    if (Width < 1 || Height < 1 || Bitrate < 0 || !(FrameRate > 0) || !std::isfinite(FrameRate))
        return Fail("invalid video parameters");
    if (SourcePixelFormat(SourceFormat) == AV_PIX_FMT_NONE || SourceWidth < 1 || SourceHeight < 1)
        return Fail("invalid source frames");
    if (CropLeft < 0 || CropRight < 0 || CropTop < 0 || CropBottom < 0 ||
        std::int64_t(CropLeft) + CropRight >= SourceWidth ||
        std::int64_t(CropTop) + CropBottom >= SourceHeight)
        return Fail("the crop leaves no picture");
    if (FOutput) return Fail("the output has begun");
    FVideo = {true,         Width,        Height,
              Bitrate,      FrameRate,    SourceWidth,
              SourceHeight, SourceFormat, {CropLeft, CropRight, CropTop, CropBottom}};
    return 0;
}

std::uint8_t LavCodecEncoder::SetOption(const char* Key, const char* Value) {
    if (!Key || !*Key) return Fail("empty option name");
    if (FOutput) return Fail("the output has begun");
    std::string value = Value ? Value : "";
    if (std::strcmp(Key, kBitExact) == 0) {
        FBitExact = Truthy(Value);
        return 0;
    }
    if (std::strcmp(Key, kKeepAspect) == 0) {
        FKeepAspect = Truthy(Value);
        return 0;
    }
    if (std::strcmp(Key, kVideoTag) == 0) {
        if (value.size() != 4) return Fail("a stream tag has four characters");
        FVideoTag = MKTAG(value[0], value[1], value[2], value[3]);
        return 0;
    }
    for (const auto& [key, name] : kMetadataKeys) {
        if (std::strcmp(Key, key) == 0) {
            std::erase_if(FMetadata, [&, name = name](const auto& Entry) { return Entry.first == name; });
            if (!value.empty()) FMetadata.emplace_back(name, value);
            return 0;
        }
    }
    if (!KnownOption(Key)) return Fail(std::string("unknown option \"") + Key + "\"");
    FOptions.emplace_back(Key, value);
    return 0;
}

std::uint8_t LavCodecEncoder::Begin() {
    if (FOutput) return Fail("the output has begun");
    FError.clear();
    if (Open()) return 0;
    Close(false);
    return 1;
}

bool LavCodecEncoder::Open() {
    // The encoders' own reports (x264's statistics at every file's end) would fill the log, and a
    // tool's stderr, with what no user asked for.
    ffmpeg::KeepQuiet();
    if (FFormat.empty()) return Fail("no container"), false;
    if (FVideoCodec.empty() && FAudioCodec.empty()) return Fail("neither video nor audio codec"), false;
    AVFormatContext* format = nullptr;
    int error = avformat_alloc_output_context2(&format, nullptr, FFormat.c_str(), FPath.c_str());
    if (error < 0 || !format) return Fail("container \"" + FFormat + "\": " + ErrorText(error)), false;
    FOutput.reset(format);
    if (FBitExact) format->flags |= AVFMT_FLAG_BITEXACT;
    // The muxer would move every stream on so that the earliest stamp (the sound codec's priming,
    // or pictures coded ahead of their turn) is 0. A container that places its pictures by their
    // number starts every stream at 0 whatever the stamps say, and can only write the pictures'
    // move as a picture missing after the first: there the stamps stay as the codecs made them.
    if (PicturesByNumber()) format->avoid_negative_ts = AVFMT_AVOID_NEG_TS_DISABLED;
    for (const auto& [key, value] : FMetadata)
        av_dict_set(&format->metadata, key.c_str(), value.c_str(), 0);
    for (auto& packet : FPackets)
        packet.reset(av_packet_alloc());

    FUsed.assign(FOptions.size(), false);
    if (!FVideoCodec.empty() && !OpenVideo()) return false;
    if (!FAudioCodec.empty() && !OpenAudio()) return false;
    if (!ApplyOptions(format)) return false;
    for (std::size_t i = 0; i < FOptions.size(); ++i)
        if (!FUsed[i]) return Fail("option \"" + FOptions[i].first + "\" applies to nothing here"), false;

    // The workers before the file: an encoder that cannot start its threads (a limit on the user's
    // processes) writes nothing, and says so.
    FWriteError.clear();
    try {
        for (auto& worker : FWorkers)
            worker =
                std::make_unique<EncodeWorker>([this](int Stream, const AVFrame* Frame, std::string& Error) {
                    return Send(Stream, Frame, Error);
                });
    } catch (const std::system_error& Failure) {
        StopWorkers();
        return Fail(std::string("no thread could be started for the encoder: ") + Failure.code().message()),
               false;
    }
    if (!(format->oformat->flags & AVFMT_NOFILE)) {
        error = avio_open(&format->pb, FPath.c_str(), AVIO_FLAG_WRITE);
        if (error < 0) return Fail("cannot create \"" + FPath + "\": " + ErrorText(error)), false;
    }
    error = avformat_write_header(format, nullptr);
    if (error < 0) return Fail("cannot write the header: " + ErrorText(error)), false;
    FWritten = format->pb ? avio_tell(format->pb) : 0;
    return true;
}

void LavCodecEncoder::StopWorkers() {
    for (auto& worker : FWorkers) {
        if (!worker) continue;
        std::string ignored;
        worker->Finish(ignored);
        worker.reset();
    }
}

// Sets every recorded option not yet placed that Target (a codec or container context, with its
// private options) knows; the video codec comes first, then the audio codec, then the container. A
// value the target refuses fails.
bool LavCodecEncoder::ApplyOptions(void* Target) {
    for (std::size_t i = 0; i < FOptions.size(); ++i) {
        if (FUsed[i]) continue;
        int error =
            av_opt_set(Target, FOptions[i].first.c_str(), FOptions[i].second.c_str(), AV_OPT_SEARCH_CHILDREN);
        if (error == AVERROR_OPTION_NOT_FOUND) continue;
        if (error < 0)
            return Fail("option \"" + FOptions[i].first + "\" = \"" + FOptions[i].second +
                        "\": " + ErrorText(error)),
                   false;
        FUsed[i] = true;
    }
    return true;
}

// A context for the named codec in Into; null (with the reason kept) when there is no such encoder
// here or the container cannot hold it.
AVCodecContext* LavCodecEncoder::CreateContext(const std::string& Name, bool Video,
                                               ffmpeg::CodecContextPtr& Into) {
    const char* kind = Video ? "video" : "audio";
    const AVCodec* codec = FindEncoder(Name, Video);
    if (!codec)
        return Fail(std::string("no encoder for the ") + kind + " codec \"" + Name + "\" on this system"),
               nullptr;
    if (avformat_query_codec(FOutput->oformat, codec->id, FF_COMPLIANCE_NORMAL) == 0)
        return Fail("container \"" + FFormat + "\" cannot hold the " + kind + " codec \"" + Name + "\""),
               nullptr;
    Into.reset(avcodec_alloc_context3(codec));
    return Into.get();
}

// Opens the codec of a set-up context and gives it its stream in the file.
AVStream* LavCodecEncoder::OpenStream(AVCodecContext* Context, const std::string& Name) {
    if (FBitExact) Context->flags |= AV_CODEC_FLAG_BITEXACT;
    if (FOutput->oformat->flags & AVFMT_GLOBALHEADER) Context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!ApplyOptions(Context)) return nullptr;
    int error = avcodec_open2(Context, Context->codec, nullptr);
    if (error < 0) return Fail("codec \"" + Name + "\": " + ErrorText(error)), nullptr;
    AVStream* stream = avformat_new_stream(FOutput.get(), nullptr);
    if (!stream) return Fail("no memory for a stream"), nullptr;
    avcodec_parameters_from_context(stream->codecpar, Context);
    stream->time_base = Context->time_base;
    return stream;
}

bool LavCodecEncoder::OpenVideo() {
    if (!FVideo.Set) return Fail("no video parameters"), false;
    AVCodecContext* context = nullptr;
    // As many threads as the machine has, unless an option says otherwise; a codec that cannot start
    // them (a limit on the user's processes) is opened again to code on one.
    const std::vector<bool> used = FUsed;
    for (const int threads : {0, 1}) {
        FUsed = used;
        context = CreateContext(FVideoCodec, true, FVideoContext);
        if (!context) return false;
        const AVCodec* codec = context->codec;
        FFrameRate = ChooseFrameRate(codec, FVideo.FrameRate);
        context->width = FVideo.Width;
        context->height = FVideo.Height;
        context->time_base = av_inv_q(FFrameRate);
        context->framerate = FFrameRate;
        context->pix_fmt = ChoosePixelFormat(codec);
        context->sample_aspect_ratio = {1, 1};
        if (FVideo.Bitrate > 0) context->bit_rate = FVideo.Bitrate;
        if (FVideoTag) context->codec_tag = FVideoTag;
        // Where pictures take their times from their places, a picture coded ahead of its turn would
        // show in another's place: no reordering, unless the profile's options ask for it.
        if (PicturesByNumber()) context->max_b_frames = 0;
        context->thread_count = threads;
        FVideoStream = OpenStream(context, FVideoCodec);
        // Options that set the threads themselves are not tried again.
        if (FVideoStream || context->thread_count != threads) break;
    }
    if (!FVideoStream) return false;
    FError.clear();
    FVideoStream->avg_frame_rate = FFrameRate;
    FVideoStream->sample_aspect_ratio = context->sample_aspect_ratio;

    if (!FPipe.Configure(FVideo.SourceWidth, FVideo.SourceHeight, SourcePixelFormat(FVideo.SourceFormat),
                         FVideo.Cut, context->width, context->height, context->pix_fmt, FKeepAspect))
        return Fail("cannot scale the source frames"), false;
    if (!FPictures.Configure(context->width, context->height, context->pix_fmt, kFrameAlign))
        return Fail("no memory for the pictures"), false;
    FNextPicture = 0;
    return true;
}

bool LavCodecEncoder::OpenAudio() {
    if (!FAudio.Set) return Fail("no audio parameters"), false;
    AVCodecContext* context = CreateContext(FAudioCodec, false, FAudioContext);
    if (!context) return false;
    const AVCodec* codec = context->codec;
    context->sample_fmt = ChooseSampleFormat(codec);
    context->sample_rate = ChooseSampleRate(codec, FAudio.Rate);
    av_channel_layout_default(&context->ch_layout, FAudio.Channels);
    if (FAudio.Bitrate > 0) context->bit_rate = FAudio.Bitrate;
    context->time_base = {1, context->sample_rate};
    FAudioStream = OpenStream(context, FAudioCodec);
    if (!FAudioStream) return false;

    AVChannelLayout source;
    av_channel_layout_default(&source, FAudio.SourceChannels);
    SwrContext* resampler = nullptr;
    int error =
        swr_alloc_set_opts2(&resampler, &context->ch_layout, context->sample_fmt, context->sample_rate,
                            &source, AV_SAMPLE_FMT_S16, FAudio.SourceRate, 0, nullptr);
    av_channel_layout_uninit(&source);
    FResampler.reset(resampler);
    if (error < 0 || swr_init(resampler) < 0) return Fail("cannot convert the source audio"), false;
    int frameSize = context->frame_size > 0 ? context->frame_size : kDefaultAudioFrameSize;
    FFifo.reset(av_audio_fifo_alloc(context->sample_fmt, context->ch_layout.nb_channels, frameSize));
    FAudioFrameSize = frameSize;
    if (!FFifo) return Fail("no memory for the samples"), false;
    FConverted.assign(
        std::size_t(av_sample_fmt_is_planar(context->sample_fmt) ? context->ch_layout.nb_channels : 1),
        nullptr);
    FConvertedCapacity = 0;
    FNextSample = 0;
    return true;
}

// Hands Frame (null: the end) to the stream's codec and writes every packet it gives back.
bool LavCodecEncoder::Send(int Stream, const AVFrame* Frame, std::string& Error) {
    AVCodecContext* context = Stream == kVideoStream ? FVideoContext.get() : FAudioContext.get();
    AVStream* stream = Stream == kVideoStream ? FVideoStream : FAudioStream;
    AVPacket* packet = FPackets[Stream].get();
    int error = avcodec_send_frame(context, Frame);
    if (error < 0 && error != AVERROR_EOF) return Error = "encoding: " + ErrorText(error), false;
    for (;;) {
        error = avcodec_receive_packet(context, packet);
        if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
        if (error < 0) return Error = "encoding: " + ErrorText(error), false;
        av_packet_rescale_ts(packet, context->time_base, stream->time_base);
        packet->stream_index = stream->index;
        std::lock_guard lock(FWriting);
        if (!FWriteError.empty()) return av_packet_unref(packet), Error = FWriteError, false;
        error = av_interleaved_write_frame(FOutput.get(), packet);
        // A muxer may return success for a packet whose buffered write to the file failed.
        if (error >= 0 && FOutput->pb) error = FOutput->pb->error;
        if (error < 0) return Error = FWriteError = "writing: " + ErrorText(error), false;
        if (FOutput->pb) FWritten = std::max<std::int64_t>(FWritten, avio_tell(FOutput->pb));
    }
}

bool LavCodecEncoder::Queue(int Stream, ffmpeg::FramePtr Frame) {
    std::string error;
    if (!FWorkers[Stream]) return Fail("the encoder has no thread"), false;
    if (FWorkers[Stream]->Push(Stream, std::move(Frame), error)) return true;
    return Fail(std::move(error)), false;
}

std::uint8_t LavCodecEncoder::EncodeVideo(const CodecFrame* Frame, std::int32_t Value1, std::int32_t Value2) {
    if (!FVideoContext) return Fail("no video output");
    if (!Frame || !Frame->Data || Frame->Width != FVideo.SourceWidth ||
        Frame->Height != FVideo.SourceHeight || Frame->PixelFormat != FVideo.SourceFormat ||
        (Frame->Size &&
         Frame->Size < FrameBytes(FVideo.SourceFormat, FVideo.SourceWidth, FVideo.SourceHeight)))
        return Fail("the frame is not of the source size and format");
    // Every picture gets buffers of its own (one the codec let go of, where there is one): the worker
    // codes it while the next one is made here.
    ffmpeg::FramePtr picture(av_frame_alloc());
    if (!picture || !FPictures.Fill(*picture)) return Fail("no memory for the pictures");
    FPipe.Run(FramePlanes(Frame->Data, FVideo.SourceFormat, FVideo.SourceWidth, FVideo.SourceHeight),
              FramePlanes(*picture));
    if (Value2 <= 0) {
        picture->pts = FNextPicture++;
        return Queue(kVideoStream, std::move(picture)) ? 0 : 1;
    }
    // The frame shows from Value1 to Value1 + Value2 milliseconds: it fills every output picture
    // that starts before its end (frame n starts at n * den / num seconds). A repeat shares the
    // picture's buffers.
    std::int64_t end = std::int64_t(Value1) + Value2;
    while (FNextPicture * FFrameRate.den * 1000 < end * FFrameRate.num) {
        ffmpeg::FramePtr shown(av_frame_alloc());
        if (!shown || av_frame_ref(shown.get(), picture.get()) < 0) return Fail("no memory for the pictures");
        shown->pts = FNextPicture++;
        if (!Queue(kVideoStream, std::move(shown))) return 1;
    }
    return 0;
}

std::uint8_t LavCodecEncoder::EncodeAudio(const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t,
                                          std::int32_t) {
    if (!FAudioContext) return Fail("no audio output");
    int frameBytes = 2 * FAudio.SourceChannels;
    int count = int(ByteCount / std::uint32_t(frameBytes));
    if (count > 0 && !Samples) return Fail("no samples");
    int room = swr_get_out_samples(FResampler.get(), count);
    if (room > FConvertedCapacity) {
        if (!FConverted.empty() && FConverted[0]) av_freep(&FConverted[0]);
        int channels = FAudioContext->ch_layout.nb_channels;
        if (av_samples_alloc(FConverted.data(), nullptr, channels, room, FAudioContext->sample_fmt, 0) < 0)
            return Fail("no memory for the samples");
        FConvertedCapacity = room;
    }
    const std::uint8_t* input = reinterpret_cast<const std::uint8_t*>(Samples);
    int made =
        swr_convert(FResampler.get(), FConverted.data(), FConvertedCapacity, count ? &input : nullptr, count);
    if (made < 0) return Fail("cannot convert the source audio");
    if (made > 0 &&
        av_audio_fifo_write(FFifo.get(), reinterpret_cast<void**>(FConverted.data()), made) < made)
        return Fail("no memory for the samples");
    return DrainAudio(false) ? 0 : 1;
}

// Codes the whole frames that are queued; at the end also the rest, padded with silence where the
// codec takes only whole frames.
bool LavCodecEncoder::DrainAudio(bool Final) {
    const int frameSize = FAudioFrameSize;
    const bool smallLast = FAudioContext->codec->capabilities &
                           (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    const int channels = FAudioContext->ch_layout.nb_channels;
    for (;;) {
        int queued = av_audio_fifo_size(FFifo.get());
        if (queued == 0 || (queued < frameSize && !Final)) return true;
        int take = std::min(queued, frameSize);
        ffmpeg::FramePtr samples(av_frame_alloc());
        if (!samples) return Fail("no memory for the samples"), false;
        samples->format = FAudioContext->sample_fmt;
        samples->sample_rate = FAudioContext->sample_rate;
        samples->nb_samples = frameSize;
        if (av_channel_layout_copy(&samples->ch_layout, &FAudioContext->ch_layout) < 0 ||
            av_frame_get_buffer(samples.get(), 0) < 0)
            return Fail("no memory for the samples"), false;
        av_audio_fifo_read(FFifo.get(), reinterpret_cast<void**>(samples->data), take);
        if (take < frameSize && !smallLast)
            av_samples_set_silence(samples->data, take, frameSize - take, channels,
                                   FAudioContext->sample_fmt);
        samples->nb_samples = (take < frameSize && smallLast) ? take : frameSize;
        samples->pts = FNextSample;
        FNextSample += samples->nb_samples;
        if (!Queue(kAudioStream, std::move(samples))) return false;
    }
}

std::uint8_t LavCodecEncoder::End() {
    if (!FOutput) return 0;
    bool done = true;
    if (FAudioContext) {
        // What the resampler still holds, then the rest of the queue, then the codec's delay.
        done = EncodeAudio(nullptr, 0, 0, 0) == 0 && DrainAudio(true) && Queue(kAudioStream, nullptr);
    }
    if (FVideoContext) done = Queue(kVideoStream, nullptr) && done;
    for (auto& worker : FWorkers) {
        std::string error;
        if (worker && !worker->Finish(error) && done) done = !Fail(std::move(error));
        worker.reset();
    }
    // A file cut at its trailer or index is as lost as one cut in the middle.
    done = Close(done) && done;
    return done ? 0 : 1;
}

bool LavCodecEncoder::Close(bool WriteTrailer) {
    // The workers write to the file: they stop before it goes (a Begin that failed after starting them).
    StopWorkers();
    bool written = true;
    if (FOutput && WriteTrailer) {
        int error = av_write_trailer(FOutput.get());
        if (error < 0) written = !Fail("writing the end of the file: " + ErrorText(error));
    }
    if (FOutput && FOutput->pb && !(FOutput->oformat->flags & AVFMT_NOFILE)) {
        avio_flush(FOutput->pb);
        FFinalSize = avio_size(FOutput->pb);
        int error = FOutput->pb->error;
        if (error >= 0) error = avio_closep(&FOutput->pb);
        if (error < 0 && written && WriteTrailer) written = !Fail("writing the file: " + ErrorText(error));
    }
    FOutput.reset();
    FVideoContext.reset();
    FPictures.Reset();
    FAudioContext.reset();
    FVideoStream = FAudioStream = nullptr;
    for (auto& packet : FPackets)
        packet.reset();
    FResampler.reset();
    FFifo.reset();
    if (!FConverted.empty() && FConverted[0]) av_freep(&FConverted[0]);
    FConverted.clear();
    FConvertedCapacity = 0;
    return written;
}

std::int64_t LavCodecEncoder::GetOutputSize() {
    if (FOutput) return FWritten;
    return std::max<std::int64_t>(FFinalSize, 0);
}

} // namespace

} // namespace codec

CodecEncoder* CreateCodecEncoder(const char* Path) {
    if (!Path || !*Path) return nullptr;
    return new codec::LavCodecEncoder(Path);
}

void ReleaseCodecEncoder(CodecEncoder* Encoder) {
    delete Encoder;
}
