/*
 * Builds the AAC dialog and turns its state into numbered parameter pairs. The constructor creates
 * the controls, fills in captions and defaults, and runs the quality handler once so that the
 * enabled states match the check box. GetSettings reads the controls back as pairs, while
 * SettingControl and SettingValue tell, for the same ids, which control and which wording stand
 * for a setting. FixMpegVersion overrides values the constructor has set, so it has to come after
 * construction.
 */
#include "output/encoders/AACSettingFrm.h"

#include "output/encoders/SettingControls.h"
#include "platform/core/Text.h"
#include "platform/gui/ComCtrls.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzGlyphButton.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzComboBox.h"

namespace {

// Written in place of a number when quality is unticked or the bitrate is Auto; the pair itself is
// still written.
constexpr int kNotSet = -1;
// The MPEG version list: "MPEG 2" is version 1 to the plug-in, "MPEG 4" version 0.
constexpr int kMpeg2Item = 0;
constexpr int kMpeg2 = 1;
constexpr int kMpeg4 = 0;
// The plug-in's object types by entry: Main, Low Complexity, LTP.
constexpr int kObjectTypes[] = {0, 1, 3};
constexpr int kDefaultBandwidthItem = 1; // 18000
constexpr int kDefaultObjectTypeItem = 1;

} // namespace

TAACSettingForm::TAACSettingForm(TComponent* AOwner) : TSettingBaseForm(AOwner) {
    using namespace setting_controls;
    SetName("AACSettingForm");
    SetClientSize(kClientWidth, kClientHeight);
    lblTitle = BuildFrame("lblTitle");
    chkQuality = Check(this, this, "chkQuality", 16, 48, 150);
    tbQuality = Track(this, this, "tbQuality", Rect(24, 66, 340, 98), kMinQuality, kMaxQuality);
    tbQuality->SetTickStyle(tsManual); // the ends only
    tbQuality->SetPosition(kMaxQuality);
    Label0 = Label(this, this, "Label0", 30, 102, "0");
    Label100 = Label(this, this, "Label100", 276, 102);
    lblQuality = Label(this, this, "lblQuality", 356, 74);
    Label1 = Label(this, this, "Label1", 16, 127);
    cbBitrate = List(this, this, "cbBitrate", 110, 123, 100);
    Label2 = Label(this, this, "Label2", 216, 127);
    Label3 = Label(this, this, "Label3", 16, 159);
    cbMPEGVersion = List(this, this, "cbMPEGVersion", 110, 155, 100, {"MPEG 2", "MPEG 4"}, 1);
    Label5 = Label(this, this, "Label5", 226, 159);
    cbBandwidth =
        List(this, this, "cbBandwidth", 320, 155, 66, {"16000", "18000", "19500"}, kDefaultBandwidthItem);
    Label6 = Label(this, this, "Label6", 392, 159, "Hz");
    Label4 = Label(this, this, "Label4", 16, 191);
    cbAACObjectType = List(this, this, "cbAACObjectType", 110, 187, 120, {"Main", "Low Complexity", "LTP"},
                           kDefaultObjectTypeItem);
    chkUseTNS = Check(this, this, "chkUseTNS", 244, 189, 80, true);
    chkAllowMidSide = Check(this, this, "chkAllowMidSide", 328, 189, 92, true);
    chkQuality->OnClick = [this](TObject* S) { chkQualityClick(S); };
    tbQuality->OnChange = [this](TObject* S) { tbQualityChange(S); };

    FOwnSection = kSection;
    FPlugin = "Encoder_AacMp4";
    FOutputName = "title.aac";
    TranslateButtons();
    lblTitle->SetCaption(Text("01", "AAC/MP4 Encoder Settings:"));
    chkQuality->SetCaption(Text("02", "Quantizer Quality:"));
    Label100->SetCaption(Text("03", "100(Default)"));
    Label1->SetCaption(Text("04", "Bitrate:"));
    Label2->SetCaption(Text("05", "bps/ch"));
    // The first entry must stay Auto: GetSettings takes item 0, or no selection, as no fixed
    // bitrate and reads the others as numbers.
    Refill(cbBitrate, {Text("06", "Auto"), "64000", "80000", "96000", "112000", "128000", "144000", "160000",
                       "192000", "224000", "240000", "256000", "320000"});
    cbBitrate->SetItemIndex(0);
    Label3->SetCaption(Text("07", "MPEG Version"));
    Label5->SetCaption(Text("08", "Bandwidth"));
    Label4->SetCaption(Text("09", "AAC Object Type"));
    chkUseTNS->SetCaption(Text("10", "Use TNS"));
    chkAllowMidSide->SetCaption(Text("11", "Allow Mid/Side"));
    // Set by hand, as the slider got its position before OnChange was bound.
    lblQuality->SetCaption(IntToStr(tbQuality->Position()));
    chkQualityClick(chkQuality);
}

