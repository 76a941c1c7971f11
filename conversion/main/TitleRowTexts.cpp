/*
 * Makes the cell texts of the title list from a task's data, without changing the task. The
 * destination comes from the first of three sources that has one: a hidden result of the last run,
 * the path the task already holds, or a name built from the settings' pattern. A chapter's status
 * can differ from its task's, as it is also judged by its own written flag.
 */
#include "conversion/main/TitleRows.h"

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "platform/core/Text.h"

#include <cstdio>

namespace {

constexpr std::int32_t KilobytesPerMegabyte = 1024;

} // namespace

std::string TitleSizeText(std::int32_t Kilobytes) {
    char Text[32];
    // 1025 is the first size shown in megabytes, and the division drops the rest: 2047 gives "1
    // MB".
    if (Kilobytes < KilobytesPerMegabyte + 1)
        std::snprintf(Text, sizeof Text, "%d KB", Kilobytes);
    else
        std::snprintf(Text, sizeof Text, "%d MB", Kilobytes / KilobytesPerMegabyte);
    return Text;
}

std::string TitleSizeCell(const DVDConvertTask& Task, double Seconds) {
    if (!Task.VideoProfile) return "-";
    return TitleSizeText(Task.VideoProfile->EstimateSize(Seconds));
}

std::string TitleDestination(const DVDConvertTask& Task, int Chapter) {
    // A complete result of the last run left under its hidden name: the file the user finds there. A
    // task's row shows its first piece's.
    for (const auto& [Piece, Path] : Task.HiddenResults)
        if (Piece == Chapter || Chapter < 0) return Path;
    // Only a task's row shows the stored path; a chapter's name is built below even when the task
    // has one.
    if (Chapter < 0 && !Task.OutputPath.empty()) return Task.OutputPath;
    const VantlorSettings* Settings = GetVantlorSettings();
    const std::string& Pattern = Chapter >= 0                       ? Settings->ByChapterMultiFilesSymbols
                                 : Task.SplitMode == tsmCustomClips ? Settings->SingleFileSymbols
                                                                    : Settings->MultiFilesSymbols;
    OutputNameInfo Info{};
    Info.TitleIndex = Task.TitleIndex;
    Info.AngleIndex = Task.AngleIndex;
    Info.ChapterIndex = Chapter >= 0 ? Chapter : 0;
    Info.ClipsNumber = 1;
    const DVDTitleInfo& Title = Task.TitleInfo;
    // Checked against the array's size as well as the count, so that a larger count cannot lead
    // past its end.
    if (Task.AudioStream >= 0 && Task.AudioStream < Title.AudioCount &&
        Task.AudioStream < kMaxTitleAudioStreams) {
        const DVDAudioStreamInfo& A = Title.Audio[Task.AudioStream];
        SetOutputNameLangText(Info.AudioLanguage, sizeof Info.AudioLanguage,
                              OutputNameLangText(A.Language, sizeof A.Language));
        Info.AudioKind = A.Extension;
    }
    // Subtitle streams count from 1; 0 is "none" and names no language.
    const int Sub = Task.SubtitleStream;
    if (Sub >= 1 && Sub <= Title.SubtitleCount && Sub <= kMaxTitleSubtitleStreams) {
        // Stream 1 is read from Subtitles[0], which is why the upper bounds above include their
        // limits.
        const DVDSubtitleStreamInfo& S = Title.Subtitles[Sub - 1];
        SetOutputNameLangText(Info.SubtitleLanguage, sizeof Info.SubtitleLanguage,
                              OutputNameLangText(S.Language, sizeof S.Language));
        Info.SubtitleKind = S.Kind;
    }
    return Settings->DefaultOutputFolder + BuildOutputFileName(Pattern, Task.VolumeLabel, Info) + "." +
           Task.OutputFileExt;
}

std::string TitleProfileCell(const DVDConvertTask& Task) {
    std::string Name;
    if (Task.VideoProfile)
        Name = Task.VideoProfile->ProfileName;
    else if (Task.AudioScheme)
        Name = Task.AudioScheme->PresetName;
    return UpperCase(Task.OutputFormatName) + " - " + Name;
}

const char* TitleStatusCell(const DVDConvertTask& Task, int Chapter) {
    // A range test: the ended statuses must stay side by side in the enumeration.
    const bool Ended = Task.Status >= tsDecoderInitFailure && Task.Status <= tsInterrupted;
    // A task's row (Chapter -1) fails the first test and so shows the task's own status.
    const bool Written = Chapter >= 0 && Chapter < kTaskChapterFlagCount && Task.ChapterWritten[Chapter];
    return TaskStatusText(Ended && Written ? int{tsCompleted} : int{Task.Status});
}
