// A window's pictures on the server: the back buffer put to the window (a 32-bit one) or kept as
// the window's background (an opaque one), and what shows where the window is larger than its
// picture.
#include "platform/win/backends/x11/X11Internal.h"

#include "platform/win/backends/x11/X11Connection.h"
#include "platform/win/backends/x11/X11SharedImage.h"
#include "platform/win/backends/x11/X11Window.h"

#include "platform/gdi/Surface.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace x11 {

namespace {

// The rectangles (the whole buffer for none) within the buffer.
std::vector<win::RECT> PartsWithin(const gdi::Surface& buffer, const std::vector<win::RECT>& rects) {
    std::vector<win::RECT> parts;
    if (rects.empty()) parts.push_back(win::RECT{0, 0, buffer.Width(), buffer.Height()});
    for (auto r : rects) {
        r.left = std::max<win::LONG>(r.left, 0);
        r.top = std::max<win::LONG>(r.top, 0);
        r.right = std::min<win::LONG>(r.right, buffer.Width());
        r.bottom = std::min<win::LONG>(r.bottom, buffer.Height());
        if (r.right > r.left && r.bottom > r.top) parts.push_back(r);
    }
    return parts;
}

} // namespace

void Window::Present(const gdi::Surface& buffer, const std::vector<win::RECT>& rects, bool inPlace) {
    if (buffer.BitsPerPixel() != 32 || buffer.Empty()) return;
    const std::vector<win::RECT> parts = PartsWithin(buffer, rects);
    if (!FArgb) {
        // A picture for a larger size shows as the server gives the window that size; drawn now it
        // would show cut to the old size. One for a size within the window's shows now, the edges
        // covering the rest: a manager may cut the window to its new size (its frame first) before
        // the window takes that size, which would show the old picture without its right and bottom
        // edges. Not where the window moves as well: there it would show where the window never is.
        const bool fits = inPlace && buffer.Width() <= FServerSize.cx && buffer.Height() <= FServerSize.cy;
        const bool shows = fits || (buffer.Width() == Width(FBounds) && buffer.Height() == Height(FBounds));
        const bool drawn = StorePicture(buffer, parts, fits);
        FStandIn = false;
        if (shows && !drawn)
            for (const auto& r : parts)
                ShowPicture(r);
        NotePicture(FPictureSize, shows ? std::optional<win::SIZE>(FPictureSize) : std::nullopt);
        XFlush(FC.Handle());
        return;
    }
    for (const auto& r : parts)
        if (!PutShm(buffer, r, FId)) PutPlain(buffer, r, FId);
    NotePicture(std::nullopt, win::SIZE{buffer.Width(), buffer.Height()});
    XFlush(FC.Handle());
}

bool Window::StorePicture(const gdi::Surface& buffer, const std::vector<win::RECT>& rects, bool showing) {
    ::Display* d = FC.Handle();
    const int w = buffer.Width(), h = buffer.Height();
    const bool resized = FPictureSize.cx != w || FPictureSize.cy != h;
    if (!FPicture || resized) {
        // Of the picture's own size. The window shows the old one until it is painted again; the
        // server keeps it as long as it is the window's background.
        if (FPicture) XFreePixmap(d, FPicture);
        FPicture = XCreatePixmap(d, FId, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                 static_cast<unsigned>(FDepth));
    }
    FPictureSize = win::SIZE{w, h};
    const std::vector<win::RECT> whole{win::RECT{0, 0, w, h}};
    for (const auto& r : resized ? whole : rects)
        if (!PutShm(buffer, r, FPicture)) PutPlain(buffer, r, FPicture);
    XSetWindowBackgroundPixmap(d, FId, FPicture);
    FPictureShowing = showing;
    if (!resized || FKind != WindowKind::Managed) return false;
    // What the manager adds to the window beyond the picture shows the colour in the middle of the
    // picture's right edge to the right, of its bottom edge below. Until the server has the window at
    // the picture's size the edges stay beyond the window, not over the old picture, unless the new
    // one shows already: then it is drawn with their colours first, and they move in under the same
    // colours.
    const bool recoloured = ColourEdges(buffer.Row32(h / 2)[w - 1], buffer.Row32(h - 1)[w / 2]);
    if (showing) ShowWithEdges();
    PlaceEdges(
        showing ? FPictureSize
                : win::SIZE{std::max<win::LONG>(w, FServerSize.cx), std::max<win::LONG>(h, FServerSize.cy)});
    // A new colour shows once the edges stand in their new place: cleared before, an edge still over
    // the old picture would have shown it there.
    if (recoloured)
        for (XId edge : FEdges)
            XClearWindow(d, edge);
    return showing;
}

