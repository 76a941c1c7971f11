#pragma once
// Decodes one DVD audio stream (AC-3, DTS, LPCM or MPEG audio) with the codec library and turns
// whatever it holds into 16-bit interleaved stereo at one rate, with the run's volume applied.
// Every decoded frame is kept; the frames carry the title times of their time stamps, and where the
// stream's time runs ahead of the samples (data missing from the title), silence of the gap's length
// comes first, so that the samples stay on the title's time.

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/PsDemuxer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace dvd {

class GapLog;

// An allocator whose vectors leave the elements they grow by uninitialised: the decoder writes the
// samples right after growing its output, and zeroing them first would be one more pass over all
// of the title's audio.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind { using other = UninitialisedAllocator<U>; };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <typename U, typename... Args> void construct(U* Place, Args&&... Values) {
        if constexpr (sizeof...(Values) == 0)
            ::new (static_cast<void*>(Place)) U;
        else
            ::new (static_cast<void*>(Place)) U(std::forward<Args>(Values)...);
    }
};

// The stream's time may run ahead of the samples by this much before the gap is filled: more than a
// muxer's stamps stray from its samples (by up to an LPCM packet, 10 ms), less than an AC-3 or MPEG
// audio frame, so that even one damaged frame left out becomes silence. A run's piece whose sound
// starts this much late has silence before it likewise.
constexpr double kAudioGapSeconds = 0.02;

// Interleaved 16-bit stereo samples.
using PcmSamples = std::vector<std::int16_t, UninitialisedAllocator<std::int16_t>>;

// Frames of stereo samples handed on at once: the runs' blocks of samples, and the pieces in which
// the silence of a gap goes out.
constexpr int kChunkFrames = 8192;

// Hands a piece of samples on; it leaves Out empty (or with what it keeps). False when the samples
// cannot go on.
using PieceEmitter = std::function<bool(PcmSamples& Out)>;
// Puts Frames stereo frames of silence after Out's samples, never holding more than a piece of them:
// whenever Out holds kChunkFrames frames, Emit hands them on. A gap of an hour costs no more memory
// than one of a second. False when Emit refused.
bool FillSilence(std::int64_t Frames, PcmSamples& Out, const PieceEmitter& Emit);
// Hands Frames frames of silence to Send in pieces of at most kChunkFrames frames; false when Send
// refused.
bool SendSilence(std::int64_t Frames,
                 const std::function<bool(const std::int16_t* Samples, std::size_t Frames)>& Send);

// The kind of decoder a stream id asks for; 0 when the id is no audio stream the engine decodes.
int AudioCodecOf(StreamId Id);

class AudioDecoder {
public:
    AudioDecoder();
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Prepares the decoder of the stream; Volume scales the samples (1.0 keeps them). False when
    // the codec library has no decoder for it.
    bool Open(StreamId Id, double Volume);
    // Decodes Size bytes of the stream's data, whose first access unit that starts in them has the
    // title time Pts (kNoPts: none), and appends the stereo frames to Out (whole decoded frames of
    // the codec, so Out may grow by more than one call's worth), after the silence of a gap before
    // them. False when the data cannot be decoded any more (too many damaged frames in a row, or a
    // library failure).
    bool Decode(const std::uint8_t* Data, int Size, std::int64_t Pts, PcmSamples& Out);
    // Decodes what the decoder still holds at the end of the stream.
    bool Flush(PcmSamples& Out);
    // The data decoded next does not follow what came before (blocks of the title that could not be
    // read lie between): the part of a frame begun before is let go, so that it takes no bytes of the
    // frames after, and the first frame that starts after takes its own time stamp.
    void Resync();
    // The rate of the frames delivered; 0 until the first frame was decoded.
    int SampleRate() const;
    // Whether a time stamp has placed the samples in the title yet, and the title seconds of the
    // first sample delivered (of the stream's first decoded frame, which may lie before the title's
    // start).
    bool Placed() const;
    double StartSeconds() const;
    // From now on each gap filled is written to the log and kept in Gaps.
    void LogGaps(GapLog* Gaps) {
        FLogGaps = true;
        FGaps = Gaps;
    }
    // From now on the silence of a gap goes into Out in pieces, each handed on by Emit as it fills
    // (FillSilence); without one it is appended to Out whole.
    void SetPieceEmitter(PieceEmitter Emit) { FEmit = std::move(Emit); }

private:
    struct State;
    bool Send(const std::uint8_t* Data, int Size, std::int64_t Pts, PcmSamples& Out);
    bool Receive(PcmSamples& Out);
    // Follows the time of a decoded frame: places the samples, or fills the gap before it, or, for a
    // frame whose time the samples delivered have passed already (the stream read again: a cell whose
    // sectors begin inside the one before), answers Played: the frame is not delivered again. False
    // when the filler stopped.
    bool Place(std::int64_t Pts, PcmSamples& Out, bool& Played);
    std::unique_ptr<State> FS;
    bool FLogGaps = false;
    GapLog* FGaps = nullptr;
    PieceEmitter FEmit;
};

} // namespace dvd
