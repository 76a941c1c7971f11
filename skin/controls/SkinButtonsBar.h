#pragma once
// A side bar of collapsible sections: one section button per section, stacked above and below an
// item area in which the open section's items stand as a column of large buttons, with small up and
// down buttons to scroll the column when it does not fit.

#include "platform/core/Object.h"
#include "platform/gdi/Font.h"
#include "skin/controls/SkinButton.h"
#include "skin/controls/SkinPanel.h"
#include "skin/controls/SkinSpeedButton.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class TspSkinButtonsBar;

// What an item and a section have in common: the caption and image of their button and its events.
class TspButtonBarEntry : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    int Margin() const { return FMargin; }
    void SetMargin(int Value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int Value);
    std::string Hint;
    int Tag = 0;
    bool Enabled = true;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    // Copies all but the hint.
    void Assign(TPersistent* Source) override;
    std::string DisplayName() const override;

private:
    std::string FText;
    int FImageIndex = 0;
    int FMargin = -1;
    int FSpacing = 1;
};

class TspButtonBarItem : public TspButtonBarEntry {
public:
    explicit TspButtonBarItem(TCollection* Collection);
    ~TspButtonBarItem() override;
    TspButtonLayout Layout() const { return FLayout; }
    void SetLayout(TspButtonLayout Value);
    void Assign(TPersistent* Source) override;

private:
    TspButtonLayout FLayout = blGlyphTop;
};

class TspButtonBarSection;

class TspButtonBarItems : public TCollection {
public:
    explicit TspButtonBarItems(TspButtonBarSection* Section);
    TspButtonBarItem* Add() { return static_cast<TspButtonBarItem*>(TCollection::Add()); }
    TspButtonBarItem* Items(int Index) const {
        return static_cast<TspButtonBarItem*>(TCollection::Items(Index));
    }
    TPersistent* GetOwner() override;
    void Update(TCollectionItem* Item) override;

private:
    friend class TspButtonBarItem;
    TspButtonBarSection* FSection;
    // An item is told to the collection before its own members exist: the section hears of a
    // change only while every item is whole.
    std::unordered_set<const TCollectionItem*> FReady;
};

class TspButtonBarSection : public TspButtonBarEntry {
public:
    explicit TspButtonBarSection(TCollection* Collection);
    ~TspButtonBarSection() override;
    TspButtonBarItems* Items() const { return FItems.get(); }
    void SetItems(TspButtonBarItems* Value) { FItems->Assign(Value); }

private:
    friend class TspButtonBarItems;
    void ItemsChanged() { Changed(false); }
    std::unique_ptr<TspButtonBarItems> FItems;
};

class TspButtonBarSections : public TCollection {
public:
    explicit TspButtonBarSections(TspSkinButtonsBar* Bar);
    ~TspButtonBarSections() override;
    TspButtonBarSection* Add() { return static_cast<TspButtonBarSection*>(TCollection::Add()); }
    TspButtonBarSection* Items(int Index) const {
        return static_cast<TspButtonBarSection*>(TCollection::Items(Index));
    }
    TPersistent* GetOwner() override;
    void Update(TCollectionItem* Item) override;
    // A section is told to the collection before its own members exist: until its constructor has
    // run nothing may read it.
    bool AllReady() const;

private:
    friend class TspButtonBarSection;
    TspSkinButtonsBar* FBar;
    std::unordered_set<const TCollectionItem*> FReady;
    bool FDestroying = false;
};

class TspSectionButton : public TspSkinSpeedButton {
public:
    TspSectionButton(TspSkinButtonsBar* Bar, int SectionIndex);
    int SectionIndex() const { return FSectionIndex; }

protected:
    void ButtonClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    TspSkinButtonsBar* FBar;
    int FSectionIndex;
};

class TspSectionItem : public TspSkinSpeedButton {
public:
    TspSectionItem(TspSkinButtonsBar* Bar, int SectionIndex, int ItemIndex);
    int ItemIndex() const { return FItemIndex; }
    bool WebStyle() const { return FWebStyle; }

protected:
    // A web-style item is a link: image and caption only, underlined while hovered.
    void Paint() override;
    void ButtonClick() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    friend class TspSkinButtonsBar;
    TspSkinButtonsBar* FBar;
    int FSectionIndex;
    int FItemIndex;
    bool FWebStyle;
};

