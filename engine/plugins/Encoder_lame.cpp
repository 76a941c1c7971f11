// The MP3 plug-in: libmp3lame with every setting of the MP3 setting dialog, an ID3v2 tag in front of
// the audio (or, inside a RIFF WAVE wrapper, in an "id3 " chunk after it).
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/PluginIds.h"
#include "engine/plugins/RiffWaveFile.h"
#include "engine/plugins/TagWriters.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace plugin {
namespace {

using namespace lame_id;

// lame's documented worst case for a call, 1.25 bytes a sample and 7,200 bytes of frames it still
// holds, is that of the MPEG ladders, whose top carries 1.25 bytes a sample (320 kbit/s at 32000 Hz,
// 160 at 16000). A free format stream carries the bitrate asked, 5 bytes a sample at 320 kbit/s and
// 8000 Hz: its buffer grows in proportion, or lame refuses the call as if the sound could not be coded.
constexpr double kLadderBytesPerSample = 1.25;
// Turned back into samples, the held bytes are 7200 / 1.25 = 5760, so BufferBytes can scale them
// with the stream: 7,200 bytes on a ladder, 28,800 at 5 bytes a sample.
constexpr double kHeldSamples = 7200 / kLadderBytesPerSample;
constexpr double kBitsPerKbit = 1000, kBitsPerByte = 8;

constexpr uint16_t kTagMpegLayer3 = 0x0055;
// Counts the bytes RiffFormat appends after this field, 2 + 4 + 2 + 2 + 2 = 12, and has to change
// with them.
constexpr uint16_t kMpegLayer3Extra = 12;
constexpr uint16_t kMpegLayer3IdMpeg = 1;
constexpr uint32_t kMpegLayer3PaddingOff = 2;

// lame reports failure as a negative value. Zero and positive results pass, so the byte counts of
// the encoding calls go through the same test as the setters.
void Require(int LameResult, const char* What) {
    if (LameResult < 0) throw EncoderError(What);
}

// Open configures lame and creates either FFile or FRiff, not both. Encode and Finish pick their
// path by whether FRiff is set, so Open has to succeed before they are called.
class LameEncoder : public AudioEncoder {
public:
    // When Open fails after lame_init the handle stays in FLame and is given back here. It is null
    // if Open was not reached or got no handle.
    ~LameEncoder() override {
        if (FLame) lame_close(FLame);
    }

    AudioFormatDesc Open(const OpenRequest& R) override {
        const Params& p = R.Settings;
        int channelMode = p.Get(kChannelMode);
        FChannels = channelMode == kChannelMono ? 1 : 2;
        FRate = encoder_settings::Mp3Rate(p.Get(kSampleRate), R.Input.SampleRate);
        FLame = lame_init();
        if (!FLame) throw EncoderError("cannot start the MP3 encoder");
        Require(lame_set_num_channels(FLame, FChannels), "channels");
        // Input and output share one rate, so lame does not resample; the format returned below
        // asks the caller for sound at that rate.
        Require(lame_set_in_samplerate(FLame, FRate), "rate");
        Require(lame_set_out_samplerate(FLame, FRate), "rate");
        // In VBR mode this sets the information tag from the settings, so it has to run before the
        // RIFF case below switches the tag off.
        SetMode(p);
        SetChannels(channelMode);
        Require(lame_set_quality(FLame, p.Get(kQuality)), "quality");
        SetFlags(p);
        SetFilters(p);
        // The tag comes from Id3v2Tag and is placed by this class, so lame must not put one into
        // the stream itself.
        lame_set_write_id3tag_automatic(FLame, 0);
        // Inside a RIFF wrapper the information frame would only be decoded as a frame of silence.
        if (p.Flag(kRiffHeader)) Require(lame_set_bWriteVbrTag(FLame, 0), "info tag");
        // lame settles its final parameters here. The setters have to come before it, and
        // RiffFormat, which reads back the bitrate, frame size and delay, after it.
        if (lame_init_params(FLame) < 0) throw EncoderError("the MP3 settings are not valid");
        // 320 kbit/s at 8000 Hz gives 320 * 1000 / 8 / 8000 = 5 bytes a sample. 128 kbit/s at
        // 44100 Hz gives about 0.36, and the ladder's 1.25 stays as the floor.
        if (p.Get(kMode) == kModeCbr && p.Flag(kFreeFormat))
            FBytesPerSample =
                std::max(kLadderBytesPerSample, p.Get(kCbrBitrate) * kBitsPerKbit / kBitsPerByte / FRate);

        if (p.Flag(kRiffHeader)) {
            FRiff = std::make_unique<RiffWaveFile>(R.Path, RiffFormat(p), false);
            FClosingChunks = Id3v2Tag(R.TagTexts);
            // With no tag bytes the chunk is left out instead of being written empty.
            if (!FClosingChunks.empty()) FClosingChunks = RiffChunk("id3 ", FClosingChunks);
        } else {
            FFile = std::make_unique<OutputFile>(R.Path);
            FFile->Write(Id3v2Tag(R.TagTexts));
            // The tag's length varies with its texts, so the place where the audio begins is kept
            // for Finish to seek back to.
            FAudioStart = FFile->Position();
        }
        return Format16(kLayoutInterleaved, FRate, FChannels);
    }

