// The row list the platform dialogs are built from: files of a folder, the types of a filter, the
// folders of a tree. Rows carry an indent and a glyph; the list keeps the order in which the user
// selected its rows, which is the order the open dialog hands its files back in.
#pragma once

#include "platform/gui/Controls.h"
#include "platform/gui/SelectionRule.h"

#include <functional>
#include <string>
#include <vector>

enum class TDialogGlyph { None, Folder, File };

struct TDialogListItem {
    std::string Text;
    // The folder or file path the row stands for.
    std::string Path;
    TDialogGlyph Glyph = TDialogGlyph::None;
    int Level = 0;
    // Tree rows: a row that may have children shows a box that opens and closes it.
    bool HasChildren = false;
    bool Expanded = false;
};

class TDialogList : public TCustomControl {
public:
    explicit TDialogList(TComponent* AOwner);

    const std::vector<TDialogListItem>& Items() const { return FItems; }
    // Replaces the rows; the selection is cleared.
    void SetItems(std::vector<TDialogListItem> Items);
    // Inserts and removes rows below Index without touching the selection of the others.
    void InsertItems(int Index, std::vector<TDialogListItem> Items);
    void DeleteItems(int Index, int Count);
    void SetExpanded(int Index, bool Value);
    int Count() const { return static_cast<int>(FItems.size()); }

    bool MultiSelect = false;
    // Tree rows draw their open/close boxes.
    bool ShowButtons = false;
    int ItemHeight() const { return FItemHeight; }
    // The row with the focus (-1: none).
    int ItemIndex() const { return FItemIndex; }
    // Selects this row alone.
    void SetItemIndex(int Value);
    // The selected rows, in the order they were selected.
    const std::vector<int>& Selection() const { return FSelection; }
    bool Selected(int Index) const;
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    // The row's rectangle in client coordinates (also for rows scrolled out).
    TRect ItemRect(int Index) const;
    int ItemAtPos(const TPoint& Pos) const;

    TNotifyEvent OnChange;
    // A double click or Enter on a row.
    std::function<void(int Index)> OnOpen;
    // A click on a tree row's box, or Right (true) and Left (false) on the focused row.
    std::function<void(int Index, bool Expand)> OnExpand;

    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    void Pick(int Index, win::detail::SelectionGesture Gesture, TShiftState Shift);
    void MakeVisible(int Index);
    void UpdateScrollBar();
    int VisibleCount() const;
    void Changed();
    int ButtonLeft(int Index) const;

    std::vector<TDialogListItem> FItems;
    std::vector<int> FSelection;
    int FItemIndex = -1;
    int FAnchor = -1;
    int FTopIndex = 0;
    int FItemHeight = 18;
};