constexpr int kspButtonsBarItemHeight = 60;
constexpr int kspButtonsBarButtonHeight = 25;

class TspSkinButtonsBar : public TspSkinPanel {
public:
    explicit TspSkinButtonsBar(TComponent* AOwner);
    ~TspSkinButtonsBar() override;

    TspButtonBarSections* Sections() const { return FSections.get(); }
    int SectionIndex() const { return FSectionIndex; }
    void SetSectionIndex(int Value);
    bool ShowButtons() const { return FShowButtons; }
    void SetShowButtons(bool Value);
    bool ShowSelectedItem = false;
    bool WebStyle = false;
    bool ShowItemHint = true;
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int Value);
    bool ItemsTransparent() const { return FItemsTransparent; }
    void SetItemsTransparent(bool Value);
    int DefaultButtonHeight() const { return FDefaultButtonHeight; }
    void SetDefaultButtonHeight(int Value);
    TFont* DefaultSectionFont() const { return FDefaultSectionFont.get(); }
    TFont* DefaultItemFont() const { return FDefaultItemFont.get(); }
    std::string SectionButtonSkinDataName = "toolbutton";
    TCustomImageList* SectionImages() const { return FSectionImages; }
    void SetSectionImages(TCustomImageList* Value);
    TCustomImageList* ItemImages() const { return FItemImages; }
    void SetItemImages(TCustomImageList* Value);
    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

    void OpenSection(int Index);
    // Adds an item to the section; a given Item is copied and then freed (the caller hands it over).
    void AddItem(int ASectionIndex, TspButtonBarItem* Item);
    void InsertItem(int Index, int ASectionIndex, TspButtonBarItem* Item);
    void DeleteItem(int Index, int ASectionIndex);
    void SetItemIndex(int ASectionIndex, int AItemIndex);
    void SetItemIndex2(int ASectionIndex, int AItemIndex);
    // The item last clicked in the open section; -1 for none.
    int GetItemIndex() const { return FItemIndex; }
    void ScrollUp();
    void ScrollDown();

    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    void UpdateSections();
    void UpdateSection(int Index);
    void UpdateItems();

    // The parts, for looking at.
    TspSkinPanel* ItemArea() const { return FItemArea; }
    const std::vector<TspSectionButton*>& SectionButtons() const { return FSectionButtons; }
    const std::vector<TspSectionItem*>& ItemButtons() const { return FItemButtons; }
    // The scroll buttons while they are shown; none otherwise.
    TspSkinButton* UpButton() const { return FUpButton && FUpButton->Visible() ? FUpButton : nullptr; }
    TspSkinButton* DownButton() const {
        return FDownButton && FDownButton->Visible() ? FDownButton : nullptr;
    }
    int FirstVisibleItem() const { return FFirstVisibleItem; }
    int VisibleItemsCount() const { return FVisibleItemsCount; }

protected:
    void CreateWnd() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TspSectionButton;
    friend class TspSectionItem;
    void FreeSectionButtons();
    void FreeItemButtons();
    void ShowSectionButton(TspSectionButton* B, TspButtonBarSection* S);
    void CheckVisibleItems();
    void ArangeItems();
    TspSkinButton* MakeScrollButton(bool Up);
    void ItemClicked(int ASectionIndex, int AItemIndex);
    bool Quiet() const;

    std::unique_ptr<TspButtonBarSections> FSections;
    std::unique_ptr<TFont> FDefaultSectionFont, FDefaultItemFont;
    TspSkinPanel* FItemArea = nullptr;
    std::vector<TspSectionButton*> FSectionButtons;
    std::vector<TspSectionItem*> FItemButtons;
    TspSkinButton* FUpButton = nullptr;
    TspSkinButton* FDownButton = nullptr;
    int FSectionIndex = 0;
    bool FShowButtons = true;
    int FItemHeight = kspButtonsBarItemHeight;
    bool FItemsTransparent = true;
    int FDefaultButtonHeight = kspButtonsBarButtonHeight;
    TCustomImageList* FSectionImages = nullptr;
    TCustomImageList* FItemImages = nullptr;
    int FFirstVisibleItem = 0;
    int FVisibleItemsCount = 0;
    int FItemIndex = -1;
};
