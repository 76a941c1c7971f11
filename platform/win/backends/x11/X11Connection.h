// One connection to an X server: atoms, extensions, the compositor, monitors, the event queue, the
// pointer, cursors and the clipboard. Windows are made by x11::Window over a connection.
#pragma once

#include "platform/win/ScreenInversion.h"
#include "platform/win/backends/x11/X11Event.h"
#include "platform/win/backends/x11/X11Types.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace gdi {
class Surface;
}

namespace x11 {

class Connection {
public:
    // Opens the named display (null: the one $DISPLAY names). Null when no server answers.
    static std::unique_ptr<Connection> Open(const char* name = nullptr);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    _XDisplay* Handle() const { return FDisplay; }
    int Fd() const;
    int ScreenNumber() const { return FScreen; }
    XId Root() const { return FRoot; }
    int ScreenWidth() const;
    int ScreenHeight() const;
    // The atom of a name, interned once and cached.
    AtomId Intern(const std::string& name);

    bool HasShape() const { return FHasShape; }
    bool HasShm() const { return FHasShm; }
    // Presents through plain images from now on (to compare both paths, or for a server whose
    // shared memory misbehaves).
    void DisableSharedMemory() { FHasShm = false; }
    bool HasRender() const { return FHasRender; }
    bool HasRandr() const { return FHasRandr; }

    // A compositing manager runs when someone owns _NET_WM_CM_S<screen>.
    bool CompositorRunning();
    // Per-pixel alpha windows need a compositor and a 32-bit TrueColor visual. Without them layered
    // windows are reported absent and callers take their opaque paths.
    bool LayeredSupported();
    // The 32-bit visual (a Visual*) and its colormap; null when the screen has none.
    void* ArgbVisual() const { return FArgbVisual; }
    XId ArgbColormap() const { return FArgbColormap; }

    // Monitors from XRandR (the whole screen when it reports none), each with its work area: the
    // desktop's _NET_WORKAREA cut to the monitor, or the monitor itself when no window manager
    // publishes one. The primary monitor comes first.
    std::vector<Monitor> Monitors();
    // The work area of the current desktop, or the screen.
    win::RECT WorkArea();

