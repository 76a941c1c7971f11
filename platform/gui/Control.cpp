// TControl: bounds, alignment requests, appearance, messages and the mouse.
#include "platform/gui/Controls.h"
#include "platform/gui/ControlsInternal.h"
#include "platform/gui/DockTree.h"

#include "platform/core/Exception.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Keys.h"
#include "platform/win/Paint.h"

#include <algorithm>

using namespace win;

namespace gui_detail {
TControl* GMouseControl = nullptr;
TControl* GCaptureControl = nullptr;
TControl* GMovingControl = nullptr;
win::POINT GMousePos;

// Clears the shared pointers that name this control, so later mouse or drag handling does not
// follow a dead object. A dragged control ends the whole session, while a mere drop target is just
// removed from it and the drag goes on.
void ForgetControl(TControl* Control) {
    if (GDrag.Control == Control) GDrag = TDragSession{};
    if (GDrag.Target == Control) GDrag.Target = nullptr;
    if (GMouseControl == Control) GMouseControl = nullptr;
    if (GCaptureControl == Control) GCaptureControl = nullptr;
}
} // namespace gui_detail

using namespace gui_detail;

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState S;
    if (Keys & MK_SHIFT) S.Include(ssShift);
    if (Keys & MK_CONTROL) S.Include(ssCtrl);
    if (Keys & MK_LBUTTON) S.Include(ssLeft);
    if (Keys & MK_RBUTTON) S.Include(ssRight);
    if (Keys & MK_MBUTTON) S.Include(ssMiddle);
    // Mouse messages carry no flag for Alt, so it is read from the keyboard. GetKeyState sets the
    // top bit for a key that is down, which makes the result negative.
    if (GetKeyState(VK_MENU) < 0) S.Include(ssAlt);
    return S;
}

TShiftState KeyDataToShiftState(LPARAM KeyData) {
    // Alt is bit 29 of a key message's data; Shift and Ctrl come from the keyboard state.
    constexpr LPARAM kAltDown = 0x20000000;
    TShiftState S;
    if (GetKeyState(VK_SHIFT) < 0) S.Include(ssShift);
    if (GetKeyState(VK_CONTROL) < 0) S.Include(ssCtrl);
    if ((KeyData & kAltDown) || GetKeyState(VK_MENU) < 0) S.Include(ssAlt);
    return S;
}

// ---- TSizeConstraints ------------------------------------------------------------------------------

void TSizeConstraints::SetMinWidth(int Value) {
    if (Value == FMinWidth) return;
    FMinWidth = Value;
    if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMaxWidth = FMinWidth;
    Change();
}
void TSizeConstraints::SetMinHeight(int Value) {
    if (Value == FMinHeight) return;
    FMinHeight = Value;
    if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMaxHeight = FMinHeight;
    Change();
}
void TSizeConstraints::SetMaxWidth(int Value) {
    if (Value == FMaxWidth) return;
    FMaxWidth = Value;
    if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMinWidth = FMaxWidth;
    Change();
}
void TSizeConstraints::SetMaxHeight(int Value) {
    if (Value == FMaxHeight) return;
    FMaxHeight = Value;
    if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMinHeight = FMaxHeight;
    Change();
}
// Copies the four fields directly and calls Change once. Going through the setters would resize
// the control after each limit and let half-copied limits adjust one another.
void TSizeConstraints::Assign(TPersistent* Source) {
    auto* S = dynamic_cast<TSizeConstraints*>(Source);
    if (!S) return TPersistent::Assign(Source);
    FMinWidth = S->FMinWidth;
    FMinHeight = S->FMinHeight;
    FMaxWidth = S->FMaxWidth;
    FMaxHeight = S->FMaxHeight;
    Change();
}
void TSizeConstraints::Change() {
    // The control's size is brought within the new limits at once.
    if (FControl) FControl->SetBounds(FControl->FLeft, FControl->FTop, FControl->FWidth, FControl->FHeight);
    if (OnChange) OnChange(this);
}

