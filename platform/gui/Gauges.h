// TCGauge: a windowless progress gauge (bar, text, pie or needle) with its percentage as text.
#pragma once

#include "platform/gui/Controls.h"

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
enum TGaugeBorderStyle { gbsNone, gbsSingle };

class TCGauge : public TGraphicControl {
public:
    explicit TCGauge(TComponent* AOwner);
    TGaugeKind Kind() const { return FKind; }
    void SetKind(TGaugeKind Value);
    int MinValue() const { return FMinValue; }
    void SetMinValue(int Value);
    int MaxValue() const { return FMaxValue; }
    void SetMaxValue(int Value);
    // Kept inside MinValue..MaxValue.
    int Progress() const { return FProgress; }
    void SetProgress(int Value);
    void AddProgress(int Value) { SetProgress(FProgress + Value); }
    // Done so far, 0..100 (0 for an empty range).
    int PercentDone() const;
    TColor ForeColor() const { return FForeColor; }
    void SetForeColor(TColor Value);
    TColor BackColor() const { return FBackColor; }
    void SetBackColor(TColor Value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool Value);
    TGaugeBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TGaugeBorderStyle Value);

protected:
    void Paint() override;

private:
    void Clamp();
    // Stores a property; a change keeps Progress in range and repaints.
    template <class T> void Set(T& Field, T Value);
    TGaugeKind FKind = gkHorizontalBar;
    int FMinValue = 0;
    int FMaxValue = 100;
    int FProgress = 0;
    TColor FForeColor = clBlack;
    TColor FBackColor = clWhite;
    bool FShowText = true;
    TGaugeBorderStyle FBorderStyle = gbsSingle;
};
