// The menu bar's objects: the items, each opening its sub-menu or running its command, and a
// maximized MDI child's buttons, each acting on that child.
#include "skin/menus/SkinMainMenuBar.h"

#include "platform/gdi/Text.h"
#include "platform/gui/Forms.h"
#include "platform/win/Messages.h"
#include "skin/menus/SkinFormMenus.h"
#include "skin/menus/SkinPopupMenu.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

using namespace win;

namespace {
// The morph moves this far on each tick of the morph timer.
constexpr double kMorphStep = 0.2;

// Gives a borrowed pointer that the skin keeps owning, or nullptr without a skin or for an index
// outside the list, such as -1. The drawing code therefore tests Picture before using it.
TBitmap* ActivePictureOf(TspSkinData* Skin, int Index) {
    if (!Skin || Index < 0 || Index >= static_cast<int>(Skin->ActivePictures.size())) return nullptr;
    return Skin->ActivePictures[static_cast<size_t>(Index)].get();
}

void SizeBitmap(TBitmap& B, int W, int H) {
    B.SetPixelFormat(pf24bit);
    B.SetSize(std::max(W, 0), std::max(H, 0));
}

// The result is left in A, with K as the distance from A's look to B's. Kinds without a case of
// their own, mkDefault among them, take the plain Morph.
void MorphInto(TspEffectBmp& A, const TspEffectBmp& B, TMorphKind Kind, double K) {
    switch (Kind) {
    case mkGradient:
        A.MorphGrad(B, K);
        break;
    case mkLeftGradient:
        A.MorphLeftGrad(B, K);
        break;
    case mkRightGradient:
        A.MorphRightGrad(B, K);
        break;
    case mkLeftSlide:
        A.MorphLeftSlide(B, K);
        break;
    case mkRightSlide:
        A.MorphRightSlide(B, K);
        break;
    default:
        A.Morph(B, K);
        break;
    }
}
} // namespace

// ---- the base ---------------------------------------------------------------------------------------

TspMenuBarObject::TspMenuBarObject(TspSkinMainMenuBar* ABar, const TspDataSkinObject* AData) : Parent(ABar) {
    // Without a description the rectangles stay null and Picture stays nullptr, which leads the
    // derived classes to their DefaultDraw.
    if (!AData) return;
    IDName = AData->IDName;
    SkinRect = AData->SkinRect;
    ActiveSkinRect = AData->ActiveSkinRect;
    // The hover rectangle is only a starting value here. A described button replaces it with its
    // own pressed rectangle, while an item keeps its pressed look in ItemDownRect and uses
    // DownRect just for the test in CanMorphing.
    DownRect = ActiveSkinRect;
    Morphing = AData->Morphing;
    MorphKind = AData->MorphKind;
    ObjectRect = SkinRect;
    Picture = ActivePictureOf(ABar->SkinData(), AData->ActivePictureIndex);
}

bool TspMenuBarObject::EnableMorphing() const {
    TspSkinData* S = Parent->SkinData();
    return Morphing && S && S->EnableSkinEffects;
}

// True while MorphKf still has some way to go: below 1 for an active object, above 0 for an
// inactive one. A pressed object with a pressed picture does not morph at all.
bool TspMenuBarObject::CanMorphing() const {
    if (Down && !IsNullRect(DownRect)) return false;
    return (Active && MorphKf < 1) || (!Active && MorphKf > 0);
}

// The clamp makes the ends exact, so the comparisons with 0 and 1 that end a morph are met even
// when the repeated fractional steps overshoot slightly.
void TspMenuBarObject::SetMorphKf(double Value) {
    MorphKf = std::clamp(Value, 0.0, 1.0);
}

void TspMenuBarObject::DoMorphing() {
    const long double Step = Active ? kMorphStep : -kMorphStep;
    SetMorphKf(static_cast<double>(static_cast<long double>(MorphKf) + Step));
    Draw(Parent->Canvas());
}

// A morphing object is not painted here: the timer is started and the change appears with its
// steps. Others are drawn immediately through the bar.
void TspMenuBarObject::Redraw() {
    if (EnableMorphing())
        Parent->MorphTimer()->SetEnabled(true);
    else
        Parent->DrawSkinObject(this);
}

void TspMenuBarObject::MouseEnter() {
    MouseIn = Active = true;
    Redraw();
}

