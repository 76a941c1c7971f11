#pragma once
// One conversion task: one title (or one angle of a multi-angle title) of one opened DVD source,
// with everything needed to convert it. The main window keeps the tasks in one ordered list and
// deletes them when it is destroyed.

#include "conversion/Profilemanager.h"
#include "engine/dvd/DVDEngine.h"
#include "output/AudioEncoderScheme.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Where a task's source is.
enum TTaskSourceKind : std::uint8_t {
    tskDrive = 0,   // a disc drive or a DVD folder
    tskIfoFile = 1, // a .ifo file
    tskVobFiles = 2 // a set of .vob/.vro files, paths joined by ";"
};

// How a task's output is split.
enum TTaskSplitMode : std::uint8_t {
    tsmCustomClips = 0,
    tsmBySize = 1,
    tsmByChapter = 2,
    tsmByTime = 3,
};

// Task status codes; the title list shows the texts of TaskStatusText.
enum TTaskStatus : std::uint8_t {
    tsReady = 0,
    tsProcessing = 1,
    tsPause = 2,
    tsCompleted = 3, // a run's result r becomes status r + tsCompleted
    tsDecoderInitFailure = 4,
    tsEncoderInitFailure = 5,
    tsDecodingError = 6,
    tsEncodingError = 7,
    tsInterrupted = 8,
};

constexpr int kTaskConvertOptionByteCount = 6;
constexpr int kTaskChapterFlagCount = kSplitChapterFlagCount;
constexpr int kTaskMaxClips = kMaxSplitClips;
constexpr double kTaskDefaultVolume = kConvertOptionsFullVolume; // 100 %
constexpr int kTaskDefaultLuminanceGain = 128;
constexpr int kTaskDefaultSplitSizeMB = 200;
constexpr int kTaskDefaultSplitMinutes = 20;

// The factor DVDEngine::SetVolume takes for a task's stored volume: the task keeps
// kTaskDefaultVolume for 100 %, the engine wants 1.0. The volume bar and the preview's opening both
// go through here, so that they hand the engine what the run's options amount to.
constexpr double TaskVolumeFactor(double TaskVolume) {
    return TaskVolume / kTaskDefaultVolume;
}

struct TTaskCrop {
    std::int32_t Left = 0;
    std::int32_t Right = 0;
    std::int32_t Top = 0;
    std::int32_t Bottom = 0;
};

struct TTaskVideoTags {
    std::string Title, Author, Copyright, Comment, Year;
};

struct TTaskAudioTags {
    std::string Name, Artist, Genre, Album, Year;
};

class DVDConvertTask {
public:
    DVDConvertTask();
    ~DVDConvertTask();
    // A task owns its profile, scheme and clips; it is never copied.
    DVDConvertTask(const DVDConvertTask&) = delete;
    DVDConvertTask& operator=(const DVDConvertTask&) = delete;

    // Destroys the owned profile and scheme and leaves both null.
    void ReleaseOutputSettings();
    // A change of output format: the old profile or scheme goes, the task gets a clone of Profile
    // when it is given, else a copy of Scheme (when given), the format's name and extension, and
    // the status "Ready".
    void ChangeOutputFormat(const TVideoProfile* Profile, const TAudioEncoderScheme* Scheme,
                            const std::string& FormatName, const std::string& FileExt);
    // A task with a profile is a video task; any other is an audio task.
    bool IsVideoTask() const { return VideoProfile != nullptr; }
    // The engine's output kind for this task.
    int OutputKind() const { return IsVideoTask() ? kOutputKindVideo : kOutputKindAudio; }

