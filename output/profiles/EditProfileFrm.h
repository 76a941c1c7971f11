// The profile editor's face as the output settings dialog sees it: the eight format panels it borrows
// into its video area, the show operation and the eight fill operations.
// This is a stand-in until the editor's format pages arrive: its panels are empty, ShowProfile
// remembers the profile, and a fill copies the remembered profile's fields and pairs into the given
// profile, so a video choice carries the selected profile unchanged.
#pragma once

#include "app/base/BaseForm.h"

#include <memory>

class TVideoProfile;
class T3GPProfile;
class TAVIProfile;
class TMPEGProfile;
class TMP4Profile;
class TWMVProfile;
class TRealProfile;
class TMOVProfile;
class TFLVProfile;
class TspSkinForm;
class TspSkinPanel;

class TEditProfileForm : public TBaseForm {
public:
    explicit TEditProfileForm(TComponent* AOwner);
    ~TEditProfileForm() override;

    // Shows Profile on its format's panel; null shows nothing: the name becomes "(empty)" and every
    // panel is hidden. The caller keeps the profile.
    void ShowProfile(TVideoProfile* Profile);

    // Write the page of one format and the profile name into Profile.
    void Fill3GPProfile(T3GPProfile* Profile);
    void FillAVIProfile(TAVIProfile* Profile);
    void FillMPEGProfile(TMPEGProfile* Profile);
    void FillMP4Profile(TMP4Profile* Profile);
    void FillWMVProfile(TWMVProfile* Profile);
    void FillRealProfile(TRealProfile* Profile);
    void FillMOVProfile(TMOVProfile* Profile);
    void FillFLVProfile(TFLVProfile* Profile);

    TspSkinForm* DSF = nullptr;
    TspSkinPanel* My3GPPanel = nullptr;
    TspSkinPanel* AVIPanel = nullptr;
    TspSkinPanel* MPEGPanel = nullptr;
    TspSkinPanel* MP4Panel = nullptr;
    TspSkinPanel* WMVPanel = nullptr;
    TspSkinPanel* RealPanel = nullptr;
    TspSkinPanel* MOVPanel = nullptr;
    TspSkinPanel* FLVPanel = nullptr;

private:
    std::unique_ptr<TVideoProfile> FShown; // a copy of the profile last shown, or null
};
