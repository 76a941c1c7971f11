// The seam between the window system and the machine's display.
//
// The window system keeps every window, its tree, styles, rectangles, regions, alpha, stacking, focus,
// activation and capture itself, and does all hit testing itself. A backend only mirrors the
// top-level windows as native windows, shows their back buffers, and turns native input into the
// neutral events below, which the window system routes through its own hit testing, capture,
// activation and focus code (so that synthetic input in tests and real input behave alike).
//
// Threading: every call is made on the GUI thread, except Wake, which any thread may call.
// Ownership: the window system owns the back buffers (it may ask the backend to allocate them) and
// every window; the backend owns its native resources and frees what is left in its destructor.
// Coordinates: rectangles and points are screen pixels unless a comment says "window coordinates"
// (origin at the top-left of the top-level window, frame included).
#pragma once

#include "platform/gdi/Surface.h"
#include "platform/gdi/Types.h"
#include "platform/win/ScreenInversion.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win::backend {

// The backend's name for a native top-level window; 0 means none.
using NativeId = std::uintptr_t;

// What a top-level window is, which decides how it is mirrored natively.
enum class NativeKind {
    Managed, // an ordinary form: managed by the window manager, without any decoration of its own
    Popup,   // a drop-down or other popup window that never takes focus (override-redirect)
    Menu,    // a menu level (override-redirect)
    Hint,    // a hint window (override-redirect)
    Glow,    // a glow or shadow layer (override-redirect, normally layered and click-through)
    Shadow,  // a form's drop shadow: a click-through layer kept directly below its owner
};

struct NativeWindowDesc {
    NativeKind Kind = NativeKind::Managed;
    win::RECT Rect;          // screen rectangle of the whole window
    NativeId Owner = 0;      // the owner's native window (transient-for), 0 for none
    bool TopMost = false;    // kept above non-top-most windows
    bool Layered = false;    // needs an alpha channel (per-pixel or constant alpha)
    bool ToolWindow = false; // not listed in the task bar
    bool DropShadow = false; // CS_DROPSHADOW: a soft shadow where the display can blend one
    bool NoActivate = false; // WS_EX_NOACTIVATE: never takes the activation or the keyboard focus
    std::string Title;       // UTF-8; shown by the window manager and the task bar
};

struct MonitorDesc {
    win::RECT Monitor; // the monitor's rectangle
    win::RECT Work;    // the part not taken by panels and task bars
    bool Primary = false;
};

// A cursor shape: one of the standard shapes (Standard = the IDC_ number, e.g. 32512 for the arrow),
// or an image (Standard = 0) with its hot spot. Key identifies the cursor for caching: the same
// key always means the same shape.
struct CursorShape {
    int Standard = 32512;
    const gdi::Surface* Image = nullptr; // 32-bit, straight alpha
    win::POINT HotSpot;
    std::uintptr_t Key = 0;
};

enum class EventType {
    None,
    MouseMove,    // Point
    ButtonDown,   // Point, Button
    ButtonUp,     // Point, Button
    Wheel,        // Point, WheelDelta
    KeyDown,      // VirtualKey, Text, Repeat
    KeyUp,        // VirtualKey
    FocusIn,      // Window: the window manager gave keyboard focus to this native window
    FocusOut,     // Window: it lost keyboard focus (to a window of another program or to none)
    Expose,       // Window, Rect (window coordinates): show the back buffer there again
    Configure,    // Window, Rect: the window manager moved or resized the window
    CloseRequest, // Window: the user asked the window manager to close the window
    Minimized,    // Window: the window manager iconified the window
    Restored,     // Window: the window manager brought it back from the icon
    // Window, Maximized, Tiled: the window manager maximized the window, gave it a size of its own
    // along one side alone (a tile, a half maximize: no maximized state), or gave it back its size, by
    // itself (its key or menu, another program's request); its bounds come as a Configure after this.
    StateChanged,
    DisplayChange, // monitors or work areas changed
    DisplayLost,   // the display went away (its server ended): nothing is shown and no input comes
    PointerLeft,   // the pointer left all native windows of this program (Point = last position)
    TrayInput,     // TrayIcon, TrayMessage, Point: the user acted on a notification-area icon or its balloon
    TrayRestarted, // the notification area started again, or went away: its icons are gone
};

enum class MouseButton { Left, Right, Middle };

// Modifier and button state at the time of the event (the values of MK_* for buttons and keys).
constexpr unsigned kModLeftButton = 0x0001;   // MK_LBUTTON
constexpr unsigned kModRightButton = 0x0002;  // MK_RBUTTON
constexpr unsigned kModShift = 0x0004;        // MK_SHIFT
constexpr unsigned kModControl = 0x0008;      // MK_CONTROL
constexpr unsigned kModMiddleButton = 0x0010; // MK_MBUTTON
constexpr unsigned kModAlt = 0x1000;          // no MK_ value; VK_MENU is down

