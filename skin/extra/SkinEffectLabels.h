#pragma once
// Windowless labels that draw their caption with an image effect over whatever lies beneath them:
// a soft shadow, a wide glow behind the text, or text bent by a wave and coloured from the skin.

#include "skin/bases/SkinGraphicControl.h"

#include "platform/gui/Controls.h"
#include "platform/gui/StdCtrls.h"

#include <string>

class TWinControl;

constexpr int kEffectLabelWidth = 65;
constexpr int kEffectLabelHeight = 17;
// Room an auto-sized effect label keeps around the text besides the effect's own margin.
constexpr int kEffectLabelPadding = 8;

// What the shadow and the glow label share: the text's layout and size, accelerators, and drawing
// straight onto the parent or through an off-screen copy of what lies behind.
class TspSkinEffectLabel : public TspGraphicSkinControl {
public:
    explicit TspSkinEffectLabel(TComponent* AOwner);

    // ---- published properties -------------------------------------------------------------------
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    // Stored; the text is not placed by it.
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool Value);
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* Value);
    bool DoubleBuffered() const { return FDoubleBuffered; }
    // Draws over a copy of the parent's image first, which also makes the label opaque.
    void SetDoubleBuffered(bool Value);
    void SetAutoSize(bool Value) override;

    // The measured text plus the effect's margins.
    virtual void AdjustBounds();
    void Loaded() override;
    void Dispatch(TMessage& Message) override;

protected:
    virtual std::string GetLabelText() { return Caption(); }
    // Measures (DT_CALCRECT) or draws the caption on C in Rect.
    virtual void DoDrawText(TCanvas* C, TRect& Rect, win::UINT Flags);
    // The text flags: tabs, alignment, word break and the accelerator rule.
    win::UINT TextFlags() const;
    // What the effect adds to the measured text in each direction.
    virtual int ExtraSize() const = 0;
    // The caption with the effect on C, a canvas of the label's size.
    virtual void DrawEffect(TCanvas* C, win::UINT Flags) = 0;
    void Paint() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    template <class T> void Change(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Repaint();
    }
    TAlignment FAlignment = taLeftJustify;
    TTextLayout FLayout = tlTop;
    bool FWordWrap = false;
    bool FShowAccelChar = true;
    TWinControl* FFocusControl = nullptr;
    bool FDoubleBuffered = false;
};

constexpr int kMaxShadowSize = 10;
constexpr int kMaxShadowOffset = 100;

class TspSkinShadowLabel : public TspSkinEffectLabel {
public:
    explicit TspSkinShadowLabel(TComponent* AOwner);

    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor Value);
    int ShadowSize() const { return FShadowSize; }
    // 1 to 10; other values are ignored.
    void SetShadowSize(int Value);
    int ShadowOffset() const { return FShadowOffset; }
    // 0 to 100; other values are ignored.
    void SetShadowOffset(int Value);

    void ChangeSkinData() override;

protected:
    int ExtraSize() const override { return FShadowOffset + 2 * FShadowSize + kEffectLabelPadding; }
    void DrawEffect(TCanvas* C, win::UINT Flags) override;

private:
    TColor FShadowColor = clBlack;
    int FShadowSize = 2;
    int FShadowOffset = 0;
};

constexpr int kGlowLabelMargin = 10;

class TspSkinVistaGlowLabel : public TspSkinEffectLabel {
public:
    explicit TspSkinVistaGlowLabel(TComponent* AOwner);

    TColor GlowColor() const { return FGlowColor; }
    void SetGlowColor(TColor Value);

    void ChangeSkinData() override;

protected:
    int ExtraSize() const override { return 2 * kGlowLabelMargin + kEffectLabelPadding; }
    void DrawEffect(TCanvas* C, win::UINT Flags) override;

private:
    TColor FGlowColor = clWhite;
};

constexpr int kWaveLabelWidth = 200;
constexpr int kWaveLabelHeight = 40;
constexpr int kWaveTextInset = 10;

// Text bent by a sine wave, filled with the skin's label colour over what lies behind the label.
class TspSkinWaveLabel : public TspGraphicSkinControl {
public:
    explicit TspSkinWaveLabel(TComponent* AOwner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    int XDiv() const { return FXDiv; }
    void SetXDiv(int Value);
    int YDiv() const { return FYDiv; }
    void SetYDiv(int Value);
    // The wave's amplitude.
    int RatioVal() const { return FRatioVal; }
    void SetRatioVal(int Value);
    bool Antialiasing() const { return FAntialiasing; }
    void SetAntialiasing(bool Value);
    bool UseSkinColor() const { return FUseSkinColor; }
    void SetUseSkinColor(bool Value);

    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;

private:
    TColor TextColor();
    template <class T> void Change(T& Field, T Value) {
        if (Field == Value) return;
        Field = Value;
        Repaint();
    }
    TAlignment FAlignment = taCenter;
    int FXDiv = 20;
    int FYDiv = 20;
    int FRatioVal = 5;
    bool FAntialiasing = true;
    bool FUseSkinColor = true;
};
