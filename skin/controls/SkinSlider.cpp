/*
 * Lets a value between two limits be picked by dragging a thumb, holding a press on the ruler
 * beside it, or pressing keys. Sized does the layout: it fetches the skin's description, composes
 * the ruler bitmap and places the ruler, thumb and tick rectangles, which painting and hit testing
 * then read. GetOffsetByValue and GetValueByOffset convert between values and pixels; SetValue
 * moves the thumb after the value, while SetThumbOffset derives the value from a dragged thumb.
 * Change reports a new value at once, Changed the end of a user action. While properties are being
 * read, the range checks and the placing of the thumb by value wait for Loaded.
 */
#include "skin/controls/SkinSlider.h"

#include "platform/core/Filer.h"
#include "platform/gdi/Graphics.h"
#include "platform/gui/Messages.h"
#include "platform/win/Keys.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinGlyphs.h"
#include "skin/model/SkinImage.h"
#include "skin/model/SkinScreen.h"
#include "skin/model/SkinViewData.h"

#include <algorithm>
#include <cmath>

using namespace win;

namespace {

// Identifies the tracking timer in WM_TIMER; timers with other numbers go on to the base class.
constexpr UINT_PTR kTrackTimer = 1;
constexpr int kRulerGrip = 3; // the ruler takes presses this far beside it
constexpr int kFocusInset = 2;
constexpr int kMinTickSpacing = 4;
const char* const kBuiltIn[4] = {"SP_HTB", "SP_HRL", "SP_VTB", "SP_VRL"};
const char* const kImageNames[4] = {"ImageHThumb", "ImageHRuler", "ImageVThumb", "ImageVRuler"};

// Rounds to the nearest integer, halves to the even neighbour.
int Nearest(double X) {
    // nearbyint follows the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(X));
}

// The right and bottom edges lie outside, so of two adjoining rectangles only one claims a pixel
// on their border.
bool Inside(const TRect& R, int X, int Y) {
    return X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
}

// Division rounded down, where C++ rounds towards zero: for -23 and 10, A / B is -2 with a
// remainder of -3, so the result is -3. ThumbJump needs this for values below zero. B must not be
// 0.
int FloorDiv(int A, int B) {
    return A / B - ((A % B != 0) && ((A < 0) != (B < 0)) ? 1 : 0);
}

// Composes a ruler of length Len along the picture's length from Img: both ends of E pixels kept, the
// middle tiled. A picture without a middle is stretched instead, so the tiling always advances.
void ComposeRuler(TBitmap* Dst, TBitmap* Img, int E, bool Vertical, int Len) {
    const int IL = Vertical ? Img->Height() : Img->Width();
    const int Across = Vertical ? Img->Width() : Img->Height();
    // Copies one stretch of the picture at its full depth; differing lengths stretch it, and empty
    // pieces are skipped.
    auto Piece = [&](int DstPos, int DstLen, int SrcPos, int SrcLen) {
        if (DstLen <= 0 || SrcLen <= 0) return;
        const TRect D =
            Vertical ? TRect{0, DstPos, Across, DstPos + DstLen} : TRect{DstPos, 0, DstPos + DstLen, Across};
        const TRect S =
            Vertical ? TRect{0, SrcPos, Across, SrcPos + SrcLen} : TRect{SrcPos, 0, SrcPos + SrcLen, Across};
        Dst->Canvas()->CopyRect(D, Img->Canvas(), S);
    };
    const int M = IL - 2 * E;
    // Also taken when the ruler is too short to hold both ends; the whole picture is then squeezed
    // into it.
    if (M <= 0 || Len < 2 * E) return Piece(0, Len, 0, IL);
    Piece(0, E, 0, E);
    // The last tile is cut to fit. With a 20-pixel picture, E = 3 and Len = 40, the middle is 14
    // long and tiles start at 3, 17 and 31, the last one 6 pixels, ending at 37 where the closing
    // edge begins.
    for (int P = E; P < Len - E; P += M)
        Piece(P, std::min(M, Len - E - P), E, std::min(M, Len - E - P));
    Piece(Len - E, E, IL - E, E);
}

// Draws Src of Picture at P, transparently unless Opaque.
void DrawPart(TCanvas* C, TPoint P, TBitmap* Picture, const TRect& Src, bool Opaque) {
    if (Src.Width() <= 0 || Src.Height() <= 0) return;
    // The part goes through a bitmap of its own, so the transparent setting is made there and
    // Picture keeps its own.
    TBitmap B;
    B.SetSize(Src.Width(), Src.Height());
    B.Canvas()->CopyRect(TRect{0, 0, Src.Width(), Src.Height()}, Picture->Canvas(), Src);
    B.SetTransparent(!Opaque);
    C->Draw(P.X, P.Y, &B);
}

} // namespace

