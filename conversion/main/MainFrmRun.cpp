// The main window: the conversion run. Start checks and starts a batch; the batch converts every
// checked and available task in list order through the engine's blocking Convert, which keeps window
// messages flowing, so the progress timer, Pause and Stop act while it lasts.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/dialogs/ShutDownFrm.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/SourceGuard.h"
#include "conversion/main/RunSupport.h"
#include "conversion/main/TaskSource.h"
#include "conversion/main/TitleRows.h"
#include "conversion/main/WindowFlush.h"
#include "conversion/source/WaitScanForm.h"
#include "platform/core/Files.h"
#include "platform/core/WholeFile.h"
#include "platform/gui/ListViews.h"
#include "platform/sys/Shell.h"
#include "platform/sys/ShowFiles.h"
#include "platform/win/Messages.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowSystem.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/menus/SkinPopupMenu.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <thread>

namespace {

constexpr const char* AppTitle = "Vantlor";
constexpr unsigned MessageQuestion = 68;
constexpr float FullPercent = 100.0f;
constexpr int SecondsPerMinute = 60;
constexpr SplitClip NoClip{-1.0, -1.0};
constexpr int StatusColumn = 2; // the status cell among a row's sub-items
constexpr const char* kNothingWritten = "Nothing was written";
constexpr const char* kWrittenInBatch = "Written in this batch: ";
constexpr const char* kStoppedOnceComplete = "Stopped once the conversion was complete: its files are kept";
constexpr const char* kEndedPrefix = "vantlor: the session ended during a conversion: ";
constexpr const char* kHiddenHead =
    "Complete results were kept under hidden names, as their folders took no name. They are here:";
constexpr const char* kHiddenTail = "Open... beside the output folder shows them selected.";
constexpr int DestinationCell = TMainForm::TitleListDestinationColumn - 1; // among a row's sub-items

bool OpenOutputCallback(void* User, const VideoFrameDesc* Video, const AudioStreamDesc* Audio,
                        const OutputNameInfo* Name) {
    return static_cast<TMainForm*>(User)->OpenOutput(Video, Audio, Name);
}
bool CloseOutputCallback(void* User) {
    return static_cast<TMainForm*>(User)->CloseOutput();
}
std::int64_t OutputSizeCallback(void* User) {
    return static_cast<TMainForm*>(User)->GetOutputSize();
}
bool VideoFrameCallback(void* User, const std::uint8_t* Data, std::int32_t Width, std::int32_t Height,
                        std::int32_t V1, std::int32_t V2, std::int32_t V3, std::int32_t V4) {
    const std::int32_t Values[4] = {V1, V2, V3, V4};
    return static_cast<TMainForm*>(User)->EncodeVideoFrame(Data, Width, Height, Values);
}
bool AudioSamplesCallback(void* User, const std::int16_t* Samples, std::uint32_t ByteCount, std::int32_t V1,
                          std::int32_t V2, std::int32_t V3, std::int32_t V4) {
    const std::int32_t Values[4] = {V1, V2, V3, V4};
    return static_cast<TMainForm*>(User)->EncodeAudioSamples(Samples, ByteCount, Values);
}
void ProgressCallback(void* User, const ConvertProgress* Progress) {
    auto* Form = static_cast<TMainForm*>(User);
    if (Progress && Form->CurrentTask) Form->LastProgress = *Progress;
    Form->UpdateProgress();
}

// Every task row and chapter row of Task gets its status text in the status column.
void ShowStatusInRows(TspSkinListView* List, const DVDConvertTask* Task) {
    TListItems* Items = List->Items();
    for (int I = 0; I < Items->Count(); ++I) {
        TListItem* Item = Items->Item(I);
        const auto* Row = static_cast<const TitleRowData*>(Item->Data());
        if (!Row || Row->IsGroup() || Row->Task != Task || Item->SubItems()->Count() <= StatusColumn)
            continue;
        const int Chapter = Row->Kind == trkChapter ? Row->Chapter : -1;
        Item->SubItems()->Put(StatusColumn, TitleStatusCell(*Task, Chapter));
        // A result left under its hidden name is where the row sends the user.
        if (Row->Kind != trkChapterTask && Item->SubItems()->Count() > DestinationCell)
            Item->SubItems()->Put(DestinationCell, TitleDestination(*Task, Chapter));
    }
    List->Invalidate();
}

} // namespace

