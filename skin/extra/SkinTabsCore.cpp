/*
 * Measures, paints and steers a row of skinned tabs on top of the native tab window, written once
 * as a template and instantiated for the page control and the tab control. The native window still
 * lays out the tabs; WndProc shifts the rectangles it reports, and painting, hit tests and page
 * placement work from the shifted ones. PaintWindow binds the look anew, paints the frame and then
 * the tabs; the close rectangle kept for a tab is what the mouse handlers later test. Changes to
 * the items post one message that decides whether the row needs its scroller.
 */
#include "skin/extra/SkinTabsCore.h"

#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinScreen.h"

#include "platform/gdi/DC.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "platform/gui/NativeTab.h"
#include "platform/win/Windows.h"

#include <algorithm>

using namespace win;

// FDefaultFont is what ChangeSkinData goes back to when the skin's font is not used, so the
// control's own font starts as a copy of it.
template <class TBase>
TspSkinTabsCore<TBase>::TspSkinTabsCore(TComponent* AOwner)
    : TBase(AOwner), FDefaultFont(std::make_unique<TFont>()) {
    FDefaultFont->SetName("Arial");
    FDefaultFont->SetHeight(14);
    FDefaultFont->SetColor(clBtnText);
    TBase::Font()->Assign(FDefaultFont.get());
    TBase::SetCtl3D(false);
    // A 1 x 1 list the tab window measures every tab with: growing it reserves room for an image and
    // a close button in each tab; it is never drawn.
    FReserve = new TCustomImageList(this, 1, 1);
    TBase::SetImages(FReserve);
}

// Takes the measuring list off the base before the base's own destructor runs, so it is not left
// holding a list that this control owns.
template <class TBase> TspSkinTabsCore<TBase>::~TspSkinTabsCore() {
    TBase::SetImages(nullptr);
}

// ---- properties -----------------------------------------------------------------------------------

template <class TBase> void TspSkinTabsCore<TBase>::SetSkinData(TspSkinData* Value) {
    // The free notification moves from the old skin to the new one, which lets Notification drop
    // the pointer when the skin dies. With a null or empty skin, or at design time, only the
    // pointer changes here, and the next paint binds the look.
    if (FSD) FSD->RemoveFreeNotification(this);
    FSD = Value;
    if (FSD) FSD->FreeNotification(this);
    if (FSD && !FSD->Empty && !Designing()) ChangeSkinData();
}

// The default height counts only in the built-in look, so with a skin it is just stored. Even
// without one, a positive TabHeight still wins in RuleTabHeight.
template <class TBase> void TspSkinTabsCore<TBase>::SetDefaultItemHeight(int Value) {
    FDefaultItemHeight = Value;
    if (!FLook.Skinned()) {
        SetItemSize(TBase::TabWidth(), RuleTabHeight());
        Change2();
        TBase::Realign();
    }
}

// The caller's images stay with this class. What the base holds is the measuring list, and
// UpdateReservation turns the image size into room inside it.
template <class TBase> void TspSkinTabsCore<TBase>::SetImages(TCustomImageList* Value) {
    if (FUserImages == Value) return;
    if (FUserImages) FUserImages->RemoveFreeNotification(this);
    FUserImages = Value;
    if (FUserImages) FUserImages->FreeNotification(this);
    UpdateReservation();
    TBase::Invalidate();
}

template <class TBase> void TspSkinTabsCore<TBase>::SetTabExtendedDraw(bool Value) {
    FTabExtededDraw = Value;
    TBase::Invalidate();
}

// -1 is the lowest margin accepted; a smaller value leaves the old one in place.
template <class TBase> void TspSkinTabsCore<TBase>::SetTabMargin(int Value) {
    if (Value < -1 || Value == FTabMargin) return;
    FTabMargin = Value;
    TBase::Invalidate();
}

template <class TBase> void TspSkinTabsCore<TBase>::SetTabSpacing(int Value) {
    if (Value == FTabSpacing) return;
    FTabSpacing = Value;
    TBase::Invalidate();
}

template <class TBase> void TspSkinTabsCore<TBase>::SetTabLayout(TspButtonLayout Value) {
    if (Value == FTabLayout) return;
    FTabLayout = Value;
    TBase::Invalidate();
}

template <class TBase> void TspSkinTabsCore<TBase>::SetTextInHorizontal(bool Value) {
    FTextInHorizontal = Value;
    TBase::Invalidate();
}

// A close button takes room in each tab, so the tabs have to be measured again and not merely
// repainted.
template <class TBase> void TspSkinTabsCore<TBase>::SetShowCloseButtons(bool Value) {
    if (Value == FShowCloseButtons) return;
    FShowCloseButtons = Value;
    UpdateReservation();
    TBase::Invalidate();
}

template <class TBase> void TspSkinTabsCore<TBase>::SetTabsBGTransparent(bool Value) {
    if (Value == FTabsBGTransparent) return;
    FTabsBGTransparent = Value;
    TBase::Invalidate();
}

// The base goes first because UpdateReservation reads the position back from it to choose between
// width and height.
template <class TBase> void TspSkinTabsCore<TBase>::SetTabPosition(TTabPosition Value) {
    TBase::SetTabPosition(Value);
    UpdateReservation();
}

