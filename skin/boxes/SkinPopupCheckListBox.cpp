/*
 * Gives the drop-down check list its skin description name, checklistbox.
 */
#include "skin/boxes/SkinPopupCheckListBox.h"

TspPopupCheckListBox::TspPopupCheckListBox(TComponent* AOwner) : TspCheckMarks(AOwner) {
    SkinDataName = "checklistbox";
}
