// Frames: embeddable containers of controls built in code, placed on forms like any control.
#pragma once

#include "platform/gui/ScrollingWinControl.h"

class TCustomFrame : public TScrollingWinControl {
public:
    explicit TCustomFrame(TComponent* AOwner);
    // AutoSize: the frame takes the size of its children (their farthest edges), scroll bars aside.
    void SetAutoSize(bool Value) override;

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;

private:
    bool FSizing = false;
};

class TFrame : public TCustomFrame {
public:
    using TCustomFrame::TCustomFrame;
};
