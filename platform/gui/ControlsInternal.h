// State the control units share: the control under the pointer and the windowless control that
// holds the mouse capture through its parent's window.
#pragma once

class TControl;

namespace gui_detail {
extern TControl* GMouseControl;
extern TControl* GCaptureControl;
// The control that SetParent is moving from one parent to another.
extern TControl* GMovingControl;
// Clears every global reference to a control that goes away.
void ForgetControl(TControl* Control);
} // namespace gui_detail

#include "platform/gdi/Graphics.h"
#include "platform/win/WinTypes.h"

#include <string>

namespace gui_detail {
// DrawText on a canvas's DC with the canvas's font and font colour over a transparent background.
int CanvasDrawText(TCanvas* Canvas, const std::string& Text, win::RECT& R, win::UINT Flags);
// True when Key is the accelerator ("&x", any case) of Caption.
bool IsAccel(win::WPARAM Key, const std::string& Caption);
} // namespace gui_detail
