// The control tree: TControl (bounds, alignment, appearance, messages and mouse input, windowless or
// not), TWinControl (a window made on demand, children in z-order, painting of windowless children,
// tab order), TGraphicControl and TCustomControl with their TControlCanvas.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Object.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Graphics.h"
#include "platform/gdi/GraphicsTypes.h"
#include "platform/gui/Messages.h"
#include "platform/win/WindowApi.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A window the system could not make.
class EOutOfResources : public Exception {
public:
    using Exception::Exception;
};

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;

enum TControlStyleItem {
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight,
    csNoDesignVisible,
    csReplicatable,
    csNoStdEvents,
    csDisplayDragImage,
    csReflector,
    csActionClient,
    csMenuEvents
};
using TControlStyle = TSet<TControlStyleItem>;

enum TControlStateItem {
    csLButtonDown,
    csClicked,
    csPalette,
    csReadingState,
    csAlignmentNeeded,
    csFocusing,
    csCreating,
    csPaintCopy,
    csCustomPaint,
    csDestroyingHandle,
    csDocking
};
using TControlState = TSet<TControlStateItem>;

enum TShiftStateItem { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
// Turns left and right alignment round (centred stays): what mirrored alignment does to a control's
// own alignment.
void ChangeBiDiModeAlignment(TAlignment& Alignment);
enum TDragMode { dmManual, dmAutomatic };
enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };
using TCursor = int;
constexpr TCursor crDefault = 0;
// The standard cursors' numbers; Screen->Cursors maps them (and positive numbers) to cursors.
constexpr TCursor crArrow = -2;
constexpr TCursor crIBeam = -4;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crNone = -1;
constexpr TCursor crCross = -3;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crSizeAll = -22;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, win::WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
using TMouseWheelUpDownEvent =
    std::function<void(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled)>;
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
// A drag's source object is the control being dragged unless OnStartDrag made another one.
using TStartDragEvent = std::function<void(TObject* Sender, TObject*& DragObject)>;
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;
// The case typed text takes in an edit or a combo box's edit part.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
// The input method state a windowed control asks for while it has the focus.
enum TImeMode {
    imDisable,
    imClose,
    imOpen,
    imDontCare,
    imSAlpha,
    imAlpha,
    imHira,
    imSKata,
    imKata,
    imChinese,
    imSHanguel,
    imHanguel
};

// ---- docking: what a drag of a dkDock control tells its source and the dock sites
enum TDragKind { dkDrag, dkDock };
class TControl;
class TWinControl;
class TDragDockObject;
// The handler may make its own dock object (it stays the handler's); else the drag makes one.
using TStartDockEvent = std::function<void(TObject* Sender, TDragDockObject*& DragObject)>;
// InfluenceRect (screen) is where the site takes DockClient; CanDock false refuses it.
using TGetSiteInfoEvent = std::function<void(TObject* Sender, TControl* DockClient, TRect& InfluenceRect,
                                             TPoint MousePos, bool& CanDock)>;
using TDockOverEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y,
                                          TDragState State, bool& Accept)>;
using TDockDropEvent = std::function<void(TObject* Sender, TDragDockObject* Source, int X, int Y)>;
// Client leaves for NewTarget (null: it floats); Allow false keeps it where it is.
using TUnDockEvent =
    std::function<void(TObject* Sender, TControl* Client, TWinControl* NewTarget, bool& Allow)>;

// The shift state of a mouse message's wParam (with Alt from the keyboard state).
TShiftState KeysToShiftState(win::WPARAM Keys);
// The shift state of a key message's lParam and the keyboard state.
TShiftState KeyDataToShiftState(win::LPARAM KeyData);

class TControl;
class TWinControl;
class TPopupMenu; // class library II
class TBasicAction;
class TControlActionLink;
class TDockTree;
// Makes the link through which a control follows its action.
using TControlActionLinkClass = std::function<TControlActionLink*(TControl* Client)>;

namespace gui_detail {
bool DragMouseMessage(win::UINT Msg);
struct TDragSession;
void StartDock(TControl* Control);
void EndDock(const TDragSession& Drag, bool Drop);
} // namespace gui_detail

