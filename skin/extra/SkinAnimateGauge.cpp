/*
 * Draws a gauge frame with a piece moving over it in timed cycles and an optional text on top.
 * StartAnimation picks one of three looks from the skin's description, sets the frame count and
 * creates two timers that take turns: Tick advances FFrame until the count is passed, then the
 * pause timer waits and calls StartCycle. CreateControlSkinImage turns FFrame into a position or a
 * slice of the skin's picture. CalcSize sets FArea, where the piece is drawn, so a strip's frame
 * count follows the last sizing.
 */
#include "skin/extra/SkinAnimateGauge.h"

#include "platform/gdi/Graphics.h"
#include "platform/gui/Forms.h"
#include "skin/model/ResourceStrData.h"
#include "skin/model/SPUtils.h"
#include "skin/model/SkinControlData.h"
#include "skin/model/SkinDataComponent.h"
#include "skin/model/SkinImage.h"

#include <algorithm>

namespace {

// The block of the default animation is this part of the gauge's width.
constexpr int kBlockParts = 10;
// It starts this many block widths left of the area.
constexpr int kBlockLead = 4;
// A strip moves by this part of its width per frame.
constexpr int kStripParts = 3;

} // namespace

TspSkinAnimateGauge::TspSkinAnimateGauge(TComponent* AOwner)
    : TspSkinCustomControl(AOwner), FSkin(std::make_unique<TspDataSkinGaugeControl>("gauge")) {
    SkinDataName = "gauge";
    SetBounds(Left(), Top(), kAnimateGaugeWidth, kAnimateGaugeHeight);
}

TspSkinAnimateGauge::~TspSkinAnimateGauge() {
    // The timers' callbacks hold this object, so both go before its members do.
    StopAnimation();
}

void TspSkinAnimateGauge::SetAnimationPause(int Value) {
    if (Value >= 0) FAnimationPause = Value;
}

void TspSkinAnimateGauge::SetProgressText(const std::string& Value) {
    FProgressText = Value;
    Repaint();
}

void TspSkinAnimateGauge::SetShowProgressText(bool Value) {
    FShowProgressText = Value;
    Repaint();
}

// ---- skin -----------------------------------------------------------------------------------------

void TspSkinAnimateGauge::GetSkinData() {
    TspSkinCustomControl::GetSkinData();
    // Cleared first, so that a missing name or a description of another kind leaves Gauge() null
    // instead of pointing at the previous skin's copy.
    FHasSkin = false;
    if (ControlIndex == -1) return;
    if (const auto* D = dynamic_cast<const TspDataSkinGaugeControl*>(
            SkinData()->CtrlList[static_cast<size_t>(ControlIndex)].get())) {
        FSkin->Assign(*D);
        FHasSkin = true;
    }
}

int TspSkinAnimateGauge::StripFrames() const {
    // Sliding in and out adds a strip's width on each side. An area of 100 with a strip of 30
    // gives (100 + 60) / 10 = 16 frames.
    const int Strip = FSkin->AnimationSkinRect.Width();
    // A strip narrower than three pixels still moves a pixel per frame.
    return (FArea.Width() + 2 * Strip) / std::max(1, Strip / kStripParts);
}

void TspSkinAnimateGauge::CalcSize(int& AWidth, int& AHeight) {
    TspSkinCustomControl::CalcSize(AWidth, AHeight);
    const TspDataSkinGaugeControl* D = Gauge();
    if (!D) return;
    FArea = D->ProgressArea;
    // Keeps the skin's right margin when the control is resized: with a skin 100 wide and an area
    // ending at 95, a width of 200 moves the end to 195.
    if (ResizeMode > kspResizeFixed) FArea.Right = AWidth + D->ProgressArea.Right - SkinRect.Width();
    if (!IsNullRect(D->AnimationSkinRect) && D->AnimationCountFrames == 1) {
        FCount = StripFrames();
        // A narrower area has fewer frames, so a frame now past the end starts the strip again.
        if (FAnimationTimer && FFrame > FCount) FFrame = 1;
    }
}

void TspSkinAnimateGauge::ChangeSkinData() {
    // Read before stopping, because Animating() looks at the timer that StopAnimation frees.
    const bool Running = Animating();
    if (Running) StopAnimation();
    TspSkinCustomControl::ChangeSkinData();
    if (Running) StartAnimation();
}

