/*
 * Looks at and acts on an X display as a client of its own: it reads attributes, properties,
 * pixels and the window tree, sends synthetic events, and plays parts of a window manager, a
 * compositor and a clipboard client. Probe keeps one connection and an unmapped helper window,
 * which receives its time stamps and clipboard answers and owns selections. The event senders and
 * window operations end in a sync, so the server has processed them on return, though a window
 * manager may still have to react. Searches through other programs' windows run with X errors
 * silenced. OtherClient has a separate connection, used to find out whether the server still
 * answers.
 */
#include "tests/platform/win/x11/XProbe.h"

#include "tests/support/WaitFor.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace x11test {

namespace {

// Returning is all it takes: Xlib ignores the value, and the request that failed reports it to its
// caller as a missing reply.
int NoFault(::Display*, XErrorEvent*) {
    return 0;
}

// The windows another program names (a client in the manager's list, a child in the tree) may be gone
// by the moment they are read: the manager lists a client a while after it went, and windows come and
// go between two requests. Such a read finds nothing; its error is nobody's fault, and Xlib's own
// handler would end the process (the window system's counts it as one of ours).
class GoneWindowsRead {
public:
    // Errors arrive some time after the request that caused them. The sync lets the previous
    // handler have those of earlier requests before the silent one takes over.
    explicit GoneWindowsRead(::Display* d) : FDisplay(d) {
        XSync(FDisplay, False);
        FPrevious = XSetErrorHandler(NoFault);
    }
    ~GoneWindowsRead() {
        // Without this round trip, an error from the last requests of the scope could arrive once
        // the previous handler is back, and end the process.
        XSync(FDisplay, False);
        XSetErrorHandler(FPrevious);
    }
    GoneWindowsRead(const GoneWindowsRead&) = delete;
    GoneWindowsRead& operator=(const GoneWindowsRead&) = delete;

private:
    ::Display* FDisplay;
    // Xlib keeps one handler for the whole process, not one per display, so errors on other
    // connections are silenced too while a scope lasts.
    int (*FPrevious)(::Display*, XErrorEvent*) = nullptr;
};

} // namespace

bool TestDisplayPromised() {
    return std::getenv("VANTLOR_X11_TEST_SERVER") != nullptr;
}

std::string TestDisplayName() {
    const char* display = std::getenv("DISPLAY");
    return display ? display : "";
}

// A display that can't be opened leaves FDisplay null and no helper window. Apart from the
// destructor, the methods that talk to the server don't check for that.
Probe::Probe(const std::string& display) {
    FDisplay = XOpenDisplay(display.c_str());
    if (!FDisplay) return;
    FHelper = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), -10, -10, 1, 1, 0, 0, 0);
    XSync(FDisplay, False);
}

Probe::~Probe() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

// False lets the server create the atom if nobody has used the name yet, so asking for an unknown
// property finds it absent instead of failing on atom 0.
unsigned long Probe::Intern(const std::string& name) {
    return XInternAtom(FDisplay, name.c_str(), False);
}

void Probe::Sync() {
    XSync(FDisplay, False);
}

unsigned long Probe::ServerTime() {
    // A change to a property of the probe's own comes back stamped; appending nothing changes nothing
    // else.
    XSelectInput(FDisplay, FHelper, PropertyChangeMask);
    XChangeProperty(FDisplay, FHelper, Intern("PROBE_TIME"), XA_INTEGER, 8, PropModeAppend, nullptr, 0);
    XEvent stamped{};
    // Sends the buffered request and blocks until a property event for the helper is there. Its
    // time is the server's clock in milliseconds, which wraps at 32 bits.
    XWindowEvent(FDisplay, FHelper, PropertyChangeMask, &stamped);
    return stamped.xproperty.time;
}

// Two requests in quick succession can carry the same millisecond. The server is asked again until
// the stamp differs from the first; testing for a difference rather than for a larger value also
// holds when the clock wraps.
void Probe::ClockMovesOn() {
    const unsigned long Before = ServerTime();
    testing_support::RunUntil([&] { return ServerTime() != Before; }, [] {});
}

