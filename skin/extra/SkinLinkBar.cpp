/*
 * Drives and draws a vertical list of links that light up under the pointer and fire their events
 * on a click. Pointer moves go through SetItemActive, which sets the highlight; clicks also go
 * through SetItemIndex, which scrolls and fires the events. The hold option decides whether the
 * stored index follows the highlight or stays on the clicked link. Painting enters at DrawItem,
 * which picks colours with or without a skin and hands links, but not headers, to DrawRow. Lit and
 * Glows combine an item's Active flag with the held index.
 */
#include "skin/extra/SkinLinkBar.h"

#include "skin/extra/SkinIconEffects.h"

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"
#include "skin/model/SpEffectText.h"

#include <algorithm>

namespace {
constexpr int kCaptionIndent = 10;
constexpr int kBlurMarkerInset = 5;
constexpr int kBlurMarkerHeight = 10;
} // namespace

void TspSkinLinkBarItem::SetActiveImageIndex(int Value) {
    FActiveImageIndex = Value;
    Changed(false);
}

// The link fields are copied only from another link item, while the base Assign runs for whatever
// source is given.
void TspSkinLinkBarItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspSkinLinkBarItem*>(Source)) {
        FActiveImageIndex = S->FActiveImageIndex;
        UseCustomGlowColor = S->UseCustomGlowColor;
        CustomGlowColor = S->CustomGlowColor;
    }
    TspSkinRichItem::Assign(Source);
}

TspSkinLinkBar::TspSkinLinkBar(TComponent* AOwner)
    : TspSkinItemList(AOwner, TspItemAxis::Vertical,
                      [](TspSkinItemList* L) { return new TspSkinLinkBarItems(L); }) {
    ListInput = false;
    SetItemSize(kLinkItemHeight);
    SetBounds(Left(), Top(), kLinkBarSize, kLinkBarSize);
}

void TspSkinLinkBar::SetItems(TspSkinLinkBarItems* Value) {
    Items()->Assign(Value);
    ItemsChanged();
}

void TspSkinLinkBar::SetHoldSelectedItem(bool Value) {
    FHoldSelectedItem = Value;
    if (!Value) StoreItemIndex(-1);
}

// RowIndent depends on the glow settings, so a change lays the rows out again; spacing matters
// only inside a row and needs just a repaint.
void TspSkinLinkBar::SetGlowEffect(bool Value) {
    if (FGlowEffect == Value) return;
    FGlowEffect = Value;
    ItemsChanged();
}

void TspSkinLinkBar::SetGlowSize(int Value) {
    if (FGlowSize == Value) return;
    FGlowSize = Value;
    ItemsChanged();
}

void TspSkinLinkBar::SetSpacing(int Value) {
    if (FSpacing == Value) return;
    FSpacing = Value;
    Invalidate();
}

void TspSkinLinkBar::SetHeaderHeight(int Value) {
    if (FHeaderHeight == Value || Value < 1) return;
    FHeaderHeight = Value;
    ItemsChanged();
}

int TspSkinLinkBar::RowIndent(int I) const {
    // Room for the glow at the left; a small glow never moves a row out of the area.
    if (!FGlowEffect || ListItems()->Item(I)->IsHeader()) return 0;
    // A glow size 4 above the base indents the row by 4; one at or below the base gives 0.
    return std::max(0, FGlowSize - kLinkGlowIndentBase);
}

void TspSkinLinkBar::GetSkinData() {
    TspSkinItemList::GetSkinData();
    SkinBarColors(SkinData(), FTextColor, FHotColor);
}

// ---- lit state -----------------------------------------------------------------------------------------

bool TspSkinLinkBar::Lit(int I) const {
    return Items()->Item(I)->Active || (FHoldSelectedItem && I == ItemIndex());
}

// The held item glows even with the glow effect off; an item that is merely Active needs the
// effect on.
bool TspSkinLinkBar::Glows(int I) const {
    return (FGlowEffect && Items()->Item(I)->Active) || (FHoldSelectedItem && I == ItemIndex());
}

TColor TspSkinLinkBar::GlowColor(int I) const {
    const TspSkinLinkBarItem* It = Items()->Item(I);
    if (It->UseCustomGlowColor) return It->CustomGlowColor;
    return HasDescription() ? FHotColor : kLinkGlowColor;
}

