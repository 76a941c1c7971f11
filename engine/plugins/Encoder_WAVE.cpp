// The WAVE plug-in: a RIFF WAVE file in 16-bit PCM, G.711 mu-law or A-law, IMA ADPCM or Microsoft
// ADPCM, at the asked rate and channel count, with the tags in a LIST/INFO chunk.
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/RiffWaveFile.h"
#include "engine/plugins/TagWriters.h"
#include "engine/plugins/WaveCodecs.h"

#include <memory>
#include <string>

namespace plugin {
namespace {

enum : int32_t { kCoding = 0, kSampleRate = 1, kChannels = 2 };
constexpr int32_t kAutomatic = -1;

class WaveEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        int rate = p.Get(kSampleRate);
        // The source's rate where none is asked for: one the rate setting would take as well.
        if (rate == kAutomatic) {
            rate = R.Input.SampleRate;
            if (rate <= 0 || !encoder_settings::SettingsOf("Encoder_WAVE")->Find(kSampleRate)->Takes(rate))
                throw EncoderError("the source's sample rate of " + std::to_string(rate) +
                                   " Hz cannot be written as WAVE");
        }
        FChannels = p.Get(kChannels);
        if (FChannels == kAutomatic) FChannels = 2;
        FCoder = MakeWaveCoder(p.Get(kCoding), rate, FChannels);
        if (!FCoder) throw EncoderError("unknown WAVE sample format");
        FFile = std::make_unique<RiffWaveFile>(R.Path, FCoder->FormatBody(), FCoder->NeedsFact());
        FInfo = RiffInfoChunk(R.TagTexts);
        return Format16(kLayoutInterleaved, rate, FChannels);
    }

    void Encode(const SampleView& S) override {
        FBytes.clear();
        FCoder->Encode(S.Interleaved, S.Frames, FBytes);
        FFile->WriteData(FBytes);
        FFrames += uint32_t(S.Frames);
    }

    void Finish() override {
        FBytes.clear();
        FCoder->Flush(FBytes);
        FFile->WriteData(FBytes);
        FFile->Finish(FFrames, FInfo);
    }

private:
    int FChannels = 2;
    std::unique_ptr<WaveCoder> FCoder;
    std::unique_ptr<RiffWaveFile> FFile;
    std::vector<uint8_t> FInfo;
    std::vector<uint8_t> FBytes;
    uint32_t FFrames = 0;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::WaveEncoder, "Encoder_WAVE")
