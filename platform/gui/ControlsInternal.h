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
