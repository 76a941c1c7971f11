// TTrackBar: geometry along the channel, input and painting.
#include "platform/gui/ComCtrls.h"

#include "platform/gui/ControlsInternal.h"

#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Keys.h"

#include <algorithm>

using namespace win;

namespace {
// Maps a position in a range to a pixel along a channel and back, and builds painting, keyboard
// and mouse handling on that mapping. Keys, channel presses and thumb drags all end in
// SetPosition, which clamps the value, repaints and calls Changed, and so OnChange, only when the
// position really moved. Paint and the hit test in MouseDown share ThumbRect, so the thumb is
// grabbed exactly where it is drawn. A drag runs from MouseDown through MouseMove to MouseUp, with
// FDragging and FGrabOffset as its state.
constexpr int kTrackBarWidth = 150;
constexpr int kTrackBarHeight = 45;
// The channel's ends stay this far from the control's edges, plus half the thumb.
constexpr int kEdge = 8;
constexpr int kThumbWidth = 11;
constexpr int kChannelThickness = 4;
constexpr int kTickGap = 2;
constexpr int kTickLength = 3;
constexpr int kLongTickLength = 4;
} // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, kTrackBarWidth, kTrackBarHeight);
    SetTabStop(true);
    SetColor(clBtnFace);
    // With the mouse captured, a drag goes on when the pointer leaves the control.
    ControlStyle.Include(csCaptureMouse);
    // Paint fills the whole client area, so nothing behind needs to be drawn first.
    ControlStyle.Include(csOpaque);
}

void TTrackBar::Changed() {
    TCustomControl::Changed();
    if (OnChange) OnChange(this);
}

void TTrackBar::SetRange(int AMin, int AMax) {
    // Keeps FMin at or below FMax, which the clamps here and in SetPosition require.
    if (AMax < AMin) AMax = AMin;
    if (AMin == FMin && AMax == FMax) return;
    FMin = AMin;
    FMax = AMax;
    const int Old = FPosition;
    FPosition = std::clamp(FPosition, FMin, FMax);
    Invalidate();
    // A narrower range can move the position: 8 in 0..10 becomes 5 when the range is set to 0..5,
    // and that is reported like any other change.
    if (FPosition != Old) Changed();
}

void TTrackBar::SetPosition(int Value) {
    Value = std::clamp(Value, FMin, FMax);
    // Compared after clamping, so pressing an arrow key at the end of the range raises no event.
    if (Value == FPosition) return;
    FPosition = Value;
    Invalidate();
    Changed();
}

void TTrackBar::SetFrequency(int Value) {
    // At least 1, because Paint steps by this value and would never finish with 0.
    if (gui_detail::Store(FFrequency, std::max(Value, 1))) Invalidate();
}
void TTrackBar::SetTickStyle(TTickStyle Value) {
    if (gui_detail::Store(FTickStyle, Value)) Invalidate();
}
void TTrackBar::SetTickMarks(TTickMark Value) {
    if (gui_detail::Store(FTickMarks, Value)) Invalidate();
}
void TTrackBar::SetThumbLength(int Value) {
    if (gui_detail::Store(FThumbLength, std::max(Value, 1))) Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    // A turned track bar keeps its look: width and height swap.
    SetBounds(Left(), Top(), Height(), Width());
    Invalidate();
}

void TTrackBar::SetTick(int Value) {
    // The two ends are left out since Paint gives them long ticks anyway.
    if (Value <= FMin || Value >= FMax) return;
    if (std::find(FTicks.begin(), FTicks.end(), Value) == FTicks.end()) FTicks.push_back(Value);
    Invalidate();
}

void TTrackBar::ClearTicks() {
    FTicks.clear();
    Invalidate();
}

// Gives the centre of the thumb. For a length of 150, First is 13 and Last 136, so position 5 of
// 0..10 lies at 13 + 5 * 123 / 10 = 74. The product is taken in 64 bits because a wide range would
// overflow an int.
int TTrackBar::PositionToPixel(int Value) {
    const int First = kEdge + kThumbWidth / 2, Last = Along() - kEdge - kThumbWidth / 2 - 1;
    // An empty range or a control too short for the channel would divide by zero or run backwards.
    if (FMax == FMin || Last <= First) return First;
    return First + static_cast<int>(static_cast<long long>(Value - FMin) * (Last - First) / (FMax - FMin));
}

// The inverse of PositionToPixel: in the same example pixel 74 gives (61 * 10 + 61) / 123 = 5.
// Pixels beyond the ends count as the ends, so a drag outside the control stops at FMin or FMax.
int TTrackBar::PixelToPosition(int Pixel) {
    const int First = kEdge + kThumbWidth / 2, Last = Along() - kEdge - kThumbWidth / 2 - 1;
    if (FMax == FMin || Last <= First) return FMin;
    const long long Span = Last - First, Range = FMax - FMin;
    const long long Offset = std::clamp<long long>(Pixel - First, 0, Span);
    // Rounded to the nearest position.
    return FMin + static_cast<int>((Offset * Range + Span / 2) / Span);
}

// Gives 8 with ticks only below and 14 otherwise; a long tick above the thumb then starts at 14 -
// 2 - 4 = 8, the same margin.
int TTrackBar::ThumbOffset() {
    // With ticks above (or left) the thumb moves down to leave them room.
    return FTickMarks == tmBottomRight ? kEdge : kEdge + kTickGap + kLongTickLength;
}

