/*
 * Builds a speed button together with its drop-down: the constructor creates an image list and an
 * images menu, ties the two together and hands the menu to the base button. The accessors keep no
 * copies of their own but read and write the menu directly, so its settings can't drift apart from
 * the button's.
 */
#include "skin/controls/SkinImagesMenuButton.h"

#include "platform/gui/ImgList.h"
#include "skin/menus/SkinImagesMenu.h"

TspImagesMenuButton::TspImagesMenuButton(TComponent* AOwner) : TspSkinMenuSpeedButton(AOwner) {
    FImages = new TImageList(this);
    FMenu = new TspSkinImagesMenu(this);
    FMenu->SetImages(FImages);
    SetSkinImagesMenu(FMenu);
}

// The menu and the list go with the button, as its components.
TspImagesMenuButton::~TspImagesMenuButton() {
    FImages->Clear();
}

TFont* TspImagesMenuButton::MenuDefaultFont() const {
    return FMenu->DefaultFont();
}
void TspImagesMenuButton::SetMenuDefaultFont(TFont* Value) {
    FMenu->SetDefaultFont(Value);
}
bool TspImagesMenuButton::MenuUseSkinFont() const {
    return FMenu->UseSkinFont;
}
void TspImagesMenuButton::SetMenuUseSkinFont(bool Value) {
    FMenu->UseSkinFont = Value;
}
bool TspImagesMenuButton::MenuAlphaBlend() const {
    return FMenu->AlphaBlend;
}
void TspImagesMenuButton::SetMenuAlphaBlend(bool Value) {
    FMenu->AlphaBlend = Value;
}
int TspImagesMenuButton::MenuAlphaBlendValue() const {
    return FMenu->AlphaBlendValue;
}
void TspImagesMenuButton::SetMenuAlphaBlendValue(int Value) {
    // The cast keeps the low eight bits: 200 is stored as 200, but 256 becomes 0 and -1 becomes
    // 255.
    FMenu->AlphaBlendValue = static_cast<std::uint8_t>(Value);
}
bool TspImagesMenuButton::MenuAlphaBlendAnimation() const {
    return FMenu->AlphaBlendAnimation;
}
void TspImagesMenuButton::SetMenuAlphaBlendAnimation(bool Value) {
    FMenu->AlphaBlendAnimation = Value;
}
