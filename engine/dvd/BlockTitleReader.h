#pragma once
// What the disc's and the VOB set's title readers share: the title's blocks read by their place in
// the title, and blocks that cannot be read passed over up to the next navigation pack that can, where
// a new unit of the stream starts. The stream's time stamps then show how much of the title was passed
// over, and the run fills that gap as it fills any other.
//
// A drive retries a bad sector for a second or more before it gives up, so a stretch of damage is
// never passed block by block: the search steps ahead in growing steps (over the navigation units of
// the title's address map where it has one, over blocks where it has none) until a read succeeds, then
// halves its way back to the first readable navigation pack after the damage. A stretch of N blocks
// costs about 2 log2(N) failed reads, and the gap filled is the gap that exists, within one unit.

#include "engine/dvd/DvdSource.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace dvd {

// Reads Count blocks of a title from its block First on into Buffer: answers how many were read
// before one that cannot be, or -1 when the title cannot be read on at all (its file is gone).
using BlockReadFunction = std::function<int(std::int64_t First, int Count, std::uint8_t* Buffer)>;

// What one look at a place of the search found.
enum class Probe { Good, Bad, Gone };

// The first index of [0, Count) whose probe is good, for places where the bad ones all come before the
// good ones (one stretch of damage): probed at 0, 1, 3, 7 ... (and at Count - 1) until one is good,
// then halved back. Count when none is good or a probe answers Gone (Gone is then set).
std::int64_t FirstGoodPlace(std::int64_t Count, const std::function<Probe(std::int64_t)>& At, bool& Gone);

// The first block after Bad (which cannot be read), and before End, where reading can go on: a
// readable navigation pack after the damage. Units are the title's navigation packs known from its
// address map (ascending; empty: none known) that follow Bad without a break in the map; Stopping
// is asked before every read. End when there is none, when the title cannot be read on, or when
// Stopping said so.
std::int64_t NextReadableNavPack(std::int64_t Bad, std::int64_t End, const std::vector<std::int64_t>& Units,
                                 const BlockReadFunction& ReadAt, const std::function<bool()>& Stopping = {});

class BlockTitleReader : public TitleReader {
public:
    // The map is made whole (see WholeMap).
    BlockTitleReader(std::int64_t TotalBlocks, std::vector<std::int64_t> ChapterStarts, TitleMap Map);

    // Blocks that cannot be read are passed over up to the next readable navigation pack (and the
    // stretch is logged); -1 when none follows them, when the title cannot be read on, or when the
    // reader was told to stop in the middle of the search.
    int Read(std::uint8_t* Buffer, int Count) final;
    // Count is cut at the title's end; -1 for a block before its start.
    int ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) final;
    bool SeekTo(std::int64_t Block) final;
    std::int64_t TotalBlocks() const final { return FTotal; }
    std::int64_t BlocksRead() const final { return FPosition; }
    const std::vector<std::int64_t>& ChapterStarts() const final { return FChapterStarts; }
    const TitleMap& Map() const final { return FMap; }

protected:
    // As BlockReadFunction, for blocks of this title; Count never reaches past its end.
    virtual int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) = 0;

private:
    // Moves the reading position past the unreadable block at it; false when nothing of the title
    // can be read after it.
    bool PassUnreadable();
    // The address map's units that follow Block without a break: those of its segment and of the
    // segments after it up to the first whose units are not known, or whose blocks do not follow on.
    std::vector<std::int64_t> UnitsAfter(std::int64_t Block) const;

    std::int64_t FTotal;
    std::vector<std::int64_t> FChapterStarts;
    TitleMap FMap;
    std::int64_t FPosition = 0;
    std::int64_t FUnreadable = -1; // the block at the reading position could not be read
};

} // namespace dvd
