// The window system's display backend on an X server.
#pragma once

#include "platform/win/Backend.h"
#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11Tray.h"
#include "platform/win/backends/x11/X11Window.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace win::backend {

class X11Backend : public Backend {
public:
    // Opens the named display (null: $DISPLAY); null when no server answers.
    static std::unique_ptr<X11Backend> Open(const char* display = nullptr);
    ~X11Backend() override;

    x11::Connection& Connection() { return *FC; }
    // The X window mirroring a native id (for tests and diagnostics).
    x11::Window* Find(NativeId window);
    // The X windows of the notification-area icons (for tests and diagnostics).
    std::vector<x11::XId> TrayIconWindows() const { return FTray->IconWindows(); }

    const char* Name() const override { return "x11"; }
    std::vector<MonitorDesc> Monitors() override;
    bool HasCompositor() override;
    std::unique_ptr<gdi::Surface> CaptureScreen(const win::RECT& r) override;

    NativeId CreateNative(const NativeWindowDesc& desc) override;
    void DestroyNative(NativeId window) override;
    void ShowNative(NativeId window, bool show, bool activate) override;
    void SetBounds(NativeId window, const win::RECT& rect) override;
    void SetTitle(NativeId window, const std::string& title) override;
    void SetLeastSize(NativeId window, win::SIZE least) override;
    void SetTopMost(NativeId window, bool topMost) override;
    void SetOwner(NativeId window, NativeId owner) override;
    void Restack(const std::vector<NativeId>& topToBottom) override;
    void Activate(NativeId window) override;
    void Minimize(NativeId window) override;
    void SetShape(NativeId window, const std::vector<win::RECT>* bounding,
                  const std::vector<win::RECT>* input) override;
    void SetOpacity(NativeId window, std::uint8_t alpha) override;
    void SetPerPixelAlpha(NativeId window, bool on) override;
    void Present(NativeId window, const std::shared_ptr<gdi::Surface>& backBuffer,
                 const win::RECT& dirty) override;

    // An unmanaged, input-transparent window above the others, shaped to the pixels the overlay
    // changes and showing the screen under it with them inverted.
    void SetScreenOverlay(std::shared_ptr<const gdi::Surface> xorPixels, win::POINT origin) override;

    // Shown in windows of our own above every other (the server cannot invert pixels it is not shown).
    void InvertScreen(const std::vector<win::InvertedRect>& changed,
                      const std::vector<win::InvertedRect>& shown) override;

    // Docks the icon in the desktop's system tray (X11Tray.h).
    bool SetTrayIcon(std::uint64_t key, const TrayIconDesc* icon) override;

    void GrabPointer(NativeId window, bool keyboard) override;
    void ReleasePointer() override;
    void SetCursor(NativeId window, const CursorShape& shape) override;
    win::POINT GetCursorPos() override;
    void SetCursorPos(win::POINT p) override;

    bool GetClipboardText(std::string& text) override;
    bool SetClipboardText(const std::string& text) override;
    bool SetClipboardImage(const gdi::Surface& image) override;
    std::unique_ptr<gdi::Surface> GetClipboardImage() override;
    void Beep() override;

