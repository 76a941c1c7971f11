/*
 * Builds the Ogg Vorbis settings form, where four radio buttons choose between a quality on a
 * track bar and three kinds of bitrate. One click handler serves all four: it enables the controls
 * of the chosen mode and gives the bitrate lists their starting values. The bar's handler turns
 * the position into a quality and an estimated bitrate, and the list handlers keep the minimum
 * from passing the maximum. Selections made by code go through SelectSilently, so the lists do not
 * react to each other. GetSettings finally reads the controls and writes just the pairs that
 * belong to the checked mode.
 */
#include "output/encoders/OggSettingFrm.h"

#include "output/encoders/SettingControls.h"
#include "platform/core/Text.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/Shapes.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"

namespace {

using namespace setting_controls;

// The estimate's pieces: gentle below quality 4.1, steeper up to 8.1 and 9.1, steepest above.
// The arithmetic is extended precision throughout, rounded to a double once before the tenths are
// cut, which is what the shown values were taken from.
constexpr double kFirstBend = 4.1;
constexpr double kSecondBend = 8.1;
constexpr double kThirdBend = 9.1;
// Long double literals keep the products in extended precision where that type is wider than
// double; plain 0.01 and 0.1 would bring in the rounding of a double.
constexpr long double kHundredth = 0.01L;
constexpr long double kTenth = 0.1L;

// These numbers are written out as the value of pair 0, so they are part of what the plug-in
// receives and not merely internal labels.
constexpr int kModeQuality = 0;
constexpr int kModeVBR = 1;
constexpr int kModeABR = 2;
constexpr int kModeCBR = 3;
// Entries of the three bitrate lists: 64 and 256 for the variable range, 128 as the nominal value.
constexpr int kLowestItem = 0;
// Like the other two, this is an index into kBitrates, so inserting or removing a rate there means
// adjusting all three.
constexpr int kVBRMaxItem = 8;
constexpr int kNominalItem = 4;

// The rates must stay in ascending order, because the change handlers compare list indexes and not
// the numbers.
const std::vector<std::string> kBitrates = {"64",  "80",  "96",  "112", "128",
                                            "160", "192", "224", "256", "320"};

// Sets a list's selection without its change handler.
void SelectSilently(TRzComboBox* List, int Index) {
    // Detaching the handler matters when two lists are set in turn. Going from average to
    // variable, the minimum becomes 0 while the maximum is still -1; a live handler would pull the
    // minimum back to -1 and leave it blank.
    auto Saved = std::move(List->OnChange);
    List->OnChange = nullptr;
    List->SetItemIndex(Index);
    List->OnChange = std::move(Saved);
}

} // namespace

// Each further piece adds a term to 32 * Q. Quality 4 gives 16 * 4 + 64 = 128, quality 5 gives
// 160, quality 8.5 gives 272 + 16 = 288, and quality 10 gives 320 + 64 + 116 = 500.
double EstimateOggBitrate(double Quality) {
    const long double Q = Quality;
    long double C;
    if (Quality < kFirstBend)
        C = 16 * Q + 64;
    else if (Quality < kSecondBend)
        C = 32 * Q;
    else if (Quality < kThirdBend)
        C = 32 * Q + 32 * (Q - 8);
    else
        C = 32 * Q + 32 * (Q - 8) + 116 * (Q - 9);
    const double Rounded = static_cast<double>(C);
    // The cast cuts and does not round: quality 4.06 gives 128.96, which becomes 1289 tenths and
    // is returned as 128.9.
    const auto Tenths = static_cast<long long>(static_cast<long double>(Rounded) * 10);
    return static_cast<double>(Tenths * kTenth);
}