struct Event {
    EventType Type = EventType::None;
    NativeId Window = 0; // the native window the event arrived on (0 = none or unknown)
    win::POINT Point;    // pointer position in screen coordinates (mouse events)
    // Mouse events of a display whose windows may stand elsewhere than the window system has them for
    // a while (a window manager carries out the bounds asked for in its own time): the pointer's
    // position in Window, window coordinates, as the display had the window when the event happened.
    std::optional<win::POINT> InWindow;
    // With InWindow: the window's size as the display had it then, which the picture shown there had.
    std::optional<win::SIZE> InWindowSize;
    // Presses and releases: when the display made the event, in milliseconds of its own clock (which
    // need not be GetTickCount's; only two times of one display are compared); none where it keeps no
    // time. A busy program handles two presses of one double click further apart than they were made.
    std::optional<win::DWORD> Time;
    MouseButton Button = MouseButton::Left;
    int WheelDelta = 0; // multiples of 120; positive = away from the user
    unsigned Modifiers = 0;
    unsigned VirtualKey = 0; // VK_* value (key events)
    std::string Text;        // UTF-8 text the key produces under the keyboard layout ("" for none)
    bool Repeat = false;     // key auto-repeat
    win::RECT Rect;          // Expose: window coordinates; Configure: the new screen rectangle
    // Configure: no bounds asked for the window were on their way: the manager's or another program's
    // own move or size, not a step on the way to bounds the window system asked for.
    bool NoneAsked = false;
    bool Maximized = false; // StateChanged: the window manager holds the window maximized
    bool Tiled = false;     // StateChanged: it holds it maximized one way alone
    // StateChanged into a maximize or a tile from no such state: the bounds the window had before the
    // manager changed them for it (a manager may tell of its new bounds before it tells of the state).
    std::optional<win::RECT> From;
    std::uint64_t TrayIcon = 0; // TrayInput: the icon's key
    // TrayInput: WM_MOUSEMOVE, WM_LBUTTONDOWN ... or NIN_BALLOONUSERCLICK. A display that reports
    // presses only leaves double clicks to the window system, which tells them by time and Point.
    win::UINT TrayMessage = 0;
};

// A notification-area icon as the display shows it.
struct TrayIconDesc {
    std::shared_ptr<const gdi::Surface> Icon; // 32-bit straight alpha; null for none
    std::string Tip;                          // UTF-8
    std::string InfoTitle;                    // the balloon; empty Info = no balloon
    std::string Info;
    win::DWORD InfoFlags = 0; // NIIF_*
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual const char* Name() const = 0;

    // ---- screen ----------------------------------------------------------------------------------
    // At least one monitor; the first primary one is the primary monitor.
    virtual std::vector<MonitorDesc> Monitors() = 0;
    // True when windows can be drawn with alpha (constant or per-pixel) over what is below them.
    virtual bool HasCompositor() = 0;
    // A copy of the screen's pixels in r (32-bit, alpha 255), for reading what is shown.
    virtual std::unique_ptr<gdi::Surface> CaptureScreen(const win::RECT& r) = 0;

    // ---- native windows --------------------------------------------------------------------------
    virtual NativeId CreateNative(const NativeWindowDesc& desc) = 0;
    virtual void DestroyNative(NativeId window) = 0;
    // Maps or unmaps. activate: give it keyboard focus (only ever true for Managed windows).
    virtual void ShowNative(NativeId window, bool show, bool activate) = 0;
    virtual void SetBounds(NativeId window, const win::RECT& rect) = 0;
    virtual void SetTitle(NativeId window, const std::string& title) = 0;
    // The least size of a Managed window, which a window manager keeps to where it sizes the window
    // itself (the user's sizing through it, another program's request).
    virtual void SetLeastSize(NativeId window, win::SIZE least) {
        (void)window;
        (void)least;
    }
    virtual void SetTopMost(NativeId window, bool topMost) = 0;
    // The native window a Managed window is kept above (its transient owner), 0 for none.
    virtual void SetOwner(NativeId window, NativeId owner) = 0;
    // Stacking of all native windows of this program, topmost first (hidden ones included).
    virtual void Restack(const std::vector<NativeId>& topToBottom) = 0;
    // Asks the window manager to give focus to a shown Managed window.
    virtual void Activate(NativeId window) = 0;
    // The display's keyboard focus is in the window now. A focus event is read some time after the
    // display sent it, and the focus may have moved on meanwhile.
    virtual bool HasFocus(NativeId window) = 0;
    // The window's picture is on the screen: it is shown (a window manager mapped it) and has been
    // given a picture. At once where the display is in this process.
    virtual bool OnScreen(NativeId) { return true; }
    // The program's start is complete: the launcher's busy feedback ends.
    virtual void StartupComplete() {}
    virtual void Minimize(NativeId window) = 0;

