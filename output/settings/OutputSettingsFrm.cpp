/*
 * Runs the dialog where a user picks a video or audio output format and a profile or preset for
 * it. The pressed format buttons and two hidden radio boxes hold the choice, and handlers and
 * getters read it back from them. For video, the dialog borrows panels from a second form, the
 * profile editor, and builds a fresh profile from what they show. For audio, a preset object fills
 * a list, and a click there writes parameters into one shared scheme. Construction goes from
 * components to editor to the stored last choice; teardown saves that choice while the editor
 * still exists.
 */
#include "output/settings/OutputSettingsFrm.h"

#include "app/FileNotices.h"
#include "app/Multilang.h"
#include "app/Myshelllib.h"
#include "app/VantlorSettings.h"
#include "app/base/AppProfiles.h"
#include "app/base/AppSkins.h"
#include "app/base/PngStrip.h"
#include "conversion/Profilemanager.h"
#include "output/AudioPreset.h"
#include "output/encoders/SettingBaseFrm.h"
#include "output/profiles/EditProfileFrm.h"
#include "platform/core/Exception.h"
#include "platform/core/Files.h"
#include "platform/core/IniFiles.h"
#include "platform/core/Strings.h"
#include "platform/core/Text.h"
#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinListBox.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinLabel.h"
#include "skin/controls/SkinNotebook.h"
#include "skin/controls/SkinPanel.h"
#include "skin/form/SkinForm.h"
#include "skin/model/SpPngImageList.h"

#include <algorithm>

