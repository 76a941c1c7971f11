/*
 * Shows one frame of a picture strip and lets a timer, a value or the mouse choose which. Frame
 * size, count and direction are shared fields, filled by GetSkinData from the skin's description
 * or by CalcDefaultFrameSize from the user's own picture; bounds, window region and image all
 * follow from them, so they are refreshed first. The switch and the animation step through the
 * strip on timer ticks, while the gauge and the regulator compute the frame from a value between
 * limits. The regulator also turns dragging into value steps, which reach the strip through
 * SetValue and CalcFrame.
 */
#include "skin/extra/SkinFrameControls.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinRegion.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

constexpr int kSwitchWidth = 25;
constexpr int kSwitchHeight = 50;
constexpr int kFrameControlSize = 50;
constexpr int kMinSkinFrames = 2;
constexpr int kFullTurn = 360;
// A jump of the angle by more than this between two moves is the pointer crossing the seam at
// 6 o'clock, not a turn backwards.
constexpr int kSeamJump = 300;

TBitmap* PictureAt(const TspSkinData* Skin, int Index) {
    if (!Skin || Index < 0 || Index >= static_cast<int>(Skin->ActivePictures.size())) return nullptr;
    return Skin->ActivePictures[static_cast<size_t>(Index)].get();
}

} // namespace

// ---- TspFrameSkinControl ---------------------------------------------------------------------------

TspFrameSkinControl::TspFrameSkinControl(TComponent* AOwner)
    : TspSkinControl(AOwner), FDefaultImage(std::make_unique<TBitmap>()),
      FDefaultMask(std::make_unique<TBitmap>()) {}

TspFrameSkinControl::~TspFrameSkinControl() = default;

// Divides along the strip's direction only. FFramesCount must be at least 1, which both callers
// see to. A 200 by 40 strip of 5 frames side by side gives frames of 40 by 40.
void TspFrameSkinControl::FrameSizeFrom(int W, int H) {
    if (FPlacement == fpHorizontal) {
        FFrameW = W / FFramesCount;
        FFrameH = H;
    } else {
        FFrameW = W;
        FFrameH = H / FFramesCount;
    }
}

void TspFrameSkinControl::CalcDefaultFrameSize() {
    if (FDefaultImage->Empty()) return;
    FFramesCount = FDefaultFramesCount;
    FPlacement = FDefaultFramesPlacement;
    FrameSizeFrom(FDefaultImage->Width(), FDefaultImage->Height());
}

void TspFrameSkinControl::GetSkinData() {
    TspSkinControl::GetSkinData();
    // Cleared first so that no pointer to an earlier skin's pictures is kept when the lookup below
    // fails.
    FSkinPicture = FSkinMask = nullptr;
    if (ControlIndex == -1) return;
    const auto* D = dynamic_cast<const TspDataSkinFrameControl*>(
        SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    if (!D) {
        // A description of another family has no strip: the control goes by its default look.
        ControlIndex = -1;
        return;
    }
    FSkinRect = D->SkinRect;
    CursorIndex = D->CursorIndex;
    FSkinPicture = PictureAt(SkinData(), D->PictureIndex);
    FSkinMask = PictureAt(SkinData(), D->MaskPictureIndex);
    FFramesCount = std::max(kMinSkinFrames, D->FramesCount);
    FPlacement = D->FramesPlacement;
    FrameSizeFrom(FSkinRect.Width(), FSkinRect.Height());
}

void TspFrameSkinControl::SetFrame(int N) {
    if (!Drawable()) return;
    N = std::clamp(N, 1, std::max(1, FFramesCount));
    if (N == FFrame) return;
    FFrame = N;
    Repaint();
}

// Frames count from 1, offsets from 0: frame 3 of a horizontal strip that begins at 10, with
// frames 40 wide, is copied from 90 to 130.
void TspFrameSkinControl::CopyFrame(TBitmap* B, TBitmap* Strip, int Left, int Top) {
    B->SetSize(FFrameW, FFrameH);
    const int Offset = FFrame - 1;
    const TRect Source =
        FPlacement == fpHorizontal
            ? TRect{Left + Offset * FFrameW, Top, Left + (Offset + 1) * FFrameW, Top + FFrameH}
            : TRect{Left, Top + Offset * FFrameH, Left + FFrameW, Top + (Offset + 1) * FFrameH};
    B->Canvas()->CopyRect(TRect{0, 0, FFrameW, FFrameH}, Strip->Canvas(), Source);
}

void TspFrameSkinControl::CreateControlSkinImage(TBitmap* B) {
    if (!FSkinPicture) return CreateControlDefaultImage(B);
    CopyFrame(B, FSkinPicture, FSkinRect.Left, FSkinRect.Top);
}

void TspFrameSkinControl::CreateControlDefaultImage(TBitmap* B) {
    if (FDefaultImage->Empty()) {
        const TRect R{0, 0, B->Width(), B->Height()};
        B->Canvas()->Brush()->SetColor(clBtnFace);
        B->Canvas()->FillRect(R);
        B->Canvas()->Brush()->SetColor(clBtnShadow);
        B->Canvas()->FrameRect(R);
        return;
    }
    // The shared geometry may still be that of a skin description whose picture is absent, so it
    // is worked out again for this strip.
    CalcDefaultFrameSize();
    CopyFrame(B, FDefaultImage.get(), 0, 0);
}

// With a strip, a new size is replaced by the frame's: a request for 100 by 60 gives 40 by 40 if
// the frames are that size. GetSkinData runs first so that the frame size is current. A plain move
// skips the region and the repaint.
void TspFrameSkinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    GetSkinData();
    const bool Changed = (AWidth != Width() || AHeight != Height()) && Drawable();
    if (Changed) {
        AWidth = FFrameW;
        AHeight = FFrameH;
    }
    TspSkinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    if (Changed) {
        SetControlRegion();
        Repaint();
    }
}

