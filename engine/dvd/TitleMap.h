#pragma once
// Where the moments of a title lie in its blocks, as far as the source knows without reading them:
// the title is cut into segments, stretches whose time stamps run on without a jump (a disc's
// cells, a VOB set's runs of stamps, which may go on from one file into the next). This one table
// of segments serves both the seek and the title's clock: within a segment a moment of the title is
// the segment's start plus the time since its start stamp, whatever the stamps of the segments
// around it do. A disc also says where its navigation units start (the address map) and which unit
// holds a moment every few seconds (the time map); both are kept only where they agree with the
// cells they belong to.

#include "engine/dvd/DiscTime.h"
#include "engine/dvd/ProgramStream.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dvd {

// The navigation unit whose pack is Block holds the moment Seconds into its segment.
struct TimePoint {
    double Seconds = 0;
    std::int64_t Block = 0;
};

struct MapSegment {
    double Start = 0; // title seconds of its first moment
    double Duration = 0;
    std::int64_t FirstBlock = 0; // counted like TitleReader::BlocksRead
    std::int64_t EndBlock = 0;   // one past its last block
    // The 90 kHz time stamp of its first moment where the source read it (a VOB set's scan), else
    // kNoPts: the segment's blocks tell (see TitleTimeline::SegmentStart).
    std::int64_t StartPts = kNoPts;
    // The blocks of its navigation packs, ascending, from the first block on; empty: not known.
    std::vector<std::int64_t> Units;
    // Ascending in both; empty: none known.
    std::vector<TimePoint> TimePoints;
    // An angle block's cell: the units of the other angles lie between those of the angle read.
    bool Interleaved = false;
    // The cell's program stream and its number in it, as its navigation packs carry them; -1: not known.
    // A cell's sectors may begin with another cell's units (a table whose cells overlap): those tell
    // nothing of its own start.
    int VobId = -1;
    int CellId = -1;
    // Its blocks run on from the segment before's in the stream (a disc's cells whose sectors follow
    // each other); where they do not, what the decoders hold of the segment before goes on in nothing
    // of it.
    bool Joined = true;
    // Seconds of the title just before it that no block holds (a cell whose information gives its
    // sectors backwards): the segment starts after them, and reading into it tells them as not read.
    double MissingBefore = 0;
};

struct TitleMap {
    std::vector<MapSegment> Segments;
    // How the time codes of the title's navigation packs count.
    TimeCount Count = TimeCount::RealSeconds;
    // Seconds at the title's end that no block holds (its last cells have none to read): reading to the
    // end tells them as not read.
    double MissingAfter = 0;

    // The segment that holds the title moment Seconds (the first before the first segment, the
    // last after the last one).
    std::size_t SegmentAt(double Seconds) const;
    // The segment Block lies in (the last one at or past the end).
    std::size_t SegmentOfBlock(std::int64_t Block) const;
};

// Map, made whole for a title of TotalBlocks blocks: a map without segments becomes one segment of
// the whole title, and the blocks before its first segment one of their own at second 0.
TitleMap WholeMap(TitleMap Map, std::int64_t TotalBlocks);

// Keeps of Units what is sound for a segment of the blocks [First, End): ascending, inside it,
// starting at First and reaching its last unit (LastUnit); empty otherwise.
std::vector<std::int64_t> SoundUnits(std::vector<std::int64_t> Units, std::int64_t First, std::int64_t End,
                                     std::int64_t LastUnit);

} // namespace dvd
