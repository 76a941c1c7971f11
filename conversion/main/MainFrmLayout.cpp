// The main window's component tree: the controls, their captions, sizes, ranges, skin looks and
// pictures. Coordinates inside the panels are this window's own; the outer frame follows the layout
// constants of MainFrm.h.
#include "conversion/main/MainFrm.h"

#include "app/base/PictureFile.h"
#include "app/base/PngStrip.h"
#include "platform/core/Files.h"
#include "platform/gui/ImgList.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzPanel.h"
#include "rz/controls/RzSplit.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/extra/SkinPageControl.h"
#include "skin/form/SkinForm.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SpPngImageList.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// These names select the skin entry a button is drawn with. Button() takes one as its last
// argument, and lvTitles also uses PictureButtonLook as the look of its header.
constexpr const char* TopButtonLook = "TopButton";
constexpr const char* ArrowStripLook = "TopMenuButton";
constexpr const char* PictureButtonLook = "toolbutton";
constexpr const char* WideButtonLook = "MyButton";
// Both ends are included when the year lists are filled, so 1980 to 2010 gives 31 entries. Despite
// the names, these limits serve only the two year fields; the genres come from GenreNames.
constexpr int FirstGenreYear = 1980;
constexpr int LastGenreYear = 2010;
constexpr const char* InitialTagYear = "2007";
// The tag pages: the fields right of the labels, with their widths where the page has room.
constexpr int TagFieldLeft = 80;
// Space kept free right of the fields. A text field has its full width once the page's client area
// is 80 + 280 + 6 = 366 wide, the genre list from 266 and the year lists from 186.
constexpr int TagFieldMargin = 6;
constexpr int TagTextWidth = 280;
constexpr int TagGenreWidth = 180;
constexpr int TagYearWidth = 100;

// The new control belongs to Owner, which frees it, so callers keep plain pointers and must not
// delete them. Parent only decides where the control is shown. It may be null for a control that
// is attached in another way, as the tab sheets are through SetPageControl.
template <class T> T* Make(TComponent* Owner, TWinControl* Parent, const char* Name) {
    auto* C = new T(Owner);
    C->SetName(Name);
    if (Parent != nullptr) C->SetParent(Parent);
    return C;
}

// The bounds are set after the parent, so they count in the parent's client coordinates from the
// start. The top is called T_ because T is already the control's type.
template <class T>
T* Place(TComponent* Owner, TWinControl* Parent, const char* Name, int L, int T_, int W, int H) {
    T* C = Make<T>(Owner, Parent, Name);
    C->SetBounds(L, T_, W, H);
    return C;
}

// Look defaults to the plain button. The tool buttons, arrow strips, picture buttons and the large
// convert buttons pass one of the look names above.
TspSkinButton* Button(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption, int L,
                      int T, int W, int H, const char* Look = "button") {
    auto* B = Place<TspSkinButton>(Owner, Parent, Name, L, T, W, H);
    B->SkinDataName = Look;
    B->SetCaption(Caption);
    return B;
}

// A picture button's glyph: a strip of its enabled and disabled looks, whose bottom-left pixel's
// colour is left out when drawn. A missing file leaves the button without a picture.
void GiveGlyph(TspSkinButton* B, const char* File) {
    // The file name is joined on without a separator, so the folder has to end in one. Starting
    // from the program's folder keeps the pictures findable whatever the current directory is.
    const std::string Path = ExecutableFolder() + File;
    if (!FileExists(Path)) return;
    TBitmap Strip;
    Strip.LoadFromFile(Path);
    B->SetGlyph(&Strip);
    B->SetNumGlyphs(2);
}

// Radio picks both the skin entry and the behaviour, which must agree. The height is fixed at 20.
// No group is set here: radio buttons that exclude each other need the same GroupIndex from the
// caller.
TspSkinCheckRadioBox* Check(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption,
                            int L, int T, int W, bool Radio = false) {
    auto* B = Place<TspSkinCheckRadioBox>(Owner, Parent, Name, L, T, W, 20);
    B->SkinDataName = Radio ? "radiobox" : "checkbox";
    B->SetRadio(Radio);
    B->SetCaption(Caption);
    return B;
}

// Size is the height of a top or bottom panel and the width of a left or right one. With alClient
// or alNone it is ignored, since the parent's free space or a later SetBounds decides the size.
TspSkinPanel* Panel(TComponent* Owner, TWinControl* Parent, const char* Name, TAlign Align, int Size = 0) {
    auto* P = Make<TspSkinPanel>(Owner, Parent, Name);
    P->SkinDataName = "panel";
    P->SetAlign(Align);
    if (Align == alTop || Align == alBottom) P->SetHeight(Size);
    if (Align == alLeft || Align == alRight) P->SetWidth(Size);
    return P;
}

// Only the range is set here. A bar that should start elsewhere than at its default position gets
// its value from the caller, as the gain and volume bars do.
TspSkinTrackBar* Track(TComponent* Owner, TWinControl* Parent, const char* Name, int Min, int Max, int L,
                       int T, int W) {
    auto* B = Place<TspSkinTrackBar>(Owner, Parent, Name, L, T, W, 24);
    B->SkinDataName = "htrackbar";
    B->SetMinValue(Min);
    B->SetMaxValue(Max);
    return B;
}

// Step comes last, after the position and width, and is how far one press of the arrows moves the
// value. The limits and the step are doubles, though the callers here pass whole numbers.
TspSkinSpinEdit* Spin(TComponent* Owner, TWinControl* Parent, const char* Name, double Min, double Max, int L,
                      int T, int W, double Step = 1) {
    auto* E = Place<TspSkinSpinEdit>(Owner, Parent, Name, L, T, W, 21);
    E->SkinDataName = "spinedit";
    E->SetMinValue(Min);
    E->SetMaxValue(Max);
    E->Increment = Step;
    return E;
}

