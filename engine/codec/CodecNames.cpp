#include "engine/codec/CodecNames.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace codec {

namespace {

bool OfKind(const AVCodec* Codec, bool Video) {
    return Codec && av_codec_is_encoder(Codec) &&
           Codec->type == (Video ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
}

} // namespace

const AVCodec* FindEncoder(const std::string& Name, bool Video) {
    if (Name.empty()) return nullptr;
    // A codec's name first: FFmpeg then picks its preferred, non-experimental encoder (libvorbis
    // before the experimental native Vorbis encoder).
    if (const AVCodecDescriptor* desc = avcodec_descriptor_get_by_name(Name.c_str())) {
        const AVCodec* codec = avcodec_find_encoder(desc->id);
        if (OfKind(codec, Video)) return codec;
    }
    for (const std::string& candidate : {Name, "lib" + Name}) {
        const AVCodec* codec = avcodec_find_encoder_by_name(candidate.c_str());
        if (OfKind(codec, Video)) return codec;
    }
    return nullptr;
}

} // namespace codec
