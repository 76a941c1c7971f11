#pragma once
// The picker buttons: menu speed buttons that own an images menu filled with a fixed set of small
// pictures of the program's own (gradients, brush hatches, pen dashes, pen widths, shadows) and show
// the chosen picture on their face. The owner reads ItemIndex or the selected item.

#include "skin/controls/SkinImagesMenuButton.h"

#include <memory>

class TCustomImageList;
class TFont;
class TspImagesMenuItem;
class TspImagesMenuItems;
class TspSkinHint;
class TspSkinImagesMenu;

constexpr int kGraphicButtonWidth = 65;

class TspSkinGraphicButton : public TspImagesMenuButton {
public:
    explicit TspSkinGraphicButton(TComponent* AOwner);

    // The menu's selection; stored as given (no range check).
    int ItemIndex() const;
    void SetItemIndex(int Value);
    TspImagesMenuItems* GraphicItems() const;
    // None when ItemIndex lies outside the items.
    TspImagesMenuItem* GetSelectedItem() const;
    TspSkinImagesMenu* GraphicMenu() const { return OwnedMenu(); }
    TCustomImageList* GraphicImages() const { return OwnedImages(); }

    // ---- the owned menu's settings --------------------------------------------------------------
    bool MenuShowHints() const;
    void SetMenuShowHints(bool Value);
    TspSkinHint* MenuSkinHint() const;
    void SetMenuSkinHint(TspSkinHint* Value);
    // Hands the skin to the menu: only a button loaded from a form gives its menu one.
    void Loaded() override;

protected:
    // Fill the image list and the menu; each picker calls both from its own constructor.
    virtual void InitImages() {}
    virtual void InitItems() {}
    // Adds the named program pictures to the list; the first one sets the list's size unless
    // KeepSize. White is transparent with Masked.
    void AddPictures(std::initializer_list<const char*> Names, bool KeepSize = false, bool Masked = false);
    // One item per picture with image indexes from 0, Columns columns, item 0 selected.
    void AddImageItems(int Count, int Columns);
    void SetColumns(int Columns);
};

class TspSkinGradientStyleButton : public TspSkinGraphicButton {
public:
    explicit TspSkinGradientStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TspSkinBrushStyleButton : public TspSkinGraphicButton {
public:
    explicit TspSkinBrushStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TspSkinPenStyleButton : public TspSkinGraphicButton {
public:
    explicit TspSkinPenStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TspSkinPenWidthButton : public TspSkinGraphicButton {
public:
    explicit TspSkinPenWidthButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};

class TspSkinShadowStyleButton : public TspSkinGraphicButton {
public:
    explicit TspSkinShadowStyleButton(TComponent* AOwner);

protected:
    void InitImages() override;
    void InitItems() override;
};