namespace {

// Button is the component name and also goes to AssignAppSkins; Title is the caption above the
// settings; Picture is the image's index in the button strip, whose order differs from the format
// codes.
struct FormatRow {
    const char* Button;
    const char* Title;
    int Picture;
};

// By format code.
constexpr FormatRow kFormats[kOutputFormatCount] = {
    {"btn3GP", "3GP Video Settings", 7},
    {"btnAVI", "AVI Video Settings", 5},
    {"btnMPEG", "MPEG Video Settings", 0},
    {"btnMP4", "MP4 Video Settings", 1},
    {"btnWMV", "WMV Video Settings", 3},
    {"btnReal", "Real Video Settings", 4},
    {"btnMOV", "Quick Time Video Settings", 2},
    {"btnFLV", "Flash Video Settings", 6},
    {"btnMP3", "MP3 Settings", 8},
    {"btnWMA", "WMA Settings", 9},
    {"btnWAV", "WAV Settings", 10},
    {"btnRA", "RA Settings", 12},
    {"btnOGG", "OGG Settings", 11},
    {"btnAAC", "AAC Settings", 13},
    {"btnM4A", "M4A Settings", 14},
    {"btnAPE", "APE Settings", 15},
    {"btnMPC", "MPC Settings", 16},
    {"btnFLAC", "FLAC Settings", 17},
};

// The buttons of each notebook page, left to right and row by row.
constexpr int kVideoPage[] = {ofcAVI, ofcWMV, ofcReal, ofcMP4, ofcMPEG, ofcMOV, ofc3GP, ofcFLV};
constexpr int kVideoPerRow = 4;
constexpr int kAudioPage[] = {ofcMP3, ofcWMA, ofcWAV, ofcOGG, ofcRA, ofcAAC, ofcM4A, ofcAPE, ofcMPC, ofcFLAC};
constexpr int kAudioPerRow = 5;
// The radio group of each page's buttons.
constexpr int kPageButtonGroups[] = {10, 20};
// Page 0 is video and page 1 is audio; the same number indexes kPageButtonGroups and picks the
// family in FormatFamily.
constexpr int kFormatPages = 2;

// The order in which the pressed button of a family is looked for.
constexpr int kVideoSearchOrder[] = {ofc3GP, ofcAVI, ofcMPEG, ofcMP4, ofcWMV, ofcReal, ofcMOV, ofcFLV};
constexpr int kAudioSearchOrder[] = {ofcMP3, ofcWMA, ofcWAV, ofcOGG, ofcRA,
                                     ofcAAC, ofcM4A, ofcAPE, ofcMPC, ofcFLAC};

// Indexed by format code, in the same order as the video rows of kFormats. A changed order would
// hand one format's remembered profile to another.
constexpr const char* kLastProfileKeys[kVideoFormatCount] = {
    "Last3GPProfile", "LastAVIProfile",  "LastMPEGProfile", "LastMP4Profile",
    "LastWMVProfile", "LastRealProfile", "LastMOVProfile",  "LastFLVProfile",
};
constexpr const char* kLastOutputFormatKey = "LastOutputFormat";
constexpr const char* kLastAudioSchemeKey = "LastAudioScheme";

// A scheme's plug-in, in the order a shown scheme is matched, with the button it presses. AAC and
// M4A share a plug-in: a scheme with the M4A extension presses M4A.
struct PluginRow {
    // The bare file name; SelectAudioEncoderScheme puts ExecutableFolder() before it and compares
    // the result with the scheme's whole path.
    const char* File;
    int Code;
};
constexpr PluginRow kPluginOrder[] = {
    {"Encoder_lame.dll", ofcMP3},      {"Encoder_WindowsMediaV9.dll", ofcWMA}, {"Encoder_WAVE.dll", ofcWAV},
    {"Encoder_OggVorbis.dll", ofcOGG}, {"Encoder_RealMedia.dll", ofcRA},       {"Encoder_AacMp4.dll", ofcAAC},
    {"Encoder_APE.dll", ofcAPE},       {"Encoder_Musepack.dll", ofcMPC},       {"Encoder_FLAC.dll", ofcFLAC},
};
// Compared with the scheme's Extension, which for this format is "mp4" and not "m4a".
constexpr const char* kM4AExtension = "mp4";

constexpr const char* kCustomSection = "SELECTOUTFORMAT_FORM";
constexpr const char* kCustomKey = "07";
constexpr const char* kCustomDefault = "Custom...";

constexpr int kMargin = 10;
constexpr int kButtonGap = 4;
// Both pages need two rows: 8 video buttons at 4 per row and 10 audio buttons at 5 per row. An
// eleventh audio button would start a third row, which kNotebookHeight has no room for.
constexpr int kButtonRows = 2;
// Two rows, one gap between them and a margin above and below: for a button height H this is 2 * H
// + 4 + 20.
constexpr int kNotebookHeight =
    kButtonRows * TOutputSettingsForm::FormatButtonHeight + (kButtonRows - 1) * kButtonGap + 2 * kMargin;
constexpr int kProfilesTop = kMargin + kNotebookHeight + 8;
constexpr int kRowHeight = 21;
constexpr int kTitleTop = kProfilesTop + kRowHeight + 10;
constexpr int kSettingsTop = kTitleTop + kRowHeight + 4;
constexpr int kOkWidth = 75;
constexpr int kOkHeight = 25;
// What is left between the title and the OK row. The panel ends at DialogHeight - 45 and the OK
// button starts at DialogHeight - 35, so one margin of 10 separates them.
constexpr int kSettingsHeight = TOutputSettingsForm::DialogHeight - kSettingsTop - kOkHeight - 2 * kMargin;
constexpr int kSettingsWidth = TOutputSettingsForm::DialogWidth - 2 * kMargin;
constexpr int kCustomWidth = 90;

// The names are joined without a separator, so ExecutableFolder() has to end with one.
std::string SettingsFile() {
    return ExecutableFolder() + kSettingsFileName;
}

std::string LastVideoProfilePath() {
    return ExecutableFolder() + TOutputSettingsForm::LastVideoProfileFile;
}

// Relies on the audio codes following the video codes in one unbroken run up to
// kOutputFormatCount.
bool IsAudioCode(int Code) {
    return Code >= kFirstAudioFormat && Code < kOutputFormatCount;
}

// A new profile of the video format Code's class, with an empty name and file name.
std::unique_ptr<TVideoProfile> NewVideoProfile(int Code) {
    // The class made here has to agree with the casts in FillFromPage, which gets the same Code. A
    // code outside the video formats gives null.
    switch (Code) {
    case ofc3GP:
        return std::make_unique<T3GPProfile>("", "");
    case ofcAVI:
        return std::make_unique<TAVIProfile>("", "");
    case ofcMPEG:
        return std::make_unique<TMPEGProfile>("", "");
    case ofcMP4:
        return std::make_unique<TMP4Profile>("", "");
    case ofcWMV:
        return std::make_unique<TWMVProfile>("", "");
    case ofcReal:
        return std::make_unique<TRealProfile>("", "");
    case ofcMOV:
        return std::make_unique<TMOVProfile>("", "");
    case ofcFLV:
        return std::make_unique<TFLVProfile>("", "");
    default:
        return nullptr;
    }
}

// The editor's page of Code into Profile (of Code's class).
void FillFromPage(TEditProfileForm* Editor, int Code, TVideoProfile* Profile) {
    // The static_casts check nothing: a Profile of another class than Code's would be written
    // through the wrong type. GetVideoProfile keeps the two together by making the profile from
    // the same Code.
    switch (Code) {
    case ofc3GP:
        Editor->Fill3GPProfile(static_cast<T3GPProfile*>(Profile));
        break;
    case ofcAVI:
        Editor->FillAVIProfile(static_cast<TAVIProfile*>(Profile));
        break;
    case ofcMPEG:
        Editor->FillMPEGProfile(static_cast<TMPEGProfile*>(Profile));
        break;
    case ofcMP4:
        Editor->FillMP4Profile(static_cast<TMP4Profile*>(Profile));
        break;
    case ofcWMV:
        Editor->FillWMVProfile(static_cast<TWMVProfile*>(Profile));
        break;
    case ofcReal:
        Editor->FillRealProfile(static_cast<TRealProfile*>(Profile));
        break;
    case ofcMOV:
        Editor->FillMOVProfile(static_cast<TMOVProfile*>(Profile));
        break;
    case ofcFLV:
        Editor->FillFLVProfile(static_cast<TFLVProfile*>(Profile));
        break;
    default:
        break;
    }
}

// The array is in format code order, like kFormats. A code outside the video range gives null,
// which FormDestroy tests for; btnAVIClick passes video codes alone and uses the result directly.
TspSkinPanel* EditorPanel(TEditProfileForm* Editor, int Code) {
    TspSkinPanel* Panels[kVideoFormatCount] = {Editor->My3GPPanel, Editor->AVIPanel, Editor->MPEGPanel,
                                               Editor->MP4Panel,   Editor->WMVPanel, Editor->RealPanel,
                                               Editor->MOVPanel,   Editor->FLVPanel};
    return Code >= 0 && Code < kVideoFormatCount ? Panels[Code] : nullptr;
}

// The format name and extension tasks get from a video profile.
void VideoNames(const TVideoProfile& P, std::string& Name, std::string& Ext) {
    // Chosen by the profile's own FormatCode, which therefore must match its class for the casts
    // below. Some formats split on a setting: a 3GP profile with Format3GP 1 gives "3GPP2" and
    // "3g2", with 0 "3GPP" and "3gp".
    switch (P.FormatCode) {
    case ofc3GP: {
        const bool Second = static_cast<const T3GPProfile&>(P).Format3GP != 0;
        Name = Second ? "3GPP2" : "3GPP";
        Ext = Second ? "3g2" : "3gp";
        return;
    }
    case ofcAVI:
        Name = "AVI", Ext = "avi";
        return;
    case ofcMPEG:
        // The MPEG version changes the name alone; both versions keep the extension "mpg".
        Name = static_cast<const TMPEGProfile&>(P).MPEGVersion != 0 ? "MPEG2" : "MPEG1";
        Ext = "mpg";
        return;
    case ofcMP4:
        Name = static_cast<const TMP4Profile&>(P).MP4VideoCodec == 3 ? "MP4(AVC)" : "MP4";
        Ext = "mp4";
        return;
    case ofcWMV:
        Name = "WMV", Ext = "wmv";
        return;
    case ofcReal: {
        const bool Vbr = static_cast<const TRealProfile&>(P).UseVBR;
        Name = Vbr ? "RMVB" : "RM";
        Ext = Vbr ? "rmvb" : "rm";
        return;
    }
    case ofcMOV:
        Name = "MOV", Ext = "mov";
        return;
    case ofcFLV:
        Name = "FLV", Ext = "flv";
        return;
    default:
        Name.clear(), Ext.clear();
        return;
    }
}

} // namespace

