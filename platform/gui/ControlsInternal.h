// State the control units share: the control under the pointer and the windowless control that
// holds the mouse capture through its parent's window.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

class TControl;
class TObject;

namespace gui_detail {
extern TControl* GMouseControl;
extern TControl* GCaptureControl;
// The control that SetParent is moving from one parent to another.
extern TControl* GMovingControl;
// The screen point of the mouse message being handled: later input may already be queued, so the
// pointer's present position is not where that message happened.
extern win::POINT GMousePos;
// CheckMouseControl for a known pointer position.
void CheckMouseControlAt(win::POINT P);

// The drag under way: the control it started on, its source object, the control under the pointer
// and whether that one accepts, where the press was, and whether the threshold was passed.
struct TDragSession {
    TControl* Control = nullptr;
    TObject* Source = nullptr;
    TControl* Target = nullptr;
    bool Accepted = false;
    bool Started = false;
    int Threshold = 0;
    win::POINT Start;
};
extern TDragSession GDrag;
// During a drag the window holding the capture hands its mouse messages here; true when used.
bool DragMouseMessage(win::UINT Msg);
// Clears every global reference to a control that goes away.
void ForgetControl(TControl* Control);
} // namespace gui_detail

class TWinControl;
struct TMessage;
namespace gui_detail {
// A notification about a child window (WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_DRAWITEM,
// WM_MEASUREITEM, a child scroll bar's WM_H/VSCROLL) handed to that child's control as CN_*; false
// when it is about none of Parent's controls.
bool ReflectNotification(TWinControl* Parent, TMessage& Message);
// What a control does with reflected messages that it leaves unhandled; false for other messages.
bool DefaultReflectedHandler(TWinControl* Control, TMessage& Message);
// Offers a key message to the control of its window as CN_* before it is translated and dispatched;
// true when the control used it up.
bool PreprocessKeyMessage(const win::MSG& Msg);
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

namespace gui_detail {
// Stores Value in Field; true when that changed it (the setter then repaints or notifies).
template <class T, class U> bool Store(T& Field, const U& Value) {
    if (Field == static_cast<T>(Value)) return false;
    Field = static_cast<T>(Value);
    return true;
}
} // namespace gui_detail
