/*
 * Holds a range, a position and a page, lays them out as a thumb on a track, and turns pointer,
 * key, wheel and timer input back into positions. User moves end in SetPosition, which clamps,
 * repaints and fires OnChange, unless a button-click handler takes the step over. The setters only
 * store values and repaint; the rectangles that hit tests and dragging rely on are renewed by
 * CalcRects, which runs on sizing, on painting and at a left press. GetSkinData copies the
 * description's parts, and a ControlIndex of -1 selects the built-in look for geometry. One repeat
 * timer serves held end buttons and paging alike, with FTimerMode saying what it repeats.
 */
#include "skin/controls/SkinScrollBar.h"

#include "skin/controls/SkinBarParts.h"
#include "skin/controls/SkinRepeat.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinListData.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr int kDefaultWidth = 200;
constexpr int kDefaultHeight = 19;
constexpr int kEndButton = 17;       // length of an end button of the built-in look, with its 1-pixel edge
constexpr int kDefaultHalfThumb = 8; // half the built-in thumb without a page
constexpr int kMinDefaultThumb = 16; // shortest built-in thumb with a page
constexpr unsigned kRepeatMs = 50;   // a held button or page click repeats this often after the first delay

using spbars::Contains;
using spbars::RoundHalfEven;

} // namespace

