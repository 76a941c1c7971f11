#include "output/profiles/EditProfileFrm.h"

#include "app/base/AppSkins.h"
#include "conversion/Profilemanager.h"
#include "platform/core/Strings.h"
#include "skin/controls/SkinPanel.h"
#include "skin/form/SkinForm.h"

#include <algorithm>

namespace {

constexpr const char* kEmptyProfileName = "(empty)";

// The page fields of each profile class: what a fill writes besides the name and the pairs.
void CopyPage(T3GPProfile& To, const T3GPProfile& From) {
    To.Format3GP = From.Format3GP;
    To.FrameRate = From.FrameRate;
    To.VideoCodec = From.VideoCodec;
    To.VideoBitrate = From.VideoBitrate;
    To.VideoBitrateTolerance = From.VideoBitrateTolerance;
    To.AudioCodec = From.AudioCodec;
    To.AudioFrequency = From.AudioFrequency;
    To.AudioChannels = From.AudioChannels;
    To.AudioBitrate = From.AudioBitrate;
}

void CopyPage(TAVIProfile& To, const TAVIProfile& From) {
    To.AVIVideoCodec = From.AVIVideoCodec;
    To.FrameRate = From.FrameRate;
    To.VideoBitrate = From.VideoBitrate;
    To.UseVBR = From.UseVBR;
    To.VideoVBRMaxBitrate = From.VideoVBRMaxBitrate;
    To.VideoVBRMinBitrate = From.VideoVBRMinBitrate;
    To.AVIAudioCodec = From.AVIAudioCodec;
    To.AudioFrequency = From.AudioFrequency;
    To.AudioChannels = From.AudioChannels;
    To.AudioBitrate = From.AudioBitrate;
}

void CopyPage(TMPEGProfile& To, const TMPEGProfile& From) {
    To.MPEGVersion = From.MPEGVersion;
    To.FrameRate = From.FrameRate;
    To.VideoBitrate = From.VideoBitrate;
    To.UseVBR = From.UseVBR;
    To.VideoVBRMaxBitrate = From.VideoVBRMaxBitrate;
    To.VideoVBRMinBitrate = From.VideoVBRMinBitrate;
    To.MPEGAudioType = From.MPEGAudioType;
    To.AudioFrequency = From.AudioFrequency;
    To.AudioChannels = From.AudioChannels;
    To.AudioBitrate = From.AudioBitrate;
}

template <class P> void CopyMP4Like(P& To, const P& From) {
    To.FrameRate = From.FrameRate;
    To.VideoBitrate = From.VideoBitrate;
    To.UseVBR = From.UseVBR;
    To.VideoVBRMaxBitrate = From.VideoVBRMaxBitrate;
    To.VideoVBRMinBitrate = From.VideoVBRMinBitrate;
    To.AudioFrequency = From.AudioFrequency;
    To.AudioChannels = From.AudioChannels;
    To.AudioBitrate = From.AudioBitrate;
}

void CopyPage(TMP4Profile& To, const TMP4Profile& From) {
    To.MP4VideoCodec = From.MP4VideoCodec;
    CopyMP4Like(To, From);
}

void CopyPage(TMOVProfile& To, const TMOVProfile& From) {
    To.MOVVideoCodec = From.MOVVideoCodec;
    CopyMP4Like(To, From);
}

void CopyPage(TFLVProfile& To, const TFLVProfile& From) {
    To.FrameRate = From.FrameRate;
    To.VideoBitrate = From.VideoBitrate;
    To.AudioFrequency = From.AudioFrequency;
    To.AudioChannels = From.AudioChannels;
    To.AudioBitrate = From.AudioBitrate;
}

void CopyPage(TWMVProfile& To, const TWMVProfile& From) {
    To.UseSystemProfile = From.UseSystemProfile;
    To.SystemProfileName = From.SystemProfileName;
    To.WMV_Version = From.WMV_Version;
    To.FrameRate = From.FrameRate;
    To.VideoBitrate = From.VideoBitrate;
    To.UseVBR = From.UseVBR;
    To.VBRVideoQuality = From.VBRVideoQuality;
    To.AudioFormatName = From.AudioFormatName;
}

void CopyPage(TRealProfile& To, const TRealProfile& From) {
    To.RealVersion = From.RealVersion;
    To.FrameRate = From.FrameRate;
    To.VideoBitrate = From.VideoBitrate;
    To.UseVBR = From.UseVBR;
    To.VideoVBRMaxBitrate = From.VideoVBRMaxBitrate;
    To.VideoNoiseReduction = From.VideoNoiseReduction;
    To.AudioFormatName = From.AudioFormatName;
}

// The shown profile's page, name and pairs into To; with nothing of To's class shown, only the name
// "(empty)" (the page keeps its defaults).
template <class P> void FillFrom(const TVideoProfile* Shown, P* To) {
    if (To == nullptr) return;
    const auto* From = dynamic_cast<const P*>(Shown);
    if (From == nullptr) {
        To->ProfileName = kEmptyProfileName;
        return;
    }
    To->ProfileName = From->ProfileName;
    To->Width = From->Width;
    To->Height = From->Height;
    CopyPage(*To, *From);
    To->AdditionalParamNames->Clear();
    To->AdditionalParamValues->Clear();
    int count = std::min(From->AdditionalParamNames->GetCount(), From->AdditionalParamValues->GetCount());
    for (int i = 0; i < count; ++i) {
        To->AdditionalParamNames->Add(From->AdditionalParamNames->Get(i));
        To->AdditionalParamValues->Add(From->AdditionalParamValues->Get(i));
    }
}

} // namespace

TEditProfileForm::TEditProfileForm(TComponent* AOwner) : TBaseForm(AOwner) {
    SetName("EditProfileForm");
    SetCaption("Profile Editor");
    DSF = new TspSkinForm(this);
    DSF->SetName("DSF");
    auto MakePanel = [this](const char* Name) {
        auto* P = new TspSkinPanel(this);
        P->SetName(Name);
        P->SkinDataName = "panel";
        P->SetParent(this);
        P->SetVisible(false);
        return P;
    };
    My3GPPanel = MakePanel("My3GPPanel");
    AVIPanel = MakePanel("AVIPanel");
    MPEGPanel = MakePanel("MPEGPanel");
    MP4Panel = MakePanel("MP4Panel");
    WMVPanel = MakePanel("WMVPanel");
    RealPanel = MakePanel("RealPanel");
    MOVPanel = MakePanel("MOVPanel");
    FLVPanel = MakePanel("FLVPanel");
    AssignAppSkins(this);
}

TEditProfileForm::~TEditProfileForm() = default;

void TEditProfileForm::ShowProfile(TVideoProfile* Profile) {
    FShown = Profile != nullptr ? Profile->Clone() : nullptr;
    TspSkinPanel* Panels[] = {My3GPPanel, AVIPanel,  MPEGPanel, MP4Panel,
                              WMVPanel,   RealPanel, MOVPanel,  FLVPanel};
    if (Profile == nullptr)
        for (TspSkinPanel* P : Panels)
            P->SetVisible(false);
}

void TEditProfileForm::Fill3GPProfile(T3GPProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillAVIProfile(TAVIProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillMPEGProfile(TMPEGProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillMP4Profile(TMP4Profile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillWMVProfile(TWMVProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillRealProfile(TRealProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillMOVProfile(TMOVProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
void TEditProfileForm::FillFLVProfile(TFLVProfile* Profile) {
    FillFrom(FShown.get(), Profile);
}