bool Probe::OverrideRedirect(unsigned long window) {
    XWindowAttributes a{};
    XGetWindowAttributes(FDisplay, window, &a);
    return a.override_redirect;
}

// Being mapped is not enough: a mapped window with an unmapped ancestor is IsUnviewable and gives
// false.
bool Probe::Viewable(unsigned long window) {
    XWindowAttributes a{};
    XGetWindowAttributes(FDisplay, window, &a);
    return a.map_state == IsViewable;
}

int Probe::Depth(unsigned long window) {
    XWindowAttributes a{};
    XGetWindowAttributes(FDisplay, window, &a);
    return a.depth;
}

// The attributes give a position relative to the parent, which may be a manager's frame, so the
// window's origin is translated to the root instead. The size leaves out the border. An origin at
// (100, 50) with 300 by 200 pixels gives {100, 50, 400, 250}.
win::RECT Probe::Geometry(unsigned long window) {
    XWindowAttributes a{};
    XGetWindowAttributes(FDisplay, window, &a);
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
    return win::RECT{x, y, x + a.width, y + a.height};
}

// Reads at most 1024 atoms. A property that is absent or not of type ATOM has no items to report
// and gives an empty list, so the two can't be told apart here.
std::vector<std::string> Probe::AtomList(unsigned long window, const std::string& property) {
    std::vector<std::string> names;
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, window, Intern(property), 0, 1024, False, XA_ATOM, &type, &format,
                           &count, &after, &data) == Success &&
        data) {
        auto* atoms = reinterpret_cast<::Atom*>(data);
        for (unsigned long i = 0; i < count; ++i) {
            char* name = XGetAtomName(FDisplay, atoms[i]);
            names.push_back(name);
            XFree(name);
        }
    }
    if (data) XFree(data);
    return names;
}

std::vector<long> Probe::Cardinals(unsigned long window, const std::string& property,
                                   const std::string& type) {
    std::vector<long> values;
    ::Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(FDisplay, window, Intern(property), 0, 1024, False, Intern(type), &got, &format,
                           &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out format 32 items as longs, which take 8 bytes each on 64-bit Linux
        // although only 32 bits of each travel. Reading them as 32-bit integers would split each
        // value in two.
        auto* v = reinterpret_cast<long*>(data);
        values.assign(v, v + count);
    }
    if (data) XFree(data);
    return values;
}

unsigned long Probe::TransientFor(unsigned long window) {
    ::Window owner = 0;
    if (!XGetTransientForHint(FDisplay, window, &owner)) return 0;
    return owner;
}

