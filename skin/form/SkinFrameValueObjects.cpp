/*
 * Draws and drives the frame objects that hold a value: a track bar, a switch, a gauge filled in
 * proportion, gauges and regulators shown from a strip of pictures, and an object painted by the
 * form's handler. Mouse points arrive in frame coordinates, are made relative to ObjectRect, and
 * become a position and then a value. The setters store the value first, then have the object
 * redrawn, and raise a change event last where the class has one. Draw goes the other way, from
 * the stored value or position to pixels. The Simply and Simple setters never draw, so the screen
 * keeps the old look until the next paint.
 */
#include "skin/form/SkinFrameValueObjects.h"

#include "skin/form/SkinForm.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinObjectData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace {

// A range given as (low, high) may come reversed from a skin; clamping then keeps the low end.
int ClampToRange(int V, int Lo, int Hi) {
    return V < Lo ? Lo : (V > Hi ? Hi : V);
}

std::unique_ptr<TBitmap> MakeWorkBitmap(int W, int H) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf24bit);
    B->SetSize(W, H);
    return B;
}

// The right and bottom edges are outside: a rectangle from 10 to 20 holds 10 up to 19, so touching
// rectangles share no point.
bool Contains(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// A step size from a divisor that a skin may give as zero or below: one then.
int StepOf(int Amount, int Divisor) {
    // A divisor of zero or below leaves Amount undivided, and a quotient of zero becomes 1 so that
    // a step still moves something: 360 by 36 gives 10, 5 by 10 gives 1.
    int S = Divisor > 0 ? Amount / Divisor : Amount;
    return S == 0 ? 1 : S;
}

} // namespace

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; positions and values here are
// rounded this way instead of being cut off.
int RoundHalfEven(long double V) {
    // The default rounding mode rounds halves to even; it is not changed anywhere in the program.
    return static_cast<int>(std::nearbyintl(V));
}

// ---- track bar --------------------------------------------------------------------------------

TspSkinTrackBarObject::TspSkinTrackBarObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    // The active look marks the travelled part of the track here, not hovering, so there is
    // nothing to morph towards.
    Morphing = false;
    // The cast gives null for a null or differently typed description, and the fields then keep
    // their defaults.
    if (const auto* D = dynamic_cast<const TspDataSkinTrackBar*>(AData)) {
        ButtonRect = D->ButtonRect;
        ActiveButtonRect = D->ActiveButtonRect;
        BeginPoint = D->BeginPoint;
        EndPoint = D->EndPoint;
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        MouseDownChangeValue = D->MouseDownChangeValue;
        ButtonTransparent = D->ButtonTransparent;
        ButtonTransparentColor = D->ButtonTransparentColor;
    }
    // The longer extent of the path decides the direction, and a tie counts as vertical. This must
    // be known before CalcButtonPos runs below.
    Vertical = std::abs(BeginPoint.Y - EndPoint.Y) >= std::abs(EndPoint.X - BeginPoint.X);
    Value = MinValue;
    ButtonPos = CalcButtonPos(Value);
}

double TspSkinTrackBarObject::Fraction(int AValue) const {
    // An empty range would divide by zero; fraction 0 puts the thumb at BeginPoint.
    if (MaxValue == MinValue) return 0;
    return static_cast<double>(AValue - MinValue) / static_cast<double>(MaxValue - MinValue);
}

// Maps a value to the thumb's centre, relative to the object's top left corner. Horizontally, a
// path from 10 to 110 with a value halfway through its range gives X = 60. Vertically BeginPoint
// is the low end at the bottom: from Y 100 up to Y 20, a fraction of 0.25 gives 20 + 0.75 * 80 =
// 80.
TPoint TspSkinTrackBarObject::CalcButtonPos(int AValue) const {
    long double K = Fraction(AValue);
    if (!Vertical) return TPoint{BeginPoint.X + RoundHalfEven(K * (EndPoint.X - BeginPoint.X)), BeginPoint.Y};
    return TPoint{BeginPoint.X, EndPoint.Y + RoundHalfEven((1 - K) * (BeginPoint.Y - EndPoint.Y))};
}

