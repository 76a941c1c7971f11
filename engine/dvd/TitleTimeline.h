#pragma once
// Where a title's moments lie in its blocks, for whatever reads it from a moment: a title moment is
// turned into the block from which reading must start for the pictures and sound of that moment,
// and each segment's own start stamp is known, so that the stamps read from there on are set on the
// title's time (see TitleClock). The disc's navigation units
// are searched by their start times (narrowed by its time map); where they are missing or fail,
// the blocks are searched by their packs' clocks, by bisection. Nothing reads the title from its
// start to find a moment.

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/TitleMap.h"

#include <cstdint>
#include <vector>

namespace dvd {

// Seconds the pictures of a pack lie after its clock at most, and a group of pictures lasts: a
// start found by the packs' clocks lies this much before the moment.
constexpr double kClockLeadSeconds = 1.0;

class TitleTimeline {
public:
    // Reads Reader's blocks with ReadAt only, never moving its reading position. Angle (from 0)
    // is the angle the reader delivers.
    TitleTimeline(TitleReader& Reader, int Angle);

    const TitleMap& Map() const { return FMap; }

    // The stream's own stamp at Segment's start; -1 when its first blocks show none.
    std::int64_t StartPts(std::size_t Segment);

    // The block from which reading must start so that what shows from the moment (Seconds - Lead)
    // on can be decoded: the navigation unit before the one that holds that moment, or, found by
    // the packs' clocks, a block kClockLeadSeconds before it.
    std::int64_t SeekBlock(double Seconds, double Lead);
    // Moves the reader to SeekBlock(Seconds, Lead) and has Demuxer (set to the title) go on from
    // there on the title's clock; answers the block, or -1 when the reader cannot move there.
    std::int64_t StartReading(double Seconds, double Lead, ProgramStreamDemuxer& Demuxer);
    // The segment Block lies in.
    std::size_t SegmentOfBlock(std::int64_t Block) const { return FMap.SegmentOfBlock(Block); }

private:
    struct SegmentState {
        std::int64_t StartPts = -1;
        bool Probed = false;      // the start stamp was looked for in the segment's first blocks
        bool UnitsBroken = false; // a unit of the address map was no navigation pack where it said
        std::uint32_t FirstSector = 0;
        bool HaveFirstSector = false;
    };

    // Ticks of the stamp Pts after Segment's start stamp.
    std::int64_t SinceStart(std::size_t Segment, std::int64_t Pts);
    // Reads the navigation pack at Block of Segment's units; false when it is none or lies.
    bool UnitAt(std::size_t Segment, std::int64_t Block, NavPack& Out);
    // The index of the unit that holds Ticks after the segment's start; -1 when the units fail.
    long UnitHolding(std::size_t Segment, std::int64_t Ticks);
    std::int64_t SeekByUnits(std::size_t Segment, long Unit, std::int64_t Ticks);
    std::int64_t SeekByClock(std::size_t Segment, double Seconds);
    // The last block (from the segment's) whose pack clock lies at or before Ticks after the
    // segment's start stamp.
    std::int64_t BisectClock(std::size_t Segment, std::int64_t Ticks);
    // Where the unit before the segment's first starts: in the segment before, when the two follow
    // each other in the blocks.
    std::int64_t BeforeSegment(std::size_t Segment);

    TitleReader& FReader;
    int FAngle;
    TitleMap FMap;
    std::vector<SegmentState> FState;
    std::vector<std::uint8_t> FBuffer;
};

// A conversion reads a piece of the title from this long before its first moment, so that the sound
// and pictures of that moment are whole.
constexpr double kPieceLeadSeconds = 1.0;

// Moves Reader (delivering Angle) to where a piece of its title that starts at Seconds can be
// decoded from, and has Demuxer (set to the title) go on from there; for a piece from the title's
// start, or where the reader cannot move, reading stays at the start.
void StartPieceAt(TitleReader& Reader, int Angle, ProgramStreamDemuxer& Demuxer, double Seconds);

} // namespace dvd
