// The profile editor: one sheet per video format, each with the format's page of controls, above
// New, Save, Copy, Delete and Close. The user picks a profile of the sheet's format, changes it and
// saves it; the editor keeps the profile manager and the profile files in step.
// The output settings dialog makes an editor it never shows and borrows its eight panels, ShowProfile
// and the fill operations; a hidden editor never prompts.
#pragma once

#include "app/base/BaseForm.h"
#include "conversion/Profilemanager.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TMenuItem;
class TProfileManager;
class TspSkinButton;
class TspSkinCheckRadioBox;
class TspSkinComboBox;
class TspSkinEdit;
class TspSkinForm;
class TspSkinPageControl;
class TspSkinPanel;
class TspSkinPopupMenu;
class TspSkinSpinEdit;
class TspSkinStdLabel;
class TspSkinTabSheet;
class TspSkinTrackBar;
class TStrings;

// One entry of a frame-size list.
struct TFrameSize {
    const char* Text;
    int Width, Height;
};

class TEditProfileForm : public TBaseForm {
public:
    explicit TEditProfileForm(TComponent* AOwner);
    ~TEditProfileForm() override;

    // ---- the editor
    // Offers to save what the page holds; false when the user declined (or a save failed).
    bool ConfirmPendingChanges();
    void FillProfileList();
    int SelectProfileByName(const std::string& Name);
    void StoreLastProfileName(const std::string& Name);

    // ---- the pages
    // Shows Profile on its format's sheet and panel; null: the name reads "(empty)", no panel shows.
    // The caller keeps the profile.
    void ShowProfile(TVideoProfile* Profile);
    void Show3GPProfile(T3GPProfile* Profile);
    void ShowAVIProfile(TAVIProfile* Profile);
    void ShowMPEGProfile(TMPEGProfile* Profile);
    void ShowMP4Profile(TMP4Profile* Profile);
    void ShowWMVProfile(TWMVProfile* Profile);
    void ShowRealProfile(TRealProfile* Profile);
    void ShowMOVProfile(TMOVProfile* Profile);
    void ShowFLVProfile(TFLVProfile* Profile);
    // Write the page of one format, the profile name and the editor's codec options into Profile.
    void Fill3GPProfile(T3GPProfile* Profile);
    void FillAVIProfile(TAVIProfile* Profile);
    void FillMPEGProfile(TMPEGProfile* Profile);
    void FillMP4Profile(TMP4Profile* Profile);
    void FillWMVProfile(TWMVProfile* Profile);
    void FillRealProfile(TRealProfile* Profile);
    void FillMOVProfile(TMOVProfile* Profile);
    void FillFLVProfile(TFLVProfile* Profile);
    void FillAdditionalParams(TVideoProfile* Profile);
    // A new profile of Format's class, filled from that format's page.
    std::unique_ptr<TVideoProfile> BuildFromPage(std::uint8_t Format);

    // ---- handlers
    void pcFormatsChange(TObject* Sender);
    void cbProfilesChange(TObject* Sender);
    void btnNewClick(TObject* Sender);
    void mnuNewAVIProfileClick(TObject* Sender);
    void mnuNewWMVProfileClick(TObject* Sender);
    void mnuNewRealProfileClick(TObject* Sender);
    void mnuNewMP4ProfileClick(TObject* Sender);
    void mnuNewMPEGProfileClick(TObject* Sender);
    void mnuNew3GPProfileClick(TObject* Sender);
    void mnuNewMOVProfileClick(TObject* Sender);
    void mnuNewFLVProfileClick(TObject* Sender);
    void btnSaveClick(TObject* Sender);
    void btnSaveAsClick(TObject* Sender);
    void btnDeleteProfileClick(TObject* Sender);
    void btnCloseClick(TObject* Sender);
    void btnAVIVideoCodecConfigClick(TObject* Sender);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FormCloseQuery(TObject* Sender, bool& CanClose);

    void cbAVIVideoCodecChange(TObject* Sender);
    void cbMP4VideoCodecChange(TObject* Sender);
    void cbMOVVideoCodecChange(TObject* Sender);
    void rbAVIUseCBRClick(TObject* Sender);
    void rbMPEGUseCBRClick(TObject* Sender);
    void rbMP4UseCBRClick(TObject* Sender);
    void rbRealUseCBRClick(TObject* Sender);
    void rbAVI_MP3Click(TObject* Sender);
    void chkWMVUseVBRClick(TObject* Sender);
    void chkUseSystemProfileClick(TObject* Sender);
    void tbWMVVBRQualityChange(TObject* Sender);
    void edtWMVVBRQualityChange(TObject* Sender);
    void cbRealVideoCodecChange(TObject* Sender);
    void cb3GPVideoCodecChange(TObject* Sender);
    void cb3GPAudioCodecChange(TObject* Sender);
    void cbMPEGAudioTypeChange(TObject* Sender);
    // Leaving a width or height edit rounds it down to a multiple of its step.
    void edtFLVWidthEditExit(TObject* Sender);