TspSkinCustomSlider::TspSkinCustomSlider(TComponent* AOwner) : TspSkinControl(AOwner) {
    ControlStyle += TControlStyle{csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks, csAcceptsControls};
    SetBounds(Left(), Top(), kSliderWidth, kSliderHeight);
    SetTabStop(true);
    FOptions = TspSliderOptions{soShowFocus, soShowPoints, soSmooth};
    SkinDataName = "slider";
    // The ruler bitmap and all four pictures must exist before Sized, which measures them without
    // checking for null.
    FRuler = std::make_unique<TBitmap>();
    for (int I = 0; I < 4; ++I)
        LoadBuiltIn(I);
    Sized();
}

TspSkinCustomSlider::~TspSkinCustomSlider() {
    // HandleAllocated is asked first so that Handle is used only for a window that already exists.
    if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kTrackTimer);
}

// Null means there is no skin entry for this control, or one of another type; callers then fall
// back to the control's own pictures and colours.
const TspDataSkinSlider* TspSkinCustomSlider::Description() const {
    const TspSkinData* S = SkinData();
    if (ControlIndex == -1 || !S) return nullptr;
    return dynamic_cast<const TspDataSkinSlider*>(S->CtrlList[static_cast<size_t>(ControlIndex)].get());
}

bool TspSkinCustomSlider::Reading() const {
    return ComponentState().Contains(csLoading) || ComponentState().Contains(csReading);
}

// ---- values ---------------------------------------------------------------------------------------

void TspSkinCustomSlider::SetMinValue(int Value) {
    if (Value != FMinValue) SetRange(Value, FMaxValue);
}

void TspSkinCustomSlider::SetMaxValue(int Value) {
    if (Value != FMaxValue) SetRange(FMinValue, Value);
}

void TspSkinCustomSlider::SetRange(int AMin, int AMax) {
    // While loading the two limits arrive one by one; Loaded checks the pair.
    if (AMin >= AMax && !Reading()) return;
    FMinValue = AMin;
    FMaxValue = AMax;
    // Nothing is derived from a half-read pair; Loaded adjusts the limits and the increment later.
    if (Reading()) return;
    // The increment may not exceed the range: with limits 0 and 5 an increment of 10 becomes 5.
    if (AMax < AMin + FIncrement) FIncrement = AMax - AMin;
    if (FOptions.Contains(soShowPoints)) Invalidate();
    // Setting the same value again clamps it to the new limits and moves the thumb, whose place
    // depends on them even when the value stays.
    SetValue(FValue);
    RangeChanged();
}

void TspSkinCustomSlider::SetIncrement(int Value) {
    // The increment must stay positive, as ThumbJump divides by it.
    if (Value <= 0 || Value == FIncrement) return;
    FIncrement = Value;
    // The value is not snapped to the new increment, since SetValue only clamps. The repaint is
    // for the ticks, which are spaced by the increment.
    SetValue(FValue);
    Invalidate();
}

void TspSkinCustomSlider::SetValue(int AValue) {
    // While reading, the limits may not have arrived yet, so clamping now could destroy a valid
    // stored value.
    if (!Reading()) AValue = std::max(FMinValue, std::min(FMaxValue, AValue));
    const bool Changed = AValue != FValue;
    FValue = AValue;
    if (Reading()) return;
    const int O = GetOffsetByValue(FValue);
    const TPoint S = ThumbSize();
    // Both the old and the new thumb rectangle are invalidated, otherwise the thumb would leave
    // its former image behind.
    InvalidateThumb();
    FThumbRect = Horizontal() ? TRect{O, FThumbRect.Top, O + S.X, FThumbRect.Top + S.Y}
                              : TRect{FThumbRect.Left, O, FThumbRect.Left + S.X, O + S.Y};
    InvalidateThumb();
    // Called last, so a handler finds the value and the thumb already in agreement.
    if (Changed) Change();
}

// Runs for each new value, so repeatedly during a drag or a held press.
void TspSkinCustomSlider::Change() {
    if (OnChange) OnChange(this);
}

// Runs when a key press, a tracked press or a drag is finished, even if the value ended up where
// it began.
void TspSkinCustomSlider::Changed() {
    if (OnChanged) OnChanged(this);
}

void TspSkinCustomSlider::Loaded() {
    TspSkinControl::Loaded();
    // A stored range is checked only now that both limits are in.
    if (FMaxValue <= FMinValue) FMaxValue = FMinValue + 1;
    if (FMaxValue < FMinValue + FIncrement) FIncrement = FMaxValue - FMinValue;
    // Pictures that were read in have not been matched with the edge size yet. FitEdgeSize looks
    // only at the ruler of the present orientation, so further calls change nothing more.
    for (int I = 0; I < 4; ++I)
        if (IsUserImage(I)) FitEdgeSize();
    Sized();
}

