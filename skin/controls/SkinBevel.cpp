/*
 * Draws a bevel in a light and a dark colour taken from the skin. A new skin, a freed skin or a
 * skin change leads to ChangeSkinData, which fills the two colour fields and repaints. Paint then
 * either leaves the drawing to TBevel, which gets the same colours through the overridden getters,
 * or draws the divider groove itself.
 */
#include "skin/controls/SkinBevel.h"

#include "platform/gdi/Graphics.h"
#include "skin/bases/SkinToolBarSeam.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"

TspSkinBevel::TspSkinBevel(TComponent* AOwner) : TBevel(AOwner) {}

void TspSkinBevel::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    // Runs also when the same skin is set again, so a skin whose contents have changed is read
    // afresh.
    ChangeSkinData();
}

void TspSkinBevel::Notification(TComponent* AComponent, TOperation Operation) {
    TBevel::Notification(AComponent, Operation);
    // A freed skin is forgotten: nothing may read it later, and the system colours come back.
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        // The pointer is cleared first, so ChangeSkinData takes the system colours; a bevel being
        // destroyed skips the repaint.
        if (!ComponentState().Contains(csDestroying)) ChangeSkinData();
    }
}

void TspSkinBevel::SetDividerMode(bool Value) {
    FDividerMode = Value;
    Repaint();
}

void TspSkinBevel::ChangeSkinData() {
    FIndex = !FSkinData || FSkinData->Empty ? -1 : FSkinData->GetControlIndex(SkinDataName);
    if (FIndex == -1) {
        FLightColor = clBtnHighlight;
        FDarkColor = clBtnShadow;
    } else if (const auto* D = dynamic_cast<const TspDataSkinBevel*>(
                   FSkinData->CtrlList[static_cast<size_t>(FIndex)].get())) {
        FLightColor = D->LightColor;
        FDarkColor = D->DarkColor;
    }
    Repaint();
}

void TspSkinBevel::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    TBevel::SetBounds(ALeft, CentredTopInToolBar(Parent(), ATop, AHeight), AWidth, AHeight);
}

void TspSkinBevel::Paint() {
    if (!FDividerMode) return TBevel::Paint();
    TCanvas* C = Canvas();
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    // Lowered puts the dark colour on the left and top edges and the light one on the right and
    // bottom; other styles swap them.
    const TColor First = Style() == bsLowered ? FDarkColor : FLightColor;
    const TColor Second = Style() == bsLowered ? FLightColor : FDarkColor;
    // A groove through the middle: across a line, upright down a box, frame or side line.
    auto Groove = [C, First, Second](int L, int T, int R, int B) {
        C->Pen()->SetColor(First);
        C->Polyline({TPoint(L, B), TPoint(L, T), TPoint(R, T)});
        C->Pen()->SetColor(Second);
        C->Polyline({TPoint(R, T), TPoint(R, B), TPoint(L, B)});
    };
    const int W = Width(), H = Height();
    switch (Shape()) {
    case bsTopLine:
    case bsBottomLine:
        // With W = 100 and H = 20 the groove runs from x 2 to 98 between y 9 and y 10.
        Groove(2, H / 2 - 1, W - 2, H / 2);
        break;
    case bsSpacer:
        break;
    default:
        Groove(W / 2 - 1, 2, W / 2, H - 2);
    }
}

void InstallSkinBevels() {
    TspSkinnedClasses::Register<TspSkinBevel>(TspSkinnedClass::Bevel);
}
