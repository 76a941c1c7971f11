/*
 * Draws a row of icons with reflections, glow and a cursor mark, scrolls the row with two arrows
 * when it does not fit, and turns mouse movement into hover, hints, selection and click events.
 * Painting drives the layout: DrawContent first settles how many items fit and which are visible,
 * then places them, then draws them. The pointer code tests against the rectangles left by the
 * latest paint, so a change that moves items only has to invalidate the bar. Each item caches its
 * two reflection pictures, which are built from the bar's image list and must be rebuilt when that
 * list or the item's look changes.
 */
#include "skin/extra/SkinToolBarEx.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "skin/bases/SkinHint.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SpBitmap.h"
#include "skin/model/SpPngImageList.h"

#include <algorithm>

// ---- items ---------------------------------------------------------------------------------------------

TspSkinToolBarExItem::TspSkinToolBarExItem(TCollection* Collection)
    : TCollectionItem(nullptr), FReflection(std::make_unique<TspBitmap>()),
      FActiveReflection(std::make_unique<TspBitmap>()) {
    // The base gets a null collection and the item joins the real one only here, once both
    // reflection bitmaps exist, so whatever joining sets off can already use them.
    SetCollection(Collection);
}

TspSkinToolBarExItem::~TspSkinToolBarExItem() = default;

// Null while the item is in no collection, or in one of another type; callers have to check.
TspSkinToolBarEx* TspSkinToolBarExItem::Bar() const {
    auto* Items = dynamic_cast<TspSkinToolBarExItems*>(Collection());
    return Items ? Items->Bar() : nullptr;
}

// DrawItem paints these cached pictures without recomputing them, so a change of index, enabled
// state or image list has to end here. The enabled state affects only the normal reflection; the
// active one is always made as for an enabled item.
void TspSkinToolBarExItem::InitReflectionBitmaps() {
    TspPngImageList* Images = Bar() ? Bar()->Images() : nullptr;
    MakeIconReflection(*FReflection, Images, FImageIndex, !FEnabled);
    MakeIconReflection(*FActiveReflection, Images, FActiveImageIndex, false);
}

void TspSkinToolBarExItem::SetImageIndex(int Value) {
    FImageIndex = Value;
    InitReflectionBitmaps();
    Changed(false);
}

void TspSkinToolBarExItem::SetActiveImageIndex(int Value) {
    FActiveImageIndex = Value;
    InitReflectionBitmaps();
    Changed(false);
}

void TspSkinToolBarExItem::SetEnabled(bool Value) {
    FEnabled = Value;
    InitReflectionBitmaps();
    Changed(false);
}

// Writes the fields directly instead of through the setters, so the reflections are rebuilt once
// and the collection is notified once. OnClick and the hover state of the target are left alone.
void TspSkinToolBarExItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspSkinToolBarExItem*>(Source)) {
        FImageIndex = S->FImageIndex;
        FActiveImageIndex = S->FActiveImageIndex;
        FEnabled = S->FEnabled;
        Hint = S->Hint;
        UseCustomGlowColor = S->UseCustomGlowColor;
        CustomGlowColor = S->CustomGlowColor;
        InitReflectionBitmaps();
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

TspSkinToolBarExItems::TspSkinToolBarExItems(TspSkinToolBarEx* ABar)
    : TOwnedCollection(ABar, TCollection::ItemClass<TspSkinToolBarExItem>()), FBar(ABar) {}

// The changed item is ignored: one item can shift the whole row, so the whole bar is repainted.
void TspSkinToolBarExItems::Update(TCollectionItem*) {
    if (FBar) FBar->Invalidate();
}

// ---- the bar -------------------------------------------------------------------------------------------

TspSkinToolBarEx::TspSkinToolBarEx(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FItems(std::make_unique<TspSkinToolBarExItems>(this)) {
    ControlStyle.Include(csAcceptsControls);
    ControlStyle.Include(csReplicatable);
    SkinDataName = "resizetoolpanel";
    SetBounds(Left(), Top(), kToolBarExWidth, kToolBarExHeight);
}

TspSkinToolBarEx::~TspSkinToolBarEx() {
    // The items reach back to the bar through their collection, so they are destroyed while the
    // bar is still whole.
    FItems.reset();
}

void TspSkinToolBarEx::SetItems(TspSkinToolBarExItems* Value) {
    FItems->Assign(Value);
    Invalidate();
}

// The free notification lets Notification clear the pointer when the list is destroyed first; the
// old list is released from it before the new one is taken.
void TspSkinToolBarEx::SetImages(TspPngImageList* Value) {
    if (FImages) FImages->RemoveFreeNotification(this);
    FImages = Value;
    if (FImages) FImages->FreeNotification(this);
    // Items made before the list came need their reflections now.
    for (int I = 0; I < FItems->Count(); ++I)
        FItems->Item(I)->InitReflectionBitmaps();
}

void TspSkinToolBarEx::SetSkinHint(TspSkinHint* Value) {
    if (FSkinHint) FSkinHint->RemoveFreeNotification(this);
    FSkinHint = Value;
    if (FSkinHint) FSkinHint->FreeNotification(this);
}

void TspSkinToolBarEx::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FImages) FImages = nullptr;
    if (AComponent == FSkinHint) FSkinHint = nullptr;
}

