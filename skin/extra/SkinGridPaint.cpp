// The grid's looks: the skin's cell pictures, or plain fills with 3-D fixed cells.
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

// Draws the grid in one pass: background, grid lines, four blocks of cells (corner, fixed rows,
// fixed columns, body) and finally the space beyond the last cell. GetSkinData decides between
// skin pictures and plain fills and runs again at the start of each paint, since the picture
// pointers it keeps belong to the skin. Cell and line positions are worked out left to right and
// flipped about the client width just before drawing when the layout is right-to-left. With
// transparency or a skin background picture, the background goes down first and unselected body
// cells are not filled over it.
TRect Mirrored(const TRect& R, int W) {
    return TRect(W - R.Right, R.Top, W - R.Left, R.Bottom);
}

} // namespace

// ---- skin ----------------------------------------------------------------------------------------------

void TspSkinCustomGrid::GetSkinData() {
    // Cleared first, so that an early return leaves no pointers into a former skin. The bitmaps
    // stay owned by the skin's ActivePictures.
    FSkin = nullptr;
    FPicture = FBGPicture = nullptr;
    TspSkinControl::GetSkinData();
    TspSkinData* SD = SkinData();
    if (ControlIndex == -1 || !SD) return;
    auto* D = dynamic_cast<TspDataSkinGridControl*>(SD->CtrlList[ControlIndex].get());
    // An index outside the list, such as -1, gives null, which simply means there is no such
    // picture.
    auto Picture = [SD](int Index) -> TBitmap* {
        return Index >= 0 && Index < static_cast<int>(SD->ActivePictures.size())
                   ? SD->ActivePictures[Index].get()
                   : nullptr;
    };
    if (!D || IsNullRect(D->FixedCellRect) || !Picture(D->PictureIndex)) {
        ControlIndex = -1; // another kind of description, or no fixed picture: the default look
        return;
    }
    // Set only once the description has proved usable, so a set FSkin also means a set FPicture.
    // FBGPicture may still be null.
    FSkin = D;
    // A skin may describe only one of the two looks; each then stands in for the other.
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
    // Takes the row height from the skin's cell picture when it differs from the present one.
    // Invalidate is called only on the other path.
    if (Skinned() && UseSkinCellHeight && FDefaultRowHeight != RectHeight(FSelectCellRect))
        SetDefaultRowHeight(RectHeight(FSelectCellRect));
    else
        Invalidate();
}

// Keeps the picture's text margins at any cell width, by giving all the extra width to the text.
// With a picture 40 wide, text from 4 to 36 and a cell 100 wide, the text runs from 4 to 96,
// leaving 4 on both sides.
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
    // The wallpaper is painted only through SetParentImage, which does nothing unless the grid is
    // transparent, so setting a picture turns transparency on. Setting null does not turn it off.
    if (Value) FTransparent = true;
    Invalidate();
}

void TspSkinCustomGrid::SetWallpaperStretch(bool Value) {
    FWallpaperStretch = Value;
    if (FWallpaper && !FWallpaper->Empty()) Invalidate();
}

// ---- painting ----------------------------------------------------------------------------------------

void TspSkinCustomGrid::PaintWallPaper(TCanvas* C) {
    // The size test also guards the divisions below.
    if (!FBGPicture || FBGPicture->Width() <= 0 || FBGPicture->Height() <= 0) return;
    // The inclusive bound covers the part tile at the end: a width of 250 with tiles of 100 draws
    // at 0, 100 and 200.
    for (int X = 0; X <= Width() / FBGPicture->Width(); ++X)
        for (int Y = 0; Y <= Height() / FBGPicture->Height(); ++Y)
            C->Draw(X * FBGPicture->Width(), Y * FBGPicture->Height(), FBGPicture);
}

