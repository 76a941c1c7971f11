#pragma once
// A busy indicator: the skin's gauge frame over which a moving piece (a sliding block, a sliding strip
// or a frame animation) runs in cycles with a pause between them, with an optional centred text.

#include "skin/bases/SkinControl.h"

#include <memory>
#include <string>

class TTimer;
class TspDataSkinGaugeControl;

constexpr int kAnimateGaugeWidth = 100;
constexpr int kAnimateGaugeHeight = 20;
constexpr int kAnimationPauseMs = 1000;
constexpr int kDefaultAnimationFrames = 15;
constexpr unsigned kDefaultAnimationIntervalMs = 40;

class TspSkinAnimateGauge : public TspSkinCustomControl {
public:
    explicit TspSkinAnimateGauge(TComponent* AOwner);
    ~TspSkinAnimateGauge() override;

    // ---- published properties -------------------------------------------------------------------
    int AnimationPause() const { return FAnimationPause; }
    // Milliseconds between two cycles; negative values are ignored.
    void SetAnimationPause(int Value);
    const std::string& ProgressText() const { return FProgressText; }
    void SetProgressText(const std::string& Value);
    bool ShowProgressText() const { return FShowProgressText; }
    void SetShowProgressText(bool Value);

    void StartAnimation();
    void StopAnimation();
    bool Animating() const { return FAnimationTimer != nullptr; }
    // The frame shown (from 1), 0 between cycles.
    int CurrentFrame() const { return FFrame; }
    int FramesCount() const { return FCount; }

    // A running animation restarts with the new skin's frames and interval.
    void ChangeSkinData() override;

protected:
    void GetSkinData() override;
    void CalcSize(int& AWidth, int& AHeight) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CreateControlDefaultImage(TBitmap* B) override;

private:
    const TspDataSkinGaugeControl* Gauge() const { return FHasSkin ? FSkin.get() : nullptr; }
    // A strip's frames: across the area and out on both sides, a third of the strip per frame.
    int StripFrames() const;
    void StartCycle();
    void Tick();
    void DrawBlock(TCanvas* C);
    void DrawStrip(TCanvas* C);
    void DrawFrame(TCanvas* C);
    void DrawProgressText(TCanvas* C);

    int FAnimationPause = kAnimationPauseMs;
    std::string FProgressText;
    bool FShowProgressText = false;
    // A copy of the skin's gauge description (FHasSkin while one is in use).
    std::unique_ptr<TspDataSkinGaugeControl> FSkin;
    bool FHasSkin = false;
    int FCount = 0;
    int FFrame = 0;
    bool FDefaultAnimation = true;
    TRect FArea{};
    TTimer* FPauseTimer = nullptr;
    TTimer* FAnimationTimer = nullptr;
};
