#pragma once
// Encoding through FFmpeg's libraries for the plug-ins whose codecs live there (AAC, WMA, RealAudio):
// an encoder that takes 16-bit samples in any block size and hands out packets, and a muxer that
// writes one audio stream with its metadata into a container file. The stand-in vendor video
// libraries write their Windows Media and Real files with the same muxer, given a video stream too.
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

// A video stream: pictures of planar YUV 4:2:0 at the coded size, one after the other.
struct LavVideoSettings {
    std::string CodecName;
    int Width = 0;
    int Height = 0;
    AVRational FrameRate{0, 1};
    int64_t BitRate = 0;      // 0: the codec's own choice
    int GlobalQuality = -1;   // >= 0: constant-quality coding with this quantiser scale
    int KeyframeInterval = 0; // pictures between key frames; 0 leaves the codec's default
};

class LavMuxer {
public:
    // Creates the file in the named container with one audio stream coded as Settings asks and,
    // when Video is given, a video stream before it.
    LavMuxer(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
             const std::vector<TagEntry>& Metadata, const LavVideoSettings* Video = nullptr);
    ~LavMuxer();
    LavMuxer(const LavMuxer&) = delete;
    LavMuxer& operator=(const LavMuxer&) = delete;

    void Encode(const SampleView& Samples);
    // The next picture of the video stream: its three planes, contiguous and without padding.
    void EncodeVideo(const uint8_t* Yuv420);
    // Drains the codecs, writes the trailer and closes the file.
    void Finish();
    // Bytes in the file so far (all of it once finished).
    int64_t BytesWritten() const;

private:
    void Setup(const std::string& Path, const char* FormatName, LavEncoderSettings Settings,
               const std::vector<TagEntry>& Metadata, const LavVideoSettings* Video);
    void SetupVideo(const LavVideoSettings& Video);
    // Writes a packet of the stream whose codec counts time in From.
    void Write(AVPacket& Packet, AVRational From, AVStream* Stream);
    void SendVideo(const AVFrame* Picture);

    ffmpeg::OutputFormatPtr FFormat;
    AVStream* FStream = nullptr;
    std::unique_ptr<LavAudioEncoder> FEncoder;
    ffmpeg::CodecContextPtr FVideoContext;
    AVStream* FVideoStream = nullptr;
    ffmpeg::FramePtr FPicture;
    ffmpeg::PacketPtr FVideoPacket;
    int64_t FNextPicture = 0;
    int64_t FFinalSize = 0;
    bool FFinished = false;
};

} // namespace plugin
