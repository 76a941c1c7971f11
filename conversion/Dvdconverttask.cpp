/*
 * Changes a task's output settings and turns status codes and a title's stream records into the
 * texts shown to the user. A new output format replaces the owned profile or scheme and sets the
 * task back to ready. The stream lists are built from the bottom up: small functions word the
 * codec, rate, channels and kind, one function joins them for a stream, and the list functions
 * repeat that for the streams the title holds. The texts depend only on their arguments, not on a
 * task.
 */
#include "conversion/Dvdconverttask.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Indexed by TTaskStatus, so the order must follow that enum: tsDecodingError is 6 and takes the
// seventh text.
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

constexpr const char* kUnknownCodecText = "Unkown";
constexpr std::int32_t kRate48k = 48000;
constexpr std::int32_t kRate44k = 44100;
constexpr std::uint8_t kChannels51 = 6;
constexpr std::uint8_t kChannels71 = 8;
constexpr std::uint8_t kExtensionVisuallyImpaired = 2;
constexpr std::uint8_t kExtensionComments1 = 3;
constexpr std::uint8_t kExtensionComments2 = 4;
constexpr const char* kAudioStreamLayout = "%s(%s) %s Channels - %s%s";

struct KindText {
    std::uint8_t Kind;
    const char* Text;
};

const KindText SubtitleKindTexts[] = {
    {1, "(Normal Captions)"},
    {2, "(Big Captions)"},
    {3, "(Captions For Children)"},
    {5, "(Normal Closed Captions)"},
    {6, "(Big Closed Captions)"},
    {7, "(Closed Captions For Children)"},
    {9, "(Forcedly Activated)"},
    {13, "(Director's Comments)"},
    {14, "(Large-Sized Director's Comments)"},
    {15, "(Director's Comments for Children)"},
};

// A zero-terminated field of the engine's record, read no further than its size.
std::string FieldText(const char* Field, std::size_t Size) {
    // Without a zero in the field, find returns its end and the whole field is taken.
    return std::string(Field, std::find(Field, Field + Size, '\0'));
}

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
    std::unique_ptr<TVideoProfile> profile = Profile ? Profile->Clone() : nullptr;
    // A profile wins over a scheme, so at most one of the two is set afterwards; IsVideoTask tells
    // the kinds apart by the profile alone.
    std::unique_ptr<TAudioEncoderScheme> scheme = !Profile && Scheme ? CopyAudioScheme(*Scheme) : nullptr;
    ReleaseOutputSettings();
    VideoProfile = std::move(profile);
    AudioScheme = std::move(scheme);
    OutputFormatName = FormatName;
    OutputFileExt = FileExt;
    // The status, its cause and the chapter flags tell of a run in the old format, so they are
    // reset together.
    Status = tsReady;
    StatusCause.clear();
    ChapterWritten = {};
}

const char* TaskStatusText(int Status) {
    if (Status < 0 || Status >= static_cast<int>(std::size(kStatusTexts))) return "";
    return kStatusTexts[Status];
}

std::unique_ptr<TAudioEncoderScheme> CopyAudioScheme(const TAudioEncoderScheme& Scheme) {
    // Copied field by field: a field added to the scheme reaches the copy only when it is assigned
    // here too.
    auto copy = std::make_unique<TAudioEncoderScheme>();
    copy->PluginPath = Scheme.PluginPath;
    copy->PresetName = Scheme.PresetName;
    copy->Params = Scheme.Params;
    copy->Extension = Scheme.Extension;
    return copy;
}

const char* AudioCodecText(std::int32_t Codec) {
    switch (Codec) {
    case dacAC3:
        return "Dolby AC-3";
    case dacMPEG1:
        return "MPEG-1";
    case dacMPEG2:
        return "MPEG-2";
    case dacLPCM:
        return "LPCM";
    case dacDTS:
        return "DTS";
    case dacSDDS:
        return "SDDS";
    default:
        return kUnknownCodecText;
    }
}

std::string SampleRateText(std::int32_t SampleRate) {
    if (SampleRate == kRate48k) return "48KHz";
    if (SampleRate == kRate44k) return "44.1KHz";
    return std::to_string(SampleRate) + "Hz";
}

std::string ChannelText(std::uint8_t Channels) {
    if (Channels == kChannels51) return "5.1";
    if (Channels == kChannels71) return "7.1";
    // to_string takes the byte as an int, so 2 channels give "2" and not the character with code
    // 2.
    return std::to_string(Channels);
}

const char* AudioExtensionText(std::uint8_t Extension) {
    if (Extension == kExtensionVisuallyImpaired) return "(Visually Impaired)";
    if (Extension == kExtensionComments1 || Extension == kExtensionComments2) return "(Director's Comments)";
    return "";
}

const char* SubtitleKindText(std::uint8_t Kind) {
    for (const KindText& k : SubtitleKindTexts)
        if (k.Kind == Kind) return k.Text;
    return "";
}

std::string AudioStreamText(const DVDAudioStreamInfo& Stream) {
    std::string language = FieldText(Stream.Language, sizeof(Stream.Language));
    std::string rate = SampleRateText(Stream.SampleRate);
    std::string channels = ChannelText(Stream.Channels);
    const char* codec = AudioCodecText(Stream.Codec);
    const char* extension = AudioExtensionText(Stream.Extension);
    // The first call only measures, the second writes, so both must get the same arguments. The
    // size excludes the closing zero, hence the + 1 below; a negative result counts as 0 and gives
    // an empty text. An example is "Dolby AC-3(48KHz) 5.1 Channels - English(Director's
    // Comments)".
    int size = std::snprintf(nullptr, 0, kAudioStreamLayout, codec, rate.c_str(), channels.c_str(),
                             language.c_str(), extension);
    std::string text(std::size_t(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, kAudioStreamLayout, codec, rate.c_str(), channels.c_str(),
                  language.c_str(), extension);
    return text;
}

std::string SubtitleStreamText(const DVDSubtitleStreamInfo& Stream) {
    return FieldText(Stream.Language, sizeof(Stream.Language)) + SubtitleKindText(Stream.Kind);
}

std::int32_t AudioStreamRate(const DVDTitleInfo& Info, std::int32_t Stream) {
    // The count is clamped to the array's size before it is trusted as a bound, so a count beyond
    // it cannot lead the index past Audio, and a negative one means no streams.
    const bool Listed = Stream >= 0 && Stream < std::clamp<int>(Info.AudioCount, 0, kMaxTitleAudioStreams);
    return Listed ? Info.Audio[Stream].SampleRate : 0;
}

std::vector<std::string> AudioStreamTexts(const DVDTitleInfo& Info) {
    std::vector<std::string> texts;
    for (int a = 0; a < std::clamp<int>(Info.AudioCount, 0, kMaxTitleAudioStreams); ++a)
        texts.push_back(AudioStreamText(Info.Audio[a]));
    return texts;
}

std::vector<std::string> SubtitleStreamTexts(const DVDTitleInfo& Info) {
    // "None" takes entry 0, so entry n is the n-th subtitle stream, the numbering that a task's
    // SubtitleStream uses; the stream itself lies at Subtitles[n - 1].
    std::vector<std::string> texts{kNoSubtitleText};
    for (int s = 0; s < std::clamp<int>(Info.SubtitleCount, 0, kMaxTitleSubtitleStreams); ++s)
        texts.push_back(SubtitleStreamText(Info.Subtitles[s]));
    return texts;
}
