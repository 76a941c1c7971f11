// TCGauge: the percentage and the five looks. The text over a bar is drawn twice, clipped to the
// filled and the empty part, so that it stays readable on both.
#include "platform/gui/Gauges.h"

#include "platform/gui/ControlsInternal.h"

#include "platform/gdi/DC.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

using namespace win;

namespace {
constexpr int kGaugeWidth = 100;
constexpr int kGaugeHeight = 100;
constexpr UINT kTextFlags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
} // namespace

TCGauge::TCGauge(TComponent* AOwner) : TGraphicControl(AOwner) {
    ControlStyle.Include(csFramed);
    ControlStyle.Include(csOpaque);
    SetBounds(0, 0, kGaugeWidth, kGaugeHeight);
}

void TCGauge::Clamp() {
    FProgress = std::clamp(FProgress, FMinValue, std::max(FMinValue, FMaxValue));
}

template <class T> void TCGauge::Set(T& Field, T Value) {
    if (!gui_detail::Store(Field, Value)) return;
    Clamp();
    Invalidate();
}

void TCGauge::SetKind(TGaugeKind Value) {
    Set(FKind, Value);
}
// A maximum below the minimum is stored as given: the gauge shows no progress then, rather than
// raising inside a progress callback.
void TCGauge::SetMinValue(int Value) {
    Set(FMinValue, Value);
}
void TCGauge::SetMaxValue(int Value) {
    Set(FMaxValue, Value);
}
void TCGauge::SetProgress(int Value) {
    Value = std::clamp(Value, FMinValue, std::max(FMinValue, FMaxValue));
    Set(FProgress, Value);
}
void TCGauge::SetForeColor(TColor Value) {
    Set(FForeColor, Value);
}
void TCGauge::SetBackColor(TColor Value) {
    Set(FBackColor, Value);
}
void TCGauge::SetShowText(bool Value) {
    Set(FShowText, Value);
}
void TCGauge::SetBorderStyle(TGaugeBorderStyle Value) {
    Set(FBorderStyle, Value);
}

int TCGauge::PercentDone() const {
    // 64-bit: totals of work in bytes reach far beyond what a 32-bit product of 100 holds.
    const std::int64_t Range = static_cast<std::int64_t>(FMaxValue) - FMinValue;
    if (Range <= 0) return 0;
    return static_cast<int>((static_cast<std::int64_t>(FProgress) - FMinValue) * 100 / Range);
}

void TCGauge::Paint() {
    TCanvas* C = Canvas();
    TRect R = ClientRect();
    if (FBorderStyle == gbsSingle) {
        C->Brush()->SetColor(clBlack);
        C->FrameRect(R);
        R = Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom - 1);
    }
    C->Brush()->SetStyle(bsSolid);
    C->Brush()->SetColor(FBackColor);
    C->FillRect(R);
    const int Percent = PercentDone();
    TRect Filled = R;
    switch (FKind) {
    case gkText:
        Filled.Right = Filled.Left;
        break;
    case gkHorizontalBar:
        Filled.Right = R.Left + R.Width() * Percent / 100;
        break;
    case gkVerticalBar:
        Filled.Top = R.Bottom - R.Height() * Percent / 100;
        break;
    case gkPie:
    case gkNeedle: {
        Filled.Right = Filled.Left;
        // Clockwise from twelve o'clock.
        const double Angle = std::numbers::pi / 2 - 2 * std::numbers::pi * Percent / 100;
        const int CX = (R.Left + R.Right) / 2, CY = (R.Top + R.Bottom) / 2;
        const int EX = CX + static_cast<int>(std::lround(std::cos(Angle) * R.Width())),
                  EY = CY - static_cast<int>(std::lround(std::sin(Angle) * R.Height()));
        C->Pen()->SetColor(FForeColor);
        C->Brush()->SetColor(FForeColor);
        if (FKind == gkPie) {
            if (Percent >= 100)
                C->Ellipse(R);
            else if (Percent > 0)
                C->Pie(R.Left, R.Top, R.Right, R.Bottom, EX, EY, CX, R.Top);
        } else {
            C->MoveTo(CX, CY);
            C->LineTo(CX + static_cast<int>(std::lround(std::cos(Angle) * R.Width() / 2)),
                      CY - static_cast<int>(std::lround(std::sin(Angle) * R.Height() / 2)));
        }
        break;
    }
    }
    if (Filled.Width() > 0 && Filled.Height() > 0) {
        C->Brush()->SetColor(FForeColor);
        C->FillRect(Filled);
    }
    if (!FShowText) return;
    const std::string Text = std::to_string(Percent) + "%";
    C->SetFont(Font());
    HDC DC = C->Handle();
    // The empty part in ForeColor, the filled part in BackColor.
    for (int Pass = 0; Pass < 2; ++Pass) {
        const TRect Clip = Pass == 0 ? R : Filled;
        if (Clip.Width() <= 0 || Clip.Height() <= 0) continue;
        const int Saved = SaveDC(DC);
        IntersectClipRect(DC, Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
        C->Font()->SetColor(Pass == 0 ? FForeColor : FBackColor);
        RECT T = R;
        gui_detail::CanvasDrawText(C, Text, T, kTextFlags);
        RestoreDC(DC, Saved);
    }
}
