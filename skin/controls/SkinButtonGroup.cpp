/*
 * Keeps a set of child buttons in step with a string list and lays them out in a grid. A change of
 * the lines runs ItemsChange and then UpdateButtons, which creates or deletes buttons, hands them
 * skin, font and caption, lets a descendant restore its check through ButtonsRebuilt, and arranges
 * them. Clicks travel back through ButtonClick, which turns the button's position in FButtons into
 * FItemIndex. Rebuilding and layout wait while the group is being read, and Loaded then does them
 * once.
 */
#include "skin/controls/SkinButtonGroup.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/ImgList.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"

#include <algorithm>

namespace {

constexpr char kBackspace = 8;
constexpr int kColumnGap = 2; // taken from each column's width
constexpr int kColumnIndent = 1;

} // namespace

// ---- the buttons ----------------------------------------------------------------------------------

TspGroupButton::TspGroupButton(TspSkinButtonGroup* AGroup, bool ARadio)
    : TspSkinCheckRadioBox(AGroup), FGroup(AGroup) {
    // The button enters itself in the group's list, so its position there is the number of its
    // line. NewButton relies on this and adds nothing itself.
    AGroup->FButtons.push_back(this);
    // Hidden until ArrangeButtons has given it a place.
    SetVisible(false);
    SetEnabled(AGroup->Enabled());
    SetParentShowHint(false);
    OnClick = [AGroup](TObject* Sender) { AGroup->ButtonClick(Sender); };
    SetParent(AGroup);
    SetRadio(ARadio);
    SetCanFocused(true);
    SkinDataName = ARadio ? "radiobox" : "checkbox";
    if (ARadio) GroupIndex = 1;
}

TspGroupButton::~TspGroupButton() {
    auto& List = FGroup->FButtons;
    // Leaving the list here is what lets SetButtonCount shrink it with a plain delete.
    List.erase(std::remove(List.begin(), List.end(), this), List.end());
}

void TspGroupButton::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCheckRadioBox::KeyDown(Key, Shift);
    FGroup->KeyDown(Key, Shift);
}

void TspGroupButton::KeyPress(char& Key) {
    TspSkinCheckRadioBox::KeyPress(Key);
    FGroup->KeyPress(Key);
    // The group has already seen the key; setting it to 0 through the reference marks it as
    // consumed for the caller.
    if ((Key == kBackspace || Key == ' ') && !FGroup->CanModify()) Key = 0;
}

// ---- the group ------------------------------------------------------------------------------------

TspSkinButtonGroup::TspSkinButtonGroup(TComponent* AOwner, const std::string& AButtonSkinDataName)
    : TspSkinGroupBox(AOwner), FItems(std::make_unique<TStringList>()),
      FButtonSkinDataName(AButtonSkinDataName), FButtonDefaultFont(std::make_unique<TFont>()) {
    // No control can be dropped into a group: its buttons are its own.
    ControlStyle = TControlStyle{csSetCaption, csDoubleClicks};
    FItems->OnChange = [this](TObject*) { ItemsChange(); };
    FButtonDefaultFont->SetName(kspDefaultFontName);
    FButtonDefaultFont->SetStyle({});
    FButtonDefaultFont->SetHeight(kspDefaultFontHeight);
}

TspSkinButtonGroup::~TspSkinButtonGroup() {
    // Each button's destructor reaches into FButtons, so the buttons must go while that member
    // still exists. Left to a base destructor, they would touch a list already destroyed.
    SetButtonCount(0);
    // The handler captures this, so it is detached before the members are torn down.
    FItems->OnChange = nullptr;
}

