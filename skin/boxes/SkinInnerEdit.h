#pragma once
// The single-line text box under every skinned edit: the masked edit that can draw its text over
// whatever lies under it, refuses every editing message while read-only (copying and selecting stay),
// hands Enter and Escape to its form, opens the skinned six-command context menu and tells its owner
// of the cancel-mode notification. TspSkinNumEdit adds the character filter of a number field and the
// step requests of the arrow keys and the wheel.

#include "platform/gui/Mask.h"

class TspSkinPopupMenu;

class TspCustomEdit : public TCustomMaskEdit {
public:
    explicit TspCustomEdit(TComponent* AOwner);
    ~TspCustomEdit() override;

    bool EditTransparent() const { return FEditTransparent; }
    // Makes the window again.
    void SetEditTransparent(bool Value);

    // The context menu of the last request (none before one, and after one of its commands ran).
    TspSkinPopupMenu* SysPopupMenu() const { return FSysPopupMenu; }
    // Where the last context menu opened, in screen coordinates.
    TPoint SysPopupPoint() const { return FSysPopupPoint; }
    void CreateSysPopupMenu();

    // The menu's commands.
    void DoUndo(TObject*);
    void DoCut(TObject*);
    void DoCopy(TObject*);
    void DoPaste(TObject*);
    void DoDelete(TObject*);
    void DoSelectAll(TObject*);

    // CM_CANCELMODE arrived; the sender is the control that takes the focus.
    TNotifyEvent OnCancelMode;

    void Invalidate() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void Change() override;
    // Redraws a transparent edit after its text or selection changed.
    void InvalidateIfTransparent() {
        if (FEditTransparent) Invalidate();
    }

private:
    void ContextMenu(TMessage& Message);

    bool FEditTransparent = false;
    TspSkinPopupMenu* FSysPopupMenu = nullptr;
    TPoint FSysPopupPoint{-1, -1};
    bool FLeftButtonDown = false;
};

// Whether a number field lets Key into Text: "-" and digits, with Float the locale's decimal separator,
// control characters but Enter; the separator and "-" once each. A locked field refuses everything
// that would change the text (typing, Backspace, paste, cut, undo).
bool IsValidNumberChar(char Key, const std::string& Text, bool Float, bool Locked);

class TspSkinNumEdit : public TspCustomEdit {
public:
    explicit TspSkinNumEdit(TComponent* AOwner);

    // Off: nothing can be typed, pasted, cut or undone; the steps still work.
    bool EditorEnabled = true;
    // The decimal separator may be typed.
    bool Float = false;
    TNotifyEvent OnUpClick;   // Up key, wheel turned away from the user
    TNotifyEvent OnDownClick; // Down key, wheel turned towards the user
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;

    // Whether Key may go into the text as it stands.
    bool IsValidChar(char Key);

    void Dispatch(TMessage& Message) override;

protected:
    void KeyPress(char& Key) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
};
