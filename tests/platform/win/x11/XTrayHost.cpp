/*
 * Plays the panel's side of the system tray protocol over an X connection of its own. The
 * constructor builds the strip and the selection owner, claims the tray selection and then
 * announces it. Nothing that clients send is acted on until Serve runs: it drains the queue,
 * passes opcodes on to docking and balloon handling, and gathers balloon text into one pending
 * message. The icon list is filled by docking and thinned by Serve's notices, so it is as current
 * as the last Serve.
 */
#include "tests/platform/win/x11/XTrayHost.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace x11test {

namespace {

constexpr long kRequestDock = 0;
constexpr long kBeginMessage = 1;
constexpr long kCancelMessage = 2;
constexpr long kXEmbedMapped = 1;
constexpr long kXEmbedEmbeddedNotify = 0;

// The selection is per screen: default screen 0 gives _NET_SYSTEM_TRAY_S0. The constructor and
// TrayOwner both build the name here, so they always mean the same selection.
std::string SelectionName(::Display* d) {
    return "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(d));
}

} // namespace

TrayHost::TrayHost(const std::string& display, bool argbVisual, std::uint32_t background, int iconSize)
    : FIconSize(iconSize) {
    FDisplay = XOpenDisplay(display.c_str());
    if (!FDisplay) return;
    ::Display* d = FDisplay;
    const ::Window root = DefaultRootWindow(d);
    XSetWindowAttributes a{};
    // Keeps a window manager from framing or moving the strip, which must stay at kStrip.
    a.override_redirect = True;
    a.background_pixel = background;
    FStrip = XCreateWindow(d, root, kStrip.x, kStrip.y, kStripSlots * FIconSize, FIconSize, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(d, FStrip);
    // Outside the screen and never mapped: it only holds the selection and the properties and
    // receives messages.
    FOwner = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    // What the icons read about the tray is in place before it says that it runs.
    long orientation = 0;
    XChangeProperty(d, FOwner, Intern("_NET_SYSTEM_TRAY_ORIENTATION"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&orientation), 1);
    XVisualInfo info{};
    if (argbVisual && XMatchVisualInfo(d, DefaultScreen(d), 32, TrueColor, &info)) {
        FNamesVisual = true;
        long visual = static_cast<long>(info.visualid);
        XChangeProperty(d, FOwner, Intern("_NET_SYSTEM_TRAY_VISUAL"), XA_VISUALID, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&visual), 1);
    }
    const ::Atom selection = Intern(SelectionName(d).c_str());
    XSetSelectionOwner(d, selection, FOwner, CurrentTime);
    // Asking back is how a failed claim is noticed. Zeroing FOwner makes Ok() false, and no
    // MANAGER message goes out for a tray that does not own the selection.
    if (XGetSelectionOwner(d, selection) != FOwner) {
        FOwner = 0;
        return;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = root;
    e.xclient.message_type = Intern("MANAGER");
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = static_cast<long>(selection);
    e.xclient.data.l[2] = static_cast<long>(FOwner);
    XSendEvent(d, root, False, StructureNotifyMask, &e);
    XSync(d, False);
}

TrayHost::~TrayHost() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

unsigned long TrayHost::Intern(const char* name) {
    return XInternAtom(FDisplay, name, False);
}

void TrayHost::Serve() {
    if (!FDisplay) return;
    ::Display* d = FDisplay;
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        switch (e.type) {
        case ClientMessage:
            if (e.xclient.message_type == Intern("_NET_SYSTEM_TRAY_OPCODE") && e.xclient.format == 32) {
                Opcode(e.xclient.data.l);
            } else if (e.xclient.message_type == Intern("_NET_SYSTEM_TRAY_MESSAGE_DATA") && FPendingLength) {
                // Text comes in pieces of 20 bytes, the last one padded, so only what is still
                // owed is taken: 45 bytes arrive as 20, 20 and 5.
                const std::size_t n = std::min<std::size_t>(20, FPendingLength - FPending.Text.size());
                FPending.Text.append(e.xclient.data.b, n);
                if (FPending.Text.size() == FPendingLength) {
                    FBalloons.push_back(FPending);
                    FPendingLength = 0;
                }
            }
            break;
        case DestroyNotify:
            FIcons.erase(std::remove(FIcons.begin(), FIcons.end(), e.xdestroywindow.window), FIcons.end());
            break;
        case ReparentNotify:
            // Docking itself causes such a notice, with the strip as parent. Without this test
            // each icon would drop off the list right after it docked.
            if (e.xreparent.parent != FStrip)
                FIcons.erase(std::remove(FIcons.begin(), FIcons.end(), e.xreparent.window), FIcons.end());
            break;
        default:
            break;
        }
    }
}

void TrayHost::Opcode(const long* data) {
    switch (data[1]) {
    case kRequestDock:
        Dock(static_cast<unsigned long>(data[2]));
        break;
    case kBeginMessage:
        // The message carries timeout, length, id, while TrayBalloon starts with the id, hence
        // data[4] before data[2]. A text still arriving is discarded.
        FPending = TrayBalloon{data[4], data[2], ""};
        FPendingLength = static_cast<std::size_t>(data[3]);
        break;
    case kCancelMessage:
        FCancelled.push_back(data[2]);
        break;
    default:
        break;
    }
}

void TrayHost::Dock(unsigned long icon) {
    if (std::find(FIcons.begin(), FIcons.end(), icon) != FIcons.end()) return;
    ::Display* d = FDisplay;
    XSelectInput(d, icon, StructureNotifyMask | PropertyChangeMask);
    // When the connection closes, the server moves the icon back to the root instead of destroying
    // it along with the strip.
    XAddToSaveSet(d, icon);
    // With 24-pixel icons the third lands at x = 48; the ninth wraps to slot 0.
    const int slot = static_cast<int>(FIcons.size()) % kStripSlots;
    XReparentWindow(d, icon, FStrip, slot * FIconSize, 0);
    XResizeWindow(d, icon, FIconSize, FIconSize);
    ::Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long flags = 0;
    const ::Atom info = Intern("_XEMBED_INFO");
    // Xlib hands format 32 items over as longs, and the flags are the second. If the property is
    // absent or of another type, flags stays 0 and the icon is not mapped.
    if (XGetWindowProperty(d, icon, info, 0, 2, False, info, &type, &format, &count, &after, &data) ==
            Success &&
        data && count == 2)
        flags = reinterpret_cast<long*>(data)[1];
    if (data) XFree(data);
    if (flags & kXEmbedMapped) XMapWindow(d, icon);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = icon;
    e.xclient.message_type = Intern("_XEMBED");
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = kXEmbedEmbeddedNotify;
    e.xclient.data.l[3] = static_cast<long>(FStrip);
    // With an empty event mask the server delivers the message to the client that created the icon
    // window.
    XSendEvent(d, icon, False, NoEventMask, &e);
    FIcons.push_back(icon);
    XSync(d, False);
}

// Opens and closes its own connection, so it needs no TrayHost and finds any client's tray.
unsigned long TrayOwner(const std::string& display) {
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return 0;
    const ::Window owner = XGetSelectionOwner(d, XInternAtom(d, SelectionName(d).c_str(), False));
    XCloseDisplay(d);
    return owner;
}

} // namespace x11test