// The inverse of CalcButtonPos, at the resolution of whole pixels: with a range of 0 to 1000 on a
// path of 100 pixels, one pixel is worth 10. A path without length leaves K at 0 and so yields
// MinValue.
int TspSkinTrackBarObject::CalcValue() const {
    double K = 0;
    if (!Vertical && EndPoint.X != BeginPoint.X)
        K = static_cast<double>(ButtonPos.X - BeginPoint.X) / (EndPoint.X - BeginPoint.X);
    else if (Vertical && BeginPoint.Y != EndPoint.Y)
        K = 1 - static_cast<double>(ButtonPos.Y - EndPoint.Y) / (BeginPoint.Y - EndPoint.Y);
    return MinValue + RoundHalfEven(static_cast<long double>(MaxValue - MinValue) * K);
}

// Centres the thumb on P. The right and bottom edges are built from the left and top ones, so an
// odd size survives the halving: width 7 at X = 20 spans 17 to 24. The size is that of ButtonRect
// even while the pressed picture is shown.
TRect TspSkinTrackBarObject::CalcButtonRect(TPoint P) const {
    int W = RectWidth(ButtonRect), H = RectHeight(ButtonRect);
    return TRect{P.X - W / 2, P.Y - H / 2, P.X - W / 2 + W, P.Y - H / 2 + H};
}

// The way in for the mouse: the position is given and the value follows from it, the reverse of
// SetValue. P must already lie on the path, since nothing is clamped here. An unchanged position
// neither redraws nor reports.
void TspSkinTrackBarObject::SetButtonPos(TPoint P) {
    if (P == ButtonPos) return;
    OldButtonPos = ButtonPos;
    ButtonPos = P;
    Value = CalcValue();
    if (Parent) {
        Parent->DrawSkinObject(this);
        Parent->TrackBarChangeValueEvent(IDName, Value);
    }
}

// Moves the thumb without drawing but still raises the change event, even when the value stays the
// same.
void TspSkinTrackBarObject::SimplySetValue(int AValue) {
    Value = ClampToRange(AValue, MinValue, MaxValue);
    OldButtonPos = ButtonPos;
    ButtonPos = CalcButtonPos(Value);
    if (Parent) Parent->TrackBarChangeValueEvent(IDName, Value);
}

// The value leads here and the thumb follows, so a value that falls between two pixels is kept
// exactly instead of being recomputed from the position.
void TspSkinTrackBarObject::SetValue(int AValue) {
    if (AValue == Value) return;
    Value = ClampToRange(AValue, MinValue, MaxValue);
    OldButtonPos = ButtonPos;
    ButtonPos = CalcButtonPos(Value);
    if (Parent) {
        Parent->DrawSkinObject(this);
        Parent->TrackBarChangeValueEvent(IDName, Value);
    }
}

