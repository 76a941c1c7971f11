// The grid's scrolling: bringing a cell into view, moving the picture, and the two attached skinned
// bars, which run on a 0..127 scale (in pixels while the grid has a single column). The bars' events
// call the scroll requests directly, so positions stay 32-bit all the way.
#include "skin/controls/SkinScrollBar.h"
#include "skin/extra/SkinGrid.h"
#include "skin/extra/SkinGridEdit.h"

#include "platform/core/Math.h"
#include "platform/win/Paint.h"

#include <algorithm>
#include <cstdlib>

// Each axis is judged alone: a fixed cell, or one already in full view, leaves its axis where it
// is. A cell before the first shown one becomes the new first, and a cell past the last full one
// takes the start that CalcMaxTopLeft gives for it. With FTopLeft.X at 5 and 9 as the last full
// column, column 3 moves the start to 3, while column 7 changes nothing.
void TspSkinCustomGrid::ClampInView(const TGridCoord& Coord) {
    if (!HandleAllocated()) return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const bool HOut = Coord.X >= FFixedCols && (Coord.X < FTopLeft.X || Coord.X > DI.Horz.LastFullCell);
    const bool VOut = Coord.Y >= FFixedRows && (Coord.Y < FTopLeft.Y || Coord.Y > DI.Vert.LastFullCell);
    if (!HOut && !VOut) return;
    const TGridCoord MaxTopLeft = CalcMaxTopLeft(Coord, DI);
    // Pending painting is done while the old position still holds, because the pixels shifted
    // afterwards must all belong to that position.
    Update();
    const TGridCoord Old = FTopLeft;
    if (HOut) FTopLeft.X = Coord.X < FTopLeft.X ? Coord.X : MaxTopLeft.X;
    if (VOut) FTopLeft.Y = Coord.Y < FTopLeft.Y ? Coord.Y : MaxTopLeft.Y;
    TopLeftMoved(Old);
}

// The arguments are taken as they are, so the caller keeps them in range, as ModifyScrollBar does
// with its clamp.
void TspSkinCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
    Update();
    const TGridCoord Old = FTopLeft;
    FTopLeft = {ALeft, ATop};
    TopLeftMoved(Old);
}

// Runs after FTopLeft has changed and takes the old value to work out how far the picture travels.
// Bars, pixels and editor are brought in line here, so code that sets FTopLeft itself has to end
// with this call.
void TspSkinCustomGrid::TopLeftMoved(const TGridCoord& Old) {
    UpdateScrollPos();
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    // Sums the cells and lines between the two positions, negative when moving forward, since the
    // picture then goes left or up. From column 3 to column 5, with widths 60 and 40 and 1-pixel
    // lines, that is -(61 + 41) = -102.
    auto Distance = [this](const TGridAxisDrawInfo& A, int From, int To) {
        int D = 0;
        for (int I = std::min(From, To); I < std::max(From, To); ++I)
            D += AxisExtent(A, I) + A.LineWidth;
        return To > From ? -D : D;
    };
    const int DX = Distance(DI.Horz, Old.X, FTopLeft.X);
    const int DY = Distance(DI.Vert, Old.Y, FTopLeft.Y);
    // A jump longer than the scrolling area leaves no old pixels to reuse, so everything is
    // repainted instead.
    if (std::abs(DX) > DI.Horz.GridEnd - DI.Horz.FixedEnd ||
        std::abs(DY) > DI.Vert.GridEnd - DI.Vert.FixedEnd)
        Invalidate();
    else if (DX || DY)
        ScrollDataInfo(DX, DY, DI);
    TopLeftChanged();
    if (!HandleAllocated()) return;
    // A background picture cannot be shifted with the cells.
    if (!Skinned() || (!FTransparent && !FBGPicture)) {
        // The strip beside the cells stays at least one pixel wide, even when the grid is wider
        // than the control.
        TRect R(std::min(GridWidth(), Width() - 1), 0, Width(), Height());
        InvalidateScreen(R, true);
    } else {
        TRect R(DI.Horz.FixedEnd, DI.Vert.FixedEnd, ClientWidth(), ClientHeight());
        InvalidateScreen(R, false);
        R = TRect(DI.Horz.GridEnd, 0, ClientWidth(), DI.Vert.FixedEnd);
        InvalidateScreen(R, false);
    }
}

