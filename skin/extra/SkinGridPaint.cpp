// The grid's looks (the skin's cell pictures or plain fills with 3-D fixed cells), and its mouse,
// keyboard and focus handling.
#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinGrid.h"
#include "skin/extra/SkinGridEdit.h"

#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinData.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinViewData.h"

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

constexpr int kMoveLineWidth = 5;
constexpr char kBackspace = 8;
constexpr char kEnter = 13;

TRect Mirrored(const TRect& R, int W) {
    return TRect(W - R.Right, R.Top, W - R.Left, R.Bottom);
}

} // namespace

// ---- skin ----------------------------------------------------------------------------------------------

void TspSkinCustomGrid::GetSkinData() {
    FSkin = nullptr;
    FPicture = FBGPicture = nullptr;
    TspSkinControl::GetSkinData();
    TspSkinData* SD = SkinData();
    if (ControlIndex == -1 || !SD) return;
    auto* D = dynamic_cast<TspDataSkinGridControl*>(SD->CtrlList[ControlIndex].get());
    auto Picture = [SD](int Index) -> TBitmap* {
        return Index >= 0 && Index < static_cast<int>(SD->ActivePictures.size())
                   ? SD->ActivePictures[Index].get()
                   : nullptr;
    };
    if (!D || IsNullRect(D->FixedCellRect) || !Picture(D->PictureIndex)) {
        ControlIndex = -1; // another kind of description, or no fixed picture: the default look
        return;
    }
    FSkin = D;
    FSelectCellRect = IsNullRect(D->SelectCellRect) ? D->FocusCellRect : D->SelectCellRect;
    FFocusCellRect = IsNullRect(D->FocusCellRect) ? D->SelectCellRect : D->FocusCellRect;
    FPicture = Picture(D->PictureIndex);
    FBGPicture = Picture(D->BGPictureIndex);
}

void TspSkinCustomGrid::ChangeSkinData() {
    GetSkinData();
    if (SkinData() && FSkin && FSkin->CursorIndex != -1)
        SetCursor(SkinData()->StartCursorIndex + FSkin->CursorIndex);
    else
        SetCursor(crDefault);
    if (Skinned() && UseSkinCellHeight && FDefaultRowHeight != RectHeight(FSelectCellRect))
        SetDefaultRowHeight(RectHeight(FSelectCellRect));
    else
        Invalidate();
}

TRect TspSkinCustomGrid::GetNewTextRect(const TRect& Rect, TGridDrawState State) {
    if (!Skinned()) return Rect;
    const bool Fixed = State.Contains(gdFixed);
    const TRect P = Fixed ? FSkin->FixedCellRect : FSelectCellRect;
    const TRect T = Fixed ? FSkin->FixedCellTextRect : FSkin->CellTextRect;
    if (IsNullRect(T)) return Rect;
    const int L = Rect.Left + T.Left, Tp = Rect.Top + T.Top;
    const int DH = UseSkinCellHeight ? 0 : RectHeight(Rect) - RectHeight(FSkin->FixedCellRect);
    return TRect(L, Tp, L + RectWidth(T) + (RectWidth(Rect) - RectWidth(P)), Tp + RectHeight(T) + DH);
}

void TspSkinCustomGrid::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    Invalidate();
}

void TspSkinCustomGrid::SetWallpaper(TBitmap* Value) {
    if (!FWallpaper) FWallpaper = std::make_unique<TBitmap>();
    FWallpaper->Assign(Value);
    if (Value) FTransparent = true;
    Invalidate();
}

void TspSkinCustomGrid::SetWallpaperStretch(bool Value) {
    FWallpaperStretch = Value;
    if (FWallpaper && !FWallpaper->Empty()) Invalidate();
}

// ---- painting ----------------------------------------------------------------------------------------

void TspSkinCustomGrid::PaintWallPaper(TCanvas* C) {
    if (!FBGPicture || FBGPicture->Width() <= 0 || FBGPicture->Height() <= 0) return;
    for (int X = 0; X <= Width() / FBGPicture->Width(); ++X)
        for (int Y = 0; Y <= Height() / FBGPicture->Height(); ++Y)
            C->Draw(X * FBGPicture->Width(), Y * FBGPicture->Height(), FBGPicture);
}