std::vector<std::string> SplitFileList(const std::string& List) {
    std::vector<std::string> Files;
    std::size_t Start = 0;
    while (Start <= List.size()) {
        const std::size_t End = std::min(List.find(';', Start), List.size());
        if (End > Start) Files.push_back(List.substr(Start, End - Start));
        Start = End + 1;
    }
    return Files;
}

std::uint8_t StatusOfConvertResult(std::uint8_t Result) {
    return Result <= dcrInterrupted ? static_cast<std::uint8_t>(Result + tsCompleted)
                                    : std::uint8_t{tsProcessing};
}

std::string ProgressText(const ConvertProgress& P) {
    char Percent[32];
    std::snprintf(Percent, sizeof Percent, "%02.2f%%", static_cast<double>(P.Percent));
    const auto Clock = [](double Seconds) { return FormatSecondsHMS(static_cast<unsigned>(Seconds)); };
    return "Frames:" + std::to_string(P.FramesDone) + "/" + std::to_string(P.FramesTotal) +
           "  Time:" + Clock(P.MediaTime) + "  Passed:" + Clock(P.SecondsPassed) +
           "  Remain:" + Clock(P.SecondsRemaining) + "  FPS:" + std::to_string(P.FramesPerSecond) +
           "  Percent:" + Percent;
}

std::string UniqueBatchOutputPath(const std::string& Path, const std::set<std::string>& Written,
                                  std::size_t& KeepFrom) {
    // The names compared are the ones the files get: too long for a file, a name is shortened.
    if (Written.count(ShortenFileName(Path, kMaxFileNameBytes, KeepFrom)) == 0) return Path;
    for (int N = 2;; ++N) {
        std::size_t From = KeepFrom;
        const std::string Candidate = NumberedFileName(Path, N, From);
        const std::string Fitted = ShortenFileName(Candidate, kMaxFileNameBytes, From);
        if (Written.count(Fitted) == 0 && !FileExists(Fitted)) {
            KeepFrom = From;
            return Candidate;
        }
    }
}

std::string CauseSentence(const std::string& Cause) {
    std::string Sentence = Cause;
    if (!Sentence.empty())
        Sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(Sentence[0])));
    return Sentence;
}

std::string TaskStatusLine(std::uint8_t Status, const std::string& Hint) {
    return std::string(TaskStatusText(Status)) + ": " + Hint;
}

std::string TaskHint(std::uint8_t Status, const std::string& Cause, const std::string& Files,
                     const std::string& Gaps) {
    if (Status == tsCompleted) return Files.empty() || Gaps.empty() ? Files + Gaps : Files + "; " + Gaps;
    if (Status == tsInterrupted) return Files;
    // A failed task's unfinished files are gone: whatever stood under their names before stays as it
    // was. The pieces it finished are kept, and named.
    const std::string Written = Files.empty() ? kNothingWritten : Files;
    return Cause.empty() ? Written : Cause + ". " + Written;
}

std::string TaskStatusBarLine(std::uint8_t Status, const std::string& Cause, const std::string& Files,
                              const std::string& Gaps, const std::vector<std::string>& BatchWritten) {
    const bool Failed = Status != tsCompleted && Status != tsInterrupted;
    std::string InBatch;
    for (const std::string& Name : BatchWritten)
        InBatch += (InBatch.empty() ? kWrittenInBatch : ", ") + Name;
    const std::string Hint = TaskHint(Status, Cause, Failed && Files.empty() ? InBatch : Files, Gaps);
    return Hint.empty() ? "" : TaskStatusLine(Status, Hint);
}

