// The WAVE plug-in: a RIFF WAVE file in 16-bit PCM, G.711 mu-law or A-law, IMA ADPCM or Microsoft
// ADPCM, at the asked rate and channel count, with the tags in a LIST/INFO chunk.
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/PluginIds.h"
#include "engine/plugins/RiffWaveFile.h"
#include "engine/plugins/TagWriters.h"
#include "engine/plugins/WaveCodecs.h"

#include <memory>

namespace plugin {
namespace {

using namespace wave_id;

class WaveEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        // The source's rate where none is asked for (one the rate setting takes, as the settings
        // judged together have made sure).
        int rate = p.Get(kSampleRate);
        if (rate == kAutomatic) rate = R.Input.SampleRate;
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
