#pragma once
// The check combo box: the combo box's closed field and drop-down mechanics over a drop-down check
// list. The field shows the checked items' texts joined by ","; clicks and Space in the open list
// toggle items and leave it open; Enter closes it with OnCloseUp and then OnClick.

#include "skin/boxes/SkinComboBox.h"
#include "skin/boxes/SkinPopupCheckListBox.h"

class TspSkinCustomCheckComboBox : public TspSkinCustomComboBox {
public:
    explicit TspSkinCustomCheckComboBox(TComponent* AOwner);

    TspPopupCheckListBox* CheckListBox() const { return static_cast<TspPopupCheckListBox*>(ListBox()); }
    bool Checked(int Index) const { return CheckListBox()->Checked(Index); }
    // Writes the state, rebuilds the text and repaints; no event.
    void SetChecked(int Index, bool Value);
    // The checked items' texts in list order, joined by ",".
    std::string CheckText() const;

    void CloseUp(bool Accept) override;
    void Dispatch(TMessage& Message) override;

protected:
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void DrawShownItem(TCanvas* C, int W, int H, TRect TextR) override;
    void AcceptItem(int) override {}
    void ListReleased(bool OverList) override;
    // Only the list's current item moves; the field and the events stay as they are.
    void KeyMove(int To) override;
    std::string DropDownSkinName() const override {
        return ListBoxCaptionMode() ? "captionchecklistbox" : "checklistbox";
    }

private:
    // The user's toggle of the list's current item: state, text, OnChange, OnClick.
    void ToggleCurrent();
};

class TspSkinCheckComboBox : public TspSkinCustomCheckComboBox {
public:
    using TspSkinCustomCheckComboBox::TspSkinCustomCheckComboBox;
};
