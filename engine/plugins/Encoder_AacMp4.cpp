// The AAC plug-in: FFmpeg's AAC encoder, written as an ADTS stream (".aac", with an ID3v2 tag in
// front) or in an MP4 file (".mp4", ".m4a", with MP4 tags).
#include "engine/plugins/LavAudio.h"
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/PluginIds.h"
#include "engine/plugins/TagWriters.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>

namespace plugin {
namespace {

using namespace aac_id;

constexpr int kChannels = 2;
constexpr int32_t kAutomatic = -1;
// The quantizer quality (1 to 100) scales the encoder's constant-quality lambda; 50 is its usual 1.0.
constexpr int kQualityUnit = 50;
constexpr size_t kAdtsHeaderSize = 7;
constexpr TagKeys kMp4Keys = {"title", "artist", "album", "date", "genre"};

// The 7-byte ADTS header of one raw AAC frame (no CRC).
std::vector<uint8_t> AdtsHeader(bool Mpeg2, int Profile, int RateIndex, int Channels, size_t PayloadSize) {
    size_t length = PayloadSize + kAdtsHeaderSize;
    constexpr unsigned kFullBuffer = 0x7FF;
    std::vector<uint8_t> h(kAdtsHeaderSize);
    h[0] = 0xFF;
    h[1] = uint8_t(0xF0 | (Mpeg2 ? 0x08 : 0) | 0x01);
    h[2] = uint8_t((Profile << 6) | (RateIndex << 2) | ((Channels >> 2) & 1));
    h[3] = uint8_t(((Channels & 3) << 6) | ((length >> 11) & 3));
    h[4] = uint8_t((length >> 3) & 0xFF);
    h[5] = uint8_t(((length & 7) << 5) | (kFullBuffer >> 6));
    h[6] = uint8_t((kFullBuffer & 0x3F) << 2);
    return h;
}

class AacEncoder : public AudioEncoder {
public:
    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        int rate = encoder_settings::AacRate(R.Input.SampleRate);
        int version = p.Get(kMpegVersion);
        bool adts = encoder_settings::AacInAdts(R.Path, version);
        FMpeg2 = adts && version == kMpeg2;

        LavEncoderSettings s;
        s.CodecName = "aac";
        s.SampleRate = rate;
        s.Channels = kChannels;
        // At most what a channel carries at the rate (told by whoever chose it).
        int perChannel = p.Get(kBitratePerChannel);
        if (perChannel > 0) s.BitRate = int64_t(perChannel) * kChannels;
        int quality = p.Get(kQuantizerQuality);
        if (quality > 0) s.GlobalQuality = quality * FF_QP2LAMBDA / kQualityUnit;
        s.Cutoff = p.Get(kBandwidth);
        s.Profile = Profile(p.Get(kObjectType));
        // The encoder counts its long-term prediction among its experimental tools.
        s.Experimental = s.Profile == FF_PROFILE_AAC_LTP;
        if (p.Has(kMidSide)) s.Options.push_back({"aac_ms", p.Flag(kMidSide)});
        if (p.Has(kTns)) s.Options.push_back({"aac_tns", p.Flag(kTns)});

        if (adts) {
            FAdtsProfile = p.Get(kObjectType);
            const auto rates = encoder_settings::AacRates();
            FRateIndex = int(std::find(rates.begin(), rates.end(), rate) - rates.begin());
            FEncoder = std::make_unique<LavAudioEncoder>(s);
            FFile = std::make_unique<OutputFile>(R.Path);
            FFile->Write(Id3v2Tag(R.TagTexts));
        } else {
            FMuxer = std::make_unique<LavMuxer>(R.Path, "mp4", s, TagEntries(R.TagTexts, kMp4Keys));
        }
        return Format16(kLayoutInterleaved, rate, kChannels);
    }

    void Encode(const SampleView& S) override {
        if (FMuxer)
            FMuxer->Encode(S);
        else
            FEncoder->Encode(S, [this](AVPacket& p) { WriteAdts(p); });
    }

    void Finish() override {
        if (FMuxer) {
            FMuxer->Finish();
            return;
        }
        FEncoder->Flush([this](AVPacket& p) { WriteAdts(p); });
        FFile->Close();
    }

private:
    // MPEG-2 streams know no long-term prediction: the settings judged together refuse it there.
    int Profile(int ObjectType) const {
        switch (ObjectType) {
        case kObjectMain:
            return FF_PROFILE_AAC_MAIN;
        case kObjectLtp:
            return FF_PROFILE_AAC_LTP;
        case kObjectLowComplexity:
            return FMpeg2 ? FF_PROFILE_MPEG2_AAC_LOW : FF_PROFILE_AAC_LOW;
        default:
            throw EncoderError("unknown AAC object type");
        }
    }

    void WriteAdts(const AVPacket& Packet) {
        FFile->Write(AdtsHeader(FMpeg2, FAdtsProfile, FRateIndex, kChannels, size_t(Packet.size)));
        FFile->Write(Packet.data, size_t(Packet.size));
    }

    bool FMpeg2 = false;
    int FAdtsProfile = kObjectLowComplexity;
    int FRateIndex = 0;
    std::unique_ptr<LavAudioEncoder> FEncoder;
    std::unique_ptr<OutputFile> FFile;
    std::unique_ptr<LavMuxer> FMuxer;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::AacEncoder, "Encoder_AacMp4")
