#pragma once
// The frame's instruments: a track bar and a rotary or linear regulator the user drags, a two-state
// switch, a bar gauge and a gauge drawn from a strip of pictures, and areas the application paints
// itself. Values live in the objects: a skin change makes new ones from the descriptions.
//
// Each has a setter that draws (SetValue, SetState) and a quiet one that only stores (SimplySetValue,
// SimpleSetState), for while the form may not paint.

#include "skin/form/SkinFrameObjects.h"

// v rounded to the nearest integer, exact halves to the even neighbour.
int RoundHalfEven(long double V);

class TspSkinTrackBarObject : public TspActiveSkinObject {
public:
    TspSkinTrackBarObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    void MouseMove(int X, int Y) override;

    TRect CalcButtonRect(TPoint P) const;
    int CalcValue() const;
    TPoint CalcButtonPos(int AValue) const;
    void SetButtonPos(TPoint P);
    void SetValue(int AValue);
    void SimplySetValue(int AValue);

    TRect ButtonRect{}, ActiveButtonRect{};
    TPoint BeginPoint{}, EndPoint{}; // the thumb centre's path, relative to the object
    int MinValue = 0, MaxValue = 0;
    bool MouseDownChangeValue = false;
    bool ButtonTransparent = false;
    TColor ButtonTransparentColor = 0;
    bool Vertical = false;
    int Value = 0;
    TPoint ButtonPos{}, OldButtonPos{};
    bool ButtonDown = false;
    TPoint LastMousePos{};

private:
    // Where the value sits between the ends, 0..1; a range of zero keeps it at the start.
    double Fraction(int AValue) const;
};

class TspSkinSwitchObject : public TspActiveSkinObject {
public:
    using TspActiveSkinObject::TspActiveSkinObject;
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void SetState(TSwitchState S);
    void SimpleSetState(TSwitchState S);
    TSwitchState State = swsOff;
};

class TspSkinGaugeObject : public TspActiveSkinObject {
public:
    TspSkinGaugeObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void MouseEnter() override;
    void MouseLeave() override;
    TPoint CalcProgressPos() const;
    void SetValue(int AValue);
    void SimplySetValue(int AValue);

    int MinValue = 0, MaxValue = 0;
    bool Vertical = false;
    int Value = 0;
    TPoint ProgressPos{}, OldProgressPos{};
};

// A strip of equal pictures in the active picture from ActiveSkinRect's top-left; Frame is 1-based.
class TspSkinFrameObject : public TspActiveSkinObject {
public:
    using TspActiveSkinObject::TspActiveSkinObject;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
    void SetFrame(int N);
    // The picture for the current value.
    virtual int CalcFrame() const { return Frame; }

    int Frame = 1;
    int FrameWidth = 0, FrameHeight = 0;
    int CountFrames = 0;
    TFramesPlacement FramesPlacement = fpHorizontal;

protected:
    void InitStrip(int ACountFrames, TFramesPlacement APlacement);
    // The picture number for Value in MinValue..MaxValue, one per (range div (CountFrames - 1)).
    int FrameFor(int AValue, int AMin, int AMax) const;
};

class TspSkinFrameGaugeObject : public TspSkinFrameObject {
public:
    TspSkinFrameGaugeObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void MouseEnter() override;
    void MouseLeave() override;
    int CalcFrame() const override { return FrameFor(Value, MinValue, MaxValue); }
    void SetValue(int AValue);
    bool SimplySetValue(int AValue);
    int Value = 0;
    int MinValue = 0, MaxValue = 0;
};

class TspSkinFrameRegulatorObject : public TspSkinFrameObject {
public:
    TspSkinFrameRegulatorObject(TspSkinForm* AParent, const TspDataSkinObject* AData);
    void MouseDown(int X, int Y, TMouseButton Button) override;
    void MouseUp(int X, int Y, TMouseButton Button) override;
    void MouseMove(int X, int Y) override;
    int CalcFrame() const override { return FrameFor(Value, MinValue, MaxValue); }
    // The knob angle of a point relative to the object, in whole degrees: 0 straight down from the
    // centre, growing clockwise (90 left, 180 up, 270 right).
    int GetRoundValue(int X, int Y);
    void CalcRoundValue();
    void CalcValue();
    void SetValue(int AValue);
    void SimplySetValue(int AValue);

    int StepPos = 0, StepValue = 0;
    bool RegulatorDown = false;
    int OldPos = 0, CurPos = 0, TempValue = 0, LastPos = 0;
    int Value = 0;
    int MinValue = 0, MaxValue = 0;
    TRegulatorKind Kind = rkRound;

private:
    int LastAngle = 0; // the angle last computed, kept for the centre point, which has none
    void Step(bool Up);
};

// An area the application paints itself through the form's OnPaintEvent.
class TspUserObject : public TspActiveSkinObject {
public:
    using TspActiveSkinObject::TspActiveSkinObject;
    void Draw(TCanvas* Cnvs, bool UpDate) override;
};
