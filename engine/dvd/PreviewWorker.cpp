/*
 * Runs a preview player on a thread of its own, so that a slow disc holds the caller for a bounded
 * time. Start leaves a step, Work carries it out without the lock, and Wait gives up while the
 * step goes on. FLock guards the request, the state and the outcome handed between them.
 */
#include "engine/dvd/PreviewWorker.h"

#include "engine/dvd/ThreadedTitleReader.h"

#include <algorithm>
#include <chrono>

namespace dvd {

PreviewWorker::PreviewWorker(Source& From, int Title, int Angle)
    : FPlayer(From, Title, Angle, [this] { return NoteReadWait(); }), FThread([this] { Work(); }) {}

PreviewWorker::~PreviewWorker() {
    {
        std::lock_guard lock(FLock);
        FEnding = true;
        FStopping = true;
        FChanged.notify_all();
    }
    // A read in progress answers within a poll once told to stop, and every read after it at once.
    FThread.join();
}

bool PreviewWorker::NoteReadWait() {
    {
        std::lock_guard lock(FLock);
        ++FReadWaits;
    }
    FChanged.notify_all();
    return FStopping.load();
}

void PreviewWorker::SetOpening(bool Opening) {
    std::lock_guard lock(FLock);
    FOpening = Opening;
}

// A step not yet taken is replaced; one under way finishes first.
void PreviewWorker::Start(const Step& S) {
    std::lock_guard lock(FLock);
    FStep = S;
    FAsked = true;
    FChanged.notify_all();
}

bool PreviewWorker::Wait() {
    std::unique_lock lock(FLock);
    const int since = FReadWaits;
    const auto start = std::chrono::steady_clock::now();
    const auto step = std::chrono::milliseconds(kPreviewStepMs);
    for (;;) {
        if (!FAsked && !FRunning) return true;
        // Counts the read's waits, not elapsed time: slow decoding alone never ends the wait here.
        if ((FReadWaits - since) * kStopPollMs >= kPreviewStepMs) return false;
        // Opening can read before the stop callback is set, so the clock bounds it.
        if (FOpening && std::chrono::steady_clock::now() - start >= step) return false;
        FChanged.wait_for(lock, std::chrono::milliseconds(kStopPollMs));
    }
}

bool PreviewWorker::Busy() const {
    std::lock_guard lock(FLock);
    return FAsked || FRunning;
}

PreviewWorker::Outcome PreviewWorker::Result() const {
    std::lock_guard lock(FLock);
    return FOutcome;
}

void PreviewWorker::Work() {
    std::unique_lock lock(FLock);
    for (;;) {
        FChanged.wait(lock, [this] { return FAsked || FEnding; });
        if (FEnding) break;
        const Step step = FStep;
        // Both flags change under one lock, so Busy never sees a gap between them.
        FAsked = false;
        FRunning = true;
        // NoteReadWait takes FLock during the step; holding it here would deadlock.
        lock.unlock();
        Outcome outcome;
        if (!FPlayer.IsOpen()) {
            SetOpening(true);
            FPlayer.Open();
            SetOpening(false);
        }
        FPlayer.SetAudio(step.Audio);
        outcome.Moved = FPlayer.MoveTo(step.Seconds);
        if (outcome.Moved && step.SoundAhead >= 0)
            outcome.SoundRead =
                FPlayer.ReadAudioUntil(std::max(step.Seconds, FPlayer.CurrentTime()) + step.SoundAhead);
        outcome.Gone = FPlayer.GoneCause();
        lock.lock();
        FOutcome = outcome;
        FRunning = false;
        FChanged.notify_all();
    }
}

} // namespace dvd
