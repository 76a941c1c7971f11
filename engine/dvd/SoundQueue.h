#pragma once
// Stereo sound waiting to be played, in order: decoded samples, and silence held as a count of frames
// rather than as samples, so that the silence of a long gap (an hour of a disc that could not be
// read) costs no memory however long it is.

#include "engine/dvd/AudioDecoder.h"

#include <cstdint>
#include <deque>

namespace dvd {

class SoundQueue {
public:
    // Frames held, silent ones included.
    std::int64_t Frames() const { return FFrames; }
    // Moves the frames of Samples to the end (Samples is left empty).
    void Append(PcmSamples& Samples);
    void AppendSilence(std::int64_t Frames);
    // Moves the frames of a piece the gap filler handed on to the end: the silent frames it ends with
    // are held as a count.
    void AppendFilled(PcmSamples& Samples);
    // Forgets the first Frames frames (all of them when Frames is more).
    void Drop(std::int64_t Frames);
    // Copies the first Frames frames (fewer when fewer are held) to Out; answers how many.
    std::size_t CopyFront(std::size_t Frames, std::int16_t* Out) const;
    void Clear();

private:
    // Samples, or with none, SilentFrames frames of silence; the first Skipped frames were dropped.
    struct Piece {
        PcmSamples Samples;
        std::int64_t SilentFrames = 0;
        std::size_t Skipped = 0;
        std::int64_t Frames() const;
    };
    std::deque<Piece> FPieces;
    std::int64_t FFrames = 0;
};

} // namespace dvd
