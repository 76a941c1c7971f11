/*
 * Keeps the state of a grid (counts, cell sizes, current cell, selection anchor, first scrolled
 * cell) and translates between cells and pixels. Geometry is not cached: a query fills a new
 * TGridDrawInfo from the present counts, sizes and FTopLeft, so code that needs the old picture
 * must measure before it changes any of them. Changes of count run through ChangeSize or
 * AdjustSize, which keep the optional size arrays as long as the counts. Ordinary cell moves go
 * through MoveCurrent, where SelectCell can refuse them. Partial repaints turn a range of cells
 * into pixels with GridRectToScreenRect and end in InvalidateScreen.
 */
#include "skin/extra/SkinGrid.h"

#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinGridEdit.h"

#include "platform/core/Filer.h"
#include "platform/core/Math.h"
#include "platform/gui/Forms.h"
#include "platform/win/Paint.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Being marked noreturn, a failed check ends the calling method on the spot, so the code after
// each check may rely on the condition it tested.
[[noreturn]] void InvalidOp(const char* Text) {
    throw EInvalidGridOperation(Text);
}

// Where an index ends up when the entry at From moves to To.
int MovedIndex(int I, int From, int To) {
    // With From 1 and To 3, index 1 becomes 3, indexes 2 and 3 slide down to 1 and 2, and 0 and 4
    // stay. With From 3 and To 1, index 3 becomes 1 while 1 and 2 slide up to 2 and 3.
    if (I == From) return To;
    if (From < To && I > From && I <= To) return I - 1;
    if (To < From && I >= To && I < From) return I + 1;
    return I;
}

} // namespace

// The initial size comes from the default counts and sizes: 5 columns of 64 give 320 pixels and 5
// rows of 24 give 120. Initialize runs last and puts the current cell on the first body cell, {1,
// 1} with one fixed row and column.
TspSkinCustomGrid::TspSkinCustomGrid(TComponent* AOwner)
    : TspSkinControl(AOwner), FGridLineColor(clWindowText), FFixedColor(clBtnFace) {
    ControlStyle = ControlStyle + TControlStyle{csCaptureMouse, csOpaque, csDoubleClicks};
    ControlStyle = ControlStyle - TControlStyle{csAcceptsControls};
    SkinDataName = "grid";
    SetCtl3D(false);
    SetParentColor(false);
    TControl::SetColor(clWindow);
    SetTabStop(true);
    SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
    Initialize();
}

// The bars are only detached, because the grid does not own them, while the in-place editor is
// deleted here.
TspSkinCustomGrid::~TspSkinCustomGrid() {
    DetachBar(FHScrollBar);
    DetachBar(FVScrollBar);
    FHScrollBar = FVScrollBar = nullptr;
    delete FInplaceEdit;
    FInplaceEdit = nullptr;
}

// The base class fills Params first, and its result is then adjusted. The native scroll bar styles
// are removed since scrolling is shown by separate bar controls. Without CS_DBLCLKS Windows would
// send the window no double-click messages; the plain assignment also drops every other class
// style the base may have set.
void TspSkinCustomGrid::CreateParams(TCreateParams& Params) {
    TspSkinControl::CreateParams(Params);
    Params.Style |= win::WS_TABSTOP;
    Params.Style &= ~(win::WS_HSCROLL | win::WS_VSCROLL);
    Params.WindowClass.style = win::CS_DBLCLKS;
}

// Scrolls back to the start and collapses the selection onto the first cell that is not fixed.
// With goRowSelect the anchor goes to the last column instead, so that the selection spans the
// whole body row.
void TspSkinCustomGrid::Initialize() {
    FTopLeft = FCurrent = FAnchor = {FFixedCols, FFixedRows};
    if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
}

// ---- extents ---------------------------------------------------------------------------------------

void TspSkinCustomGrid::ResizeExtents(TExtents& A, int Index, int Amount, int Default) {
    // All checks come before the array is touched, so an exception leaves it as it was. The new
    // size is computed as long long because the int sum could overflow for a large Amount.
    const int OldSize = static_cast<int>(A.V.size());
    if (Index < 0 || Index > OldSize) InvalidOp(GridText::kIndexOutOfRange);
    const long long NewSize = static_cast<long long>(OldSize) + Amount;
    if (NewSize < 0) InvalidOp(GridText::kTooManyDeleted);
    if (NewSize >= kGridMaxExtentCount) InvalidOp(GridText::kGridTooLarge);
    // The entries after the change keep their values; only the new ones take the default.
    if (Amount > 0)
        A.V.insert(A.V.begin() + Index, Amount, Default);
    else if (Amount < 0) {
        // With Index at the old size there is nothing after it to erase, so a negative Amount here
        // means dropping that many entries from the end: size 5 and Amount -2 leave the first 3.
        if (Index == OldSize) // shrinking at the end
            A.V.resize(static_cast<size_t>(NewSize));
        else {
            // Amount is negative, so Index - Amount is the end of the erased range. For size 5,
            // Index 1 and Amount -2 it is 3: entries 1 and 2 go and 3 remain. A range that ran
            // past the end would make erase undefined, hence the check.
            if (Index - Amount > OldSize) InvalidOp(GridText::kTooManyDeleted);
            A.V.erase(A.V.begin() + Index, A.V.begin() + Index - Amount);
        }
    }
}

