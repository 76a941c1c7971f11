// The Ogg Vorbis plug-in: libvorbisenc in quality, managed variable, average or constant bitrate mode,
// with the tags as Vorbis comments.
#include "engine/plugins/OutputFile.h"
#include "engine/plugins/PluginBase.h"
#include "engine/plugins/PluginIds.h"

#include <vorbis/vorbisenc.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace plugin {
namespace {

using namespace vorbis_id;

// Quality arrives as the level (0 to 10) times 100; the encoder takes the level / 10.
constexpr double kQualityScale = 1000.0;
constexpr long kBitsPerKbit = 1000;
constexpr TagKeys kVorbisKeys = {"TITLE", "ARTIST", "ALBUM", "DATE", "GENRE"};

// Samples pass from Encode into the analysis state FDsp, come out of Drain as blocks, packets and
// then Ogg pages, and reach the file through WritePage. Open must succeed before Encode or Finish,
// since it sets up the state both use.
class VorbisEncoder : public AudioEncoder {
public:
    VorbisEncoder() {
        vorbis_info_init(&FInfo);
        vorbis_comment_init(&FComment);
    }
    ~VorbisEncoder() override {
        // The stream, block and analysis state exist only once Open got past Setup; clearing them
        // after a refused Open would touch uninitialised memory. FInfo goes last because FDsp
        // refers to it.
        if (FStarted) {
            ogg_stream_clear(&FStream);
            vorbis_block_clear(&FBlock);
            vorbis_dsp_clear(&FDsp);
        }
        vorbis_comment_clear(&FComment);
        vorbis_info_clear(&FInfo);
    }

    AudioFormatDesc Open(const OpenRequest& R) override {
        FChannels = 2;
        int rate = R.Input.SampleRate;
        const Params& p = R.Settings;
        // The settings judged together are ones the encoder takes at this rate.
        if (Setup(p, rate) != 0)
            throw EncoderError("the Ogg Vorbis encoder does not take these settings at " +
                               std::to_string(rate) + " Hz");
        for (const auto& e : TagEntries(R.TagTexts, kVorbisKeys))
            vorbis_comment_add_tag(&FComment, e.Key, e.Value.c_str());
        // Opened only after Setup accepted the settings, so a refusal never touches the output
        // path.
        FFile = std::make_unique<OutputFile>(R.Path);
        vorbis_analysis_init(&FDsp, &FInfo);
        vorbis_block_init(&FDsp, &FBlock);
        // Every stream needs its own serial number; time and address differ between files.
        ogg_stream_init(&FStream, int(std::time(nullptr) ^ reinterpret_cast<uintptr_t>(this)));
        FStarted = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&FDsp, &FComment, &header, &comments, &codebooks);
        ogg_stream_packetin(&FStream, &header);
        ogg_stream_packetin(&FStream, &comments);
        ogg_stream_packetin(&FStream, &codebooks);
        ogg_page page;
        // Flushing, rather than waiting for full pages, ends the header pages here, so that the
        // first audio packet starts a fresh page as Ogg Vorbis requires.
        while (ogg_stream_flush(&FStream, &page))
            WritePage(page);
        return Format16(kLayoutPlanar, rate, FChannels);
    }

    void Encode(const SampleView& S) override {
        float** buffer = vorbis_analysis_buffer(&FDsp, S.Frames);
        for (int c = 0; c < FChannels; ++c)
            for (int f = 0; f < S.Frames; ++f)
                buffer[c][f] = S.At(f, c) / 32768.0f;
        vorbis_analysis_wrote(&FDsp, S.Frames);
        Drain();
    }

    void Finish() override {
        // A count of zero tells libvorbis that the stream has ended, so no samples may follow; the
        // Drain after it gets the last blocks out.
        vorbis_analysis_wrote(&FDsp, 0);
        Drain();
        FFile->Close();
    }

private:
    int Setup(const Params& p, int Rate) {
        // A pair left out becomes -1, which libvorbisenc reads as no limit; 128 becomes 128000
        // bits per second.
        auto kbps = [&](int32_t Id) { return p.Has(Id) ? long(p.Get(Id)) * kBitsPerKbit : -1L; };
        switch (p.Get(kMode)) {
        case kModeQuality:
            // A stored 500 (level 5) becomes 0.5.
            return vorbis_encode_init_vbr(&FInfo, FChannels, Rate, float(p.Get(kQuality) / kQualityScale));
        case kModeVbr:
            // The bitrates go in the order maximum, nominal, minimum.
            return vorbis_encode_init(&FInfo, FChannels, Rate, kbps(kMaxKbps), -1, kbps(kMinKbps));
        case kModeAbr:
            return vorbis_encode_init(&FInfo, FChannels, Rate, -1, p.Get(kNominalKbps) * kBitsPerKbit, -1);
        case kModeCbr: {
            long bits = p.Get(kNominalKbps) * kBitsPerKbit;
            return vorbis_encode_init(&FInfo, FChannels, Rate, bits, bits, bits);
        }
        default:
            return -1;
        }
    }

    void Drain() {
        while (vorbis_analysis_blockout(&FDsp, &FBlock) == 1) {
            // No packet is taken here, because the bitrate manager may still choose its size;
            // finished packets come from vorbis_bitrate_flushpacket.
            vorbis_analysis(&FBlock, nullptr);
            vorbis_bitrate_addblock(&FBlock);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&FDsp, &packet)) {
                ogg_stream_packetin(&FStream, &packet);
                ogg_page page;
                // Gives out a page only when enough data has gathered; the rest waits in FStream
                // for later packets.
                while (ogg_stream_pageout(&FStream, &page))
                    WritePage(page);
            }
        }
        if (FDsp.eofflag) {
            ogg_page page;
            while (ogg_stream_flush(&FStream, &page))
                WritePage(page);
        }
    }

    // The page points into FStream's own buffers, so it is written before the next call on the
    // stream.
    void WritePage(const ogg_page& Page) {
        FFile->Write(Page.header, size_t(Page.header_len));
        FFile->Write(Page.body, size_t(Page.body_len));
    }

    vorbis_info FInfo;
    vorbis_comment FComment;
    vorbis_dsp_state FDsp;
    vorbis_block FBlock;
    ogg_stream_state FStream;
    bool FStarted = false;
    int FChannels = 2;
    std::unique_ptr<OutputFile> FFile;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::VorbisEncoder, "Encoder_OggVorbis")
