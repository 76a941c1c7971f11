/*
 * Converts between the numbers and names a profile stores and the combo boxes, spin edits and
 * radio boxes that show them, and holds the builder that lays those controls out. A value travels
 * from the profile through a Show function into a control, and comes back through the matching
 * Fill function. Size lists are tied to their width and height edits in both directions, and the
 * two sides switch off each other's change handlers while they write. List positions carry
 * meaning, so the tables, the filled lists and the lookups must keep the same order. A page is
 * shown by calling BeginShow, then filling its controls, then calling EndShow.
 */
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinPanel.h"
#include "skin/extra/SkinPageControl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace profile_pages {

const char* const kCustomSize = "Custom";

// strtod reads the leading number and stops at the unit, so "44100 Hz" gives 44100; text without a
// leading number gives 0. The decimal point it accepts is that of the current C locale.
double EntryNumber(const std::string& Text) {
    const double N = std::strtod(Text.c_str(), nullptr);
    // Rounding removes any binary residue of the multiplication, so the result compares equal to a
    // stored whole number of bits.
    if (Text.find("kbps") != std::string::npos) return std::round(N * 1000);
    return N;
}

// The product is cut toward zero, so 128.5 becomes 128500. It has to fit in 32 bits, which limits
// the input to about 2147483 kilobits.
std::int32_t KbpsToBits(double Kbps) {
    return static_cast<std::int32_t>(std::trunc(Kbps * 1000));
}

// Integer division drops what is below a full kilobit: 128500 shows as 128, and reading that back
// gives 128000.
int BitsToKbps(std::int32_t Bits) {
    return Bits / 1000;
}

namespace {

// The part of the size lists before the format's own extra sizes. The order counts, because a list
// position is used directly as an index into the joined table.
const TFrameSize kBeforeCIF[] = {
    {"80 x 60", 80, 60},           {"96 x 72", 96, 72},     {"128 x 96(SQCIF)", 128, 96},
    {"160 x 120", 160, 120},       {"176 x 120", 176, 120}, {"176 x 144 (QCIF)", 176, 144},
    {"192 x 144", 192, 144},       {"240 x 180", 240, 180}, {"320 x 200", 320, 200},
    {"320 x 240(QVGA)", 320, 240}, {"352 x 240", 352, 240}, {"352 x 288 (CIF)", 352, 288}};
const TFrameSize kAfterCIF[] = {{"640 x 480(VGA)", 640, 480},
                                {"720 x 480", 720, 480},
                                {"720 x 576", 720, 576},
                                {"800 x 600(SVGA)", 800, 600}};

// Joins the two shared parts around the extra sizes. With the twelve sizes before and four after,
// the MP4 extra lands at index 12 and "640 x 480(VGA)" moves from 12 to 13.
std::vector<TFrameSize> SizesWith(std::initializer_list<TFrameSize> Extra) {
    std::vector<TFrameSize> S(std::begin(kBeforeCIF), std::end(kBeforeCIF));
    S.insert(S.end(), Extra);
    S.insert(S.end(), std::begin(kAfterCIF), std::end(kAfterCIF));
    return S;
}

constexpr int kLeftLabel = 10;
constexpr int kLeftControl = 118;
constexpr int kRightLabel = 305;
constexpr int kRightControl = 385;
constexpr int kLeftWidth = 150;
constexpr int kRightWidth = 130;
constexpr int kSizeEditWidth = 50;
constexpr int kTop = 10;
constexpr int kControlHeight = 21;
constexpr int kMoreButtonSize = 21;

} // namespace

// Built on the first call and kept until the program ends. BindFrameSize stores the address of
// such a table in its handlers, so a temporary vector would not do here.
const std::vector<TFrameSize>& AVISizes() {
    static const std::vector<TFrameSize> S = SizesWith({});
    return S;
}
const std::vector<TFrameSize>& MPEGSizes() {
    static const std::vector<TFrameSize> S = SizesWith({{"480 x 480", 480, 480}, {"480 x 576", 480, 576}});
    return S;
}
const std::vector<TFrameSize>& MP4Sizes() {
    static const std::vector<TFrameSize> S = SizesWith({{"368 x 208", 368, 208}});
    return S;
}

// The text doubles as data: EntryNumber parses the chosen entry when the profile is filled, so a
// changed caption changes the stored rate.
const std::initializer_list<const char*> kAVIRates = {
    "1.0 fps",   "2.0 fps",   "3.0 fps",   "5.0 fps",   "10.00 fps", "12.00 fps", "15.00 fps",
    "20.00 fps", "23.97 fps", "24.00 fps", "25.00 fps", "29.97 fps", "30.00 fps"};