// ---- animation ------------------------------------------------------------------------------------

void TspSkinAnimateGauge::StartAnimation() {
    GetSkinData();
    const TspDataSkinGaugeControl* D = Gauge();
    // Without a description the look is the default one too, so D is read below only when it is
    // not null.
    FDefaultAnimation = !D || IsNullRect(D->AnimationSkinRect);
    if (FDefaultAnimation)
        FCount = kDefaultAnimationFrames;
    else if (D->AnimationCountFrames == 1)
        FCount = StripFrames();
    else
        FCount = D->AnimationCountFrames;
    // A second start while running replaces both timers. The pause and the interval are read only
    // here, so a new AnimationPause takes effect at the next start.
    delete FPauseTimer;
    delete FAnimationTimer;
    FPauseTimer = new TTimer(this);
    FPauseTimer->SetEnabled(false);
    FPauseTimer->SetInterval(static_cast<unsigned>(FAnimationPause));
    FPauseTimer->SetOnTimer([this](TObject*) { StartCycle(); });
    FAnimationTimer = new TTimer(this);
    FAnimationTimer->SetEnabled(false);
    FAnimationTimer->SetInterval(FDefaultAnimation ? kDefaultAnimationIntervalMs
                                                   : static_cast<unsigned>(D->AnimationTimerInterval));
    FAnimationTimer->SetOnTimer([this](TObject*) { Tick(); });
    StartCycle();
}

void TspSkinAnimateGauge::StartCycle() {
    FPauseTimer->SetEnabled(false);
    // Frame 0 shows the bare gauge; the first tick brings frame 1.
    FFrame = 0;
    FAnimationTimer->SetEnabled(true);
    Repaint();
}

void TspSkinAnimateGauge::Tick() {
    // Frames 1 to FCount are each shown for one interval, and the tick after them starts the
    // pause. With 15 frames at 40 ms the pause begins after 16 ticks, or 640 ms.
    if (++FFrame > FCount) {
        FPauseTimer->SetEnabled(true);
        FAnimationTimer->SetEnabled(false);
        FFrame = 0;
    }
    Repaint();
}

void TspSkinAnimateGauge::StopAnimation() {
    FFrame = 0;
    // The two timers are created and freed together, so testing one is enough.
    if (!FAnimationTimer) return;
    delete FPauseTimer;
    delete FAnimationTimer;
    FPauseTimer = FAnimationTimer = nullptr;
    // The destructor comes through here as well, when there is nothing left to paint.
    if (!ComponentState().Contains(csDestroying)) Repaint();
}

// ---- looks ----------------------------------------------------------------------------------------

void TspSkinAnimateGauge::DrawBlock(TCanvas* C) {
    const TspDataSkinGaugeControl& D = *FSkin;
    // The block moves by a tenth of the width per frame and is drawn two tenths wide, half a step
    // being added on each side. At width 100, frame 1 spans -35 to -15 from the area's left edge
    // and frame 15 spans 105 to 125. Below a width of 10 the step is 0 and nothing is drawn.
    const int B = Width() / kBlockParts;
    TRect R{FArea.Left + B * (FFrame - kBlockLead), FArea.Top, 0, FArea.Top + D.ProgressRect.Height()};
    R.Right = R.Left + B;
    R.Left -= B / 2;
    R.Right += B / 2;
    if (R.Width() <= 0 || R.Height() <= 0) return;
    TBitmap Piece;
    CreateHSkinImage(D.BeginOffset, D.EndOffset, &Piece, Picture, D.ProgressRect, R.Width(), R.Height(),
                     D.ProgressStretch);
    if (D.ProgressTransparent) {
        Piece.SetTransparent(true);
        // The fixed mode makes the skin's own colour the transparent one, not a colour taken from
        // the picture.
        Piece.SetTransparentMode(tmFixed);
        Piece.SetTransparentColor(D.ProgressTransparentColor);
    }
    C->Draw(R.Left, R.Top, &Piece);
}

