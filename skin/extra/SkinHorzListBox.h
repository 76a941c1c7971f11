#pragma once
// The horizontal list: the rich item list turned sideways, one row of fixed-width cells, each with an
// image and a caption laid out like a button face, scrolled by a horizontal bar.

#include "skin/extra/SkinItemList.h"
#include "skin/model/SkinTypes.h"

class TspSkinHorzItem : public TspSkinRichItem {
public:
    using TspSkinRichItem::TspSkinRichItem;
};

class TspSkinHorzItems : public TspSkinRichItems {
public:
    explicit TspSkinHorzItems(TspSkinItemList* AList)
        : TspSkinRichItems(AList, TCollection::ItemClass<TspSkinHorzItem>()) {}
    TspSkinHorzItem* Item(int Index) const { return static_cast<TspSkinHorzItem*>(Items(Index)); }
    TspSkinHorzItem* Add() { return static_cast<TspSkinHorzItem*>(TCollection::Add()); }
};

inline constexpr int kHorzItemWidth = 70;
inline constexpr int kHorzListWidth = 250;
inline constexpr int kHorzListHeight = 100;
inline constexpr TColor kHorzGlowColor = 0xFFFF00;
inline constexpr int kHorzGlowSize = 7;

class TspSkinHorzListBox : public TspSkinItemList {
public:
    explicit TspSkinHorzListBox(TComponent* AOwner);

    TspSkinHorzItems* Items() const { return static_cast<TspSkinHorzItems*>(ListItems()); }
    void SetItems(TspSkinHorzItems* Value);
    int ItemWidth() const { return ItemSize(); }
    void SetItemWidth(int Value) { SetItemSize(Value); }
    TspButtonLayout ItemLayout() const { return FItemLayout; }
    void SetItemLayout(TspButtonLayout Value);
    int ItemMargin() const { return FItemMargin; }
    void SetItemMargin(int Value);
    int ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(int Value);
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value);
    bool ShowItemTitles() const { return FShowItemTitles; }
    void SetShowItemTitles(bool Value);

    // The width that shows min(Count, Items.Count) cells.
    int CalcWidth(int Count) { return CalcExtent(Count); }
    void DrawItem(int I, TCanvas* Cnvs) override;

private:
    void DefaultDrawItem(int I, TCanvas* Cnvs);
    void SkinDrawItem(int I, TCanvas* Cnvs);
    // OnDrawItem, or the image and caption (with a halo of GlowColor when Glow).
    void DrawCell(TCanvas* Cnvs, int I, const TRect& R, bool Glow, TColor GlowColor, bool AEnabled);

    TspButtonLayout FItemLayout = blGlyphTop;
    int FItemMargin = -1;
    int FItemSpacing = 1;
    bool FShowGlow = false;
    bool FShowItemTitles = true;
};