// ---- properties -----------------------------------------------------------------------------------

void TspSkinCustomSlider::SetOrientation(TspSliderOrientation Value) {
    if (Value == FOrientation) return;
    FOrientation = Value;
    // The ruler picture of the other orientation now counts, and it may be too short for the
    // present edge.
    FitEdgeSize();
    Sized();
    // Width and height are swapped so that the slider keeps its length and depth in the new
    // direction. While reading, the bounds are left alone.
    if (!Reading()) SetBounds(Left(), Top(), Height(), Width());
}

void TspSkinCustomSlider::SetOptions(TspSliderOptions Value) {
    FOptions = Value;
    Invalidate();
}

void TspSkinCustomSlider::SetNumThumbStates(int Value) {
    // Kept at 1 or 2, because the thumb picture's width is divided by it.
    FNumThumbStates = std::max(1, std::min(2, Value));
    Sized();
}

void TspSkinCustomSlider::SetEdgeSize(int Value) {
    TBitmap* R = GetImage(Horizontal() ? kImageHRuler : kImageVRuler);
    const int IL = Horizontal() ? R->Width() : R->Height();
    // At least one middle pixel must remain for tiling: a 20-pixel ruler picture accepts an edge
    // of 9 and refuses 10.
    if (Value < 0 || 2 * Value >= IL || Value == FEdgeSize) return;
    FEdgeSize = Value;
    Sized();
}

void TspSkinCustomSlider::FitEdgeSize() {
    // Every picture change may leave the ruler without a middle for the present edge.
    TBitmap* R = GetImage(Horizontal() ? kImageHRuler : kImageVRuler);
    const int IL = Horizontal() ? R->Width() : R->Height();
    // Reduces the edge to the largest that leaves a middle: 9 for a 20-pixel picture, 10 for one
    // of 21.
    if (2 * FEdgeSize >= IL) FEdgeSize = std::max(0, (IL - 1) / 2);
}

void TspSkinCustomSlider::SetUseSkinThumb(bool Value) {
    FUseSkinThumb = Value;
    Sized();
}

void TspSkinCustomSlider::SetTransparent(bool Value) {
    FTransparent = Value;
    Invalidate();
}

void TspSkinCustomSlider::SetReadOnly(bool Value) {
    // Set before the press is ended below, so ThumbMouseUp releases the thumb without calling
    // Changed; a tracked press still reports its end through StopTracking.
    FReadOnly = Value;
    if (!Value) return;
    StopTracking();
    if (FDragging) ThumbMouseUp(mbLeft, TShiftState{}, 0, 0);
}

// ---- pictures -------------------------------------------------------------------------------------

void TspSkinCustomSlider::LoadBuiltIn(int Index) {
    // The bitmap is created on the first call only; later calls reload into the same object.
    auto& Img = FImages[static_cast<size_t>(Index)];
    if (!Img) Img = std::make_unique<TBitmap>();
    Img->LoadFromResourceName(0, kBuiltIn[Index]);
}

// A null Bitmap brings the built-in picture back. FUserImages holds one bit per picture, so index
// 2 is bit value 4, and it decides which pictures are stored.
void TspSkinCustomSlider::SetImage(int Index, TBitmap* Bitmap) {
    if (Index < 0 || Index > 3) return;
    if (Bitmap) {
        FImages[static_cast<size_t>(Index)]->Assign(Bitmap);
        FUserImages |= static_cast<std::uint8_t>(1u << Index);
    } else {
        LoadBuiltIn(Index);
        FUserImages &= static_cast<std::uint8_t>(~(1u << Index));
        if (!Reading())
            FOptions.Exclude(Index == kImageHThumb || Index == kImageVThumb ? soThumbOpaque : soRulerOpaque);
    }
    // The edge and the layout are settled in Loaded, once the other properties are in as well.
    if (Reading()) return;
    FitEdgeSize();
    Sized();
}

void TspSkinCustomSlider::DefineProperties(TFiler* Filer) {
    TspSkinControl::DefineProperties(Filer);
    // The flag byte is stored only if some picture was replaced, and each picture below only if
    // its own bit is set.
    Filer->DefineBinaryProperty(
        "UserImages", [this](TStream* S) { S->Read(&FUserImages, 1); },
        [this](TStream* S) { S->Write(&FUserImages, 1); }, FUserImages != 0);
    for (int I = 0; I < 4; ++I)
        Filer->DefineBinaryProperty(
            kImageNames[I],
            [this, I](TStream* S) {
                FImages[static_cast<size_t>(I)]->LoadFromStream(S);
                // Reading a picture marks it as the user's by itself, whatever the flag byte said.
                FUserImages |= static_cast<std::uint8_t>(1u << I);
            },
            [this, I](TStream* S) { FImages[static_cast<size_t>(I)]->SaveToStream(S); }, IsUserImage(I));
}