void TspSkinCustomGrid::TopLeftChanged() {
    if (FEditorMode && FInplaceEdit) FInplaceEdit->UpdateLoc(CellRect(Col(), Row()));
}

void TspSkinCustomGrid::ScrollData(int DX, int DY) {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    ScrollDataInfo(DX, DY, DI);
}

void TspSkinCustomGrid::ScrollDataInfo(int DX, int DY, TGridDrawInfo& DI) {
    if (!HandleAllocated()) return;
    const auto& H = DI.Horz;
    const auto& V = DI.Vert;
    auto Scroll = [this](TRect R, int X, int Y) {
        // Rectangles are computed left to right and mirrored here for a sideways move. In a client
        // area 300 wide, 50..200 becomes 100..250 and a shift of -20 becomes 20.
        if (RightToLeft() && X) {
            R = TRect(ClientWidth() - R.Right, R.Top, ClientWidth() - R.Left, R.Bottom);
            X = -X;
        }
        const win::RECT WR{R.Left, R.Top, R.Right, R.Bottom};
        // The same rectangle serves as area and clip, so no pixel lands outside it; Windows marks
        // the uncovered strip for painting.
        win::ScrollWindow(Handle(), X, Y, &WR, &WR);
    };
    if (DX && !DY)
        Scroll(TRect(H.FixedEnd, 0, H.Extent - 1, V.Extent), DX, 0);
    else if (DY && !DX)
        Scroll(TRect(0, V.FixedEnd, H.Extent, V.Extent), 0, DY);
    else if (DX && DY) {
        // A diagonal move needs three parts: fixed rows go sideways, fixed columns go up or down,
        // and the other cells do both. The fixed corner stays put.
        Scroll(TRect(H.FixedEnd, 0, H.Extent - 1, V.FixedEnd), DX, 0);
        Scroll(TRect(0, V.FixedEnd, H.FixedEnd, V.Extent), 0, DY);
        Scroll(TRect(H.FixedEnd, V.FixedEnd, H.Extent, V.Extent), DX, DY);
    }
    if (FOptions.Contains(goRowSelect)) InvalidateGridRect(GetSelection());
}

// ---- the bars ---------------------------------------------------------------------------------------

void TspSkinCustomGrid::SetBarRange(TspSkinScrollBar* Bar, int Max, int Small) {
    // The bar takes its range as (min, max, position, page).
    Bar->SetRange(0, Max, Bar->Position(), 0);
    Bar->SetSmallChange(Small);
    Bar->SetLargeChange(Small);
}

