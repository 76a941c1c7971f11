#include "engine/dvd/PreviewSound.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dvd {

namespace {

constexpr int kStereoChannels = 2;

} // namespace

PreviewSound::PreviewSound(std::unique_ptr<AudioOutput> Output) : FOutput(std::move(Output)) {}

void PreviewSound::Start(double Seconds) {
    FNext = Seconds;
    if (FRate > 0) FOutput->Drop();
}

void PreviewSound::Feed(PreviewPlayer& Player, double Seconds, double Volume) {
    double until = Seconds + kSoundLeadSeconds;
    int rate = Player.AudioRate();
    if (rate <= 0) return; // no sound (yet)
    if (rate != FRate) {
        // A device that cannot play the rate leaves the preview silent, still paced by the clock.
        if (!FOutput->Open(rate)) {
            FOutput = std::make_unique<SilentAudioOutput>();
            FOutput->Open(rate);
        }
        FRate = rate;
    }
    double heard = FNext - double(FOutput->Queued()) / rate;
    if (heard < Seconds - kSoundDriftSeconds) {
        // Behind the clock (the output plays slowly, or ran dry): what lies between is skipped.
        FNext = Seconds + (FNext - heard);
    } else if (heard > Seconds + kSoundDriftSeconds) {
        return; // ahead of the clock: the output plays on what it has
    }
    if (FNext >= until) return;
    auto frames = static_cast<std::size_t>(std::llround((until - FNext) * rate));
    if (frames == 0) return;
    Player.CopyAudio(FNext, frames, FBuffer);
    if (Volume != 1.0)
        for (std::int16_t& sample : FBuffer)
            sample = static_cast<std::int16_t>(std::clamp(std::lround(sample * Volume),
                                                          long(std::numeric_limits<std::int16_t>::min()),
                                                          long(std::numeric_limits<std::int16_t>::max())));
    std::size_t taken = FOutput->Write(FBuffer.data(), frames);
    FNext += double(taken) / rate;
}

} // namespace dvd