TspSkinScrollBar::TspSkinScrollBar(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FRepeat(std::make_unique<TspSkinRepeat>([this] { TimerStep(); })) {
    SetTabStop(false);
    SetWidth(kDefaultWidth);
    SetHeight(kDefaultHeight);
    SetDefaultHeight(kDefaultHeight);
    // The bar starts horizontal, and SetKind does not touch this name, so a vertical bar needs its
    // description name set separately.
    SkinDataName = kspHScrollBarName;
}

TspSkinScrollBar::~TspSkinScrollBar() {
    // Marked as going before the bases leave the parent (as Free would have marked it): the realignment
    // that leaving causes may reach a host that still holds this bar, and the host must not use it.
    Destroying();
}

// ---- values ----------------------------------------------------------------------------------------

int TspSkinScrollBar::Clamped(int Value) const {
    // The upper limit is the last position at which a whole page still fits; a page longer than the
    // range leaves the position at Min rather than below it.
    const std::int64_t Upper = FPageSize != 0 ? std::int64_t{FMax} - FPageSize + 1 : std::int64_t{FMax};
    // The lower bound is applied last so that Min wins when the two limits cross. With 0..100 and
    // a page of 10 the upper limit is 91; with 0..5 and a page of 10 it is -4, and the result is
    // 0. The 64-bit sums keep limits near the ends of int from overflowing.
    std::int64_t V = std::min<std::int64_t>(Value, Upper);
    V = std::max<std::int64_t>(V, FMin);
    return static_cast<int>(V);
}

// The comparison is made after clamping, so pushing against an end that is already reached neither
// repaints nor fires. FPosition is stored before OnChange, so a handler reads the new value.
void TspSkinScrollBar::SetPosition(int Value) {
    const int V = Clamped(Value);
    if (V == FPosition) return;
    FPosition = V;
    Repaint();
    if (OnChange) OnChange(this);
}

void TspSkinScrollBar::SimplySetPosition(int Value) {
    FPosition = Clamped(Value);
    Repaint();
}

// The limits and the page go in before the position because Clamped reads all three. Setting them
// one at a time would check the position against a mix of old and new limits.
void TspSkinScrollBar::SetRange(int AMin, int AMax, int APosition, int APageSize) {
    FMin = AMin;
    FMax = AMax;
    FPageSize = APageSize;
    FPosition = Clamped(APosition);
    Repaint();
}

// Moving Min leaves the upper limit where it was, so only the lower end is checked here. A
// position pushed up this way fires no OnChange.
void TspSkinScrollBar::SetMin(int Value) {
    FMin = Value;
    if (FPosition < FMin) FPosition = FMin;
    Repaint();
}

// Lowering Max can pull the position down without an event: with a Min of 0, a page of 10 and
// position 80, a new Max of 50 gives an upper limit of 41, and the position becomes 41.
void TspSkinScrollBar::SetMax(int Value) {
    FMax = Value;
    FPosition = Clamped(FPosition);
    Repaint();
}

// A value that does not fit is dropped and the old page stays, so the result depends on the
// current position and Max. At position 95 with a Max of 100 a page of 6 is accepted (95 + 6 - 1 =
// 100) and 7 is refused. When several values change together, SetRange avoids this dependence on
// order.
void TspSkinScrollBar::SetPageSize(int Value) {
    // A page must fit between the position and Max; a negative page means nothing.
    if (Value >= 0 && std::int64_t{FPosition} + Value - 1 <= FMax) FPageSize = Value;
    Repaint();
}

void TspSkinScrollBar::SetSmallChange(int Value) {
    FSmallChange = Value;
    Repaint();
}

void TspSkinScrollBar::SetLargeChange(int Value) {
    FLargeChange = Value;
    Repaint();
}

void TspSkinScrollBar::SetKind(TScrollBarKind Value) {
    FKind = Value;
    Repaint();
}

// The marker's width enters only the built-in horizontal layout, in CalcDefaultRects, so a bar
// drawn from a description needs no repaint.
void TspSkinScrollBar::SetBothMarkerWidth(int Value) {
    if (Value < 0) return;
    FBothMarkerWidth = Value;
    if (ControlIndex == -1) Repaint();
}

// The same flag gates the arrow keys, the wheel and the taking of focus on a click, so the tab
// stop follows it.
void TspSkinScrollBar::SetCanFocused(bool Value) {
    FCanFocused = Value;
    SetTabStop(Value);
}

void TspSkinScrollBar::SetBoth(bool Value) {
    if (FBoth == Value) return;
    FBoth = Value;
    // In the designer only the flag changes; the description name stays as it was set.
    if (Designing()) return;
    if (Value) {
        // Saved before it is replaced, so that clearing Both can bring the former name back. The
        // separate flag records that there is something to restore, since the saved string alone
        // could not tell.
        FSavedSkinDataName = SkinDataName;
        FHasSavedSkinDataName = true;
        SetSkinDataName(BothSkinDataName);
    } else if (FHasSavedSkinDataName) {
        SetSkinDataName(FSavedSkinDataName);
    }
    if (SkinData() && !SkinData()->Empty)
        ChangeSkinData();
    else
        Repaint();
}

bool TspSkinScrollBar::IsFocused() {
    return FCanFocused && Focused();
}

// ---- skin ------------------------------------------------------------------------------------------

void TspSkinScrollBar::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    const TspDataSkinScrollBarControl* D = nullptr;
    if (ControlIndex != -1)
        D = dynamic_cast<const TspDataSkinScrollBarControl*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get());
    if (!D) {
        // No description, or one of another kind: the built-in look.
        if (ControlIndex != -1) Picture = nullptr;
        // CalcRects chooses its layout by this index, so the reset also switches the geometry to
        // CalcDefaultRects.
        ControlIndex = -1;
        return;
    }
    // These rectangles stay in picture coordinates; CalcSkinRects works on copies of the track and
    // buttons and fits them to the bar's current size.
    FSkinTrackArea = D->TrackArea;
    FSkinUpButton = D->UpButtonRect;
    FSkinDownButton = D->DownButtonRect;
    FActiveUpButton = D->ActiveUpButtonRect;
    FActiveDownButton = D->ActiveDownButtonRect;
    FDownUpButton = IsNullRect(D->DownUpButtonRect) ? FActiveUpButton : D->DownUpButtonRect;
    FDownDownButton = IsNullRect(D->DownDownButtonRect) ? FActiveDownButton : D->DownDownButtonRect;
    FThumbPic = D->ThumbRect;
    // The fallbacks form a chain: a missing pressed picture takes the active one, which may itself
    // have fallen back to the normal one. The active picture must therefore be settled before the
    // pressed one, here and for the glyphs below.
    FActiveThumbPic = IsNullRect(D->ActiveThumbRect) ? FThumbPic : D->ActiveThumbRect;
    FDownThumbPic = IsNullRect(D->DownThumbRect) ? FActiveThumbPic : D->DownThumbRect;
    FGlyphPic = D->GlyphRect;
    FActiveGlyphPic = IsNullRect(D->ActiveGlyphRect) ? FGlyphPic : D->ActiveGlyphRect;
    FDownGlyphPic = IsNullRect(D->DownGlyphRect) ? FActiveGlyphPic : D->DownGlyphRect;
    FThumbOffset1 = D->ThumbOffset1;
    FThumbOffset2 = D->ThumbOffset2;
    FThumbStretch = D->ThumbStretchEffect;
    FThumbTransparent = D->ThumbTransparent;
    FThumbTransparentColor = D->ThumbTransparentColor;
    FGlyphTransparent = D->GlyphTransparent;
    FGlyphTransparentColor = D->GlyphTransparentColor;
    FThumbMinSize = D->ThumbMinSize;
    FThumbMinPageSize = D->ThumbMinPageSize;
}

