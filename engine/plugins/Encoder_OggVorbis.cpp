// The Ogg Vorbis plug-in: libvorbisenc in quality, managed variable, average or constant bitrate mode,
// with the tags as Vorbis comments.
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace plugin {
namespace {

enum : int32_t { kMode = 0, kQuality = 1, kMinKbps = 2, kMaxKbps = 3, kNominalKbps = 4 };
enum : int32_t { kModeQuality = 0, kModeVbr = 1, kModeAbr = 2, kModeCbr = 3 };

// Quality arrives as the level (0 to 10) times 100; the encoder takes the level / 10.
constexpr double kQualityScale = 1000.0;
constexpr int32_t kDefaultQuality = 400;
constexpr int32_t kDefaultKbps = 128;
constexpr long kBitsPerKbit = 1000;
constexpr TagKeys kVorbisKeys = {"TITLE", "ARTIST", "ALBUM", "DATE", "GENRE"};

class VorbisEncoder : public AudioEncoder {
public:
    VorbisEncoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisEncoder() override {
        if (started_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }

    AudioFormatDesc Open(const OpenRequest& R) override {
        channels_ = 2;
        int rate = R.Input.SampleRate;
        const Params& p = R.Settings;
        if (Setup(p, rate) != 0) throw EncoderError("the Ogg Vorbis settings are not valid");
        for (const auto& e : TagEntries(R.TagTexts, kVorbisKeys))
            vorbis_comment_add_tag(&comment_, e.Key, e.Value.c_str());
        file_ = std::make_unique<OutputFile>(R.Path);
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        // Every stream needs its own serial number; time and address differ between files.
        ogg_stream_init(&stream_, int(std::time(nullptr) ^ reinterpret_cast<uintptr_t>(this)));
        started_ = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page))
            WritePage(page);
        return Format16(kLayoutPlanar, rate, channels_);
    }

    void Encode(const SampleView& S) override {
        float** buffer = vorbis_analysis_buffer(&dsp_, S.Frames);
        for (int c = 0; c < channels_; ++c)
            for (int f = 0; f < S.Frames; ++f)
                buffer[c][f] = S.At(f, c) / 32768.0f;
        vorbis_analysis_wrote(&dsp_, S.Frames);
        Drain();
    }

    void Finish() override {
        vorbis_analysis_wrote(&dsp_, 0);
        Drain();
        file_->Close();
    }

private:
    int Setup(const Params& p, int Rate) {
        auto kbps = [&](int32_t Id) { return p.Has(Id) ? long(p.Get(Id, 0)) * kBitsPerKbit : -1L; };
        switch (p.Get(kMode, kModeQuality)) {
        case kModeQuality:
            return vorbis_encode_init_vbr(&info_, channels_, Rate,
                                          float(p.Get(kQuality, kDefaultQuality) / kQualityScale));
        case kModeVbr:
            return vorbis_encode_init(&info_, channels_, Rate, kbps(kMaxKbps), -1, kbps(kMinKbps));
        case kModeAbr:
            return vorbis_encode_init(&info_, channels_, Rate, -1,
                                      p.Get(kNominalKbps, kDefaultKbps) * kBitsPerKbit, -1);
        case kModeCbr: {
            long bits = p.Get(kNominalKbps, kDefaultKbps) * kBitsPerKbit;
            return vorbis_encode_init(&info_, channels_, Rate, bits, bits, bits);
        }
        default:
            return -1;
        }
    }

    void Drain() {
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp_, &packet)) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page))
                    WritePage(page);
            }
        }
        if (dsp_.eofflag) {
            ogg_page page;
            while (ogg_stream_flush(&stream_, &page))
                WritePage(page);
        }
    }

    void WritePage(const ogg_page& Page) {
        file_->Write(Page.header, size_t(Page.header_len));
        file_->Write(Page.body, size_t(Page.body_len));
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool started_ = false;
    int channels_ = 2;
    std::unique_ptr<OutputFile> file_;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::VorbisEncoder)
