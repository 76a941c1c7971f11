/*
 * Ties an icon row together from three linked parts: the control owns a collection, the collection
 * owns the items, and both refer back to the control. An item carries its own picture indices,
 * rectangle and pair of reflection bitmaps, while the selection, the hot item and the scroll state
 * belong to the control. Properties with a setter can react to a change; the public fields are
 * bare values, so writing one runs no code.
 */
#pragma once
// The extended toolbar: a strip of large PNG icons centred in a row, each with a mirrored reflection
// under it, a glow and a blurred cursor line under the lit one, hints, and two small arrows that
// scroll the row when the icons do not fit. An extended menu can open from it.

#include "skin/bases/SkinControl.h"
#include "skin/extra/SkinIconEffects.h"

#include <memory>
#include <string>

class TspBitmap;
class TspPngImageList;
class TspSkinHint;
class TspSkinToolBarEx;

enum TspMenuExPosition { spmpAuto, spmpTop, spmpBottom };

inline constexpr int kToolBarExWidth = 300;
inline constexpr int kToolBarExHeight = 50;
inline constexpr int kToolBarExSpacing = 10;
inline constexpr int kToolBarExIconTop = 10;
// At a width of 300, two edges of 2 leave 296 pixels between them.
inline constexpr int kToolBarExEdge = 2;       // the row keeps this far from the ends
inline constexpr int kToolBarExArrowWidth = 7; // a scroll arrow's width
inline constexpr int kToolBarExCursorHeight = 20;

class TspSkinToolBarExItem : public TCollectionItem {
public:
    explicit TspSkinToolBarExItem(TCollection* Collection);
    // Must be defined where TspBitmap is a complete type: here it is only forward-declared, and
    // the two unique_ptr members need the full class to delete their bitmaps.
    ~TspSkinToolBarExItem() override;

    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int ActiveImageIndex() const { return FActiveImageIndex; }
    void SetActiveImageIndex(int Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    std::string Hint;
    bool UseCustomGlowColor = false;
    TColor CustomGlowColor = kIconGlowColor;
    TNotifyEvent OnClick;
    void Assign(TPersistent* Source) override;

    // Both reflections again from the toolbar's images.
    void InitReflectionBitmaps();
    // Dereferences the pointer without a check, so the bitmap has to exist before this is called.
    TspBitmap& Reflection() { return *FReflection; }
    TspBitmap& ActiveReflection() { return *FActiveReflection; }

    // Layout and hover state, open to the bar. Changing one of these triggers neither a new layout
    // nor a repaint by itself.
    TRect ItemRect{};
    bool IsVisible = true;
    bool Hot = false;

private:
    TspSkinToolBarEx* Bar() const;
    // Minus one lies outside a zero-based image list, so a new item names no picture; 0 would name
    // the first.
    int FImageIndex = -1, FActiveImageIndex = -1;
    bool FEnabled = true;
    std::unique_ptr<TspBitmap> FReflection, FActiveReflection;
};

class TspSkinToolBarExItems : public TOwnedCollection {
public:
    explicit TspSkinToolBarExItems(TspSkinToolBarEx* ABar);
    // The cast is unchecked: the collection may hold nothing but TspSkinToolBarExItem objects.
    TspSkinToolBarExItem* Item(int Index) const { return static_cast<TspSkinToolBarExItem*>(Items(Index)); }
    TspSkinToolBarExItem* Add() { return static_cast<TspSkinToolBarExItem*>(TCollection::Add()); }
    TspSkinToolBarEx* Bar() const { return FBar; }
    void Update(TCollectionItem* Item) override;

private:
    // A back pointer, not owned: the bar holds this collection in FItems, so deleting the bar from
    // here would destroy it twice.
    TspSkinToolBarEx* FBar;
};

class TspSkinToolBarEx : public TspSkinCustomControl {
public:
    explicit TspSkinToolBarEx(TComponent* AOwner);
    ~TspSkinToolBarEx() override;

    TspSkinToolBarExItems* Items() const { return FItems.get(); }
    void SetItems(TspSkinToolBarExItems* Value);
    TspPngImageList* Images() const { return FImages; }
    void SetImages(TspPngImageList* Value);
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int I);
    bool HoldSelectedItem = false;
    bool ShowGlow() const { return FShowGlow; }
    void SetShowGlow(bool Value);
    // Unlike ShowGlow, this has no setter, so a change does not cause a redraw by itself.
    bool ShowActiveCursor = true;
    bool ShowBorder() const { return FShowBorder; }
    void SetShowBorder(bool Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    int ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(int Value);
    bool ShowHandPointCursor = false;
    bool ShowItemHints = false;
    TspSkinHint* SkinHint() const { return FSkinHint; }
    void SetSkinHint(TspSkinHint* Value);
    TspMenuExPosition MenuExPosition = spmpAuto;
    TNotifyEvent OnChange;

    // Clears the hot item (the extended menu calls it as it closes).
    void UpdatedSelected() { TestActive(-1, -1); }
    void CalcItemRects();
    int ItemAtPos(int X, int Y) const;
    void TestActive(int X, int Y);
    void CheckScroll();
    void DecScroll();
    void IncScroll();
    void DrawItem(TCanvas* C, int I);
    void DrawButtons(TCanvas* C);
    bool Lit(int I) const;
    TColor GlowColor(int I) const;
    TColor CursorColor(int I) const;
    int HotItem() const { return FHotItem; }
    int FirstVisible() const { return FFirstVisible; }
    int HiddenCount() const { return FHiddenCount; }
    TRect LeftButtonRect() const { return FButtons[0].R; }
    TRect RightButtonRect() const { return FButtons[1].R; }

    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Loaded() override;
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    struct TScrollButton {
        TRect R{};
        bool Hot = false;
    };
    void DrawContent(TBitmap* B);
    bool Skinned() const { return ControlIndex != -1; }
    // Derived from the count instead of being stored, so the two cannot disagree: 0 hidden items
    // gives false, 1 or more gives true.
    bool Scrolling() const { return FHiddenCount > 0; }
    void HideHint();

    std::unique_ptr<TspSkinToolBarExItems> FItems;
    // This and FSkinHint point to components the bar does not own. Either must return to null when
    // its component is freed, an event announced through Notification with opRemove.
    TspPngImageList* FImages = nullptr;
    TspSkinHint* FSkinHint = nullptr;
    int FItemIndex = -1;
    bool FShowGlow = true, FShowBorder = true, FAutoSize = false;
    int FItemSpacing = kToolBarExSpacing;
    int FHotItem = -1;
    int FFirstVisible = 0, FHiddenCount = 0, FFitCount = 0;
    // Index 0 is the left arrow and index 1 the right one, as LeftButtonRect and RightButtonRect
    // read them.
    TScrollButton FButtons[2];
    TColor FTextColor = clBtnText, FHotColor = clBtnHighlight;
};
