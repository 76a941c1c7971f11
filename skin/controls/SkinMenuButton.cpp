#include "skin/controls/SkinMenuButton.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Menus.h"
#include "platform/gui/Messages.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "skin/menus/SkinImagesMenu.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinScreen.h"

namespace {

// The default look's faces; the hot and pressed faces share the dark frame.
constexpr TColor kMenuFaceFrame = 0x800000;
constexpr TColor kMenuFaceHot = 0xD2BDB6;
constexpr TColor kMenuFacePressed = 0xB59385;

void FramedFace(TCanvas* C, const TRect& R, TColor Frame, TColor Fill) {
    C->Brush()->SetColor(Fill);
    C->FillRect(R);
    C->Brush()->SetColor(Frame);
    C->FrameRect(R);
}

TRect MovedRect(const TRect& R, int DX, int DY) {
    return TRect{R.Left + DX, R.Top + DY, R.Right + DX, R.Bottom + DY};
}

bool IsToolName(const std::string& N) {
    return N == "toolbutton" || N == "bigtoolbutton";
}
bool IsResizeName(const std::string& N) {
    return N == "resizebutton" || N == "resizetoolbutton";
}

} // namespace

TspSkinMenuButton::TspSkinMenuButton(TComponent* AOwner) : TspSkinButton(AOwner) {
    SkinDataName = "toolmenubutton";
    FSpaceDown = false;
}

TspSkinMenuButton::~TspSkinMenuButton() {
    if (SkinImagesMenu()) SkinImagesMenu()->OnInternalMenuClose = nullptr;
}

void TspSkinMenuButton::SetSkinPopupMenu(TspSkinPopupMenu* Value) {
    if (FSkinPopupMenu) RemoveFreeNotification(FSkinPopupMenu);
    FSkinPopupMenu = Value;
    if (Value) FreeNotification(Value);
}

void TspSkinMenuButton::SetTrackButtonMode(bool Value) {
    FTrackButtonMode = Value;
    if (ControlIndex == -1) Repaint();
}

void TspSkinMenuButton::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FSkinPopupMenu) FSkinPopupMenu = nullptr;
}

// ---- tracking -------------------------------------------------------------------------------------

TRect TspSkinMenuButton::GetNewTrackButtonRect() const {
    TRect R = FTrackButtonRect;
    if (ResizeMode == kspResizeHorz) R = MovedRect(R, Width() - SkinWidth(), 0);
    if (ResizeMode == kspResizeVert) R = MovedRect(R, 0, Height() - SkinHeight());
    return R;
}

bool TspSkinMenuButton::CanMenuTrack(int X, int Y) const {
    if (!FSkinPopupMenu && !SkinImagesMenu()) return false;
    if (!FTrackButtonMode) return true;
    const TRect R = ControlIndex != -1 && !IsToolName(SkinDataName) && !IsResizeName(SkinDataName)
                        ? GetNewTrackButtonRect()
                        : TRect{Width() - kMenuTrackWidth, 0, Width(), Height()};
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

void TspSkinMenuButton::TrackMenu() {
    const TPoint P = ClientToScreen(TPoint(0, 0));
    const TRect R{P.X, P.Y, P.X + Width(), P.Y + Height()};
    if (FSkinPopupMenu) {
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        FSkinPopupMenu->PopupFromRect2(this, R, false);
    }
    if (TspSkinImagesMenu* M = SkinImagesMenu()) {
        if (OnShowTrackMenu) OnShowTrackMenu(this);
        M->OnInternalMenuClose = [this](TspSkinImagesMenu*) { MenuClosed(true); };
        M->PopupFromRect(R);
    }
}

void TspSkinMenuButton::StartTracking() {
    FTracking = true;
    if (!Down()) SetDown(true);
    TrackMenu();
}

void TspSkinMenuButton::MenuClosed(bool Morph) {
    FTracking = false;
    SetDown(false);
    win::POINT P{};
    win::GetCursorPos(&P);
    FMouseIn = HandleAllocated() && win::WindowFromPoint(P) == Handle();
    if (OnHideTrackMenu) OnHideTrackMenu(this);
    if (!FMouseIn) HideLayer();
    if (Morph)
        FEffects.ReDrawControl();
    else
        Repaint();
}

// ---- mouse ----------------------------------------------------------------------------------------

void TspSkinMenuButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button != mbLeft) return TspSkinButton::MouseDown(Button, Shift, X, Y);
    FTracking = CanMenuTrack(X, Y);
    FMouseIn = true;
    if (ControlIndex != -1 && !IsNullRect(FSkin.AnimateSkinRect)) FEffects.StopAnimate();
    if (!FTracking) return TspSkinButton::MouseDown(Button, Shift, X, Y);
    if (!Down()) SetDown(true);
    TrackMenu();
}

void TspSkinMenuButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft && FTracking) return;
    TspSkinButton::MouseUp(Button, Shift, X, Y);
}

void TspSkinMenuButton::MouseEntered() {
    if (FTracking)
        FMouseIn = true;
    else
        TspSkinButton::MouseEntered();
}

void TspSkinMenuButton::MouseLeft() {
    if (FTracking)
        FMouseIn = false;
    else
        TspSkinButton::MouseLeft();
}

// ---- keys and messages ----------------------------------------------------------------------------

void TspSkinMenuButton::Dispatch(TMessage& Message) {
    using namespace win;
    if (Message.Msg == WM_CLOSESKINMENU) {
        MenuClosed(false);
        return;
    }
    if (Message.Msg == CM_DIALOGCHAR) {
        if (FTrackButtonMode || (!FSkinPopupMenu && !SkinImagesMenu()) ||
            !(IsAccel(Message.WParam, Caption()) && CanFocus() && CanFocused()))
            return TspSkinButton::Dispatch(Message);
        SetFocus();
        StartTracking();
        Message.Result = 1;
        return;
    }
    if (CanFocused() && FSkinPopupMenu) {
        if (Message.Msg == WM_KEYDOWN && Message.WParam == VK_SPACE && !FTrackButtonMode) {
            StartTracking();
            return;
        }
        if (Message.Msg == WM_KEYUP && Message.WParam == VK_SPACE && !FTracking) {
            SetDown(false);
            if (OnClick) OnClick(this);
            return;
        }
        if (Message.Msg == WM_KEYUP && Message.WParam == VK_RETURN && !FTracking && OnClick) OnClick(this);
    }
    TspSkinButton::Dispatch(Message);
}

// ---- skin and looks -------------------------------------------------------------------------------

void TspSkinMenuButton::GetSkinData() {
    TspSkinButton::GetSkinData();
    if (auto* D = dynamic_cast<const TspDataSkinMenuButtonControl*>(ButtonDescription()))
        FTrackButtonRect = D->TrackButtonRect;
}

bool TspSkinMenuButton::ComposedMenuLook() const {
    return IsToolName(SkinDataName) || IsResizeName(SkinDataName);
}

void TspSkinMenuButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    if (ComposedMenuLook()) return CreateMenuImage(B);
    if (FTracking && FTrackButtonMode && !IsNullRect(FTrackButtonRect) && !IsNullRect(FSkin.DownSkinRect)) {
        TspSkinButton::CreateButtonImage(B, FSkin.ActiveSkinRect, false, true);
        TRect Src = FTrackButtonRect;
        Src = MovedRect(Src, FSkin.DownSkinRect.Left, FSkin.DownSkinRect.Top);
        B->Canvas()->CopyRect(GetNewTrackButtonRect(), Picture->Canvas(), Src);
        return;
    }
    TspSkinButton::CreateButtonImage(B, R, ADown, AMouseIn);
}

