#pragma once
// The hover effects of the skinned buttons: the morph that fades the normal look into the active one
// in steps of kMorphStep every kMorphIntervalMs, and the frame animation that plays a strip of pictures
// between the two looks. Each button owns one TspButtonEffects and answers its questions through
// TspButtonEffectsHost.

#include "platform/gdi/GraphicsTypes.h"

#include <memory>

class TTimer;

constexpr unsigned kMorphIntervalMs = 20;
constexpr double kMorphStep = 0.2;
constexpr unsigned kDefaultAnimateIntervalMs = 25;

class TspButtonEffectsHost {
public:
    virtual ~TspButtonEffectsHost() = default;
    // The skin is set, not empty, and has its effects on.
    virtual bool EffectsOn() const = 0;
    // The button's description asks for morphing (and effects are on).
    virtual bool MorphingAvailable() const = 0;
    // The button draws from a description of the skin.
    virtual bool DescriptionInUse() const = 0;
    // The look the button heads for is the active one.
    virtual bool TargetActive() const = 0;
    virtual void EffectsRepaint() = 0;
};

class TspButtonEffects {
public:
    explicit TspButtonEffects(TspButtonEffectsHost& Host);
    ~TspButtonEffects();
    TspButtonEffects(const TspButtonEffects&) = delete;
    TspButtonEffects& operator=(const TspButtonEffects&) = delete;

    // ---- morph ----------------------------------------------------------------------------------
    double MorphFactor() const { return FFactor; }
    void SetMorphFactor(double Value) { FFactor = Value; }
    bool Morphing() const;
    void StartMorph();
    void StopMorph();
    // After a change of the hover or the focus: the morph heads for the new target, or the button
    // repaints at once when it does not morph.
    void ReDrawControl();
    // One tick of the morph timer.
    void DoMorph();

    // ---- frame animation ------------------------------------------------------------------------
    bool Animating() const;
    bool AnimatingForward() const { return FForward; }
    int AnimationFrame() const { return FFrame; }
    // Plays the strip forward (towards the active look) or backward; FrameCount frames, a frame every
    // Interval ms (kDefaultAnimateIntervalMs for 0).
    void StartAnimate(bool Forward, int FrameCount, int Interval);
    void StopAnimate();
    // One tick of the animation timer.
    void DoAnimate();
    // While the animation shows a frame, the rect that replaces the state rect it heads from.
    bool ShowsFrame() const { return Animating() && FFrame >= 1 && FFrame <= FFrameCount; }

private:
    TspButtonEffectsHost& FHost;
    double FFactor = 0;
    std::unique_ptr<TTimer> FMorphTimer;
    std::unique_ptr<TTimer> FAnimateTimer;
    int FFrame = 0;
    int FFrameCount = 0;
    bool FForward = true;
};

// Frame N (1-based) of a strip of FrameCount equal frames: side by side when the strip is wider than
// the button's own picture, else stacked. Empty for a FrameCount below 1.
TRect GetAnimationFrameRect(const TRect& AnimateSkinRect, const TRect& SkinRect, int FrameCount, int N);
