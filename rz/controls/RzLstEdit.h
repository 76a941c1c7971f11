#pragma once
// Two variants of the framed list box: one whose items are renamed in place by a slow second click or
// F2, and one whose items are put in order by dragging them or by Shift and the arrow keys.

#include "platform/gui/Edits.h"
#include "rz/controls/RzLstBox.h"

#include <functional>

class TRzEditListBox;

// The borderless edit over the item being renamed.
class TRzPopupEdit : public TCustomEdit {
public:
    explicit TRzPopupEdit(TRzEditListBox* ListBox);
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyPress(char& Key) override;

private:
    TRzEditListBox* FListBox;
};

using TRzSizeEditRectEvent = std::function<void(TObject* Sender, int Index, TRect& EditRect)>;
using TRzShowingEditorEvent = std::function<void(TObject* Sender, int Index, bool& AllowShow)>;
using TRzItemChangedEvent = std::function<void(TObject* Sender, int Index)>;

class TRzEditListBox : public TRzListBox {
public:
    // A second click on the selected item opens the editor once this long has passed without another.
    static constexpr unsigned kEditDelay = 400;

    explicit TRzEditListBox(TComponent* AOwner);

    bool AllowEdit = true;
    bool AllowDeleteByKbd = false;
    bool PopupVisible() const { return FPopupVisible; }
    TRzPopupEdit* Editor() const { return FEdit; }
    TRzSizeEditRectEvent OnSizeEditRect;
    TRzShowingEditorEvent OnShowingEditor;
    TNotifyEvent OnHidingEditor;
    TRzItemChangedEvent OnItemChanged;

    virtual void ShowEditor();
    // Accepting writes the edit's text into the item; either way OnItemChanged follows.
    virtual void HideEditor(bool Accept);

    void Dispatch(TMessage& Message) override;

protected:
    virtual void TimerExpired();
    virtual void SizeEditRect(int Index, TRect& Rect);
    virtual bool DoShowingEditor(int Index);
    virtual void DoHidingEditor();
    virtual void ItemChanged(int Index);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    TRzPopupEdit* FEdit = nullptr;
    TTimer* FTimer = nullptr;
    int FEditIndex = -1;
    // The item selected before the last click.
    int FClickedFrom = -1;
    bool FJustFocused = false;
    bool FEditOnNextClick = false;
    bool FDoubleClicked = false;
    bool FPopupVisible = false;
};

enum TRzModifierKey { mkShift, mkNone };
using TRzMoveItemEvent = std::function<void(TObject* Sender, int OldIndex, int NewIndex)>;

class TRzRankListBox : public TRzListBox {
public:
    explicit TRzRankListBox(TComponent* AOwner);

    TRzModifierKey ModifierKey = mkShift;
    bool MoveOnDrag() const { return FMoveOnDrag; }
    // Exception while an item is being moved.
    void SetMoveOnDrag(bool Value);
    TCursor DragCursor = crDrag;
    TRzMoveItemEvent OnMoveItem;
    bool Moving() const { return FMoving; }

protected:
    virtual void MoveItem(int OldIndex, int NewIndex);
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    // Where an item dropped at P goes: the item there, else the top above the list, else the end.
    int TargetAt(TPoint P, bool Above);
    bool FMoveOnDrag = true;
    bool FMoving = false;
    int FMovingIndex = -1;
    TCursor FSavedCursor = crDefault;
};
