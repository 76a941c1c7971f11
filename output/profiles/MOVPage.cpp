// The MOV page: the MP4 page's codecs, sizes and rates at one constant bitrate.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinPanel.h"

using namespace profile_pages;

namespace {

// Zero-based position in kMP4Codecs, so it names the fourth entry. If that list is reordered, this
// number must move with it, or the size step will follow the wrong codec.
constexpr int kH264Entry = 3;

} // namespace

void TEditProfileForm::CreateMOVPanel(TWinControl* Parent) {
    MOVPanel->SetParent(Parent);
    TProfilePageBuilder B(this, MOVPanel);
    cbMOVFrameSize = B.SizeCombo("cbMOVFrameSize", 0, 0, MP4Sizes());
    B.SizeEdits("edtMOVWidth", "edtMOVHeight", 0, 1, edtMOVWidth, edtMOVHeight);
    cbMOVVideoCodec = B.Combo("cbMOVVideoCodec", "Video Codec:", 0, 2, kMP4Codecs);
    btnMOVVideoCodecConfig = B.MoreButton("btnMOVVideoCodecConfig", 0, 2);
    cbMOVFrameRate = B.Combo("cbMOVFrameRate", "Frame Rate:", 0, 3, kMP4Rates);
    edtMOVVideoBitrate = B.Spin("edtMOVVideoBitrate", "Video Bitrate:", 0, 4, 0, BitrateMax, BitrateStep);
    cbMOVFrequency = B.Combo("cbMOVFrequency", "Frequency:", 1, 0, kAVIFrequencies);
    cbMOVChannels = B.Combo("cbMOVChannels", "Channels:", 1, 1, kChannels);
    cbMOVAudioBitrate = B.Combo("cbMOVAudioBitrate", "Audio Bitrate:", 1, 2, kMP4AudioBitrates);
    BindFrameSize(cbMOVFrameSize, edtMOVWidth, edtMOVHeight, &MP4Sizes());
    // Attached at the end, when the width and height edits that the handler uses have been
    // created.
    cbMOVVideoCodec->OnChange = [this](TObject* S) { cbMOVVideoCodecChange(S); };
}

// Passes true only while entry 3 is selected. Another codec, or no selection (-1), passes false,
// so leaving that entry also resets the step.
void TEditProfileForm::cbMOVVideoCodecChange(TObject*) {
    SetSizeStep(edtMOVWidth, edtMOVHeight, cbMOVVideoCodec->ItemIndex() == kH264Entry);
}

void TEditProfileForm::ShowMOVProfile(TMOVProfile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeMOV);
    edtName->SetText(Profile->ProfileName);
    ShowFrameSize(edtMOVWidth, edtMOVHeight, Profile->Width, Profile->Height);
    // The profile stores the list index itself with no table between, so the order of kMP4Codecs
    // decides what a stored number means.
    cbMOVVideoCodec->SetItemIndex(Profile->MOVVideoCodec);
    ShowValue(cbMOVFrameRate, Profile->FrameRate);
    // The profile keeps bits and the edit works in kbps. FillMOVProfile has to make the opposite
    // conversion, or the rate would change scale on each round trip.
    edtMOVVideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    ShowValue(cbMOVFrequency, Profile->AudioFrequency);
    cbMOVChannels->SetItemIndex(Profile->AudioChannels - 1);
    ShowValue(cbMOVAudioBitrate, Profile->AudioBitrate);
    EndShow(MOVPanel);
}

void TEditProfileForm::FillMOVProfile(TMOVProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Width = static_cast<std::int32_t>(edtMOVWidth->Value());
    Profile->Height = static_cast<std::int32_t>(edtMOVHeight->Value());
    // The index fits in eight bits, including -1 when nothing is selected.
    Profile->MOVVideoCodec = static_cast<std::int8_t>(cbMOVVideoCodec->ItemIndex());
    Profile->FrameRate = FillValue(cbMOVFrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtMOVVideoBitrate->Value());
    Profile->AudioFrequency = static_cast<std::int32_t>(FillValue(cbMOVFrequency, Profile->AudioFrequency));
    Profile->AudioChannels = cbMOVChannels->ItemIndex() + 1;
    Profile->AudioBitrate = static_cast<std::int32_t>(FillValue(cbMOVAudioBitrate, Profile->AudioBitrate));
    FillAdditionalParams(Profile);
}
