/*
 * Paints a bar whose filled share follows a value between two limits, either in plain colours or
 * from a skin description, and runs a looping animation over the filled part. CalcSize and
 * GetSkinData keep the progress area in step with the skin, CalcProgressRect cuts the filled part
 * out of it, and DrawProgress composes that part from the skin picture before the text goes on
 * top. When the control does not use the skin's size, Paint stretches the finished skin image and
 * adds the text afterwards. The animation is two timers that take turns, sharing FCounter with the
 * drawing code to choose between a frame and the plain picture.
 */
#include "skin/controls/SkinGauge.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "platform/gui/Messages.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SPUtilsControls.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SpEffectBmp.h"

#include <algorithm>

namespace {

// Font orientation is counted in tenths of a degree, so 900 is a quarter turn counterclockwise.
constexpr int kTurnedEscapement = 900; // a vertical gauge's text reads upward
constexpr int kPercent = 100;

// Copies Src of the picture into Dst of C.
void Piece(TCanvas* C, const TRect& Dst, TBitmap* Picture, const TRect& Src) {
    // DrawProgress relies on this: a skin with no begin or end offset yields an empty cap, which
    // is simply skipped.
    if (IsNullRect(Dst) || IsNullRect(Src)) return;
    C->CopyRect(Dst, Picture->Canvas(), Src);
}

} // namespace

TspSkinGauge::TspSkinGauge(TComponent* AOwner) : TspSkinCustomControl(AOwner) {
    SetBounds(Left(), Top(), kGaugeWidth, kGaugeHeight);
    SkinDataName = "gauge";
}

// The timer handlers capture this, so the timers must be gone before the object is.
TspSkinGauge::~TspSkinGauge() {
    StopProgressAnimation();
}

// Null means "draw without a skin": no index, no skin data, or an entry of another control type,
// which the cast rejects. Any index other than -1 is taken to be valid for CtrlList.
const TspDataSkinGaugeControl* TspSkinGauge::Description() const {
    const TspSkinData* S = SkinData();
    if (ControlIndex == -1 || !S) return nullptr;
    return dynamic_cast<const TspDataSkinGaugeControl*>(S->CtrlList[static_cast<size_t>(ControlIndex)].get());
}

// ---- properties -----------------------------------------------------------------------------------

void TspSkinGauge::SetMinValue(int Value) {
    // Raising the lower limit drags the value along: with a value of 50, a new minimum of 60 makes
    // the value 60.
    FMinValue = Value;
    if (FValue < Value) FValue = Value;
    Repaint();
}

void TspSkinGauge::SetMaxValue(int Value) {
    FMaxValue = Value;
    if (FValue > Value) FValue = Value;
    Repaint();
}

// An unchanged value costs no redraw, and a changed one is only invalidated, so a quick series of
// updates can merge into one paint.
void TspSkinGauge::SetValue(int AValue) {
    AValue = std::max(FMinValue, std::min(FMaxValue, AValue));
    if (AValue == FValue) return;
    FValue = AValue;
    Invalidate();
}

void TspSkinGauge::SetVertical(bool Value) {
    FVertical = Value;
    Repaint();
}

void TspSkinGauge::SetProgressText(const std::string& Value) {
    FProgressText = Value;
    Repaint();
}

void TspSkinGauge::SetShowProgressText(bool Value) {
    FShowProgressText = Value;
    Repaint();
}

void TspSkinGauge::SetShowPercent(bool Value) {
    FShowPercent = Value;
    Repaint();
}

void TspSkinGauge::SetTextAlphaBlend(bool Value) {
    FTextAlphaBlend = Value;
    // Blending applies only to text over a skin image, so without a skin or a text there is
    // nothing to redraw.
    if (ControlIndex != -1 && !GaugeText().empty()) Repaint();
}