void TspSkinMenuButton::CreateMenuImage(TBitmap* B) {
    const TRect Normal = SkinRect;
    const TRect Active = IsNullRect(FSkin.ActiveSkinRect) ? Normal : FSkin.ActiveSkinRect;
    const TRect Pressed = IsNullRect(FSkin.DownSkinRect) ? Active : FSkin.DownSkinRect;
    const bool DownLook = Down() && FMouseIn;
    const TRect& Look = DownLook ? Pressed : FMouseIn ? Active : Normal;
    // One part of the face, PW wide from X, composed from the picture rect Src.
    auto Compose = [&](const TRect& Src, int X, int PW) {
        TBitmap Part;
        Part.SetSize(PW, Height());
        if (IsResizeName(SkinDataName)) {
            const int DX = PW - SkinWidth(), DY = Height() - SkinHeight();
            TRect NewCl = ClRect;
            NewCl.Right += DX;
            NewCl.Bottom += DY;
            CreateSkinImage(LTPoint, RTPoint, LBPoint, RBPoint, ClRect, LTPoint,
                            TPoint(RTPoint.X + DX, RTPoint.Y), TPoint(LBPoint.X, LBPoint.Y + DY),
                            TPoint(RBPoint.X + DX, RBPoint.Y + DY), NewCl, &Part, Picture, Src, PW, Height(),
                            true, LeftStretch, TopStretch, RightStretch, BottomStretch, StretchEffect,
                            StretchType);
        } else
            CreateStretchImage(&Part, Picture, Src, ClRect, true);
        B->Canvas()->Draw(X, 0, &Part);
    };
    if (FTrackButtonMode) {
        const int MainW = Width() - kMenuTrackWidth;
        Compose(FTracking ? Active : Look, 0, MainW);
        Compose(FTracking ? Pressed : Look, MainW, kMenuTrackWidth);
    } else
        Compose(Look, 0, Width());

    TCanvas* C = B->Canvas();
    TRect Content = GetClientRect();
    Content.Right -= kMenuTrackWidth;
    SetFaceFont(C, UseSkinFont);
    C->Font()->SetColor(FaceFontColor(FSkin.FontColors, UseSkinFontColor, DefaultFont()->Color(), Enabled(),
                                      DownLook, FMouseIn));
    C->Brush()->SetStyle(bsClear);
    if (FSkin.ShowFocus && Focused()) DrawSkinFocusRect(C, Content);
    DrawContent(C, Content, DownLook, FMouseIn, DownLook, DownLook);
    DrawDropDownMarker(C, Content, StripPressed(), FTracking ? FSkin.FontColors.Down : C->Font()->Color());
}

void TspSkinMenuButton::DrawDropDownMarker(TCanvas* C, const TRect& R, bool Pressed, TColor ArrowColor) {
    TRect M{Width() - kMenuTrackWidth, R.Top, Width(), R.Bottom};
    if (Pressed) {
        M.Left += kMenuArrowPressShift;
        M.Top += kMenuArrowPressShift;
    }
    if (ControlIndex == -1 || IsNullRect(FSkin.MenuMarkerRect))
        DrawTrackArrowImage(C, M, ArrowColor);
    else
        DrawMenuMarker(C, M, FMouseIn, Pressed);
}

void TspSkinMenuButton::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const bool Pressed = Down() && FMouseIn;
    const bool Hot = FMouseIn || IsFocused();
    auto Face = [&](const TRect& R, bool PressedFace, bool HotFace) {
        if (PressedFace)
            FramedFace(C, R, kMenuFaceFrame, kMenuFacePressed);
        else if (HotFace)
            FramedFace(C, R, kMenuFaceFrame, kMenuFaceHot);
        else
            FramedFace(C, R, clBtnShadow, clBtnFace);
    };
    const TRect Main{0, 0, Width() - (FTrackButtonMode ? kMenuTrackWidth : 0), Height()};
    const TRect Strip{Width() - kMenuTrackWidth, 0, Width(), Height()};
    if (FTrackButtonMode) {
        Face(Main, !FTracking && Pressed, FTracking || Hot);
        Face(Strip, FTracking || Pressed, Hot);
    } else
        Face(Main, Pressed, Hot);
    TRect Content = GetClientRect();
    Content.Right -= kMenuTrackWidth;
    SetFaceFont(C, false);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    // Only the track mode's pressed look moves the content; the plain one keeps it still.
    const bool Offset = FTrackButtonMode && !FTracking && Pressed;
    DrawContent(C, Content, Down(), FMouseIn, Offset, Offset);
    DrawDropDownMarker(C, Content, StripPressed(), clBtnText);
}