TOggSettingForm::TOggSettingForm(TComponent* AOwner) : TSettingBaseForm(AOwner) {
    SetName("OggSettingForm");
    SetClientSize(kClientWidth, kClientHeight);
    RzLabel1 = BuildFrame("RzLabel1");
    Label4 = Label(this, this, "Label4", 12, 42);
    Bevel2 = Line(this, this, "Bevel2", Rect(230, 49, kClientWidth - 12, 51));
    // This button starts checked, so the click handler called at the end of the constructor finds
    // the quality mode chosen.
    rbQualitySettings = Radio(this, this, "rbQualitySettings", 20, 60, 140, true);
    tbQuality = Track(this, this, "tbQuality", Rect(28, 78, 290, 110), kMinQuality, kMaxQuality);
    tbQuality->SetTickStyle(tsAuto);
    tbQuality->SetFrequency(kTickStep);
    lblWorst = Label(this, this, "lblWorst", 34, 112);
    lblBest = Label(this, this, "lblBest", 262, 112);
    lblQuality = Label(this, this, "lblQuality", 300, 70);
    lblQualityValue = Label(this, this, "lblQualityValue", 346, 70);
    lblBitrate = Label(this, this, "lblBitrate", 300, 92);
    lblBitrateValue = Label(this, this, "lblBitrateValue", 346, 92);
    Label9 = Label(this, this, "Label9", 12, 130);
    Bevel1 = Line(this, this, "Bevel1", Rect(140, 137, kClientWidth - 12, 139));
    rbVBR = Radio(this, this, "rbVBR", 20, 148, 120);
    rbABR = Radio(this, this, "rbABR", 146, 148, 120);
    rbCBR = Radio(this, this, "rbCBR", 272, 148, 120);
    Label10 = Label(this, this, "Label10", 20, 176);
    cbMinBitrate = List(this, this, "cbMinBitrate", 72, 178, 54, kBitrates);
    Label11 = Label(this, this, "Label11", 140, 176);
    cbNominalBitrate = List(this, this, "cbNominalBitrate", 192, 178, 54, kBitrates);
    Label12 = Label(this, this, "Label12", 260, 176);
    cbMaxBitrate = List(this, this, "cbMaxBitrate", 314, 178, 54, kBitrates);
    // One handler can serve all four buttons because it reads which one is checked and ignores the
    // sender.
    for (TRzRadioButton* R : {rbQualitySettings, rbVBR, rbABR, rbCBR})
        R->OnClick = [this](TObject* S) { rbQualitySettingsClick(S); };
    tbQuality->OnChange = [this](TObject* S) { tbQualityChange(S); };
    cbMinBitrate->OnChange = [this](TObject* S) { cbMinBitrateChange(S); };
    cbMaxBitrate->OnChange = [this](TObject* S) { cbMaxBitrateChange(S); };
    cbNominalBitrate->OnChange = [this](TObject* S) { cbNominalBitrateChange(S); };

    FOwnSection = kSection;
    FPlugin = "Encoder_OggVorbis";
    FOutputName = "title.ogg";
    TranslateButtons();
    RzLabel1->SetCaption(Text("01", "OGG Vorbis Encoder Settings:"));
    Label4->SetCaption(Text("02", "Use Quality Management(Recommended)"));
    rbQualitySettings->SetCaption(Text("03", "Quality Settings:"));
    lblQuality->SetCaption(Text("04", "Quality:"));
    lblBitrate->SetCaption(Text("05", "Bitrate:"));
    lblWorst->SetCaption(Text("06", "Worst"));
    lblBest->SetCaption(Text("07", "Best"));
    Label9->SetCaption(Text("08", "Use Bitrate manager"));
    rbVBR->SetCaption(Text("09", "Variable Bitrate"));
    rbABR->SetCaption(Text("10", "Average Bitrate"));
    rbCBR->SetCaption(Text("11", "Constant Bitrate"));
    Label10->SetCaption(Text("12", "Minimun\nBitrate"));
    Label11->SetCaption(Text("13", "Nominal\nBitrate"));
    Label12->SetCaption(Text("14", "Maximum\nBitrate"));
    FQuality = 0;
    FBitrate = 0;
    // Called directly to bring the enabled states in line with the opening mode, without waiting
    // for a click.
    rbQualitySettingsClick(rbQualitySettings);
    // The handler attached above fills in the figures when the bar moves: position 400 becomes
    // quality 4 and an estimate of 128 kbps. Moving the bar before attaching it would leave both
    // value labels unset.
    tbQuality->SetPosition(kOpeningQuality);
}

