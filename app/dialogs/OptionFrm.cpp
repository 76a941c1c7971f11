/*
 * Builds the options dialog and loads it with the stored settings. The constructor makes the
 * frame, lets PlaceDefaults and PlaceSymbols fill the panel from top to bottom, adds the buttons
 * and drive pictures, attaches the handlers and only then copies the settings into the controls.
 * The drive and language lists have to be filled before a stored choice can be selected in them,
 * and a drive is found by its position in FDrives.
 */
#include "app/dialogs/OptionFrm.h"

#include "app/VantlorSettings.h"
#include "app/base/AppSkins.h"
#include "app/dialogs/DialogParts.h"
#include "app/start/Version.h"
#include "engine/dvd/DVDEngine.h"
#include "platform/core/Files.h"
#include "platform/gui/Image.h"
#include "platform/gui/ImgList.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzPanel.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"

namespace {

constexpr int kMargin = 8;
constexpr int kInset = 16;
constexpr int kFieldLeft = 180;
constexpr int kFieldWidth = 290;
constexpr int kRowHeight = 21;
constexpr int kRowStep = 28;
// The two box heights are fixed figures, not worked out from the rows inside. The check boxes end
// at 162 of 178 and the preview line at 134 of 160, so another row in either box needs a larger
// height here.
constexpr int kDefaultsHeight = 178;
constexpr int kSymbolsHeight = 160;
constexpr int kSymbolButtonWidth = 90;
constexpr int kPatternLeft = kInset + kSymbolButtonWidth + kMargin;
constexpr int kNoteHeight = 66;
constexpr int kCheckWidth = 220;

constexpr const char* kDrivePicture = "Resources/cddrive.bmp";
constexpr const char* kDriveMaskPicture = "Resources/cddrivemask.bmp";

constexpr const char* kNote = "Use the symbols <volumelabel>, <title_index>, <angle_index>, [angle_index], \n"
                              "<chapter_index>,<clips_number>, [clips_number], <audio_lang>, <audio_ext>,\n"
                              "<subtitle_lang>, <subtitle_ext>,to create an unique filename for each DVD\n"
                              " content.You can also use backslash(\\) to create folders.";

// Creates a control, names it and puts it on its parent. The requires test depends on T, so for a
// type without SkinDataName the assignment is dropped at compile time and the same helper serves
// plain and skinned controls. A null SkinName keeps the control's own default.
template <class T> T* Make(TComponent* Owner, TWinControl* Parent, const char* Name, const char* SkinName) {
    auto* C = new T(Owner);
    C->SetName(Name);
    if constexpr (requires { C->SkinDataName; })
        if (SkinName) C->SkinDataName = SkinName;
    C->SetParent(Parent);
    return C;
}

TRzLabel* Label(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption, int Left,
                int Top) {
    auto* L = Make<TRzLabel>(Owner, Parent, Name, nullptr);
    // The skinned group boxes paint their client areas: the texts sit on them.
    L->SetTransparent(true);
    L->SetLeft(Left);
    L->SetTop(Top);
    L->SetCaption(Caption);
    return L;
}

// Style decides whether the user may only pick an entry (spcbFixedStyle) or may also type a text
// of their own (spcbEditStyle).
TspSkinComboBox* List(TComponent* Owner, TWinControl* Parent, const char* Name, int Left, int Top, int Width,
                      TspSkinCustomComboBoxStyle Style) {
    auto* L = Make<TspSkinComboBox>(Owner, Parent, Name, "combobox");
    L->SetStyle(Style);
    L->SetBounds(Left, Top, Width, kRowHeight);
    return L;
}

// The picture is never meant to be seen on the form; it only holds a bitmap of the drive icon or
// its mask.
TImage* HiddenPicture(TComponent* Owner, TWinControl* Parent, const char* Name, const char* File) {
    auto* I = Make<TImage>(Owner, Parent, Name, nullptr);
    I->SetBounds(0, 0, TOptionForm::DriveIconSize, TOptionForm::DriveIconSize);
    I->SetVisible(false);
    // The path starts from the program's folder, not the current directory. No separator is added
    // between the parts, so the folder text has to end with one.
    const std::string Path = ExecutableFolder() + File;
    // Only a look: without the picture the drives are listed without their icon.
    if (FileExists(Path)) I->Picture()->LoadFromFile(Path);
    return I;
}

// The list's own search ignores case; a stored language matches only as written.
int ExactIndexOf(TspSkinComboBox* List, const std::string& Text) {
    for (int I = 0; I < List->Items()->Count(); ++I)
        if (List->Items()->Get(I) == Text) return I;
    return -1;
}

} // namespace

