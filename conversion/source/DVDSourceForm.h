// The modal "Select DVD Source" dialog: a disc drive, a VTS_*.ifo file or a set of VOB/VRO files,
// each checked through the engine as soon as it is chosen. Only an accepted source enables Next.
#pragma once

#include "app/base/BaseForm.h"

#include <string>

class DVDEngine;
class TImage;
class TOpenDialog;
class TOutputSettingsForm;
class TRzCheckBox;
class TRzLabel;
class TRzRadioButton;
class TspPngImageList;
class TspSkinButton;
class TspSkinComboBoxEx;
class TspSkinData;
class TspSkinEdit;
class TspSkinForm;

class TDVDSourceForm : public TBaseForm {
public:
    // Engine: the application's one engine, which keeps the accepted source open for title loading.
    // Skin: the dialog skin the frame and the controls are drawn with (null: default looks).
    TDVDSourceForm(TComponent* AOwner, DVDEngine* Engine, TspSkinData* Skin);

    TspSkinForm* DSF = nullptr;
    TImage* Image = nullptr;
    TRzLabel* lblWelcome = nullptr;
    TRzLabel* lblSelectSource = nullptr;
    TRzRadioButton* rbFromDVD = nullptr;
    TRzRadioButton* rbOpenIFOFile = nullptr;
    TRzRadioButton* rbOpenVOBFile = nullptr;
    TspSkinComboBoxEx* cbCDDVDRom = nullptr;
    TspPngImageList* DriveImages = nullptr;
    TspSkinEdit* edtIFOFile = nullptr;
    TspSkinEdit* edtVOBFile = nullptr;
    TspSkinButton* btnIFOBrowse = nullptr;
    TspSkinButton* btnVOBBrowse = nullptr;
    TRzCheckBox* chkClearExistsTasks = nullptr;
    TspSkinButton* btnNext = nullptr;
    TspSkinButton* btnCancel = nullptr;
    TOpenDialog* IFOOpenDialog = nullptr;
    TOpenDialog* VOBOpenDialog = nullptr;

    // The states of chkClearExistsTasks and of the three choices, for title loading.
    bool ClearExistsTasksChecked() const;
    bool DriveChosen() const;
    bool IFOChosen() const;
    bool VOBChosen() const;

    bool SourceValid = false;
    // The output dialog last shown from here, owned by this dialog; title loading reads the chosen
    // format from it.
    TOutputSettingsForm* SourceOutputSettings = nullptr;
    // The accepted source: a drive root, an .ifo path or the VOB files joined by ";"; empty when
    // nothing valid is chosen.
    std::string DVDSourcePath;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyPress(TObject* Sender, char& Key);
    void cbCDDVDRomDropDown(TObject* Sender);
    void cbCDDVDRomChange(TObject* Sender);
    void rbFromDVDClick(TObject* Sender);
    void btnIFOBrowseClick(TObject* Sender);
    void btnVOBBrowseClick(TObject* Sender);

    // Opens Path ("D:\") in the engine; Next follows the answer. Shows no message.
    bool CheckDVDDrive(const std::string& Path);
    void FillDriveList();
    void CheckSourceFiles();

    void btnNextClick(TObject* Sender);
    // A fresh output settings dialog shown modally; true when it closed with OK. For the main
    // window's drive menu, which never shows this dialog.
    bool ChooseOutputSettings();

    static constexpr int FormWidth = 543;
    static constexpr int FormHeight = 339;
    // The engine scans at most this many files of a set; further selected files are ignored.
    static constexpr int MaxVOBFiles = 20;
    // The caption of the dialog's messages and the name in its welcome line.
    static constexpr const char* AppTitle = "Vantlor";

private:
    // Every change of the choice starts from "no source": a check that does not run (a cancelled
    // browse) must not leave the previous choice's source accepted.
    void InvalidateSource();
    void PlaceControls(TspSkinData* Skin);
    // The labels, the three choices and the check box, kept in a file of their own: their class
    // library's headers and the skinned controls' cannot meet in one file.
    void PlaceChoices();
    void StartChoices();

    DVDEngine* FEngine;
    TspSkinData* FSkin;
};
