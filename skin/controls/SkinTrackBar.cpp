/*
 * Maps an integer range onto thumb positions along a track and back, paints the result and turns
 * mouse, key and wheel input into new values. GetSkinData copies the rectangles of the skin
 * description; a ControlIndex of -1 switches the geometry to the built-in look. CalcButtonRect
 * places the thumb and also stores the track ends and offset that CalcValue and the drag code
 * read, so it must run before them. Input ends in SetValue, which clamps, repaints and fires
 * OnChange; OnLastChange follows when a drag ends or after a key or wheel step.
 */
#include "skin/controls/SkinTrackBar.h"

#include "skin/controls/SkinBarParts.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kDefaultWidth = 100;
constexpr int kDefaultHeight = 20;
constexpr int kDefaultInset = 2; // the built-in thumb runs inside this margin
constexpr int kLineInset = 4;    // the built-in track line keeps this far from the ends

} // namespace

TspSkinTrackBar::TspSkinTrackBar(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    // Matches the initial FCanFocused of false; SetCanFocused changes both together.
    SetTabStop(false);
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
    SkinDataName = kspHTrackBarName;
}

// ---- values ----------------------------------------------------------------------------------------

void TspSkinTrackBar::SetMinValue(int Value) {
    FMinValue = Value;
    // Raises the value directly rather than through SetValue, so OnChange does not fire.
    if (FValue < FMinValue) FValue = FMinValue;
    Repaint();
}

void TspSkinTrackBar::SetMaxValue(int Value) {
    FMaxValue = Value;
    if (FValue > FMaxValue) FValue = FMaxValue;
    Repaint();
}

void TspSkinTrackBar::SetValue(int AValue) {
    int V = std::min(AValue, FMaxValue);
    // The lower limit is applied last, so it wins if the limits are ever crossed.
    V = std::max(V, FMinValue);
    if (V == FValue) return;
    FValue = V;
    // FValue is stored and painted before the event, so a handler reads the new value.
    Repaint();
    if (OnChange) OnChange(this);
}

void TspSkinTrackBar::SetVertical(bool Value) {
    // Holds only until GetSkinData next finds a track bar description, which overwrites the
    // orientation with its own.
    FVertical = Value;
    Repaint();
}

void TspSkinTrackBar::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

bool TspSkinTrackBar::IsFocused() {
    return FCanFocused && Focused();
}

// ---- skin ------------------------------------------------------------------------------------------

void TspSkinTrackBar::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    const TspDataSkinTrackBarControl* D = nullptr;
    if (ControlIndex != -1)
        D = dynamic_cast<const TspDataSkinTrackBarControl*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    if (!D) {
        // No description, or one of another kind: the built-in look.
        ControlIndex = -1;
        // CreateControlSkinImage tests Picture and leaves the skin drawing out when it is null.
        Picture = nullptr;
        return;
    }
    FSkinTrackArea = D->TrackArea;
    FActiveSkinRect = D->ActiveSkinRect;
    FButtonPic = D->ButtonRect;
    // A skin without a separate active thumb shows the normal one while dragged or focused.
    FActiveButtonPic = IsNullRect(D->ActiveButtonRect) ? D->ButtonRect : D->ActiveButtonRect;
    FButtonTransparent = D->ButtonTransparent;
    FButtonTransparentColor = D->ButtonTransparentColor;
    // The skin decides the orientation.
    FVertical = D->Vertical;
}

TRect TspSkinTrackBar::WorkTrack() const {
    if (ControlIndex == -1)
        return TRect{kDefaultInset, kDefaultInset, Width() - kDefaultInset, Height() - kDefaultInset};
    // The skin's track, its far end following the control's size when the picture resizes.
    TRect T = FSkinTrackArea;
    // Only the far end moves: with a skin 100 wide and a track ending at 90, a control 150 wide
    // gets a track ending at 140.
    if (ResizeMode != kspResizeFixed) {
        if (FVertical)
            T.Bottom += Height() - SkinHeight();
        else
            T.Right += Width() - SkinWidth();
    }
    return T;
}

// ---- geometry --------------------------------------------------------------------------------------

TPoint TspSkinTrackBar::ThumbSize() const {
    // A skinned thumb keeps its picture's size; the built-in one fills the inset thickness and is
    // half as long. At the default height of 20 that is 16 high and 8 wide.
    if (ControlIndex != -1) return TPoint{FButtonPic.Width(), FButtonPic.Height()};
    if (FVertical) {
        const int W = Width() - 2 * kDefaultInset;
        return TPoint{W, W / 2};
    }
    const int H = Height() - 2 * kDefaultInset;
    return TPoint{H / 2, H};
}

