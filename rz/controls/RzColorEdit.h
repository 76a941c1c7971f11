#pragma once
// A colour well in an edit's frame: the whole control is its drop button; it shows the selected colour
// (hatched for none) and takes no typing.

#include "platform/gui/Dialogs.h"
#include "rz/base/RzColorPicker.h"
#include "rz/base/RzCustomColors.h"
#include "rz/controls/RzEdit.h"

#include <string>

class TRzPopupPanel;

class TRzColorEdit : public TRzCustomEdit {
public:
    explicit TRzColorEdit(TComponent* AOwner);

    TColor SelectedColor() const { return FSelectedColor; }
    virtual void SetSelectedColor(TColor Value);
    TRzCustomColors* CustomColors() const { return FCustomColors; }
    virtual void SetCustomColors(TRzCustomColors* Value);
    TColor CustomColor = clWhite;
    TColor DefaultColor = clHighlight;
    std::string CustomColorCaption, DefaultColorCaption, NoColorCaption;
    bool ShowCustomColor = false;
    bool ShowDefaultColor = false;
    bool ShowNoColor = false;
    bool ShowSystemColors = false;
    bool ShowColorHints = true;
    TColorDialogOptions ColorDlgOptions{cdFullOpen};

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;

    // The drop-down picker while it shows (null otherwise).
    TRzColorPicker* DroppedPicker() const { return FPicker; }
    TRzPopupPanel* DroppedPanel() const { return FPanel; }

protected:
    void DropDown() override;
    virtual void DisplayColorPicker();
    virtual void PaintWell(win::HDC DC);

private:
    TColor FSelectedColor = clNone;
    TRzCustomColors* FCustomColors = nullptr;
    TRzPopupPanel* FPanel = nullptr;
    TRzColorPicker* FPicker = nullptr;
};