template <class TBase> void TspSkinTabsCore<TBase>::UpdateReservation() {
    // Computed afresh from the current position, so a change of position moves the room from the
    // width to the height (or back) instead of leaving it where it was.
    const bool Side = TBase::TabPosition() == tpLeft || TBase::TabPosition() == tpRight;
    // Starts from the list's single pixel. With images 16 wide and a close size of 14, tabs at the
    // top get a list of 1 + 16 + 14 = 31 by 1. At the sides the image height is added instead, and
    // the sum becomes the list's height.
    int Length = 1;
    if (FUserImages) Length += Side ? FUserImages->Height() : FUserImages->Width();
    if (FShowCloseButtons) Length += GetCloseSize();
    if (Side)
        FReserve->SetSize(1, Length);
    else
        FReserve->SetSize(Length, 1);
    // Handed over again so that the tab window measures its tabs anew.
    TBase::SetImages(nullptr);
    TBase::SetImages(FReserve);
}

// ---- skin -------------------------------------------------------------------------------------------

template <class TBase> void TspSkinTabsCore<TBase>::GetSkinData() {
    // The result can be ignored: a failed binding leaves the built-in look, and Skinned() tells
    // the two apart from then on.
    BindTabLook(FSD, SkinDataName, FLook);
}

// A positive TabHeight wins, then the skin's tab height, then the default. With TabHeight 0 and a
// skin whose tabs are 25 high the answer is 25; with TabHeight 30 it is 30 under either look.
template <class TBase> int TspSkinTabsCore<TBase>::RuleTabHeight() const {
    if (TBase::TabHeight() > 0) return TBase::TabHeight();
    return FLook.Skinned() ? FLook.TabHeight() : FDefaultItemHeight;
}

// Binds the look first, because the reservation, the font and the item height below are all taken
// from it. The order matters again at the end: the new item size has to reach the tab window
// before the pages are realigned and the scroller is counted afresh.
template <class TBase> void TspSkinTabsCore<TBase>::ChangeSkinData() {
    GetSkinData();
    UpdateReservation();
    TFont* F = TBase::Font();
    if (!FLook.Skinned()) {
        F->Assign(FDefaultFont.get());
        // The built-in look can also be in use while a skin is set, for instance when the skin
        // lacks the named description. The skin's character set then still applies.
        if (FSD && FSD->ResourceStrData()) F->SetCharSet(FSD->ResourceStrData()->CharSet);
    } else {
        // Copies, not a reference: each font change repaints the sheets, and their paint binds the
        // look anew, which frees the description read here.
        const std::string FontName = FLook.Data->FontName;
        const int FontHeight = FLook.Data->FontHeight;
        const auto FontStyle = FLook.Data->FontStyle;
        const TColor FontColor = FLook.Data->FontColor;
        if (UseSkinFont) {
            F->SetName(FontName);
            F->SetHeight(FontHeight);
            F->SetStyle(FontStyle);
            F->SetColor(FontColor);
        } else {
            F->Assign(FDefaultFont.get());
            // The default font replaces the skin's name, size and style, but the text keeps the
            // skin's colour unless DefaultFontKeepsColour says otherwise.
            if (!DefaultFontKeepsColour()) F->SetColor(FontColor);
        }
        F->SetCharSet(FSD->ResourceStrData() ? FSD->ResourceStrData()->CharSet : FDefaultFont->CharSet());
    }
    SetItemSize(TBase::TabWidth(), RuleTabHeight());
    Change2();
    TBase::Realign();
    // The scroller gets its skin name only when it is created, so it is thrown away here and
    // CheckScroll makes a new one if tabs are still hidden.
    if (FUpDown) {
        HideSkinUpDown();
        CheckScroll();
    }
    TBase::Invalidate();
}

// Forgets components that are being freed elsewhere. The look goes together with the skin, since
// it holds plain pointers to the skin and to pictures.
template <class TBase>
void TspSkinTabsCore<TBase>::Notification(TComponent* AComponent, TOperation Operation) {
    TBase::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FSD) {
        FSD = nullptr;
        FLook = TspTabLook{};
    }
    if (AComponent == FUserImages) {
        FUserImages = nullptr;
        // Skipped during destruction, where UpdateReservation would hand the measuring list back
        // to a base that is being taken apart.
        if (!TBase::ComponentState().Contains(csDestroying)) UpdateReservation();
    }
    if (AComponent == FUpDown) FUpDown = nullptr;
}

// Applies the item height once the stored properties are all in, because RuleTabHeight depends on
// several of them. A bound skin has its height sent by ChangeSkinData.
template <class TBase> void TspSkinTabsCore<TBase>::Loaded() {
    TBase::Loaded();
    if (!FLook.Skinned()) {
        SetItemSize(TBase::TabWidth(), RuleTabHeight());
        Change2();
        TBase::Realign();
    }
}

// ---- geometry ---------------------------------------------------------------------------------------

