// The drag frame on an X server: windows of our own, one per rectangle, override-redirect and above
// every other window, painted by the server from a background (black, or a black-and-white
// checkerboard counted from the screen's corner). Inverting the screen's pixels would need the server
// held while they are read and drawn back, which stops every other client; windows of our own need
// no hold, and a compositing manager shows them like any other window.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace x11 {

namespace {
// The checkerboards, rows of a 2x2 bitmap (lowest bit leftmost), tiled from a window's top-left: the
// pixels whose x + y is odd, and those where it is even. Set bits are drawn black, the rest white.
constexpr unsigned char kOddPixels[2] = {0x02, 0x01};
constexpr unsigned char kEvenPixels[2] = {0x01, 0x02};
constexpr unsigned kHalftoneSize = 2;

short Clamp16(long v) {
    return static_cast<short>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX));
}

unsigned short Extent16(long v) {
    return static_cast<unsigned short>(std::clamp<long>(v, 1, USHRT_MAX));
}

// Which tile shows the rectangle's pattern in a window placed at (x, y): the tile starts at the
// window's corner, so an odd corner swaps odd and even.
int TileFor(win::ScreenInversion how, long x, long y) {
    const bool oddPattern = how == win::ScreenInversion::OddPixels;
    const bool oddCorner = ((x + y) & 1) != 0;
    return oddPattern != oddCorner ? 0 : 1;
}
} // namespace

XId Connection::MakeFrameWindow() {
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = BlackPixel(FDisplay, FScreen);
    a.event_mask = NoEventMask;
    const XId w = XCreateWindow(FDisplay, FRoot, 0, 0, 1, 1, 0, CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
    // The pointer passes through: the window under the frame gets its events and shows its cursor.
    if (FHasShape) XShapeCombineRectangles(FDisplay, w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
    // A drag-and-drop frame to a compositing manager (no shadow, no fade), and whose it is.
    Atom type = Intern("_NET_WM_WINDOW_TYPE_DND");
    XChangeProperty(FDisplay, w, Intern("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&type), 1);
    long pid = static_cast<long>(getpid());
    XChangeProperty(FDisplay, w, Intern("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&pid), 1);
    return w;
}

void Connection::ShowFrame(const std::vector<win::InvertedRect>& rects) {
    if (FLost) return;
    if (!FHalftone[0] && !rects.empty()) {
        const unsigned long black = BlackPixel(FDisplay, FScreen), white = WhitePixel(FDisplay, FScreen);
        const unsigned depth = static_cast<unsigned>(DefaultDepth(FDisplay, FScreen));
        FHalftone[0] = XCreatePixmapFromBitmapData(
            FDisplay, FRoot, const_cast<char*>(reinterpret_cast<const char*>(kOddPixels)), kHalftoneSize,
            kHalftoneSize, black, white, depth);
        FHalftone[1] = XCreatePixmapFromBitmapData(
            FDisplay, FRoot, const_cast<char*>(reinterpret_cast<const char*>(kEvenPixels)), kHalftoneSize,
            kHalftoneSize, black, white, depth);
    }
    while (FFrameWindows.size() < rects.size())
        FFrameWindows.push_back(FrameWindow{MakeFrameWindow(), {}, false});
    for (std::size_t i = 0; i < FFrameWindows.size(); ++i) {
        FrameWindow& f = FFrameWindows[i];
        if (i >= rects.size()) {
            if (f.Mapped) XUnmapWindow(FDisplay, f.Id);
            f.Mapped = false;
            continue;
        }
        const win::InvertedRect& r = rects[i];
        if (!f.Mapped || !(f.Shown == r)) {
            XMoveResizeWindow(FDisplay, f.Id, Clamp16(r.Rect.left), Clamp16(r.Rect.top),
                              Extent16(r.Rect.right - r.Rect.left), Extent16(r.Rect.bottom - r.Rect.top));
            if (r.How == win::ScreenInversion::Solid)
                XSetWindowBackground(FDisplay, f.Id, BlackPixel(FDisplay, FScreen));
            else
                XSetWindowBackgroundPixmap(FDisplay, f.Id,
                                           FHalftone[TileFor(r.How, r.Rect.left, r.Rect.top)]);
            if (f.Mapped) XClearWindow(FDisplay, f.Id);
            f.Shown = r;
        }
        // Above every window, those the program raised during the drag included.
        if (f.Mapped)
            XRaiseWindow(FDisplay, f.Id);
        else
            XMapRaised(FDisplay, f.Id);
        f.Mapped = true;
    }
    XFlush(FDisplay);
}

} // namespace x11
