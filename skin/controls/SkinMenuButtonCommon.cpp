/*
 * Supplies the menu opening, tracking state and composed faces that both menu buttons inherit,
 * with a few free drawing helpers. A left press goes from MouseDown through CanMenuTrack to
 * StartTracking and TrackMenu, and the derived class's MenuClosed ends what was begun. FTracking
 * is the state in common: the mouse handlers use it to hold back the base's reactions, and the
 * face composers use it to show the strip pressed while the main part stays hot. The Compose and
 * Draw methods paint the faces and return what the derived class needs to place its content and
 * marker.
 */
#include "skin/controls/SkinMenuButtonCommon.h"

#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinSpeedButton.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "skin/menus/SkinImagesMenu.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"

bool IsStretchedMenuName(const std::string& N) {
    return N == "toolbutton" || N == "bigtoolbutton";
}

bool IsNineSliceMenuName(const std::string& N) {
    return N == "resizebutton" || N == "resizetoolbutton";
}

// The fill covers the whole rect, so the frame has to come second or it would be painted over. The
// brush is left solid in the Frame colour, which is why callers clear it before drawing content.
void DrawMenuDefaultFace(TCanvas* C, const TRect& R, TColor Frame, TColor Fill) {
    C->Brush()->SetColor(Fill);
    C->FillRect(R);
    C->Brush()->SetColor(Frame);
    C->FrameRect(R);
}

// The new clip is the overlap of R with whatever clip the DC already had, so clips can be nested.
// FSaved names the state to return to.
TspContentClip::TspContentClip(TCanvas* C, const TRect& R) : FCanvas(C), FSaved(win::SaveDC(C->Handle())) {
    win::IntersectClipRect(C->Handle(), R.Left, R.Top, R.Right, R.Bottom);
}

// This restores the whole saved DC state, not just the clip. The canvas is asked for its handle
// again, so it must outlive this object.
TspContentClip::~TspContentClip() {
    win::RestoreDC(FCanvas->Handle(), FSaved);
}

void DrawFittedSlices(TCanvas* C, int X, int Y, int W, int H, TBitmap* Picture, const TRect& Src,
                      const TspSliceFit& F) {
    if (!Picture || W <= 0 || H <= 0) return;
    // The left and top corner points stay and the others move by the growth. With a 20-wide skin
    // rect drawn 100 wide, DX is 80 and a right corner at X 15 goes to 95. A target smaller than
    // the skin rect gives negative shifts.
    const int DX = W - F.SkinRect.Width(), DY = H - F.SkinRect.Height();
    const TRect NewCl{F.Cl.Left, F.Cl.Top, F.Cl.Right + DX, F.Cl.Bottom + DY};
    TBitmap Part;
    Part.SetSize(W, H);
    CreateSkinImage(F.LT, F.RT, F.LB, F.RB, F.Cl, F.LT, TPoint(F.RT.X + DX, F.RT.Y),
                    TPoint(F.LB.X, F.LB.Y + DY), TPoint(F.RB.X + DX, F.RB.Y + DY), NewCl, &Part, Picture, Src,
                    W, H, true, F.LeftStretch, F.TopStretch, F.RightStretch, F.BottomStretch, F.StretchEffect,
                    F.StretchType);
    C->Draw(X, Y, &Part);
}

template <class TButton>
TspSkinMenuButtonCommon<TButton>::TspSkinMenuButtonCommon(TComponent* AOwner) : TButton(AOwner) {
    // This name is in neither composed list, so a button left with it counts as an ordinary
    // description once the skin supplies one.
    this->SkinDataName = "toolmenubutton";
}

// The callback set in TrackMenu captures this button, so it must be cleared or a menu closing
// later would call into a destroyed object.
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
    // For a skin 60 wide on a button 100 wide, a rect from 45 to 60 becomes 85 to 100.
    if (this->ResizeMode == kspResizeHorz)
        return Moved(FTrackButtonRect, this->Width() - this->SkinWidth(), 0);
    if (this->ResizeMode == kspResizeVert)
        return Moved(FTrackButtonRect, 0, this->Height() - this->SkinHeight());
    return FTrackButtonRect;
}

template <class TButton> bool TspSkinMenuButtonCommon<TButton>::OrdinaryDescription() const {
    return this->ControlIndex != -1 && !IsStretchedMenuName(this->SkinDataName) &&
           !IsNineSliceMenuName(this->SkinDataName);
}

template <class TButton> bool TspSkinMenuButtonCommon<TButton>::CanMenuTrack(int X, int Y) const {
    // With no menu attached no press tracks, so the button clicks as usual. In track mode the hit
    // area is the rect the look draws: the description's own for an ordinary one, else
    // DropDownStrip, which a derived class may move. Right and bottom are exclusive.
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
        // The callback is set before the menu opens, so a close at any later moment reaches
        // MenuClosed. It is set again at each opening, and so belongs to the button that opened
        // the menu last.
        M->OnInternalMenuClose = [this](TspSkinImagesMenu*) { MenuClosed(true); };
        M->PopupFromRect(R);
    }
}