// Without hold the stored index follows the highlight, so passing -1 clears both. With hold only
// the highlight moves: with link 2 held and the pointer on 4, the index stays 2 and both are lit.
void TspSkinLinkBar::SetItemActive(int I) {
    if (!FHoldSelectedItem) StoreItemIndex(I);
    if (FHoldSelectedItem || ItemIndex() != -1)
        MarkActive(I);
    else
        MarkActive(-1);
    Invalidate();
}

void TspSkinLinkBar::SetItemIndex(int I) {
    if (Designing() && !FHoldSelectedItem) {
        StoreItemIndex(-1);
        return;
    }
    if (I < 0) {
        StoreItemIndex(-1);
        Invalidate();
        return;
    }
    // An index past the last link is kept as given and lights nothing.
    StoreItemIndex(I);
    // The index is already stored here, so code that reads it back must check it against the item
    // count.
    if (I >= Items()->Count() || Designing()) return;
    MarkActive(I);
    Invalidate();
    ScrollToItem(I);
    // Events come last, so a handler finds the index, highlight and scroll position already
    // updated.
    FireItemEvents(I);
}

// ---- pointer -------------------------------------------------------------------------------------------

void TspSkinLinkBar::ForgetHot() {
    // The guard makes repeated calls cheap: the highlight and cursor are reset once, until a link
    // becomes hot again.
    if (FHotItem == -1) return;
    SetItemActive(-1);
    SetCursor(crDefault);
    FHotItem = -1;
}

void TspSkinLinkBar::MouseMove(TShiftState Shift, int X, int Y) {
    // Calls the control's handler directly, bypassing the item list's own mouse tracking, which
    // would compete with the hot item kept here.
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    const int I = ItemAtPos(X, Y);
    if (Selectable(I)) {
        // Moves within the same link stop here, which avoids a repaint for each of them.
        if (I == FHotItem) return;
        SetItemActive(I);
        FHotItem = I;
        SetCursor(crHandPoint);
    } else {
        ForgetHot();
    }
}

void TspSkinLinkBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int I = ItemAtPos(X, Y);
    if (!Selectable(I)) return;
    SetItemActive(I);
    // With hold on, the press itself selects and fires the events; MouseUp then returns early, so
    // one click does not fire them twice.
    if (FHoldSelectedItem) SetItemIndex(I);
    FPressed = true;
}

void TspSkinLinkBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    FPressed = false;
    if (Button != mbLeft || FHoldSelectedItem) return;
    const int I = ItemAtPos(X, Y);
    if (Selectable(I)) SetItemIndex(I);
}

void TspSkinLinkBar::Dispatch(TMessage& Message) {
    // A pointer that leaves the control sends no further move, so without this the last link would
    // stay lit.
    if (Message.Msg == win::CM_MOUSELEAVE) ForgetHot();
    TspSkinItemList::Dispatch(Message);
}

// ---- drawing -------------------------------------------------------------------------------------------

void TspSkinLinkBar::CreateControlSkinImage(TBitmap* B) {
    TspSkinItemList::CreateControlSkinImage(B);
    const int I = ItemIndex();
    // The stored index may lie past the last item, hence the upper bound check before the item is
    // read.
    if (!ShowBlurMarker || I < 0 || I >= Items()->Count() || !SkinData()->SkinColors) return;
    const TRect Row = Items()->Item(I)->ItemRect;
    // Drawn after the base image so that it lies over the row. A row from 0,40 to 200,70 gets a
    // marker from 5,60 to 195,70.
    DrawBlurMarker(B->Canvas(),
                   TRect{Row.Left + kBlurMarkerInset, Row.Bottom - kBlurMarkerHeight,
                         Row.Right - kBlurMarkerInset, Row.Bottom},
                   SkinData()->SkinColors->cHighLight);
}