void Window::ShowWithEdges() {
    // One request changes what the window shows. Between two of ours the server may serve another
    // client, a compositor taking its copy of the window among them: drawn in steps, the picture and
    // its edges would show for a moment as the old picture with the edges moved over it, or the new
    // one beside the old one's edges. Over the edges as well, wherever they stand now.
    ::Display* d = FC.Handle();
    const auto gc = static_cast<GC>(FGc);
    const win::LONG pw = FPictureSize.cx, ph = FPictureSize.cy;
    const win::LONG w = std::max(pw, FServerSize.cx), h = std::max(ph, FServerSize.cy);
    XId whole = FPicture;
    if (w > pw || h > ph) {
        whole = XCreatePixmap(d, FId, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              static_cast<unsigned>(FDepth));
        XCopyArea(d, FPicture, whole, gc, 0, 0, static_cast<unsigned>(pw), static_cast<unsigned>(ph), 0, 0);
        XSetForeground(d, gc, FEdgeColours[0]);
        XFillRectangle(d, whole, gc, static_cast<int>(pw), 0, static_cast<unsigned>(w - pw),
                       static_cast<unsigned>(ph));
        XSetForeground(d, gc, FEdgeColours[1]);
        XFillRectangle(d, whole, gc, 0, static_cast<int>(ph), static_cast<unsigned>(w),
                       static_cast<unsigned>(h - ph));
    }
    XSetSubwindowMode(d, gc, IncludeInferiors);
    XCopyArea(d, whole, FId, gc, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), 0, 0);
    XSetSubwindowMode(d, gc, ClipByChildren);
    if (whole != FPicture) XFreePixmap(d, whole);
}

void Window::NoteServerSize(win::SIZE size, bool sizeAsked) {
    FServerSize = size;
    if (!FEdges[0]) return;
    // Asked for another size: the window may still be larger than the picture for that size, which
    // comes with it (unless it shows already).
    PlaceEdges(sizeAsked && !FPictureShowing
                   ? win::SIZE{std::max(FPictureSize.cx, size.cx), std::max(FPictureSize.cy, size.cy)}
                   : FPictureSize);
}

bool Window::ColourEdges(std::uint32_t right, std::uint32_t below) {
    ::Display* d = FC.Handle();
    const std::uint32_t colours[2] = {right & 0x00FFFFFFu, below & 0x00FFFFFFu};
    bool recoloured = false;
    for (int i = 0; i < 2; ++i) {
        if (!FEdges[i]) {
            // Windows of the background colour alone: no pixels are kept for them. They take no input
            // of their own: the pointer's events there are the window's.
            XSetWindowAttributes a{};
            a.background_pixel = colours[i];
            FEdges[i] = XCreateWindow(d, FId, 0, 0, 1, 1, 0, FDepth, InputOutput,
                                      static_cast<Visual*>(FVisual), CWBackPixel, &a);
            FEdgeColours[i] = colours[i];
            FEdgeAt = win::SIZE{-1, -1};
            continue;
        }
        if (FEdgeColours[i] == colours[i]) continue;
        FEdgeColours[i] = colours[i];
        XSetWindowBackground(d, FEdges[i], colours[i]);
        recoloured = true;
    }
    return recoloured;
}

void Window::PlaceEdges(win::SIZE at) {
    if (!FEdges[0] || (at.cx == FEdgeAt.cx && at.cy == FEdgeAt.cy)) return;
    ::Display* d = FC.Handle();
    // As far as the window can grow on the screen.
    const unsigned span = static_cast<unsigned>(std::max(FC.ScreenWidth(), FC.ScreenHeight()));
    const unsigned w = static_cast<unsigned>(std::max<win::LONG>(at.cx, 1));
    const unsigned h = static_cast<unsigned>(std::max<win::LONG>(at.cy, 1));
    XMoveResizeWindow(d, FEdges[0], static_cast<int>(w), 0, span, h);
    XMoveResizeWindow(d, FEdges[1], 0, static_cast<int>(h), w + span, span);
    if (FEdgeAt.cx < 0) {
        XMapWindow(d, FEdges[0]);
        XMapWindow(d, FEdges[1]);
    }
    FEdgeAt = at;
}

bool Window::ShowPicture(const win::RECT& part) {
    if (!FPicture) return false;
    XCopyArea(FC.Handle(), FPicture, FId, static_cast<GC>(FGc), part.left, part.top,
              static_cast<unsigned>(part.right - part.left), static_cast<unsigned>(part.bottom - part.top),
              part.left, part.top);
    NotePicture(FPictureSize, FPictureSize);
    return true;
}