TspSkinEdit* Edit(TComponent* Owner, TWinControl* Parent, const char* Name, int L, int T, int W) {
    auto* E = Place<TspSkinEdit>(Owner, Parent, Name, L, T, W, 21);
    E->SkinDataName = "edit";
    return E;
}

TspSkinComboBox* Combo(TComponent* Owner, TWinControl* Parent, const char* Name, int L, int T, int W) {
    auto* C = Place<TspSkinComboBox>(Owner, Parent, Name, L, T, W, 21);
    C->SkinDataName = "combobox";
    return C;
}

// No size is passed: the caller gives only the top-left corner, so a longer caption needs free
// room to its right on the page.
TRzLabel* Label(TComponent* Owner, TWinControl* Parent, const char* Name, const char* Caption, int L, int T) {
    auto* C = Make<TRzLabel>(Owner, Parent, Name);
    // The skinned pages paint their client areas: the texts sit on them.
    C->SetTransparent(true);
    C->SetLeft(L);
    C->SetTop(T);
    C->SetCaption(Caption);
    return C;
}

// File may be null. The image then starts empty but already has its place and size, ready for a
// picture given to it later.
TImage* Picture(TComponent* Owner, TWinControl* Parent, const char* Name, const char* File, int L, int T,
                int W, int H) {
    auto* I = Place<TImage>(Owner, Parent, Name, L, T, W, H);
    if (File != nullptr) LoadPictureFile(I, File);
    return I;
}

// The item is owned by the menu's root item and goes with the menu. Separators have the caption
// "-" and may pass an empty name, which skips SetName, so several can stand in one menu without
// their names clashing.
TMenuItem* Item(TMenu* Menu, const char* Name, const char* Caption) {
    auto* I = new TMenuItem(Menu->Items());
    if (*Name) I->SetName(Name);
    I->SetCaption(Caption);
    Menu->Items()->Add(I);
    return I;
}

// With maManual the menu does not remove separator lines by itself, so they stay exactly where
// CreateMenus puts them, even when the entries around them are hidden.
TspSkinPopupMenu* Popup(TComponent* Owner, const char* Name) {
    auto* P = new TspSkinPopupMenu(Owner);
    P->SetName(Name);
    P->AutoLineReduction = maManual;
    return P;
}

// The action is owned by the list's owner, here the window, while SetActionList makes it a member
// of the list. Without a Key it has no short cut and is reached only through the controls bound to
// it.
TAction* MakeAction(TActionList* List, const char* Name, const char* Caption, TShortCut Key = scNone) {
    auto* A = new TAction(List->Owner());
    A->SetName(Name);
    A->SetCaption(Caption);
    A->SetShortCut(Key);
    A->SetActionList(List);
    return A;
}

// A new TTimer is enabled by default, so it is switched off first. It does not tick until some
// other code enables it, by which time the controls its handler uses have to exist.
TTimer* Timer(TComponent* Owner, const char* Name, unsigned Interval) {
    auto* T = new TTimer(Owner);
    T->SetName(Name);
    T->SetEnabled(false);
    T->SetInterval(Interval);
    return T;
}

} // namespace

