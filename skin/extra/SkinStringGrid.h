/*
 * Declares a grid whose cells are drawn and edited through optional events, and a grid built on it
 * that stores its own cell contents. The storing grid keeps one sparse list of row lists, plus two
 * lists of view objects that present a row or a column as ordinary strings. The views and the grid
 * depend on each other: the grid creates and frees the views, and the views read and write through
 * the grid's cell methods. Views must therefore not be used after their grid is gone.
 */
#pragma once
// The two concrete skinned grids: the draw grid hands its cells to events, the string grid keeps a text
// and an object per cell in sparse lists (only rows that hold something take memory) and draws the
// texts itself, with an event that chooses the colours of each cell.

#include "skin/extra/SkinGrid.h"
#include "skin/extra/SkinSparseList.h"

#include <functional>

using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TGetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, std::string& Value)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;
using TMovedEvent = std::function<void(TObject* Sender, int FromIndex, int ToIndex)>;
using TspGetCellParamEvent = std::function<void(TObject* Sender, int ACol, int ARow, TGridDrawState AState,
                                                TColor& ABGColor, bool& AFillBG, TColor& AFontColor)>;

// Each override forwards to the event of the same purpose and does nothing more, or returns a
// default, when no handler is set. A derived class that overrides one must call it to keep the
// event working.
class TspSkinDrawGrid : public TspSkinCustomGrid {
public:
    using TspSkinCustomGrid::TspSkinCustomGrid;

    void MouseToCell(int X, int Y, int& ACol, int& ARow);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TGetEditEvent OnGetEditText;
    TGetEditEvent OnGetEditMask;
    TSetEditEvent OnSetEditText;
    TMovedEvent OnColumnMoved;
    TMovedEvent OnRowMoved;
    TNotifyEvent OnTopLeftChanged;

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    bool SelectCell(int ACol, int ARow) override;
    std::string GetEditText(int ACol, int ARow) override;
    std::string GetEditMask(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void TopLeftChanged() override;
};

// Declared ahead because the view class holds a pointer to the grid, whose full declaration comes
// later.
class TspSkinStringGrid;

// One row (code n + 1) or one column (code -(n + 1)) of a string grid as a list of texts.
class TspSkinStringGridStrings : public TStrings {
public:
    // The grid pointer is borrowed, and AIndex must already be in the coded form, not a plain row
    // or column number.
    TspSkinStringGridStrings(TspSkinStringGrid* AGrid, int AIndex) : FGrid(AGrid), FIndex(AIndex) {}

    std::string Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;
    int Add(const std::string& S) override;
    // Insert and Delete both throw, since the number of items is set by the grid's dimensions.
    void Insert(int Index, const std::string& S) override;
    void Delete(int Index) override;
    void Clear() override;
    void Assign(TPersistent* Source) override;

protected:
    void SetUpdateState(bool Updating) override;

private:
    TGridCoord Cell(int Index) const;
    TspSkinStringGrid* FGrid;
    int FIndex;
};

class TspSkinStringGrid : public TspSkinDrawGrid {
    // The views need the private SetUpdateState to pass their batches on.
    friend class TspSkinStringGridStrings;

public:
    explicit TspSkinStringGrid(TComponent* AOwner);
    ~TspSkinStringGrid() override;

    TspGetCellParamEvent OnGetCellParam;

    std::string GetCells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);
    TObject* GetObjects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);
    TStrings* GetRows(int Index);
    void SetRows(int Index, TStrings* Value);
    TStrings* GetCols(int Index);
    void SetCols(int Index, TStrings* Value);

    // The list of row lists (none before a cell was first stored) and one row's list.
    const TSparseList* Data() const { return FData.get(); }
    // Looks a row up without creating it, so null means that nothing was stored in that row.
    // Callers that need a list to write to use EnsureDataRow.
    TStringSparseList* DataRow(int ARow) const {
        return FData ? static_cast<TStringSparseList*>(FData->Get(ARow)) : nullptr;
    }

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;

private:
    void Initialize();
    TStringSparseList* EnsureDataRow(int ARow);
    void EnsureColRow(int Index, bool IsCol);
    void Update(int ACol, int ARow);
    void SetUpdateState(bool Updating);
    // A counter rather than a flag, so nested uses work; calls must be paired, as the editor is
    // refreshed only at zero.
    void DisableEditUpdate() { ++FEditUpdate; }
    void EnableEditUpdate() { --FEditUpdate; }
    // The choice is made with the counts at the time a list is created: 256 rows still give small
    // sections, 257 give large ones. For columns the change comes at 513.
    TSPAQuantum RowQuantum() const { return RowCount() > 256 ? SPALarge : SPASmall; }
    TSPAQuantum ColQuantum() const { return ColCount() > 512 ? SPALarge : SPASmall; }

    // FData is indexed by row and holds TStringSparseList objects; FRows and FCols hold views. The
    // unique pointers own the lists but not those items.
    std::unique_ptr<TSparseList> FData, FRows, FCols;
    bool FUpdating = false;
    // Set when a cell changes during a batch and cleared by the repaint at its end.
    bool FNeedsUpdating = false;
    int FEditUpdate = 0;
};
