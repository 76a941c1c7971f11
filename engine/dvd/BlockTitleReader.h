#pragma once
// What the disc's and the VOB set's title readers share: the title's blocks read by their place in
// the title, and blocks that cannot be read passed over up to the next navigation pack that can, where
// a new unit of the stream starts. The stream's time stamps then show how much of the title was passed
// over, and the run fills that gap as it fills any other.

#include "engine/dvd/DvdSource.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace dvd {

// Reads Count blocks of a title from its block First on into Buffer: answers how many were read
// before one that cannot be, or -1 when the title cannot be read on at all (its file is gone).
using BlockReadFunction = std::function<int(std::int64_t First, int Count, std::uint8_t* Buffer)>;

// The first block from First on, and before End, that can be read and is a navigation pack: where
// decoding can start again after blocks that cannot be read, or after a jump into the title. End when
// there is none, or when the title cannot be read on.
std::int64_t NextReadableNavPack(std::int64_t First, std::int64_t End, const BlockReadFunction& ReadAt);

class BlockTitleReader : public TitleReader {
public:
    // The map is made whole (see WholeMap).
    BlockTitleReader(std::int64_t TotalBlocks, std::vector<std::int64_t> ChapterStarts, TitleMap Map);

    // Blocks that cannot be read are passed over up to the next readable navigation pack (and the
    // stretch is logged); -1 when none follows them, or when the title cannot be read on.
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

    std::int64_t FTotal;
    std::vector<std::int64_t> FChapterStarts;
    TitleMap FMap;
    std::int64_t FPosition = 0;
};

} // namespace dvd