const std::initializer_list<const char*> kMPEGRates = {"23.97 fps", "24.00 fps", "25.00 fps", "29.97 fps",
                                                       "30.00 fps"};
const std::initializer_list<const char*> kMP4Rates = {
    "1.0 fps",   "2.0 fps",   "3.0 fps",   "5.0 fps",   "10.00 fps", "12.00 fps", "14.985 fps",
    "15.00 fps", "20.00 fps", "23.97 fps", "24.00 fps", "25.00 fps", "29.97 fps", "30.00 fps"};
const std::initializer_list<const char*> kFLVRates = {"10.00 fps", "12.00 fps", "14.985 fps",
                                                      "15.00 fps", "20.00 fps", "24.00 fps",
                                                      "25.00 fps", "29.97 fps", "30.00 fps"};
const std::initializer_list<const char*> kWMVRates = {
    "1.0 fps",   "2.0 fps",   "3.0 fps",   "4.0 fps",   "5.0 fps",   "6.0 fps",   "7.0 fps",
    "8.0 fps",   "9.0 fps",   "10.00 fps", "11.00 fps", "12.00 fps", "15.00 fps", "20.00 fps",
    "23.97 fps", "24.00 fps", "25.00 fps", "29.97 fps", "30.00 fps"};
const std::initializer_list<const char*> kAVIFrequencies = {"48000 Hz", "44100 Hz", "32000 Hz", "24000 Hz",
                                                            "22050 Hz", "16000 Hz", "11025 Hz", "8000 Hz"};
const std::initializer_list<const char*> kChannels = {"1 (Mono)", "2 (Stereo)"};
const std::initializer_list<const char*> kMP4Codecs = {"MPEG4", "DIVX", "XVID", "H264(AVC)"};
const std::initializer_list<const char*> kMP4AudioBitrates = {
    "32 kbps",  "48 kbps",  "56 kbps",  "64 kbps",  "80 kbps",  "96 kbps",  "112 kbps",
    "128 kbps", "160 kbps", "192 kbps", "224 kbps", "256 kbps", "320 kbps", "384 kbps"};

// Here and in the three tables below, inserting or moving a row changes what the later positions
// mean. The array sizes are repeated in the header's declarations and must be changed with them.
const TFrameSize k3GPSizes[7] = {{"", 128, 96},  {"", 160, 120}, {"", 176, 144}, {"", 220, 176},
                                 {"", 240, 192}, {"", 320, 240}, {"", 352, 288}};