// Builds the whole tree in an order that matters: image lists and actions first, because menus and
// buttons refer to them, then the menus, because the preview and the title list take them as
// pop-ups. CreatePreviewArea makes the splitter and SettingsPanel, on which the last two methods
// place their controls, so neither may run before it.
void TMainForm::CreateComponents() {
    SetName("MainForm");
    SetClientWidth(ClientWidthDefault);
    SetClientHeight(ClientHeightDefault);
    Position = poScreenCenter;
    // The window sees key presses before the focused control does, so keys can be handled in one
    // place wherever the focus is.
    KeyPreview = true;

    DSF = new TspSkinForm(this);
    DSF->SetName("DSF");
    DSF->Sizeable = true;
    DSF->MinWidth = MinWindowWidth;
    DSF->MinHeight = MinWindowHeight;
    DSF->SetBorderIcons({TspBorderIcon::biSystemMenu, TspBorderIcon::biMinimize, TspBorderIcon::biMaximize});

    TopButtonsPNGImageList = new TspPngImageList(this);
    TopButtonsPNGImageList->SetName("TopButtonsPNGImageList");
    // The strip is cut into cells of 57 by 46. CreateTopPanel uses the cell number as the button
    // number, so the picture's order must be that of the tool buttons.
    LoadPngStrip(TopButtonsPNGImageList, "Resources/topbuttons.png", 57, 46);
    spPNGImageList = new TspPngImageList(this);
    spPNGImageList->SetName("spPNGImageList");
    LoadPngStrip(spPNGImageList, "Resources/openmenu.png", 16, 16);
    // The local variable keeps the list's own type for loading the strip; the pointer is then
    // stored in ImageList, which lvTitles takes as its small images.
    auto* Titles = new TspPngImageList(this);
    Titles->SetName("ImageList");
    LoadPngStrip(Titles, "Resources/titlelist.png", 16, 16);
    ImageList = Titles;

    // Caption and short cut are set once on the action and shared by everything bound to it. Auto
    // Crop, for example, is one action behind both a preview menu entry and a button on the Crop
    // page.
    ActionList1 = new TActionList(this);
    ActionList1->SetName("ActionList1");
    actOpenDVD = MakeAction(ActionList1, "actOpenDVD", "&Open DVD", ShortCut('D', {ssAlt}));
    actHelp = MakeAction(ActionList1, "actHelp", "&Help");
    actPlayPreview = MakeAction(ActionList1, "actPlayPreview", "Play");
    actStopPreview = MakeAction(ActionList1, "actStopPreview", "Stop");
    // In spite of the ending of its name this is an action object like the others, not a click
    // handler. It is bound to btnPreviousChapter and to a preview menu entry.
    actPreviousChapterClick =
        MakeAction(ActionList1, "actPreviousChapterClick", "Previous Chapter", ShortCut('P', {ssAlt}));
    actNextChapter = MakeAction(ActionList1, "actNextChapter", "Next Chapter", ShortCut('N', {ssAlt}));
    actJumpTo = MakeAction(ActionList1, "actJumpTo", "Jump to...", ShortCut('J', {ssAlt}));
    actAutoCrop = MakeAction(ActionList1, "actAutoCrop", "Auto Crop", ShortCut(win::VK_F5, {}));
    actRestCrop = MakeAction(ActionList1, "actRestCrop", "Rest Crop", ShortCut(win::VK_F6, {}));
    actRenderSourceMovie =
        MakeAction(ActionList1, "actRenderSourceMovie", "Render Source Movie", ShortCut('S', {ssAlt}));
    actRenderOutputMovie =
        MakeAction(ActionList1, "actRenderOutputMovie", "Render Output Movie", ShortCut('O', {ssAlt}));
    actResumeDVDSize =
        MakeAction(ActionList1, "actResumeDVDSize", "Unsqueeze DVD Aspect Ratio", ShortCut('D', {ssCtrl}));
    actFixAspectRatio =
        MakeAction(ActionList1, "actFixAspectRatio", "Keep Output Aspect Ratio", ShortCut('K', {ssCtrl}));

    // Intervals are in milliseconds, so 500 means at most two ticks a second and 1000 one.
    PreviewTimer = Timer(this, "PreviewTimer", 10);
    ShowProgressTimer = Timer(this, "ShowProgressTimer", 500);
    ConvertingPreviewTimer = Timer(this, "ConvertingPreviewTimer", 1000);
    ShowResultTimer = Timer(this, "ShowResultTimer", 500);

    CreateMenus();
    spSkinStatusBar1 = Make<TspSkinStatusBar>(this, this, "spSkinStatusBar1");
    spSkinStatusBar1->SkinDataName = "statusbar";
    spSkinStatusBar1->SetAlign(alBottom);
    spSkinStatusBar1->SetHeight(StatusBarHeight);
    StatusPanel = Make<TspSkinStatusPanel>(this, spSkinStatusBar1, "StatusPanel");
    StatusPanel->SkinDataName = "statuspanel";
    StatusPanel->SetAlign(alClient);
    // A line longer than the bar ends in an ellipsis, and the bar's hint says it whole.
    StatusPanel->SetEllipsType(spetEllips);
    StatusPanel->SetShowHint(true);
    // A hidden label that serves as a store for a text. When the splitter is closed,
    // ArrangeSplitterLayout copies its caption to the tab of tsInputSettings, so it has to exist
    // before any layout is arranged.
    lblTemp = Label(this, this, "lblTemp", "", 0, 0);
    lblTemp->SetVisible(false);
    CreateTopPanel();
    CreatePreviewArea();
    CreateBottomStrips();
    CreateSettingsPages();
}

// The entries are kept in fields so that they can be enabled, hidden or given handlers one by one.
// Only the preview menu's entries are bound to actions here, so the actions must exist before this
// runs.
void TMainForm::CreateMenus() {
    OpenDVDPopupMenu = Popup(this, "OpenDVDPopupMenu");
    OpenDVDPopupMenu->SetImages(spPNGImageList);
    mnuClearExistsTasks = Item(OpenDVDPopupMenu, "mnuClearExistsTasks", "Clear exists tasks");
    // No entries are added here. btnOutputFormatMenuClick opens the menu with whatever it holds by
    // then.
    OutputFormatPopupMenu = Popup(this, "OutputFormatPopupMenu");

    OptionPopupMenu = Popup(this, "OptionPopupMenu");
    Option1 = Item(OptionPopupMenu, "Option1", "Vantlor Option");
    Item(OptionPopupMenu, "", "-");
    EditProfiles1 = Item(OptionPopupMenu, "EditProfiles1", "Edit Profiles");

    HelpPopupMenu = Popup(this, "HelpPopupMenu");
    HelpContent1 = Item(HelpPopupMenu, "HelpContent1", "Help Content");
    Item(HelpPopupMenu, "", "-");
    Support1 = Item(HelpPopupMenu, "Support1", "Support...");
    VantlorHomeSite1 = Item(HelpPopupMenu, "VantlorHomeSite1", "Vantlor Home Site");
    AboutVantlor1 = Item(HelpPopupMenu, "AboutVantlor1", "About Vantlor");

    TitlesPopupMenu = Popup(this, "TitlesPopupMenu");
    mnuRemove = Item(TitlesPopupMenu, "mnuRemove", "&Remove");
    mnuClear = Item(TitlesPopupMenu, "mnuClear", "Clea&r");
    Item(TitlesPopupMenu, "", "-");
    mnuCheck = Item(TitlesPopupMenu, "mnuCheck", "Check");
    mnuUncheck = Item(TitlesPopupMenu, "mnuUncheck", "Uncheck");
    mnuCheckAll = Item(TitlesPopupMenu, "mnuCheckAll", "Check All");
    mnuUncheckAll = Item(TitlesPopupMenu, "mnuUncheckAll", "Uncheck All");
    Item(TitlesPopupMenu, "", "-");
    mnuCheckAllChapters = Item(TitlesPopupMenu, "mnuCheckAllChapters", "Check All Subitem");
    mnuUncheckAllChapters = Item(TitlesPopupMenu, "mnuUncheckAllChapters", "Uncheck All Subitem");
    Item(TitlesPopupMenu, "", "-");
    mnuSelectAll = Item(TitlesPopupMenu, "mnuSelectAll", "Select All");
    mnuSelectAllChildren = Item(TitlesPopupMenu, "mnuSelectAllChildren", "Select All Subitem");

    // Each entry runs the action of its row and takes its caption and short cut.
    PreviewPopupMenu = Popup(this, "PreviewPopupMenu");
    // The caption is left empty because SetAction supplies it. To change the text or key of such
    // an entry, change its action: the button bound to the same action then follows too.
    auto Bound = [this](const char* Name, TAction* A) {
        TMenuItem* I = Item(PreviewPopupMenu, Name, "");
        I->SetAction(A);
        return I;
    };
    Play1 = Bound("Play1", actPlayPreview);
    Stop1 = Bound("Stop1", actStopPreview);
    // Unlike the separators of the other menus, those of the preview menu have names and fields,
    // so each can be reached on its own, for instance to be hidden with its group.
    N8 = Item(PreviewPopupMenu, "N8", "-");
    PreviousChapter1 = Bound("PreviousChapter1", actPreviousChapterClick);
    JumptoNextChapter1 = Bound("JumptoNextChapter1", actNextChapter);
    Jumpto1 = Bound("Jumpto1", actJumpTo);
    N7 = Item(PreviewPopupMenu, "N7", "-");
    AutoCrop1 = Bound("AutoCrop1", actAutoCrop);
    RestCrop1 = Bound("RestCrop1", actRestCrop);
    N9 = Item(PreviewPopupMenu, "N9", "-");
    mnuRenderSourceMovie = Bound("mnuRenderSourceMovie", actRenderSourceMovie);
    mnuRenderOutputMovie = Bound("mnuRenderOutputMovie", actRenderOutputMovie);
    N6 = Item(PreviewPopupMenu, "N6", "-");
    mnuResumeDVDSize = Bound("mnuResumeDVDSize", actResumeDVDSize);
    mnuFixAspectRatio = Bound("mnuFixAspectRatio", actFixAspectRatio);
}

