/*
 * Injects pointer, left-button and key input into an X server through the XTEST extension, over a
 * connection of its own. A display that can't be opened or has no such extension leaves that
 * connection null, and the input methods use it unchecked, so Ok() has to be asked first. Each of
 * them ends in XSync, so the server has taken the input by the time the call returns.
 */
#include "tests/platform/win/x11/XPointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace x11test {

RealPointer::RealPointer(const std::string& display) {
    FDisplay = XOpenDisplay(display.c_str());
    int Event = 0, Error = 0, Major = 0, Minor = 0;
    if (FDisplay && !XTestQueryExtension(FDisplay, &Event, &Error, &Major, &Minor)) {
        XCloseDisplay(FDisplay);
        FDisplay = nullptr;
    }
    if (!FDisplay) return;
    // The server keeps a button that a test ended before releasing (a failure mid-drag, a process
    // killed); the next test's press would then be no press at all.
    ::Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(FDisplay, DefaultRootWindow(FDisplay), &root, &child, &x, &y, &wx, &wy, &mask);
    if (mask & Button1Mask) XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
    XSync(FDisplay, False);
}

RealPointer::~RealPointer() {
    if (!FDisplay) return;
    if (FPressed) Button(false);
    XCloseDisplay(FDisplay);
}

void RealPointer::MoveTo(int x, int y) {
    XTestFakeMotionEvent(FDisplay, -1, x, y, CurrentTime);
    XSync(FDisplay, False);
}

void RealPointer::Button(bool press) {
    XTestFakeButtonEvent(FDisplay, 1, press ? True : False, CurrentTime);
    FPressed = press;
    XSync(FDisplay, False);
}

void RealPointer::Clicks(int Count) {
    for (int Click = 0; Click < Count; ++Click) {
        XTestFakeButtonEvent(FDisplay, 1, True, CurrentTime);
        XTestFakeButtonEvent(FDisplay, 1, False, CurrentTime);
    }
    FPressed = false;
    XSync(FDisplay, False);
}

void RealPointer::Key(const char* keysym, const char* held) {
    // Code 0 means no key to hold, so a null name skips the held key.
    const KeyCode Held = held ? XKeysymToKeycode(FDisplay, XStringToKeysym(held)) : 0;
    const KeyCode Code = XKeysymToKeycode(FDisplay, XStringToKeysym(keysym));
    // The held key goes down first and up last: Alt_L down, F10 down, F10 up, Alt_L up.
    if (Held) XTestFakeKeyEvent(FDisplay, Held, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, Code, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, Code, False, CurrentTime);
    if (Held) XTestFakeKeyEvent(FDisplay, Held, False, CurrentTime);
    XSync(FDisplay, False);
}

} // namespace x11test
