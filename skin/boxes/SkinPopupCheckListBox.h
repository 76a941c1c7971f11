#pragma once
// The check combo box's drop-down: the drop-down list's popup window over a check list. The owner
// toggles the items; the popup only shows them with their check boxes.

#include "skin/boxes/SkinCheckListBox.h"
#include "skin/boxes/SkinPopupListBox.h"

class TspPopupCheckListBox : public TspPopupListBox {
public:
    explicit TspPopupCheckListBox(TComponent* AOwner);
    TspCheckListBox* CheckList() const { return static_cast<TspCheckListBox*>(ListBox()); }
    bool Checked(int Index) const { return CheckList()->State(Index) == cbChecked; }
    void SetChecked(int Index, bool Value) { CheckList()->SetState(Index, Value ? cbChecked : cbUnchecked); }

protected:
    void DrawItemMark(TCanvas* C, int Index, int W, int H, bool Skin, TRect& TextR) override {
        DrawCheckMark(C, CheckList(), Index, H, Skin, TextR);
    }
};