void TspMenuBarObject::MouseLeave() {
    MouseIn = Active = false;
    Redraw();
}

// The blend ends up in A, so Normal must be the first bitmap. Callers compose both bitmaps at the
// size of ObjectRect.
void TspMenuBarObject::DrawMorphed(TCanvas* Cnvs, TBitmap& Normal, TBitmap& Hover) {
    TspEffectBmp A(Normal.Handle()), B(Hover.Handle());
    MorphInto(A, B, MorphKind, MorphKf);
    A.Draw(Cnvs->Handle(), ObjectRect.Left, ObjectRect.Top);
}

// ---- items ------------------------------------------------------------------------------------------

TspSkinMainMenuBarItem::TspSkinMainMenuBarItem(TspSkinMainMenuBar* ABar,
                                               const TspDataSkinMainMenuBarItem* AData)
    : TspMenuBarObject(ABar, AData) {
    if (AData) {
        Skinned = true;
        // An empty name or a zero height in the description keeps the member defaults, Arial and
        // 14.
        if (!AData->FontName.empty()) FontName = AData->FontName;
        if (AData->FontHeight != 0) FontHeight = AData->FontHeight;
        FontStyle = AData->FontStyle;
        FontColor = AData->FontColor;
        ActiveFontColor = AData->ActiveFontColor;
        DownFontColor = AData->DownFontColor;
        UnEnabledFontColor = AData->UnEnabledFontColor;
        TextRect = AData->TextRect;
        ItemDownRect = AData->DownRect;
        ItemLeftOffset = AData->ItemLeftOffset;
        ItemRightOffset = AData->ItemRightOffset;
        StretchEffect = AData->StretchEffect;
        AnimateSkinRect = AData->AnimateSkinRect;
        FrameCount = AData->FrameCount;
        if (AData->AnimateInterval > 0) AnimateInterval = AData->AnimateInterval;
        InActiveAnimation = AData->InActiveAnimation;
    }
    // The pressed look falls back to the hover look, and that to the normal one, so a skin
    // describing only SkinRect still has something to draw for a pressed item.
    if (IsNullRect(ItemDownRect)) ItemDownRect = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    // Without a hover picture there is nothing to morph towards.
    if (IsNullRect(ActiveSkinRect)) Morphing = false;
}

// FrameCount above zero is also what lets AnimationFrame divide by it, so a call to that method
// has to be preceded by this test.
bool TspSkinMainMenuBarItem::EnableAnimation() const {
    TspSkinData* S = Parent->SkinData();
    return !IsNullRect(AnimateSkinRect) && FrameCount > 0 && S && !S->Empty && S->EnableSkinEffects;
}

void TspSkinMainMenuBarItem::SetItemFont(TCanvas* C, bool SkinFont) const {
    if (SkinFont) {
        C->Font()->SetName(FontName);
        C->Font()->SetStyle(FontStyle);
        C->Font()->SetHeight(FontHeight);
    } else {
        C->Font()->Assign(Parent->DefItemFont());
    }
    // Captions in the skin's language need its character set, whichever font draws them.
    TspSkinData* S = Parent->SkinData();
    // This comes after the font has been chosen so that Assign cannot overwrite the character set.
    C->Font()->SetCharSet(S && S->ResourceStrData() ? S->ResourceStrData()->CharSet
                                                    : Parent->DefItemFont()->CharSet());
}

// DT_CALCRECT only measures and draws nothing. The canvas keeps the item's font afterwards.
int TspSkinMainMenuBarItem::CaptionWidth(TCanvas* C, bool SkinFont) const {
    if (!MenuItem) return 0;
    SetItemFont(C, SkinFont);
    RECT R{0, 0, 0, 0};
    DrawText(C->Handle(), MenuItem->Caption().c_str(), -1, &R, DT_CENTER | DT_CALCRECT);
    return R.right - R.left;
}