const double k3GPRates[10] = {11.988, 12.5, 14.985, 15, 18, 20, 23.98, 25, 29.97, 30};
const std::int32_t k3GPFrequencies[9] = {48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
const std::int32_t k3GPBitrates[26] = {4750,  5150,  5900,  6600,  6700,  7400,  7950,   8850,  10200,
                                       12200, 12650, 14250, 15850, 18250, 19850, 20000,  23050, 23850,
                                       24000, 32000, 48000, 56000, 64000, 96000, 112000, 128000};

int TProfilePageBuilder::LabelLeft(int Column) {
    return Column == 0 ? kLeftLabel : kRightLabel;
}
int TProfilePageBuilder::ControlLeft(int Column) {
    return Column == 0 ? kLeftControl : kRightControl;
}
int TProfilePageBuilder::ControlWidth(int Column) {
    return Column == 0 ? kLeftWidth : kRightWidth;
}
// Rows count from 0, so row 2 starts at 10 + 2 * 28 = 66.
int TProfilePageBuilder::RowTop(int Row) {
    return kTop + Row * RowHeight;
}

// The form is passed as the owner and the page as the parent. The caption sits three pixels below
// the row's top, where the taller control beside it begins.
TspSkinStdLabel* TProfilePageBuilder::Label(const char* Caption, int Column, int Row) {
    auto* L = new TspSkinStdLabel(F);
    L->SetParent(P);
    L->SetLeft(LabelLeft(Column));
    L->SetTop(RowTop(Row) + 3);
    L->SetCaption(Caption);
    return L;
}

// An empty caption creates no label, and a Width of 0 means the column's normal width. Caption is
// dereferenced, so it must not be null. No entry is selected here.
TspSkinComboBox* TProfilePageBuilder::Combo(const char* Name, const char* Caption, int Column, int Row,
                                            std::initializer_list<const char*> Items, int Width) {
    if (*Caption) Label(Caption, Column, Row);
    auto* C = new TspSkinComboBox(F);
    C->SetName(Name);
    C->SkinDataName = "combobox";
    C->SetParent(P);
    C->SetBounds(ControlLeft(Column), RowTop(Row), Width ? Width : ControlWidth(Column), kControlHeight);
    C->SetStyle(spcbFixedStyle);
    for (const char* I : Items)
        C->Items()->Add(I);
    return C;
}

TspSkinComboBox* TProfilePageBuilder::ComboBelow(const char* Name, const char* Caption, int Column, int Row,
                                                 std::initializer_list<const char*> Items) {
    Label(Caption, Column, Row);
    TspSkinComboBox* C = Combo(Name, "", Column, Row + 1, Items);
    // Replaces the bounds Combo has just set. In column 1 the list starts at 305 and is 385 + 130
    // - 305 = 210 wide.
    C->SetBounds(LabelLeft(Column), RowTop(Row + 1),
                 ControlLeft(Column) + ControlWidth(Column) - LabelLeft(Column), kControlHeight);
    return C;
}

// Entry i stands for Sizes[i], and the custom entry follows at index Sizes.size(). ApplyFrameSize
// and MatchFrameSize rely on exactly this layout, so nothing may be added in between.
TspSkinComboBox* TProfilePageBuilder::SizeCombo(const char* Name, int Column, int Row,
                                                const std::vector<TFrameSize>& Sizes) {
    TspSkinComboBox* C = Combo(Name, "Frame Size", Column, Row);
    for (const TFrameSize& S : Sizes)
        C->Items()->Add(S.Text);
    C->Items()->Add(kCustomSize);
    C->SetItemIndex(0);
    return C;
}

// The caption and Width rules are those of Combo. Increment is more than the arrow step: for size
// edits, edtFLVWidthEditExit also rounds to it.
TspSkinSpinEdit* TProfilePageBuilder::Spin(const char* Name, const char* Caption, int Column, int Row,
                                           int Min, int Max, int Step, int Width) {
    if (*Caption) Label(Caption, Column, Row);
    auto* E = new TspSkinSpinEdit(F);
    E->SetName(Name);
    E->SkinDataName = "spinedit";
    E->SetParent(P);
    E->SetBounds(ControlLeft(Column), RowTop(Row), Width ? Width : ControlWidth(Column), kControlHeight);
    E->SetValueType(vtInteger);
    E->SetMinValue(Min);
    E->SetMaxValue(Max);
    E->Increment = Step;
    E->SetEditorEnabled(true);
    return E;
}

// Hands the new edits back through W and H, which must be set before BindFrameSize copies them. In
// column 0 the width edit covers 118 to 168, the second caption starts at 172 and the height edit
// covers 218 to 268.
void TProfilePageBuilder::SizeEdits(const char* WidthName, const char* HeightName, int Column, int Row,
                                    TspSkinSpinEdit*& W, TspSkinSpinEdit*& H) {
    W = Spin(WidthName, "Width:", Column, Row, 0, TEditProfileForm::SizeMax, TEditProfileForm::SizeStep,
             kSizeEditWidth);
    H = Spin(HeightName, "", Column, Row, 0, TEditProfileForm::SizeMax, TEditProfileForm::SizeStep,
             kSizeEditWidth);
    auto* L = Label("Height:", Column, Row);
    // Label puts its text at the column's left, on top of "Width:", so it has to be moved behind
    // the first edit.
    L->SetLeft(ControlLeft(Column) + kSizeEditWidth + 4);
    H->SetLeft(ControlLeft(Column) + ControlWidth(Column) - kSizeEditWidth);
}

// Group 0 gives an independent check box; another number gives a radio button that belongs with
// the others of that group.
TspSkinCheckRadioBox* TProfilePageBuilder::Check(const char* Name, const char* Caption, int Left, int Top,
                                                 int Width, int Group) {
    auto* B = new TspSkinCheckRadioBox(F);
    B->SetName(Name);
    B->SetParent(P);
    B->SkinDataName = Group ? "radiobox" : "checkbox";
    B->SetRadio(Group != 0);
    B->GroupIndex = Group;
    B->SetBounds(Left, Top, Width, 20);
    B->SetCaption(Caption);
    return B;
}

TspSkinButton* TProfilePageBuilder::MoreButton(const char* Name, int Column, int Row) {
    auto* B = new TspSkinButton(F);
    B->SetName(Name);
    B->SkinDataName = "button";
    B->SetParent(P);
    B->SetBounds(ControlLeft(Column) + ControlWidth(Column) + 4, RowTop(Row), kMoreButtonSize,
                 kMoreButtonSize);
    B->SetCaption("M");
    B->Hint = "More Settings";
    B->SetShowHint(true);
    // The form pointer is copied into the handler. Capturing the builder instead would leave a
    // dangling pointer, since the pages create it as a local that is gone before the first click.
    B->OnClick = [F = F](TObject* S) { F->btnAVIVideoCodecConfigClick(S); };
    return B;
}

} // namespace profile_pages