    // Shape in window coordinates: the pixels drawn (bounding) and the pixels that take pointer input
    // (input). A null pointer means the whole window; an empty vector means no pixel at all.
    virtual void SetShape(NativeId window, const std::vector<win::RECT>* bounding,
                          const std::vector<win::RECT>* input) = 0;
    // Whole-window opacity 0..255 (255 = opaque), applied on top of per-pixel alpha.
    virtual void SetOpacity(NativeId window, std::uint8_t alpha) = 0;
    // True: the alpha bytes of the back buffer are the window's per-pixel alpha (straight, not
    // premultiplied). False: the back buffer is shown opaque whatever its alpha bytes hold.
    virtual void SetPerPixelAlpha(NativeId window, bool on) = 0;

    // A 32-bit top-down back buffer of the window's size, its pixels unset: the window system fills
    // them. The default makes a plain owned surface; a backend may return one over memory it can show
    // quickly (shared memory). The window system keeps it until the window is resized or destroyed,
    // and then drops it before DestroyNative.
    virtual std::shared_ptr<gdi::Surface> CreateBackBuffer(NativeId window, int width, int height) {
        return std::make_shared<gdi::Surface>(width, height, 32, gdi::Surface::Unfilled{});
    }
    // Shows the part `dirty` (window coordinates) of the back buffer. The buffer stays valid and
    // unchanged until the next call for this window; the backend may keep a reference to it.
    virtual void Present(NativeId window, const std::shared_ptr<gdi::Surface>& backBuffer,
                         const win::RECT& dirty) = 0;

    // The screen overlay, above every window: pixels XORed onto what is shown (what was drawn on the
    // screen DC), screen coordinates from `origin`; null removes it. Drawing the same again cancels
    // out. A backend without an overlay ignores it.
    virtual void SetScreenOverlay(std::shared_ptr<const gdi::Surface> xorPixels, win::POINT origin) {
        (void)xorPixels;
        (void)origin;
    }
    // The drag frame, above every window: `changed` lists the rectangles inverted by this call
    // (inverting a rectangle again erases it), `shown` every rectangle of the frame once it is done.
    // A display that can invert pixels without reading them (the in-memory one) inverts `changed`;
    // one that cannot draws `shown` in windows of its own. Other programs are never kept from
    // drawing meanwhile.
    virtual void InvertScreen(const std::vector<win::InvertedRect>& changed,
                              const std::vector<win::InvertedRect>& shown) {
        (void)changed;
        (void)shown;
    }

    // ---- notification area ---------------------------------------------------------------------------
    // Shows, changes (same key) or removes (null) an icon; false when the display has no notification
    // area (then nothing of the icon is kept). When an area starts later or again, or goes away, the
    // display reports TrayRestarted: the windows are told, to add their icons anew where they can.
    virtual bool SetTrayIcon(std::uint64_t key, const TrayIconDesc* icon) {
        (void)key;
        (void)icon;
        return false;
    }

    // ---- pointer and cursor ----------------------------------------------------------------------
    // Routes all pointer events to this window until ReleasePointer (SetCapture, the move/size loop).
    // keyboard: also take the keyboard (the move/size loop, so that Escape arrives).
    virtual void GrabPointer(NativeId window, bool keyboard) = 0;
    virtual void ReleasePointer() = 0;
    virtual void SetCursor(NativeId window, const CursorShape& shape) = 0;
    virtual win::POINT GetCursorPos() = 0;
    virtual void SetCursorPos(win::POINT p) = 0;

    // ---- clipboard and sound ---------------------------------------------------------------------
    virtual bool GetClipboardText(std::string& text) = 0;
    virtual bool SetClipboardText(const std::string& text) = 0;
    // A 32-bit picture in place of the clipboard's text; false when the display takes no pictures.
    virtual bool SetClipboardImage(const gdi::Surface& image) {
        (void)image;
        return false;
    }
    // A copy of the clipboard's picture; null when it holds none.
    virtual std::unique_ptr<gdi::Surface> GetClipboardImage() { return nullptr; }
    virtual void Beep() = 0;

    // ---- events ----------------------------------------------------------------------------------
    // Takes the next native event. Waits up to timeoutMs when none is pending (0 = do not wait,
    // negative = no limit); returns false on timeout or when Wake was called. The backend may call
    // win::Sleep for the wait so that a virtual clock moves instead of the thread sleeping.
    virtual bool NextEvent(Event& out, int timeoutMs) = 0;
    // Makes a waiting NextEvent return (a message was posted from another thread). Thread-safe.
    virtual void Wake() = 0;
    // Returns once the display has carried out every request sent so far; the events it sent in
    // answer (exposures of what a moved or unmapped window uncovered) are then waiting for NextEvent.
    // Nothing to wait for where the display is in this process.
    virtual void Sync() {}
};

// ---- choosing a backend ------------------------------------------------------------------------------
using BackendFactory = std::function<std::unique_ptr<Backend>()>;

// The X11 backend, when built: null when no display can be opened. Defined in backends/x11.
std::unique_ptr<Backend> CreateX11Backend();

// Makes the backend named by VANTLOR_BACKEND ("headless" or "x11"); without it, x11 when DISPLAY is
// set, else headless. Falls back to headless when x11 cannot start.
std::unique_ptr<Backend> CreateDefaultBackend();

} // namespace win::backend