void TspSkinGauge::SetTextAlphaBlendValue(int Value) {
    FTextAlphaBlendValue = Value;
    if (ControlIndex != -1 && FTextAlphaBlend && !GaugeText().empty()) Repaint();
}

void TspSkinGauge::SetProgressAnimationPause(int Value) {
    // A running animation keeps its present pause, since the interval is handed to the timer only
    // in StartProgressAnimation.
    if (Value >= 0) FProgressAnimationPause = Value;
}

// ---- geometry and text ----------------------------------------------------------------------------

TRect TspSkinGauge::CalcProgressRect(const TRect& A) const {
    // Equal limits give an empty bar instead of a division by zero. The length is cut to whole
    // pixels: 50 of 0..100 in an area from 1 to 99 is 98 * 0.5 = 49, so Right becomes 50. A
    // vertical bar keeps its bottom and moves its top.
    const double K =
        FMaxValue == FMinValue ? 0.0 : static_cast<double>(FValue - FMinValue) / (FMaxValue - FMinValue);
    TRect R = A;
    if (!FVertical)
        R.Right = A.Left + static_cast<int>(RectWidth(A) * K);
    else
        R.Top = A.Bottom - static_cast<int>(RectHeight(A) * K);
    return R;
}

std::string TspSkinGauge::GaugeText() const {
    std::string Text = FShowProgressText ? FProgressText : std::string();
    if (FShowPercent) {
        // The percentage is cut, not rounded: 2 of 0..3 shows 66%. Hence 100% appears only at the
        // maximum.
        const int P = FMaxValue == FMinValue ? 0
                                             : static_cast<int>(static_cast<double>(FValue - FMinValue) /
                                                                (FMaxValue - FMinValue) * kPercent);
        Text += std::to_string(P) + "%";
    }
    return Text;
}

void TspSkinGauge::DrawProgressText(TCanvas* C) {
    const std::string Text = GaugeText();
    if (Text.empty()) return;
    TFont* F = C->Font();
    const TspDataSkinGaugeControl* D = Description();
    if (D && UseSkinFont) {
        F->SetName(D->FontName);
        F->SetHeight(D->FontHeight);
        F->SetStyle(D->FontStyle);
    } else
        F->Assign(DefaultFont());
    // The skin's text colour applies even when its font is not used.
    if (D) F->SetColor(D->FontColor);
    F->SetCharSet(SkinData() && SkinData()->ResourceStrData() ? SkinData()->ResourceStrData()->CharSet
                                                              : DefaultFont()->CharSet());
    // A clear brush keeps the text from painting its own background over the bar.
    C->Brush()->SetStyle(bsClear);
    const int TW = C->TextWidth(Text), TH = C->TextHeight(Text);
    if (!FVertical) {
        C->TextOut(Width() / 2 - TW / 2, Height() / 2 - TH / 2, Text);
        return;
    }
    // The text is measured before the turn, so TW is now its height on screen. Drawing starts at
    // the lower end: with a height of 100 and TW of 40 it runs from Y 70 up to 30.
    F->SetOrientation(kTurnedEscapement);
    C->TextOut(Width() / 2 - TH / 2, TW / 2 + Height() / 2, Text);
}

// ---- skin and looks -------------------------------------------------------------------------------

void TspSkinGauge::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    const TspDataSkinGaugeControl* D = Description();
    if (!D) return;
    FProgressArea = D->ProgressArea;
    // The skin decides the direction and replaces what SetVertical stored.
    FVertical = D->Vertical;
    // Only a gauge at the skin's size keeps the window region of the mask.
    if (!UseSkinSize) MaskPicture = nullptr;
}

