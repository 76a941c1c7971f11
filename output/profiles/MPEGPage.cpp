// The MPEG page: MPEG-1 or MPEG-2 video with constant or variable rate, and MPEG audio or AC3.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"

using namespace profile_pages;

namespace {

// Two independent pairs of radio buttons share this panel, so each pair has its own group number.
// With one number for both, choosing VBR would clear the MPEG version.
constexpr int kVersionGroup = 1;
constexpr int kTrioGroup = 2;

} // namespace

void TEditProfileForm::CreateMPEGPanel(TWinControl* Parent) {
    MPEGPanel->SetParent(Parent);
    TProfilePageBuilder B(this, MPEGPanel);
    cbMPEGFrameSize = B.SizeCombo("cbMPEGFrameSize", 0, 0, MPEGSizes());
    B.SizeEdits("edtMPEGWidth", "edtMPEGHeight", 0, 1, edtMPEGWidth, edtMPEGHeight);
    // The version takes row 2, where the other video pages have a codec box, so the settings
    // button on that row belongs to the version.
    B.Label("Version:", 0, 2);
    rbMPEG1 = B.Check("rbMPEG1", "MPEG1", B.ControlLeft(0), B.RowTop(2), 80, kVersionGroup);
    rbMPEG2 = B.Check("rbMPEG2", "MPEG2", B.ControlLeft(0) + 85, B.RowTop(2), 80, kVersionGroup);
    // Gives the version pair a checked button before a profile has been shown.
    rbMPEG2->SetChecked(true);
    btnMPEGVideoCodecConfig = B.MoreButton("btnMPEGVideoCodecConfig", 0, 2);
    cbMPEGFrameRate = B.Combo("cbMPEGFrameRate", "Frame Rate:", 0, 3, kMPEGRates);
    edtMPEGVideoBitrate = B.Spin("edtMPEGVideoBitrate", "Video Bitrate:", 0, 4, 0, BitrateMax, BitrateStep);
    rbMPEGUseCBR = B.Check("rbMPEGUseCBR", "Use CBR", B.ControlLeft(0), B.RowTop(5), 80, kTrioGroup);
    rbMPEGUseVBR = B.Check("rbMPEGUseVBR", "Use VBR", B.ControlLeft(0) + 85, B.RowTop(5), 80, kTrioGroup);
    B.Label("Max/Min Bitrate:", 0, 6);
    edtMPEGVideoVBRMaxBitrate =
        B.Spin("edtMPEGVideoVBRMaxBitrate", "", 0, 6, 0, BitrateMax, BitrateStep, kLimitEditWidth);
    edtMPEGVideoVBRMinBitrate =
        B.Spin("edtMPEGVideoVBRMinBitrate", "", 0, 6, 0, BitrateMax, BitrateStep, kLimitEditWidth);
    // Moves the minimum to the right of the maximum, since both were built at the same place on
    // row 6.
    edtMPEGVideoVBRMinBitrate->SetLeft(B.ControlLeft(0) + kLimitEditWidth + kLimitEditGap);

    // The next audio control starts at row 2 and not row 1, which leaves this box the space of two
    // rows. A control put on row 1 would collide with it.
    cbMPEGAudioType = B.ComboBelow("cbMPEGAudioType", "Audio Type:", 1, 0, {"MPEG-1 Audio Layer2", "AC3"});
    cbMPEGFrequency = B.Combo("cbMPEGFrequency", "Frequency:", 1, 2, {"48000 Hz", "44100 Hz", "32000 Hz"});
    cbMPEGChannels = B.Combo("cbMPEGChannels", "Channels:", 1, 3, kChannels);
    cbMPEGAudioBitrate =
        B.Combo("cbMPEGAudioBitrate", "Audio Bitrate:", 1, 4,
                {"32 kbps", "48 kbps", "56 kbps", "64 kbps", "80 kbps", "96 kbps", "112 kbps", "128 kbps",
                 "160 kbps", "192 kbps", "224 kbps", "256 kbps", "320 kbps", "384 kbps", "448 kbps"});

    BindFrameSize(cbMPEGFrameSize, edtMPEGWidth, edtMPEGHeight, &MPEGSizes());
    cbMPEGAudioType->OnChange = [this](TObject* S) { cbMPEGAudioTypeChange(S); };
    // One handler serves both buttons, because it looks at the VBR button whichever of them was
    // clicked.
    for (TspSkinCheckRadioBox* R : {rbMPEGUseCBR, rbMPEGUseVBR})
        R->OnClick = [this](TObject* S) { rbMPEGUseCBRClick(S); };
}

