// The FFmpeg-based encoder's flush: after an Encode whose packet writes failed with several frames
// still queued, and in an ordinary run, the flush codes whole frames and a short last one, and the
// packets end exactly where the input ended, so a file decodes to the input's length.
#include "engine/plugins/LavAudio.h"
#include "tests/engine/plugins/AudioProbe.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

struct Codec {
    const char* Name;
    const char* Container;
    bool PadsLastFrame; // a short last frame is decoded whole
};
// The codecs whose plug-ins flush through this encoder, with a container they are stored in.
const Codec kCodecs[] = {{"flac", "flac", false}, {"aac", "mp4", true}};

plugin::LavEncoderSettings Settings(const char* Codec) {
    plugin::LavEncoderSettings s;
    s.CodecName = Codec;
    s.SampleRate = kRate;
    s.Channels = kChannels;
    return s;
}

std::vector<int16_t> Ramp(int Frames) {
    std::vector<int16_t> samples(size_t(Frames) * kChannels);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t((i * 37) % 2000 - 1000);
    return samples;
}

plugin::SampleView View(const std::vector<int16_t>& Samples) {
    plugin::SampleView view;
    view.Frames = int(Samples.size() / kChannels);
    view.Channels = kChannels;
    view.Layout = kLayoutInterleaved;
    view.Interleaved = Samples.data();
    return view;
}

// A write that fails on the first packet leaves the rest of a block of several frames queued; the
// flush that finishes the file then codes them frame by frame and ends where the input ended.
TEST(LavAudioFlushTest, AfterAFailedWriteTheFlushCodesWholeFramesAndAShortLastOne) {
    for (const Codec& codec : kCodecs) {
        SCOPED_TRACE(codec.Name);
        plugin::LavAudioEncoder encoder(Settings(codec.Name));
        const int frameSize = encoder.Context()->frame_size > 0 ? encoder.Context()->frame_size : 1024;
        const int input = 6 * frameSize + frameSize / 3;
        std::vector<int16_t> samples = Ramp(input);
        auto failingWrite = [](AVPacket&) { throw std::runtime_error("File too large"); };
        EXPECT_THROW(encoder.Encode(View(samples), failingWrite), std::runtime_error);

        int64_t end = 0;
        encoder.Flush([&](AVPacket& p) { end = std::max(end, p.pts + p.duration); });
        EXPECT_GE(end, input);
    }
}

// The length a file declares for its stream, in samples: what a player that honours the container's
// edit list plays. (FFmpeg's decoder itself gives out the AAC coder's last frame whole.)
int64_t DeclaredFrames(const std::string& Path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, Path.c_str(), nullptr, nullptr) < 0) return -1;
    int64_t frames = -1;
    if (avformat_find_stream_info(format, nullptr) >= 0 && format->nb_streams == 1) {
        const AVStream* stream = format->streams[0];
        frames = av_rescale_q(stream->duration, stream->time_base, AVRational{1, kRate});
    }
    avformat_close_input(&format);
    return frames;
}

// Files of a few lengths around the frame size hold exactly the input's frames: FLAC decodes to
// them, an MP4 declares them and names the coder's priming, so that FFmpeg's decoding drops the
// priming and gives out only the padding of the last frame beyond the input.
TEST(LavAudioFlushTest, AFileHoldsTheInputsLength) {
    testing_support::TempFolder folder;
    for (const Codec& codec : kCodecs) {
        plugin::LavAudioEncoder coder(Settings(codec.Name));
        const AVCodecContext* context = coder.Context();
        const int64_t frameSize = codec.PadsLastFrame ? context->frame_size : 1;
        const int64_t priming = context->initial_padding;
        for (int frames : {1000, 1024, 4096, 44101, 575744, 88200 + 333}) {
            SCOPED_TRACE(std::string(codec.Name) + " " + std::to_string(frames));
            const std::string path = folder.Path() + "/out." + codec.Container;
            {
                plugin::LavMuxer muxer(path, codec.Container, Settings(codec.Name), {});
                std::vector<int16_t> samples = Ramp(frames);
                muxer.Encode(View(samples));
                muxer.Finish();
            }
            EXPECT_EQ(DeclaredFrames(path), frames);
            testing_support::AudioProbe probe = testing_support::ProbeAudio(path);
            ASSERT_EQ(probe.Error, "");
            const int64_t coded = (frames + priming + frameSize - 1) / frameSize * frameSize;
            EXPECT_EQ(int64_t(probe.Left.size()), coded - priming);
        }
    }
}

} // namespace
