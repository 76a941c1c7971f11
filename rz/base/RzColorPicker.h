#pragma once
// A palette of colour swatches: 40 named standard colours, optionally the 30 named system colours
// below them, and optional rows for no colour, a default colour and a custom colour with a button
// that opens the colour dialog. The swatch under the pointer is highlighted and named in a hint.
#include "platform/gui/Dialogs.h"
#include "platform/gui/Hints.h"
#include "rz/base/RzBorder.h"
#include "rz/base/RzCustomColors.h"

#include <memory>
#include <string>

class TRzColorPicker : public TRzBorder {
public:
    // Indexes besides the table's 0..69.
    static constexpr int kNoColor = -1;
    static constexpr int kCustomSwatch = -2;
    static constexpr int kMoreColors = -3;
    static constexpr int kDefaultSwatch = -4;
    static constexpr int kGap = -5;
    static constexpr int kNoHighlight = -6;
    static constexpr int kStandardCount = 40;
    static constexpr int kSystemCount = 30;
    static constexpr int kColumns = 8;
    static constexpr int kStandardRows = 5;
    static constexpr int kSystemRows = 4;
    // Room of the grid: 8 x 5 cells of 18 pixels, and 80 more for the system block.
    static constexpr int kGridWidth = 144;
    static constexpr int kGridHeight = 90;
    static constexpr int kSystemHeight = 80;
    static constexpr int kSystemGap = 8;
    static constexpr int kSwatchInset = 4;
    static constexpr int kRowPadding = 12;
    static constexpr int kHintOffsetX = 4;
    static constexpr int kHintOffsetY = 12;

    explicit TRzColorPicker(TComponent* AOwner);
    ~TRzColorPicker() override;

    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    TColor InteriorColor() override { return Color(); }
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;

    // The colour and name of table entry Index (0..69).
    static TColor TableColor(int Index);
    static std::string TableName(int Index);

    TColor SelectedColor() { return GetSelectedColor(); }
    virtual TColor GetSelectedColor();
    virtual void SetSelectedColor(TColor Value);
    int SelColorIndex() const { return FSelColorIndex; }
    virtual void SetSelColorIndex(int Index);
    int HighlightColorIndex() const { return FHighlightColorIndex; }
    virtual void SetHighlightColorIndex(int Index);
    // The index at (X, Y) of the control.
    int HitTest(int X, int Y);
    // Opens the colour dialog on the custom colour; a confirmed choice becomes the custom colour.
    virtual void PickCustomColor();

    bool ShowNoColor() const { return FShowNoColor; }
    virtual void SetShowNoColor(bool Value);
    bool ShowDefaultColor() const { return FShowDefaultColor; }
    virtual void SetShowDefaultColor(bool Value);
    bool ShowCustomColor() const { return FShowCustomColor; }
    virtual void SetShowCustomColor(bool Value);
    bool ShowSystemColors() const { return FShowSystemColors; }
    virtual void SetShowSystemColors(bool Value);
    bool ShowColorHints = true;
    TColor DefaultColor() const { return FDefaultColor; }
    virtual void SetDefaultColor(TColor Value);
    TColor CustomColor() const { return FCustomColor; }
    virtual void SetCustomColor(TColor Value);
    const std::string& NoColorCaption() const { return FNoColorCaption; }
    virtual void SetNoColorCaption(const std::string& Value);
    const std::string& DefaultColorCaption() const { return FDefaultColorCaption; }
    virtual void SetDefaultColorCaption(const std::string& Value);
    const std::string& CustomColorCaption() const { return FCustomColorCaption; }
    virtual void SetCustomColorCaption(const std::string& Value);
    TRzCustomColors* CustomColors() const { return FCustomColors; }
    virtual void SetCustomColors(TRzCustomColors* Value);
    TColorDialogOptions ColorDlgOptions = TColorDialogOptions{cdFullOpen};
    TNotifyEvent OnChange;

    // Row height of the no-colour, default and custom rows.
    int Margin() const;
    THintWindow* HintWindow() const { return FHintWindow.get(); }

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    virtual void ColorChanged();

private:
    struct TLayout {
        TRect Inside, NoColorRow, DefaultRow, CustomRow;
        int GridTop = 0, SystemTop = 0, CellWidth = 0, CellHeight = 0;
    };
    TLayout Layout();
    TRect CellRect(const TLayout& L, int Index);
    void ApplyThemedBorder();
    void ResizeToFit();
    void UpdateHint(int X, int Y);
    void HideHint();
    void DrawSwatch(const TRect& Cell, TColor Color);
    void DrawSelected(const TRect& R);
    void DrawHot(const TRect& R, unsigned Flags);
    void DrawCaptionBox(const TRect& R, const std::string& Caption);

    bool FShowNoColor = false;
    bool FShowDefaultColor = false;
    bool FShowCustomColor = false;
    bool FShowSystemColors = false;
    TColor FDefaultColor = clHighlight;
    TColor FCustomColor = clWhite;
    std::string FNoColorCaption, FDefaultColorCaption, FCustomColorCaption;
    TRzCustomColors* FCustomColors = nullptr;
    int FSelColorIndex = kNoColor;
    int FHighlightColorIndex = kNoHighlight;
    std::unique_ptr<THintWindow> FHintWindow;
    int FHintIndex = kNoHighlight;
};
