/*
 * Lets the user pick a DVD source and enables Next when the engine has opened it. The constructor
 * places the controls, sets the starting choice and fills the drive list, which checks the first
 * drive at once. Later a click on a choice, another drive or a browsed file leads to a check,
 * which opens the source in the engine and sets SourceValid, DVDSourcePath and Next to match. A
 * change of choice or drive clears these first, so that an old result does not stand for the new
 * choice.
 */
#include "conversion/source/DVDSourceForm.h"

#include "app/Myshelllib.h"
#include "conversion/source/WaitScanForm.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "platform/gui/Dialogs.h"
#include "platform/gui/Image.h"
#include "platform/sys/Drives.h"
#include "platform/win/WindowApi.h"
#include "skin/boxes/SkinComboBoxEx.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SpPngImageList.h"

#include <cctype>
#include <memory>
#include <vector>

namespace {

constexpr int VolumeLabelSize = 255;
constexpr int DriveRows = 12;
constexpr int DriveImageSize = 16;
constexpr const char* DialogPicture = "Resources/dvdsource.png";
constexpr const char* DrivePicture = "Resources/drivecombo.png";

// Where the controls sit: right of the 160 x 300 picture.
constexpr int PictureSize[] = {160, 300};
constexpr int FieldLeft = 206;
constexpr int FieldWidth = 220;
constexpr int BrowseLeft = 432;
constexpr int RowHeight = 21;

} // namespace

TDVDSourceForm::TDVDSourceForm(TComponent* AOwner, DVDEngine* Engine, TspSkinData* Skin)
    : TBaseForm(AOwner), FEngine(Engine), FSkin(Skin) {
    SetName("DVDSourceForm");
    SetCaption("Select DVD Source");
    SetBorderIcons({});
    Position = poDesktopCenter;
    SetBounds(0, 0, FormWidth, FormHeight);
    // The form sees each key before the focused control does, so FormKeyPress gets Escape wherever
    // the focus is.
    KeyPreview = true;

    PlaceControls(Skin);

    // Cleared before FormCreate, whose drive check may already fill them: cleared after it, a
    // readable first drive would lose its path while Next stayed enabled.
    DVDSourcePath.clear();
    SourceValid = false;
    SourceOutputSettings = nullptr;
    StartChoices();

    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };
    OnKeyPress = [this](TObject* S, char& K) { FormKeyPress(S, K); };
    FormCreate(this);
}

