// The output settings dialog: the user picks a video format with a video profile, or an audio format
// with an audio preset (or the format's custom settings). It is made for one use, by the source
// dialog's Next (kept until title loading has taken each new task's choice) and by the main window's
// Output Format button, and remembers its last choice in section LastSettings of Vantlor.ini.
//
// Stored format codes outside 0-17 (the stored value's low byte, signed) open the audio family on MP3.
//
// LastVideoProfile.pf beside the executable is rewritten with the page of the last video choice each
// time the dialog closes on the video family; its presence is what makes the next dialog open on the
// video family. Its content is not read back: the list's remembered profile name of the format chooses
// the profile shown, so the page never shows values that no listed profile has.
#pragma once

#include "app/base/BaseForm.h"
#include "output/AudioEncoderScheme.h"
#include "platform/gdi/GraphicsTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class PresetBase;
class TEditProfileForm;
class TVideoProfile;
class TspPngImageList;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinForm;
class TspSkinListBox;
class TspSkinNotebook;
class TspSkinPanel;
class TspSkinStdLabel;

// The eighteen output formats: 0-7 the video family, 8-17 the audio family.
enum OutputFormatCode : std::int8_t {
    ofc3GP = 0,
    ofcAVI = 1,
    ofcMPEG = 2,
    ofcMP4 = 3,
    ofcWMV = 4,
    ofcReal = 5,
    ofcMOV = 6,
    ofcFLV = 7,
    ofcMP3 = 8,
    ofcWMA = 9,
    ofcWAV = 10,
    ofcRA = 11,
    ofcOGG = 12,
    ofcAAC = 13,
    ofcM4A = 14,
    ofcAPE = 15,
    ofcMPC = 16,
    ofcFLAC = 17,
};
inline constexpr int kOutputFormatCount = 18;
inline constexpr int kVideoFormatCount = 8;
inline constexpr int kFirstAudioFormat = ofcMP3;

// A new preset object of an audio format code (null for a video code).
std::unique_ptr<PresetBase> MakeAudioPreset(int Code);

// The format buttons of one notebook page (0 the video family, 1 the audio family): its codes in the
// order the page shows them, left to right and row by row, PerRow to a row.
struct TFormatFamily {
    std::span<const int> Codes;
    int PerRow;
};
// A format button's place on its page.
struct TFormatButtonPlace {
    int Code;
    TRect Bounds;
};

class TOutputSettingsForm : public TBaseForm {
public:
    explicit TOutputSettingsForm(TComponent* AOwner);
    ~TOutputSettingsForm() override;

    // Null unless the video family is shown; else a new profile built from the page, owned by the
    // dialog until the next call of this, GetOutputFormatName, GetOutputFileExt or SelectVideoProfile.
    TVideoProfile* GetVideoProfile();
    // Null unless the audio family is shown; else the dialog's scheme, filled at this call.
    TAudioEncoderScheme* GetAudioEncoderScheme();
    // The format name and the bare extension of the current choice; both rebuild the held profile.
    std::string GetOutputFormatName();
    std::string GetOutputFileExt();
    // Shows a task's profile (the caller keeps its own object).
    void SelectVideoProfile(TVideoProfile* Profile);
    // Shows a task's scheme (copied); a scheme with the custom settings shows the custom entry with
    // its own pairs.
    void SelectAudioEncoderScheme(const TAudioEncoderScheme* Shown);
    // The sample rates of the sound the choice will be converted from, where the caller knows them:
    // the setting dialogs judge their settings for those (none: for a DVD's 48000 Hz).
    void SetSourceRates(std::vector<int32_t> Rates) { FSourceRates = std::move(Rates); }

    // The code of the pressed button of the shown family.
    int PressedFormat() const;
    // The buttons of notebook page Page (0 video, 1 audio).
    static TFormatFamily FormatFamily(int Page);
    // Where Family's buttons go on its page: each row centred, the rows from the top.
    static std::vector<TFormatButtonPlace> FormatButtonGrid(const TFormatFamily& Family);
    TspSkinButton* FormatButton(int Code) const { return FFormatButtons[static_cast<std::size_t>(Code)]; }