// Gives the selected entry, or an empty string when nothing is selected (index -1) or the index
// lies past the end of the list. It reads the entry and not the edit text, so a text typed into an
// editable list is not what comes back.
std::string ShownText(TspSkinComboBox* List) {
    const int Index = List->ItemIndex();
    return Index >= 0 && Index < List->Items()->Count() ? List->Items()->Get(Index) : std::string();
}

TOptionForm::TOptionForm(TComponent* AOwner, DVDEngine* Engine) : TBaseForm(AOwner), FEngine(Engine) {
    MainPanel = dialog_parts::MakeFrame(
        this, DSF, "OptionForm", (std::string(VantlorName) + " - Option").c_str(), FormWidth, FormHeight);
    // Both methods measure MainPanel, so the frame has to be made before them; they also create
    // the lists and buttons that get their images and handlers further down.
    PlaceDefaults();
    PlaceSymbols();
    btnOk =
        dialog_parts::MakeButton(this, MainPanel, "btnOk", "OK",
                                 dialog_parts::kButtonMargin + dialog_parts::kButtonWidth + kMargin, mrOk);
    btnOk->SetDefault(true);
    btnCancel = dialog_parts::MakeButton(this, MainPanel, "btnCancel", "Cancel", dialog_parts::kButtonMargin,
                                         mrCancel);
    btnCancel->Cancel = true;
    CDImage = HiddenPicture(this, MainPanel, "CDImage", kDrivePicture);
    CDMaskImage = HiddenPicture(this, MainPanel, "CDMaskImage", kDriveMaskPicture);
    ImageList = new TImageList(this);
    ImageList->SetName("ImageList");
    ImageList->SetSize(DriveIconSize, DriveIconSize);
    cbCDDVDRom->SetImages(ImageList);
    AssignAppSkins(this);

    // The handlers hold a bare pointer to the form. That holds up because the controls are created
    // with the form as their owner.
    cbCDDVDRom->OnDropDown = [this](TObject* S) { cbCDDVDRomDropDown(S); };
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnPreviewSymbols->OnClick = [this](TObject* S) { btnPreviewSymbolsClick(S); };
    btnSplitPrevew->OnClick = [this](TObject* S) { btnSplitPrevewClick(S); };
    btnByChapterPreview->OnClick = [this](TObject* S) { btnByChapterPreviewClick(S); };
    edtOutputFolder->OnButtonClick = [this](TObject* S) { edtOutputFolderButtonClick(S); };
    OnKeyPress = [this](TObject* S, char& K) { FormKeyPress(S, K); };
    OnShow = [this](TObject* S) { FormShow(S); };
    OnClose = [this](TObject* S, TCloseAction& A) { FormClose(S, A); };

    VantlorSettings* Settings = GetVantlorSettings();
    edtOutputFolder->SetText(Settings->DefaultOutputFolder);
    FillDriveList();
    // The position in FDrives is used as the list index, so both must have the same order: a
    // stored drive equal to the second element selects item 1. If the stored drive is not present,
    // the selection stays as FillDriveList left it.
    for (std::size_t I = 0; I < FDrives.size(); ++I)
        if (FDrives[I] == Settings->DefaultDVDRom) {
            cbCDDVDRom->SetItemIndex(static_cast<int>(I));
            break;
        }
    FillLanguages();
    // Each pair joins a list with the address of its setting, so one loop body serves both
    // languages.
    for (auto [List, Wanted] : {std::pair{cbAudioLang, &Settings->DefaultAudioLang},
                                std::pair{cbSubTitleLang, &Settings->DefaultSubtitleLang}}) {
        // The first entry is the fallback, replaced only on an exact match. With English and
        // French listed, a stored "French" moves the selection from 0 to 1, while "french" leaves
        // it at 0. An empty list gets no selection.
        if (List->Items()->Count() > 0) List->SetItemIndex(0);
        const int Found = ExactIndexOf(List, *Wanted);
        if (Found >= 0) List->SetItemIndex(Found);
    }
    // The patterns are set as text and not by index, because a stored pattern may be one the user
    // typed and so be absent from the preset entries.
    cbSingleFile->SetText(Settings->SingleFileSymbols);
    cbMultiFiles->SetText(Settings->MultiFilesSymbols);
    cbByChapterMultiFiles->SetText(Settings->ByChapterMultiFilesSymbols);
    chkOnlySelectMainMovie->SetChecked(Settings->OnlySelectMainMovie);
    chkNotShowNotAvailableTitles->SetChecked(Settings->DontShowNotAvailableTitles);
}

