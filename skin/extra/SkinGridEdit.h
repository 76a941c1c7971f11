#pragma once
// The grid's in-place editor: a borderless masked edit laid over the current cell. It can be made
// see-through so that the skin's cell background or the grid's wallpaper shows behind its text, passes
// the navigation keys on to the grid, and opens the skinned six-command edit menu.

#include "platform/gui/Mask.h"

class TspSkinCustomGrid;
class TspSkinPopupMenu;

class TspSkinTransparentMaskEdit : public TCustomMaskEdit {
public:
    explicit TspSkinTransparentMaskEdit(TComponent* AOwner);

    bool Transparent() const { return FTransparent; }
    // Makes the window again.
    void SetTransparent(bool Value);

    void Invalidate() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InvalidateIfTransparent() {
        if (FTransparent) Invalidate();
    }

private:
    bool FTransparent = false;
    bool FMouseDown = false;
};

class TspSkinInplaceEdit : public TspSkinTransparentMaskEdit {
public:
    explicit TspSkinInplaceEdit(TComponent* AOwner);
    ~TspSkinInplaceEdit() override;

    void SetGrid(TspSkinCustomGrid* Grid) { FGrid = Grid; }
    TspSkinCustomGrid* Grid() const { return FGrid; }
    // The time of the last click on the grid; a click in the editor soon after is a double click.
    void SetClickTime(win::DWORD Time) {
        FClickTime = Time;
        FClickTimeValid = true;
    }
    TspSkinPopupMenu* SysPopupMenu() const { return FMenu; }

    virtual void UpdateContents();
    virtual void BoundsChanged();
    void Move(const TRect& R) { InternalMove(R, true); }
    void UpdateLoc(const TRect& R) { InternalMove(R, false); }
    void Hide();
    bool PosEqual(const TRect& R);
    bool EditVisible();
    void Deselect();
    void SetFocus() override;

    void Dispatch(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void KeyUp(win::WORD& Key, TShiftState Shift) override;
    void DblClick() override;
    virtual bool EditCanModify();
    // Each change the user makes is written to the cell at once; loading the cell writes nothing.
    void Change() override;

private:
    void InternalMove(const TRect& R, bool Redraw);
    void ContextMenu(TMessage& Message);
    void SendToGrid(win::WORD& Key, TShiftState Shift);

    TspSkinCustomGrid* FGrid = nullptr;
    win::DWORD FClickTime = 0;
    bool FClickTimeValid = false;
    TspSkinPopupMenu* FMenu = nullptr;
    bool FLoading = false;
};
