#include "engine/dvd/SoundQueue.h"

#include <algorithm>

namespace dvd {

namespace {

constexpr std::size_t kStereoChannels = 2;

} // namespace

std::int64_t SoundQueue::Piece::Frames() const {
    return Samples.empty() ? SilentFrames : std::int64_t(Samples.size() / kStereoChannels - Skipped);
}

void SoundQueue::Append(PcmSamples& Samples) {
    const std::size_t frames = Samples.size() / kStereoChannels;
    if (frames == 0) {
        Samples.clear();
        return;
    }
    Samples.resize(frames * kStereoChannels);
    FFrames += std::int64_t(frames);
    // Decoded sound comes a codec frame at a time: it joins the samples before it rather than making
    // a piece of each.
    if (!FPieces.empty() && !FPieces.back().Samples.empty()) {
        PcmSamples& last = FPieces.back().Samples;
        last.insert(last.end(), Samples.begin(), Samples.end());
        Samples.clear();
        return;
    }
    FPieces.push_back({std::move(Samples), 0, 0});
    Samples.clear();
}

void SoundQueue::AppendSilence(std::int64_t Frames) {
    if (Frames <= 0) return;
    FFrames += Frames;
    if (!FPieces.empty() && FPieces.back().Samples.empty())
        FPieces.back().SilentFrames += Frames;
    else
        FPieces.push_back({{}, Frames, 0});
}

void SoundQueue::AppendFilled(PcmSamples& Samples) {
    std::size_t frames = Samples.size() / kStereoChannels;
    std::size_t sound = frames;
    while (sound > 0 && Samples[sound * kStereoChannels - 1] == 0 &&
           Samples[sound * kStereoChannels - 2] == 0)
        --sound;
    Samples.resize(sound * kStereoChannels);
    Append(Samples);
    AppendSilence(std::int64_t(frames - sound));
}

void SoundQueue::Drop(std::int64_t Frames) {
    while (Frames > 0 && !FPieces.empty()) {
        Piece& first = FPieces.front();
        const std::int64_t held = first.Frames();
        if (Frames >= held) {
            FFrames -= held;
            Frames -= held;
            FPieces.pop_front();
            continue;
        }
        if (first.Samples.empty()) {
            first.SilentFrames -= Frames;
        } else {
            first.Skipped += std::size_t(Frames);
            // The piece of sound goes on growing at its end while it is played from its start: what
            // was played goes once it is a block's worth, so that the memory held stays what is
            // still to play.
            if (first.Skipped >= std::size_t(kChunkFrames)) {
                first.Samples.erase(first.Samples.begin(),
                                    first.Samples.begin() + std::ptrdiff_t(first.Skipped * kStereoChannels));
                first.Skipped = 0;
            }
        }
        FFrames -= Frames;
        Frames = 0;
    }
}

std::size_t SoundQueue::CopyFront(std::size_t Frames, std::int16_t* Out) const {
    std::size_t done = 0;
    for (const Piece& piece : FPieces) {
        if (done >= Frames) break;
        const std::size_t n = std::min(Frames - done, std::size_t(piece.Frames()));
        std::int16_t* to = Out + done * kStereoChannels;
        if (piece.Samples.empty())
            std::fill_n(to, n * kStereoChannels, std::int16_t(0));
        else
            std::copy_n(piece.Samples.begin() + std::ptrdiff_t(piece.Skipped * kStereoChannels),
                        n * kStereoChannels, to);
        done += n;
    }
    return done;
}

void SoundQueue::Clear() {
    FPieces.clear();
    FFrames = 0;
}

} // namespace dvd
