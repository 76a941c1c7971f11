#pragma once
// The one search for where reading can go on after a block of a title that cannot be read, for
// every reader of a title: the runs and the preview reading on (BlockTitleReader), and the timeline
// looking for a segment's start.
//
// A drive retries a bad sector for a second or more before it gives up, so damage is never passed
// block by block. A disc's damage comes in error-correction blocks of 16 blocks, and every 2048-byte
// block is a pack the demuxer can resume from: the search first tries the block just past the failed
// block's error-correction block, so a small spot costs about itself. Only when that fails too it
// steps ahead in growing steps until a read succeeds and goes back to the first readable
// error-correction block; its places lie on one grid of the title, so that searches of one stretch
// from different places (a clip's, a chapter's, the reading's) share them. Steps that leap may land
// past readable data between two damaged stretches: a bounded second look into what was leapt over
// finds such data, so it is read rather than lost.
//
// Given the title's known damage (TitleDamage), a search counts the units where the disc does, starts
// past what is known unreadable, reads nothing known unreadable, and keeps what it finds for every
// search after it.

#include "engine/dvd/TitleDamage.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace dvd {

// Reads Count blocks of a title from its block First on into Buffer: answers how many were read
// before one that cannot be, or -1 when the title cannot be read on at all (its file is gone).
using BlockReadFunction = std::function<int(std::int64_t First, int Count, std::uint8_t* Buffer)>;

// What one look at a place of the search found.
enum class Probe { Good, Bad, Gone };

// The first block of the first unit of [First, End) whose probe (At, given a unit's first block) is
// good, for units where the bad ones all come before the good ones (one stretch of damage): First's
// unit, then the units at the next multiple of 1, 2, 4 ... error-correction blocks of the title after
// the last one probed (and its last unit) until one is good, then back toward the last bad, in places
// of the same grid that lie nearer the good one (a failed read costs far more than one that succeeds).
// The places lie on one grid of the title wherever a search starts: two searches of one stretch probe
// the same places from the first they share on, and one that starts inside a stretch probes no more of
// it than one that starts at its start. End when none is good or a probe answers Gone (Gone is then
// set). Passed: the blocks before First known to be damage: the steps after First's unit start as long
// as a search from their start would have grown them, so that a search that goes on where another
// stopped (at a segment's end) grows no steps anew.
std::int64_t FirstGoodOnGrid(std::int64_t First, std::int64_t End, const TitleDamage& Units,
                             const std::function<Probe(std::int64_t)>& At, bool& Gone,
                             std::int64_t Passed = 0);

struct Landing {
    std::int64_t Block = 0;    // where reading can go on; the search's end when nowhere before it
    std::int64_t LastBad = -1; // the last block before Block found unreadable
    bool Gone = false;         // the title cannot be read on (or the search was told to stop)
};

// Where reading can go on after Bad (which cannot be read), before End: the first readable block of
// an error-correction block after the damage. With LookBack, what the steps leapt over is looked
// into again (at most kLookBackFailedReads failed reads), and readable data found there is where
// reading goes on. Stopping is asked before every read. With Known, what was passed over is kept
// there (the damage up to the error-correction block of the last place found unreadable).
Landing FirstReadableAfter(std::int64_t Bad, std::int64_t End, bool LookBack, const BlockReadFunction& ReadAt,
                           const std::function<bool()>& Stopping = {}, TitleDamage* Known = nullptr);

// The first readable navigation pack from From (which may be unreadable) on, before End: over Units,
// the title's navigation packs known from its address map (ascending; empty: none known), as far as
// they go, over the blocks after them; damage on the way is passed by FirstReadableAfter.
Landing FirstReadableNavPack(std::int64_t From, std::int64_t End, const std::vector<std::int64_t>& Units,
                             const BlockReadFunction& ReadAt, const std::function<bool()>& Stopping = {},
                             TitleDamage* Known = nullptr);

// Failed reads the second look into a stretch may cost.
constexpr int kLookBackFailedReads = 16;

} // namespace dvd