// Each item starts where the nearest earlier placed item ends, so the items have to be drawn in
// list order. With the area starting at 2, widths 40 and 50 give 2 to 42 and 42 to 92. An item
// that does not fit keeps its rectangle too, which pushes the items after it past the limit as
// well.
bool TspSkinMainMenuBarItem::PlaceItem(TCanvas* Measure, int Width, int Height) {
    (void)Measure;
    const TRect& Area = Parent->ItemsArea;
    int Left = Area.Left;
    for (TspSkinMainMenuBarItem* I : Parent->Items()) {
        if (I == this) break;
        // A right edge of 0 marks an item that has not been placed yet.
        if (I->ObjectRect.Right != 0) Left = I->ObjectRect.Right;
    }
    // A negative Height means the full height of the item area, which the unskinned look uses.
    ObjectRect = TRect{Left, Area.Top, Left + Width, Height < 0 ? Area.Bottom : Area.Top + Height};
    // With ScrollMenu on, the arrow's 5 pixels are reserved even when everything fits: an area
    // ending at 200 lets items reach 195.
    const int Limit = Area.Right - (Parent->ScrollMenu ? kMainMenuBarMarkerWidth : 0);
    if (ObjectRect.Right > Limit) {
        Parent->HasHiddenItems = true;
        // Enabled is saved only on the change from fitting to not fitting. Saving it on every
        // failed placement would store the forced false, and the item would stay disabled once
        // there was room again.
        if (Fits) {
            SavedEnabled = Enabled;
            Enabled = false;
            Fits = false;
        }
        return false;
    }
    if (!Fits) {
        Fits = true;
        Enabled = SavedEnabled;
    }
    return true;
}

void TspSkinMainMenuBarItem::DrawCaption(TCanvas* C, TRect R, TColor Color, bool SkinFont, bool Hot) {
    if (!MenuItem) return;
    SetItemFont(C, SkinFont);
    C->Font()->SetColor(Color);
    C->Brush()->SetStyle(bsClear);
    // A handler replaces the text drawing entirely, but finds the font, colour and clear brush
    // already set. R is in the coordinates of the item's bitmap, not of the bar.
    if (MenuItem->OnDrawItem) {
        MenuItem->OnDrawItem(this, C, R, Hot);
        return;
    }
    RECT T{R.Left, R.Top, R.Right, R.Bottom};
    unsigned Flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (Parent->UseRightToLeftReading()) Flags |= DT_RTLREADING;
    DrawText(C->Handle(), MenuItem->Caption().c_str(), -1, &T, Flags);
}

void TspSkinMainMenuBarItem::ComposeLook(TBitmap& B, TCanvas* Target, const TRect& Src, bool Stretch) {
    const int W = ObjectRect.Width(), H = ObjectRect.Height();
    SizeBitmap(B, W, H);
    // A transparent item has no normal picture of its own: it takes what Target already shows at
    // ObjectRect. The bar's background must therefore be painted before the item.
    if (Parent->ItemTransparent && Src == SkinRect) {
        B.Canvas()->CopyRect(TRect{0, 0, W, H}, Target, ObjectRect);
        return;
    }
    CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, Src, W, H, Stretch && StretchEffect);
}

void TspSkinMainMenuBarItem::AnimationFrame(TBitmap& B) {
    const int W = ObjectRect.Width(), H = ObjectRect.Height();
    TRect F = AnimateSkinRect;
    // A strip taller than the normal picture holds its frames one below the other, otherwise side
    // by side. CurrentFrame counts from 1: with a strip 60 high and 3 frames, frame 2 covers 20 to
    // 40 below the strip's top.
    if (AnimateSkinRect.Height() > SkinRect.Height()) {
        const int FH = AnimateSkinRect.Height() / FrameCount;
        F = TRect{F.Left, F.Top + (CurrentFrame - 1) * FH, F.Right, F.Top + CurrentFrame * FH};
    } else {
        const int FW = AnimateSkinRect.Width() / FrameCount;
        F = TRect{F.Left + (CurrentFrame - 1) * FW, F.Top, F.Left + CurrentFrame * FW, F.Bottom};
    }
    SizeBitmap(B, W, H);
    CreateHSkinImage(ItemLeftOffset, ItemRightOffset, &B, Picture, F, W, H, StretchEffect);
}