// Grows or shrinks at the end only, so the surviving entries keep their indexes. An absent array
// stays absent, as the defaults already answer for any count.
void TspSkinCustomGrid::UpdateExtents(TExtents& A, int NewCount, int Default) {
    if (!A.Present) return;
    const int Old = static_cast<int>(A.V.size());
    ResizeExtents(A, Old, NewCount - Old, Default);
}

// Both indexes must be existing entries, since nothing is checked here. ToIndex is the final
// place, counted after the removal: moving entry 0 to 2 in {10, 20, 30, 40} gives {20, 30, 10,
// 40}.
void TspSkinCustomGrid::MoveExtent(TExtents& A, int FromIndex, int ToIndex) {
    if (!A.Present) return;
    const int V = A.V[FromIndex];
    A.V.erase(A.V.begin() + FromIndex);
    A.V.insert(A.V.begin() + ToIndex, V);
}

// Never throws: without an array, or for an index outside it, the default width is the answer.
// This lets geometry code ask for cells without checking first.
int TspSkinCustomGrid::GetColWidths(int Index) const {
    if (!FColWidths.Present || Index < 0 || Index >= static_cast<int>(FColWidths.V.size()))
        return FDefaultColWidth;
    return FColWidths.V[Index];
}

int TspSkinCustomGrid::GetRowHeights(int Index) const {
    if (!FRowHeights.Present || Index < 0 || Index >= static_cast<int>(FRowHeights.V.size()))
        return FDefaultRowHeight;
    return FRowHeights.V[Index];
}

// Stricter than the size getters: an index outside the columns throws. A column stops the Tab key
// unless an entry of 0 says otherwise, so an absent array means that all of them do.
bool TspSkinCustomGrid::GetTabStops(int Index) const {
    if (Index < 0 || Index >= FColCount) InvalidOp(GridText::kIndexOutOfRange);
    if (!FTabStops.Present || Index >= static_cast<int>(FTabStops.V.size())) return true;
    return FTabStops.V[Index] != 0;
}

// The array is created on the first call and filled with the default, so the other columns keep
// the width they had. ColWidthsChanged must come after the new value is stored, because it
// recomputes the scroll range and the editor position from the widths.
void TspSkinCustomGrid::SetColWidths(int Index, int Value) {
    if (!FColWidths.Present) FColWidths = {true, std::vector<int>(FColCount, FDefaultColWidth)};
    if (Index < 0 || Index >= FColCount) InvalidOp(GridText::kIndexOutOfRange);
    if (FColWidths.V[Index] == Value) return;
    Invalidate();
    FColWidths.V[Index] = Value;
    ColWidthsChanged();
}

void TspSkinCustomGrid::SetRowHeights(int Index, int Value) {
    if (!FRowHeights.Present) FRowHeights = {true, std::vector<int>(FRowCount, FDefaultRowHeight)};
    if (Index < 0 || Index >= FRowCount) InvalidOp(GridText::kIndexOutOfRange);
    if (FRowHeights.V[Index] == Value) return;
    Invalidate();
    FRowHeights.V[Index] = Value;
    RowHeightsChanged();
}

// Entries start at 1, which keeps every other column a tab stop once the array exists. Nothing is
// repainted, as the flag does not show.
void TspSkinCustomGrid::SetTabStops(int Index, bool Value) {
    if (!FTabStops.Present) FTabStops = {true, std::vector<int>(FColCount, 1)};
    if (Index < 0 || Index >= FColCount) InvalidOp(GridText::kIndexOutOfRange);
    FTabStops.V[Index] = Value ? 1 : 0;
}

// Discards all individually set widths, not just the default: after this call each column has the
// new width until SetColWidths builds a new array.
void TspSkinCustomGrid::SetDefaultColWidth(int Value) {
    FColWidths = {};
    FDefaultColWidth = Value;
    ColWidthsChanged();
    Invalidate();
}

void TspSkinCustomGrid::SetDefaultRowHeight(int Value) {
    FRowHeights = {};
    FDefaultRowHeight = Value;
    RowHeightsChanged();
    Invalidate();
}

void TspSkinCustomGrid::ColWidthsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

void TspSkinCustomGrid::RowHeightsChanged() {
    UpdateScrollRange();
    UpdateEdit();
}

// ---- counts ----------------------------------------------------------------------------------------

