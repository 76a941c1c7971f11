#pragma once
// Where a title's moments lie in its blocks, for whatever reads it from a moment or puts its time
// stamps on the title's time: a title moment is turned into the block from which reading must start
// for the pictures and sound of that moment, and each segment's own start stamp is found by one rule
// (SegmentStart), so that the stamps read anywhere in it are set on the title's time (see TitleClock).
// The disc's navigation units are searched by their start times (narrowed by its time map); where
// they are missing or fail, the blocks are searched by their packs' clocks, by bisection. Nothing
// reads the title from its start to find a moment.

#include "engine/dvd/DvdSource.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/ReadableSearch.h"
#include "engine/dvd/TitleMap.h"

#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace dvd {

class TitleTimeline {
public:
    // Reads Reader's blocks with ReadAt only, never moving its reading position. Angle (from 0)
    // is the angle the reader delivers.
    TitleTimeline(TitleReader& Reader, int Angle);

    const TitleMap& Map() const { return FMap; }
    // The segment Block lies in.
    std::size_t SegmentOfBlock(std::int64_t Block) const { return FMap.SegmentOfBlock(Block); }

    // The stream's own stamp at the start of Segment: where the source read it (a VOB set's scan);
    // else by the first readable navigation pack with times from the segment's first block on, its
    // unit's start less its time in the cell (damage at the segment's start is passed by the readers'
    // one search, and changes nothing); else the stamp of the first picture in the segment's first
    // blocks. kNoPts when none tells.
    std::int64_t SegmentStart(std::size_t Segment);

    // The block from which reading must start so that what shows from the moment (Seconds - Lead)
    // on can be decoded: the navigation unit before the one that holds that moment, or, found by
    // the packs' clocks, a block that lies a group of pictures before it.
    std::int64_t SeekBlock(double Seconds, double Lead);

private:
    struct SegmentState {
        std::int64_t StartPts = kNoPts;
        bool Probed = false;      // SegmentStart looked
        bool UnitsBroken = false; // a unit of the address map was no navigation pack where it said
        // How far the packs' own sectors lie from their blocks, as the first unit read said.
        std::int64_t SectorLessBlock = 0;
        bool HaveSectors = false;
    };
    // What reading a unit of the address map found.
    enum class UnitRead { Read, Unreadable, Lies };

    // What a block tells, or nothing: the search goes on.
    using BlockTeller = std::function<std::optional<std::int64_t>(const std::uint8_t* Block)>;
    // The first that blocks from First on, before End, tell, of at most MostRead readable blocks;
    // blocks that cannot be read are passed by the readers' one search (with PassDamage; else the
    // first ends the look).
    std::optional<std::int64_t> FirstTold(std::int64_t First, std::int64_t End, std::int64_t MostRead,
                                          const BlockTeller& Tell, bool PassDamage = true);
    BlockReadFunction ReadFunction();
    // The segment's start by its navigation packs, or by its first picture; kNoPts when they tell none.
    std::int64_t StartByNavigation(std::size_t Segment);
    std::int64_t StartByPicture(std::size_t Segment);
    // Ticks of the stamp Pts after Segment's start stamp.
    std::int64_t SinceStart(std::size_t Segment, std::int64_t Pts);
    // Reads the navigation pack at Block of Segment's units: Lies when it is none, or lies.
    UnitRead ReadUnit(std::size_t Segment, std::int64_t Block, NavPack& Out);
    bool UnitAt(std::size_t Segment, std::int64_t Block, NavPack& Out) {
        return ReadUnit(Segment, Block, Out) == UnitRead::Read;
    }
    // The unit that holds a moment: reading starts at the unit before it, or at it where it cannot be
    // read (Unreadable): what lies before it shows before the moment.
    struct MomentUnit {
        long Unit = -1; // -1: the units fail
        bool Unreadable = false;
    };
    // The unit that holds Ticks after the segment's start.
    MomentUnit UnitHolding(std::size_t Segment, std::int64_t Ticks);
    std::int64_t SeekByUnits(std::size_t Segment, long Unit, std::int64_t Ticks);
    std::int64_t SeekByClock(std::size_t Segment, double Seconds);
    // The last block (from the segment's) whose pack clock lies at or before Ticks after the
    // segment's first pack clock.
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

// How far before a moment reading starts, one try after the other, in the preview and in conversions
// alike: first from the navigation unit before the one that holds the moment; when what could be
// decoded from there shows only after the moment (a group of pictures longer than a unit, sound
// stamped late), each further try starts this much earlier.
constexpr double kSeekLeads[] = {0.0, 2.0, 8.0};
constexpr int kSeekTries = static_cast<int>(std::size(kSeekLeads));

// What one try of a seek did: whether it could read at all, the block it started reading at, the
// title time of what it first showed (none when the title ended before anything showed), and whether
// data before that could not be read.
struct SeekTry {
    bool Read = false;
    std::int64_t Block = 0;
    std::optional<double> FirstShown;
    bool Unread = false;
};

// Seeks the moment Seconds: Try(Lead) starts reading where the moment Lead seconds earlier can be
// decoded from and reads on to what first shows; while that comes after the moment, the seek is
// tried again further back (kSeekLeads), unless reading already started at the title's first block,
// or what lay before what first showed could not be read (the moment lies in damage: reading from
// further back shows nothing sooner, and searches more damage).
// Answers the last try.
SeekTry SeekWithLeads(double Seconds, const std::function<SeekTry(double Lead)>& Try);

} // namespace dvd