void TspSkinToolBarEx::Loaded() {
    TspSkinCustomControl::Loaded();
    // While the form is being read, an item's indexes can arrive before the image list is
    // connected, so the reflections are made again once everything is in place.
    for (int I = 0; I < FItems->Count(); ++I)
        FItems->Item(I)->InitReflectionBitmaps();
}

void TspSkinToolBarEx::SetShowGlow(bool Value) {
    FShowGlow = Value;
    if (HoldSelectedItem) Invalidate();
}

void TspSkinToolBarEx::SetShowBorder(bool Value) {
    if (FShowBorder == Value) return;
    FShowBorder = Value;
    Invalidate();
}

void TspSkinToolBarEx::SetAutoSize(bool Value) {
    FAutoSize = Value;
    // Leaves room below the icon for the reflection and the arrows: an image height of 48 gives 48
    // + 24 + 12 = 84.
    if (Value && FImages) SetHeight(FImages->Height() + FImages->Height() / 2 + 12);
}

void TspSkinToolBarEx::SetItemSpacing(int Value) {
    if (Value < 0 || Value == FItemSpacing) return;
    FItemSpacing = Value;
    Invalidate();
}

void TspSkinToolBarEx::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    SkinBarColors(SkinData(), FTextColor, FHotColor);
}

// ---- selection -----------------------------------------------------------------------------------------

void TspSkinToolBarEx::SetItemIndex(int I) {
    // The index is stored before any event runs, so handlers already see the new selection. An
    // index outside the items is kept as well, but it raises no event; neither does a call while
    // designing or loading.
    const bool Changed = I != FItemIndex;
    FItemIndex = I;
    if (Changed) Invalidate();
    if (I < 0 || I >= FItems->Count() || Designing() || ComponentState().Contains(csLoading)) return;
    // The item hears every click; the bar only a change.
    if (TNotifyEvent Click = FItems->Item(I)->OnClick) Click(this);
    if (Changed && OnChange) OnChange(this);
}

// In hold mode two items can be lit at once: the selected one and the one under the mouse.
bool TspSkinToolBarEx::Lit(int I) const {
    return FItems->Item(I)->Hot || (HoldSelectedItem && I == FItemIndex);
}

TColor TspSkinToolBarEx::GlowColor(int I) const {
    TspSkinData* S = SkinData();
    if (!Skinned() || !S || S->Empty) return kIconGlowColor;
    const TspSkinToolBarExItem* It = FItems->Item(I);
    if (It->UseCustomGlowColor) return It->CustomGlowColor;
    return S->SkinColors ? S->SkinColors->cHighLight : kIconGlowColor;
}

// Unlike in GlowColor, the item's own colour is looked at first, so it also applies without a
// skin.
TColor TspSkinToolBarEx::CursorColor(int I) const {
    const TspSkinToolBarExItem* It = FItems->Item(I);
    if (It->UseCustomGlowColor) return It->CustomGlowColor;
    TspSkinData* S = SkinData();
    if (!Skinned() || !S || S->Empty || !S->SkinColors) return kIconGlowColor;
    return S->SkinColors->cHighLight;
}

// ---- layout --------------------------------------------------------------------------------------------

void TspSkinToolBarEx::CheckScroll() {
    if (!FImages) return;
    const int N = FItems->Count(), IW = FImages->Width();
    int X = kToolBarExEdge, Fit = 0;
    // The spacing is added after the test, so the last icon needs none behind it. With 100 pixels
    // between the edges, icons of 32 and a spacing of 4, the icons end at 32, 68 and 104, so two
    // fit; of five items, three are then hidden.
    for (int I = 0; I < N; ++I) {
        X += IW;
        if (Width() - kToolBarExEdge < X) break;
        ++Fit;
        X += FItemSpacing;
    }
    FFitCount = Fit;
    if (Fit < N) {
        FHiddenCount = N - Fit;
    } else {
        FHiddenCount = 0;
        FFirstVisible = 0;
        // MouseMove stops tracking the arrows once there is nothing to scroll, so their hover
        // flags are cleared here.
        FButtons[0].Hot = FButtons[1].Hot = false;
    }
    // Removing items or widening the bar can leave the offset too far right. With five items and
    // an offset of 3, room for four lowers the offset to 1, so no gap opens at the end.
    FFirstVisible = std::max(0, std::min(FFirstVisible, N - Fit));
    // A bar too narrow for a single icon shows no item at all.
    for (int I = 0; I < N; ++I)
        FItems->Item(I)->IsVisible =
            Fit > 0 && (!Scrolling() || (I >= FFirstVisible && I < FFirstVisible + Fit));
}

