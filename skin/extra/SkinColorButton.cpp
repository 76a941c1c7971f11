/*
 * Fills a button's drop-down menu with colour swatches and keeps the chosen colour in the button's
 * marker. InitColors builds the menu entries, FEntryColors and the image list in matching order;
 * the popup handler uses that order to select the current colour, and the click handler to turn an
 * entry back into a colour. Picks from the menu or the dialog end in SetColorValue, which updates
 * the marker and raises OnChangeColor. The two button classes differ in their swatches and in
 * whether a changed show flag rebuilds the menu at once.
 */
#include "skin/extra/SkinColorButton.h"

#include "platform/gui/ImgList.h"
#include "skin/extra/SkinColorDialog.h"
#include "skin/menus/SkinImagesMenu.h"

#include <memory>

namespace {

constexpr TColor RGBC(int R, int G, int B) {
    // Red goes in the lowest byte, as TColor expects: RGBC(255, 102, 0) gives 0x0066FF.
    return static_cast<TColor>(R | (G << 8) | (B << 16));
}

std::vector<TColor> ColorButtonSwatches() {
    // The order here is the order in the menu, and a swatch's position also decides its image
    // index.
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
    // Each swatch is a plain filled square, so no mask is passed with it.
    TBitmap B;
    B.SetSize(kColorSwatchSize, kColorSwatchSize);
    B.Canvas()->Brush()->SetColor(C);
    B.Canvas()->FillRect(TRect(0, 0, kColorSwatchSize, kColorSwatchSize));
    L->Add(&B, nullptr);
}

} // namespace

TspColorButtonBase::TspColorButtonBase(TComponent* AOwner, std::vector<TColor> Swatches,
                                       bool RebuildOnShowChange)
    : TspImagesMenuButton(AOwner), FSwatches(std::move(Swatches)), FRebuildOnShowChange(RebuildOnShowChange) {
    TspSkinImagesMenu* Menu = OwnedMenu();
    Menu->OnItemClick = [this](TObject* S) { OnImagesMenuClick(S); };
    Menu->OnMenuPopup = [this](TObject* S) { OnImagesMenuPopup(S); };
    ColorMarker = true;
    MarkerColor = FColorValue;
    // Gives a button created in code a complete menu; one read from a form is built again in
    // Loaded.
    InitColors();
}

bool TspColorButtonBase::Settling() const {
    // While designing or loading, the setters store their values but raise no event and rebuild
    // nothing.
    return ComponentState().Contains(csDesigning) || ComponentState().Contains(csLoading);
}

void TspColorButtonBase::SetColorValue(TColor Value) {
    FColorValue = Value;
    MarkerColor = Value;
    Repaint();
    // There is no test for an equal value, so picking the current colour again raises the event
    // too.
    if (!Settling() && OnChangeColor) OnChangeColor(this);
}

void TspColorButtonBase::SetShowAutoColor(bool Value) {
    if (Value == FShowAutoColor) return;
    FShowAutoColor = Value;
    // With FRebuildOnShowChange off the flag is only stored, and the menu shows it after the next
    // InitColors.
    if (FRebuildOnShowChange && !Settling()) InitColors();
}

void TspColorButtonBase::SetShowMoreColor(bool Value) {
    if (Value == FShowMoreColor) return;
    FShowMoreColor = Value;
    if (FRebuildOnShowChange && !Settling()) InitColors();
}

void TspColorButtonBase::SetColorDialog(TspSkinColorDialog* Value) {
    FColorDialog = Value;
    // Asks to be told when the dialog is freed, so that Notification can clear the pointer before
    // a click uses it.
    if (Value) Value->FreeNotification(this);
}

void TspColorButtonBase::Notification(TComponent* AComponent, TOperation Operation) {
    TspImagesMenuButton::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FColorDialog) FColorDialog = nullptr;
}

void TspColorButtonBase::Loaded() {
    TspImagesMenuButton::Loaded();
    // The show flags and colours read from the form are in place only now, and their setters
    // skipped the rebuild.
    InitColors();
}

// ---- the menu ---------------------------------------------------------------------------------------