void TspSkinScrollBar::CalcSize(int& AWidth, int& AHeight) {
    TspSkinCustomControl::CalcSize(AWidth, AHeight);
    CalcRects();
}

// ---- geometry --------------------------------------------------------------------------------------

double TspSkinScrollBar::Fraction() const {
    // Without a page the whole of Min..Max is the way. Equal limits would divide by zero, so they
    // count as the start.
    if (FPageSize == 0)
        return FMax == FMin ? 0.0
                            : double(std::int64_t{FPosition} - FMin) / double(std::int64_t{FMax} - FMin);
    // The span ends at the same upper limit as Clamped, so the last reachable position gives
    // exactly 1. With 0..100 and a page of 10 the span is 91, and position 91 puts the thumb at
    // the end.
    const std::int64_t Span = std::int64_t{FMax} - FPageSize + 1 - FMin;
    // A page that covers the whole range: a horizontal thumb sits at the end, a vertical one at the start.
    if (Span <= 0) return Horizontal() ? 1.0 : 0.0;
    return double(std::int64_t{FPosition} - FMin) / double(Span);
}

// The thumb takes the page's share of the track, counting both ends of the range: on a 166-pixel
// track, a page of 10 in 0..100 gives 166 * 10 / 101, rounded to 16. The callers apply their own
// shortest length.
int TspSkinScrollBar::PageThumbLength(int TrackLength) const {
    const std::int64_t Range = std::int64_t{FMax} - FMin + 1;
    if (Range == 0) return 0;
    return RoundHalfEven(double(TrackLength) * FPageSize / double(Range));
}

// Everything is reckoned for the thumb's centre, which can travel from half a thumb after the
// track's start to half a thumb before its end. A 200-pixel built-in bar has its track from 17 to
// 183; a thumb of 16 moves its centre between 25 and 175, so position 50 in 0..100 gives an offset
// of 75 and a thumb from 92 to 108. An odd length loses a pixel, because the half is rounded down.
void TspSkinScrollBar::PlaceThumb(int L, const TRect& Across) {
    const int H = L / 2;
    const int Start = Along(FTrackRect.Left, FTrackRect.Top);
    const int End = Along(FTrackRect.Right, FTrackRect.Bottom);
    FTrackStart = Start + H;
    FTrackEnd = End - H;
    FThumbOffset = RoundHalfEven(double(FTrackEnd - FTrackStart) * Fraction());
    const int From = FTrackStart + FThumbOffset - H;
    const int To = FTrackStart + FThumbOffset + H;
    TRect& T = FButtons[ThumbButton].R;
    T = Horizontal() ? TRect{From, Across.Top, To, Across.Bottom}
                     : TRect{Across.Left, From, Across.Right, To};
}

