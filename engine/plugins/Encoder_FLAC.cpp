// The FLAC plug-in: lossless 16-bit coding at the source's rate with FFmpeg's FLAC encoder, the tags
// as a Vorbis comment block. FFmpeg's encoder rather than the reference library: at the same level
// it writes smaller files of this kind of audio in less time (its block size, prediction and
// partition search), and the plug-ins already carry FFmpeg for their other codecs.
#include "engine/plugins/LavAudio.h"
#include "engine/plugins/PluginBase.h"

#include <memory>

namespace plugin {
namespace {

constexpr int kChannels = 2;
constexpr int kCompressionLevel = 5; // the encoder's default balance of size and speed
constexpr TagKeys kVorbisKeys = {"TITLE", "ARTIST", "ALBUM", "DATE", "GENRE"};

class FlacEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        LavEncoderSettings s;
        s.CodecName = "flac";
        s.SampleRate = R.Input.SampleRate;
        s.Channels = kChannels;
        s.CompressionLevel = kCompressionLevel;
        // The container's header keeps room for tag edits without rewriting the file.
        muxer_ = std::make_unique<LavMuxer>(R.Path, "flac", s, TagEntries(R.TagTexts, kVorbisKeys));
        return Format16(kLayoutInterleaved, R.Input.SampleRate, kChannels);
    }

    void Encode(const SampleView& S) override { muxer_->Encode(S); }

    void Finish() override { muxer_->Finish(); }

private:
    std::unique_ptr<LavMuxer> muxer_;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::FlacEncoder, "Encoder_FLAC")