// FTracking is set before SetDown and TrackMenu so that a repaint during either shows the open
// look. Setting it after TrackMenu could also undo a MenuClosed that had already run.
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
    // The press itself proves the pointer is over the button; the pressed look needs FMouseIn as
    // well as Down().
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
    // While a menu is open only the flag follows the pointer; the base's own reaction to entering
    // and leaving is held back until the menu closes.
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
    // Without a drop-down rect or a down face there is nothing to lay over the active face, so the
    // caller draws its usual picture.
    if (!FTracking || !FTrackButtonMode || IsNullRect(FTrackButtonRect) ||
        IsNullRect(this->FSkin.DownSkinRect))
        return false;
    // The call is qualified because the derived CreateButtonImage calls this method; a virtual
    // call would recurse without end.
    TButton::CreateButtonImage(B, this->FSkin.ActiveSkinRect, false, true);
    // FTrackButtonRect is relative to a face's corner, so a rect starting at 40 in a down face at
    // 200 is read from 240 in the picture.
    const TRect Src = Moved(FTrackButtonRect, this->FSkin.DownSkinRect.Left, this->FSkin.DownSkinRect.Top);
    B->Canvas()->CopyRect(GetNewTrackButtonRect(), this->Picture->Canvas(), Src);
    return true;
}

template <class TButton>
TRect TspSkinMenuButtonCommon<TButton>::ComposeMenuFaces(TBitmap* B, bool ADown, bool AMouseIn,
                                                         bool NormalFace, TspStretchType Stretch) {
    const TRect& Normal = this->SkinRect;
    // A missing pressed face falls back to the active one, and a missing active face to the normal
    // one. Active and Pressed are copies, and the test in Part relies on that.
    const TRect Active = IsNullRect(this->FSkin.ActiveSkinRect) ? Normal : this->FSkin.ActiveSkinRect;
    const TRect Pressed = IsNullRect(this->FSkin.DownSkinRect) ? Active : this->FSkin.DownSkinRect;
    const bool DownLook = ADown && AMouseIn;
    const TRect& Look = DownLook ? Pressed : AMouseIn ? Active : Normal;
    const TspSliceFit Fit{this->SkinRect,     this->LTPoint,       this->RTPoint,       this->LBPoint,
                          this->RBPoint,      this->ClRect,        this->LeftStretch,   this->TopStretch,
                          this->RightStretch, this->BottomStretch, this->StretchEffect, Stretch};
    const bool NineSlice = IsNineSliceMenuName(this->SkinDataName);
    auto Part = [&](const TRect& Src, int X, int PW) {
        // The addresses are compared, not the coordinates. An Active copied from Normal has equal
        // numbers but is still drawn, so only the true normal state goes without a face.
        if (&Src == &Normal && !NormalFace) return;
        if (NineSlice)
            return DrawFittedSlices(B->Canvas(), X, 0, PW, this->Height(), this->Picture, Src, Fit);
        TBitmap Face;
        Face.SetSize(PW, this->Height());
        CreateStretchImage(&Face, this->Picture, Src, this->ClRect, true);
        B->Canvas()->Draw(X, 0, &Face);
    };
    if (FTrackButtonMode) {
        const int MainW = this->Width() - kMenuTrackWidth;
        Part(FTracking ? Active : Look, 0, MainW);
        Part(FTracking ? Pressed : Look, MainW, kMenuTrackWidth);
    } else
        Part(Look, 0, this->Width());
    TCanvas* C = B->Canvas();
    this->SetFaceFont(C, this->UseSkinFont);
    C->Font()->SetColor(FaceFontColor(this->FSkin.FontColors, this->UseSkinFontColor,
                                      this->DefaultFont()->Color(), this->Enabled(), DownLook, AMouseIn));
    C->Brush()->SetStyle(bsClear);
    return ContentLessRightStrip();
}

template <class TButton> bool TspSkinMenuButtonCommon<TButton>::DrawMenuDefaultFaces(TCanvas* C, bool Hot) {
    const bool Pressed = this->Down() && this->FMouseIn;
    auto Face = [&](const TRect& R, bool PressedFace, bool HotFace) {
        if (PressedFace)
            DrawMenuDefaultFace(C, R, kMenuFaceFrame, kMenuFacePressed);
        else if (HotFace)
            DrawMenuDefaultFace(C, R, kMenuFaceFrame, kMenuFaceHot);
        else
            DrawMenuDefaultFace(C, R, clBtnShadow, clBtnFace);
    };
    const int W = this->Width(), H = this->Height();
    if (!FTrackButtonMode) {
        Face(TRect{0, 0, W, H}, Pressed, Hot);
        return false; // the plain pressed face keeps its content still
    }
    // With the menu open the main part is hot and the strip pressed. On a plain press both parts
    // are pressed, and only then does the content take the offset.
    Face(TRect{0, 0, W - kMenuTrackWidth, H}, !FTracking && Pressed, FTracking || Hot);
    Face(TRect{W - kMenuTrackWidth, 0, W, H}, FTracking || Pressed, Hot);
    return !FTracking && Pressed;
}

template <class TButton> TRect TspSkinMenuButtonCommon<TButton>::MarkerRect(TRect Strip, bool Pressed) const {
    // Only the left and top move, so the rect shrinks instead of sliding: a 15-wide strip becomes
    // 13 wide.
    if (Pressed) {
        Strip.Left += kMenuArrowPressShift;
        Strip.Top += kMenuArrowPressShift;
    }
    return Strip;
}

// The member bodies exist only in this source file, so a button type without a line here would
// fail to link.
template class TspSkinMenuButtonCommon<TspSkinButton>;
template class TspSkinMenuButtonCommon<TspSkinSpeedButton>;