// Any type is accepted, so STRING and UTF8_STRING both work as long as the items are 8 bits wide;
// other formats give an empty text. The limit counts units of four bytes, so text beyond 4096
// bytes is cut off.
std::string Probe::Text(unsigned long window, const std::string& property) {
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(FDisplay, window, Intern(property), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    if (data) XFree(data);
    return text;
}

// Two answers in one: the return value tells whether the window states a focus preference, and
// *input is what it says. *input stays untouched when there are no hints, and is written even if
// the flag is unset, so it means something only after true.
bool Probe::FocusHint(unsigned long window, bool* input) {
    XWMHints* hints = XGetWMHints(FDisplay, window);
    if (!hints) return false;
    bool has = hints->flags & InputHint;
    *input = hints->input;
    XFree(hints);
    return has;
}

// Rectangles are relative to the window's origin. A window that was never shaped reports one
// rectangle of its full extent, while an empty list means an empty region, such as an input shape
// that lets all clicks through.
std::vector<win::RECT> Probe::Shape(unsigned long window, bool input) {
    int count = 0, ordering = 0;
    XRectangle* rects =
        XShapeGetRectangles(FDisplay, window, input ? ShapeInput : ShapeBounding, &count, &ordering);
    std::vector<win::RECT> out;
    for (int i = 0; i < count; ++i)
        out.push_back(
            win::RECT{rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
    if (rects) XFree(rects);
    return out;
}

std::uint32_t Probe::Pixel(unsigned long window, int x, int y) {
    const std::vector<std::uint32_t> one = Pixels(window, win::RECT{x, y, x + 1, y + 1});
    // Marks a read that gave no image. A window whose depth isn't 32 can't produce this value by
    // itself, since Pixels clears the top byte there.
    return one.empty() ? 0xDEADBEEF : one[0];
}

// Rows run from the top, each from left to right, so pixel (x, y) of the part is at y * w + x:
// with w = 3, (2, 1) is item 5. The window has to be viewable and the part inside it; otherwise
// the server answers with an error, which goes to the handler in force.
std::vector<std::uint32_t> Probe::Pixels(unsigned long window, const win::RECT& part) {
    std::vector<std::uint32_t> pixels;
    const int w = part.right - part.left, h = part.bottom - part.top;
    if (w <= 0 || h <= 0) return pixels;
    XImage* image = XGetImage(FDisplay, window, part.left, part.top, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return pixels;
    // At depth 24 the top byte of a pixel holds no colour and is cleared so that values compare
    // equal; at depth 32 it is kept, as it can carry alpha.
    const std::uint32_t mask = image->depth == 32 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    pixels.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & mask);
    XDestroyImage(image);
    return pixels;
}

// The result need not be a window: X also uses 0 for no focus and 1 for focus that follows the
// pointer.
unsigned long Probe::FocusWindow() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(FDisplay, &focus, &revert);
    return focus;
}

// Translating from the root to the root leaves the point as it is; the call is made for its last
// result, the root's mapped child at that point. That is the manager's frame where a client has
// been reparented, and 0 over the bare root.
unsigned long Probe::WindowAt(int x, int y) {
    ::Window root = DefaultRootWindow(FDisplay), child = 0;
    int wx = 0, wy = 0;
    XTranslateCoordinates(FDisplay, root, root, x, y, &wx, &wy, &child);
    return child;
}

unsigned long Probe::Root() {
    return DefaultRootWindow(FDisplay);
}

// Finds this process's own drag windows: viewable, override-redirect, and carrying its process id.
// The type list is compared as a whole, so a window that names a second type besides DND is passed
// over. The result keeps the stacking order, lowest first.
std::vector<unsigned long> Probe::FrameWindows() {
    std::vector<unsigned long> frames;
    const long pid = static_cast<long>(getpid());
    const GoneWindowsRead reads(FDisplay);
    for (unsigned long w : StackingOrder()) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(FDisplay, w, &a) || !a.override_redirect || a.map_state != IsViewable)
            continue;
        const std::vector<std::string> type = AtomList(w, "_NET_WM_WINDOW_TYPE");
        if (type != std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DND"}) continue;
        if (Cardinals(w, "_NET_WM_PID", "CARDINAL") == std::vector<long>{pid}) frames.push_back(w);
    }
    return frames;
}

// XQueryTree lists the root's direct children from bottom to top, so the last one is the highest.
// Unmapped windows are in the list too.
std::vector<unsigned long> Probe::StackingOrder() {
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    std::vector<unsigned long> order;
    if (XQueryTree(FDisplay, DefaultRootWindow(FDisplay), &root, &parent, &children, &count)) {
        order.assign(children, children + count);
        if (children) XFree(children);
    }
    return order;
}

// Climbs until the parent is the root. A window directly below the root gives itself; one inside a
// manager's frame gives the frame. The start has to lie below the root, which has no parent to
// climb to.
unsigned long Probe::TopLevelOf(unsigned long window) {
    const ::Window root = DefaultRootWindow(FDisplay);
    ::Window at = window;
    for (;;) {
        ::Window top = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(FDisplay, at, &top, &parent, &children, &count)) return 0;
        if (children) XFree(children);
        if (parent == root) return at;
        at = parent;
    }
}

