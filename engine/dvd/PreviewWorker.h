#pragma once
// The preview's player on a thread of its own. A drive spends a second or more on every sector it
// cannot read, and passing a scratch takes several such reads: the window's thread hands the player a
// step (move to a moment, read the sound on a little past it) and waits for it only while its reads
// answer. A step that waits for a read longer than about one turn of the window's loop goes on here
// while the window goes on too; the window takes its result at a later turn. Whoever ends the preview
// never waits for a read: the player's reads are made on a reading thread (ThreadedTitleReader), which
// is walked away from.

#include "engine/dvd/PreviewPlayer.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace dvd {

// How long the window's thread waits for the reads of a step before it leaves the step to go on alone.
constexpr int kPreviewStepMs = 50;

class PreviewWorker {
public:
    struct Step {
        double Seconds = 0; // the moment to stand on
        StreamId Audio = 0; // the sound decoded along (0: none)
        // With sound: it is read on this far past the moment stood on (<0: not read).
        double SoundAhead = -1;
    };
    struct Outcome {
        bool Moved = false;    // the player stands on the moment's picture
        bool SoundRead = true; // the sound could be read on
        std::string Gone;      // why the source stopped answering, when it did (PreviewPlayer::GoneCause)
    };

    PreviewWorker(Source& From, int Title, int Angle);
    // Tells the step in progress to stop and waits only for that: a read it was waiting for is left
    // to end on the reading thread. (The opening of the title, which no reading thread makes, is
    // waited for: at worst one failed read of a read left behind that holds the disc's lock.)
    ~PreviewWorker();
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Hands the player a step; only while not Busy.
    void Start(const Step& S);
    // Waits for the step to end while its reads answer: true once it has ended; false when it has
    // waited for reads (or for the title to open) for kPreviewStepMs, and goes on alone.
    bool Wait();
    // A step was started and has not ended.
    bool Busy() const;
    // What the step that ended last came to.
    Outcome Result() const;
    // The player, only while not Busy.
    PreviewPlayer& Player() { return FPlayer; }
    const PreviewPlayer& Player() const { return FPlayer; }

private:
    void Work();
    // Asked by the reading thread's waiter every kStopPollMs while a read is waited for.
    bool NoteReadWait();
    void SetOpening(bool Opening);

    PreviewPlayer FPlayer;
    mutable std::mutex FLock;
    std::condition_variable FChanged;
    bool FAsked = false;   // a step waits for the thread
    bool FRunning = false; // the thread is in a step
    // The step opens the title: the disc's lock may be held for a drive's retries by a read left
    // behind, and no read of this player's tells that it waits.
    bool FOpening = false;
    bool FEnding = false;
    std::atomic<bool> FStopping{false};
    int FReadWaits = 0; // the times a read was waited for a poll's time, since the thread began
    Step FStep;
    Outcome FOutcome;
    std::thread FThread; // last: it starts once everything it touches is made
};

} // namespace dvd