// ---- TControl --------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), FFont(std::make_unique<TFont>()),
      FConstraints(std::make_unique<TSizeConstraints>(this)) {
    // Messages enter through this replaceable function object, so code can put its own handler in
    // front of WndProc. The path from there is WndProc, Dispatch, and DefaultHandler for what
    // remains.
    WindowProc = [this](TMessage& M) { WndProc(M); };
    FFont->OnChange = [this](TObject* S) { FontChanged(S); };
    ControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
}

// The action link and the parent are released while the TControl part is still intact. Removing it
// from the parent here keeps the parent's control list from holding a dangling pointer.
TControl::~TControl() {
    ForgetControl(this);
    SetAction(nullptr);
    if (FParent) FParent->RemoveControl(this);
}

void TControl::BeforeDestruction() {
    TComponent::BeforeDestruction();
    ForgetControl(this);
}

// Sends a message straight to this control without a window or the message queue, so it also works
// for windowless controls. It runs through WindowProc, and a replaced handler therefore sees it
// too.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    TMessage M{Msg, WParam, LParam, 0};
    WindowProc(M);
    return M.Result;
}

void TControl::WndProc(TMessage& Message) {
    Dispatch(Message);
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case WM_SETTEXT:
        FText = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        Message.Result = 1;
        break;
    case WM_GETTEXTLENGTH:
        Message.Result = static_cast<LRESULT>(FText.size());
        break;
    default:
        break;
    }
}