void TspSkinCustomGrid::SetParentImage(TBitmap* B) {
    // An opaque grid leaves the bitmap untouched. Otherwise it gets the grid's size and is filled
    // with the parent's picture if there is no wallpaper, or else with the wallpaper, stretched or
    // tiled.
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

// Transparency takes precedence over the skin's background picture. With neither, nothing is
// painted here, and the cells and the fills at the end of Paint cover the area instead.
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
    // Scrolling columns start FColOffset pixels to the left of the fixed boundary, and the body
    // below uses the same start, so headers and cells stay aligned.
    DrawCells(FTopLeft.X, 0, H.FixedEnd - FColOffset, 0, H.GridEnd, V.FixedEnd, FFixedColor, {gdFixed}, DI);
    DrawCells(0, FTopLeft.Y, 0, V.FixedEnd, H.FixedEnd, V.GridEnd, FFixedColor, {gdFixed}, DI);
    DrawCells(FTopLeft.X, FTopLeft.Y, H.FixedEnd - FColOffset, V.FixedEnd, H.GridEnd, V.GridEnd, Color(), {},
              DI);

    // With whole rows selected, one focus rectangle goes round the entire selection; DrawCells
    // leaves out its per-cell rectangle in that case.
    if (!Designing() && FOptions.Contains(goRowSelect) && DefaultDrawing && Focused() && !Skinned()) {
        TRect R;
        GridRectToScreenRect(GetSelection(), R, false);
        DrawSkinFocusRect(Canvas(), R);
    }
    // Fills the space right of the last column and below the last row, which no cell paints. It is
    // skipped when PaintBackground has already covered that space.
    if ((!Skinned() || !FBGPicture) && !FTransparent) {
        Canvas()->Brush()->SetStyle(bsSolid);
        Canvas()->Brush()->SetColor(Skinned() ? FSkin->BGColor : Color());
        auto Fill = [this](TRect R) { Canvas()->FillRect(RightToLeft() ? Mirrored(R, ClientWidth()) : R); };
        if (H.GridEnd < H.Extent) Fill(TRect(H.GridEnd, 0, H.Extent + 1, V.GridEnd));
        if (V.GridEnd < V.Extent) Fill(TRect(0, V.GridEnd, H.Extent, V.Extent));
    }
}

void TspSkinCustomGrid::DrawLines(const TGridDrawInfo& DI) {
    TColor LineColor = Skinned() ? FSkin->LinesColor : FGridLineColor;
    // A silver grid colour forces gray lines, in place of the skin's line colour as well.
    if (ColorToRGB(Color()) == clSilver) LineColor = clGray;
    const auto& H = DI.Horz;
    const auto& V = DI.Vert;
    const bool FH = FOptions.Contains(goFixedHorzLine), FV = FOptions.Contains(goFixedVertLine);
    const bool BH = FOptions.Contains(goHorzLine), BV = FOptions.Contains(goVertLine);
    // Lines that are switched off are still painted, in the background colour, because their
    // pixels lie between the cells and no cell covers them. The first argument puts horizontal
    // lines first when they are off, so that visible vertical lines are drawn over them at the
    // crossings, and the other way round.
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
        // Horizontal lines are spaced along the vertical axis, and vertical lines along the
        // horizontal one.
        const TGridAxisDrawInfo& A = Horz ? DI.Vert : DI.Horz;
        if (A.LineWidth <= 0) return;
        C->Brush()->SetColor((Horz ? HorzOn : VertOn) ? OnColor : OffColor);
        const int Start = Horz ? Area.Top : Area.Left;
        const int End = Horz ? Area.Bottom : Area.Right;
        int Cell = Horz ? FirstRow : FirstCol;
        // A single column scrolled by pixels takes its line along.
        const bool Shifted = !Horz && FirstCol == FTopLeft.X && Area.Left == DI.Horz.FixedEnd;
        // The first line comes right after the first cell. For an area starting at 50, with cells
        // of 64 and lines of 1, the lines fall at 114, 179 and so on.
        int Pos = Start + AxisExtent(A, Cell) - (Shifted ? FColOffset : 0);
        for (bool First = true; First || Pos <= End + A.LineWidth; First = false) {
            TRect R = Horz ? TRect(Area.Left, Pos, Area.Right, Pos + A.LineWidth)
                           : TRect(Pos, Area.Top, Pos + A.LineWidth, Area.Bottom);
            if (RightToLeft()) R = Mirrored(R, ClientWidth());
            C->FillRect(R);
            // Stops after the line of the last cell, even if the area goes on.
            if (++Cell >= A.CellCount) break;
            Pos += AxisExtent(A, Cell) + A.LineWidth;
        }
    };
    Direction(HorzFirst);
    Direction(!HorzFirst);
}