// Gives null for a video code or an unknown one. AudioFormatClick hands the result to
// FillPresetList, which uses it unchecked, so that path needs an audio code.
std::unique_ptr<PresetBase> MakeAudioPreset(int Code) {
    switch (Code) {
    case ofcMP3:
        return std::make_unique<LamePreset>();
    case ofcWMA:
        return std::make_unique<WMA9Preset>();
    case ofcWAV:
        return std::make_unique<WavPreset>();
    case ofcRA:
        return std::make_unique<RealPreset>();
    case ofcOGG:
        return std::make_unique<OggPreset>();
    case ofcAAC:
        return std::make_unique<AacPreset>();
    case ofcM4A:
        return std::make_unique<Mp4Preset>();
    case ofcAPE:
        return std::make_unique<ApePreset>();
    case ofcMPC:
        return std::make_unique<MpcPreset>();
    case ofcFLAC:
        return std::make_unique<FlacPreset>();
    default:
        return nullptr;
    }
}

TOutputSettingsForm::TOutputSettingsForm(TComponent* AOwner) : TBaseForm(AOwner) {
    CreateComponents();
    // Hidden, the two radio boxes still matter: their checked state tells PressedFormat,
    // GetVideoProfile and GetAudioEncoderScheme which family is chosen.
    lblSelectFormat->SetVisible(false);
    chkVideoFormat->SetVisible(false);
    chkAudioFormat->SetVisible(false);
    chkVideoFormatClick(chkVideoFormat);
    // The editor has to exist before LoadLastSettings, because restoring a format shows one of its
    // panels and a profile in it.
    CreateProfileEditor();
    // CreateComponents puts the audio panel below the video panel. Here it moves onto the same
    // spot, and chkVideoFormatClick shows one of the two at a time.
    AudioPanel->SetBounds(VideoPanel->Left(), VideoPanel->Top(), AudioPanel->Width(), AudioPanel->Height());
    LoadLastSettings();
}

// Freed, the dialog has run FormDestroy already; deleted, it runs it here while its parts still exist.
TOutputSettingsForm::~TOutputSettingsForm() {
    FormDestroy(this);
}

