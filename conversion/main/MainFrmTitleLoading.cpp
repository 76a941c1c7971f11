// The main window: opening a source and turning its titles into tasks.
#include "conversion/main/MainFrm.h"

#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/base/AppSkins.h"
#include "app/start/Version.h"
#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "conversion/source/SelectDVDSourceFrm.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/Menus.h"
#include "platform/sys/Drives.h"
#include "skin/controls/SkinListView.h"
#include "skin/menus/SkinPopupMenu.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace {

constexpr int VolumeLabelSize = 255;
constexpr double MinAvailableSeconds = 5.0;
constexpr const char* DefaultVolumeLabel = "DVD";
constexpr const char* kUnreadableTitlesText = "These titles cannot be read and are not offered:";

// A drive entry of the open menu; it owns the drive's root path ("D:\").
class TDriveMenuItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    std::string Root;
};

// The volume label of a drive root, or "" when it cannot be read.
std::string VolumeLabelOf(const std::string& Root) {
    char Label[VolumeLabelSize + 1] = {};
    if (!win::GetVolumeInformation(Root.c_str(), Label, VolumeLabelSize, nullptr, nullptr, nullptr, nullptr,
                                   0))
        return "";
    return Label;
}

// Only these audio kinds convert; a title without one of them cannot be converted.
bool ConvertibleAudio(int Codec) {
    return Codec == dacAC3 || Codec == dacMPEG1;
}

bool TitleAvailable(const DVDTitleInfo& Info) {
    bool Audio = false;
    for (int I = 0; I < Info.AudioCount && I < kMaxTitleAudioStreams; ++I)
        Audio = Audio || ConvertibleAudio(Info.Audio[I].Codec);
    return Audio && Info.Duration > MinAvailableSeconds;
}

// The main movie: the longest title, the first of equals.
int MainMovieTitle(DVDEngine* Engine) {
    int MainMovie = 0;
    double Longest = 0.0;
    auto Info = std::make_unique<DVDTitleInfo>();
    for (int T = 0; T < Engine->GetTitleCount(); ++T) {
        Engine->GetTitleInfo(T, Info.get());
        if (Info->Duration > Longest) {
            Longest = Info->Duration;
            MainMovie = T;
        }
    }
    return MainMovie;
}

// Whether loading checks a title's task: one that can be converted, and only the main movie's first
// angle where the options say so.
bool LoadChecks(bool Available, bool Main) {
    return Available && (!GetVantlorSettings()->OnlySelectMainMovie || Main);
}

std::string Numbered(const char* Format, int A, int B = 0) {
    char Text[64];
    std::snprintf(Text, sizeof Text, Format, A, B);
    return Text;
}

// The engine's record of a title; null without an engine.
std::unique_ptr<DVDTitleInfo> TitleInfoOf(int TitleIndex) {
    DVDEngine* Engine = TheDVDEngine();
    if (!Engine) return nullptr;
    auto Info = std::make_unique<DVDTitleInfo>();
    Engine->GetTitleInfo(TitleIndex, Info.get());
    return Info;
}

// The titles of the open source that cannot be read, one a line with why ("Title 03: VTS_02_0.IFO
// cannot be read, ..."); empty when every title can.
std::string UnreadableTitles(DVDEngine* Engine) {
    std::string Lines;
    for (int T = 0; Engine && T < Engine->GetTitleCount(); ++T)
        if (const std::string Failure = Engine->GetTitleFailure(T); !Failure.empty())
            Lines += "\n" + Numbered("Title %02d", T + 1) + ": " + Failure;
    return Lines;
}

// A confirmed source: its titles become tasks, the list shows them and the first new task is loaded.
// Titles that cannot be read are told once the list shows: they are offered for nothing, and a
// listing that hides unavailable titles would not show them at all.
void LoadFromSource(TMainForm& F, TDVDSourceForm* Source, bool ReopenForPreview) {
    F.LoadTitles(Source);
    F.RebuildTitleList();
    if (const std::string Unreadable = UnreadableTitles(TheDVDEngine()); !Unreadable.empty())
        ShowMessageBox(kUnreadableTitlesText + Unreadable, VantlorName, kMessageBoxInformation);
    if (F.TaskList.empty()) return;
    F.SelectCurrentTaskRow();
    F.LoadTaskSettings(F.CurrentTask);
    F.OpenTaskForPreview(F.CurrentTask, ReopenForPreview);
    F.lvTitles->Refresh();
}

} // namespace