// ---- skin -----------------------------------------------------------------------------------------

void TspSkinCustomSlider::GetSkinData() {
    TspSkinControl::GetSkinData();
    const TspDataSkinSlider* D = Description();
    // An entry of another type is treated like no entry at all, so later code sees the control as
    // unskinned.
    if (!D) ControlIndex = -1;
    // Picture is only borrowed from the skin's list. It is cleared first so that no pointer from
    // an earlier skin survives when the new one has no valid index.
    Picture = nullptr;
    const TspSkinData* S = SkinData();
    if (D && S && D->PictureIndex >= 0 && D->PictureIndex < static_cast<int>(S->ActivePictures.size()))
        Picture = S->ActivePictures[static_cast<size_t>(D->PictureIndex)].get();
}

void TspSkinCustomSlider::ChangeSkinData() {
    TspSkinControl::ChangeSkinData();
    // Ruler and thumb sizes come from the skin, so the whole layout is made anew.
    Sized();
}

// ---- geometry -------------------------------------------------------------------------------------

TPoint TspSkinCustomSlider::HThumbSize() const {
    // The skin keeps the two thumb states side by side, hence half the width; the vertical thumb
    // is split the same way.
    if (SkinThumb()) return TPoint{Description()->HThumbRect.Width() / 2, Description()->HThumbRect.Height()};
    TBitmap* T = GetImage(kImageHThumb);
    return TPoint{T->Width() / FNumThumbStates, T->Height()};
}

TPoint TspSkinCustomSlider::VThumbSize() const {
    if (SkinThumb()) return TPoint{Description()->VThumbRect.Width() / 2, Description()->VThumbRect.Height()};
    TBitmap* T = GetImage(kImageVThumb);
    return TPoint{T->Width() / FNumThumbStates, T->Height()};
}

int TspSkinCustomSlider::SliderStart() const {
    const TRect R = GetSliderRect();
    return (Horizontal() ? R.Left : R.Top) + kSliderMargin;
}

// How far the thumb's leading edge can travel: a 138-pixel ruler with a 10-pixel thumb gives 128.
// It is negative when the slider is shorter than its thumb, so callers clamp it or test for it.
int TspSkinCustomSlider::GetRulerLength() const {
    return Horizontal() ? FRuler->Width() - HThumbSize().X : FRuler->Height() - VThumbSize().Y;
}

void TspSkinCustomSlider::BuildRuler() {
    const TRect R = GetSliderRect();
    const TspDataSkinSlider* D = Description();
    // Clamped because a slider narrower than its two margins would give a negative bitmap size.
    const int Len = std::max(0, (Horizontal() ? R.Width() : R.Height()) - 2 * kSliderMargin);
    if (D && Picture) {
        TBitmap* Pic = Picture;
        if (Horizontal()) {
            FRuler->SetSize(Len, D->HRulerRect.Height());
            CreateHSkinImage(D->EdgeSize, D->EdgeSize, FRuler.get(), Pic, D->HRulerRect, Len,
                             D->HRulerRect.Height(), false);
        } else {
            FRuler->SetSize(D->VRulerRect.Width(), Len);
            CreateVSkinImage(D->EdgeSize, D->EdgeSize, FRuler.get(), Pic, D->VRulerRect,
                             D->VRulerRect.Width(), Len, false);
        }
        return;
    }
    TBitmap* Img = GetImage(Horizontal() ? kImageHRuler : kImageVRuler);
    if (Horizontal())
        FRuler->SetSize(Len, Img->Height());
    else
        FRuler->SetSize(Img->Width(), Len);
    // The control's own picture is used when there is no skin description or its picture was not
    // found.
    ComposeRuler(FRuler.get(), Img, FEdgeSize, !Horizontal(), Len);
}