TRect TspSkinTrackBar::CalcButtonRect(const TRect& T) {
    const TPoint Size = ThumbSize();
    const int W = Size.X, H = Size.Y;
    // Equal limits would divide by zero, so the thumb then rests at the minimum end. The 64-bit
    // subtraction keeps a very wide range from overflowing int.
    const double K = FMaxValue == FMinValue ? 0.0
                                            : double(std::int64_t{FValue} - FMinValue) /
                                                  double(std::int64_t{FMaxValue} - FMinValue);
    if (!FVertical) {
        // The way runs between the thumb's centre positions, half a thumb in from each end. At the
        // default 100 by 20, the track 2 to 98 and a thumb 8 wide give 6 to 94; value 50 of 0 to
        // 100 is offset 44, so the thumb's left is 46.
        FTrackStart = T.Left + W / 2;
        FTrackEnd = T.Right - W / 2;
        FThumbOffset = spbars::RoundHalfEven(double(FTrackEnd - FTrackStart) * K);
        const int Left = FTrackStart + FThumbOffset - W / 2;
        const int Mid = T.Top + T.Height() / 2;
        return TRect{Left, Mid - H / 2, Left + W, Mid + H - H / 2};
    }
    FTrackStart = T.Top + H / 2;
    FTrackEnd = T.Bottom - H / 2;
    FThumbOffset = spbars::RoundHalfEven(double(FTrackEnd - FTrackStart) * K);
    // The offset counts up from the bottom, so a larger value gives a smaller Top.
    const int Top = FTrackEnd - FThumbOffset - H / 2;
    const int Left = T.Left + T.Width() / 2 - W / 2;
    return TRect{Left, Top, Left + W, Top + H};
}

int TspSkinTrackBar::CalcValue(double Offset) const {
    const int Span = FTrackEnd - FTrackStart;
    // A track no longer than the thumb leaves no way to travel, and each offset then gives the
    // minimum.
    double K = Span > 0 ? Offset / Span : 0.0;
    K = std::clamp(K, 0.0, 1.0);
    const double Range = double(std::int64_t{FMaxValue} - FMinValue);
    // Rounds to the nearest step: on a way of 88 with limits 0 and 100, offset 45 is 51.1 and
    // gives 51. The sum is made in 64 bits before it is narrowed.
    return static_cast<int>(FMinValue + static_cast<std::int64_t>(std::nearbyint(Range * K)));
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinTrackBar::CreateControlDefaultImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlDefaultImage(B);
    TCanvas* C = B->Canvas();
    const int W = Width(), H = Height();
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(TRect{0, 0, W, H});
    const TRect Line = FVertical ? TRect{W / 2 - 1, kLineInset, W / 2 + 1, H - kLineInset}
                                 : TRect{kLineInset, H / 2 - 1, W - kLineInset, H / 2 + 1};
    Frm3D(C, Line, clBtnShadow, clBtnHighlight);
    const TRect Thumb = CalcButtonRect(WorkTrack());
    C->Brush()->SetColor(clBtnFace);
    C->FillRect(Thumb);
    spbars::DrawPart(C, Thumb,
                     FDragging     ? spbars::TPartLook::Pressed
                     : IsFocused() ? spbars::TPartLook::Hot
                                   : spbars::TPartLook::Normal);
}

void TspSkinTrackBar::CreateControlSkinImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    if (!Picture) return; // drawn in the built-in look
    const TRect Thumb = CalcButtonRect(WorkTrack());
    TCanvas* C = B->Canvas();
    if (!IsNullRect(FActiveSkinRect)) {
        // The part from the minimum end to the thumb's centre in the filled look.
        TBitmap Filled;
        Filled.SetPixelFormat(pf32bit);
        Filled.SetSize(Width(), Height());
        // The filled look is drawn at full control size so that the copied part lines up with the
        // background pixel for pixel.
        CreateSkinControlImage(&Filled, Picture, FActiveSkinRect);
        if (!FVertical) {
            const int Right = Thumb.Left + Thumb.Width() / 2;
            if (Right > 0)
                C->CopyRect(TRect{0, 0, Right, Height()}, Filled.Canvas(), TRect{0, 0, Right, Height()});
        } else {
            // The minimum is at the bottom, so the filled part reaches from the thumb's centre
            // down.
            const int Top = Thumb.Top + Thumb.Height() / 2;
            C->CopyRect(TRect{0, Top, Width(), Height()}, Filled.Canvas(), TRect{0, Top, Width(), Height()});
        }
    }
    const TRect Pic = FDragging || IsFocused() ? FActiveButtonPic : FButtonPic;
    if (IsNullRect(Pic)) return;
    TBitmap T;
    T.SetPixelFormat(pf32bit);
    T.SetSize(Thumb.Width(), Thumb.Height());
    T.Canvas()->CopyRect(TRect{0, 0, T.Width(), T.Height()}, Picture->Canvas(), Pic);
    if (FButtonTransparent) {
        T.SetTransparent(true);
        T.SetTransparentMode(tmFixed);
        T.SetTransparentColor(FButtonTransparentColor);
    } else if (AlphaBlend()) {
        // The background under the thumb is copied before the thumb is drawn there, to be mixed
        // into it. An AlphaBlendValue of 255 gives a morph amount of 0, and 0 gives 1.
        TBitmap Under;
        Under.SetPixelFormat(pf32bit);
        Under.SetSize(T.Width(), T.Height());
        Under.Canvas()->CopyRect(TRect{0, 0, T.Width(), T.Height()}, C, Thumb);
        TspEffectBmp Own(T.Handle());
        const TspEffectBmp Behind(Under.Handle());
        Own.Morph(Behind, 1.0 - AlphaBlendValue() / 255.0);
        Own.Draw(T.Canvas()->Handle(), 0, 0);
    }
    C->Draw(Thumb.Left, Thumb.Top, &T);
}