void TspSkinScrollBar::CalcDefaultRects() {
    const int W = Width();
    const int Ht = Height();
    if (Horizontal()) {
        // With Both set, the right end is kept free for the marker: the end button and the track
        // stop short of it by its width.
        const int Usable = FBoth ? W - FBothMarkerWidth : W;
        // DownButton lowers the position and so sits at the left or top end; UpButton raises it
        // and sits at the other end.
        FButtons[DownButton].R = TRect{1, 1, kEndButton, Ht - 1};
        FButtons[UpButton].R = TRect{Usable - kEndButton, 1, Usable - 1, Ht - 1};
        FTrackRect = TRect{kEndButton, 1, Usable - kEndButton, Ht - 1};
    } else {
        FButtons[DownButton].R = TRect{1, 1, W - 1, kEndButton};
        FButtons[UpButton].R = TRect{1, Ht - kEndButton, W - 1, Ht - 1};
        FTrackRect = TRect{1, kEndButton, W - 1, Ht - kEndButton};
    }
    int L = 2 * kDefaultHalfThumb;
    // A page may make the thumb longer but not shorter than the minimum: on a 166-pixel track, a
    // page of 50 in 0..100 gives 82 pixels, while a page of 1 is held at 16.
    if (FPageSize != 0)
        L = std::max(PageThumbLength(Along(FTrackRect.Width(), FTrackRect.Height())), kMinDefaultThumb);
    PlaceThumb(L, FTrackRect);
}

void TspSkinScrollBar::CalcSkinRects() {
    FTrackRect = FSkinTrackArea;
    FButtons[UpButton].R = FSkinUpButton;
    FButtons[DownButton].R = FSkinDownButton;
    if (Horizontal()) {
        // The difference between the bar's width and the picture's goes into the track. A button
        // starting beyond RTPoint.X belongs to the moving end and shifts by the same amount; one
        // before it stays, so both buttons may sit at the same end. For a picture 100 wide on a
        // bar of 160, the shift is 60.
        const int DX = Width() - SkinWidth();
        FTrackRect.Right += DX;
        for (int I : {UpButton, DownButton})
            if (FButtons[I].R.Left > RTPoint.X) FButtons[I].R = Moved(FButtons[I].R, DX, 0);
    } else {
        const int DY = Height() - SkinHeight();
        FTrackRect.Bottom += DY;
        for (int I : {UpButton, DownButton})
            if (FButtons[I].R.Top > LBPoint.Y) FButtons[I].R = Moved(FButtons[I].R, 0, DY);
    }
    const int PicLength = Along(FThumbPic.Width(), FThumbPic.Height());
    int L = FThumbMinSize != 0 ? FThumbMinSize : PicLength;
    // Without a page the length is fixed, with FThumbMinPageSize taking precedence when given.
    // With a page it is the page's share, and the description's minimum, or else the picture's own
    // length, is the floor.
    if (FPageSize == 0) {
        if (FThumbMinPageSize != 0) L = FThumbMinPageSize;
    } else {
        L = std::max(PageThumbLength(Along(FTrackRect.Width(), FTrackRect.Height())), L);
    }
    // Across the bar the thumb keeps its picture's thickness, centred in the track.
    TRect Across = FTrackRect;
    if (Horizontal()) {
        Across.Top = FTrackRect.Top + FTrackRect.Height() / 2 - FThumbPic.Height() / 2;
        Across.Bottom = Across.Top + FThumbPic.Height();
    } else {
        Across.Left = FTrackRect.Left + FTrackRect.Width() / 2 - FThumbPic.Width() / 2;
        Across.Right = Across.Left + FThumbPic.Width();
    }
    PlaceThumb(L, Across);
}

// Call this before relying on the rectangles after a change of range, position, kind or size,
// since the setters do not do it themselves.
void TspSkinScrollBar::CalcRects() {
    if (ControlIndex == -1)
        CalcDefaultRects();
    else
        CalcSkinRects();
}

// The inverse of PlaceThumb: the offset's share of the way is applied to the span of positions.
// With a way from 25 to 175 and 0..100 without a page, an offset of 75 gives 50 and 76 gives 51.
int TspSkinScrollBar::CalcValue(double Offset) {
    int Start = FTrackStart;
    int End = FTrackEnd;
    std::int64_t Span = std::int64_t{FMax} - FMin;
    if (FPageSize != 0) {
        // The way of the thumb as it is now long.
        const TRect& T = FButtons[ThumbButton].R;
        const int L = Along(T.Width(), T.Height());
        Start = Along(FTrackRect.Left, FTrackRect.Top) + L / 2;
        End = Along(FTrackRect.Right, FTrackRect.Bottom) - L / 2;
        Span = std::int64_t{FMax} - FMin - FPageSize + 1;
    }
    // A track with no room for movement gives Min instead of a division by zero. The clamp below
    // keeps a drag beyond either end at the first or last position.
    double K = End - Start > 0 ? Offset / double(End - Start) : 0.0;
    K = std::clamp(K, 0.0, 1.0);
    return static_cast<int>(FMin + static_cast<std::int64_t>(std::nearbyint(double(Span) * K)));
}