void TspSkinCustomGrid::SetColCount(int Value) {
    if (FColCount == Value) return;
    if (Value < 1) Value = 1;
    // Must run before ChangeSize, while the old, larger count still satisfies the check in
    // SetFixedCols. It also calls Initialize, so the current cell and selection start over in this
    // case.
    if (FFixedCols >= Value) SetFixedCols(Value - 1);
    ChangeSize(Value, FRowCount);
    if (FOptions.Contains(goRowSelect)) {
        // ChangeSize only clamps the anchor, so after growing it would stay at the former last
        // column and the selected row would end short of the new one.
        FAnchor.X = FColCount - 1;
        Invalidate();
    }
}

void TspSkinCustomGrid::SetRowCount(int Value) {
    if (FRowCount == Value) return;
    if (Value < 1) Value = 1;
    if (FFixedRows >= Value) SetFixedRows(Value - 1);
    ChangeSize(FColCount, Value);
}

// Counts are stored before the arrays are resized because UpdateExtents takes its target length
// from them. The fixed counts are cut to leave at least one body row and column. Current cell,
// anchor and scroll position are left to the caller.
void TspSkinCustomGrid::ApplyCounts(int NewColCount, int NewRowCount) {
    FColCount = NewColCount;
    FRowCount = NewRowCount;
    if (FFixedCols > NewColCount - 1) FFixedCols = NewColCount - 1;
    if (FFixedRows > NewRowCount - 1) FFixedRows = NewRowCount - 1;
    UpdateExtents(FColWidths, FColCount, FDefaultColWidth);
    UpdateExtents(FTabStops, FColCount, 1);
    UpdateExtents(FRowHeights, FRowCount, FDefaultRowHeight);
}

// Changes both counts at once and brings the current cell, anchor, picture and scroll range in
// line. SizeChanged runs inside the try block, so an exception from an override also rolls the
// counts back.
void TspSkinCustomGrid::ChangeSize(int NewColCount, int NewRowCount) {
    TGridDrawInfo OldInfo{};
    // The old layout has to be measured before the counts change, as it can't be worked out
    // afterwards. Without a window OldInfo stays zeroed and is not read.
    if (HandleAllocated()) CalcDrawInfo(OldInfo);
    const int OldColCount = FColCount, OldRowCount = FRowCount;
    const int OldFixedCols = FFixedCols, OldFixedRows = FFixedRows;
    const TGridCoord OldTopLeft = FTopLeft;
    try {
        ApplyCounts(NewColCount, NewRowCount);
        // Runs after the counts are stored, since MoveCurrent checks its target against them. It
        // may scroll to show the cell, which is why FTopLeft is compared with its old value
        // further down.
        if (FCurrent.X >= FColCount || FCurrent.Y >= FRowCount)
            MoveCurrent(std::min(FCurrent.X, FColCount - 1), std::min(FCurrent.Y, FRowCount - 1), true, true);
        const TGridCoord Anchor{std::min(FAnchor.X, FColCount - 1), std::min(FAnchor.Y, FRowCount - 1)};
        if (!(Anchor == FAnchor) && !(Anchor == FCurrent)) MoveAnchor(Anchor);
        if (!(OldTopLeft == FTopLeft))
            Invalidate();
        else if (HandleAllocated()) {
            TGridDrawInfo NewInfo;
            CalcDrawInfo(NewInfo);
            // When the grid did not scroll, only the area from the last column that was full both
            // before and after needs painting. If column 4 was the last full one and now it is
            // column 2, the strip runs from column 2 to the right edge. The rows below are treated
            // the same way.
            TRect R = CellRect(std::min(OldInfo.Horz.LastFullCell, NewInfo.Horz.LastFullCell), 0);
            R.Right = Width();
            R.Bottom = Height();
            InvalidateScreen(R, false);
            R = CellRect(0, std::min(OldInfo.Vert.LastFullCell, NewInfo.Vert.LastFullCell));
            R.Right = Width();
            R.Bottom = Height();
            InvalidateScreen(R, false);
        }
        UpdateScrollRange();
        SizeChanged(OldColCount, OldRowCount);
    } catch (...) {
        // Put the old counts back, with the arrays sized to them, before the error passes on.
        FColCount = OldColCount;
        // The counts go back first because the UpdateExtents calls below size the arrays from
        // them.
        FRowCount = OldRowCount;
        FFixedCols = OldFixedCols;
        FFixedRows = OldFixedRows;
        UpdateExtents(FColWidths, FColCount, FDefaultColWidth);
        UpdateExtents(FTabStops, FColCount, 1);
        UpdateExtents(FRowHeights, FRowCount, FDefaultRowHeight);
        Invalidate();
        throw;
    }
}

