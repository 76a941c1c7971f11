/*
 * Builds two unshown sample windows out of skinned controls and hands back plain structs of
 * pointers, through which a test reaches the parts. Both builders start from a new form, give it a
 * skinned frame and place the controls mostly through Place(), while PngStrip() cuts the button
 * pictures from image strips in the test binaries' Resources folder. The structs own nothing:
 * their pointers last as long as the form, which goes with the Owner passed in. The skins must be
 * loaded by the caller, who also shows the form.
 */
#pragma once
// Two forms built as the application builds its windows, in the application's own skin: one like the
// main window (the top buttons with their arrow strips, the start panel, the title list with its bars,
// the status bar) and one like the output settings dialog (format buttons, group boxes, labels, a
// bevel, track bars, a two-page notebook). The headless looks test and the X11 test share them.

#include "skin/controls/SkinBevel.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinListView.h"
#include "skin/controls/SkinNotebook.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinScrollBar.h"
#include "skin/controls/SkinStatusBar.h"
#include "skin/controls/SkinTrackBar.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SpPngImageList.h"
#include "tests/skin/controls/TitleListSetup.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "platform/gui/Forms.h"
#include "platform/gui/ImgList.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace app_forms {

inline std::string SkinFolder() {
    return testing_support::BinDir() + "/Skins/Vantlor/";
}

// A PNG list as the application's forms use: the first Cells cells of W x H of a strip under
// Resources/, with their alpha.
inline TCustomImageList* PngStrip(TComponent* Owner, const std::string& File, int W, int H, int Cells = 1) {
    // The strip is cut by width alone, so it has to be at least H pixels high. The list belongs to
    // Owner and may hold fewer than Cells pictures.
    TFileStream In(testing_support::BinDir() + "/Resources/" + File, fmOpenRead);
    const std::unique_ptr<gdi::Surface> Whole = gdi::ReadPng(In);
    auto* L = new TspPngImageList(Owner);
    L->SetPngWidth(W);
    L->SetPngHeight(H);
    // A cell that would run past the right edge is left out. With W = 57 and Cells = 4 the strip
    // must be 228 wide; one of 200 would give three cells, the last ending at 171.
    for (int C = 0; C < Cells && (C + 1) * W <= Whole->Width(); ++C) {
        gdi::Surface Cell(W, H, 32);
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X)
                Cell.Row32(Y)[X] = Whole->Row32(Y)[C * W + X];
        // Each cell takes a round trip through PNG data in memory, because the picture is loaded
        // from a stream. Writing it as RGBA keeps the alpha channel.
        TMemoryStream Data;
        gdi::WritePng(Data, Cell, gdi::PNG_COLOR_RGBA);
        // Writing leaves the position at the end of the data, so loading without this step would
        // find nothing to read.
        Data.SetPosition(0);
        TspPngImage Picture;
        Picture.LoadFromStream(&Data);
        static_cast<TspPngImageItem*>(L->PngImages()->Add())->SetPngImage(&Picture);
    }
    return L;
}

// Places a skinned control with the usual set-up order: description, parent, bounds, caption, skin.
template <class T>
T* Place(TWinControl* Parent, TspSkinData* Skin, const char* Name, TRect R, const std::string& Caption = "") {
    // The parent is the owner as well, so a control is destroyed together with the panel or form
    // it sits on.
    auto* C = new T(Parent);
    C->SkinDataName = Name;
    C->SetParent(Parent);
    C->SetBoundsRect(R);
    C->SetCaption(Caption);
    C->SetSkinData(Skin);
    return C;
}

// The form's frame and client background from the skin, as every window of the application has.
inline TspSkinForm* SkinTheForm(TForm* F, TspSkinData* Skin) {
    auto* SF = new TspSkinForm(F);
    SF->SetSkinData(Skin);
    return SF;
}

constexpr int kTopButtonWidth = 148;
constexpr int kTopButtonHeight = 50;
constexpr int kTopMenuHeight = 9;
// One pixel separates the buttons: each left edge is the one before plus 148 + 1, as in 8, 157,
// 306, 455. A change of kTopButtonWidth has to be carried over here by hand.
constexpr int kTopButtonLefts[] = {8, 157, 306, 455};
constexpr int kTitleRows = 30;