void TMainForm::actOpenDVDExecute(TObject*) {
    actStopPreviewExecute(this);
    std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(this, TheDVDEngine(), DialogSkin()));
    Source->SourceRates = [this] { return CheckedTitleRates(); };
    // The dialog's check left the source open in the engine: the preview need not open it again.
    if (Source->ShowModal() == mrOk) LoadFromSource(*this, Source.get(), false);
}

void TMainForm::OpenDVDPopupMenuPopup(TObject*) {
    TMenuItem* Items = OpenDVDPopupMenu->Items();
    Items->Clear(); // the drive items take their paths with them
    for (char Letter = 'a'; Letter <= 'z'; ++Letter) {
        const std::string Root = std::string(1, Letter) + ":";
        if (win::GetDriveType(Root.c_str()) != win::DRIVE_CDROM) continue;
        const std::string Upper = std::string(1, char(std::toupper(Letter))) + ":";
        auto* Item = new TDriveMenuItem(Items);
        Item->SetImageIndex(0);
        char Label[VolumeLabelSize + 1] = {};
        const bool HasLabel = win::GetVolumeInformation(Root.c_str(), Label, VolumeLabelSize, nullptr,
                                                        nullptr, nullptr, nullptr, 0);
        Item->SetCaption("(" + Upper + ")" + (HasLabel ? " " + std::string(Label) : std::string()));
        Item->Root = Upper + "\\";
        Item->OnClick = [this](TObject* S) { mnuOpenDVDClick(S); };
        Items->Add(Item);
    }
    auto* Separator = new TMenuItem(Items);
    Separator->SetCaption("-");
    Items->Add(Separator);
    mnuClearExistsTasks = new TMenuItem(Items);
    mnuClearExistsTasks->SetName("mnuClearExistsTasks");
    mnuClearExistsTasks->SetCaption("Clear exists tasks");
    mnuClearExistsTasks->SetChecked(GetVantlorSettings()->ClearExistsTasks);
    mnuClearExistsTasks->OnClick = [this](TObject* S) { mnuClearExistsTasksClick(S); };
    Items->Add(mnuClearExistsTasks);
}

void TMainForm::mnuOpenDVDClick(TObject* Sender) {
    auto* Item = dynamic_cast<TDriveMenuItem*>(Sender);
    if (!Item) return;
    actStopPreviewExecute(this);
    std::unique_ptr<TDVDSourceForm> Source(new TDVDSourceForm(this, TheDVDEngine(), DialogSkin()));
    Source->SourceRates = [this] { return CheckedTitleRates(); };
    // The user picked this drive: a refusal is told with its cause, as the source dialog tells it.
    if (!Source->CheckDVDDrive(Item->Root)) {
        ShowMessageBox(Source->Refusal, TDVDSourceForm::AppTitle, kMessageBoxInformation);
        return;
    }
    if (Source->ChooseOutputSettings()) LoadFromSource(*this, Source.get(), true);
}

void TMainForm::mnuClearExistsTasksClick(TObject*) {
    VantlorSettings* Settings = GetVantlorSettings();
    Settings->ClearExistsTasks = !Settings->ClearExistsTasks;
}