// Works out both axes first and touches the bars' visibility last. FInScrollUpdate turns away
// calls that come back here while a bar is shown or hidden or the parent realigns.
void TspSkinCustomGrid::UpdateScrollRange() {
    if (!HandleAllocated() || !Showing() || FInScrollUpdate) return;
    const TGridCoord OldTopLeft = FTopLeft;
    bool HShow = false, HHide = false, VShow = false, VHide = false;
    auto Axis = [&](bool Horz) {
        // Show and Hide stand for a change of visibility, not for the state: both stay false when
        // the bar is already as it should be.
        bool& Show = Horz ? HShow : VShow;
        bool& Hide = Horz ? HHide : VHide;
        TspSkinScrollBar* Bar = Horz ? FHScrollBar : FVScrollBar;
        Show = Hide = false;
        if (Horz && FColCount == 1) {
            // A single column scrolls by pixels: 500 wide in a client area of 300 gives a range of
            // 200.
            const int Range = std::max(0, GetColWidths(0) - ClientWidth());
            if (Range > 0 && Bar) {
                SetBarRange(Bar, Range, Range);
                Show = !Bar->Visible();
            } else if (Range == 0 && Bar && Bar->Visible())
                Hide = true;
            return;
        }
        TGridDrawInfo DI;
        CalcDrawInfo(DI);
        const TGridCoord Max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
        const int Fixed = Horz ? FFixedCols : FFixedRows;
        const int MaxFirst = Horz ? Max.X : Max.Y;
        if (Bar) {
            if (Fixed < MaxFirst) {
                int Rest = Horz ? FColCount - VisibleColCount() - FFixedCols
                                : FRowCount - VisibleRowCount() - FFixedRows;
                // Rest is the number of cells out of view, and one button step is the scale
                // divided by it: 20 columns with 1 fixed and 9 visible leave 10, so 127 / 10 = 12.
                // The 1 avoids a division by zero, and the max keeps a step when Rest exceeds the
                // scale.
                if (Rest == 0) Rest = 1;
                SetBarRange(Bar, kGridScrollScale, std::max(1, kGridScrollScale / Rest));
                Show = !Bar->Visible();
            } else {
                Bar->SetRange(0, 0, 0, 0);
                Hide = Bar->Visible();
            }
        }
        int& First = Horz ? FTopLeft.X : FTopLeft.Y;
        // A larger window or fewer cells can leave the start beyond the last useful one. It is
        // pulled back here, and TopLeftMoved runs once after both axes are done.
        if (First > MaxFirst) {
            Update();
            First = MaxFirst;
        }
    };
    const int OldWidth = ClientWidth();
    Axis(true);
    Axis(false);
    // The horizontal range depends on the client width, so it is worked out again if that width
    // differs after both passes.
    if (ClientWidth() != OldWidth) Axis(true);
    UpdateScrollPos();
    if (!(FTopLeft == OldTopLeft)) TopLeftMoved(OldTopLeft);

    FInScrollUpdate = true;
    if (FVScrollBar && (VShow || VHide)) FVScrollBar->SetVisible(VShow);
    if (FHScrollBar && (HShow || HHide)) FHScrollBar->SetVisible(HShow);
    FInScrollUpdate = false;
    if (FHScrollBar && FVScrollBar) FHScrollBar->SetBoth(FVScrollBar->Visible());
    // An aligned grid shares the parent's space with its bars, so a bar that comes or goes calls
    // for a new layout.
    if (Align() != alNone && (HShow || HHide || VShow || VHide) && Parent()) {
        FInScrollUpdate = true;
        Parent()->Realign();
        FInScrollUpdate = false;
        Invalidate();
    }
}

void TspSkinCustomGrid::UpdateScrollPos() {
    if (!HandleAllocated()) return;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridCoord Max = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    if (FHScrollBar) {
        if (FColCount == 1) {
            const int Visible = ClientWidth() - DI.Horz.FixedEnd;
            const int Width0 = GetColWidths(0);
            // Here the column ends before the view does. With width 500, offset 250 and 300
            // visible pixels, the request is for 500 - 300 = 200; ScrollPixels then calls back
            // here, the gap is gone and the other branch sets the bar.
            if (FColOffset > 0 && Visible > Width0 - FColOffset)
                ModifyScrollBar(0, kSbThumbPosition, Width0 - Visible, true);
            else
                FHScrollBar->SimplySetPosition(RightToLeft() ? Width0 - Visible - FColOffset : FColOffset);
        } else {
            // Maps the first column to the scale. With 1 fixed column, a last start of 21 and a
            // current start of 11, 10 * 127 / 20 rounds to 64; right to left, the bar shows 127 -
            // 64 = 63.
            const int P = win::MulDiv(FTopLeft.X - FFixedCols, kGridScrollScale, Max.X - FFixedCols);
            FHScrollBar->SimplySetPosition(RightToLeft() ? kGridScrollScale - P : P);
        }
    }
    if (FVScrollBar)
        FVScrollBar->SimplySetPosition(
            win::MulDiv(FTopLeft.Y - FFixedRows, kGridScrollScale, Max.Y - FFixedRows));
}

