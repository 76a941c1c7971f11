#pragma once
// The skinned check list box: the list box's frame, caption, caption buttons and bars, with a check box
// on every item. Each item carries a check state, an enabled flag and a data value in a wrapper kept
// in the item's data slot; an item without a wrapper reads unchecked, enabled, data 0.

#include "skin/boxes/SkinListBox.h"

#include "platform/gui/StdCtrls.h"

#include <memory>
#include <unordered_map>

class TspSkinCheckListBox;

// Without a skin the check zone is the item's first this many pixels.
constexpr int kCheckZoneWidth = 20;

struct TspCheckListBoxDataWrapper {
    int Data = 0;
    TCheckBoxState State = cbUnchecked;
    bool Disabled = false;
};

class TspCheckListBox : public TspListBox {
public:
    explicit TspCheckListBox(TComponent* AOwner);
    ~TspCheckListBox() override;

    bool AllowGrayed = false;
    TNotifyEvent OnClickCheck;

    TCheckBoxState State(int Index);
    void SetState(int Index, TCheckBoxState Value);
    bool ItemEnabled(int Index);
    void SetItemEnabled(int Index, bool Value);
    // Cycles the item's state and fires OnClickCheck (sender this list); a missing or disabled item
    // does nothing.
    void ToggleClickCheck(int Index);
    void InvalidateItem(int Index);

    win::LPARAM GetItemData(int Index) override;
    void SetItemData(int Index, win::LPARAM AData) override;
    void ResetContent() override;
    void DeleteString(int Index) override;

protected:
    void CreateWnd() override;
    void DestroyWnd() override;

private:
    void CheckIndex(int Index);
    TspCheckListBoxDataWrapper* Wrapper(int Index);
    TspCheckListBoxDataWrapper* MakeWrapper(int Index);

    std::unordered_map<TspCheckListBoxDataWrapper*, std::unique_ptr<TspCheckListBoxDataWrapper>> FWrappers;
    // While the window is re-created the data slots carry the wrappers themselves.
    bool FRawData = false;
};

// Draws item Index's check box into its bitmap C (height H) in the built-in look, greys a disabled
// item's text and moves the text rectangle right of the box.
void DrawCheckMark(TCanvas* C, TspCheckListBox* List, int Index, int H, bool Skin, TRect& TextR);

class TspSkinCheckListBox : public TspSkinCustomListBox {
public:
    explicit TspSkinCheckListBox(TComponent* AOwner);

    TspCheckListBox* CheckList() const;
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
    void GetSkinData() override;
    void DrawItemMark(TCanvas* C, int Index, int W, int H, bool Skin, TRect& TextR) override;
    void CheckButtonAction() override;
    // Whether X (inner-list coordinates) lies in the check zone of item Index.
    bool InCheckZone(int Index, int X);

    // The check-list description's values; a plain list-box description leaves them empty.
    TRect ItemCheckRect{}, CheckImageRect{}, UnCheckImageRect{};
};
