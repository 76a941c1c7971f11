#pragma once
// Press-and-hold repeat, shared by the push button, the scroll bar, the up-down, the spin edit and the
// list boxes' caption buttons. A held control starts it at the press; the first tick, after
// kRepeatFirstDelayMs, makes no step and only switches the timer to the control's repeat interval, so
// the first step comes that interval after the first delay. The step callback runs on every later tick.

#include "platform/gui/Forms.h"

#include <functional>
#include <memory>

constexpr unsigned kRepeatFirstDelayMs = 500;

class TspSkinRepeat {
public:
    explicit TspSkinRepeat(std::function<void()> Step);
    ~TspSkinRepeat();
    TspSkinRepeat(const TspSkinRepeat&) = delete;
    TspSkinRepeat& operator=(const TspSkinRepeat&) = delete;

    // Begins a fresh repeat (whatever ran before): the first tick after FirstDelay, steps every Interval.
    void Start(unsigned Interval, unsigned FirstDelay = kRepeatFirstDelayMs);
    // Stops the ticks of a held repeat but keeps it held (the pointer left the held part).
    void Pause();
    // Ticks a held repeat again, the next one after Ms; a first tick still due then only switches the
    // interval. From then on the steps come every Ms until the first tick (if still due) sets the
    // repeat interval. Does nothing when no repeat is held.
    void Resume(unsigned Ms);
    // Ends the repeat (release, leaving, focus lost).
    void Stop();

    bool Held() const { return FHeld; }
    bool Ticking() const { return FTimer && FTimer->Enabled(); }
    bool FirstTickDue() const { return FHeld && FFirstTickDue; }
    unsigned Interval() const { return FInterval; }

private:
    void Arm(unsigned Ms);
    void Tick();

    std::function<void()> FStep;
    std::unique_ptr<TTimer> FTimer;
    bool FHeld = false;
    bool FFirstTickDue = false;
    unsigned FInterval = 0;
};