void TOutputSettingsForm::CreateComponents() {
    SetName("OutputSettingsForm");
    SetCaption("Output Settings");
    SetClientWidth(DialogWidth);
    SetClientHeight(DialogHeight);
    Position = poScreenCenter;
    KeyPreview = true;
    DSF = new TspSkinForm(this);
    DSF->SetName("DSF");
    DSF->Sizeable = false;

    MainPanel = new TspSkinPanel(this);
    MainPanel->SetName("MainPanel");
    MainPanel->SkinDataName = "panel";
    MainPanel->SetParent(this);
    MainPanel->SetAlign(alClient);

    // Components made here get the form as owner, which frees them with itself; the parent just
    // decides where they appear.
    auto Label = [this](TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top,
                        int Width) {
        auto* L = new TspSkinStdLabel(this);
        L->SetName(Name);
        L->SetCaption(Caption);
        L->SetParent(Parent);
        L->SetBounds(Left, Top, Width, kRowHeight);
        return L;
    };
    // Both radio boxes share group 1, so checking one unchecks the other.
    auto Radio = [this](const char* Name, const char* Caption, int Left) {
        auto* R = new TspSkinCheckRadioBox(this);
        R->SetName(Name);
        R->SetRadio(true);
        R->GroupIndex = 1;
        R->SetCaption(Caption);
        R->SetParent(MainPanel);
        R->SetBounds(Left, kMargin, kspCheckRadioBoxWidth, kRowHeight);
        return R;
    };
    lblSelectFormat = Label(MainPanel, "lblSelectFormat", "Select output format:", kMargin, kMargin, 140);
    chkAudioFormat = Radio("chkAudioFormat", "Popular Audio Format", 310);
    chkVideoFormat = Radio("chkVideoFormat", "Popular Video Format", 160);
    chkVideoFormat->SetChecked(true);

    FormatButtonsPNGImageList = new TspPngImageList(this);
    FormatButtonsPNGImageList->SetName("FormatButtonsPNGImageList");
    LoadPngStrip(FormatButtonsPNGImageList, "Resources/formatbuttons.png", FormatPictureSize,
                 FormatPictureSize);

    Notebook = new TspSkinNotebook(this);
    Notebook->SetName("Notebook");
    Notebook->SetParent(MainPanel);
    Notebook->SetBounds(kMargin, kMargin, kSettingsWidth, kNotebookHeight);
    Notebook->Pages()->Insert(0, "Video");
    Notebook->Pages()->Insert(1, "Audio");
    // The eight video buttons share btnAVIClick, which finds the format by looking for the pressed
    // button. The audio buttons capture their code instead. FFormatButtons is filled by code here,
    // and FormatButton depends on it.
    for (int Page = 0; Page < kFormatPages; ++Page)
        for (const TFormatButtonPlace& Place : FormatButtonGrid(FormatFamily(Page))) {
            const int Code = Place.Code;
            auto* B = new TspSkinButton(this);
            B->SetName(kFormats[Code].Button);
            B->SkinDataName = "FormatButton";
            B->SetGroupIndex(kPageButtonGroups[Page]);
            B->SetImageList(FormatButtonsPNGImageList);
            B->SetImageIndex(kFormats[Code].Picture);
            B->SetLayout(blGlyphTop);
            B->SetCanFocused(false);
            B->SetParent(Notebook->Page(Page));
            B->SetBounds(Place.Bounds.Left, Place.Bounds.Top, Place.Bounds.Width(), Place.Bounds.Height());
            FFormatButtons[static_cast<std::size_t>(Code)] = B;
            if (Code < kVideoFormatCount)
                B->OnClick = [this](TObject* S) { btnAVIClick(S); };
            else
                B->OnClick = [this, Code](TObject*) { AudioFormatClick(Code); };
        }
    // Copies the buttons from the code-indexed array into the named members, so this list must
    // keep the format code order too; a swap would make, say, btnMP3 point at another format's
    // button.
    TspSkinButton** Named[kOutputFormatCount] = {&btn3GP, &btnAVI, &btnMPEG, &btnMP4, &btnWMV, &btnReal,
                                                 &btnMOV, &btnFLV, &btnMP3,  &btnWMA, &btnWAV, &btnRA,
                                                 &btnOGG, &btnAAC, &btnM4A,  &btnAPE, &btnMPC, &btnFLAC};
    for (int Code = 0; Code < kOutputFormatCount; ++Code)
        *Named[Code] = FFormatButtons[static_cast<std::size_t>(Code)];
    // One button in each group starts pressed, so the searches through either family find a format
    // even when nothing was restored.
    btnAVI->SetDown(true);
    btnMP3->SetDown(true);

    lblProfiles = Label(MainPanel, "lblProfiles", "Profiles:", kMargin, kProfilesTop + 3, 60);
    cbProfiles = new TspSkinComboBox(this);
    cbProfiles->SetName("cbProfiles");
    cbProfiles->SetStyle(spcbFixedStyle);
    cbProfiles->SetParent(MainPanel);
    cbProfiles->SetBounds(kMargin + 70, kProfilesTop, 320, kRowHeight);
    cbProfiles->OnChange = [this](TObject* S) { cbProfilesChange(S); };

    lblSettingsTitle = Label(MainPanel, "lblSettingsTitle", "", kMargin, kTitleTop, kSettingsWidth);
    lblSettingsTitle->SetAutoSize(false);
    lblSettingsTitle->SetBounds(kMargin, kTitleTop, kSettingsWidth, kRowHeight);
    lblSettingsTitle->SetAlignment(taCenter);
    lblSettingsTitle->UseSkinFont = false;
    lblSettingsTitle->Font()->SetStyle({fsBold});
    lblSettingsTitle->DefaultFont()->SetStyle({fsBold});

    VideoPanel = new TspSkinPanel(this);
    VideoPanel->SetName("VideoPanel");
    VideoPanel->SkinDataName = "panel";
    VideoPanel->SetParent(MainPanel);
    VideoPanel->SetBounds(kMargin, kSettingsTop, kSettingsWidth, kSettingsHeight);

    AudioPanel = new TspSkinPanel(this);
    AudioPanel->SetName("AudioPanel");
    AudioPanel->SkinDataName = "panel";
    AudioPanel->SetParent(MainPanel);
    // A provisional place under the video panel; the constructor moves it.
    AudioPanel->SetBounds(kMargin, kSettingsTop + kSettingsHeight, kSettingsWidth, kSettingsHeight);
    lbAudioPreset = new TspSkinListBox(this);
    lbAudioPreset->SetName("lbAudioPreset");
    lbAudioPreset->SetParent(AudioPanel);
    // Leaves three margins and the custom button's width: the list ends at kSettingsWidth - 110
    // and the button starts at kSettingsWidth - 100, a gap of 10.
    lbAudioPreset->SetBounds(kMargin, kMargin, kSettingsWidth - 3 * kMargin - kCustomWidth,
                             kSettingsHeight - 2 * kMargin);
    lbAudioPreset->OnListBoxClick = [this](TObject* S) { lbAudioPresetListBoxClick(S); };
    btnCustomPreset = new TspSkinButton(this);
    btnCustomPreset->SetName("btnCustomPreset");
    btnCustomPreset->SetCaption("&Custom");
    btnCustomPreset->SetParent(AudioPanel);
    btnCustomPreset->SetBounds(kSettingsWidth - kMargin - kCustomWidth, kMargin, kCustomWidth, kOkHeight);
    btnCustomPreset->OnClick = [this](TObject* S) { btnCustomPresetClick(S); };

    // Right is the distance from the dialog's right edge to the button's left side. OK gets 2 *
    // (75 + 10) = 170 and Cancel 85, so OK ends 95 from the edge and a gap of 10 lies between
    // them.
    auto MakeButton = [this](const char* Name, const char* Caption, int Right, TModalResult Result) {
        auto* B = new TspSkinButton(this);
        B->SetName(Name);
        B->SkinDataName = "button";
        B->SetParent(MainPanel);
        B->SetBounds(DialogWidth - Right, DialogHeight - kOkHeight - kMargin, kOkWidth, kOkHeight);
        B->SetCaption(Caption);
        B->ModalResult = Result;
        return B;
    };
    // No modal result of its own: btnOkClick first takes the profile from the editor and then
    // closes the dialog itself.
    btnOk = MakeButton("btnOk", "OK", 2 * (kOkWidth + kMargin), mrNone);
    btnOk->SetDefault(true);
    btnOk->OnClick = [this](TObject* S) { btnOkClick(S); };
    btnCancel = MakeButton("btnCancel", "Cancel", kOkWidth + kMargin, mrCancel);
    btnCancel->Cancel = true;

    // The views point at the string literals in kFormats, which live as long as the program.
    std::vector<std::string_view> MainSkinned;
    for (const FormatRow& Row : kFormats)
        MainSkinned.push_back(Row.Button);
    AssignAppSkins(this, MainSkinned);
    // Connected last, when the notebook, panels and buttons that chkVideoFormatClick touches
    // exist.
    for (TspSkinCheckRadioBox* R : {chkVideoFormat, chkAudioFormat})
        R->OnClick = [this](TObject* S) { chkVideoFormatClick(S); };
    OnShow = [this](TObject*) { ShowShadow(); };
    OnClose = [this](TObject*, TCloseAction&) { HideShadow(); };
    OnKeyPress = [this](TObject* S, char& Key) { FormKeyPress(S, Key); };
    OnDestroy = [this](TObject* S) { FormDestroy(S); };
}