void TspSkinTrackBarObject::Draw(TCanvas* Cnvs, bool) {
    if (!SkinUsable() || !Picture) return;
    int W = RectWidth(SkinRect), H = RectHeight(SkinRect);
    if (W <= 0 || H <= 0) return;
    // Track and thumb are put together in a bitmap of SkinRect's size, whose origin is the
    // object's corner, so ButtonPos can be used in it without an offset.
    auto B = MakeWorkBitmap(W, H);
    TCanvas* C = B->Canvas();
    auto Copy = [C](TRect Dst, TBitmap* From, TRect Src) {
        if (RectWidth(Dst) > 0 && RectHeight(Dst) > 0) C->CopyRect(Dst, From->Canvas(), Src);
    };
    if (!HasActiveLook()) {
        Copy(TRect{0, 0, W, H}, Picture, SkinRect);
    } else if (!Vertical) {
        // The active look covers the track from the left edge to the thumb's centre and the normal
        // look covers the rest. Both are read at the same offset X, so the two pictures meet
        // without a shift.
        int X = ClampToRange(ButtonPos.X, 0, W);
        const TRect& A = ActiveSkinRect;
        Copy(TRect{0, 0, X, H}, ActivePicture, TRect{A.Left, A.Top, A.Left + X, A.Top + H});
        Copy(TRect{X, 0, W, H}, Picture,
             TRect{SkinRect.Left + X, SkinRect.Top, SkinRect.Right, SkinRect.Bottom});
    } else {
        // Upright, the travelled part lies below the thumb, so the normal look is on top and the
        // active look fills from Y down.
        int Y = ClampToRange(ButtonPos.Y, 0, H);
        const TRect& A = ActiveSkinRect;
        Copy(TRect{0, 0, W, Y}, Picture,
             TRect{SkinRect.Left, SkinRect.Top, SkinRect.Right, SkinRect.Top + Y});
        Copy(TRect{0, Y, W, H}, ActivePicture, TRect{A.Left, A.Top + Y, A.Left + W, A.Top + H});
    }
    if (ActivePicture) {
        // Both thumb pictures lie on the active picture. Without a pressed picture the normal one
        // stays while the button is held.
        TRect Src = ButtonDown && !IsNullRect(ActiveButtonRect) ? ActiveButtonRect : ButtonRect;
        TRect Dst = CalcButtonRect(ButtonPos);
        if (!IsNullRect(Src)) {
            if (ButtonTransparent) {
                auto T = MakeWorkBitmap(RectWidth(Src), RectHeight(Src));
                T->Canvas()->CopyRect(TRect{0, 0, RectWidth(Src), RectHeight(Src)}, ActivePicture->Canvas(),
                                      Src);
                // Fixed mode makes the colour set next the transparent one, instead of a colour
                // taken from the bitmap itself.
                T->SetTransparentMode(tmFixed);
                T->SetTransparentColor(ButtonTransparentColor);
                T->SetTransparent(true);
                C->Draw(Dst.Left, Dst.Top, T.get());
            } else {
                // An opaque thumb is fitted into Dst, while the transparent one above is drawn at
                // the size of its source.
                C->CopyRect(Dst, ActivePicture->Canvas(), Src);
            }
        }
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
}

void TspSkinTrackBarObject::MouseDown(int X, int Y, TMouseButton Button) {
    TPoint P{X - ObjectRect.Left, Y - ObjectRect.Top};
    // The hit test uses the thumb's full rectangle, transparent pixels included. Only a hit here
    // starts a drag; a press elsewhere on the track may move the thumb but leaves ButtonDown
    // unset.
    if (Button == mbLeft && Contains(CalcButtonRect(ButtonPos), P)) {
        ButtonDown = true;
        LastMousePos = P;
        if (!IsNullRect(ActiveButtonRect) && Parent) Parent->DrawSkinObject(this);
    } else if (Button == mbLeft && MouseDownChangeValue) {
        // Upright, EndPoint is the smaller Y, so it serves as the low bound; BeginPoint keeps the
        // other coordinate on the path.
        if (!Vertical)
            SetButtonPos(TPoint{ClampToRange(P.X, BeginPoint.X, EndPoint.X), BeginPoint.Y});
        else
            SetButtonPos(TPoint{BeginPoint.X, ClampToRange(P.Y, EndPoint.Y, BeginPoint.Y)});
    }
    TspActiveSkinObject::MouseDown(X, Y, Button);
}

void TspSkinTrackBarObject::MouseMove(int X, int Y) {
    TPoint P{X - ObjectRect.Left, Y - ObjectRect.Top};
    if (ButtonDown) {
        // A move that would carry the thumb off its path leaves it where it is.
        if (!Vertical) {
            // The thumb moves by the mouse's distance since the last event, so it keeps the offset
            // at which it was grabbed instead of jumping its centre to the pointer.
            int NX = ButtonPos.X + (P.X - LastMousePos.X);
            if (NX >= BeginPoint.X && NX <= EndPoint.X) SetButtonPos(TPoint{NX, BeginPoint.Y});
        } else {
            int NY = ButtonPos.Y + (P.Y - LastMousePos.Y);
            if (NY >= EndPoint.Y && NY <= BeginPoint.Y) SetButtonPos(TPoint{BeginPoint.X, NY});
        }
        // Recorded even when the move was refused, so the next distance counts from here: a thumb
        // held at 100 goes to 95 as soon as the mouse turns back by 5.
        LastMousePos = P;
    }
    TspActiveSkinObject::MouseMove(X, Y);
}

void TspSkinTrackBarObject::MouseUp(int X, int Y, TMouseButton Button) {
    if (Button == mbLeft && ButtonDown) {
        ButtonDown = false;
        if (!IsNullRect(ActiveButtonRect) && Parent) Parent->DrawSkinObject(this);
    }
    TspActiveSkinObject::MouseUp(X, Y, Button);
}

// ---- switch -----------------------------------------------------------------------------------

void TspSkinSwitchObject::SetState(TSwitchState S) {
    // State, MouseIn and the drawn look must change together, and the event comes last so that a
    // handler finds the new state in place.
    State = S;
    MouseIn = S == swsOn; // the active look is the picture of the on state
    Redraw();
    if (Parent) Parent->SwitchChangeStateEvent(IDName, State);
}

void TspSkinSwitchObject::SimpleSetState(TSwitchState S) {
    State = S;
    MouseIn = S == swsOn;
    // Puts the morph straight at its end, so the next paint shows the final look with no steps
    // between; neither a redraw nor an event follows.
    MorphKf = S == swsOn ? 1 : 0;
}

void TspSkinSwitchObject::MouseDown(int X, int Y, TMouseButton Button) {
    if (Button == mbLeft) SetState(State == swsOff ? swsOn : swsOff);
    TspActiveSkinObject::MouseDown(X, Y, Button);
}

// MouseIn is left alone on entering and leaving because it stands for the on state here; setting
// it on hover would show a switch that is off as on.
void TspSkinSwitchObject::MouseEnter() {
    Active = true;
    if (Parent) Parent->MouseEnterEvent(IDName);
}

void TspSkinSwitchObject::MouseLeave() {
    Active = false;
    if (Parent) Parent->MouseLeaveEvent(IDName);
}

// ---- gauge ------------------------------------------------------------------------------------

TspSkinGaugeObject::TspSkinGaugeObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspActiveSkinObject(AParent, AData) {
    if (const auto* D = dynamic_cast<const TspDataSkinGauge*>(AData)) {
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        Vertical = D->Vertical;
    }
    // Value has to be set before the position is computed from it.
    Value = MinValue;
    ProgressPos = CalcProgressPos();
}

// The border between filled and empty, measured on SkinRect. A value of 30 in 0 to 120 on a width
// of 200 gives X = 50. Upright, the fill rises from the bottom, so a quarter of a height of 40
// gives Y = 30, with the lowest 10 rows filled.
TPoint TspSkinGaugeObject::CalcProgressPos() const {
    // A range of zero shows the gauge empty.
    long double K = MaxValue == MinValue
                        ? 0.0
                        : static_cast<double>(Value - MinValue) / static_cast<double>(MaxValue - MinValue);
    if (!Vertical) return TPoint{RoundHalfEven(K * RectWidth(SkinRect)), 0};
    return TPoint{0, RoundHalfEven(RectHeight(SkinRect) * (1 - K))};
}

void TspSkinGaugeObject::SimplySetValue(int AValue) {
    if (AValue == Value) return;
    Value = ClampToRange(AValue, MinValue, MaxValue);
    OldProgressPos = ProgressPos;
    ProgressPos = CalcProgressPos();
}

void TspSkinGaugeObject::SetValue(int AValue) {
    SimplySetValue(AValue);
    // Redraws even when the value did not change; a gauge raises no change event.
    if (Parent) Parent->DrawSkinObject(this);
}

void TspSkinGaugeObject::MouseEnter() {
    Active = MouseIn = true;
    if (Parent) Parent->MouseEnterEvent(IDName);
}

void TspSkinGaugeObject::MouseLeave() {
    Active = MouseIn = false;
    if (Parent) Parent->MouseLeaveEvent(IDName);
}

void TspSkinGaugeObject::Draw(TCanvas* Cnvs, bool UpDate) {
    if (!SkinUsable() || !Picture) return;
    // Drawn alone, an empty gauge must still be painted, or the fill of the earlier value would
    // stay on the screen.
    if (!UpDate && Value == MinValue) return; // the frame picture shows the empty gauge
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    if (W <= 0 || H <= 0) return;
    auto B = MakeWorkBitmap(W, H);
    TCanvas* C = B->Canvas();
    const TRect& S = SkinRect;
    const TRect& A = ActiveSkinRect;
    if (!Vertical) {
        // ProgressPos was measured on SkinRect but the bitmap has ObjectRect's size, so the border
        // is held within the latter.
        int X = ClampToRange(ProgressPos.X, 0, W);
        if (X < W)
            C->CopyRect(TRect{X, 0, W, H}, Picture->Canvas(),
                        TRect{S.Left + X, S.Top, S.Left + W, S.Top + H});
        if (X > 0 && ActivePicture)
            C->CopyRect(TRect{0, 0, X, H}, ActivePicture->Canvas(),
                        TRect{A.Left, A.Top, A.Left + X, A.Top + H});
    } else {
        int Y = ClampToRange(ProgressPos.Y, 0, H);
        if (Y > 0)
            C->CopyRect(TRect{0, 0, W, Y}, Picture->Canvas(), TRect{S.Left, S.Top, S.Left + W, S.Top + Y});
        if (Y < H && ActivePicture)
            C->CopyRect(TRect{0, Y, W, H}, ActivePicture->Canvas(),
                        TRect{A.Left, A.Top + Y, A.Left + W, A.Top + H});
    }
    Cnvs->Draw(ObjectRect.Left, ObjectRect.Top, B.get());
}

// ---- frame strips -----------------------------------------------------------------------------

void TspSkinFrameObject::InitStrip(int ACountFrames, TFramesPlacement APlacement) {
    CountFrames = ACountFrames;
    FramesPlacement = APlacement;
    if (CountFrames <= 0) return;
    if (FramesPlacement == fpHorizontal) {
        FrameWidth = RectWidth(ActiveSkinRect) / CountFrames;
        FrameHeight = RectHeight(ActiveSkinRect);
    } else {
        FrameHeight = RectHeight(ActiveSkinRect) / CountFrames;
        FrameWidth = RectWidth(ActiveSkinRect);
    }
}

// Maps a value to a picture number starting at 1. For 0 to 11 with 5 pictures the step is 11 / 4 =
// 2, so value 4 shows picture 3, while value 11 would count to 6 and is held at 5.
int TspSkinFrameObject::FrameFor(int AValue, int AMin, int AMax) const {
    int Step = CountFrames > 1 ? (AMax - AMin) / (CountFrames - 1) : 0;
    if (Step == 0) return 1;
    // The step is rounded down, so the top of a range that does not divide evenly would count past the
    // last picture of the strip.
    return std::min(std::abs(AValue - AMin) / Step + 1, CountFrames);
}

void TspSkinFrameObject::SetFrame(int N) {
    if (N < CountFrames) Frame = N;
    if (Parent) Parent->DrawSkinObject(this);
}

void TspSkinFrameObject::Draw(TCanvas* Cnvs, bool) {
    // The picture is chosen anew on each draw, so it follows the value without the setters having
    // to update it.
    Frame = CountFrames < 2 ? 1 : CalcFrame();
    if (!SkinUsable() || !ActivePicture) return;
    const TRect& A = ActiveSkinRect;
    // Frame counts from 1, hence the minus one: with A.Left 10 and pictures 32 wide, picture 3
    // spans 74 to 106.
    TRect Src = FramesPlacement == fpHorizontal ? TRect{A.Left + FrameWidth * (Frame - 1), A.Top,
                                                        A.Left + FrameWidth * Frame, A.Top + FrameHeight}
                                                : TRect{A.Left, A.Top + FrameHeight * (Frame - 1),
                                                        A.Left + FrameWidth, A.Top + FrameHeight * Frame};
    if (IsNullRect(Src) || IsNullRect(ObjectRect)) return;
    Cnvs->CopyRect(ObjectRect, ActivePicture->Canvas(), Src);
}

TspSkinFrameGaugeObject::TspSkinFrameGaugeObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspSkinFrameObject(AParent, AData) {
    if (const auto* D = dynamic_cast<const TspDataSkinFrameGaugeObject*>(AData)) {
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        InitStrip(D->CountFrames, D->FramesPlacement);
    }
}

// Returns whether the value changed, which SetValue uses to skip needless redraws.
bool TspSkinFrameGaugeObject::SimplySetValue(int AValue) {
    // Values outside the range are ignored, not clamped.
    if (AValue == Value || AValue < MinValue || AValue > MaxValue) return false;
    Value = AValue;
    return true;
}

void TspSkinFrameGaugeObject::SetValue(int AValue) {
    if (SimplySetValue(AValue) && Parent) Parent->DrawSkinObject(this);
}

void TspSkinFrameGaugeObject::MouseEnter() {
    Active = MouseIn = true;
    if (Parent) Parent->MouseEnterEvent(IDName);
}

void TspSkinFrameGaugeObject::MouseLeave() {
    Active = MouseIn = false;
    if (Parent) Parent->MouseLeaveEvent(IDName);
}

// ---- regulator --------------------------------------------------------------------------------

TspSkinFrameRegulatorObject::TspSkinFrameRegulatorObject(TspSkinForm* AParent, const TspDataSkinObject* AData)
    : TspSkinFrameObject(AParent, AData) {
    if (const auto* D = dynamic_cast<const TspDataSkinFrameRegulatorObject*>(AData)) {
        MinValue = D->MinValue;
        MaxValue = D->MaxValue;
        Kind = D->Kind;
        InitStrip(D->CountFrames, D->FramesPlacement);
    }
    // Starts at 0 where the range includes it, else at the nearer end: 10 to 50 starts at 10, -50
    // to -10 at -10.
    Value = ClampToRange(0, MinValue, MaxValue);
}

// Turns a point relative to the object into an angle from 0 to 359 that grows clockwise from the
// bottom: down is 0, left 90, up 180, right 270. Q is the start of the quarter in a
// counterclockwise count from the right, and A the angle within it. A point up and left at 45
// degrees gives Q = 90, A = 45, V = 135 and so 270 - 135 = 135.
int TspSkinFrameRegulatorObject::GetRoundValue(int X, int Y) {
    int W = RectWidth(ObjectRect), H = RectHeight(ObjectRect);
    X = ClampToRange(X, 0, W);
    Y = ClampToRange(Y, 0, H);
    int CX = W / 2, CY = H / 2;
    double DX = CX - X, DY = CY - Y;
    double R = std::sqrt(DX * DX + DY * DY);
    if (R == 0) return LastAngle; // the centre has no angle: the knob stays where it was
    int Q = 0;
    bool ByDY = true;
    if (X <= CX && Y < CY) {
        Q = 90;
        ByDY = false;
    } else if (X < CX && Y >= CY) {
        Q = 180;
    } else if (X >= CX && Y > CY) {
        Q = 270;
        ByDY = false;
    }
    // The side opposite the angle within the quarter is DY in two quarters and DX in the other
    // two, as ByDY tells.
    double S = (ByDY ? std::abs(DY) : std::abs(DX)) / R;
    // This is the arcsine of S in degrees. The max keeps rounding that lifts S just above 1 from
    // asking for the root of a negative number.
    long double A = std::atan2(S, std::sqrt(std::max(0.0, 1 - S * S))) * 180 / std::numbers::pi;
    int V = RoundHalfEven(Q + A);
    int Result = 270 - V;
    if (Result < 0) Result += 360;
    LastAngle = Result;
    return Result;
}

// The clamp lets the last step land on the end of the range, since SetValue ignores values beyond
// it: in 0 to 25 by tens the values run 0, 10, 20, 25.
void TspSkinFrameRegulatorObject::Step(bool Up) {
    TempValue = ClampToRange(TempValue + (Up ? StepValue : -StepValue), MinValue, MaxValue);
    SetValue(TempValue);
}

// Turns the knob by at most one step per mouse move, however far the angle went. With 11 pictures
// and a range of 0 to 100 a step is 36 degrees and worth 10: going from 90 to 130 adds 10 and
// makes 130 the new base.
void TspSkinFrameRegulatorObject::CalcRoundValue() {
    StepPos = StepOf(360, CountFrames - 1);
    StepValue = StepOf(MaxValue - MinValue, CountFrames - 1);
    bool Up;
    int Move;
    // LastPos is the angle of the previous mouse event and OldPos that of the last step. A jump
    // from 350 to 10 is 340 degrees apart between two events, which marks the seam and not a real
    // turn.
    if (std::abs(CurPos - LastPos) > 300) {
        // Across the 0/360 seam: one step, clockwise when the angle dropped.
        OldPos = CurPos;
        Up = CurPos < LastPos;
        Move = StepPos;
    } else {
        Up = CurPos >= OldPos;
        Move = std::abs(CurPos - OldPos);
    }
    // OldPos is kept on a short move, so slow movements add up until they make a full step.
    if (Move < StepPos) return;
    OldPos = CurPos;
    Step(Up);
}

// The straight counterpart of CalcRoundValue, in pixels: dragging across about one picture's
// extent passes through the strip. A width of 60 with 7 pictures gives steps of 10 pixels, so a
// drag of 12 to the right makes one step.
void TspSkinFrameRegulatorObject::CalcValue() {
    int Extent = Kind == rkHorizontal ? FrameWidth
                 : Kind == rkVertical ? FrameHeight
                                      : std::min(FrameWidth, FrameHeight);
    StepPos = StepOf(Extent, CountFrames - 1);
    StepValue = StepOf(MaxValue - MinValue, CountFrames - 1);
    if (std::abs(CurPos - OldPos) < StepPos) return;
    bool Up = CurPos >= OldPos;
    OldPos = CurPos;
    Step(Up);
}

// Raises the change event without drawing; a value outside the range is ignored, not clamped.
void TspSkinFrameRegulatorObject::SimplySetValue(int AValue) {
    if (AValue == Value || AValue < MinValue || AValue > MaxValue) return;
    Value = AValue;
    if (Parent) Parent->FrameRegulatorChangeValueEvent(IDName, Value);
}

void TspSkinFrameRegulatorObject::SetValue(int AValue) {
    if (AValue == Value || AValue < MinValue || AValue > MaxValue) return;
    Value = AValue;
    if (Parent) {
        Parent->DrawSkinObject(this);
        Parent->FrameRegulatorChangeValueEvent(IDName, Value);
    }
}

void TspSkinFrameRegulatorObject::MouseDown(int X, int Y, TMouseButton Button) {
    int RX = X - ObjectRect.Left, RY = Y - ObjectRect.Top;
    RegulatorDown = true;
    // Step counts on from TempValue, so it has to start at the current value on each press.
    TempValue = Value;
    if (Kind == rkRound) {
        OldPos = GetRoundValue(RX, RY);
        LastPos = OldPos;
    } else {
        // Y grows downwards on the screen; the minus sign makes dragging up raise the value.
        // MouseMove must use the same sign.
        OldPos = Kind == rkHorizontal ? RX : -RY;
    }
    TspActiveSkinObject::MouseDown(X, Y, Button);
}

void TspSkinFrameRegulatorObject::MouseMove(int X, int Y) {
    int RX = X - ObjectRect.Left, RY = Y - ObjectRect.Top;
    if (RegulatorDown) {
        if (Kind == rkRound) {
            CurPos = GetRoundValue(RX, RY);
            CalcRoundValue();
        } else {
            CurPos = Kind == rkHorizontal ? RX : -RY;
            CalcValue();
        }
        // Updated only after the step is worked out, because CalcRoundValue compares the new angle
        // with the previous one to find the seam.
        LastPos = CurPos;
    }
    TspActiveSkinObject::MouseMove(X, Y);
}

void TspSkinFrameRegulatorObject::MouseUp(int X, int Y, TMouseButton Button) {
    RegulatorDown = false;
    TspActiveSkinObject::MouseUp(X, Y, Button);
}

// ---- user object ------------------------------------------------------------------------------

void TspUserObject::Draw(TCanvas* Cnvs, bool) {
    // The handler gets the canvas being painted and the object's place on the frame, so it has to
    // draw at ObjectRect and not at the origin.
    if (Parent) Parent->PaintEvent(IDName, Cnvs, ObjectRect);
}