// The area is taken afresh from the description on each call, so its growth does not add up over
// repeated resizes. It grows by the difference to the skin's own size: a 100 pixel skin at 150
// moves Right by 50. Without UseSkinSize the caller gets its requested size back, while the area
// still fits the size the base class worked out.
void TspSkinGauge::CalcSize(int& AWidth, int& AHeight) {
    const int W = AWidth, H = AHeight;
    TspSkinCustomControl::CalcSize(AWidth, AHeight);
    if (const TspDataSkinGaugeControl* D = Description()) {
        FProgressArea = D->ProgressArea;
        if (ResizeMode != kspResizeFixed) {
            if (!FVertical)
                FProgressArea.Right += AWidth - RectWidth(SkinRect);
            else
                FProgressArea.Bottom += AHeight - RectHeight(SkinRect);
        }
    }
    if (!UseSkinSize) {
        AWidth = W;
        AHeight = H;
    }
}

void TspSkinGauge::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect R{0, 0, Width(), Height()};
    C->Brush()->SetColor(clWindow);
    C->FillRect(R);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    const TRect Area{1, 1, Width() - 1, Height() - 1};
    const TRect P = CalcProgressRect(Area);
    // The handler takes over the fill and the text; the background and the frame are already
    // drawn.
    if (OnGaugePaint) return OnGaugePaint(this, C, Area, P);
    if (!IsNullRect(P)) {
        C->Brush()->SetColor(kGaugeDefaultFill);
        C->FillRect(P);
    }
    DrawProgressText(C);
}

// Finds the frame for FCounter, which counts from 1. A strip wider than the progress picture holds
// its frames side by side, otherwise they are stacked. With a 400 pixel strip of 4 frames, counter
// 2 gives the pixels 100 to 200 from its left. The result is empty while the plain picture is
// shown.
TRect TspSkinGauge::GetAnimationFrameRect() const {
    const TspDataSkinGaugeControl* D = Description();
    if (!D || D->ProgressAnimationCountFrames <= 0 || FCounter <= 0) return TRect{};
    const TRect& A = D->ProgressAnimationSkinRect;
    const int N = D->ProgressAnimationCountFrames;
    if (RectWidth(D->ProgressRect) < RectWidth(A)) {
        const int W = RectWidth(A) / N;
        return TRect{A.Left + W * (FCounter - 1), A.Top, A.Left + W * FCounter, A.Bottom};
    }
    const int H = RectHeight(A) / N;
    return TRect{A.Left, A.Top + H * (FCounter - 1), A.Right, A.Top + H * FCounter};
}