// Entering a bitrate mode resets the lists it uses, so an earlier choice there is lost. The
// quality mode only disables the lists and leaves their selections alone.
void TOggSettingForm::rbQualitySettingsClick(TObject*) {
    const bool Quality = rbQualitySettings->GetChecked();
    for (TControl* C : std::initializer_list<TControl*>{tbQuality, lblWorst, lblBest, lblQuality, lblBitrate,
                                                        lblQualityValue, lblBitrateValue})
        C->SetEnabled(Quality);
    cbMinBitrate->SetEnabled(rbVBR->GetChecked());
    cbMaxBitrate->SetEnabled(rbVBR->GetChecked());
    cbNominalBitrate->SetEnabled(rbABR->GetChecked() || rbCBR->GetChecked());
    if (rbVBR->GetChecked()) {
        SelectSilently(cbMinBitrate, kLowestItem);
        SelectSilently(cbMaxBitrate, kVBRMaxItem);
    } else if (rbABR->GetChecked()) {
        // An index of -1 clears the list: an average bitrate is given by its nominal value alone.
        SelectSilently(cbMinBitrate, -1);
        SelectSilently(cbMaxBitrate, -1);
        SelectSilently(cbNominalBitrate, kNominalItem);
    } else if (rbCBR->GetChecked()) {
        // All three lists show 128 at first; the disabled minimum and maximum then follow the
        // nominal one through cbNominalBitrateChange.
        SelectSilently(cbNominalBitrate, kNominalItem);
        SelectSilently(cbMinBitrate, kNominalItem);
        SelectSilently(cbMaxBitrate, kNominalItem);
    }
}

void TOggSettingForm::tbQualityChange(TObject*) {
    // Position 425 becomes quality 4.25, for which the estimate is 32 * 4.25 = 136.
    FQuality = static_cast<double>(tbQuality->Position() * kHundredth);
    FBitrate = EstimateOggBitrate(FQuality);
    lblQualityValue->SetCaption(FloatToStr(FQuality));
    lblBitrateValue->SetCaption(FloatToStr(FBitrate) + " kbps");
}

// The minimum is pulled down to the maximum.
void TOggSettingForm::cbMinBitrateChange(TObject*) {
    // The list just changed gives way, not the other one: with a maximum of 128, picking 192 as
    // the minimum sets it back to 128.
    if (cbMaxBitrate->ItemIndex() < cbMinBitrate->ItemIndex())
        SelectSilently(cbMinBitrate, cbMaxBitrate->ItemIndex());
}

// The maximum is pushed up to the minimum.
void TOggSettingForm::cbMaxBitrateChange(TObject*) {
    // With a minimum of 96, picking 64 as the maximum turns it into 96. Equal values are allowed.
    if (cbMaxBitrate->ItemIndex() < cbMinBitrate->ItemIndex())
        SelectSilently(cbMaxBitrate, cbMinBitrate->ItemIndex());
}

// A constant bitrate is its own minimum and maximum.
void TOggSettingForm::cbNominalBitrateChange(TObject*) {
    // For an average bitrate the minimum and maximum must stay blank, so the choice is not copied
    // to them.
    if (!rbCBR->GetChecked()) return;
    SelectSilently(cbMinBitrate, cbNominalBitrate->ItemIndex());
    SelectSilently(cbMaxBitrate, cbNominalBitrate->ItemIndex());
}

TControl* TOggSettingForm::SettingControl(int32_t Id) {
    // The ids are those GetSettings writes. Id 0 has no single control, so the checked mode button
    // stands for it; the others map to captions, and an unknown id gives null.
    switch (Id) {
    case 0:
        for (TRzRadioButton* Mode : {rbQualitySettings, rbVBR, rbABR, rbCBR})
            if (Mode->GetChecked()) return Mode;
        return nullptr;
    case 1:
        return lblQuality;
    case 2:
        return Label10;
    case 3:
        return Label12;
    case 4:
        return Label11;
    default:
        return nullptr;
    }
}

int TOggSettingForm::GetSettings(AudioParamPair* Pairs) {
    // Pairs needs room for three entries, the most written here: the variable mode gives ids 0, 2
    // and 3, the other modes two.
    PairWriter W(Pairs);
    // The first checked mode; with none checked no mode pair is written and the quality is.
    const std::pair<TRzRadioButton*, int> Modes[] = {
        {rbQualitySettings, kModeQuality}, {rbVBR, kModeVBR}, {rbABR, kModeABR}, {rbCBR, kModeCBR}};
    int Mode = kModeQuality;
    for (auto [Radio, Value] : Modes) {
        if (!Radio->GetChecked()) continue;
        Mode = Value;
        W.Add(0, Mode);
        break;
    }
    switch (Mode) {
    case kModeQuality:
        // The raw position in hundredths is written, 400 for quality 4, and not the converted
        // FQuality.
        W.Add(1, tbQuality->Position());
        break;
    case kModeVBR:
        W.Add(2, SelectedNumber(cbMinBitrate));
        W.Add(3, SelectedNumber(cbMaxBitrate));
        break;
    // Average and constant bitrate both come here and differ only in the mode written as pair 0.
    default:
        W.Add(4, SelectedNumber(cbNominalBitrate));
        break;
    }
    return W.Count();
}