    std::int32_t GroupId = 0;
    bool Checked = false;
    bool Available = true;
    std::string Name;
    std::string OutputPath;
    DVDTitleInfo TitleInfo{};
    std::string OutputFormatName;
    std::string OutputFileExt; // without a dot
    std::uint8_t SourceKind = tskDrive;
    std::string SourcePath;
    std::string VolumeLabel;
    std::array<std::uint8_t, kTaskConvertOptionByteCount> ConvertOptionBytes{1, 1, 255, 1, 0, 0};
    double Volume = kTaskDefaultVolume;
    std::uint8_t SplitMode = tsmCustomClips;
    std::int32_t SplitSizeMB = kTaskDefaultSplitSizeMB;
    std::int32_t SplitMinutes = kTaskDefaultSplitMinutes;
    std::vector<std::unique_ptr<SplitClip>> Clips;
    std::array<bool, kTaskChapterFlagCount> ChapterFlags{};
    std::int32_t TitleIndex = 0;
    std::int32_t AngleIndex = 0;
    std::int32_t AudioStream = 0;
    std::int32_t SubtitleStream = 0; // 0 none, n the n-th subtitle stream from 1
    std::int32_t SubtitleOffset = 0;
    std::int32_t LuminanceGain = kTaskDefaultLuminanceGain;
    std::int32_t LuminanceOffset = 0;
    double PreviewPosition = 0.0;
    bool ResumeDVDSize = true;
    bool FixAspectRatio = true;
    TTaskCrop Crop;
    TTaskVideoTags VideoTags;
    TTaskAudioTags AudioTags;
    std::unique_ptr<TVideoProfile> VideoProfile;
    std::unique_ptr<TAudioEncoderScheme> AudioScheme;
    std::uint8_t Status = tsReady;
    double Progress = 0.0; // percent
    // Why the last run failed, as the system or the encoder gave it ("No space left on device");
    // empty unless the status is a failure.
    std::string StatusCause;
    // A by-chapter task's chapters whose files its last run finished and kept whole, whatever became
    // of the others.
    std::array<bool, kTaskChapterFlagCount> ChapterWritten{};
    // The complete files of its last run left under their hidden temporary names (their folders took
    // no name), by piece (a chapter, else -1), with their whole paths: where the user finds them.
    std::vector<std::pair<int, std::string>> HiddenResults;
    // Why the title cannot be read at all, as the engine told it when the title was loaded (the files
    // of its title set at fault); empty when it can. Such a task is not available.
    std::string TitleFailure;
};

// The text of a status code; empty for a code outside the table.
const char* TaskStatusText(int Status);

// ---- How the streams of a title are named -----------------------------------------------------

// The first entry of a title's subtitle list: no subtitles.
inline constexpr const char* kNoSubtitleText = "None";

// "Dolby AC-3", "MPEG-1", ... for the codec kinds of DVDAudioCodecKind; "Unkown" for any other.
const char* AudioCodecText(std::int32_t Codec);
// "48KHz", "44.1KHz", else the number followed by "Hz".
std::string SampleRateText(std::int32_t SampleRate);
// "5.1" for 6 channels, "7.1" for 8, else the number.
std::string ChannelText(std::uint8_t Channels);
// "(Visually Impaired)", "(Director's Comments)" or no text, by the stream's extension kind.
const char* AudioExtensionText(std::uint8_t Extension);
// "(Normal Captions)" ... "(Director's Comments for Children)", or no text, by the kind byte.
const char* SubtitleKindText(std::uint8_t Kind);
// An audio stream as the stream list shows it: codec(rate) channels Channels - language extension.
std::string AudioStreamText(const DVDAudioStreamInfo& Stream);
// A subtitle stream: its language followed directly by its kind text.
std::string SubtitleStreamText(const DVDSubtitleStreamInfo& Stream);
// The sample rate of the title's audio stream Stream (from 0), 0 where the title has no such stream.
std::int32_t AudioStreamRate(const DVDTitleInfo& Info, std::int32_t Stream);
// The entries of a title's audio list, and of its subtitle list ("None" first).
std::vector<std::string> AudioStreamTexts(const DVDTitleInfo& Info);
std::vector<std::string> SubtitleStreamTexts(const DVDTitleInfo& Info);

// A new scheme with the plug-in path, preset name, whole parameter block and extension of Scheme.
std::unique_ptr<TAudioEncoderScheme> CopyAudioScheme(const TAudioEncoderScheme& Scheme);
