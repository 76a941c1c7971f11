// Runs the window system on the in-memory display with a virtual clock, for the lifetime of a scope:
// what every GUI test starts with.
#pragma once

#include "platform/core/Clock.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/backends/headless/Headless.h"

#include <memory>

namespace win::backend {

class HeadlessSession {
public:
    // Time starts at startMs and moves by readStepMs on every read, so that code polling
    // GetTickCount sees time pass; waits of the message loop advance it to the next timer.
    explicit HeadlessSession(std::uint64_t startMs = 1000, std::uint32_t readStepMs = 1)
        : FClock(startMs), FScope(FClock) {
        FClock.SetReadStep(readStepMs);
        auto display = std::make_unique<HeadlessBackend>();
        FDisplay = display.get();
        StartWindowSystem(std::move(display));
    }
    ~HeadlessSession() { StopWindowSystem(); }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    HeadlessBackend& Display() { return *FDisplay; }
    VirtualClock& Clock() { return FClock; }

private:
    VirtualClock FClock;
    ScopedClock FScope;
    HeadlessBackend* FDisplay = nullptr;
};

} // namespace win::backend