// Size limits of a control; 0 means no limit.
class TSizeConstraints : public TPersistent {
public:
    explicit TSizeConstraints(TControl* Control) : FControl(Control) {}
    int MinWidth() const { return FMinWidth; }
    int MinHeight() const { return FMinHeight; }
    int MaxWidth() const { return FMaxWidth; }
    int MaxHeight() const { return FMaxHeight; }
    void SetMinWidth(int Value);
    void SetMinHeight(int Value);
    void SetMaxWidth(int Value);
    void SetMaxHeight(int Value);
    void Assign(TPersistent* Source) override;
    TNotifyEvent OnChange;

private:
    void Change();
    TControl* FControl;
    int FMinWidth = 0;
    int FMinHeight = 0;
    int FMaxWidth = 0;
    int FMaxHeight = 0;
};

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    void BeforeDestruction() override;

    // ---- messages
    // Replaceable: another object may put its own handler here and call the saved one.
    std::function<void(TMessage&)> WindowProc;
    win::LRESULT Perform(win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam);
    virtual void WndProc(TMessage& Message);
    // Hands a message to the handler of its number; unhandled ones reach DefaultHandler.
    virtual void Dispatch(TMessage& Message);
    virtual void DefaultHandler(TMessage& Message);

    // ---- tree and bounds
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* AParent);
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect ClientRect() { return GetClientRect(); }
    virtual TRect GetClientRect();
    int ClientWidth() { return ClientRect().Width(); }
    int ClientHeight() { return ClientRect().Height(); }
    void SetClientWidth(int Value);
    void SetClientHeight(int Value);
    virtual TPoint GetClientOrigin();
    TPoint ClientOrigin() { return GetClientOrigin(); }
    TPoint ClientToScreen(const TPoint& P);
    TPoint ScreenToClient(const TPoint& P);

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TSizeConstraints* Constraints() { return FConstraints.get(); }
    void SetConstraints(TSizeConstraints* Value) { FConstraints->Assign(Value); }
    bool AutoSize() const { return FAutoSize; }
    virtual void SetAutoSize(bool Value);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight) { return true; }
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    void BringToFront() { SetZOrder(true); }
    void SendToBack() { SetZOrder(false); }
    virtual void SetZOrder(bool TopMost);
    virtual void ChangeScale(int M, int D);

    // ---- appearance
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and every parent up to the top-level one visible too.
    virtual bool Showing() const;
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TFont* Font() { return FFont.get(); }
    void SetFont(TFont* Value) { FFont->Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value);
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor Value);
    std::string Hint;
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value);
    TPopupMenu* PopupMenu = nullptr;
    // ---- reading order: taken from the parent while ParentBiDiMode (setting BiDiMode clears it);
    // a change reaches the control as CM_BIDIMODECHANGED and its children as CM_PARENTBIDIMODECHANGED.
    TBiDiMode BiDiMode() const { return FBiDiMode; }
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    // Alignment mirrored: bdRightToLeft only.
    virtual bool UseRightToLeftAlignment() const { return FBiDiMode == bdRightToLeft; }
    // Text read right to left: every mode but bdLeftToRight.
    virtual bool UseRightToLeftReading() const { return FBiDiMode != bdLeftToRight; }
    // The vertical scroll bar on the left: bdRightToLeft and bdRightToLeftNoAlign.
    virtual bool UseRightToLeftScrollBar() const {
        return FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign;
    }
    bool IsRightToLeft() const {
        return UseRightToLeftAlignment() || UseRightToLeftReading() || UseRightToLeftScrollBar();
    }
    // DT_ flags for the control's text: under mirrored alignment DT_RIGHT and DT_LEFT trade places
    // (centred text stays), and right-to-left reading adds DT_RTLREADING.
    win::UINT DrawTextBiDiModeFlags(win::UINT Flags) const;
    // DT_RTLREADING under right-to-left reading, else 0.
    win::UINT DrawTextBiDiModeFlagsReadingOnly() const;
    // The alignment of the control's own text, which a mirrored window turns round.
    virtual TAlignment GetControlsAlignment() const { return taLeftJustify; }
    void DefineProperties(TFiler* Filer) override;
    std::string Text() { return GetText(); }
    void SetText(const std::string& Value);
    std::string Caption() { return GetText(); }
    void SetCaption(const std::string& Value) { SetText(Value); }
    TControlStyle ControlStyle;
    TControlState ControlState;
    // The cursor a drag of this control shows over a control that accepts it (crNoDrop elsewhere).
    TCursor DragCursor = crDrag;

    // ---- painting
    virtual void Invalidate();
    virtual void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }

    // ---- input
    bool MouseCapture() const;
    void SetMouseCapture(bool Value);
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TMouseWheelEvent OnMouseWheel;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TContextPopupEvent OnContextPopup;
    TNotifyEvent OnResize;
    TConstrainedResizeEvent OnConstrainedResize;
    virtual void Click();
    virtual void DblClick();

    // ---- drag and drop
    TDragMode DragMode = dmManual;
    // Starts a drag now, or (not Immediate) once the pointer moved Threshold pixels (-1: the
    // system's distance) with the button down.
    void BeginDrag(bool Immediate, int Threshold = -1);
    bool Dragging() const;
    // Ends the drag: dropped on the control under the pointer when Drop and it accepts.
    void EndDrag(bool Drop);
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);
    TStartDragEvent OnStartDrag;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

    // ---- docking (a dkDock drag moves the control into a dock site or floats it)
    TDragKind DragKind = dkDrag;
    // The site the control is docked in, or its floating host form; null when it was never docked.
    TWinControl* HostDockSite() const { return FHostDockSite; }
    // Whether the control sits alone in a floating host form made for it.
    bool Floating() const;
    // The client size of the floating host form: the size the control had before it docked.
    int UndockWidth() const { return FUndockWidth > 0 ? FUndockWidth : FWidth; }
    void SetUndockWidth(int Value) { FUndockWidth = Value; }
    int UndockHeight() const { return FUndockHeight > 0 ? FUndockHeight : FHeight; }
    void SetUndockHeight(int Value) { FUndockHeight = Value; }
    // Docks the control into NewDockSite on ControlSide of DropControl (of the whole site without
    // one), as a drop there does; a null site floats it where it is. False when its site refuses to
    // let it go.
    bool ManualDock(TWinControl* NewDockSite, TControl* DropControl = nullptr, TAlign ControlSide = alNone);
    // Floats the control in its host form, whose client area becomes ScreenPos; false when refused.
    bool ManualFloat(const TRect& ScreenPos);
    // The side of the control nearest a client point (the side it lies beyond when outside).
    TAlign GetDockEdge(TPoint MousePos) const;
    TStartDockEvent OnStartDock;
    TEndDragEvent OnEndDock;

    virtual bool IsWindowed() const { return false; }

    // ---- actions
    TBasicAction* Action() const;
    void SetAction(TBasicAction* Value);
    TControlActionLink* ActionLink() const { return FActionLink; }
    // Brings the linked action up to date (its OnUpdate); the idle work calls it for shown controls.
    virtual void InitiateAction();
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    friend class TCustomForm;
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos);
    virtual bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos);
    // Shows PopupMenu through class library II's hook unless OnContextPopup handled the request.
    virtual void DoContextPopup(TPoint MousePos, bool& Handled);
    virtual void DoStartDrag(TObject*& DragObject);
    virtual void DoEndDrag(TObject* Target, int X, int Y);
    virtual void DoStartDock(TDragDockObject*& DragObject);
    // Target: the site the control docked in; null when it floated or stayed.
    virtual void DoEndDock(TObject* Target, int X, int Y);
    virtual void Resize();
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    virtual std::string GetText();
    virtual void SetTextBuf(const std::string& Value);
    virtual void Changed() { Perform(win::CM_CHANGED, 0, reinterpret_cast<win::LPARAM>(this)); }
    // Tells the parent that this control's place or size needs a new alignment pass.
    virtual void RequestAlign();
    virtual void VisibleChanging() {}
    // Ends what a held press started (a repeat, a pressed look, a tracking, a drag) without finishing
    // it: no click, no step and no drop follow. It runs when the control hears WM_CANCELMODE (a modal
    // form or a menu takes over, the program loses the keyboard to another, the window leaves the
    // screen or is disabled) and when another window takes the mouse from it; the mouse is already let
    // go then. It may come when nothing is held, and more than once.
    virtual void CancelPress() {}
    void SendCancelMode(TControl* Sender);
    // The action changed; CheckDefaults: only what the control still has at its defaults is taken.
    virtual void ActionChange(TObject* Sender, bool CheckDefaults);
    virtual TControlActionLinkClass GetActionLinkClass();
    TControlActionLink* FActionLink = nullptr;
    void ExecuteActionLink();
    // Opens PopupMenu (AutoPopup) at the client point, (-1, -1) meaning the control's top left
    // corner; a control without one leaves the request to its parent.
    void ShowContextPopup(TPoint MousePos, bool& Handled);

    TWinControl* FParent = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    std::string FText;
    std::unique_ptr<TFont> FFont;
    bool FVisible = true;
    bool FEnabled = true;

