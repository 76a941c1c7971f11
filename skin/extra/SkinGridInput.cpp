// The grid's mouse (selecting, sizing and moving rows and columns, auto-scrolling), keys, focus and
// messages.
#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinGrid.h"
#include "skin/extra/SkinGridEdit.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"
#include "platform/win/System.h"
#include "platform/win/WindowApi.h"

#include <algorithm>

namespace {

// Runs the grid's interaction around one state, FGridState. A press turns gsNormal into selecting,
// sizing or moving; mouse moves carry that on, helped by timer ticks when selecting or moving; a
// release applies the result, a cancel drops it, and both go back to gsNormal. The sizing and move
// lines are drawn with an XOR pen, so a line must be drawn again at its old place, under the same
// state, before its position changes. Keys take another path: they work out a wanted current cell
// and top-left cell, clamp both to the scrollable part and then apply them. WndProc feeds all this
// and decides which messages the base class sees, and when.
constexpr int kMoveLineWidth = 5;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;

} // namespace

// ---- mouse --------------------------------------------------------------------------------------------

bool TspSkinCustomGrid::IsActiveControl() {
    // With a parent form, the form's active control decides. Without one, the search climbs from
    // the focused window through its parents, so focus in a child window of the grid also counts
    // as the grid being active.
    if (TCustomForm* F = GetParentForm(this)) return F->ActiveControl() == this;
    if (!HandleAllocated()) return false;
    for (win::HWND W = win::GetFocus(); W; W = win::GetParent(W))
        if (W == Handle()) return true;
    return false;
}

// Hit-tests the cell borders for a sizing drag. SizingPos and SizingOfs are written only when a
// border is hit, so callers must look at State first. DI is filled only if some sizing option is
// in effect, which is why MouseDown calculates it again before using it for cells.
void TspSkinCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                        int& SizingOfs, TGridDrawInfo& DI) {
    State = gsNormal;
    Index = -1;
    TGridOptions Effective = FOptions;
    // In the designer both directions can be sized whatever the options say.
    if (Designing()) Effective += TGridOptions{goRowSizing, goColSizing};
    if (!Effective.Contains(goRowSizing) && !Effective.Contains(goColSizing)) return;
    CalcDrawInfo(DI);
    auto Axis = [&](const TGridAxisDrawInfo& A, int Pos, TGridState Sizing) {
        const int Range = A.LineWidth >= kGridSizingZone ? A.LineWidth : kGridSizingZone;
        const int Back = A.LineWidth >= kGridSizingZone ? 0 : (kGridSizingZone - A.LineWidth) / 2;
        int Line = A.FixedEnd;
        for (int I = A.FirstCell; I < A.CellCount; ++I) {
            // Line now holds the far edge of cell I, where its separator begins; the separator's
            // own width is added only after the test.
            Line += AxisExtent(A, I);
            if (Line > A.GridEnd) break;
            if (Line - Back <= Pos && Pos <= Line - Back + Range) {
                State = Sizing;
                SizingPos = Line;
                // The distance from pointer to border is kept so that the line does not jump to
                // the pointer: a border at 100 grabbed at 98 gives 2, and a move to 120 then puts
                // the line at 122.
                SizingOfs = Line - Pos;
                Index = I;
                return;
            }
            Line += A.LineWidth;
        }
        // When the cells reach the edge of the client area, that edge serves as the border of the
        // cell after the last full one. This index can equal CellCount, so MouseUp checks it
        // before setting a size.
        if (A.GridEnd == A.Extent && A.Extent - Back <= Pos && Pos <= A.Extent) {
            State = Sizing;
            SizingPos = A.Extent;
            SizingOfs = A.Extent - Pos;
            Index = A.LastFullCell + 1;
        }
    };
    // The axis data runs left to right, so the pointer is mirrored before it is compared. Columns
    // are sized only from within the fixed rows, and rows only from within the fixed columns.
    const int MX = Mirror(X);
    if (MX > DI.Horz.FixedEnd && Effective.Contains(goColSizing)) {
        if (Y < DI.Vert.FixedEnd) Axis(DI.Horz, MX, gsColSizing);
    } else if (Y > DI.Vert.FixedEnd && Effective.Contains(goRowSizing)) {
        if (MX < DI.Horz.FixedEnd) Axis(DI.Vert, Y, gsRowSizing);
    }
}

