#include "conversion/Dvdconverttask.h"

#include <iterator>

namespace {

const char* const kStatusTexts[] = {
    "Ready",
    "Processing",
    "Pause",
    "Completed",
    "Decoder initialization failure",
    "Encoder initialization failure",
    "An error occurs when decoding",
    "An error occurs when encoding",
    "Interrupted by user",
};

} // namespace

DVDConvertTask::DVDConvertTask() = default;

DVDConvertTask::~DVDConvertTask() {
    ReleaseOutputSettings();
}

void DVDConvertTask::ReleaseOutputSettings() {
    VideoProfile.reset();
    AudioScheme.reset();
}

void DVDConvertTask::ChangeOutputFormat(const TVideoProfile* Profile, const TAudioEncoderScheme* Scheme,
                                        const std::string& FormatName, const std::string& FileExt) {
    // The copy is made before the old settings go: a caller may hand the task its own profile or scheme.
    std::unique_ptr<TVideoProfile> profile(Profile ? Profile->Clone() : nullptr);
    std::unique_ptr<TAudioEncoderScheme> scheme = !Profile && Scheme ? CopyAudioScheme(*Scheme) : nullptr;
    ReleaseOutputSettings();
    VideoProfile = std::move(profile);
    AudioScheme = std::move(scheme);
    OutputFormatName = FormatName;
    OutputFileExt = FileExt;
    Status = tsReady;
}

const char* TaskStatusText(int Status) {
    if (Status < 0 || Status >= static_cast<int>(std::size(kStatusTexts))) return "";
    return kStatusTexts[Status];
}

std::unique_ptr<TAudioEncoderScheme> CopyAudioScheme(const TAudioEncoderScheme& Scheme) {
    auto copy = std::make_unique<TAudioEncoderScheme>();
    copy->PluginPath = Scheme.PluginPath;
    copy->PresetName = Scheme.PresetName;
    copy->Params = Scheme.Params;
    copy->Extension = Scheme.Extension;
    return copy;
}