// Accepts 0 up to one less than the column count and throws otherwise. Since the first body cell
// shifts, Initialize resets the scroll position, current cell and selection.
void TspSkinCustomGrid::SetFixedCols(int Value) {
    if (FFixedCols == Value) return;
    if (Value < 0) InvalidOp(GridText::kIndexOutOfRange);
    if (Value >= FColCount) InvalidOp(GridText::kFixedColTooBig);
    FFixedCols = Value;
    Initialize();
    Invalidate();
}

void TspSkinCustomGrid::SetFixedRows(int Value) {
    if (FFixedRows == Value) return;
    if (Value < 0) InvalidOp(GridText::kIndexOutOfRange);
    if (Value >= FRowCount) InvalidOp(GridText::kFixedRowTooBig);
    FFixedRows = Value;
    Initialize();
    Invalidate();
}

void TspSkinCustomGrid::SetGridLineWidth(int Value) {
    if (FGridLineWidth == Value) return;
    FGridLineWidth = Value;
    Invalidate();
}

void TspSkinCustomGrid::SetFixedColor(TColor Value) {
    if (FFixedColor == Value) return;
    FFixedColor = Value;
    Invalidate();
}

void TspSkinCustomGrid::SetGridLineColor(TColor Value) {
    FGridLineColor = Value;
    if (!Skinned()) Invalidate();
}

