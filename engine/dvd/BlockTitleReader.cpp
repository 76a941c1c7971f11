#include "engine/dvd/BlockTitleReader.h"

#include "engine/dvd/NavPack.h"

#include <algorithm>
#include <array>
#include <string>

namespace dvd {

std::int64_t NextReadableNavPack(std::int64_t First, std::int64_t End, const BlockReadFunction& ReadAt) {
    std::array<std::uint8_t, kBlockSize> block{};
    for (std::int64_t at = First; at < End; ++at) {
        int got = ReadAt(at, 1, block.data());
        if (got < 0) return End;
        if (got == 1 && IsNavPack(block.data())) return at;
    }
    return End;
}

BlockTitleReader::BlockTitleReader(std::int64_t TotalBlocks, std::vector<std::int64_t> ChapterStarts,
                                   TitleMap Map)
    : FTotal(TotalBlocks), FChapterStarts(std::move(ChapterStarts)),
      FMap(WholeMap(std::move(Map), TotalBlocks)) {}

int BlockTitleReader::ReadAt(std::int64_t Block, std::uint8_t* Buffer, int Count) {
    if (Block < 0) return -1;
    const int count = static_cast<int>(std::clamp<std::int64_t>(FTotal - Block, 0, std::max(Count, 0)));
    return count > 0 ? ReadBlocks(Block, count, Buffer) : 0;
}

bool BlockTitleReader::SeekTo(std::int64_t Block) {
    if (Block < 0 || Block > FTotal) return false;
    FPosition = Block;
    return true;
}

int BlockTitleReader::Read(std::uint8_t* Buffer, int Count) {
    int done = 0;
    while (done < Count && FPosition < FTotal) {
        int want = static_cast<int>(std::min<std::int64_t>(Count - done, FTotal - FPosition));
        int got = ReadAt(FPosition, Buffer + std::size_t(done) * kBlockSize, want);
        if (got < 0) return -1;
        if (got > 0) {
            got = std::min(got, want);
            done += got;
            FPosition += got;
            continue;
        }
        // The blocks before the one that cannot be read go out first: the blocks of one call follow
        // each other in the title.
        if (done > 0) break;
        if (!PassUnreadable()) return -1;
    }
    return done;
}

bool BlockTitleReader::PassUnreadable() {
    const std::int64_t bad = FPosition;
    const std::int64_t next =
        NextReadableNavPack(bad + 1, FTotal, [this](std::int64_t First, int N, std::uint8_t* Into) {
            return ReadAt(First, Into, N);
        });
    if (next >= FTotal) return false;
    ReportFailure("reading", "blocks " + std::to_string(bad) + " to " + std::to_string(next - 1) +
                                 " of the title cannot be read; reading goes on at block " +
                                 std::to_string(next));
    FPosition = next;
    return true;
}

} // namespace dvd
