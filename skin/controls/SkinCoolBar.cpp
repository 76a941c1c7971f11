/*
 * Paints the library's cool bar from a skin's control-bar description and leaves band layout to
 * the library. Setting a skin, or a change in it, reads the description into FLook. From there
 * WndProc fills the background on WM_ERASEBKGND, PaintWindow draws each band's grip, image and
 * caption before its control, and the helpers shared with the control bar answer the frame
 * messages. Without a description, background and bands are left to the library bar.
 */
#include "skin/controls/SkinCoolBar.h"

#include "platform/gdi/Graphics.h"
#include "platform/win/Windows.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"

namespace {
// A grip runs 4 pixels across the band, one pixel from the caption room's start.
constexpr int kGripThickness = 4;
// Pixels between the grip's far edge and the band's image or caption.
constexpr int kGripGap = 2;
} // namespace

TspSkinCoolBar::TspSkinCoolBar(TComponent* AOwner) : TCoolBar(AOwner) {}

// ChangeSkinData runs even when Value is already the current skin, so setting it again rereads the
// description. The free notification moves with the pointer, which is how Notification learns that
// the skin is going away.
void TspSkinCoolBar::SetSkinData(TspSkinData* Value) {
    if (FSkinData != Value) {
        if (FSkinData) RemoveFreeNotification(FSkinData);
        FSkinData = Value;
        if (Value) FreeNotification(Value);
    }
    ChangeSkinData();
}

void TspSkinCoolBar::Notification(TComponent* AComponent, TOperation Operation) {
    TCoolBar::Notification(AComponent, Operation);
    // A freed skin is forgotten: nothing may be drawn from its pictures later.
    if (Operation == opRemove && AComponent == FSkinData) {
        FSkinData = nullptr;
        // FLook points into the skin's pictures, so it is reset along with the skin; Described
        // turns false and painting goes back to the library bar.
        FLook = TspControlBarLook{};
    }
}

void TspSkinCoolBar::ChangeSkinData() {
    FLook.Read(FSkinData, SkinDataName);
    // The frame's width depends on the description: measured again with a new window.
    if (HandleAllocated()) RecreateWnd();
}

void TspSkinCoolBar::SetSkinBevel(bool Value) {
    FSkinBevel = Value;
    if (FLook.Described && HandleAllocated()) RecreateWnd();
}

void TspSkinCoolBar::AlignControls(TControl* AControl, TRect& Rect) {
    TCoolBar::AlignControls(AControl, Rect);
    // Every child is repainted after an alignment, even one that did not move.
    for (int I = 0; I < ControlCount(); ++I)
        Controls(I)->Invalidate();
}

// Default serves while there is no skin or the skin has no colour table.
TColor TspSkinCoolBar::SkinColor(TColor TspSkinColors::*Field, TColor Default) const {
    return FSkinData && FSkinData->SkinColors ? (*FSkinData->SkinColors).*Field : Default;
}

// Both grip rectangles must be set before the pictures are used, though only one is drawn:
// HGripRect on a vertical bar, VGripRect on a horizontal one. The piece is stretched across the
// band and keeps the picture's own thickness, whatever kGripThickness says.
void TspSkinCoolBar::DrawGrip(TCanvas* C, const TRect& R) {
    const TspControlBarFields& D = FLook.Data;
    if (FLook.Picture && !IsNullRect(D.HGripRect) && !IsNullRect(D.VGripRect)) {
        TBitmap B;
        B.SetPixelFormat(pf24bit);
        if (Vertical())
            CreateHSkinImage(D.GripOffset1, D.GripOffset2, &B, FLook.Picture, D.HGripRect, R.Width(),
                             D.HGripRect.Height(), D.ItemStretchEffect);
        else
            CreateVSkinImage(D.GripOffset1, D.GripOffset2, &B, FLook.Picture, D.VGripRect,
                             D.VGripRect.Width(), R.Height(), D.ItemStretchEffect);
        if (D.GripTransparent) {
            B.SetTransparent(true);
            B.SetTransparentMode(tmFixed);
            B.SetTransparentColor(D.GripTransparentColor);
        }
        C->Draw(R.Left, R.Top, &B);
        return;
    }
    const TColor Light = SkinColor(&TspSkinColors::cBtnHighLight, clBtnHighlight);
    const TColor Dark = SkinColor(&TspSkinColors::cBtnShadow, clBtnShadow);
    if (Vertical()) {
        Frm3D(C, TRect{R.Left, R.Top + 1, R.Right, R.Top + 3}, Light, Dark);
        Frm3D(C, TRect{R.Left, R.Top + 3, R.Right, R.Top + 5}, Light, Dark);
    } else {
        // For R.Left = 10 the two lines take columns 11 to 12 and 13 to 14.
        Frm3D(C, TRect{R.Left + 1, R.Top, R.Left + 3, R.Bottom}, Light, Dark);
        Frm3D(C, TRect{R.Left + 3, R.Top, R.Left + 5, R.Bottom}, Light, Dark);
    }
}

