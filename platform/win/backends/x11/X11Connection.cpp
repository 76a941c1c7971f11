#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11Launch.h"

#include "platform/gdi/Surface.h"

#include <X11/XKBlib.h>
#include <X11/Xproto.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace x11 {

namespace {

int gTrappedErrors = 0;

int CountError(::Display*, XErrorEvent*) {
    ++gTrappedErrors;
    return 0;
}

unsigned long gUntrappedErrors = 0;

int QuietError(::Display* display, XErrorEvent* e) {
    // A focus request for a window the manager unmapped after we saw it viewable fails with BadMatch:
    // nothing to check beforehand can close that race, and the focus simply stays where it was.
    if (e->request_code == X_SetInputFocus && e->error_code == BadMatch) return 0;
    ++gUntrappedErrors;
    if (std::getenv("VANTLOR_X11_DEBUG")) {
        char text[256];
        XGetErrorText(display, e->error_code, text, sizeof text);
        std::fprintf(stderr, "X error: %s (request %d.%d)\n", text, e->request_code, e->minor_code);
    }
    return 0;
}

// A lost connection is reported to the window system instead of ending the process, which is what
// Xlib does once this handler returns unless the connection's exit handler returns too.
int NoteIOError(::Display* display) {
    std::fprintf(stderr, "X connection to %s lost\n", DisplayString(display));
    return 0;
}

void ConnectionLost(::Display*, void* connection) {
    static_cast<Connection*>(connection)->MarkLost();
}

win::RECT MakeRect(long x, long y, long w, long h) {
    return win::RECT{static_cast<win::LONG>(x), static_cast<win::LONG>(y), static_cast<win::LONG>(x + w),
                     static_cast<win::LONG>(y + h)};
}

win::RECT Intersect(const win::RECT& a, const win::RECT& b) {
    win::RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return win::RECT{};
    return r;
}

} // namespace

ErrorTrap::ErrorTrap(::Display* display) : FDisplay(display) {
    XSync(FDisplay, False);
    gTrappedErrors = 0;
    FPrevious = XSetErrorHandler(CountError);
}

ErrorTrap::~ErrorTrap() {
    XSync(FDisplay, False);
    XSetErrorHandler(FPrevious);
}

bool ErrorTrap::Failed() {
    XSync(FDisplay, False);
    return gTrappedErrors != 0;
}

bool ReadProperty(::Display* display, ::Window window, ::Atom property, ::Atom type, int format,
                  std::vector<unsigned char>& data, unsigned long* items, ::Atom* actualType) {
    data.clear();
    ::Atom gotType = 0;
    int gotFormat = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    // The length is in 32-bit units; ask for everything at once.
    if (XGetWindowProperty(display, window, property, 0, 0x7FFFFFFF, False, type, &gotType, &gotFormat,
                           &count, &after, &bytes) != Success)
        return false;
    bool ok = gotType != None && (type == AnyPropertyType || gotType == type) &&
              (format == 0 || gotFormat == format);
    if (ok && bytes) {
        // Xlib hands 32-bit items as longs.
        size_t unit = gotFormat == 32 ? sizeof(long) : static_cast<size_t>(gotFormat / 8);
        data.assign(bytes, bytes + count * unit);
    }
    if (bytes) XFree(bytes);
    if (items) *items = ok ? count : 0;
    if (actualType) *actualType = gotType;
    return ok;
}

std::unique_ptr<Connection> Connection::Open(const char* name) {
    ::Display* display = XOpenDisplay(name);
    if (!display) return nullptr;
    // Requests on windows that vanished meanwhile (a destroyed owner, a window the manager has not
    // mapped yet) fail harmlessly; Xlib's own handler would end the process.
    XSetErrorHandler(QuietError);
    XSetIOErrorHandler(NoteIOError);
    std::unique_ptr<Connection> c(new Connection());
    // From then on every request on the connection is dropped without effect.
    XSetIOErrorExitHandler(display, ConnectionLost, c.get());
    if (!c->Init(display)) return nullptr;
    return c;
}

