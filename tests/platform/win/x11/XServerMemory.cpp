/*
 * Asks the server's X-Resource extension over a short-lived connection how many pixmap bytes it
 * keeps for a window's client, and gives -1 when connecting, finding the extension or asking
 * fails.
 */
#include "tests/platform/win/x11/XServerMemory.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

namespace x11test {

std::int64_t ServerPixmapBytes(const std::string& display, unsigned long window) {
    ::Display* d = XOpenDisplay(display.c_str());
    if (!d) return -1;
    int event = 0, error = 0;
    std::int64_t bytes = -1;
    unsigned long found = 0;
    // Any resource of the client names it.
    if (XResQueryExtension(d, &event, &error) && XResQueryClientPixmapBytes(d, window, &found))
        bytes = static_cast<std::int64_t>(found);
    XCloseDisplay(d);
    return bytes;
}

} // namespace x11test