// ---- pointer ---------------------------------------------------------------------------------------

void TspSkinScrollBar::TestActive(int X, int Y) {
    int Found = -1;
    // The thumb is tested first, as in MouseDown, so it wins wherever it overlaps an end button.
    for (int I : {ThumbButton, UpButton, DownButton})
        if (Contains(FButtons[I].R, X, Y)) {
            Found = I;
            break;
        }
    // While a button is held, the others do not light up.
    if (FDownButton != -1 && Found != FDownButton) Found = -1;
    if (Found == FActiveButton) return;
    const int Old = FActiveButton;
    FActiveButton = Found;
    if (Old != -1) ButtonLeave(Old);
    if (Found != -1) ButtonEnter(Found);
}

void TspSkinScrollBar::ButtonEnter(int I) {
    FButtons[I].MouseIn = true;
    Repaint();
    // Back on the held button: the repeat goes on.
    if (I != ThumbButton && FButtons[I].Down) FRepeat->Resume(kRepeatMs);
}

void TspSkinScrollBar::ButtonLeave(int I) {
    FButtons[I].MouseIn = false;
    Repaint();
    // Off the held button: the repeat pauses until the pointer comes back.
    if (I != ThumbButton && FButtons[I].Down) FRepeat->Pause();
}

// A click handler replaces the step instead of following it: once one is assigned, the bar does
// not move itself, and the handler must change the position.
void TspSkinScrollBar::StepButton(int I) {
    if (I == UpButton) {
        if (OnUpButtonClick)
            OnUpButtonClick(this);
        else
            SetPosition(FPosition + FSmallChange);
    } else {
        if (OnDownButtonClick)
            OnDownButtonClick(this);
        else
            SetPosition(FPosition - FSmallChange);
    }
}

// Here, unlike in StepButton, the event comes in addition to the move. It fires after the position
// is set, and also when the position was already at its end.
void TspSkinScrollBar::PageStep(bool TowardsStart) {
    if (TowardsStart) {
        SetPosition(FPosition - FLargeChange);
        if (OnPageUp) OnPageUp(this);
    } else {
        SetPosition(FPosition + FLargeChange);
        if (OnPageDown) OnPageDown(this);
    }
}

void TspSkinScrollBar::ButtonDown(int I, int X, int Y) {
    FButtons[I].Down = true;
    Repaint();
    if (I == ThumbButton) {
        // The drag is measured from this starting point and the thumb's offset at that moment, so
        // the thumb does not jump to centre itself under the pointer.
        FDragOrigin = Along(X, Y);
        FDragOffset = FThumbOffset;
        FDragging = true;
        Repaint();
        return;
    }
    // The first step is made at once; the timer only supplies the later ones.
    StepButton(I);
    FTimerMode = I == UpButton ? tmUpButton : tmDownButton;
    StartTimer();
}

void TspSkinScrollBar::ButtonUp(int I) {
    FButtons[I].Down = false;
    // FActiveButton is the part under the pointer, so a button released elsewhere loses its hot
    // look here.
    if (I != FActiveButton) FButtons[I].MouseIn = false;
    Repaint();
    if (I == ThumbButton)
        FDragging = false;
    else
        StopTimer();
}

void TspSkinScrollBar::StartTimer() {
    FRepeat->Start(kRepeatMs);
}

void TspSkinScrollBar::StopTimer() {
    FRepeat->Stop();
    // With the mode idle, a TimerStep that still arrives does nothing.
    FTimerMode = tmIdle;
}

