/*
 * Runs two independent timer-driven effects for one button and asks the host for a repaint as they
 * advance. ReDrawControl either starts the morph or repaints at once; each DoMorph tick then asks
 * the host again for its target and moves the factor towards it. The frame animation instead fixes
 * its direction and frame count in StartAnimate, and DoAnimate counts through them. Both timers
 * are created on first use.
 */
#include "skin/controls/SkinButtonEffects.h"

#include "platform/gui/Forms.h"

// Only stores the reference: the button passes itself while still under construction, so its
// virtuals must not be called here.
TspButtonEffects::TspButtonEffects(TspButtonEffectsHost& Host) : FHost(Host) {}

TspButtonEffects::~TspButtonEffects() = default;

bool TspButtonEffects::Morphing() const {
    return FMorphTimer && FMorphTimer->Enabled();
}

void TspButtonEffects::StartMorph() {
    // A running morph needs no restart to reverse, since DoMorph reads the target at every tick.
    if (Morphing()) return;
    if (!FMorphTimer) {
        FMorphTimer = std::make_unique<TTimer>(nullptr);
        FMorphTimer->SetEnabled(false);
        FMorphTimer->SetInterval(kMorphIntervalMs);
        FMorphTimer->SetOnTimer([this](TObject*) { DoMorph(); });
    }
    FMorphTimer->SetEnabled(true);
}

void TspButtonEffects::StopMorph() {
    if (FMorphTimer) FMorphTimer->SetEnabled(false);
}

void TspButtonEffects::ReDrawControl() {
    if (FHost.MorphingAvailable() && FHost.DescriptionInUse())
        StartMorph();
    else
        FHost.EffectsRepaint();
}

void TspButtonEffects::DoMorph() {
    const bool Active = FHost.TargetActive();
    if (!FHost.DescriptionInUse() || !FHost.MorphingAvailable()) {
        FFactor = Active ? 1 : 0;
        StopMorph();
        return;
    }
    // The factor walks in steps from wherever it is, so a change of mind turns it back without a jump.
    if (Active && FFactor < 1)
        FFactor += kMorphStep;
    else if (!Active && FFactor > 0)
        FFactor -= kMorphStep;
    else {
        // Reached one tick after the factor arrives at its end, so the timer stops here rather
        // than on the last step.
        FFactor = Active ? 1 : 0;
        StopMorph();
    }
    // Five steps of 0.2 do not add up to 1 exactly in binary: without snapping at the ends the factor
    // would overshoot by a step (to -0.2) before it stops.
    constexpr double kEndTolerance = 1e-9;
    if (FFactor < kEndTolerance) FFactor = 0;
    if (FFactor > 1 - kEndTolerance) FFactor = 1;
    FHost.EffectsRepaint();
}

bool TspButtonEffects::Animating() const {
    return FAnimateTimer && FAnimateTimer->Enabled();
}

void TspButtonEffects::StartAnimate(bool Forward, int FrameCount, int Interval) {
    StopAnimate();
    // A strip without frames has nothing to play.
    if (FrameCount < 1) return;
    FForward = Forward;
    FFrameCount = FrameCount;
    // No repaint is requested here; the first tick already moves on to frame 2, or to FrameCount -
    // 1 backward.
    FFrame = Forward ? 1 : FrameCount;
    if (!FAnimateTimer) {
        FAnimateTimer = std::make_unique<TTimer>(nullptr);
        FAnimateTimer->SetEnabled(false);
        FAnimateTimer->SetOnTimer([this](TObject*) { DoAnimate(); });
    }
    FAnimateTimer->SetInterval(Interval > 0 ? static_cast<unsigned>(Interval) : kDefaultAnimateIntervalMs);
    FAnimateTimer->SetEnabled(true);
}

void TspButtonEffects::StopAnimate() {
    FFrame = 0;
    if (FAnimateTimer) FAnimateTimer->SetEnabled(false);
}

void TspButtonEffects::DoAnimate() {
    if (FForward) {
        if (FFrame <= FFrameCount) {
            ++FFrame;
            // With 4 frames the last repaint comes at frame 5, where ShowsFrame is false, so the
            // resting look is drawn before the stop.
            FHost.EffectsRepaint();
        }
        if (FFrame > FFrameCount) StopAnimate();
    } else {
        if (FFrame >= 0) {
            --FFrame;
            FHost.EffectsRepaint();
        }
        if (FFrame <= 0) StopAnimate();
    }
}

TRect GetAnimationFrameRect(const TRect& AnimateSkinRect, const TRect& SkinRect, int FrameCount, int N) {
    if (FrameCount < 1) return TRect{};
    const TRect& A = AnimateSkinRect;
    if (A.Width() > SkinRect.Width()) {
        // A 100 wide strip of 4 frames gives W = 25, so N = 2 spans Left + 25 to Left + 50; a
        // division remainder stays unused at the end.
        const int W = A.Width() / FrameCount;
        return TRect{A.Left + W * (N - 1), A.Top, A.Left + W * N, A.Bottom};
    }
    const int H = A.Height() / FrameCount;
    return TRect{A.Left, A.Top + H * (N - 1), A.Right, A.Top + H * N};
}