// Stacks the rows with a running Top: the four fields start at 26, 54, 82 and 110, and the check
// boxes at 142 after a slightly wider step. Labels sit 3 pixels lower to line up with the text in
// the fields.
void TOptionForm::PlaceDefaults() {
    const int Width = MainPanel->ClientWidth() - 2 * kMargin;
    spSkinGroupBox3 = Make<TspSkinGroupBox>(this, MainPanel, "spSkinGroupBox3", "groupbox");
    spSkinGroupBox3->SetBounds(kMargin, kMargin, Width, kDefaultsHeight);
    spSkinGroupBox3->SetCaption("Default Settings");
    TWinControl* Box = spSkinGroupBox3;
    int Top = 26;
    RzLabel8 = Label(this, Box, "RzLabel8", "Default DVD Driver:", kInset, Top + 3);
    // Unlike the language lists this one is not set to sorted: the constructor relies on its items
    // following the order of FDrives.
    cbCDDVDRom = List(this, Box, "cbCDDVDRom", kFieldLeft, Top, kFieldWidth, spcbFixedStyle);
    Top += kRowStep;
    lblDeinterlace = Label(this, Box, "lblDeinterlace", "Default Output Folder:", kInset, Top + 3);
    edtOutputFolder = Make<TspSkinEdit>(this, Box, "edtOutputFolder", "buttonedit");
    edtOutputFolder->SetBounds(kFieldLeft, Top, kFieldWidth, kRowHeight);
    edtOutputFolder->SetButtonMode(true);
    Top += kRowStep;
    RzLabel1 = Label(this, Box, "RzLabel1", "Preferred Audio Language:", kInset, Top + 3);
    cbAudioLang = List(this, Box, "cbAudioLang", kFieldLeft, Top, kFieldWidth, spcbFixedStyle);
    cbAudioLang->SetSorted(true);
    Top += kRowStep;
    RzLabel2 = Label(this, Box, "RzLabel2", "Preferred Subtitle Language:", kInset, Top + 3);
    cbSubTitleLang = List(this, Box, "cbSubTitleLang", kFieldLeft, Top, kFieldWidth, spcbFixedStyle);
    cbSubTitleLang->SetSorted(true);
    Top += kRowStep + 4;
    chkOnlySelectMainMovie = Make<TspSkinCheckRadioBox>(this, Box, "chkOnlySelectMainMovie", "checkbox");
    chkOnlySelectMainMovie->SetBounds(kInset, Top, kCheckWidth, 20);
    chkOnlySelectMainMovie->SetCaption("Only Select Main Movie");
    chkNotShowNotAvailableTitles =
        Make<TspSkinCheckRadioBox>(this, Box, "chkNotShowNotAvailableTitles", "checkbox");
    // The left edge is 16 + 220 + 8 = 244, just right of the first check box.
    chkNotShowNotAvailableTitles->SetBounds(kInset + kCheckWidth + kMargin, Top, kCheckWidth, 20);
    chkNotShowNotAvailableTitles->SetCaption("Don't Show Not Available Titles");
}