void TspFrameSkinControl::SizeToFrame() {
    if (!FDefaultImage->Empty()) SetBounds(Left(), Top(), FFrameW, FFrameH);
}

void TspFrameSkinControl::ShowStateOfOwnStrip() {
    // A new strip of the user's shows the frame of the control's state (a value, a switch position)
    // rather than whatever frame number it had.
    if (!SkinFrames() && !FDefaultImage->Empty()) FrameForState();
}

void TspFrameSkinControl::SetDefaultImage(TBitmap* Value) {
    FDefaultImage->Assign(Value);
    // Written directly, since SetFrame would repaint before the new strip's geometry is worked
    // out. ShowStateOfOwnStrip then moves on to the frame of a switch position or a value.
    FFrame = 1;
    CalcDefaultFrameSize();
    SizeToFrame();
    ShowStateOfOwnStrip();
    Repaint();
}

void TspFrameSkinControl::SetDefaultMask(TBitmap* Value) {
    FDefaultMask->Assign(Value);
    SetControlRegion();
    Repaint();
}

void TspFrameSkinControl::SetDefaultFramesCount(int Value) {
    FDefaultFramesCount = std::max(1, Value);
    CalcDefaultFrameSize();
    SizeToFrame();
    ShowStateOfOwnStrip();
    Repaint();
}

void TspFrameSkinControl::SetDefaultFramesPlacement(TFramesPlacement Value) {
    FDefaultFramesPlacement = Value;
    CalcDefaultFrameSize();
    SizeToFrame();
    Repaint();
}

void TspFrameSkinControl::SetControlRegion() {
    if (!Parent() || !HandleAllocated()) return;
    TBitmap* Mask = nullptr;
    // Mask and strip come from the same source: a skin description without a mask does not borrow
    // DefaultMask.
    if (!SkinFrames() && !FDefaultMask->Empty())
        Mask = FDefaultMask.get();
    else if (SkinFrames() && FSkinMask)
        Mask = FSkinMask;
    if (!Mask) {
        if (RegionHandle) {
            win::SetWindowRgn(Handle(), nullptr, win::TRUE);
            RegionHandle = nullptr;
        }
        return;
    }
    win::HRGN Rgn = nullptr;
    CreateSkinSimplyRegion(Rgn, Mask);
    // The window owns the region from here on (and frees the one it had).
    win::SetWindowRgn(Handle(), Rgn, win::TRUE);
    // Kept as a sign that there is a shape to remove later; the handle must not be deleted here.
    RegionHandle = Rgn;
}

void TspFrameSkinControl::Loaded() {
    TspSkinControl::Loaded();
    CalcDefaultFrameSize();
    if (!SkinFrames() && !SkinData()) SetControlRegion();
}

