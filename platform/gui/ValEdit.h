// A key/value grid: a title row over rows of "key=value" strings, two columns, and an edit kept
// over the current cell so that typing always edits.
#pragma once

#include "platform/core/Strings.h"
#include "platform/gui/Controls.h"
#include "platform/gui/Edits.h"

#include <memory>
#include <string>

enum TKeyOption { keyEdit, keyAdd, keyDelete, keyUnique };
using TKeyOptions = TSet<TKeyOption>;

enum TGridOption {
    goFixedVertLine,
    goFixedHorzLine,
    goVertLine,
    goHorzLine,
    goRangeSelect,
    goDrawFocusSelected,
    goRowSizing,
    goColSizing,
    goRowMoving,
    goColMoving,
    goEditing,
    goTabs,
    goRowSelect,
    goAlwaysShowEditor,
    goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

class TValueListEditor;

// The edit over the current cell: it hands the grid the keys that move between cells.
class TValueListInplaceEdit : public TEdit {
public:
    explicit TValueListInplaceEdit(TValueListEditor* Grid);

protected:
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void Change() override;

private:
    friend class TValueListEditor;
    TValueListEditor* FGrid;
    bool FLoading = false;
};

class TValueListEditor : public TCustomControl {
public:
    explicit TValueListEditor(TComponent* AOwner);
    ~TValueListEditor() override;

    // One "key=value" string per row below the title.
    TStrings* Strings() { return FStrings.get(); }
    void SetStrings(TStrings* Value);
    // The captions of the key and the value column.
    TStrings* TitleCaptions() { return FTitleCaptions.get(); }
    int ColWidths(int ACol) const;
    void SetColWidths(int ACol, int Value);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int Value);
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor Value);
    TKeyOptions KeyOptions() const { return FKeyOptions; }
    void SetKeyOptions(TKeyOptions Value);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions Value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);

    // Rows with the title row; an editor without strings still shows one empty row.
    int RowCount() const;
    // Adds a row (at the end, or before the current one) and answers its row number.
    int InsertRow(const std::string& KeyName, const std::string& Value, bool Append);
    void DeleteRow(int ARow);
    std::string Keys(int ARow) const;
    void SetKeys(int ARow, const std::string& Value);
    // The value of the first row with this key.
    std::string Values(const std::string& Key) const;
    void SetValues(const std::string& Key, const std::string& Value);
    // Column 0 holds the keys, column 1 the values; row 0 the titles.
    std::string Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);

    int Row() const { return FRow; }
    void SetRow(int Value);
    int Col() const { return FCol; }
    void SetCol(int Value);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int Value);
    // Whole data rows that fit below the title row.
    int VisibleRowCount();
    // The cell's rectangle in client coordinates (empty when it is scrolled out).
    TRect CellRect(int ACol, int ARow);
    TValueListInplaceEdit* InplaceEditor() const { return FEditor; }

    TNotifyEvent OnStringsChange;

    void SetFocus() override;
    void Dispatch(TMessage& Message) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // A column sizing ends at the width it reached.
    void CancelPress() override { FSizing = false; }

private:
    friend class TValueListInplaceEdit;
    // The editor's keys: true when the grid used the key.
    bool EditorKey(win::WORD Key, TShiftState Shift);
    void EditorChanged(const std::string& Text);
    void MoveTo(int ACol, int ARow);
    // Leaving a row the user added and left empty takes it away again.
    void DropEmptyAddedRow(int NewRow);
    void PlaceEditor();
    void UpdateScrollBar();
    void ScrollMessage(TMessage& Message);
    void StringsChanged();
    int DataRowCount() const { return FStrings->Count(); }
    bool IsOnDivider(int X, int Y);

    std::unique_ptr<TStringList> FStrings;
    std::unique_ptr<TStringList> FTitleCaptions;
    TValueListInplaceEdit* FEditor = nullptr;
    int FColWidths[2];
    int FDefaultRowHeight;
    TColor FFixedColor = clBtnFace;
    TKeyOptions FKeyOptions;
    TGridOptions FOptions;
    TScrollStyle FScrollBars = ssBoth;
    int FRow = 1;
    int FCol = 1;
    int FTopRow = 1;
    int FAddedRow = 0;
    bool FSizing = false;
    bool FFromEditor = false;
    int FSizingOffset = 0;
};
