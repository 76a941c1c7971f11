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
    if (FDisplay) XTestGrabControl(FDisplay, True);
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
