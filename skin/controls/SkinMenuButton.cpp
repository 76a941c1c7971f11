/*
 * Turns keys and menu-close messages into menu tracking for the push button, and composes its
 * pictures. Dispatch opens a menu through the inherited StartTracking; MenuClosed ends the
 * tracking, whether reached by WM_CLOSESKINMENU or by the images menu's callback.
 * CreateButtonImage picks the composed look, the open-track look or the base's picture, and
 * CreateControlDefaultImage draws the default look. The painting reads FTracking, Down() and
 * FMouseIn, so MenuClosed settles these before it asks for a redraw.
 */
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

// The pointer may have moved while the menu was open, so FMouseIn is taken afresh from the window
// under the cursor; a button without a window counts as left. OnHideTrackMenu runs after that, so
// its handler already sees Tracking() false.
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
        // An accelerator opens the menu only in plain mode with a menu attached; otherwise the
        // base gets the message.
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
        // In track mode the Space press went to the base and its release clicks here. In plain
        // mode the press opened the menu, so while FTracking holds, the release stays out of this
        // branch.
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
    const TRect Content = ComposeMenuFaces(B, Down(), FMouseIn, true, StretchType);
    TCanvas* C = B->Canvas();
    if (FSkin.ShowFocus && Focused()) DrawSkinFocusRect(C, Content);
    const bool DownLook = Down() && FMouseIn;
    {
        TspContentClip Clip(C, Content);
        DrawContent(C, Content, Down(), FMouseIn, DownLook, DownLook);
    }
    DrawDropDownMarker(C, Content, StripPressed(), FTracking ? FSkin.FontColors.Down : C->Font()->Color());
}

// R gives only the top and bottom; the strip is measured from the button's right edge. At width
// 100 it spans 85 to 100, or 87 to 100 when pressed.
void TspSkinMenuButton::DrawDropDownMarker(TCanvas* C, const TRect& R, bool Pressed, TColor ArrowColor) {
    const TRect M = MarkerRect(TRect{Width() - kMenuTrackWidth, R.Top, Width(), R.Bottom}, Pressed);
    if (ControlIndex == -1 || IsNullRect(FSkin.MenuMarkerRect))
        DrawTrackArrowImage(C, M, ArrowColor);
    else
        DrawMenuMarker(C, M, FMouseIn, Pressed);
}

void TspSkinMenuButton::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const bool Offset = DrawMenuDefaultFaces(C, FMouseIn || IsFocused());
    const TRect Content = ContentLessRightStrip();
    SetFaceFont(C, false);
    if (!Enabled()) C->Font()->SetColor(clBtnShadow);
    C->Brush()->SetStyle(bsClear);
    {
        TspContentClip Clip(C, Content);
        DrawContent(C, Content, Down(), FMouseIn, Offset, Offset);
    }
    DrawDropDownMarker(C, Content, StripPressed(), clBtnText);
}