void TspSkinGauge::DrawProgress(TCanvas* C, const TspDataSkinGaugeControl& D, const TRect& P) {
    const int PW = RectWidth(P), PH = RectHeight(P);
    TBitmap Part;
    Part.SetSize(PW, PH);
    TCanvas* PC = Part.Canvas();
    const TRect& S = D.ProgressRect;
    const int Begin = D.BeginOffset, End = D.EndOffset;
    // Between runs, and before the first tick of a run, FCounter is 0 and the plain picture is
    // used.
    const bool Framed =
        FFrameTimer && FFrameTimer->Enabled() && FCounter > 0 && D.ProgressAnimationCountFrames > 0;
    const TRect Frame = Framed ? GetAnimationFrameRect() : S;
    if (!FVertical) {
        // Both caps come from the plain picture even during the animation; only the middle changes
        // with the frame. On a bar shorter than a cap the target is narrowed but the source is
        // not, so the cap is squeezed.
        Piece(PC, TRect{0, 0, std::min(Begin, PW), PH}, Picture,
              TRect{S.Left, S.Top, S.Left + Begin, S.Bottom});
        Piece(PC, TRect{std::max(0, PW - End), 0, PW, PH}, Picture,
              TRect{S.Right - End, S.Top, S.Right, S.Bottom});
        const int Length = PW - Begin - End;
        const TRect Middle{Frame.Left + Begin, Frame.Top, Frame.Right - End, Frame.Bottom};
        // An empty middle leaves the ends and the text standing.
        if (Length > 0 && !IsNullRect(Middle)) {
            // A frame is stretched over the whole middle whatever ProgressStretch says, so that it
            // spans the bar once instead of repeating.
            if (D.ProgressStretch || Framed)
                Piece(PC, TRect{Begin, 0, Begin + Length, PH}, Picture, Middle);
            else
                for (int X = Begin; X < Begin + Length; X += RectWidth(Middle)) {
                    // The last tile is cut, not squeezed: a 16 pixel middle over 40 pixels gives
                    // 16, 16 and 8.
                    const int W = std::min(RectWidth(Middle), Begin + Length - X);
                    Piece(PC, TRect{X, 0, X + W, PH}, Picture,
                          TRect{Middle.Left, Middle.Top, Middle.Left + W, Middle.Bottom});
                }
        }
    } else {
        Piece(PC, TRect{0, 0, PW, std::min(Begin, PH)}, Picture,
              TRect{S.Left, S.Top, S.Right, S.Top + Begin});
        Piece(PC, TRect{0, std::max(0, PH - End), PW, PH}, Picture,
              TRect{S.Left, S.Bottom - End, S.Right, S.Bottom});
        const int Length = PH - Begin - End;
        const TRect Middle{Frame.Left, Frame.Top + Begin, Frame.Right, Frame.Bottom - End};
        if (Length > 0 && !IsNullRect(Middle)) {
            if (D.ProgressStretch || Framed)
                Piece(PC, TRect{0, Begin, PW, Begin + Length}, Picture, Middle);
            else
                // Tiled from the bottom up; the topmost tile is cut at its top.
                for (int Y = Begin + Length; Y > Begin; Y -= RectHeight(Middle)) {
                    // Cutting at the top keeps the pattern fixed to the bottom, so it stands still
                    // while the bar grows.
                    const int H = std::min(RectHeight(Middle), Y - Begin);
                    Piece(PC, TRect{0, Y - H, PW, Y}, Picture,
                          TRect{Middle.Left, Middle.Bottom - H, Middle.Right, Middle.Bottom});
                }
        }
    }
    if (D.ProgressTransparent) {
        Part.SetTransparent(true);
        // Fixed mode uses the skin's colour as the transparent one instead of picking it from a
        // pixel of the bitmap.
        Part.SetTransparentMode(tmFixed);
        Part.SetTransparentColor(D.ProgressTransparentColor);
    }
    C->Draw(P.Left, P.Top, &Part);
}

void TspSkinGauge::CreateControlSkinImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    const TspDataSkinGaugeControl* D = Description();
    if (!D) return;
    TCanvas* C = B->Canvas();
    const TRect P = CalcProgressRect(FProgressArea);
    if (OnGaugePaint) return OnGaugePaint(this, C, FProgressArea, P);
    if (RectWidth(P) > 0 && RectHeight(P) > 0) DrawProgress(C, *D, P);
    // Here the text is left to Paint, which draws it after stretching so that the letters keep
    // their size.
    if (!UseSkinSize) return;
    if (!FTextAlphaBlend || GaugeText().empty()) return DrawProgressText(C);
    // The copy must be taken before the text is drawn. Mixing the two pictures then changes only
    // the text, as they are equal elsewhere. The default value 200 gives a factor of about 0.22
    // for the textless copy, 255 gives 0.
    TBitmap Plain;
    Plain.SetPixelFormat(pf32bit);
    Plain.SetSize(B->Width(), B->Height());
    Plain.Canvas()->Draw(0, 0, B);
    DrawProgressText(C);
    TspEffectBmp WithText(B->Handle());
    const TspEffectBmp Without(Plain.Handle());
    WithText.Morph(Without, 1.0 - FTextAlphaBlendValue / 255.0);
    WithText.Draw(C->Handle(), 0, 0);
}