void TspSkinCustomGrid::SetParentImage(TBitmap* B) {
    if (!FTransparent) return;
    B->SetSize(Width(), Height());
    if (!FWallpaper || FWallpaper->Empty())
        GetParentImage(this, B->Canvas());
    else if (FWallpaperStretch)
        B->Canvas()->StretchDraw(TRect(0, 0, Width(), Height()), FWallpaper.get());
    else
        for (int X = 0; X <= Width() / std::max(1, FWallpaper->Width()); ++X)
            for (int Y = 0; Y <= Height() / std::max(1, FWallpaper->Height()); ++Y)
                B->Canvas()->Draw(X * FWallpaper->Width(), Y * FWallpaper->Height(), FWallpaper.get());
}

void TspSkinCustomGrid::PaintBackground() {
    if (Skinned() && FBGPicture && !FTransparent)
        PaintWallPaper(Canvas());
    else if (FTransparent) {
        TBitmap B;
        SetParentImage(&B);
        Canvas()->Draw(0, 0, &B);
    }
}

void TspSkinCustomGrid::Paint() {
    if (Width() < 1 || Height() < 1) return;
    GetSkinData();
    PaintBackground();
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    if (DI.Horz.LineWidth > 0 || DI.Vert.LineWidth > 0) DrawLines(DI);
    const auto& H = DI.Horz;
    const auto& V = DI.Vert;
    DrawCells(0, 0, 0, 0, H.FixedEnd, V.FixedEnd, FFixedColor, {gdFixed}, DI);
    DrawCells(FTopLeft.X, 0, H.FixedEnd - FColOffset, 0, H.GridEnd, V.FixedEnd, FFixedColor, {gdFixed}, DI);
    DrawCells(0, FTopLeft.Y, 0, V.FixedEnd, H.FixedEnd, V.GridEnd, FFixedColor, {gdFixed}, DI);
    DrawCells(FTopLeft.X, FTopLeft.Y, H.FixedEnd - FColOffset, V.FixedEnd, H.GridEnd, V.GridEnd, Color(), {},
              DI);

    if (!Designing() && FOptions.Contains(goRowSelect) && DefaultDrawing && Focused() && !Skinned()) {
        TRect R;
        GridRectToScreenRect(GetSelection(), R, false);
        DrawSkinFocusRect(Canvas(), R);
    }
    if ((!Skinned() || !FBGPicture) && !FTransparent) {
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->Brush()->SetColor(Skinned() ? FSkin->BGColor : Color());
        auto Fill = [this](TRect R) { Canvas()->FillRect(FRightToLeft ? Mirrored(R, ClientWidth()) : R); };
        if (H.GridEnd < H.Extent) Fill(TRect(H.GridEnd, 0, H.Extent + 1, V.GridEnd));
        if (V.GridEnd < V.Extent) Fill(TRect(0, V.GridEnd, H.Extent, V.Extent));
    }
}

void TspSkinCustomGrid::DrawLines(const TGridDrawInfo& DI) {
    TColor LineColor = Skinned() ? FSkin->LinesColor : FGridLineColor;
    if (ColorToRGB(Color()) == clSilver) LineColor = clGray;
    const auto& H = DI.Horz;
    const auto& V = DI.Vert;
    const bool FH = FOptions.Contains(goFixedHorzLine), FV = FOptions.Contains(goFixedVertLine);
    const bool BH = FOptions.Contains(goHorzLine), BV = FOptions.Contains(goVertLine);
    DrawLineArea(!FH, FH, FV, LineColor, FFixedColor, TRect(0, 0, H.FixedEnd, V.FixedEnd), 0, 0, DI);
    DrawLineArea(!FH, FH, FV, LineColor, FFixedColor, TRect(H.FixedEnd, 0, H.GridEnd, V.FixedEnd), FTopLeft.X,
                 0, DI);
    DrawLineArea(!FH, FH, FV, LineColor, FFixedColor, TRect(0, V.FixedEnd, H.FixedEnd, V.GridEnd), 0,
                 FTopLeft.Y, DI);
    DrawLineArea(!BH, BH, BV, LineColor, Color(), TRect(H.FixedEnd, V.FixedEnd, H.GridEnd, V.GridEnd),
                 FTopLeft.X, FTopLeft.Y, DI);
}

