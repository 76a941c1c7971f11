/*
 * Takes a snapshot of part of the root window over a short-lived connection of its own, opened and
 * closed within each call.
 */
#include "XScreenImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11test {

std::vector<std::uint32_t> ReadScreen(const std::string& Name, int X, int Y, int W, int H) {
    std::vector<std::uint32_t> Pixels;
    ::Display* D = XOpenDisplay(Name.c_str());
    if (!D) return Pixels;
    // The rectangle must lie wholly on the screen, or the server answers BadMatch.
    XImage* Image = XGetImage(D, DefaultRootWindow(D), X, Y, static_cast<unsigned>(W),
                              static_cast<unsigned>(H), AllPlanes, ZPixmap);
    if (Image) {
        Pixels.reserve(static_cast<std::size_t>(W) * static_cast<std::size_t>(H));
        // With W = 4, column 1 of row 2 lands at index 9.
        for (int Row = 0; Row < H; ++Row)
            for (int Col = 0; Col < W; ++Col)
                Pixels.push_back(static_cast<std::uint32_t>(XGetPixel(Image, Col, Row)) & 0xFFFFFFu);
        XDestroyImage(Image);
    }
    XCloseDisplay(D);
    return Pixels;
}

} // namespace x11test