void TspSkinLinkBar::DrawRow(TCanvas* C, int I, TRect R, TColor TextColor, unsigned Flags) {
    const TspSkinLinkBarItem* It = Items()->Item(I);
    const bool L = Lit(I), G = Glows(I);
    TFontStyles Style = C->Font()->Style();
    if (L && ShowTextUnderLine)
        Style.Include(fsUnderline);
    else
        Style.Exclude(fsUnderline);
    C->Font()->SetStyle(Style);
    C->Font()->SetColor(TextColor);
    // An active image of -1 means none is set, and a lit link then keeps its ordinary image.
    const int Image = L && It->ActiveImageIndex() != -1 ? It->ActiveImageIndex() : It->ImageIndex();
    TCustomImageList* IL = Images();
    if (IL && Image >= 0 && Image < IL->Count()) {
        if (G)
            DrawImageAndTextGlow2(C, R, 0, FSpacing, blGlyphLeft, It->Caption(), Image, IL, false,
                                  It->Enabled(), false, 0, GlowColor(I), FGlowSize);
        else
            DrawImageAndText2(C, R, 0, FSpacing, blGlyphLeft, It->Caption(), Image, IL, false, It->Enabled(),
                              false, 0);
        return;
    }
    if (ShowItemTitles) R.Left += kCaptionIndent;
    TRect M{0, 0, R.Right - R.Left, 0};
    // Only measures: the wrapped caption's height for the row's width comes back in M, and nothing
    // is drawn.
    DrawCaption(C, It->Caption(), M, win::DT_CALCRECT | win::DT_WORDBREAK);
    const int H = M.Bottom - M.Top;
    // Centres the text but never starts above the row. In a row from 0 to 40, a 16 high caption
    // starts at 12; a 60 high one would start at -10 and is held at 0.
    const int Top = std::max(R.Top, R.Top + (R.Bottom - R.Top) / 2 - H / 2);
    TRect T{R.Left, Top, R.Right, Top + H};
    // The glow goes first so that the caption drawn below stays readable on top of it.
    if (G)
        DrawEffectText2(C, T, It->Caption(), win::DT_EXPANDTABS | win::DT_WORDBREAK, 0, GlowColor(I),
                        FGlowSize);
    C->Brush()->SetStyle(bsClear);
    DrawCaption(C, It->Caption(), T, Flags);
}

void TspSkinLinkBar::DrawItem(int I, TCanvas* C) {
    GetSkinData();
    const TspSkinLinkBarItem* It = Items()->Item(I);
    const TRect Row = It->ItemRect;
    if (HasDescription()) {
        if (It->Header()) {
            SkinDrawHeader(C, Row, It->Caption(), HeaderBold);
            return;
        }
        const TspDataSkinListBox* D = ListDescription();
        if (!D) return;
        SetItemFont(C, D, It->Enabled());
        const bool OwnName = SkinDataName == "listbox" || SkinDataName == "memo";
        TColor Colour = C->Font()->Color();
        if (It->Enabled() && !OwnName) Colour = FTextColor;
        // With the glow effect on, a lit link keeps its normal text colour, since the glow already
        // marks it.
        if (Lit(I) && !FGlowEffect)
            Colour = OwnName && SkinData()->SkinColors ? SkinData()->SkinColors->cHighLight : FHotColor;
        C->Brush()->SetStyle(bsClear);
        DrawRow(C, I, Shrunk(Row, kItemListPlainInset), Colour, win::DT_EXPANDTABS | win::DT_WORDBREAK);
        if (ShowLines && SkinData()->SkinColors) {
            C->Pen()->SetColor(SkinData()->SkinColors->cBtnShadow);
            // The bottom edge is exclusive, so the line lies on the row's last pixel line: 69 for
            // a bottom of 70.
            C->MoveTo(Row.Left, Row.Bottom - 1);
            C->LineTo(Row.Right, Row.Bottom - 1);
        }
        return;
    }
    C->Font()->Assign(DefaultFont());
    // Drawing a row leaves the brush clear, so it is made solid again before the fills below.
    C->Brush()->SetStyle(bsSolid);
    if (It->Header()) {
        C->Brush()->SetColor(clBtnShadow);
        C->FillRect(Row);
        C->Font()->SetColor(clBtnHighlight);
        if (HeaderBold) {
            TFontStyles St = C->Font()->Style();
            St.Include(fsBold);
            C->Font()->SetStyle(St);
        }
        C->Brush()->SetStyle(bsClear);
        TRect R = Shrunk(Row, kItemListPlainInset);
        DrawCaption(C, It->Caption(), R, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
        return;
    }
    TColor Fore = It->Enabled() ? clWindowText : kItemListDisabledColor;
    if (It->Active) Fore = FGlowEffect ? clWindowText : clHighlight;
    C->Brush()->SetColor(clWindow);
    C->FillRect(Row);
    C->Brush()->SetStyle(bsClear);
    DrawRow(C, I, Shrunk(Row, kItemListPlainInset), Fore, win::DT_WORDBREAK);
    if (ShowLines) {
        C->Pen()->SetColor(clBtnFace);
        C->MoveTo(Row.Left, Row.Bottom - 1);
        C->LineTo(Row.Right, Row.Bottom - 1);
    }
}