void TMainForm::btnStartConvertClick(TObject*) {
    if (TaskList.empty()) {
        ShowMessageBox("Please open a valid DVD source at first!", AppTitle, kMessageBoxInformation);
        return;
    }
    SaveTaskSettings(CurrentTask);
    // A clip the title does not hold is refused before anything is made, as the tools refuse it.
    if (const std::string Fault = ClipNotHeld(); !Fault.empty()) {
        ShowMessageBox(Fault, AppTitle, kMessageBoxInformation);
        return;
    }
    const std::string Folder = ResolveOutputFolder(edtOutputFolder->Text());
    if (Folder != edtOutputFolder->Text()) {
        // The user sees, and the settings keep, where the files go.
        edtOutputFolder->SetText(Folder);
        GetVantlorSettings()->DefaultOutputFolder = Folder;
    }
    // Not even the folder is made in the DVD a task converts.
    if (const std::string Over = FolderInSource(Folder, true); !Over.empty()) {
        ShowMessageBox(CauseSentence(Over), AppTitle, kMessageBoxInformation);
        return;
    }
    if (!DirectoryExists(Folder) && !ForceDirectories(Folder)) {
        ShowMessageBox("Output folder not exists!", AppTitle, kMessageBoxInformation);
        return;
    }
    if (TheDVDEngine()->IsPlaying()) TheDVDEngine()->Stop();
    MyCursor Hourglass(crHourGlass);
    Repaint();
    ConvertTasks();
}

std::string TMainForm::FolderInSource(const std::string& Folder, bool ToConvert) const {
    for (const DVDConvertTask* Task : TaskList)
        if (Task->Available && (Task->Checked || !ToConvert))
            if (std::string Over = OutputOverSource(Folder, TaskSourcePaths(*Task)); !Over.empty())
                return Over;
    // Whatever the tasks: a DVD's folder, however it is reached, is no output folder.
    return OutputInDiscFolder(Folder);
}

void TMainForm::ConvertTasks() {
    // The end of the batch before is not shown over this one: its folder opened, the task list
    // reset while this batch runs. Nor is a preview picture delivered before Start drawn after it: with
    // no current task its render would clear the status bar that tells this batch's end.
    ShowResultTimer->SetEnabled(false);
    PreviewTimer->SetEnabled(false);
    SetConvertingState(true);
    BatchOutputs.clear();
    BatchWritten.clear();
    BatchHidden.clear();
    Stopped = false;
    SessionEnded = false;
    TaskOutputs.RunFlushesWith([](const std::function<void()>& Flush) { FlushWhileTheWindowAnswers(Flush); });
    // The end-of-batch action follows what happened in this batch; the last task's status may be
    // left over from an earlier one.
    bool Interrupted = false;
    std::string Told; // the status and hint of the last task that had something to tell
    for (DVDConvertTask* Task : TaskList) {
        CurrentTask = nullptr;
        LoadTaskSettings(nullptr);
        ADImage->SetVisible(false);
        CurrentTask = Task;
        if (!Task->Available || !Task->Checked) continue;
        // Nothing of the task before shows for this one, not even when it fails before its first
        // progress.
        Task->Progress = 0.0;
        Task->StatusCause.clear();
        Task->ChapterWritten = {};
        Task->HiddenResults.clear();
        LastProgress = ConvertProgress{};
        RunFailure.clear();
        RunGaps.clear();
        if (PrepareEngine(Task)) {
            Task->Status = tsProcessing;
            // The rows show the task running from its start: the engine's first search of a damaged
            // disc may take long before anything else moves.
            ShowStatusInRows(lvTitles, Task);
            FreePreviewFilters();
            const std::uint8_t Result = TheDVDEngine()->Convert();
            FreePreviewFilters();
            // The engine's cause stands where the output steps told none of their own.
            if (const char* Cause = TheDVDEngine()->GetLastFailure(); Cause && *Cause)
                NoteRunFailure(CauseSentence(Cause));
            if (const char* Gaps = TheDVDEngine()->GetLastGaps(); Gaps) RunGaps = Gaps;
            // The row shows the task processing until its files are on the disk under their names.
            if (std::string Line = FinishTask(Task, StatusOfConvertResult(Result)); !Line.empty())
                Told = std::move(Line);
        } else {
            // The source is not the one the task was made from (a changed disc): converting it would
            // write another title under this task's name. Or it cannot be opened at all (gone, or
            // never there): the engine's cause names it, and is shown as told.
            Task->Status = tsDecoderInitFailure;
            const std::string Cause = TheDVDEngine()->GetLastFailure();
            Task->StatusCause = TaskHint(Task->Status, Cause, "", "");
            Told = TaskStatusBarLine(Task->Status, Cause, "", "", BatchWritten);
        }
        ShowStatusInRows(lvTitles, Task);
        // A Stop confirmed while the task's files were taken to the disk ends the batch as well.
        if (Task->Status == tsInterrupted || Stopped || SessionEnded) {
            Interrupted = true;
            break;
        }
    }
    if (!Interrupted) ShowResultTimer->SetEnabled(true);
    SetConvertingState(false);
    if (!Told.empty()) SetStatusText(Told);
    LoadTaskSettings(nullptr);
    // No one may see the window once the session ended: the terminal heard of them.
    if (!SessionEnded && !CloseAfterBatch && !BatchHidden.empty()) {
        ShowHiddenResultRow();
        TellHiddenResults();
    }
    if (CloseAfterBatch) {
        CloseAfterBatch = false;
        Close();
    }
}

