/*
 * Gives list items a check state and an enabled flag by storing the address of a wrapper object as
 * the item's data, while the caller's own item data moves into the wrapper. FWrappers owns the
 * wrappers, which are made on the first write that needs one. The skinned control passes states
 * through to this inner list, and its mouse, key and button handling ends in ToggleClickCheck or
 * SetChecked.
 */
#include "skin/boxes/SkinCheckListBox.h"

#include "platform/core/Exception.h"
#include "skin/model/SkinData.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinListData.h"

namespace {
std::string FormatIndexError(int Index) {
    return "List index out of bounds (" + std::to_string(Index) + ")";
}
} // namespace

// ---- the inner list ----------------------------------------------------------------------------------

TspCheckListBox::TspCheckListBox(TComponent* AOwner) : TspListBox(AOwner) {}

TspCheckListBox::~TspCheckListBox() = default;

void TspCheckListBox::CheckIndex(int Index) {
    if (Index < 0 || Index >= Count()) throw EListError(FormatIndexError(Index));
}

TspCheckListBoxDataWrapper* TspCheckListBox::Wrapper(int Index) {
    // The address is only compared with the map's keys and is not followed until a match proves it
    // one of ours.
    auto* W = reinterpret_cast<TspCheckListBoxDataWrapper*>(TCustomListBox::GetItemData(Index));
    // A data value that is not one of ours is no wrapper.
    auto It = FWrappers.find(W);
    return It == FWrappers.end() ? nullptr : It->second.get();
}

TspCheckListBoxDataWrapper* TspCheckListBox::MakeWrapper(int Index) {
    if (auto* W = Wrapper(Index)) return W;
    auto Owned = std::make_unique<TspCheckListBoxDataWrapper>();
    auto* W = Owned.get();
    // The address serves both as map key and as item data, so an item leads straight to its owner
    // entry.
    FWrappers.emplace(W, std::move(Owned));
    TCustomListBox::SetItemData(Index, reinterpret_cast<win::LPARAM>(W));
    return W;
}

win::LPARAM TspCheckListBox::GetItemData(int Index) {
    // While the window is created or destroyed the stored address itself is passed on; otherwise
    // the caller's value comes out of the wrapper, or 0 when there is none.
    if (FRawData) return TCustomListBox::GetItemData(Index);
    CheckIndex(Index);
    auto* W = Wrapper(Index);
    return W ? W->Data : 0;
}

void TspCheckListBox::SetItemData(int Index, win::LPARAM AData) {
    if (FRawData) return TCustomListBox::SetItemData(Index, AData);
    CheckIndex(Index);
    MakeWrapper(Index)->Data = static_cast<int>(AData);
}

void TspCheckListBox::ResetContent() {
    // The items go first, so that none is left pointing to a freed wrapper.
    TspListBox::ResetContent();
    FWrappers.clear();
}

void TspCheckListBox::DeleteString(int Index) {
    // Looked up before the deletion, after which Index would name the following item.
    auto* W = Wrapper(Index);
    TspListBox::DeleteString(Index);
    if (W) FWrappers.erase(W);
}

void TspCheckListBox::DestroyWnd() {
    // With the flag set, item data read while the base takes the window down is the wrapper
    // address, not the caller's value; CreateWnd sets it too, so that addresses are written back
    // unwrapped.
    FRawData = true;
    TspListBox::DestroyWnd();
    FRawData = false;
}

void TspCheckListBox::CreateWnd() {
    FRawData = true;
    TspListBox::CreateWnd();
    FRawData = false;
}

TCheckBoxState TspCheckListBox::State(int Index) {
    CheckIndex(Index);
    auto* W = Wrapper(Index);
    return W ? W->State : cbUnchecked;
}

void TspCheckListBox::SetState(int Index, TCheckBoxState Value) {
    CheckIndex(Index);
    // Writing the state an item already has makes no wrapper and no repaint; an item without a
    // wrapper counts as unchecked.
    if (State(Index) == Value) return;
    MakeWrapper(Index)->State = Value;
    InvalidateItem(Index);
}

bool TspCheckListBox::ItemEnabled(int Index) {
    CheckIndex(Index);
    auto* W = Wrapper(Index);
    return !W || !W->Disabled;
}