struct TMainWindow {
    TForm* Form = nullptr;
    TspSkinForm* SkinForm = nullptr;
    TspSkinPanel* TopPanel = nullptr;
    std::vector<TspSkinButton*> TopButtons;
    std::vector<TspSkinButton*> TopMenuButtons;
    TspSkinPanel* StartPanel = nullptr;
    std::vector<TspSkinButton*> StartButtons;
    std::vector<TspSkinCheckRadioBox*> StartChecks;
    TspSkinPanel* TitlePanel = nullptr;
    TspSkinListView* Titles = nullptr;
    TspSkinScrollBar* TitleV = nullptr;
    TspSkinScrollBar* TitleH = nullptr;
    TspSkinStatusBar* StatusBar = nullptr;
    TspSkinStatusPanel* StatusPanel = nullptr;
};

// The main window's layout, not shown yet; the form owns everything.
inline TMainWindow BuildMainWindow(TComponent* Owner, TspSkinData* Skin) {
    TMainWindow W;
    W.Form = new TForm(Owner);
    W.Form->SetBounds(0, 0, 620, 500);
    TForm* F = W.Form;
    W.SkinForm = SkinTheForm(F, Skin);
    W.TopPanel = Place<TspSkinPanel>(F, Skin, "panel", Bounds(0, 0, 612, 70));
    W.TopPanel->SetAlign(alTop);
    TCustomImageList* TopImages = PngStrip(F, "topbuttons.png", 57, 46, 4);
    const char* Captions[] = {"Open DVD", "Output Format", "Option", "Help"};
    for (int I = 0; I < 4; ++I) {
        const int X = kTopButtonLefts[I];
        auto* B = Place<TspSkinButton>(W.TopPanel, Skin, "TopButton",
                                       Bounds(X, 4, kTopButtonWidth, kTopButtonHeight), Captions[I]);
        B->SetImageList(TopImages);
        B->SetImageIndex(I);
        W.TopButtons.push_back(B);
        W.TopMenuButtons.push_back(
            Place<TspSkinButton>(W.TopPanel, Skin, "TopMenuButton",
                                 Bounds(X, 4 + kTopButtonHeight, kTopButtonWidth, kTopMenuHeight)));
    }
    // The starting bounds already stack as the finished window does: top panel 0 to 70, titles 70
    // to 340, start panel 340 to 400, status bar 400 to 421.
    W.StatusBar = Place<TspSkinStatusBar>(F, Skin, "statusbar", Bounds(0, 400, 612, 21));
    W.StatusBar->SetAlign(alBottom);
    W.StatusBar->SetSizeGrip(true);
    W.StatusPanel = Place<TspSkinStatusPanel>(W.StatusBar, Skin, "statuspanel", Bounds(2, 2, 300, 17),
                                              "Ready: 30 titles");
    W.StartPanel = Place<TspSkinPanel>(F, Skin, "panel", Bounds(0, 340, 612, 60));
    W.StartPanel->SetAlign(alBottom);
    const char* Start[] = {"Start", "Pause", "Stop"};
    for (int I = 0; I < 3; ++I)
        W.StartButtons.push_back(
            Place<TspSkinButton>(W.StartPanel, Skin, "MyButton", Bounds(330 + 92 * I, 14, 86, 30), Start[I]));
    const char* Checks[] = {"Shut down when done", "Open output folder"};
    // Framed and reached by the Tab key, as the application's boxes are.
    for (int I = 0; I < 2; ++I) {
        auto* C = Place<TspSkinCheckRadioBox>(W.StartPanel, Skin, "checkbox", Bounds(10, 8 + 22 * I, 180, 20),
                                              Checks[I]);
        C->SetFlat(false);
        C->SetTabStop(true);
        W.StartChecks.push_back(C);
    }
    W.TitlePanel = Place<TspSkinPanel>(F, Skin, "panel", Bounds(0, 70, 612, 270));
    W.TitlePanel->SetAlign(alClient);
    const title_list::TBarredList Titles =
        title_list::MakeBarredList(W.TitlePanel, F, Skin, title_list::kTitleColumns);
    TspSkinListView* L = W.Titles = Titles.List;
    W.TitleV = Titles.V;
    W.TitleH = Titles.H;
    title_list::SetUpAsTitleList(L);
    // Captures nothing and works from its arguments alone, so it stays valid after this function
    // has returned.
    L->OnDrawItem = [](TCustomListView* Sender, TListItem* Item, TRect R, TOwnerDrawState State) {
        TCanvas* C = Sender->Canvas();
        const bool Selected = State.Contains(odSelected);
        // Rows with an odd index get a pale tint. Colours are stored as blue, green, red, so
        // 0xF4ECE4 has its strongest part in blue.
        C->Brush()->SetColor(Selected ? clHighlight : (Item->Index() % 2 ? 0xF4ECE4 : clWindow));
        C->FillRect(R);
        // Cleared only after the row is filled, so that the text is drawn without a background box
        // of its own.
        C->Brush()->SetStyle(bsClear);
        C->Font()->SetColor(Selected ? clHighlightText : clWindowText);
        int X = R.Left + 2;
        for (int Col = 0; Col < Sender->Columns()->Count(); ++Col) {
            // Column 0 is the caption and column N reads sub-item N - 1, so a row needs a sub-item
            // for each further column. The rows added below have six, enough for seven columns.
            const std::string Text = Col == 0 ? Item->Caption() : Item->SubItems()->Get(Col - 1);
            C->TextOut(X, R.Top + 1, Text);
            X += Sender->Columns()->Items(Col)->Width();
        }
    };
    L->Items()->BeginUpdate();
    for (int I = 0; I < kTitleRows; ++I) {
        TListItem* It = L->Items()->Add();
        It->SetCaption("Title " + std::to_string(I + 1));
        // Runs from 0:10:00 to 0:39:00. The minutes keep two digits as long as kTitleRows is at
        // most 90.
        It->SubItems()->Add("0:" + std::to_string(10 + I) + ":00");
        for (const char* S : {"MP4", "Ready", "700 MB", "/home/user/Videos/title.mp4", "Default"})
            It->SubItems()->Add(S);
    }
    L->Items()->EndUpdate();
    return W;
}