void TOptionForm::PlaceSymbols() {
    const int Width = MainPanel->ClientWidth() - 2 * kMargin;
    spSkinGroupBox1 = Make<TspSkinGroupBox>(this, MainPanel, "spSkinGroupBox1", "groupbox");
    // The top is 8 + 178 + 8 = 194, right under the defaults box with one margin between them.
    spSkinGroupBox1->SetBounds(kMargin, kMargin + kDefaultsHeight + kMargin, Width, kSymbolsHeight);
    spSkinGroupBox1->SetCaption("Output File Name Symbols");
    TWinControl* Box = spSkinGroupBox1;
    // What is left of the box after the button column (16 + 90 + 8 = 114) and an inset on the
    // right: a box 500 wide gives 370.
    const int PatternWidth = Width - kPatternLeft - kInset;
    int Top = 24;
    // Makes one button with its pattern list and stores both in the form's fields through the
    // reference parameters. Entries must point to at least PatternEntryCount strings, as that many
    // are read without a check. Top is shared by reference, so the calls below land at 24, 54 and
    // 84.
    auto Row = [&](TspSkinButton*& Button, const char* ButtonName, const char* Caption,
                   TspSkinComboBox*& Patterns, const char* ListName, const char* const* Entries) {
        Button = Make<TspSkinButton>(this, Box, ButtonName, "button");
        // The button is 25 high and the list 21, so starting 2 pixels higher centres them on each
        // other.
        Button->SetBounds(kInset, Top - 2, kSymbolButtonWidth, dialog_parts::kButtonHeight);
        Button->SetCaption(Caption);
        Patterns = List(this, Box, ListName, kPatternLeft, Top, PatternWidth, spcbEditStyle);
        for (int I = 0; I < PatternEntryCount; ++I)
            Patterns->Items()->Add(Entries[I]);
        Top += kRowStep + 2;
    };
    Row(btnPreviewSymbols, "btnPreviewSymbols", "Single File", cbSingleFile, "cbSingleFile",
        kSingleFilePatterns);
    Row(btnSplitPrevew, "btnSplitPrevew", "Split", cbMultiFiles, "cbMultiFiles", kMultiFilesPatterns);
    Row(btnByChapterPreview, "btnByChapterPreview", "By Chapter", cbByChapterMultiFiles,
        "cbByChapterMultiFiles", kByChapterPatterns);
    RzLabel4 = Label(this, Box, "RzLabel4", "Preview", kInset, Top + 4);
    lblPreviewSymbols = Label(this, Box, "lblPreviewSymbols", "", kPatternLeft, Top + 4);
    // Automatic sizing is turned off before the bounds are set, so that the empty caption, or a
    // long preview later, does not change the label's width.
    lblPreviewSymbols->SetAutoSize(false);
    lblPreviewSymbols->SetBounds(kPatternLeft, Top + 4, PatternWidth, 16);
    lblPreviewSymbols->SetShowHint(true);

    RzPanel1 = Make<TRzPanel>(this, MainPanel, "RzPanel1", nullptr);
    // The top is 194 + 160 + 8 = 362, so the panel follows the symbols box and moves with it.
    RzPanel1->SetBounds(kMargin, spSkinGroupBox1->Top() + kSymbolsHeight + kMargin, Width, kNoteHeight);
    RzLabel5 = Label(this, RzPanel1, "RzLabel5", kNote, kMargin, kMargin / 2);
    RzLabel5->SetAutoSize(false);
    RzLabel5->SetWordWrap(true);
    // The label starts 4 pixels down and is 66 - 8 = 58 high, which leaves 4 pixels free below it
    // as well.
    RzLabel5->SetBounds(kMargin, kMargin / 2, Width - 2 * kMargin, kNoteHeight - kMargin);
}