void TspCheckListBox::SetItemEnabled(int Index, bool Value) {
    CheckIndex(Index);
    if (ItemEnabled(Index) == Value) return;
    MakeWrapper(Index)->Disabled = !Value;
    InvalidateItem(Index);
}

void TspCheckListBox::ToggleClickCheck(int Index) {
    // A missing selection (-1) ends here, so ListBoxKeyPress can pass ItemIndex without testing
    // it.
    if (Index < 0 || Index >= Count() || !ItemEnabled(Index)) return;
    TCheckBoxState Next = cbUnchecked;
    switch (State(Index)) {
    case cbUnchecked:
        // With AllowGrayed the cycle is unchecked, grayed, checked, unchecked; without it, a
        // grayed item still goes on to checked.
        Next = AllowGrayed ? cbGrayed : cbChecked;
        break;
    case cbChecked:
        Next = cbUnchecked;
        break;
    case cbGrayed:
        Next = cbChecked;
        break;
    }
    SetState(Index, Next);
    if (OnClickCheck) OnClickCheck(this);
}

void TspCheckListBox::InvalidateItem(int Index) {
    if (!HandleAllocated()) return;
    const TRect R = ItemRect(Index);
    const win::RECT WR{R.Left, R.Top, R.Right, R.Bottom};
    win::InvalidateRect(Handle(), &WR, false);
    win::UpdateWindow(Handle());
}

// ---- the skinned control -----------------------------------------------------------------------------

TspSkinCheckListBox::TspSkinCheckListBox(TComponent* AOwner) : TspCheckMarks(AOwner) {
    SkinDataName = "checklistbox";
}

bool TspSkinCheckListBox::Checked(int Index) const {
    return CheckList()->State(Index) == cbChecked;
}
void TspSkinCheckListBox::SetChecked(int Index, bool Value) {
    CheckList()->SetState(Index, Value ? cbChecked : cbUnchecked);
}
TCheckBoxState TspSkinCheckListBox::State(int Index) const {
    return CheckList()->State(Index);
}
void TspSkinCheckListBox::SetState(int Index, TCheckBoxState Value) {
    CheckList()->SetState(Index, Value);
}
bool TspSkinCheckListBox::ItemEnabled(int Index) const {
    return CheckList()->ItemEnabled(Index);
}
void TspSkinCheckListBox::SetItemEnabled(int Index, bool Value) {
    CheckList()->SetItemEnabled(Index, Value);
}
bool TspSkinCheckListBox::AllowGrayed() const {
    return CheckList()->AllowGrayed;
}
void TspSkinCheckListBox::SetAllowGrayed(bool Value) {
    CheckList()->AllowGrayed = Value;
}
TNotifyEvent TspSkinCheckListBox::OnClickCheck() const {
    return CheckList()->OnClickCheck;
}
void TspSkinCheckListBox::SetOnClickCheck(TNotifyEvent Value) {
    CheckList()->OnClickCheck = std::move(Value);
}

void TspSkinCheckListBox::ListBoxMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int Index = ItemAtPos(TPoint{X, Y}, true);
    // The index test comes first because ItemEnabled throws on -1. The toggle precedes the base
    // call, so handlers which that call runs see the new state.
    if (Index >= 0 && ItemEnabled(Index) && InCheckZone(Index, X)) CheckList()->ToggleClickCheck(Index);
    TspSkinCustomListBox::ListBoxMouseDown(Button, Shift, X, Y);
}

void TspSkinCheckListBox::ListBoxKeyPress(char& Key) {
    if (Key == ' ') CheckList()->ToggleClickCheck(ItemIndex());
    TspSkinCustomListBox::ListBoxKeyPress(Key);
}

void TspSkinCheckListBox::CheckButtonAction() {
    const int Index = ItemIndex();
    if (Index < 0 || !ItemEnabled(Index)) return;
    if (AllowGrayed()) {
        CheckList()->ToggleClickCheck(Index);
        return;
    }
    // SetChecked raises no event, so OnClickCheck is called here, whereas ToggleClickCheck raises
    // it itself.
    SetChecked(Index, !Checked(Index));
    if (OnClickCheck()) OnClickCheck()(this);
}