void TspSkinCustomGrid::StartGridTimer() {
    if (!HandleAllocated()) return;
    win::SetTimer(Handle(), kGridTimerId, kGridTimerMs, nullptr);
    FTimerOn = true;
}

void TspSkinCustomGrid::KillGridTimer() {
    // FTimerOn makes a second call harmless, so the paths that end a drag need not know whether
    // the timer was started.
    if (FTimerOn && HandleAllocated()) win::KillTimer(Handle(), kGridTimerId);
    FTimerOn = false;
}

// Drawing twice at the same FSizingPos restores the pixels. MouseDown draws the line, MouseMove
// erases and redraws it, and MouseUp or CancelPress erases it. The row or column form is chosen by
// FGridState, so the state must still be set when the line is erased.
void TspSkinCustomGrid::DrawSizingLine(const TGridDrawInfo& DI) {
    TCanvas* C = Canvas();
    TPen Saved;
    Saved.Assign(C->Pen());
    C->Pen()->SetStyle(psDot);
    C->Pen()->SetMode(pmXor);
    C->Pen()->SetColor(clWhite);
    C->Pen()->SetWidth(1);
    if (FGridState == gsRowSizing) {
        C->MoveTo(0, FSizingPos);
        C->LineTo(DI.Horz.GridEnd, FSizingPos);
    } else {
        // FSizingPos is kept in left-to-right coordinates and mirrored only here, matching what
        // MouseMove stores.
        const int X = Mirror(FSizingPos);
        C->MoveTo(X, 0);
        C->LineTo(X, DI.Vert.GridEnd);
    }
    C->SetPen(&Saved);
}

// Toggles the move line and records in FMoveLineShown whether it is now on screen. FMovePos and
// the scroll position must not change while it is shown, or the next call would draw a second line
// instead of erasing the first.
void TspSkinCustomGrid::DrawMove() {
    TCanvas* C = Canvas();
    TPen Saved;
    Saved.Assign(C->Pen());
    C->Pen()->SetStyle(psDot);
    C->Pen()->SetMode(pmXor);
    C->Pen()->SetColor(clWhite);
    C->Pen()->SetWidth(kMoveLineWidth);
    if (FGridState == gsRowMoving) {
        const TRect R = CellRect(0, FMovePos);
        // The line marks the side where the row or column will land. Moving row 2 to 5 draws it
        // under row 5; moving row 5 to 2 draws it above row 2.
        const int Y = FMoveIndex < FMovePos ? R.Bottom : R.Top;
        C->MoveTo(0, Y);
        C->LineTo(ClientWidth(), Y);
    } else {
        const TRect R = CellRect(FMovePos, 0);
        int X = FMoveIndex < FMovePos ? R.Right : R.Left;
        // In right-to-left layout a later column lies further left, so the two edges swap.
        if (RightToLeft()) X = FMoveIndex < FMovePos ? R.Left : R.Right;
        C->MoveTo(X, 0);
        C->LineTo(X, ClientHeight());
    }
    C->SetPen(&Saved);
    FMoveLineShown = !FMoveLineShown;
}

void TspSkinCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    HideEdit();
    if (!Designing() && (CanFocus() || !GetParentForm(this))) {
        SetFocus();
        // If the focus did not arrive, the press is dropped: the mouse capture is released and
        // neither the selection nor the base class handler sees it.
        if (!IsActiveControl()) {
            SetMouseCapture(false);
            return;
        }
    }
    if (Button == mbLeft && Shift.Contains(ssDouble))
        DblClick();
    else if (Button == mbLeft) {
        TGridDrawInfo DI;
        // Borders are tested before cells, so a press in the hit band starts sizing even where it
        // also lies on a fixed cell that could be dragged.
        CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DI);
        if (FGridState != gsNormal) {
            DrawSizingLine(DI);
        } else {
            CalcDrawInfo(DI);
            const TGridCoord Cell = CalcCoordFromPoint(X, Y, DI);
            if (Cell.X >= FFixedCols && Cell.Y >= FFixedRows) {
                if (FOptions.Contains(goEditing)) {
                    // With goEditing, a press on the current cell opens the editor, while a press
                    // elsewhere only moves there first. The state stays gsNormal, so no range can
                    // be dragged out in this mode.
                    if (Cell == FCurrent)
                        ShowEditor();
                    else {
                        MoveCurrent(Cell.X, Cell.Y, true, true);
                        UpdateEdit();
                    }
                    Click();
                } else {
                    FGridState = gsSelecting;
                    StartGridTimer();
                    // Shift keeps the current cell and moves only the anchor, which extends the
                    // selection; a plain press moves the current cell.
                    if (Shift.Contains(ssShift))
                        MoveAnchor(Cell);
                    else
                        MoveCurrent(Cell.X, Cell.Y, true, true);
                }
            } else if (FOptions.Contains(goRowMoving) && Cell.X >= 0 && Cell.X < FFixedCols &&
                       Cell.Y >= FFixedRows) {
                BeginMove(gsRowMoving, Cell.Y, TPoint(X, Y));
            } else if (FOptions.Contains(goColMoving) && Cell.Y >= 0 && Cell.Y < FFixedRows &&
                       Cell.X >= FFixedCols) {
                BeginMove(gsColMoving, Cell.X, TPoint(X, Y));
            }
        }
    }
    try {
        TspSkinControl::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        // The base class handler may throw after BeginMove has drawn its line; the line is taken
        // off the screen before the exception goes on.
        if (FMoveLineShown) DrawMove();
        throw;
    }
}

// Asks BeginColumnDrag or BeginRowDrag for leave first; on refusal the state stays as it was, with
// no line and no timer.
void TspSkinCustomGrid::BeginMove(TGridState State, int Index, const TPoint& MousePt) {
    FMoveIndex = FMovePos = Index;
    const bool Ok = State == gsColMoving ? BeginColumnDrag(FMoveIndex, FMovePos, MousePt)
                                         : BeginRowDrag(FMoveIndex, FMovePos, MousePt);
    if (!Ok) return;
    FGridState = State;
    // Pending painting must be done before the XOR line appears. A later repaint would wipe the
    // line, and the next toggle would then draw it rather than erase it.
    Update();
    DrawMove();
    StartGridTimer();
}

void TspSkinCustomGrid::MoveAndScroll(int Mouse, int CellHit, TGridDrawInfo& DI, TGridAxisDrawInfo& Axis,
                                      int ScrollBar, const TPoint& MousePt) {
    if (RightToLeft() && ScrollBar == 0) Mouse = ClientWidth() - Mouse;
    if (CellHit == FMovePos || (FMovePos == Axis.FirstCell && Mouse < Axis.FixedEnd) ||
        (FMovePos == Axis.CellCount - 1 && Mouse > Axis.GridEnd))
        return;
    // The line comes off before any scrolling, because a scroll would shift its pixels away from
    // where the next XOR draws.
    DrawMove();
    if (Mouse < Axis.FixedEnd) {
        if (FMovePos > Axis.FixedCount) {
            ModifyScrollBar(ScrollBar, kSbLineUp, 0, false);
            Update();
            CalcDrawInfo(DI);
        }
        CellHit = Axis.FirstCell;
    } else if (Mouse >= Axis.FullEnd) {
        // Scrolls one cell forward once the line already stands at the last full cell. Axis refers
        // to part of DI, so CalcDrawInfo also refreshes Axis.LastFullCell: with equal rows and 9
        // as the last full one, the scroll makes it 10, and 10 becomes the target.
        if (FMovePos == Axis.LastFullCell && FMovePos < Axis.CellCount - 1) {
            ModifyScrollBar(ScrollBar, kSbLineDown, 0, false);
            Update();
            CalcDrawInfo(DI);
        }
        CellHit = Axis.LastFullCell;
    } else if (CellHit < 0)
        CellHit = FMovePos;
    int Origin = FMoveIndex, Dest = CellHit;
    const bool Ok = FGridState == gsColMoving ? CheckColumnDrag(Origin, Dest, MousePt)
                                              : CheckRowDrag(Origin, Dest, MousePt);
    // CheckColumnDrag or CheckRowDrag can refuse the target; the line is then redrawn at its
    // former place.
    if (Ok) FMovePos = Dest;
    DrawMove();
}

void TspSkinCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    switch (FGridState) {
    case gsSelecting:
    case gsRowMoving:
    case gsColMoving: {
        const TGridCoord Cell = CalcCoordFromPoint(X, Y, DI);
        // The cell just after the last full one is accepted too, so a partly visible row or column
        // can be reached. Outside this area the selection stays as it is and a move is given -1.
        const bool Body = Cell.X >= FFixedCols && Cell.Y >= FFixedRows &&
                          Cell.X <= DI.Horz.LastFullCell + 1 && Cell.Y <= DI.Vert.LastFullCell + 1;
        if (FGridState == gsSelecting) {
            if (Body && !(Cell == FAnchor)) MoveAnchor(Cell);
        } else if (FGridState == gsColMoving)
            MoveAndScroll(X, Body ? Cell.X : -1, DI, DI.Horz, 0, TPoint(X, Y));
        else
            MoveAndScroll(Y, Body ? Cell.Y : -1, DI, DI.Vert, 1, TPoint(X, Y));
        break;
    }
    case gsRowSizing:
    case gsColSizing:
        // Erase, change, redraw: FSizingPos may change only between the two calls.
        DrawSizingLine(DI);
        FSizingPos = (FGridState == gsRowSizing ? Y : Mirror(X)) + FSizingOfs;
        DrawSizingLine(DI);
        break;
    default:
        break;
    }
    TspSkinControl::MouseMove(Shift, X, Y);
}

void TspSkinCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    try {
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        switch (FGridState) {
        case gsSelecting:
            // Replays the release point as a move, so the selection ends under the pointer even if
            // no move message came just before. The state must still be gsSelecting here.
            MouseMove(Shift, X, Y);
            KillGridTimer();
            UpdateEdit();
            Click();
            break;
        case gsRowSizing:
        case gsColSizing: {
            DrawSizingLine(DI);
            const bool Rows = FGridState == gsRowSizing;
            const TGridAxisDrawInfo& A = Rows ? DI.Vert : DI.Horz;
            // Finds the near edge of the sized cell, and the new size is the distance from there
            // to the line. With FixedEnd 50, cells of 64 and lines of 1, the second visible cell
            // starts at 115; a line dropped at 200 gives a size of 85.
            int Start = A.FixedEnd;
            for (int I = A.FirstCell; I < FSizingIndex; ++I)
                Start += AxisExtent(A, I) + A.LineWidth;
            const int NewSize = FSizingPos - Start;
            // A drag that leaves a cell of a pixel or less is taken as no drag.
            if (NewSize > 1 && FSizingIndex < A.CellCount) {
                if (Rows)
                    SetRowHeights(FSizingIndex, NewSize);
                else
                    SetColWidths(FSizingIndex, NewSize);
            }
            break;
        }
        case gsRowMoving:
        case gsColMoving: {
            if (FMoveLineShown) DrawMove();
            KillGridTimer();
            int Origin = FMoveIndex, Dest = FMovePos;
            const bool Cols = FGridState == gsColMoving;
            const bool Ok =
                Cols ? EndColumnDrag(Origin, Dest, TPoint(X, Y)) : EndRowDrag(Origin, Dest, TPoint(X, Y));
            // Dropping a row or column where it was picked up changes nothing, even when the drag
            // is approved.
            if (Ok && FMoveIndex != FMovePos) {
                if (Cols)
                    MoveColumn(FMoveIndex, FMovePos);
                else
                    MoveRow(FMoveIndex, FMovePos);
            }
            UpdateEdit();
            break;
        }
        default:
            UpdateEdit();
            break;
        }
    } catch (...) {
        // A throwing handler must not leave the grid in a drag that later mouse moves would carry
        // on.
        FGridState = gsNormal;
        throw;
    }
    FGridState = gsNormal;
    TspSkinControl::MouseUp(Button, Shift, X, Y);
}

