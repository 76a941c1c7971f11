// The custom settings of the Ogg Vorbis plug-in: a quality with an estimate of the bitrate it gives,
// or a variable, average or constant bitrate.
#pragma once

#include "engine/plugins/EncoderSettings.h"
#include "output/encoders/SettingBaseFrm.h"

class TBevel;
class TLabel;
class TRzComboBox;
class TRzRadioButton;
class TTrackBar;

// The bitrate in kbit/s that a quality (0.01 to 10) gives about, to a tenth.
double EstimateOggBitrate(double Quality);

// The chosen mode is not stored in a field; it is read from the radio buttons whenever it is
// needed, so they must have exactly one checked for a complete result.
class TOggSettingForm : public TSettingBaseForm {
public:
    explicit TOggSettingForm(TComponent* AOwner);
    int GetSettings(AudioParamPair* Pairs) override;

    // Despite its name, this serves all four mode buttons.
    void rbQualitySettingsClick(TObject* Sender);
    void tbQualityChange(TObject* Sender);
    void cbMinBitrateChange(TObject* Sender);
    void cbMaxBitrateChange(TObject* Sender);
    void cbNominalBitrateChange(TObject* Sender);

    // Both getters return what the last move of the bar worked out. Switching to a bitrate mode
    // does not clear them, so they do not tell which mode is active.
    double Quality() const { return FQuality; }
    double Bitrate() const { return FBitrate; }

    TRzLabel* RzLabel1 = nullptr;
    TLabel* Label4 = nullptr;
    TBevel* Bevel2 = nullptr;
    TRzRadioButton* rbQualitySettings = nullptr;
    TTrackBar* tbQuality = nullptr;
    TLabel* lblWorst = nullptr;
    TLabel* lblBest = nullptr;
    TLabel* lblQuality = nullptr;
    TLabel* lblQualityValue = nullptr;
    TLabel* lblBitrate = nullptr;
    TLabel* lblBitrateValue = nullptr;
    TLabel* Label9 = nullptr;
    TBevel* Bevel1 = nullptr;
    TRzRadioButton* rbVBR = nullptr;
    TRzRadioButton* rbABR = nullptr;
    TRzRadioButton* rbCBR = nullptr;
    TLabel* Label10 = nullptr;
    TRzComboBox* cbMinBitrate = nullptr;
    TLabel* Label11 = nullptr;
    TRzComboBox* cbNominalBitrate = nullptr;
    TLabel* Label12 = nullptr;
    TRzComboBox* cbMaxBitrate = nullptr;

    static constexpr const char* kSection = "OGGSETTINGS_FORM";
    static constexpr int kClientWidth = 398;
    static constexpr int kClientHeight = 259;
    // Bar positions are hundredths of a quality, so the lowest is 0.01, the opening one 4.00, and
    // a tick step of 100 is one whole quality.
    static constexpr int kMinQuality = 1;
    static constexpr int kMaxQuality = encoder_settings::kVorbisQualityMax;
    static constexpr int kOpeningQuality = 400;
    static constexpr int kTickStep = 100;

private:
    // tbQualityChange sets the two together, which keeps the estimate matched to its quality.
    double FQuality = 0;
    double FBitrate = 0;

protected:
    TControl* SettingControl(int32_t Id) override;
};