// Each of the four tools is a button with a narrow strip right below it, and the strip's click
// handler opens the drop-down menu.
void TMainForm::CreateTopPanel() {
    TopPanel = Panel(this, this, "TopPanel", alTop, TopPanelHeight);
    TspSkinButton** Buttons[4] = {&btnOpenDVD, &btnOutputFormat, &btnOption, &btnHelp};
    TspSkinButton** Strips[4] = {&btnOpenDVDMenu, &btnOutputFormatMenu, &btnOptionMenu, &btnHelpMenu};
    const char* Names[4][2] = {{"btnOpenDVD", "btnOpenDVDMenu"},
                               {"btnOutputFormat", "btnOutputFormatMenu"},
                               {"btnOption", "btnOptionMenu"},
                               {"btnHelp", "btnHelpMenu"}};
    const char* Captions[4] = {"&Open DVD", "Output &Format", "Option", "&Help"};
    for (int I = 0; I < 4; ++I) {
        // Button and strip share this left edge and the same width, and the strip's top is the
        // button's bottom, so the two read as one control. PopupBelow places the menu by the
        // strip's corner.
        const int Left = ToolButtonLefts[I];
        *Buttons[I] = Button(this, TopPanel, Names[I][0], Captions[I], Left, ToolButtonTop, ToolButtonWidth,
                             ToolButtonHeight, TopButtonLook);
        (*Buttons[I])->SetImageList(TopButtonsPNGImageList);
        (*Buttons[I])->SetImageIndex(I);
        *Strips[I] = Button(this, TopPanel, Names[I][1], "", Left, ToolButtonTop + ToolButtonHeight,
                            ToolButtonWidth, ArrowStripHeight, ArrowStripLook);
    }
    // Bound after the loop, since the button must exist first. The action's caption equals the one
    // in the array, so the text stays the same and Alt+D comes with it.
    btnOpenDVD->SetAction(actOpenDVD);
}