// The vectors follow the order of building: FormatButtons 0 to 7 are video and 8 to 17 audio,
// Groups holds Quality then Audio, and StdLabels holds bit rate, frame rate and volume. TrackBars
// has entries for the first two labels only.
struct TDialog {
    TForm* Form = nullptr;
    TspSkinForm* SkinForm = nullptr;
    TspSkinNotebook* Notebook = nullptr;
    std::vector<TspSkinButton*> FormatButtons; // the video page's, then the audio page's
    std::vector<TspSkinGroupBox*> Groups;
    std::vector<TspSkinStdLabel*> StdLabels;
    std::vector<TspSkinTrackBar*> TrackBars;
    TspSkinBevel* Bevel = nullptr;
    TspSkinLabel* Label = nullptr;
    TspSkinButton* Ok = nullptr;
    TspSkinButton* Cancel = nullptr;
};

constexpr int kFormatButtonWidth = 100;
constexpr int kFormatButtonHeight = 70;
constexpr int kFormatPictureSize = 64;
// Eight video and ten audio formats, which between them use each of the pictures 0 to 17 once.
constexpr int kFormatPictures = 18;

struct TFormatButtonSpec {
    const char* Name;
    int Picture; // in the 64 x 64 list
};
// The two pages' buttons in two rows each, as the dialog lays them out; the first of a page is down.
inline const TFormatButtonSpec kVideoFormats[] = {{"AVI", 5},  {"WMV", 3}, {"Real", 4}, {"MP4", 1},
                                                  {"MPEG", 0}, {"MOV", 2}, {"3GP", 7},  {"FLV", 6}};
inline const TFormatButtonSpec kAudioFormats[] = {{"MP3", 8},  {"WMA", 9},  {"WAV", 10}, {"OGG", 11},
                                                  {"RA", 12},  {"AAC", 13}, {"M4A", 14}, {"APE", 15},
                                                  {"MPC", 16}, {"FLAC", 17}};
// The pages have different group numbers, so each can keep a button of its own down.
constexpr int kVideoGroup = 10;
constexpr int kAudioGroup = 20;

