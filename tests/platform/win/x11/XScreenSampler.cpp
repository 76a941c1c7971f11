#include "tests/platform/win/x11/XScreenSampler.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11test {

ScreenSampler::ScreenSampler(const std::string& display, std::vector<win::RECT> areas)
    : FAreas(std::move(areas)) {
    FDisplay = XOpenDisplay(display.c_str());
    if (!FDisplay) return;
    // The first look is taken before the sampler is handed back: nothing the test does after it is
    // missed for want of a look of the state before.
    Look first;
    if (Read(first)) FLooks.push_back(std::move(first));
    FThread = std::thread([this] { Run(); });
}

ScreenSampler::~ScreenSampler() {
    Stop();
    if (FDisplay) XCloseDisplay(FDisplay);
}

std::vector<ScreenSampler::Look> ScreenSampler::Stop() {
    FStop = true;
    if (FThread.joinable()) FThread.join();
    return std::move(FLooks);
}

void ScreenSampler::Run() {
    // Each read waits for the server's answer: the looks come as fast as the server serves them,
    // one among its other clients' requests.
    while (!FStop) {
        Look look;
        if (!Read(look)) return;
        if (FLooks.empty() || FLooks.back() != look) FLooks.push_back(std::move(look));
    }
}

bool ScreenSampler::Read(Look& look) {
    const ::Window root = DefaultRootWindow(FDisplay);
    look.clear();
    for (const win::RECT& r : FAreas) {
        const int w = r.right - r.left, h = r.bottom - r.top;
        XImage* image = XGetImage(FDisplay, root, r.left, r.top, static_cast<unsigned>(w),
                                  static_cast<unsigned>(h), AllPlanes, ZPixmap);
        if (!image) return false;
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0x00FFFFFFu);
        XDestroyImage(image);
        look.push_back(std::move(pixels));
    }
    return true;
}

} // namespace x11test