void TspSkinAnimateGauge::DrawStrip(TCanvas* C) {
    const TRect& S = FSkin->AnimationSkinRect;
    // Counted again from the current area, so the position below fits the size being painted.
    FCount = StripFrames();
    if (FFrame > FCount) FFrame = 1;
    const int X = std::max(1, S.Width() / kStripParts) * (FFrame - 1) + FArea.Left - S.Width();
    // The strip slides in from outside the area and out again: only the area shows it.
    const TRect Target = TRect{X, FArea.Top, X + S.Width(), FArea.Top + S.Height()};
    const TRect Shown{std::max(Target.Left, FArea.Left), Target.Top, std::min(Target.Right, FArea.Right),
                      std::min(Target.Bottom, FArea.Bottom)};
    if (Shown.Width() <= 0 || Shown.Height() <= 0) return;
    // The source is cut by as much as the target. With a strip of 30 and an area starting at 0,
    // frame 2 has X = -20, so only the strip's last 10 pixels are copied, to 0 to 10.
    C->CopyRect(Shown, Picture->Canvas(),
                TRect{S.Left + Shown.Left - X, S.Top + Shown.Top - FArea.Top, S.Left + Shown.Right - X,
                      S.Top + Shown.Bottom - FArea.Top});
}

void TspSkinAnimateGauge::DrawFrame(TCanvas* C) {
    const TspDataSkinGaugeControl& D = *FSkin;
    const TRect& S = D.AnimationSkinRect;
    // The caller guarantees N of at least 2, so the divisions are sound. Frames lie side by side
    // in a picture wider than tall, else one below the other: in a 300 by 20 picture of 10 frames,
    // frame 3 covers 60 to 90.
    const int N = D.AnimationCountFrames, K = FFrame;
    const TRect Slice =
        S.Width() > S.Height()
            ? TRect{S.Left + S.Width() / N * (K - 1), S.Top, S.Left + S.Width() / N * K, S.Bottom}
            : TRect{S.Left, S.Top + S.Height() / N * (K - 1), S.Right, S.Top + S.Height() / N * K};
    if (FArea.Width() <= 0 || FArea.Height() <= 0) return;
    TBitmap Piece;
    CreateHSkinImage(D.AnimationBeginOffset, D.AnimationEndOffset, &Piece, Picture, Slice, FArea.Width(),
                     FArea.Height(), true);
    C->Draw(FArea.Left, FArea.Top, &Piece);
}

void TspSkinAnimateGauge::CreateControlSkinImage(TBitmap* B) {
    TspSkinCustomControl::CreateControlSkinImage(B);
    const TspDataSkinGaugeControl* D = Gauge();
    // During the pause FFrame is 0 and only the gauge drawn by the base class and the text appear.
    if (D && Picture && FAnimationTimer && FCount > 0 && FFrame > 0) {
        if (FDefaultAnimation)
            DrawBlock(B->Canvas());
        else if (D->AnimationCountFrames == 1)
            DrawStrip(B->Canvas());
        else if (D->AnimationCountFrames >= 2)
            DrawFrame(B->Canvas());
    }
    // Drawn last, so the moving piece passes behind the text.
    DrawProgressText(B->Canvas());
}

void TspSkinAnimateGauge::CreateControlDefaultImage(TBitmap* B) {
    TCanvas* C = B->Canvas();
    const TRect R = GetClientRect();
    C->Brush()->SetColor(clWindow);
    C->FillRect(R);
    C->Brush()->SetColor(clBtnShadow);
    C->FrameRect(R);
    DrawProgressText(C);
}

void TspSkinAnimateGauge::DrawProgressText(TCanvas* C) {
    if (!FShowProgressText || FProgressText.empty()) return;
    TFont* F = C->Font();
    const TspDataSkinGaugeControl* D = Gauge();
    if (D && UseSkinFont) {
        F->SetName(D->FontName);
        F->SetHeight(D->FontHeight);
        F->SetStyle(D->FontStyle);
    } else
        F->Assign(DefaultFont());
    // The skin's colour applies even when its font is not used, so it is set after the font was
    // assigned.
    if (D) F->SetColor(D->FontColor);
    const TspSkinData* Skin = SkinData();
    // Assigning the default font brings its character set along, so this has to follow.
    F->SetCharSet(Skin && Skin->ResourceStrData() ? Skin->ResourceStrData()->CharSet
                                                  : DefaultFont()->CharSet());
    C->Brush()->SetStyle(bsClear);
    C->TextOut(Width() / 2 - C->TextWidth(FProgressText) / 2, Height() / 2 - C->TextHeight(FProgressText) / 2,
               FProgressText);
}
