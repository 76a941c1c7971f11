#pragma once
// A time of day picked to the minute on an analogue clock face: the left button points at the hour,
// the right button at the minute, AM and PM items switch the half of the day and an optional Set
// button confirms. A caption above the clock shows the time as text.

#include "platform/core/DateTime.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Hints.h"
#include "rz/controls/RzPanel.h"

#include <array>
#include <memory>
#include <string>

class TRzTimePicker;

class TRzClockFaceColors : public TPersistent {
public:
    enum { ciFace, ciHands, ciNumbers, ciHourTicks, ciMinuteTicks };
    explicit TRzClockFaceColors(TRzTimePicker* Picker) : FPicker(Picker) {}
    TColor GetColor(int Index) const { return FColors[static_cast<std::size_t>(Index)]; }
    void SetColor(int Index, TColor Value);
    TColor Face() const { return GetColor(ciFace); }
    TColor Hands() const { return GetColor(ciHands); }
    TColor Numbers() const { return GetColor(ciNumbers); }
    TColor HourTicks() const { return GetColor(ciHourTicks); }
    TColor MinuteTicks() const { return GetColor(ciMinuteTicks); }
    void Assign(TPersistent* Source) override;

private:
    TRzTimePicker* FPicker;
    std::array<TColor, 5> FColors = {clBtnFace, clWindowText, clWindowText, clBtnShadow, clWindowText};
};

class TRzTimePicker : public TRzCustomPanel {
public:
    static constexpr int kCreatedWidth = 160;
    static constexpr int kCreatedHeight = 190;
    static constexpr unsigned kHintCheckInterval = 1000;
    explicit TRzTimePicker(TComponent* AOwner);
    ~TRzTimePicker() override;

    TDateTime Time() const { return FTime; }
    virtual void SetTime(TDateTime Value);
    const std::string& Format() const { return FFormat; }
    virtual void SetFormat(const std::string& Value);
    const std::string& CaptionAM() const { return FCaptionAM; }
    virtual void SetCaptionAM(const std::string& Value);
    const std::string& CaptionPM() const { return FCaptionPM; }
    virtual void SetCaptionPM(const std::string& Value);
    const std::string& CaptionSet() const { return FCaptionSet; }
    virtual void SetCaptionSet(const std::string& Value);
    bool ShowSetButton() const { return FShowSetButton; }
    virtual void SetShowSetButton(bool Value);
    bool RestrictMinutes = false;
    bool ShowHowToUseHint = true;
    std::string HowToUseMsg;
    TRzClockFaceColors* ClockFaceColors() const { return FColors.get(); }
    virtual void SetClockFaceColors(TRzClockFaceColors* Value) { FColors->Assign(Value); }
    // Set by a drop-down that shows the picker: a click then does not take the focus.
    bool InPopup = false;

    TNotifyEvent OnChange;
    TNotifyEvent OnSetTime;
    TNotifyEvent OnSetBtnClick;

    bool IsPM() const { return FPM; }
    void Clear() { SetTime(0); }
    void SetHour(int Hour);
    void SetMinutes(int Minutes);
    void ChangeToAM();
    void ChangeToPM();
    void AdjustHour(int Hours);
    void AdjustMinute(int Minutes);
    // Offsets from the clock's centre.
    int GetHourFromXY(int X, int Y) const;
    int GetMinuteFromXY(int X, int Y, bool Restrict) const;
    // The angle of (DX, DY) clockwise from three o'clock on the screen, 0 .. 2 pi.
    static double NormalizedArcTan(double DX, double DY);
    TPoint ClockCentre() const { return FCentre; }
    int ClockRadius() const { return FRadius; }
    TRect AMRect() const { return FAMRect; }
    TRect PMRect() const { return FPMRect; }
    TRect SetRect() const { return FSetRect; }
    THintWindow* HintWindow() const { return FHint.get(); }
    std::string HowToUseText() const;

    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual void DrawClock(TCanvas* C, const TRect& R, TPoint Centre, int Radius);
    virtual void Changed();
    virtual void SetBtnClick();
    void Paint() override;
    void Resize() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // The held part comes up and the hand stays where it was last put; nothing is set.
    void CancelPress() override;

private:
    enum TPressed { prNone, prAM, prPM, prSet, prClock };
    void CalcRects();
    void NaturalSize(int& W, int& H) const;
    void Remeasure();
    void ForceTime(TDateTime Value);
    bool InClock(int X, int Y) const;
    void UpdateHint(int X, int Y);
    void ReleaseHint();
    void PaintRadio(TCanvas* C, const TRect& Area, const std::string& Text, bool Checked);
    std::string AMText() const;
    std::string PMText() const;
    std::string SetText() const;
    TDateTime FTime = 0;
    bool FPM = false;
    bool FForce = false;
    std::string FFormat, FCaptionAM, FCaptionPM, FCaptionSet;
    bool FShowSetButton = false;
    std::unique_ptr<TRzClockFaceColors> FColors;
    int FW0 = 0, FH0 = 0;
    TRect FCaptionRect, FClockRect, FAMRect, FPMRect, FSetRect;
    TPoint FCentre;
    int FRadius = 0;
    bool FLeftDown = false, FRightDown = false;
    TPressed FPressed = prNone;
    std::unique_ptr<THintWindow> FHint;
    std::unique_ptr<TTimer> FHintTimer;
};