bool Connection::Init(::Display* display) {
    FDisplay = display;
    FScreen = DefaultScreen(display);
    FRoot = RootWindow(display, FScreen);

    int event = 0, error = 0, major = 0, minor = 0;
    FHasShape = XShapeQueryExtension(display, &event, &error);
    FHasRender = XRenderQueryExtension(display, &event, &error);
    FHasRandr = XRRQueryExtension(display, &FRandrEventBase, &error);
    Bool pixmaps = False;
    // Shared memory only works when the server runs on this machine; attaching tells for sure, so
    // the window tries it once and falls back to plain images when it fails.
    FHasShm = XShmQueryVersion(display, &major, &minor, &pixmaps);

    XVisualInfo info;
    if (XMatchVisualInfo(display, FScreen, 32, TrueColor, &info)) {
        FArgbVisual = info.visual;
        FArgbColormap = XCreateColormap(display, FRoot, info.visual, AllocNone);
    }

    // Key repeat arrives as presses only, so a press of a key already down is a repeat.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);

    // Monitor and work-area changes.
    XSelectInput(display, FRoot, PropertyChangeMask);
    if (FHasRandr) XRRSelectInput(display, FRoot, RRScreenChangeNotifyMask);

    // The input method turns key presses into text in any layout. Its modifiers come from
    // XMODIFIERS; without a server of its own Xlib's built-in one is used.
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        FInputMethod = XOpenIM(display, nullptr, nullptr, nullptr);
    }

    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    FHelper = XCreateWindow(display, FRoot, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                            CWEventMask, &attributes);
    if (FHelper == None) return false;

    // Until the user acts in our windows, a window is shown with the time of our launch: a program the
    // user went to after it keeps the focus, even where we had not connected yet.
    FStartupId = TakeStartupId();
    FUserTime = LaunchServerTime(FStartupId, [this] { return ServerTimeNow(); });
    return true;
}

namespace {

// Closing an input method or context served by an input-method server waits for that server's answer,
// which comes through the display: once the X server is gone Xlib would wait for it for ever. On a lost
// connection they are kept here instead, reachable until the process ends (the list itself is never
// destroyed, so the leak check still finds them held).
void KeepAfterLoss(void* resource) {
    static auto* kept = new std::vector<void*>;
    if (resource) kept->push_back(resource);
}

void CloseInputContext(void* ic, bool lost) {
    if (lost)
        KeepAfterLoss(ic);
    else if (ic)
        XDestroyIC(static_cast<XIC>(ic));
}

} // namespace

// Once the server is gone Xlib drops every request unsent and still frees its own records of what it
// made (a window's GC, the display itself): the same calls close a lost connection as a live one, and
// XCloseDisplay leaves out its wait for the server's answers then. Only the input method, whose close
// may wait, is kept.
Connection::~Connection() {
    if (!FDisplay) return;
    for (auto& [window, ic] : FInputContexts)
        CloseInputContext(ic, FLost);
    if (FLost)
        KeepAfterLoss(FInputMethod);
    else if (FInputMethod)
        XCloseIM(static_cast<XIM>(FInputMethod));
    for (auto& [shape, cursor] : FCursors)
        XFreeCursor(FDisplay, cursor);
    for (const FrameWindow& f : FFrameWindows)
        XDestroyWindow(FDisplay, f.Id);
    for (XId tile : FHalftone)
        if (tile) XFreePixmap(FDisplay, tile);
    if (FArgbColormap) XFreeColormap(FDisplay, FArgbColormap);
    if (FHelper) XDestroyWindow(FDisplay, FHelper);
    XCloseDisplay(FDisplay);
}

int Connection::Fd() const {
    return ConnectionNumber(FDisplay);
}

int Connection::ScreenWidth() const {
    return DisplayWidth(FDisplay, FScreen);
}

int Connection::ScreenHeight() const {
    return DisplayHeight(FDisplay, FScreen);
}

