#pragma once
// The check combo box's drop-down: the drop-down list's popup window over a check list. The owner
// toggles the items; the popup only shows them with their check boxes.

#include "skin/boxes/SkinCheckMarks.h"
#include "skin/boxes/SkinPopupListBox.h"

class TspPopupCheckListBox : public TspCheckMarks<TspPopupListBox> {
public:
    explicit TspPopupCheckListBox(TComponent* AOwner);
    bool Checked(int Index) const { return CheckList()->State(Index) == cbChecked; }
    void SetChecked(int Index, bool Value) { CheckList()->SetState(Index, Value ? cbChecked : cbUnchecked); }
};
