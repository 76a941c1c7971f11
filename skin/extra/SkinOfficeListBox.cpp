/*
 * Draws the rows of a vertical list of titled items and group headers, and keeps the settings that
 * shape them. DrawItem picks one of two painters per row: SkinDrawItem when the skin describes the
 * list, DefaultDrawItem with system colours otherwise. Both leave the inside of a normal row to
 * DrawItemContent, or to OnDrawItem when that is set. Box setters that alter just the look
 * invalidate, while a new item set or header height goes through ItemsChanged.
 */
#include "skin/extra/SkinOfficeListBox.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/Text.h"
#include "platform/gui/ImgList.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SkinMenuData.h"
#include "skin/model/SkinText.h"

#include <algorithm>

namespace {

constexpr int kItemInset = 2;
constexpr int kImageSpacing = 2;

} // namespace

// ---- items ---------------------------------------------------------------------------------------------

void TspSkinOfficeItem::SetTitle(const std::string& Value) {
    FTitle = Value;
    Changed(false);
}

// The title is written straight to the field, so this step does not call Changed; a source of
// another type leaves the title as it was.
void TspSkinOfficeItem::Assign(TPersistent* Source) {
    if (auto* S = dynamic_cast<TspSkinOfficeItem*>(Source)) FTitle = S->FTitle;
    TspSkinRichItem::Assign(Source);
}

// ---- the list ------------------------------------------------------------------------------------------

TspSkinOfficeListBox::TspSkinOfficeListBox(TComponent* AOwner)
    : TspSkinItemList(AOwner, TspItemAxis::Vertical,
                      [](TspSkinItemList* L) { return new TspSkinOfficeItems(L); }) {
    SetItemSize(kOfficeItemHeight);
    SetBounds(Left(), Top(), kOfficeListSize, kOfficeListSize);
}

void TspSkinOfficeListBox::SetItems(TspSkinOfficeItems* Value) {
    Items()->Assign(Value);
    ItemsChanged();
}

void TspSkinOfficeListBox::SetShowItemTitles(bool Value) {
    if (FShowItemTitles == Value) return;
    FShowItemTitles = Value;
    Invalidate();
}

void TspSkinOfficeListBox::SetHeaderHeight(int Value) {
    // Values below 1 are ignored, so a header row keeps a positive height.
    if (FHeaderHeight == Value || Value < 1) return;
    FHeaderHeight = Value;
    ItemsChanged();
}

void TspSkinOfficeListBox::SetShowLines(bool Value) {
    if (FShowLines == Value) return;
    FShowLines = Value;
    Invalidate();
}

void TspSkinOfficeListBox::DrawItem(int I, TCanvas* Cnvs) {
    GetSkinData();
    if (HasDescription())
        SkinDrawItem(I, Cnvs);
    else
        DefaultDrawItem(I, Cnvs);
}

void TspSkinOfficeListBox::DrawItemContent(TCanvas* C, int I, TRect R, unsigned Flags) {
    TspSkinOfficeItem* It = Items()->Item(I);
    if (!It->Title().empty() && FShowItemTitles) {
        TFontStyles St = C->Font()->Style();
        St.Include(fsBold);
        C->Font()->SetStyle(St);
        TRect T{R.Left, R.Top, R.Right, R.Top + C->TextHeight(It->Title())};
        DrawCaption(C, It->Title(), T, 0);
        R.Top += C->TextHeight(It->Title());
        St.Exclude(fsBold);
        C->Font()->SetStyle(St);
    }
    TCustomImageList* IL = Images();
    // An index outside 0 to Count - 1 counts as no image, and the item falls through to the
    // text-only layout below.
    if (IL && It->ImageIndex() >= 0 && It->ImageIndex() < IL->Count()) {
        DrawImageAndText2(C, R, 0, kImageSpacing, blGlyphLeft, It->Caption(), It->ImageIndex(), IL, false,
                          It->Enabled(), false, 0);
        return;
    }
    if (FShowItemTitles) R.Left += kOfficeCaptionIndent;
    // Measures the wrapped caption first: DT_CALCRECT draws nothing and sets the height the text
    // needs at this width.
    TRect M{0, 0, R.Right - R.Left, 0};
    DrawCaption(C, It->Caption(), M, win::DT_CALCRECT | win::DT_WORDBREAK);
    const int H = M.Bottom - M.Top;
    // Centres the caption but keeps a tall one from starting above R. With R from 2 to 28, a
    // caption 16 high starts at 2 + 13 - 8 = 7; one 40 high would start at -5 and is held at 2.
    const int Top = std::max(R.Top, R.Top + (R.Bottom - R.Top) / 2 - H / 2);
    TRect T{R.Left, Top, R.Right, Top + H};
    DrawCaption(C, It->Caption(), T, Flags);
}

