/*
 * Turns the combo box into a multiple-choice one: the checked states live in the drop-down list,
 * and the field's text is rebuilt from them after each toggle. Space and a release over the list
 * both end in ToggleCurrent, which goes through SetChecked and then raises OnChange and OnClick.
 * The wheel moves just the list's current item.
 */
#include "skin/boxes/SkinCheckComboBox.h"

#include "skin/model/SPUtils.h"

#include <algorithm>

// The factory makes the drop-down a TspPopupCheckListBox, which the static_cast in CheckListBox
// relies on.
TspSkinCustomCheckComboBox::TspSkinCustomCheckComboBox(TComponent* AOwner)
    : TspSkinCustomComboBox(AOwner, [](TComponent* Owner) { return new TspPopupCheckListBox(Owner); }) {}

std::string TspSkinCustomCheckComboBox::CheckText() const {
    std::string Text;
    for (int I = 0; I < Items()->Count(); ++I) {
        if (!Checked(I)) continue;
        if (!Text.empty()) Text += ',';
        Text += Items()->Get(I);
    }
    return Text;
}

void TspSkinCustomCheckComboBox::SetChecked(int Index, bool Value) {
    CheckListBox()->SetChecked(Index, Value);
    // The list must hold the new state by now, because CheckText reads it back from there.
    SetText(CheckText());
    Repaint();
}

void TspSkinCustomCheckComboBox::ToggleCurrent() {
    const int I = CheckListBox()->ItemIndex();
    if (I < 0 || I >= Items()->Count()) return;
    SetChecked(I, !Checked(I));
    if (OnChange) OnChange(this);
    if (OnClick) OnClick(this);
}

void TspSkinCustomCheckComboBox::KeyMove(int To) {
    if (To >= 0 && To < Items()->Count()) CheckListBox()->SetItemIndex(To);
}

void TspSkinCustomCheckComboBox::CloseUp(bool Accept) {
    // Read before the base call, which closes the list; a CloseUp on a closed list thus raises no
    // OnClick here.
    const bool Was = IsPopupVisible();
    TspSkinCustomComboBox::CloseUp(Accept);
    if (Was && Accept && OnClick) OnClick(this);
}

void TspSkinCustomCheckComboBox::ListReleased(bool OverList) {
    // A release over the items toggles the current one; the list stays open either way.
    if (OverList) ToggleCurrent();
}

void TspSkinCustomCheckComboBox::KeyDown(win::WORD& Key, TShiftState Shift) {
    if (Key != win::VK_SPACE) {
        TspSkinCustomComboBox::KeyDown(Key, Shift);
        return;
    }
    TspSkinCustomControl::KeyDown(Key, Shift);
    ToggleCurrent();
}

void TspSkinCustomCheckComboBox::KeyPress(char& Key) {
    // No type-ahead: Space belongs to the toggle.
    TspSkinCustomControl::KeyPress(Key);
}

void TspSkinCustomCheckComboBox::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case win::CM_TEXTCHANGED:
        // The text follows the toggles, which report the change themselves.
        TspSkinCustomControl::Dispatch(Message);
        return;
    case win::WM_MOUSEWHEEL: {
        const int I = CheckListBox()->ItemIndex();
        // The sign of the low 32 bits gives the wheel's direction; a step past either end is
        // dropped by KeyMove.
        KeyMove(static_cast<std::int32_t>(Message.WParam) > 0 ? I - 1 : I + 1);
        return;
    }
    case win::CM_ENABLEDCHANGED:
        TspSkinCustomComboBox::Dispatch(Message);
        if (OnChange) OnChange(this);
        return;
    default:
        TspSkinCustomComboBox::Dispatch(Message);
        return;
    }
}

void TspSkinCustomCheckComboBox::DrawShownItem(TCanvas* C, int W, int H, TRect TextR) {
    if (OnComboBoxDrawItem) {
        // The index is -1 because the field shows a joined text, not one item.
        OnComboBoxDrawItem(C, -1, W, H, TextR, FDrawState);
        return;
    }
    C->Brush()->SetStyle(bsClear);
    const std::string Shown = Text();
    const int TH = C->TextHeight(Shown);
    C->TextRect(TextR, TextR.Left + 2, TextR.Top + RectHeight(TextR) / 2 - TH / 2, Shown);
}