// Until FProfileEditor is set btnAVIClick returns at once, so the call here is the first that
// brings an editor panel into the dialog and fills the profile list.
void TOutputSettingsForm::CreateProfileEditor() {
    MyCursor Busy(crHourGlass);
    FProfileEditor = new TEditProfileForm(this);
    btnAVIClick(btnAVI);
}

TFormatFamily TOutputSettingsForm::FormatFamily(int Page) {
    if (Page == 0) return {kVideoPage, kVideoPerRow};
    return {kAudioPage, kAudioPerRow};
}

// Lays the codes out in rows of PerRow, which must be positive, and centres each row by its own
// width, so a short last row sits in the middle too. With ten codes and five per row, First = 5
// gives row 5 / 5 = 1 and Top = kMargin + FormatButtonHeight + 4. A row of four spans 4 *
// FormatButtonWidth + 12.
std::vector<TFormatButtonPlace> TOutputSettingsForm::FormatButtonGrid(const TFormatFamily& Family) {
    std::vector<TFormatButtonPlace> Places;
    const int Count = static_cast<int>(Family.Codes.size());
    for (int First = 0; First < Count; First += Family.PerRow) {
        const int InRow = std::min(Family.PerRow, Count - First);
        const int Span = InRow * FormatButtonWidth + (InRow - 1) * kButtonGap;
        const int Top = kMargin + First / Family.PerRow * (FormatButtonHeight + kButtonGap);
        int Left = (kSettingsWidth - Span) / 2;
        for (int I = First; I < First + InRow; ++I, Left += FormatButtonWidth + kButtonGap)
            Places.push_back({Family.Codes[static_cast<std::size_t>(I)],
                              Bounds(Left, Top, FormatButtonWidth, FormatButtonHeight)});
    }
    return Places;
}

// Both pages keep a pressed button at the same time, so the radio box decides which family is
// searched. The result is -1 if none is down in it.
int TOutputSettingsForm::PressedFormat() const {
    if (chkVideoFormat->Checked()) {
        for (int Code : kVideoSearchOrder)
            if (FormatButton(Code)->Down()) return Code;
        return -1;
    }
    for (int Code : kAudioSearchOrder)
        if (FormatButton(Code)->Down()) return Code;
    return -1;
}

void TOutputSettingsForm::PressFormat(int Code) {
    TspSkinButton* B = FormatButton(Code);
    // The button has to be down before the handler runs, because btnAVIClick ignores its sender
    // and looks for the pressed button.
    B->SetDown(true);
    if (Code < kVideoFormatCount)
        btnAVIClick(B);
    else
        AudioFormatClick(Code);
}

// ---- restoring and storing the last choice

void TOutputSettingsForm::LoadLastSettings() {
    std::unique_ptr<TIniFile> Ini;
    try {
        Ini = std::make_unique<TIniFile>(SettingsFile());
        // The names come before any format is pressed, since FillProfileList uses them to select
        // the remembered profile.
        for (int I = 0; I < kVideoFormatCount; ++I)
            FLastProfileNames[static_cast<std::size_t>(I)] =
                Ini->ReadString(SettingsSection, kLastProfileKeys[I], "");
        // Keeps the low byte and reads it as signed: a stored 255 becomes -1 and falls back to the
        // default below, while 257 becomes 1.
        int Code = static_cast<std::int8_t>(
            Ini->ReadInteger(SettingsSection, kLastOutputFormatKey, DefaultOutputFormat) & 0xFF);
        // A stored code no button stands for opens the default format.
        if (Code < 0 || Code >= kOutputFormatCount) Code = DefaultOutputFormat;
        if (IsAudioCode(Code)) {
            chkAudioFormat->SetChecked(true);
            PressFormat(Code);
            // Comes after PressFormat, which fills the list being searched. If no preset has the
            // stored name, the first one, selected by that fill, stays.
            SelectPresetByName(Ini->ReadString(SettingsSection, kLastAudioSchemeKey, ""));
        } else {
            chkVideoFormat->SetChecked(true);
            // The file is tested for existence and not read here. With it the stored format is
            // pressed; without it the panel and list are filled for the video button already down.
            if (FileExists(LastVideoProfilePath())) {
                FormatButton(Code)->SetDown(true);
                btnAVIClick(FormatButton(Code));
                // FillProfileList keeps the change handler off while it works, so it is called by
                // hand to show the selected profile and remember its name.
                cbProfilesChange(cbProfiles);
            } else
                btnAVIClick(btnAVI);
        }
    } catch (const Exception&) {
        // What was restored stays; the rest keeps the form's state.
    }
}