using namespace profile_pages;

// ---- the page operations every format shares

void TEditProfileForm::ShowValue(TspSkinComboBox* List, double Value) {
    // Remembered even when no entry matches, so that FillValue can return the exact value. A rate
    // of 23.976 leaves the list blank, because 23.97 is not equal to it, yet 23.976 is what gets
    // stored again.
    FShownValues[List] = Value;
    // The handler is taken off while the selection is set and put back at the end, so showing a
    // value does not count as a choice by the user.
    const TNotifyEvent Handler = List->OnChange;
    List->OnChange = nullptr;
    int Found = -1;
    for (int I = 0; I < List->Items()->Count() && Found < 0; ++I)
        if (EntryNumber(List->Items()->Get(I)) == Value) Found = I;
    List->SetItemIndex(Found);
    if (Found < 0) List->SetText("");
    List->OnChange = Handler;
}

// A selected entry wins, then the value last shown in this list, and Current only if ShowValue
// never ran for it.
double TEditProfileForm::FillValue(TspSkinComboBox* List, double Current) {
    const int I = List->ItemIndex();
    if (I >= 0) return EntryNumber(List->Items()->Get(I));
    // No entry stands for the value: the one the page last showed stays.
    auto It = FShownValues.find(List);
    return It != FShownValues.end() ? It->second : Current;
}

// Selects the first entry before searching, so a name that is not in the list ends up on that
// entry rather than on none. An empty list is left alone.
void TEditProfileForm::ShowTextList(TspSkinComboBox* List, const std::string& Text) {
    if (List->Items()->Count() == 0) return;
    List->SetItemIndex(0);
    const int I = List->Items()->IndexOf(Text);
    if (I >= 0) List->SetItemIndex(I);
}

void TEditProfileForm::ShowFrameSize(TspSkinSpinEdit* W, TspSkinSpinEdit* H, int Width, int Height) {
    // The list follows the edits through their change handlers.
    W->SetValue(Width);
    H->SetValue(Height);
}

// Carries a chosen size into the edits. The custom entry, like no selection, sets both to 0.
void TEditProfileForm::ApplyFrameSize(TspSkinComboBox* List, TspSkinSpinEdit* W, TspSkinSpinEdit* H,
                                      const std::vector<TFrameSize>& Sizes) {
    const TNotifyEvent WH = W->OnChange, HH = H->OnChange;
    // Both handlers must be off before the first write. Going from 320 x 240 to 640 x 480, the
    // edits briefly hold 640 x 240, which matches no entry, and MatchFrameSize would throw the
    // list to "Custom".
    W->OnChange = nullptr;
    H->OnChange = nullptr;
    const int I = List->ItemIndex();
    const bool Custom = I < 0 || I >= static_cast<int>(Sizes.size());
    W->SetValue(Custom ? 0 : Sizes[I].Width);
    H->SetValue(Custom ? 0 : Sizes[I].Height);
    W->OnChange = WH;
    H->OnChange = HH;
}

// The way back: typed numbers select the first entry with that width and height, or "Custom". The
// list's handler is off meanwhile, since ApplyFrameSize would otherwise overwrite the edits, with
// 0 in the custom case.
void TEditProfileForm::MatchFrameSize(TspSkinSpinEdit* W, TspSkinSpinEdit* H,
                                      const std::vector<TFrameSize>& Sizes, TspSkinComboBox* List) {
    const TNotifyEvent LH = List->OnChange;
    List->OnChange = nullptr;
    const int Width = static_cast<int>(std::trunc(W->Value()));
    const int Height = static_cast<int>(std::trunc(H->Value()));
    int Index = static_cast<int>(Sizes.size()); // "Custom"
    for (int I = 0; I < static_cast<int>(Sizes.size()); ++I)
        if (Sizes[I].Width == Width && Sizes[I].Height == Height) {
            Index = I;
            break;
        }
    List->SetItemIndex(Index);
    List->OnChange = LH;
}

// The handlers keep copies of the pointers, so the controls must already exist and the table must
// outlive them. Sizes has to be the table the list was filled from, otherwise positions and sizes
// disagree.
void TEditProfileForm::BindFrameSize(TspSkinComboBox* List, TspSkinSpinEdit* W, TspSkinSpinEdit* H,
                                     const std::vector<TFrameSize>* Sizes) {
    List->OnChange = [=, this](TObject*) { ApplyFrameSize(List, W, H, *Sizes); };
    auto Match = [=, this](TObject*) { MatchFrameSize(W, H, *Sizes, List); };
    W->OnChange = Match;
    H->OnChange = Match;
    auto Exit = [this](TObject* S) { edtFLVWidthEditExit(S); };
    W->OnExit = Exit;
    H->OnExit = Exit;
}