// Moves by one item and only changes the offset; the next paint works out visibility and
// rectangles from it.
void TspSkinToolBarEx::DecScroll() {
    FFirstVisible = Scrolling() ? std::max(0, FFirstVisible - 1) : 0;
    Invalidate();
}

void TspSkinToolBarEx::IncScroll() {
    // FHiddenCount is the item count less the number that fit, hence the largest offset that still
    // fills the row.
    FFirstVisible = Scrolling() ? std::min(FHiddenCount, FFirstVisible + 1) : 0;
    Invalidate();
}

void TspSkinToolBarEx::CalcItemRects() {
    if (!FImages) return;
    const int N = FItems->Count(), IW = FImages->Width(), IH = FImages->Height();
    // Counts hidden items too, so an overfull row is wider than the bar and starts at the left
    // edge, while a fitting row is centred. Three icons of 32 with a spacing of 4 take 104; in a
    // width of 300 they start at 150 - 52 = 98.
    const int Total = N * IW + (N - 1) * FItemSpacing;
    int X = std::max(kToolBarExEdge, Width() / 2 - Total / 2);
    for (int I = 0; I < N; ++I) {
        TspSkinToolBarExItem* It = FItems->Item(I);
        if (!It->IsVisible) {
            // An empty rectangle can't be hit, and X stays put, so the first visible item takes
            // the first place.
            It->ItemRect = TRect{};
            continue;
        }
        It->ItemRect = TRect{X, kToolBarExIconTop, X + IW, kToolBarExIconTop + IH};
        X += IW + FItemSpacing;
    }
    // The arrows begin exactly where the icons end, so a point never lies in both an icon and an
    // arrow.
    const int Top = IH + kToolBarExIconTop, Bottom = Height() - kToolBarExEdge;
    FButtons[0].R = TRect{kToolBarExEdge, Top, kToolBarExEdge + kToolBarExArrowWidth, Bottom};
    FButtons[1].R =
        TRect{Width() - kToolBarExEdge - kToolBarExArrowWidth, Top, Width() - kToolBarExEdge, Bottom};
}

// Disabled and hidden items are passed over, so they get neither hover nor clicks. Right and
// bottom edges are exclusive: an icon from 98 to 130 is hit at 129 but not at 130.
int TspSkinToolBarEx::ItemAtPos(int X, int Y) const {
    for (int I = 0; I < FItems->Count(); ++I) {
        const TspSkinToolBarExItem* It = FItems->Item(I);
        const TRect& R = It->ItemRect;
        if (It->Enabled() && It->IsVisible && X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom)
            return I;
    }
    return -1;
}

// ---- painting ------------------------------------------------------------------------------------------

void TspSkinToolBarEx::DrawItem(TCanvas* C, int I) {
    TspSkinToolBarExItem* It = FItems->Item(I);
    const bool L = Lit(I);
    const bool ActiveValid = IconPicture(FImages, It->ActiveImageIndex()) != nullptr;
    const bool NormalValid = IconPicture(FImages, It->ImageIndex()) != nullptr;
    if (!ActiveValid && !NormalValid) return;
    const TRect& R = It->ItemRect;
    // The glow follows the picture drawn on top of it: the active one if the list has it, else the
    // normal one.
    if (L && FShowGlow)
        DrawIconGlow(C, FImages, ActiveValid ? It->ActiveImageIndex() : It->ImageIndex(), R.Left, R.Top,
                     GlowColor(I), &R.Bottom);
    if (L && ActiveValid) {
        DrawIcon(C, FImages, It->ActiveImageIndex(), R.Left, R.Top, true);
        DrawIconReflection(C, It->ActiveReflection(), R.Left, R.Bottom);
    } else if (NormalValid) {
        DrawIcon(C, FImages, It->ImageIndex(), R.Left, R.Top, It->Enabled());
        DrawIconReflection(C, It->Reflection(), R.Left, R.Bottom);
    }
    // Narrower than Lit: in hold mode the cursor mark stays with the selected item and does not
    // follow the mouse.
    const bool Cursor = (It->Hot && !HoldSelectedItem) || (HoldSelectedItem && I == FItemIndex);
    if (ShowActiveCursor && Cursor)
        DrawIconCursor(C, TRect{R.Left, Height() - kToolBarExCursorHeight, R.Right, Height()},
                       CursorColor(I));
}