std::string TMainForm::FinishTask(DVDConvertTask* Task, std::uint8_t Status) {
    // The program ending (a signal, the session's end) is no Stop of the user's: what it cut short is
    // not left under a name as a file of its own.
    const bool OutputFailed = Status == tsEncoderInitFailure || Status == tsEncodingError;
    const TTaskEnd End = Status == tsCompleted     ? TTaskEnd::Completed
                         : OutputFailed            ? TTaskEnd::OutputFailed
                         : Status != tsInterrupted ? TTaskEnd::Failed
                         : SessionEnded            ? TTaskEnd::Ended
                                                   : TTaskEnd::Stopped;
    const bool StoppedBefore = Stopped;
    std::string Files, Lost;
    TTaskFiles Left;
    const bool Kept = TaskOutputs.Finish(End, Files, Lost, &Left);
    for (const int Chapter : Left.WholePieces)
        if (Chapter >= 0 && Chapter < kTaskChapterFlagCount) Task->ChapterWritten[Chapter] = true;
    Task->HiddenResults = Left.Hidden;
    for (const auto& [Piece, Path] : Left.Hidden)
        BatchHidden.push_back(Path);
    Task->Status = Status;
    // Completed means complete under a name of its own: a file that cannot be kept fails the task.
    if (!Kept && End == TTaskEnd::Completed) Task->Status = tsEncodingError;
    if (!Lost.empty()) {
        if (Task->Status == tsInterrupted)
            Files = Files.empty() ? Lost : Lost + "; " + Files;
        else
            NoteRunFailure(Lost);
    }
    // Stop came while the complete files were taken to the disk: they are kept, and the user hears so.
    if (Kept && Stopped && !StoppedBefore)
        Files = Files.empty() ? kStoppedOnceComplete : Files + "; " + kStoppedOnceComplete;
    Task->StatusCause = TaskHint(Task->Status, RunFailure, Files, RunGaps);
    std::string Told = TaskStatusBarLine(Task->Status, RunFailure, Files, RunGaps, BatchWritten);
    BatchWritten.insert(BatchWritten.end(), Left.Written.begin(), Left.Written.end());
    // No one may see the window any more: the terminal hears what became of the task's files.
    if (SessionEnded) {
        const std::string Said = Task->StatusCause.empty() ? TaskStatusText(Task->Status)
                                                           : TaskStatusLine(Task->Status, Task->StatusCause);
        std::fprintf(stderr, "%s%s\n", kEndedPrefix, Said.c_str());
    }
    RunFailure.clear();
    RunGaps.clear();
    return Told;
}

