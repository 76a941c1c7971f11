// The options: default drive, output folder, preferred languages, the three output naming patterns with
// a preview of each, and two switches of title loading. Only OK writes, and it writes all nine settings
// into the settings object in memory; the file follows when the program ends.
#pragma once

#include "app/base/BaseForm.h"

#include <string>
#include <vector>

class DVDEngine;
class TImage;
class TImageList;
class TRzLabel;
class TRzPanel;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinForm;
class TspSkinGroupBox;
class TspSkinPanel;

class TOptionForm : public TBaseForm {
public:
    // Engine gives the language names; without one the language lists hold only "None".
    TOptionForm(TComponent* AOwner, DVDEngine* Engine);

    void cbCDDVDRomDropDown(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void btnPreviewSymbolsClick(TObject* Sender);
    void btnSplitPrevewClick(TObject* Sender);
    void btnByChapterPreviewClick(TObject* Sender);
    void edtOutputFolderButtonClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The drive ("D:") of the selected drive entry; empty when no drive is listed.
    std::string SelectedDrive() const;

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* MainPanel = nullptr;
    TspSkinGroupBox* spSkinGroupBox3 = nullptr;
    TRzLabel* RzLabel8 = nullptr;
    TspSkinComboBox* cbCDDVDRom = nullptr;
    TRzLabel* lblDeinterlace = nullptr;
    TspSkinEdit* edtOutputFolder = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TspSkinComboBox* cbAudioLang = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TspSkinComboBox* cbSubTitleLang = nullptr;
    TspSkinCheckRadioBox* chkOnlySelectMainMovie = nullptr;
    TspSkinCheckRadioBox* chkNotShowNotAvailableTitles = nullptr;
    TspSkinGroupBox* spSkinGroupBox1 = nullptr;
    TspSkinButton* btnPreviewSymbols = nullptr;
    TspSkinComboBox* cbSingleFile = nullptr;
    TspSkinButton* btnSplitPrevew = nullptr;
    TspSkinComboBox* cbMultiFiles = nullptr;
    TspSkinButton* btnByChapterPreview = nullptr;
    TspSkinComboBox* cbByChapterMultiFiles = nullptr;
    TRzLabel* RzLabel4 = nullptr;
    TRzLabel* lblPreviewSymbols = nullptr;
    TRzPanel* RzPanel1 = nullptr;
    TRzLabel* RzLabel5 = nullptr;
    TspSkinButton* btnOk = nullptr;
    TspSkinButton* btnCancel = nullptr;
    TImage* CDImage = nullptr;
    TImage* CDMaskImage = nullptr;
    TImageList* ImageList = nullptr;

    static constexpr int FormWidth = 510;
    static constexpr int FormHeight = 500;
    static constexpr int DriveIconSize = 16;
    static constexpr int PatternEntryCount = 9;

private:
    void PlaceDefaults();
    void PlaceSymbols();
    void FillDriveList();
    void FillLanguages();
    void PreviewPattern(TspSkinComboBox* Patterns);

    DVDEngine* FEngine = nullptr;
    // The drive of each entry of cbCDDVDRom, in list order.
    std::vector<std::string> FDrives;
};

// The entries the three pattern lists offer, in list order.
extern const char* const kSingleFilePatterns[TOptionForm::PatternEntryCount];
extern const char* const kMultiFilesPatterns[TOptionForm::PatternEntryCount];
extern const char* const kByChapterPatterns[TOptionForm::PatternEntryCount];

// The shown text of a fixed list: its selected item, or "" when nothing is selected.
std::string ShownText(TspSkinComboBox* List);