private:
    friend class TWinControl;
    friend class TSizeConstraints;
    friend bool gui_detail::DragMouseMessage(win::UINT Msg);
    friend void gui_detail::StartDock(TControl* Control);
    friend void gui_detail::EndDock(const gui_detail::TDragSession& Drag, bool Drop);
    // Moves the control into NewSite at ARect (client coordinates), in the dock manager's tree beside
    // DropOn on the DropAlign side; a floating host takes it whole.
    void DockInto(TWinControl* NewSite, const TRect& ARect, TControl* DropOn, TAlign DropAlign);
    // Asks the site the control leaves; false when it keeps it.
    bool CanUndock(TWinControl* NewTarget);
    void DoConstraints(int& AWidth, int& AHeight);
    // Takes new bounds; true when the size changed.
    bool StoreBounds(const TRect& R);
    // Anchors, children and OnResize after the bounds changed.
    void BoundsChanged(bool Sized);
    void HandleMouseButton(TMessage& Message, TMouseButton Button, bool Down, bool Double);
    void FontChanged(TObject*);
    void UpdateAnchorRules();

    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    // The right and bottom distances to the parent's client edges, kept for right/bottom anchors.
    int FAnchorRight = 0;
    int FAnchorBottom = 0;
    std::unique_ptr<TSizeConstraints> FConstraints;
    bool FAutoSize = false;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    bool FCtl3D = true;
    bool FParentCtl3D = true;
    TCursor FCursor = crDefault;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TWinControl* FHostDockSite = nullptr;
    int FUndockWidth = 0;
    int FUndockHeight = 0;
};