// The output settings dialog's layout, not shown yet: the format buttons wear the main window's
// skin (MainSkin), the rest the dialogs' (Skin). The form owns everything.
inline TDialog BuildDialog(TComponent* Owner, TspSkinData* Skin, TspSkinData* MainSkin) {
    TDialog D;
    D.Form = new TForm(Owner);
    D.Form->SetBounds(0, 0, 620, 548);
    TForm* F = D.Form;
    D.SkinForm = SkinTheForm(F, Skin);
    D.Notebook = new TspSkinNotebook(F);
    D.Notebook->SetParent(F);
    D.Notebook->SetBounds(8, 8, 596, 164);
    D.Notebook->SetSkinData(Skin);
    // Emptied first, so that Video is page 0 and Audio page 1, the indexes the Page calls below
    // rely on, whatever a new notebook holds.
    D.Notebook->Pages()->Clear();
    D.Notebook->Pages()->Add("Video");
    D.Notebook->Pages()->Add("Audio");
    D.Notebook->SetPageIndex(0);
    TCustomImageList* Pictures =
        PngStrip(F, "formatbuttons.png", kFormatPictureSize, kFormatPictureSize, kFormatPictures);
    auto Page = [&](int Index, const auto& Specs, int Group) {
        int N = 0;
        // Rounded up, so that an odd count puts the extra button in the first row: 8 formats give
        // 4 a row, 10 give 5, and 7 would give 4 and 3.
        const int PerRow = (static_cast<int>(std::size(Specs)) + 1) / 2;
        for (const TFormatButtonSpec& S : Specs) {
            // Columns are 106 pixels apart and rows 76. Video button N = 5 falls in column 1 of
            // row 1, at 114, 82. The second row ends at 152, inside the notebook's height of 164.
            const TRect R =
                Bounds(8 + (kFormatButtonWidth + 6) * (N % PerRow),
                       6 + (kFormatButtonHeight + 6) * (N / PerRow), kFormatButtonWidth, kFormatButtonHeight);
            auto* B = Place<TspSkinButton>(D.Notebook->Page(Index), MainSkin, "FormatButton", R);
            B->SetName(std::string("btn") + S.Name);
            B->SetImageList(Pictures);
            B->SetImageIndex(S.Picture);
            B->SetGroupIndex(Group);
            B->SetDown(N == 0);
            D.FormatButtons.push_back(B);
            ++N;
        }
    };
    Page(0, kVideoFormats, kVideoGroup);
    Page(1, kAudioFormats, kAudioGroup);
    auto* Quality = Place<TspSkinGroupBox>(F, Skin, "groupbox", Bounds(8, 180, 596, 140), "Quality");
    D.Groups.push_back(Quality);
    const char* Names[] = {"Bit rate:", "Frame rate:"};
    for (int I = 0; I < 2; ++I) {
        auto* L = new TspSkinStdLabel(Quality);
        L->SetParent(Quality);
        L->SetBounds(12, 38 + 44 * I, 90, 16);
        L->SetCaption(Names[I]);
        L->SetSkinData(Skin);
        D.StdLabels.push_back(L);
        auto* T = Place<TspSkinTrackBar>(Quality, Skin, I == 0 ? "htrackbar" : "htrackbar2",
                                         Bounds(110, 32 + 44 * I, 300, 30));
        // The maximum comes before the value, so that 30 and 70 lie within the range when they are
        // set.
        T->SetMaxValue(100);
        T->SetValue(30 + 40 * I);
        D.TrackBars.push_back(T);
    }
    auto* Audio = Place<TspSkinGroupBox>(F, Skin, "groupbox", Bounds(8, 326, 596, 80), "Audio");
    D.Groups.push_back(Audio);
    auto* Volume = new TspSkinStdLabel(Audio);
    Volume->SetParent(Audio);
    Volume->SetBounds(12, 40, 90, 16);
    Volume->SetCaption("Volume:");
    Volume->SetSkinData(Skin);
    D.StdLabels.push_back(Volume);
    // The dialogs' bevels are top lines.
    D.Bevel = new TspSkinBevel(F);
    D.Bevel->SetParent(F);
    D.Bevel->SetBounds(8, 412, 596, 9);
    D.Bevel->SetShape(bsTopLine);
    D.Bevel->SetSkinData(Skin);
    D.Label = Place<TspSkinLabel>(F, Skin, "label", Bounds(8, 426, 420, 20),
                                  "Estimated size of the output file: 700 MB");
    D.Ok = Place<TspSkinButton>(F, Skin, "button", Bounds(428, 460, 80, 26), "OK");
    D.Ok->SetName("btnOk");
    D.Ok->SetDefault(true);
    D.Cancel = Place<TspSkinButton>(F, Skin, "button", Bounds(516, 460, 80, 26), "Cancel");
    D.Cancel->SetName("btnCancel");
    for (TspSkinButton* B : {D.Ok, D.Cancel})
        B->SetTabStop(true);
    return D;
}

} // namespace app_forms