// Runs from the destructor as well: a write that fails is told, and the choice holds for this run.
void TOutputSettingsForm::SaveLastSettings() {
    // Needs the buttons and the editor alive, so FormDestroy calls it before taking anything
    // apart.
    TIniFile Ini(SettingsFile());
    const int Code = PressedFormat();
    WriteOrTell([&] {
        for (int I = 0; I < kVideoFormatCount; ++I)
            Ini.WriteString(SettingsSection, kLastProfileKeys[I],
                            FLastProfileNames[static_cast<std::size_t>(I)]);
        // Written on the audio page alone, so a video choice leaves the earlier scheme name in
        // place. PresetName is what GetAudioEncoderScheme last took from the list or
        // SelectAudioEncoderScheme was given; a click in the list changes just the parameters.
        if (Notebook->PageIndex() == 1)
            Ini.WriteString(SettingsSection, kLastAudioSchemeKey, FScheme.PresetName);
        if (Code >= 0) Ini.WriteInteger(SettingsSection, kLastOutputFormatKey, Code);
    });
    if (Notebook->PageIndex() == 1) return;
    // The profile is built anew from the editor's panel, so values changed there but not stored as
    // a named profile are kept as well.
    if (TVideoProfile* Profile = GetVideoProfile()) {
        // The file is the profile's own, written anew and replaced whole.
        Profile->FileName = LastVideoProfilePath();
        // Save reports failure by returning false with the reason in SaveError; throwing turns
        // that into the exception WriteOrTell deals with.
        WriteOrTell([Profile, this] {
            if (!Profile->Save(LastVideoProfilePath())) throw Exception(Profile->SaveError);
        });
    }
}

void TOutputSettingsForm::FormDestroy(TObject*) {
    // A null editor marks that this has run already, which makes the second call from the
    // destructor harmless to the stored settings.
    if (FProfileEditor == nullptr) return;
    SaveLastSettings();
    FVideoProfile.reset();
    // The borrowed panels go back to their own form before it goes.
    for (int Code = 0; Code < kVideoFormatCount; ++Code)
        if (TspSkinPanel* P = EditorPanel(FProfileEditor, Code)) P->SetParent(FProfileEditor);
    // The order counts: saving reads the editor's panels, so it comes first, and the panels need
    // their old parent back before the editor is deleted.
    delete FProfileEditor;
    FProfileEditor = nullptr;
    FreePreset();
}

// ---- the two families

void TOutputSettingsForm::chkVideoFormatClick(TObject*) {
    if (chkVideoFormat->Checked()) {
        AudioPanel->SetVisible(false);
        VideoPanel->SetVisible(true);
        Notebook->SetPageIndex(0);
        lblProfiles->SetVisible(true);
        cbProfiles->SetVisible(true);
    } else {
        // Switching to audio resets the format to MP3 and its first preset. A caller that wants
        // another format has to press it after this handler has run, or the choice is lost.
        AudioPanel->SetVisible(true);
        VideoPanel->SetVisible(false);
        // The pressed button follows the MP3 list shown, so the choice never names another format.
        btnMP3->SetDown(true);
        btnMP3Click(btnMP3);
        Notebook->SetPageIndex(1);
        lblProfiles->SetVisible(false);
        cbProfiles->SetVisible(false);
    }
}

void TOutputSettingsForm::btnAVIClick(TObject*) {
    if (FProfileEditor == nullptr) return;
    int Pressed = -1;
    for (int Code : kVideoSearchOrder)
        if (FormatButton(Code)->Down()) {
            Pressed = Code;
            break;
        }
    if (Pressed >= 0) {
        // Panels shown earlier stay children of VideoPanel and are merely hidden; FormDestroy
        // hands them back. Hiding them first keeps two client-aligned panels from sharing the
        // space.
        for (int Code = 0; Code < kVideoFormatCount; ++Code)
            if (Code != Pressed) EditorPanel(FProfileEditor, Code)->SetVisible(false);
        TspSkinPanel* Panel = EditorPanel(FProfileEditor, Pressed);
        // This changes the parent, not the owner: the panel still belongs to the editor, which
        // goes on reading and filling its controls.
        Panel->SetParent(VideoPanel);
        Panel->SetAlign(alClient);
        Panel->SetVisible(true);
        lblSettingsTitle->SetCaption(kFormats[Pressed].Title);
    }
    FillProfileList();
}

void TOutputSettingsForm::FillProfileList() {
    // Keeps a nested call from clearing the list while it is being filled.
    if (FFillingProfiles) return;
    FFillingProfiles = true;
    // The handler is taken out during the refill. Otherwise a selection change made here could run
    // cbProfilesChange and overwrite the remembered name before SelectProfileByName has used it.
    TNotifyEvent Change = std::move(cbProfiles->OnChange);
    cbProfiles->OnChange = nullptr;
    cbProfiles->Items()->Clear();
    int Format = 0;
    for (int Code : kVideoSearchOrder)
        if (FormatButton(Code)->Down()) {
            Format = Code;
            break;
        }
    // The items carry plain pointers to the manager's own profiles, so they hold just as long as
    // the manager keeps those profiles.
    if (TProfileManager* Manager = AppProfileManager())
        for (int I = 0; I < Manager->GetCount(); ++I) {
            TVideoProfile* P = Manager->GetProfile(I);
            if (P->FormatCode == Format) cbProfiles->Items()->AddObject(P->ProfileName, P);
        }
    // Stays null when the format has no profiles; the list then shows NoProfileText alone and the
    // editor is given null.
    TVideoProfile* Shown = nullptr;
    if (cbProfiles->Items()->GetCount() > 0) {
        // The list is not empty here and SelectProfileByName falls back to item 0, so ItemIndex is
        // valid for the lookup that follows.
        SelectProfileByName(FLastProfileNames[static_cast<std::size_t>(Format)]);
        Shown = static_cast<TVideoProfile*>(cbProfiles->Items()->GetObject(cbProfiles->ItemIndex()));
    } else {
        cbProfiles->Items()->Add(NoProfileText);
        cbProfiles->SetItemIndex(0);
    }
    FProfileEditor->ShowProfile(Shown);
    cbProfiles->OnChange = std::move(Change);
    FFillingProfiles = false;
}