void TspSkinCustomSlider::Sized() {
    // The order matters: BuildRuler uses the description and Picture fetched here, and the
    // rectangles below use the size of the finished ruler.
    GetSkinData();
    BuildRuler();
    const TRect R = GetSliderRect();
    const TPoint T = ThumbSize();
    if (Horizontal()) {
        // The deeper of thumb and ruler fills the row and the other is centred on it: with a thumb
        // 20 high and a ruler 8 high, the ruler starts 6 pixels lower.
        const int Taller = std::max(T.Y, FRuler->Height());
        const int Y0 = R.Top + kSliderMargin;
        FRulerPos = TPoint{R.Left + kSliderMargin, Y0 + (Taller - FRuler->Height()) / 2};
        FThumbRect = TRect{R.Left + kSliderMargin, Y0 + (Taller - T.Y) / 2, R.Left + kSliderMargin + T.X,
                           Y0 + (Taller - T.Y) / 2 + T.Y};
        FPointsRect = TRect{FRulerPos.X, R.Top + 7 + Taller, FRulerPos.X + FRuler->Width(), R.Height() - 1};
    } else {
        // The wider one is chosen with the picture's thumb even when the skin's is drawn.
        TBitmap* VT = GetImage(kImageVThumb);
        const int Wider = std::max(VT->Width() / FNumThumbStates, FRuler->Width());
        const int X0 = R.Left + kSliderMargin;
        FRulerPos = TPoint{X0 + (Wider - FRuler->Width()) / 2, R.Top + kSliderMargin};
        FThumbRect = TRect{X0 + (Wider - T.X) / 2, R.Top + kSliderMargin, X0 + (Wider - T.X) / 2 + T.X,
                           R.Top + kSliderMargin + T.Y};
        FPointsRect = TRect{R.Left + 7 + Wider, FRulerPos.Y, R.Width() - 1, FRulerPos.Y + FRuler->Height()};
    }
    const int V = FValue;
    FValue = V;
    // Until reading is over the thumb stays at the start, as value and limits may not belong
    // together yet.
    if (!Reading()) {
        const int O = GetOffsetByValue(FValue);
        FThumbRect = Horizontal() ? TRect{O, FThumbRect.Top, O + T.X, FThumbRect.Bottom}
                                  : TRect{FThumbRect.Left, O, FThumbRect.Right, O + T.Y};
    }
    Invalidate();
}

// Gives the thumb's leading edge for a value. With limits 0 and 100, a travel of 128 and a start
// of 6, the value 25 gives 6 + 32 = 38. An empty range gives the start.
int TspSkinCustomSlider::GetOffsetByValue(int AValue) const {
    const int S = SliderStart();
    const int L = std::max(0, GetRulerLength());
    const int Range = FMaxValue - FMinValue;
    int O = S + (Range > 0 ? Nearest(static_cast<double>(AValue - FMinValue) / Range * L) : 0);
    if (!Horizontal()) {
        const TRect R = GetSliderRect();
        // Mirrors the offset so that the minimum lies at the bottom. In a slider rectangle from 0
        // to 150 with a start of 6 and a thumb 10 high, 6 becomes 134 and 134 becomes 6.
        O = R.Top + R.Bottom - O - VThumbSize().Y;
    }
    return std::max(O, S);
}

// The inverse of GetOffsetByValue, with the vertical mirroring undone first. V counts from the
// minimum until the last line adds it.
int TspSkinCustomSlider::GetValueByOffset(int Offset) const {
    const int L = GetRulerLength();
    // A slider too short for its thumb has no way to move it.
    if (L <= 0) return FMinValue;
    if (!Horizontal()) Offset = Height() - Offset - VThumbSize().Y;
    const TRect R = GetSliderRect();
    const int Start = (Horizontal() ? R.Left : R.Top) + kSliderMargin;
    int V = Nearest(static_cast<double>(Offset - Start) * (FMaxValue - FMinValue) / L);
    // Without soSmooth the value snaps to whole increments counted from the minimum: with a
    // minimum of 3 and an increment of 5, a distance of 7 becomes 5 and the result is 8.
    if (!FOptions.Contains(soSmooth) && FIncrement > 0)
        V = Nearest(static_cast<double>(V) / FIncrement) * FIncrement;
    return std::min(std::max(V, 0) + FMinValue, FMaxValue);
}

void TspSkinCustomSlider::GetThumbPosition(int& Offset, TPoint& P) const {
    const int S = SliderStart();
    const int L = std::max(0, GetRulerLength());
    // Offset is limited to the travel, then turned into a value and back, so the thumb rests only
    // where a value puts it. With limits 0 and 4 and a travel of 100, 30 pixels from the start
    // give the value 1 and thus 25 pixels.
    Offset = std::min(GetOffsetByValue(GetValueByOffset(std::max(S, std::min(S + L, Offset)))), S + L);
    P = Horizontal() ? TPoint{Offset, FThumbRect.Top} : TPoint{FThumbRect.Left, Offset};
}

int TspSkinCustomSlider::GetThumbOffset() const {
    return Horizontal() ? FThumbRect.Left : FThumbRect.Top;
}

void TspSkinCustomSlider::SetThumbOffset(int Offset) {
    TPoint P;
    GetThumbPosition(Offset, P);
    InvalidateThumb();
    FThumbRect = TRect{P.X, P.Y, P.X + FThumbRect.Width(), P.Y + FThumbRect.Height()};
    InvalidateThumb();
    // Outside a drag only the thumb moves and the value is left alone.
    if (!FDragging) return;
    const int V = GetValueByOffset(Offset);
    if (V == FValue) return;
    // Stored directly rather than through SetValue, because the thumb has already been placed.
    FValue = V;
    Change();
}

