#pragma once
// The skinned check list box: the list box's frame, caption, caption buttons and bars, with a check box
// on every item. Each item carries a check state, an enabled flag and a data value in a wrapper kept
// in the item's data slot; an item without a wrapper reads unchecked, enabled, data 0.

#include "skin/boxes/SkinCheckMarks.h"

class TspSkinCheckListBox : public TspCheckMarks<TspSkinCustomListBox> {
public:
    explicit TspSkinCheckListBox(TComponent* AOwner);

    bool Checked(int Index) const;
    void SetChecked(int Index, bool Value);
    TCheckBoxState State(int Index) const;
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index) const;
    void SetItemEnabled(int Index, bool Value);
    bool AllowGrayed() const;
    void SetAllowGrayed(bool Value);
    TNotifyEvent OnClickCheck() const;
    void SetOnClickCheck(TNotifyEvent Value);

    void ListBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void ListBoxKeyPress(char& Key) override;

protected:
    void CheckButtonAction() override;
};