// Moves the anchor by one cell in each direction given, stopping at the fixed cells and at the
// last row or column. Two directions can apply at once, so a pointer beyond a corner extends the
// selection diagonally.
void TspSkinCustomGrid::TimedScroll(TGridScrollDirection Direction) {
    TGridCoord A = FAnchor;
    if (Direction.Contains(sdLeft) && A.X > FFixedCols) --A.X;
    if (Direction.Contains(sdRight) && A.X < FColCount - 1) ++A.X;
    if (Direction.Contains(sdUp) && A.Y > FFixedRows) --A.Y;
    if (Direction.Contains(sdDown) && A.Y < FRowCount - 1) ++A.Y;
    if (!(A == FAnchor)) MoveAnchor(A);
}

void TspSkinCustomGrid::TimerTick() {
    if (FGridState != gsSelecting && FGridState != gsRowMoving && FGridState != gsColMoving) return;
    // A pointer held still sends no mouse moves, so the position is read from the system on each
    // tick. This keeps the scrolling going while the pointer rests outside the cells.
    win::POINT P;
    win::GetCursorPos(&P);
    win::ScreenToClient(Handle(), &P);
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord Cell = CalcCoordFromPoint(P.x, P.y, DI);
    if (FGridState == gsSelecting) {
        TGridScrollDirection D;
        const int X = Mirror(P.x);
        if (X < DI.Horz.FixedEnd)
            D.Include(sdLeft);
        else if (X > DI.Horz.FullEnd)
            D.Include(sdRight);
        if (P.y < DI.Vert.FixedEnd)
            D.Include(sdUp);
        else if (P.y > DI.Vert.FullEnd)
            D.Include(sdDown);
        if (!D.Empty()) TimedScroll(D);
    } else if (FGridState == gsRowMoving)
        MoveAndScroll(P.y, Cell.Y, DI, DI.Vert, 1, TPoint(P.x, P.y));
    else
        MoveAndScroll(P.x, Cell.X, DI, DI.Horz, 0, TPoint(P.x, P.y));
}

// Ends a press without applying it: no size is set and nothing is moved. The state is reset last
// because DrawSizingLine and DrawMove choose their direction by it.
void TspSkinCustomGrid::CancelPress() {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    switch (FGridState) {
    case gsSelecting:
        KillGridTimer();
        break;
    case gsRowSizing:
    case gsColSizing:
        DrawSizingLine(DI);
        break;
    case gsRowMoving:
    case gsColMoving:
        if (FMoveLineShown) DrawMove();
        KillGridTimer();
        break;
    default:
        break;
    }
    FGridState = gsNormal;
}

bool TspSkinCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    // The base class gets the first chance; the current row moves only if it declines. True is
    // returned even on the last row, so the wheel message counts as handled there.
    if (!TspSkinControl::DoMouseWheelDown(Shift, MousePos) && Row() < FRowCount - 1) SetRow(Row() + 1);
    return true;
}

bool TspSkinCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (!TspSkinControl::DoMouseWheelUp(Shift, MousePos) && Row() > FFixedRows) SetRow(Row() - 1);
    return true;
}

// ---- keys --------------------------------------------------------------------------------------------