// Drawing also lays the item out, since its width depends on the caption and its left edge on the
// items before it. The looks are then tried in a fixed order: pressed, animation frame, morph in
// progress, hover, normal. At either end of a morph the plain hover or normal branch takes over.
void TspSkinMainMenuBarItem::Draw(TCanvas* Cnvs) {
    if (!Skinned) {
        DefaultDraw(Cnvs);
        return;
    }
    if (IsNullRect(SkinRect) || IsNullRect(TextRect)) return;
    const bool SkinFont = Parent->UseSkinFont;
    // The skin's margins around TextRect are kept and the caption replaces the text's width. A
    // picture 60 wide with a text area of 40 and a caption of 70 gives 60 - 40 + 70 + 2 = 92.
    const int W = SkinRect.Width() - TextRect.Width() + CaptionWidth(Cnvs, SkinFont) + kMenuBarCaptionExtra;
    if (!PlaceItem(Cnvs, W, SkinRect.Height())) return;
    if (!Picture) return;
    const TColor Normal = MenuItem && MenuItem->Enabled() ? FontColor : UnEnabledFontColor;
    const TRect Hover = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    TBitmap B;
    TColor Color = Normal;
    bool Hot = false;
    if (Down) {
        ComposeLook(B, Cnvs, ItemDownRect, true);
        Color = DownFontColor;
        Hot = true;
    } else if (EnableAnimation() && CurrentFrame >= 1 && CurrentFrame <= FrameCount) {
        AnimationFrame(B);
        Color = ActiveFontColor;
        Hot = true;
    } else if (EnableMorphing() && !((Active && MorphKf >= 1) || (!Active && MorphKf <= 0))) {
        TBitmap A;
        ComposeLook(B, Cnvs, SkinRect, false);
        ComposeLook(A, Cnvs, Hover, true);
        // The rectangle starts empty at the text's top left corner, and DT_CALCRECT extends it to
        // the right and downwards, so the caption keeps its position in the skin whatever its
        // length.
        RECT T{TextRect.Left, TextRect.Top, TextRect.Left, TextRect.Top};
        SetItemFont(B.Canvas(), SkinFont);
        DrawText(B.Canvas()->Handle(), MenuItem ? MenuItem->Caption().c_str() : "", -1, &T, DT_CALCRECT);
        const TRect R{T.left, T.top, T.right + kMenuBarCaptionExtra, T.bottom + kMenuBarCaptionExtra};
        // The caption goes into both bitmaps before blending, so its colour changes along with the
        // background.
        DrawCaption(B.Canvas(), R, Normal, SkinFont, false);
        DrawCaption(A.Canvas(), R, ActiveFontColor, SkinFont, true);
        DrawMorphed(Cnvs, B, A);
        return;
    } else if (Active || (EnableAnimation() && CurrentFrame > FrameCount)) {
        // A frame number past FrameCount also lands here, which keeps the hover look once the
        // animation has run through.
        ComposeLook(B, Cnvs, Hover, true);
        Color = ActiveFontColor;
        Hot = true;
    } else {
        ComposeLook(B, Cnvs, SkinRect, false);
    }
    SetItemFont(B.Canvas(), SkinFont);
    RECT T{TextRect.Left, TextRect.Top, TextRect.Left, TextRect.Top};
    DrawText(B.Canvas()->Handle(), MenuItem ? MenuItem->Caption().c_str() : "", -1, &T, DT_CALCRECT);
    DrawCaption(B.Canvas(),
                TRect{T.left, T.top, T.right + kMenuBarCaptionExtra, T.bottom + kMenuBarCaptionExtra}, Color,
                SkinFont, Hot);
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &B);
}

// The unskinned look is the caption's width plus 12, over the full height of the area. It goes by
// MouseIn and Down and uses neither morph nor animation.
void TspSkinMainMenuBarItem::DefaultDraw(TCanvas* Cnvs) {
    const int W = CaptionWidth(Cnvs, false) + kMenuBarDefaultItemExtra;
    if (!PlaceItem(Cnvs, W, -1)) return;
    const int H = ObjectRect.Height();
    TBitmap B;
    SizeBitmap(B, W, H);
    TCanvas* C = B.Canvas();
    const TRect R{0, 0, W, H};
    if (Down || MouseIn) {
        C->Brush()->SetColor(Down ? kMenuBarItemDownColor : kMenuBarItemHoverColor);
        C->FillRect(R);
        C->Brush()->SetColor(kMenuBarItemFrameColor);
        C->FrameRect(R);
    } else {
        C->Brush()->SetColor(clBtnFace);
        C->FillRect(R);
    }
    if (MenuItem) {
        SetItemFont(C, false);
        RECT M{0, 0, 0, 0};
        DrawText(C->Handle(), MenuItem->Caption().c_str(), -1, &M, DT_CALCRECT);
        const int Shift = Down ? 1 : 0;
        // Centres the caption vertically and moves it one pixel right and down while pressed. With
        // a height of 18 and text 14 high, Top is 9 - 7 = 2, or 3 when pressed.
        const int Top = H / 2 - (M.bottom - M.top) / 2 + Shift;
        const TColor Color = MenuItem->Enabled() ? Parent->DefItemFont()->Color() : clBtnShadow;
        DrawCaption(C, TRect{Shift, Top, W + Shift, Top + (M.bottom - M.top)}, Color, false, Down || MouseIn);
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &B);
}

