// The main window: the output format of the tasks, chosen in the output settings dialog (Output Format)
// or from the quick menu under it, which applies an audio preset at once.
#include "conversion/main/MainFrm.h"

#include "conversion/Dvdconverttask.h"
#include "conversion/Profilemanager.h"
#include "conversion/main/TitleRows.h"
#include "output/AudioPreset.h"
#include "output/settings/OutputSettingsFrm.h"
#include "platform/gui/ListCtrls.h"
#include "platform/gui/Menus.h"
#include "skin/controls/SkinListView.h"
#include "skin/menus/SkinPopupMenu.h"

#include <memory>
#include <vector>

// What one preset entry of the quick menu applies.
struct OutputFormatMenuDataStruct {
    bool IsAudio = true;
    std::unique_ptr<TVideoProfile> VideoProfile;
    TAudioEncoderScheme Scheme;
    std::string FormatName;
    std::string FileExt;
};

namespace {

// A preset entry owning its record; the entry's Tag points at the record.
class TOutputFormatMenuItem : public TMenuItem {
public:
    using TMenuItem::TMenuItem;
    std::unique_ptr<OutputFormatMenuDataStruct> Data;
};

struct QuickFormat {
    const char* Caption;
    int Code;
    const char* FormatName;
};

constexpr QuickFormat kQuickFormats[] = {
    {"To MP3", ofcMP3, "MP3"},    {"To WMA", ofcWMA, "WMA"}, {"To WAV", ofcWAV, "WAV"},
    {"To OGG", ofcOGG, "OGG"},    {"To RA", ofcRA, "RA"},    {"To AAC", ofcAAC, "AAC"},
    {"To M4A", ofcM4A, "M4A"},    {"To APE", ofcAPE, "APE"}, {"To MPC", ofcMPC, "MPC"},
    {"To FLAC", ofcFLAC, "FLAC"},
};

// A choice as both ways hand it out: a profile, else a scheme.
struct OutputChoice {
    const TVideoProfile* Profile = nullptr;
    const TAudioEncoderScheme* Scheme = nullptr;
    std::string FormatName;
    std::string FileExt;
};

// Said in the status bar when a choice finds no task to go to (nothing selected and no task shown,
// as after a batch, or only group and chapter rows selected).
constexpr const char* kNoTargetTasks = "Select the titles to change first";

void ApplyChoice(DVDConvertTask* Task, const OutputChoice& Choice) {
    Task->ReleaseOutputSettings();
    if (Choice.Profile != nullptr)
        Task->VideoProfile = Choice.Profile->Clone();
    else if (Choice.Scheme != nullptr)
        Task->AudioScheme = std::make_unique<TAudioEncoderScheme>(*Choice.Scheme);
    Task->OutputFormatName = Choice.FormatName;
    Task->OutputFileExt = Choice.FileExt;
    Task->Status = tsReady;
}

} // namespace

// The tasks a new output format goes to: those of the selected task rows, or with nothing selected
// the task the settings panel shows.
static std::vector<DVDConvertTask*> OutputTargets(TCustomListView* List, DVDConvertTask* Current) {
    std::vector<DVDConvertTask*> Targets;
    if (List->SelCount() > 0 || Current == nullptr) {
        for (TListItem* I = List->GetNextSelected(nullptr); I; I = List->GetNextSelected(I)) {
            auto* Row = static_cast<TitleRowData*>(I->Data());
            if (Row != nullptr && Row->IsTask()) Targets.push_back(Row->Task);
        }
    } else
        Targets.push_back(Current);
    return Targets;
}

// Gives the choice to every target task; a choice that reaches none is not dropped without a word.
static void ApplyToTargets(TMainForm* Form, const OutputChoice& Choice) {
    const std::vector<DVDConvertTask*> Targets = OutputTargets(Form->lvTitles, Form->CurrentTask);
    for (DVDConvertTask* Task : Targets)
        ApplyChoice(Task, Choice);
    if (Targets.empty()) Form->SetStatusText(kNoTargetTasks);
}

