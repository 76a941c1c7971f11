#pragma once
// The skinned slider: a thumb picture moving along a ruler picture over an integer range, horizontal
// or vertical, with optional ticks, page stepping while the mouse is held on the ruler, keyboard
// stepping, and smooth or snapped dragging. Without a skin it uses four replaceable built-in pictures.

#include "skin/bases/SkinControl.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class TspDataSkinSlider;

enum TspSliderOrientation { soHorizontal, soVertical };
enum TspSliderOption { soShowFocus, soShowPoints, soSmooth, soRulerOpaque, soThumbOpaque };
using TspSliderOptions = TSet<TspSliderOption>;
enum TspJumpMode { jmNone, jmHome, jmEnd, jmNext, jmPrior };

constexpr int kSliderWidth = 150;
constexpr int kSliderHeight = 40;
constexpr int kSliderMargin = 6;         // the ruler and thumb keep this far from the top-left corner
constexpr unsigned kSliderTrackMs = 400; // page steps while the mouse is held on the ruler
constexpr int kSliderTickLength = 3;
constexpr int kSliderEndTickLength = 5;
// The indexes of the four pictures.
constexpr int kImageHThumb = 0, kImageHRuler = 1, kImageVThumb = 2, kImageVRuler = 3;

class TspSkinCustomSlider : public TspSkinControl {
public:
    explicit TspSkinCustomSlider(TComponent* AOwner);
    ~TspSkinCustomSlider() override;

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Increment() const { return FIncrement; }
    // Ignored when 0 or less.
    void SetIncrement(int Value);
    int Value() const { return FValue; }
    // Limited to the range; fires OnChange when the value changed.
    void SetValue(int AValue);
    // Refuses an empty or inverted range except while loading; narrows Increment to the range.
    void SetRange(int AMin, int AMax);
    TspSliderOrientation Orientation() const { return FOrientation; }
    // Swaps width and height unless loading.
    void SetOrientation(TspSliderOrientation Value);
    TspSliderOptions Options() const { return FOptions; }
    void SetOptions(TspSliderOptions Value);
    int NumThumbStates() const { return FNumThumbStates; }
    void SetNumThumbStates(int Value);
    int EdgeSize() const { return FEdgeSize; }
    // Accepted only when it leaves a middle in the ruler picture.
    void SetEdgeSize(int Value);
    bool UseSkinThumb() const { return FUseSkinThumb; }
    void SetUseSkinThumb(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ReadOnly() const { return FReadOnly; }
    // Switching on ends tracking and a thumb drag.
    void SetReadOnly(bool Value);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanged;
    TNotifyEvent OnDrawPoints;

    // One of the four pictures (kImageHThumb ...).
    TBitmap* GetImage(int Index) const { return FImages[static_cast<size_t>(Index)].get(); }
    // Copies a user picture in; nullptr restores the built-in one.
    void SetImage(int Index, TBitmap* Bitmap);
    bool IsUserImage(int Index) const { return (FUserImages >> Index) & 1; }

    // ---- geometry --------------------------------------------------------------------------------
    int GetValueByOffset(int Offset) const;
    int GetOffsetByValue(int AValue) const;
    void GetThumbPosition(int& Offset, TPoint& P) const;
    int GetThumbOffset() const;
    void SetThumbOffset(int Offset);
    int GetRulerLength() const;
    void ThumbJump(TspJumpMode Mode);
    TspJumpMode JumpTo(int X, int Y) const;
    void StopTracking();
    void TimerTrack();
    // The built-in ticks on the control's canvas, for OnDrawPoints handlers.
    void DefaultDrawPoints(int AIncrement, int ATickLength, int AEndTickLength);

    const TRect& ThumbRect() const { return FThumbRect; }
    TPoint RulerPos() const { return FRulerPos; }
    TBitmap* Ruler() const { return FRuler.get(); }
    const TRect& PointsRect() const { return FPointsRect; }
    bool Tracking() const { return FTracking; }

    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;
    void DefineProperties(TFiler* Filer) override;

protected:
    virtual bool CanModify() { return true; }
    virtual TRect GetSliderRect() const { return TRect{0, 0, Width(), Height()}; }
    virtual int GetSliderValue() const { return FValue; }
    virtual void Sized();
    virtual void RangeChanged() {}
    virtual void ThumbMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void ThumbMouseMove(TShiftState Shift, int X, int Y);
    virtual void ThumbMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    virtual void Change();
    void Changed() override;
    void Loaded() override;
    void Paint() override;
    void GetSkinData() override;
    void KeyDown(win::WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Paging on the ruler stops and a thumb drag ends where it got to, each as its release ends it.
    void CancelPress() override;

private:
    const TspDataSkinSlider* Description() const;
    bool Reading() const;
    bool Horizontal() const { return FOrientation == soHorizontal; }
    bool SkinThumb() const { return Description() && FUseSkinThumb; }
    TPoint HThumbSize() const;
    TPoint VThumbSize() const;
    TPoint ThumbSize() const { return Horizontal() ? HThumbSize() : VThumbSize(); }
    int SliderStart() const;
    void BuildRuler();
    void LoadBuiltIn(int Index);
    void FitEdgeSize();
    void InvalidateThumb();
    void InternalDrawPoints(TCanvas* C, int AIncrement, int ATickLength, int AEndTickLength);
    void DrawThumb(TCanvas* C, TPoint P);

    int FMinValue = 0;
    int FMaxValue = 100;
    int FIncrement = 10;
    int FValue = 0;
    TspSliderOrientation FOrientation = soHorizontal;
    TspSliderOptions FOptions;
    int FNumThumbStates = 2;
    int FEdgeSize = 2;
    bool FUseSkinThumb = true;
    bool FTransparent = false;
    bool FReadOnly = false;
    TBitmap* Picture = nullptr; // the skin's, for the description's pictureindex

    TRect FThumbRect{};
    TPoint FRulerPos{};
    TRect FPointsRect{};
    std::unique_ptr<TBitmap> FRuler;
    std::array<std::unique_ptr<TBitmap>, 4> FImages;
    std::uint8_t FUserImages = 0;
    bool FFocused = false;
    bool FDragging = false;
    bool FPressed = false;
    int FGrabOffset = 0;
    bool FTracking = false;
    bool FTimerOn = false;
    TPoint FTrackPoint{};
    TspJumpMode FTrackDirection = jmNone;
};

class TspSkinSlider : public TspSkinCustomSlider {
public:
    using TspSkinCustomSlider::TspSkinCustomSlider;
};