// Trims the item but not Name: an item " HQ" is found by "HQ". The first of several equal names
// wins, and an empty or unknown name selects item 0. The caller makes sure the list has an item.
void TOutputSettingsForm::SelectProfileByName(const std::string& Name) {
    TStrings* Items = cbProfiles->Items();
    if (!Name.empty())
        for (int I = 0; I < Items->GetCount(); ++I)
            if (Trim(Items->Get(I)) == Name) {
                cbProfiles->SetItemIndex(I);
                return;
            }
    cbProfiles->SetItemIndex(0);
}

// With nothing selected the index is negative: the editor gets null and the remembered name for
// this format becomes empty.
void TOutputSettingsForm::cbProfilesChange(TObject*) {
    const int Index = cbProfiles->ItemIndex();
    TVideoProfile* P =
        Index >= 0 ? static_cast<TVideoProfile*>(cbProfiles->Items()->GetObject(Index)) : nullptr;
    FProfileEditor->ShowProfile(P);
    StoreLastProfileName(Index >= 0 ? cbProfiles->Items()->Get(Index) : std::string());
}

// Files the name under the pressed video format, so every format remembers its own profile. It
// changes memory alone; SaveLastSettings writes the names out.
void TOutputSettingsForm::StoreLastProfileName(const std::string& Name) {
    for (int Code : kVideoSearchOrder)
        if (FormatButton(Code)->Down()) {
            FLastProfileNames[static_cast<std::size_t>(Code)] = Name;
            return;
        }
}

// ---- the audio family

void TOutputSettingsForm::btnMP3Click(TObject*) {
    // The buttons reach AudioFormatClick directly through the lambdas set in CreateComponents.
    // These named handlers do the same with a fixed code, and chkVideoFormatClick uses this one.
    AudioFormatClick(ofcMP3);
}
void TOutputSettingsForm::btnWMAClick(TObject*) {
    AudioFormatClick(ofcWMA);
}
void TOutputSettingsForm::btnWAVClick(TObject*) {
    AudioFormatClick(ofcWAV);
}
void TOutputSettingsForm::btnOGGClick(TObject*) {
    AudioFormatClick(ofcOGG);
}
void TOutputSettingsForm::btnRAClick(TObject*) {
    AudioFormatClick(ofcRA);
}
void TOutputSettingsForm::btnAACClick(TObject*) {
    AudioFormatClick(ofcAAC);
}
void TOutputSettingsForm::btnM4AClick(TObject*) {
    AudioFormatClick(ofcM4A);
}
void TOutputSettingsForm::btnAPEClick(TObject*) {
    AudioFormatClick(ofcAPE);
}
void TOutputSettingsForm::btnMPCClick(TObject*) {
    AudioFormatClick(ofcMPC);
}
void TOutputSettingsForm::btnFLACClick(TObject*) {
    AudioFormatClick(ofcFLAC);
}

// Replaces the preset object and refills the list, which also selects the first preset and
// overwrites the scheme's parameters. Anything from the old scheme that must survive has to be
// copied beforehand.
void TOutputSettingsForm::AudioFormatClick(int Code) {
    lblSettingsTitle->SetCaption(kFormats[Code].Title);
    FreePreset();
    FPreset = MakeAudioPreset(Code);
    FillPresetList();
}

void TOutputSettingsForm::FreePreset() {
    FPreset.reset();
}

// The text comes from the current language, and SelectAudioEncoderScheme recognises a custom
// scheme by comparing its PresetName with it.
std::string TOutputSettingsForm::CustomEntryText() const {
    return LangManager().GetString(kCustomSection, kCustomKey, kCustomDefault);
}

// Needs a live FPreset. List positions equal preset indexes, which lbAudioPresetListBoxClick
// relies on, and the custom entry goes last, where the other methods look for it at count - 1.
void TOutputSettingsForm::FillPresetList() {
    TStrings* Items = lbAudioPreset->Items();
    Items->Clear();
    for (int I = 0; I < FPreset->GetPresetCount(); ++I)
        Items->Add(FPreset->GetPresetName(I));
    const bool Custom = FPreset->HasCustomSettings();
    if (Custom) Items->Add(CustomEntryText());
    lbAudioPreset->SetItemIndex(0);
    // Called directly so that the parameters follow the new selection.
    lbAudioPresetListBoxClick(lbAudioPreset);
    btnCustomPreset->SetEnabled(Custom);
    btnCustomPreset->SetVisible(Custom);
}

void TOutputSettingsForm::lbAudioPresetListBoxClick(TObject*) {
    const int Index = lbAudioPreset->ItemIndex();
    if (Index < 0 || FPreset == nullptr) {
        // Without a selection or a preset object the scheme is left with no parameter pairs.
        FScheme.Params.PairCount = 0;
        return;
    }
    // With five presets and a custom entry the count is 6: index 5 opens the setting dialog, and 0
    // to 4 go to ApplyPreset unchanged.
    if (FPreset->HasCustomSettings() && Index == lbAudioPreset->Items()->GetCount() - 1)
        btnCustomPresetClick(lbAudioPreset);
    else
        FPreset->ApplyPreset(Index, &FScheme.Params);
}

// Serves both the button and the custom entry in the list. OK selects the last entry and copies
// the form's pairs and their count into the scheme; cancelling, or getting no form, goes back to
// the first preset and applies it.
void TOutputSettingsForm::btnCustomPresetClick(TObject*) {
    if (FPreset == nullptr) return;
    SettingFormPtr Form = FPreset->CreateSettingForm();
    // Handed over before ShowModal, so the setting form has the rates by the time it opens.
    if (Form) Form->SetSourceRates(FSourceRates);
    if (Form && Form->ShowModal() == mrOk) {
        lbAudioPreset->SetItemIndex(lbAudioPreset->Items()->GetCount() - 1);
        FScheme.Params.PairCount = Form->GetSettings(FScheme.Params.Pairs);
        return;
    }
    lbAudioPreset->SetItemIndex(0);
    lbAudioPresetListBoxClick(lbAudioPreset);
}