bool TspSkinButtonGroup::Reading() const {
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

void TspSkinButtonGroup::SetColumns(int Value) {
    // GroupButtonPlace divides by the column count, so it must never drop below 1.
    Value = std::clamp(Value, 1, kMaxGroupColumns);
    if (FColumns == Value) return;
    FColumns = Value;
    ArrangeButtons();
    Invalidate();
}

void TspSkinButtonGroup::SetImages(TCustomImageList* Value) {
    if (FImages) RemoveFreeNotification(FImages);
    FImages = Value;
    if (Value) FreeNotification(Value);
    for (TspGroupButton* B : FButtons)
        B->SetImages(Value);
}

void TspSkinButtonGroup::SetButtonSkinDataName(const std::string& Value) {
    FButtonSkinDataName = Value;
    for (TspGroupButton* B : FButtons)
        B->SkinDataName = Value;
}

void TspSkinButtonGroup::SetButtonDefaultFont(TFont* Value) {
    FButtonDefaultFont->Assign(Value);
    for (TspGroupButton* B : FButtons)
        B->SetDefaultFont(Value);
}

void TspSkinButtonGroup::UpdateButtonsFont() {
    for (TspGroupButton* B : FButtons) {
        B->SetDefaultFont(FButtonDefaultFont.get());
        B->UseSkinFont = UseSkinFont;
        B->Invalidate();
    }
}

void TspSkinButtonGroup::SetSkinData(TspSkinData* Value) {
    TspSkinGroupBox::SetSkinData(Value);
    for (TspGroupButton* B : FButtons)
        B->SetSkinData(Value);
}

void TspSkinButtonGroup::ChangeSkinData() {
    TspSkinGroupBox::ChangeSkinData();
    ArrangeButtons();
}

void TspSkinButtonGroup::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinGroupBox::Notification(AComponent, Operation);
    // Going through SetImages, rather than clearing the field, also takes the vanishing list away
    // from each button.
    if (Operation == opRemove && AComponent == FImages) SetImages(nullptr);
}

void TspSkinButtonGroup::Loaded() {
    // The base call comes first to end the loading state; ArrangeButtons returns without doing
    // anything while Reading() is true.
    TspSkinGroupBox::Loaded();
    UpdateButtons();
}

void TspSkinButtonGroup::ItemsChange() {
    if (!Reading()) UpdateButtons();
}

void TspSkinButtonGroup::ButtonClick(TObject* Sender) {
    const auto It = std::find(FButtons.begin(), FButtons.end(), Sender);
    // The index is stored before the notice and OnClick go out, so handlers read the new value. A
    // sender that is not in the list gives -1.
    FItemIndex = It == FButtons.end() ? -1 : static_cast<int>(It - FButtons.begin());
    Perform(win::CM_CHANGED, 0, 0);
    if (OnClick) OnClick(this);
}

void TspSkinButtonGroup::SetButtonCount(int Count) {
    while (ButtonCount() < Count)
        NewButton();
    // The deleted button removes itself from FButtons, so a pop_back here would drop a second one.
    // Deleting from the back leaves the remaining buttons at their old positions.
    while (ButtonCount() > Count)
        delete FButtons.back();
}

void TspSkinButtonGroup::UpdateButtons() {
    // Buttons that already exist are kept and given new captions, so a check box's state belongs
    // to its position, not to its text.
    SetButtonCount(FItems->Count());
    for (int I = 0; I < ButtonCount(); ++I) {
        TspGroupButton* B = FButtons[static_cast<size_t>(I)];
        B->SetImageIndex(I);
        B->SetSkinData(SkinData());
        B->SkinDataName = FButtonSkinDataName;
        B->SetDefaultFont(FButtonDefaultFont.get());
        B->UseSkinFont = UseSkinFont;
    }
    for (int I = 0; I < ButtonCount(); ++I)
        FButtons[static_cast<size_t>(I)]->SetCaption(FItems->Get(I));
    ButtonsRebuilt();
    ArrangeButtons();
    Invalidate();
}

TRect GroupButtonPlace(int Index, int Count, int Columns, const TRect& R, bool RightToLeft) {
    // Rounds up so that every button has a cell. With 5 buttons, 2 columns and R from 0,0 to
    // 204,90 there are 3 rows, columns 100 wide and rows 30 high. Index 4 falls in column 1, row
    // 1, at X 101 and Y 30; right to left its X becomes 204 - 101 - 100 = 3. Count and Columns
    // must be at least 1, or the divisions fail.
    const int Rows = (Count + Columns - 1) / Columns;
    const int ColumnWidth = R.Width() / Columns - kColumnGap;
    const int RowHeight = R.Height() / Rows;
    int X = (Index / Rows) * ColumnWidth + R.Left + kColumnIndent;
    if (RightToLeft) X = R.Width() - X - ColumnWidth;
    const int Y = (Index % Rows) * RowHeight + R.Top;
    return TRect{X, Y, X + ColumnWidth, Y + RowHeight};
}