    // ---- handlers
    void btnAVIClick(TObject* Sender);
    void btnMP3Click(TObject* Sender);
    void btnWMAClick(TObject* Sender);
    void btnWAVClick(TObject* Sender);
    void btnOGGClick(TObject* Sender);
    void btnRAClick(TObject* Sender);
    void btnAACClick(TObject* Sender);
    void btnM4AClick(TObject* Sender);
    void btnAPEClick(TObject* Sender);
    void btnMPCClick(TObject* Sender);
    void btnFLACClick(TObject* Sender);
    void cbProfilesChange(TObject* Sender);
    void lbAudioPresetListBoxClick(TObject* Sender);
    void btnCustomPresetClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void chkVideoFormatClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormDestroy(TObject* Sender);

    // ---- components
    TspSkinForm* DSF = nullptr;
    // Holds every control of the dialog; the source dialog places the pointer on OK through it.
    TspSkinPanel* MainPanel = nullptr;
    TspSkinStdLabel* lblSelectFormat = nullptr;
    TspSkinCheckRadioBox* chkVideoFormat = nullptr;
    TspSkinCheckRadioBox* chkAudioFormat = nullptr;
    TspSkinNotebook* Notebook = nullptr;
    TspPngImageList* FormatButtonsPNGImageList = nullptr;
    TspSkinButton* btn3GP = nullptr;
    TspSkinButton* btnAVI = nullptr;
    TspSkinButton* btnMPEG = nullptr;
    TspSkinButton* btnMP4 = nullptr;
    TspSkinButton* btnWMV = nullptr;
    TspSkinButton* btnReal = nullptr;
    TspSkinButton* btnMOV = nullptr;
    TspSkinButton* btnFLV = nullptr;
    TspSkinButton* btnMP3 = nullptr;
    TspSkinButton* btnWMA = nullptr;
    TspSkinButton* btnWAV = nullptr;
    TspSkinButton* btnRA = nullptr;
    TspSkinButton* btnOGG = nullptr;
    TspSkinButton* btnAAC = nullptr;
    TspSkinButton* btnM4A = nullptr;
    TspSkinButton* btnAPE = nullptr;
    TspSkinButton* btnMPC = nullptr;
    TspSkinButton* btnFLAC = nullptr;
    TspSkinStdLabel* lblProfiles = nullptr;
    TspSkinComboBox* cbProfiles = nullptr;
    TspSkinStdLabel* lblSettingsTitle = nullptr;
    TspSkinPanel* VideoPanel = nullptr;
    TspSkinPanel* AudioPanel = nullptr;
    TspSkinListBox* lbAudioPreset = nullptr;
    TspSkinButton* btnCustomPreset = nullptr;
    TspSkinButton* btnOk = nullptr;
    TspSkinButton* btnCancel = nullptr;

    TEditProfileForm* ProfileEditor() const { return FProfileEditor; }
    PresetBase* Preset() const { return FPreset.get(); }
    const TAudioEncoderScheme& Scheme() const { return FScheme; }

    static constexpr const char* SettingsSection = "LastSettings";
    static constexpr const char* LastVideoProfileFile = "LastVideoProfile.pf";
    static constexpr int DefaultOutputFormat = ofcMP3;
    static constexpr const char* NoProfileText = "No Profile in this category";
    static constexpr int DialogWidth = 560;
    static constexpr int DialogHeight = 540;
    static constexpr int FormatButtonWidth = 100;
    static constexpr int FormatButtonHeight = 70;
    static constexpr int FormatPictureSize = 64;

private:
    void CreateComponents();
    void CreateProfileEditor();
    void LoadLastSettings();
    void SaveLastSettings();
    void FillProfileList();
    void SelectProfileByName(const std::string& Name);
    void StoreLastProfileName(const std::string& Name);
    void FreePreset();
    void FillPresetList();
    // The click of an audio format button: title, preset object, list.
    void AudioFormatClick(int Code);
    // Presses Code's button (raising the others of its family) and runs its click.
    void PressFormat(int Code);
    // Selects the first listed preset named Name; false when none is.
    bool SelectPresetByName(const std::string& Name);
    std::string CustomEntryText() const;

    std::array<TspSkinButton*, kOutputFormatCount> FFormatButtons{};
    TEditProfileForm* FProfileEditor = nullptr;
    std::unique_ptr<TVideoProfile> FVideoProfile;
    bool FFillingProfiles = false;
    std::array<std::string, kVideoFormatCount> FLastProfileNames;
    std::unique_ptr<PresetBase> FPreset;
    TAudioEncoderScheme FScheme;
    std::vector<int32_t> FSourceRates;
    std::string FFormatName;
    std::string FFileExt;
};
