/*
 * Holds the two skins as plain pointers, which it never frees, and hands them to components.
 * VisitSkinned finds the way a component takes a skin and passes on a matching getter and setter,
 * so AssignAppSkins and SkinDataOf follow the same rules. SetAppSkins has to come first:
 * AssignAppSkins hands out the pointers held at that moment, null included, and a later change
 * does not reach components already served.
 */
#include "app/base/AppSkins.h"

#include "skin/bases/SkinClient.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinnedClasses.h"

#include <algorithm>

namespace {

TspSkinData* GDialogSkin = nullptr;
TspSkinData* GMainWindowSkin = nullptr;

// Calls Skinned(client-or-ops) for the ways a component takes a skin; false when it takes none.
template <class F> bool VisitSkinned(TComponent* C, F&& Skinned) {
    // The first match wins: a skin form, then a skin client, then a control whose class is
    // registered.
    if (auto* Form = dynamic_cast<TspSkinForm*>(C))
        return Skinned([Form] { return Form->SkinData(); }, [Form](TspSkinData* S) { Form->SetSkinData(S); });
    if (auto* Client = dynamic_cast<TspSkinClient*>(C))
        return Skinned([Client] { return Client->SkinData(); },
                       [Client](TspSkinData* S) { Client->SetSkinData(S); });
    auto* Control = dynamic_cast<TControl*>(C);
    if (Control == nullptr) return false;
    const TspSkinnedClassOps* Ops = TspSkinnedClasses::Find(Control, kSkinHandOverOrder);
    if (Ops == nullptr) return false;
    return Skinned([Ops, Control] { return Ops->SkinData(Control); },
                   [Ops, Control](TspSkinData* S) { Ops->SetSkinData(Control, S); });
}

} // namespace

void SetAppSkins(TspSkinData* Dialog, TspSkinData* MainWindow) {
    GDialogSkin = Dialog;
    GMainWindowSkin = MainWindow;
}

TspSkinData* DialogSkin() {
    return GDialogSkin;
}
TspSkinData* MainWindowSkin() {
    return GMainWindowSkin;
}

void AssignAppSkins(TComponent* Owner, std::span<const std::string_view> MainWindowNames) {
    // Only components that Owner owns directly are visited, not what those own in turn.
    for (int I = 0; I < Owner->ComponentCount(); ++I) {
        TComponent* C = Owner->Components(I);
        const bool Main =
            std::find(MainWindowNames.begin(), MainWindowNames.end(), C->Name()) != MainWindowNames.end();
        VisitSkinned(C, [&](auto, auto Set) {
            Set(Main ? GMainWindowSkin : GDialogSkin);
            return true;
        });
    }
}

TspSkinData* SkinDataOf(TComponent* Component) {
    // Stays null when VisitSkinned finds no way and never runs the callback.
    TspSkinData* Result = nullptr;
    VisitSkinned(Component, [&](auto Get, auto) {
        Result = Get();
        return true;
    });
    return Result;
}
