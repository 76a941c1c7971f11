#pragma once
// The toolbar's customisation dialog: a check list of the toolbar's controls in display order, where
// unchecking hides a control and dragging or the move buttons reorder them, and a drop-down list of
// the text options. Every change reaches the toolbar at once; there is nothing to cancel.

#include "platform/gui/Buttons.h"
#include "platform/gui/Forms.h"
#include "platform/gui/StdCtrls.h"
#include "rz/base/RzLabel.h"
#include "rz/controls/RzChkLst.h"
#include "rz/controls/RzComboBox.h"
#include "rz/controls/RzToolbar.h"

class TRzFrmCustomizeToolbar : public TForm {
public:
    static constexpr int kClientWidth = 337;
    static constexpr int kClientHeight = 280;
    // Gap below the list when the text options are left out.
    static constexpr int kBottomGap = 8;
    // Offset of the dialog from its anchor point beside the toolbar.
    static constexpr int kOffsetX = 15;
    static constexpr int kOffsetY = 25;
    static constexpr int kAnchorGap = 5;
    static constexpr unsigned kScrollInterval = 100;
    static constexpr int kPictureSize = 16;
    static constexpr int kTextIndent = 28;

    explicit TRzFrmCustomizeToolbar(TComponent* AOwner);

    void SetToolbar(TRzToolbar* Toolbar, TComponent* ToolbarOwner);
    // Places the dialog beside the toolbar, inside the desktop's work area.
    void Reposition();
    void UpdateControls(TRzCustomizeCaptions* Captions, bool ShowTextOptions);
    void EnableMoveButtons(int Index);

    TRzLabel* LblHint;
    TRzCheckList* LstControls;
    TRzLabel* LblTextOptions;
    TRzComboBox* CbxTextOptions;
    TButton* BtnClose;
    TButton* BtnMoveUp;
    TButton* BtnMoveDown;
    TSpeedButton* BtnSpacer;
    TSpeedButton* BtnGrooveSpacer;
    TTimer* Timer1;

    void BtnMoveUpClick(TObject* Sender);
    void BtnMoveDownClick(TObject* Sender);
    void LstControlsClick(TObject* Sender);
    void LstControlsMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void LstControlsDragOver(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept);
    void LstControlsDragDrop(TObject* Sender, TObject* Source, int X, int Y);
    void LstControlsEndDrag(TObject* Sender, TObject* Target, int X, int Y);
    void ListBoxDrawItem(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void LstControlsChange(TObject* Sender, int Index, TCheckBoxState NewState);
    void Timer1Timer(TObject* Sender);
    void CbxTextOptionsClick(TObject* Sender);

private:
    enum TScrollDirection { sdScrollUp, sdScrollDown };
    // Moves item and toolbar entry From to To and selects it, with the list's updates held.
    void MoveItem(int From, int To);
    std::string ItemText(TControl* Control);

    TRzToolbar* FToolbar = nullptr;
    TComponent* FToolbarOwner = nullptr;
    int FDragStart = -1;
    int FDragTarget = -1;
    TScrollDirection FScrollDirection = sdScrollDown;
};