void TspSkinCustomSlider::InvalidateThumb() {
    if (!HandleAllocated()) return;
    const RECT R{FThumbRect.Left, FThumbRect.Top, FThumbRect.Right, FThumbRect.Bottom};
    // The background is not erased, which avoids flicker; Paint fills the client area or draws the
    // parent's image itself.
    InvalidateRect(Handle(), &R, FALSE);
}

// ---- jumps and tracking ---------------------------------------------------------------------------

void TspSkinCustomSlider::ThumbJump(TspJumpMode Mode) {
    int V = FValue;
    switch (Mode) {
    case jmHome:
        V = FMinValue;
        break;
    case jmEnd:
        V = FMaxValue;
        break;
    // The next multiple of the increment above, or below, the value, so a value between two of them
    // steps to its neighbours.
    case jmNext:
        // With an increment of 10, 23 goes to 30 and 30 to 40. A step past a limit is clamped
        // below.
        V = (FloorDiv(FValue, FIncrement) + 1) * FIncrement;
        break;
    case jmPrior:
        // The same step on the negated value: for 23, FloorDiv(-23, 10) is -3 and the result 20;
        // from 20 it is 10.
        V = -(FloorDiv(-FValue, FIncrement) + 1) * FIncrement;
        break;
    case jmNone:
        return;
    }
    V = std::max(FMinValue, std::min(FMaxValue, V));
    if (V != FValue) SetValue(V);
}

// Tells on which side of the thumb a point lies. Vertical sliders grow upwards, so a point above
// the thumb asks for the next value. Level with the thumb there is no jump.
TspJumpMode TspSkinCustomSlider::JumpTo(int X, int Y) const {
    if (Horizontal()) {
        if (X < FThumbRect.Left) return jmPrior;
        if (X >= FThumbRect.Right) return jmNext;
    } else {
        if (Y < FThumbRect.Top) return jmNext;
        if (Y >= FThumbRect.Bottom) return jmPrior;
    }
    return jmNone;
}

void TspSkinCustomSlider::TimerTrack() {
    // Stepping pauses once the thumb has reached or passed the pointer. The timer runs on, so
    // moving the pointer further the same way resumes it, while moving to the other side never
    // reverses it.
    if (JumpTo(FTrackPoint.X, FTrackPoint.Y) != FTrackDirection) return;
    ThumbJump(FTrackDirection);
    // The first call comes straight from MouseDown and steps at once; the timer started here
    // repeats it.
    if (!FTimerOn && HandleAllocated()) {
        SetTimer(Handle(), kTrackTimer, kSliderTrackMs, nullptr);
        FTimerOn = true;
    }
}

void TspSkinCustomSlider::StopTracking() {
    if (!FTracking) return;
    if (FTimerOn && HandleAllocated()) KillTimer(Handle(), kTrackTimer);
    FTimerOn = false;
    // Cleared before the capture is released, so that a nested call returns at once and Changed is
    // reported only once.
    FTracking = false;
    SetMouseCapture(false);
    Changed();
}

// ---- keyboard and mouse ---------------------------------------------------------------------------

void TspSkinCustomSlider::KeyDown(WORD& Key, TShiftState Shift) {
    if (!Shift.Contains(ssShift) && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
        TspJumpMode M = jmNone;
        switch (Key) {
        case VK_HOME:
            M = jmHome;
            break;
        case VK_END:
            M = jmEnd;
            break;
        case VK_LEFT:
            // The arrow keys act only along the slider; those across it leave M at jmNone and
            // reach the base class unchanged.
            M = Horizontal() ? jmPrior : jmNone;
            break;
        case VK_RIGHT:
            M = Horizontal() ? jmNext : jmNone;
            break;
        case VK_UP:
            M = Horizontal() ? jmNone : jmNext;
            break;
        case VK_DOWN:
            M = Horizontal() ? jmNone : jmPrior;
            break;
        default:
            break;
        }
        if (M != jmNone && CanModify() && !FReadOnly) {
            // The key is used up, so the base class called below receives 0 instead of it.
            Key = 0;
            ThumbJump(M);
            Changed();
        }
    }
    TspSkinControl::KeyDown(Key, Shift);
}

void TspSkinCustomSlider::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TspSkinControl::MouseDown(Button, Shift, X, Y);
    // The second press of a double click is ignored, so it neither steps nor starts a drag.
    if (Button != mbLeft || Shift.Contains(ssDouble)) return;
    if (CanFocus()) SetFocus();
    // Tested before the ruler, since the thumb lies on top of it and a press there has to start a
    // drag.
    if (Inside(FThumbRect, X, Y)) return ThumbMouseDown(Button, Shift, X, Y);
    TRect Grip{FRulerPos.X, FRulerPos.Y, FRulerPos.X + FRuler->Width(), FRulerPos.Y + FRuler->Height()};
    if (Horizontal())
        Grip = TRect{Grip.Left, Grip.Top - kRulerGrip, Grip.Right, Grip.Bottom + kRulerGrip};
    else
        Grip = TRect{Grip.Left - kRulerGrip, Grip.Top, Grip.Right + kRulerGrip, Grip.Bottom};
    if (!Inside(Grip, X, Y) || !CanModify() || FReadOnly) return;
    // With the mouse captured, the release arrives even when the pointer has left the slider, and
    // tracking can end.
    SetMouseCapture(true);
    FTracking = true;
    FTrackPoint = TPoint{X, Y};
    FTrackDirection = JumpTo(X, Y);
    TimerTrack();
}