// Turns button messages into capture, click and drag state and then the mouse events. A left press
// marks csClicked, and the release becomes a Click if the mark is still there and the pointer is
// inside the client area. Click runs before MouseUp. The second press of a double click sets no
// mark, so its release gives no extra Click.
void TControl::HandleMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double) {
    TShiftState Shift = KeysToShiftState(Message.WParam);
    TPoint P = LParamToPoint(Message.LParam);
    if (Down) {
        // A control without csDoubleClicks treats the second press as an ordinary one. It falls to
        // the next branch and can produce a second Click.
        if (Double && ControlStyle.Contains(csDoubleClicks)) {
            Shift.Include(ssDouble);
            if (Button == mbLeft) DblClick();
        } else if (Button == mbLeft) {
            // Without csClickEvents a release never becomes a click.
            if (ControlStyle.Contains(csClickEvents)) ControlState.Include(csClicked);
        }
        // Capture is what brings the release here even when the pointer has left the control.
        // Without it csClicked and csLButtonDown could stay set.
        if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(true);
        if (Button == mbLeft) ControlState.Include(csLButtonDown);
        if (Button == mbLeft && !Double && DragMode == dmAutomatic) BeginDrag(false);
        MouseDown(Button, Shift, P.X, P.Y);
        return;
    }
    if (ControlStyle.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (Button == mbLeft) {
        ControlState.Exclude(csLButtonDown);
        if (ControlState.Contains(csClicked)) {
            ControlState.Exclude(csClicked);
            TRect R = ClientRect();
            // Right and bottom edges are exclusive: in a client area 100 wide, x = 99 counts as a
            // click and x = 100 does not.
            if (P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom) Click();
        }
    }
    MouseUp(Button, Shift, P.X, P.Y);
}

void TControl::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
        return HandleMouseButton(Message, mbLeft, true, false);
    case WM_LBUTTONDBLCLK:
        return HandleMouseButton(Message, mbLeft, true, true);
    case WM_LBUTTONUP:
        return HandleMouseButton(Message, mbLeft, false, false);
    case WM_RBUTTONDOWN:
        return HandleMouseButton(Message, mbRight, true, false);
    case WM_RBUTTONDBLCLK:
        return HandleMouseButton(Message, mbRight, true, true);
    case WM_RBUTTONUP: {
        HandleMouseButton(Message, mbRight, false, false);
        bool Handled = false;
        TPoint P = LParamToPoint(Message.LParam);
        DoContextPopup(P, Handled);
        return;
    }
    case WM_MBUTTONDOWN:
        return HandleMouseButton(Message, mbMiddle, true, false);
    case WM_MBUTTONDBLCLK:
        return HandleMouseButton(Message, mbMiddle, true, true);
    case WM_MBUTTONUP:
        return HandleMouseButton(Message, mbMiddle, false, false);
    case WM_MOUSEMOVE: {
        TPoint P = LParamToPoint(Message.LParam);
        MouseMove(KeysToShiftState(Message.WParam), P.X, P.Y);
        return;
    }
    // An unhandled wheel message climbs from parent to parent until one takes it. Its point is in
    // screen coordinates, so it can be passed on unchanged, unlike the points of the button
    // messages.
    case WM_MOUSEWHEEL: {
        TShiftState Shift = KeysToShiftState(LOWORD(Message.WParam));
        if (DoMouseWheel(Shift, GET_WHEEL_DELTA_WPARAM(Message.WParam), LParamToPoint(Message.LParam)))
            Message.Result = 1;
        else if (FParent)
            Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
        // The control itself hears it with no parameter; its parents hear which control it was.
        if (Message.LParam == 0) {
            const TNotifyEvent& E = Message.Msg == CM_MOUSEENTER ? OnMouseEnter : OnMouseLeave;
            if (E) E(this);
        }
        if (FParent)
            FParent->Perform(Message.Msg, 0,
                             Message.LParam ? Message.LParam : reinterpret_cast<LPARAM>(this));
        return;
    case CM_ENABLEDCHANGED:
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_TEXTCHANGED:
    case CM_BIDIMODECHANGED:
        Invalidate();
        return;
    case CM_PARENTFONTCHANGED:
        // Taking over the parent's font runs through the change notice, and FontChanged clears
        // FParentFont. The flag is set again afterwards, or the control would follow its parent
        // just once. The cases below restore their flags for the same reason.
        if (FParentFont && FParent) {
            SetFont(FParent->Font());
            FParentFont = true;
        }
        return;
    case CM_PARENTCOLORCHANGED:
        if (FParentColor && FParent) {
            SetColor(FParent->Color());
            FParentColor = true;
        }
        return;
    case CM_PARENTCTL3DCHANGED:
        if (FParentCtl3D && FParent) {
            SetCtl3D(FParent->Ctl3D());
            FParentCtl3D = true;
        }
        return;
    case CM_PARENTSHOWHINTCHANGED:
        if (FParentShowHint && FParent) {
            SetShowHint(FParent->ShowHint());
            FParentShowHint = true;
        }
        return;
    case CM_PARENTBIDIMODECHANGED:
        if (FParentBiDiMode && FParent) {
            SetBiDiMode(FParent->BiDiMode());
            FParentBiDiMode = true;
        }
        return;
    case CM_HITTEST:
        Message.Result = HTCLIENT;
        return;
    case WM_CONTEXTMENU: {
        // (-1, -1): asked for from the keyboard. A point outside the client area (a caption) is the
        // window system's.
        TPoint P(-1, -1);
        if (Message.LParam != -1) {
            P = ScreenToClient(Point(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam)));
            TRect R = ClientRect();
            if (P.X < R.Left || P.Y < R.Top || P.X >= R.Right || P.Y >= R.Bottom)
                return DefaultHandler(Message);
        }
        bool Handled = false;
        DoContextPopup(P, Handled);
        Message.Result = Handled ? 1 : 0;
        return;
    }
    // Drops a press in progress without a click: capture is released, both button marks are
    // removed, and CancelPress lets a derived control end its own tracking, such as a thumb being
    // dragged.
    case WM_CANCELMODE:
        DefaultHandler(Message);
        if (MouseCapture()) SetMouseCapture(false);
        ControlState -= TControlState{csLButtonDown, csClicked};
        CancelPress();
        return;
    default:
        DefaultHandler(Message);
    }
}

// ---- tree and bounds