TRect TTrackBar::ThumbRect() {
    const int P = PositionToPixel(FPosition), Across = ThumbOffset();
    if (Horizontal()) return Bounds(P - kThumbWidth / 2, Across, kThumbWidth, FThumbLength);
    return Bounds(Across, P - kThumbWidth / 2, FThumbLength, kThumbWidth);
}

// The two tests exclude one side each, so a setting that is neither of the two draws ticks on both
// sides.
void TTrackBar::DrawTick(int Value, bool Long) {
    TCanvas* C = Canvas();
    const int P = PositionToPixel(Value), Length = Long ? kLongTickLength : kTickLength;
    const int Start = ThumbOffset();
    auto Tick = [&](int From) {
        if (Horizontal()) {
            C->MoveTo(P, From);
            C->LineTo(P, From + Length);
        } else {
            C->MoveTo(From, P);
            C->LineTo(From + Length, P);
        }
    };
    if (FTickMarks != tmTopLeft) Tick(Start + FThumbLength + kTickGap);
    if (FTickMarks != tmBottomRight) Tick(Start - kTickGap - Length);
}

void TTrackBar::Paint() {
    TCanvas* C = Canvas();
    C->Brush()->SetColor(Color());
    C->FillRect(ClientRect());
    // The channel: a sunken groove through the middle of the thumb's path.
    const int Mid = ThumbOffset() + FThumbLength / 2;
    // The channel reaches half a thumb beyond the outermost centres, so the thumb ends flush with
    // it: at length 150 it spans 8 to 142, and the thumb covers 8 to 19 at FMin and 131 to 142 at
    // FMax.
    TRect Channel =
        Horizontal() ? Rect(kEdge, Mid - kChannelThickness / 2, Along() - kEdge, Mid + kChannelThickness / 2)
                     : Rect(Mid - kChannelThickness / 2, kEdge, Mid + kChannelThickness / 2, Along() - kEdge);
    RECT CR = Channel;
    DrawEdge(C->Handle(), &CR, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);

    if (FTickStyle != tsNone) {
        C->Pen()->SetColor(clBtnText);
        C->Pen()->SetWidth(1);
        DrawTick(FMin, true);
        DrawTick(FMax, true);
        // Automatic ticks count from FMin, not from 0, and stop short of FMax, which has its long
        // tick already; other styles draw the ticks added with SetTick.
        if (FTickStyle == tsAuto)
            for (int V = FMin + FFrequency; V < FMax; V += FFrequency)
                DrawTick(V, false);
        else
            for (int V : FTicks)
                DrawTick(V, false);
    }

    // Drawn after the channel, which it has to cover.
    RECT TR = ThumbRect();
    DrawEdge(C->Handle(), &TR, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    if (!FEnabled) {
        // A disabled thumb is hollow.
        TRect Inner = ThumbRect();
        C->Brush()->SetColor(clBtnShadow);
        C->FrameRect(Rect(Inner.Left + 3, Inner.Top + 3, Inner.Right - 3, Inner.Bottom - 3));
    }
    if (Focused()) {
        TRect F = ClientRect();
        C->DrawFocusRect(Rect(F.Left + 1, F.Top + 1, F.Right - 1, F.Bottom - 1));
    }
}

void TTrackBar::KeyDown(WORD& Key, TShiftState Shift) {
    // Key is passed by reference, so the switch goes by whatever the inherited call leaves in it.
    TCustomControl::KeyDown(Key, Shift);
    switch (Key) {
    case VK_LEFT:
    case VK_UP:
        SetPosition(FPosition - FLineSize);
        break;
    case VK_RIGHT:
    case VK_DOWN:
        SetPosition(FPosition + FLineSize);
        break;
    case VK_PRIOR:
        SetPosition(FPosition - FPageSize);
        break;
    case VK_NEXT:
        SetPosition(FPosition + FPageSize);
        break;
    case VK_HOME:
        SetPosition(FMin);
        break;
    case VK_END:
        SetPosition(FMax);
        break;
    default:
        return;
    }
    // Marks the key as used; the default branch returns earlier and leaves other keys untouched.
    Key = 0;
}

void TTrackBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft || !FEnabled) return;
    if (CanFocus()) SetFocus();
    const TRect T = ThumbRect();
    const int Along = Horizontal() ? X : Y;
    if (X >= T.Left && X < T.Right && Y >= T.Top && Y < T.Bottom) {
        FDragging = true;
        // Remembers how far from the thumb's centre it was grabbed, so it does not jump. Grabbed
        // at 77 with the centre at 74, the offset is 3, and moving to 90 asks for the position at
        // 87.
        FGrabOffset = Along - PositionToPixel(FPosition);
        return;
    }
    // A press on the channel pages toward the pointer.
    SetPosition(Along < PositionToPixel(FPosition) ? FPosition - FPageSize : FPosition + FPageSize);
}

void TTrackBar::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (FDragging) SetPosition(PixelToPosition((Horizontal() ? X : Y) - FGrabOffset));
}

void TTrackBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Releasing another button does not end the drag.
    if (Button == mbLeft) FDragging = false;
}

void TTrackBar::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Without this answer dialog navigation would take the arrow keys to move the focus, and
        // KeyDown would not see them.
        Message.Result = DLGC_WANTARROWS;
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case CM_ENABLEDCHANGED:
        // Focus and the enabled state both show in Paint, as the focus rectangle and the hollow
        // thumb; the message still goes on to the inherited handling.
        Invalidate();
        break;
    default:
        break;
    }
    TCustomControl::Dispatch(Message);
}