void TspSkinGauge::Paint() {
    if (UseSkinSize || ControlIndex == -1 || !Picture) return TspSkinCustomControl::Paint();
    // Not at the skin's size: the skin's image stretched to the control, the text drawn on it.
    TBitmap Image;
    Image.SetPixelFormat(pf32bit);
    Image.SetSize(SkinWidth(), SkinHeight());
    CreateControlSkinImage(&Image);
    TBitmap Shown;
    Shown.SetPixelFormat(pf32bit);
    Shown.SetSize(Width(), Height());
    Shown.Canvas()->StretchDraw(TRect{0, 0, Width(), Height()}, &Image);
    DrawProgressText(Shown.Canvas());
    if (AlphaBlend()) {
        TBitmap Behind;
        Behind.SetPixelFormat(pf32bit);
        Behind.SetSize(Width(), Height());
        // The parent's picture is mixed in by hand, since this path bypasses the base class's
        // painting.
        GetParentImage(this, Behind.Canvas());
        TspEffectBmp Own(Shown.Handle());
        const TspEffectBmp Parent(Behind.Handle());
        Own.Morph(Parent, 1.0 - AlphaBlendValue() / 255.0);
        Own.Draw(Canvas()->Handle(), 0, 0);
        return;
    }
    Canvas()->Draw(0, 0, &Shown);
}

// ---- animation ------------------------------------------------------------------------------------

void TspSkinGauge::StartProgressAnimation() {
    const TspDataSkinGaugeControl* D = Description();
    if (!D || IsNullRect(D->ProgressAnimationSkinRect)) return;
    // A second start replaces the old timers instead of adding another pair.
    StopProgressAnimation();
    FPauseTimer = new TTimer(this);
    FPauseTimer->SetEnabled(false);
    FPauseTimer->SetInterval(static_cast<unsigned>(FProgressAnimationPause));
    FPauseTimer->SetOnTimer([this](TObject*) { StartInternalAnimation(); });
    FFrameTimer = new TTimer(this);
    FFrameTimer->SetEnabled(false);
    FFrameTimer->SetInterval(static_cast<unsigned>(D->ProgressAnimationTimerInterval));
    FFrameTimer->SetOnTimer([this](TObject*) {
        // With 4 frames, ticks 1 to 4 show them and tick 5 begins the pause. Losing the
        // description ends the run too.
        ++FCounter;
        const TspDataSkinGaugeControl* Now = Description();
        if (!Now || FCounter > Now->ProgressAnimationCountFrames) return StopInternalAnimation();
        Repaint();
    });
    StartInternalAnimation();
}

// Begins a run; also called by the pause timer. Both timers must exist.
void TspSkinGauge::StartInternalAnimation() {
    FPauseTimer->SetEnabled(false);
    FCounter = 0;
    FFrameTimer->SetEnabled(true);
    Repaint();
}

void TspSkinGauge::StopInternalAnimation() {
    FPauseTimer->SetEnabled(true);
    FFrameTimer->SetEnabled(false);
    FCounter = 0;
    Repaint();
}

// The timers are created and deleted together, so testing one is enough. Their own handlers never
// come here but only disable them, so no timer is deleted during its own tick.
void TspSkinGauge::StopProgressAnimation() {
    FCounter = 0;
    if (!FFrameTimer) return;
    delete FFrameTimer;
    delete FPauseTimer;
    FFrameTimer = FPauseTimer = nullptr;
}

// The frame interval comes from the description, so the timers are rebuilt around the change. If
// the new skin has no animation picture, the restart does nothing and Animating turns false.
void TspSkinGauge::ChangeSkinData() {
    const bool Was = Animating();
    if (Was) StopProgressAnimation();
    TspSkinCustomControl::ChangeSkinData();
    if (Was) StartProgressAnimation();
}

void TspSkinGauge::Dispatch(TMessage& Message) {
    if (Message.Msg == win::WM_ERASEBKGND) {
        // The whole control is painted by Paint.
        Message.Result = 1;
        return;
    }
    TspSkinCustomControl::Dispatch(Message);
}
