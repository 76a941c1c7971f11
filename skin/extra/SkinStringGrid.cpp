/*
 * Passes grid callbacks on to events and keeps the texts and objects of a string grid. A write
 * through SetCells or SetObjects makes the row's sparse list on demand, stores the value, makes
 * the views of that row and column, and then asks for a repaint through Update. Reads go straight
 * to the row list and create nothing. The views hold no cell data: they turn their index into a
 * cell position and call back into the grid. While the grid's one updating flag is set, cell
 * repaints are replaced by a single grid repaint at the end.
 */
#include "skin/extra/SkinStringGrid.h"

#include "platform/gdi/Graphics.h"

#include <algorithm>

namespace {
constexpr int kTextIndent = 2;
}

// ---- draw grid ---------------------------------------------------------------------------------------

void TspSkinDrawGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) {
    const TGridCoord C = MouseCoord(X, Y);
    ACol = C.X;
    ARow = C.Y;
}

void TspSkinDrawGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    // The rectangles handed out are already in unmirrored client coordinates.
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// With no handler the answer stays true, so a cell can be selected unless a handler refuses it.
bool TspSkinDrawGrid::SelectCell(int ACol, int ARow) {
    bool CanSelect = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, CanSelect);
    return CanSelect;
}

std::string TspSkinDrawGrid::GetEditText(int ACol, int ARow) {
    std::string Value;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, Value);
    return Value;
}

std::string TspSkinDrawGrid::GetEditMask(int ACol, int ARow) {
    std::string Value;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, Value);
    return Value;
}

void TspSkinDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

void TspSkinDrawGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TspSkinDrawGrid::RowMoved(int FromIndex, int ToIndex) {
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TspSkinDrawGrid::TopLeftChanged() {
    TspSkinCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// ---- string grid ---------------------------------------------------------------------------------------

// The lists are made when first needed, so their section size follows the counts of that moment.
TspSkinStringGrid::TspSkinStringGrid(TComponent* AOwner) : TspSkinDrawGrid(AOwner) {}

// The sparse lists hold untyped pointers and cannot delete what they point to, so the views and
// row lists are freed here, before the lists themselves go. The callback answers 0 because any
// other value would stop the walk early.
TspSkinStringGrid::~TspSkinStringGrid() {
    auto FreeStrings = [](int, void* P) {
        delete static_cast<TStrings*>(P);
        return 0;
    };
    if (FCols) FCols->ForEachItem(FreeStrings);
    if (FRows) FRows->ForEachItem(FreeStrings);
    if (FData) FData->ForEachItem(FreeStrings);
}

void TspSkinStringGrid::Initialize() {
    if (!FData) FData = std::make_unique<TSparseList>(RowQuantum());
    if (!FRows) FRows = std::make_unique<TSparseList>(RowQuantum());
    if (!FCols) FCols = std::make_unique<TSparseList>(ColQuantum());
}

// The new row list belongs to the grid through FData and lives until the destructor.
TStringSparseList* TspSkinStringGrid::EnsureDataRow(int ARow) {
    Initialize();
    auto* Row = DataRow(ARow);
    if (!Row) {
        Row = new TStringSparseList(ColQuantum());
        FData->Put(ARow, Row);
    }
    return Row;
}

// Codes the view's position with an offset of one so that row 0 and column 0 stay distinct: row 2
// becomes 3, column 2 becomes -3, and 0 names neither.
void TspSkinStringGrid::EnsureColRow(int Index, bool IsCol) {
    Initialize();
    TSparseList& L = IsCol ? *FCols : *FRows;
    if (!L.Get(Index)) L.Put(Index, new TspSkinStringGridStrings(this, IsCol ? -(Index + 1) : Index + 1));
}

std::string TspSkinStringGrid::GetCells(int ACol, int ARow) const {
    const auto* Row = DataRow(ARow);
    return Row ? Row->Get(ACol) : std::string();
}

TObject* TspSkinStringGrid::GetObjects(int ACol, int ARow) const {
    const auto* Row = DataRow(ARow);
    return Row ? Row->GetObject(ACol) : nullptr;
}

// The value must be stored before Update, since the repaint and the editor read it back. Storing
// an empty text also creates the row list.
void TspSkinStringGrid::SetCells(int ACol, int ARow, const std::string& Value) {
    EnsureDataRow(ARow)->Put(ACol, Value);
    EnsureColRow(ACol, true);
    EnsureColRow(ARow, false);
    Update(ACol, ARow);
}

void TspSkinStringGrid::SetObjects(int ACol, int ARow, TObject* Value) {
    EnsureDataRow(ARow)->PutObject(ACol, Value);
    EnsureColRow(ACol, true);
    EnsureColRow(ARow, false);
    Update(ACol, ARow);
}

// The view stays owned by the grid and the same object is returned on later calls, so callers must
// not delete it.
TStrings* TspSkinStringGrid::GetRows(int Index) {
    EnsureColRow(Index, false);
    return static_cast<TStrings*>(FRows->Get(Index));
}

TStrings* TspSkinStringGrid::GetCols(int Index) {
    EnsureColRow(Index, true);
    return static_cast<TStrings*>(FCols->Get(Index));
}

void TspSkinStringGrid::SetRows(int Index, TStrings* Value) {
    GetRows(Index)->Assign(Value);
}

void TspSkinStringGrid::SetCols(int Index, TStrings* Value) {
    GetCols(Index)->Assign(Value);
}

// The editor check stands apart from the batch flag: even while cell repaints are held back, a
// change to the current cell refreshes the editor, unless SetEditText has raised FEditUpdate.
void TspSkinStringGrid::Update(int ACol, int ARow) {
    if (FUpdating)
        FNeedsUpdating = true;
    else
        InvalidateCell(ACol, ARow);
    if (ACol == Col() && ARow == Row() && FEditUpdate == 0) InvalidateEditor();
}

void TspSkinStringGrid::SetUpdateState(bool Updating) {
    FUpdating = Updating;
    // A batch that changed no cell causes no repaint.
    if (!Updating && FNeedsUpdating) {
        InvalidateGrid();
        FNeedsUpdating = false;
    }
}

std::string TspSkinStringGrid::GetEditText(int ACol, int ARow) {
    // The stored text is the starting value here, so the inherited version, which starts from an
    // empty one, is not called. The handler may still replace it.
    std::string Value = GetCells(ACol, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, Value);
    return Value;
}

void TspSkinStringGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    // SetCells ends in Update, which would reload the editor during typing; the raised counter
    // prevents that. Both exits must lower it again, or later changes to the current cell would no
    // longer reach the editor.
    DisableEditUpdate();
    try {
        // Typing stores the text without loading it back into the editor.
        if (Value != GetCells(ACol, ARow)) SetCells(ACol, ARow, Value);
    } catch (...) {
        EnableEditUpdate();
        throw;
    }
    EnableEditUpdate();
    // Runs after the counter is lowered, so a handler that stores a corrected text in the current
    // cell does refresh the editor. It is called even when the text was unchanged.
    TspSkinDrawGrid::SetEditText(ACol, ARow, Value);
}

// Columns have no storage of their own, so the move is repeated inside each stored row: texts A,
// B, C moved from 0 to 2 become B, C, A. The views need no change because they look cells up by
// position.
void TspSkinStringGrid::ColumnMoved(int FromIndex, int ToIndex) {
    if (FData)
        FData->ForEachItem([&](int, void* P) {
            static_cast<TStringSparseList*>(P)->Move(FromIndex, ToIndex);
            return 0;
        });
    InvalidateGrid();
    TspSkinDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TspSkinStringGrid::RowMoved(int FromIndex, int ToIndex) {
    Initialize();
    FData->Move(FromIndex, ToIndex);
    InvalidateGrid();
    TspSkinDrawGrid::RowMoved(FromIndex, ToIndex);
}

// The order matters: colours and optional fill first, then the text, and the OnDrawCell event
// last, so that a handler paints over the finished cell. With DefaultDrawing off, the event is all
// that runs.
void TspSkinStringGrid::DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    if (DefaultDrawing) {
        TCanvas* C = Canvas();
        if (OnGetCellParam) {
            TColor FontColor = C->Font()->Color();
            TColor BGColor = C->Brush()->Color();
            // The fill is opt-in: a handler that changes only the background colour has no effect
            // until it also sets this flag.
            bool FillBG = false;
            OnGetCellParam(this, ACol, ARow, AState, BGColor, FillBG, FontColor);
            C->Font()->SetColor(FontColor);
            if (FillBG) {
                C->Brush()->SetStyle(bsSolid);
                C->Brush()->SetColor(BGColor);
                C->FillRect(ARect);
            }
        }
        const TRect R = GetNewTextRect(ARect, AState);
        const std::string Text = GetCells(ACol, ARow);
        // A clear brush keeps the text from painting a box over the background; the solid style is
        // put back afterwards for whatever draws next.
        C->Brush()->SetStyle(bsClear);
        // Centres the text vertically: with R.Top 20, height 24 and text height 13, the text
        // starts at 20 + 12 - 6 = 26.
        C->TextRect(R, R.Left + kTextIndent, R.Top + R.Height() / 2 - C->TextHeight(Text) / 2, Text);
        C->Brush()->SetStyle(bsSolid);
    }
    TspSkinDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// ---- row and column views ----------------------------------------------------------------------------

TGridCoord TspSkinStringGridStrings::Cell(int Index) const {
    if (FIndex > 0) return {Index, FIndex - 1};
    if (FIndex < 0) return {-FIndex - 1, Index};
    return {-1, -1};
}

// Counts the grid's cells in that direction, not the stored ones, so empty cells are items too.
int TspSkinStringGridStrings::GetCount() const {
    if (FIndex == 0) return 0;
    return FIndex > 0 ? FGrid->ColCount() : FGrid->RowCount();
}

std::string TspSkinStringGridStrings::Get(int Index) const {
    const TGridCoord C = Cell(Index);
    return C.X < 0 ? std::string() : FGrid->GetCells(C.X, C.Y);
}

TObject* TspSkinStringGridStrings::GetObject(int Index) const {
    const TGridCoord C = Cell(Index);
    return C.X < 0 ? nullptr : FGrid->GetObjects(C.X, C.Y);
}

void TspSkinStringGridStrings::Put(int Index, const std::string& S) {
    const TGridCoord C = Cell(Index);
    FGrid->SetCells(C.X, C.Y, S);
}

void TspSkinStringGridStrings::PutObject(int Index, TObject* AObject) {
    const TGridCoord C = Cell(Index);
    FGrid->SetObjects(C.X, C.Y, AObject);
}

// The length is fixed by the grid, so adding means filling the first cell with an empty text. An
// object already in that cell stays. The answer is -1 when no cell is free.
int TspSkinStringGridStrings::Add(const std::string& S) {
    for (int I = 0; I < GetCount(); ++I)
        if (Get(I).empty()) {
            Put(I, S);
            return I;
        }
    return -1;
}

void TspSkinStringGridStrings::Insert(int, const std::string&) {
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TspSkinStringGridStrings::Delete(int) {
    throw EInvalidGridOperation("Cannot insert or delete rows from grid");
}

void TspSkinStringGridStrings::Clear() {
    auto Blank = [this](int I) {
        PutObject(I, nullptr);
        Put(I, "");
    };
    if (FIndex > 0) {
        if (TStringSparseList* Row = FGrid->DataRow(FIndex - 1)) {
            // The indices are gathered first because blanking writes to the same sparse list that
            // is being walked.
            std::vector<int> Held;
            Row->List().ForEachItem([&](int I, void*) { return Held.push_back(I), 0; });
            for (int I : Held)
                Blank(I);
        }
    } else if (FIndex < 0)
        for (int I = GetCount() - 1; I >= 0; --I)
            Blank(I);
}

void TspSkinStringGridStrings::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TStrings*>(Source);
    if (!S) {
        TStrings::Assign(Source);
        return;
    }
    BeginUpdate();
    try {
        // Copies no more than both sides have: 5 source items into 3 cells copies 3, while 2 items
        // into 3 cells leave the last cell as it was.
        const int N = std::min(S->Count(), GetCount());
        for (int I = 0; I < N; ++I) {
            PutObject(I, S->Objects(I));
            Put(I, S->Strings(I));
        }
    } catch (...) {
        // The batch must be closed on failure too, or the grid would go on holding back its
        // repaints.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TspSkinStringGridStrings::SetUpdateState(bool Updating) {
    FGrid->SetUpdateState(Updating);
}