// Searches the preset object's own names, so the custom entry is not found here. A match is
// applied through the click handler; without one the selection and parameters stay as they were.
// FPreset must not be null.
bool TOutputSettingsForm::SelectPresetByName(const std::string& Name) {
    for (int I = 0; I < FPreset->GetPresetCount(); ++I)
        if (FPreset->GetPresetName(I) == Name) {
            lbAudioPreset->SetItemIndex(I);
            lbAudioPresetListBoxClick(lbAudioPreset);
            return true;
        }
    return false;
}

// ---- the choice

TVideoProfile* TOutputSettingsForm::GetVideoProfile() {
    // Drops the previous profile first, so a pointer from an earlier call is dead after the next
    // one, even if that returns null. GetOutputFormatName, GetOutputFileExt and btnOkClick call
    // this too.
    FVideoProfile.reset();
    if (!chkVideoFormat->Checked()) return nullptr;
    int Code = -1;
    for (int C : kVideoSearchOrder)
        if (FormatButton(C)->Down()) {
            Code = C;
            break;
        }
    if (Code < 0) return nullptr;
    FVideoProfile = NewVideoProfile(Code);
    // Copies what the panel shows now, which may differ from the profile selected in the list.
    FillFromPage(FProfileEditor, Code, FVideoProfile.get());
    VideoNames(*FVideoProfile, FFormatName, FFileExt);
    return FVideoProfile.get();
}

// Fills in the plug-in, extension and name; the parameters are there already from the last list
// click or setting dialog. The pointer leads to the form's one scheme, so later clicks change what
// it shows. Null when video is chosen.
TAudioEncoderScheme* TOutputSettingsForm::GetAudioEncoderScheme() {
    if (!chkAudioFormat->Checked() || FPreset == nullptr) return nullptr;
    FScheme.PluginPath = FPreset->GetPluginPath();
    FScheme.Extension = FPreset->GetExtension();
    const int Index = lbAudioPreset->ItemIndex();
    FScheme.PresetName = Index >= 0 ? lbAudioPreset->Items()->Get(Index) : std::string();
    return &FScheme;
}

// Both getters run first, to bring the names and the scheme up to date; the one whose family is
// not chosen returns null. An audio scheme with extension "mp4" is named "MP4".
std::string TOutputSettingsForm::GetOutputFormatName() {
    TVideoProfile* Profile = GetVideoProfile();
    GetAudioEncoderScheme();
    return Profile != nullptr ? FFormatName : UpperCase(FScheme.Extension);
}

std::string TOutputSettingsForm::GetOutputFileExt() {
    TVideoProfile* Profile = GetVideoProfile();
    GetAudioEncoderScheme();
    return Profile != nullptr ? FFileExt : FScheme.Extension;
}

// The clone is made before the old FVideoProfile is released, so Profile may be the very pointer
// GetVideoProfile returned.
void TOutputSettingsForm::SelectVideoProfile(TVideoProfile* Profile) {
    FVideoProfile = Profile->Clone();
    chkVideoFormat->SetChecked(true);
    FormatButton(FVideoProfile->FormatCode)->SetDown(true);
    btnAVIClick(FormatButton(FVideoProfile->FormatCode));
    // Has to come last: btnAVIClick refills the list and shows a listed profile in the editor, and
    // this puts the given profile's values over it.
    FProfileEditor->ShowProfile(FVideoProfile.get());
}

void TOutputSettingsForm::SelectAudioEncoderScheme(const TAudioEncoderScheme* Shown) {
    // Shown may be the form's own FScheme, as returned by GetAudioEncoderScheme. Pressing a format
    // overwrites its parameters, so the work is done from a copy.
    const TAudioEncoderScheme Copy = *Shown;
    const TAudioEncoderScheme* Scheme = &Copy;
    FScheme = Copy;
    chkAudioFormat->SetChecked(true);
    const std::string Folder = ExecutableFolder();
    // If no row matches the path, the format pressed before stays and the name is looked for in
    // its list.
    for (const PluginRow& Row : kPluginOrder)
        if (Scheme->PluginPath == Folder + Row.File) {
            PressFormat(Row.Code == ofcAAC && Scheme->Extension == kM4AExtension ? ofcM4A : Row.Code);
            break;
        }
    // A match applies the preset's own parameters in place of the pairs the scheme came with.
    if (SelectPresetByName(Scheme->PresetName)) return;
    // A scheme with the format's custom settings shows the custom entry with its own pairs, without
    // opening the setting dialog.
    if (FPreset->HasCustomSettings() && Scheme->PresetName == CustomEntryText()) {
        lbAudioPreset->SetItemIndex(lbAudioPreset->Items()->GetCount() - 1);
        // PressFormat has put the first preset's parameters into FScheme, so the scheme's own
        // pairs are restored from the copy.
        FScheme.Params = Scheme->Params;
    }
}

// ---- closing

void TOutputSettingsForm::btnOkClick(TObject*) {
    // Called for its effect: it stores the profile and its format name and extension as they stand
    // when the dialog closes. For audio it just clears the old profile.
    GetVideoProfile();
    SetModalResult(mrOk);
}

void TOutputSettingsForm::FormKeyPress(TObject*, char& Key) {
    // 27 is Escape. KeyPreview, set in CreateComponents, lets the form see the key before the
    // focused control does.
    if (Key == 27) SetModalResult(mrCancel);
}
