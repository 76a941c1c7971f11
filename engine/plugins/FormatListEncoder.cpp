/*
 * Turns a request into one format of the list, or into the list's default, and builds the LavMuxer
 * that does the later encoding and finishing, so Open has to come first.
 */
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
        int index = R.Settings.Get(kFormatIndex);
        if (index < 0 || index >= int(FList.Formats.size())) throw EncoderError("no such format");
        format = FList.Formats[size_t(index)];
    } else {
        // For kWmaFormats and a 44100 Hz source this gives 128 kbit/s, 44100 Hz and 2 channels.
        format = {FList.DefaultKbps, NearestRate(FList.SampleRates, R.Input.SampleRate), kSourceChannels};
    }
    LavEncoderSettings s;
    s.CodecName = FList.CodecName;
    s.SampleRate = format.SampleRate;
    s.Channels = format.Channels;
    s.BitRate = int64_t(format.Kbps) * kBitsPerKbit;
    s.TrailingSilentFrame = FList.TrailingSilentFrame;
    FMuxer = std::make_unique<LavMuxer>(R.Path, FList.ContainerName, s, TagEntries(R.TagTexts, FList.Keys));
    return Format16(kLayoutInterleaved, format.SampleRate, format.Channels);
}

} // namespace plugin
