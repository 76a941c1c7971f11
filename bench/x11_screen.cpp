/*
 * Reads an X11 screen through one shared memory image and reduces a rectangle of it to a 64-bit
 * hash, so that two screen states can be compared without keeping their pixels. The constructor
 * sets up the connection and the segment, which every later capture overwrites. Geometry gives a
 * window's place in root coordinates, the same coordinates the area to hash is given in.
 */
#include "bench/x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

namespace benchx11 {

struct ScreenReader::Shm {
    XShmSegmentInfo info{};
};

namespace {
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;
} // namespace

// FNV-1a taken a pixel at a time instead of a byte at a time. The pitch counts pixels, and the top
// byte is masked out because it carries no colour.
std::uint64_t Fingerprint(const std::uint32_t* pixels, int w, int h, int pitch) {
    std::uint64_t hash = kFnvOffset;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            hash ^= row[x] & 0x00FFFFFFu;
            hash *= kFnvPrime;
        }
    }
    return hash;
}

ScreenReader::ScreenReader(const std::string& display) : FDisplay(XOpenDisplay(display.c_str())) {
    if (!FDisplay || !XShmQueryExtension(FDisplay)) return;
    const int screen = DefaultScreen(FDisplay);
    FShm = std::make_unique<Shm>();
    XImage* image = XShmCreateImage(FDisplay, DefaultVisual(FDisplay, screen), DefaultDepth(FDisplay, screen),
                                    ZPixmap, nullptr, &FShm->info, DisplayWidth(FDisplay, screen),
                                    DisplayHeight(FDisplay, screen));
    if (!image) return;
    // The hash reads pixels as 32-bit words, so other layouts are refused before a segment is
    // created.
    if (image->bits_per_pixel != 32 ||
        (FShm->info.shmid =
             shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * image->height,
                    IPC_CREAT | 0600)) < 0) {
        XDestroyImage(image);
        return;
    }
    FShm->info.shmaddr = image->data = static_cast<char*>(shmat(FShm->info.shmid, nullptr, 0));
    FShm->info.readOnly = False;
    XShmAttach(FDisplay, &FShm->info);
    // The server must have attached before the segment is marked for removal; after that the
    // system frees it once both sides have detached.
    XSync(FDisplay, False);
    shmctl(FShm->info.shmid, IPC_RMID, nullptr);
    // Set last: a null FImage tells the other methods that setup stopped early.
    FImage = image;
}

ScreenReader::~ScreenReader() {
    if (FImage) {
        XShmDetach(FDisplay, &FShm->info);
        XSync(FDisplay, False);
        auto* image = static_cast<XImage*>(FImage);
        shmdt(FShm->info.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
    }
    if (FDisplay) XCloseDisplay(FDisplay);
}

win::RECT ScreenReader::Geometry(unsigned long window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(FDisplay, window, &a)) return win::RECT{0, 0, 0, 0};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(FDisplay, window, DefaultRootWindow(FDisplay), 0, 0, &x, &y, &child);
    return win::RECT{x, y, x + a.width, y + a.height};
}

std::uint64_t ScreenReader::Fingerprint(const win::RECT& area) {
    auto* image = static_cast<XImage*>(FImage);
    if (!image || !XShmGetImage(FDisplay, DefaultRootWindow(FDisplay), image, 0, 0, AllPlanes)) return 0;
    // Clipped to the screen: left -10 and right 100 hash columns 0 to 99. Nothing left gives 0, as
    // a failed capture does.
    const int left = std::max<int>(area.left, 0), top = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, image->width),
              bottom = std::min<int>(area.bottom, image->height);
    if (right <= left || bottom <= top) return 0;
    const auto* first = reinterpret_cast<const std::uint32_t*>(image->data + static_cast<std::size_t>(top) *
                                                                                 image->bytes_per_line) +
                        left;
    return benchx11::Fingerprint(first, right - left, bottom - top, image->bytes_per_line / 4);
}

} // namespace benchx11