void TspFrameSkinControl::ChangeSkinData() {
    GetSkinData();
    if (!SkinFrames()) {
        if (!FDefaultImage->Empty()) {
            CalcDefaultFrameSize();
            FFrame = std::min(FFrame, FFramesCount);
            SetControlRegion();
            SizeToFrame();
            ShowStateOfOwnStrip();
        }
        return Repaint();
    }
    {
        // The new strip may be shorter: frame 8 becomes 5 when only 5 are left.
        FFrame = std::min(FFrame, FFramesCount);
        ApplySkinCursor();
        // A different size goes through SetBounds, which sets the region and repaints by itself.
        // At the same size the new mask still has to be applied here.
        if (Width() != FFrameW || Height() != FFrameH)
            SetBounds(Left(), Top(), FFrameW, FFrameH);
        else {
            SetControlRegion();
            Repaint();
        }
    }
    // Comes last, since the count must be final before a value or a switch position can be turned
    // into a frame.
    FrameForState();
}

// ---- TspFrameTimedControl --------------------------------------------------------------------------

TspFrameTimedControl::TspFrameTimedControl(TComponent* AOwner) : TspFrameSkinControl(AOwner) {
    FTimer = new TTimer(this);
    FTimer->SetEnabled(false);
    FTimer->SetInterval(kFrameTimerIntervalMs);
    FTimer->SetOnTimer([this](TObject*) { DoAnimate(); });
}

TspFrameTimedControl::~TspFrameTimedControl() {
    // The derived DoAnimate is already gone at this point, so no further tick may arrive.
    FTimer->SetEnabled(false);
}

unsigned TspFrameTimedControl::TimerInterval() const {
    return FTimer->Interval();
}

void TspFrameTimedControl::SetTimerInterval(unsigned Value) {
    FTimer->SetInterval(Value);
}

bool TspFrameTimedControl::Running() const {
    return FTimer->Enabled();
}

void TspFrameTimedControl::Dispatch(TMessage& Message) {
    TspFrameSkinControl::Dispatch(Message);
    if (Message.Msg != win::CM_MOUSEENTER && Message.Msg != win::CM_MOUSELEAVE) return;
    // A non-zero LParam tells of a child control the pointer entered or left, not of this control
    // itself.
    if (Message.LParam != 0 || Designing()) return;
    FMouseIn = Message.Msg == win::CM_MOUSEENTER;
    MouseInChanged();
}

// ---- TspSkinSwitch ---------------------------------------------------------------------------------

TspSkinSwitch::TspSkinSwitch(TComponent* AOwner) : TspFrameTimedControl(AOwner) {
    SkinDataName = "switch";
    SetBounds(Left(), Top(), kSwitchWidth, kSwitchHeight);
}

void TspSkinSwitch::Start() {
    FTimer->SetEnabled(true);
}

void TspSkinSwitch::Stop() {
    FTimer->SetEnabled(false);
}

void TspSkinSwitch::SetState(TspSkinSwitchState Value) {
    FState = Value;
    ChangeState();
    if (!Designing() && OnChange) OnChange(this);
}

// A longer strip plays from the frame it shows, so a switch turned off at frame 3 of 5 runs 3, 2,
// 1 without going to the end first.
void TspSkinSwitch::ChangeState() {
    if (!Drawable()) return Repaint();
    if (FFramesCount == kMinSkinFrames)
        SetFrame(FState == swOn ? FFramesCount : 1);
    else
        Start();
}

void TspSkinSwitch::DoAnimate() {
    if (!Drawable()) return;
    if (FState == swOn) {
        if (FFrame < FFramesCount) SetFrame(FFrame + 1);
        // Tested again after the step, so the timer stops in the very tick that reaches the end.
        if (FFrame >= FFramesCount) Stop();
    } else {
        if (FFrame > 1) SetFrame(FFrame - 1);
        if (FFrame <= 1) Stop();
    }
}

void TspSkinSwitch::FrameForState() {
    SetFrame(FState == swOn ? FFramesCount : 1);
}

void TspSkinSwitch::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // While the button is held the pointer's leaving is not reported: the release point decides.
    const bool Over = FMouseIn && X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (Button == mbLeft && Over) SetState(FState == swOn ? swOff : swOn);
    TspFrameTimedControl::MouseUp(Button, Shift, X, Y);
}

// ---- TspSkinAnimate --------------------------------------------------------------------------------

TspSkinAnimate::TspSkinAnimate(TComponent* AOwner) : TspFrameTimedControl(AOwner) {
    SkinDataName = "animate";
    SetBounds(Left(), Top(), kFrameControlSize, kFrameControlSize);
}