    void Encode(const SampleView& S) override {
        FBuffer.resize(BufferBytes(S.Frames));
        int bytes;
        // The interleaved call reads two samples a frame and would run past the end of mono input,
        // so mono goes in as the left channel alone.
        if (FChannels == 1)
            bytes = lame_encode_buffer(FLame, S.Interleaved, nullptr, S.Frames, FBuffer.data(),
                                       int(FBuffer.size()));
        else
            bytes = lame_encode_buffer_interleaved(FLame, const_cast<short*>(S.Interleaved), S.Frames,
                                                   FBuffer.data(), int(FBuffer.size()));
        Require(bytes, "MP3 encoding failed");
        Put(bytes);
        FFrames += uint32_t(S.Frames);
    }

    void Finish() override {
        // No new sound comes in, but lame still holds some: the size for 0 frames is the room for
        // those held samples.
        FBuffer.resize(BufferBytes(0));
        int bytes = lame_encode_flush(FLame, FBuffer.data(), int(FBuffer.size()));
        Require(bytes, "MP3 flush failed");
        Put(bytes);
        // The information frame at the start of the audio learns the length and the gaps now.
        std::vector<uint8_t> info(lame_get_lametag_frame(FLame, nullptr, 0));
        // The call above, given no room, returns the size needed, or 0 when there is no such
        // frame; this one fills the buffer.
        if (!info.empty()) info.resize(lame_get_lametag_frame(FLame, info.data(), info.size()));
        if (FRiff) {
            if (!info.empty()) FRiff->PatchData(0, info);
            FRiff->Finish(FFrames, FClosingChunks);
        } else {
            if (!info.empty()) {
                // lame began the audio with a placeholder frame of the same size, so the overwrite
                // leaves the sound behind it untouched.
                FFile->Seek(FAudioStart);
                FFile->Write(info);
            }
            FFile->Close();
        }
    }

private:
    // The most a call may write for Frames frames of sound.
    size_t BufferBytes(int Frames) const {
        // For 1152 frames at 1.25 bytes a sample this is (1152 + 5760) * 1.25 = 8640 bytes, and at
        // 5 bytes a sample 34,560.
        return size_t(std::ceil((Frames + kHeldSamples) * FBytesPerSample));
    }

    void SetMode(const Params& p) {
        switch (p.Get(kMode)) {
        case kModeAbr:
            Require(lame_set_VBR(FLame, vbr_abr), "mode");
            Require(lame_set_VBR_mean_bitrate_kbps(FLame, p.Get(kAbrBitrate)), "bitrate");
            break;
        case kModeVbr:
            Require(lame_set_VBR(FLame, p.Get(kVbrMethod) == 0 ? vbr_rh : vbr_mtrh), "mode");
            Require(lame_set_VBR_q(FLame, p.Get(kVbrLevel)), "level");
            // The limits are passed on when the settings contain them; otherwise lame keeps its
            // own.
            if (p.Has(kVbrMin)) Require(lame_set_VBR_min_bitrate_kbps(FLame, p.Get(kVbrMin)), "bitrate");
            if (p.Has(kVbrMax)) Require(lame_set_VBR_max_bitrate_kbps(FLame, p.Get(kVbrMax)), "bitrate");
            Require(lame_set_VBR_hard_min(FLame, p.Flag(kEnforceMin)), "minimum");
            Require(lame_set_bWriteVbrTag(FLame, p.Flag(kVbrInfoTag)), "info tag");
            break;
        case kModeCbr:
            Require(lame_set_VBR(FLame, vbr_off), "mode");
            Require(lame_set_brate(FLame, p.Get(kCbrBitrate)), "bitrate");
            Require(lame_set_free_format(FLame, p.Flag(kFreeFormat)), "free format");
            break;
        default:
            throw EncoderError("unknown MP3 mode");
        }
    }

    void SetChannels(int ChannelMode) {
        switch (ChannelMode) {
        // Both leave lame free to choose between left/right and mid/side coding frame by frame.
        case kChannelAuto:
        case kChannelJoint:
            Require(lame_set_mode(FLame, JOINT_STEREO), "channel mode");
            break;
        case kChannelStereo:
            Require(lame_set_mode(FLame, STEREO), "channel mode");
            break;
        case kChannelMidSide:
            Require(lame_set_mode(FLame, JOINT_STEREO), "channel mode");
            // Joint stereo alone would let lame choose; forcing makes the frames mid/side
            // throughout.
            Require(lame_set_force_ms(FLame, 1), "channel mode");
            break;
        case kChannelMono:
            Require(lame_set_mode(FLame, MONO), "channel mode");
            break;
        default:
            throw EncoderError("unknown channel mode");
        }
    }

