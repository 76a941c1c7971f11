#pragma once
// The title's time of a program stream's time stamps: 90 kHz ticks from the start of the title,
// whatever clock the stream's own stamps ran on. Each segment of the title (a cell, a file of a VOB
// set) is set on the title's time where it starts: by its navigation packs (their unit's start time
// and its time in the cell), or, where the packs carry none, by its first picture. A segment whose
// stamps go on from the one before keeps that one's clock, so that the segments' own (rounded)
// lengths never move a continuous stream. Inside a segment the stamps are followed as they are, so
// data missing from the stream (a hole, blocks that could not be read) shows as a jump of the time;
// a system clock that jumps back, or past the title's end, starts again where the stream stood.

#include "engine/dvd/DvdSource.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace dvd {

class TitleClock {
public:
    // The title's segments and length (seconds; 0 when not known). Without segments the title is
    // one segment.
    void SetTitle(std::vector<TitleSegment> Segments, double Duration);
    // The segment that holds the title's block Block.
    std::size_t SegmentOf(std::int64_t Block) const;
    // Moves to the segment Segment (from SegmentOf), whose clock is not known yet unless the segment
    // knows its start stamp.
    void Enter(std::size_t Segment);
    std::size_t Segment() const { return FSegment; }

    // Follows the system clock of the next pack.
    void NoteScr(std::int64_t Scr);
    // Sets the segment's clock: the stream time Raw lies Offset ticks after the segment's start.
    // VobId: the program stream of the segment as its navigation packs number it (-1: not known).
    void Anchor(std::int64_t Raw, std::int64_t Offset, int VobId);
    // The program stream the last navigation pack named.
    void NoteVob(int VobId) { FLastVobId = VobId; }
    // Whether the current segment's clock is known.
    bool Set() const { return FSet; }
    // The title time of a stream time stamp once the clock is set; kNoPts for one that lies outside
    // the title (damaged data), when the title's length is known.
    std::int64_t Title(std::int64_t Raw) const;
    // Whether a time stamp can belong to the pack it came in: one far from the pack's system clock
    // was not written with it (damaged data).
    bool Believable(std::int64_t Raw) const;

private:
    std::int64_t Ticks(std::int64_t Raw) const { return Raw - FRaw + FTitle; }

    std::vector<TitleSegment> FSegments{{0, 0.0}};
    std::int64_t FEndTicks = 0; // the title's length; 0 when not known
    std::size_t FSegment = 0;
    bool FSet = false;
    bool FHave = false;      // a clock was set
    std::int64_t FRaw = 0;   // a stream time...
    std::int64_t FTitle = 0; // ...and its title time
    std::int64_t FLastScr = kNoPts;
    std::int64_t FPackScr = kNoPts;
    int FLastVobId = -1;
};

} // namespace dvd
