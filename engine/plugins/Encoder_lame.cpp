// The MP3 plug-in: libmp3lame with every setting of the MP3 setting dialog, an ID3v2 tag in front of
// the audio (or, inside a RIFF WAVE wrapper, in an "id3 " chunk after it).
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/RiffWaveFile.h"
#include "engine/plugins/TagWriters.h"

#include <lame/lame.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

namespace plugin {
namespace {

// Parameter ids.
enum : int32_t {
    kMode = 0,
    kCbrBitrate = 1,
    kAbrBitrate = 2,
    kVbrMin = 4,
    kVbrMax = 5,
    kChannelMode = 6,
    kQuality = 7,
    kSampleRate = 8,
    kFreeFormat = 10,
    kVbrMethod = 11,
    kVbrLevel = 12,
    kEnforceMin = 13,
    kVbrInfoTag = 14,
    kCopyright = 15,
    kOriginal = 16,
    kCrc = 17,
    kNoReservoir = 18,
    kStrictIso = 19,
    kPrivate = 21,
    kLowpassOn = 22,
    kLowpassHz = 23,
    kHighpassOn = 25,
    kHighpassHz = 26,
    kNoFilters = 28,
    kNoAth = 29,
    kOnlyAth = 30,
    kLowerAthOn = 31,
    kLowerAthDb = 32,
    kNoTemporalMasking = 33,
    kNoShortBlocks = 34,
    kRiffHeader = 40,
};

enum : int32_t { kModeCbr = 0, kModeAbr = 1, kModeVbr = 2 };
enum : int32_t {
    kChannelAuto = -1,
    kChannelStereo = 0,
    kChannelJoint = 1,
    kChannelMidSide = 2,
    kChannelMono = 3
};

constexpr std::array<int, 9> kMp3Rates = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
constexpr int kDefaultCbrKbps = 128;
constexpr int kDefaultQuality = 2;
constexpr uint16_t kTagMpegLayer3 = 0x0055;
constexpr uint16_t kMpegLayer3Extra = 12;
constexpr uint16_t kMpegLayer3IdMpeg = 1;
constexpr uint32_t kMpegLayer3PaddingOff = 2;

void Require(int LameResult, const char* What) {
    if (LameResult < 0) throw EncoderError(What);
}

class LameEncoder : public AudioEncoder {
public:
    ~LameEncoder() override {
        if (lame_) lame_close(lame_);
    }

    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        int channelMode = p.Get(kChannelMode, kChannelAuto);
        channels_ = channelMode == kChannelMono ? 1 : 2;
        int wanted = p.Get(kSampleRate, -1);
        // The MP3 rate closest to the asked one (the source's when automatic).
        rate_ = NearestRate(kMp3Rates, wanted > 0 ? wanted : R.Input.SampleRate);
        lame_ = lame_init();
        if (!lame_) throw EncoderError("cannot start the MP3 encoder");
        Require(lame_set_num_channels(lame_, channels_), "channels");
        Require(lame_set_in_samplerate(lame_, rate_), "rate");
        Require(lame_set_out_samplerate(lame_, rate_), "rate");
        SetMode(p);
        SetChannels(channelMode);
        Require(lame_set_quality(lame_, p.Get(kQuality, kDefaultQuality)), "quality");
        SetFlags(p);
        SetFilters(p);
        lame_set_write_id3tag_automatic(lame_, 0);
        // Inside a RIFF wrapper the information frame would only be decoded as a frame of silence.
        if (p.Flag(kRiffHeader)) Require(lame_set_bWriteVbrTag(lame_, 0), "info tag");
        if (lame_init_params(lame_) < 0) throw EncoderError("the MP3 settings are not valid");

        if (p.Flag(kRiffHeader)) {
            riff_ = std::make_unique<RiffWaveFile>(R.Path, RiffFormat(p), false);
            closingChunks_ = Id3v2Tag(R.TagTexts);
            if (!closingChunks_.empty()) closingChunks_ = RiffChunk("id3 ", closingChunks_);
        } else {
            file_ = std::make_unique<OutputFile>(R.Path);
            file_->Write(Id3v2Tag(R.TagTexts));
            audioStart_ = file_->Position();
        }
        return Format16(kLayoutInterleaved, rate_, channels_);
    }

    void Encode(const SampleView& S) override {
        // The worst case lame documents: 1.25 times the samples plus 7,200 bytes.
        buffer_.resize(size_t(S.Frames) * 5 / 4 + 7200);
        int bytes;
        if (channels_ == 1)
            bytes = lame_encode_buffer(lame_, S.Interleaved, nullptr, S.Frames, buffer_.data(),
                                       int(buffer_.size()));
        else
            bytes = lame_encode_buffer_interleaved(lame_, const_cast<short*>(S.Interleaved), S.Frames,
                                                   buffer_.data(), int(buffer_.size()));
        Require(bytes, "MP3 encoding failed");
        Put(bytes);
        frames_ += uint32_t(S.Frames);
    }

