#include "skin/extra/SkinColorPickers.h"

#include "skin/boxes/SkinPickers.h"
#include "skin/extra/SkinColorDialog.h"

void InstallSkinColorPickers() {
    SkinColorDialog() = [](TspSkinData* Skin, TColor& Colour) {
        // A dialog of its own at each pick: its skin is the picker's for the form and the controls.
        TspSkinColorDialog Dialog(nullptr);
        Dialog.SetSkinData(Skin);
        Dialog.SetCtrlSkinData(Skin);
        Dialog.Color = Colour;
        if (!Dialog.Execute()) return false;
        Colour = Dialog.Color;
        return true;
    };
}
