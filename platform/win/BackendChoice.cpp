// Picks the display backend from the environment.
#include "platform/win/Backend.h"
#include "platform/win/backends/headless/Headless.h"

#include <cstdlib>
#include <cstring>

namespace win::backend {

#ifndef VANTLOR_HAVE_X11
// Serves a build without the X11 backend: its null result sends CreateDefaultBackend on to the
// headless display.
std::unique_ptr<Backend> CreateX11Backend() {
    return nullptr;
}
#endif

std::unique_ptr<Backend> CreateDefaultBackend() {
    const char* chosen = std::getenv("VANTLOR_BACKEND");
    const char* display = std::getenv("DISPLAY");
    // VANTLOR_BACKEND, once set, decides alone: a value other than "x11" means headless. DISPLAY
    // counts only without it.
    bool wantX11 = chosen ? std::strcmp(chosen, "x11") == 0 : (display && *display);
    if (wantX11) {
        if (auto x11 = CreateX11Backend()) return x11;
    }
    return std::make_unique<HeadlessBackend>();
}

} // namespace win::backend
