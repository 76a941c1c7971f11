/*
 * Adds to the skinned base what needs a real window: passing background changes on to children,
 * cutting the window's region from a mask, and painting a resizable frame in separate pieces.
 * GetSkinData sets ControlIndex, where -1 means no description, and CalcSize works out the New
 * points and client rectangle for the current size. Region and painting code both read those
 * results, so CalcSize has to run before either. The border path draws straight onto the canvas,
 * while other cases go to the base class's painting.
 */
#include "skin/bases/SkinControl.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinRegion.h"

// ---- TspSkinControl --------------------------------------------------------------------------------

TspSkinControl::TspSkinControl(TComponent* AOwner) : TspSkinControlBase(AOwner) {}

// An opaque control hides what lies behind it, so the notice stops there and its children are not
// told. A blended one repaints first, because its children may in turn blend with its new look.
void TspSkinControl::CheckParentBackground() {
    if (!AlphaBlend()) return;
    Repaint();
    CheckControlsBackground();
}

void TspSkinControl::CheckControlsBackground() {
    for (int I = 0; I < ControlCount(); ++I) {
        TControl* C = Controls(I);
        // The cast is valid only for windowed controls. A child with a window gets the message
        // through its window procedure; a windowless one, or one whose window does not exist yet,
        // gets it directly.
        auto* W = C->IsWindowed() ? static_cast<TWinControl*>(C) : nullptr;
        if (W && W->WindowHandle())
            win::SendMessage(W->WindowHandle(), WM_CHECKPARENTBG, 0, 0);
        else
            C->Perform(WM_CHECKPARENTBG, 0, 0);
    }
}

void TspSkinControl::Dispatch(TMessage& Message) {
    if (Message.Msg != win::WM_PAINT) return TspSkinControlBase::Dispatch(Message);
    InPaint = true;
    TspSkinControlBase::Dispatch(Message);
    InPaint = false;
}

// ---- TspSkinCustomControl --------------------------------------------------------------------------

TspSkinCustomControl::TspSkinCustomControl(TComponent* AOwner) : TspSkinCustomControlBase(AOwner) {}

void TspSkinCustomControl::BoundsPlaced() {
    // Children that blend with the stretched picture see a new background.
    if (ControlIndex != -1 && StretchEffect) CheckControlsBackground();
}

// Handle() needs a window, which a child control gets through its parent, so nothing happens
// before there is one. RegionHandle also records whether a region was set: without a mask or
// description the window is reset to its full rectangle once, and later calls do nothing.
void TspSkinCustomControl::SetControlRegion() {
    if (!Parent()) return;
    if (!MaskPicture || ControlIndex == -1) {
        if (RegionHandle) {
            win::SetWindowRgn(Handle(), nullptr, win::TRUE);
            RegionHandle = nullptr;
        }
        return;
    }
    CreateControlRegion();
}

void TspSkinCustomControl::CreateControlRegion() {
    int W = Width();
    int H = Height();
    CalcSize(W, H);
    // CalcSize may change W and H, but the region has to fit the window as it stands, so the
    // actual size is read again. The call is still needed for the New points used below.
    W = Width();
    H = Height();
    win::HRGN Rgn = nullptr;
    switch (ResizeMode) {
    case kspResizeFixed:
        CreateSkinSimplyRegion(Rgn, MaskPicture);
        break;
    case kspResizeBoth:
        CreateSkinRegion(Rgn, LTPoint, RTPoint, LBPoint, RBPoint, ClRect, NewLTPoint, NewRTPoint, NewLBPoint,
                         NewRBPoint, NewClRect, MaskPicture, W, H);
        break;
    case kspResizeHorz: {
        // Only the right end moves with the width. With a skin width of 100, a control 150 wide
        // and RTPoint.X at 90, the new point is at 140. The top points also stand in for the
        // bottom ones, as the height is not stretched.
        const TPoint P{RTPoint.X + W - SkinWidth(), RTPoint.Y};
        CreateSkinRegion(Rgn, LTPoint, RTPoint, LTPoint, RTPoint, ClRect, LTPoint, P, LTPoint, P, NewClRect,
                         MaskPicture, W, H);
        break;
    }
    case kspResizeVert: {
        // The mirror case: the bottom points move down by the extra height, and the left points
        // stand in for the right ones.
        const TPoint Q{LBPoint.X, LBPoint.Y + H - SkinHeight()};
        CreateSkinRegion(Rgn, LTPoint, LTPoint, LBPoint, LBPoint, ClRect, LTPoint, LTPoint, Q, Q, NewClRect,
                         MaskPicture, W, H);
        break;
    }
    default:
        return; // no image, and so no region: the window keeps the one it has
    }
    // The window owns the region from here on.
    win::SetWindowRgn(Handle(), Rgn, win::TRUE);
    RegionHandle = Rgn;
}

