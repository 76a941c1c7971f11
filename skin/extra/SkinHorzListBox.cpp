/*
 * Draws the cells of a horizontal item list; layout, scrolling and selection come from the base
 * class. The base calls DrawItem for each visible item, which picks the skinned or the plain
 * painter. Both set up font, clipping and background first and then hand over to DrawCell, which
 * lets OnDrawItem replace the image and caption. The active item is marked either by a filled or
 * skinned background or, with FShowGlow, by a halo around its content.
 */
#include "skin/extra/SkinHorzListBox.h"

#include "platform/gdi/Graphics.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"

#include <algorithm>

// The maker passed to the base creates the item collection, so the cast in Items() relies on it
// returning TspSkinHorzItems.
TspSkinHorzListBox::TspSkinHorzListBox(TComponent* AOwner)
    : TspSkinItemList(AOwner, TspItemAxis::Horizontal,
                      [](TspSkinItemList* L) { return new TspSkinHorzItems(L); }) {
    SetItemSize(kHorzItemWidth);
    SetBounds(Left(), Top(), kHorzListWidth, kHorzListHeight);
}

void TspSkinHorzListBox::SetItems(TspSkinHorzItems* Value) {
    Items()->Assign(Value);
    ItemsChanged();
}

// Layout, margin and spacing act inside a cell whose width is fixed, so a repaint is enough and no
// rectangles are recalculated.
void TspSkinHorzListBox::SetItemLayout(TspButtonLayout Value) {
    FItemLayout = Value;
    Invalidate();
}

void TspSkinHorzListBox::SetItemMargin(int Value) {
    FItemMargin = Value;
    Invalidate();
}

void TspSkinHorzListBox::SetItemSpacing(int Value) {
    FItemSpacing = Value;
    Invalidate();
}

void TspSkinHorzListBox::SetShowGlow(bool Value) {
    if (FShowGlow == Value) return;
    FShowGlow = Value;
    Invalidate();
}

void TspSkinHorzListBox::SetShowItemTitles(bool Value) {
    if (FShowItemTitles == Value) return;
    FShowItemTitles = Value;
    Invalidate();
}

void TspSkinHorzListBox::DrawItem(int I, TCanvas* Cnvs) {
    GetSkinData();
    if (HasDescription())
        SkinDrawItem(I, Cnvs);
    else
        DefaultDrawItem(I, Cnvs);
}

void TspSkinHorzListBox::DrawCell(TCanvas* C, int I, const TRect& R, bool Glow, TColor GlowColor,
                                  bool AEnabled) {
    // A handler replaces the halo as well as the image and caption, but finds the canvas already
    // prepared by the painter that called.
    if (OnDrawItem) {
        OnDrawItem(C, I, R);
        return;
    }
    const TspSkinHorzItem* It = Items()->Item(I);
    if (Glow)
        DrawImageAndTextGlow(C, R, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(),
                             Images(), false, AEnabled, false, 0, GlowColor, kHorzGlowSize);
    else
        DrawImageAndText(C, R, FItemMargin, FItemSpacing, FItemLayout, It->Caption(), It->ImageIndex(),
                         Images(), false, AEnabled, false, 0);
}

void TspSkinHorzListBox::DefaultDrawItem(int I, TCanvas* C) {
    const TspSkinHorzItem* It = Items()->Item(I);
    // With the glow on, the active cell keeps the normal background and text colour, so the two
    // markings do not mix.
    const bool Highlight = It->Active && !FShowGlow;
    C->Font()->Assign(DefaultFont());
    C->Font()->SetColor(Highlight ? clHighlightText : It->Enabled() ? clWindowText : kItemListDisabledColor);
    const TRect Cell = It->ItemRect;
    ClipTo(C, Cell);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Highlight ? clHighlight : clWindow);
    C->FillRect(Cell);
    // The background is already filled; a clear brush keeps the text from painting a box over it.
    C->Brush()->SetStyle(bsClear);
    DrawCell(C, I, Shrunk(Cell, kItemListPlainInset), It->Active && FShowGlow, kHorzGlowColor, It->Enabled());
    if (It->Active && ListFocused()) C->DrawFocusRect(Cell);
}

void TspSkinHorzListBox::SkinDrawItem(int I, TCanvas* C) {
    const TspDataSkinListBox* D = ListDescription();
    if (!D) return;
    const TspSkinHorzItem* It = Items()->Item(I);
    const TRect Cell = It->ItemRect;
    // The content callback gets the canvas of a temporary bitmap and a rectangle relative to it,
    // not list coordinates. If the skin has no picture for the item, the call returns false and
    // the cell is drawn like an inactive one.
    if (It->Active && It->Enabled() && !FShowGlow &&
        DrawActiveSkinItem(C, D, Cell, true,
                           [&](TCanvas* T, const TRect& R) { DrawCell(T, I, R, false, 0, true); }))
        return;
    ClipTo(C, Cell);
    SetItemFont(C, D, It->Enabled());
    C->Brush()->SetStyle(bsClear);
    if (It->Active && It->Enabled() && FShowGlow) {
        const TColor Glow = SkinData()->SkinColors ? SkinData()->SkinColors->cHighLight : kHorzGlowColor;
        DrawCell(C, I, Shrunk(Cell, kItemListPlainInset), true, Glow, Enabled());
        return;
    }
    DrawCell(C, I, Shrunk(Cell, kItemListPlainInset), false, 0, It->Enabled());
}
