// The WMV page: either one of the vendor encoder's system profiles, or size, version, rate, bitrate,
// quality-based variable rate and an audio format of the vendor encoder.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinTrackBar.h"

using namespace profile_pages;

namespace {

constexpr int kQualityEditWidth = 50;
// Wide enough for "Windows Media Video 9", short of the audio column.
constexpr int kVersionListWidth = 180;

} // namespace

// WMVPanel must exist already. The handlers are attached at the end, after every control they
// touch has been created.
void TEditProfileForm::CreateWMVPanel(TWinControl* Parent) {
    WMVPanel->SetParent(Parent);
    TProfilePageBuilder B(this, WMVPanel);
    chkUseSystemProfile =
        B.Check("chkUseSystemProfile", "Use System Profile", B.LabelLeft(0), B.RowTop(0), 140);
    cbSystemProfile = B.Combo("cbSystemProfile", "", 0, 0);
    // The list shares its row with the check box, so it is moved from the column position to 160
    // and stretched by 355 to the right edge at 515.
    cbSystemProfile->SetLeft(B.LabelLeft(0) + 150);
    cbSystemProfile->SetWidth(B.RightEdge() - B.LabelLeft(0) - 150);
    cbWMVFrameSize = B.SizeCombo("cbWMVFrameSize", 0, 1, AVISizes());
    B.SizeEdits("edtWMVWidth", "edtWMVHeight", 0, 2, edtWMVWidth, edtWMVHeight);
    cbWMVVersion = B.Combo("cbWMVVersion", "WMV Version", 0, 3,
                           {"Windows Media Video 7", "Windows Media Video 8", "Windows Media Video 9"},
                           kVersionListWidth);
    cbWMVFrameRate = B.Combo("cbWMVFrameRate", "Frame Rate:", 0, 4, kWMVRates);
    edtWMVVideoBitrate = B.Spin("edtWMVVideoBitrate", "Video Bitrate:", 0, 5, 0, BitrateMax, WMVBitrateStep);
    chkWMVUseVBR = B.Check("chkWMVUseVBR", "Use VBR", B.ControlLeft(1), B.RowTop(1), 100);
    B.Label("VBR Quality:", 1, 2);
    tbWMVVBRQuality = new TspSkinTrackBar(this);
    tbWMVVBRQuality->SetName("tbWMVVBRQuality");
    tbWMVVBRQuality->SkinDataName = "htrackbar";
    tbWMVVBRQuality->SetParent(WMVPanel);
    // The bar and its edit share the right column: the bar covers 385 to 461, the edit 465 to 515.
    tbWMVVBRQuality->SetBounds(B.ControlLeft(1), B.RowTop(2), B.ControlWidth(1) - kQualityEditWidth - 4, 24);
    tbWMVVBRQuality->SetMinValue(QualityMin);
    tbWMVVBRQuality->SetMaxValue(QualityMax);
    edtWMVVBRQuality = B.Spin("edtWMVVBRQuality", "", 1, 2, QualityMin, QualityMax, 1, kQualityEditWidth);
    edtWMVVBRQuality->SetLeft(B.RightEdge() - kQualityEditWidth);
    // Both get the starting value by hand, since the handlers that keep them equal are not
    // attached yet.
    tbWMVVBRQuality->SetValue(QualityWithoutVBR);
    edtWMVVBRQuality->SetValue(QualityWithoutVBR);
    cbWMVAudioFormat = B.ComboBelow("cbWMVAudioFormat", "Audio Format:", 1, 3);

    BindFrameSize(cbWMVFrameSize, edtWMVWidth, edtWMVHeight, &AVISizes());
    chkWMVUseVBR->OnClick = [this](TObject* S) { chkWMVUseVBRClick(S); };
    chkUseSystemProfile->OnClick = [this](TObject* S) { chkUseSystemProfileClick(S); };
    tbWMVVBRQuality->OnChange = [this](TObject* S) { tbWMVVBRQualityChange(S); };
    edtWMVVBRQuality->OnChange = [this](TObject* S) { edtWMVVBRQualityChange(S); };
}

// Looks at the box's enabled state as well as its check mark, so a system profile also disables
// the quality while the box stays checked.
void TEditProfileForm::chkWMVUseVBRClick(TObject*) {
    edtWMVVBRQuality->SetEnabled(chkWMVUseVBR->Enabled() && chkWMVUseVBR->Checked());
    tbWMVVBRQuality->SetEnabled(edtWMVVBRQuality->Enabled());
}