void TMainForm::LoadTitles(TDVDSourceForm* Source) {
    DVDEngine* Engine = TheDVDEngine();
    VantlorSettings* Settings = GetVantlorSettings();
    if (Source->ClearExistsTasksChecked()) {
        PreviewTask = nullptr;
        for (DVDConvertTask* Task : TaskList)
            delete Task;
        TaskList.clear();
    }
    std::string Label;
    if (Source->DriveChosen()) Label = VolumeLabelOf(Source->DVDSourcePath);
    if (Label.empty()) Label = DefaultVolumeLabel;

    const int MainMovie = MainMovieTitle(Engine);
    auto Info = std::make_unique<DVDTitleInfo>();

    TOutputSettingsForm* Output = Source->SourceOutputSettings;
    CurrentTask = nullptr;
    for (int T = 0; T < Engine->GetTitleCount(); ++T) {
        Engine->GetTitleInfo(T, Info.get());
        const std::string Failure = Engine->GetTitleFailure(T);
        const bool Available = Failure.empty() && TitleAvailable(*Info);
        if (Settings->DontShowNotAvailableTitles && !Available) continue;
        const int Angles = Info->AngleCount > 1 ? Info->AngleCount : 1;
        for (int A = 0; A < Angles; ++A) {
            auto* Task = new DVDConvertTask;
            Task->GroupId = SourceCounter;
            Task->Available = Available;
            const bool Main = T == MainMovie && A == 0;
            Task->Checked = LoadChecks(Available, Main);
            Task->Name =
                Angles == 1 ? Numbered("Title %02d", T + 1) : Numbered("Title %02d Angle %02d", T + 1, A + 1);
            Task->VolumeLabel = Label;
            Task->VideoTags.Title = Label + "_" + Task->Name;
            Task->AudioTags.Name = Task->VideoTags.Title;
            if (Main) Task->Name += "(Main Movie)";
            if (!Available) Task->Name += " - Not Available";
            Task->SourceKind = Source->DriveChosen() ? tskDrive
                               : Source->IFOChosen() ? tskIfoFile
                                                     : tskVobFiles;
            Task->SourcePath = Source->DVDSourcePath;
            Task->TitleInfo = *Info;
            Task->PreviewPosition = Info->Duration * 0.5;
            Task->TitleIndex = T;
            Task->AngleIndex = A;
            Task->AudioStream = GetDefaultAudioStream(T);
            Task->SubtitleStream = GetDefaultSubtitleStream(T);
            if (Output) {
                Task->OutputFormatName = Output->GetOutputFormatName();
                Task->OutputFileExt = Output->GetOutputFileExt();
                if (TVideoProfile* Profile = Output->GetVideoProfile())
                    Task->VideoProfile = Profile->Clone();
                else if (TAudioEncoderScheme* Scheme = Output->GetAudioEncoderScheme())
                    Task->AudioScheme = std::make_unique<TAudioEncoderScheme>(*Scheme);
            }
            Task->TitleFailure = Failure;
            Task->ChapterFlags.fill(true);
            Task->SplitMode = tsmCustomClips;
            Task->Status = tsReady;
            TaskList.push_back(Task);
            if (!CurrentTask) CurrentTask = Task;
        }
    }
    ++SourceCounter;
}

std::vector<std::int32_t> TMainForm::CheckedTitleRates() {
    DVDEngine* Engine = TheDVDEngine();
    const int MainMovie = MainMovieTitle(Engine);
    auto Info = std::make_unique<DVDTitleInfo>();
    std::vector<std::int32_t> Rates;
    for (int T = 0; T < Engine->GetTitleCount(); ++T) {
        Engine->GetTitleInfo(T, Info.get());
        const bool Available = std::string(Engine->GetTitleFailure(T)).empty() && TitleAvailable(*Info);
        if (!LoadChecks(Available, T == MainMovie)) continue;
        if (const std::int32_t Rate = AudioStreamRate(*Info, GetDefaultAudioStream(T)); Rate > 0)
            Rates.push_back(Rate);
    }
    return Rates;
}

int TMainForm::GetDefaultAudioStream(int TitleIndex) {
    const auto Info = TitleInfoOf(TitleIndex);
    if (!Info) return 0;
    const std::string& Wanted = GetVantlorSettings()->DefaultAudioLang;
    for (int I = 0; I < Info->AudioCount && I < kMaxTitleAudioStreams; ++I) {
        const DVDAudioStreamInfo& S = Info->Audio[I];
        const bool Eligible = S.Codec == dacAC3 || S.Codec == dacMPEG1 || S.Codec == dacMPEG2;
        if (Eligible && OutputNameLangText(S.Language, sizeof S.Language) == Wanted) return I;
    }
    return 0;
}

int TMainForm::GetDefaultSubtitleStream(int TitleIndex) {
    const auto Info = TitleInfoOf(TitleIndex);
    if (!Info) return 0;
    const std::string& Wanted = GetVantlorSettings()->DefaultSubtitleLang;
    for (int I = 0; I < Info->SubtitleCount && I < kMaxTitleSubtitleStreams; ++I)
        if (OutputNameLangText(Info->Subtitles[I].Language, sizeof Info->Subtitles[I].Language) == Wanted)
            return I + 1;
    return 0;
}
