// TSplitter: finding the control to resize, the size a drag asks for, and the inverted drag line on
// the screen DC (inverting the same pixels again erases it).
#include "platform/gui/Splitter.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/win/Paint.h"

#include <algorithm>

using namespace win;

namespace {
constexpr int kSplitterWidth = 3;
constexpr int kSplitterHeight = 100;
constexpr int kPatternSize = 8;
} // namespace

TSplitter::TSplitter(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetBounds(0, 0, kSplitterWidth, kSplitterHeight);
    SetAlign(alLeft);
    SetCursor(crHSplit);
    ControlStyle.Include(csCaptureMouse);
}

TSplitter::~TSplitter() = default;

void TSplitter::SetBeveled(bool Value) {
    if (Value == FBeveled) return;
    FBeveled = Value;
    Invalidate();
}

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
        R = ClientRect();
        if (Vertical())
            R = Rect(R.Right - 2, R.Top, R.Right, R.Bottom);
        else
            R = Rect(R.Left, R.Bottom - 2, R.Right, R.Bottom);
        Frame3D(C, R, clBtnHighlight, clBtnShadow, 1);
    }
    if (OnPaint) OnPaint(this);
}

TControl* TSplitter::FindControl() {
    TWinControl* P = Parent();
    if (!P) return nullptr;
    TPoint Pt;
    switch (Align()) {
    case alLeft:
        Pt = {Left() - 1, Top()};
        break;
    case alRight:
        Pt = {Left() + Width(), Top()};
        break;
    case alTop:
        Pt = {Left(), Top() - 1};
        break;
    case alBottom:
        Pt = {Left(), Top() + Height()};
        break;
    default:
        return nullptr;
    }
    const bool Before = Align() == alLeft || Align() == alTop;
    for (int I = 0; I < P->ControlCount(); ++I) {
        TControl* C = P->Controls(I);
        if (C == this || !C->Visible() || !C->Enabled()) continue;
        TRect R = C->BoundsRect();
        // A collapsed control still has a pixel to be found by.
        if (R.Width() == 0) (Before ? R.Left : R.Right) += Before ? -1 : 1;
        if (R.Height() == 0) (Before ? R.Top : R.Bottom) += Before ? -1 : 1;
        if (Pt.X >= R.Left && Pt.X < R.Right && Pt.Y >= R.Top && Pt.Y < R.Bottom) return C;
    }
    return nullptr;
}

void TSplitter::CalcSplitSize(int X, int Y, int& NewSize, int& Split) {
    Split = Vertical() ? X - FDownPos.X : Y - FDownPos.Y;
    int S = 0;
    switch (Align()) {
    case alLeft:
        S = FControl->Width() + Split;
        break;
    case alRight:
        S = FControl->Width() - Split;
        break;
    case alTop:
        S = FControl->Height() + Split;
        break;
    case alBottom:
        S = FControl->Height() - Split;
        break;
    default:
        break;
    }
    NewSize = std::clamp(S, FMinSize, std::max(FMinSize, FMaxSize));
    if (S != NewSize) Split += (Align() == alRight || Align() == alBottom) ? S - NewSize : NewSize - S;
}

bool TSplitter::CanResize(int& NewSize) {
    bool Accept = true;
    if (OnCanResize) OnCanResize(this, NewSize, Accept);
    return Accept;
}

bool TSplitter::DoCanResize(int& NewSize) {
    const bool Result = CanResize(NewSize);
    if (Result && NewSize <= FMinSize && AutoSnap) NewSize = 0;
    return Result;
}

void TSplitter::DrawLine() {
    FLineVisible = !FLineVisible;
    TPoint P(Left(), Top());
    (Vertical() ? P.X : P.Y) += FSplit;
    P = Parent()->ClientToScreen(P);
    HDC DC = GetDC(nullptr);
    if (!DC) return;
    HBRUSH Brush = nullptr;
    if (ResizeStyle == rsPattern) {
        // Every other pixel: the line shows over any background.
        TBitmap Pattern;
        Pattern.SetSize(kPatternSize, kPatternSize);
        for (int Y = 0; Y < kPatternSize; ++Y)
            for (int X = 0; X < kPatternSize; ++X)
                Pattern.Canvas()->SetPixels(X, Y, (X + Y) % 2 ? clWhite : clBlack);
        Brush = CreatePatternBrush(Pattern.Handle());
    } else {
        Brush = CreateSolidBrush(0xFFFFFF);
    }
    HGDIOBJ Old = SelectObject(DC, ToObject(Brush));
    PatBlt(DC, P.X, P.Y, Width(), Height(), PATINVERT);
    SelectObject(DC, Old);
    DeleteObject(ToObject(Brush));
    ReleaseDC(nullptr, DC);
}

void TSplitter::UpdateControlSize() {
    if (FNewSize == FOldSize || !FControl) return;
    TWinControl* P = Parent();
    switch (Align()) {
    case alLeft:
        FControl->SetWidth(FNewSize);
        break;
    case alTop:
        FControl->SetHeight(FNewSize);
        break;
    case alRight:
    case alBottom:
        // The control keeps its far edge: move it, then size it, aligned once at the end.
        P->DisableAlign();
        try {
            if (Align() == alRight) {
                FControl->SetLeft(FControl->Left() + (FControl->Width() - FNewSize));
                FControl->SetWidth(FNewSize);
            } else {
                FControl->SetTop(FControl->Top() + (FControl->Height() - FNewSize));
                FControl->SetHeight(FNewSize);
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
    Update();
    if (OnMoved) OnMoved(this);
    FOldSize = FNewSize;
}

void TSplitter::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    FControl = FindControl();
    if (!FControl) return;
    FDownPos = {X, Y};
    TWinControl* P = Parent();
    const bool V = Vertical();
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
    if (FLineVisible) DrawLine();
    FNewSize = NewSize;
    FSplit = Split;
    if (ResizeStyle == rsUpdate) UpdateControlSize();
    if (ResizeStyle == rsLine || ResizeStyle == rsPattern) DrawLine();
}

void TSplitter::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    if (!FControl) return;
    if (FLineVisible) DrawLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitter::StopSizing() {
    if (FControl) {
        if (FLineVisible) DrawLine();
        FControl = nullptr;
    }
    if (OnMoved) OnMoved(this);
}
