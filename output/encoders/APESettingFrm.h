// The custom settings of the APE plug-in: the tag format and the compression level.
#pragma once

#include "output/encoders/SettingBaseFrm.h"

class TLabel;
class TRzComboBox;
class TRzGroupBox;
class TRzRadioButton;

// The controls start as null and are set by the constructor; GetSettings reads the tag format and
// level straight from them.
class TAPESettingForm : public TSettingBaseForm {
public:
    explicit TAPESettingForm(TComponent* AOwner);
    // Pairs needs room for two entries; returns how many were written.
    int GetSettings(AudioParamPair* Pairs) override;

    TRzLabel* RzLabel1 = nullptr;
    TRzGroupBox* GroupBox1 = nullptr;
    TRzRadioButton* rbAPETag = nullptr;
    TRzRadioButton* rbId3Tag = nullptr;
    TLabel* Label1 = nullptr;
    TRzComboBox* cbCompressionLevel = nullptr;

    static constexpr const char* kSection = "APESETTINGS_FORM";
    static constexpr int kClientWidth = 320;
    static constexpr int kClientHeight = 192;

protected:
    // Null for ids other than 0 and 1.
    TControl* SettingControl(int32_t Id) override;
};
