// TShape and TBevel: painting only; both change nothing but their look.
#include "platform/gui/Shapes.h"

#include <algorithm>

namespace {
constexpr int kShapeSize = 65;
constexpr int kBevelSize = 50;
} // namespace

TShape::TShape(TComponent* AOwner)
    : TGraphicControl(AOwner), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, kShapeSize, kShapeSize);
    // The closures capture this, which holds because the shape owns both objects. A change made
    // through Pen(), or copied in by SetPen, reaches the screen this way without the setter asking
    // for a repaint.
    FPen->OnChange = [this](TObject*) { Invalidate(); };
    FBrush->OnChange = [this](TObject*) { Invalidate(); };
}

TShape::~TShape() = default;

void TShape::SetShape(TShapeType Value) {
    if (Value == FShape) return;
    FShape = Value;
    Invalidate();
}

void TShape::Paint() {
    TCanvas* C = Canvas();
    C->SetPen(FPen.get());
    C->SetBrush(FBrush.get());
    // The pen's width straddles the outline: keep all of it inside the control.
    const int PenWidth = FPen->Width();
    // A 3 pixel pen on a 65 pixel control gives X = 1 and W = 63, so the rectangle runs from 1 to
    // 64. Its far edge is exclusive, and the stroke covers pixels 0 to 64.
    int X = PenWidth / 2, Y = X;
    int W = Width() - PenWidth + 1, H = Height() - PenWidth + 1;
    // For width 0 the sums above come out one pixel larger than the control; taking it off gives
    // the same outline as a pen of width 1.
    if (PenWidth == 0) {
        --W;
        --H;
    }
    const bool Square = FShape == stSquare || FShape == stRoundSquare || FShape == stCircle;
    if (Square) {
        // The side is the shorter extent, centred along the longer one: 100 x 60 with a pen of 1
        // gives S = 60, X = 20, Y = 0.
        const int S = std::min(W, H);
        X += (W - S) / 2;
        Y += (H - S) / 2;
        W = H = S;
    }
    switch (FShape) {
    case stRectangle:
    case stSquare:
        C->Rectangle(X, Y, X + W, Y + H);
        break;
    case stRoundRect:
    case stRoundSquare:
        C->RoundRect(X, Y, X + W, Y + H, std::min(W, H) / 4, std::min(W, H) / 4);
        break;
    case stEllipse:
    case stCircle:
        C->Ellipse(X, Y, X + W, Y + H);
        break;
    }
}

TBevel::TBevel(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle.Include(csReplicatable);
    SetBounds(0, 0, kBevelSize, kBevelSize);
}

void TBevel::SetShape(TBevelShape Value) {
    if (Value == FShape) return;
    FShape = Value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle Value) {
    if (Value == FStyle) return;
    FStyle = Value;
    Invalidate();
}

void TBevel::Paint() {
    TCanvas* C = Canvas();
    C->Pen()->SetWidth(1);
    C->Pen()->SetStyle(psSolid);
    C->Pen()->SetMode(pmCopy);
    // A lowered bevel is dark on top and left, light below and right; raised the other way.
    TColor First = FStyle == bsLowered ? BevelDarkColor() : BevelLightColor();
    TColor Second = FStyle == bsLowered ? BevelLightColor() : BevelDarkColor();
    auto Line = [C](TColor Color, int X1, int Y1, int X2, int Y2) {
        C->Pen()->SetColor(Color);
        C->MoveTo(X1, Y1);
        C->LineTo(X2, Y2);
    };
    // LineTo leaves out its end point, so the sides run round in a chain, each starting on the
    // pixel the one before left out, and no corner is missed. Right and Bottom are themselves
    // drawn, hence W - 1 and H - 1 for a box that fills the control.
    auto Box = [&](const TRect& R, TColor TopLeft, TColor BottomRight) {
        Line(TopLeft, R.Left, R.Bottom, R.Left, R.Top);
        Line(TopLeft, R.Left, R.Top, R.Right, R.Top);
        Line(BottomRight, R.Right, R.Top, R.Right, R.Bottom);
        Line(BottomRight, R.Right, R.Bottom, R.Left, R.Bottom);
    };
    const int W = Width(), H = Height();
    switch (FShape) {
    case bsBox:
        Box(Rect(0, 0, W - 1, H - 1), First, Second);
        break;
    case bsFrame:
        // An etched frame: the second colour's box one pixel in, the first colour's on the outside.
        Box(Rect(1, 1, W - 1, H - 1), Second, Second);
        // This box must come second: the two cross, for instance at (W - 2, 1), and the later one
        // decides the colour there.
        Box(Rect(0, 0, W - 2, H - 2), First, First);
        break;
    case bsTopLine:
        Line(First, 0, 0, W, 0);
        Line(Second, 0, 1, W, 1);
        break;
    case bsBottomLine:
        Line(First, 0, H - 2, W, H - 2);
        Line(Second, 0, H - 1, W, H - 1);
        break;
    case bsLeftLine:
        Line(First, 0, 0, 0, H);
        Line(Second, 1, 0, 1, H);
        break;
    case bsRightLine:
        Line(First, W - 2, 0, W - 2, H);
        Line(Second, W - 1, 0, W - 1, H);
        break;
    case bsSpacer:
        break;
    }
}
