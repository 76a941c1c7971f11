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
    // Queued by Xlib, it counts once the server has processed it: before any grab, and with nothing
    // else of ours waiting then (every call below waits for the server to process what it sent).
    if (FDisplay) {
        XTestGrabControl(FDisplay, True);
        XSync(FDisplay, False);
    }
}

RealPointer::~RealPointer() {
    if (FDisplay) XCloseDisplay(FDisplay);
}

void RealPointer::MoveTo(int x, int y) {
    XTestFakeMotionEvent(FDisplay, -1, x, y, CurrentTime);
    XSync(FDisplay, False);
}

void RealPointer::Button(bool press) {
    XTestFakeButtonEvent(FDisplay, 1, press ? True : False, CurrentTime);
    XSync(FDisplay, False);
}

void RealPointer::Key(const char* keysym) {
    const KeyCode Code = XKeysymToKeycode(FDisplay, XStringToKeysym(keysym));
    XTestFakeKeyEvent(FDisplay, Code, True, CurrentTime);
    XTestFakeKeyEvent(FDisplay, Code, False, CurrentTime);
    XSync(FDisplay, False);
}

} // namespace x11test