    void Finish() override {
        buffer_.resize(7200);
        int bytes = lame_encode_flush(lame_, buffer_.data(), int(buffer_.size()));
        Require(bytes, "MP3 flush failed");
        Put(bytes);
        // The information frame at the start of the audio learns the length and the gaps now.
        std::vector<uint8_t> info(lame_get_lametag_frame(lame_, nullptr, 0));
        if (!info.empty()) info.resize(lame_get_lametag_frame(lame_, info.data(), info.size()));
        if (riff_) {
            if (!info.empty()) riff_->PatchData(0, info);
            riff_->Finish(frames_, closingChunks_);
        } else {
            if (!info.empty()) {
                file_->Seek(audioStart_);
                file_->Write(info);
            }
            file_->Close();
        }
    }

private:
    void SetMode(const Params& p) {
        switch (p.Get(kMode, kModeCbr)) {
        case kModeAbr:
            Require(lame_set_VBR(lame_, vbr_abr), "mode");
            Require(lame_set_VBR_mean_bitrate_kbps(lame_, p.Get(kAbrBitrate, kDefaultCbrKbps)), "bitrate");
            break;
        case kModeVbr:
            Require(lame_set_VBR(lame_, p.Get(kVbrMethod, 1) == 0 ? vbr_rh : vbr_mtrh), "mode");
            Require(lame_set_VBR_q(lame_, p.Get(kVbrLevel, 4)), "level");
            if (p.Has(kVbrMin)) Require(lame_set_VBR_min_bitrate_kbps(lame_, p.Get(kVbrMin, 0)), "bitrate");
            if (p.Has(kVbrMax)) Require(lame_set_VBR_max_bitrate_kbps(lame_, p.Get(kVbrMax, 0)), "bitrate");
            Require(lame_set_VBR_hard_min(lame_, p.Flag(kEnforceMin)), "minimum");
            Require(lame_set_bWriteVbrTag(lame_, p.Flag(kVbrInfoTag, true)), "info tag");
            break;
        case kModeCbr:
            Require(lame_set_VBR(lame_, vbr_off), "mode");
            Require(lame_set_brate(lame_, p.Get(kCbrBitrate, kDefaultCbrKbps)), "bitrate");
            Require(lame_set_free_format(lame_, p.Flag(kFreeFormat)), "free format");
            break;
        default:
            throw EncoderError("unknown MP3 mode");
        }
    }

    void SetChannels(int ChannelMode) {
        switch (ChannelMode) {
        case kChannelAuto:
        case kChannelJoint:
            Require(lame_set_mode(lame_, JOINT_STEREO), "channel mode");
            break;
        case kChannelStereo:
            Require(lame_set_mode(lame_, STEREO), "channel mode");
            break;
        case kChannelMidSide:
            Require(lame_set_mode(lame_, JOINT_STEREO), "channel mode");
            Require(lame_set_force_ms(lame_, 1), "channel mode");
            break;
        case kChannelMono:
            Require(lame_set_mode(lame_, MONO), "channel mode");
            break;
        default:
            throw EncoderError("unknown channel mode");
        }
    }

    void SetFlags(const Params& p) {
        Require(lame_set_copyright(lame_, p.Flag(kCopyright)), "copyright");
        Require(lame_set_original(lame_, p.Flag(kOriginal, true)), "original");
        Require(lame_set_error_protection(lame_, p.Flag(kCrc)), "crc");
        Require(lame_set_disable_reservoir(lame_, p.Flag(kNoReservoir)), "reservoir");
        Require(lame_set_strict_ISO(lame_, p.Flag(kStrictIso)), "strict");
        Require(lame_set_extension(lame_, p.Flag(kPrivate)), "private");
        Require(lame_set_noATH(lame_, p.Flag(kNoAth)), "ath");
        Require(lame_set_ATHonly(lame_, p.Flag(kOnlyAth)), "ath");
        if (p.Flag(kLowerAthOn)) Require(lame_set_ATHlower(lame_, float(p.Get(kLowerAthDb, 0))), "ath");
        Require(lame_set_useTemporal(lame_, !p.Flag(kNoTemporalMasking)), "temporal masking");
        Require(lame_set_no_short_blocks(lame_, p.Flag(kNoShortBlocks)), "short blocks");
    }

    // Absent filter pairs leave lame's own choice; a pair that switches a filter off removes it.
    void SetFilters(const Params& p) {
        constexpr int kFilterOff = -1;
        if (p.Flag(kNoFilters)) {
            Require(lame_set_lowpassfreq(lame_, kFilterOff), "lowpass");
            Require(lame_set_highpassfreq(lame_, kFilterOff), "highpass");
            return;
        }
        if (p.Has(kLowpassOn))
            Require(
                lame_set_lowpassfreq(lame_, p.Flag(kLowpassOn) ? p.Get(kLowpassHz, kFilterOff) : kFilterOff),
                "lowpass");
        if (p.Flag(kHighpassOn))
            Require(lame_set_highpassfreq(lame_, p.Get(kHighpassHz, kFilterOff)), "highpass");
    }

    std::vector<uint8_t> RiffFormat(const Params& p) const {
        int kbps = lame_get_brate(lame_);
        if (p.Get(kMode, kModeCbr) == kModeAbr) kbps = lame_get_VBR_mean_bitrate_kbps(lame_);
        uint32_t bytesPerSecond = uint32_t(kbps) * 1000 / 8;
        ByteBuffer extra;
        extra.U16LE(kMpegLayer3Extra).U16LE(kMpegLayer3IdMpeg).U32LE(kMpegLayer3PaddingOff);
        extra.U16LE(uint16_t(lame_get_framesize(lame_) * kbps * 125 / rate_)).U16LE(1);
        extra.U16LE(uint16_t(lame_get_encoder_delay(lame_)));
        return WaveFormatBody(kTagMpegLayer3, channels_, rate_, bytesPerSecond, 1, 0, extra.Data());
    }

    void Put(int Bytes) {
        if (Bytes <= 0) return;
        if (riff_)
            riff_->WriteData(buffer_.data(), size_t(Bytes));
        else
            file_->Write(buffer_.data(), size_t(Bytes));
    }

    lame_global_flags* lame_ = nullptr;
    int channels_ = 2;
    int rate_ = 0;
    std::unique_ptr<OutputFile> file_;
    std::unique_ptr<RiffWaveFile> riff_;
    std::vector<uint8_t> closingChunks_;
    int64_t audioStart_ = 0;
    uint32_t frames_ = 0;
    std::vector<unsigned char> buffer_;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::LameEncoder)
