/*
 * Decodes the best audio stream of a file into floats and collects its properties and tags, so
 * that a test can compare them with what it asked an encoder for. ProbeAudio fills one result from
 * top to bottom and stops at the first failure with Error set, leaving the fields read so far. The
 * frequency search works on such samples, while the ADTS check reads the file's bytes itself
 * without FFmpeg.
 */
#include "tests/engine/plugins/AudioProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <sys/stat.h>

namespace testing_support {

namespace {

// Gives the first channel's sample, with integer formats scaled to -1..1. Packed data interleaves
// the channels, so in stereo index 5 is at position 10; planar data has a plane for each channel
// and needs no stride. A format not listed reads as silence.
float SampleAt(const AVFrame* Frame, int Index, int Channels) {
    auto format = AVSampleFormat(Frame->format);
    bool planar = av_sample_fmt_is_planar(format);
    int position = planar ? Index : Index * Channels;
    const uint8_t* data = Frame->extended_data[0];
    switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
        return (data[position] - 128) / 128.0f;
    case AV_SAMPLE_FMT_S16:
        return reinterpret_cast<const int16_t*>(data)[position] / 32768.0f;
    case AV_SAMPLE_FMT_S32:
        return float(reinterpret_cast<const int32_t*>(data)[position] / 2147483648.0);
    case AV_SAMPLE_FMT_FLT:
        return reinterpret_cast<const float*>(data)[position];
    case AV_SAMPLE_FMT_DBL:
        return float(reinterpret_cast<const double*>(data)[position]);
    default:
        return 0;
    }
}

void CopyTags(const AVDictionary* Dict, std::map<std::string, std::string>& Tags) {
    const AVDictionaryEntry* e = nullptr;
    while ((e = av_dict_get(Dict, "", e, AV_DICT_IGNORE_SUFFIX))) {
        std::string key = e->key;
        // tolower is undefined for negative values, hence the unsigned char.
        std::transform(key.begin(), key.end(), key.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        Tags[key] = e->value;
    }
}

} // namespace

AudioProbe ProbeAudio(const std::string& Path) {
    AudioProbe probe;
    av_log_set_level(AV_LOG_ERROR);
    struct stat info;
    if (stat(Path.c_str(), &info) != 0) {
        probe.Error = "no file";
        return probe;
    }
    probe.FileSize = info.st_size;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) {
        probe.Error = "FFmpeg cannot open the file";
        return probe;
    }
    // FFmpeg's closing function wants the address of the pointer, so the guard holds that address
    // and closes the file on every return below.
    std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> closeFormat(&format, avformat_close_input);
    if (avformat_find_stream_info(format, nullptr) < 0) {
        probe.Error = "no stream information";
        return probe;
    }
    int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index < 0) {
        probe.Error = "no audio stream";
        return probe;
    }
    AVStream* stream = format->streams[index];
    probe.Container = format->iformat->name;
    probe.Codec = avcodec_get_name(stream->codecpar->codec_id);
    probe.SampleRate = stream->codecpar->sample_rate;
    probe.Channels = stream->codecpar->ch_layout.nb_channels;
    probe.StreamBitRate = stream->codecpar->bit_rate;
    if (const char* profile = avcodec_profile_name(stream->codecpar->codec_id, stream->codecpar->profile))
        probe.Profile = profile;
    // The file's tags go in first, so a stream tag with the same key replaces the file's.
    CopyTags(format->metadata, probe.Tags);
    CopyTags(stream->metadata, probe.Tags);

    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    std::unique_ptr<AVCodecContext*, void (*)(AVCodecContext**)> freeDecoder(&decoder, avcodec_free_context);
    if (!codec || avcodec_parameters_to_context(decoder, stream->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        probe.Error = "no decoder";
        return probe;
    }
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int64_t frames = 0;
    // One packet may yield several frames or none, so this takes frames until the decoder has no
    // more to give.
    auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            int channels = frame->ch_layout.nb_channels;
            for (int i = 0; i < frame->nb_samples; ++i)
                probe.Left.push_back(SampleAt(frame, i, channels));
            frames += frame->nb_samples;
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(decoder, packet) >= 0) drain();
        av_packet_unref(packet);
    }
    // A null packet makes the decoder release the frames it still holds; without it the end of the
    // sound would be missing from Left and Seconds.
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (frames == 0) probe.Error = "nothing decoded";
    if (probe.SampleRate > 0) probe.Seconds = double(frames) / probe.SampleRate;
    return probe;
}

double DominantFrequency(const std::vector<float>& Samples, int Rate, double Low, double High, double Step) {
    // A fifth of a second from the middle, away from the encoders' start and end, under a Hann
    // window: its main lobe (about 10 Hz wide) meets every step of the scan.
    size_t length = std::min(Samples.size() / 2, size_t(Rate / 5));
    // Centres the window: one second at 44100 Hz gives a length of 8820 and a start of 17640.
    size_t start = (Samples.size() - length) / 2;
    std::vector<double> windowed(length);
    for (size_t i = 0; i < length; ++i)
        windowed[i] =
            Samples[start + i] * 0.5 * (1 - std::cos(2 * std::numbers::pi * double(i) / double(length - 1)));
    // Starting below zero lets silence, with a power of 0 everywhere, return Low. On a tie the
    // lower frequency stays.
    double best = 0, bestPower = -1;
    for (double f = Low; f <= High; f += Step) {
        // Goertzel: the power of one frequency.
        double k = 2 * std::cos(2 * std::numbers::pi * f / Rate);
        double s1 = 0, s2 = 0;
        for (double x : windowed) {
            double s = x + k * s1 - s2;
            s2 = s1;
            s1 = s;
        }
        // The squared magnitude from the last two states, with no phase needed. It is not scaled
        // by the length, so it serves only to compare frequencies within one call.
        double power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > bestPower) {
            bestPower = power;
            best = f;
        }
    }
    return best;
}

int AdtsMpegId(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    // The buffer starts as zeros, so a file that cannot be read shows no sync bytes and gives -1.
    std::vector<unsigned char> Head(4096);
    In.read(reinterpret_cast<char*>(Head.data()), std::streamsize(Head.size()));
    size_t At = 0;
    // The tag size has seven bits in each byte and leaves out the 10-byte header: sizes 0, 0, 2, 1
    // mean 257, so the frame is at 267.
    if (Head[0] == 'I' && Head[1] == 'D' && Head[2] == '3')
        At = 10 + ((Head[6] << 21) | (Head[7] << 14) | (Head[8] << 7) | Head[9]);
    if (Head[At] != 0xFF || (Head[At + 1] & 0xF0) != 0xF0) return -1;
    // A second byte of 0xF9 gives 1, and 0xF1 gives 0.
    return (Head[At + 1] >> 3) & 1;
}

} // namespace testing_support