template <class TBase> TRect TspSkinTabsCore<TBase>::GetItemRect(int Index) {
    TRect R = TBase::TabRect(Index);
    // The first tab of a single row starts one pixel further right. Drawing and hit tests both
    // come through here, so they agree on it.
    if (Index == 0 && !TBase::MultiLine()) ++R.Left;
    return R;
}

// Does nothing before the window exists. The message also passes through WndProc, so each call
// made here leads to a posted scroller check.
template <class TBase> void TspSkinTabsCore<TBase>::SetItemSize(int AWidth, int AHeight) {
    if (TBase::HandleAllocated()) TBase::Perform(TCM_SETITEMSIZE, 0, MAKELPARAM(AWidth, AHeight));
}

// Tabs in several rows wrap instead of running out of sight, so a scroller left from a single row
// is dropped.
template <class TBase> void TspSkinTabsCore<TBase>::UpDateTabs() {
    SetItemSize(TBase::TabWidth(), RuleTabHeight());
    if (TBase::MultiLine()) HideSkinUpDown();
    TBase::Realign();
}

// Returns four thicknesses packed into a TRect, not a rectangle. With a skin rectangle 100 wide
// and a client rectangle running from 5 to 92, Left is 5 and Right is 100 - 92 = 8. The built-in
// look gives zeros.
template <class TBase> TRect TspSkinTabsCore<TBase>::SkinMargins() const {
    if (!FLook.Skinned()) return TRect{};
    const TspDataSkinTabControl& D = *FLook.Data;
    return TRect{D.ClientRect.Left, D.ClientRect.Top, D.SkinRect.Width() - D.ClientRect.Right,
                 D.SkinRect.Height() - D.ClientRect.Bottom};
}

// Changes what the tab window answers to TCM_GETITEMRECT. For a single row at the top with no
// ItemOffset, (2, 2, 62, 22) becomes (0, 0, 60, 20); with several rows only the vertical move and
// the offset apply.
template <class TBase> void TspSkinTabsCore<TBase>::CorrectItemRect(TRect& R) {
    const bool Single = !TBase::MultiLine();
    switch (TBase::TabPosition()) {
    case tpTop:
        if (Single) MoveRect(R, -2, 0);
        MoveRect(R, 0, -2);
        MoveRect(R, ItemOffset(), 0);
        break;
    case tpBottom:
        if (Single) MoveRect(R, -2, 0);
        MoveRect(R, 0, 2);
        break;
    case tpLeft:
        MoveRect(R, -2, 0);
        break;
    case tpRight:
        MoveRect(R, 2, 0);
        break;
    }
}

// Rebuilds the page area the tab window computed. The edge next to the tabs follows the native
// value with a fixed correction, while the outer edges at the right and bottom come from the
// client size. The corrections go with those in CorrectItemRect, so a change to one shows as a gap
// or overlap between tabs and page.
template <class TBase> void TspSkinTabsCore<TBase>::CorrectPageRect(TRect& R) {
    const int W = TBase::Width(), H = TBase::Height();
    if (BorderHidden()) {
        // Without a border the page fills the control. With tabs at the top, the -2 is cancelled
        // by the 2 that PaintDisplayRect and AdjustClientRect add.
        R = TRect{0, -2, W, H};
        return;
    }
    const TRect Client = TBase::ClientRect();
    const int CW = Client.Width(), CH = Client.Height();
    const bool Hidden = TabsHidden();
    if (FLook.Skinned() || SkinMargins() != TRect{}) {
        const TRect M = SkinMargins();
        switch (TBase::TabPosition()) {
        case tpTop:
            // With a native top of 26 and a top margin of 3 the page starts at 26 + 3 - 6 = 23, or
            // at 22 while the tabs are hidden. A client width of 300 and a right margin of 4 end
            // it at 296.
            R = TRect{M.Left, R.Top + M.Top - 6 - (Hidden ? 1 : 0), CW - M.Right, CH - M.Bottom};
            break;
        case tpBottom:
            R = TRect{M.Left, R.Top + M.Top - 4, CW - M.Right, R.Bottom + 4 - M.Bottom + (Hidden ? 1 : 0)};
            break;
        case tpLeft:
            R = TRect{R.Left + M.Left - 4 - (Hidden ? 1 : 0), R.Top + M.Top - 4, CW - M.Right, CH - M.Bottom};
            break;
        case tpRight:
            R = TRect{M.Left, R.Top + M.Top - 4, R.Right - M.Right + 4 + (Hidden ? 1 : 0), CH - M.Bottom};
            break;
        }
        return;
    }
    // The built-in look has no margins and keeps one pixel free at the outer edges, into which
    // PaintDefaultWindow draws its frame.
    switch (TBase::TabPosition()) {
    case tpTop:
        R = TRect{1, R.Top - 5 - (Hidden ? 1 : 0), CW - 1, CH - 1};
        break;
    case tpBottom:
        R = TRect{1, 1, CW - 1, R.Bottom + 3};
        break;
    case tpLeft:
        R = TRect{R.Left - 3 - (Hidden ? 1 : 0), R.Top - 5, CW - 1, CH - 1};
        break;
    case tpRight:
        R = TRect{R.Left - 3, R.Top - 5, R.Right + 3 + (Hidden ? 1 : 0), CH - 1};
        break;
    }
}