void TspSkinScrollBar::TimerStep() {
    switch (FTimerMode) {
    case tmDownButton:
        StepButton(DownButton);
        break;
    case tmUpButton:
        StepButton(UpButton);
        break;
    case tmPageUp:
    case tmPageDown: {
        // Paging moves the thumb under a pointer that may be standing still, so the hot part is
        // looked up again without waiting for a mouse move.
        TestActive(FLastPoint.X, FLastPoint.Y);
        const TRect& T = FButtons[ThumbButton].R;
        const int P = Along(FLastPoint.X, FLastPoint.Y);
        // Paging stops once the thumb has reached the pointer.
        const bool Go = FTimerMode == tmPageUp ? P < Along(T.Left, T.Top) : P > Along(T.Right, T.Bottom);
        if (Go)
            PageStep(FTimerMode == tmPageUp);
        else
            StopTimer();
        break;
    }
    case tmIdle:
        break;
    }
}

void TspSkinScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    if (FCanFocused && !Focused()) {
        if (CanFocus()) SetFocus();
        // A bar that could not take the focus drops the click.
        if (!Focused()) return;
    }
    FLeftHeld = true;
    FPointerInside = true;
    FLastPoint = TPoint{X, Y};
    // The range or position may have changed since the rectangles were last computed, and the hit
    // tests below need the current ones.
    CalcRects();
    FTimerMode = tmIdle;
    for (int I : {ThumbButton, UpButton, DownButton})
        if (Contains(FButtons[I].R, X, Y)) {
            FDownButton = I;
            ButtonDown(I, X, Y);
            return;
        }
    if (!Contains(FTrackRect, X, Y)) return;
    const TRect& T = FButtons[ThumbButton].R;
    // The direction is fixed before SetPosition runs, as its OnChange handler may lead to the
    // thumb's rectangle being recomputed.
    const bool Before = Along(X, Y) < Along(T.Left, T.Top);
    FTimerMode = Before ? tmPageUp : tmPageDown;
    if (Before)
        SetPosition(FPosition - FLargeChange);
    else
        SetPosition(FPosition + FLargeChange);
    StartTimer();
    if (Before) {
        if (OnPageUp) OnPageUp(this);
    } else if (OnPageDown) {
        OnPageDown(this);
    }
}

void TspSkinScrollBar::MouseMove(TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseMove(Shift, X, Y);
    FLastPoint = TPoint{X, Y};
    // A held pointer is captured by the bar and no leave message comes: moving off the bar is the
    // leaving.
    const bool Inside = spbars::Contains(GetClientRect(), X, Y);
    if (FLeftHeld && FPointerInside && !Inside) MouseLeft();
    FPointerInside = Inside;
    TestActive(X, Y);
    if (!FDragging) return;
    // The offset is taken from the start of the drag, not from the previous move, so overshooting
    // an end and coming back does not shift the thumb against the pointer. A drag begun at 100
    // with offset 75 and now at 130 asks for offset 105, which on a way of 150 over 0..100 is
    // position 70.
    SetPosition(CalcValue(Along(X, Y) - FDragOrigin + FDragOffset));
}

void TspSkinScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button == mbLeft) FLeftHeld = false;
    if (FTimerMode == tmPageUp || FTimerMode == tmPageDown) StopTimer();
    const int Released = FDownButton;
    if (Released != -1) ButtonUp(Released);
    FDownButton = -1;
    // Fires last, when the press is already cleared, and also when the thumb was pressed but not
    // moved.
    if (Button == mbLeft && Released == ThumbButton && OnLastChange) OnLastChange(this);
}

void TspSkinScrollBar::CancelPress() {
    // As a release off the bar, whose release the bar will not hear: the repeat stops and nothing is
    // held; a thumb drag keeps the place it reached and ends as a drag ends.
    FLeftHeld = false;
    StopTimer();
    const int Held = FDownButton;
    // Cleared before the event, so a second cancel, even one made from the OnLastChange handler,
    // finds nothing held and does not fire again.
    FDownButton = -1;
    if (Held == -1) return;
    ButtonUp(Held);
    if (Held == ThumbButton && OnLastChange) OnLastChange(this);
}