AtomId Connection::Intern(const std::string& name) {
    auto it = FAtoms.find(name);
    if (it != FAtoms.end()) return it->second;
    ::Atom a = XInternAtom(FDisplay, name.c_str(), False);
    FAtoms[name] = a;
    return a;
}

bool Connection::CompositorRunning() {
    std::string name = "_NET_WM_CM_S" + std::to_string(FScreen);
    return XGetSelectionOwner(FDisplay, Intern(name)) != None;
}

bool Connection::LayeredSupported() {
    return FArgbVisual != nullptr && CompositorRunning();
}

// ---- monitors ---------------------------------------------------------------------------------

win::RECT Connection::WorkArea() {
    win::RECT screen = MakeRect(0, 0, ScreenWidth(), ScreenHeight());
    std::vector<unsigned char> data;
    unsigned long items = 0;
    if (!ReadProperty(FDisplay, FRoot, Intern("_NET_WORKAREA"), XA_CARDINAL, 32, data, &items) || items < 4)
        return screen;
    // Four numbers per desktop; the current desktop's set, the first when it is not published.
    unsigned long desktop = 0;
    std::vector<unsigned char> current;
    unsigned long currentItems = 0;
    if (ReadProperty(FDisplay, FRoot, Intern("_NET_CURRENT_DESKTOP"), XA_CARDINAL, 32, current,
                     &currentItems) &&
        currentItems >= 1)
        desktop = reinterpret_cast<const long*>(current.data())[0];
    if ((desktop + 1) * 4 > items) desktop = 0;
    const long* v = reinterpret_cast<const long*>(data.data()) + desktop * 4;
    win::RECT area = Intersect(MakeRect(v[0], v[1], v[2], v[3]), screen);
    if (area.right <= area.left) return screen;
    return area;
}