void TspSkinCoolBar::PaintWindow(win::HDC DC) {
    if (!FLook.Described) return TCoolBar::PaintWindow(DC);
    TCanvas C;
    // The canvas only borrows DC; the handle is cleared at the end so that the canvas does not
    // keep it.
    C.SetHandle(DC);
    C.SetFont(Font());
    for (int I = 0; I < Bands()->Count(); ++I) {
        if (!Bands()->Ready(I)) continue;
        TCoolBand* B = Bands()->Items(I);
        TWinControl* Ctl = B->Control();
        // A band without a control has nothing to place its grip by.
        if (!B->Visible() || !Ctl) continue;
        const TRect CR = Ctl->BoundsRect();
        // S is where the room before the control begins. A control at Left 60 with a caption size
        // of 50 gives S = 10, a grip from 11 to 15 and Pos = 17.
        const int S = (Vertical() ? CR.Top : CR.Left) - GetCaptionSize(B);
        const TRect Grip = Vertical() ? TRect{CR.Left, S + 1, CR.Right, S + 1 + kGripThickness}
                                      : TRect{S + 1, CR.Top, S + 1 + kGripThickness, CR.Bottom};
        DrawGrip(&C, Grip);
        int Pos = (Vertical() ? Grip.Bottom : Grip.Right) + kGripGap;
        // An index outside the image list draws nothing and takes no room, so the caption moves up
        // to the grip.
        if (Images() && B->ImageIndex() >= 0 && B->ImageIndex() < Images()->Count()) {
            if (Vertical()) {
                Images()->Draw(&C, Grip.Left + Grip.Width() / 2 - Images()->Width() / 2, Pos,
                               B->ImageIndex());
                Pos += Images()->Height() + 1;
            } else {
                Images()->Draw(&C, Pos, Grip.Top + Grip.Height() / 2 - Images()->Height() / 2,
                               B->ImageIndex());
                Pos += Images()->Width() + 1;
            }
        }
        if (ShowText() && !B->Text().empty()) {
            // Clipped to the room left before the control.
            const TRect T =
                Vertical() ? TRect{CR.Left, Pos, CR.Right, CR.Top} : TRect{Pos, CR.Top, CR.Left, CR.Bottom};
            C.Brush()->SetStyle(bsClear);
            C.Font()->SetColor(SkinColor(&TspSkinColors::cBtnText, clBtnText));
            const int TH = C.TextHeight(B->Text());
            const int TW = C.TextWidth(B->Text());
            const int X = Vertical() ? T.Left + T.Width() / 2 - TW / 2 : T.Left;
            const int Y = Vertical() ? T.Top + T.Height() / 2 - TH / 2 : T.Top + T.Height() / 2 - TH / 2;
            C.TextRect(T, X, Y, B->Text());
        }
    }
    C.SetHandle(nullptr);
}

void TspSkinCoolBar::WndProc(TMessage& Message) {
    if (Message.Msg == win::WM_ERASEBKGND && FLook.Described) {
        TCanvas C;
        C.SetHandle(reinterpret_cast<win::HDC>(Message.WParam));
        // A stretched background goes straight onto the DC over the whole window size; otherwise
        // it is put together in a client-sized bitmap and copied in one step.
        if (FLook.Data.StretchEffect) {
            FLook.PaintBackground(&C, Width(), Height());
        } else {
            TBitmap B;
            B.SetPixelFormat(pf24bit);
            B.SetSize(ClientWidth(), ClientHeight());
            FLook.PaintBackground(B.Canvas(), B.Width(), B.Height());
            C.Draw(0, 0, &B);
        }
        C.SetHandle(nullptr);
        Message.Result = 0;
        return;
    }
    if (HandleSkinBarFrame(this, FLook, FSkinBevel, Message)) return;
    TCoolBar::WndProc(Message);
    // The library bar handles WM_SIZE first, so the border and the children are refreshed after
    // it.
    if (Message.Msg == win::WM_SIZE) SkinBarResized(this, FLook, FSkinBevel);
}

void InstallSkinCoolBars() {
    TspSkinnedClasses::Register<TspSkinCoolBar>(TspSkinnedClass::CoolBar);
}