void TAACSettingForm::FixMpegVersion(int Item) {
    // The M4A format's dialog: its files are MP4 files.
    FOutputName = "title.mp4";
    // Item is a list index, not the plug-in's version: item 1, MPEG 4, makes GetSettings write 0.
    // The disabled list keeps its selection, so GetSettings still reads it.
    cbMPEGVersion->SetItemIndex(Item);
    cbMPEGVersion->SetEnabled(false);
}

void TAACSettingForm::chkQualityClick(TObject*) {
    const bool On = chkQuality->GetChecked();
    tbQuality->SetEnabled(On);
    Label0->SetEnabled(On);
    Label100->SetEnabled(On);
}

void TAACSettingForm::tbQualityChange(TObject*) {
    lblQuality->SetCaption(IntToStr(tbQuality->Position()));
}

// The ids are those GetSettings writes. A list is represented by its caption label, and quality by
// its check box rather than its slider.
TControl* TAACSettingForm::SettingControl(int32_t Id) {
    switch (Id) {
    case 0:
        return Label1;
    case 1:
        return chkQuality;
    case 2:
        return Label5;
    case 3:
        return Label3;
    case 4:
        return Label4;
    case 5:
        return chkAllowMidSide;
    case 6:
        return chkUseTNS;
    default:
        return nullptr;
    }
}

// Versions and object types are written as codes, so the list's wording replaces them: object type
// 3 is given as LTP. Other settings keep Stated.
std::string TAACSettingForm::SettingValue(int32_t Id, const std::string& Stated) {
    if (Id == 3) return cbMPEGVersion->Text();
    if (Id == 4) return cbAACObjectType->Text();
    return Stated;
}

// Pairs needs room for seven entries. The ids are not written in ascending order, and the return
// value is the number of pairs written.
int TAACSettingForm::GetSettings(AudioParamPair* Pairs) {
    using setting_controls::SelectedNumber;
    PairWriter W(Pairs);
    W.Add(1, chkQuality->GetChecked() ? tbQuality->Position() : kNotSet);
    // Bits per second for each channel: the plug-in multiplies by the channels.
    W.Add(0, cbBitrate->ItemIndex() <= 0 ? kNotSet : SelectedNumber(cbBitrate));
    W.Add(2, SelectedNumber(cbBandwidth));
    W.Add(3, cbMPEGVersion->ItemIndex() == kMpeg2Item ? kMpeg2 : kMpeg4);
    const int ObjectType = cbAACObjectType->ItemIndex();
    // With nothing selected the index is -1, which would read before the table, so the pair is
    // left out. LTP, item 2, gives 3.
    if (ObjectType >= 0) W.Add(4, kObjectTypes[ObjectType]);
    W.Add(6, chkUseTNS->GetChecked() ? 1 : 0);
    W.Add(5, chkAllowMidSide->GetChecked() ? 1 : 0);
    return W.Count();
}
