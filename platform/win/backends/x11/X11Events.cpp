// X events into neutral events.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

namespace x11 {

namespace {

constexpr unsigned kButtonLeft = 1;
constexpr unsigned kButtonMiddle = 2;
constexpr unsigned kButtonRight = 3;
constexpr unsigned kWheelUp = 4;
constexpr unsigned kWheelDown = 5;

Button ButtonOf(unsigned x) {
    switch (x) {
    case kButtonLeft:
        return Button::Left;
    case kButtonMiddle:
        return Button::Middle;
    case kButtonRight:
        return Button::Right;
    default:
        return Button::NoButton;
    }
}

// Crossing and focus events caused by grabs, or by the pointer moving between a window and its own
// children, are not the user entering or leaving a window.
bool RealCrossing(const XCrossingEvent& e) {
    return e.mode == NotifyNormal && e.detail != NotifyInferior;
}

bool RealFocusChange(const XFocusChangeEvent& e) {
    if (e.mode == NotifyGrab || e.mode == NotifyUngrab) return false;
    return e.detail != NotifyPointer && e.detail != NotifyPointerRoot && e.detail != NotifyDetailNone &&
           e.detail != NotifyInferior;
}

bool KeyBit(const unsigned char* bits, unsigned code) {
    return code < 256 && (bits[code / 8] & (1u << (code % 8)));
}

void SetKeyBit(unsigned char* bits, unsigned code, bool on) {
    if (code >= 256) return;
    if (on)
        bits[code / 8] |= static_cast<unsigned char>(1u << (code % 8));
    else
        bits[code / 8] &= static_cast<unsigned char>(~(1u << (code % 8)));
}

} // namespace

void Connection::KeyEnded(unsigned keycode) {
    SetKeyBit(FKeysDown, keycode, false);
}

// The text a key press types under the keyboard layout. The input method knows every layout's
// characters (and composes dead keys); without one the keysym's own character is taken. Control
// combinations give the plain character: control codes are the window system's business.
std::string Connection::TypedText(void* rawKey, unsigned long keysym) {
    XKeyEvent& e = *static_cast<XKeyEvent*>(rawKey);
    std::string text;
    XIC ic = static_cast<XIC>(InputContext(e.window));
    if (ic && !(e.state & ControlMask)) {
        char buffer[64];
        KeySym ignored = NoSymbol;
        Status status = 0;
        int n = Xutf8LookupString(ic, &e, buffer, sizeof buffer, &ignored, &status);
        if ((status == XLookupChars || status == XLookupBoth) && n > 0)
            text.assign(buffer, static_cast<size_t>(n));
    } else {
        text = Utf8FromCodePoint(CodePointFromKeysym(keysym));
    }
    // Delete types nothing, as on the keyboards the window system's messages were made for.
    if (text == "\x7f") text.clear();
    return text;
}

bool Connection::Translate(void* raw, Event& out) {
    XEvent& xe = *static_cast<XEvent*>(raw);
    out.window = xe.xany.window;
    out.serial = xe.xany.serial;
    switch (xe.type) {
    case MotionNotify: {
        const XMotionEvent& e = xe.xmotion;
        FLastTime = e.time;
        out.type = EventType::PointerMove;
        out.screen = win::POINT{e.x_root, e.y_root};
        out.local = win::POINT{e.x, e.y};
        out.modifiers = ModifiersFromState(e.state);
        return true;
    }
    case ButtonPress:
    case ButtonRelease: {
        const XButtonEvent& e = xe.xbutton;
        FLastTime = e.time;
        out.time = e.time;
        out.screen = win::POINT{e.x_root, e.y_root};
        out.local = win::POINT{e.x, e.y};
        out.modifiers = ModifiersFromState(e.state);
        if (e.button == kWheelUp || e.button == kWheelDown) {
            if (xe.type == ButtonRelease)
                return false; // a notch is one press and release; the press carries it
            out.type = EventType::Wheel;
            out.wheel = e.button == kWheelUp ? kWheelDelta : -kWheelDelta;
            return true;
        }
        out.button = ButtonOf(e.button);
        if (out.button == Button::NoButton) return false;
        out.type = xe.type == ButtonPress ? EventType::ButtonDown : EventType::ButtonUp;
        return true;
    }
    case KeyPress:
    case KeyRelease: {
        XKeyEvent& e = xe.xkey;
        FLastTime = e.time;
        bool down = xe.type == KeyPress;
        out.type = down ? EventType::KeyDown : EventType::KeyUp;
        out.keycode = e.keycode;
        out.screen = win::POINT{e.x_root, e.y_root};
        out.modifiers = ModifiersFromState(e.state);
        // The key's code comes from its unshifted symbol, the character from the shifted one.
        KeySym base = XLookupKeysym(&e, 0);
        out.virtualKey = VirtualKeyFromKeysym(base);
        char buffer[32];
        KeySym typed = NoSymbol;
        XLookupString(&e, buffer, sizeof buffer, &typed, nullptr);
        out.keysym = typed != NoSymbol ? typed : base;
        // Keypad keys give digits or move the caret depending on Num Lock; the code follows.
        if ((out.virtualKey == 0 || IsKeypadKey(typed)) && typed != NoSymbol)
            out.virtualKey = VirtualKeyFromKeysym(typed);
        if (down) {
            out.autoRepeat = KeyBit(FKeysDown, e.keycode);
            out.text = TypedText(&e, out.keysym);
        }
        SetKeyBit(FKeysDown, e.keycode, down);
        return true;
    }
    case EnterNotify:
    case LeaveNotify: {
        const XCrossingEvent& e = xe.xcrossing;
        FLastTime = e.time;
        if (!RealCrossing(e)) return false;
        out.type = xe.type == EnterNotify ? EventType::PointerEnter : EventType::PointerLeave;
        out.screen = win::POINT{e.x_root, e.y_root};
        out.modifiers = ModifiersFromState(e.state);
        return true;
    }
    case FocusIn:
    case FocusOut:
        if (!RealFocusChange(xe.xfocus)) return false;
        if (xe.type == FocusOut) std::fill(std::begin(FKeysDown), std::end(FKeysDown), 0);
        out.type = xe.type == FocusIn ? EventType::FocusGained : EventType::FocusLost;
        return true;
    case Expose: {
        const XExposeEvent& e = xe.xexpose;
        // On the screen now, its frame placed: where it stands is told first, then what to paint.
        if (FPlaceToConfirm.erase(e.window) && FWindows.count(e.window) && PlaceNow(e.window, out.rect)) {
            XPutBackEvent(FDisplay, &xe);
            out.type = EventType::Configure;
            out.boundsRead = true;
            return true;
        }
        out.type = EventType::Exposed;
        out.rect = win::RECT{e.x, e.y, e.x + e.width, e.y + e.height};
        return true;
    }
    case ConfigureNotify: {
        const XConfigureEvent& e = xe.xconfigure;
        out.window = e.window;
        int x = e.x, y = e.y;
        // A notice still queued for a window we have destroyed has nothing to place, and asking the
        // server about that window would only fail.
        if (!FWindows.count(e.window)) return false;
        // A window manager's own notice carries root coordinates, and so does the server's for a
        // window whose parent was the root when the notice was made: the reparenting notices come in
        // turn with it, so that a window the manager has put into a frame since (a frame it has yet
        // to place) is not placed by that frame. Inside a frame the server's notice is relative to
        // the frame, which stands where it stands now; a frame placed later, without a notice of the
        // manager's, is read once the window is on the screen.
        if (!e.send_event && FFramed.count(e.window)) {
            ::Window child = 0;
            XTranslateCoordinates(FDisplay, e.window, FRoot, 0, 0, &x, &y, &child);
        }
        out.type = EventType::Configure;
        out.rect = win::RECT{x, y, x + e.width, y + e.height};
        out.synthetic = e.send_event;
        return true;
    }
    case MapNotify:
        out.window = xe.xmap.window;
        // In a frame, mapped before the manager shows the frame, which it may place in the meantime.
        if (FFramed.count(out.window)) FPlaceToConfirm.insert(out.window);
        out.type = EventType::Mapped;
        return true;
    case UnmapNotify:
        out.window = xe.xunmap.window;
        out.type = EventType::Unmapped;
        return true;
    case ClientMessage: {
        const XClientMessageEvent& e = xe.xclient;
        if (e.message_type != Intern("WM_PROTOCOLS") || e.format != 32) return false;
        ::Atom protocol = static_cast<::Atom>(e.data.l[0]);
        if (protocol == Intern("WM_DELETE_WINDOW")) {
            out.type = EventType::CloseRequest;
            return true;
        }
        if (protocol == Intern("_NET_WM_PING")) {
            // Answer that we are alive, so that the manager does not offer to kill us.
            XEvent reply = xe;
            reply.xclient.window = FRoot;
            XSendEvent(FDisplay, FRoot, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
        }
        return false;
    }
    case PropertyNotify: {
        const XPropertyEvent& e = xe.xproperty;
        FLastTime = e.time;
        if (e.window == FRoot) {
            if (e.atom == Intern("_NET_ACTIVE_WINDOW")) {
                FActiveChanged = e.time;
                // A manager may name the window it activated only after giving it the focus: told again
                // as the focus it got, with the activation noted now, a window that hands the focus on
                // (a disabled owner to its dialog) asks again with a time the server takes.
                XId active = 0;
                if (!ReadActive(active) || !FWindows.count(active) || !HasFocus(active)) return false;
                out.type = EventType::FocusGained;
                out.window = active;
                return true;
            }
            if (e.atom != Intern("_NET_WORKAREA")) return false;
            out.type = EventType::ScreenChanged;
            return true;
        }
        if (e.atom == Intern("_NET_WM_STATE")) {
            if (!FWindows.count(e.window)) return false;
            // Read as it is now, which answers the notices queued before the read as well.
            const unsigned long read = NextRequest(FDisplay);
            const ManagerStates states = ReadManagerStates(e.window);
            PropertyNotice wanted{e.window, e.atom, read};
            for (XEvent later;
                 XCheckIfEvent(FDisplay, &later, IsPropertyNotice, reinterpret_cast<XPointer>(&wanted));)
                out.serial = later.xproperty.serial;
            out.type = EventType::ManagerStates;
            out.vertical = states.vertical;
            out.horizontal = states.horizontal;
            out.fullScreen = states.fullScreen;
            return true;
        }
        if (e.atom != Intern("WM_STATE") || e.state != PropertyNewValue) return false;
        // A notice still queued for a window we have destroyed: asking the server about that window
        // would only fail, with an error of its own.
        if (!FWindows.count(e.window)) return false;
        // Withdrawn is neither: the window went because we hid it (a dialog hidden with its owner).
        const unsigned long read = NextRequest(FDisplay);
        const long state = WmState(e.window);
        // The state is read as it is now: the notices of the changes made before the read, which are
        // queued by the time its answer comes, are answered by it, and the latest of them tells when the
        // window took that state. A notice of a change made after the read may be queued as well by then
        // (the manager iconifying the window, or giving it back, just after): the read does not show that
        // change, and the notice stays for a read of its own. Taken as answered, it would leave us with
        // the state before it, and its change unheard of (a window back from the icon still an icon).
        out.time = e.time;
        PropertyNotice wanted{e.window, e.atom, read};
        for (XEvent later;
             XCheckIfEvent(FDisplay, &later, IsPropertyNotice, reinterpret_cast<XPointer>(&wanted));) {
            out.time = later.xproperty.time;
            out.serial = later.xproperty.serial;
            ++out.notices;
        }
        if (state != IconicState && state != NormalState) return false;
        out.type = state == IconicState ? EventType::Iconified : EventType::Deiconified;
        return true;
    }
    default:
        if (FHasRandr && xe.type == FRandrEventBase + RRScreenChangeNotify) {
            out.window = FRoot;
            out.type = EventType::ScreenChanged;
            return true;
        }
        return false;
    }
}

} // namespace x11