void TspSkinCustomControl::Paint() {
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    int W = Width();
    int H = Height();
    CalcSize(W, H);
    // The border path needs a description in the nine-slice mode, a picture and no alpha blending;
    // if one of these is lacking, the base class paints instead.
    if (ControlIndex == -1 || !UseBorderImages || ResizeMode != kspResizeBoth || AlphaBlend() || !Picture)
        return TspSkinCustomControlBase::Paint();
    PaintBorderImages();
}

// Relies on Paint having checked Picture and run CalcSize.
void TspSkinCustomControl::PaintBorderImages() {
    TBitmap LeftB, TopB, RightB, BottomB;
    CreateSkinBorderImages(LTPoint, RTPoint, LBPoint, RBPoint, ClRect, NewLTPoint, NewRTPoint, NewLBPoint,
                           NewRBPoint, NewClRect, &LeftB, &TopB, &RightB, &BottomB, Picture, SkinRect,
                           Width(), Height(), LeftStretch, TopStretch, RightStretch, BottomStretch);
    // A descendant draws its caption into the top band here.
    FPaintingBorderImages = true;
    try {
        // B is the top band here, not a bitmap of the whole control. Overrides can tell by
        // PaintsBorderImages(), so the flag has to be cleared even when one throws.
        CreateControlSkinImage(&TopB);
    } catch (...) {
        FPaintingBorderImages = false;
        throw;
    }
    FPaintingBorderImages = false;
    if (DrawSkinClient) FillClientFromTile();
    TCanvas* C = Canvas();
    C->Draw(0, 0, &TopB);
    // The side bands start below the top band, so their position depends on its height.
    C->Draw(0, TopB.Height(), &LeftB);
    C->Draw(Width() - RightB.Width(), TopB.Height(), &RightB);
    C->Draw(0, Height() - BottomB.Height(), &BottomB);
}

void TspSkinCustomControl::FillClientFromTile() {
    const int TW = RectWidth(ClRect);
    const int TH = RectHeight(ClRect);
    // A skin whose client area is empty has no tile to repeat.
    if (TW <= 0 || TH <= 0) return;
    TBitmap Tile;
    Tile.SetPixelFormat(pf32bit);
    Tile.SetSize(TW, TH);
    // ClRect is relative to the control's own rectangle in the picture, so SkinRect's corner is
    // added: a left edge of 5 in a SkinRect starting at 200 is read from 205.
    const TRect Source{ClRect.Left + SkinRect.Left, ClRect.Top + SkinRect.Top, ClRect.Right + SkinRect.Left,
                       ClRect.Bottom + SkinRect.Top};
    Tile.Canvas()->CopyRect(TRect{0, 0, TW, TH}, Picture->Canvas(), Source);

    TCanvas* C = Canvas();
    const win::HDC DC = C->Handle();
    // The tiles may run past the client area, so drawing is clipped to it; RestoreDC lifts the
    // clip again before the borders are drawn.
    const int Saved = win::SaveDC(DC);
    win::IntersectClipRect(DC, NewClRect.Left, NewClRect.Top, NewClRect.Right, NewClRect.Bottom);
    const int CW = RectWidth(NewClRect);
    const int CH = RectHeight(NewClRect);
    if (!StretchEffect) {
        // The loops include the quotient itself to cover the remainder. A client 100 wide with a
        // tile of 40 gives 2, so three tiles cover 120 and the clip cuts off the last 20.
        for (int I = 0; I <= CW / TW; ++I)
            for (int J = 0; J <= CH / TH; ++J)
                C->Draw(NewClRect.Left + I * TW, NewClRect.Top + J * TH, &Tile);
    } else if (CW > 0 && CH > 0) {
        if (StretchType == spstFull) {
            C->StretchDraw(NewClRect, &Tile);
        } else {
            // The tile is stretched in one direction and repeated in the other. With a 40 by 20
            // tile and a 100 by 60 client, the horizontal type makes a 40 by 60 strip and draws it
            // three times across; the other makes a 100 by 20 strip and repeats it downwards.
            const bool Horz = StretchType == spstHorz;
            TBitmap Strip;
            Strip.SetPixelFormat(pf32bit);
            Strip.SetSize(Horz ? TW : CW, Horz ? CH : TH);
            Strip.Canvas()->StretchDraw(TRect{0, 0, Strip.Width(), Strip.Height()}, &Tile);
            const int Count = Horz ? CW / TW : CH / TH;
            for (int I = 0; I <= Count; ++I)
                C->Draw(NewClRect.Left + (Horz ? I * TW : 0), NewClRect.Top + (Horz ? 0 : I * TH), &Strip);
        }
    }
    win::RestoreDC(DC, Saved);
}