void TspSkinOfficeListBox::DefaultDrawItem(int I, TCanvas* C) {
    TspSkinOfficeItem* It = Items()->Item(I);
    TColor Fore = clWindowText, Back = clWindow;
    // The order decides: a header ignores the active and enabled states, and an active item takes
    // the highlight colours even when it is disabled.
    if (It->Header()) {
        Fore = clBtnHighlight;
        Back = clBtnShadow;
    } else if (It->Active) {
        Fore = clHighlightText;
        Back = clHighlight;
    } else if (!It->Enabled()) {
        Fore = kItemListDisabledColor;
    }
    C->Font()->Assign(DefaultFont());
    C->Font()->SetColor(Fore);
    const TRect Full = It->ItemRect;
    ClipTo(C, Full);
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(Back);
    C->FillRect(Full);
    C->Brush()->SetStyle(bsClear);
    TRect R = Shrunk(Full, kItemInset);
    if (It->Header()) {
        DrawCaption(C, It->Caption(), R, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
    } else if (OnDrawItem) {
        // The handler gets the full row here, not the inset one; the separator line and the focus
        // rectangle are still drawn over its output.
        OnDrawItem(C, I, Full);
    } else {
        DrawItemContent(C, I, R, win::DT_WORDBREAK);
    }
    if (ShowLines()) {
        const TColor Old = C->Pen()->Color();
        C->Pen()->SetColor(clBtnFace);
        C->MoveTo(Full.Left, Full.Bottom - 1);
        C->LineTo(Full.Right, Full.Bottom - 1);
        C->Pen()->SetColor(Old);
    }
    if (It->Active && ListFocused()) C->DrawFocusRect(Full);
}

void TspSkinOfficeListBox::SkinDrawItem(int I, TCanvas* C) {
    TspSkinOfficeItem* It = Items()->Item(I);
    // Headers come before the description lookup, so they are drawn even when ListDescription
    // gives nothing.
    if (It->Header()) {
        SkinDrawHeader(C, It->ItemRect, It->Caption(), false);
        return;
    }
    const TspDataSkinListBox* D = ListDescription();
    if (!D) return;
    const TRect Full = It->ItemRect;
    auto Content = [&](TCanvas* T, const TRect& R) {
        if (OnDrawItem)
            OnDrawItem(T, I, R);
        else
            DrawItemContent(T, I, R, win::DT_EXPANDTABS | win::DT_WORDBREAK);
    };
    // A disabled active row is drawn like a normal one. When DrawActiveSkinItem returns true the
    // row is finished, so the separator line below is skipped for it.
    if (It->Active && It->Enabled() && DrawActiveSkinItem(C, D, Full, true, Content)) return;
    ClipTo(C, Full);
    SetItemFont(C, D, It->Enabled());
    C->Brush()->SetStyle(bsClear);
    Content(C, Shrunk(Full, kItemInset));
    if (ShowLines()) {
        C->Pen()->SetColor(SkinData()->SkinColors ? SkinData()->SkinColors->cBtnShadow : clBtnShadow);
        C->MoveTo(Full.Left, Full.Bottom - 1);
        C->LineTo(Full.Right, Full.Bottom - 1);
    }
}
