#pragma once
// Plug-ins that offer a numbered list of fixed formats (the WMA and RealAudio ones): parameter 0
// picks a line of the list, no parameter keeps the source's rate with the plug-in's default bitrate.
// The lists shipped beside the application name the formats in the same order.
#include "engine/plugins/LavAudio.h"
#include "engine/plugins/PluginBase.h"

#include <memory>
#include <vector>

namespace plugin {

struct ListedFormat {
    int Kbps;
    int SampleRate;
    int Channels;
};

struct FormatList {
    const char* CodecName;
    const char* ContainerName;
    std::vector<ListedFormat> Formats;
    int DefaultKbps;              // with no parameter
    std::vector<int> SampleRates; // the rates the codec takes; the source's nearest is used by default
    TagKeys Keys;                 // the container's metadata keys
    bool TrailingSilentFrame;     // see LavEncoderSettings
};

class FormatListEncoder : public AudioEncoder {
public:
    explicit FormatListEncoder(const FormatList& List) : FList(List) {}
    AudioFormatDesc Open(const OpenRequest& Request) override;
    void Encode(const SampleView& Samples) override { FMuxer->Encode(Samples); }
    void Finish() override { FMuxer->Finish(); }

private:
    const FormatList& FList;
    std::unique_ptr<LavMuxer> FMuxer;
};

} // namespace plugin
