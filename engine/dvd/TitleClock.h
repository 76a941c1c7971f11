#pragma once
// The title's time of a program stream's time stamps: 90 kHz ticks from the start of the title,
// whatever clock the stream's own stamps ran on. Each segment of the title (a cell, a run of a VOB
// set's stamps) is set on the title's time where it starts: its start stamp (TitleTimeline::
// SegmentStart) is the segment's start in the title, and every stamp in it lies as far after that as
// the stamps say, so that blocks missing anywhere in a segment, its start included, move nothing
// that follows them. Where nothing tells a segment's start stamp, its first stamp is its start. A
// system clock that jumps back, or past the title's end, inside a segment starts again where the
// stream stood.

#include "engine/dvd/ProgramStream.h"
#include "engine/dvd/TitleTimeline.h"

#include <cstdint>

namespace dvd {

class TitleClock {
public:
    // The title's timeline and length (seconds; 0 when not known). Without a timeline the title is
    // one segment.
    void SetTitle(TitleTimeline* Timeline, double Duration);
    // The segment that holds the title's block Block.
    std::size_t SegmentOf(std::int64_t Block) const;
    // Moves to the segment Segment (from SegmentOf); its clock is set when its start stamp is known.
    void Enter(std::size_t Segment);
    // The segment entered last; kNoSegment before the first.
    std::size_t Segment() const { return FSegment; }
    static constexpr std::size_t kNoSegment = std::size_t(-1);

    // Follows the system clock of the next pack.
    void NoteScr(std::int64_t Scr);
    // Sets the clock of a segment whose start stamp nothing told: the stream time Raw is its start.
    void Anchor(std::int64_t Raw);
    // Whether the current segment's clock is known.
    bool Set() const { return FSet; }
    // The title time of a stream time stamp once the clock is set; kNoPts for one that lies outside
    // the title (damaged data), when the title's length is known.
    std::int64_t Title(std::int64_t Raw) const;
    // Whether a time stamp can belong to the pack it came in: one far from the pack's system clock
    // was not written with it (damaged data).
    bool Believable(std::int64_t Raw) const;

private:
    std::int64_t Ticks(std::int64_t Raw) const { return StampDifference(Raw, FRaw) + FTitle; }
    // Title ticks of the current segment's start.
    std::int64_t SegmentStartTicks() const;

    TitleTimeline* FTimeline = nullptr;
    std::int64_t FEndTicks = 0; // the title's length; 0 when not known
    std::size_t FSegment = kNoSegment;
    bool FSet = false;
    std::int64_t FRaw = 0;   // a stream time...
    std::int64_t FTitle = 0; // ...and its title time
    std::int64_t FLastScr = kNoPts;
    std::int64_t FPackScr = kNoPts;
};

} // namespace dvd
