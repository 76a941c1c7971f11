// The edit's two image buttons: layout, drawing and their non-client mouse handling.
#include "skin/boxes/SkinEdit.h"

#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeEdit.h"
#include "skin/controls/SkinBarParts.h"

#include <algorithm>

// Registering for the list's free notification is how the edit learns that the list is being
// destroyed, so the old list is deregistered before the pointer moves on. Setting the same list
// again returns early and does not register twice.
void TspSkinCustomEdit::SetImages(TCustomImageList* Value) {
    if (FImages == Value) return;
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    AdjustTextRect(true);
}

void TspSkinCustomEdit::SetLeftImageIndex(int Value) {
    FLeftImageIndex = Value;
    AdjustTextRect(true);
}

void TspSkinCustomEdit::SetRightImageIndex(int Value) {
    FRightImageIndex = Value;
    AdjustTextRect(true);
}

// Each shown picture takes a full-height strip as wide as the list, plus a gap of 2 pixels. With a
// client area 100 wide and pictures 16 wide, the left strip is 0 to 16, the right one 84 to 100,
// and the text keeps 18 to 82.
void TspSkinCustomEdit::AdjustTextRect(bool Redraw) {
    if (!FImages) return;
    FLeftImageRect = FRightImageRect = TRect{};
    TRect R = GetClientRect();
    const int W = FImages->Width();
    if (FLeftImageIndex >= 0) {
        FLeftImageRect = TRect{R.Left, R.Top, R.Left + W, R.Bottom};
        R.Left += W + 2;
    }
    if (FRightImageIndex >= 0) {
        FRightImageRect = TRect{R.Right - W, R.Top, R.Right, R.Bottom};
        R.Right -= W + 2;
    }
    // Painting passes false and only needs the rectangles refreshed. The message used below sets
    // the formatting rectangle without a repaint of its own.
    if (!Redraw || !HandleAllocated()) return;
    win::RECT Format{R.Left, R.Top, R.Right, R.Bottom};
    win::SendMessage(Handle(), win::EM_SETRECTNP, 0, reinterpret_cast<win::LPARAM>(&Format));
}

void TspSkinCustomEdit::DrawButtonImages(TCanvas* C) {
    if (!FImages) return;
    AdjustTextRect(false);
    const int Count = FImages->Count();
    auto Valid = [Count](int I) { return I >= 0 && I < Count; };
    // The pressed picture needs both flags, so a held button whose hot flag is off shows the
    // normal one. An index outside the list for the hot or pressed state falls back to the normal
    // picture.
    auto Draw = [&](const TRect& R, int Normal, int Hot, int Down, bool IsHot, bool IsDown) {
        if (!Valid(Normal)) return;
        int I = Normal;
        if (IsDown && IsHot && Valid(Down))
            I = Down;
        else if (IsHot && Valid(Hot))
            I = Hot;
        // Centres the picture but never starts above the strip: in a height of 20, a 16-pixel
        // picture starts at 2, while a 24-pixel one would start at -2 and is held at 0.
        const int Y = std::max(R.Top, R.Top + R.Height() / 2 - FImages->Height() / 2);
        FImages->Draw(C, R.Left, Y, I, Enabled());
    };
    Draw(FLeftImageRect, FLeftImageIndex, LeftImageHotIndex, LeftImageDownIndex, FLeftHot, FLeftDown);
    Draw(FRightImageRect, FRightImageIndex, RightImageHotIndex, RightImageDownIndex, FRightHot, FRightDown);
}

void TspSkinCustomEdit::SetImageFlag(bool& Flag, bool Value) {
    if (Flag == Value) return;
    Flag = Value;
    Invalidate();
}

void TspSkinCustomEdit::CancelPress() {
    SetImageFlag(FLeftDown, false);
    SetImageFlag(FRightDown, false);
    if (!FButtonDown) return;
    FButtonDown = false;
    InvalidateNC();
}

void TspSkinCustomEdit::ClearImageHot() {
    SetImageFlag(FLeftHot, false);
    SetImageFlag(FRightHot, false);
}

bool TspSkinCustomEdit::ImageHitTest(TMessage& Message) {
    if (!FImages || ComponentState().Contains(csDesigning)) return false;
    // The hit-test message carries screen coordinates, while the picture rectangles are in client
    // coordinates. The code put in Result comes back as WParam of the non-client mouse messages,
    // which is what ImageMouse tests.
    const TPoint P =
        ScreenToClient(TPoint(win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam)));
    if (FLeftImageIndex >= 0 && spbars::Contains(FLeftImageRect, P.X, P.Y)) {
        SetImageFlag(FLeftHot, true);
        Message.Result = kEditHitLeftImage;
        return true;
    }
    if (FRightImageIndex >= 0 && spbars::Contains(FRightImageRect, P.X, P.Y)) {
        SetImageFlag(FRightHot, true);
        Message.Result = kEditHitRightImage;
        return true;
    }
    ClearImageHot();
    return false;
}

bool TspSkinCustomEdit::ImageMouse(TMessage& Message) {
    if (!FImages || (Message.WParam != kEditHitLeftImage && Message.WParam != kEditHitRightImage))
        return false;
    const bool Left = Message.WParam == kEditHitLeftImage;
    bool& Down = Left ? FLeftDown : FRightDown;
    if (Message.Msg == win::WM_NCLBUTTONUP) {
        // Only a release that ends a press on the same picture clicks it.
        if (!Down) return true;
        // The picture comes up before the handler runs, so a handler that opens a window does not
        // leave it looking pressed.
        SetImageFlag(Down, false);
        const TNotifyEvent& Click = Left ? OnLeftButtonClick : OnRightButtonClick;
        if (Click) Click(this);
        return true;
    }
    Down = true;
    if (!Focused() && CanFocus()) SetFocus();
    if (Message.Msg == win::WM_NCLBUTTONDBLCLK)
        Repaint();
    else
        Invalidate();
    return true;
}