void TspSkinButtonGroup::ArrangeButtons() {
    // The test for an empty list also keeps GroupButtonPlace from dividing by zero rows.
    if (Reading() || FButtons.empty()) return;
    TRect R{0, 0, Width(), Height()};
    AdjustClientRect(R);
    for (int I = 0; I < ButtonCount(); ++I) {
        TspGroupButton* B = FButtons[static_cast<size_t>(I)];
        // The mode is set before UseRightToLeftAlignment is asked below, so the answer fits the
        // group's current direction.
        B->SetBiDiMode(BiDiMode());
        B->SetBoundsRect(GroupButtonPlace(I, ButtonCount(), FColumns, R, B->UseRightToLeftAlignment()));
        B->SetVisible(true);
    }
}

void TspSkinButtonGroup::CreateParams(TCreateParams& Params) {
    TspSkinGroupBox::CreateParams(Params);
    Params.Style |= win::WS_CLIPCHILDREN;
}

void TspSkinButtonGroup::Dispatch(TMessage& Message) {
    // The base handles the message first, so the size, mode and enabled state read below are the
    // new ones.
    TspSkinGroupBox::Dispatch(Message);
    switch (Message.Msg) {
    case win::CM_FONTCHANGED:
    case win::WM_SIZE:
    case win::CM_BIDIMODECHANGED: // the buttons take the group's mode and mirror with it
        ArrangeButtons();
        break;
    case win::CM_ENABLEDCHANGED:
        for (TspGroupButton* B : FButtons)
            B->SetEnabled(Enabled());
        break;
    default:
        break;
    }
}

// ---- the radio group ------------------------------------------------------------------------------

TspSkinCustomRadioGroup::TspSkinCustomRadioGroup(TComponent* AOwner)
    : TspSkinButtonGroup(AOwner, "radiobox") {}

void TspSkinCustomRadioGroup::SetItemIndex(int Value) {
    if (Reading()) {
        // The buttons may not exist yet, and clamping against their count would lose the stored
        // index.
        FItemIndex = Value;
        return;
    }
    // With no buttons the range shrinks to -1 .. -1, so any value means no selection.
    Value = std::clamp(Value, -1, ButtonCount() - 1);
    if (Value == FItemIndex) return;
    if (FItemIndex >= 0) FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
    // Set before the new button is checked, so code run by its click already finds the new index.
    // FUpdating stays off here, which lets that click through.
    FItemIndex = Value;
    if (Value >= 0) FButtons[static_cast<size_t>(Value)]->SetChecked(true);
}

void TspSkinCustomRadioGroup::ItemsChange() {
    // Brings the index within the lines left before the rebuild uses it: index 4 with 3 lines left
    // becomes 2, and with no lines it becomes -1.
    if (!Reading() && FItemIndex >= Items()->Count()) FItemIndex = Items()->Count() - 1;
    TspSkinButtonGroup::ItemsChange();
}

void TspSkinCustomRadioGroup::ButtonClick(TObject* Sender) {
    if (FUpdating) return;
    TspSkinButtonGroup::ButtonClick(Sender);
}

void TspSkinCustomRadioGroup::ButtonsRebuilt() {
    // A stored index past the stored lines is brought to the last line rather than read past the end.
    if (FItemIndex >= ButtonCount()) FItemIndex = ButtonCount() - 1;
    if (FItemIndex < 0) return;
    // Checking a button can raise its click. The flag makes ButtonClick ignore it, so a rebuild
    // does not reach the user as an OnClick.
    FUpdating = true;
    FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
    FUpdating = false;
}

// ---- the check group ------------------------------------------------------------------------------

TspSkinCustomCheckGroup::TspSkinCustomCheckGroup(TComponent* AOwner)
    : TspSkinButtonGroup(AOwner, "checkbox") {}

bool TspSkinCustomCheckGroup::GetCheckedStatus(int Index) const {
    // The range test must come first, because Button() indexes the vector without checking.
    return Index >= 0 && Index < ButtonCount() && Button(Index)->Checked();
}

void TspSkinCustomCheckGroup::SetCheckedStatus(int Index, bool Value) {
    if (Index >= 0 && Index < ButtonCount()) Button(Index)->SetChecked(Value);
}
