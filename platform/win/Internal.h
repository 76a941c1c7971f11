// The window system's own state; included by its sources only.
#pragma once

#include "platform/gdi/DC.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Rgn.h"
#include "platform/win/Backend.h"
#include "platform/win/Geometry.h"
#include "platform/win/Input.h"
#include "platform/win/Mdi.h"
#include "platform/win/Paint.h"
#include "platform/win/ScrollBar.h"
#include "platform/win/System.h"
#include "platform/win/Tray.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowSystem.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace win::detail {

struct WindowClass {
    std::string Name;
    UINT Style = 0;
    WNDPROC Proc = nullptr;
    int WndExtra = 0;
    HICON Icon = nullptr;
    HICON IconSmall = nullptr;
    HCURSOR Cursor = nullptr;
    HBRUSH Background = nullptr;
    ATOM Atom = 0;
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// A standard scroll bar's state; every window has two, shown or not.
struct ScrollBarState {
    int Min = 0;
    int Max = 0;
    UINT Page = 0;
    int Pos = 0;
    int TrackPos = 0;
    UINT Arrows = ESB_ENABLE_BOTH; // EnableScrollBar's disabled arrows
    bool Tracking = false;         // the thumb is dragged: drawn at TrackPos
    ScrollPart Pressed = ScrollPart::None;
};

// The places of a top-level window's child windows at one size of it, in the top-level's window
// coordinates, each child after its parent and siblings topmost first.
struct ShownLayout {
    struct Child {
        HWND Handle = nullptr;
        HWND Parent = nullptr;
        RECT Rect;   // the child's window
        RECT Client; // its client area, where its own children lie
    };
    SIZE Size{0, 0};
    RECT Client; // the top-level's client area
    std::vector<Child> Children;
};

struct Window {
    HWND Handle = nullptr;
    std::shared_ptr<WindowClass> Class;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    WNDPROC Proc = nullptr;
    LONG_PTR Id = 0;
    LONG_PTR UserData = 0;
    std::vector<LONG_PTR> Extra;
    std::string Text;
    HWND Parent = nullptr; // child windows only
    HWND Owner = nullptr;  // top-level windows only
    // A form owned by a window that never shows (the application window, which is empty) and shown
    // modally is kept above the window the user worked in when it showed, in its owner's place: that
    // window's native window is the one the display keeps it above, and the form is hidden and shown
    // with it.
    HWND ShownOver = nullptr;
    // Root owners: the window of their tree that was active last (the modal one, while one is up).
    HWND LastActivePopup = nullptr;
    std::vector<HWND> Children; // stacking order, topmost first
    RECT Rect;                  // child: parent's client coordinates; top-level: screen
    RECT Client;                // window coordinates
    bool MessageOnly = false;
    bool Destroying = false;
    bool Dead = false;
    int Calls = 0;
    bool PlainFrame = false;        // the last WM_NCCALCSIZE was answered by the default frame
    bool NoRedraw = false;          // WM_SETREDRAW off
    std::optional<gdi::Rgn> Region; // window coordinates
    // layered windows
    BYTE Alpha = 255;
    bool PerPixel = false;
    // painting: update region in client coordinates (empty = nothing to paint)
    gdi::Rgn Update;
    bool Erase = false;
    bool NcPaint = false;
    bool InternalPaint = false;
    // set when the handler of the WM_PAINT being dispatched validated (BeginPaint, ValidateRect...):
    // what is invalid after such a handler was invalidated during it and still needs its paint
    bool PaintValidated = false;
    // top-level windows: native mirror and back buffer
    backend::NativeId Native = 0;
    std::shared_ptr<gdi::Surface> Back;
    RECT Dirty; // window coordinates
    bool HasDirty = false;
    bool ShapeDirty = true;
    // state
    RECT NormalRect;
    bool HiddenByOwner = false;
    HICON IconBig = nullptr;
    HICON IconSmall = nullptr;
    HMENU Menu = nullptr;
    std::array<ScrollBarState, 2> Scroll; // SB_HORZ, SB_VERT
    HWND MdiActive = nullptr;             // MDI clients: the active child
    // Top-level windows: the last layout of each size it had lately. A display whose window manager has
    // yet to give the window its new size still shows the picture of an older one, and a click made
    // there acts on what that picture showed.
    std::vector<ShownLayout> Layouts;
    // Top-level windows: the least tracking size the window's last WM_GETMINMAXINFO gave (asked as the
    // program sizes it), and the least size the display was told a managed window takes.
    std::optional<POINT> MinTrack;
    SIZE DeclaredLeast{0, 0};
    // While the window hears of the desktop's maximize or tile: the bounds it had before them, its
    // placement's normal bounds.
    std::optional<RECT> DesktopFrom;
    bool IsChild() const { return (Style & WS_CHILD) != 0 && Parent != nullptr; }
};

struct Timer {
    HWND Hwnd = nullptr;
    UINT_PTR Id = 0;
    UINT Interval = 0;
    std::uint64_t Due = 0;
    TIMERPROC Proc = nullptr;
    bool System = false; // the caret's blink: handled inside
};

struct DCInfo {
    HWND Hwnd = nullptr;
    bool Screen = false;
    // Screen DCs: the snapshot drawn on, and a copy as it was taken. What changed between them goes
    // to the screen overlay on release. The snapshot is taken when the DC's pixels are first used.
    struct ScreenShot {
        std::shared_ptr<gdi::Surface> Shot;
        std::shared_ptr<gdi::Surface> Before;
    };
    std::shared_ptr<ScreenShot> Screenshot;
    RECT Bounds; // back-buffer area it may touch, window coordinates of the root
};

struct MouseTrack {
    HWND Hwnd = nullptr;
    DWORD Flags = 0; // TME_LEAVE and TME_HOVER still to report
    bool NonClient = false;
    // TME_HOVER: the pointer has rested near HoverFrom since the clock read HoverDue - HoverTime.
    POINT HoverFrom{};
    UINT HoverTime = 0;
    std::uint64_t HoverDue = 0;
};

struct TrayEntry {
    HWND Hwnd = nullptr;
    UINT Id = 0;
    UINT Callback = 0;
    std::uint64_t Key = 0; // the display's name for it
    backend::TrayIconDesc Desc;
};

struct Caret {
    HWND Hwnd = nullptr;
    int Width = 1;
    int Height = 1;
    POINT Pos;
    int HideCount = 1;
    bool Drawn = false;
};

// A window that code holds across a send, which may destroy it. Every use looks the handle up again
// (handles are never reused), so a destroyed window reads as null and a dereference of one is refused
// with WindowGone instead of touching freed memory.
struct WindowGone : std::logic_error {
    WindowGone() : std::logic_error("window destroyed while in use") {}
};

Window* Get(HWND h);

class WindowRef {
public:
    WindowRef() = default;
    WindowRef(Window* w) : FHandle(w ? w->Handle : nullptr) {}
    explicit WindowRef(HWND h) : FHandle(h) {}
    HWND Handle() const { return FHandle; }
    Window* Get() const { return detail::Get(FHandle); }
    operator Window*() const { return Get(); }
    Window* operator->() const {
        Window* w = Get();
        if (!w) throw WindowGone();
        return w;
    }

private:
    HWND FHandle = nullptr;
};

// The window system's state, by concern, reached through S(). Code that sends a message holds the
// windows it still needs afterwards by WindowRef, never by a raw pointer kept across the send.

// Windows, their classes and their stacking.
struct WindowTree {
    std::unordered_map<HWND, std::unique_ptr<Window>> Windows;
    std::vector<std::unique_ptr<Window>> Graveyard; // destroyed inside their own procedure's call
    std::uintptr_t NextHandle = 0x10000;
    std::vector<HWND> TopLevels;                                 // stacking order, topmost first
    std::map<std::string, std::shared_ptr<WindowClass>> Classes; // lower-case names
    // EndDeferWindowPos at work: what the moves uncovered and the windows to erase wait for its end.
    bool Deferring = false;
    std::map<HWND, gdi::Rgn> DeferredUncovered; // by parent, in its client coordinates
    std::vector<HWND> DeferredErase;
};

// The last button press, for telling a double click: the same target and button pressed again soon
// enough and close enough (presses on windows, and on notification-area icons).
struct ClickRecord {
    std::uintptr_t Target = 0;
    UINT Msg = 0;
    DWORD Time = 0;              // when the window system handled it
    std::optional<DWORD> MadeAt; // when the display made it, on the display's clock
    POINT Pos;
    bool WasDouble = false;
};

// Activation, focus and capture; keyboard and mouse state; the cursor and the caret.
struct InputState {
    HWND Active = nullptr;
    HWND Focus = nullptr;
    HWND Capture = nullptr;
    // The window a mouse button went down in, while a button is down: a press on a frame part or on a
    // control that took no capture is held there.
    HWND Press = nullptr;
    bool AppActive = false;
    bool MoveSizeLoop = false;
    bool PendingFocusOut = false;
    POINT CursorPos;
    std::array<BYTE, 256> KeyState{};      // as of the last message retrieved
    std::array<BYTE, 256> AsyncState{};    // as of the last native event
    std::array<std::string, 256> KeyTexts; // text of cooked key messages, by the scan-code byte
    std::array<unsigned, 256> KeyVks{};    // the key each of those texts belongs to
    unsigned KeySeq = 0;
    bool BareAlt = false;
    ClickRecord LastClick;
    HWND HoverHwnd = nullptr; // window under the pointer, last cooked
    MouseTrack Track;
    UINT DoubleClickTime = 500;
    HCURSOR Cursor = nullptr;
    int CursorShowCount = 0;
    Caret TheCaret;
};

// The message queue, sends in progress, and the hooks of the loops.
struct QueueState {
    std::mutex Lock;
    std::deque<MSG> Posted;
    std::deque<MSG> Cooked; // input turned into messages
    std::deque<backend::Event> Raw;
    bool QuitPosted = false;
    int QuitCode = 0;
    DWORD LastMessageTime = 0;
    POINT LastMessagePos;
    int SendDepth = 0;
    MessageTrace Trace;
    MessageFilterHook MsgFilter;
    LoopIdleHook LoopIdle;
    std::thread::id GuiThread;
};

struct TimerState {
    std::vector<Timer> List;
    UINT_PTR NextThreadId = 1;
};

// DCs handed out by GetDC, GetWindowDC and BeginPaint; the screen overlay; LockWindowUpdate.
struct PaintState {
    std::unordered_map<HDC, DCInfo> DCs;
    std::shared_ptr<gdi::Surface> Overlay; // XOR pixels over the primary screen; null when clear
    std::vector<InvertedRect> Frame;       // what InvertScreenRects left inverted on the screen
    HWND Locked = nullptr;                 // LockWindowUpdate's window
    // Top-level windows taking a new size: their layout runs (WM_SIZE, aligning) and paints once
    // it is done, not at each step of it.
    std::vector<HWND> Resizing;
};

struct TrayState {
    std::vector<TrayEntry> Icons;
    std::uint64_t NextKey = 1;
    ClickRecord LastClick; // the display reports presses only: double clicks are told here
};

struct State {
    std::unique_ptr<backend::Backend> Display;
    WindowTree Tree;
    InputState Input;
    QueueState Queue;
    TimerState Timers;
    PaintState Paint;
    TrayState Tray;
};

State& S();
// Starts with the environment's backend when nothing was started yet.
State& Started();

// The live window behind a handle, or null.
Window* Get(HWND h);
Window* Root(Window* w);
bool IsTopLevel(const Window* w);
// True when the window and all its ancestors are visible (and no top-level ancestor is minimized).
bool IsReallyVisible(const Window* w);
// Delivers a message to the window procedure (trace, re-entrancy count, deferred free).
LRESULT Deliver(Window* w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendTo(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

// Geometry helpers.
int Width(const RECT& r);
int Height(const RECT& r);
// The window's top-left in its root's window coordinates.
POINT OriginInRoot(const Window* w);
// The window's top-left on the screen.
POINT ScreenOrigin(const Window* w);
RECT ScreenRect(const Window* w);
// The desktop window has no Window of its own: its handle is one never given to a window, and it covers
// the primary monitor, in screen coordinates that are also its client coordinates.
bool IsDesktop(HWND h);
RECT DesktopRect();
RECT ClientScreenRect(const Window* w);
// The part of the window (client only or whole) that can be seen and drawn on, in root window
// coordinates: clipped by the ancestors' client areas, the siblings above, optionally the children,
// and the root's window region.
gdi::Rgn VisibleRegion(Window* w, bool clientOnly, bool clipChildren);
// Drawing of the window does not reach the screen: it or an ancestor has redrawing off or is locked
// by LockWindowUpdate.
bool Frozen(const Window* w);

// Windows in stacking order.
// Puts the window on top, with the windows it owns (or that are shown over it) above it.
void RaiseTopLevel(Window* w);
// The end of the owner chain (the window itself when it has no owner).
Window* RootOwner(Window* w);
// The window the display keeps w above: its owner, or for a form of an owner that never shows, the
// window it was shown over. Null for none.
Window* DisplayOwner(const Window* w);
// True when w is kept above `over`, directly or through the windows between them.
bool KeptAbove(const Window* w, const Window* over);
// A drop shadow: a click-through layered window that another window owns (and not top-most). It lies
// directly below its owner, so that it darkens what is beside the owner and never a window above
// the owner.
bool KeptBeneathOwner(const Window* w);
// Hands the display the order of the top-level windows, after putting the top-most ones above the
// rest and each drop shadow directly below its owner.
void SyncNativeStacking();
// asIcon: the window goes to an icon, which the desktop lists even for an empty window.
void EnsureNative(Window* w, bool asIcon = false);
void EnsureBackBuffer(Window* w);
// The back buffer with its pixels in place: they are filled on their first use after a resize.
const std::shared_ptr<gdi::Surface>& ReadyBackBuffer(const Window* w);
void MarkDirty(Window* root, const RECT& windowRect);
void PushShape(Window* w);

// Painting (Paint.cpp).
void InvalidateWindow(Window* w, const RECT* clientRect, const gdi::Rgn* clientRgn, bool erase,
                      bool children);
void InvalidateWhole(Window* w, bool erase, bool frame);
void InvalidateParentArea(Window* w, const RECT& rectInParentClient);
// Nothing left to paint in the client area (and, with frame, in the frame).
void ValidateAll(Window* w, bool frame);
// Sends WM_NCPAINT and WM_ERASEBKGND now to the window (and its children) where pending.
void EraseNow(WindowRef w, bool children);
// The window belongs to a top-level window whose layout for a new size is under way: it paints and
// erases once that is done, not now.
bool HeldForResize(Window* w);
Window* FindWindowToPaint();
void StartPaintMessage(HWND h);
void FinishPaintMessage(HWND h, bool dropUpdate);
void ReleaseWindowDCs(HWND h);
void PresentAll();

// Activation and focus (Input.cpp).
// fromDisplay: the display itself moved the activation (a window manager gave the window the
// focus), so it is not asked again; echoing it back makes two windows hand the focus to each other
// for as long as the display's notices of older requests keep arriving.
void Activate(WindowRef w, WORD how, bool fromDisplay = false);
// The window stops being active and nothing else of ours becomes active.
void Deactivate(Window* w);
// The active window is going away: the owner or the next window in stacking order becomes active.
void ActivateNextAfter(Window* leaving);
// A window disabled by a modal one was clicked or given the focus by the display: the window of its
// owner tree that was active last (the modal one) comes forward and takes the activation.
void ActivateLastActivePopup(Window* disabled);
void SetFocusInternal(HWND h);
void DropCapture(HWND h);
// Whatever holds the mouse (a drag, a pressed button, a splitter's bar) and the window a held button
// went down in end as cancelled (WM_CANCELMODE) and the mouse is let go: every holder, or (within
// given) only those that are that window or inside it.
void CancelCapture(HWND within = nullptr);
bool CanActivate(const Window* w);
// The window under a screen point (top-level windows by stacking, then the deepest child).
Window* HitWindow(POINT screen, const std::set<HWND>* skip, bool skipDisabled);
// Keeps the layout of a shown top-level window before it takes another size.
void KeepShownLayout(Window* top);
// Where a click made at inWindow on the display's picture of the window at an earlier size (shown) lands
// now, on the screen as the window system has it; none where no layout of that size is kept.
std::optional<POINT> PointOnShownLayout(const Window* top, SIZE shown, POINT inWindow);
void CaretWindowGone(HWND h);
// Turns the next raw input event into a message; false when it gave none.
bool CookInput(const backend::Event& e, MSG& out);
void HandleDisplayEvent(const backend::Event& e);
// After a batch of native events: a focus loss that no focus gain followed deactivates.
void FinishDisplayBatch();
bool IsInputEvent(const backend::Event& e);

// Timers (Timer.cpp).
// The due timer's WM_TIMER; only a removing retrieval starts the timer's next interval.
bool NextTimerMessage(MSG& out, HWND filter, bool remove);
std::int64_t MsUntilNextTimer();
// WM_MOUSEHOVER (WM_NCMOUSEHOVER) once the pointer has rested long enough in a window tracking it.
bool NextHoverMessage(MSG& out, HWND filter, bool remove);
// The pointer moved over the window under it: a move out of the hover rectangle starts the rest again.
void PointerMovedForHover(HWND over, POINT screen);
void StartHover(UINT timeMs);
void KillWindowTimers(HWND h);

// Non-client (NonClient.cpp).
struct FrameMetrics {
    int Border = 0; // each side
    int Caption = 0;
    int ClientEdge = 0;
};
FrameMetrics PlainFrameMetrics(DWORD style, DWORD exStyle, bool child);
bool HasPlainFrame(const Window* w);
LRESULT PlainHitTest(Window* w, POINT screen);
void PaintPlainFrame(Window* w, HDC dc, bool active);
void RedrawPlainFrame(Window* w);
bool TrackFrameButton(Window* w, LRESULT hit);
int TrackSystemMenu(Window* w, POINT screen);
RECT CaptionRect(const Window* w);

// Standard scroll bars (ScrollBar.cpp). Geometry in window coordinates; thumb extent measured from the
// bar's start (both 0 when no thumb is drawn).
struct ScrollGeometry {
    RECT Bar{};
    int Arrow = 0;
    int ThumbTop = 0;
    int ThumbBottom = 0;
};
ScrollGeometry ScrollBarGeometry(Window* w, int bar);
// Takes the shown bars off a client rectangle (window coordinates) in default WM_NCCALCSIZE.
void ScrollBarInsets(const Window* w, RECT& client);
LRESULT ScrollBarHitTest(Window* w, POINT screen); // HTVSCROLL, HTHSCROLL, HTSIZE or HTNOWHERE
void PaintScrollBars(Window* w, HDC windowDC);
void RedrawScrollBars(Window* w);
// The modal loop of a press on a bar: WM_VSCROLL / WM_HSCROLL until the button is released.
void TrackScrollBar(Window* w, int bar, POINT screen);

// MDI (Mdi.cpp).
void EnsureMdiClientClass();
void MdiChildCreated(Window* child); // activates a new WS_EX_MDICHILD child of an MDI client
void MdiChildGone(Window* child);    // the next child becomes active when the active one goes

// Move/size loop (MoveSize.cpp).
void RunMoveSizeLoop(WindowRef w, LRESULT hit, POINT startScreen);
MINMAXINFO QueryMinMaxInfo(Window* w);
// Tells the display the least size a managed window takes (the least tracking size its last
// WM_GETMINMAXINFO gave, never more than the size it has), for a window manager to keep to where it
// sizes the window itself.
void DeclareLeastSize(Window* w);

// Positioning (Geometry.cpp).
BOOL SetWindowPosInternal(WindowRef w, HWND after, int x, int y, int cx, int cy, UINT flags);
void ShowOwnedWindows(Window* owner, bool show);

// Input (Input.cpp).
// Notes a press of the button message `msg` on the target; true when it completes a double click with
// the press before (the next press then starts afresh). allowed: the target takes double clicks.
// madeAt: when the display made the press (Event::Time). Two presses the display timed are judged by
// its times, as they were made, however late a busy program handles them; others by when they were
// handled.
bool NoteClick(ClickRecord& last, std::uintptr_t target, UINT msg, POINT pt, std::optional<DWORD> madeAt,
               bool allowed = true);

// Notification-area icons (Tray.cpp).
void HandleTrayEvent(const backend::Event& e);
void RemoveTrayIcons(HWND h); // a window going away takes its icons along

// Cursors (Cursor.cpp).
std::shared_ptr<const gdi::Surface> IconPicture(HICON icon); // null for none or a display shape
// The drawn picture of a stock message-box icon (IDI_ERROR ... IDI_INFORMATION); null for other ids.
std::shared_ptr<gdi::Surface> StockIconImage(int id, int size);
HCURSOR StandardCursor(int id);
void ApplyCursor(HCURSOR c);
void FreeAllIcons();

// The end of the session (Session.cpp): noted when the display goes away (or a signal asks the
// program to end); the next general message retrieval sends the end-of-session messages.
void NoteSessionEnd();
void RunSessionEnd();
// The program has begun to end its loop (its quit message is posted): a signal's grace is over.
void NoteLoopEnding();

// Message loop pieces (MessageQueue.cpp).
bool Retrieve(MSG* msg, HWND hwnd, UINT min, UINT max, bool remove, bool wait);
// The next message for a loop the window system runs itself: the idle callback runs before it waits
// and the message filter sees the message first (what it consumed is skipped). False on WM_QUIT,
// which is posted again for the loop outside.
bool NextLoopMessage(MSG& m, int code);
DWORD Now32();

} // namespace win::detail
