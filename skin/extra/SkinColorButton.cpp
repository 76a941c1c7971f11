#include "skin/extra/SkinColorButton.h"

#include "platform/gui/ImgList.h"
#include "skin/extra/SkinColorDialog.h"
#include "skin/menus/SkinImagesMenu.h"

#include <memory>

namespace {

constexpr TColor RGBC(int R, int G, int B) {
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}

std::vector<TColor> ColorButtonSwatches() {
    return {RGBC(0, 0, 0),       RGBC(153, 51, 0),    RGBC(51, 51, 0),     RGBC(0, 51, 0),
            RGBC(0, 51, 102),    RGBC(0, 0, 128),     RGBC(51, 51, 53),    RGBC(51, 51, 51),
            RGBC(128, 0, 0),     RGBC(255, 102, 0),   RGBC(128, 128, 0),   RGBC(0, 128, 0),
            RGBC(0, 128, 128),   RGBC(0, 0, 255),     RGBC(102, 102, 153), RGBC(128, 128, 128),
            RGBC(255, 0, 0),     RGBC(255, 153, 0),   RGBC(153, 204, 0),   RGBC(51, 153, 102),
            RGBC(51, 204, 204),  RGBC(51, 102, 255),  RGBC(128, 0, 128),   RGBC(153, 153, 153),
            RGBC(255, 0, 255),   RGBC(255, 204, 0),   RGBC(255, 255, 0),   RGBC(0, 255, 0),
            RGBC(0, 255, 255),   RGBC(0, 204, 255),   RGBC(153, 51, 102),  RGBC(192, 192, 192),
            RGBC(255, 153, 204), RGBC(255, 204, 153), RGBC(255, 255, 153), RGBC(204, 255, 204),
            RGBC(204, 255, 255), RGBC(153, 204, 255), RGBC(204, 153, 255), RGBC(255, 255, 255)};
}

std::vector<TColor> TextColorButtonSwatches() {
    return {RGBC(0, 0, 0),       RGBC(128, 128, 128), RGBC(128, 0, 0),   RGBC(128, 128, 0),
            RGBC(0, 128, 0),     RGBC(0, 0, 128),     RGBC(0, 128, 128), RGBC(128, 0, 128),
            RGBC(255, 255, 255), RGBC(192, 192, 192), RGBC(255, 0, 0),   RGBC(255, 255, 0),
            RGBC(0, 255, 0),     RGBC(0, 255, 255),   RGBC(0, 0, 255),   RGBC(255, 0, 255)};
}

void AddSwatch(TCustomImageList* L, TColor C) {
    TBitmap B;
    B.SetSize(kColorSwatchSize, kColorSwatchSize);
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect(TRect(0, 0, kColorSwatchSize, kColorSwatchSize));
    L->Add(&B, nullptr);
}

} // namespace

TspColorButtonBase::TspColorButtonBase(TComponent* AOwner, std::vector<TColor> Swatches,
                                       bool RebuildOnShowChange)
    : TspSkinMenuSpeedButton(AOwner), FSwatches(std::move(Swatches)),
      FRebuildOnShowChange(RebuildOnShowChange) {
    FImages = new TImageList(this);
    FMenu = new TspSkinImagesMenu(this);
    FMenu->SetImages(FImages);
    FMenu->OnItemClick = [this](TObject* S) { OnImagesMenuClick(S); };
    FMenu->OnMenuPopup = [this](TObject* S) { OnImagesMenuPopup(S); };
    ColorMarker = true;
    MarkerColor = FColorValue;
    InitColors();
}

TspColorButtonBase::~TspColorButtonBase() {
    FImages->Clear();
}

bool TspColorButtonBase::Settling() const {
    return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

void TspColorButtonBase::SetColorValue(TColor Value) {
    FColorValue = Value;
    MarkerColor = Value;
    Repaint();
    if (!Settling() && OnChangeColor) OnChangeColor(this);
}

void TspColorButtonBase::SetShowAutoColor(bool Value) {
    if (Value == FShowAutoColor) return;
    FShowAutoColor = Value;
    if (FRebuildOnShowChange && !Settling()) InitColors();
}

void TspColorButtonBase::SetShowMoreColor(bool Value) {
    if (Value == FShowMoreColor) return;
    FShowMoreColor = Value;
    if (FRebuildOnShowChange && !Settling()) InitColors();
}

void TspColorButtonBase::SetColorDialog(TspSkinColorDialog* Value) {
    FColorDialog = Value;
    if (Value) Value->FreeNotification(this);
}

void TspColorButtonBase::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinMenuSpeedButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FColorDialog) FColorDialog = nullptr;
}

void TspColorButtonBase::Loaded() {
    TspSkinMenuSpeedButton::Loaded();
    InitColors();
}

