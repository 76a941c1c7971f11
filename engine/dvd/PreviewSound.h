#pragma once
// The preview's sound: keeps an audio output fed with the player's decoded sound a little ahead of
// the preview's clock, and in step with it. The clock leads: where the output plays slower than the
// clock, the sound skips ahead; where it plays faster, it waits for the clock.

#include "engine/dvd/AudioOutput.h"
#include "engine/dvd/PreviewPlayer.h"

#include <memory>

namespace dvd {

// How far ahead of the clock the output is fed, and how far the sound heard may drift from the
// clock before it is put back in step.
constexpr double kSoundLeadSeconds = 0.25;
constexpr double kSoundDriftSeconds = 0.08;

class PreviewSound {
public:
    explicit PreviewSound(std::unique_ptr<AudioOutput> Output);

    // The sound starts again at Seconds of the title; what the output still holds is dropped.
    void Start(double Seconds);
    // Feeds the output up to a little after Seconds (where the clock stands), at Volume (1.0 keeps
    // the samples), with the sound the player has read: it reads none itself, so the window's thread
    // never waits for the disc here (the preview's step reads on to Seconds + kSoundLeadSeconds).
    void Feed(PreviewPlayer& Player, double Seconds, double Volume);

    // Title seconds of the next frame the output will be given.
    double Next() const { return FNext; }
    AudioOutput& Output() { return *FOutput; }

private:
    std::unique_ptr<AudioOutput> FOutput;
    int FRate = 0;
    double FNext = 0;
    PcmSamples FBuffer;
};

} // namespace dvd