    // ---- the form
    TspSkinForm* DSF = nullptr;
    TspSkinPageControl* pcFormats = nullptr;
    TspSkinTabSheet* tsAVI = nullptr;
    TspSkinTabSheet* tsWMV = nullptr;
    TspSkinTabSheet* tsReal = nullptr;
    TspSkinTabSheet* tsMP4 = nullptr;
    TspSkinTabSheet* tsMPEG = nullptr;
    TspSkinTabSheet* tsMOV = nullptr;
    TspSkinTabSheet* ts3GP = nullptr;
    TspSkinTabSheet* tsFLV = nullptr;
    TspSkinPanel* ProfileInfoPanel = nullptr;
    TspSkinComboBox* cbProfiles = nullptr;
    TspSkinEdit* edtName = nullptr;
    TspSkinPanel* ButtonPanel = nullptr;
    TspSkinButton* btnNew = nullptr;
    TspSkinButton* btnSave = nullptr;
    TspSkinButton* btnSaveAs = nullptr;
    TspSkinButton* btnDeleteProfile = nullptr;
    TspSkinButton* btnClose = nullptr;
    TspSkinPopupMenu* NewPopupMenu = nullptr;
    TMenuItem* mnuNewAVIProfile = nullptr;
    TMenuItem* mnuNewWMVProfile = nullptr;
    TMenuItem* mnuNewRealProfile = nullptr;
    TMenuItem* mnuNewMP4Profile = nullptr;
    TMenuItem* mnuNewMPEGProfile = nullptr;
    TMenuItem* mnuNew3GPProfile = nullptr;
    TMenuItem* mnuNewMOVProfile = nullptr;
    TMenuItem* mnuNewFLVProfile = nullptr;

    TspSkinPanel* My3GPPanel = nullptr;
    TspSkinPanel* AVIPanel = nullptr;
    TspSkinPanel* MPEGPanel = nullptr;
    TspSkinPanel* MP4Panel = nullptr;
    TspSkinPanel* WMVPanel = nullptr;
    TspSkinPanel* RealPanel = nullptr;
    TspSkinPanel* MOVPanel = nullptr;
    TspSkinPanel* FLVPanel = nullptr;