void TspSkinAnimate::SetActive(bool Value) {
    FActive = Value;
    if (!Drawable()) return;
    if (Value)
        Start();
    else
        Stop();
}

void TspSkinAnimate::Start() {
    // A single run starts over at frame 1. A loop or a button strip goes on from where it is, so a
    // pointer that leaves halfway plays back from that frame.
    if (!CycleMode && !ButtonMode) FFrame = 1;
    FTimer->SetEnabled(true);
    if (OnStart) OnStart(this);
}

void TspSkinAnimate::Stop() {
    FTimer->SetEnabled(false);
    if (OnStop) OnStop(this);
}

void TspSkinAnimate::DoAnimate() {
    if (!Drawable()) return;
    if (FFrame > FFramesCount) return Stop();
    if (ButtonMode && !FMouseIn) {
        if (FFrame > 1)
            SetFrame(FFrame - 1);
        else
            Stop();
        return;
    }
    if (FFrame < FFramesCount)
        SetFrame(FFrame + 1);
    else if (CycleMode)
        SetFrame(1);
}

void TspSkinAnimate::MouseInChanged() {
    // Entering and leaving both start the timer, and OnStart fires for both; DoAnimate picks the
    // direction from FMouseIn.
    if (Drawable() && ButtonMode) Start();
}

// ---- TspFrameValueControl --------------------------------------------------------------------------

int TspFrameValueControl::ValueStep() const {
    // A range of 0 to 100 over 11 frames gives 100 / 10 = 10 per frame. A range of 5 would divide
    // to 0, so the step is raised to 1 and the first six frames are used.
    return std::max(1, (FMaxValue - FMinValue) / Steps());
}

void TspFrameValueControl::CalcFrame() {
    // Value 50 at step 10 shows frame 6. Whole-number division can overshoot, which SetFrame
    // clamps: 31 frames over 0 to 100 give step 3, so 90 already shows the last frame.
    SetFrame(std::abs(FValue - FMinValue) / ValueStep() + 1);
}

void TspFrameValueControl::SetValue(int Value) {
    if (Value == FValue || Value > FMaxValue || Value < FMinValue) return;
    FValue = Value;
    if (Drawable()) CalcFrame();
}

void TspFrameValueControl::SetMinValue(int Value) {
    FMinValue = Value;
    if (!Drawable()) return;
    // Set directly, not through SetValue, so the regulator's OnChange stays silent when a limit
    // moves the value.
    FValue = std::max(FValue, Value);
    CalcFrame();
}

void TspFrameValueControl::SetMaxValue(int Value) {
    FMaxValue = Value;
    if (!Drawable()) return;
    FValue = std::min(FValue, Value);
    CalcFrame();
}

// ---- TspSkinFrameGauge -----------------------------------------------------------------------------

TspSkinFrameGauge::TspSkinFrameGauge(TComponent* AOwner) : TspFrameValueControl(AOwner) {
    SkinDataName = "framegauge";
    SetBounds(Left(), Top(), kFrameControlSize, kFrameControlSize);
}

// ---- TspSkinFrameRegulator -------------------------------------------------------------------------

TspSkinFrameRegulator::TspSkinFrameRegulator(TComponent* AOwner) : TspFrameValueControl(AOwner) {
    SkinDataName = "frameregulator";
    SetBounds(Left(), Top(), kFrameControlSize, kFrameControlSize);
}

void TspSkinFrameRegulator::GetSkinData() {
    TspFrameValueControl::GetSkinData();
    if (ControlIndex == -1) return;
    if (const auto* D = dynamic_cast<const TspDataSkinFrameRegulator*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get()))
        FKind = D->Kind;
}

void TspSkinFrameRegulator::CalcDefaultFrameSize() {
    TspFrameValueControl::CalcDefaultFrameSize();
    FKind = FDefaultKind;
}

void TspSkinFrameRegulator::SetDefaultKind(TRegulatorKind Value) {
    FDefaultKind = Value;
    FKind = Value;
}

void TspSkinFrameRegulator::SetValue(int Value) {
    // Repeats the base's test because the base does not report whether it took the value, and
    // OnChange must fire only if it did.
    if (Value == FValue || Value > FMaxValue || Value < FMinValue) return;
    TspFrameValueControl::SetValue(Value);
    if (OnChange) OnChange(this);
}