// Builds the splitter with the preview on the left and the title list on the right.
// PreviewControlPanel and SettingsPanel are panels of their own because ArrangeSplitterLayout
// moves each as a whole into a floating panel and back; a control that should travel with them has
// to be placed inside them.
void TMainForm::CreatePreviewArea() {
    RzSplitter = Make<TRzSplitter>(this, this, "RzSplitter");
    RzSplitter->SetAlign(alClient);
    RzSplitter->SetSplitterWidth(SplitterBarWidth);
    // The bar's position is a share of the width rather than a number of pixels, so both panes
    // change with the window, between the two percent limits.
    RzSplitter->SetUsePercent(true);
    RzSplitter->SetPercentMin(SplitterMinPercent);
    RzSplitter->SetPercentMax(SplitterMaxPercent);
    RzSplitter->SetPercent(SplitterPercent);
    // The hot spot is the part of the bar that closes and reopens a pane with one click.
    // ArrangeSplitterLayout asks HotSpotClosed to choose between the full and the compact
    // arrangement.
    RzSplitter->SetHotSpotVisible(true);
    RzSplitter->SetHotSpotSizePercent(HotSpotPercent);
    RzSplitter->SetHotSpotDirection(hsdMax);
    TWinControl* Left = RzSplitter->UpperLeftPane();
    TWinControl* Right = RzSplitter->LowerRightPane();

    PreviewParentPanel = Panel(this, Left, "PreviewParentPanel", alClient);
    PreviewPanel = Make<TRzPanel>(this, PreviewParentPanel, "PreviewPanel");
    PreviewPanel->SetAlign(alClient);
    PreviewPanel->SetColor(clBlack);
    // An empty band above the preview. StdImage below has the same 553 by 48 size but holds a
    // loaded picture and stays hidden.
    ADImage = Picture(this, PreviewPanel, "ADImage", nullptr, 0, 0, 553, 48);
    ADImage->SetAlign(alTop);
    PreviewImage = Make<TImage32>(this, PreviewPanel, "PreviewImage");
    // The picture is stretched to the control in both directions, so the control's shape, not the
    // frame's, decides the proportions seen.
    PreviewImage->SetScaleMode(smStretch);
    PreviewImage->SetAlign(alClient);
    PreviewImage->PopupMenu = PreviewPopupMenu;
    NoPreviewImage = Picture(this, PreviewPanel, "NoPreviewImage", "Resources/nopreview.png", 0, 0, 320, 240);
    NoPreviewImage->SetVisible(false);
    StdImage = Picture(this, PreviewPanel, "StdImage", "Resources/banner.png", 0, 0, 553, 48);
    StdImage->SetVisible(false);

    PreviewControlPanel =
        Panel(this, PreviewParentPanel, "PreviewControlPanel", alBottom, PreviewControlHeight);
    tbPreview = Track(this, PreviewControlPanel, "tbPreview", 0, 100, 8, 4, 400);
    // Anchored on both sides, the bar grows with the panel and keeps its right margin.
    tbPreview->SetAnchors({akLeft, akTop, akRight});
    imgStartTime = Picture(this, PreviewControlPanel, "imgStartTime", "Resources/clipstart.png", 8, 28, 9, 9);
    imgEndTime = Picture(this, PreviewControlPanel, "imgEndTime", "Resources/clipend.png", 399, 28, 9, 9);
    StartEndTimeShape = Place<TShape>(this, PreviewControlPanel, "StartEndTimeShape", 17, 31, 382, 3);
    // Buttons 24 wide at steps of 26 start at 8, 34, 60, 86 and 112. The last ends at 136, short
    // of the first radio button at 150; a sixth would end at 162 and overlap it.
    int X = 8;
    for (auto [Slot, Name, Action_, Glyph] :
         {std::tuple{&btnPlay, "btnPlay", actPlayPreview, "Resources/play.bmp"},
          std::tuple{&btnStopPlay, "btnStopPlay", actStopPreview, "Resources/stopplay.bmp"},
          std::tuple{&btnPreviousChapter, "btnPreviousChapter", actPreviousChapterClick,
                     "Resources/previouschapter.bmp"},
          std::tuple{&btnNextChapter, "btnNextChapter", actNextChapter, "Resources/nextchapter.bmp"},
          std::tuple{&btnJumpTo, "btnJumpTo", actJumpTo, "Resources/jumpto.bmp"}}) {
        *Slot = Button(this, PreviewControlPanel, Name, "", X, 38, 24, 22, PictureButtonLook);
        (*Slot)->SetAction(Action_);
        GiveGlyph(*Slot, Glyph);
        X += 26;
    }
    rbSourceMovie = Check(this, PreviewControlPanel, "rbSourceMovie", "Source Movie", 150, 40, 70, true);
    rbOutputMovie =
        Check(this, PreviewControlPanel, "rbOutputMovie", "Output Movie - Original Size", 222, 40, 70, true);
    // The two render modes exclude each other.
    rbSourceMovie->GroupIndex = rbOutputMovie->GroupIndex = 2;
    cbDevice = Combo(this, PreviewControlPanel, "cbDevice", 296, 39, 100);

    // Both floating panels start hidden and unaligned. ArrangeSplitterLayout sizes them from their
    // parents' client areas, so they need a parent already here. The settings one belongs to the
    // splitter, where it is also put back when the full arrangement returns.
    FloatPreviewPanel = Panel(this, PreviewParentPanel, "FloatPreviewPanel", alNone);
    FloatPreviewPanel->SetCaption("Preview");
    FloatPreviewPanel->SetVisible(false);
    FloatSettingsPanel = Panel(this, RzSplitter, "FloatSettingsPanel", alNone);
    FloatSettingsPanel->SetCaption("Settings");
    FloatSettingsPanel->SetVisible(false);

    RightPanel = Panel(this, Right, "RightPanel", alClient);
    SettingsPanel = Panel(this, RightPanel, "SettingsPanel", alClient);
    // The list's own bars are hidden: it scrolls with these two, shown when its rows or columns do
    // not fit.
    spSkinScrollBarV = Make<TspSkinScrollBar>(this, SettingsPanel, "spSkinScrollBarV");
    // Only the vertical bar needs its kind set, as a scroll bar is horizontal by default.
    spSkinScrollBarV->SetKind(sbVertical);
    spSkinScrollBarV->SkinDataName = kspVScrollBarName;
    spSkinScrollBarV->SetAlign(alRight);
    spSkinScrollBarH = Make<TspSkinScrollBar>(this, SettingsPanel, "spSkinScrollBarH");
    spSkinScrollBarH->SkinDataName = kspHScrollBarName;
    spSkinScrollBarH->SetAlign(alBottom);
    lvTitles = Make<TspSkinListView>(this, SettingsPanel, "lvTitles");
    lvTitles->SkinDataName = "listview";
    lvTitles->HeaderSkinDataName = PictureButtonLook;
    lvTitles->SetAlign(alClient);
    lvTitles->SetViewStyle(vsReport);
    lvTitles->SetOwnerDraw(true);
    lvTitles->SetMultiSelect(true);
    lvTitles->SetRowSelect(true);
    lvTitles->SetReadOnly(true);
    // The selected rows stay marked while the focus is elsewhere, so the user still sees which
    // titles are selected when working on the settings pages.
    lvTitles->SetHideSelection(false);
    lvTitles->SetSmallImages(ImageList);
    lvTitles->PopupMenu = TitlesPopupMenu;
    // The list is handed its bars here, which is why they are created before it.
    lvTitles->SetVScrollBar(spSkinScrollBarV);
    lvTitles->SetHScrollBar(spSkinScrollBarH);
    // The order is also the index used by code that fills or draws the rows: in a report list the
    // first column is the item's caption and the rest are its subitems, so Status is column 3 but
    // subitem 2. The columns after Source add up to 878, more than a narrow pane shows.
    const std::tuple<const char*, int, TAlignment> Columns[] = {
        {"Source", TitleListSourceWidth, taLeftJustify},
        {"Duration", 60, taCenter},
        {"Target", 50, taCenter},
        {"Status", 80, taLeftJustify},
        {"Estimated Size", 88, taLeftJustify},
        {"Destination File", 300, taLeftJustify},
        {"Profile", 300, taLeftJustify}};
    for (auto [Caption, Width, Align] : Columns) {
        TListColumn* C = lvTitles->Columns()->Add();
        C->SetCaption(Caption);
        C->SetWidth(Width);
        C->SetAlignment(Align);
    }
}

