#pragma once
// The colour buttons: menu speed buttons whose drop-down is a grid of colour swatches and which show
// their colour as a bar under glyph and caption. A swatch sets the colour; an optional first entry
// stands for an automatic colour and an optional last one opens the colour dialog.

#include "skin/controls/SkinImagesMenuButton.h"

#include <vector>

class TspSkinColorDialog;

constexpr int kColorSwatchSize = 12;
constexpr int kColorMenuColumns = 8;

class TspColorButtonBase : public TspImagesMenuButton {
public:
    TspColorButtonBase(TComponent* AOwner, std::vector<TColor> Swatches, bool RebuildOnShowChange);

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

    TspSkinImagesMenu* ColorMenu() const { return OwnedMenu(); }
    TCustomImageList* ColorImages() const { return OwnedImages(); }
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