// Row selection and a permanently shown editor exclude each other, and row selection wins:
// goAlwaysShowEditor is taken out before the set is stored. Code that reads Options back may
// therefore get fewer options than it set.
void TspSkinCustomGrid::SetOptions(TGridOptions Value) {
    if (FOptions == Value) return;
    if (Value.Contains(goRowSelect)) Value.Exclude(goAlwaysShowEditor);
    FOptions = Value;
    if (!FEditorMode) {
        if (Value.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    // Moving to the cell that is already current makes MoveCurrent stretch the selection over the
    // row, with the current cell in the first body column and the anchor in the last. Show is
    // false, so turning the option on does not scroll.
    if (Value.Contains(goRowSelect)) MoveCurrent(Col(), Row(), true, false);
    Invalidate();
}

// The window is recreated only if there is one; otherwise the stored style just waits until it is
// made.
void TspSkinCustomGrid::SetBorderStyle(TFormBorderStyle Value) {
    if (FBorderStyle == Value) return;
    FBorderStyle = Value;
    if (HandleAllocated()) RecreateWnd();
}

// Unlike SetColCount and SetRowCount, which add or drop entries at the end, this changes the grid
// at Index, so sizes and the current cell behind that place shift with their rows or columns.
void TspSkinCustomGrid::AdjustSize(int Index, int Amount, bool Rows) {
    if (Amount == 0) return;
    const int OldColCount = FColCount, OldRowCount = FRowCount;
    // A reference to the member itself, so the assignment further down changes the real count. The
    // old counts are copied before that, for SizeChanged.
    int& Count = Rows ? FRowCount : FColCount;
    const int NewCount = Count + Amount;
    // This is the same as asking that the removed range ends within the grid: with 5 rows,
    // removing 2 at index 4 gives 3 < 4 and throws, while removing 2 at index 3 is accepted.
    if (NewCount < Index) InvalidOp(GridText::kTooManyDeleted);
    TExtents& A = Rows ? FRowHeights : FColWidths;
    if (A.Present) ResizeExtents(A, Index, Amount, Rows ? FDefaultRowHeight : FDefaultColWidth);
    if (!Rows && FTabStops.Present) ResizeExtents(FTabStops, Index, Amount, 1);
    Count = NewCount;
    int Fixed = Rows ? FFixedRows : FFixedCols;
    if (Fixed > Count - 1) (Rows ? FFixedRows : FFixedCols) = std::max(0, Count - 1);
    TGridCoord NewCur = FCurrent;
    int& Cur = Rows ? NewCur.Y : NewCur.X;
    // For a removal of 2 at Index 2, a current cell at 3 was removed and becomes 2, while one at 5
    // becomes 3. For an insertion of 2 at Index 2, a cell at 2 moves on to 4. The clamp below
    // catches the case where the end of the grid was removed.
    if (Cur >= Index) Cur = (Amount < 0 && Cur < Index - Amount) ? Index : Cur + Amount;
    Cur = std::clamp(Cur, 0, Count - 1);
    Invalidate();
    SizeChanged(OldColCount, OldRowCount);
    if (!(NewCur == FCurrent)) MoveCurrent(NewCur.X, NewCur.Y, true, true);
}

// ---- geometry --------------------------------------------------------------------------------------

void TspSkinCustomGrid::CalcFixedInfo(TGridDrawInfo& DI) {
    auto Fill = [this](TGridAxisDrawInfo& A, bool Lines, int Fixed, int First, int Count, TGetExtentsFunc F) {
        A.LineWidth = Lines ? FGridLineWidth : 0;
        A.FixedCount = Fixed;
        A.FirstCell = First;
        A.CellCount = Count;
        A.ExtentFunc = F;
        A.FixedEnd = 0;
        for (int I = 0; I < Fixed; ++I)
            A.FixedEnd += (this->*F)(I) + A.LineWidth;
    };
    Fill(DI.Horz, FOptions.Contains(goFixedVertLine) || FOptions.Contains(goVertLine), FFixedCols, FTopLeft.X,
         FColCount, &TspSkinCustomGrid::GetColWidths);
    Fill(DI.Vert, FOptions.Contains(goFixedHorzLine) || FOptions.Contains(goHorzLine), FFixedRows, FTopLeft.Y,
         FRowCount, &TspSkinCustomGrid::GetRowHeights);
}

// Walks the body cells from the first scrolled one until the extent is used up. With FixedEnd 65,
// columns of 64, lines of 1 and an extent of 200, the ends are 130, 195 and 260. The third is too
// far, so LastFullCell is 2, FullEnd is 195 and GridEnd is cut to 200.
void TspSkinCustomGrid::CalcDrawInfoXY(TGridDrawInfo& DI, int UseWidth, int UseHeight) {
    CalcFixedInfo(DI);
    auto Axis = [this](TGridAxisDrawInfo& A, int Extent) {
        A.Extent = Extent;
        A.GridEnd = A.FullEnd = A.FixedEnd;
        // Starting from FirstCell means that LastFullCell is never smaller, even when not a single
        // body cell fits.
        A.LastFullCell = A.FirstCell;
        for (int I = A.FirstCell; I < A.CellCount; ++I) {
            A.GridEnd += AxisExtent(A, I) + A.LineWidth;
            // The line width is added to the limit so that a cell still counts as full when only
            // the line behind it is cut off.
            if (A.GridEnd > A.Extent + A.LineWidth) {
                A.GridEnd = A.Extent;
                break;
            }
            A.LastFullCell = I;
            A.FullEnd = A.GridEnd;
        }
    };
    Axis(DI.Horz, UseWidth);
    Axis(DI.Vert, UseHeight);
}

void TspSkinCustomGrid::CalcDrawInfo(TGridDrawInfo& DI) {
    CalcDrawInfoXY(DI, ClientWidth(), ClientHeight());
}

// Adds up cell ends until one lies beyond the point, so the line after a cell belongs to that
// cell. With a fixed column of 64 and a line of 1, x 64 hits column 0 and x 65 hits the first
// scrolled column. Each axis is judged alone and yields -1 past its last cell.
TGridCoord TspSkinCustomGrid::CalcCoordFromPoint(int X, int Y, const TGridDrawInfo& DI) {
    auto Axis = [this](const TGridAxisDrawInfo& A, int N) {
        int I = 0, Stop = A.FixedCount, Line = 0;
        // The fixed area is searched by itself. From FixedEnd on, the search starts at FirstCell,
        // skipping the cells that are scrolled out between the two.
        if (N >= A.FixedEnd) {
            I = A.FirstCell;
            Stop = A.CellCount;
            Line = A.FixedEnd;
        }
        for (; I < Stop; ++I) {
            Line += AxisExtent(A, I) + A.LineWidth;
            if (N < Line) return I;
        }
        return -1;
    };
    return {Axis(DI.Horz, RightToLeft() ? ClientWidth() - X : X), Axis(DI.Vert, Y)};
}

// Finds the smallest first cell for which Coord is still wholly in view, walking back from it.
// With an extent of 200, lines of 1, FixedEnd 65 and columns of 64, starting at column 4, the line
// goes from 201 to 136, then 71, then 6. The last is below 65, so the answer is column 3.
TGridCoord TspSkinCustomGrid::CalcMaxTopLeft(const TGridCoord& Coord, const TGridDrawInfo& DI) {
    auto Axis = [this](const TGridAxisDrawInfo& A, int Start) {
        int Result = Start;
        int Line = A.Extent + A.LineWidth;
        for (int I = Start; I >= A.FixedCount; --I) {
            const int E = AxisExtent(A, I);
            Line -= E + A.LineWidth;
            if (Line < A.FixedEnd) break;
            // A cell of size zero takes no room but is not accepted as the first one, so the
            // result moves only to cells with a visible size.
            if (E > 0) Result = I;
        }
        return Result;
    };
    return {Axis(DI.Horz, Coord.X), Axis(DI.Vert, Coord.Y)};
}

// Turns an inclusive range of cells into a pixel rectangle clipped to the client area. The result
// is empty for an inverted range, for one beyond the first partly shown cell and for one that is
// wholly scrolled out.
void TspSkinCustomGrid::GridRectToScreenRect(TGridRect G, TRect& S, bool IncludeLine) {
    S = TRect(0, 0, 0, 0);
    if (G.Right < G.Left || G.Bottom < G.Top) return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    if (G.Left > DI.Horz.LastFullCell + 1 || G.Top > DI.Vert.LastFullCell + 1) return;

    // The start of a cell on its axis; 0 when it is not shown.
    auto LinePos = [this](const TGridAxisDrawInfo& A, int Line) {
        int Start = 0, I = 0;
        if (Line >= A.FixedCount) {
            if (Line < A.FirstCell) return 0;
            Start = A.FixedEnd;
            I = A.FirstCell;
        }
        for (; I < Line; ++I) {
            Start += AxisExtent(A, I) + A.LineWidth;
            if (Start > A.Extent) return 0;
        }
        return Start;
    };
    auto Axis = [&](const TGridAxisDrawInfo& A, int Lo, int Hi, int& From, int& To) {
        // A range that begins among scrolled-out cells is shortened to begin at FirstCell; if it
        // ends there too, nothing of it shows.
        if (Lo >= A.FixedCount && Lo < A.FirstCell) {
            if (Hi < A.FirstCell) return false;
            Lo = A.FirstCell;
        }
        if (Hi > A.LastFullCell) {
            // One cell past the last full one may be partly visible, so the range may reach it if
            // it exists. It is given up again when its start already lies outside the extent.
            Hi = A.LastFullCell + 1 < A.CellCount ? A.LastFullCell + 1 : A.LastFullCell;
            if (Hi > Lo && LinePos(A, Hi) == 0) --Hi;
        }
        From = LinePos(A, Lo);
        const int HiPos = LinePos(A, Hi);
        To = (HiPos == 0 ? From + AxisExtent(A, Lo) : HiPos + AxisExtent(A, Hi));
        // Clipping comes before the line is added, so with IncludeLine the result can reach one
        // line width past the extent.
        To = std::min(To, A.Extent);
        if (IncludeLine) To += A.LineWidth;
        return true;
    };
    int L, R, T, B;
    if (!Axis(DI.Horz, G.Left, G.Right, L, R)) return;
    if (!Axis(DI.Vert, G.Top, G.Bottom, T, B)) return;
    if (RightToLeft()) {
        const int W = ClientWidth();
        // Mirroring swaps the roles of the edges, and both new values need both old ones, hence
        // the pair. With a width of 200, a cell from 65 to 129 becomes 71 to 135.
        std::tie(L, R) = std::make_pair(W - R, W - L);
    }
    S = TRect(L, T, R, B);
}

TRect TspSkinCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) {
    TRect R;
    GridRectToScreenRect({ALeft, ATop, ARight, ABottom}, R, false);
    return R;
}

TRect TspSkinCustomGrid::CellRect(int ACol, int ARow) {
    return BoxRect(ACol, ARow, ACol, ARow);
}

// A miss on one axis makes the whole result {-1, -1}, so callers need to test only one member.
TGridCoord TspSkinCustomGrid::MouseCoord(int X, int Y) {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    TGridCoord C = CalcCoordFromPoint(X, Y, DI);
    if (C.X < 0 || C.Y < 0) C = {-1, -1};
    return C;
}

// Counts the wholly visible scrolled columns without the fixed ones. The result is at least 1,
// because LastFullCell never falls below the first scrolled column.
int TspSkinCustomGrid::VisibleColCount() {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Horz.LastFullCell - FTopLeft.X + 1;
}

int TspSkinCustomGrid::VisibleRowCount() {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Vert.LastFullCell - FTopLeft.Y + 1;
}

// Gives the end of the shown columns, not the sum of all widths: once a column is cut off by the
// edge, this is the client width.
int TspSkinCustomGrid::GridWidth() {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Horz.GridEnd;
}

int TspSkinCustomGrid::GridHeight() {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    return DI.Vert.GridEnd;
}

// ---- moving columns and rows -------------------------------------------------------------------------

void TspSkinCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    // Each present array follows the move on its own.
    MoveExtent(FColWidths, FromIndex, ToIndex);
    MoveExtent(FTabStops, FromIndex, ToIndex);
    FCurrent.X = MovedIndex(FCurrent.X, FromIndex, ToIndex);
    FAnchor.X = MovedIndex(FAnchor.X, FromIndex, ToIndex);
    // The value -1 stands for no cell and must not be taken for an index and shifted.
    if (FInplaceCol != -1) FInplaceCol = MovedIndex(FInplaceCol, FromIndex, ToIndex);
    InvalidateGridRect({std::min(FromIndex, ToIndex), 0, std::max(FromIndex, ToIndex), VisibleRowCount()});
    // The override is told once sizes and indexes have their new order, so it can move its own
    // data and read a consistent grid.
    ColumnMoved(FromIndex, ToIndex);
    if (FColWidths.Present) ColWidthsChanged();
    UpdateEdit();
}