void TMainForm::btnOutputFormatClick(TObject*) {
    SaveTaskSettings(CurrentTask);
    std::unique_ptr<TOutputSettingsForm> Dialog(new TOutputSettingsForm(this));
    // The setting dialogs judge their settings for the sound of the tasks the choice goes to.
    std::vector<std::int32_t> Rates;
    for (const DVDConvertTask* Task : OutputTargets(lvTitles, CurrentTask))
        if (const std::int32_t Rate = AudioStreamRate(Task->TitleInfo, Task->AudioStream); Rate > 0)
            Rates.push_back(Rate);
    Dialog->SetSourceRates(std::move(Rates));
    if (lvTitles->SelCount() == 1 && CurrentTask != nullptr) {
        if (CurrentTask->VideoProfile)
            Dialog->SelectVideoProfile(CurrentTask->VideoProfile.get());
        else if (CurrentTask->AudioScheme)
            Dialog->SelectAudioEncoderScheme(CurrentTask->AudioScheme.get());
    }
    if (Dialog->ShowModal() == mrOk) {
        OutputChoice Choice;
        Choice.FormatName = Dialog->GetOutputFormatName();
        Choice.FileExt = Dialog->GetOutputFileExt();
        // The profile is the dialog's and each call above replaced it: the clones come from this one.
        Choice.Profile = Dialog->GetVideoProfile();
        Choice.Scheme = Dialog->GetAudioEncoderScheme();
        ApplyToTargets(this, Choice);
        RebuildTitleList();
    }
    LoadTaskSettings(CurrentTask);
}

void TMainForm::OutputFormatPopupMenuPopup(TObject*) {
    TMenuItem* Items = OutputFormatPopupMenu->Items();
    for (int Top = Items->Count() - 1; Top >= 0; --Top) {
        TMenuItem* Format = Items->Items(Top);
        for (int I = Format->Count() - 1; I >= 0; --I) {
            TMenuItem* Entry = Format->Items(I);
            Format->Remove(Entry);
            delete Entry; // with its record
        }
        Items->Remove(Format);
        delete Format;
    }
    for (const QuickFormat& F : kQuickFormats) {
        auto* Format = new TMenuItem(this);
        Format->SetCaption(F.Caption);
        Items->Add(Format);
        // The list-file formats read their file here; an unreadable one ends the building.
        std::unique_ptr<PresetBase> Preset = MakeAudioPreset(F.Code);
        for (int I = 0; I < Preset->GetPresetCount(); ++I) {
            auto* Entry = new TOutputFormatMenuItem(this);
            Entry->SetCaption(Preset->GetPresetName(I));
            Entry->Data = std::make_unique<OutputFormatMenuDataStruct>();
            OutputFormatMenuDataStruct& D = *Entry->Data;
            D.Scheme.PluginPath = Preset->GetPluginPath();
            D.Scheme.PresetName = Preset->GetPresetName(I);
            // The extension lets the output dialog tell an M4A task from an AAC one later.
            D.Scheme.Extension = Preset->GetExtension();
            Preset->ApplyPreset(I, &D.Scheme.Params);
            D.FormatName = F.FormatName;
            D.FileExt = Preset->GetExtension();
            Entry->Tag = reinterpret_cast<std::intptr_t>(Entry->Data.get());
            Entry->OnClick = [this](TObject* S) { mnuSetOutputFormatClick(S); };
            Format->Add(Entry);
        }
    }
}

void TMainForm::mnuSetOutputFormatClick(TObject* Sender) {
    SaveTaskSettings(CurrentTask);
    auto* Entry = dynamic_cast<TMenuItem*>(Sender);
    if (Entry != nullptr && Entry->Tag != 0) {
        const auto* D = reinterpret_cast<const OutputFormatMenuDataStruct*>(Entry->Tag);
        OutputChoice Choice;
        Choice.Profile = D->VideoProfile.get();
        Choice.Scheme = D->VideoProfile ? nullptr : &D->Scheme;
        Choice.FormatName = D->FormatName;
        Choice.FileExt = D->FileExt;
        ApplyToTargets(this, Choice);
    }
    RebuildTitleList();
    LoadTaskSettings(CurrentTask);
}