// A dkDock drag under way: where its control goes if dropped now, and the rectangle that shows it on
// the screen.
class TDragDockObject : public TObject {
public:
    static constexpr int kDefaultFrameWidth = 4;

    explicit TDragDockObject(TControl* AControl) : FControl(AControl) {}
    ~TDragDockObject() override;
    TControl* Control() const { return FControl; }
    // Screen coordinates: the site's part the control takes, or its floating host's client area.
    TRect DockRect;
    // The docked client the control goes beside, and on which side of it (of the site without one).
    TControl* DropOnControl = nullptr;
    TAlign DropAlign = alNone;
    // Dropped now, the control floats (no site accepts it here).
    bool Floating = true;
    TWinControl* DragTarget = nullptr;
    // The pointer, and where it holds the control (from the top left of its floating rectangle).
    TPoint DragPos;
    TPoint GrabOffset;
    int FrameWidth = kDefaultFrameWidth;
    // Shows DockRect inverted on the screen (moving it from where it was shown), and takes it away.
    virtual void DrawDragDockImage();
    virtual void EraseDragDockImage();

private:
    TControl* FControl;
    bool FShown = false;
    TRect FShownRect;
};

// A control's CreateParams: what its window is made with.
struct TCreateParams {
    std::string Caption;
    win::DWORD Style = 0;
    win::DWORD ExStyle = 0;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    win::HWND WndParent = nullptr;
    void* Param = nullptr;
    win::WNDCLASS WindowClass;
    std::string WinClassName;
    // The procedure unhandled messages go to: the window system's default, or a native class's
    // procedure when the control wraps one (CreateSubClass).
    win::WNDPROC DefWndProc = nullptr;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    bool IsWindowed() const override { return true; }

    // ---- the window
    // The window, made now when there is none yet (with the parent's window first).
    win::HWND Handle();
    win::HWND WindowHandle() const { return FHandle; }
    // A WM_CAPTURECHANGED telling this window that another window took the mouse (not a release):
    // whatever the window did with the mouse held ends there.
    bool CaptureTakenByAnother(const TMessage& Message) const {
        return Message.Msg == win::WM_CAPTURECHANGED && Message.LParam &&
               reinterpret_cast<win::HWND>(Message.LParam) != FHandle;
    }
    bool HandleAllocated() const { return FHandle != nullptr; }
    void HandleNeeded() { Handle(); }
    // Destroys the window now and makes a new one at once when the control had one; bounds, text,
    // children and focus come back.
    void RecreateWnd();
    // The window the control looks for, for a window handle (null when it is not one of ours).
    static TWinControl* FindControl(win::HWND Handle);
    // A top-level control's owner window.
    win::HWND ParentWindow = nullptr;

