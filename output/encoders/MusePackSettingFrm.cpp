/*
 * Builds the Musepack settings form, where the track bar position is the one value handed to the
 * plug-in and the preset list is a shortcut to it. Picking a preset moves the bar, and moving the
 * bar updates the shown number and selects the matching preset with the list's handler detached,
 * so the two do not chase each other. The constructor creates the controls, attaches the handlers,
 * ends loading, and then sets the texts. Filling the list with translated names comes last,
 * followed by selecting the preset again from the bar.
 */
#include "output/encoders/MusePackSettingFrm.h"

#include "output/encoders/SettingControls.h"
#include "platform/core/Text.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Shapes.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"

namespace {

// The bar counts in hundredths: position 500 is shown as 5.00.
constexpr double kQualityScale = 100.0;
struct PresetText {
    const char* Key;
    const char* Default;
};
// The order is part of the meaning, since entry N stands for a bar position: index 3, key 07, is 3
// * 100 + 200 = 500. An entry missing at the end would still compile and leave null pointers.
constexpr PresetText kPresets[TMusePackSettingForm::kPresetCount] = {
    {"04", "Telephone - Lowest quality(32... 48 kbps)"},
    {"05", "Thumb - Low quality/internet(58... 86 kbps)"},
    {"06", "Radio - Medium (MP3) quality(112...152 kbps)"},
    {"07", "Standard - High quality (142...184 kbps)"},
    {"08", "Xtreme - Extreme high quality(168...212 kbps)"},
    {"09", "Insane - Extreme high quality(232...268 kbps)"},
    {"10", "Braindead - Extreme high quality(232...278 kbps)"}};
// The bar position of the last preset: 200 + 6 * 100 = 800.
constexpr int kTopPreset = TMusePackSettingForm::kPresetBase +
                           (TMusePackSettingForm::kPresetCount - 1) * TMusePackSettingForm::kPresetStep;

} // namespace

TMusePackSettingForm::TMusePackSettingForm(TComponent* AOwner) : TSettingBaseForm(AOwner) {
    using namespace setting_controls;
    SetName("MusePackSettingForm");
    // The create handler sets the quality from the preset while the form is being built, before the
    // texts below are set.
    BeginLoading();
    OldCreateOrder = true;
    SetWidth(kWidth);
    SetHeight(kHeight);
    HandleNeeded(); // the client area is what the frame leaves
    RzLabel3 = BuildFrame("RzLabel3");
    RzLabel1 = RzLabel(this, this, "RzLabel1", 16, 48);
    cbQualityPresets = List(this, this, "cbQualityPresets", 16, 66, ClientWidth() - 32);
    for (const PresetText& P : kPresets)
        cbQualityPresets->Items()->Add(P.Default);
    // No change handler is attached yet, so this selection does not reach the bar; FormCreate
    // carries it over.
    cbQualityPresets->SetItemIndex(kDefaultPreset);
    Bevel2 = Line(this, this, "Bevel2", Rect(16, 100, ClientWidth() - 16, 102));
    RzLabel2 = RzLabel(this, this, "RzLabel2", 16, 116);
    tbQuality =
        Track(this, this, "tbQuality", Rect(12, 134, ClientWidth() - 70, 160), kMinQuality, kMaxQuality);
    tbQuality->SetTickStyle(tsNone);
    lblQualityValue = RzLabel(this, this, "lblQualityValue", ClientWidth() - 60, 138);
    cbQualityPresets->OnChange = [this](TObject* S) { cbQualityPresetsChange(S); };
    tbQuality->OnChange = [this](TObject* S) { tbQualityChange(S); };
    OnCreate = [this](TObject* S) { FormCreate(S); };
    // The handlers are attached before this point because the create handler needs the list, the
    // bar and the value label working together.
    EndLoading();

    FOwnSection = kSection;
    FPlugin = "Encoder_Musepack";
    FOutputName = "title.mpc";
    TranslateButtons();
    RzLabel3->SetCaption(Text("01", "Musepack(MPC) Encoder Settings:"));
    RzLabel1->SetCaption(Text("02", "Profile Options (Quality Presets):"));
    RzLabel2->SetCaption(Text("03", "Quality:"));
    std::vector<std::string> Presets;
    for (const PresetText& P : kPresets)
        Presets.push_back(Text(P.Key, P.Default));
    Refill(cbQualityPresets, Presets);
    // There is no range check here, so the bar must already stand on a preset position: (500 -
    // 200) / 100 selects entry 3.
    SelectPresetSilently((tbQuality->Position() - kPresetBase) / kPresetStep);
}

void TMusePackSettingForm::FormCreate(TObject* Sender) {
    cbQualityPresetsChange(Sender);
}

void TMusePackSettingForm::cbQualityPresetsChange(TObject*) {
    const int Index = cbQualityPresets->ItemIndex();
    // An index of -1 means nothing is selected, and the bar then stays where it is.
    if (Index >= 0) tbQuality->SetPosition(Index * kPresetStep + kPresetBase);
}

void TMusePackSettingForm::tbQualityChange(TObject*) {
    const int Position = tbQuality->Position();
    lblQualityValue->SetCaption(Format("%1.2f", {Position / kQualityScale}));
    // The integer division picks the highest preset not above the position, so 580 selects entry
    // 3. Below 200 or above 800 the list keeps its last selection.
    if (Position >= kPresetBase && Position <= kTopPreset)
        SelectPresetSilently((Position - kPresetBase) / kPresetStep);
}

void TMusePackSettingForm::SelectPresetSilently(int Index) {
    // With the handler left in place, dragging the bar to 580 would select entry 3, whose handler
    // would push the bar back to 500.
    auto Saved = std::move(cbQualityPresets->OnChange);
    cbQualityPresets->OnChange = nullptr;
    cbQualityPresets->SetItemIndex(Index);
    cbQualityPresets->OnChange = std::move(Saved);
}

int TMusePackSettingForm::GetSettings(AudioParamPair* Pairs) {
    PairWriter W(Pairs);
    // The position goes out unscaled, so a shown 5.00 is passed as 500.
    W.Add(0, tbQuality->Position());
    return W.Count();
}

TControl* TMusePackSettingForm::SettingControl(int32_t Id) {
    // Id 0 is the id GetSettings writes; the caption beside the bar stands for it.
    return Id == 0 ? RzLabel2 : nullptr;
}
