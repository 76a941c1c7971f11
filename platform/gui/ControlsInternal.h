// State the control units share: the control under the pointer and the windowless control that
// holds the mouse capture through its parent's window.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinTypes.h"

#include <memory>
#include <vector>

class TBasicAction;
class TControl;
class TDragDockObject;
class TMenuItem;
class TObject;
class TPopupMenu;
class TWinControl;
struct TMessage;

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
    // A dkDock drag's object, and the one the drag made itself (a handler's own stays the handler's).
    TDragDockObject* Dock = nullptr;
    std::shared_ptr<TDragDockObject> DockOwned;
    // Docks whatever the control's DragKind (a grabber or a floating host's caption started it).
    bool Docking = false;
};
extern TDragSession GDrag;
// During a drag the window holding the capture hands its mouse messages here; true when used.
bool DragMouseMessage(win::UINT Msg);
// Escape during a drag cancels it (whichever control has the focus hands its key downs here first);
// true when used.
bool DragKeyDown(win::WPARAM Key);
// Starts a dock drag of Control from the press at GMousePos, once the pointer moves far enough.
void BeginDockDrag(TControl* Control);
// A dkDock drag: its start, a pointer move and its end (Drop: docked or floated where shown).
void StartDock(TControl* Control);
void DockMoveOver(win::POINT P);
void EndDock(const TDragSession& Drag, bool Drop);
// Inverts screen rectangles, every other pixel of them (Pattern) or all: drawn twice, they are gone.
void InvertScreenRects(const std::vector<win::RECT>& Rects, bool Pattern);
// Clears every global reference to a control that goes away.
void ForgetControl(TControl* Control);
// A key down on Control that is a short cut of its form, menus or actions (then used); true if so.
bool IsMenuKey(TWinControl* Control, TMessage& Message);
// The idle-time update of the actions the forms' controls follow.
void UpdateFormActions();
// The control's PopupMenu while that menu exists; a pointer left behind by a freed menu is cleared.
TPopupMenu* LivePopupMenu(TControl* Control);

// The one rule of every key that acts on a control or a menu item from elsewhere (an action's short cut,
// a menu item's, an accelerator "&x"): it acts only where a click on that control or item would.
// A click acts on a control that is visible and enabled, with every container around it.
bool ClickWouldAct(TControl* Control);
// A menu item is chosen where it is visible and enabled, with every item above it, and its menu can be
// opened: the main menu of a visible form, or a popup menu of a control a click would act on.
bool ChoosingWouldAct(TMenuItem* Item);
// An action's short cut acts where a click would act on one of its controls or menu items; an action
// that no control or item follows keeps its short cut as its only way in.
bool ShortCutReaches(TBasicAction* Action);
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
// Whether P lies in R (right and bottom edges excluded).
inline bool ContainsPoint(const TRect& R, TPoint P) {
    return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}
// Stores Value in Field; true when that changed it (the setter then repaints or notifies).
template <class T, class U> bool Store(T& Field, const U& Value) {
    if (Field == static_cast<T>(Value)) return false;
    Field = static_cast<T>(Value);
    return true;
}
} // namespace gui_detail