void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == static_cast<TControl*>(this))
        throw EInvalidOperation("A control cannot have itself as its parent");
    // A window moving between two parents that have windows keeps its window (and its state).
    TControl* Outer = GMovingControl;
    GMovingControl = FParent && AParent ? this : nullptr;
    try {
        if (FParent) FParent->RemoveControl(this);
        if (AParent) AParent->InsertControl(this);
    } catch (...) {
        GMovingControl = Outer;
        throw;
    }
    GMovingControl = Outer;
}

// The limits are copied into locals, so a handler of OnConstrainedResize can adjust them for this
// one resize without altering the stored constraints. The minimum is applied after the maximum and
// wins a conflict: with a maximum of 80 and a minimum of 100, a width of 90 becomes 80 and then
// 100.
void TControl::DoConstraints(int& AWidth, int& AHeight) {
    int MinW = FConstraints->MinWidth(), MinH = FConstraints->MinHeight();
    int MaxW = FConstraints->MaxWidth(), MaxH = FConstraints->MaxHeight();
    ConstrainedResize(MinW, MinH, MaxW, MaxH);
    if (MaxW > 0 && AWidth > MaxW) AWidth = MaxW;
    if (MinW > 0 && AWidth < MinW) AWidth = MinW;
    if (MaxH > 0 && AHeight > MaxH) AHeight = MaxH;
    if (MinH > 0 && AHeight < MinH) AHeight = MinH;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    return true;
}

// The central path for moving and sizing. Limits come first, then CanResize, whose refusal keeps
// the old size but still allows the move. If the resulting rectangle equals the current one
// nothing happens, so no events fire and layout code calling this repeatedly comes to rest.
void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    DoConstraints(AWidth, AHeight);
    if (!CanResize(AWidth, AHeight)) {
        AWidth = FWidth;
        AHeight = FHeight;
    }
    TRect New = Bounds(ALeft, ATop, AWidth, AHeight);
    if (New == BoundsRect()) return;
    auto* W = IsWindowed() ? static_cast<TWinControl*>(this) : nullptr;
    if (!W) Invalidate(); // the place it leaves
    // The fields are updated before SetWindowPos, which sends its messages before it returns.
    // Handlers running during that call already see the new bounds.
    bool Sized = StoreBounds(New);
    if (W && W->FHandle)
        SetWindowPos(W->FHandle, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    else
        Invalidate();
    RequestAlign();
    BoundsChanged(Sized);
}

bool TControl::StoreBounds(const TRect& R) {
    bool Sized = R.Width() != FWidth || R.Height() != FHeight;
    FLeft = R.Left;
    FTop = R.Top;
    FWidth = R.Width();
    FHeight = R.Height();
    return Sized;
}

// A pure move refreshes the anchor distances and stops there. A size change also lays out the
// children of a windowed control before OnResize is called, so handlers find them in place.
void TControl::BoundsChanged(bool Sized) {
    UpdateAnchorRules();
    if (!Sized) return;
    if (IsWindowed()) static_cast<TWinControl*>(this)->Realign();
    Resize();
}

// Records the distance to the parent's right and bottom edges. With a parent 300 wide and a
// control at 200 with width 60, FAnchorRight is 40.
void TControl::UpdateAnchorRules() {
    if (!FParent) return;
    TRect R = FParent->ClientRect();
    FAnchorRight = R.Width() - (FLeft + FWidth);
    FAnchorBottom = R.Height() - (FTop + FHeight);
}

void TControl::Resize() {
    if (OnResize) OnResize(this);
}

TRect TControl::GetClientRect() {
    return Rect(0, 0, FWidth, FHeight);
}

// Adds the frame, the difference between full and client width, to the wanted value. A control 200
// wide with a client width of 196 needs 104 for a client width of 100.
void TControl::SetClientWidth(int Value) {
    SetWidth(FWidth - ClientWidth() + Value);
}

void TControl::SetClientHeight(int Value) {
    SetHeight(FHeight - ClientHeight() + Value);
}