// ---- pointer, keys, wheel --------------------------------------------------------------------------

void TspSkinTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (!MouseSupport) return;
    if (FCanFocused && Button == mbLeft && !Focused()) {
        if (CanFocus()) SetFocus();
        // A bar that could not take the focus drops the click.
        if (!Focused()) return;
    }
    // Also refreshes FThumbOffset, which is saved below as the drag's starting offset.
    const TRect T = CalcButtonRect(WorkTrack());
    // The thumb's right and bottom edges count as inside.
    if (X < T.Left || X > T.Right || Y < T.Top || Y > T.Bottom) return;
    // The drag is measured from the press point, so the thumb does not jump to centre itself on
    // the pointer.
    FDragOrigin = FVertical ? Y : X;
    FDragOffset = FThumbOffset;
    FDragging = true;
    Repaint();
    if (OnStartDragButton) OnStartDragButton(this);
}

void TspSkinTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    if (MouseSupport && FDragging) {
        // Called for the stored track ends, which CalcValue divides by; the rectangle is not
        // needed.
        CalcButtonRect(WorkTrack());
        // Pressed at X 50 with offset 44 and moved to 72, the offset is 66, which on a way of 88
        // is 75 of 100. Vertically, moving up adds.
        const int Offset = FVertical ? FDragOffset + (FDragOrigin - Y) : FDragOffset + (X - FDragOrigin);
        SetValue(CalcValue(Offset));
    }
    TspSkinCustomControl::MouseMove(Shift, X, Y);
}

void TspSkinTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (!MouseSupport) return;
    if (FDragging) {
        FDragging = false;
        Repaint();
        if (OnLastChange) OnLastChange(this);
        // Ending a drag must not also count as a click that jumps.
        return;
    }
    if (JumpWhenClick) SetValue(ValueAt(X, Y));
}

void TspSkinTrackBar::CancelPress() {
    // A thumb drag ends where it got to, as a release ends it; a click on the track does not jump.
    if (!FDragging) return;
    FDragging = false;
    Repaint();
    if (OnLastChange) OnLastChange(this);
}

int TspSkinTrackBar::ValueAt(int X, int Y) {
    const TRect Track = WorkTrack();
    // Supplies the thumb's size and refreshes the track ends for CalcValue.
    const TRect T = CalcButtonRect(Track);
    const int Inset = ControlIndex == -1 ? kDefaultInset : FVertical ? Track.Top : Track.Left;
    // In the default horizontal bar, X 50 less half a thumb (4) and the inset (2) is offset 44,
    // which gives 50.
    const int Offset = FVertical ? Height() - Y - T.Height() / 2 - Inset : X - T.Width() / 2 - Inset;
    return CalcValue(Offset);
}

void TspSkinTrackBar::Step(int Delta) {
    SetValue(FValue + Delta);
    // Fires after each step, even at a limit where SetValue changed nothing.
    if (OnLastChange) OnLastChange(this);
}

void TspSkinTrackBar::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomControl::KeyDown(Key, Shift);
    if (!FCanFocused) return;
    // Right and up raise the value in both orientations.
    if (Key == win::VK_LEFT || Key == win::VK_DOWN)
        Step(-1);
    else if (Key == win::VK_RIGHT || Key == win::VK_UP)
        Step(+1);
}

void TspSkinTrackBar::WndProc(TMessage& Message) {
    if (spbars::AnswerArrowKeys(Message, FCanFocused) || spbars::EraseWithPaint(this, Message, InPaint))
        return;
    if (Message.Msg == win::WM_MOUSEWHEEL) {
        if (FCanFocused && Focused()) {
            // Turned away from the user: a vertical bar goes up, a horizontal one towards its start.
            Step(spbars::WheelAway(Message) == FVertical ? +1 : -1);
            Message.Result = 1;
        }
        // Wheel messages end here, focused or not, and do not reach the base class.
        return;
    }
    TspSkinCustomControl::WndProc(Message);
    // The thumb's look depends on focus, so it is redrawn once the base has handled the change.
    if (FCanFocused && spbars::IsFocusChange(Message)) Repaint();
}
