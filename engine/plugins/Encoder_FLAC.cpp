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
        if (encoder_) {
            if (FLAC__stream_encoder_get_state(encoder_) == FLAC__STREAM_ENCODER_OK)
                FLAC__stream_encoder_finish(encoder_);
            FLAC__stream_encoder_delete(encoder_);
        }
        for (auto* block : metadata_)
            FLAC__metadata_object_delete(block);
    }

    AudioFormatDesc Open(const OpenRequest& R) override {
        int rate = R.Input.SampleRate;
        encoder_ = FLAC__stream_encoder_new();
        if (!encoder_) throw EncoderError("cannot start the FLAC encoder");
        bool ok = FLAC__stream_encoder_set_channels(encoder_, kChannels) &&
                  FLAC__stream_encoder_set_bits_per_sample(encoder_, kBitsPerSample) &&
                  FLAC__stream_encoder_set_sample_rate(encoder_, unsigned(rate)) &&
                  FLAC__stream_encoder_set_compression_level(encoder_, kCompressionLevel);
        if (!ok) throw EncoderError("the FLAC settings are not valid");
        SetTags(R.TagTexts);
        if (FLAC__stream_encoder_init_file(encoder_, R.Path.c_str(), nullptr, nullptr) !=
            FLAC__STREAM_ENCODER_INIT_STATUS_OK)
            throw EncoderError("cannot create " + R.Path);
        return Format16(kLayoutPlanar, rate, kChannels);
    }

    void Encode(const SampleView& S) override {
        for (int c = 0; c < kChannels; ++c) {
            planes_[c].resize(size_t(S.Frames));
            for (int f = 0; f < S.Frames; ++f)
                planes_[c][f] = S.At(f, c);
        }
        const FLAC__int32* const planes[kChannels] = {planes_[0].data(), planes_[1].data()};
        if (!FLAC__stream_encoder_process(encoder_, planes, unsigned(S.Frames)))
            throw EncoderError("FLAC coding failed");
    }

    void Finish() override {
        bool ok = FLAC__stream_encoder_finish(encoder_);
        if (!ok) throw EncoderError("FLAC file could not be finished");
    }

private:
    static constexpr int kChannels = 2;

    void SetTags(const Tags& Source) {
        auto entries = TagEntries(Source, kVorbisKeys);
        if (!entries.empty()) {
            auto* comments = FLAC__metadata_object_new(FLAC__METADATA_TYPE_VORBIS_COMMENT);
            metadata_.push_back(comments);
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
        metadata_.push_back(padding);
        if (!FLAC__stream_encoder_set_metadata(encoder_, metadata_.data(), unsigned(metadata_.size())))
            throw EncoderError("tags not accepted");
    }

    FLAC__StreamEncoder* encoder_ = nullptr;
    std::vector<FLAC__StreamMetadata*> metadata_;
    std::array<std::vector<FLAC__int32>, kChannels> planes_;
};

} // namespace
} // namespace plugin

VANTLOR_EXPORT_ENCODER(plugin::FlacEncoder)
