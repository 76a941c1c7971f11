#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11SharedImage.h"
#include "platform/win/backends/x11/X11Window.h"

#include "platform/gdi/Surface.h"

#include <algorithm>
#include <unistd.h>

namespace x11 {

namespace {

// The window manager hints of the Motif toolkit, which managers still read to drop decorations.
struct MotifHints {
    unsigned long flags;
    unsigned long functions;
    unsigned long decorations;
    long inputMode;
    unsigned long status;
};
constexpr unsigned long kMotifHintsDecorations = 1ul << 1;
constexpr int kMotifHintsItems = 5;

constexpr unsigned kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask | KeyPressMask |
                                KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                                EnterWindowMask | LeaveWindowMask | FocusChangeMask;

std::vector<XRectangle> XRects(const std::vector<win::RECT>& rects) {
    std::vector<XRectangle> out;
    out.reserve(rects.size());
    for (const auto& r : rects) {
        if (r.right <= r.left || r.bottom <= r.top) continue;
        out.push_back(XRectangle{static_cast<short>(r.left), static_cast<short>(r.top),
                                 static_cast<unsigned short>(r.right - r.left),
                                 static_cast<unsigned short>(r.bottom - r.top)});
    }
    return out;
}

void ApplyShape(Connection& c, XId window, int kind, const std::vector<win::RECT>* rects) {
    if (!c.HasShape()) return;
    if (!rects) {
        XShapeCombineMask(c.Handle(), window, kind, 0, 0, None, ShapeSet);
    } else {
        auto x = XRects(*rects);
        XShapeCombineRectangles(c.Handle(), window, kind, 0, 0, x.data(), static_cast<int>(x.size()),
                                ShapeSet, Unsorted);
    }
    XFlush(c.Handle());
}

} // namespace

Window::Window(Connection& connection, const WindowParams& params)
    : FC(connection), FKind(params.kind), FToolWindow(params.toolWindow), FNoFocus(params.noFocus),
      FBeneathOwner(params.beneathOwner && params.kind == WindowKind::Popup), FBounds(params.bounds),
      FOwner(params.owner),
      FPopupType(params.popupType), FServerSize{Width(params.bounds), Height(params.bounds)},
      FSizeNoticed{Width(params.bounds), Height(params.bounds)} {
    ::Display* d = FC.Handle();
    int screen = FC.ScreenNumber();
    XSetWindowAttributes a{};
    unsigned long mask = CWEventMask | CWBitGravity;
    a.event_mask = kEventMask;
    // An opaque window's background is its picture, which the server paints all over the window at
    // a size change: at the new size where we asked for it, and never our old pixels at the wrong
    // place. A 32-bit window keeps its pixels in place until its next picture.
    a.bit_gravity = params.argb && FC.ArgbVisual() ? NorthWestGravity : ForgetGravity;
    Visual* visual = DefaultVisual(d, screen);
    FDepth = DefaultDepth(d, screen);
    if (params.argb && FC.ArgbVisual()) {
        // A visual other than the parent's needs its own colormap and border pixel.
        visual = static_cast<Visual*>(FC.ArgbVisual());
        FDepth = 32;
        FArgb = true;
        a.colormap = FC.ArgbColormap();
        a.border_pixel = 0;
        // Clear until its first picture: a compositor shows what lies below.
        a.background_pixel = 0;
        mask |= CWColormap | CWBorderPixel | CWBackPixel;
    } else {
        // No background: the server paints nothing when it maps or uncovers the window, and what was on
        // the screen there stays until the window's own picture comes (a background colour would show
        // as a flash of it before every first paint). A compositor's copy of the window starts as the
        // picture below it.
        a.background_pixmap = None;
        mask |= CWBackPixmap;
    }
    if (FKind == WindowKind::Popup) {
        a.override_redirect = True;
        a.save_under = True;
        mask |= CWOverrideRedirect | CWSaveUnder;
    }
    FVisual = visual;
    FId = XCreateWindow(d, FC.Root(), FBounds.left, FBounds.top, Width(FBounds), Height(FBounds), 0, FDepth,
                        InputOutput, visual, mask, &a);
    if (!FId) return;
    FC.RememberWindow(FId, FKind != WindowKind::Popup);
    FGc = XCreateGC(d, FId, 0, nullptr);
    SetHints();
    SetTitle(params.title);
    // A shadow is kept below its owner, from the moment it has one.
    if (FOwner || FBeneathOwner) SetOwner(FOwner);
}

Window::~Window() {
    ::Display* d = FC.Handle();
    FShm.reset();
    if (FPicture) XFreePixmap(d, FPicture);
    FC.ForgetWindow(FId);
    // On a lost connection Xlib drops the requests and still frees its record of the GC.
    if (FGc) XFreeGC(d, static_cast<GC>(FGc));
    if (FId) XDestroyWindow(d, FId);
    if (!FC.Lost()) XFlush(d);
}

void Window::SetHints() {
    ::Display* d = FC.Handle();
    if (FKind == WindowKind::Popup) {
        // Unmanaged windows never take the focus; the owner keeps the keyboard.
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = False;
        XSetWMHints(d, FId, &hints);
        if (!FPopupType.empty()) {
            ::Atom type = FC.Intern(FPopupType);
            XChangeProperty(d, FId, FC.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&type), 1);
        }
        return;
    }
    MotifHints motif{kMotifHintsDecorations, 0, 0, 0, 0};
    ::Atom motifAtom = FC.Intern("_MOTIF_WM_HINTS");
    XChangeProperty(d, FId, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&motif), kMotifHintsItems);

    ::Atom protocols[] = {FC.Intern("WM_DELETE_WINDOW"), FC.Intern("_NET_WM_PING")};
    XSetWMProtocols(d, FId, protocols, 2);

    SetManagedType();
    if (FToolWindow) {
        ::Atom skip = FC.Intern("_NET_WM_STATE_SKIP_TASKBAR");
        XChangeProperty(d, FId, FC.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&skip), 1);
    }
    long pid = static_cast<long>(getpid());
    XChangeProperty(d, FId, FC.Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    // The launcher's startup notification the window answers, while the start is not complete: the
    // manager ties the window to that launch (its click's time and its busy feedback).
    if (const std::string& id = FC.StartupId(); !id.empty())
        XChangeProperty(d, FId, FC.Intern("_NET_STARTUP_ID"), FC.Intern("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(id.data()), static_cast<int>(id.size()));

    SetStateHint(NormalState);

    SetSizeHints();

    XClassHint cls{};
    char name[] = "vantlor";
    char className[] = "Vantlor";
    cls.res_name = name;
    cls.res_class = className;
    XSetClassHint(d, FId, &cls);
}

void Window::SetSizeHints() {
    // The window system places the window itself; ask the manager to keep the given position.
    XSizeHints size{};
    size.flags = PPosition | PSize | USPosition;
    size.x = FBounds.left;
    size.y = FBounds.top;
    size.width = Width(FBounds);
    size.height = Height(FBounds);
    if (FLeastSize.cx > 0 || FLeastSize.cy > 0) {
        size.flags |= PMinSize;
        size.min_width = std::max<int>(1, FLeastSize.cx);
        size.min_height = std::max<int>(1, FLeastSize.cy);
    }
    XSetWMNormalHints(FC.Handle(), FId, &size);
}

void Window::SetLeastSize(win::SIZE least) {
    if (FKind != WindowKind::Managed || (least.cx == FLeastSize.cx && least.cy == FLeastSize.cy)) return;
    FLeastSize = least;
    SetSizeHints();
    XFlush(FC.Handle());
}

void Window::SetStateHint(int state) {
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // A window that never takes the focus is not handed it by the manager either: given it when the
    // user brings it back (the application's icon), it would lose it as it goes, and the manager would
    // pass it on to another program's window.
    hints.input = FNoFocus || FInputHeldOff ? False : True;
    hints.initial_state = state;
    XSetWMHints(FC.Handle(), FId, &hints);
}

void Window::SetInputHint(bool takes) {
    FInputHeldOff = !takes;
    SetStateHint(FIconicHint ? IconicState : NormalState);
}

void Window::SetTitle(const std::string& utf8) {
    ::Display* d = FC.Handle();
    XChangeProperty(d, FId, FC.Intern("_NET_WM_NAME"), FC.Intern("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(utf8.data()), static_cast<int>(utf8.size()));
    XStoreName(d, FId, utf8.c_str());
}

void Window::SetManagedType() {
    // A window kept above another is that window's dialog: the manager stacks, minimises and restores
    // it with its owner and does not list it as a window of its own.
    const char* name = FToolWindow ? "_NET_WM_WINDOW_TYPE_UTILITY"
                       : FOwner    ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                   : "_NET_WM_WINDOW_TYPE_NORMAL";
    ::Atom type = FC.Intern(name);
    XChangeProperty(FC.Handle(), FId, FC.Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
}

void Window::SetOwner(XId owner) {
    FOwner = owner;
    if (FBeneathOwner) FC.KeepBeneath(FId, owner);
    if (FKind == WindowKind::Popup) return;
    FC.NoteOwner(FId, owner);
    if (owner)
        XSetTransientForHint(FC.Handle(), FId, owner);
    else
        XDeleteProperty(FC.Handle(), FId, XA_WM_TRANSIENT_FOR);
    SetManagedType();
    XFlush(FC.Handle());
}

void Window::Show(bool activate, const gdi::Surface* lastPicture) {
    ::Display* d = FC.Handle();
    if (!FMapped && FIconicHint) {
        // The manager reads the hint as it maps the window: this time it opens normally.
        SetStateHint(NormalState);
        FIconicHint = false;
    }
    if (!FMapped) {
        if (FKind == WindowKind::Managed) {
            // The manager gives a new window the focus by the time of the action that made it, as it
            // does every program's: 0 asks it not to, where the window is not to take it or the user has
            // gone to another program meanwhile. Not every manager heeds 0: such a window takes no focus
            // from the manager at all until the manager has it on the screen.
            const bool takesFocus = activate && !FC.FocusElsewhere();
            SetUserTime(takesFocus ? FC.UserTime() : 0);
            if (!FNoFocus && takesFocus == FInputHeldOff) SetInputHint(takesFocus);
            // The manager maps it in its own time, which our first picture may well beat: the picture
            // then waits as its background, which the server paints as the window maps. Until then the
            // background is the picture it had last, or what the screen shows there now: without one,
            // whatever the manager's frame holds (black, often) would show through until the first
            // picture comes.
            if (!FArgb) {
                FStandIn = true;
                if (lastPicture)
                    SetBackgroundPicture(*lastPicture);
                else
                    SetBackgroundFromScreen();
            }
        }
        FMapped = true;
        FFocusByUserTime = activate && FKind == WindowKind::Managed;
        if (FBeneathOwner) {
            // A shadow shows in its place below its owner once the owner shows, never for a moment
            // above it.
            FC.ShowBeneath(FId, true);
        } else {
            XMapWindow(d, FId);
            if (FKind == WindowKind::Popup) XRaiseWindow(d, FId);
        }
    }
    if (activate && FKind == WindowKind::Managed) Focus();
    XFlush(d);
}

void Window::SetBackgroundPicture(const gdi::Surface& picture) {
    const int w = Width(FBounds), h = Height(FBounds);
    if (picture.Width() != w || picture.Height() != h) return;
    // The picture kept from the last present is that picture already.
    if (!FPicture || FPictureSize.cx != w || FPictureSize.cy != h) StorePicture(picture, {}, false);
    XSetWindowBackgroundPixmap(FC.Handle(), FId, FPicture);
    NotePicture(FPictureSize, std::nullopt);
}

void Window::SetBackgroundFromScreen() {
    ::Display* d = FC.Handle();
    if (FPicture) {
        // Shown before: its own last picture rather than what lies there now.
        XSetWindowBackgroundPixmap(d, FId, FPicture);
        NotePicture(FPictureSize, std::nullopt);
        return;
    }
    const unsigned w = static_cast<unsigned>(Width(FBounds)), h = static_cast<unsigned>(Height(FBounds));
    const ::Pixmap pixmap = XCreatePixmap(d, FId, w, h, static_cast<unsigned>(FDepth));
    // Every program's windows included, as a compositor shows them where one runs; copied by the
    // server, nothing travels.
    XGCValues values{};
    values.subwindow_mode = IncludeInferiors;
    GC copy = XCreateGC(d, pixmap, GCSubwindowMode, &values);
    XCopyArea(d, FC.Root(), pixmap, copy, FBounds.left, FBounds.top, w, h, 0, 0);
    XFreeGC(d, copy);
    XSetWindowBackgroundPixmap(d, FId, pixmap);
    XFreePixmap(d, pixmap);
    NotePicture(std::nullopt, std::nullopt);
}

void Window::SetUserTime(unsigned long time) {
    long value = static_cast<long>(time);
    XChangeProperty(FC.Handle(), FId, FC.Intern("_NET_WM_USER_TIME"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
}

void Window::ShowIconic() {
    if (FMapped || FKind != WindowKind::Managed) return;
    ::Display* d = FC.Handle();
    SetStateHint(IconicState);
    XMapWindow(d, FId);
    FMapped = true;
    FIconicHint = true;
    XFlush(d);
}

void Window::ShowFromIcon() {
    if (!FMapped || FKind != WindowKind::Managed) return;
    XMapWindow(FC.Handle(), FId);
    XFlush(FC.Handle());
}

void Window::Hide() {
    if (!FMapped) return;
    ::Display* d = FC.Handle();
    if (FBeneathOwner)
        FC.ShowBeneath(FId, false);
    else
        XUnmapWindow(d, FId);
    FFocusOnMap = false;
    FFocusByUserTime = false;
    // A managed window is withdrawn only when the manager hears of it (ICCCM 4.1.4).
    if (FKind == WindowKind::Managed) {
        XEvent e{};
        e.xunmap.type = UnmapNotify;
        e.xunmap.event = FC.Root();
        e.xunmap.window = FId;
        e.xunmap.from_configure = False;
        XSendEvent(d, FC.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    FMapped = false;
    XFlush(d);
}

void Window::Focus() {
    if (FKind != WindowKind::Managed || !FMapped) return;
    if (!FC.Viewable(FId)) {
        // On its way to the screen: the focus can only be given once it is there. A manager may give
        // it sooner by the user time the window was shown with. One shown without it and asked for the
        // focus just after (brought back with a window the user restored) takes that time now, which a
        // manager that has not yet taken the window in reads as it does.
        if (!FFocusOnMap && !FFocusByUserTime && !FC.FocusElsewhere()) SetUserTime(FC.UserTime());
        FFocusOnMap = true;
        return;
    }
    FFocusOnMap = false;
    AskForFocus();
}

void Window::FocusOnMap() {
    if (FInputHeldOff && FC.Viewable(FId)) SetInputHint(true);
    if (!FFocusOnMap || !FC.Viewable(FId)) return;
    FFocusOnMap = false;
    AskForFocus();
}

void Window::AskForFocus() {
    // Only the first time on the screen after a show that gave the user time counts as that show.
    const bool byUserTime = FFocusByUserTime;
    FFocusByUserTime = false;
    // The user went to another program: asking would take the focus from there.
    if (FC.FocusElsewhere()) return;
    ::Display* d = FC.Handle();
    if (!byUserTime) {
        // Asked for on the user's action in the program (a dialog closed, a click on a window that
        // hands the focus to its dialog): the manager may have to bring the window forward, or give
        // back a focus it moved itself.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = FId;
        e.xclient.message_type = FC.Intern("_NET_ACTIVE_WINDOW");
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1; // from an application
        e.xclient.data.l[1] = static_cast<long>(FC.FocusTime());
        XSendEvent(d, FC.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    // Set with the time of the user's action, the focus goes only where it has not moved since: the
    // server drops the request where it has (a click in another program, whose focus carries the time
    // of the click), whenever the manager gets to that click. It counts without a manager too.
    XSetInputFocus(d, FId, RevertToParent, FC.FocusTime());
    XFlush(d);
}

void Window::SetBounds(const win::RECT& bounds) {
    FBounds = bounds;
    // Place and size in one request: the manager moves and sizes the window in one step.
    XMoveResizeWindow(FC.Handle(), FId, bounds.left, bounds.top, Width(bounds), Height(bounds));
    XFlush(FC.Handle());
}

void Window::NoteBounds(const win::RECT& bounds) {
    FBounds = bounds;
}

void Window::Raise() {
    XRaiseWindow(FC.Handle(), FId);
    XFlush(FC.Handle());
}

void Window::SetTopMost(bool on) {
    FTopMost = on;
    if (FKind == WindowKind::Popup) {
        if (on) Raise();
        return;
    }
    SetStateAbove(on);
}

void Window::SetStateAbove(bool on) {
    ::Display* d = FC.Handle();
    // A mapped window's state belongs to the manager: ask it. Writing the property then would take
    // off the states the manager holds (a maximize of its own), behind its back.
    if (FMapped && FC.WindowManagerRunning()) {
        FC.AskManagerState(FId, on, "_NET_WM_STATE_ABOVE");
    } else {
        // Before mapping (or for a manager yet to come) the manager reads the property itself.
        std::vector<::Atom> states;
        if (FToolWindow) states.push_back(FC.Intern("_NET_WM_STATE_SKIP_TASKBAR"));
        if (on) states.push_back(FC.Intern("_NET_WM_STATE_ABOVE"));
        XChangeProperty(d, FId, FC.Intern("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
    }
    if (on) XRaiseWindow(d, FId);
    XFlush(d);
}

void Window::SetBoundingShape(const std::vector<win::RECT>* rects) {
    ApplyShape(FC, FId, ShapeBounding, rects);
}

void Window::SetInputShape(const std::vector<win::RECT>* rects) {
    ApplyShape(FC, FId, ShapeInput, rects);
}

void Window::SetOpacity(int alpha) {
    ::Display* d = FC.Handle();
    ::Atom opacity = FC.Intern("_NET_WM_WINDOW_OPACITY");
    if (alpha >= 255) {
        XDeleteProperty(d, FId, opacity);
    } else {
        // 0xFFFFFFFF is opaque.
        unsigned long value = static_cast<unsigned long>(std::max(0, alpha)) * 0xFFFFFFFFul / 255;
        XChangeProperty(d, FId, opacity, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&value), 1);
    }
    XFlush(d);
}

void Window::SetCursor(XId cursor) {
    FC.SetWindowCursor(FId, cursor);
}

} // namespace x11