void TDVDSourceForm::PlaceControls(TspSkinData* Skin) {
    DSF = new TspSkinForm(this);
    DSF->SetName("DSF");
    DSF->SetSkinData(Skin);

    Image = new TImage(this);
    Image->SetName("Image");
    Image->SetBounds(0, 0, PictureSize[0], PictureSize[1]);
    Image->SetParent(this);
    const std::string Picture = ExecutableFolder() + DialogPicture;
    // Only a look: a missing picture leaves the space plain.
    if (FileExists(Picture)) Image->Picture()->LoadFromFile(Picture);

    PlaceChoices();

    DriveImages = new TspPngImageList(this);
    DriveImages->SetName("DriveImages");
    DriveImages->SetWidth(DriveImageSize);
    DriveImages->SetHeight(DriveImageSize);
    const std::string DriveIcon = ExecutableFolder() + DrivePicture;
    if (FileExists(DriveIcon)) {
        TspPngImage Icon;
        Icon.LoadFromFile(DriveIcon);
        // The first item of the list, index 0, is the picture FillDriveList gives each drive.
        // Without the file the list stays empty.
        static_cast<TspPngImageItem*>(DriveImages->PngImages()->Add())->SetPngImage(&Icon);
    }
    cbCDDVDRom = new TspSkinComboBoxEx(this);
    cbCDDVDRom->SetName("cbCDDVDRom");
    cbCDDVDRom->SetSkinData(Skin);
    // The width ends the list level with the Browse buttons below: 220 + (432 - 206 - 220) is 226,
    // which reaches from 206 to 432, and one button width is added.
    cbCDDVDRom->SetBounds(FieldLeft, 96,
                          FieldWidth + (BrowseLeft - FieldLeft - FieldWidth) + kSkinButtonWidth, RowHeight);
    cbCDDVDRom->SetImages(DriveImages);
    cbCDDVDRom->SetDropDownCount(DriveRows);
    cbCDDVDRom->SetParent(this);

    // The fields are read-only and disabled, so a path gets in only through the open dialogs.
    // CheckSourceFiles relies on this: for a VOB set it reads the dialog's file list, not the text
    // shown.
    auto Field = [this, Skin](const char* Name, int Top) {
        auto* E = new TspSkinEdit(this);
        E->SetName(Name);
        E->SetSkinData(Skin);
        E->SetReadOnly(true);
        E->SetEnabled(false);
        E->SetBounds(FieldLeft, Top, FieldWidth, RowHeight);
        E->SetParent(this);
        return E;
    };
    auto Button = [this, Skin](const char* Name, const char* Caption, int Left, int Top) {
        auto* B = new TspSkinButton(this);
        B->SetName(Name);
        B->SetSkinData(Skin);
        B->SetCaption(Caption);
        B->SetBounds(Left, Top, kSkinButtonWidth, kSkinButtonHeight);
        B->SetParent(this);
        return B;
    };
    edtIFOFile = Field("edtIFOFile", 150);
    btnIFOBrowse = Button("btnIFOBrowse", "Browse...", BrowseLeft, 148);
    btnIFOBrowse->SetEnabled(false);
    edtVOBFile = Field("edtVOBFile", 204);
    btnVOBBrowse = Button("btnVOBBrowse", "Browse...", BrowseLeft, 202);
    btnVOBBrowse->SetEnabled(false);

    btnNext = Button("btnNext", "Next", BrowseLeft - kSkinButtonWidth - 8, 270);
    btnNext->SetEnabled(false);
    btnCancel = Button("btnCancel", "Cancel", BrowseLeft, 270);
    btnCancel->ModalResult = mrCancel;
    btnCancel->Cancel = true;

    IFOOpenDialog = new TOpenDialog(this);
    IFOOpenDialog->SetName("IFOOpenDialog");
    IFOOpenDialog->Filter = "DVD IFO Files|VTS_*.ifo";
    VOBOpenDialog = new TOpenDialog(this);
    VOBOpenDialog->SetName("VOBOpenDialog");
    VOBOpenDialog->Filter = "VOB, VRO Files(*.vob, *.vro)|*.vob;*.vro";
    VOBOpenDialog->Options.Include(ofAllowMultiSelect);

    cbCDDVDRom->OnDropDown = [this](TObject* S) { cbCDDVDRomDropDown(S); };
    btnIFOBrowse->OnClick = [this](TObject* S) { btnIFOBrowseClick(S); };
    btnVOBBrowse->OnClick = [this](TObject* S) { btnVOBBrowseClick(S); };
    btnNext->OnClick = [this](TObject* S) { btnNextClick(S); };
}

void TDVDSourceForm::FormCreate(TObject*) {
    FillDriveList();
}

void TDVDSourceForm::FormShow(TObject*) {
    ShowShadow();
    // The first drive was checked as the dialog was made: its refusal is told over the dialog, once
    // the dialog is on the screen. A drive with no disc in it says so by its bare letter in the list;
    // a box at every opening for it would only stand between the user and the choice of a file.
    if (!Refusal.empty() && FFirstDriveHoldsDisc) win::PostMessage(Handle(), TellRefusalMessage, 0, 0);
}

void TDVDSourceForm::FormClose(TObject*, TCloseAction&) {
    HideShadow();
}

void TDVDSourceForm::FormKeyPress(TObject*, char& Key) {
    constexpr char Escape = 27;
    if (Key == Escape) SetModalResult(mrCancel);
}

// Refilled at each opening, so that drives and discs changed since the last time show up. The
// refill selects and checks the first drive again, whatever was picked before.
void TDVDSourceForm::cbCDDVDRomDropDown(TObject*) {
    FillDriveList();
}