void TspSkinCustomGrid::DrawLineArea(bool HorzFirst, bool HorzOn, bool VertOn, TColor OnColor,
                                     TColor OffColor, const TRect& Area, int FirstCol, int FirstRow,
                                     const TGridDrawInfo& DI) {
    if (Area.Right <= Area.Left || Area.Bottom <= Area.Top) return;
    TCanvas* C = Canvas();
    C->Brush()->SetStyle(bsSolid);
    // A line of width W centred on its position covers the W pixels after the cell it follows.
    auto Direction = [&](bool Horz) {
        const TGridAxisDrawInfo& A = Horz ? DI.Vert : DI.Horz;
        if (A.LineWidth <= 0) return;
        C->Brush()->SetColor((Horz ? HorzOn : VertOn) ? OnColor : OffColor);
        const int Start = Horz ? Area.Top : Area.Left;
        const int End = Horz ? Area.Bottom : Area.Right;
        int Cell = Horz ? FirstRow : FirstCol;
        // A single column scrolled by pixels takes its line along.
        const bool Shifted = !Horz && FirstCol == FTopLeft.X && Area.Left == DI.Horz.FixedEnd;
        int Pos = Start + AxisExtent(A, Cell) - (Shifted ? FColOffset : 0);
        for (bool First = true; First || Pos <= End + A.LineWidth; First = false) {
            TRect R = Horz ? TRect(Area.Left, Pos, Area.Right, Pos + A.LineWidth)
                           : TRect(Pos, Area.Top, Pos + A.LineWidth, Area.Bottom);
            if (FRightToLeft) R = Mirrored(R, ClientWidth());
            C->FillRect(R);
            if (++Cell >= A.CellCount) break;
            Pos += AxisExtent(A, Cell) + A.LineWidth;
        }
    };
    Direction(HorzFirst);
    Direction(!HorzFirst);
}

void TspSkinCustomGrid::SetCellFont(bool Fixed, TColor FontColor) {
    TFont* F = Canvas()->Font();
    F->Assign(Font());
    if (UseSkinFont) {
        F->SetName(Fixed ? FSkin->FixedFontName : FSkin->FontName);
        F->SetHeight(Fixed ? FSkin->FixedFontHeight : FSkin->FontHeight);
        F->SetStyle(Fixed ? FSkin->FixedFontStyle : FSkin->FontStyle);
    }
    F->SetColor(FontColor);
    if (SkinData()->ResourceStrData()) F->SetCharSet(SkinData()->ResourceStrData()->CharSet);
}

void TspSkinCustomGrid::DrawCellPicture(const TRect& Where, TGridDrawState State) {
    const int W = RectWidth(Where), H = RectHeight(Where);
    TRect P;
    int LO, RO;
    TRect TR;
    bool Stretch;
    TColor FontColor;
    const bool Fixed = State.Contains(gdFixed);
    if (Fixed) {
        P = FSkin->FixedCellRect;
        LO = FSkin->FixedCellLeftOffset;
        RO = FSkin->FixedCellRightOffset;
        TR = FSkin->FixedCellTextRect;
        Stretch = FSkin->FixedCellStretchEffect;
        FontColor = FSkin->FixedFontColor;
    } else {
        const bool Focus = State.Contains(gdFocused) || FOptions.Contains(goRowSelect);
        P = Focus ? FFocusCellRect : FSelectCellRect;
        LO = FSkin->CellLeftOffset;
        RO = FSkin->CellRightOffset;
        TR = FSkin->CellTextRect;
        Stretch = FSkin->CellStretchEffect;
        FontColor = Focus ? FSkin->FocusFontColor : FSkin->SelectFontColor;
    }
    TBitmap B;
    if (UseSkinCellHeight)
        CreateHSkinImage(LO, RO, &B, FPicture, P, W, RectHeight(P), Stretch);
    else {
        B.SetSize(W, H);
        CreateStretchImage(&B, FPicture, P, TRect(LO, TR.Top, RectWidth(P) - RO, TR.Bottom), true);
    }
    SetCellFont(Fixed, FontColor);
    if (FSkin->ShowFocus && State.Contains(gdFocused) && !FOptions.Contains(goRowSelect)) {
        B.Canvas()->Font()->SetColor(FontColor);
        DrawSkinFocusRect(B.Canvas(), TRect(0, 0, W, H));
    }
    Canvas()->Draw(Where.Left, Where.Top, &B);
}