void TspColorButtonBase::InitColors() {
    TspSkinImagesMenu* Menu = OwnedMenu();
    TCustomImageList* Images = OwnedImages();
    SetSkinImagesMenu(Menu);
    SetSkinPopupMenu(nullptr);
    // Pictures, entries and colours are emptied together, since they are matched by position.
    Images->Clear();
    Menu->ImagesItems()->Clear();
    FEntryColors.clear();
    Menu->SetColumnsCount(kColorMenuColumns);
    // Set before the captions are looked up, because the menu's skin supplies their strings.
    Menu->SetSkinData(SkinData());
    Menu->ItemIndex = 0;
    TspSkinData* S = Menu->SkinData();
    if (FShowAutoColor) {
        TspImagesMenuItem* I = Menu->ImagesItems()->Add();
        I->SetImageIndex(0);
        I->SetCaption(SkinResText(S, "AUTOCOLOR", "Automatic"));
        I->Button = true;
        FEntryColors.push_back(AutoColor);
    }
    for (std::size_t K = 0; K < FSwatches.size(); ++K) {
        Menu->ImagesItems()->Add()->SetImageIndex(static_cast<int>(K) + 1);
        FEntryColors.push_back(FSwatches[K]);
    }
    Images->SetSize(kColorSwatchSize, kColorSwatchSize);
    Images->SetDrawingStyle(dsNormal);
    // Without the automatic entry a black picture holds index 0, so the swatches keep theirs.
    if (!FShowAutoColor) AddSwatch(Images, clBlack);
    for (TColor C : FEntryColors)
        AddSwatch(Images, C);
    // This entry comes last and has no colour in FEntryColors; the handlers recognise it by its
    // position.
    if (FShowMoreColor) {
        TspImagesMenuItem* I = Menu->ImagesItems()->Add();
        I->SetImageIndex(-1);
        I->SetCaption(SkinResText(S, "MORECOLORS", "More colors..."));
        I->Button = true;
    }
}

void TspColorButtonBase::OnImagesMenuPopup(TObject*) {
    TspSkinImagesMenu* Menu = OwnedMenu();
    // The search leaves out the more-colours entry only; without it the last swatch can be found too.
    const TColor Want = ColorToRGB(FColorValue);
    Menu->ItemIndex = -1;
    // Both sides are resolved with ColorToRGB, so a system colour matches a swatch of the same
    // value. The first match wins, so an automatic colour equal to a swatch selects the automatic
    // entry.
    for (std::size_t I = 0; I < FEntryColors.size(); ++I)
        if (ColorToRGB(FEntryColors[I]) == Want) {
            Menu->ItemIndex = static_cast<int>(I);
            return;
        }
    // A colour that is not in the menu must have come from elsewhere, so the more-colours entry is
    // selected.
    if (FShowMoreColor) Menu->ItemIndex = Menu->ImagesItems()->Count() - 1;
}

bool TspColorButtonBase::AskDialog(TspSkinColorDialog* D) {
    D->Color = FColorValue;
    // Cancelling leaves the colour as it is and raises no event.
    if (!D->Execute()) return false;
    SetColorValue(D->Color);
    return true;
}

void TspColorButtonBase::OnImagesMenuClick(TObject*) {
    TspSkinImagesMenu* Menu = OwnedMenu();
    const int I = Menu->ItemIndex;
    if (I < 0) return;
    // Tested before the colour lookup, as this index lies just past the end of FEntryColors.
    if (FShowMoreColor && I == Menu->ImagesItems()->Count() - 1) {
        if (FColorDialog) {
            AskDialog(FColorDialog);
            return;
        }
        // With no dialog assigned, one is made for this click with the button's skin and freed on
        // return.
        auto D = std::make_unique<TspSkinColorDialog>(this);
        D->SetSkinData(SkinData());
        D->SetCtrlSkinData(SkinData());
        AskDialog(D.get());
        return;
    }
    // The bounds test ignores an entry that has no colour.
    if (I < static_cast<int>(FEntryColors.size())) SetColorValue(FEntryColors[static_cast<std::size_t>(I)]);
}

TspSkinColorButton::TspSkinColorButton(TComponent* AOwner)
    : TspColorButtonBase(AOwner, ColorButtonSwatches(), true) {}

TspSkinTextColorButton::TspSkinTextColorButton(TComponent* AOwner)
    : TspColorButtonBase(AOwner, TextColorButtonSwatches(), false) {}
