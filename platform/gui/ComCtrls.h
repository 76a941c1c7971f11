// Common controls drawn by the class library itself: the track bar.
#pragma once

#include "platform/gui/Controls.h"

enum TTrackBarOrientation { trHorizontal, trVertical };
enum TTickMark { tmBottomRight, tmTopLeft, tmBoth };
enum TTickStyle { tsNone, tsAuto, tsManual };

// A thumb on a channel between Min and Max (Min at the left or top). Arrows move it by LineSize, Page
// Up/Down and clicks on the channel by PageSize, Home and End to the ends; the thumb can be dragged.
// OnChange fires after every change of Position, whoever made it.
class TTrackBar : public TCustomControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    int Min() const { return FMin; }
    void SetMin(int Value) { SetRange(Value, std::max(Value, FMax)); }
    int Max() const { return FMax; }
    void SetMax(int Value) { SetRange(std::min(Value, FMin), Value); }
    void SetRange(int AMin, int AMax);
    // Kept inside Min..Max.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    int Frequency() const { return FFrequency; }
    void SetFrequency(int Value);
    TTickStyle TickStyle() const { return FTickStyle; }
    void SetTickStyle(TTickStyle Value);
    TTickMark TickMarks() const { return FTickMarks; }
    void SetTickMarks(TTickMark Value);
    TTrackBarOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TTrackBarOrientation Value);
    int PageSize() const { return FPageSize; }
    void SetPageSize(int Value) { FPageSize = Value; }
    int LineSize() const { return FLineSize; }
    void SetLineSize(int Value) { FLineSize = Value; }
    int ThumbLength() const { return FThumbLength; }
    void SetThumbLength(int Value);
    // Positions of the manual ticks (tsManual), besides the two ends.
    void SetTick(int Value);
    void ClearTicks();
    TNotifyEvent OnChange;

    // The thumb's rectangle and the pixel along the channel for a position.
    TRect ThumbRect();
    int PositionToPixel(int Value);
    int PixelToPosition(int Pixel);
    void Dispatch(TMessage& Message) override;

protected:
    // Tells OnChange after the control's own change notice.
    void Changed() override;
    void Paint() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override { FDragging = false; }

private:
    bool Horizontal() const { return FOrientation == trHorizontal; }
    // Length of the control along and across the channel.
    int Along() { return Horizontal() ? ClientWidth() : ClientHeight(); }
    // Where the thumb sits across the channel (its top or left edge).
    int ThumbOffset();
    void DrawTick(int Value, bool Long);

    int FMin = 0;
    int FMax = 10;
    int FPosition = 0;
    int FFrequency = 1;
    TTickStyle FTickStyle = tsAuto;
    TTickMark FTickMarks = tmBottomRight;
    TTrackBarOrientation FOrientation = trHorizontal;
    int FPageSize = 2;
    int FLineSize = 1;
    int FThumbLength = 20;
    std::vector<int> FTicks;
    // Dragging the thumb: the pointer's distance from the thumb's centre when pressed.
    bool FDragging = false;
    int FGrabOffset = 0;
};