void TEditProfileForm::rbMPEGUseCBRClick(TObject*) {
    UpdateTrio(rbMPEGUseVBR, edtMPEGVideoVBRMaxBitrate, edtMPEGVideoVBRMinBitrate);
}

void TEditProfileForm::cbMPEGAudioTypeChange(TObject*) {}

// The name, size, version and rates go in between BeginShow and EndShow, and a null profile leaves
// before that pair is entered.
void TEditProfileForm::ShowMPEGProfile(TMPEGProfile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeMPEG);
    edtName->SetText(Profile->ProfileName);
    ShowFrameSize(edtMPEGWidth, edtMPEGHeight, Profile->Width, Profile->Height);
    (Profile->MPEGVersion != 0 ? rbMPEG2 : rbMPEG1)->SetChecked(true);
    ShowValue(cbMPEGFrameRate, Profile->FrameRate);
    edtMPEGVideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    // ShowTrio sets the CBR and VBR buttons and the limit edits from the profile, so they are not
    // set one by one here.
    ShowTrio(Profile->UseVBR, Profile->VideoBitrate, Profile->VideoVBRMaxBitrate, Profile->VideoVBRMinBitrate,
             rbMPEGUseCBR, rbMPEGUseVBR, edtMPEGVideoVBRMaxBitrate, edtMPEGVideoVBRMinBitrate);
    // The audio type is stored as the list index: 0 is MPEG-1 Audio Layer2 and 1 is AC3. Frequency
    // and audio bitrate are passed as values instead, so they don't depend on list positions.
    cbMPEGAudioType->SetItemIndex(Profile->MPEGAudioType);
    ShowValue(cbMPEGFrequency, Profile->AudioFrequency);
    cbMPEGChannels->SetItemIndex(Profile->AudioChannels - 1);
    ShowValue(cbMPEGAudioBitrate, Profile->AudioBitrate);
    EndShow(MPEGPanel);
}

void TEditProfileForm::FillMPEGProfile(TMPEGProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Width = static_cast<std::int32_t>(edtMPEGWidth->Value());
    Profile->Height = static_cast<std::int32_t>(edtMPEGHeight->Value());
    // Stored as 0 for MPEG1 and 1 for MPEG2. ShowMPEGProfile treats each nonzero number as MPEG2,
    // so a stored 2 shows as MPEG2 and comes back as 1.
    Profile->MPEGVersion = rbMPEG1->Checked() ? 0 : 1;
    Profile->FrameRate = FillValue(cbMPEGFrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtMPEGVideoBitrate->Value());
    // VideoBitrate must already hold the edited value, since it is passed in together with the
    // limits.
    FillTrio(Profile->UseVBR, Profile->VideoBitrate, Profile->VideoVBRMaxBitrate, Profile->VideoVBRMinBitrate,
             rbMPEGUseVBR, edtMPEGVideoVBRMaxBitrate, edtMPEGVideoVBRMinBitrate);
    Profile->MPEGAudioType = static_cast<std::int8_t>(cbMPEGAudioType->ItemIndex());
    Profile->AudioFrequency = static_cast<std::int32_t>(FillValue(cbMPEGFrequency, Profile->AudioFrequency));
    Profile->AudioChannels = cbMPEGChannels->ItemIndex() + 1;
    Profile->AudioBitrate = static_cast<std::int32_t>(FillValue(cbMPEGAudioBitrate, Profile->AudioBitrate));
    FillAdditionalParams(Profile);
}