// Q is where the pointer's quarter begins, counted counter-clockwise from the right; the arcsine
// adds the angle within the quarter, and 270 - T turns the sum into clockwise from below. Straight
// left has Q = 180 and T = 180, so the angle is 90; straight right has T = 0 and gives 270. Below
// and to the right T passes 270, so a full turn is added.
int TspSkinFrameRegulator::GetRoundValue(int X, int Y) {
    const int CX = Width() / 2, CY = Height() / 2;
    const double DX = CX - X, DY = CY - Y;
    int Q;
    if (X <= CX && Y < CY)
        Q = 90;
    else if (X < CX && Y >= CY)
        Q = 180;
    else if (X >= CX && Y > CY)
        Q = 270;
    else if (X > CX && Y <= CY)
        Q = 0;
    else
        return FLastAngle; // the centre itself has no direction
    const double R = std::sqrt(DX * DX + DY * DY);
    const double V = (Q == 0 || Q == 180 ? std::abs(DY) : std::abs(DX)) / R;
    const int T = static_cast<int>(Q + std::asin(std::min(1.0, V)) * 180.0 / std::numbers::pi);
    int Angle = 270 - T;
    if (Angle < 0) Angle += kFullTurn;
    FLastAngle = Angle;
    return Angle;
}

int TspSkinFrameRegulator::Position(int X, int Y) {
    switch (FKind) {
    case rkRound:
        return GetRoundValue(X, Y);
    case rkHorizontal:
        return X;
    default:
        // Negated because Y grows downwards and moving up has to raise the value.
        return -Y;
    }
}

// With 11 frames of 50 pixels a step takes 5 pixels. However far the pointer jumped, one call
// makes at most one value step, and the anchor then moves to the pointer.
void TspSkinFrameRegulator::CalcValue(int Pos) {
    const int L = FKind == rkHorizontal ? FrameWidth() : FrameHeight();
    const int PixelStep = std::max(1, L / Steps());
    if (std::abs(Pos - FAnchor) < PixelStep) return;
    const bool Up = Pos >= FAnchor;
    FAnchor = Pos;
    FWorkValue = std::clamp(FWorkValue + (Up ? ValueStep() : -ValueStep()), FMinValue, FMaxValue);
    SetValue(FWorkValue);
}

// Going from 350 to 10 differs by 340, more than kSeamJump, so it is taken as a clockwise crossing
// and counts as a full step up; 10 to 350 likewise counts as one down. Otherwise the turn is
// measured from the anchor, 36 degrees per step with 11 frames.
void TspSkinFrameRegulator::CalcRoundValue(int Pos) {
    const int AngleStep = std::max(1, kFullTurn / Steps());
    int Distance;
    bool Up;
    if (std::abs(Pos - FPrevious) <= kSeamJump) {
        Distance = std::abs(Pos - FAnchor);
        Up = Pos >= FAnchor;
    } else {
        FAnchor = Pos;
        Distance = AngleStep;
        Up = Pos < FPrevious;
    }
    if (Distance < AngleStep) return;
    FAnchor = Pos;
    // At a limit the clamped value equals the current one and SetValue ignores it, so turning on
    // past the seam does not wrap from maximum to minimum.
    FWorkValue = std::clamp(FWorkValue + (Up ? ValueStep() : -ValueStep()), FMinValue, FMaxValue);
    SetValue(FWorkValue);
}

void TspSkinFrameRegulator::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FDragging = true;
    // The drag starts from the present value and counts on in FWorkValue, so pressing alone
    // changes nothing, and a value set by an OnChange handler does not disturb the count.
    FWorkValue = FValue;
    FAnchor = Position(X, Y);
    FPrevious = FAnchor;
    TspFrameValueControl::MouseDown(Button, Shift, X, Y);
}

void TspSkinFrameRegulator::MouseMove(TShiftState Shift, int X, int Y) {
    if (FDragging && Drawable()) {
        const int Pos = Position(X, Y);
        if (FKind == rkRound)
            CalcRoundValue(Pos);
        else
            CalcValue(Pos);
        // Updated even when no step was made, because the seam test compares neighbouring moves
        // while the anchor waits for a full step.
        FPrevious = Pos;
    }
    TspFrameValueControl::MouseMove(Shift, X, Y);
}

void TspSkinFrameRegulator::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    FDragging = false;
    TspFrameValueControl::MouseUp(Button, Shift, X, Y);
}