// An animated item leaves its painting to the bar's animation timer. The items share that timer,
// so it first takes on this item's interval.
void TspSkinMainMenuBarItem::Redraw() {
    if (!EnableAnimation()) {
        TspMenuBarObject::Redraw();
        return;
    }
    TTimer* T = Parent->AnimateTimer();
    if (static_cast<int>(T->Interval()) != AnimateInterval)
        T->SetInterval(static_cast<unsigned>(AnimateInterval));
    T->SetEnabled(true);
}

// Releases the first other item found down and reports it. MouseEnter reads true as a sign that a
// menu was open and should move to the new item.
bool TspSkinMainMenuBarItem::SearchDown() {
    for (TspSkinMainMenuBarItem* I : Parent->Items())
        if (I != this && I->IDName != IDName && I->Down) {
            I->SetDown(false);
            return true;
        }
    return false;
}

// Takes the hover from another item that still has it, through MouseLeave so that its look and the
// leave event follow.
void TspSkinMainMenuBarItem::SearchActive() {
    for (TspSkinMainMenuBarItem* I : Parent->Items())
        if (I != this && I->Active) {
            I->MouseLeave();
            return;
        }
}

void TspSkinMainMenuBarItem::MouseEnter() {
    // While another item's menu is open, merely entering this item opens its menu without a click.
    // MorphKf jumps to the hover end, and the enter event and the hint update are skipped.
    if (SearchDown()) {
        Active = MouseIn = true;
        if (EnableMorphing()) MorphKf = 1;
        SetDown(true);
        return;
    }
    SearchActive();
    MouseIn = Active = true;
    Redraw();
    if (Parent->OnItemMouseEnter) Parent->OnItemMouseEnter(MenuItem);
    if (MenuItem && MenuItem->Hint() != Parent->Hint) Parent->Hint = MenuItem->Hint();
}

void TspSkinMainMenuBarItem::MouseLeave() {
    Active = MouseIn = false;
    // Without a leaving animation the frame count is reset and the normal look painted at once.
    // Active is already false by then, so Draw does not pick the hover look.
    if (EnableAnimation() && !InActiveAnimation) {
        CurrentFrame = 0;
        Draw(Parent->Canvas());
    }
    if (EnableMorphing() && Down) MorphKf = 0;
    Redraw();
    if (Parent->OnItemMouseLeave) Parent->OnItemMouseLeave(MenuItem);
}

void TspSkinMainMenuBarItem::SetDown(bool Value) {
    Down = Value;
    if (Value) {
        // The pressed look is painted before the sub-menu is opened.
        Parent->DrawSkinObject(this);
        TrackMenu();
        return;
    }
    Active = false;
    if (EnableAnimation()) {
        if (InActiveAnimation) {
            // One past the last frame makes Draw show the hover look, so the leaving animation
            // begins from there.
            CurrentFrame = FrameCount + 1;
            Redraw();
        } else {
            CurrentFrame = 0;
            Draw(Parent->Canvas());
        }
    } else if (EnableMorphing()) {
        // Active is false and MorphKf is 1, so the released item fades from the hover look back to
        // the normal one.
        MorphKf = 1;
        Redraw();
    } else {
        Parent->DrawSkinObject(this);
    }
}

void TspSkinMainMenuBarItem::TrackMenu() {
    TspSkinFormMenus* FM = Parent->FormMenus();
    if (!FM || !MenuItem) return;
    // The popup is positioned in screen coordinates, so the item's rectangle is converted from the
    // bar's client area and passed whole.
    const TPoint TL = Parent->ClientToScreen(TPoint{ObjectRect.Left, ObjectRect.Top});
    const TRect R{TL.X, TL.Y, TL.X + ObjectRect.Width(), TL.Y + ObjectRect.Height()};
    FM->TrackBarMenu(Parent, MenuItem, R, 0, nullptr, Parent->PopupToUp);
}