void TspSkinScrollBar::MouseLeft() {
    // Paging stops when the pointer leaves the bar, whichever way it ran.
    if (FLeftHeld && (FTimerMode == tmPageUp || FTimerMode == tmPageDown)) StopTimer();
    // A held part keeps its state here; on a mouse move TestActive runs next and pauses an end
    // button's repeat through ButtonLeave.
    if (FDownButton != -1 || FDragging) return;
    if (FActiveButton != -1) {
        FButtons[FActiveButton].MouseIn = false;
        Repaint();
    }
    FActiveButton = -1;
}

// ---- keys, wheel, messages -------------------------------------------------------------------------

void TspSkinScrollBar::KeyDown(win::WORD& Key, TShiftState Shift) {
    TspSkinCustomControl::KeyDown(Key, Shift);
    if (!FCanFocused) return;
    // Both axes' arrows work whatever the bar's kind: left and up go towards Min, right and down
    // towards Max.
    if (Key == win::VK_LEFT || Key == win::VK_UP)
        SetPosition(FPosition - FSmallChange);
    else if (Key == win::VK_RIGHT || Key == win::VK_DOWN)
        SetPosition(FPosition + FSmallChange);
}

void TspSkinScrollBar::WndProc(TMessage& Message) {
    if (spbars::AnswerArrowKeys(Message, FCanFocused) || spbars::EraseWithPaint(this, Message, InPaint))
        return;
    // One wheel message makes one small step, however far the wheel turned. Wheel messages end
    // here whether or not a step was made, and the result is set only when the focused bar handled
    // it.
    if (Message.Msg == win::WM_MOUSEWHEEL) {
        if (FCanFocused && Focused()) {
            // Turned away from the user: towards the start.
            SetPosition(spbars::WheelAway(Message) ? FPosition - FSmallChange : FPosition + FSmallChange);
            Message.Result = 1;
        }
        return;
    }
    TspSkinCustomControl::WndProc(Message);
    // The focused bar shows its thumb in the pressed look, so gaining or losing the focus changes
    // the picture.
    if (FCanFocused && spbars::IsFocusChange(Message)) Repaint();
    // The bar itself is left (its parents hear of it with the bar as parameter).
    if (Message.Msg == win::CM_MOUSELEAVE && Message.LParam == 0) MouseLeft();
}

// ---- painting --------------------------------------------------------------------------------------

void TspSkinScrollBar::DrawDefaultButton(TCanvas* C, int I) {
    const TButton& Btn = FButtons[I];
    // The thumb looks pressed for as long as it is held, even with the pointer off it, because a
    // drag goes on there. An end button looks pressed only while the pointer is on it, which is
    // also when its repeat runs.
    const bool Pressed = I == ThumbButton ? Btn.Down || IsFocused() : Btn.Down && Btn.MouseIn;
    const spbars::TPartLook Look = Pressed       ? spbars::TPartLook::Pressed
                                   : Btn.MouseIn ? spbars::TPartLook::Hot
                                                 : spbars::TPartLook::Normal;
    TRect R = Btn.R;
    spbars::DrawPart(C, R, Look);
    if (I == ThumbButton) return;
    int Arrow = 0;
    if (Horizontal())
        Arrow = I == DownButton ? kArrowLeft : kArrowRight;
    else
        Arrow = I == DownButton ? kArrowUp : kArrowDown;
    // A pressed button's content moves a pixel right and down.
    if (Pressed) R = Moved(R, 1, 1);
    DrawArrowImage(C, R, clBlack, Arrow);
}

void TspSkinScrollBar::CreateControlDefaultImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlDefaultImage(B);
    CalcRects();
    TCanvas* C = B->Canvas();
    // A disabled bar shows no thumb, in the built-in look as well as in the skinned one.
    if (Enabled()) DrawDefaultButton(C, ThumbButton);
    DrawDefaultButton(C, UpButton);
    DrawDefaultButton(C, DownButton);
}

