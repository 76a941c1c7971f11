// TSplitter: finding the control to resize, the size a drag asks for, and the inverted drag line on
// the screen DC (inverting the same pixels again erases it).
#include "platform/gui/Splitter.h"
#include "platform/gui/ControlsInternal.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/win/Paint.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kSplitterWidth = 3;
constexpr int kSplitterHeight = 100;
} // namespace

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, kSplitterWidth, kSplitterHeight);
    SetAlign(alLeft);
    SetCursor(crHSplit);
    // Keeps the moves of a drag coming once the pointer leaves the narrow bar.
    ControlStyle.Include(csCaptureMouse);
}

TSplitter::~TSplitter() = default;

void TSplitter::SetBeveled(bool Value) {
    if (Value == FBeveled) return;
    FBeveled = Value;
    Invalidate();
}

// The cursor follows the alignment only while it is one of the two split cursors; any other one
// set on the bar is kept.
void TSplitter::RequestAlign() {
    TGraphicControl::RequestAlign();
    if (Cursor() == crHSplit || Cursor() == crVSplit) SetCursor(Vertical() ? crHSplit : crVSplit);
}

void TSplitter::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    C->Brush()->SetColor(Color());
    C->FillRect(R);
    if (FBeveled) {
        // Two raised ridges along the bar.
        if (Vertical())
            R = Rect(R.Left, R.Top, R.Left + 2, R.Bottom);
        else
            R = Rect(R.Left, R.Top, R.Right, R.Top + 2);
        Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
        // R was narrowed to the first ridge, so the second starts again from the whole bar. At the
        // default width of 3 the ridges overlap by one column, where the second shows.
        R = ClientRect();
        if (Vertical())
            R = Rect(R.Right - 2, R.Top, R.Right, R.Bottom);
        else
            R = Rect(R.Left, R.Bottom - 2, R.Right, R.Bottom);
        Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
    }
    if (OnPaint) OnPaint(this);
}

// Finds the sibling that touches the bar by testing a point one pixel outside it, on the side it
// is aligned to. A left-aligned bar at 100 probes x = 99, which falls in a control spanning 0 to
// 100.
TControl* splitter::FindTarget(const TControl* Bar) {
    TWinControl* P = Bar->Parent();
    if (!P) return nullptr;
    TPoint Pt;
    switch (Bar->Align()) {
    case alLeft:
        Pt = {Bar->Left() - 1, Bar->Top()};
        break;
    case alRight:
        Pt = {Bar->Left() + Bar->Width(), Bar->Top()};
        break;
    case alTop:
        Pt = {Bar->Left(), Bar->Top() - 1};
        break;
    case alBottom:
        Pt = {Bar->Left(), Bar->Top() + Bar->Height()};
        break;
    default:
        return nullptr;
    }
    // The side also tells which way an empty rectangle grows. With a left target of width 0 and
    // the bar at 0, the point is x = -1, and the rectangle grown to -1 .. 0 holds it.
    const bool Before = Bar->Align() == alLeft || Bar->Align() == alTop;
    for (int I = 0; I < P->ControlCount(); ++I) {
        TControl* C = P->Controls(I);
        if (C == Bar || !C->Visible() || !C->Enabled()) continue;
        TRect R = C->BoundsRect();
        // A collapsed control still has a pixel to be found by.
        if (R.Width() == 0) (Before ? R.Left : R.Right) += Before ? -1 : 1;
        if (R.Height() == 0) (Before ? R.Top : R.Bottom) += Before ? -1 : 1;
        if (Pt.X >= R.Left && Pt.X < R.Right && Pt.Y >= R.Top && Pt.Y < R.Bottom) return C;
    }
    return nullptr;
}

// Returns the target's size for a pointer at X, Y and sets Split to the distance the bar moves.
// Right and bottom targets shrink as the bar moves towards them, hence the minus signs.
int splitter::CalcSize(TAlign Align, const TControl* Target, TPoint Down, int X, int Y, int MinSize,
                       int MaxSize, int& Split) {
    const bool Vertical = Align == alLeft || Align == alRight;
    Split = Vertical ? X - Down.X : Y - Down.Y;
    int S = 0;
    switch (Align) {
    case alLeft:
        S = Target->Width() + Split;
        break;
    case alRight:
        S = Target->Width() - Split;
        break;
    case alTop:
        S = Target->Height() + Split;
        break;
    case alBottom:
        S = Target->Height() - Split;
        break;
    default:
        break;
    }
    // std::clamp needs its bounds in order; when the parent is too small for both limits, the
    // minimum wins.
    const int NewSize = std::clamp(S, MinSize, std::max(MinSize, MaxSize));
    // Split is corrected so that the drag line stops where the size does. A left target of 100
    // dragged by -90 gives S = 10; with a minimum of 30 Split becomes -70, and 100 - 70 = 30.
    if (S != NewSize) Split += (Align == alRight || Align == alBottom) ? S - NewSize : NewSize - S;
    return NewSize;
}

