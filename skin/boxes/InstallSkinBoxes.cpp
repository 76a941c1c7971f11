#include "skin/boxes/InstallSkinBoxes.h"

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinEdit.h"
#include "skin/boxes/SkinMemo.h"
#include "skin/boxes/SkinMemo2.h"
#include "skin/form/SkinnedClasses.h"
#include "skin/menus/SkinFormMenus.h"

namespace {

void InstallSkinEdits() {
    // Skin changes reach the edits (and everything derived from them) by their class.
    TspSkinnedClasses::Register<TspSkinCustomEdit>(TspSkinnedClass::CustomEdit);
    // A skinned form's menus cancel the edits' modes (their drop-downs) as they close; other
    // families add themselves to the same test.
    auto& Target = TspSkinFormMenus::CancelModeTarget();
    Target = [Before = Target](TComponent* C) {
        return dynamic_cast<TspSkinCustomEdit*>(C) != nullptr || (Before && Before(C));
    };
}

} // namespace

void InstallSkinBoxes() {
    static bool Done = false;
    if (Done) return;
    Done = true;
    // Each family registers itself here as it lands.
    InstallSkinEdits();
    InstallSkinComboBoxes();
    InstallSkinMemos();
    InstallSkinMemos2();
}