    // ---- children
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Children in z-order, bottom first (windowless and windowed together).
    TControl* Controls(int Index) const { return FControls.at(static_cast<size_t>(Index)); }
    void InsertControl(TControl* AControl);
    void RemoveControl(TControl* AControl);
    bool ContainsControl(TControl* Control) const;
    // The topmost visible child at a client point (windowless only unless AllowDisabled... as named).
    TControl* ControlAtPos(const TPoint& Pos, bool AllowDisabled, bool AllowWinControls = false);
    void Broadcast(TMessage& Message);
    void NotifyControls(win::UINT Msg);

    // ---- alignment
    // Mirrors the children: each moves to the other side of the client area, left and right
    // alignments trade places (and so do one-sided left and right anchors); AllLevels: the windowed
    // children's children too.
    virtual void FlipChildren(bool AllLevels);
    void DisableAlign() { ++FAlignLevel; }
    void EnableAlign();
    void Realign();
    bool AlignDisabled() const { return FAlignLevel != 0; }
    virtual void AdjustClientRect(TRect& Rect);
    TRect GetClientRect() override;
    TPoint GetClientOrigin() override;
    void SetZOrder(bool TopMost) override;
    void ScrollBy(int DeltaX, int DeltaY);

    // ---- painting
    void Invalidate() override;
    void Update() override;
    void Repaint() override;
    void PaintTo(win::HDC DC, int X, int Y);
    bool DoubleBuffered = false;

    // ---- focus and tab order
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value);
    int TabOrder() const;
    void SetTabOrder(int Value);
    // The tab-stop controls below this one in tab order, depth first.
    void GetTabOrderList(std::vector<TWinControl*>& List);
    TWinControl* FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                 bool CheckParent);
    void SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop);
    virtual bool CanFocus();
    virtual bool Focused();
    virtual void SetFocus();
    // The control that had the focus last inside this top-level control (null when none did).
    TWinControl* FocusedChild() const { return FFocusedChild; }
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    // The input method's mode and name the control asks for. No input method exists on this
    // platform: they are kept, and stored with the control's properties, for the forms that set them.
    TImeMode ImeMode = imDontCare;
    std::string ImeName;
    void DefineProperties(TFiler* Filer) override;

    bool Showing() const override;
    void SetEnabled(bool Value) override;

    void Dispatch(TMessage& Message) override;
    void DefaultHandler(TMessage& Message) override;
    void WndProc(TMessage& Message) override;

    // ---- docking: a site that takes dkDock controls
    bool DockSite = false;
    // The clients are placed by the dock manager (CreateDockManager makes it).
    bool UseDockManager = false;
    TDockTree* DockManager() const { return FDockManager.get(); }
    // Makes the dock manager of a DockSite that UseDockManager, unless it has one.
    virtual void CreateDockManager();
    // The controls docked here, bottom of the z-order first.
    int DockClientCount() const;
    TControl* DockClients(int Index) const;
    TGetSiteInfoEvent OnGetSiteInfo;
    TDockOverEvent OnDockOver;
    TDockDropEvent OnDockDrop;
    TUnDockEvent OnUnDock;
    // Where Client may dock: by default the window grown by 10 pixels on each side.
    virtual void GetSiteInfo(TControl* Client, TRect& InfluenceRect, TPoint MousePos, bool& CanDock);
    // Places the drag's DockRect, then OnDockOver may refuse.
    virtual void DockOver(TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept);
    // Docks the drag's control, then OnDockDrop.
    virtual void DockDrop(TDragDockObject* Source, int X, int Y);
    // Asked before Client leaves for NewTarget (null: it floats); false keeps it.
    virtual bool DoUnDock(TWinControl* NewTarget, TControl* Client);
    // Sets the drag's DockRect (screen) to where its control goes if dropped now.
    virtual void PositionDockRect(TDragDockObject* DragDockObject);

protected:
    virtual void CreateParams(TCreateParams& Params);
    // The right-to-left window styles of the reading order: WS_EX_RTLREADING, WS_EX_LEFTSCROLLBAR,
    // and WS_EX_RIGHT for a left-aligned control under mirrored alignment.
    void AddBiDiModeExStyle(win::DWORD& ExStyle) const;
    // Moves every child to the other side of the client area.
    virtual void DoFlipChildren();
    virtual void CreateWindowHandle(const TCreateParams& Params);
    // Makes the control a wrapper of the registered native class ClassName: its messages still pass
    // through the control's WndProc first, and what the control leaves goes to the class's procedure.
    void CreateSubClass(TCreateParams& Params, const char* ClassName);
    virtual void CreateWnd();
    virtual void CreateHandle();
    virtual void DestroyWnd();
    virtual void DestroyHandle();
    virtual void DestroyWindowHandle();
    std::unique_ptr<TDockTree> FDockManager;
    TControlActionLinkClass GetActionLinkClass() override;
    virtual void AlignControls(TControl* AControl, TRect& Rect);
    virtual void PaintWindow(win::HDC DC);
    void PaintHandler(TMessage& Message);

