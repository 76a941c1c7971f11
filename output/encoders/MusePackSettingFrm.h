// The custom settings of the Musepack plug-in: one quality, chosen on a track bar or through the
// named presets, which follow each other.
#pragma once

#include "engine/plugins/EncoderSettings.h"
#include "output/encoders/SettingBaseFrm.h"

class TBevel;
class TRzComboBox;
class TTrackBar;

class TMusePackSettingForm : public TSettingBaseForm {
public:
    explicit TMusePackSettingForm(TComponent* AOwner);
    int GetSettings(AudioParamPair* Pairs) override;

    void FormCreate(TObject* Sender);
    void cbQualityPresetsChange(TObject* Sender);
    void tbQualityChange(TObject* Sender);

    TRzLabel* RzLabel3 = nullptr;
    TRzLabel* RzLabel1 = nullptr;
    TRzComboBox* cbQualityPresets = nullptr;
    TBevel* Bevel2 = nullptr;
    TRzLabel* RzLabel2 = nullptr;
    TTrackBar* tbQuality = nullptr;
    TRzLabel* lblQualityValue = nullptr;

    static constexpr const char* kSection = "MUSEPACKSETTINGS_FORM";
    static constexpr int kWidth = 386;
    static constexpr int kHeight = 242;
    static constexpr int kMinQuality = 1;
    static constexpr int kMaxQuality = encoder_settings::kMusepackQualityMax;
    // Preset entry N stands for quality N * 100 + 200.
    static constexpr int kPresetBase = 200;
    static constexpr int kPresetStep = 100;
    static constexpr int kPresetCount = 7;
    static constexpr int kDefaultPreset = 3;

private:
    void SelectPresetSilently(int Index);

protected:
    TControl* SettingControl(int32_t Id) override;
};