std::vector<Monitor> Connection::Monitors() {
    std::vector<Monitor> monitors;
    if (FHasRandr) {
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(FDisplay, FRoot, True, &count);
        for (int i = 0; info && i < count; ++i) {
            Monitor m;
            m.bounds = MakeRect(info[i].x, info[i].y, info[i].width, info[i].height);
            m.primary = info[i].primary;
            monitors.push_back(m);
        }
        if (info) XRRFreeMonitors(info);
    }
    if (monitors.empty()) {
        Monitor m;
        m.bounds = MakeRect(0, 0, ScreenWidth(), ScreenHeight());
        monitors.push_back(m);
    }
    // The primary monitor first; without one the first reported is the primary.
    std::stable_partition(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    monitors.front().primary = true;
    for (size_t i = 1; i < monitors.size(); ++i)
        monitors[i].primary = false;

    // _NET_WORKAREA is one rectangle over all monitors; each monitor gets its part of it.
    win::RECT area = WorkArea();
    for (auto& m : monitors) {
        m.workArea = Intersect(m.bounds, area);
        if (m.workArea.right <= m.workArea.left) m.workArea = m.bounds;
    }
    return monitors;
}

// ---- screen contents and stacking ------------------------------------------------------------

std::unique_ptr<gdi::Surface> Connection::CaptureScreen(const win::RECT& r) {
    ::Display* d = FDisplay;
    win::RECT screen{0, 0, ScreenWidth(), ScreenHeight()};
    win::RECT part{std::max(r.left, screen.left), std::max(r.top, screen.top),
                   std::min(r.right, screen.right), std::min(r.bottom, screen.bottom)};
    int w = std::max(0, static_cast<int>(r.right - r.left)),
        h = std::max(0, static_cast<int>(r.bottom - r.top));
    auto out = std::make_unique<gdi::Surface>(w, h, 32);
    if (part.right <= part.left || part.bottom <= part.top) return out;
    XImage* image = nullptr;
    {
        ErrorTrap trap(d);
        image = XGetImage(d, FRoot, part.left, part.top, static_cast<unsigned>(part.right - part.left),
                          static_cast<unsigned>(part.bottom - part.top), AllPlanes, ZPixmap);
    }
    if (!image) return out;
    // Any TrueColor layout: each channel found from its mask.
    auto channel = [](unsigned long pixel, unsigned long mask) -> std::uint32_t {
        if (!mask) return 0;
        int shift = __builtin_ctzl(mask);
        unsigned long max = mask >> shift;
        return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
    };
    for (int y = 0; y < image->height; ++y) {
        gdi::Pixel* row = out->Row32(y + part.top - r.top) + (part.left - r.left);
        for (int x = 0; x < image->width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            row[x] = 0xFF000000u | (channel(p, image->red_mask) << 16) |
                     (channel(p, image->green_mask) << 8) | channel(p, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return out;
}

unsigned long Connection::UntrappedErrors() {
    return gUntrappedErrors;
}

void Connection::Iconify(XId window) {
    XIconifyWindow(FDisplay, window, FScreen);
    XFlush(FDisplay);
}

long Connection::WmState(XId window) {
    const ::Atom wmState = Intern("WM_STATE");
    std::vector<unsigned char> data;
    unsigned long items = 0;
    if (!ReadProperty(FDisplay, window, wmState, wmState, 32, data, &items) || items < 1) return -1;
    return reinterpret_cast<const long*>(data.data())[0];
}

bool Connection::Iconic(XId window) {
    return WmState(window) == IconicState;
}

Connection::ManagerStates Connection::ReadManagerStates(XId window) {
    ManagerStates states;
    std::vector<unsigned char> data;
    unsigned long items = 0;
    if (!ReadProperty(FDisplay, window, Intern("_NET_WM_STATE"), XA_ATOM, 32, data, &items)) return states;
    const ::Atom vertical = Intern("_NET_WM_STATE_MAXIMIZED_VERT");
    const ::Atom horizontal = Intern("_NET_WM_STATE_MAXIMIZED_HORZ");
    const ::Atom fullScreen = Intern("_NET_WM_STATE_FULLSCREEN");
    for (unsigned long i = 0; i < items; ++i) {
        const auto atom = static_cast<::Atom>(reinterpret_cast<const long*>(data.data())[i]);
        states.vertical = states.vertical || atom == vertical;
        states.horizontal = states.horizontal || atom == horizontal;
        states.fullScreen = states.fullScreen || atom == fullScreen;
    }
    return states;
}

bool Connection::TakeStateNotice(XId window, Event& out) {
    // Looks at what is queued and what the server has sent without waiting for anything more.
    PropertyNotice wanted{window, Intern("_NET_WM_STATE")};
    XEvent notice;
    if (!XCheckIfEvent(FDisplay, &notice, IsPropertyNotice, reinterpret_cast<XPointer>(&wanted)))
        return false;
    out = Event{};
    return Translate(&notice, out) && out.type == EventType::ManagerStates;
}

void Connection::AskManagerState(XId window, bool add, const char* first, const char* second) {
    constexpr long kRemove = 0, kAdd = 1;
    constexpr long kFromApplication = 1;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = Intern("_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? kAdd : kRemove;
    e.xclient.data.l[1] = static_cast<long>(Intern(first));
    e.xclient.data.l[2] = second ? static_cast<long>(Intern(second)) : 0;
    e.xclient.data.l[3] = kFromApplication;
    XSendEvent(FDisplay, FRoot, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void Connection::DropManagerStates(XId window, const ManagerStates& held) {
    if (held.fullScreen) AskManagerState(window, false, "_NET_WM_STATE_FULLSCREEN");
    if (held.vertical && held.horizontal)
        AskManagerState(window, false, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
    else if (held.vertical || held.horizontal)
        AskManagerState(window, false,
                        held.vertical ? "_NET_WM_STATE_MAXIMIZED_VERT" : "_NET_WM_STATE_MAXIMIZED_HORZ");
}

// ---- events -----------------------------------------------------------------------------------

void Connection::Flush() {
    XFlush(FDisplay);
}

void Connection::Sync() {
    XSync(FDisplay, False);
}

bool Connection::Pending() {
    return XPending(FDisplay) > 0;
}

void* Connection::InputContext(XId window) {
    if (!FInputMethod || !FWindows.count(window)) return nullptr;
    auto it = FInputContexts.find(window);
    if (it != FInputContexts.end()) return it->second;
    XIC ic = XCreateIC(static_cast<XIM>(FInputMethod), XNInputStyle, XIMPreeditNothing | XIMStatusNothing,
                       XNClientWindow, window, XNFocusWindow, window, nullptr);
    if (ic) XSetICFocus(ic);
    FInputContexts[window] = ic;
    return ic;
}

void Connection::ForgetWindow(XId window) {
    FWindows.erase(window);
    FManaged.erase(window);
    FFramed.erase(window);
    FPlaceToConfirm.erase(window);
    FBeneath.erase(window);
    FFrameOf.erase(window);
    FOwners.erase(window);
    auto it = FInputContexts.find(window);
    if (it == FInputContexts.end()) return;
    CloseInputContext(it->second, FLost);
    FInputContexts.erase(it);
}

bool Connection::NextEvent(Event& out) {
    while (XPending(FDisplay) > 0) {
        XEvent xe;
        XNextEvent(FDisplay, &xe);
        NoteUserAction(&xe);
        // Dead keys and compose sequences end in the input method until they make a character.
        if (xe.type == KeyPress || xe.type == KeyRelease) InputContext(xe.xkey.window);
        if (FInputMethod && XFilterEvent(&xe, None)) continue;
        if (FFilter && FFilter(&xe)) continue;
        if (HandleOwnEvent(&xe)) continue;
        out = Event{};
        if (Translate(&xe, out)) return true;
    }
    return false;
}

void Connection::NoteUserAction(void* raw) {
    const XEvent& xe = *static_cast<const XEvent*>(raw);
    unsigned long time = 0;
    if (xe.type == ButtonPress || xe.type == ButtonRelease)
        time = xe.xbutton.time;
    else if (xe.type == KeyPress || xe.type == KeyRelease)
        time = xe.xkey.time;
    else
        return;
    // An event another client made up may carry no time at all.
    if (time != CurrentTime) NoteUserAct(time);
}

void Connection::NoteUserAct(unsigned long time) {
    FUserTime = time;
    FUserActed = true;
}

unsigned long Connection::NextRequestSerial() const {
    return NextRequest(FDisplay);
}

bool Connection::HandleOwnEvent(void* raw) {
    XEvent& xe = *static_cast<XEvent*>(raw);
    switch (xe.type) {
    case SelectionRequest:
        AnswerSelectionRequest(&xe.xselectionrequest);
        return true;
    case SelectionClear:
        if (xe.xselectionclear.selection == Intern("CLIPBOARD")) {
            FOwnsClipboard = false;
            FClipboard.clear();
        }
        return true;
    case MappingNotify:
        XRefreshKeyboardMapping(&xe.xmapping);
        return true;
    case ReparentNotify:
        if (xe.xreparent.event == xe.xreparent.window)
            NoteParent(xe.xreparent.window, xe.xreparent.parent);
        else if (xe.xreparent.event == FRoot)
            FollowRootStack(&xe); // a window taken off the root's children, or given to them
        return true;
    case ClientMessage:
        // Requests to the manager, ours and other programs', reach whoever watches the root's children.
        return xe.xclient.window == FRoot;
    case MapNotify:
    case UnmapNotify: {
        const bool mapped = xe.type == MapNotify;
        const ::Window window = mapped ? xe.xmap.window : xe.xunmap.window;
        // Our own window on or off the screen: its shadows go with it. It is still news for the backend.
        if (xe.xany.window != FRoot) {
            if (xe.xany.window == window) FollowOwnerMap(window, mapped);
            return false;
        }
        FollowRootChange(&xe);
        return true;
    }
    case ConfigureNotify:
    case DestroyNotify:
    case CreateNotify:
    case GravityNotify:
    case CirculateNotify:
        // Notices about the root's children, watched to follow the stack; our windows' own notices come
        // to the windows themselves.
        if (xe.xany.window != FRoot || xe.xconfigure.window == FRoot) return false;
        FollowRootChange(&xe);
        return true;
    case PropertyNotify:
        if (xe.xproperty.window == FRoot && xe.xproperty.atom == Intern("_NET_SUPPORTING_WM_CHECK")) {
            FWindowManager = -1; // a manager came or went: look again when next asked
            // Shadows go back below their frames, until this manager too keeps them on top.
            FShadowsOnTop = false;
            PlaceAllShadows();
        }
        return false;
    default:
        if (FHasRandr && xe.type == FRandrEventBase + RRScreenChangeNotify) {
            XRRUpdateConfiguration(&xe);
            return false; // reported as a screen change
        }
        return xe.xany.window == FHelper;
    }
}

// ---- pointer ----------------------------------------------------------------------------------

win::POINT Connection::PointerPosition() {
    ::Window rootReturn = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, FRoot, &rootReturn, &child, &rootX, &rootY, &winX, &winY, &mask);
    return win::POINT{rootX, rootY};
}

void Connection::WarpPointer(int x, int y) {
    XWarpPointer(FDisplay, None, FRoot, 0, 0, 0, 0, x, y);
    XFlush(FDisplay);
}

bool Connection::GrabPointer(XId window, bool keyboard, XId cursor) {
    unsigned mask =
        ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
    int result =
        XGrabPointer(FDisplay, window, False, mask, GrabModeAsync, GrabModeAsync, None, cursor, CurrentTime);
    if (result != GrabSuccess) return false;
    if (keyboard)
        FKeyboardGrabbed =
            XGrabKeyboard(FDisplay, window, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XFlush(FDisplay);
    return true;
}

void Connection::UngrabPointer() {
    XUngrabPointer(FDisplay, CurrentTime);
    if (FKeyboardGrabbed) XUngrabKeyboard(FDisplay, CurrentTime);
    FKeyboardGrabbed = false;
    XFlush(FDisplay);
}

// ---- cursors ----------------------------------------------------------------------------------

XId Connection::StandardCursor(CursorKind kind) {
    unsigned glyph = XC_left_ptr;
    switch (kind) {
    case CursorKind::Arrow:
        glyph = XC_left_ptr;
        break;
    case CursorKind::IBeam:
        glyph = XC_xterm;
        break;
    case CursorKind::Wait:
        glyph = XC_watch;
        break;
    case CursorKind::Cross:
        glyph = XC_crosshair;
        break;
    case CursorKind::UpArrow:
        glyph = XC_sb_up_arrow;
        break;
    case CursorKind::SizeNWSE:
        glyph = XC_bottom_right_corner;
        break;
    case CursorKind::SizeNESW:
        glyph = XC_bottom_left_corner;
        break;
    case CursorKind::SizeWE:
        glyph = XC_sb_h_double_arrow;
        break;
    case CursorKind::SizeNS:
        glyph = XC_sb_v_double_arrow;
        break;
    case CursorKind::SizeAll:
        glyph = XC_fleur;
        break;
    case CursorKind::No:
        glyph = XC_X_cursor;
        break;
    case CursorKind::Hand:
        glyph = XC_hand2;
        break;
    case CursorKind::AppStarting:
        glyph = XC_watch;
        break;
    case CursorKind::Help:
        glyph = XC_question_arrow;
        break;
    }
    auto it = FCursors.find(static_cast<int>(glyph));
    if (it != FCursors.end()) return it->second;
    XId cursor = XCreateFontCursor(FDisplay, glyph);
    FCursors[static_cast<int>(glyph)] = cursor;
    return cursor;
}

void Connection::FreeCursor(XId cursor) {
    if (cursor) XFreeCursor(FDisplay, cursor);
}

void Connection::SetWindowCursor(XId window, XId cursor) {
    if (cursor)
        XDefineCursor(FDisplay, window, cursor);
    else
        XUndefineCursor(FDisplay, window);
    XFlush(FDisplay);
}

void Connection::Beep() {
    XBell(FDisplay, 0);
    XFlush(FDisplay);
}

} // namespace x11