    // A copy of the screen's pixels in r (32-bit, alpha 255); parts off the screen stay zero.
    std::unique_ptr<gdi::Surface> CaptureScreen(const win::RECT& r);
    // Stacks the given mapped windows in this order, the first on top. Windows a window manager has
    // put into its frames are no siblings of ours: they are stacked through the manager.
    void Restack(const std::vector<XId>& topToBottom);
    // A window manager that follows the desktop conventions runs (its check window is in place).
    bool WindowManagerRunning();
    // The window a managed window is kept above (its WM_TRANSIENT_FOR), kNoXId for none: raised with it.
    void NoteOwner(XId window, XId owner) {
        if (owner)
            FOwners[window] = owner;
        else
            FOwners.erase(window);
    }
    // A drop shadow: the override-redirect window is kept directly below its owner (below the frame a
    // window manager put the owner in) from now on, whoever restacks either of them. The owner may be
    // kNoXId until it is known. Under a manager that keeps the windows it does not manage above its
    // own, it lies directly above the frame instead, while that frame is the topmost of the manager's.
    void KeepBeneath(XId window, XId owner);
    // Shows or hides such a window. It is on the screen only while its owner is, and always directly
    // below it: it is mapped once the owner is viewable, after it has been stacked there, and taken
    // off while the owner is not (a manager iconifying it, framing it in its own time).
    void ShowBeneath(XId window, bool show);
    // The manager keeps the windows it does not manage above its own: shadows lie above their frames.
    bool ShadowsOnTop() const { return FShadowsOnTop; }
    // The window and all its ancestors are mapped: only such a window may take the focus.
    bool Viewable(XId window);
    // The server's keyboard focus is on the window now (asked of the server, not read from events).
    bool HasFocus(XId window);
    // The user has gone to another program since their latest act with us (our launch, until they first
    // press a key or button in our windows or bring one of them back from an icon): the keyboard focus
    // is now in a window another program shows through the window manager, it went there after that
    // act, and the user has made some input since. The window we were started from, a window the
    // manager focused when our launcher closed, or one it focused when a window of ours went away, is
    // not the user's going elsewhere; a manager's own window that holds the focus while no program has
    // it never counts.
    bool FocusElsewhere();
    // Server time of the user's latest act with us: a press or release of a key or button in our
    // windows, or the manager bringing one of them back from an icon at the user's request (a task
    // bar's button); our launch before any. The time a window the user's act makes is shown with.
    unsigned long UserTime() const { return FUserTime; }
    // The user acted on our windows through the manager at that server time (it restored one).
    void NoteUserAct(unsigned long time);
    // The window, ours, has just been given the focus: where the manager made it the active window (a
    // task bar's button, a click on it), the time of that is noted.
    void NoteActivated(XId window);
    // The time a focus request of ours carries: the user's latest act with us, or the manager's later
    // activation of one of our windows, which a window that hands the focus on (a disabled owner to its
    // dialog) asks with; with an older one the server would drop the request.
    unsigned long FocusTime() const;
    // The serial the next request will carry: an event whose serial is lower was made before the server
    // handled that request.
    unsigned long NextRequestSerial() const;
    // The launcher's startup notification id (DESKTOP_STARTUP_ID); empty when it gave none.
    const std::string& StartupId() const { return FStartupId; }
    // Tells the launcher our start is complete (its busy feedback ends): the startup notification's
    // "remove" message, once. Nothing without an id.
    void EndStartupNotification();
    // X errors this connection has seen outside an ErrorTrap since it opened (the requests that
    // failed are dropped quietly; a run that makes none sends only requests that fit the screen).
    static unsigned long UntrappedErrors();
    void Iconify(XId window);
    // The window manager shows the window as an icon now (its WM_STATE).
    bool Iconic(XId window);
    // The manager's own states of a window that the window system keeps none of in the manager's
    // terms (_NET_WM_STATE): maximized each way, and full-screen, as they are now. Maximized both ways
    // is the window's maximized state; one way alone (a tile, a half maximize) is the manager's own
    // size for the window along that side, and no maximized state.
    struct ManagerStates {
        bool vertical = false;
        bool horizontal = false;
        bool fullScreen = false;
        bool Maximized() const { return vertical && horizontal; }
        bool Tiled() const { return vertical != horizontal; }
        bool Any() const { return vertical || horizontal || fullScreen; }
    };
    ManagerStates ReadManagerStates(XId window);
    // Asks the manager to take those of them it holds off a mapped window.
    void DropManagerStates(XId window, const ManagerStates& held);
    // A notice of a change of the window's _NET_WM_STATE that the server has sent already, taken out of
    // its turn and translated into out (the states read as they are now). Nothing is asked of the
    // server unless such a notice is there. False when none is.
    bool TakeStateNotice(XId window, Event& out);
    // Asks the manager to add or remove one or two of a mapped window's _NET_WM_STATE atoms (the
    // EWMH's client message to the root window, from an application); second may be null.
    void AskManagerState(XId window, bool add, const char* first, const char* second = nullptr);

    // ---- the drag frame ----
    // Shows exactly these rectangles as the drag frame, each in a window of ours above every other
    // window (black, or a checkerboard of black and white lined up with the screen), and hides the
    // rest; an empty list hides the frame. Nothing is read from the screen and the server is never
    // held, so other programs go on drawing and answering during a drag.
    void ShowFrame(const std::vector<win::InvertedRect>& rects);

    // ---- events ----
    // The connection to the server broke (the server ended or the link went down); nothing sent
    // reaches it any more, and no event comes.
    bool Lost() const { return FLost; }
    void MarkLost() { FLost = true; }
    // Sends what is buffered to the server.
    void Flush();
    // Flushes and waits for the server's answer to everything sent so far.
    void Sync();
    // True when an event is queued or can be read without waiting.
    bool Pending();
    // Takes queued events until one translates into a neutral event; events this layer answers
    // itself (selection requests, keyboard mapping changes) are consumed on the way. False when the
    // queue ran dry without one.
    bool NextEvent(Event& out);
    // The key is up from now on (its release will not come here): its next press is no repeat.
    void KeyEnded(unsigned keycode);
    // Server time of the latest event seen (for grabs and selection ownership).
    unsigned long LastTime() const { return FLastTime; }
    // A part of the backend with X windows of its own (the tray's icons) sees each event (an XEvent)
    // before this layer does, and takes it by returning true.
    void SetEventFilter(std::function<bool(void* xevent)> filter) { FFilter = std::move(filter); }

    // ---- pointer ----
    win::POINT PointerPosition();
    void WarpPointer(int x, int y);
    // Routes every pointer event (and with keyboard set, every key) to the window until
    // UngrabPointer: the move/size loop and mouse capture. False when another client holds a grab.
    bool GrabPointer(XId window, bool keyboard = false, XId cursor = kNoXId);
    void UngrabPointer();