void TDVDSourceForm::cbCDDVDRomChange(TObject*) {
    MyCursor Busy(crHourGlass);
    // Comes before the early returns below, so that each of them leaves the dialog without a
    // source and with Next disabled.
    InvalidateSource();
    // With no drive listed there is no item to take a drive from: the choice stays without a source.
    const int Index = cbCDDVDRom->ItemIndex();
    if (Index < 0 || Index >= cbCDDVDRom->Items()->Count()) return;
    const std::string Text = cbCDDVDRom->Items()->Get(Index);
    // The drive is read back from the caption FillDriveList wrote: "(D:) MOVIE" gives "D:" from
    // its second and third characters, and the backslash added below makes it a root path. The two
    // places must change together.
    if (Text.size() < 3) return;
    // The list's own refill checks its first drive again as the user opens it to pick another: only
    // a drive the user picks is told, each time it is picked.
    if (!CheckDVDDrive(Text.substr(1, 2) + "\\") && !FFillingDriveList) TellRefusal();
}

// Opens the drive in the engine, not just tests it, and keeps the path only if that worked.
// Telling the user is left to the caller, which knows whether the user picked the drive or the
// list's refill did.
bool TDVDSourceForm::CheckDVDDrive(const std::string& Path) {
    SourceValid = FEngine->OpenDVDFolder(Path.c_str());
    DVDSourcePath = SourceValid ? Path : std::string();
    NoteCheck(Path + " is not a readable DVD source.");
    btnNext->SetEnabled(SourceValid);
    return SourceValid;
}

// Forgets what the last check found, its refusal included. The engine is not touched: it keeps
// what it had open until the next check opens something.
void TDVDSourceForm::InvalidateSource() {
    SourceValid = false;
    DVDSourcePath.clear();
    Refusal.clear();
    btnNext->SetEnabled(false);
}

// Enables only the controls of the checked choice, then looks for its source at once. A file
// chosen earlier is opened again rather than taken as good, since the engine may have opened
// another source in between. With no file yet, the open dialog comes up; if nothing is chosen
// there, Next stays disabled.
void TDVDSourceForm::rbFromDVDClick(TObject*) {
    MyCursor Busy(crHourGlass);
    InvalidateSource();
    cbCDDVDRom->SetEnabled(cbCDDVDRom->Items()->Count() > 0 && DriveChosen());
    btnIFOBrowse->SetEnabled(IFOChosen());
    btnVOBBrowse->SetEnabled(VOBChosen());
    if (DriveChosen()) {
        cbCDDVDRomChange(cbCDDVDRom);
    } else if (IFOChosen()) {
        if (edtIFOFile->Text().empty())
            btnIFOBrowseClick(btnIFOBrowse);
        else
            CheckSourceFiles();
    } else if (VOBChosen()) {
        if (edtVOBFile->Text().empty())
            btnVOBBrowseClick(btnVOBBrowse);
        else
            CheckSourceFiles();
    }
}

void TDVDSourceForm::btnIFOBrowseClick(TObject*) {
    // Leaving here keeps the field and the result of the last check as they were. The busy cursor
    // starts only after the dialog, for the check alone.
    if (!AskForFiles(IFOOpenDialog)) return;
    MyCursor Busy(crHourGlass);
    edtIFOFile->SetText(IFOOpenDialog->FileName);
    CheckSourceFiles();
}

void TDVDSourceForm::btnVOBBrowseClick(TObject*) {
    if (!AskForFiles(VOBOpenDialog)) return;
    MyCursor Busy(crHourGlass);
    TStrings* Files = VOBOpenDialog->Files();
    std::string Joined;
    // Joined with semicolons and none in front: two files give "a.vob;b.vob". Every selected file
    // is listed, even past the number CheckSourceFiles opens, and this text becomes DVDSourcePath.
    for (int I = 0; I < Files->Count(); ++I)
        Joined += (I ? ";" : "") + Files->Get(I);
    edtVOBFile->SetText(Joined);
    CheckSourceFiles();
}