public:
    // The control's own painting (its children's not) into a foreign DC: what background captures of a
    // transparent child need from its parent.
    void PaintWindowTo(win::HDC DC) { PaintWindow(DC); }

protected:
    void PaintControls(win::HDC DC, TControl* First);
    virtual void DoEnter();
    virtual void DoExit();
    virtual bool DoKeyDown(TMessage& Message);
    virtual bool DoKeyPress(TMessage& Message);
    virtual bool DoKeyUp(TMessage& Message);
    virtual void KeyDown(win::WORD& Key, TShiftState Shift);
    virtual void KeyUp(win::WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    // A top-level control that sees its controls' keys before they do (a form's KeyPreview).
    virtual bool PreviewsKeys() const { return false; }
    // Records Control as the one with the focus in this top-level control; false when refused.
    virtual bool SetFocusedControl(TWinControl* Control);
    TWinControl* TopLevel();
    std::string GetText() override;
    void SetTextBuf(const std::string& Value) override;
    // Brings window showing in line with Showing (and sends CM_SHOWINGCHANGED when it changes).
    void UpdateShowing();
    void UpdateBounds();
    // A key this control does not ask for (WM_GETDLGCODE, CM_WANTSPECIALKEY) goes to the top-level
    // control as CM_DIALOGKEY; true when someone used it.
    bool DialogKey(TMessage& Message);

    win::HWND FHandle = nullptr;
    win::WNDPROC FDefWndProc = nullptr;

private:
    friend class TControl;
    static win::LRESULT ControlWndProc(win::HWND, win::UINT, win::WPARAM, win::LPARAM);
    bool RouteMouseToControl(TMessage& Message);
    // Moves the recorded focus to Control: CM_EXIT up from the old control to the common parent,
    // CM_ENTER down to the new one, then CM_FOCUSCHANGED through the whole tree. False when an exit
    // handler moved the focus elsewhere meanwhile.
    bool FocusControlChanged(TWinControl* Control);
    void TopLevelDialogKey(TMessage& Message);
    void DoAlign(TAlign AAlign, TControl* AControl, TRect& Rect);
    void AnchorChildren(int OldWidth, int OldHeight);

    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;

protected:
    TWinControl* FFocusedChild = nullptr;

private:
    int FAlignLevel = 0;
    bool FTabStop = false;
    bool FShowing = false;
    // The client size the children were last aligned to (-1: never), for anchors.
    int FAlignedWidth = -1;
    int FAlignedHeight = -1;
};

// A canvas on a control: its own window's DC, or its parent's with the origin moved to the control.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(TControl* Control) : FControl(Control) {}
    ~TControlCanvas() override;
    TControl* Control() const { return FControl; }
    // Gives back a DC the canvas fetched itself.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    TControl* FControl;
    win::HWND FDCWindow = nullptr;
};

// A windowless control: its parent paints it in z-order and passes it the mouse.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner);
    ~TGraphicControl() override;
    TCanvas* Canvas() { return FCanvas.get(); }
    void Dispatch(TMessage& Message) override;

protected:
    virtual void Paint() {}

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// A windowed control that paints itself on its Canvas.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    ~TCustomControl() override;
    TCanvas* Canvas() { return FCanvas.get(); }

protected:
    virtual void Paint() {}
    void PaintWindow(win::HDC DC) override;

private:
    std::unique_ptr<TControlCanvas> FCanvas;
};

// Sends CM_MOUSELEAVE to the control the pointer was over and CM_MOUSEENTER to the one it is over
// now (windowless or not), when these differ; none when the pointer is over no window of ours. The
// windows call it on every mouse move; the application calls it when idle, which is how a pointer
// leaving every window is noticed.
void CheckMouseControl();
// The control under the screen point: the deepest child of our window there, windowless included.
TControl* FindDragTarget(const TPoint& Pos, bool AllowDisabled);
