// The AVI page: frame size, codec, rate and bitrate with constant or variable rate, and six audio
// codecs of which only MP3 takes a bitrate.
#include "output/profiles/ProfilePages.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinSpinEdit.h"
#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"

using namespace profile_pages;

namespace {

// Position of "H264" in the codec list below, counted from 0; it has to move with that entry.
constexpr int kH264Entry = 7;
// The two group numbers differ so that the audio codec and the bitrate mode are separate choices
// on one panel.
constexpr int kAudioGroup = 2;
constexpr int kTrioGroup = 1;
constexpr int kAudioBoxStep = 70;

} // namespace

void TEditProfileForm::CreateAVIPanel(TWinControl* Parent) {
    // The panel must exist by now; CreateEditorControls makes it together with its sheet before
    // calling this.
    AVIPanel->SetParent(Parent);
    TProfilePageBuilder B(this, AVIPanel);
    cbAVIFrameSize = B.SizeCombo("cbAVIFrameSize", 0, 0, AVISizes());
    B.SizeEdits("edtAVIWidth", "edtAVIHeight", 0, 1, edtAVIWidth, edtAVIHeight);
    cbAVIVideoCodec = B.Combo("cbAVIVideoCodec", "Video Codec:", 0, 2,
                              {"MPEG4", "DIVX", "XVID", "MSMPEG4 V1", "MSMPEG4 V2", "MSMPEG4 V3",
                               "Motion JPEG", "H264", "ZLIB", "Uncompressed"});
    btnAVIVideoCodecConfig = B.MoreButton("btnAVIVideoCodecConfig", 0, 2);
    cbAVIFrameRate = B.Combo("cbAVIFrameRate", "Frame Rate:", 0, 3, kAVIRates);
    edtAVIVideoBitrate = B.Spin("edtAVIVideoBitrate", "Video Bitrate:", 0, 4, 0, BitrateMax, BitrateStep);
    rbAVIUseCBR = B.Check("rbAVIUseCBR", "Use CBR", B.ControlLeft(0), B.RowTop(5), 80, kTrioGroup);
    rbAVIUseVBR = B.Check("rbAVIUseVBR", "Use VBR", B.ControlLeft(0) + 85, B.RowTop(5), 80, kTrioGroup);
    B.Label("Max/Min Bitrate:", 0, 6);
    edtAVIVideoVBRMaxBitrate =
        B.Spin("edtAVIVideoVBRMaxBitrate", "", 0, 6, 0, BitrateMax, BitrateStep, kLimitEditWidth);
    edtAVIVideoVBRMinBitrate =
        B.Spin("edtAVIVideoVBRMinBitrate", "", 0, 6, 0, BitrateMax, BitrateStep, kLimitEditWidth);
    // Spin put this box into the same cell as the maximum, so it is moved right by one box and a
    // gap.
    edtAVIVideoVBRMinBitrate->SetLeft(B.ControlLeft(0) + kLimitEditWidth + kLimitEditGap);

    B.Label("Audio Codec:", 1, 0);
    const char* Names[6] = {"rbAVI_MP3", "rbAVI_PCM", "rbAVI_ADPCM", "rbAVI_ALAW", "rbAVI_ULAW", "rbAVI_AC3"};
    const char* Captions[6] = {"MP3", "PCM", "ADPCM", "A-LAW", "U-LAW", "AC3"};
    TspSkinCheckRadioBox** Boxes[6] = {&rbAVI_MP3,  &rbAVI_PCM,  &rbAVI_ADPCM,
                                       &rbAVI_ALAW, &rbAVI_ULAW, &rbAVI_AC3};
    // Three boxes to a row: I = 4 lands 70 pixels in, on row 2. The position in these arrays is
    // also the codec code, so they must keep step with the Audio arrays in ShowAVIProfile and
    // FillAVIProfile.
    for (int I = 0; I < 6; ++I) {
        *Boxes[I] = B.Check(Names[I], Captions[I], B.LabelLeft(1) + (I % 3) * kAudioBoxStep,
                            B.RowTop(1 + I / 3), kAudioBoxStep - 2, kAudioGroup);
        (*Boxes[I])->OnClick = [this](TObject* S) { rbAVI_MP3Click(S); };
    }
    // Hidden but still made: a profile with code 5 has a box to check, and filling reads 5 back
    // from it.
    rbAVI_AC3->SetVisible(false);
    cbAVIFrequency = B.Combo("cbAVIFrequency", "Frequency:", 1, 3, kAVIFrequencies);
    cbAVIChannels = B.Combo("cbAVIChannels", "Channels:", 1, 4, kChannels);
    cbAVIAudioBitrate = B.Combo("cbAVIAudioBitrate", "Audio Bitrate:", 1, 5,
                                {"64 kbps", "80 kbps", "96 kbps", "112 kbps", "128 kbps", "160 kbps",
                                 "192 kbps", "224 kbps", "256 kbps", "320 kbps", "384 kbps"});

    // Comes after cbAVIAudioBitrate is made, because a click raised by this change runs
    // UpdateAVIAudio, which uses that list.
    rbAVI_MP3->SetChecked(true);
    BindFrameSize(cbAVIFrameSize, edtAVIWidth, edtAVIHeight, &AVISizes());
    cbAVIVideoCodec->OnChange = [this](TObject* S) { cbAVIVideoCodecChange(S); };
    for (TspSkinCheckRadioBox* R : {rbAVIUseCBR, rbAVIUseVBR})
        R->OnClick = [this](TObject* S) { rbAVIUseCBRClick(S); };
}

