#pragma once
// The skinned radio and check groups: group boxes that own one radio button or check box for each
// line of a string list, place them in a grid of columns (filled top to bottom, then left to right)
// and turn their clicks into the group's ItemIndex and OnClick. The buttons are never stored with a
// form: they are rebuilt from the lines.

#include "skin/controls/SkinCheckRadioBox.h"
#include "skin/controls/SkinPanel.h"

#include "platform/core/Strings.h"

#include <memory>
#include <string>
#include <vector>

class TspSkinButtonGroup;

// Where button Index of Count goes in the client area R of a group of Columns columns: columns filled
// top to bottom, then the next; with RightToLeft column 0 lies at the right.
TRect GroupButtonPlace(int Index, int Count, int Columns, const TRect& R, bool RightToLeft);

constexpr int kMaxGroupColumns = 16;

// A radio button of a radio group or a check box of a check group: it keeps its place in the group's
// list and reports its clicks to the group.
class TspGroupButton : public TspSkinCheckRadioBox {
public:
    TspGroupButton(TspSkinButtonGroup* AGroup, bool ARadio);
    ~TspGroupButton() override;

protected:
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;

private:
    TspSkinButtonGroup* FGroup;
};

class TspCheckGroupButton : public TspGroupButton {
public:
    explicit TspCheckGroupButton(TspSkinButtonGroup* AGroup) : TspGroupButton(AGroup, false) {}
};

// What both groups share.
class TspSkinButtonGroup : public TspSkinGroupBox {
public:
    TspSkinButtonGroup(TComponent* AOwner, const std::string& AButtonSkinDataName);
    ~TspSkinButtonGroup() override;

    TStringList* Items() const { return FItems.get(); }
    void SetItems(TStrings* Value) { FItems->Assign(Value); }
    int ItemIndex() const { return FItemIndex; }
    int Columns() const { return FColumns; }
    // Clamped to 1..16.
    void SetColumns(int Value);
    // The buttons are never mirrored: they follow the group's BiDiMode instead.
    void FlipChildren(bool AllLevels) override {}
    TCustomImageList* Images() const { return FImages; }
    void SetImages(TCustomImageList* Value);
    const std::string& ButtonSkinDataName() const { return FButtonSkinDataName; }
    void SetButtonSkinDataName(const std::string& Value);
    TFont* ButtonDefaultFont() const { return FButtonDefaultFont.get(); }
    void SetButtonDefaultFont(TFont* Value);
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TspGroupButton* Button(int Index) const { return FButtons[static_cast<size_t>(Index)]; }

    // Hands the group's font settings to the buttons again.
    void UpdateButtonsFont();
    void SetSkinData(TspSkinData* Value) override;
    void ChangeSkinData() override;
    void Loaded() override;
    void Dispatch(TMessage& Message) override;

    // The hook by which a descendant forbids changes from the keyboard.
    virtual bool CanModify() { return true; }

protected:
    friend class TspGroupButton;
    // The group takes no dropped controls, yet its own buttons are children it must not paint over.
    void CreateParams(TCreateParams& Params) override;
    // Makes the button of a new line.
    virtual TspGroupButton* NewButton() = 0;
    // The lines changed.
    virtual void ItemsChange();
    // A button was clicked (radio: became checked).
    virtual void ButtonClick(TObject* Sender);
    // After the captions are set in a rebuild.
    virtual void ButtonsRebuilt() {}
    void UpdateButtons();
    void ArrangeButtons();
    bool Reading() const;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    int FItemIndex = -1;
    std::vector<TspGroupButton*> FButtons;

private:
    void SetButtonCount(int Count);

    std::unique_ptr<TStringList> FItems;
    int FColumns = 1;
    TCustomImageList* FImages = nullptr;
    std::string FButtonSkinDataName;
    std::unique_ptr<TFont> FButtonDefaultFont;
};

class TspSkinCustomRadioGroup : public TspSkinButtonGroup {
public:
    explicit TspSkinCustomRadioGroup(TComponent* AOwner);

    // Checks the button of that line (clamped to -1 .. the last line); the button's click reports it.
    // While the group loads the value is kept as it is and checked by the rebuild at the end.
    void SetItemIndex(int Value);

protected:
    TspGroupButton* NewButton() override { return new TspGroupButton(this, true); }
    void ItemsChange() override;
    void ButtonClick(TObject* Sender) override;
    void ButtonsRebuilt() override;

private:
    bool FUpdating = false;
};

class TspSkinRadioGroup : public TspSkinCustomRadioGroup {
public:
    using TspSkinCustomRadioGroup::TspSkinCustomRadioGroup;
};

class TspSkinCustomCheckGroup : public TspSkinButtonGroup {
public:
    explicit TspSkinCustomCheckGroup(TComponent* AOwner);

    // False (and nothing done) for an index outside the buttons.
    bool GetCheckedStatus(int Index) const;
    void SetCheckedStatus(int Index, bool Value);

protected:
    TspGroupButton* NewButton() override { return new TspCheckGroupButton(this); }
};

class TspSkinCheckGroup : public TspSkinCustomCheckGroup {
public:
    using TspSkinCustomCheckGroup::TspSkinCustomCheckGroup;
};
