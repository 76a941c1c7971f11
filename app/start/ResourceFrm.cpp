#include "app/start/ResourceFrm.h"

#include "app/base/AppProfiles.h"
#include "app/base/AppSkins.h"
#include "conversion/Profilemanager.h"
#include "conversion/VendorEncoderLibraries.h"
#include "output/profiles/EditProfileFrm.h"
#include "platform/core/Files.h"
#include "skin/model/SkinData.h"

#include <vector>

TResourceForm* ResourceForm = nullptr;

namespace {

// The profile managers stay reachable after their form goes: their profiles are still read while the
// other forms are destroyed, and nothing frees them before the process ends.
std::vector<TProfileManager*>& KeptProfileManagers() {
    static auto* Kept = new std::vector<TProfileManager*>;
    return *Kept;
}

} // namespace

TResourceForm::TResourceForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("ResourceForm");
    SetBorderStyle(bsNone);
    SetBorderIcons({});
    SetCaption("ResourceForm");
    spResourceStrData = new TspResourceStrData(this);
    spResourceStrData->SetName("spResourceStrData");
    for (TspSkinData** Skin : {&FormSkinData, &MainFormSkinData}) {
        *Skin = new TspSkinData(this);
        (*Skin)->SetSkinnableForm(true);
        (*Skin)->EnableSkinEffects = true;
        (*Skin)->ShowButtonGlowFrames = true;
        (*Skin)->ShowCaptionButtonGlowFrames = true;
        (*Skin)->SetSkinIndex(0);
        (*Skin)->SetResourceStrData(spResourceStrData);
    }
    FormSkinData->SetName("FormSkinData");
    MainFormSkinData->SetName("MainFormSkinData");
    // The forms made from here on take their skins from these two.
    SetAppSkins(FormSkinData, MainFormSkinData);
    cbWMVAudioFormat = MakeList("cbWMVAudioFormat");
    cbSystemProfile = MakeList("cbSystemProfile");
    cbRealAudioFormat = MakeList("cbRealAudioFormat");

    ProfileManager = new TProfileManager(ExecutableFolder() + ProfileFolder);
    KeptProfileManagers().push_back(ProfileManager);
    SetAppProfileManager(ProfileManager);
    VendorLibraries& Vendors = TheVendorLibraries();
    Vendors.Load();
    WM9Wrapper = Vendors.WM9.get();
    RealWrapper = Vendors.Real.get();
    // Every profile editor works on this manager and copies these lists.
    TEditProfileForm::SetSources(
        {ProfileManager, cbSystemProfile->Items(), cbWMVAudioFormat->Items(), cbRealAudioFormat->Items()});
}

// The profile manager, the wrappers and their libraries live until the process ends: the encoder
// objects of a run may still use them while the forms go.
TResourceForm::~TResourceForm() {
    TEditProfileForm::SetSources({});
    SetAppSkins(nullptr, nullptr);
}

TComboBox* TResourceForm::MakeList(const char* Name) {
    auto* List = new TComboBox(this);
    List->SetName(Name);
    List->SetStyle(csDropDownList);
    List->SetParent(this);
    return List;
}

void TResourceForm::LoadSkins() {
    const std::string Folder = ExecutableFolder() + SkinFolder;
    FormSkinData->LoadFromFile(Folder + FormSkinFile);
    MainFormSkinData->LoadFromFile(Folder + MainFormSkinFile);
}

void TResourceForm::LoadProfiles() {
    ProfileManager->LoadProfiles();
    FillWMVSystemProfiles();
    FillWMVAudioFormats();
    FillRealAudioFormats();
}

namespace {

void SelectFirst(TComboBox* List) {
    if (List->Items()->Count() > 0) List->SetItemIndex(0);
}

} // namespace

void TResourceForm::FillWMVSystemProfiles() {
    if (!WM9Wrapper) return;
    for (const std::string& Name : WMVSystemProfileNames(WM9Wrapper))
        cbSystemProfile->Items()->Add(Name);
    SelectFirst(cbSystemProfile);
}

void TResourceForm::FillWMVAudioFormats() {
    if (!WM9Wrapper) return;
    for (const std::string& Name : WMVAudioFormatNames(WM9Wrapper))
        cbWMVAudioFormat->Items()->Add(Name);
    SelectFirst(cbWMVAudioFormat);
}

void TResourceForm::FillRealAudioFormats() {
    if (!RealWrapper) return;
    for (const auto& [Name, Codec] : RealAudioFormats(RealWrapper))
        cbRealAudioFormat->Items()->AddObject(Name,
                                              reinterpret_cast<TObject*>(static_cast<std::intptr_t>(Codec)));
    SelectFirst(cbRealAudioFormat);
}