bool TMainForm::PrepareEngine(DVDConvertTask* Task) {
    MyCursor Hourglass(crHourGlass);
    SetEnabled(false);
    DVDEngine* Engine = TheDVDEngine();

    DVDConvertOptions Options{};
    const auto& B = Task->ConvertOptionBytes;
    const std::uint8_t Order[6] = {B[0], B[1], B[2], B[5], B[3], B[4]};
    std::copy(std::begin(Order), std::end(Order), Options.Options);
    Options.Volume = Task->Volume;
    Engine->SetConvertOptions(&Options);

    DVDEngineCallbacks Run{};
    Run.Window = reinterpret_cast<void*>(Handle());
    Run.User = this;
    Run.OpenOutput = OpenOutputCallback;
    Run.CloseOutput = CloseOutputCallback;
    Run.OutputSize = OutputSizeCallback;
    Run.VideoFrame = VideoFrameCallback;
    Run.AudioSamples = AudioSamplesCallback;
    Run.Progress = ProgressCallback;
    Engine->SetCallbacks(&Run);
    // The engine now calls the run, not the preview: the previewed task has to be opened again.
    PreviewTask = nullptr;

    std::vector<SplitClip> Clips{NoClip};
    switch (Task->SplitMode) {
    case tsmCustomClips:
        Engine->SetSplitMode(tsmCustomClips, 0);
        if (!Task->Clips.empty()) {
            Clips.clear();
            for (const auto& C : Task->Clips) {
                if (static_cast<int>(Clips.size()) == kMaxSplitClips) break;
                Clips.push_back(*C);
            }
        }
        Engine->SetClips(static_cast<int>(Clips.size()), Clips.data());
        break;
    case tsmBySize:
        Engine->SetSplitMode(tsmBySize, Task->SplitSizeMB);
        Engine->SetClips(1, Clips.data());
        break;
    case tsmByChapter: {
        Engine->SetSplitMode(tsmByChapter, 0);
        Engine->SetClips(1, Clips.data());
        std::uint8_t Flags[kSplitChapterFlagCount] = {};
        for (int I = 0; I < kSplitChapterFlagCount && I < static_cast<int>(Task->ChapterFlags.size()); ++I)
            Flags[I] = Task->ChapterFlags[I] ? 1 : 0;
        Engine->SetSplitChapters(Flags);
        break;
    }
    case tsmByTime:
        Engine->SetSplitMode(tsmByTime, Task->SplitMinutes * SecondsPerMinute);
        Engine->SetClips(1, Clips.data());
        break;
    default:
        break;
    }

    const bool Opened = OpenTaskSource(Engine, *Task, this);
    if (Opened) {
        SetEngineTitle(Engine, *Task);
        Engine->SetOutputKind(Task->OutputKind());
    }
    SetEnabled(true);
    return Opened;
}

void TMainForm::SetConvertingState(bool Converting) {
    btnStartConvert->Tag = Converting ? 1 : 0;
    btnStartConvert->SetVisible(!Converting);
    btnStopConvert->SetEnabled(Converting);
    btnPauseConvert->SetLeft(btnStartConvert->Left());
    btnPauseConvert->SetTop(btnStartConvert->Top());
    btnPauseConvert->SetVisible(Converting);
    // A new batch starts unpaused whatever the last one ended in.
    btnPauseConvert->Tag = 0;
    btnPauseConvert->SetCaption("&Pause");
    for (TControl* C : std::initializer_list<TControl*>{PreviewImage, edtOutputFolder, btnBrowse, btnOpenDVD,
                                                        btnOpenDVDMenu, btnOutputFormat, btnOutputFormatMenu,
                                                        btnOption, btnOptionMenu})
        C->SetEnabled(!Converting);
    if (Converting) {
        lvTitles->PopupMenu = nullptr;
        lvTitles->OnMouseUp = nullptr;
        lvTitles->OnKeyPress = nullptr;
        CurrentTask = nullptr;
        LoadTaskSettings(nullptr);
        return;
    }
    lvTitles->PopupMenu = TitlesPopupMenu;
    lvTitles->OnMouseUp = [this](TObject* S, TMouseButton B, TShiftState Sh, int X, int Y) {
        lvTitlesMouseUp(S, B, Sh, X, Y);
    };
    lvTitles->OnKeyPress = [this](TObject* S, char& K) { lvTitlesKeyPress(S, K); };
    // The last record is shown at once instead of waiting for the timer on the UI thread.
    if (ShowProgressTimer->Enabled()) ShowProgressTimerTimer(ShowProgressTimer);
    ShowProgressTimer->SetEnabled(false);
    CurrentTask = nullptr;
}

