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

TspSkinMenuButton::TspSkinMenuButton(TComponent* AOwner) : TspSkinMenuButtonCommon(AOwner) {
    FSpaceDown = false;
}

void TspSkinMenuButton::MenuClosed(bool FromImagesMenu) {
    FTracking = false;
    SetDown(false);
    win::POINT P{};
    win::GetCursorPos(&P);
    FMouseIn = HandleAllocated() && win::WindowFromPoint(P) == Handle();
    if (OnHideTrackMenu) OnHideTrackMenu(this);
    if (!FMouseIn) HideLayer();
    if (FromImagesMenu)
        FEffects.ReDrawControl();
    else
        Repaint();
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
            return TspSkinMenuButtonCommon::Dispatch(Message);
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
    TspSkinMenuButtonCommon::Dispatch(Message);
}

// ---- skin and looks -------------------------------------------------------------------------------

void TspSkinMenuButton::CreateButtonImage(TBitmap* B, const TRect& R, bool ADown, bool AMouseIn) {
    if (IsStretchedMenuName(SkinDataName) || IsNineSliceMenuName(SkinDataName)) return CreateMenuImage(B);
    if (!ComposeOpenTrackLook(B)) TspSkinButton::CreateButtonImage(B, R, ADown, AMouseIn);
}

void TspSkinMenuButton::CreateMenuImage(TBitmap* B) {
    const TRect Normal = SkinRect;
    const TRect Active = IsNullRect(FSkin.ActiveSkinRect) ? Normal : FSkin.ActiveSkinRect;
    const TRect Pressed = IsNullRect(FSkin.DownSkinRect) ? Active : FSkin.DownSkinRect;
    const bool DownLook = Down() && FMouseIn;
    const TRect& Look = DownLook ? Pressed : FMouseIn ? Active : Normal;
    const bool NineSlice = IsNineSliceMenuName(SkinDataName);
    if (FTrackButtonMode) {
        const int MainW = Width() - kMenuTrackWidth;
        ComposeMenuPart(B, FTracking ? Active : Look, 0, 0, MainW, Height(), NineSlice, StretchType);
        ComposeMenuPart(B, FTracking ? Pressed : Look, MainW, 0, kMenuTrackWidth, Height(), NineSlice,
                        StretchType);
    } else
        ComposeMenuPart(B, Look, 0, 0, Width(), Height(), NineSlice, StretchType);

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
    const TRect M = MarkerRect(TRect{Width() - kMenuTrackWidth, R.Top, Width(), R.Bottom}, Pressed);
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
            DrawMenuDefaultFace(C, R, kMenuFaceFrame, kMenuFacePressed);
        else if (HotFace)
            DrawMenuDefaultFace(C, R, kMenuFaceFrame, kMenuFaceHot);
        else
            DrawMenuDefaultFace(C, R, clBtnShadow, clBtnFace);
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
