// The FLV page: one video codec, the MP4 page's sizes, its own rates and audio bitrates.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinPanel.h"

using namespace profile_pages;

// FLVPanel has to exist already, since this only parents it and puts controls on it. The two
// numbers after a caption are column and row: video settings go in column 0, audio settings in
// column 1.
void TEditProfileForm::CreateFLVPanel(TWinControl* Parent) {
    FLVPanel->SetParent(Parent);
    TProfilePageBuilder B(this, FLVPanel);
    cbFLVFrameSize = B.SizeCombo("cbFLVFrameSize", 0, 0, MP4Sizes());
    B.SizeEdits("edtFLVWidth", "edtFLVHeight", 0, 1, edtFLVWidth, edtFLVHeight);
    cbFLVVideoCodec = B.Combo("cbFLVVideoCodec", "Video Codec:", 0, 2, {"Sorenson Spark"});
    // Neither ShowFLVProfile nor FillFLVProfile touches this box, so its single entry is selected
    // once here.
    cbFLVVideoCodec->SetItemIndex(0);
    btnFLVVideoCodecConfig = B.MoreButton("btnFLVVideoCodecConfig", 0, 2);
    cbFLVFrameRate = B.Combo("cbFLVFrameRate", "Frame Rate:", 0, 3, kFLVRates);
    edtFLVVideoBitrate = B.Spin("edtFLVVideoBitrate", "Video Bitrate:", 0, 4, 0, BitrateMax, BitrateStep);
    cbFLVFrequency = B.Combo("cbFLVFrequency", "Frequency:", 1, 0, kAVIFrequencies);
    cbFLVChannels = B.Combo("cbFLVChannels", "Channels:", 1, 1, kChannels);
    cbFLVAudioBitrate = B.Combo("cbFLVAudioBitrate", "Audio Bitrate:", 1, 2,
                                {"64 kbps", "80 kbps", "96 kbps", "112 kbps", "128 kbps", "160 kbps",
                                 "192 kbps", "224 kbps", "256 kbps"});
    // Runs after the box and both edits exist, and passes the same list that filled the box, so a
    // position in the box and a position in the list mean the same size.
    BindFrameSize(cbFLVFrameSize, edtFLVWidth, edtFLVHeight, &MP4Sizes());
}

// A null profile switches to the empty state before a control of this page is touched.
void TEditProfileForm::ShowFLVProfile(TFLVProfile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeFLV);
    edtName->SetText(Profile->ProfileName);
    ShowFrameSize(edtFLVWidth, edtFLVHeight, Profile->Width, Profile->Height);
    ShowValue(cbFLVFrameRate, Profile->FrameRate);
    edtFLVVideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    ShowValue(cbFLVFrequency, Profile->AudioFrequency);
    // The field holds a channel count and the box an index: 1 channel selects entry 0, 2 channels
    // entry 1. FillFLVProfile adds the 1 back.
    cbFLVChannels->SetItemIndex(Profile->AudioChannels - 1);
    ShowValue(cbFLVAudioBitrate, Profile->AudioBitrate);
    EndShow(FLVPanel);
}

// Profile is dereferenced at once, so unlike ShowFLVProfile this needs a non-null pointer.
void TEditProfileForm::FillFLVProfile(TFLVProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Width = static_cast<std::int32_t>(edtFLVWidth->Value());
    Profile->Height = static_cast<std::int32_t>(edtFLVHeight->Value());
    Profile->FrameRate = FillValue(cbFLVFrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtFLVVideoBitrate->Value());
    Profile->AudioFrequency = static_cast<std::int32_t>(FillValue(cbFLVFrequency, Profile->AudioFrequency));
    Profile->AudioChannels = cbFLVChannels->ItemIndex() + 1;
    Profile->AudioBitrate = static_cast<std::int32_t>(FillValue(cbFLVAudioBitrate, Profile->AudioBitrate));
    FillAdditionalParams(Profile);
}
