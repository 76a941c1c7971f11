#include "output/settings/OutputSettingsFrm.h"

#include "app/base/AppSkins.h"
#include "conversion/Profilemanager.h"
#include "output/AudioPreset.h"
#include "platform/core/Text.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"
#include "skin/form/SkinForm.h"

namespace {

const TVideoProfile* GTestProfile = nullptr;

constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 8;

} // namespace

void TOutputSettingsForm::SetVideoProfileForTesting(const TVideoProfile* Profile) {
    GTestProfile = Profile;
}

TOutputSettingsForm::TOutputSettingsForm(TComponent* AOwner) : TBaseForm(AOwner) {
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
    auto MakeButton = [this](const char* Name, const char* Caption, int Right, TModalResult Result) {
        auto* B = new TspSkinButton(this);
        B->SetName(Name);
        B->SkinDataName = "button";
        B->SetParent(MainPanel);
        B->SetBounds(DialogWidth - Right, DialogHeight - ButtonHeight - ButtonGap, ButtonWidth, ButtonHeight);
        B->SetCaption(Caption);
        B->ModalResult = Result;
        return B;
    };
    btnOk = MakeButton("btnOk", "OK", 2 * (ButtonWidth + ButtonGap), mrOk);
    btnOk->SetDefault(true);
    btnCancel = MakeButton("btnCancel", "Cancel", ButtonWidth + ButtonGap, mrCancel);
    AssignAppSkins(this);
    OnShow = [this](TObject*) { ShowShadow(); };
    OnClose = [this](TObject*, TCloseAction&) { HideShadow(); };
}

TOutputSettingsForm::~TOutputSettingsForm() = default;

TVideoProfile* TOutputSettingsForm::GetVideoProfile() {
    FVideoProfile = GTestProfile != nullptr ? GTestProfile->Clone() : nullptr;
    return FVideoProfile.get();
}

TAudioEncoderScheme* TOutputSettingsForm::GetAudioEncoderScheme() {
    if (GTestProfile != nullptr) return nullptr;
    LamePreset Preset;
    FScheme.PluginPath = Preset.GetPluginPath();
    FScheme.Extension = Preset.GetExtension();
    FScheme.PresetName = Preset.GetPresetName(0);
    Preset.ApplyPreset(0, &FScheme.Params);
    return &FScheme;
}

std::string TOutputSettingsForm::GetOutputFormatName() {
    if (TVideoProfile* P = GetVideoProfile()) return P->VideoFormatName();
    TAudioEncoderScheme* S = GetAudioEncoderScheme();
    return S != nullptr ? UpperCase(S->Extension) : std::string();
}

std::string TOutputSettingsForm::GetOutputFileExt() {
    if (TVideoProfile* P = GetVideoProfile()) return P->Extension;
    TAudioEncoderScheme* S = GetAudioEncoderScheme();
    return S != nullptr ? S->Extension : std::string();
}