void TspSkinCustomSlider::MouseMove(TShiftState Shift, int X, int Y) {
    // During a drag the thumb follows each move. During tracking only the point is noted, and the
    // timer takes the steps towards it.
    if (Shift.Contains(ssLeft) && FDragging)
        ThumbMouseMove(Shift, X, Y);
    else if (FTracking)
        FTrackPoint = TPoint{X, Y};
    TspSkinControl::MouseMove(Shift, X, Y);
}

void TspSkinCustomSlider::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    StopTracking();
    if (FDragging) ThumbMouseUp(Button, Shift, X, Y);
    TspSkinControl::MouseUp(Button, Shift, X, Y);
}

void TspSkinCustomSlider::CancelPress() {
    StopTracking();
    // Ends the drag as a release of the left button would. The coordinates are not used, and the
    // value reached so far stays.
    if (FDragging) ThumbMouseUp(mbLeft, {}, 0, 0);
}

void TspSkinCustomSlider::ThumbMouseDown(TMouseButton Button, TShiftState, int X, int Y) {
    if (CanFocus()) SetFocus();
    if (Button != mbLeft || !CanModify() || FReadOnly) return;
    FDragging = FPressed = true;
    // Keeps the grabbed spot under the pointer: a thumb at 40 pressed at 46 gives 6, and moving
    // the pointer to 60 asks for offset 54.
    FGrabOffset = Horizontal() ? X - FThumbRect.Left : Y - FThumbRect.Top;
    InvalidateThumb();
    // Repaints at once, so the pressed look appears without waiting for other messages.
    Update();
}

void TspSkinCustomSlider::ThumbMouseMove(TShiftState Shift, int X, int Y) {
    if (!Shift.Contains(ssLeft) || !CanModify() || FReadOnly) return;
    SetThumbOffset((Horizontal() ? X : Y) - FGrabOffset);
}

void TspSkinCustomSlider::ThumbMouseUp(TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    FDragging = FPressed = false;
    InvalidateThumb();
    Update();
    if (CanModify() && !FReadOnly) Changed();
}

// ---- painting -------------------------------------------------------------------------------------

void TspSkinCustomSlider::InternalDrawPoints(TCanvas* C, int AIncrement, int ATickLength,
                                             int AEndTickLength) {
    const int L = GetRulerLength();
    const int Range = FMaxValue - FMinValue;
    if (L <= 0 || Range <= 0 || AIncrement <= 0) return;
    const TspDataSkinSlider* D = Description();
    C->Pen()->SetColor(D ? D->PointsColor : clWindowText);
    int Step = AIncrement, N = 1;
    // Takes multiples of the increment until the ticks are far enough apart. For a range of 100,
    // an increment of 1 and 128 pixels, the spacings are 1, 2, 3 and then 5, so every fourth value
    // gets a tick. The loop ends at the latest when only one tick is left, whose spacing is the
    // whole length.
    for (int K = 1;; ++K) {
        Step = AIncrement * K;
        N = Nearest(static_cast<double>(Range) / Step) + 1;
        const int Spacing = N > 1 ? L / (N - 1) : L;
        if (Spacing >= kMinTickSpacing || Spacing >= L) break;
    }
    const TPoint T = ThumbSize();
    for (int I = 0; I < N; ++I) {
        // The last tick is put on the maximum even if the step does not divide the range: 0 to 10
        // in steps of 4 gives 0, 4 and 10.
        const int V = I == N - 1 ? FMaxValue : std::min(FMaxValue, FMinValue + I * Step);
        const int Len = V == FMinValue || V == FMaxValue ? AEndTickLength : ATickLength;
        const int O = GetOffsetByValue(V);
        if (Horizontal()) {
            // Offsets mean the thumb's leading edge, so half a thumb is added to set the tick at
            // its centre.
            C->MoveTo(O + T.X / 2, FPointsRect.Top);
            C->LineTo(O + T.X / 2, FPointsRect.Top + Len);
        } else {
            C->MoveTo(FPointsRect.Left, O + T.Y / 2);
            C->LineTo(FPointsRect.Left + Len, O + T.Y / 2);
        }
    }
}

