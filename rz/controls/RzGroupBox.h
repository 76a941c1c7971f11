#pragma once
// The component library's group box: a captioned frame around a group of controls, as an etched
// frame, a full panel frame, a line along the top or a thin frame with cut corners.

#include "rz/controls/RzPanel.h"

enum TRzGroupBoxStyle { gsStandard, gsCustom, gsTopLine, gsFlat };

class TRzCustomGroupBox : public TRzCustomPanel {
public:
    explicit TRzCustomGroupBox(TComponent* AOwner);

    TRzGroupBoxStyle GroupStyle() const { return FGroupStyle; }
    virtual void SetGroupBoxStyle(TRzGroupBoxStyle Value);
    // Where the caption is drawn: empty for gsCustom and for an empty caption.
    TRect CaptionRect();

    void AdjustClientRect(TRect& Rect) override;
    // Only a custom-looking box takes the frame controller's settings.
    void CustomFramingChanged() override;
    void Dispatch(TMessage& Message) override;

protected:
    void Paint() override;

private:
    void DrawFrame(TCanvas* C, const TRect& B);
    void PaintThemed(TCanvas* C, int T, const TRect& Cap);
    TRzGroupBoxStyle FGroupStyle = gsFlat;
};

class TRzGroupBox : public TRzCustomGroupBox {
public:
    using TRzCustomGroupBox::TRzCustomGroupBox;
};
