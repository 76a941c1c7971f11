#include "skin/controls/SkinMenuButtonCommon.h"

#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinSpeedButton.h"

#include "platform/gdi/Graphics.h"
#include "skin/menus/SkinImagesMenu.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"

namespace {

TRect MovedRect(const TRect& R, int DX, int DY) {
    return TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

} // namespace

bool IsStretchedMenuName(const std::string& N) {
    return N == "toolbutton" || N == "bigtoolbutton";
}

bool IsNineSliceMenuName(const std::string& N) {
    return N == "resizebutton" || N == "resizetoolbutton";
}

void DrawMenuDefaultFace(TCanvas* C, const TRect& R, TColor Frame, TColor Fill) {
    C->Brush()->SetColor(Fill);
    C->FillRect(R);
    C->Brush()->SetColor(Frame);
    C->FrameRect(R);
}

template <class TButton>
TspSkinMenuButtonCommon<TButton>::TspSkinMenuButtonCommon(TComponent* AOwner) : TButton(AOwner) {
    this->SkinDataName = "toolmenubutton";
}

template <class TButton> TspSkinMenuButtonCommon<TButton>::~TspSkinMenuButtonCommon() {
    if (this->SkinImagesMenu()) this->SkinImagesMenu()->OnInternalMenuClose = nullptr;
}

template <class TButton> void TspSkinMenuButtonCommon<TButton>::SetSkinPopupMenu(TspSkinPopupMenu* Value) {
    if (FSkinPopupMenu) this->RemoveFreeNotification(FSkinPopupMenu);
    FSkinPopupMenu = Value;
    if (Value) this->FreeNotification(Value);
}

template <class TButton> void TspSkinMenuButtonCommon<TButton>::SetTrackButtonMode(bool Value) {
    FTrackButtonMode = Value;
    if (this->ControlIndex == -1) this->Repaint();
}

template <class TButton>
void TspSkinMenuButtonCommon<TButton>::Notification(TComponent* AComponent, TOperation Operation) {
    TButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinPopupMenu) FSkinPopupMenu = nullptr;
}

// ---- tracking -------------------------------------------------------------------------------------

template <class TButton> TRect TspSkinMenuButtonCommon<TButton>::GetNewTrackButtonRect() const {
    if (this->ResizeMode == kspResizeHorz)
        return MovedRect(FTrackButtonRect, this->Width() - this->SkinWidth(), 0);
    if (this->ResizeMode == kspResizeVert)
        return MovedRect(FTrackButtonRect, 0, this->Height() - this->SkinHeight());
    return FTrackButtonRect;
}

template <class TButton> bool TspSkinMenuButtonCommon<TButton>::OrdinaryDescription() const {
    return this->ControlIndex != -1 && !IsStretchedMenuName(this->SkinDataName) &&
           !IsNineSliceMenuName(this->SkinDataName);
}

template <class TButton> bool TspSkinMenuButtonCommon<TButton>::CanMenuTrack(int X, int Y) const {
    if (!FSkinPopupMenu && !this->SkinImagesMenu()) return false;
    if (!FTrackButtonMode) return true;
    const TRect R = OrdinaryDescription() ? GetNewTrackButtonRect() : DropDownStrip();
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

template <class TButton> void TspSkinMenuButtonCommon<TButton>::TrackMenu() {
    const TPoint P = this->ClientToScreen(TPoint(0, 0));
    const TRect R{P.X, P.Y, P.X + this->Width(), P.Y + this->Height()};
    if (FSkinPopupMenu) {
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        FSkinPopupMenu->PopupFromRect2(this, R, false);
    }
    if (TspSkinImagesMenu* M = this->SkinImagesMenu()) {
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        M->OnInternalMenuClose = [this](TspSkinImagesMenu*) { MenuClosed(true); };
        M->PopupFromRect(R);
    }
}

template <class TButton> void TspSkinMenuButtonCommon<TButton>::StartTracking() {
    FTracking = true;
    if (!this->Down()) this->SetDown(true);
    TrackMenu();
}

// ---- mouse ----------------------------------------------------------------------------------------

template <class TButton>
void TspSkinMenuButtonCommon<TButton>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) return TButton::MouseDown(Button, Shift, X, Y);
    FTracking = CanMenuTrack(X, Y);
    this->FMouseIn = true;
    if (this->ControlIndex != -1 && !IsNullRect(this->FSkin.AnimateSkinRect)) this->FEffects.StopAnimate();
    if (!FTracking) return TButton::MouseDown(Button, Shift, X, Y);
    StartTracking();
}

