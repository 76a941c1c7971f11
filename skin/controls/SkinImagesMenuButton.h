#pragma once
// A menu speed button that owns its drop-down: an images menu over an image list of its own, both
// freed with the button, and the menu's font and translucency handed through as the button's.

#include "skin/controls/SkinMenuSpeedButton.h"

class TCustomImageList;
class TFont;
class TspSkinImagesMenu;

class TspImagesMenuButton : public TspSkinMenuSpeedButton {
public:
    explicit TspImagesMenuButton(TComponent* AOwner);
    ~TspImagesMenuButton() override;

    TFont* MenuDefaultFont() const;
    void SetMenuDefaultFont(TFont* Value);
    bool MenuUseSkinFont() const;
    void SetMenuUseSkinFont(bool Value);
    bool MenuAlphaBlend() const;
    void SetMenuAlphaBlend(bool Value);
    int MenuAlphaBlendValue() const;
    // Stored as a byte.
    void SetMenuAlphaBlendValue(int Value);
    bool MenuAlphaBlendAnimation() const;
    void SetMenuAlphaBlendAnimation(bool Value);

protected:
    TspSkinImagesMenu* OwnedMenu() const { return FMenu; }
    TCustomImageList* OwnedImages() const { return FImages; }

private:
    TCustomImageList* FImages = nullptr;
    TspSkinImagesMenu* FMenu = nullptr;
};
