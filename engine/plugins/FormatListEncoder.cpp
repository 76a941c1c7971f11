#include "engine/plugins/FormatListEncoder.h"

namespace plugin {

namespace {

constexpr int32_t kFormatIndex = 0;
constexpr int kBitsPerKbit = 1000;
constexpr int kSourceChannels = 2;

} // namespace

AudioFormatDesc FormatListEncoder::Open(const OpenRequest& R) {
    ListedFormat format;
    if (R.Settings.Has(kFormatIndex)) {
        int index = R.Settings.Get(kFormatIndex, 0);
        if (index < 0 || index >= int(list_.Formats.size())) throw EncoderError("no such format");
        format = list_.Formats[size_t(index)];
    } else {
        format = {list_.DefaultKbps, NearestRate(list_.SampleRates, R.Input.SampleRate), kSourceChannels};
    }
    LavEncoderSettings s;
    s.CodecName = list_.CodecName;
    s.SampleRate = format.SampleRate;
    s.Channels = format.Channels;
    s.BitRate = int64_t(format.Kbps) * kBitsPerKbit;
    s.TrailingSilentFrame = list_.TrailingSilentFrame;
    muxer_ = std::make_unique<LavMuxer>(R.Path, list_.ContainerName, s, TagEntries(R.TagTexts, list_.Keys));
    return Format16(kLayoutInterleaved, format.SampleRate, format.Channels);
}

} // namespace plugin