void TMainForm::SetStatusText(const std::string& Text) {
    // A line too long for the bar spares the first hidden result it names: its path is what the user
    // cannot find otherwise.
    StatusPanel->KeptWhole.clear();
    for (const std::string& Path : BatchHidden)
        if (Text.find(Path) != std::string::npos) {
            StatusPanel->KeptWhole = Path;
            break;
        }
    StatusPanel->SetCaption(Text);
    StatusPanel->Hint = Text;
    StatusPanel->Invalidate();
}

void TMainForm::TellHiddenResults() {
    if (BatchHidden.empty()) return;
    std::string Text = kHiddenHead;
    for (const std::string& Path : BatchHidden)
        Text += "\n" + Path;
    ShowMessageBox(Text + "\n" + kHiddenTail, AppTitle, kMessageBoxInformation);
}

void TMainForm::ShowOutputFolder(const std::string& Folder) {
    // The hidden results still where the batch left them: a file manager shows each selected, which
    // also shows a name beginning with a dot.
    std::vector<std::string> Shown;
    for (const std::string& Path : BatchHidden)
        if (FileExists(Path)) Shown.push_back(Path);
    sys::ShowFilesInFolder(Shown, Folder);
}

void TMainForm::UpdateProgress() {
    if (!CurrentTask) return;
    if (LastProgress.Percent >= FullPercent)
        ShowProgressTimerTimer(ShowProgressTimer);
    else if (!ShowProgressTimer->Enabled())
        ShowProgressTimer->SetEnabled(true);
}

void TMainForm::ShowProgressTimerTimer(TObject*) {
    ShowProgressTimer->SetEnabled(false);
    SetStatusText(ProgressText(LastProgress));
    if (CurrentTask) CurrentTask->Progress = LastProgress.Percent;
    lvTitles->Invalidate();
}

void TMainForm::ShowResultTimerTimer(TObject*) {
    ShowResultTimer->SetEnabled(false);
    if (chkAutoShutdown->Checked()) {
        ShowShutDownForm();
    } else {
        const std::string Folder = edtOutputFolder->Text();
        // The folder may have been changed since the batch began: none is made in a DVD.
        if (FolderInSource(Folder, false).empty()) ForceDirectories(Folder);
        ShowOutputFolder(Folder);
    }
    CurrentTask = nullptr;
    LoadTaskSettings(nullptr);
    PreviewImageResize(PreviewImage);
    LoadTaskSettings(nullptr);
}

void TMainForm::btnStopConvertClick(TObject*) {
    DVDEngine* Engine = TheDVDEngine();
    Engine->Pause();
    if (ShowMessageBox("Are you sure you want to stop converting?", AppTitle, MessageQuestion) ==
        win::IDYES) {
        StopConverting();
    } else if (btnPauseConvert->Tag == 0) {
        // A run the user paused stays paused.
        Engine->Resume();
    }
}

void TMainForm::StopConverting() {
    Stopped = true;
    TheDVDEngine()->Abort();
    TListItems* Items = lvTitles->Items();
    if (Items->Count() > 0) lvTitles->SetSelected(Items->Item(0));
}

void TMainForm::btnPauseConvertClick(TObject*) {
    if (btnPauseConvert->Tag == 0) {
        btnPauseConvert->Tag = 1;
        btnPauseConvert->SetCaption("&Resume");
        TheDVDEngine()->Pause();
    } else {
        btnPauseConvert->Tag = 0;
        btnPauseConvert->SetCaption("&Pause");
        TheDVDEngine()->Resume();
    }
}

bool TMainForm::IsConverting() {
    return btnStartConvert && btnStartConvert->Tag == 1;
}