// Adds the same 2 pixels for top tabs as AdjustClientRect does for the child pages. The two must
// stay equal, or the painted frame and the pages drift apart.
template <class TBase> TRect TspSkinTabsCore<TBase>::PaintDisplayRect() {
    TRect R = TBase::DisplayRect();
    if (TBase::TabPosition() == tpTop) R.Top += 2;
    return R;
}

template <class TBase> void TspSkinTabsCore<TBase>::AdjustClientRect(TRect& Rect) {
    TBase::AdjustClientRect(Rect);
    if (TBase::HandleAllocated() && TBase::TabPosition() == tpTop) Rect.Top += 2;
}

// The outer edge of the skin's frame: the page area grown by the margins. DrawTabs also ends the
// tab strip here, so a page top of 30 with a margin of 3 gives a strip from 0 to 27.
template <class TBase> TRect TspSkinTabsCore<TBase>::FrameRect() {
    TRect R = PaintDisplayRect();
    const TRect M = SkinMargins();
    return TRect{R.Left - M.Left, R.Top - M.Top, R.Right + M.Right, R.Bottom + M.Bottom};
}

// The selected tab's rectangle, stretched towards the page by the extra height of active tabs.
// With tabs 20 high and active ones 23, a top tab reaches 3 pixels further down. The painters cut
// this area out of the frame and the strip; an empty rectangle means there is nothing to cut.
template <class TBase> TRect TspSkinTabsCore<TBase>::GetActiveTabRect() {
    const int I = TBase::TabIndex();
    if (I < 0 || I >= VisibleCount() || !HasActiveTab()) return TRect{};
    TRect R = GetItemRect(I);
    const int DH = FLook.ActiveGrowth();
    switch (TBase::TabPosition()) {
    case tpTop:
        R.Bottom += DH;
        break;
    case tpBottom:
        R.Top -= DH;
        break;
    case tpLeft:
        R.Right += DH;
        break;
    case tpRight:
        R.Left -= DH;
        break;
    }
    return R;
}

// Returns a position among the visible tabs, or -1. Close states, captions and images go by key
// instead, which KeyOfVisible supplies.
template <class TBase> int TspSkinTabsCore<TBase>::VisibleTabAt(int X, int Y) {
    for (int V = 0; V < VisibleCount(); ++V)
        if (RectHas(GetItemRect(V), X, Y)) return V;
    return -1;
}

// ---- painting ---------------------------------------------------------------------------------------

template <class TBase> void TspSkinTabsCore<TBase>::PaintWindow(HDC DC) {
    if (TBase::Width() <= 0 || TBase::Height() <= 0) return;
    // Replaces the description in FLook, so no reference into it may be held across a repaint.
    GetSkinData();
    TCanvas C;
    C.SetHandle(DC);
    const int Saved = SaveDC(DC);
    if (FLook.Skinned())
        PaintSkinWindow(&C);
    else
        PaintDefaultWindow(&C);
    DrawTabs(&C);
    RestoreDC(DC, Saved);
    // The DC belongs to the caller, so the canvas lets go of it before it is destroyed.
    C.SetHandle(nullptr);
}

template <class TBase> void TspSkinTabsCore<TBase>::PaintDefaultWindow(TCanvas* Cnvs) {
    Cnvs->Brush()->SetStyle(bsSolid);
    Cnvs->Brush()->SetColor(clBtnFace);
    Cnvs->FillRect(TBase::ClientRect());
    if (BorderHidden()) return;
    TRect R = PaintDisplayRect();
    // Moves the one-pixel frame just outside the page, where the page cannot cover it.
    GrowRect(R, 1, 1);
    Cnvs->Brush()->SetColor(clBtnShadow);
    Cnvs->FrameRect(R);
}

// Builds the frame from four strips cut out of the skin picture and fitted to the present size.
// The page area inside is left untouched.
template <class TBase> void TspSkinTabsCore<TBase>::PaintSkinWindow(TCanvas* Cnvs) {
    if (BorderHidden()) return;
    const TspDataSkinTabControl& D = *FLook.Data;
    const TRect F = FrameRect();
    if (F.Width() <= 0 || F.Height() <= 0) return;
    // How much larger the frame is than its picture. With a picture 100 wide and a frame of 300,
    // DW is 200: the right-hand corner points and the client's right edge move by 200 while the
    // left ones stay, so the corners keep their size and the stretches between them grow.
    const int DW = F.Width() - D.SkinRect.Width(), DH = F.Height() - D.SkinRect.Height();
    TRect NewClient = D.ClientRect;
    NewClient.Right += DW;
    NewClient.Bottom += DH;
    TBitmap L, T, R, B;
    CreateSkinBorderImages(D.LTPoint, D.RTPoint, D.LBPoint, D.RBPoint, D.ClientRect, D.LTPoint,
                           TPoint{D.RTPoint.X + DW, D.RTPoint.Y}, TPoint{D.LBPoint.X, D.LBPoint.Y + DH},
                           TPoint{D.RBPoint.X + DW, D.RBPoint.Y + DH}, NewClient, &L, &T, &R, &B,
                           FLook.Picture, D.SkinRect, F.Width(), F.Height(), D.LeftStretch, D.TopStretch,
                           D.RightStretch, D.BottomStretch);
    const int Saved = SaveDC(Cnvs->Handle());
    if (!TabsHidden()) {
        const TRect A = GetActiveTabRect();
        // Leaves a hole where the selected tab joins the page, so the frame's edge does not run
        // across it. DrawTabs fills the hole afterwards.
        if (!IsNullRect(A)) ExcludeClipRect(Cnvs->Handle(), A.Left, A.Top, A.Right, A.Bottom);
    }
    // The top and bottom strips span the whole width, so the side strips start below the top one.
    Cnvs->Draw(F.Left, F.Top, &T);
    Cnvs->Draw(F.Left, F.Top + T.Height(), &L);
    Cnvs->Draw(F.Right - R.Width(), F.Top + T.Height(), &R);
    Cnvs->Draw(F.Left, F.Bottom - B.Height(), &B);
    RestoreDC(Cnvs->Handle(), Saved);
}