// Must be called only while the grid is skinned, since it uses the skin data without a check. It
// starts from the grid's own font each time, so nothing carries over from the cell drawn before,
// and the colour is set whether or not the skin's font is used.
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
        // With whole rows selected, every body cell drawn here takes the focus look, so the row
        // appears as one piece.
        const bool Focus = State.Contains(gdFocused) || FOptions.Contains(goRowSelect);
        P = Focus ? FFocusCellRect : FSelectCellRect;
        LO = FSkin->CellLeftOffset;
        RO = FSkin->CellRightOffset;
        TR = FSkin->CellTextRect;
        Stretch = FSkin->CellStretchEffect;
        FontColor = Focus ? FSkin->FocusFontColor : FSkin->SelectFontColor;
    }
    TBitmap B;
    // With the skin's cell height the picture keeps its own height and only its width is fitted.
    // Otherwise it is resized both ways around a middle part: a picture 40 wide with offsets 5 and
    // 6 has its middle from 5 to 34.
    if (UseSkinCellHeight)
        CreateHSkinImage(LO, RO, &B, FPicture, P, W, RectHeight(P), Stretch);
    else {
        B.SetSize(W, H);
        CreateStretchImage(&B, FPicture, P, TRect(LO, TR.Top, RectWidth(P) - RO, TR.Bottom), true);
    }
    // Sets the font on the grid's canvas, not the bitmap's, so that it is in place when DrawCells
    // goes on to call DrawCell.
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
            if (RightToLeft()) Where = Mirrored(Where, CW);
            win::RECT WR{Where.Left, Where.Top, Where.Right, Where.Bottom};
            // Skips hidden columns and cells outside the clipping region, so a small invalidated
            // area does not redraw every cell. The positions still advance below.
            if (ColW > 0 && win::RectVisible(C->Handle(), &WR)) {
                TGridDrawState State = BaseState;
                const bool IsCurrent = CurCol == FCurrent.X && CurRow == FCurrent.Y;
                // Without focus the current cell counts only as selected, so it takes the selected
                // look instead.
                if (Active && IsCurrent) State.Include(gdFocused);
                if (CurCol >= Sel.Left && CurCol <= Sel.Right && CurRow >= Sel.Top && CurRow <= Sel.Bottom)
                    State.Include(gdSelected);
                // A visible editor already shows this cell, so nothing is drawn beneath it.
                const bool Covered = State.Contains(gdFocused) && FOptions.Contains(goEditing) &&
                                     FEditorMode && FInplaceEdit && FInplaceEdit->EditVisible() &&
                                     !Designing();
                if (!Covered) {
                    if (DefaultDrawing || Designing()) {
                        if (!Skinned()) {
                            C->Font()->Assign(Font());
                            C->Brush()->SetStyle(bsSolid);
                            const bool Selected = State.Contains(gdSelected);
                            // The focused cell is left unhighlighted unless goDrawFocusSelected or
                            // goRowSelect asks for it, which sets it apart from the rest of the
                            // selection.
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
                            // An unselected body cell has no picture: only the font is set, and a
                            // fill is made when no background was painted.
                            SetCellFont(false, FSkin->FontColor);
                            if (!FBGPicture && !FTransparent) {
                                C->Brush()->SetStyle(bsSolid);
                                C->Brush()->SetColor(FSkin->BGColor);
                                C->FillRect(Where);
                            }
                        }
                    }
                    // Runs for each cell that is not covered, even with DefaultDrawing off, and
                    // after the font and background are set.
                    DrawCell(CurCol, CurRow, Where, State);
                    // Drawn after DrawCell so that the cell's content does not cover it. An editor
                    // that is always shown marks the focus itself, and whole rows get their
                    // rectangle in Paint.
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