void TspSkinMainMenuBarItem::MouseDown(int, int, TMouseButton Button) {
    TspSkinFormMenus* FM = Parent->FormMenus();
    if (!Enabled || !FM || Button != mbLeft) return;
    // The click event comes first and fires for items with a sub-menu and for plain commands
    // alike, even when no MenuItem is attached.
    if (Parent->OnMainMenuItemClick) Parent->OnMainMenuItemClick(IDName);
    if (!MenuItem) return;
    if (MenuItem->Count() > 0) {
        // Menu mode is switched on before SetDown opens the sub-menu.
        Parent->MenuActive = true;
        SetDown(true);
        return;
    }
    // The command may open a modal form: what is open closes first and gives the keys back.
    FM->CloseMenus();
    Parent->DrawSkinObject(this);
    // The command goes through the menu that owns the item, which for a merged item may be the
    // child's menu. An item without a parent menu runs nothing.
    if (TMenu* M = MenuItem->GetParentMenu()) M->DispatchCommand(MenuItem->Command());
}

// ---- a maximized child's buttons -----------------------------------------------------------------------

TspSkinMainMenuBarButton::TspSkinMainMenuBarButton(TspSkinMainMenuBar* ABar, const TspDataSkinObject* AData)
    : TspMenuBarObject(ABar, AData) {
    // The cast also fails for a null description or one of another type. The button then keeps the
    // plain look and the default Command, cmClose, until another is assigned.
    if (const auto* B = dynamic_cast<const TspDataSkinMainMenuBarButton*>(AData)) {
        Skinned = true;
        Command = B->Command;
        DownRect = B->DownRect;
    }
}

void TspSkinMainMenuBarButton::Draw(TCanvas* Cnvs) {
    if (!Skinned || !Picture) {
        DefaultDraw(Cnvs);
        return;
    }
    // The pressed picture shows only while the pointer is over the button, so dragging off it with
    // the mouse held down shows that a release will do nothing.
    if (Down && !IsNullRect(DownRect) && MouseIn) {
        Cnvs->CopyRect(ObjectRect, Picture->Canvas(), DownRect);
        return;
    }
    const TRect Hover = IsNullRect(ActiveSkinRect) ? SkinRect : ActiveSkinRect;
    if (EnableMorphing() && !((Active && MorphKf >= 1) || (!Active && MorphKf <= 0))) {
        TBitmap N, A;
        SizeBitmap(N, ObjectRect.Width(), ObjectRect.Height());
        SizeBitmap(A, ObjectRect.Width(), ObjectRect.Height());
        N.Canvas()->CopyRect(TRect{0, 0, N.Width(), N.Height()}, Picture->Canvas(), SkinRect);
        A.Canvas()->CopyRect(TRect{0, 0, A.Width(), A.Height()}, Picture->Canvas(), Hover);
        DrawMorphed(Cnvs, N, A);
        return;
    }
    Cnvs->CopyRect(ObjectRect, Picture->Canvas(), Active ? Hover : SkinRect);
}

void TspSkinMainMenuBarButton::DefaultDraw(TCanvas* Cnvs) {
    const int W = ObjectRect.Width(), H = ObjectRect.Height();
    if (W <= 0 || H <= 0) return;
    TBitmap B;
    SizeBitmap(B, W, H);
    TCanvas* C = B.Canvas();
    const bool Pressed = Down && MouseIn;
    C->Brush()->SetColor(Pressed ? kDefaultButtonDownColor : MouseIn ? kDefaultButtonHoverColor : clBtnFace);
    C->FillRect(TRect{0, 0, W, H});
    if (MouseIn) {
        C->Brush()->SetColor(clNavy);
        C->FrameRect(TRect{0, 0, W, H});
    }
    // Places the glyph around the middle, one pixel further right and down when pressed. A 20 by
    // 18 button gives X = 5 and Y = 5, or 6 and 6.
    const int X = W / 2 - 5 + (Pressed ? 1 : 0), Y = H / 2 - 4 + (Pressed ? 1 : 0);
    const TColor G = Enabled ? clBtnText : clBtnShadow;
    switch (Command) {
    case cmClose:
        DrawCloseImage(C, X, Y, G);
        break;
    case cmMaximize:
        // These buttons belong to a maximized child, so the maximize button carries the restore
        // glyph, matching what DoCommand does for it.
        DrawRestoreImage(C, X, Y, G);
        break;
    case cmMinimize:
        DrawMinimizeImage(C, X, Y, G);
        break;
    case cmSysMenu:
        DrawSysMenuImage(C, X, Y, G);
        break;
    default:
        break;
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, &B);
}