// Needs a bound skin, as it reads the description without a check. The picture is laid out over
// the full W x H from (0, 0) and merely clipped to Area, so parts painted separately still join
// into one pattern.
template <class TBase>
void TspSkinTabsCore<TBase>::PaintSkinBackground(TCanvas* Cnvs, const TRect& Area, int W, int H) {
    const TspDataSkinTabControl& D = *FLook.Data;
    std::unique_ptr<TBitmap> Piece;
    TBitmap* P = FLook.BGPicture;
    // Without a background picture, the client piece of the frame picture serves instead; Piece
    // owns that copy until the painting is done.
    if (!P) {
        Piece = CopyPiece(FLook.Picture, FLook.ClientPiece());
        P = Piece.get();
    }
    const int Saved = SaveDC(Cnvs->Handle());
    IntersectClipRect(Cnvs->Handle(), Area.Left, Area.Top, Area.Right, Area.Bottom);
    PaintBackgroundRule(Cnvs, P, 0, 0, W, H, D.StretchEffect, D.StretchType);
    RestoreDC(Cnvs->Handle(), Saved);
}

// With a skin, the background and the unselected tabs are composed in a bitmap of the strip and
// copied over in one go. The selected tab comes last and straight onto the canvas, because it may
// reach past the strip into the frame.
template <class TBase> void TspSkinTabsCore<TBase>::DrawTabs(TCanvas* Cnvs) {
    if (TabsHidden() || VisibleCount() == 0) return;
    const int Sel = TBase::TabIndex();
    if (!FLook.Skinned()) {
        for (int V = 0; V < VisibleCount(); ++V)
            DrawTab(KeyOfVisible(V), GetItemRect(V), V == Sel, V == FActiveTab, Cnvs);
        return;
    }
    // The strip is whatever lies between the control's edge and the frame on the side that carries
    // the tabs.
    const TRect F = FrameRect();
    const int W = TBase::Width(), H = TBase::Height();
    TRect Row;
    switch (TBase::TabPosition()) {
    case tpTop:
        Row = TRect{0, 0, W, F.Top};
        break;
    case tpBottom:
        Row = TRect{0, F.Bottom, W, H};
        break;
    case tpLeft:
        Row = TRect{0, 0, F.Left, H};
        break;
    case tpRight:
        Row = TRect{F.Right, 0, W, H};
        break;
    }
    if (Row.Width() > 0 && Row.Height() > 0) {
        TBitmap B;
        B.SetPixelFormat(pf32bit);
        B.SetSize(Row.Width(), Row.Height());
        if (FTabsBGTransparent) {
            GetParentImageRect(this, Row, B.Canvas());
        } else {
            auto Piece = CopyPiece(FLook.Picture, FLook.Data->TabsBGRect);
            TilePiece(B.Canvas(), Piece.get(), TRect{0, 0, Row.Width(), Row.Height()});
        }
        for (int V = 0; V < VisibleCount(); ++V) {
            if (V == Sel) continue;
            TRect R = GetItemRect(V);
            // Item rectangles are in window coordinates and the bitmap starts at the strip's
            // corner. With a bottom strip starting at 180, a tab at 182 is drawn at 2.
            MoveRect(R, -Row.Left, -Row.Top);
            DrawTab(KeyOfVisible(V), R, false, V == FActiveTab, B.Canvas());
        }
        const int Saved = SaveDC(Cnvs->Handle());
        const TRect A = GetActiveTabRect();
        if (!IsNullRect(A)) ExcludeClipRect(Cnvs->Handle(), A.Left, A.Top, A.Right, A.Bottom);
        Cnvs->Draw(Row.Left, Row.Top, &B);
        RestoreDC(Cnvs->Handle(), Saved);
    }
    if (Sel >= 0 && Sel < VisibleCount()) {
        TRect R = GetItemRect(Sel);
        // Zero or negative when active tabs are at least as tall as the others: 20 - 23 = -3.
        // Bottom and right tabs grow back towards the page, so their origin moves by that much;
        // top and left tabs grow away from their origin and need no move.
        const int Shift = FLook.Data->TabRect.Height() - FLook.Data->ActiveTabRect.Height();
        if (TBase::TabPosition() == tpBottom) MoveRect(R, 0, Shift);
        if (TBase::TabPosition() == tpRight) MoveRect(R, Shift, 0);
        DrawTab(KeyOfVisible(Sel), R, true, Sel == FActiveTab, Cnvs);
    }
}