// Draws the standard ticks on the control's canvas with the caller's increment and lengths. An
// OnDrawPoints handler can use it, as Paint then draws no ticks of its own.
void TspSkinCustomSlider::DefaultDrawPoints(int AIncrement, int ATickLength, int AEndTickLength) {
    InternalDrawPoints(Canvas(), AIncrement, ATickLength, AEndTickLength);
}

void TspSkinCustomSlider::DrawThumb(TCanvas* C, TPoint P) {
    // The second state serves for both the pressed and the disabled look.
    const bool Second = FPressed || !Enabled();
    if (SkinThumb() && Picture) {
        const TRect& S = Horizontal() ? Description()->HThumbRect : Description()->VThumbRect;
        const int W = S.Width() / 2;
        const TRect Half =
            Second ? TRect{S.Left + W, S.Top, S.Right, S.Bottom} : TRect{S.Left, S.Top, S.Left + W, S.Bottom};
        return DrawPart(C, P, Picture, Half, false);
    }
    TBitmap* T = GetImage(Horizontal() ? kImageHThumb : kImageVThumb);
    const int W = T->Width() / FNumThumbStates;
    // A picture with a single state is drawn whole in every condition.
    const TRect Half =
        FNumThumbStates == 2 && Second ? TRect{W, 0, 2 * W, T->Height()} : TRect{0, 0, W, T->Height()};
    DrawPart(C, P, T, Half, FOptions.Contains(soThumbOpaque));
}

void TspSkinCustomSlider::Paint() {
    // Fetched again for each paint, so that the description and Picture match the skin in use now.
    GetSkinData();
    const TspDataSkinSlider* D = Description();
    TCanvas* C = Canvas();
    TPoint P = FThumbRect.TopLeft();
    if (ControlState.Contains(csPaintCopy)) {
        // For a paint copy the thumb's place is worked out from GetSliderValue into P alone;
        // FThumbRect and FValue keep the live state.
        int O = GetOffsetByValue(GetSliderValue());
        GetThumbPosition(O, P);
    }
    const TRect Client{0, 0, Width(), Height()};
    if (FTransparent)
        GetParentImage(this, C);
    else {
        C->Brush()->SetColor(D ? D->BGColor : Color());
        C->FillRect(Client);
    }
    if (FRuler->Width() > 0 && FRuler->Height() > 0)
        DrawPart(C, FRulerPos, FRuler.get(), TRect{0, 0, FRuler->Width(), FRuler->Height()},
                 FOptions.Contains(soRulerOpaque) && !D);
    if (FOptions.Contains(soShowFocus) && FFocused) {
        TRect F = GetSliderRect();
        F = TRect{F.Left + kFocusInset, F.Top + kFocusInset, F.Right - kFocusInset, F.Bottom - kFocusInset};
        if (D && SkinData()) C->Font()->SetColor(SkinData()->SkinColors->cBtnText);
        DrawSkinFocusRect(C, F);
    }
    if (FOptions.Contains(soShowPoints)) {
        if (OnDrawPoints)
            OnDrawPoints(this);
        else
            InternalDrawPoints(C, FIncrement, kSliderTickLength, kSliderEndTickLength);
    }
    // Drawn last, so the thumb covers the ruler and the focus frame.
    DrawThumb(C, P);
}

// ---- messages -------------------------------------------------------------------------------------

void TspSkinCustomSlider::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SIZE:
        // The base class handles the message first, so that Sized measures the new bounds.
        TspSkinControl::Dispatch(Message);
        if (!Reading()) Sized();
        return;
    case WM_TIMER:
        if (Message.WParam == kTrackTimer) {
            TimerTrack();
            return;
        }
        break;
    case WM_GETDLGCODE:
        // Claims the arrow keys, which a dialog would otherwise use to move the focus, so that
        // they reach KeyDown.
        Message.Result = DLGC_WANTARROWS;
        return;
    case CM_FOCUSCHANGED: {
        TspSkinControl::Dispatch(Message);
        // The message carries the control that now has the focus, so this slider learns of gaining
        // and of losing it.
        const bool F = reinterpret_cast<TObject*>(Message.LParam) == this;
        if (F != FFocused) {
            FFocused = F;
            if (FOptions.Contains(soShowFocus)) Invalidate();
        }
        return;
    }
    case CM_ENABLEDCHANGED:
        TspSkinControl::Dispatch(Message);
        // A disabled slider shows the thumb's second state, so a change of the flag alters its
        // picture.
        InvalidateThumb();
        return;
    case WM_MOVE:
    case WM_CHECKPARENTBG:
        TspSkinControl::Dispatch(Message);
        // A transparent slider shows its parent's image, which differs after a move or a change of
        // the parent's background.
        if (FTransparent) Invalidate();
        return;
    default:
        break;
    }
    TspSkinControl::Dispatch(Message);
}
