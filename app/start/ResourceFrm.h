// The hidden form that owns what every other form shares: the dialog skin and the main window's
// skin with one set of interface strings, the profile manager, the two vendor-encoder wrappers and
// the three item lists the profile editor copies. It must exist before any skinned form is made.
#pragma once

#include "platform/gui/Forms.h"
#include "platform/gui/ListCtrls.h"

class TspSkinData;
class TspResourceStrData;
class TProfileManager;
class WM9EncoderDllWarper;
class RealEncoderDllWarper;

class TResourceForm : public TForm {
public:
    explicit TResourceForm(TComponent* AOwner);
    ~TResourceForm() override;

    void LoadSkins();
    void LoadProfiles();
    void FillWMVSystemProfiles();
    void FillWMVAudioFormats();
    void FillRealAudioFormats();

    TspSkinData* FormSkinData = nullptr;
    TspSkinData* MainFormSkinData = nullptr;
    TspResourceStrData* spResourceStrData = nullptr;
    TComboBox* cbWMVAudioFormat = nullptr;
    TComboBox* cbSystemProfile = nullptr;
    TComboBox* cbRealAudioFormat = nullptr;

    // Owned for the whole run and never released (see the destructor).
    TProfileManager* ProfileManager = nullptr;
    WM9EncoderDllWarper* WM9Wrapper = nullptr;
    RealEncoderDllWarper* RealWrapper = nullptr;

    static constexpr const char* SkinFolder = "Skins/Vantlor/";
    static constexpr const char* FormSkinFile = "Skin.ini";
    static constexpr const char* MainFormSkinFile = "MainFormSkin.ini";
    static constexpr const char* ProfileFolder = "profiles/";

private:
    TComboBox* MakeList(const char* Name);
};

// The one resource form of the process, made by the start-up before any other form.
extern TResourceForm* ResourceForm;