void TspSkinMainMenuBarButton::MouseEnter() {
    // A pressed system-menu button only records the pointer and is not repainted. Other pressed
    // buttons that can morph are drawn directly, without starting the timer.
    if (Down && Command == cmSysMenu) {
        MouseIn = Active = true;
    } else if (Down && EnableMorphing()) {
        MouseIn = Active = true;
        Draw(Parent->Canvas());
    } else {
        TspMenuBarObject::MouseEnter();
    }
}

void TspSkinMainMenuBarButton::MouseLeave() {
    if (Down && Command == cmSysMenu) {
        // The full hover value makes the fade start from the hover look once the button is
        // released.
        if (EnableMorphing()) MorphKf = 1;
        MouseIn = Active = false;
    } else if (Down && EnableMorphing()) {
        MouseIn = Active = false;
        Draw(Parent->Canvas());
    } else {
        TspMenuBarObject::MouseLeave();
    }
}

void TspSkinMainMenuBarButton::MouseDown(int, int, TMouseButton Button) {
    // A button that is already down ignores a further press, so the system menu is not opened a
    // second time while its button is held down.
    if (!Enabled || Button != mbLeft || Down) return;
    Down = true;
    if (EnableMorphing() && !IsNullRect(DownRect)) MorphKf = 1;
    Parent->DrawSkinObject(this);
    // The system menu opens on the press, whereas the other commands wait for the release in
    // MouseUp.
    if (Command == cmSysMenu) DoCommand();
}

void TspSkinMainMenuBarButton::MouseUp(int, int, TMouseButton Button) {
    if (!Enabled || Button != mbLeft) return;
    // The system-menu button stays down after the mouse is released, because its menu may still be
    // open.
    if (Command != cmSysMenu) {
        Down = false;
        Parent->DrawSkinObject(this);
        if (EnableMorphing()) Redraw();
    }
    // A release after dragging off the button (no longer the hover object) runs nothing.
    if (Active && Command != cmSysMenu) DoCommand();
}

void TspSkinMainMenuBarButton::DoCommand() {
    // The child is looked up for each command and not stored, so the command acts on the child
    // current at that moment. Without one nothing happens.
    TspSkinForm* Child = GetMDIChildSkinFormComponent();
    if (!Child) return;
    switch (Command) {
    case cmClose:
        Child->Form()->Close();
        break;
    case cmMaximize:
        Child->SetWindowState(wsNormal);
        break;
    case cmMinimize:
        Child->SetWindowState(wsMinimized);
        break;
    case cmSysMenu: {
        TspSkinFormMenus* FM = Parent->FormMenus();
        TspSkinFormMenus* ChildMenus = TspSkinFormMenus::Of(Child);
        if (!FM || !ChildMenus) break;
        Parent->Invalidate();
        const TPoint TL = Parent->ClientToScreen(TPoint{ObjectRect.Left, ObjectRect.Top});
        const TRect R{TL.X, TL.Y, TL.X + ObjectRect.Width(), TL.Y + ObjectRect.Height()};
        TspSkinForm* F = Parent->SkinForm();
        // The skin set for menus is preferred and the form's own skin is the fallback. F cannot be
        // null here, as FormMenus gives nullptr without a SkinForm and FM was tested above.
        TspSkinData* Skin = F->MenusSkinData() ? F->MenusSkinData() : F->SkinData();
        FM->PopupForControl(Parent, Skin, R, ChildMenus->GetSystemMenu(), Parent->PopupToUp);
        break;
    }
    default:
        break;
    }
}

// Double-clicking the system-menu button closes the child. The first press has already opened the
// system menu, so the open menus are closed before the form.
void TspSkinMainMenuBarButton::DblClick() {
    if (Command != cmSysMenu) return;
    TspSkinForm* Child = GetMDIChildSkinFormComponent();
    TspSkinFormMenus* FM = Parent->FormMenus();
    if (!Child || !FM) return;
    FM->CloseMenus();
    Child->Form()->Close();
}