TFont* TspColorButtonBase::MenuDefaultFont() const {
    return FMenu->DefaultFont();
}
void TspColorButtonBase::SetMenuDefaultFont(TFont* Value) {
    FMenu->SetDefaultFont(Value);
}
bool TspColorButtonBase::MenuUseSkinFont() const {
    return FMenu->UseSkinFont;
}
void TspColorButtonBase::SetMenuUseSkinFont(bool Value) {
    FMenu->UseSkinFont = Value;
}
bool TspColorButtonBase::MenuAlphaBlend() const {
    return FMenu->AlphaBlend;
}
void TspColorButtonBase::SetMenuAlphaBlend(bool Value) {
    FMenu->AlphaBlend = Value;
}
bool TspColorButtonBase::MenuAlphaBlendAnimation() const {
    return FMenu->AlphaBlendAnimation;
}
void TspColorButtonBase::SetMenuAlphaBlendAnimation(bool Value) {
    FMenu->AlphaBlendAnimation = Value;
}
int TspColorButtonBase::MenuAlphaBlendValue() const {
    return FMenu->AlphaBlendValue;
}
void TspColorButtonBase::SetMenuAlphaBlendValue(int Value) {
    FMenu->AlphaBlendValue = static_cast<std::uint8_t>(Value);
}

// ---- the menu ---------------------------------------------------------------------------------------

void TspColorButtonBase::InitColors() {
    SetSkinImagesMenu(FMenu);
    SetSkinPopupMenu(nullptr);
    FImages->Clear();
    FMenu->ImagesItems()->Clear();
    FEntryColors.clear();
    FMenu->SetColumnsCount(kColorMenuColumns);
    FMenu->SetSkinData(SkinData());
    FMenu->ItemIndex = 0;
    TspSkinData* S = FMenu->SkinData();
    if (FShowAutoColor) {
        TspImagesMenuItem* I = FMenu->ImagesItems()->Add();
        I->SetImageIndex(0);
        I->SetCaption(SkinResText(S, "AUTOCOLOR", "Automatic"));
        I->Button = true;
        FEntryColors.push_back(AutoColor);
    }
    for (std::size_t K = 0; K < FSwatches.size(); ++K) {
        FMenu->ImagesItems()->Add()->SetImageIndex(static_cast<int>(K) + 1);
        FEntryColors.push_back(FSwatches[K]);
    }
    FImages->SetSize(kColorSwatchSize, kColorSwatchSize);
    FImages->SetDrawingStyle(dsNormal);
    // Without the automatic entry a black picture holds index 0, so the swatches keep theirs.
    if (!FShowAutoColor) AddSwatch(FImages, clBlack);
    for (TColor C : FEntryColors)
        AddSwatch(FImages, C);
    if (FShowMoreColor) {
        TspImagesMenuItem* I = FMenu->ImagesItems()->Add();
        I->SetImageIndex(-1);
        I->SetCaption(SkinResText(S, "MORECOLORS", "More colors..."));
        I->Button = true;
    }
}

void TspColorButtonBase::OnImagesMenuPopup(TObject*) {
    // The search leaves out the more-colours entry only; without it the last swatch can be found too.
    const TColor Want = ColorToRGB(FColorValue);
    FMenu->ItemIndex = -1;
    for (std::size_t I = 0; I < FEntryColors.size(); ++I)
        if (ColorToRGB(FEntryColors[I]) == Want) {
            FMenu->ItemIndex = static_cast<int>(I);
            return;
        }
    if (FShowMoreColor) FMenu->ItemIndex = FMenu->ImagesItems()->Count() - 1;
}

bool TspColorButtonBase::AskDialog(TspSkinColorDialog* D) {
    D->Color = FColorValue;
    if (!D->Execute()) return false;
    SetColorValue(D->Color);
    return true;
}

void TspColorButtonBase::OnImagesMenuClick(TObject*) {
    const int I = FMenu->ItemIndex;
    if (I < 0) return;
    if (FShowMoreColor && I == FMenu->ImagesItems()->Count() - 1) {
        if (FColorDialog) {
            AskDialog(FColorDialog);
            return;
        }
        auto D = std::make_unique<TspSkinColorDialog>(this);
        D->SetSkinData(SkinData());
        D->SetCtrlSkinData(SkinData());
        AskDialog(D.get());
        return;
    }
    if (I < static_cast<int>(FEntryColors.size())) SetColorValue(FEntryColors[static_cast<std::size_t>(I)]);
}

TspSkinColorButton::TspSkinColorButton(TComponent* AOwner)
    : TspColorButtonBase(AOwner, ColorButtonSwatches(), true) {}

TspSkinTextColorButton::TspSkinTextColorButton(TComponent* AOwner)
    : TspColorButtonBase(AOwner, TextColorButtonSwatches(), false) {}