// Adds the two strips below the preview, in the left pane. PreviewParentPanel is aligned to the
// client area there, so it takes over their space when ArrangeSplitterLayout hides them.
void TMainForm::CreateBottomStrips() {
    TWinControl* Left = RzSplitter->UpperLeftPane();
    StartConvertPanel = Panel(this, Left, "StartConvertPanel", alBottom, StartConvertPanelHeight);
    btnStartConvert =
        Button(this, StartConvertPanel, "btnStartConvert", "&Start", 8, 12, 90, 33, WideButtonLook);
    // Pause and Stop have the same place, 104 to 194, so just one of them can be shown at a time.
    // Pause starts hidden; showing it requires hiding or moving Stop.
    btnPauseConvert =
        Button(this, StartConvertPanel, "btnPauseConvert", "&Pause", 104, 12, 90, 33, WideButtonLook);
    btnPauseConvert->SetVisible(false);
    btnStopConvert =
        Button(this, StartConvertPanel, "btnStopConvert", "Stop", 104, 12, 90, 33, WideButtonLook);
    // There is nothing to stop until a batch runs.
    btnStopConvert->SetEnabled(false);
    chkPreviewMovie = Check(this, StartConvertPanel, "chkPreviewMovie", "Preview Movie", 210, 8, 120);
    chkAutoShutdown = Check(this, StartConvertPanel, "chkAutoShutdown", "Auto Shutdown", 210, 30, 120);
    OutputFolderPanel = Panel(this, Left, "OutputFolderPanel", alBottom, OutputFolderPanelHeight);
    // The edit ends at 258, Browse covers 264 to 339 and Open 345 to 420, with gaps of 6. The edit
    // is anchored on both sides and the buttons only on the right, so a wider panel lengthens the
    // edit and the gaps remain.
    edtOutputFolder = Edit(this, OutputFolderPanel, "edtOutputFolder", 8, 10, 250);
    edtOutputFolder->SetAnchors({akLeft, akTop, akRight});
    btnBrowse = Button(this, OutputFolderPanel, "btnBrowse", "Browse", 264, 8, 75, 25);
    btnBrowse->SetAnchors({akTop, akRight});
    btnOpenOutputFolder = Button(this, OutputFolderPanel, "btnOpenOutputFolder", "Open...", 345, 8, 75, 25);
    btnOpenOutputFolder->SetAnchors({akTop, akRight});
}

