#pragma once
// What is known unreadable on a source, and where a drive's error-correction units lie in a title's
// blocks.
//
// Each failed read costs a drive its retries, a second or more. What one reader of a source finds
// unreadable (a run, its seek, the timeline looking for a moment, the preview) is kept in the source's
// DamageRecord, in the sectors of the source's own files, so that no reader of that source fails on it
// again: not the next try of a seek, not the preview after a run. A source opened anew starts with a
// record of its own (see Source::Damage).
//
// A drive fails whole error-correction blocks of 16 sectors counted from the disc's first sector. Where
// the disc's sector of a title's blocks is known (a disc or an image read through its file system), a
// title's units are counted from there; elsewhere (a DVD folder, a VOB set) they are counted from the
// title's first block.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace dvd {

// Blocks of a disc's error-correction block: what fails together when a disc is scratched.
constexpr std::int64_t kEccBlocks = 16;

class DamageRecord {
public:
    // The sectors [First, End) of the file set Files cannot be read.
    void Note(int Files, std::int64_t First, std::int64_t End);
    // The known unreadable stretch that holds Sector, [first, end); {Sector, Sector} when it is not known
    // unreadable.
    std::pair<std::int64_t, std::int64_t> StretchAt(int Files, std::int64_t Sector) const;
    // The first sector from Sector on known unreadable; INT64_MAX when there is none.
    std::int64_t NextUnreadable(int Files, std::int64_t Sector) const;
    // True the first time reading is told to go on at Sector after damage: however many readers pass
    // a stretch, it is told once.
    bool FirstLanding(int Files, std::int64_t Sector);

private:
    mutable std::mutex FLock;
    std::map<int, std::map<std::int64_t, std::int64_t>> FStretches; // per file set: disjoint [first, end)
    std::set<std::pair<int, std::int64_t>> FLandings;
};

// Where a title's blocks lie in its source's files.
struct TitlePlaces {
    // Blocks of the title that follow each other in the files: the run starting at FirstBlock lies from
    // FirstSector on, up to the next run's first block (the last up to the title's end).
    struct Run {
        std::int64_t FirstBlock = 0;
        std::int64_t FirstSector = 0;
    };
    std::shared_ptr<DamageRecord> Record; // null: a record of the title's own
    int Files = 0;                        // which of the record's file sets (a disc's title set)
    std::vector<Run> Runs;                // ascending, the first at block 0; empty: one run, sector = block
    // The disc's sector of the file set's sector 0; -1 when not known (the units are counted from the
    // title's first block).
    std::int64_t DiscSector = -1;
};

// One title's view of its source's record, and its error-correction units. Safe for use from any thread.
class TitleDamage {
public:
    TitleDamage(TitlePlaces Places, std::int64_t TotalBlocks);

    // The first block of the error-correction unit that holds Block, and of the one after it (a run's
    // start starts a unit: what lies before it lies elsewhere on the disc).
    std::int64_t UnitStart(std::int64_t Block) const;
    std::int64_t NextUnit(std::int64_t Block) const;

    // The known unreadable stretch of blocks that holds Block, [first, end) within the title; {Block,
    // Block} when Block is not known unreadable.
    std::pair<std::int64_t, std::int64_t> UnreadableAt(std::int64_t Block) const;
    // The first block of [Block, End) known unreadable; End when none is.
    std::int64_t UnreadableFrom(std::int64_t Block, std::int64_t End) const;
    // The blocks [First, End) cannot be read.
    void NoteUnreadable(std::int64_t First, std::int64_t End);
    // True the first time reading goes on at Block after damage (the title's end: TotalBlocks).
    bool FirstLanding(std::int64_t Block);

private:
    // The run that holds Block, and where it ends.
    std::size_t RunOf(std::int64_t Block) const;
    std::int64_t RunEnd(std::size_t Run) const;
    std::int64_t SectorOf(std::size_t Run, std::int64_t Block) const;
    // How far into its disc's error-correction unit Block of Run lies (the disc's sector known).
    std::int64_t IntoUnit(std::size_t Run, std::int64_t Block) const;

    TitlePlaces FPlaces;
    std::int64_t FTotal;
};

} // namespace dvd