    void SetFlags(const Params& p) {
        Require(lame_set_copyright(FLame, p.Flag(kCopyright)), "copyright");
        Require(lame_set_original(FLame, p.Flag(kOriginal)), "original");
        Require(lame_set_error_protection(FLame, p.Flag(kCrc)), "crc");
        Require(lame_set_disable_reservoir(FLame, p.Flag(kNoReservoir)), "reservoir");
        Require(lame_set_strict_ISO(FLame, p.Flag(kStrictIso)), "strict");
        Require(lame_set_extension(FLame, p.Flag(kPrivate)), "private");
        Require(lame_set_noATH(FLame, p.Flag(kNoAth)), "ath");
        Require(lame_set_ATHonly(FLame, p.Flag(kOnlyAth)), "ath");
        if (p.Flag(kLowerAthOn)) Require(lame_set_ATHlower(FLame, float(p.Get(kLowerAthDb))), "ath");
        // The setting switches the masking off while lame's call switches it on, hence the
        // negation.
        Require(lame_set_useTemporal(FLame, !p.Flag(kNoTemporalMasking)), "temporal masking");
        Require(lame_set_no_short_blocks(FLame, p.Flag(kNoShortBlocks)), "short blocks");
    }

    // Absent filter pairs leave lame's own choice; a pair that switches a filter off removes it.
    void SetFilters(const Params& p) {
        constexpr int kFilterOff = -1;
        // This setting overrides the separate filter settings, which are not looked at once it is
        // on.
        if (p.Flag(kNoFilters)) {
            Require(lame_set_lowpassfreq(FLame, kFilterOff), "lowpass");
            Require(lame_set_highpassfreq(FLame, kFilterOff), "highpass");
            return;
        }
        // There are three cases: absent keeps lame's choice, present and off passes -1, present
        // and on passes the frequency.
        if (p.Has(kLowpassOn))
            Require(lame_set_lowpassfreq(FLame, p.Flag(kLowpassOn) ? p.Get(kLowpassHz) : kFilterOff),
                    "lowpass");
        if (p.Flag(kHighpassOn)) Require(lame_set_highpassfreq(FLame, p.Get(kHighpassHz)), "highpass");
    }

    std::vector<uint8_t> RiffFormat(const Params& p) const {
        int kbps = lame_get_brate(FLame);
        if (p.Get(kMode) == kModeAbr) kbps = lame_get_VBR_mean_bitrate_kbps(FLame);
        uint32_t bytesPerSecond = uint32_t(kbps) * 1000 / 8;
        ByteBuffer extra;
        extra.U16LE(kMpegLayer3Extra).U16LE(kMpegLayer3IdMpeg).U32LE(kMpegLayer3PaddingOff);
        // The bytes of a frame without padding, multiplied before dividing to keep precision: 1152
        // samples at 128 kbit/s and 44100 Hz give 1152 * 128 * 125 / 44100 = 417. The 125 is 1000
        // / 8, from kilobits to bytes.
        extra.U16LE(uint16_t(lame_get_framesize(FLame) * kbps * 125 / FRate)).U16LE(1);
        extra.U16LE(uint16_t(lame_get_encoder_delay(FLame)));
        return WaveFormatBody(kTagMpegLayer3, FChannels, FRate, bytesPerSecond, 1, 0, extra.Data());
    }

    void Put(int Bytes) {
        // Zero is a normal result: lame collects samples until it can complete a frame.
        if (Bytes <= 0) return;
        if (FRiff)
            FRiff->WriteData(FBuffer.data(), size_t(Bytes));
        else
            FFile->Write(FBuffer.data(), size_t(Bytes));
    }

    lame_global_flags* FLame = nullptr;
    int FChannels = 2;
    int FRate = 0;
    double FBytesPerSample = kLadderBytesPerSample; // at most, in the stream
    std::unique_ptr<OutputFile> FFile;
    std::unique_ptr<RiffWaveFile> FRiff;
    // Filled in Open but written by Finish, since the chunk follows the audio; used with FRiff
    // alone.
    std::vector<uint8_t> FClosingChunks;
    int64_t FAudioStart = 0;
    // Sample frames taken in, not MP3 frames; Finish hands the total to the RIFF file.
    uint32_t FFrames = 0;
    std::vector<unsigned char> FBuffer;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::LameEncoder, "Encoder_lame")