// Searches the whole tree with a stack of its own, so it also finds clients inside a manager's
// frames and windows no manager lists. Children are pushed lowest first and popped from the back,
// so of two siblings with the same title the higher one is found.
unsigned long Probe::Named(const std::string& title) {
    const GoneWindowsRead reads(FDisplay);
    std::vector<::Window> pending{DefaultRootWindow(FDisplay)};
    while (!pending.empty()) {
        const ::Window at = pending.back();
        pending.pop_back();
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned count = 0;
        // The window went after its parent was listed; the search goes on with the rest.
        if (!XQueryTree(FDisplay, at, &root, &parent, &children, &count)) continue;
        pending.insert(pending.end(), children, children + count);
        if (children) XFree(children);
        if (at != root && Text(at, "_NET_WM_NAME") == title) return at;
    }
    return 0;
}

// Considers only windows the manager lists, unlike Named, and gives the client window itself
// rather than its frame. Without a manager that keeps the list the result is 0; with equal titles
// the first in the list wins.
unsigned long Probe::Client(const std::string& title) {
    const GoneWindowsRead reads(FDisplay); // synced: the list as it is after all asked before
    for (long w : Cardinals(Root(), "_NET_CLIENT_LIST", "WINDOW"))
        if (Text(static_cast<unsigned long>(w), "_NET_WM_NAME") == title)
            return static_cast<unsigned long>(w);
    return 0;
}

std::vector<unsigned long> Probe::ClientsOf(long pid) {
    const GoneWindowsRead reads(FDisplay);
    std::vector<unsigned long> clients;
    for (long w : Cardinals(Root(), "_NET_CLIENT_LIST", "WINDOW"))
        if (Cardinals(static_cast<unsigned long>(w), "_NET_WM_PID", "CARDINAL") == std::vector<long>{pid})
            clients.push_back(static_cast<unsigned long>(w));
    return clients;
}

// The EWMH orders this list from bottom to top, so the last entry is the highest client.
std::vector<long> Probe::ClientStacking() {
    Sync();
    return Cardinals(Root(), "_NET_CLIENT_LIST_STACKING", "WINDOW");
}

unsigned long Probe::ShowWindow(const std::string& title, const win::RECT& bounds) {
    // A rectangle becomes a position and a size: {10, 20, 110, 70} is 100 by 50 at (10, 20). X
    // refuses a width or height of zero.
    const ::Window w = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), bounds.left, bounds.top,
                                           static_cast<unsigned>(bounds.right - bounds.left),
                                           static_cast<unsigned>(bounds.bottom - bounds.top), 0, 0, 0xFFFFFF);
    // Where the user asked for it: managers place it there rather than where they like.
    XSizeHints where{};
    where.flags = USPosition | USSize;
    where.x = bounds.left;
    where.y = bounds.top;
    where.width = bounds.right - bounds.left;
    where.height = bounds.bottom - bounds.top;
    XSetWMNormalHints(FDisplay, w, &where);
    XStoreName(FDisplay, w, title.c_str());
    // Named and Client compare this property, not the older name that XStoreName sets, so a window
    // without it would never be found by them.
    XChangeProperty(FDisplay, w, Intern("_NET_WM_NAME"), Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
    // Mapping comes last because a manager reads the hints and names when it is asked to map the
    // window. The sync below doesn't wait for the manager, so the window may not be viewable yet
    // on return.
    XMapWindow(FDisplay, w);
    XSync(FDisplay, False);
    return w;
}

void Probe::CloseWindow(unsigned long window) {
    XDestroyWindow(FDisplay, window);
    XSync(FDisplay, False);
}

namespace {

// Where a point of the screen lies in the window.
void ToWindow(::Display* d, unsigned long window, int x, int y, int& wx, int& wy) {
    ::Window child = 0;
    XTranslateCoordinates(d, DefaultRootWindow(d), window, x, y, &wx, &wy, &child);
}

} // namespace

// The real pointer stays where it is; only the window is told. The point is in root coordinates
// and is translated for the window: with its origin at (100, 50), (130, 70) becomes (30, 20). The
// event reaches clients that selected motion on this very window, as it isn't passed on to
// ancestors.
void Probe::SendMotion(unsigned long window, int x, int y, unsigned state) {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.window = window;
    e.xmotion.root = DefaultRootWindow(FDisplay);
    e.xmotion.x_root = x;
    e.xmotion.y_root = y;
    ToWindow(FDisplay, window, x, y, e.xmotion.x, e.xmotion.y);
    e.xmotion.state = state;
    e.xmotion.same_screen = True;
    XSendEvent(FDisplay, window, False, PointerMotionMask, &e);
    Sync();
}

