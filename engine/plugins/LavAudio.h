#pragma once
// Encoding through FFmpeg's libraries for the plug-ins whose codecs live there (AAC, WMA, RealAudio):
// an encoder that takes 16-bit samples in any block size and hands out packets, and a muxer that
// writes one audio stream with its metadata into a container file.
#include "engine/FFmpegPtr.h"
#include "engine/plugins/PluginBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plugin {

struct LavEncoderSettings {
    std::string CodecName;
    int SampleRate = 0;
    int Channels = 0;
    int64_t BitRate = 0;    // 0: the codec's own choice
    int Profile = -99;      // the codec's profile number; -99 leaves the codec's default
    int Cutoff = 0;         // bandwidth in Hz; 0 leaves the codec's default
    int GlobalQuality = -1; // >= 0: constant-quality coding with this lambda
    std::vector<std::pair<std::string, int64_t>> Options; // the codec's private options
    bool GlobalHeader = false;
    bool Experimental = false; // allow the codec's experimental tools
    // >= 0: the codec's compression level (lossless codecs); -1 leaves the codec's default.
    int CompressionLevel = -1;
    // A decoder that holds back one frame for its overlap gives out the last one only when another
    // follows: a frame of silence then closes the stream.
    bool TrailingSilentFrame = false;
};

class LavAudioEncoder {
public:
    using PacketSink = std::function<void(AVPacket& Packet)>;

    explicit LavAudioEncoder(const LavEncoderSettings& Settings);
    ~LavAudioEncoder();
    LavAudioEncoder(const LavAudioEncoder&) = delete;
    LavAudioEncoder& operator=(const LavAudioEncoder&) = delete;

    AVCodecContext* Context() const { return FContext.get(); }
    // Queues the samples and hands every finished packet to Sink.
    void Encode(const SampleView& Samples, const PacketSink& Sink);
    // Codes what is queued and drains the codec.
    void Flush(const PacketSink& Sink);

private:
    void Setup(const LavEncoderSettings& Settings);
    // Queues Frames frames of silence.
    void QueueSilence(int Frames);
    void SendFrame(int Frames, const PacketSink& Sink);
    void Receive(const PacketSink& Sink);

    ffmpeg::CodecContextPtr FContext;
    // One frame of FFrameSize samples, made once and made writable again for every block.
    ffmpeg::FramePtr FFrame;
    ffmpeg::PacketPtr FPacket;
    // 16-bit interleaved samples waiting for a whole frame: fewer than FFrameSize between calls.
    ffmpeg::AudioFifoPtr FFifo;
    std::vector<int16_t> FInterleaved; // a planar block interleaved, or one frame read from the FIFO
    int FFrameSize = 0;
    bool FSmallLastFrame = false;
    bool FTrailingSilentFrame = false;
    int64_t FNextPts = 0;
};

class LavMuxer {
public:
    // Creates the file in the named container with one audio stream coded as Settings asks.
    LavMuxer(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
             const std::vector<TagEntry>& Metadata);
    ~LavMuxer();
    LavMuxer(const LavMuxer&) = delete;
    LavMuxer& operator=(const LavMuxer&) = delete;

    void Encode(const SampleView& Samples);
    // Drains the codec, writes the trailer and closes the file.
    void Finish();

private:
    void Setup(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
               const std::vector<TagEntry>& Metadata);
    void Write(AVPacket& Packet);

    ffmpeg::OutputFormatPtr FFormat;
    AVStream* FStream = nullptr;
    std::unique_ptr<LavAudioEncoder> FEncoder;
    bool FFinished = false;
};

} // namespace plugin