void TDVDSourceForm::FillDriveList() {
    // Detached while the list is emptied and filled, so that no half-built list starts a drive
    // check.
    cbCDDVDRom->OnChange = nullptr;
    cbCDDVDRom->ClearItemsEx();
    cbCDDVDRom->SetText("");
    for (char Letter = 'a'; Letter <= 'z'; ++Letter) {
        const std::string Root = std::string(1, Letter) + ":";
        if (win::GetDriveType(Root.c_str()) != win::DRIVE_CDROM) continue;
        // One character longer than the size passed on and zeroed, so the label stays terminated.
        char Label[VolumeLabelSize + 1] = {};
        const std::string Shown = "(" + std::string(1, char(std::toupper(Letter))) + ":)";
        const bool HasLabel = win::GetVolumeInformation(Root.c_str(), Label, VolumeLabelSize, nullptr,
                                                        nullptr, nullptr, nullptr, 0);
        // Kept for the first drive alone, the one the refill checks; FormShow reads it to decide
        // whether a refusal is worth a box. A disc with an empty label still counts, as it is the
        // call's success that is noted.
        if (cbCDDVDRom->Items()->Count() == 0) FFirstDriveHoldsDisc = HasLabel;
        TspComboExItem* Item = cbCDDVDRom->ItemsEx()->Add();
        Item->SetImageIndex(0);
        Item->SetCaption(HasLabel ? Shown + " " + Label : Shown);
    }
    cbCDDVDRom->SetEnabled(cbCDDVDRom->Items()->Count() > 0 && DriveChosen());
    // Attached again before the selection below, whose change event is what checks the first
    // drive.
    cbCDDVDRom->OnChange = [this](TObject* S) { cbCDDVDRomChange(S); };
    if (cbCDDVDRom->Items()->Count() == 0) return;
    // Keeps cbCDDVDRomChange from telling a refusal the user did not ask for. It is reset on an
    // exception too: left set, it would silence the drives the user picks later.
    FFillingDriveList = true;
    try {
        cbCDDVDRom->SetItemIndex(0);
    } catch (...) {
        FFillingDriveList = false;
        throw;
    }
    FFillingDriveList = false;
}

// Opens the chosen file or files in the engine and records the outcome. Unlike CheckDVDDrive it
// calls TellRefusal itself, as its callers run it on a choice the user has just made.
void TDVDSourceForm::CheckSourceFiles() {
    if (IFOChosen()) {
        SourceValid = FEngine->OpenIFOFile(edtIFOFile->Text().c_str());
        NoteCheck("Invalid IFO file!");
    } else if (VOBChosen()) {
        TStrings* Files = VOBOpenDialog->Files();
        const int Count = std::min(Files->Count(), MaxVOBFiles);
        // Copies owns the strings and Paths points into them. It is filled completely before any
        // pointer is taken, because a growing vector may move its strings and leave earlier
        // pointers dangling.
        std::vector<std::string> Copies;
        for (int I = 0; I < Count; ++I)
            Copies.push_back(Files->Get(I));
        std::vector<const char*> Paths;
        for (const std::string& P : Copies)
            Paths.push_back(P.c_str());
        // The scan pumps messages: keep the user from changing the choice underneath it. The scan
        // window is a top-level window of its own and keeps its Cancel.
        std::unique_ptr<TWaitScanForm> Scan(new TWaitScanForm(this, FSkin));
        SetEnabled(false);
        try {
            SourceValid = FEngine->OpenVOBFiles(Paths.data(), Count, WaitScanShow, WaitScanProgress,
                                                WaitScanClose, Scan.get());
        } catch (...) {
            // Without this an exception from the scan would leave the dialog disabled, with no way
            // for the user to close it.
            SetEnabled(true);
            throw;
        }
        SetEnabled(true);
        NoteCheck("Invalid VOB files!");
    } else {
        DVDSourcePath.clear();
        return;
    }
    btnNext->SetEnabled(SourceValid);
    if (!SourceValid)
        DVDSourcePath.clear();
    else
        DVDSourcePath = IFOChosen() ? edtIFOFile->Text() : edtVOBFile->Text();
    TellRefusal();
}