void TspSkinScrollBar::DrawSkinButton(TCanvas* C, int I) {
    const TButton& Btn = FButtons[I];
    // The normal button is part of the background.
    if (!Btn.MouseIn) return;
    TRect Pic;
    if (I == UpButton)
        Pic = Btn.Down ? FDownUpButton : FActiveUpButton;
    else
        Pic = Btn.Down ? FDownDownButton : FActiveDownButton;
    if (IsNullRect(Pic) || !Picture) return;
    C->CopyRect(Btn.R, Picture->Canvas(), Pic);
}

void TspSkinScrollBar::DrawSkinThumb(TBitmap* B) {
    const TButton& Thumb = FButtons[ThumbButton];
    const TRect& R = Thumb.R;
    if (R.Width() <= 0 || R.Height() <= 0 || !Picture) return;
    const bool DownLook = Thumb.Down || IsFocused();
    const TRect Pic = DownLook ? FDownThumbPic : Thumb.MouseIn ? FActiveThumbPic : FThumbPic;
    const TRect Glyph = DownLook ? FDownGlyphPic : Thumb.MouseIn ? FActiveGlyphPic : FGlyphPic;
    if (IsNullRect(Pic)) return;
    // The thumb is put together off screen in a fixed order: picture, glyph, blending with what
    // lies beneath, then the transparent colour. Only the finished image is drawn on the bar.
    TBitmap T;
    T.SetPixelFormat(pf24bit);
    if (FPageSize != 0 || FThumbMinPageSize != 0) {
        // A thumb of its own length: the end pieces keep their pixels.
        if (Horizontal())
            CreateHSkinImage(FThumbOffset1, FThumbOffset2, &T, Picture, Pic, R.Width(), R.Height(),
                             FThumbStretch);
        else
            CreateVSkinImage(FThumbOffset1, FThumbOffset2, &T, Picture, Pic, R.Width(), R.Height(),
                             FThumbStretch);
    } else {
        T.SetSize(Pic.Width(), Pic.Height());
        T.Canvas()->CopyRect(TRect{0, 0, Pic.Width(), Pic.Height()}, Picture->Canvas(), Pic);
    }
    if (!IsNullRect(Glyph)) {
        TBitmap G;
        G.SetPixelFormat(pf24bit);
        G.SetSize(Glyph.Width(), Glyph.Height());
        G.Canvas()->CopyRect(TRect{0, 0, Glyph.Width(), Glyph.Height()}, Picture->Canvas(), Glyph);
        if (FGlyphTransparent) {
            G.SetTransparent(true);
            G.SetTransparentMode(tmFixed);
            G.SetTransparentColor(FGlyphTransparentColor);
        }
        T.Canvas()->Draw(T.Width() / 2 - G.Width() / 2, T.Height() / 2 - G.Height() / 2, &G);
    }
    if (AlphaBlend()) {
        // Blending needs the background already painted where the thumb will go, so that piece is
        // copied first. The share passed to Morph is the complement of the alpha value: 255 gives
        // 0, and 51 gives 0.8.
        TBitmap Under;
        Under.SetPixelFormat(pf24bit);
        Under.SetSize(T.Width(), T.Height());
        Under.Canvas()->CopyRect(TRect{0, 0, T.Width(), T.Height()}, B->Canvas(),
                                 TRect{R.Left, R.Top, R.Left + T.Width(), R.Top + T.Height()});
        TspEffectBmp Own(T.Handle());
        const TspEffectBmp Behind(Under.Handle());
        Own.Morph(Behind, 1.0 - AlphaBlendValue() / 255.0);
        Own.Draw(T.Canvas()->Handle(), 0, 0);
    }
    if (FThumbTransparent) {
        T.SetTransparent(true);
        T.SetTransparentMode(tmFixed);
        T.SetTransparentColor(FThumbTransparentColor);
    }
    B->Canvas()->Draw(R.Left, R.Top, &T);
}

void TspSkinScrollBar::CreateControlSkinImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    if (!Picture) return; // drawn in the built-in look
    CalcRects();
    // The buttons go first so that the thumb covers them where they overlap, matching the order of
    // the hit tests.
    DrawSkinButton(B->Canvas(), UpButton);
    DrawSkinButton(B->Canvas(), DownButton);
    if (Enabled()) DrawSkinThumb(B);
}