// Moves the single column by FColOffset pixels instead of by cells. The result is held between 0
// and the hidden width, and an unchanged offset ends the call before anything is drawn.
void TspSkinCustomGrid::ScrollPixels(int ScrollCode, int Pos) {
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const int Visible = ClientWidth() - DI.Horz.FixedEnd;
    const int MaxOffset = std::max(0, GetColWidths(0) - Visible);
    int Offset = FColOffset;
    const int Line = HandleAllocated() ? Canvas()->TextWidth("0") : 1;
    switch (ScrollCode) {
    case kSbLineUp:
        Offset -= Line;
        break;
    case kSbLineDown:
        Offset += Line;
        break;
    case kSbPageUp:
        Offset -= Visible;
        break;
    case kSbPageDown:
        Offset += Visible;
        break;
    case kSbThumbPosition:
        Offset = Pos;
        break;
    case kSbThumbTrack:
        if (FOptions.Contains(goThumbTracking)) Offset = Pos;
        break;
    case kSbTop:
        Offset = 0;
        break;
    case kSbBottom:
        Offset = MaxOffset;
        break;
    default:
        break;
    }
    Offset = std::clamp(Offset, 0, MaxOffset);
    if (Offset == FColOffset) return;
    const int Old = FColOffset;
    FColOffset = Offset;
    // A growing offset moves the picture left: from 0 to 20 the shift is -20.
    ScrollData(Old - Offset, 0);
    InvalidateGridRect({0, 0, FColCount - 1, FFixedRows - 1});
    Update();
    UpdateScrollPos();
}

void TspSkinCustomGrid::ModifyScrollBar(int ScrollBar, int ScrollCode, int Pos, bool UseRightToLeft) {
    if (Visible() && HandleAllocated() && CanFocus() && TabStop() && !Designing() && !Focused()) SetFocus();
    if (ScrollBar == 0 && FColCount == 1) {
        ScrollPixels(ScrollCode, Pos);
        return;
    }
    const bool Horz = ScrollBar == 0;
    TGridDrawInfo DI;
    CalcDrawInfo(DI);
    const TGridAxisDrawInfo& A = Horz ? DI.Horz : DI.Vert;
    const TGridCoord MaxTL = CalcMaxTopLeft({FColCount - 1, FRowCount - 1}, DI);
    const int Min = Horz ? FFixedCols : FFixedRows;
    const int Max = Horz ? MaxTL.X : MaxTL.Y;
    const int Factor = (Horz && UseRightToLeft && RightToLeft()) ? -1 : 1;
    const int Old = Horz ? FTopLeft.X : FTopLeft.Y;
    // Gives the next first cell for the request, counted from Cur, without moving anything, so the
    // loop below can apply it repeatedly.
    auto Step = [&](int Cur) {
        switch (ScrollCode) {
        case kSbLineUp:
            return Cur - Factor;
        case kSbLineDown:
            return Cur + Factor;
        case kSbPageUp: {
            // With Cur as the last cell in view, CalcMaxTopLeft gives the start one page back. If
            // that is 12 for Cur 20, the step is 8; a cell that fills the view alone still moves
            // by 1.
            const TGridCoord M = CalcMaxTopLeft(Horz ? TGridCoord{Cur, 0} : TGridCoord{0, Cur}, DI);
            return Cur - std::max(1, Cur - (Horz ? M.X : M.Y));
        }
        case kSbPageDown:
            // The last full cell becomes the first: with 10..17 in view the step is 7, to 17.
            return Cur + std::max(1, A.LastFullCell - A.FirstCell);
        case kSbThumbTrack:
            if (!FOptions.Contains(goThumbTracking)) return Cur;
            [[fallthrough]];
        case kSbThumbPosition: {
            const int P = (Horz && UseRightToLeft && RightToLeft()) ? kGridScrollScale - Pos : Pos;
            // The reverse of the mapping in UpdateScrollPos: position 64 between 1 and 21 gives 1
            // + 64 * 20 / 127, rounded to 11.
            return Min + win::MulDiv(P, Max - Min, kGridScrollScale);
        }
        case kSbTop:
            return Min;
        case kSbBottom:
            return Max;
        default:
            return Cur;
        }
    };
    int Cur = Old, Next;
    // Hidden cells (extent 0 or less) are stepped over.
    for (;;) {
        // Thumb, top and bottom requests give the same cell on the second pass, which ends the
        // loop even on a hidden cell.
        Next = Step(Cur);
        const bool Moved = Next != Cur;
        Cur = Next;
        if (!Moved || Next <= Min || Next >= Max || AxisExtent(A, Next) > 0) break;
    }
    // When everything fits, Max may lie below Min, and std::clamp needs ordered bounds.
    Next = std::clamp(Next, Min, std::max(Min, Max));
    if (Horz)
        MoveTopLeft(Next, FTopLeft.Y);
    else
        MoveTopLeft(FTopLeft.X, Next);
}