// Fills the page control under the title list. Pages appear as tabs in the order in which they are
// made here.
void TMainForm::CreateSettingsPages() {
    pcSettings = Make<TspSkinPageControl>(this, SettingsPanel, "pcSettings");
    pcSettings->SkinDataName = "tab";
    pcSettings->SetAlign(alBottom);
    pcSettings->SetHeight(SettingsPageHeight);
    // The sheet is made without a parent, because SetPageControl attaches it to pcSettings, which
    // therefore has to exist first.
    auto Page = [this](const char* Name, const char* Caption) {
        auto* P = Make<TspSkinTabSheet>(this, nullptr, Name);
        P->SetPageControl(pcSettings);
        P->SetCaption(Caption);
        return P;
    };

    tsInputSettings = Page("tsInputSettings", "Input Settings");
    // This page holds two overlapping sets of controls. The list box covers 8 to 98 from the top,
    // and the audio combo and the subtitle row lie inside that area, so the code that shows a task
    // has to hide one or the other.
    lbAudioStreams = Place<TspSkinListBox>(this, tsInputSettings, "lbAudioStreams", 8, 8, 300, 90);
    lbAudioStreams->SkinDataName = "listbox";
    cbAudioStreams = Combo(this, tsInputSettings, "cbAudioStreams", 8, 8, 300);
    lblSubtitleStream = Label(this, tsInputSettings, "lblSubtitleStream", "Subtitle:", 8, 40);
    cbSubtitleStreams = Combo(this, tsInputSettings, "cbSubtitleStreams", 80, 36, 228);
    GainImage = Picture(this, tsInputSettings, "GainImage", "Resources/gain.png", 8, 106, 16, 16);
    OffsetImage = Picture(this, tsInputSettings, "OffsetImage", "Resources/offset.png", 8, 132, 16, 16);
    SubtitleVOffsetImage = Picture(this, tsInputSettings, "SubtitleVOffsetImage",
                                   "Resources/subtitleoffset.png", 8, 158, 16, 16);
    // The volume row at 108 to 110 overlaps the gain row at 104 to 106 in the same way, so these
    // two rows cannot be shown together either.
    VolumeImage = Picture(this, tsInputSettings, "VolumeImage", "Resources/volume.png", 8, 110, 16, 16);
    tbLuminanceGain = Track(this, tsInputSettings, "tbLuminanceGain", 0, 256, 30, 104, 200);
    // The middle of the range 0 to 256, so the gain can be moved equally far both ways.
    tbLuminanceGain->SetValue(128);
    tbLuminanceOffset = Track(this, tsInputSettings, "tbLuminanceOffset", -150, 150, 30, 130, 200);
    tbVSubtitleOffset = Track(this, tsInputSettings, "tbVSubtitleOffset", -500, 200, 30, 156, 200);
    tbVolume = Track(this, tsInputSettings, "tbVolume", 1, 90, 30, 108, 200);
    // Has to be set before edtVolume gets its first value below, which is worked out from the
    // bar's.
    tbVolume->SetValue(VolumeBarFull);
    edtLuminanceGain = Spin(this, tsInputSettings, "edtLuminanceGain", 0, 256, 236, 104, 70);
    edtLuminanceOffset = Spin(this, tsInputSettings, "edtLuminanceOffset", -150, 150, 236, 130, 70);
    edtVSubtitleOffset = Spin(this, tsInputSettings, "edtVSubtitleOffset", -500, 200, 236, 156, 70);
    // The edits above have the same limits as their bars, but here the scales differ: the bar runs
    // from 1 to 90 and the edit from 1 to 300. A value must go through a conversion such as
    // VolumePercent and cannot be copied across.
    edtVolume = Spin(this, tsInputSettings, "edtVolume", 1, 300, 236, 108, 70);
    // Before any task is loaded the edit shows the bar's value, as loading a task would.
    edtVolume->SetValue(VolumePercent(tbVolume->Value()));

    tsCrop = Page("tsCrop", "Crop");
    const char* CropNames[4] = {"edtCropLeft", "edtCropRight", "edtCropTop", "edtCropBottom"};
    TspSkinSpinEdit** Crops[4] = {&edtCropLeft, &edtCropRight, &edtCropTop, &edtCropBottom};
    // I % 2 gives the column and I / 2 the row: Left and Right share the first row, Top and Bottom
    // the second. For I = 3 the edit stands at 8 + 150 = 158 and 8 + 28 = 36. The limit of 10000
    // knows nothing of the picture's size.
    for (int I = 0; I < 4; ++I)
        *Crops[I] = Spin(this, tsCrop, CropNames[I], 0, 10000, 8 + (I % 2) * 150, 8 + (I / 2) * 28, 80);
    // These two boxes repeat the captions of actResumeDVDSize and actFixAspectRatio but are not
    // bound to them here, so a new wording has to be entered in both places.
    chkResumeDVDSize = Check(this, tsCrop, "chkResumeDVDSize", "Unsqueeze DVD Aspect Ratio", 8, 70, 220);
    chkFixAspectRatio = Check(this, tsCrop, "chkFixAspectRatio", "Keep Output Aspect Ratio", 8, 94, 220);
    btnAutoCrop = Button(this, tsCrop, "btnAutoCrop", "Auto Crop", 8, 124, 90, 25);
    btnAutoCrop->SetAction(actAutoCrop);
    btnCropReset = Button(this, tsCrop, "btnCropReset", "Rest Crop", 104, 124, 90, 25);
    btnCropReset->SetAction(actRestCrop);

    tsSplit = Page("tsSplit", "Split");
    rbCustomSplit = Check(this, tsSplit, "rbCustomSplit", "Custom Split", 8, 8, 110, true);
    // One mode is checked from the start, so the group has a choice before the user makes one.
    rbCustomSplit->SetChecked(true);
    rbByOutputSize = Check(this, tsSplit, "rbByOutputSize", "By Output Size", 8, 32, 110, true);
    rbByChapter = Check(this, tsSplit, "rbByChapter", "By Chapter", 8, 56, 110, true);
    rbByTime = Check(this, tsSplit, "rbByTime", "By Time", 8, 80, 110, true);
    // The four split modes exclude each other, whether the user or the code checks one.
    for (TspSkinCheckRadioBox* R : {rbCustomSplit, rbByOutputSize, rbByChapter, rbByTime})
        R->GroupIndex = 1;
    // The last argument is the step: the arrows change the size by 50 MB and the duration below by
    // 5 minutes. The minimum of 1 keeps a part of size or length 0 out.
    edtByOutputSizeValue = Spin(this, tsSplit, "edtByOutputSizeValue", 1, 99999999, 8, 104, 80, 50);
    Label(this, tsSplit, "lblSizeUnit", "MB", 92, 108);
    edtByDurationValue = Spin(this, tsSplit, "edtByDurationValue", 1, 99999999, 8, 130, 80, 5);
    Label(this, tsSplit, "lblTimeUnit", "min", 92, 134);
    lvCustomSplitList = Place<TspSkinListView>(this, tsSplit, "lvCustomSplitList", 124, 8, 260, 150);
    lvCustomSplitList->SkinDataName = "listview";
    lvCustomSplitList->SetViewStyle(vsReport);
    lvCustomSplitList->SetOwnerDraw(true);
    lvCustomSplitList->SetRowSelect(true);
    lvCustomSplitList->SetReadOnly(true);
    lvCustomSplitList->SetHideSelection(false);
    const std::tuple<const char*, int, TAlignment> ClipColumns[] = {
        {"In point", 80, taLeftJustify}, {"Out Point", 80, taCenter}, {"Clip Duration", 90, taCenter}};
    for (auto [Caption, Width, Align] : ClipColumns) {
        TListColumn* C = lvCustomSplitList->Columns()->Add();
        C->SetCaption(Caption);
        C->SetWidth(Width);
        C->SetAlignment(Align);
    }
    // The starting places match what the resize handler computes for a list 260 wide: (260 - 12) /
    // 4 = 62 for each button, the last ending at 384 with the list.
    btnNewClip = Button(this, tsSplit, "btnNewClip", "New Clip", 124, 164, 62, 25);
    btnDelClip = Button(this, tsSplit, "btnDelClip", "Delete Clip", 190, 164, 62, 25);
    btnSetInPoint = Button(this, tsSplit, "btnSetInPoint", "In Point", 256, 164, 62, 25);
    btnOutPoint = Button(this, tsSplit, "btnOutPoint", "Out Point", 322, 164, 62, 25);
    // The clip list and its four buttons share the page's width right of the split modes, so that
    // every button stays on the page however narrow the right-hand pane is.
    tsSplit->OnResize = [this](TObject*) {
        // With a client width of 300 the list gets 300 - 124 - 6 = 170 and each button (170 - 12)
        // / 4 = 39, so the last ends at 292, inside the list's edge at 294. On a wide page the
        // buttons stop at 62 while the list goes on growing. Below 130 the widths would turn
        // negative and are held at 0.
        constexpr int Left = 124, Margin = 6, Gap = 4, WidestButton = 62;
        const int Width = std::max(0, tsSplit->ClientWidth() - Left - Margin);
        lvCustomSplitList->SetWidth(Width);
        const int ButtonWidth = std::max(0, std::min(WidestButton, (Width - 3 * Gap) / 4));
        int X = Left;
        for (TspSkinButton* B : {btnNewClip, btnDelClip, btnSetInPoint, btnOutPoint}) {
            B->SetBounds(X, B->Top(), ButtonWidth, B->Height());
            X += ButtonWidth + Gap;
        }
    };

    tsMetadata = Page("tsMetadata", "Metadata");
    const char* VideoTagLabels[5] = {"Title:", "Author:", "Year:", "Copyright:", "Comment:"};
    for (int I = 0; I < 5; ++I)
        Label(this, tsMetadata, ("lblVideoTag" + std::to_string(I)).c_str(), VideoTagLabels[I], 8,
              12 + I * 28);
    edtVideoTagTitle = Edit(this, tsMetadata, "edtVideoTagTitle", TagFieldLeft, 8, TagTextWidth);
    edtVideoTagAuthor = Edit(this, tsMetadata, "edtVideoTagAuthor", TagFieldLeft, 36, TagTextWidth);
    edtVideoTagYear = Combo(this, tsMetadata, "edtVideoTagYear", TagFieldLeft, 64, TagYearWidth);
    edtVideoTagCopyright = Edit(this, tsMetadata, "edtVideoTagCopyright", TagFieldLeft, 92, TagTextWidth);
    edtVideoTagComment = Edit(this, tsMetadata, "edtVideoTagComment", TagFieldLeft, 120, TagTextWidth);

    tsAudioMetadata = Page("tsAudioMetadata", "Audio Metadata");
    // The rows follow the same grid as on the Metadata page, but in this page's own order: here
    // Genre is row 3, at 92, and Year row 4, at 120.
    const char* AudioTagLabels[5] = {"Name:", "Artist:", "Album:", "Genre:", "Year:"};
    for (int I = 0; I < 5; ++I)
        Label(this, tsAudioMetadata, ("lblAudioTag" + std::to_string(I)).c_str(), AudioTagLabels[I], 8,
              12 + I * 28);
    edtAudioTagName = Edit(this, tsAudioMetadata, "edtAudioTagName", TagFieldLeft, 8, TagTextWidth);
    edtAudioTagArtist = Edit(this, tsAudioMetadata, "edtAudioTagArtist", TagFieldLeft, 36, TagTextWidth);
    edtAudioTagAlbum = Edit(this, tsAudioMetadata, "edtAudioTagAlbum", TagFieldLeft, 64, TagTextWidth);
    edtAudioTagGenre = Combo(this, tsAudioMetadata, "edtAudioTagGenre", TagFieldLeft, 92, TagGenreWidth);
    edtAudioTagYear = Combo(this, tsAudioMetadata, "edtAudioTagYear", TagFieldLeft, 120, TagYearWidth);
    // The tag fields keep within their page however narrow the right-hand pane is: the texts take
    // the page's width right of the labels, the lists keep their own width while it fits.
    const auto FitTagFields = [](TWinControl* Page, std::initializer_list<TControl*> Texts,
                                 std::initializer_list<std::pair<TControl*, int>> Lists) {
        // With a client width of 200 this is 200 - 80 - 6 = 114: the texts and the genre list
        // shrink to 114 and the year list keeps its 100. A page narrower than 86 gives 0 instead
        // of a negative width.
        const int Width = std::max(0, Page->ClientWidth() - TagFieldLeft - TagFieldMargin);
        for (TControl* C : Texts)
            C->SetWidth(std::min(TagTextWidth, Width));
        for (auto [C, Own] : Lists)
            C->SetWidth(std::min(Own, Width));
    };
    // The helper is captured by value because it is a local that is gone when the page is resized
    // later. The fields are reached through this and already exist when the handler is set.
    tsMetadata->OnResize = [this, FitTagFields](TObject*) {
        FitTagFields(tsMetadata,
                     {edtVideoTagTitle, edtVideoTagAuthor, edtVideoTagCopyright, edtVideoTagComment},
                     {{edtVideoTagYear, TagYearWidth}});
    };
    tsAudioMetadata->OnResize = [this, FitTagFields](TObject*) {
        FitTagFields(tsAudioMetadata, {edtAudioTagName, edtAudioTagArtist, edtAudioTagAlbum},
                     {{edtAudioTagGenre, TagGenreWidth}, {edtAudioTagYear, TagYearWidth}});
    };
    // The tag fields hold any text, the lists only offer some: they are edit-style.
    for (TspSkinComboBox* Field : {edtVideoTagYear, edtAudioTagYear, edtAudioTagGenre})
        Field->SetStyle(spcbEditStyle);
    // Done after the fields are edit-style, so the text set below stands as typed text and need
    // not be picked from the list. Both years start with the same text, which is also one of the
    // entries.
    for (TspSkinComboBox* Years : {edtVideoTagYear, edtAudioTagYear}) {
        for (int Y = FirstGenreYear; Y <= LastGenreYear; ++Y)
            Years->Items()->Add(std::to_string(Y));
        Years->SetText(InitialTagYear);
    }
    // Only the choices are added; unlike the years, the genre gets no starting text here.
    for (const char* Genre : GenreNames())
        edtAudioTagGenre->Items()->Add(Genre);
}
