// The pieces of the screen object that stand on their own: the monitors it lists and the mouse.
#pragma once

#include "platform/gdi/GraphicsTypes.h"
#include "platform/win/WinTypes.h"

class TControl;
class TWinControl;

// One monitor of the desktop, as the screen lists it.
class TMonitor {
public:
    TMonitor(win::HMONITOR Handle, int MonitorNum) : FHandle(Handle), FMonitorNum(MonitorNum) {}
    win::HMONITOR Handle() const { return FHandle; }
    int MonitorNum() const { return FMonitorNum; }
    bool Primary() const;
    TRect BoundsRect() const;
    TRect WorkareaRect() const;
    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }

private:
    win::HMONITOR FHandle;
    int FMonitorNum;
};

// The pointer: where it is, which control holds it, how far a wheel notch scrolls.
class TMouse {
public:
    TPoint CursorPos() const;
    void SetCursorPos(const TPoint& Value);
    // The control that holds the mouse capture (windowless ones too), null when none does.
    TControl* Capture() const;
    void SetCapture(TControl* Control);
    int WheelScrollLines() const;
    bool MousePresent() const;
};

extern TMouse* Mouse;

namespace gui_detail {
// Shows the cursor for the pointer over Control's client area: the screen's cursor when it is not
// crDefault, else that of the windowless child under the pointer, else Control's own. False when all
// of them are crDefault (the window's class cursor then shows).
bool SetControlCursor(TWinControl* Control);
} // namespace gui_detail
