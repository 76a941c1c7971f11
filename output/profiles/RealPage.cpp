// The Real page: size, codec version, rate, bitrate with a maximum for variable rate (which the first
// version cannot do), noise reduction and an audio format of the vendor encoder.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"

using namespace profile_pages;

namespace {

// The position of "Real Video 8 (CBR)" in the version list filled below; the two must move
// together.
constexpr int kConstantOnlyEntry = 0;
// Any number but 0 makes Check create radio buttons, and sharing it makes the two exclude each
// other.
constexpr int kTrioGroup = 1;
// Wide enough for "Real Video 10 (CBR & VBR)"; the audio column has nothing on that row.
constexpr int kVersionListWidth = 190;

} // namespace

// RealPanel must exist already; this moves it into Parent and fills it. The audio format list
// starts without entries, and ShowTextList skips it as long as it has none.
void TEditProfileForm::CreateRealPanel(TWinControl* Parent) {
    RealPanel->SetParent(Parent);
    TProfilePageBuilder B(this, RealPanel);
    cbRealFrameSize = B.SizeCombo("cbRealFrameSize", 0, 0, AVISizes());
    B.SizeEdits("edtRealWidth", "edtRealHeight", 0, 1, edtRealWidth, edtRealHeight);
    cbRealVideoCodec = B.Combo(
        "cbRealVideoCodec", "Real Version", 0, 2,
        {"Real Video 8 (CBR)", "Real Video 9 (CBR & VBR)", "Real Video 10 (CBR & VBR)"}, kVersionListWidth);
    cbRealFrameRate = B.Combo("cbRealFrameRate", "Frame Rate:", 0, 3, kWMVRates);
    edtRealVideoBitrate = B.Spin("edtRealVideoBitrate", "Video Bitrate:", 0, 4, 0, BitrateMax, BitrateStep);
    rbRealUseCBR = B.Check("rbRealUseCBR", "Use CBR", B.ControlLeft(0), B.RowTop(5), 80, kTrioGroup);
    rbRealUseVBR = B.Check("rbRealUseVBR", "Use VBR", B.ControlLeft(0) + 85, B.RowTop(5), 80, kTrioGroup);
    edtRealVideoVBRMaxBitrate =
        B.Spin("edtRealVideoVBRMaxBitrate", "Max Bitrate:", 0, 6, 0, BitrateMax, BitrateStep);
    chkRealVideoNoiseReduction =
        B.Check("chkRealVideoNoiseReduction", "Video Noise Reduction", B.ControlLeft(0), B.RowTop(7), 170);
    cbRealAudioFormat = B.ComboBelow("cbRealAudioFormat", "Audio Format:", 1, 0);

    // Comes after the controls are created, because their pointers are copied, and uses the same
    // table that filled the size list.
    BindFrameSize(cbRealFrameSize, edtRealWidth, edtRealHeight, &AVISizes());
    cbRealVideoCodec->OnChange = [this](TObject* S) { cbRealVideoCodecChange(S); };
    for (TspSkinCheckRadioBox* R : {rbRealUseCBR, rbRealUseVBR})
        R->OnClick = [this](TObject* S) { rbRealUseCBRClick(S); };
}

// Serves both radio buttons, so it reads the variable-rate one rather than the sender. It ignores
// whether that button is enabled; UpdateReal covers the constant-only version.
void TEditProfileForm::rbRealUseCBRClick(TObject*) {
    edtRealVideoVBRMaxBitrate->SetEnabled(rbRealUseVBR->Checked());
}

void TEditProfileForm::cbRealVideoCodecChange(TObject*) {
    UpdateReal();
}

// The loop enables or disables all three controls, then the branch corrects the details. For
// version 9 with a constant rate, the maximum is first enabled and then disabled again by the
// click handler. No selected version counts as one that allows variable rate.
void TEditProfileForm::UpdateReal() {
    const bool ConstantOnly = cbRealVideoCodec->ItemIndex() == kConstantOnlyEntry;
    for (TWinControl* C :
         std::initializer_list<TWinControl*>{rbRealUseVBR, edtRealVideoVBRMaxBitrate, rbRealUseCBR})
        C->SetEnabled(!ConstantOnly);
    if (ConstantOnly)
        rbRealUseCBR->SetChecked(true);
    else
        rbRealUseCBRClick(rbRealUseCBR);
}

// The list position is the stored version, so 2 selects "Real Video 10 (CBR & VBR)". The profile's
// own rate mode is checked first and the version rule is applied last: a version 0 profile marked
// as variable ends up on "Use CBR".
void TEditProfileForm::ShowRealProfile(TRealProfile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeReal);
    edtName->SetText(Profile->ProfileName);
    ShowFrameSize(edtRealWidth, edtRealHeight, Profile->Width, Profile->Height);
    cbRealVideoCodec->SetItemIndex(Profile->RealVersion);
    ShowValue(cbRealFrameRate, Profile->FrameRate);
    edtRealVideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    (Profile->UseVBR ? rbRealUseVBR : rbRealUseCBR)->SetChecked(true);
    // With a constant rate the disabled edit repeats the video bitrate, the same value
    // FillRealProfile stores as the maximum.
    edtRealVideoVBRMaxBitrate->SetValue(
        BitsToKbps(Profile->UseVBR ? Profile->VideoVBRMaxBitrate : Profile->VideoBitrate));
    chkRealVideoNoiseReduction->SetChecked(Profile->VideoNoiseReduction);
    ShowTextList(cbRealAudioFormat, Profile->AudioFormatName);
    cbRealVideoCodecChange(cbRealVideoCodec);
    EndShow(RealPanel);
}

// Expects a valid pointer, unlike ShowRealProfile. Without a selected version the stored number is
// -1.
void TEditProfileForm::FillRealProfile(TRealProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Width = static_cast<std::int32_t>(edtRealWidth->Value());
    Profile->Height = static_cast<std::int32_t>(edtRealHeight->Value());
    Profile->RealVersion = static_cast<std::int8_t>(cbRealVideoCodec->ItemIndex());
    Profile->FrameRate = FillValue(cbRealFrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtRealVideoBitrate->Value());
    Profile->UseVBR = rbRealUseVBR->Checked();
    // Needs the bitrate and the mode assigned just above. At 450 kilobits constant, both fields
    // become 450000.
    Profile->VideoVBRMaxBitrate =
        Profile->UseVBR ? KbpsToBits(edtRealVideoVBRMaxBitrate->Value()) : Profile->VideoBitrate;
    Profile->VideoNoiseReduction = chkRealVideoNoiseReduction->Checked();
    Profile->AudioFormatName = cbRealAudioFormat->Text();
    FillAdditionalParams(Profile);
}