void splitter::Apply(TAlign Align, TControl* Target, int NewSize) {
    TWinControl* P = Target->Parent();
    switch (Align) {
    case alLeft:
        Target->SetWidth(NewSize);
        break;
    case alTop:
        Target->SetHeight(NewSize);
        break;
    case alRight:
    case alBottom:
        // The control keeps its far edge: move it, then size it, aligned once at the end.
        P->DisableAlign();
        try {
            if (Align == alRight) {
                // The position has to be set first, as it needs the old width. At Left 200 and
                // width 100, a new width of 120 moves Left to 180 and the right edge stays at 300.
                Target->SetLeft(Target->Left() + (Target->Width() - NewSize));
                Target->SetWidth(NewSize);
            } else {
                Target->SetTop(Target->Top() + (Target->Height() - NewSize));
                Target->SetHeight(NewSize);
            }
        } catch (...) {
            P->EnableAlign();
            throw;
        }
        P->EnableAlign();
        break;
    default:
        break;
    }
}

TControl* TSplitter::FindControl() {
    return splitter::FindTarget(this);
}

void TSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split) {
    NewSize = splitter::CalcSize(Align(), FControl, FDownPos, X, Y, FMinSize, FMaxSize, Split);
}

bool TSplitter::CanResize(int& NewSize) {
    bool Accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, Accept);
    return Accept;
}

// The handler sees the size first and may change or refuse it. Snapping comes after: CalcSize
// stops at the minimum, so a drag that reaches it closes the control completely.
bool TSplitter::DoCanResize(int& NewSize) {
    const bool Result = CanResize(NewSize);
    if (Result && NewSize <= FMinSize && AutoSnap) NewSize = 0;
    return Result;
}

// A toggle: the same call shows and erases the line. FSplit must therefore not change while the
// line is visible, or the second call inverts other pixels and leaves the first line behind.
void TSplitter::DrawLine() {
    FLineVisible = !FLineVisible;
    TPoint P(Left(), Top());
    (Vertical() ? P.X : P.Y) += FSplit;
    P = Parent()->ClientToScreen(P);
    const RECT R{P.X, P.Y, P.X + Width(), P.Y + Height()};
    gui_detail::InvertScreenRects({R}, ResizeStyle == rsPattern);
}

void TSplitter::UpdateControlSize() {
    // With rsUpdate the last move has already applied this size, so the release does not apply it
    // twice.
    if (FNewSize == FOldSize || !FControl) return;
    splitter::Apply(Align(), FControl, FNewSize);
    Update();
    if (OnMoved) OnMoved(this);
    FOldSize = FNewSize;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // A non-null FControl is what marks a drag as running; the other mouse methods test it.
    FControl = FindControl();
    if (!FControl) return;
    FDownPos = {X, Y};
    TWinControl* P = Parent();
    const bool V = Vertical();
    // The largest size that still leaves FMinSize for the rest of the parent. With a client width
    // of 400, a minimum of 30, a target of 100 and a bar of 3, it is 400 - 30 - 103 + 100 = 367.
    // The loop counts the target too, so its size is added back.
    FMaxSize = (V ? P->ClientWidth() : P->ClientHeight()) - FMinSize;
    for (int I = 0; I < P->ControlCount(); ++I) {
        TControl* C = P->Controls(I);
        if (V && C->Visible() && (C->Align() == alLeft || C->Align() == alRight)) FMaxSize -= C->Width();
        if (!V && (C->Align() == alTop || C->Align() == alBottom)) FMaxSize -= C->Height();
    }
    FMaxSize += V ? FControl->Width() : FControl->Height();
    CalcSplitSize(X, Y, FNewSize, FSplit);
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern) DrawLine();
}

void TSplitter::MouseMove(TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseMove(Shift, X, Y);
    if (!FControl || !Shift.Contains(ssLeft)) return;
    int NewSize = 0, Split = 0;
    CalcSplitSize(X, Y, NewSize, Split);
    if (!DoCanResize(NewSize)) return;
    // Erase at the old FSplit before the new one is stored. A refused size returns earlier and
    // leaves both the line and the last accepted size in place.
    if (FLineVisible) DrawLine();
    FNewSize = NewSize;
    FSplit = Split;
    // The bar moves along with the target here, and X is relative to the bar, so FDownPos stays
    // valid for the next move.
    if (ResizeStyle == rsUpdate) UpdateControlSize();
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FControl) return;
    // The line goes before the resize repaints the pixels under it; inverting afterwards would
    // leave a mark.
    if (FLineVisible) DrawLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitter::CancelSizing() {
    if (FLineVisible) DrawLine();
    FControl = nullptr;
}

void TSplitter::Dispatch(TMessage& Message) {
    // Esc ends a drag of the bar where it started.
    if (Message.Msg == CM_CANCELDRAG && FControl) {
        // Ends the drag before the capture is released, so a mouse message that follows finds no
        // target and does nothing.
        CancelSizing();
        Message.Result = 1;
        SetMouseCapture(false);
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TSplitter::StopSizing() {
    if (FControl) {
        if (FLineVisible) DrawLine();
        FControl = nullptr;
    }
    // Runs at the end of a drag even when the size did not change.
    if (OnMoved) OnMoved(this);
}
