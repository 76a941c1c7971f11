// The modal "Select DVD Source" dialog: a disc drive, a VTS_*.ifo file or a set of VOB/VRO files,
// each checked through the engine as soon as it is chosen. Only an accepted source enables Next.
#pragma once

#include "app/base/BaseForm.h"
#include "platform/win/Messages.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // The sample rates of the sound the accepted source's new tasks will convert, asked as the output
    // dialog is made, for its setting dialogs' judgement; none set: not known.
    std::function<std::vector<std::int32_t>()> SourceRates;
    // The output dialog last shown from here, owned by this dialog; title loading reads the chosen
    // format from it.
    TOutputSettingsForm* SourceOutputSettings = nullptr;
    // The accepted source: a drive root, an .ifo path or the VOB files joined by ";"; empty when
    // nothing valid is chosen.
    std::string DVDSourcePath;
    // Why the engine refused the current choice, for the user: what was refused and, on the next
    // line, the engine's cause when it gives one. Empty when the choice was accepted or not checked.
    std::string Refusal;

    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormKeyPress(TObject* Sender, char& Key);
    void cbCDDVDRomDropDown(TObject* Sender);
    void cbCDDVDRomChange(TObject* Sender);
    void rbFromDVDClick(TObject* Sender);
    void btnIFOBrowseClick(TObject* Sender);
    void btnVOBBrowseClick(TObject* Sender);

    // Opens Path ("D:\") in the engine; Next and Refusal follow the answer. Shows no message: the
    // dialog's own drive choice tells the refusal, the drive menu checks on a dialog never shown.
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

protected:
    void WndProc(TMessage& Message) override;

private:
    // Every change of the choice starts from "no source": a check that does not run (a cancelled
    // browse) must not leave the previous choice's source accepted.
    void InvalidateSource();
    // Notes the engine's answer to the check just made: Refusal is Headline and the engine's cause,
    // or empty when the source was accepted.
    void NoteCheck(const std::string& Headline);
    // Tells the user Refusal in a message box, for a choice the user made; the first drive's, checked
    // before the dialog is on the screen, is told once it is.
    void TellRefusal();
    // Runs an open dialog under the normal cursor, whatever busy work chose the file dialog.
    static bool AskForFiles(TOpenDialog* Dialog);
    void PlaceControls(TspSkinData* Skin);
    // The labels, the three choices and the check box, kept in a file of their own: their class
    // library's headers and the skinned controls' cannot meet in one file.
    void PlaceChoices();
    void StartChoices();

    // Posted by the show handler: the refusal found before the dialog was on the screen is told.
    static constexpr win::UINT TellRefusalMessage = win::WM_APP + 1;

    DVDEngine* FEngine;
    TspSkinData* FSkin;
    bool FFirstDriveHoldsDisc = false; // the list's first drive had a label to read: a disc is in it
    bool FFillingDriveList = false;    // the check under way is the refill's, not the user's pick
};
