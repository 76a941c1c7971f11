// The MP4 page: MPEG-4 family or H.264 video with constant or variable rate, and AAC audio.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"

using namespace profile_pages;

namespace {

// Zero-based position in kMP4Codecs, compared with the selected index in cbMP4VideoCodecChange. It
// has to follow the order of that list.
constexpr int kH264Entry = 3;
// Shared by the CBR and VBR buttons so that they form one group, in which checking one clears the
// other.
constexpr int kTrioGroup = 1;

} // namespace

void TEditProfileForm::CreateMP4Panel(TWinControl* Parent) {
    MP4Panel->SetParent(Parent);
    TProfilePageBuilder B(this, MP4Panel);
    cbMP4FrameSize = B.SizeCombo("cbMP4FrameSize", 0, 0, MP4Sizes());
    B.SizeEdits("edtMP4Width", "edtMP4Height", 0, 1, edtMP4Width, edtMP4Height);
    cbMP4VideoCodec = B.Combo("cbMP4VideoCodec", "Video Codec:", 0, 2, kMP4Codecs);
    btnMP4VideoCodecConfig = B.MoreButton("btnMP4VideoCodecConfig", 0, 2);
    cbMP4FrameRate = B.Combo("cbMP4FrameRate", "Frame Rate:", 0, 3, kMP4Rates);
    edtMP4VideoBitrate = B.Spin("edtMP4VideoBitrate", "Video Bitrate:", 0, 4, 0, BitrateMax, BitrateStep);
    rbMP4UseCBR = B.Check("rbMP4UseCBR", "Use CBR", B.ControlLeft(0), B.RowTop(5), 80, kTrioGroup);
    // The offset of 85 is the 80 wide CBR button plus a gap of 5.
    rbMP4UseVBR = B.Check("rbMP4UseVBR", "Use VBR", B.ControlLeft(0) + 85, B.RowTop(5), 80, kTrioGroup);
    // One label serves both limit edits on row 6, which is why they are built with empty captions.
    B.Label("Max/Min Bitrate:", 0, 6);
    edtMP4VideoVBRMaxBitrate =
        B.Spin("edtMP4VideoVBRMaxBitrate", "", 0, 6, 0, BitrateMax, BitrateStep, kLimitEditWidth);
    edtMP4VideoVBRMinBitrate =
        B.Spin("edtMP4VideoVBRMinBitrate", "", 0, 6, 0, BitrateMax, BitrateStep, kLimitEditWidth);
    // Both limit edits are built at the left edge of column 0 on the same row. Without this shift
    // by one edit width and a gap, the minimum would lie on top of the maximum.
    edtMP4VideoVBRMinBitrate->SetLeft(B.ControlLeft(0) + kLimitEditWidth + kLimitEditGap);

    cbMP4Frequency = B.Combo("cbMP4Frequency", "Frequency:", 1, 0, kAVIFrequencies);
    cbMP4Channels = B.Combo("cbMP4Channels", "Channels:", 1, 1, kChannels);
    cbMP4AudioBitrate = B.Combo("cbMP4AudioBitrate", "Audio Bitrate:", 1, 2, kMP4AudioBitrates);

    BindFrameSize(cbMP4FrameSize, edtMP4Width, edtMP4Height, &MP4Sizes());
    cbMP4VideoCodec->OnChange = [this](TObject* S) { cbMP4VideoCodecChange(S); };
    // Both buttons get the same handler. It reads the state of the VBR button and not the sender,
    // so a click on either one ends in the same update.
    for (TspSkinCheckRadioBox* R : {rbMP4UseCBR, rbMP4UseVBR})
        R->OnClick = [this](TObject* S) { rbMP4UseCBRClick(S); };
}

void TEditProfileForm::cbMP4VideoCodecChange(TObject*) {
    SetSizeStep(edtMP4Width, edtMP4Height, cbMP4VideoCodec->ItemIndex() == kH264Entry);
}

// Passes the VBR button along with the two limit edits, so their state can follow the chosen rate
// mode.
void TEditProfileForm::rbMP4UseCBRClick(TObject*) {
    UpdateTrio(rbMP4UseVBR, edtMP4VideoVBRMaxBitrate, edtMP4VideoVBRMinBitrate);
}

void TEditProfileForm::ShowMP4Profile(TMP4Profile* Profile) {
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeMP4);
    edtName->SetText(Profile->ProfileName);
    ShowFrameSize(edtMP4Width, edtMP4Height, Profile->Width, Profile->Height);
    cbMP4VideoCodec->SetItemIndex(Profile->MP4VideoCodec);
    ShowValue(cbMP4FrameRate, Profile->FrameRate);
    edtMP4VideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    // Takes the average bitrate as well as the limits, together with both buttons, so the rate
    // mode and its limit edits are set in one step.
    ShowTrio(Profile->UseVBR, Profile->VideoBitrate, Profile->VideoVBRMaxBitrate, Profile->VideoVBRMinBitrate,
             rbMP4UseCBR, rbMP4UseVBR, edtMP4VideoVBRMaxBitrate, edtMP4VideoVBRMinBitrate);
    ShowValue(cbMP4Frequency, Profile->AudioFrequency);
    cbMP4Channels->SetItemIndex(Profile->AudioChannels - 1);
    ShowValue(cbMP4AudioBitrate, Profile->AudioBitrate);
    EndShow(MP4Panel);
}

void TEditProfileForm::FillMP4Profile(TMP4Profile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Width = static_cast<std::int32_t>(edtMP4Width->Value());
    Profile->Height = static_cast<std::int32_t>(edtMP4Height->Value());
    Profile->MP4VideoCodec = static_cast<std::int8_t>(cbMP4VideoCodec->ItemIndex());
    Profile->FrameRate = FillValue(cbMP4FrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtMP4VideoBitrate->Value());
    // Has to follow the line that stores VideoBitrate, because that field is passed in here. In
    // the other order the limits would be worked out beside the previous bitrate.
    FillTrio(Profile->UseVBR, Profile->VideoBitrate, Profile->VideoVBRMaxBitrate, Profile->VideoVBRMinBitrate,
             rbMP4UseVBR, edtMP4VideoVBRMaxBitrate, edtMP4VideoVBRMinBitrate);
    Profile->AudioFrequency = static_cast<std::int32_t>(FillValue(cbMP4Frequency, Profile->AudioFrequency));
    // Index 0 becomes 1 channel and index 1 becomes 2, the reverse of the subtraction in
    // ShowMP4Profile.
    Profile->AudioChannels = cbMP4Channels->ItemIndex() + 1;
    Profile->AudioBitrate = static_cast<std::int32_t>(FillValue(cbMP4AudioBitrate, Profile->AudioBitrate));
    FillAdditionalParams(Profile);
}
