#pragma once
// Controls that show one frame of a picture strip: the strip's frames are of one size, side by side
// or stacked, and the control always has the size of one frame. The strip comes from the skin's frame
// description or, without one, from a picture of the user's (DefaultImage). The switch, the animation,
// the frame gauge and the regulator choose the frame from their state.

#include "skin/bases/SkinControl.h"
#include "skin/model/SkinTypes.h"

#include <functional>
#include <memory>

class TTimer;

class TspFrameSkinControl : public TspSkinControl {
public:
    explicit TspFrameSkinControl(TComponent* AOwner);
    ~TspFrameSkinControl() override;

    // ---- published properties -------------------------------------------------------------------
    TBitmap* DefaultImage() const { return FDefaultImage.get(); }
    // A new picture starts again at frame 1.
    void SetDefaultImage(TBitmap* Value);
    TBitmap* DefaultMask() const { return FDefaultMask.get(); }
    void SetDefaultMask(TBitmap* Value);
    int DefaultFramesCount() const { return FDefaultFramesCount; }
    // Values below 1 count as 1.
    void SetDefaultFramesCount(int Value);
    TFramesPlacement DefaultFramesPlacement() const { return FDefaultFramesPlacement; }
    void SetDefaultFramesPlacement(TFramesPlacement Value);

    // The frame shown (from 1); clamped to the strip. Nothing without a strip.
    void SetFrame(int N);
    int Frame() const { return FFrame; }
    int FramesCount() const { return FFramesCount; }
    int FrameWidth() const { return FFrameW; }
    int FrameHeight() const { return FFrameH; }
    // The window shape from the mask: the skin's mask picture, or DefaultMask without a description.
    void SetControlRegion();

    // A control with a strip keeps the size of one frame whatever size it is given.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void ChangeSkinData() override;
    void Loaded() override;

protected:
    virtual void CalcDefaultFrameSize();
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    // After a skin change: the descendant's frame for its state.
    virtual void FrameForState() {}

    // A skin description of the frame kind is in use.
    bool SkinFrames() const { return ControlIndex != -1; }
    // There is a strip to show.
    bool Drawable() const { return SkinFrames() || !FDefaultImage->Empty(); }

    int FFrame = 1;
    int FFramesCount = 1;

private:
    void FrameSizeFrom(int W, int H);
    void SizeToFrame();
    void ShowStateOfOwnStrip();
    void CopyFrame(TBitmap* B, TBitmap* Strip, int Left, int Top);

    std::unique_ptr<TBitmap> FDefaultImage;
    std::unique_ptr<TBitmap> FDefaultMask;
    int FDefaultFramesCount = 1;
    TFramesPlacement FDefaultFramesPlacement = fpHorizontal;
    TFramesPlacement FPlacement = fpHorizontal;
    int FFrameW = 0;
    int FFrameH = 0;
    TBitmap* FSkinPicture = nullptr;
    TBitmap* FSkinMask = nullptr;
    TRect FSkinRect{};
};

enum TspSkinSwitchState { swOff, swOn };

constexpr unsigned kFrameTimerIntervalMs = 50;

// A strip control that plays its frames on a timer of its own (created stopped, at 50 ms).
class TspFrameTimedControl : public TspFrameSkinControl {
public:
    explicit TspFrameTimedControl(TComponent* AOwner);
    ~TspFrameTimedControl() override;

    unsigned TimerInterval() const;
    void SetTimerInterval(unsigned Value);
    bool Running() const;

    void Dispatch(TMessage& Message) override;

protected:
    virtual void DoAnimate() = 0;
    // The pointer came or went (not while designing).
    virtual void MouseInChanged() {}

    TTimer* FTimer = nullptr;
    bool FMouseIn = false;
};

// A two-state switch that plays its strip from one end to the other.
class TspSkinSwitch : public TspFrameTimedControl {
public:
    explicit TspSkinSwitch(TComponent* AOwner);

    TspSkinSwitchState State() const { return FState; }
    // OnChange fires also when the state stays.
    void SetState(TspSkinSwitchState Value);
    TNotifyEvent OnChange;

    // Shows the state: a two-frame strip jumps, a longer one plays.
    void ChangeState();
    void Start();
    void Stop();

protected:
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void FrameForState() override;
    void DoAnimate() override;

private:
    TspSkinSwitchState FState = swOff;
};

// A strip played in a loop, or forward while the pointer is over it and back when it leaves.
class TspSkinAnimate : public TspFrameTimedControl {
public:
    explicit TspSkinAnimate(TComponent* AOwner);

    bool Active() const { return FActive; }
    void SetActive(bool Value);
    // At the last frame: start again at frame 1 (else stay there).
    bool CycleMode = false;
    // Plays forward while the pointer is over it and back to frame 1 when it leaves.
    bool ButtonMode = false;
    TNotifyEvent OnStart;
    TNotifyEvent OnStop;

    void Start();
    void Stop();

protected:
    void DoAnimate() override;
    void MouseInChanged() override;

private:
    bool FActive = false;
};

// A value between MinValue and MaxValue shown as one frame of the strip, one frame per value step.
class TspFrameValueControl : public TspFrameSkinControl {
public:
    using TspFrameSkinControl::TspFrameSkinControl;

    int MinValue() const { return FMinValue; }
    // New limits pull the value inside them when there is a strip.
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Values outside the limits are ignored.
    virtual void SetValue(int Value);

    void CalcFrame();

protected:
    void FrameForState() override { CalcFrame(); }
    // Frames less one: the number of value steps (at least one).
    int Steps() const { return FFramesCount < 2 ? 1 : FFramesCount - 1; }
    // A range narrower than the frames still moves one frame per value.
    int ValueStep() const;

    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 50;
};

class TspSkinFrameGauge : public TspFrameValueControl {
public:
    explicit TspSkinFrameGauge(TComponent* AOwner);
};

// A knob or slider: dragging turns or moves it one value step per frame step.
class TspSkinFrameRegulator : public TspFrameValueControl {
public:
    explicit TspSkinFrameRegulator(TComponent* AOwner);

    // OnChange fires for every accepted value, also without a strip.
    void SetValue(int Value) override;
    TRegulatorKind DefaultKind() const { return FDefaultKind; }
    void SetDefaultKind(TRegulatorKind Value);
    // The shape in use: the skin's, else DefaultKind.
    TRegulatorKind Kind() const { return FKind; }
    TNotifyEvent OnChange;

    // One step along a line towards Position.
    void CalcValue(int Position);
    // One step round the centre towards the angle Position.
    void CalcRoundValue(int Position);
    // The pointer's angle in whole degrees clockwise from straight down round the centre; at the centre
    // itself the last angle measured.
    int GetRoundValue(int X, int Y);

protected:
    void GetSkinData() override;
    void CalcDefaultFrameSize() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The turn ends at the value it reached.
    void CancelPress() override { FDragging = false; }

private:
    int Position(int X, int Y);

    TRegulatorKind FDefaultKind = rkRound;
    TRegulatorKind FKind = rkRound;
    bool FDragging = false;
    int FAnchor = 0;
    int FPrevious = 0;
    int FWorkValue = 0;
    int FLastAngle = 0;
};