// Gathers what one tab shows into a face and leaves the drawing to DrawTabFace. TabIndex is a key
// here, not a visible position, and a key that no longer exists draws nothing.
template <class TBase>
void TspSkinTabsCore<TBase>::DrawTab(int TabIndex, const TRect& Rct, bool Active, bool MouseIn,
                                     TCanvas* Cnvs) {
    if (TabsHidden() || !KeyExists(TabIndex)) return;
    TspTabFace F;
    F.Position = TBase::TabPosition();
    F.TextInHorizontal = FTextInHorizontal;
    F.Rect = Rct;
    F.Active = Active;
    F.MouseIn = MouseIn;
    F.Focused = TBase::Focused();
    F.FixedHeight = TBase::TabHeight();
    F.Caption = CaptionOf(TabIndex);
    F.Images = FUserImages;
    F.ImageIndex = ImageIndexOf(TabIndex);
    F.Enabled = EnabledOf(TabIndex);
    F.ExtendedDraw = FTabExtededDraw;
    F.Margin = FTabMargin;
    F.Spacing = FTabSpacing;
    F.Layout = FTabLayout;
    F.InactiveTextShift = InactiveTextShift();
    F.UseSkinFont = UseSkinFont;
    F.Font = TBase::Font();
    F.Close = FShowCloseButtons ? CloseStateOf(TabIndex) : nullptr;
    // With a handler attached, it draws the content in place of caption and image.
    if (OnDrawSkinTab)
        F.Custom = [this, TabIndex, Active, MouseIn](TCanvas* C, const TRect& R) {
            OnDrawSkinTab(TabIndex, R, Active, MouseIn, C);
        };
    DrawTabFace(Cnvs, FLook, F);
}

// ---- the tab scroller -------------------------------------------------------------------------------

template <class TBase> int TspSkinTabsCore<TBase>::GetPosition() {
    int N = 0;
    for (int V = 0; V < VisibleCount(); ++V)
        if (GetItemRect(V).Right <= 0) ++N;
    return N;
}

// Counts tabs hidden on either side, including those cut off at the right. With a limit of 200 and
// unscrolled tabs ending at 60, 120, 180, 240 and 300 the answer is 2.
template <class TBase> int TspSkinTabsCore<TBase>::GetInVisibleItemCount() {
    const int Limit = RowLimit();
    int N = 0;
    for (int V = 0; V < VisibleCount(); ++V) {
        const int Right = GetItemRect(V).Right;
        if (Right > Limit || Right <= 0) ++N;
    }
    return N;
}

// Creates, updates or removes the scroller according to the tabs that do not fit. It can be called
// at any time, since it starts from the present layout.
template <class TBase> void TspSkinTabsCore<TBase>::CheckScroll() {
    if (!TBase::HandleAllocated()) return;
    // The tab window's own spinner goes: this control scrolls its row itself.
    for (HWND Child = GetWindow(TBase::Handle(), GW_CHILD); Child;) {
        // The next sibling is fetched first, because a destroyed window can no longer be asked for
        // it.
        const HWND Next = GetWindow(Child, GW_HWNDNEXT);
        char Name[32] = {};
        GetClassName(Child, Name, sizeof(Name));
        if (std::string(Name) == UPDOWN_CLASS) DestroyWindow(Child);
        Child = Next;
    }
    const int Hidden = GetInVisibleItemCount();
    if (Hidden == 0 || (TBase::MultiLine() && DropScrollerInMultiLine())) {
        HideSkinUpDown();
        return;
    }
    if (!FUpDown) ShowSkinUpDown();
    // ShowSkinUpDown creates nothing while the tabs are hidden.
    if (!FUpDown) return;
    FUpDown->SetMax(std::min(Hidden, kMaxTabScrollPosition));
    FUpDown->SetBounds(TBase::Width() - FUpDown->Width(),
                       TBase::TabPosition() == tpTop ? 0 : TBase::Height() - FUpDown->Height(),
                       FUpDown->Width(), FUpDown->Height());
}

template <class TBase> void TspSkinTabsCore<TBase>::ShowSkinUpDown() {
    if (TabsHidden()) return;
    FUpDown = new TspSkinUpDown(this);
    FUpDown->SetParent(this);
    FUpDown->SetBounds(TBase::Width() - ScrollerWidth(),
                       TBase::TabPosition() == tpTop ? 0 : TBase::Height() - ScrollerHeight(),
                       ScrollerWidth(), ScrollerHeight());
    FUpDown->SetMin(0);
    FUpDown->SetMax(std::min(GetInVisibleItemCount(), kMaxTabScrollPosition));
    FUpDown->SetPosition(std::min(GetPosition(), kMaxTabScrollPosition));
    FUpDown->SetIncrement(1);
    if (FLook.Skinned()) FUpDown->SetSkinDataName(FLook.Data->UpDown);
    FUpDown->SetSkinData(FSD);
    FUpDown->SetVisible(true);
    // Connected last, so that setting the first position scrolls nothing.
    FUpDown->OnChange = [this](TObject* Sender) { OnUpDownChange(Sender); };
}