// Climbs the parent chain, adding each position on the way. A control without a parent has no
// place on the screen, so this throws, and so do the two conversions below that rely on it.
TPoint TControl::GetClientOrigin() {
    if (!FParent) throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    TPoint P = FParent->ClientOrigin();
    return Point(P.X + FLeft, P.Y + FTop);
}

TPoint TControl::ClientToScreen(const TPoint& P) {
    TPoint O = ClientOrigin();
    return Point(P.X + O.X, P.Y + O.Y);
}

TPoint TControl::ScreenToClient(const TPoint& P) {
    TPoint O = ClientOrigin();
    return Point(P.X - O.X, P.Y - O.Y);
}

void TControl::SetAlign(TAlign Value) {
    if (Value == FAlign) return;
    TAlign Old = FAlign;
    FAlign = Value;
    // Aligned controls are held to the parent's edges; a control leaving alignment keeps its size.
    if (Old == alNone && Value != alNone) FAnchors = {akLeft, akTop};
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    FAnchors = Value;
    UpdateAnchorRules();
}

void TControl::SetAutoSize(bool Value) {
    if (Value == FAutoSize) return;
    FAutoSize = Value;
    if (Value) RequestAlign();
}

// An aligned control always triggers the parent's layout. One with alNone does so just when the
// parent's FAlignedWidth is not negative.
void TControl::RequestAlign() {
    if (FParent && (FAlign != alNone || FParent->FAlignedWidth >= 0)) FParent->Realign();
}

// The end of the parent's list is the top of the order and its beginning the bottom. For an
// aligned control the layout is requested again after the change of order.
void TControl::SetZOrder(bool TopMost) {
    if (!FParent) return;
    auto& L = FParent->FControls;
    auto It = std::find(L.begin(), L.end(), this);
    if (It == L.end()) return;
    L.erase(It);
    if (TopMost)
        L.push_back(this);
    else
        L.insert(L.begin(), this);
    if (FAlign != alNone) RequestAlign();
    Invalidate();
}

// Scales the edges and takes the size from their difference, so neighbours that touch still touch.
// At 3/2, a control at 5 with width 5 gets the edges 7 and 15, a width of 8, and a neighbour
// starting at 10 moves to 15. Scaling the width alone would give 7 and leave a gap. The product is
// formed in 64 bits to avoid overflow.
void TControl::ChangeScale(int M, int D) {
    if (M == D) return;
    auto Scale = [&](int V) { return static_cast<int>((static_cast<long long>(V) * M) / D); };
    SetBounds(Scale(FLeft), Scale(FTop), Scale(FLeft + FWidth) - Scale(FLeft),
              Scale(FTop + FHeight) - Scale(FTop));
    // A font taken from the parent is left alone. Changing its height here would clear FParentFont
    // and cut the control off from its parent's font.
    if (!FParentFont) FFont->SetHeight(Scale(FFont->Height()));
}

// ---- appearance

void TControl::SetVisible(bool Value) {
    if (Value == FVisible) return;
    VisibleChanging();
    FVisible = Value;
    // A windowless control's place on its parent is repainted whichever way it went.
    if (!IsWindowed() && FParent && FParent->HandleAllocated()) {
        RECT R = BoundsRect();
        InvalidateRect(FParent->WindowHandle(), &R, TRUE);
    }
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
    // A docked control shown or hidden takes its zone or gives it to its neighbours.
    if (FHostDockSite && FHostDockSite == FParent && FHostDockSite->DockManager())
        FHostDockSite->DockManager()->ResetBounds(true);
}

// True when this control and its whole chain of parents are visible. A control without a parent
// counts as not showing here.
bool TControl::Showing() const {
    return FVisible && FParent && FParent->Showing();
}

void TControl::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