void TspSkinCustomGrid::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinControl::KeyDown(Key, Shift);
    // A refused key becomes 0 and falls through to the default cases, so neither the cell nor the
    // view is asked to move.
    if (!CanGridAcceptKey(Key, Shift)) Key = 0;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const bool RowSelect = FOptions.Contains(goRowSelect);
    TGridCoord Cur = FCurrent, TL = FTopLeft;
    // A page is one less than the number of full cells, so one stays in view: with top row 10 and
    // last full row 19, a page is 9 and row 19 becomes the top. It is at least 1, so paging still
    // moves in a very small grid.
    const int PageW = std::max(1, DI.Horz.LastFullCell - FTopLeft.X);
    const int PageH = std::max(1, DI.Vert.LastFullCell - FTopLeft.Y);
    const int Factor = RightToLeft() ? -1 : 1;
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
        // Ctrl with Up or Down scrolls the view by a row and leaves the current cell alone.
        case win::VK_UP:
            --TL.Y;
            break;
        case win::VK_DOWN:
            ++TL.Y;
            break;
        case win::VK_LEFT:
            if (!RowSelect) {
                Cur.X -= Factor * PageW;
                TL.X -= Factor * PageW;
            }
            break;
        case win::VK_RIGHT:
            if (!RowSelect) {
                Cur.X += Factor * PageW;
                TL.X += Factor * PageW;
            }
            break;
        case win::VK_PRIOR:
            Cur.Y = FTopLeft.Y;
            break;
        case win::VK_NEXT:
            Cur.Y = DI.Vert.LastFullCell;
            break;
        case win::VK_HOME:
            Cur = {FFixedCols, FFixedRows};
            break;
        case win::VK_END:
            Cur = {FColCount - 1, FRowCount - 1};
            break;
        default:
            break;
        }
    } else {
        switch (Key) {
        case win::VK_UP:
            --Cur.Y;
            break;
        case win::VK_DOWN:
            ++Cur.Y;
            break;
        case win::VK_LEFT:
            // With whole rows selected there is no column to move to, so Left and Right step
            // through the rows instead.
            if (RowSelect)
                Cur.Y -= Factor;
            else
                Cur.X -= Factor;
            break;
        case win::VK_RIGHT:
            if (RowSelect)
                Cur.Y += Factor;
            else
                Cur.X += Factor;
            break;
        case win::VK_NEXT:
            // Cell and view move by the same amount, so the current cell keeps its place on screen
            // until a clamp intervenes.
            Cur.Y += PageH;
            TL.Y += PageH;
            break;
        case win::VK_PRIOR:
            Cur.Y -= PageH;
            TL.Y -= PageH;
            break;
        case win::VK_HOME:
            if (RowSelect)
                Cur.Y = FFixedRows;
            else
                Cur.X = FFixedCols;
            break;
        case win::VK_END:
            if (RowSelect)
                Cur.Y = FRowCount - 1;
            else
                Cur.X = FColCount - 1;
            break;
        case win::VK_TAB:
            if (!Shift.Contains(ssAlt)) {
                // Steps over columns without a tab stop in the direction the key asks for, until one
                // with a stop or the starting column is reached.
                const bool Back = Shift.Contains(ssShift);
                const TGridCoord Start = Cur;
                // Running past a row's end goes on in the next row and wraps from the last cell to
                // the first. With 5 columns, 10 rows and one fixed of each, Tab at (4, 9) gives
                // (1, 1). The test against Start ends the loop when no column has a tab stop.
                do {
                    if (Back) {
                        if (--Cur.X < FFixedCols) {
                            Cur.X = FColCount - 1;
                            if (--Cur.Y < FFixedRows) Cur.Y = FRowCount - 1;
                        }
                    } else if (++Cur.X >= FColCount) {
                        Cur.X = FFixedCols;
                        if (++Cur.Y >= FRowCount) Cur.Y = FFixedRows;
                    }
                } while (!GetTabStops(Cur.X) && !(Cur == Start));
                // Here Shift only meant backwards. Left in, it would reach FocusCell below as it
                // does for Shift with an arrow key.
                Shift.Exclude(ssShift);
            }
            break;
        case win::VK_F2:
            SetEditorMode(true);
            break;
        default:
            break;
        }
    }
    const TGridCoord MaxTL = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    // MaxTL can lie before the first scrollable cell, and std::clamp needs its upper bound to be
    // no less than its lower one, hence the inner std::max.
    TL.X = std::clamp(TL.X, FFixedCols, std::max(FFixedCols, MaxTL.X));
    TL.Y = std::clamp(TL.Y, FFixedRows, std::max(FFixedRows, MaxTL.Y));
    if (!(TL == FTopLeft)) MoveTopLeft(TL.X, TL.Y);
    // Relies on at least one column and one row that are not fixed; otherwise the bounds of the
    // clamp would cross.
    Cur.X = std::clamp(Cur.X, FFixedCols, FColCount - 1);
    Cur.Y = std::clamp(Cur.Y, FFixedRows, FRowCount - 1);
    if (!(Cur == FCurrent)) FocusCell(Cur.X, Cur.Y, !Shift.Contains(ssShift));
}

