#pragma once
// The colour buttons: menu speed buttons whose drop-down is a grid of colour swatches and which show
// their colour as a bar under glyph and caption. A swatch sets the colour; an optional first entry
// stands for an automatic colour and an optional last one opens the colour dialog.

#include "skin/controls/SkinMenuSpeedButton.h"

#include <vector>

class TCustomImageList;
class TFont;
class TspSkinColorDialog;
class TspSkinImagesMenu;

constexpr int kColorSwatchSize = 12;
constexpr int kColorMenuColumns = 8;

class TspColorButtonBase : public TspSkinMenuSpeedButton {
public:
    TspColorButtonBase(TComponent* AOwner, std::vector<TColor> Swatches, bool RebuildOnShowChange);
    ~TspColorButtonBase() override;

    TColor ColorValue() const { return FColorValue; }
    void SetColorValue(TColor Value);
    TColor AutoColor = 0;
    bool ShowAutoColor() const { return FShowAutoColor; }
    void SetShowAutoColor(bool Value);
    bool ShowMoreColor() const { return FShowMoreColor; }
    void SetShowMoreColor(bool Value);
    TspSkinColorDialog* ColorDialog() const { return FColorDialog; }
    void SetColorDialog(TspSkinColorDialog* Value);
    TNotifyEvent OnChangeColor;

    TFont* MenuDefaultFont() const;
    void SetMenuDefaultFont(TFont* Value);
    bool MenuUseSkinFont() const;
    void SetMenuUseSkinFont(bool Value);
    bool MenuAlphaBlend() const;
    void SetMenuAlphaBlend(bool Value);
    bool MenuAlphaBlendAnimation() const;
    void SetMenuAlphaBlendAnimation(bool Value);
    int MenuAlphaBlendValue() const;
    void SetMenuAlphaBlendValue(int Value);

    TspSkinImagesMenu* ColorMenu() const { return FMenu; }
    TCustomImageList* ColorImages() const { return FImages; }
    // The colour each menu entry stands for, in the menu's order (none for the more-colours entry).
    const std::vector<TColor>& EntryColors() const { return FEntryColors; }

    void InitColors();
    void OnImagesMenuPopup(TObject* Sender);
    void OnImagesMenuClick(TObject* Sender);

protected:
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    bool Settling() const;
    // The dialog's colour after OK; false when it was cancelled.
    bool AskDialog(TspSkinColorDialog* D);

    std::vector<TColor> FSwatches;
    bool FRebuildOnShowChange;
    TColor FColorValue = 0;
    bool FShowAutoColor = true;
    bool FShowMoreColor = true;
    TspSkinColorDialog* FColorDialog = nullptr;
    TCustomImageList* FImages = nullptr;
    TspSkinImagesMenu* FMenu = nullptr;
    std::vector<TColor> FEntryColors;
};

// 40 swatches in 5 rows of 8.
class TspSkinColorButton : public TspColorButtonBase {
public:
    explicit TspSkinColorButton(TComponent* AOwner);
};

class TspSkinBrushColorButton : public TspSkinColorButton {
public:
    using TspSkinColorButton::TspSkinColorButton;
};

// 16 swatches; ShowAutoColor and ShowMoreColor take effect at the next InitColors.
class TspSkinTextColorButton : public TspColorButtonBase {
public:
    explicit TspSkinTextColorButton(TComponent* AOwner);
};