    // ---- cursors ----
    // A standard shape from the cursor font; the connection keeps it until it closes.
    XId StandardCursor(CursorKind kind);
    // A cursor from a 32-bit picture with straight alpha; NoXId when the server lacks XRender.
    // The caller frees it with FreeCursor.
    XId CreatePictureCursor(const gdi::Surface& picture, int hotX, int hotY);
    void FreeCursor(XId cursor);
    void SetWindowCursor(XId window, XId cursor);

    // ---- clipboard (the CLIPBOARD selection) ----
    // Takes the selection and answers other clients' requests for the text from now on.
    bool SetClipboardText(const std::string& utf8);
    // Reads the selection's text, waiting at most timeoutMs for its owner. False when there is no
    // owner, no text, or the owner did not answer in time.
    bool GetClipboardText(std::string& utf8, int timeoutMs);
    // Takes the selection with a PNG picture in place of text (offered as image/png).
    bool SetClipboardPng(const std::string& png);
    // Reads the selection's picture as PNG bytes; false without an owner, a picture or an answer.
    bool GetClipboardPng(std::string& png, int timeoutMs);
    // True while this connection owns the selection.
    bool OwnsClipboard() const { return FOwnsClipboard; }

    void Beep();

    // The windows of this program (x11::Window registers itself), for what the connection keeps
    // per window.
    // managed: the window is left to a window manager (not override-redirect).
    void RememberWindow(XId window, bool managed) {
        FWindows.insert(window);
        if (managed) FManaged.insert(window);
    }
    void ForgetWindow(XId window);

private:
    Connection() = default;
    bool Init(_XDisplay* display);
    bool Translate(void* xevent, Event& out);
    std::string TypedText(void* keyEvent, unsigned long keysym);
    // The input context (an XIC) of one of our windows, made on first use; null without an input
    // method.
    void* InputContext(XId window);
    bool HandleOwnEvent(void* xevent);
    // Follows our top-level windows into and out of a window manager's frames.
    void NoteParent(XId window, XId parent);
    void RestackFramed(const std::vector<XId>& topToBottom);
    // The root's child that holds the window: the window itself, or the frame a manager put it in.
    XId FrameOf(XId window);
    // A change among the root's children (an XEvent): a shadow whose owner's frame moved in the stack,
    // or that a window was put right above, goes back below its frame (under a manager that keeps
    // shadows on top: stays above it, or comes off while another window is over the frame).
    void FollowRootChange(void* xevent);
    // The topmost viewable window among the root's children that is not override-redirect, as the
    // server's notices tell (no request).
    XId TopManaged() const;
    // Reads the root's children as they are now: the stack the notices change from then on.
    void ReadRootStack();
    // A notice about the root's children (an XEvent) applied to the stack kept of them; one made before
    // the stack was read is in it already.
    void FollowRootStack(const void* xevent);
    // Every shadow to its place: below its frame, or above it under a manager that keeps it on top.
    void PlaceAllShadows();
    // Where a shadow is in the root's stack: 0 directly below its owner's frame (or not known), 1 above
    // the frame, -1 lower down.
    int PlaceOfShadow(XId window);
    // Stacks a shadow directly below its owner's frame now, and maps it when it is to be shown and the
    // owner is viewable (under a manager that keeps shadows on top: ShowAboveFrame).
    void PlaceBeneath(XId window);
    // The owner (or the frame holding it) came on the screen or went off it: its shadows follow.
    void FollowOwnerMap(XId window, bool mapped);
    // Where the window stands on the screen now, at its size now (asked of the server); false where it
    // cannot be told.
    bool PlaceNow(XId window, win::RECT& place);
    // The window is, or lies inside, a top-level window of another program that a manager manages.
    bool InOthersClient(XId window);
    // A user's press or release: the time of the latest is the user time.
    void NoteUserAction(void* xevent);
    // The server's time now: the stamp of a change to a property of our own.
    unsigned long ServerTimeNow();
    // The keyboard focus was set after that server time, by anyone: the server keeps the time of the last
    // change and refuses a focus request stamped earlier.
    bool FocusMovedSince(unsigned long time);
    // The manager changed its record of the active window (the root's _NET_ACTIVE_WINDOW) after that
    // server time; true where it keeps none.
    bool ActiveChangedSince(unsigned long time);
    // The manager's record of the active window, and the time of its latest change that the read
    // shows, from the notices queued; false where it keeps none.
    bool ReadActive(XId& active);
    // The user pressed, released or moved anything anywhere since that server time (the server's idle
    // time).
    bool UserInputSince(unsigned long time);
    // The state a manager gives the window (WM_STATE: withdrawn, normal, iconic); -1 for none.
    long WmState(XId window);
    void AnswerSelectionRequest(void* request);
    enum class SelectionResult { Answered, Refused, TimedOut };
    SelectionResult WaitForSelection(AtomId property, int timeoutMs, std::string& data, AtomId& type);