void TEditProfileForm::cbAVIVideoCodecChange(TObject*) {
    // H264 is singled out by its position in the list, so the size step has to be set again
    // whenever the codec changes.
    SetSizeStep(edtAVIWidth, edtAVIHeight, cbAVIVideoCodec->ItemIndex() == kH264Entry);
}

void TEditProfileForm::rbAVIUseCBRClick(TObject*) {
    // Bound to the CBR and the VBR box alike, so the limits are updated whichever of the two is
    // clicked.
    UpdateTrio(rbAVIUseVBR, edtAVIVideoVBRMaxBitrate, edtAVIVideoVBRMinBitrate);
}

void TEditProfileForm::rbAVI_MP3Click(TObject*) {
    UpdateAVIAudio();
}

void TEditProfileForm::UpdateAVIAudio() {
    // Disabling leaves the selection alone, and FillAVIProfile reads the list for the other codecs
    // too.
    cbAVIAudioBitrate->SetEnabled(rbAVI_MP3->Checked());
}

void TEditProfileForm::ShowAVIProfile(TAVIProfile* Profile) {
    // Leaves before BeginShow, so that BeginShow and EndShow stay paired.
    if (!Profile) return ShowNothing();
    BeginShow(kFormatCodeAVI);
    edtName->SetText(Profile->ProfileName);
    ShowFrameSize(edtAVIWidth, edtAVIHeight, Profile->Width, Profile->Height);
    // The stored codec is the list position itself. Reordering the entries would change what saved
    // profiles mean.
    cbAVIVideoCodec->SetItemIndex(Profile->AVIVideoCodec);
    ShowValue(cbAVIFrameRate, Profile->FrameRate);
    // Profiles hold bits while the box shows kilobits; FillAVIProfile converts back.
    edtAVIVideoBitrate->SetValue(BitsToKbps(Profile->VideoBitrate));
    ShowTrio(Profile->UseVBR, Profile->VideoBitrate, Profile->VideoVBRMaxBitrate, Profile->VideoVBRMinBitrate,
             rbAVIUseCBR, rbAVIUseVBR, edtAVIVideoVBRMaxBitrate, edtAVIVideoVBRMinBitrate);
    TspSkinCheckRadioBox* Audio[6] = {rbAVI_MP3, rbAVI_PCM, rbAVI_ADPCM, rbAVI_ALAW, rbAVI_ULAW, rbAVI_AC3};
    const int Code = Profile->AVIAudioCodec;
    // Codes 1 to 5 check their own box; 0 and anything outside the range, such as 9 or -1, check
    // MP3, so the index stays within the array.
    Audio[Code >= 1 && Code <= 5 ? Code : 0]->SetChecked(true);
    UpdateAVIAudio();
    ShowValue(cbAVIFrequency, Profile->AudioFrequency);
    // The profile stores a count and the list counts from 0: 2 channels select entry 1.
    // FillAVIProfile adds the 1 back.
    cbAVIChannels->SetItemIndex(Profile->AudioChannels - 1);
    ShowValue(cbAVIAudioBitrate, Profile->AudioBitrate);
    EndShow(AVIPanel);
}

void TEditProfileForm::FillAVIProfile(TAVIProfile* Profile) {
    Profile->ProfileName = edtName->Text();
    Profile->Width = static_cast<std::int32_t>(edtAVIWidth->Value());
    Profile->Height = static_cast<std::int32_t>(edtAVIHeight->Value());
    Profile->AVIVideoCodec = static_cast<std::int8_t>(cbAVIVideoCodec->ItemIndex());
    Profile->FrameRate = FillValue(cbAVIFrameRate, Profile->FrameRate);
    Profile->VideoBitrate = KbpsToBits(edtAVIVideoBitrate->Value());
    // VideoBitrate is filled just above because it is handed on here together with the limits.
    FillTrio(Profile->UseVBR, Profile->VideoBitrate, Profile->VideoVBRMaxBitrate, Profile->VideoVBRMinBitrate,
             rbAVIUseVBR, edtAVIVideoVBRMaxBitrate, edtAVIVideoVBRMinBitrate);
    TspSkinCheckRadioBox* Audio[6] = {rbAVI_MP3, rbAVI_PCM, rbAVI_ADPCM, rbAVI_ALAW, rbAVI_ULAW, rbAVI_AC3};
    // Stops at the first checked box, whose position is the code: A-LAW gives 3. With no box
    // checked the profile keeps the codec it had.
    for (int Code = 0; Code < 6; ++Code)
        if (Audio[Code]->Checked()) {
            Profile->AVIAudioCodec = static_cast<std::int8_t>(Code);
            break;
        }
    Profile->AudioFrequency = static_cast<std::int32_t>(FillValue(cbAVIFrequency, Profile->AudioFrequency));
    Profile->AudioChannels = cbAVIChannels->ItemIndex() + 1;
    Profile->AudioBitrate = static_cast<std::int32_t>(FillValue(cbAVIAudioBitrate, Profile->AudioBitrate));
    FillAdditionalParams(Profile);
}