void TspSkinCustomGrid::KeyPress(char& Key) {
    TspSkinControl::KeyPress(Key);
    // Enter toggles the editor and is then consumed, unless the editor is always shown, in which
    // case the key passes through unchanged.
    if (!FOptions.Contains(goAlwaysShowEditor) && Key == kEnter) {
        if (FEditorMode)
            HideEditor();
        else
            ShowEditor();
        Key = 0;
    }
}

void TspSkinCustomGrid::DoExit() {
    TspSkinControl::DoExit();
    if (!FOptions.Contains(goAlwaysShowEditor)) HideEditor();
}

// Other is the window at the far end of the focus change. Focus passing between the grid and its
// own editor must not hide or update that editor, but the selection is still repainted when the
// focus leaves for it.
void TspSkinCustomGrid::FocusChanged(bool Got, win::HWND Other) {
    const bool FromEditor =
        FInplaceEdit && FInplaceEdit->HandleAllocated() && Other == FInplaceEdit->Handle();
    if (Got) {
        if (!FromEditor) {
            InvalidateGridRect(GetSelection());
            if (HandleAllocated() && win::IsWindowVisible(Handle())) UpdateEdit();
        }
    } else {
        InvalidateGridRect(GetSelection());
        if (!FromEditor) HideEdit();
    }
}

void TspSkinCustomGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TspSkinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == reinterpret_cast<TComponent*>(FHScrollBar)) FHScrollBar = nullptr;
    if (AComponent == reinterpret_cast<TComponent*>(FVScrollBar)) FVScrollBar = nullptr;
}

void TspSkinCustomGrid::CursorFor(TMessage& Message) {
    TGridState State = FGridState;
    // While a drag is on, its own state decides the cursor, wherever the pointer is. Otherwise the
    // borders are tested at FHitTest, which WM_NCHITTEST stored just before.
    if (State == gsNormal) {
        TGridDrawInfo DI;
        int Index, Pos, Ofs;
        CalcSizingState(FHitTest.X, FHitTest.Y, State, Index, Pos, Ofs, DI);
    }
    if (State == gsRowSizing || State == gsColSizing) {
        win::SetCursor(Screen->Cursors(State == gsRowSizing ? crVSplit : crHSplit));
        // A nonzero result marks the cursor as set, so that default handling does not replace it.
        Message.Result = 1;
        return;
    }
    TspSkinControl::WndProc(Message);
}

