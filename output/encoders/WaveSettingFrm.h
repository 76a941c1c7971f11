// The custom settings of the WAV plug-in: sample format, rate and channels.
#pragma once

#include "output/encoders/SettingBaseFrm.h"

class TLabel;
class TRzComboBox;

// Adds three labelled lists to the common frame. SettingValue is not overridden, so messages give
// the values as the verdict states them.
class TWaveSettingForm : public TSettingBaseForm {
public:
    explicit TWaveSettingForm(TComponent* AOwner);
    int GetSettings(AudioParamPair* Pairs) override;

    TRzLabel* RzLabel1 = nullptr;
    TLabel* Label1 = nullptr;
    TRzComboBox* cbCompression = nullptr;
    TLabel* Label2 = nullptr;
    TRzComboBox* cbSamplerate = nullptr;
    TLabel* Label3 = nullptr;
    TRzComboBox* cbChannelMode = nullptr;

    // Hides the base's kSection; the button texts still come from the base's section through
    // FSectionName.
    static constexpr const char* kSection = "WAVESETTINGS_FORM";
    static constexpr int kClientWidth = 264;
    static constexpr int kClientHeight = 190;

protected:
    TControl* SettingControl(int32_t Id) override;
};
