#pragma once
// A slider: one thumb along a track sets an integer Value between MinValue and MaxValue, drawn from its
// skin description (with the part of the track up to the thumb in its own look) or in a built-in look.
// A vertical bar has its minimum at the bottom.

#include "skin/bases/SkinControl.h"

constexpr const char* kspHTrackBarName = "htrackbar";

class TspSkinTrackBar : public TspSkinCustomControl {
public:
    explicit TspSkinTrackBar(TComponent* AOwner);

    // ---- published properties -------------------------------------------------------------------
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    // Lowers Value to the new maximum without OnChange.
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Clamps into the limits; fires OnChange only when the value changed.
    void SetValue(int AValue);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    bool JumpWhenClick = false;
    bool MouseSupport = true;
    bool CanFocused() const { return FCanFocused; }
    void SetCanFocused(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnLastChange;
    TNotifyEvent OnStartDragButton;

    // ---- geometry, in control coordinates --------------------------------------------------------
    // The thumb over the track T; stores the thumb's way (TrackStart, TrackEnd) and its offset on it.
    TRect CalcButtonRect(const TRect& T);
    // The value a thumb offset (its centre's distance from the minimum end of its way) stands for.
    int CalcValue(double Offset) const;
    // The track the thumb runs over: the skin's track area at the control's size, or the inset client.
    TRect WorkTrack() const;
    int TrackStart() const { return FTrackStart; }
    int TrackEnd() const { return FTrackEnd; }
    int ThumbOffset() const { return FThumbOffset; }
    // The value a click at (X, Y) jumps to: the thumb centred on the point.
    int ValueAt(int X, int Y);
    // The thumb is being dragged (from the press on it to the release, whose OnMouseUp comes first).
    bool Dragging() const { return FDragging; }

    void WndProc(TMessage& Message) override;

protected:
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void CancelPress() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;

private:
    bool IsFocused();
    TPoint ThumbSize() const;
    void Step(int Delta);

    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 50;
    bool FVertical = false;
    bool FCanFocused = false;

    int FTrackStart = 0;
    int FTrackEnd = 0;
    int FThumbOffset = 0;
    bool FDragging = false;
    int FDragOrigin = 0;
    int FDragOffset = 0;

    // The description's parts, in skin-picture coordinates.
    TRect FSkinTrackArea{}, FActiveSkinRect{}, FButtonPic{}, FActiveButtonPic{};
    bool FButtonTransparent = false;
    TColor FButtonTransparentColor = 0;
};