// ---- what the screen shows ----------------------------------------------------------------------

namespace {

// Requests noted and not yet passed by an event: a window drawn often with no event between keeps only
// the last this many.
constexpr std::size_t kPictureStepsKept = 32;

bool SameSize(const std::optional<win::SIZE>& a, const std::optional<win::SIZE>& b) {
    return a.has_value() == b.has_value() && (!a || (a->cx == b->cx && a->cy == b->cy));
}

} // namespace

void Window::NotePicture(std::optional<win::SIZE> background, std::optional<win::SIZE> drawn) {
    // What the screen shows after the last step noted: a step that changes none of it (a part of the
    // same picture drawn again, as most paints are) needs no place of its own.
    const std::optional<win::SIZE> backgroundThen =
        FPictureSteps.empty() ? FBackgroundSeen : FPictureSteps.back().background;
    std::optional<win::SIZE> shownThen = FShownSeen;
    for (const PictureStep& step : FPictureSteps)
        if (step.drawn) shownThen = step.drawn;
    if (SameSize(background, backgroundThen) && (!drawn || SameSize(drawn, shownThen))) return;
    if (FPictureSteps.size() >= kPictureStepsKept) PassPictureSteps(FPictureSteps.front().serial);
    FPictureSteps.push_back(PictureStep{FC.NextRequestSerial() - 1, background, drawn});
}

void Window::PassPictureSteps(unsigned long serial) {
    while (!FPictureSteps.empty() && FPictureSteps.front().serial <= serial) {
        const PictureStep& step = FPictureSteps.front();
        FBackgroundSeen = step.background;
        if (step.drawn) FShownSeen = step.drawn;
        FPictureSteps.pop_front();
    }
}

std::optional<win::SIZE> Window::PictureShownAt(unsigned long serial) {
    PassPictureSteps(serial);
    return FShownSeen;
}

void Window::SizedByServer(unsigned long serial, win::SIZE size) {
    if (size.cx == FSizeNoticed.cx && size.cy == FSizeNoticed.cy) return;
    FSizeNoticed = size;
    PassPictureSteps(serial);
    // A 32-bit window keeps its pixels where they were.
    if (!FArgb) FShownSeen = FBackgroundSeen;
}

void Window::MappedByServer(unsigned long serial) {
    PassPictureSteps(serial);
    if (!FArgb) FShownSeen = FBackgroundSeen;
}

// The rectangle r of the back buffer as the window's visual wants it, rows dstPitch pixels apart.
void Window::Convert(const gdi::Surface& buffer, const win::RECT& r, std::uint32_t* dst, int dstPitch) const {
    int n = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y, dst += dstPitch) {
        const std::uint32_t* src = buffer.Row32(y) + r.left;
        if (!FArgb) {
            std::memcpy(dst, src, static_cast<size_t>(n) * 4);
        } else if (FPerPixelAlpha) {
            for (int i = 0; i < n; ++i)
                dst[i] = Premultiply(src[i]);
        } else {
            for (int i = 0; i < n; ++i)
                dst[i] = src[i] | 0xFF000000u;
        }
    }
}

// Shared memory spares the copy through the socket; it only works with a server on this machine.
bool Window::PutShm(const gdi::Surface& buffer, const win::RECT& r, XId target) {
    if (!FShm) FShm = SharedImage::For(FC);
    if (!FShm) return false;
    std::uint32_t* rows = FShm->Rows(r.right - r.left, r.bottom - r.top);
    if (!rows) {
        FShm.reset();
        return false;
    }
    Convert(buffer, r, rows, FShm->Pitch());
    FShm->Put(target, FGc, FVisual, FDepth, r.left, r.top);
    return true;
}

void Window::PutPlain(const gdi::Surface& buffer, const win::RECT& r, XId target) {
    ::Display* d = FC.Handle();
    int w = r.right - r.left, h = r.bottom - r.top;
    FScratch.resize(static_cast<size_t>(w) * h);
    Convert(buffer, r, FScratch.data(), w);
    XImage* image = XCreateImage(d, static_cast<Visual*>(FVisual), FDepth, ZPixmap, 0,
                                 reinterpret_cast<char*>(FScratch.data()), w, h, 32, w * 4);
    if (!image) return;
    // The pixels are in this machine's byte order; Xlib swaps them when the server's differs.
    image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    XPutImage(d, target, static_cast<GC>(FGc), image, 0, 0, r.left, r.top, w, h);
    image->data = nullptr;
    XDestroyImage(image);
}

} // namespace x11
