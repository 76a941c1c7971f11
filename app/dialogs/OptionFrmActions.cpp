// The options dialog's actions: the drive and language lists, OK, the name previews, the folder
// browser and the keys.
#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/dialogs/OptionFrm.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Image.h"
#include "platform/gui/ImgList.h"
#include "platform/sys/Drives.h"
#include "rz/base/RzLabel.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"

#include <cctype>

namespace {

// Passed as the buffer size. The buffers hold one char more and start zeroed, so a label that
// fills all 255 places still ends in a zero.
constexpr int kVolumeLabelSize = 255;
// FillLanguages puts this into the subtitle list alone, ahead of the languages. When it is
// selected, btnOkClick stores this very word as the subtitle language, so a change here also
// changes what lands in the settings.
constexpr const char* kNoSubtitle = "None";
constexpr std::uint8_t kSampleLanguageKind = 1;
constexpr int kEsc = 27;

// The volume label of a drive ("D:"), or "" when it cannot be read or no drive is given.
std::string VolumeLabelOf(const std::string& Drive) {
    char Label[kVolumeLabelSize + 1] = {};
    if (Drive.empty() || !win::GetVolumeInformation(Drive.c_str(), Label, kVolumeLabelSize, nullptr, nullptr,
                                                    nullptr, nullptr, 0))
        return "";
    return Label;
}

} // namespace

// The drive comes from FDrives and not from the entry's text, which also carries parentheses and
// the label. With FDrives holding "D:" and "E:", index 1 gives "E:". The range check turns an
// unset selection (a negative index) or an empty FDrives into "".
std::string TOptionForm::SelectedDrive() const {
    const int Index = cbCDDVDRom->ItemIndex();
    return Index >= 0 && Index < static_cast<int>(FDrives.size()) ? FDrives[Index] : std::string();
}

// Rebuilds three lists in step: entry N of cbCDDVDRom, FDrives[N] and icon N belong to the same
// drive. They have to be cleared and filled together, or SelectedDrive would return a drive other
// than the one shown.
void TOptionForm::FillDriveList() {
    // The icons go with their entries: each drive adds its own again below.
    cbCDDVDRom->Items()->Clear();
    FDrives.clear();
    ImageList->Clear();
    for (char Letter = 'a'; Letter <= 'z'; ++Letter) {
        const std::string Root = std::string(1, Letter) + ":";
        // Drives that are not CD or DVD drives get no entry, so list positions do not follow the
        // drive letters.
        if (win::GetDriveType(Root.c_str()) != win::DRIVE_CDROM) continue;
        ImageList->Add(CDImage->Picture()->Bitmap(), CDMaskImage->Picture()->Bitmap());
        // Declared inside the loop so that each drive starts with a zeroed buffer and cannot show
        // the label of the one before it.
        char Label[kVolumeLabelSize + 1] = {};
        const bool HasLabel = win::GetVolumeInformation(Root.c_str(), Label, kVolumeLabelSize, nullptr,
                                                        nullptr, nullptr, nullptr, 0);
        const std::string Drive = std::string(1, char(std::toupper(Letter))) + ":";
        // A drive at e: whose disc is labelled MOVIE is listed as "(E:) MOVIE". When the label
        // cannot be read, as with no disc inserted, the drive keeps its entry as plain "(E:)".
        cbCDDVDRom->Items()->Add("(" + Drive + ")" + (HasLabel ? " " + std::string(Label) : std::string()));
        FDrives.push_back(Drive);
    }
    // Each rebuild selects the first drive. With none found no selection is made here, and
    // SelectedDrive gives "" because FDrives is empty.
    if (!FDrives.empty()) cbCDDVDRom->SetItemIndex(0);
}