template <class TButton>
void TspSkinMenuButtonCommon<TButton>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // The release of the press that opened the menu neither clicks nor reaches OnMouseUp.
    if (Button == mbLeft && FTracking) return;
    TButton::MouseUp(Button, Shift, X, Y);
}

template <class TButton> void TspSkinMenuButtonCommon<TButton>::MouseEntered() {
    if (FTracking)
        this->FMouseIn = true;
    else
        TButton::MouseEntered();
}

template <class TButton> void TspSkinMenuButtonCommon<TButton>::MouseLeft() {
    if (FTracking)
        this->FMouseIn = false;
    else
        TButton::MouseLeft();
}

// ---- looks ----------------------------------------------------------------------------------------

template <class TButton> void TspSkinMenuButtonCommon<TButton>::GetSkinData() {
    TButton::GetSkinData();
    if (auto* D = dynamic_cast<const TspDataSkinMenuButtonControl*>(this->ButtonDescription()))
        FTrackButtonRect = D->TrackButtonRect;
}

template <class TButton> bool TspSkinMenuButtonCommon<TButton>::ComposeOpenTrackLook(TBitmap* B) {
    if (!FTracking || !FTrackButtonMode || IsNullRect(FTrackButtonRect) ||
        IsNullRect(this->FSkin.DownSkinRect))
        return false;
    TButton::CreateButtonImage(B, this->FSkin.ActiveSkinRect, false, true);
    const TRect Src =
        MovedRect(FTrackButtonRect, this->FSkin.DownSkinRect.Left, this->FSkin.DownSkinRect.Top);
    B->Canvas()->CopyRect(GetNewTrackButtonRect(), this->Picture->Canvas(), Src);
    return true;
}

template <class TButton>
void TspSkinMenuButtonCommon<TButton>::ComposeMenuPart(TBitmap* B, const TRect& Src, int X, int Y, int PW,
                                                       int PH, bool NineSlice, TspStretchType Stretch) {
    TBitmap Part;
    Part.SetSize(PW, PH);
    if (NineSlice) {
        const int DX = PW - this->SkinWidth(), DY = PH - this->SkinHeight();
        const TRect NewCl{this->ClRect.Left, this->ClRect.Top, this->ClRect.Right + DX,
                          this->ClRect.Bottom + DY};
        CreateSkinImage(this->LTPoint, this->RTPoint, this->LBPoint, this->RBPoint, this->ClRect,
                        this->LTPoint, TPoint(this->RTPoint.X + DX, this->RTPoint.Y),
                        TPoint(this->LBPoint.X, this->LBPoint.Y + DY),
                        TPoint(this->RBPoint.X + DX, this->RBPoint.Y + DY), NewCl, &Part, this->Picture, Src,
                        PW, PH, true, this->LeftStretch, this->TopStretch, this->RightStretch,
                        this->BottomStretch, this->StretchEffect, Stretch);
    } else
        CreateStretchImage(&Part, this->Picture, Src, this->ClRect, true);
    B->Canvas()->Draw(X, Y, &Part);
}

template <class TButton> TRect TspSkinMenuButtonCommon<TButton>::MarkerRect(TRect Strip, bool Pressed) const {
    if (Pressed) {
        Strip.Left += kMenuArrowPressShift;
        Strip.Top += kMenuArrowPressShift;
    }
    return Strip;
}

template class TspSkinMenuButtonCommon<TspSkinButton>;
template class TspSkinMenuButtonCommon<TspSkinSpeedButton>;