    bool NextEvent(Event& out, int timeoutMs) override;
    void Wake() override;
    void Sync() override;
    bool HasFocus(NativeId window) override;
    // Shown by the server (and the manager) with a picture presented.
    bool OnScreen(NativeId window) override;
    // Ends the launcher's startup notification.
    void StartupComplete() override;

private:
    struct Follow {
        win::RECT ownerAt;
        win::RECT bounds;
    };
    // A window's bounding and input shapes, as rectangles in window coordinates; none: the whole window.
    struct Shape {
        std::optional<std::vector<win::RECT>> bounding, input;
    };
    struct Native {
        std::unique_ptr<x11::Window> window;
        // The drop shadow beside it: a click-through window with per-pixel alpha, just below it in the
        // stacking order; only where a compositor blends it.
        std::unique_ptr<x11::Window> shadow;
        std::unique_ptr<gdi::Surface> shadowPicture;
        std::shared_ptr<gdi::Surface> shown; // the last back buffer presented, for exposures
        std::deque<win::RECT> requested;     // bounds asked for and not yet confirmed by the server
        // Bounds asked for that the manager answered otherwise (in steps, or with bounds of its own
        // first), and that it may still give.
        std::deque<win::RECT> answeredOtherwise;
        // A new size for a window on the screen waits for its picture at that size: the two go to
        // the server in one step.
        std::optional<win::RECT> wanted;
        win::RECT given{}; // the bounds the server last told of
        // A window kept beneath its owner (a form's drop shadow) under a window manager: the bounds
        // asked for it, and the owner's bounds asked for at the time, which the owner takes when the
        // manager gives them.
        std::optional<Follow> follow;
        bool heldOff = false;           // a shadow taken off the screen until it follows its form
        Shape shape;                    // as the server has it
        std::optional<Shape> nextShape; // for the size in flight, once the server has given it
        bool minimized = false;
        // The serial of our last request to turn the window into an icon: a notice of its state made
        // before it is no answer to that request.
        unsigned long minimizedAt = 0;
        // Since that request: the notices of the window's state, and whether one read the icon state.
        int stateNotices = 0;
        bool iconicSince = false;
        // Hidden with its owner, which the manager iconified and took this window along with: it stays
        // the manager's icon, so that the manager brings it back with the owner in one step.
        bool iconWithOwner = false;
        // Server times of the manager's latest changes we heard of: to the icon state, and to the normal
        // state (0: none heard). A notice is read late and tells of the state as it is then, so only
        // these times order a dialog's return against its owner's iconify.
        unsigned long iconicAt = 0;
        unsigned long normalAt = 0;
        // The manager's own states of the window, as last read; the window system keeps its own and sizes
        // the window itself, so these are taken off as soon as it asks for bounds.
        x11::Connection::ManagerStates held;
        // The manager's maximize, and its size along one side alone (a tile), the window system was told
        // of last.
        bool maximizeTold = false;
        bool tileTold = false;
        // Asked to take its states off: reads that still show them are from before it did.
        bool dropping = false;
        // The bounds the window had before each move or size of the manager's own told since the last
        // state told and the last bounds asked: where a manager tells of its maximize after its bounds,
        // those it had before it.
        std::vector<win::RECT> givenFrom;
    };