// The member is cleared before the scroller is freed, so code that runs during Free finds no
// scroller to use.
template <class TBase> void TspSkinTabsCore<TBase>::HideSkinUpDown() {
    if (!FUpDown) return;
    TspSkinUpDown* U = FUpDown;
    FUpDown = nullptr;
    U->Free();
}

template <class TBase> void TspSkinTabsCore<TBase>::OnUpDownChange(TObject*) {
    if (!FUpDown) return;
    // Scrolling can change how many tabs are cut off, so the maximum is counted again at each
    // step.
    FUpDown->SetMax(std::min(GetInVisibleItemCount(), kMaxTabScrollPosition));
    // The scroll message carries the position in a 16-bit word: the scroller's range is kept inside
    // it (above), so the position never wraps round to another tab.
    TBase::Perform(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, FUpDown->Position()), 0);
}

// Brings the scroller in line and repaints like Change, but leaves out the base's Change, for
// updates in which the selection has not moved.
template <class TBase> void TspSkinTabsCore<TBase>::Change2() {
    if (FUpDown) FUpDown->SetPosition(std::min(GetPosition(), kMaxTabScrollPosition));
    TBase::Invalidate();
}

template <class TBase> void TspSkinTabsCore<TBase>::Change() {
    if (FUpDown) FUpDown->SetPosition(std::min(GetPosition(), kMaxTabScrollPosition));
    TBase::Change();
    TBase::Invalidate();
}

// ---- hover and closing ------------------------------------------------------------------------------

template <class TBase> void TspSkinTabsCore<TBase>::ClearClose(int Key) {
    if (!KeyExists(Key)) return;
    if (TspTabCloseState* S = CloseStateOf(Key)) {
        S->MouseIn = false;
        S->Pressed = false;
    }
}

// Finds the tab under the mouse, which is separate from the selected one. The position serves for
// drawing and the key for the close state; the previous pair is kept so the tab just left can be
// cleaned up.
template <class TBase> void TspSkinTabsCore<TBase>::TestActive(int X, int Y) {
    FOldActiveTab = FActiveTab;
    FOldActiveKey = FActiveKey;
    FActiveTab = VisibleTabAt(X, Y);
    FActiveKey = FActiveTab < 0 ? -1 : KeyOfVisible(FActiveTab);
    const int Sel = TBase::TabIndex();
    if (FActiveTab != FOldActiveTab) {
        if (FOldActiveTab != -1 && FOldActiveTab != Sel) ClearClose(FOldActiveKey);
        TBase::Invalidate();
    }
    if (!FShowCloseButtons || FActiveTab < 0) return;
    TspTabCloseState* S = CloseStateOf(FActiveKey);
    if (!S) return;
    TRect R = S->Rect;
    const TRect Item = GetItemRect(FActiveTab);
    // The button's rectangle is relative to its tab. A button at (40, 3, 54, 17) in a tab starting
    // at (120, 0) is hit from x 160 up to 173. The null test must look at the stored rectangle,
    // because a moved one is no longer null.
    MoveRect(R, Item.Left, Item.Top);
    if (!IsNullRect(S->Rect) && RectHas(R, X, Y)) {
        if (!S->MouseIn) {
            S->MouseIn = true;
            TBase::Invalidate();
        }
    } else if (S->MouseIn || S->Pressed) {
        S->MouseIn = S->Pressed = false;
        TBase::Invalidate();
    }
}

template <class TBase> void TspSkinTabsCore<TBase>::MouseMove(TShiftState Shift, int X, int Y) {
    TBase::MouseMove(Shift, X, Y);
    if (!TabsHidden() && !Designing()) TestActive(X, Y);
}

template <class TBase>
void TspSkinTabsCore<TBase>::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TBase::MouseDown(Button, Shift, X, Y);
    if (TabsHidden() || Button != mbLeft || Designing()) return;
    if (ItemOffset() == 0) TestActive(X, Y);
    FClosePressedKey = -1;
    if (!FShowCloseButtons || FActiveTab < 0) return;
    TspTabCloseState* S = CloseStateOf(FActiveKey);
    if (!S) return;
    TRect R = S->Rect;
    const TRect Item = GetItemRect(FActiveTab);
    // Takes off the ItemOffset that CorrectItemRect adds to top tabs, so the button is compared
    // with the mouse point without it.
    MoveRect(R, Item.Left - ItemOffset(), Item.Top);
    if (!IsNullRect(S->Rect) && RectHas(R, X, Y)) {
        S->MouseIn = S->Pressed = true;
        // Remembers which button was pressed, for MouseUp to compare with the one under the
        // release.
        FClosePressedKey = FActiveKey;
    } else {
        S->MouseIn = S->Pressed = false;
    }
    TBase::Invalidate();
}