void TspSkinCustomGrid::DrawCells(int ACol, int ARow, int StartX, int StartY, int StopX, int StopY,
                                  TColor AColor, TGridDrawState BaseState, const TGridDrawInfo& DI) {
    TCanvas* C = Canvas();
    const TGridRect Sel = GetSelection();
    const bool Active = IsActiveControl();
    const int CW = ClientWidth();
    int CurRow = ARow, Y = StartY;
    while (Y < StopY && CurRow < FRowCount) {
        const int RowH = GetRowHeights(CurRow);
        int CurCol = ACol, X = StartX;
        while (X < StopX && CurCol < FColCount) {
            const int ColW = GetColWidths(CurCol);
            TRect Where(X, Y, X + ColW, Y + RowH);
            if (FRightToLeft) Where = Mirrored(Where, CW);
            win::RECT WR{Where.Left, Where.Top, Where.Right, Where.Bottom};
            if (ColW > 0 && win::RectVisible(C->Handle(), &WR)) {
                TGridDrawState State = BaseState;
                const bool IsCurrent = CurCol == FCurrent.X && CurRow == FCurrent.Y;
                if (Active && IsCurrent) State.Include(gdFocused);
                if (CurCol >= Sel.Left && CurCol <= Sel.Right && CurRow >= Sel.Top && CurRow <= Sel.Bottom)
                    State.Include(gdSelected);
                const bool Covered = State.Contains(gdFocused) && FOptions.Contains(goEditing) &&
                                     FEditorMode && FInplaceEdit && FInplaceEdit->EditVisible() &&
                                     !Designing();
                if (!Covered) {
                    if (DefaultDrawing || Designing()) {
                        if (!Skinned()) {
                            C->Font()->Assign(Font());
                            C->Brush()->SetStyle(bsSolid);
                            const bool Selected = State.Contains(gdSelected);
                            if (Selected &&
                                (!State.Contains(gdFocused) || FOptions.Contains(goDrawFocusSelected) ||
                                 FOptions.Contains(goRowSelect))) {
                                C->Brush()->SetColor(clHighlight);
                                C->Font()->SetColor(clHighlightText);
                                C->FillRect(Where);
                            } else if (!FTransparent || State.Contains(gdFixed)) {
                                C->Brush()->SetColor(AColor);
                                C->FillRect(Where);
                                if (State.Contains(gdFixed)) Frm3D(C, Where, clBtnHighlight, clBtnShadow);
                            }
                        } else if (State.Contains(gdSelected) || State.Contains(gdFocused) ||
                                   State.Contains(gdFixed))
                            DrawCellPicture(Where, State);
                        else {
                            SetCellFont(false, FSkin->FontColor);
                            if (!FBGPicture && !FTransparent) {
                                C->Brush()->SetStyle(bsSolid);
                                C->Brush()->SetColor(FSkin->BGColor);
                                C->FillRect(Where);
                            }
                        }
                    }
                    DrawCell(CurCol, CurRow, Where, State);
                    if (DefaultDrawing && !Skinned() && !Designing() && State.Contains(gdFocused) &&
                        !(FOptions.Contains(goEditing) && FOptions.Contains(goAlwaysShowEditor)) &&
                        !FOptions.Contains(goRowSelect))
                        DrawSkinFocusRect(C, Where);
                }
            }
            X += ColW + DI.Horz.LineWidth;
            ++CurCol;
        }
        Y += RowH + DI.Vert.LineWidth;
        ++CurRow;
    }
}

// ---- mouse --------------------------------------------------------------------------------------------

bool TspSkinCustomGrid::IsActiveControl() {
    if (TCustomForm* F = GetParentForm(this)) return F->ActiveControl() == this;
    if (!HandleAllocated()) return false;
    for (win::HWND W = win::GetFocus(); W; W = win::GetParent(W))
        if (W == Handle()) return true;
    return false;
}

void TspSkinCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos,
                                        int& SizingOfs, TGridDrawInfo& DI) {
    State = gsNormal;
    Index = -1;
    TGridOptions Effective = FOptions;
    if (Designing()) Effective += TGridOptions{goRowSizing, goColSizing};
    if (!Effective.Contains(goRowSizing) && !Effective.Contains(goColSizing)) return;
    CalcDrawInfo(DI);
    auto Axis = [&](const TGridAxisDrawInfo& A, int Pos, TGridState Sizing) {
        const int Range = A.LineWidth >= kGridSizingZone ? A.LineWidth : kGridSizingZone;
        const int Back = A.LineWidth >= kGridSizingZone ? 0 : (kGridSizingZone - A.LineWidth) / 2;
        int Line = A.FixedEnd;
        for (int I = A.FirstCell; I < A.CellCount; ++I) {
            Line += AxisExtent(A, I);
            if (Line > A.GridEnd) break;
            if (Line - Back <= Pos && Pos <= Line - Back + Range) {
                State = Sizing;
                SizingPos = Line;
                SizingOfs = Line - Pos;
                Index = I;
                return;
            }
            Line += A.LineWidth;
        }
        if (A.GridEnd == A.Extent && A.Extent - Back <= Pos && Pos <= A.Extent) {
            State = Sizing;
            SizingPos = A.Extent;
            SizingOfs = A.Extent - Pos;
            Index = A.LastFullCell + 1;
        }
    };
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
    if (FTimerOn && HandleAllocated()) win::KillTimer(Handle(), kGridTimerId);
    FTimerOn = false;
}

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
        const int X = Mirror(FSizingPos);
        C->MoveTo(X, 0);
        C->LineTo(X, DI.Vert.GridEnd);
    }
    C->SetPen(&Saved);
}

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
        const int Y = FMoveIndex < FMovePos ? R.Bottom : R.Top;
        C->MoveTo(0, Y);
        C->LineTo(ClientWidth(), Y);
    } else {
        const TRect R = CellRect(FMovePos, 0);
        int X = FMoveIndex < FMovePos ? R.Right : R.Left;
        if (FRightToLeft) X = FMoveIndex < FMovePos ? R.Left : R.Right;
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
        if (!IsActiveControl()) {
            SetMouseCapture(false);
            return;
        }
    }
    if (Button == mbLeft && Shift.Contains(ssDouble))
        DblClick();
    else if (Button == mbLeft) {
        TGridDrawInfo DI;
        CalcSizingState(X, Y, FGridState, FSizingIndex, FSizingPos, FSizingOfs, DI);
        if (FGridState != gsNormal) {
            DrawSizingLine(DI);
        } else {
            CalcDrawInfo(DI);
            const TGridCoord Cell = CalcCoordFromPoint(X, Y, DI);
            if (Cell.X >= FFixedCols && Cell.Y >= FFixedRows) {
                if (FOptions.Contains(goEditing)) {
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
                    if (Shift.Contains(ssShift))
                        MoveAnchor(Cell);
                    else
                        MoveCurrent(Cell.X, Cell.Y, true, true);
                }
            } else if (FOptions.Contains(goRowMoving) && Cell.X >= 0 && Cell.X < FFixedCols &&
                       Cell.Y >= FFixedRows) {
                FMoveIndex = FMovePos = Cell.Y;
                if (BeginRowDrag(FMoveIndex, FMovePos, TPoint(X, Y))) {
                    FGridState = gsRowMoving;
                    Update();
                    DrawMove();
                    StartGridTimer();
                }
            } else if (FOptions.Contains(goColMoving) && Cell.Y >= 0 && Cell.Y < FFixedRows &&
                       Cell.X >= FFixedCols) {
                FMoveIndex = FMovePos = Cell.X;
                if (BeginColumnDrag(FMoveIndex, FMovePos, TPoint(X, Y))) {
                    FGridState = gsColMoving;
                    Update();
                    DrawMove();
                    StartGridTimer();
                }
            }
        }
    }
    try {
        TspSkinControl::MouseDown(Button, Shift, X, Y);
    } catch (...) {
        if (FMoveLineShown) DrawMove();
        throw;
    }
}

