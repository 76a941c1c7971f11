#pragma once
// The skinned gauge: a progress bar that fills part of its progress area in proportion to Value
// between MinValue and MaxValue, with an optional caption and percentage, and with a skin an optional
// looping animation over the filled part.

#include "skin/bases/SkinControl.h"

#include <functional>
#include <memory>
#include <string>

class TTimer;
class TspDataSkinGaugeControl;

// Replaces the drawing of the filled part and of the text.
using TspGaugePaintEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, const TRect& AProgressArea,
                                              const TRect& AProgressRect)>;

constexpr int kGaugeWidth = 100;
constexpr int kGaugeHeight = 20;
constexpr int kGaugeAnimationPauseMs = 1000;
constexpr TColor kGaugeDefaultFill = 0xD2BDB6; // RGB(182, 189, 210)

class TspSkinGauge : public TspSkinCustomControl {
public:
    explicit TspSkinGauge(TComponent* AOwner);
    ~TspSkinGauge() override;

    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    int Value() const { return FValue; }
    // Clamped to the limits.
    void SetValue(int AValue);
    bool Vertical() const { return FVertical; }
    void SetVertical(bool Value);
    bool UseSkinSize = true;
    const std::string& ProgressText() const { return FProgressText; }
    void SetProgressText(const std::string& Value);
    bool ShowProgressText() const { return FShowProgressText; }
    void SetShowProgressText(bool Value);
    bool ShowPercent() const { return FShowPercent; }
    void SetShowPercent(bool Value);
    bool TextAlphaBlend() const { return FTextAlphaBlend; }
    void SetTextAlphaBlend(bool Value);
    int TextAlphaBlendValue() const { return FTextAlphaBlendValue; }
    void SetTextAlphaBlendValue(int Value);
    int ProgressAnimationPause() const { return FProgressAnimationPause; }
    // Negative values are ignored.
    void SetProgressAnimationPause(int Value);
    TspGaugePaintEvent OnGaugePaint;

    // The loop over the filled part: frames, then the plain picture for the pause, and again. Only a
    // skin with an animation picture has one.
    void StartProgressAnimation();
    void StopProgressAnimation();
    bool Animating() const { return FFrameTimer != nullptr; }
    // The frame shown (from 1), 0 for the plain picture.
    int AnimationFrame() const { return FCounter; }

    // The filled part of area A.
    TRect CalcProgressRect(const TRect& A) const;
    // ProgressText and the percentage, as drawn.
    std::string GaugeText() const;
    const TRect& ProgressArea() const { return FProgressArea; }

    void ChangeSkinData() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;
    void GetSkinData() override;
    void CreateControlDefaultImage(TBitmap* B) override;
    void CreateControlSkinImage(TBitmap* B) override;
    void CalcSize(int& AWidth, int& AHeight) override;

private:
    const TspDataSkinGaugeControl* Description() const;
    void DrawProgressText(TCanvas* C);
    // The picture of the current frame.
    TRect GetAnimationFrameRect() const;
    void StartInternalAnimation();
    void StopInternalAnimation();
    // The filled part composed from the picture into a bitmap of the part's size.
    void DrawProgress(TCanvas* C, const TspDataSkinGaugeControl& D, const TRect& P);

    int FMinValue = 0;
    int FMaxValue = 100;
    int FValue = 50;
    bool FVertical = false;
    std::string FProgressText;
    bool FShowProgressText = false;
    bool FShowPercent = false;
    bool FTextAlphaBlend = false;
    int FTextAlphaBlendValue = 200;
    int FProgressAnimationPause = kGaugeAnimationPauseMs;
    TRect FProgressArea{};
    TTimer* FPauseTimer = nullptr;
    TTimer* FFrameTimer = nullptr;
    int FCounter = 0;
};
