// What another program sees on the screen while our windows change: areas of the screen read over
// and over on a thread and a connection of their own, as fast as the server answers, each look kept
// where it differs from the one before. A state that lasts a few milliseconds is seen; one that
// lasts less may be missed. Kept apart from the tests so that Xlib's macros stay out.
#pragma once

#include "platform/gdi/Types.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;

namespace x11test {

class ScreenSampler {
public:
    // One look: the pixels (0x00RRGGBB, row after row) of each area, in the order given.
    using Look = std::vector<std::vector<std::uint32_t>>;

    // Starts looking at the areas (screen coordinates, within the screen).
    ScreenSampler(const std::string& display, std::vector<win::RECT> areas);
    ~ScreenSampler();
    ScreenSampler(const ScreenSampler&) = delete;
    ScreenSampler& operator=(const ScreenSampler&) = delete;
    bool Ok() const { return FDisplay != nullptr; }
    const std::vector<win::RECT>& Areas() const { return FAreas; }

    // Stops looking: the looks taken, each unlike the one before it.
    std::vector<Look> Stop();

private:
    void Run();
    bool Read(Look& look);

    _XDisplay* FDisplay = nullptr;
    std::vector<win::RECT> FAreas;
    std::vector<Look> FLooks;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};

} // namespace x11test