void TspSkinCustomGrid::MoveAndScroll(int Mouse, int CellHit, TGridDrawInfo& DI, TGridAxisDrawInfo& Axis,
                                      int ScrollBar, const TPoint& MousePt) {
    if (FRightToLeft && ScrollBar == 0) Mouse = ClientWidth() - Mouse;
    if (CellHit == FMovePos || (FMovePos == Axis.FirstCell && Mouse < Axis.FixedEnd) ||
        (FMovePos == Axis.CellCount - 1 && Mouse > Axis.GridEnd))
        return;
    DrawMove();
    if (Mouse < Axis.FixedEnd) {
        if (FMovePos > Axis.FixedCount) {
            ModifyScrollBar(ScrollBar, kSbLineUp, 0, false);
            Update();
            CalcDrawInfo(DI);
        }
        CellHit = Axis.FirstCell;
    } else if (Mouse >= Axis.FullEnd) {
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
        FGridState = gsNormal;
        throw;
    }
    FGridState = gsNormal;
    TspSkinControl::MouseUp(Button, Shift, X, Y);
}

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

void TspSkinCustomGrid::CancelMode() {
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
    if (!CanGridAcceptKey(Key, Shift)) Key = 0;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const bool RowSelect = FOptions.Contains(goRowSelect);
    TGridCoord Cur = FCurrent, TL = FTopLeft;
    const int PageW = std::max(1, DI.Horz.LastFullCell - FTopLeft.X);
    const int PageH = std::max(1, DI.Vert.LastFullCell - FTopLeft.Y);
    const int Factor = FRightToLeft ? -1 : 1;
    if (Shift.Contains(ssCtrl)) {
        switch (Key) {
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
    TL.X = std::clamp(TL.X, FFixedCols, std::max(FFixedCols, MaxTL.X));
    TL.Y = std::clamp(TL.Y, FFixedRows, std::max(FFixedRows, MaxTL.Y));
    if (!(TL == FTopLeft)) MoveTopLeft(TL.X, TL.Y);
    Cur.X = std::clamp(Cur.X, FFixedCols, FColCount - 1);
    Cur.Y = std::clamp(Cur.Y, FFixedRows, FRowCount - 1);
    if (!(Cur == FCurrent)) FocusCell(Cur.X, Cur.Y, !Shift.Contains(ssShift));
}

void TspSkinCustomGrid::KeyPress(char& Key) {
    TspSkinControl::KeyPress(Key);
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
    if (State == gsNormal) {
        TGridDrawInfo DI;
        int Index, Pos, Ofs;
        CalcSizingState(FHitTest.X, FHitTest.Y, State, Index, Pos, Ofs, DI);
    }
    if (State == gsRowSizing || State == gsColSizing) {
        win::SetCursor(Screen->Cursors(State == gsRowSizing ? crVSplit : crHSplit));
        Message.Result = 1;
        return;
    }
    TspSkinControl::WndProc(Message);
}

void TspSkinCustomGrid::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case win::WM_PAINT:
        TspSkinControl::WndProc(Message);
        if (!FInScrollUpdate) UpdateScrollRange();
        return;
    case win::WM_SIZE:
        TspSkinControl::WndProc(Message);
        if (FRightToLeft || (!Skinned() && FOptions.Contains(goRowSelect))) Invalidate();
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
        if (!FOptions.Contains(goRowSelect)) {
            if (FOptions.Contains(goTabs)) Message.Result |= win::DLGC_WANTTAB;
            if (FOptions.Contains(goEditing)) Message.Result |= win::DLGC_WANTCHARS;
        }
        return;
    }
    case win::CM_WANTSPECIALKEY:
        if (Message.WParam == win::VK_RETURN && FOptions.Contains(goEditing)) {
            Message.Result = 1;
            return;
        }
        break;
    case win::WM_CHAR:
        if (FOptions.Contains(goEditing)) {
            const auto Ch = static_cast<unsigned char>(Message.WParam);
            if (Ch == kBackspace || Ch >= 32) {
                ShowEditorChar(static_cast<char>(Ch));
                return;
            }
        }
        break;
    case win::WM_NCHITTEST:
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
    case win::WM_CANCELMODE:
        TspSkinControl::WndProc(Message);
        CancelMode();
        return;
    case win::CM_CANCELMODE:
        if (FInplaceEdit) FInplaceEdit->WndProc(Message);
        TspSkinControl::WndProc(Message);
        CancelMode();
        return;
    case win::CM_FONTCHANGED:
        if (FInplaceEdit) FInplaceEdit->SetFont(Font());
        break;
    case win::CM_VISIBLECHANGED:
        TspSkinControl::WndProc(Message);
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
