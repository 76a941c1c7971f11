// The WAVE plug-in: a RIFF WAVE file in 16-bit PCM, G.711 mu-law or A-law, IMA ADPCM or Microsoft
// ADPCM, at the asked rate and channel count, with the tags in a LIST/INFO chunk.
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/RiffWaveFile.h"
#include "engine/plugins/TagWriters.h"
#include "engine/plugins/WaveCodecs.h"

#include <memory>

namespace plugin {
namespace {

enum : int32_t { kCoding = 0, kSampleRate = 1, kChannels = 2 };
constexpr int32_t kAutomatic = -1;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

class WaveEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        int rate = p.Get(kSampleRate, kAutomatic);
        if (rate == kAutomatic) rate = R.Input.SampleRate;
        channels_ = p.Get(kChannels, kAutomatic);
        if (channels_ == kAutomatic) channels_ = 2;
        if (rate < kMinRate || rate > kMaxRate || channels_ < 1 || channels_ > 2)
            throw EncoderError("the WAVE settings are not valid");
        coder_ = MakeWaveCoder(p.Get(kCoding, kWavePcm16), rate, channels_);
        if (!coder_) throw EncoderError("unknown WAVE sample format");
        file_ = std::make_unique<RiffWaveFile>(R.Path, coder_->FormatBody(), coder_->NeedsFact());
        info_ = RiffInfoChunk(R.TagTexts);
        return Format16(kLayoutInterleaved, rate, channels_);
    }

    void Encode(const SampleView& S) override {
        bytes_.clear();
        coder_->Encode(S.Interleaved, S.Frames, bytes_);
        file_->WriteData(bytes_);
        frames_ += uint32_t(S.Frames);
    }

    void Finish() override {
        bytes_.clear();
        coder_->Flush(bytes_);
        file_->WriteData(bytes_);
        file_->Finish(frames_, info_);
    }

private:
    int channels_ = 2;
    std::unique_ptr<WaveCoder> coder_;
    std::unique_ptr<RiffWaveFile> file_;
    std::vector<uint8_t> info_;
    std::vector<uint8_t> bytes_;
    uint32_t frames_ = 0;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::WaveEncoder)