void TspSkinToolBarEx::DrawButtons(TCanvas* C) {
    for (int B = 0; B < 2; ++B) {
        const TColor Colour = Skinned() ? (FButtons[B].Hot ? FHotColor : FTextColor)
                                        : (FButtons[B].Hot ? clBtnText : clBtnHighlight);
        DrawArrowImage(C, FButtons[B].R, Colour, B == 0 ? kArrowLeft : kArrowRight);
    }
}

void TspSkinToolBarEx::DrawContent(TBitmap* B) {
    if (!FImages) return;
    // The order matters: CalcItemRects reads the visibility that CheckScroll sets, and drawing
    // needs both.
    CheckScroll();
    CalcItemRects();
    for (int I = 0; I < FItems->Count(); ++I)
        if (FItems->Item(I)->IsVisible) DrawItem(B->Canvas(), I);
    if (Scrolling()) DrawButtons(B->Canvas());
}

void TspSkinToolBarEx::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(TRect{0, 0, B->Width(), B->Height()});
    if (FShowBorder) Frm3D(C, TRect{0, 0, B->Width() - 1, B->Height() - 1}, clBtnShadow, clBtnShadow);
    DrawContent(B);
}

void TspSkinToolBarEx::CreateControlSkinImage(TBitmap* B) {
    if (FShowBorder)
        TspSkinCustomControl::CreateControlSkinImage(B);
    else if (Picture)
        CreateSkinBG(ClRect, TRect{0, 0, B->Width(), B->Height()}, B, Picture, SkinRect, B->Width(),
                     B->Height(), StretchEffect, StretchType);
    DrawContent(B);
}

// ---- pointer -------------------------------------------------------------------------------------------

void TspSkinToolBarEx::HideHint() {
    if (ShowItemHints && FSkinHint) FSkinHint->HideHint();
}

void TspSkinToolBarEx::TestActive(int X, int Y) {
    const int Hot = ItemAtPos(X, Y);
    if (Hot == -1) HideHint();
    // Leaving here while the mouse stays on one item keeps the hint from being shown again and the
    // bar from repainting on every move.
    if (Hot == FHotItem) return;
    // The items may have become fewer since the last move, so the old index is checked before use.
    if (FHotItem >= 0 && FHotItem < FItems->Count()) FItems->Item(FHotItem)->Hot = false;
    if (Hot >= 0) FItems->Item(Hot)->Hot = true;
    FHotItem = Hot;
    Invalidate();
    if (ShowHandPointCursor) SetCursor(Hot >= 0 ? crHandPoint : crDefault);
    if (ShowItemHints && Hot >= 0 && FSkinHint) {
        // The previous item's hint goes first, since the new item may have no text to replace it.
        FSkinHint->HideHint();
        const TspSkinToolBarExItem* It = FItems->Item(Hot);
        if (!It->Hint.empty()) {
            const TPoint P = ClientToScreen(TPoint{0, 0});
            // The hint gets the item's columns over the full height of the bar, in screen
            // coordinates, and is told whether the bar sits at the bottom.
            FSkinHint->ActivateHint3(
                TRect{P.X + It->ItemRect.Left, P.Y, P.X + It->ItemRect.Right, P.Y + Height()}, It->Hint,
                Align() == alBottom);
        }
    }
}

void TspSkinToolBarEx::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    TestActive(X, Y);
    if (!Scrolling()) return;
    for (TScrollButton& B : FButtons) {
        const bool In = X >= B.R.Left && X < B.R.Right && Y >= B.R.Top && Y < B.R.Bottom;
        if (In != B.Hot) {
            B.Hot = In;
            Invalidate();
        }
    }
}

void TspSkinToolBarEx::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    HideHint();
    // In hold mode an item is picked on the press; otherwise MouseUp does it on release, so one
    // click never selects twice.
    if (HoldSelectedItem && Button == mbLeft) {
        const int I = ItemAtPos(X, Y);
        if (I >= 0) SetItemIndex(I);
    }
}

void TspSkinToolBarEx::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int I = ItemAtPos(X, Y);
    if (I >= 0 && !HoldSelectedItem) {
        SetItemIndex(I);
        return;
    }
    if (!Scrolling()) return;
    auto In = [X, Y](const TRect& R) { return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom; };
    if (In(FButtons[0].R))
        DecScroll();
    else if (In(FButtons[1].R))
        IncScroll();
}

void TspSkinToolBarEx::Dispatch(TMessage& Message) {
    // No item contains the point (-1, -1), so this clears the hovered item, its hint and the hand
    // cursor.
    if (Message.Msg == win::CM_MOUSELEAVE) TestActive(-1, -1);
    TspSkinCustomControl::Dispatch(Message);
}