// X reports the state from just before the event, and nothing is added here: to look real, a press
// of button 1 comes without Button1Mask and its release with it.
void Probe::SendButton(unsigned long window, int button, bool press, int x, int y, unsigned state) {
    XEvent e{};
    e.xbutton.type = press ? ButtonPress : ButtonRelease;
    e.xbutton.window = window;
    e.xbutton.root = DefaultRootWindow(FDisplay);
    e.xbutton.x_root = x;
    e.xbutton.y_root = y;
    ToWindow(FDisplay, window, x, y, e.xbutton.x, e.xbutton.y);
    e.xbutton.state = state;
    e.xbutton.button = static_cast<unsigned>(button);
    e.xbutton.same_screen = True;
    XSendEvent(FDisplay, window, False, press ? ButtonPressMask : ButtonReleaseMask, &e);
    Sync();
}

// Puts the keysym on the highest key code and returns that code for SendKeyCode. The mapping
// belongs to the server, so all clients see the change, and a second call replaces the keysym of
// the first.
unsigned Probe::MapSpareKey(unsigned long keysym) {
    int min = 0, max = 0;
    XDisplayKeycodes(FDisplay, &min, &max);
    KeySym syms[1] = {keysym};
    XChangeKeyboardMapping(FDisplay, max, 1, syms, 1);
    XSync(FDisplay, False);
    return static_cast<unsigned>(max);
}

// The lookup finds the key but not the level: "a" and "A" share a key on usual layouts, so Shift
// has to be in the state. A keysym on no key gives code 0.
void Probe::SendKey(unsigned long window, unsigned long keysym, bool press, unsigned state) {
    SendKeyCode(window, XKeysymToKeycode(FDisplay, keysym), press, state);
}

void Probe::SendKeyCode(unsigned long window, unsigned keycode, bool press, unsigned state) {
    // A key sent to a window that has gone (a dialog the key's press closed) reaches nothing.
    GoneWindowsRead gone(FDisplay);
    XEvent e{};
    e.xkey.type = press ? KeyPress : KeyRelease;
    e.xkey.window = window;
    e.xkey.root = DefaultRootWindow(FDisplay);
    e.xkey.state = state;
    e.xkey.keycode = keycode;
    e.xkey.same_screen = True;
    XSendEvent(FDisplay, window, False, press ? KeyPressMask : KeyReleaseMask, &e);
    Sync();
}

// With no source window the move is unconditional, and the root as destination makes x and y
// absolute. Unlike SendMotion this moves the real pointer, and the server produces the resulting
// events itself.
void Probe::WarpPointer(int x, int y) {
    XWarpPointer(FDisplay, None, DefaultRootWindow(FDisplay), 0, 0, 0, 0, x, y);
    XSync(FDisplay, False);
}

win::POINT Probe::PointerPosition() {
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &x, &y, &wx, &wy, &mask);
    return win::POINT{x, y};
}

// The mask also holds the modifier keys, so only the button bits are tested: a held Shift still
// gives true. Buttons above the fifth have no bit and go unnoticed.
bool Probe::ButtonsUp() {
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &x, &y, &wx, &wy, &mask);
    return (mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) == 0;
}

void Probe::SendCrossing(unsigned long window, bool enter, int x, int y) {
    XEvent e{};
    e.xcrossing.type = enter ? EnterNotify : LeaveNotify;
    e.xcrossing.window = window;
    e.xcrossing.root = DefaultRootWindow(FDisplay);
    e.xcrossing.x_root = x;
    e.xcrossing.y_root = y;
    // Stands for a crossing by plain movement; the other modes mean that a pointer grab began or
    // ended.
    e.xcrossing.mode = NotifyNormal;
    e.xcrossing.detail = NotifyNonlinear;
    e.xcrossing.same_screen = True;
    XSendEvent(FDisplay, window, False, enter ? EnterWindowMask : LeaveWindowMask, &e);
    Sync();
}