    _XDisplay* FDisplay = nullptr;
    int FScreen = 0;
    XId FRoot = kNoXId;
    bool FHasShape = false;
    bool FHasShm = false;
    bool FHasRender = false;
    bool FHasRandr = false;
    int FRandrEventBase = 0;
    bool FKeyboardGrabbed = false;
    void* FArgbVisual = nullptr;
    XId FArgbColormap = kNoXId;
    XId FHelper = kNoXId; // an unmapped window that owns the selection and receives conversions
    unsigned long FLastTime = 0;
    unsigned long FUserTime = 0;      // UserTime(): our launch in server time (X11Launch.h) at first
    unsigned long FActivated = 0;     // server time the manager last made one of our windows the active one
    bool FUserActed = false;          // FUserTime is the user's act with us, no longer our launch
    unsigned long FActiveChanged = 0; // server time of the latest change to the root's _NET_ACTIVE_WINDOW
    std::string FStartupId;           // StartupId(); emptied once the start is told complete
    std::map<std::string, AtomId> FAtoms;
    std::map<int, XId> FCursors;
    void* FInputMethod = nullptr;        // an XIM
    std::map<XId, void*> FInputContexts; // XICs by window
    std::set<XId> FWindows;
    std::set<XId> FManaged;            // our windows a window manager manages when one runs
    std::set<XId> FFramed;             // our windows whose parent is a window manager's frame
    std::set<XId> FPlaceToConfirm;     // framed windows mapped and not yet on the screen (PlaceNow then)
    std::vector<XId> FLastFramedOrder; // the order last asked of the manager
    std::map<XId, XId> FOwners;        // managed windows and the windows they are kept above
    struct Beneath {
        XId owner = kNoXId;
        XId above = kNoXId;  // the window it was last seen right above
        bool shown = false;  // the window system shows it
        bool mapped = false; // mapped now: shown, and its owner viewable
    };
    // Takes a drop shadow off the screen where it is on it.
    void TakeOff(XId shadow, Beneath& entry);
    // Under a manager that keeps shadows above its windows: shows the shadow directly above its owner's
    // frame while that frame is the topmost window the manager manages (topManaged), and takes it off
    // while not.
    void ShowAboveFrame(XId window, Beneath& entry, XId topManaged);
    std::map<XId, Beneath> FBeneath; // drop shadows
    std::map<XId, XId> FFrameOf;     // an owner of a shadow and the root's child that holds it
    bool FWatchingRoot = false;      // the root's children's changes are reported to us
    // The root's children, bottom first, while they are watched: a window manager's frames, other
    // programs' and our own unmanaged windows.
    struct RootChild {
        XId window = kNoXId;
        bool mapped = false;
        bool overrideRedirect = false;
    };
    std::vector<RootChild> FRootStack;
    unsigned long FRootStackSerial = 0; // the serial of the read of FRootStack
    XId FTopPlaced = kNoXId;            // the topmost managed window the shadows were last placed for
    bool FShadowsOnTop = false; // the manager keeps shadows above its windows: they lie above their frames
    int FWindowManager = -1;    // -1 not yet known, else whether one runs
    bool FLost = false;
    bool FOwnsClipboard = false;
    std::string FClipboard;
    bool FClipboardIsPng = false;     // FClipboard holds PNG bytes, not text
    unsigned char FKeysDown[32] = {}; // a bit per key code, for telling auto-repeat apart

    std::function<bool(void*)> FFilter; // SetEventFilter
    // The drag frame's windows, made on first use and kept for the next drag.
    struct FrameWindow {
        XId Id = kNoXId;
        win::InvertedRect Shown{};
        bool Mapped = false;
    };
    XId MakeFrameWindow();
    std::vector<FrameWindow> FFrameWindows;
    XId FHalftone[2] = {kNoXId, kNoXId}; // 2x2 tiles: black on the odd pixels, black on the even
};

} // namespace x11