void TspSkinCustomGrid::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    MoveExtent(FRowHeights, FromIndex, ToIndex);
    FCurrent.Y = MovedIndex(FCurrent.Y, FromIndex, ToIndex);
    FAnchor.Y = MovedIndex(FAnchor.Y, FromIndex, ToIndex);
    if (FInplaceRow != -1) FInplaceRow = MovedIndex(FInplaceRow, FromIndex, ToIndex);
    RowMoved(FromIndex, ToIndex);
    if (FRowHeights.Present) RowHeightsChanged();
    UpdateEdit();
}

// Moving the column to the end first lets the count change, which cuts at the end, drop the right
// width and tab stop. Deleting column 1 of 5 makes 2, 3 and 4 into 1, 2 and 3. Derived classes
// therefore see ColumnMoved and then SizeChanged.
void TspSkinCustomGrid::DeleteColumn(int ACol) {
    MoveColumn(ACol, FColCount - 1);
    SetColCount(FColCount - 1);
}

void TspSkinCustomGrid::DeleteRow(int ARow) {
    MoveRow(ARow, FRowCount - 1);
    SetRowCount(FRowCount - 1);
}

// ---- current cell and selection ----------------------------------------------------------------------

TGridRect TspSkinCustomGrid::GetSelection() const {
    return {std::min(FAnchor.X, FCurrent.X), std::min(FAnchor.Y, FCurrent.Y), std::max(FAnchor.X, FCurrent.X),
            std::max(FAnchor.Y, FCurrent.Y)};
}

