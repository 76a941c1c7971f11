// The FLAC plug-in: lossless 16-bit coding with libFLAC at the source's rate, the tags as a Vorbis
// comment block.
#include "engine/plugins/PluginBase.h"

#include <FLAC/metadata.h>
#include <FLAC/stream_encoder.h>

#include <array>
#include <vector>

namespace plugin {
namespace {

constexpr unsigned kBitsPerSample = 16;
constexpr unsigned kCompressionLevel = 5; // libFLAC's own default balance of size and speed
constexpr unsigned kPaddingBytes = 4096;  // room for tag edits without rewriting the file
constexpr TagKeys kVorbisKeys = {"TITLE", "ARTIST", "ALBUM", "DATE", "GENRE"};

class FlacEncoder : public AudioEncoder {
public:
    ~FlacEncoder() override {
        if (FEncoder) {
            if (FLAC__stream_encoder_get_state(FEncoder) == FLAC__STREAM_ENCODER_OK)
                FLAC__stream_encoder_finish(FEncoder);
            FLAC__stream_encoder_delete(FEncoder);
        }
        for (auto* block : FMetadata)
            FLAC__metadata_object_delete(block);
    }

    AudioFormatDesc Open(const OpenRequest& R) override {
        int rate = R.Input.SampleRate;
        FEncoder = FLAC__stream_encoder_new();
        if (!FEncoder) throw EncoderError("cannot start the FLAC encoder");
        bool ok = FLAC__stream_encoder_set_channels(FEncoder, kChannels) &&
                  FLAC__stream_encoder_set_bits_per_sample(FEncoder, kBitsPerSample) &&
                  FLAC__stream_encoder_set_sample_rate(FEncoder, unsigned(rate)) &&
                  FLAC__stream_encoder_set_compression_level(FEncoder, kCompressionLevel);
        if (!ok) throw EncoderError("the FLAC settings are not valid");
        SetTags(R.TagTexts);
        if (FLAC__stream_encoder_init_file(FEncoder, R.Path.c_str(), nullptr, nullptr) !=
            FLAC__STREAM_ENCODER_INIT_STATUS_OK)
            throw EncoderError("cannot create " + R.Path);
        return Format16(kLayoutPlanar, rate, kChannels);
    }

    void Encode(const SampleView& S) override {
        for (int c = 0; c < kChannels; ++c) {
            FPlanes[c].resize(size_t(S.Frames));
            for (int f = 0; f < S.Frames; ++f)
                FPlanes[c][f] = S.At(f, c);
        }
        const FLAC__int32* const planes[kChannels] = {FPlanes[0].data(), FPlanes[1].data()};
        if (!FLAC__stream_encoder_process(FEncoder, planes, unsigned(S.Frames)))
            throw EncoderError("FLAC coding failed");
    }

    void Finish() override {
        bool ok = FLAC__stream_encoder_finish(FEncoder);
        if (!ok) throw EncoderError("FLAC file could not be finished");
    }

private:
    static constexpr int kChannels = 2;

    void SetTags(const Tags& Source) {
        auto entries = TagEntries(Source, kVorbisKeys);
        if (!entries.empty()) {
            auto* comments = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
            FMetadata.push_back(comments);
            for (const auto& e : entries) {
                FLAC__StreamMetadata_VorbisComment_Entry entry;
                if (!FLAC__metadata_object_vorbiscomment_entry_from_name_value_pair(&entry, e.Key,
                                                                                    e.Value.c_str()) ||
                    !FLAC__metadata_object_vorbiscomment_append_comment(comments, entry, false))
                    throw EncoderError("tag not valid");
            }
        }
        auto* padding = FLAC__metadata_object_new(FLAC__METADATA_TYPE_PADDING);
        padding->length = kPaddingBytes;
        FMetadata.push_back(padding);
        if (!FLAC__stream_encoder_set_metadata(FEncoder, FMetadata.data(), unsigned(FMetadata.size())))
            throw EncoderError("tags not accepted");
    }

    FLAC__StreamEncoder* FEncoder = nullptr;
    std::vector<FLAC__StreamMetadata*> FMetadata;
    std::array<std::vector<FLAC__int32>, kChannels> FPlanes;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::FlacEncoder)