// Serves every edit passed to BindFrameSize, not just one format's. It rounds down to a multiple
// of the step: with a step of 16, 330 becomes 320. A fraction is dropped too, and the test for a
// positive step avoids a division by zero.
void TEditProfileForm::edtFLVWidthEditExit(TObject* Sender) {
    auto* E = dynamic_cast<TspSkinSpinEdit*>(Sender);
    if (!E) return;
    const int Step = static_cast<int>(E->Increment);
    const int V = static_cast<int>(std::trunc(E->Value()));
    if (Step > 0 && (V % Step != 0 || V != E->Value())) E->SetValue(V - V % Step);
}

// Changes only the step; a size already entered is adjusted when its edit is next left.
void TEditProfileForm::SetSizeStep(TspSkinSpinEdit* W, TspSkinSpinEdit* H, bool H264) {
    W->Increment = H->Increment = H264 ? H264SizeStep : SizeStep;
}

// The limits are usable only if the variable-rate box is both checked and enabled, so a caller
// that changes either must call this afterwards.
void TEditProfileForm::UpdateTrio(TspSkinCheckRadioBox* VBR, TspSkinSpinEdit* Max, TspSkinSpinEdit* Min) {
    Max->SetEnabled(VBR->Enabled() && VBR->Checked());
    Min->SetEnabled(Max->Enabled());
}

// With a constant rate the limits show the bitrate itself and 0: 1500000 bits appear as 1500 and
// 0. UpdateTrio comes last because it reads the box checked here.
void TEditProfileForm::ShowTrio(bool UseVBR, std::int32_t Bitrate, std::int32_t Max, std::int32_t Min,
                                TspSkinCheckRadioBox* CBR, TspSkinCheckRadioBox* VBR,
                                TspSkinSpinEdit* MaxEdit, TspSkinSpinEdit* MinEdit) {
    (UseVBR ? VBR : CBR)->SetChecked(true);
    MaxEdit->SetValue(BitsToKbps(UseVBR ? Max : Bitrate));
    MinEdit->SetValue(BitsToKbps(UseVBR ? Min : 0));
    UpdateTrio(VBR, MaxEdit, MinEdit);
}

// Bitrate is passed by value, so the caller must have read it from the page first. For a constant
// rate it becomes the maximum and the minimum is 0, mirroring ShowTrio.
void TEditProfileForm::FillTrio(bool& UseVBR, std::int32_t Bitrate, std::int32_t& Max, std::int32_t& Min,
                                TspSkinCheckRadioBox* VBR, TspSkinSpinEdit* MaxEdit,
                                TspSkinSpinEdit* MinEdit) {
    UseVBR = VBR->Checked();
    Max = UseVBR ? KbpsToBits(MaxEdit->Value()) : Bitrate;
    Min = UseVBR ? KbpsToBits(MinEdit->Value()) : 0;
}

void TEditProfileForm::HideAllPanels() {
    for (TspSkinPanel* P :
         {My3GPPanel, AVIPanel, MPEGPanel, MP4Panel, WMVPanel, RealPanel, MOVPanel, FLVPanel})
        if (P) P->SetVisible(false);
}

// The change watch is off only for the page switch. It is on again on return, before the caller
// fills the controls.
void TEditProfileForm::BeginShow(std::uint8_t Format) {
    FWatchChanges = false;
    pcFormats->SetActivePage(SheetOf(Format));
    pcFormatsChange(pcFormats);
    FWatchChanges = true;
}

void TEditProfileForm::EndShow(TspSkinPanel* Panel) {
    HideAllPanels();
    Panel->SetVisible(true);
}

// Replaces the profile's options instead of adding to them. The form's lists must be separate
// objects from the profile's, since clearing would otherwise empty the source.
void TEditProfileForm::FillAdditionalParams(TVideoProfile* Profile) {
    Profile->AdditionalParamNames->Clear();
    Profile->AdditionalParamValues->Clear();
    // Only complete pairs are copied: three names with two values give two options.
    const int N = std::min(FParamNames->Count(), FParamValues->Count());
    for (int I = 0; I < N; ++I) {
        Profile->AdditionalParamNames->Add(FParamNames->Get(I));
        Profile->AdditionalParamValues->Add(FParamValues->Get(I));
    }
}