// Only tells the window so: the server's focus stays put, and FocusWindow still gives the old one.
// Focus is the method that moves it.
void Probe::SendFocus(unsigned long window, bool in) {
    XEvent e{};
    e.xfocus.type = in ? FocusIn : FocusOut;
    e.xfocus.window = window;
    e.xfocus.mode = NotifyNormal;
    e.xfocus.detail = NotifyNonlinear;
    XSendEvent(FDisplay, window, False, FocusChangeMask, &e);
    Sync();
}

// Asks the window to close as a manager's close button does, leaving the decision to its program,
// whereas CloseWindow destroys it outright.
void Probe::SendDeleteRequest(unsigned long window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = Intern("WM_PROTOCOLS");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    XSendEvent(FDisplay, window, False, NoEventMask, &e);
    Sync();
}

// The request goes to the root, where the manager listens through the substructure masks; the
// event's window field says which window is meant. Two states can change in one message, such as
// both directions of maximizing. The change is sent as its bare number, so the enum has to follow
// the EWMH: 0 removes, 1 adds, 2 toggles.
void Probe::AskState(unsigned long window, StateChange change, const std::string& first,
                     const std::string& second) {
    constexpr long kFromPager = 2; // the EWMH's source indication of a pager or a user's tool
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = Intern("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(change);
    e.xclient.data.l[1] = static_cast<long>(Intern(first));
    e.xclient.data.l[2] = second.empty() ? 0 : static_cast<long>(Intern(second));
    e.xclient.data.l[3] = kFromPager;
    XSendEvent(FDisplay, DefaultRootWindow(FDisplay), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    Sync();
}

// The event's count stays 0, meaning that no further expose follows, so a client that waits for
// the last of a series repaints now.
void Probe::SendExpose(unsigned long window, int x, int y, int w, int h) {
    XEvent e{};
    e.xexpose.type = Expose;
    e.xexpose.window = window;
    e.xexpose.x = x;
    e.xexpose.y = y;
    e.xexpose.width = w;
    e.xexpose.height = h;
    XSendEvent(FDisplay, window, False, ExposureMask, &e);
    Sync();
}

// Paints over whatever the owner drew, without the owner hearing of it. The pixel is a raw value
// in the window's own format. A graphics context fits only one depth, so each call makes one for
// its window.
void Probe::FillArea(unsigned long window, int x, int y, int w, int h, std::uint32_t pixel) {
    GC gc = XCreateGC(FDisplay, window, 0, nullptr);
    XSetForeground(FDisplay, gc, pixel);
    XFillRectangle(FDisplay, window, gc, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XFreeGC(FDisplay, gc);
    XSync(FDisplay, False);
}

// For a managed top-level window the server passes this to the manager as a request, as it does
// MoveResize, so the sync doesn't prove that the window has moved.
void Probe::Raise(unsigned long window) {
    XRaiseWindow(FDisplay, window);
    XSync(FDisplay, False);
}

void Probe::MoveResize(unsigned long window, int x, int y, int w, int h) {
    XMoveResizeWindow(FDisplay, window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
    XSync(FDisplay, False);
}

// The frame starts unmapped. Together with Reparent and Map it lets a test do by hand what a
// reparenting manager does to a client.
unsigned long Probe::MakeFrame(const win::RECT& bounds) {
    const ::Window w = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), bounds.left, bounds.top,
                                           static_cast<unsigned>(bounds.right - bounds.left),
                                           static_cast<unsigned>(bounds.bottom - bounds.top), 0, 0, 0);
    XSync(FDisplay, False);
    return w;
}

// The position is relative to the new parent. A mapped window is unmapped by the server, moved and
// mapped again, so its owner sees all three steps.
void Probe::Reparent(unsigned long window, unsigned long parent, int x, int y) {
    XReparentWindow(FDisplay, window, parent, x, y);
    XSync(FDisplay, False);
}

void Probe::Map(unsigned long window) {
    XMapWindow(FDisplay, window);
    XSync(FDisplay, False);
}

void Probe::Unmap(unsigned long window) {
    XUnmapWindow(FDisplay, window);
    XSync(FDisplay, False);
}

// The window has to be viewable, or the server answers with an error. Should it stop being so
// later, the focus falls back to its nearest viewable ancestor.
void Probe::Focus(unsigned long window) {
    XSetInputFocus(FDisplay, window, RevertToParent, CurrentTime);
    XSync(FDisplay, False);
}

void Probe::SetWmState(unsigned long window, bool iconic) {
    // The ICCCM's pair of state and icon window, here none. Format 32 data goes to Xlib as longs,
    // whatever their size. Only the property changes: the window is neither mapped nor unmapped.
    long state[2] = {iconic ? IconicState : NormalState, 0};
    ::Atom wmState = Intern("WM_STATE");
    XChangeProperty(FDisplay, window, wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(state), 2);
    XSync(FDisplay, False);
}

// Poses as a running EWMH manager. The root and the check window both name the check window,
// because a reader follows the root's entry and believes it only if the window found there names
// itself. The result goes to DropManagerCheck.
unsigned long Probe::NameManagerCheck() {
    ::Window check = XCreateSimpleWindow(FDisplay, DefaultRootWindow(FDisplay), -10, -10, 1, 1, 0, 0, 0);
    const ::Atom name = Intern("_NET_SUPPORTING_WM_CHECK");
    for (::Window on : {DefaultRootWindow(FDisplay), check})
        XChangeProperty(FDisplay, on, name, XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&check), 1);
    XSync(FDisplay, False);
    return check;
}

void Probe::DropManagerCheck(unsigned long check) {
    // The root's entry goes first, so that no reader finds it naming a destroyed window.
    XDeleteProperty(FDisplay, DefaultRootWindow(FDisplay), Intern("_NET_SUPPORTING_WM_CHECK"));
    XDestroyWindow(FDisplay, check);
    XSync(FDisplay, False);
}

// Programs take a compositor to be running when the selection of its screen has an owner,
// _NET_WM_CM_S0 for screen 0. Owning it is enough; nothing is composited. Switching off clears the
// owner, whoever it was.
void Probe::SetCompositor(bool running) {
    ::Atom selection = Intern("_NET_WM_CM_S" + std::to_string(DefaultScreen(FDisplay)));
    XSetSelectionOwner(FDisplay, selection, running ? FHelper : None, CurrentTime);
    XSync(FDisplay, False);
}

void Probe::SetWorkArea(int x, int y, int w, int h) {
    ::Window root = DefaultRootWindow(FDisplay);
    // A width of 0 removes the property, so that readers find none at all rather than an empty
    // area. Otherwise one rectangle is written, enough for one desktop.
    if (w == 0) {
        XDeleteProperty(FDisplay, root, Intern("_NET_WORKAREA"));
    } else {
        long area[4] = {x, y, w, h};
        XChangeProperty(FDisplay, root, Intern("_NET_WORKAREA"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(area), 4);
    }
    XSync(FDisplay, False);
}

// Only one client can grab the pointer at a time, so trying shows whether another holds it. A grab
// that succeeds is given back at once, before it can take events from anyone.
bool Probe::CanGrabPointer() {
    int result = XGrabPointer(FDisplay, DefaultRootWindow(FDisplay), False, ButtonPressMask, GrabModeAsync,
                              GrabModeAsync, None, None, CurrentTime);
    if (result == GrabSuccess) XUngrabPointer(FDisplay, CurrentTime);
    XSync(FDisplay, False);
    return result == GrabSuccess;
}

CursorPicture Probe::CurrentCursor() {
    CursorPicture out;
    XFixesCursorImage* image = XFixesGetCursorImage(FDisplay);
    if (!image) return out;
    out.width = image->width;
    out.height = image->height;
    out.hotX = image->xhot;
    out.hotY = image->yhot;
    // Each pixel comes in an unsigned long with its 32 bits of ARGB at the low end, so the cast
    // loses nothing. Rows follow one another without padding.
    for (int i = 0; i < image->width * image->height; ++i)
        out.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
    XFree(image);
    return out;
}

// Has the clipboard's owner write its data to a property of the helper and waits for word of it.
// False means that time ran out or the conversion was refused; type and data are then as the
// caller left them.
bool Probe::ConvertClipboard(const std::string& target, std::string& type, std::vector<unsigned char>& data,
                             int timeoutMs) {
    ::Atom property = Intern("PROBE_SELECTION");
    XConvertSelection(FDisplay, Intern("CLIPBOARD"), Intern(target), property, FHelper, CurrentTime);
    XFlush(FDisplay);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    XEvent e;
    while (!XCheckTypedWindowEvent(FDisplay, FHelper, SelectionNotify, &e)) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                .count();
        if (left <= 0) return false;
        // Sleeps until something arrives, at most for the time left: with 500 ms allowed and 120
        // gone, 380. What arrives may be another event, so the loop checks again against the same
        // deadline.
        pollfd p{ConnectionNumber(FDisplay), POLLIN, 0};
        poll(&p, 1, static_cast<int>(left));
        XPending(FDisplay);
    }
    // No property means that the owner can't supply this target, or that the clipboard has no
    // owner.
    if (e.xselection.property == None) return false;
    ::Atom got = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    // Takes up to 4 MiB, as the limit counts units of four bytes. True deletes the property once
    // it has been read to its end.
    XGetWindowProperty(FDisplay, FHelper, property, 0, 1 << 20, True, AnyPropertyType, &got, &format, &count,
                       &after, &bytes);
    if (got) {
        char* name = XGetAtomName(FDisplay, got);
        type = name;
        XFree(name);
    }
    data.clear();
    if (bytes) {
        // In memory a format 32 item is a long, so three atoms take 24 bytes on 64-bit Linux, not
        // 12. Formats 8 and 16 take one and two bytes an item.
        std::size_t unit = format == 32 ? sizeof(long) : static_cast<std::size_t>(format / 8);
        data.assign(bytes, bytes + count * unit);
        XFree(bytes);
    }
    return true;
}

void Probe::TakeClipboard() {
    XSetSelectionOwner(FDisplay, Intern("CLIPBOARD"), FHelper, CurrentTime);
    XSync(FDisplay, False);
}

unsigned Probe::ShiftState() {
    return ShiftMask;
}
unsigned Probe::ControlState() {
    return ControlMask;
}
// X itself doesn't tie Alt to Mod1 or Num Lock to Mod2; both are where usual keyboard mappings put
// them.
unsigned Probe::AltState() {
    return Mod1Mask;
}
unsigned Probe::Button1State() {
    return Button1Mask;
}
unsigned Probe::Button3State() {
    return Button3Mask;
}
unsigned Probe::NumLockState() {
    return Mod2Mask;
}
unsigned long Probe::Keysym(const std::string& name) {
    return XStringToKeysym(name.c_str());
}

OtherClient::OtherClient(const std::string& display) : FDisplay(XOpenDisplay(display.c_str())) {}

OtherClient::~OtherClient() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

// A server held by another client leaves a request waiting inside Xlib, which has no time limit to
// set. So a thread makes the request while the caller waits with a limit. After a timeout the
// connection is left to that thread: the destructor doesn't close it, and later calls give false
// at once.
bool OtherClient::Answers(int timeoutMs) {
    if (!FDisplay) return false;
    struct Ask {
        std::mutex Lock;
        std::condition_variable Done;
        bool Answered = false;
    };
    // Shared, because the thread may outlive this call and still needs the lock and the flag when
    // the answer comes.
    auto ask = std::make_shared<Ask>();
    std::thread([ask, display = FDisplay] {
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        std::lock_guard<std::mutex> hold(ask->Lock);
        ask->Answered = true;
        ask->Done.notify_all();
    }).detach();
    std::unique_lock<std::mutex> hold(ask->Lock);
    // The condition is checked before waiting, so an answer that came first isn't missed, and a
    // wakeup without one doesn't count.
    if (ask->Done.wait_for(hold, std::chrono::milliseconds(timeoutMs), [&] { return ask->Answered; }))
        return true;
    FDisplay = nullptr; // the waiting thread still uses it
    return false;
}

} // namespace x11test
