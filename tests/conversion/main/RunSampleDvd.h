// Opens the sample DVD (drive D:) the way a person does: Open DVD, Next in the source dialog, OK in
// the output settings.
#pragma once

#include "conversion/Profilemanager.h"
#include "conversion/main/MainFrm.h"
#include "skin/controls/SkinButton.h"
#include "tests/support/app/AppHarness.h"

namespace testing_support {

inline void OpenSampleDvd(AppHarness& H, TMainForm* F) {
    H.WhenForm("DVDSourceForm", [&H](TCustomForm* Source) {
        H.WhenForm("OutputSettingsForm", [&H](TCustomForm* Output) {
            // The dialog puts the pointer on OK; it enters the button anew, as a hand would.
            H.Display().MouseMove(0, 0);
            H.ClickCentre(dynamic_cast<TControl*>(Output->FindComponent("btnOk")));
        });
        H.ClickCentre(dynamic_cast<TControl*>(Source->FindComponent("btnNext")));
    });
    H.ClickCentre(F->btnOpenDVD);
    H.Pump();
}

// The shipped video profile of that name, loaded by Manager from the runtime folder (null: none).
inline TVideoProfile* ShippedProfile(TProfileManager& Manager, const std::string& Name) {
    Manager.LoadProfiles();
    for (int I = 0; I < Manager.GetCount(); ++I)
        if (Manager.GetProfile(I)->ProfileName == Name) return Manager.GetProfile(I);
    return nullptr;
}

} // namespace testing_support
