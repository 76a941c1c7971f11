// The custom settings of the MP3 plug-in: algorithm quality, output sample rate, constant, average or
// variable bitrate, channel mode, filters, the absolute threshold of hearing, and the stream flags.
#pragma once

#include "engine/plugins/EncoderSettings.h"
#include "output/encoders/SettingBaseFrm.h"

class TLabel;
class TRzCheckBox;
class TRzComboBox;
class TRzGroupBox;
class TRzRadioButton;
class TRzRadioGroup;
class TRzSpinEdit;

// The derived form answers two calls through its overrides, GetSettings and SettingControl, and
// keeps its choices in the controls themselves, as it has no data fields beyond the control
// pointers and constants. It declares no destructor, so it does not free the controls in one of
// its own.
class TLameSettingForm : public TSettingBaseForm {
public:
    explicit TLameSettingForm(TComponent* AOwner);
    // The signature carries no length for Pairs, so the caller has to provide room for the largest
    // set of pairs the form can write.
    int GetSettings(AudioParamPair* Pairs) override;

    // The handlers are ordinary public methods that take any Sender, so several controls can share
    // one. That matters for buttons such as rbSpecify, rbABR and rbVBR, which have no method named
    // after them here.
    void rbAutomaticClick(TObject* Sender);
    void rbCBRClick(TObject* Sender);
    void cbSamplerateClick(TObject* Sender);
    void chkMinVBRClick(TObject* Sender);
    void chkMaxVBRClick(TObject* Sender);
    void rbChannelAutoSelectClick(TObject* Sender);
    void chkDisableAllFiltersClick(TObject* Sender);
    void chkDisableATHClick(TObject* Sender);

    // Control pointers start as null, so code that runs while the form is still being built can
    // meet a control that does not exist yet.
    TRzLabel* RzLabel1 = nullptr;
    TLabel* Label1 = nullptr;
    TRzComboBox* cbAlgorithmQuality = nullptr;
    TRzGroupBox* Samplerate = nullptr;
    TRzRadioButton* rbAutomatic = nullptr;
    TRzRadioButton* rbSpecify = nullptr;
    TRzComboBox* cbSamplerate = nullptr;
    TRzGroupBox* GroupBox1 = nullptr;
    TRzRadioButton* rbCBR = nullptr;
    TRzComboBox* cbCBRValue = nullptr;
    TRzCheckBox* chkFreeFormatBitstream = nullptr;
    TRzRadioButton* rbABR = nullptr;
    TLabel* Label6 = nullptr;
    TRzComboBox* cbABRValue = nullptr;
    TRzRadioButton* rbVBR = nullptr;
    TRzGroupBox* GroupBox2 = nullptr;
    TRzCheckBox* chkMinVBR = nullptr;
    TRzComboBox* cbVBRMinValue = nullptr;
    TRzCheckBox* chkMaxVBR = nullptr;
    TRzComboBox* cbVBRMaxValue = nullptr;
    TRzRadioGroup* rgVBRMethod = nullptr;
    TLabel* Label7 = nullptr;
    TRzComboBox* cbVBRQualityLevel = nullptr;
    TRzCheckBox* chkEnforceMinimumBitrate = nullptr;
    TRzCheckBox* chkWriteVBRInfoTag = nullptr;
    TRzGroupBox* GroupBox7 = nullptr;
    TRzRadioButton* rbChannelAutoSelect = nullptr;
    TRzRadioButton* rbChannelSpecify = nullptr;
    TRzComboBox* cbChannelMode = nullptr;
    TRzGroupBox* GroupBox4 = nullptr;
    TRzCheckBox* chkDisableAllFilters = nullptr;
    TRzCheckBox* chkLowpassFilter = nullptr;
    TRzSpinEdit* edtLowpassFilterValue = nullptr;
    TRzCheckBox* chkHighpassFilter = nullptr;
    TRzSpinEdit* edtHighpassFilterValue = nullptr;
    TRzGroupBox* GroupBox5 = nullptr;
    TRzCheckBox* chkDisableATH = nullptr;
    TRzCheckBox* chkOnlyUseATH = nullptr;
    TRzCheckBox* chkLowerTheATH = nullptr;
    TRzSpinEdit* edtLowerATHValue = nullptr;
    TRzGroupBox* GroupBox6 = nullptr;
    TRzCheckBox* chkDisableTemporalMaskingEffect = nullptr;
    TRzCheckBox* chkDisableShortBlocks = nullptr;
    TRzGroupBox* GroupBox3 = nullptr;
    TRzCheckBox* chkWaveHeader = nullptr;
    TRzCheckBox* chkCopyright = nullptr;
    TRzCheckBox* chkOriginal = nullptr;
    TRzCheckBox* chkCRCErrorProt = nullptr;
    TRzCheckBox* chkStrictISOBitstream = nullptr;
    TRzCheckBox* chkDisableBitReservoir = nullptr;
    TRzCheckBox* chkPrivate = nullptr;

    static constexpr const char* kSection = "LAMEMP3SETTINGS_FORM";
    static constexpr int kClientWidth = 666;
    static constexpr int kClientHeight = 511;
    // The ranges of the spin edits are those the plug-in takes.
    static constexpr int kMaxFrequency = encoder_settings::kLameFilterMaxHz;
    static constexpr int kFrequencyStep = 500;
    // Both defaults have to lie within kMaxFrequency. This one is a whole number of steps (39 *
    // 500), while 800 is not, so adding a step to that gives 1300.
    static constexpr int kDefaultLowpass = 19500;
    static constexpr int kDefaultHighpass = 800;
    static constexpr int kMaxATHLowering = encoder_settings::kLameAthLoweringMaxDb;

private:
    // The order of these helpers matters: anything that sets a caption or attaches a handler needs
    // the control pointers filled in first.
    void BuildBitrateGroup();
    void BuildRightColumn();
    void Translate();
    void BindHandlers();

protected:
    // The ids taken here have to agree with those GetSettings writes, or a setting would be tied
    // to the wrong control.
    TControl* SettingControl(int32_t Id) override;
};
