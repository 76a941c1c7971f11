#pragma once
// The colour grids and the colour viewer. Both grids are panels in caption mode that paint a block of
// swatch cells, centred in the client area, over the panel's picture: the basic grid shows the 48 basic
// colours and selects every cell of its colour; the custom grid shows 12 slots filled one after
// another and selects the cell clicked last. Cells past a grid's table stay empty and take no clicks.
// The viewer is a framed swatch of one colour.

#include "skin/controls/SkinPanel.h"

#include "platform/gui/Controls.h"

#include <array>

class TspSkinData;

constexpr int kBasicColorCount = 48;
constexpr int kCustomColorCount = 12;
extern const std::array<TColor, kBasicColorCount> kBasicColors;

// Draws the skin's "resizebutton" face at Dest: composed from its down picture, else from Fallback (its
// normal or its hot picture). False when the skin has no such description.
bool DrawResizeButtonFace(TspSkinData* Skin, TCanvas* C, const TRect& Dest, bool FallbackActive,
                          TColor* DownFontColor = nullptr);
// The skin's resource string Name, or Default when the skin has none or no resource strings.
std::string SkinResText(TspSkinData* Skin, const char* Name, const char* Default);

class TspColorGridBase : public TspSkinPaintPanel {
public:
    TspColorGridBase(TComponent* AOwner, int Cols, int Rows, const char* CaptionRes, const char* CaptionText);

    int ColCount() const { return FColCount; }
    void SetColCount(int Value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int Value);
    TColor ColorValue() const { return FColorValue; }
    TNotifyEvent OnChange;

    // The swatch area of cell Number (1-based, row by row), in the grid's coordinates.
    TRect CellRect(int Number);
    // The cell of the table under the point; 0 for none.
    int CellAt(int X, int Y);

protected:
    virtual int TableSize() const = 0;
    virtual TColor CellColor(int Number) const = 0;
    virtual bool CellSelected(int Number) const = 0;
    virtual void CellClicked(int Number) = 0;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void PaintGrid(TCanvas* C);
    void DrawCursor(TCanvas* C, const TRect& R);

    TColor FColorValue = 0;

private:
    struct TGeometry {
        int CW = 0, CH = 0, Left = 0, Top = 0;
    };
    TGeometry Geometry();
    int FColCount, FRowCount;
};

class TspSkinColorGrid : public TspColorGridBase {
public:
    explicit TspSkinColorGrid(TComponent* AOwner);
    // Selects the colour; a basic colour also fires OnChange. The grid repaints either way, so a colour
    // outside the table clears the old frame at once.
    void SetColorValue(TColor Value);
    static bool CheckColor(TColor Value);

protected:
    int TableSize() const override { return kBasicColorCount; }
    TColor CellColor(int Number) const override { return kBasicColors[Number - 1]; }
    bool CellSelected(int Number) const override { return CellColor(Number) == FColorValue; }
    void CellClicked(int Number) override { SetColorValue(CellColor(Number)); }
};

class TspSkinCustomColorGrid : public TspColorGridBase {
public:
    explicit TspSkinCustomColorGrid(TComponent* AOwner);
    // Fills the next slot; after the twelfth it starts again at the first.
    void AddColor(TColor Value);
    std::array<TColor, kCustomColorCount> CustomColors;
    int ColorCount = 0;
    int SelectedCell() const { return FSelected; }

protected:
    int TableSize() const override { return kCustomColorCount; }
    TColor CellColor(int Number) const override { return CustomColors[Number - 1]; }
    bool CellSelected(int Number) const override { return Number == FSelected; }
    void CellClicked(int Number) override;

private:
    int FSelected = 0;
};

class TspColorViewer : public TGraphicControl {
public:
    explicit TspColorViewer(TComponent* AOwner);
    TColor ColorValue() const { return FColorValue; }
    void SetColorValue(TColor Value);

protected:
    void Paint() override;

private:
    TColor FColorValue = 0;
};
