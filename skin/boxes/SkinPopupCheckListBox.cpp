#include "skin/boxes/SkinPopupCheckListBox.h"

TspPopupCheckListBox::TspPopupCheckListBox(TComponent* AOwner)
    : TspPopupListBox(AOwner, [](TComponent* Owner) { return new TspCheckListBox(Owner); }) {
    SkinDataName = "checklistbox";
}