template <class TBase>
void TspSkinTabsCore<TBase>::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TBase::MouseUp(Button, Shift, X, Y);
    if (TabsHidden() || Button != mbLeft || Designing()) return;
    // Taken and cleared before the checks below, so a release that returns early still ends the
    // press.
    const int Pressed = FClosePressedKey;
    FClosePressedKey = -1;
    if (ItemOffset() == 0) TestActive(X, Y);
    if (!FShowCloseButtons || FActiveTab < 0) return;
    TspTabCloseState* S = CloseStateOf(FActiveKey);
    if (!S) return;
    TRect R = S->Rect;
    const TRect Item = GetItemRect(FActiveTab);
    MoveRect(R, Item.Left - ItemOffset(), Item.Top);
    const bool Inside = !IsNullRect(S->Rect) && RectHas(R, X, Y);
    // The state is settled before CloseTab runs, as closing may take the tab and its state away.
    S->MouseIn = Inside;
    S->Pressed = false;
    TBase::Invalidate();
    // Only a press and a release on the same button close, and they close that button's tab.
    if (Inside && Pressed == FActiveKey) CloseTab(FActiveKey);
}

// Ends a press without closing: a later release finds -1, which matches no tab's key.
template <class TBase> void TspSkinTabsCore<TBase>::CancelPress() {
    const int Pressed = FClosePressedKey;
    FClosePressedKey = -1;
    TspTabCloseState* S = Pressed == -1 ? nullptr : CloseStateOf(Pressed);
    if (!S) return;
    S->Pressed = false;
    TBase::Invalidate();
}

// Asks for the window at the cursor's present place, so the answer is false while the scroller or
// another window lies over that spot.
template <class TBase> bool TspSkinTabsCore<TBase>::CursorOverWindow() {
    POINT P{};
    GetCursorPos(&P);
    return TBase::HandleAllocated() && WindowFromPoint(P) == TBase::Handle();
}

// ---- messages ---------------------------------------------------------------------------------------

template <class TBase> void TspSkinTabsCore<TBase>::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case TCM_GETITEMRECT:
        TBase::WndProc(Message);
        // The rectangle is corrected after the native answer, and only if there was one and the
        // tabs have the plain style.
        if (Message.Result && TBase::Style() == tsTabs && Message.LParam) {
            auto* Rc = reinterpret_cast<RECT*>(Message.LParam);
            TRect R(*Rc);
            CorrectItemRect(R);
            *Rc = R;
        }
        return;
    case TCM_ADJUSTRECT:
        TBase::WndProc(Message);
        if (Message.LParam) {
            auto* Rc = reinterpret_cast<RECT*>(Message.LParam);
            TRect R(*Rc);
            CorrectPageRect(R);
            *Rc = R;
        }
        return;
    case WM_PAINT:
        // Every pixel is this control's: the tab window never paints.
        FPainting = true;
        TBase::PaintHandler(Message);
        FPainting = false;
        return;
    case WM_SIZE:
        TBase::WndProc(Message);
        if (!TBase::MultiLine() && (ScrollAtDesignTime() || !Designing())) CheckScroll();
        return;
    case WM_HSCROLL:
        TBase::WndProc(Message);
        // Scrolling moves the whole row, so everything is painted again.
        TBase::Invalidate();
        return;
    case TCM_INSERTITEM:
    case TCM_DELETEITEM:
    case TCM_DELETEALLITEMS:
    case TCM_SETITEM:
    case TCM_SETITEMSIZE:
        // The scroller exists exactly while a single row has hidden tabs, also when the row changes
        // without the control changing size.
        TBase::WndProc(Message);
        // Checked once after a batch of changes (filling a row changes it once per tab).
        if (!FScrollCheckPosted && TBase::HandleAllocated()) {
            FScrollCheckPosted = true;
            PostMessage(TBase::Handle(), CM_CHECKTABSCROLL, 0, 0);
        }
        return;
    case CM_CHECKTABSCROLL:
        // Cleared before the check, so a change to the items from here on can post a new one.
        FScrollCheckPosted = false;
        if (!TBase::MultiLine() && (ScrollAtDesignTime() || !Designing())) CheckScroll();
        return;
    case CM_MOUSELEAVE:
        TBase::WndProc(Message);
        if (TabsHidden()) return;
        // The point (-1, -1) stands for no tab. After the call FOldActiveTab holds the tab that
        // was just left.
        TestActive(-1, -1);
        if (FOldActiveTab != -1 && FOldActiveTab != TBase::TabIndex()) {
            ClearClose(FOldActiveKey);
            FOldActiveTab = FOldActiveKey = -1;
            TBase::Invalidate();
        }
        return;
    case WM_CHECKPARENTBG:
        // Only a transparent strip shows the parent's picture and has to follow its changes.
        if (FTabsBGTransparent) TBase::Invalidate();
        return;
    default:
        TBase::WndProc(Message);
    }
}

// The template's bodies live in this source file, so a further base class would need its own line
// here to link.
template class TspSkinTabsCore<TPageControl>;
template class TspSkinTabsCore<TTabControl>;