void TspSkinCustomGrid::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_PAINT:
        TspSkinControl::WndProc(Message);
        // FInScrollUpdate stops a paint caused by a scroll range update from starting another one.
        if (!FInScrollUpdate) UpdateScrollRange();
        return;
    case win::WM_SIZE:
        TspSkinControl::WndProc(Message);
        // In right-to-left layout positions are measured from the right edge, so a new width
        // shifts every cell and not just the uncovered strip.
        if (RightToLeft() || (!Skinned() && FOptions.Contains(goRowSelect))) Invalidate();
        UpdateScrollRange();
        return;
    case win::WM_TIMER:
        if (Message.WParam == kGridTimerId) {
            TimerTick();
            return;
        }
        break;
    case win::WM_HSCROLL:
    case win::WM_VSCROLL:
        // From outside the grid the position comes in the message's high word.
        ModifyScrollBar(Message.Msg == win::WM_HSCROLL ? 0 : 1, win::LOWORD(Message.WParam),
                        win::HIWORD(Message.WParam), true);
        return;
    case win::WM_GETDLGCODE: {
        Message.Result = win::DLGC_WANTARROWS;
        // Arrow keys are claimed in either case; Tab and characters only when whole rows are not
        // selected, so that otherwise dialog navigation keeps them.
        if (!FOptions.Contains(goRowSelect)) {
            if (FOptions.Contains(goTabs)) Message.Result |= win::DLGC_WANTTAB;
            if (FOptions.Contains(goEditing)) Message.Result |= win::DLGC_WANTCHARS;
        }
        return;
    }
    case win::CM_WANTSPECIALKEY:
        // Claims Enter while editing is on, so that the dialog's default button does not take it.
        if (Message.WParam == win::VK_RETURN && FOptions.Contains(goEditing)) {
            Message.Result = 1;
            return;
        }
        break;
    case win::WM_CHAR:
        if (FOptions.Contains(goEditing)) {
            const auto Ch = static_cast<unsigned char>(Message.WParam);
            // Backspace and printable characters open the editor with that character and go no
            // further. Enter, being 13, falls through to the base class.
            if (Ch == kBackspace || Ch >= 32) {
                ShowEditorChar(static_cast<char>(Ch));
                return;
            }
        }
        break;
    case win::WM_NCHITTEST:
        // The base class sets the result first; the point is then kept in client coordinates for
        // CursorFor.
        TspSkinControl::WndProc(Message);
        FHitTest =
            ScreenToClient(TPoint(win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam)));
        return;
    case win::WM_SETCURSOR:
        if (win::LOWORD(Message.LParam) == win::HTCLIENT) {
            CursorFor(Message);
            return;
        }
        break;
    case win::WM_SETFOCUS:
        TspSkinControl::WndProc(Message);
        FocusChanged(true, reinterpret_cast<win::HWND>(Message.WParam));
        return;
    case win::WM_KILLFOCUS:
        TspSkinControl::WndProc(Message);
        FocusChanged(false, reinterpret_cast<win::HWND>(Message.WParam));
        return;
    case win::WM_LBUTTONDOWN:
        if (FInplaceEdit) FInplaceEdit->SetClickTime(win::GetMessageTime());
        break;
    case win::CM_CANCELMODE:
        // The editor and the base class handle the cancel before the grid drops its own press.
        if (FInplaceEdit) FInplaceEdit->WndProc(Message);
        TspSkinControl::WndProc(Message);
        CancelPress();
        return;
    case win::CM_FONTCHANGED:
        if (FInplaceEdit) FInplaceEdit->SetFont(Font());
        break;
    case win::CM_VISIBLECHANGED:
        TspSkinControl::WndProc(Message);
        // The scroll bars are separate controls, so they have to be shown and hidden along with
        // the grid.
        if (FHScrollBar) FHScrollBar->SetVisible(Visible());
        if (FVScrollBar) FVScrollBar->SetVisible(Visible());
        return;
    case win::CM_DESIGNHITTEST:
        Message.Result =
            Sizing(win::GET_X_LPARAM(Message.LParam), win::GET_Y_LPARAM(Message.LParam)) ? -1 : 0;
        return;
    default:
        break;
    }
    TspSkinControl::WndProc(Message);
}