void TspSkinCustomGrid::SetSelection(TGridRect Value) {
    // Both corners must be cells of the grid, as for the current cell.
    for (int X : {Value.Left, Value.Right})
        if (X < 0 || X >= FColCount) InvalidOp(GridText::kIndexOutOfRange);
    for (int Y : {Value.Top, Value.Bottom})
        if (Y < 0 || Y >= FRowCount) InvalidOp(GridText::kIndexOutOfRange);
    // The old rectangle must be taken before the corners change, as SelectionMoved compares it
    // with the new one. SelectCell is not asked and nothing scrolls; the right bottom corner
    // becomes the current cell.
    const TGridRect Old = GetSelection();
    const TGridCoord OldCur = FCurrent;
    FAnchor = {Value.Left, Value.Top};
    FCurrent = {Value.Right, Value.Bottom};
    SelectionMoved(Old);
    // The focus look moves with the current cell, also inside a selection that only grew.
    InvalidateCell(OldCur.X, OldCur.Y);
    InvalidateCell(FCurrent.X, FCurrent.Y);
}

// Moves the current cell and, depending on the options, the anchor. A target outside the grid
// throws; a refusal by SelectCell returns quietly with nothing changed.
void TspSkinCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) InvalidOp(GridText::kIndexOutOfRange);
    if (!SelectCell(ACol, ARow)) return;
    const TGridRect OldSel = GetSelection();
    const TGridCoord OldCur = FCurrent;
    FCurrent = {ACol, ARow};
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
    // Without goRangeSelect the anchor follows in any case, which keeps the selection to one cell
    // or, with goRowSelect, to one row.
    if (MoveAnchor || !FOptions.Contains(goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
    }
    // Has to follow the anchor update, which copies FCurrent. With 5 columns, one of them fixed, a
    // move to {3, 2} ends with the current cell at {1, 2} and the anchor at {4, 2}.
    if (FOptions.Contains(goRowSelect)) FCurrent.X = FFixedCols;
    if (Show) ClampInView(FCurrent);
    SelectionMoved(OldSel);
    InvalidateCell(OldCur.X, OldCur.Y);
    InvalidateCell(ACol, ARow);
}

// Stretches the selection while the current cell stays. That needs goRangeSelect without
// goEditing; under other options the call turns into an ordinary move of the current cell.
void TspSkinCustomGrid::MoveAnchor(const TGridCoord& NewAnchor) {
    if (FOptions.Contains(goRangeSelect) && !FOptions.Contains(goEditing)) {
        const TGridRect OldSel = GetSelection();
        FAnchor = NewAnchor;
        if (FOptions.Contains(goRowSelect)) FAnchor.X = FColCount - 1;
        ClampInView(NewAnchor);
        SelectionMoved(OldSel);
    } else
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
}