    explicit X11Backend(std::unique_ptr<x11::Connection> connection);
    bool Translate(const x11::Event& in, Event& out);
    // The manager's states as read now: a full-screen state is undone (the window system has none), and
    // the window goes back to the bounds the window system has for it; true, with out the StateChanged
    // event, where its maximize or its tile changed from what was last told.
    bool TakeManagerStates(Native& n, const x11::Connection::ManagerStates& now, Event& out);
    // The same for a notice of the states (ManagerStates) of a managed window on the screen.
    bool TakeStates(Native& n, const x11::Event& in, Event& out);
    // The bounds a window the manager now maximizes (along the sides given) had before: the latest of
    // its bounds, and of those it had before the manager's own moves and sizes told since, that does not
    // fill the work area along those sides (a manager may size the window in steps, one side first).
    win::RECT BoundsBeforeState(const Native& n, bool vertical, bool horizontal);
    // Before a request for bounds of ours: the states the manager holds go, so that it carries the
    // request out (a maximized window keeps the manager's bounds) and none stays behind ours.
    void DropManagerStates(Native& n);
    // Bounds the manager gave are outdone by bounds of ours that still wait for their picture: those
    // reach the manager after it gave these, and stand.
    static bool Outdone(const Native& n);
    Native* Lookup(NativeId window);
    // A notice of the state of a window asked to become an icon: true when it tells that the window
    // came back from the icon (the normal state after the icon state).
    bool BackFromIcon(Native& n, const x11::Event& in);
    // The manager made the window an icon along with its owner, which it iconified.
    bool IconicWithOwner(const Native& n);
    // A window that went as an icon with its owner is on the screen alone: the owner's restore, into
    // out.
    bool OwnerBack(const Native& n, Event& out);
    // The owner's restore for a press or key on a window hidden with it (out), the input itself handed
    // out next, to the window then shown again.
    bool InputBringsOwnerBack(const Native& n, Event& out);
    // The window that took a window hidden with its owner along: the first owner not hidden so.
    const Native* IconOwner(const Native& n);
    // A notice of the normal state of a window hidden with its owner, stamped at that server time, tells
    // of its return: a change after the owner became the manager's icon (or when that is unknown).
    bool ReturnedSinceOwnerWent(const Native& n, unsigned long time);
    // The server time at which the manager gave back alone a window the owner keeps above it, after the
    // owner became its icon at that server time; none where it did not.
    std::optional<unsigned long> ShownAloneSince(NativeId owner, unsigned long time);
    // The last back buffer presented has the window's size (it can be shown again as it is).
    static bool ShownFits(const Native& n);
    void PlaceShadow(Native& n, const win::RECT& rect);
    // The window to the bounds: at once, or with its picture at their size where that changes.
    void MoveTo(Native& n, const win::RECT& rect);
    // The bounds waiting for the picture now shown, with that picture.
    void ApplyWithPicture(Native& n);
    // Asks the server for the bounds; the backend's own shadow goes with them where no manager comes
    // between.
    void ApplyBounds(Native& n, const win::RECT& rect);
    // The bounds the window system has for the window: asked for, or to be asked for with its picture.
    static win::RECT Target(const Native& n);
    static bool Fits(const gdi::Surface& picture, const win::RECT& rect);
    // A managed window under a window manager: its bounds change when the manager gives them.
    bool ThroughManager(const Native& n);
    // The server told the window's bounds: its edges, its shadow and the windows kept beneath it go
    // where it is.
    void FollowServer(Native& n, const win::RECT& given);
    // A window kept beneath the owner to the bounds asked for it, placed by the owner's on the server.
    void FollowOwner(Native& n, const Native& owner);
    // The shadows following the owner off the screen until they follow its new bounds.
    void HoldShadowsOff(Native& owner);
    void ApplyShape(Native& n, const Shape& shape);
    static Shape Union(const Shape& a, const Shape& b);
    // The window system has asked for a size the server has not given the window yet.
    bool SizeInFlight(const Native& n);
    // The windows a window hidden from Area leaves uncovered show their retained pixels there at
    // once: the server leaves the hidden window's pixels there (our windows have no background), and
    // its exposure events come only when the window system next looks at the queue, which long work on
    // its thread delays.
    void ShowAgainUnder(const win::RECT& Area);
    // Our pixels put on the screen while a drag frame is shown go under it: the frame comes off first
    // and back on after, so that erasing it later restores them instead of leaving a trace.
    void ShowPixels(x11::Window& window, const gdi::Surface& pixels, const win::RECT& part);

    std::unique_ptr<x11::Connection> FC;
    std::unique_ptr<X11Tray> FTray;
    std::map<NativeId, Native> FWindows;
    std::map<x11::XId, NativeId> FShadowOwners; // shadow window -> the window it belongs to
    std::map<std::uintptr_t, x11::XId> FPictureCursors;
    int FWakeFd = -1;
    bool FPointerOutside = false; // the pointer left our windows and has not come back yet
    bool FLossReported = false;   // DisplayLost was handed out
    std::optional<Event> FNext;   // handed out before anything the server sends after
    // Keys down in our windows, by key code: the window the press went to and the key's code. A key
    // whose window goes before its release (a dialog its press closed) is up from then on: its release
    // is handed out as the keyboard would send it, to the window that has the focus then (another
    // program may send the press alone to that window, and its release to no window at all), and the
    // release that may still come is no news.
    struct HeldKey {
        NativeId window;
        unsigned virtualKey;
    };
    std::map<unsigned, HeldKey> FKeysHeld;
    std::set<unsigned> FKeysEnded;
    std::deque<Event> FEndedKeys;
    void EndKeysIn(NativeId window);
    std::vector<MonitorDesc> FMonitors; // as last seen
    NativeId FOverlay = 0;
    win::POINT FLastPointer;
};

} // namespace win::backend
