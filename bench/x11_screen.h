// What another program on an X server sees of a window, read fast enough to watch it change: the
// geometry the server gives a window and a fingerprint of the screen's pixels over an area, as one
// client reads them (the whole screen through shared memory at each look). Kept apart from the
// benchmarks so that Xlib's macros stay out.
#pragma once

#include "platform/win/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct _XDisplay;

namespace benchx11 {

class ScreenReader {
public:
    explicit ScreenReader(const std::string& display);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
    bool Ok() const { return FDisplay != nullptr && FImage != nullptr; }

    // The window's rectangle on the screen; empty when it is gone.
    win::RECT Geometry(unsigned long window);
    // A fingerprint of the screen's pixels over the area (within the screen) as they are now.
    std::uint64_t Fingerprint(const win::RECT& area);

private:
    struct Shm;
    _XDisplay* FDisplay = nullptr;
    void* FImage = nullptr;
    std::unique_ptr<Shm> FShm;
};

// The same fingerprint of 0x00RRGGBB pixels, W x H of them row after row.
std::uint64_t Fingerprint(const std::uint32_t* pixels, int w, int h, int pitch);

} // namespace benchx11