    // AVI
    TspSkinComboBox *cbAVIFrameSize = nullptr, *cbAVIVideoCodec = nullptr, *cbAVIFrameRate = nullptr;
    TspSkinSpinEdit *edtAVIWidth = nullptr, *edtAVIHeight = nullptr, *edtAVIVideoBitrate = nullptr;
    TspSkinCheckRadioBox *rbAVIUseCBR = nullptr, *rbAVIUseVBR = nullptr;
    TspSkinSpinEdit *edtAVIVideoVBRMaxBitrate = nullptr, *edtAVIVideoVBRMinBitrate = nullptr;
    TspSkinCheckRadioBox *rbAVI_MP3 = nullptr, *rbAVI_PCM = nullptr, *rbAVI_ADPCM = nullptr,
                         *rbAVI_ALAW = nullptr, *rbAVI_ULAW = nullptr, *rbAVI_AC3 = nullptr;
    TspSkinComboBox *cbAVIFrequency = nullptr, *cbAVIChannels = nullptr, *cbAVIAudioBitrate = nullptr;
    TspSkinButton* btnAVIVideoCodecConfig = nullptr;
    // MPEG
    TspSkinComboBox* cbMPEGFrameSize = nullptr;
    TspSkinSpinEdit *edtMPEGWidth = nullptr, *edtMPEGHeight = nullptr, *edtMPEGVideoBitrate = nullptr;
    TspSkinCheckRadioBox *rbMPEG1 = nullptr, *rbMPEG2 = nullptr;
    TspSkinComboBox* cbMPEGFrameRate = nullptr;
    TspSkinCheckRadioBox *rbMPEGUseCBR = nullptr, *rbMPEGUseVBR = nullptr;
    TspSkinSpinEdit *edtMPEGVideoVBRMaxBitrate = nullptr, *edtMPEGVideoVBRMinBitrate = nullptr;
    TspSkinComboBox *cbMPEGAudioType = nullptr, *cbMPEGFrequency = nullptr, *cbMPEGChannels = nullptr,
                    *cbMPEGAudioBitrate = nullptr;
    TspSkinButton* btnMPEGVideoCodecConfig = nullptr;
    // MP4
    TspSkinComboBox *cbMP4FrameSize = nullptr, *cbMP4VideoCodec = nullptr, *cbMP4FrameRate = nullptr;
    TspSkinSpinEdit *edtMP4Width = nullptr, *edtMP4Height = nullptr, *edtMP4VideoBitrate = nullptr;
    TspSkinCheckRadioBox *rbMP4UseCBR = nullptr, *rbMP4UseVBR = nullptr;
    TspSkinSpinEdit *edtMP4VideoVBRMaxBitrate = nullptr, *edtMP4VideoVBRMinBitrate = nullptr;
    TspSkinComboBox *cbMP4Frequency = nullptr, *cbMP4Channels = nullptr, *cbMP4AudioBitrate = nullptr;
    TspSkinButton* btnMP4VideoCodecConfig = nullptr;
    // MOV
    TspSkinComboBox *cbMOVFrameSize = nullptr, *cbMOVVideoCodec = nullptr, *cbMOVFrameRate = nullptr;
    TspSkinSpinEdit *edtMOVWidth = nullptr, *edtMOVHeight = nullptr, *edtMOVVideoBitrate = nullptr;
    TspSkinComboBox *cbMOVFrequency = nullptr, *cbMOVChannels = nullptr, *cbMOVAudioBitrate = nullptr;
    TspSkinButton* btnMOVVideoCodecConfig = nullptr;
    // FLV
    TspSkinComboBox *cbFLVFrameSize = nullptr, *cbFLVVideoCodec = nullptr, *cbFLVFrameRate = nullptr;
    TspSkinSpinEdit *edtFLVWidth = nullptr, *edtFLVHeight = nullptr, *edtFLVVideoBitrate = nullptr;
    TspSkinComboBox *cbFLVFrequency = nullptr, *cbFLVChannels = nullptr, *cbFLVAudioBitrate = nullptr;
    TspSkinButton* btnFLVVideoCodecConfig = nullptr;
    // WMV
    TspSkinCheckRadioBox* chkUseSystemProfile = nullptr;
    TspSkinComboBox *cbSystemProfile = nullptr, *cbWMVFrameSize = nullptr, *cbWMVVersion = nullptr,
                    *cbWMVFrameRate = nullptr, *cbWMVAudioFormat = nullptr;
    TspSkinSpinEdit *edtWMVWidth = nullptr, *edtWMVHeight = nullptr, *edtWMVVideoBitrate = nullptr,
                    *edtWMVVBRQuality = nullptr;
    TspSkinCheckRadioBox* chkWMVUseVBR = nullptr;
    TspSkinTrackBar* tbWMVVBRQuality = nullptr;
    // Real
    TspSkinComboBox *cbRealFrameSize = nullptr, *cbRealVideoCodec = nullptr, *cbRealFrameRate = nullptr,
                    *cbRealAudioFormat = nullptr;
    TspSkinSpinEdit *edtRealWidth = nullptr, *edtRealHeight = nullptr, *edtRealVideoBitrate = nullptr,
                    *edtRealVideoVBRMaxBitrate = nullptr;
    TspSkinCheckRadioBox *rbRealUseCBR = nullptr, *rbRealUseVBR = nullptr,
                         *chkRealVideoNoiseReduction = nullptr;
    // 3GP
    TspSkinComboBox *cb3GPFormat = nullptr, *cb3GPVideoCodec = nullptr, *cb3GPFrameSize = nullptr,
                    *cb3GPFrameRate = nullptr, *cb3GPVideoBitrate = nullptr, *cb3GPAudioCodec = nullptr,
                    *cb3GPFrequency = nullptr, *cb3GPChannels = nullptr, *cb3GPAudioBitrate = nullptr;
    TspSkinSpinEdit* edt3GPBitrateTolerance = nullptr;
    TspSkinButton* btn3GPVideoCodecConfig = nullptr;

    // The editor's codec options of the page: name i belongs to value i.
    TStringList* ParamNames() const { return FParamNames.get(); }
    TStringList* ParamValues() const { return FParamValues.get(); }
    // The profile manager the editor works on (the application's one unless a test gives another).
    TProfileManager* Manager() const { return FManager; }
    // Tests: the manager, WMV system profiles, WMV and Real audio formats every later editor takes.
    struct Sources {
        TProfileManager* Manager = nullptr;
        TStrings* SystemProfiles = nullptr;
        TStrings* WMVAudioFormats = nullptr;
        TStrings* RealAudioFormats = nullptr;
    };
    static void SetSources(const Sources& Value);

