// The drag frame on an X server: the server inverts the rectangles itself, on the root window through
// every window over it, so a drag costs a few small requests and no picture of the screen.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"

#include <algorithm>
#include <climits>

namespace x11 {

namespace {
// The checkerboards, rows of a 2x2 bitmap (lowest bit leftmost), tiled from the root's top-left: the
// pixels whose x + y is odd, and those where it is even.
constexpr unsigned char kOddPixels[2] = {0x02, 0x01};
constexpr unsigned char kEvenPixels[2] = {0x01, 0x02};
constexpr unsigned kHalftoneSize = 2;

short Clamp16(long v) {
    return static_cast<short>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX));
}
} // namespace

void Connection::InvertOnScreen(const std::vector<win::InvertedRect>& rects) {
    if (FLost || rects.empty()) return;
    if (!FInvertGc) {
        XGCValues v{};
        v.function = GXinvert;
        v.plane_mask = AllPlanes;
        v.subwindow_mode = IncludeInferiors;
        v.graphics_exposures = False;
        FInvertGc =
            XCreateGC(FDisplay, FRoot, GCFunction | GCPlaneMask | GCSubwindowMode | GCGraphicsExposures, &v);
        FHalftone[0] = XCreateBitmapFromData(FDisplay, FRoot, reinterpret_cast<const char*>(kOddPixels),
                                             kHalftoneSize, kHalftoneSize);
        FHalftone[1] = XCreateBitmapFromData(FDisplay, FRoot, reinterpret_cast<const char*>(kEvenPixels),
                                             kHalftoneSize, kHalftoneSize);
    }
    GC gc = static_cast<GC>(FInvertGc);
    for (win::ScreenInversion how :
         {win::ScreenInversion::Solid, win::ScreenInversion::OddPixels, win::ScreenInversion::EvenPixels}) {
        std::vector<XRectangle> boxes;
        for (const win::InvertedRect& r : rects)
            if (r.How == how)
                boxes.push_back(XRectangle{Clamp16(r.Rect.left), Clamp16(r.Rect.top),
                                           static_cast<unsigned short>(r.Rect.right - r.Rect.left),
                                           static_cast<unsigned short>(r.Rect.bottom - r.Rect.top)});
        if (boxes.empty()) continue;
        if (how == win::ScreenInversion::Solid) {
            XSetFillStyle(FDisplay, gc, FillSolid);
        } else {
            XSetStipple(FDisplay, gc, FHalftone[how == win::ScreenInversion::OddPixels ? 0 : 1]);
            XSetTSOrigin(FDisplay, gc, 0, 0);
            XSetFillStyle(FDisplay, gc, FillStippled);
        }
        XFillRectangles(FDisplay, FRoot, gc, boxes.data(), static_cast<int>(boxes.size()));
    }
    XFlush(FDisplay);
}

void Connection::HoldServer(bool hold) {
    if (FLost || hold == FServerHeld) return;
    FServerHeld = hold;
    if (hold) {
        // Waits until the server holds: it parks every client with requests waiting at the moment it
        // grabs, even one impervious to grabs (an input tool, an accessibility reader), until the grab
        // ends. Once the grab is in force, such a client's requests are served as they come.
        XGrabServer(FDisplay);
        XSync(FDisplay, False);
    } else {
        XUngrabServer(FDisplay);
        XFlush(FDisplay);
    }
}

} // namespace x11
