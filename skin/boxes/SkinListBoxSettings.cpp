// The skinned list box's settings that are its inner list's own, under the list box's names.
#include "skin/boxes/SkinListBox.h"

// The value lives in the inner list alone and no copy is kept here, so a change made on the list
// directly is seen at once. The same goes for the other settings below.
bool TspSkinCustomListBox::ExtandedSelect() const {
    return FListBox->ExtendedSelect();
}

void TspSkinCustomListBox::SetExtandedSelect(bool Value) {
    FListBox->SetExtendedSelect(Value);
}

bool TspSkinCustomListBox::AutoComplete() const {
    return FListBox->AutoComplete;
}

void TspSkinCustomListBox::SetAutoComplete(bool Value) {
    FListBox->AutoComplete = Value;
}

// This is the inner list's font, separate from the control's own Font(), which DrawItem uses for
// unskinned items.
TFont* TspSkinCustomListBox::ListBoxFont() const {
    return FListBox->Font();
}

void TspSkinCustomListBox::SetListBoxFont(TFont* Value) {
    FListBox->SetFont(Value);
}

// The position counts for the inner list, not for the outer control that frames it.
int TspSkinCustomListBox::ListBoxTabOrder() const {
    return FListBox->TabOrder();
}

void TspSkinCustomListBox::SetListBoxTabOrder(int Value) {
    FListBox->SetTabOrder(Value);
}

bool TspSkinCustomListBox::ListBoxTabStop() const {
    return FListBox->TabStop();
}

void TspSkinCustomListBox::SetListBoxTabStop(bool Value) {
    FListBox->SetTabStop(Value);
}

// The menu pointer is passed through as it is; nothing here creates or frees the menu.
TPopupMenu* TspSkinCustomListBox::ListBoxPopupMenu() const {
    return FListBox->PopupMenu;
}

void TspSkinCustomListBox::SetListBoxPopupMenu(TPopupMenu* Value) {
    FListBox->PopupMenu = Value;
}

TDragMode TspSkinCustomListBox::ListBoxDragMode() const {
    return FListBox->DragMode;
}

void TspSkinCustomListBox::SetListBoxDragMode(TDragMode Value) {
    FListBox->DragMode = Value;
}

TDragKind TspSkinCustomListBox::ListBoxDragKind() const {
    return FListBox->DragKind;
}

void TspSkinCustomListBox::SetListBoxDragKind(TDragKind Value) {
    FListBox->DragKind = Value;
}

TCursor TspSkinCustomListBox::ListBoxDragCursor() const {
    return FListBox->DragCursor;
}

void TspSkinCustomListBox::SetListBoxDragCursor(TCursor Value) {
    FListBox->DragCursor = Value;
}

// The handler is returned by value, so altering the result does not change the list; a new handler
// has to go through the setter.
TDragDropEvent TspSkinCustomListBox::OnListBoxDragDrop() const {
    return FListBox->OnDragDrop;
}

// Value is already the setter's own copy, so it is moved into the list to avoid copying the
// handler twice.
void TspSkinCustomListBox::SetOnListBoxDragDrop(TDragDropEvent Value) {
    FListBox->OnDragDrop = std::move(Value);
}

TDragOverEvent TspSkinCustomListBox::OnListBoxDragOver() const {
    return FListBox->OnDragOver;
}

void TspSkinCustomListBox::SetOnListBoxDragOver(TDragOverEvent Value) {
    FListBox->OnDragOver = std::move(Value);
}

TStartDragEvent TspSkinCustomListBox::OnListBoxStartDrag() const {
    return FListBox->OnStartDrag;
}

void TspSkinCustomListBox::SetOnListBoxStartDrag(TStartDragEvent Value) {
    FListBox->OnStartDrag = std::move(Value);
}

TEndDragEvent TspSkinCustomListBox::OnListBoxEndDrag() const {
    return FListBox->OnEndDrag;
}

void TspSkinCustomListBox::SetOnListBoxEndDrag(TEndDragEvent Value) {
    FListBox->OnEndDrag = std::move(Value);
}
