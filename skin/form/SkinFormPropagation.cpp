// A skin change reaching the form's controls and components: depth first, parents before children,
// each control that uses the changed skin (every skinned one when no skin is named) is told before
// and after the change; the form's non-visual skin components are told of every change.
#include "skin/bases/SkinControl.h"
#include "skin/bases/SkinGraphicControl.h"
#include "skin/form/SkinComponent.h"
#include "skin/form/SkinForm.h"
#include "skin/form/SkinFrame.h"
#include "skin/form/SkinnedClasses.h"

#include "platform/gui/Frame.h"
#include "platform/win/WindowApi.h"

namespace {

bool Uses(TspSkinData* Skin, TspSkinData* ControlSkin) {
    return !Skin || ControlSkin == Skin;
}

// The skin operations of the two skinned control bases, when C derives from one of them.
template <class F> bool WithSkinControlBase(TControl* C, F&& Op) {
    if (auto* G = dynamic_cast<TspGraphicSkinControl*>(C)) {
        Op(*G);
        return true;
    }
    if (auto* W = dynamic_cast<TspSkinControl*>(C)) {
        Op(*W);
        return true;
    }
    return false;
}

template <class F> void ForEachChild(TControl* Control, F&& Op) {
    if (auto* W = dynamic_cast<TWinControl*>(Control))
        for (int I = 0; I < W->ControlCount(); ++I)
            Op(W->Controls(I));
}

} // namespace

void TspSkinForm::BeforeUpDateSkinControls(TspSkinData* Skin, TControl* Control) {
    if (!Control) return;
    WithSkinControlBase(Control, [Skin](auto& C) {
        if (Uses(Skin, C.SkinData())) C.BeforeChangeSkinData();
    });
    ForEachChild(Control, [this, Skin](TControl* C) { BeforeUpDateSkinControls(Skin, C); });
}

void TspSkinForm::UpDateSkinControls(TspSkinData* Skin, TControl* Control) {
    if (!Control) return;
    if (auto* F = dynamic_cast<TCustomFrame*>(Control)) {
        // A frame is dressed by its own skin component, whatever skin changed.
        for (int I = 0; I < F->ComponentCount(); ++I)
            if (auto* SF = dynamic_cast<TspSkinFrame*>(F->Components(I))) {
                SF->ChangeSkinData();
                break;
            }
    } else if (!WithSkinControlBase(Control, [Skin](auto& C) {
                   if (Uses(Skin, C.SkinData())) C.ChangeSkinData();
               })) {
        if (const auto* Ops = TspSkinnedClasses::Find(Control, kSkinChangeOrder))
            if (Uses(Skin, Ops->SkinData(Control))) Ops->ChangeSkinData(Control);
    }
    ForEachChild(Control, [this, Skin](TControl* C) { UpDateSkinControls(Skin, C); });
}

void TspSkinForm::BeforeUpDateSkinComponents() {
    for (int I = 0; I < FForm->ComponentCount(); ++I)
        if (auto* C = dynamic_cast<TspSkinComponent*>(FForm->Components(I))) C->BeforeChangeSkinData();
}

void TspSkinForm::UpDateSkinComponents() {
    for (int I = 0; I < FForm->ComponentCount(); ++I)
        if (auto* C = dynamic_cast<TspSkinComponent*>(FForm->Components(I))) C->ChangeSkinData();
}

void TspSkinForm::CheckControlsBackground() {
    for (int I = 0; I < FForm->ControlCount(); ++I)
        if (auto* W = dynamic_cast<TWinControl*>(FForm->Controls(I)); W && W->HandleAllocated())
            win::SendMessage(W->Handle(), WM_CHECKPARENTBG, 0, 0);
}

void TspSkinForm::LinkControlsToAreas() {
    for (int I = 0; I < FForm->ControlCount(); ++I) {
        TControl* C = FForm->Controls(I);
        std::string Area;
        WithSkinControlBase(C, [&Area](auto& S) { Area = S.AreaName; });
        if (!Area.empty()) LinkControlToArea(Area, C);
    }
}