void TspSkinCustomGrid::DetachBar(TspSkinScrollBar* Bar) {
    // A bar outlives the grid or is swapped for another: it must not call into the grid again.
    if (!Bar) return;
    Bar->OnChange = Bar->OnLastChange = Bar->OnUpButtonClick = Bar->OnDownButtonClick = Bar->OnPageUp =
        Bar->OnPageDown = nullptr;
    Bar->RemoveFreeNotification(this);
}

void TspSkinCustomGrid::SetHScrollBar(TspSkinScrollBar* Value) {
    if (FHScrollBar == Value) return;
    DetachBar(FHScrollBar);
    // The handlers read this field, not the bar they came from, so the old bar is detached before
    // the field changes.
    FHScrollBar = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->SetEnabled(true);
    // The bar starts hidden; UpdateScrollRange shows it if there is something to scroll.
    Value->SetVisible(false);
    Value->OnLastChange = [this](TObject*) { BarScroll(0, kSbThumbPosition, FHScrollBar->Position()); };
    Value->OnUpButtonClick = [this](TObject*) {
        // The up button moves forward along the scale. With starts from 1 to 11 and a step of 12,
        // position 12 maps to 1 + 12 * 10 / 127, which rounds to column 2.
        FHScrollBar->SetPosition(FHScrollBar->Position() + FHScrollBar->SmallChange());
        BarScroll(0, kSbThumbPosition, FHScrollBar->Position());
    };
    Value->OnDownButtonClick = [this](TObject*) {
        FHScrollBar->SetPosition(FHScrollBar->Position() - FHScrollBar->SmallChange());
        BarScroll(0, kSbThumbPosition, FHScrollBar->Position());
    };
    Value->OnPageUp = [this](TObject*) { BarScroll(0, kSbPageUp, 0); };
    Value->OnPageDown = [this](TObject*) { BarScroll(0, kSbPageDown, 0); };
    UpdateScrollRange();
}

void TspSkinCustomGrid::SetVScrollBar(TspSkinScrollBar* Value) {
    if (FVScrollBar == Value) return;
    DetachBar(FVScrollBar);
    FVScrollBar = Value;
    if (!Value) return;
    Value->FreeNotification(this);
    Value->SetEnabled(true);
    Value->SetVisible(false);
    // Both choices below report a thumb position, which ModifyScrollBar accepts without looking at
    // goThumbTracking. A later change of that option has no effect until the bar is detached and
    // attached again.
    auto Follow = [this](TObject*) { BarScroll(1, kSbThumbPosition, FVScrollBar->Position()); };
    // Live tracking is decided once, when the bar is attached.
    if (FOptions.Contains(goThumbTracking))
        Value->OnChange = Follow;
    else
        Value->OnLastChange = Follow;
    // The buttons ask for a line step instead of a scale position, so a click means one row even
    // with more rows than the scale has positions.
    Value->OnUpButtonClick = [this](TObject*) { BarScroll(1, kSbLineDown, FVScrollBar->Position()); };
    Value->OnDownButtonClick = [this](TObject*) { BarScroll(1, kSbLineUp, FVScrollBar->Position()); };
    Value->OnPageUp = [this](TObject*) { BarScroll(1, kSbPageUp, 0); };
    Value->OnPageDown = [this](TObject*) { BarScroll(1, kSbPageDown, 0); };
    UpdateScrollRange();
}