// Connected to the font object's OnChange, so altering a property of the font also ends the link
// to the parent's font, not just assigning a new one.
void TControl::FontChanged(TObject*) {
    FParentFont = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (Value == FParentFont) return;
    FParentFont = Value;
    if (Value) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    // Setting the colour it already has still counts as an explicit choice: the link to the parent
    // is cut, though no change message is sent. SetCtl3D and SetShowHint do the same.
    if (Value == FColor) {
        FParentColor = false;
        return;
    }
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

// Switching the link on takes the parent's colour at once through the message. Switching it off
// keeps the current colour.
void TControl::SetParentColor(bool Value) {
    if (Value == FParentColor) return;
    FParentColor = Value;
    if (Value) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetCtl3D(bool Value) {
    FParentCtl3D = false;
    if (Value == FCtl3D) return;
    FCtl3D = Value;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TControl::SetParentCtl3D(bool Value) {
    if (Value == FParentCtl3D) return;
    FParentCtl3D = Value;
    if (Value) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TControl::SetCursor(TCursor Value) {
    if (Value == FCursor) return;
    FCursor = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
    FParentShowHint = false;
    if (Value == FShowHint) return;
    FShowHint = Value;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (Value == FParentShowHint) return;
    FParentShowHint = Value;
    if (Value) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

std::string TControl::GetText() {
    return FText;
}

void TControl::SetTextBuf(const std::string& Value) {
    FText = Value;
}

// Compares through GetText, so an unchanged text sends no CM_TEXTCHANGED and a handler that sets
// the same text again does not loop.
void TControl::SetText(const std::string& Value) {
    if (GetText() == Value) return;
    SetTextBuf(Value);
    Perform(CM_TEXTCHANGED, 0, 0);
}

// ---- painting

void TControl::Invalidate() {
    if (!FParent || !FParent->HandleAllocated() || !FVisible) return;
    RECT R = BoundsRect();
    // The background is erased first unless the control is csOpaque, that is, covers its whole
    // rectangle itself. Skipping the erase avoids flicker.
    InvalidateRect(FParent->WindowHandle(), &R, !ControlStyle.Contains(csOpaque));
}

void TControl::Update() {
    if (FParent) FParent->Update();
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

// ---- input

bool TControl::MouseCapture() const {
    if (IsWindowed()) {
        auto* W = static_cast<const TWinControl*>(this);
        return W->WindowHandle() && GetCapture() == W->WindowHandle();
    }
    return GCaptureControl == this;
}

void TControl::SetMouseCapture(bool Value) {
    // Also keeps a control that does not hold the capture from releasing someone else's.
    if (MouseCapture() == Value) return;
    if (!Value) {
        // Cleared before ReleaseCapture, which notifies the window losing the capture before it
        // returns. Code reacting to that must not find this control still recorded.
        GCaptureControl = nullptr;
        ReleaseCapture();
        return;
    }
    if (IsWindowed()) {
        SetCapture(static_cast<TWinControl*>(this)->Handle());
    } else if (FParent) {
        // A windowless control captures through its parent's window, which routes to it.
        GCaptureControl = this;
        SetCapture(FParent->Handle());
    }
}

// Sender travels along so a control can tell its own mouse action from another's. The combo box,
// for instance, leaves its list open when it is itself the sender.
void TControl::SendCancelMode(TControl* Sender) {
    Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TControl::Click() {
    // The control's own OnClick wins; without one the linked action runs.
    if (OnClick)
        OnClick(this);
    else if (FActionLink)
        ExecuteActionLink();
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// OnMouseWheel gets the first chance. If it does not handle the turn, the sign of the delta picks
// the direction event, with negative meaning down. The result decides in Dispatch whether the
// message climbs to the parent.
bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, Handled);
    if (Handled) return true;
    return WheelDelta < 0 ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheelDown) OnMouseWheelDown(this, Shift, MousePos, Handled);
    return Handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool Handled = false;
    if (OnMouseWheelUp) OnMouseWheelUp(this, Shift, MousePos, Handled);
    return Handled;
}

// OnContextPopup can set Handled to suppress the standard popup. MousePos is in client
// coordinates, or (-1, -1) when the request came from the keyboard.
void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
    if (!Handled) ShowContextPopup(MousePos, Handled);
}