    static constexpr int FormWidth = 660;
    static constexpr int FormHeight = 520;
    static constexpr int SizeMax = 10000;
    static constexpr int SizeStep = 2;
    static constexpr int H264SizeStep = 16;
    static constexpr int BitrateMax = 100000;
    static constexpr int BitrateStep = 50;
    static constexpr int WMVBitrateStep = 100;
    static constexpr int ToleranceMax = 512;
    static constexpr int ToleranceStep = 10;
    static constexpr int QualityMin = 1;
    static constexpr int QualityMax = 100;
    static constexpr int QualityWithoutVBR = 90;
    static constexpr const char* EmptyName = "(empty)";
    static constexpr const char* NoProfileText = "No Profile in this category";

private:
    // Page construction, one per format.
    void Create3GPPanel(TWinControl* Parent);
    void CreateAVIPanel(TWinControl* Parent);
    void CreateMPEGPanel(TWinControl* Parent);
    void CreateMP4Panel(TWinControl* Parent);
    void CreateWMVPanel(TWinControl* Parent);
    void CreateRealPanel(TWinControl* Parent);
    void CreateMOVPanel(TWinControl* Parent);
    void CreateFLVPanel(TWinControl* Parent);
    void InitPages();
    void CreateEditorControls();

    // Page helpers shared by the formats.
    friend class TProfilePageBuilder;
    void BeginShow(std::uint8_t Format);
    void EndShow(TspSkinPanel* Panel);
    void HideAllPanels();
    // A show of no profile: the name reads "(empty)" and no panel shows.
    void ShowNothing();
    TspSkinTabSheet* SheetOf(std::uint8_t Format) const;
    // Value lists: the number an entry stands for, and the page's memory of the value last shown.
    void ShowValue(TspSkinComboBox* List, double Value);
    double FillValue(TspSkinComboBox* List, double Current);
    void ShowTextList(TspSkinComboBox* List, const std::string& Text);
    void ShowFrameSize(TspSkinSpinEdit* W, TspSkinSpinEdit* H, int Width, int Height);
    void ApplyFrameSize(TspSkinComboBox* List, TspSkinSpinEdit* W, TspSkinSpinEdit* H,
                        const std::vector<TFrameSize>& Sizes);
    void MatchFrameSize(TspSkinSpinEdit* W, TspSkinSpinEdit* H, const std::vector<TFrameSize>& Sizes,
                        TspSkinComboBox* List);
    void BindFrameSize(TspSkinComboBox* List, TspSkinSpinEdit* W, TspSkinSpinEdit* H,
                       const std::vector<TFrameSize>* Sizes);
    void UpdateTrio(TspSkinCheckRadioBox* VBR, TspSkinSpinEdit* Max, TspSkinSpinEdit* Min);
    void ShowTrio(bool UseVBR, std::int32_t Bitrate, std::int32_t Max, std::int32_t Min,
                  TspSkinCheckRadioBox* CBR, TspSkinCheckRadioBox* VBR, TspSkinSpinEdit* MaxEdit,
                  TspSkinSpinEdit* MinEdit);
    void FillTrio(bool& UseVBR, std::int32_t Bitrate, std::int32_t& Max, std::int32_t& Min,
                  TspSkinCheckRadioBox* VBR, TspSkinSpinEdit* MaxEdit, TspSkinSpinEdit* MinEdit);
    void SetSizeStep(TspSkinSpinEdit* W, TspSkinSpinEdit* H, bool H264);
    void UpdateAVIAudio();
    void UpdateWMV();
    void UpdateReal();
    void Fill3GPVideoLists();
    void Fill3GPAudioLists();

    // Editor helpers.
    std::uint8_t ActiveFormat() const;
    void NewProfile(std::unique_ptr<TVideoProfile> Profile);
    bool AskYes(const std::string& Text);
    void ReportSaveFailure(const std::string& Name);
    int ManagerIndexOf(const TVideoProfile* Profile) const;
    // Writes Built, then lets go of Current and every entry in Replaced (their files too unless one is
    // the file just written), adds Built to the manager and shows it again. False when the write
    // failed: then nothing else changed.
    bool SaveReplacing(std::unique_ptr<TVideoProfile> Built, TVideoProfile* Current,
                       const std::vector<TVideoProfile*>& Replaced);
    // The entries other than Except whose name is Name, in the manager's order.
    std::vector<TVideoProfile*> EntriesNamed(const std::string& Name, const TVideoProfile* Except) const;
    bool PairsDiffer(const TVideoProfile* Profile) const;

    bool FNewProfilePending = false;
    bool FWatchChanges = false;
    std::uint8_t FCurrentFormat = kFormatCodeMP4;
    int FCurrentIndex = -1;
    bool FFillingProfiles = false;
    bool FClosing = false;
    std::array<std::string, 8> FLastProfileNames;
    std::unique_ptr<TStringList> FParamNames;
    std::unique_ptr<TStringList> FParamValues;
    // The value each value list last showed, for a fill while the list has no selection.
    std::map<TspSkinComboBox*, double> FShownValues;
    // Profiles the manager let go while the list may still show them; freed when the list is refilled.
    std::vector<std::unique_ptr<TVideoProfile>> FReleased;
    // The page's values right after the last show, what a modification is measured against.
    std::unique_ptr<TVideoProfile> FShownOnPage;
    TProfileManager* FManager = nullptr;
    bool FListRefilled = false;
};
