// The custom settings of the AAC plug-in, for both of its containers: quantizer quality, bitrate per
// channel, MPEG version, bandwidth, object type, TNS and mid/side.
#pragma once

#include "engine/plugins/EncoderSettings.h"
#include "output/encoders/SettingBaseFrm.h"

class TLabel;
class TRzCheckBox;
class TRzComboBox;
class TTrackBar;

class TAACSettingForm : public TSettingBaseForm {
public:
    explicit TAACSettingForm(TComponent* AOwner);
    int GetSettings(AudioParamPair* Pairs) override;

    // Keeps the MPEG version list on Item and out of the user's reach (the MP4 container's dialog).
    void FixMpegVersion(int Item);

    void chkQualityClick(TObject* Sender);
    void tbQualityChange(TObject* Sender);

    TRzLabel* lblTitle = nullptr;
    TRzCheckBox* chkQuality = nullptr;
    TTrackBar* tbQuality = nullptr;
    TLabel* Label0 = nullptr;
    TLabel* Label100 = nullptr;
    TLabel* lblQuality = nullptr;
    TLabel* Label1 = nullptr;
    TRzComboBox* cbBitrate = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TRzComboBox* cbMPEGVersion = nullptr;
    TLabel* Label5 = nullptr;
    TRzComboBox* cbBandwidth = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label4 = nullptr;
    TRzComboBox* cbAACObjectType = nullptr;
    TRzCheckBox* chkUseTNS = nullptr;
    TRzCheckBox* chkAllowMidSide = nullptr;

    static constexpr const char* kSection = "AACMP4SETTINGS_FORM";
    static constexpr int kClientWidth = 424;
    static constexpr int kClientHeight = 250;
    static constexpr int kMinQuality = 1;
    static constexpr int kMaxQuality = encoder_settings::kAacQualityMax;

protected:
    TControl* SettingControl(int32_t Id) override;
    std::string SettingValue(int32_t Id, const std::string& Stated) override;
};