// Repaints only what differs between the old and the new selection. OldSel has to be read before
// the corners change. If the two rectangles share no pixels, both are repainted whole.
void TspSkinCustomGrid::SelectionMoved(const TGridRect& OldSel) {
    if (!HandleAllocated()) return;
    TRect A, B;
    GridRectToScreenRect(OldSel, A, true);
    GridRectToScreenRect(GetSelection(), B, true);
    const TRect I(std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                  std::min(A.Bottom, B.Bottom));
    auto Inv = [this](const TRect& R) {
        if (R.Right > R.Left && R.Bottom > R.Top) InvalidateScreen(R, false);
    };
    if (I.Right <= I.Left || I.Bottom <= I.Top) {
        Inv(A);
        Inv(B);
        return;
    }
    // The bands of the union that lie outside the part both share.
    const TRect U(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
                  std::max(A.Bottom, B.Bottom));
    // Left, top, right and bottom bands around the shared part, of which empty ones are skipped.
    // If a selection of 10 by 10 pixels grows downwards to 10 by 20, only the lower band from y 10
    // to 20 is repainted.
    Inv(TRect(U.Left, U.Top, I.Left, U.Bottom));
    Inv(TRect(I.Left, U.Top, I.Right, I.Top));
    Inv(TRect(I.Right, U.Top, U.Right, U.Bottom));
    Inv(TRect(I.Left, I.Bottom, I.Right, U.Bottom));
}

// Does what a user's move does: the cell changes and scrolls into view, the editor follows and
// Click runs. The last two steps happen even if SelectCell turned the move down, as MoveCurrent
// does not report it.
void TspSkinCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

// Setting the present value does nothing, not even a Click. Otherwise the anchor moves along and
// an existing range selection collapses.
void TspSkinCustomGrid::SetCol(int Value) {
    if (FCurrent.X != Value) FocusCell(Value, FCurrent.Y, true);
}

void TspSkinCustomGrid::SetRow(int Value) {
    if (FCurrent.Y != Value) FocusCell(FCurrent.X, Value, true);
}

void TspSkinCustomGrid::SetLeftCol(int Value) {
    if (FTopLeft.X != Value) MoveTopLeft(Value, FTopLeft.Y);
}

void TspSkinCustomGrid::SetTopRow(int Value) {
    if (FTopLeft.Y != Value) MoveTopLeft(FTopLeft.X, Value);
}

// ---- invalidation ----------------------------------------------------------------------------------

void TspSkinCustomGrid::InvalidateScreen(const TRect& R, bool Erase) {
    if (!HandleAllocated()) return;
    const win::RECT WR{R.Left, R.Top, R.Right, R.Bottom};
    win::InvalidateRect(Handle(), &WR, Erase);
}

void TspSkinCustomGrid::InvalidateCell(int ACol, int ARow) {
    InvalidateGridRect({ACol, ARow, ACol, ARow});
}

// The line after the last cell is included, so it is repainted with the cells. A range that is
// scrolled out gives an empty rectangle.
void TspSkinCustomGrid::InvalidateGridRect(TGridRect ARect) {
    if (!HandleAllocated()) return;
    TRect R;
    GridRectToScreenRect(ARect, R, true);
    InvalidateScreen(R, false);
}

void TspSkinCustomGrid::InvalidateCol(int ACol) {
    if (HandleAllocated()) InvalidateGridRect({ACol, 0, ACol, VisibleRowCount() + 1});
}

void TspSkinCustomGrid::InvalidateRow(int ARow) {
    if (HandleAllocated()) InvalidateGridRect({0, ARow, VisibleColCount() + 1, ARow});
}

// While a selection, sizing or move is under way the answer is yes whatever the point is.
bool TspSkinCustomGrid::Sizing(int X, int Y) {
    if (FGridState != gsNormal) return true;
    TGridDrawInfo DI;
    TGridState State;
    int Index, Pos, Ofs;
    // The results go to local variables, so merely asking leaves FGridState and the stored sizing
    // values alone.
    CalcSizingState(X, Y, State, Index, Pos, Ofs, DI);
    return State != gsNormal;
}

// ---- streaming ---------------------------------------------------------------------------------------

void TspSkinCustomGrid::DefineProperties(TFiler* Filer) {
    TspSkinControl::DefineProperties(Filer);
    if (!FSaveCellExtents) return;
    auto Define = [&](const char* Name, bool Rows) {
        // The reader and writer capture Rows by value, since they may run after Define has
        // returned. Loading goes through the public setters, so a list longer than the count
        // throws; the counts must be set before the lists are read.
        auto Read = [this, Rows](TReader* R) {
            R->ReadListBegin();
            for (int I = 0; !R->EndOfList(); ++I) {
                const int V = R->ReadInteger();
                if (Rows)
                    SetRowHeights(I, V);
                else
                    SetColWidths(I, V);
            }
            R->ReadListEnd();
        };
        auto Write = [this, Rows](TWriter* W) {
            W->WriteListBegin();
            for (int I = 0; I < (Rows ? FRowCount : FColCount); ++I)
                W->WriteInteger(Rows ? GetRowHeights(I) : GetColWidths(I));
            W->WriteListEnd();
        };
        // The last argument tells whether there is something to write, so a grid that uses only
        // default sizes stores no list.
        Filer->DefineProperty(Name, Read, Write, Rows ? FRowHeights.Present : FColWidths.Present);
    };
    Define("ColWidths", false);
    Define("RowHeights", true);
}