// Appends without clearing, so it is meant to run once on empty lists. "None" shifts the subtitle
// list by one: language 0 is entry 0 of cbAudioLang but entry 1 of cbSubTitleLang. Without an
// engine the count is 0 and no language is added.
void TOptionForm::FillLanguages() {
    cbSubTitleLang->Items()->Add(kNoSubtitle);
    const int Count = FEngine ? FEngine->GetLanguageCount() : 0;
    for (int I = 0; I < Count; ++I) {
        cbAudioLang->Items()->Add(FEngine->GetLanguageName(I));
        cbSubTitleLang->Items()->Add(FEngine->GetLanguageName(I));
    }
}

// The drives are scanned again at each opening of the list, so a disc changed while the dialog is
// up shows its new label.
void TOptionForm::cbCDDVDRomDropDown(TObject*) {
    FillDriveList();
}

// Every setting is written, the drive as "" when no drive is listed: a missing drive must not leave
// the rest of the settings unwritten.
void TOptionForm::btnOkClick(TObject*) {
    VantlorSettings* Settings = GetVantlorSettings();
    Settings->DefaultOutputFolder = edtOutputFolder->Text();
    Settings->DefaultDVDRom = SelectedDrive();
    Settings->SingleFileSymbols = cbSingleFile->Text();
    Settings->MultiFilesSymbols = cbMultiFiles->Text();
    Settings->ByChapterMultiFilesSymbols = cbByChapterMultiFiles->Text();
    Settings->DefaultAudioLang = ShownText(cbAudioLang);
    Settings->DefaultSubtitleLang = ShownText(cbSubTitleLang);
    Settings->OnlySelectMainMovie = chkOnlySelectMainMovie->Checked();
    Settings->DontShowNotAvailableTitles = chkNotShowNotAvailableTitles->Checked();
}

// The name the first piece of title 1 would get, after the output folder as typed.
void TOptionForm::PreviewPattern(TspSkinComboBox* Patterns) {
    // Zeroed first, so fields not set below do not reach BuildOutputFileName with stray values.
    OutputNameInfo Sample{};
    Sample.TitleIndex = 0;
    Sample.AngleIndex = 0;
    Sample.ChapterIndex = 0;
    Sample.ClipsNumber = 1;
    // sizeof gives the room in the field itself. It would no longer do so if the field became a
    // pointer.
    SetOutputNameLangText(Sample.AudioLanguage, sizeof Sample.AudioLanguage, ShownText(cbAudioLang));
    Sample.AudioKind = kSampleLanguageKind;
    SetOutputNameLangText(Sample.SubtitleLanguage, sizeof Sample.SubtitleLanguage, ShownText(cbSubTitleLang));
    Sample.SubtitleKind = kSampleLanguageKind;
    const std::string Name = BuildOutputFileName(Patterns->Text(), VolumeLabelOf(SelectedDrive()), Sample);
    // Joined as they are: the separator must come from the folder text, which
    // edtOutputFolderButtonClick ends with a backslash.
    const std::string Shown = edtOutputFolder->Text() + Name;
    lblPreviewSymbols->SetCaption(Shown);
    lblPreviewSymbols->Hint = Shown;
}

void TOptionForm::btnPreviewSymbolsClick(TObject*) {
    PreviewPattern(cbSingleFile);
}

void TOptionForm::btnSplitPrevewClick(TObject*) {
    PreviewPattern(cbMultiFiles);
}

void TOptionForm::btnByChapterPreviewClick(TObject*) {
    PreviewPattern(cbByChapterMultiFiles);
}

// The edit changes only when a folder was chosen. "C:\Out" is entered as "C:\Out\", which
// PreviewPattern needs to put the name directly behind it.
void TOptionForm::edtOutputFolderButtonClick(TObject*) {
    std::string Folder;
    if (SelectDirectory("Select Directory", "", Folder))
        edtOutputFolder->SetText(IncludeTrailingBackslash(Folder));
}

// Leaves the dialog as cancelled. Nothing has to be undone, since the settings are written in
// btnOkClick alone.
void TOptionForm::FormKeyPress(TObject*, char& Key) {
    if (Key == kEsc) SetModalResult(mrCancel);
}

void TOptionForm::FormShow(TObject*) {
    ShowShadow();
}

void TOptionForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}