void TEditProfileForm::chkUseSystemProfileClick(TObject*) {
    UpdateWMV();
}

// A system profile and the page's own settings exclude each other. The order matters: the loop
// sets the enabled state of chkWMVUseVBR, and the closing call reads it to decide on the quality
// controls.
void TEditProfileForm::UpdateWMV() {
    const bool System = chkUseSystemProfile->Checked();
    cbSystemProfile->SetEnabled(System);
    for (TWinControl* C :
         std::initializer_list<TWinControl*>{cbWMVFrameSize, edtWMVWidth, edtWMVHeight, cbWMVVersion,
                                             edtWMVVideoBitrate, chkWMVUseVBR, cbWMVAudioFormat})
        C->SetEnabled(!System);
    // Without a system profile the quality is there only for variable rate.
    chkWMVUseVBRClick(chkWMVUseVBR);
}

// This and the next handler copy the quality between bar and edit. Each takes the other's handler
// off while writing, so one change does not bounce back and forth between the two.
void TEditProfileForm::tbWMVVBRQualityChange(TObject*) {
    const TNotifyEvent H = edtWMVVBRQuality->OnChange;
    edtWMVVBRQuality->OnChange = nullptr;
    edtWMVVBRQuality->SetValue(tbWMVVBRQuality->Value());
    edtWMVVBRQuality->OnChange = H;
}

void TEditProfileForm::edtWMVVBRQualityChange(TObject*) {
    const TNotifyEvent H = tbWMVVBRQuality->OnChange;
    tbWMVVBRQuality->OnChange = nullptr;
    // The bar takes whole numbers, so a fraction typed in the edit is cut off.
    tbWMVVBRQuality->SetValue(static_cast<int>(edtWMVVBRQuality->Value()));
    tbWMVVBRQuality->OnChange = H;
}

// The check boxes are set before UpdateWMV, which derives from them what is enabled.
void TEditProfileForm::ShowWMVProfile(TWMVProfile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeWMV);
    edtName->SetText(Profile->ProfileName);
    chkUseSystemProfile->SetChecked(Profile->UseSystemProfile);
    // Without a system profile the list keeps its earlier selection, and FillWMVProfile stores
    // that text in either case.
    if (Profile->UseSystemProfile) ShowTextList(cbSystemProfile, Profile->SystemProfileName);
    ShowFrameSize(edtWMVWidth, edtWMVHeight, Profile->Width, Profile->Height);
    cbWMVVersion->SetItemIndex(Profile->WMV_Version);
    ShowValue(cbWMVFrameRate, Profile->FrameRate);
    edtWMVVideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    chkWMVUseVBR->SetChecked(Profile->UseVBR);
    // Only the bar is set; the edit follows through the bar's change handler. Without variable
    // rate the page shows QualityWithoutVBR, not the stored number.
    tbWMVVBRQuality->SetValue(Profile->UseVBR ? Profile->VBRVideoQuality : QualityWithoutVBR);
    ShowTextList(cbWMVAudioFormat, Profile->AudioFormatName);
    UpdateWMV();
    EndShow(WMVPanel);
}

// Controls disabled by a system profile are read as well, so the size, version and bitrate on the
// page are stored along with the system profile's name. Without a selected version, -1 is stored.
void TEditProfileForm::FillWMVProfile(TWMVProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->UseSystemProfile = chkUseSystemProfile->Checked();
    Profile->SystemProfileName = cbSystemProfile->Text();
    Profile->Width = static_cast<std::int32_t>(edtWMVWidth->Value());
    Profile->Height = static_cast<std::int32_t>(edtWMVHeight->Value());
    Profile->WMV_Version = static_cast<std::int8_t>(cbWMVVersion->ItemIndex());
    Profile->FrameRate = FillValue(cbWMVFrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtWMVVideoBitrate->Value());
    Profile->UseVBR = chkWMVUseVBR->Checked();
    // Without variable rate 0 is stored whatever the bar shows; ShowWMVProfile does not read it
    // back in that case.
    Profile->VBRVideoQuality = Profile->UseVBR ? tbWMVVBRQuality->Value() : 0;
    Profile->AudioFormatName = cbWMVAudioFormat->Text();
    FillAdditionalParams(Profile);
}
