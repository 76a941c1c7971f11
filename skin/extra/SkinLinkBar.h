#pragma once
// The link bar: a vertical list of links with group headers. The link under the pointer lights up
// (underline, another image, an optional glow) and the pointer becomes a hand; a click fires the link's
// event, and the clicked link may stay selected. Rows and scrolling are the rich item list's.

#include "skin/extra/SkinItemList.h"

inline constexpr TColor kLinkGlowColor = 0xFFFF00;
inline constexpr int kLinkBarGlowSize = 10;
inline constexpr int kLinkSpacing = 5;
inline constexpr int kLinkItemHeight = 30;
inline constexpr int kLinkHeaderHeight = 20;
inline constexpr int kLinkBarSize = 150;
// A glowing bar starts its rows GlowSize minus this much right of the items area.
inline constexpr int kLinkGlowIndentBase = 5;

class TspSkinLinkBarItem : public TspSkinRichItem {
public:
    using TspSkinRichItem::TspSkinRichItem;

    // The image while lit; -1 keeps ImageIndex.
    int ActiveImageIndex() const { return FActiveImageIndex; }
    void SetActiveImageIndex(int Value);
    bool Header() const { return FHeader; }
    void SetHeader(bool Value) { SetHeaderFlag(Value); }
    bool UseCustomGlowColor = false;
    TColor CustomGlowColor = kLinkGlowColor;
    void Assign(TPersistent* Source) override;

private:
    int FActiveImageIndex = -1;
};

class TspSkinLinkBarItems : public TspSkinRichItems {
public:
    explicit TspSkinLinkBarItems(TspSkinItemList* AList)
        : TspSkinRichItems(AList, TCollection::ItemClass<TspSkinLinkBarItem>()) {}
    TspSkinLinkBarItem* Item(int Index) const { return static_cast<TspSkinLinkBarItem*>(Items(Index)); }
    TspSkinLinkBarItem* Add() { return static_cast<TspSkinLinkBarItem*>(TCollection::Add()); }
};

class TspSkinLinkBar : public TspSkinItemList {
public:
    explicit TspSkinLinkBar(TComponent* AOwner);

    TspSkinLinkBarItems* Items() const { return static_cast<TspSkinLinkBarItems*>(ListItems()); }
    void SetItems(TspSkinLinkBarItems* Value);
    bool HoldSelectedItem() const { return FHoldSelectedItem; }
    void SetHoldSelectedItem(bool Value);
    bool ShowTextUnderLine = true;
    bool GlowEffect() const { return FGlowEffect; }
    void SetGlowEffect(bool Value);
    int GlowSize() const { return FGlowSize; }
    void SetGlowSize(int Value);
    bool HeaderBold = true;
    bool ShowBlurMarker = false;
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    bool ShowItemTitles = true;
    int ItemHeight() const { return ItemSize(); }
    void SetItemHeight(int Value) { SetItemSize(Value); }
    int HeaderHeight() const { return FHeaderHeight; }
    void SetHeaderHeight(int Value);
    bool ShowLines = false;

    int CalcHeight(int Count) { return CalcExtent(Count); }
    // Lit: the hot link, or the held one.
    bool Lit(int I) const;
    bool Glows(int I) const;
    TColor GlowColor(int I) const;

    void SetItemIndex(int I) override;
    void SetItemActive(int I) override;
    void DrawItem(int I, TCanvas* Cnvs) override;
    void Dispatch(TMessage& Message) override;

protected:
    void GetSkinData() override;
    int HeaderSize() const override { return FHeaderHeight; }
    int RowIndent(int I) const override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override { FPressed = false; }

private:
    void DrawRow(TCanvas* C, int I, TRect R, TColor TextColor, unsigned Flags);
    void ForgetHot();

    bool FHoldSelectedItem = false;
    bool FGlowEffect = false;
    int FGlowSize = kLinkBarGlowSize;
    int FSpacing = kLinkSpacing;
    int FHeaderHeight = kLinkHeaderHeight;
    int FHotItem = -1;
    bool FPressed = false;
    TColor FTextColor = 0, FHotColor = 0;
};
