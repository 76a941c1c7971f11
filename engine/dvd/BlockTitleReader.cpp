#include "engine/dvd/BlockTitleReader.h"

#include "engine/dvd/NavPack.h"

#include <algorithm>
#include <array>
#include <string>

namespace dvd {
namespace {

// Blocks read at once where the search, past the damage, looks for the next navigation pack.
constexpr int kScanBlocks = 16;

} // namespace

std::int64_t FirstGoodPlace(std::int64_t Count, const std::function<Probe(std::int64_t)>& At, bool& Gone) {
    Gone = false;
    std::int64_t bad = -1; // the last place known bad (-1: only what lies before the first)
    std::int64_t good = Count;
    for (std::int64_t at = 0, step = 1; at < Count; step *= 2) {
        const Probe probe = At(at);
        if (probe == Probe::Gone) return Gone = true, Count;
        if (probe == Probe::Good) {
            good = at;
            break;
        }
        bad = at;
        if (at == Count - 1) return Count;
        at = std::min(at + step, Count - 1);
    }
    while (good - bad > 1) {
        const std::int64_t middle = bad + (good - bad) / 2;
        const Probe probe = At(middle);
        if (probe == Probe::Gone) return Gone = true, Count;
        (probe == Probe::Good ? good : bad) = middle;
    }
    return good;
}

std::int64_t NextReadableNavPack(std::int64_t Bad, std::int64_t End, const std::vector<std::int64_t>& Units,
                                 const BlockReadFunction& ReadAt, const std::function<bool()>& Stopping) {
    std::array<std::uint8_t, std::size_t(kScanBlocks) * kBlockSize> blocks{};
    auto probe = [&](std::int64_t Block, bool NavPackWanted) {
        if (Stopping && Stopping()) return Probe::Gone;
        const int got = ReadAt(Block, 1, blocks.data());
        if (got < 0) return Probe::Gone;
        return got == 1 && (!NavPackWanted || IsNavPack(blocks.data())) ? Probe::Good : Probe::Bad;
    };
    bool gone = false;
    // Over the units the map knows: the first readable one after the damage is where reading goes on.
    const auto first = std::upper_bound(Units.begin(), Units.end(), Bad);
    const std::int64_t known = Units.end() - first;
    if (known > 0) {
        const std::int64_t unit = FirstGoodPlace(
            known, [&](std::int64_t I) { return probe(first[I], true); }, gone);
        if (gone) return End;
        if (unit < known) return first[unit];
        // The damage reaches past the units the map knows: the blocks after them are searched.
        Bad = std::max(Bad, Units.back());
    }
    while (Bad + 1 < End) {
        // The first block after the damage that can be read...
        const std::int64_t after = Bad + 1;
        const std::int64_t readable =
            after + FirstGoodPlace(
                        End - after, [&](std::int64_t I) { return probe(after + I, false); }, gone);
        if (gone || readable >= End) return End;
        // ...and the first navigation pack from it on, unless another stretch of damage comes first.
        for (std::int64_t at = readable; at < End;) {
            if (Stopping && Stopping()) return End;
            const int count = static_cast<int>(std::min<std::int64_t>(kScanBlocks, End - at));
            const int got = ReadAt(at, count, blocks.data());
            if (got < 0) return End;
            for (int b = 0; b < got; ++b)
                if (IsNavPack(blocks.data() + std::size_t(b) * kBlockSize)) return at + b;
            at += got;
            if (got < count) {
                Bad = at;
                break;
            }
        }
        if (Bad < readable) return End; // read to the end without a navigation pack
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
    FUnreadable = -1;
    return true;
}

int BlockTitleReader::Read(std::uint8_t* Buffer, int Count) {
    int done = 0;
    while (done < Count && FPosition < FTotal) {
        int want = static_cast<int>(std::min<std::int64_t>(Count - done, FTotal - FPosition));
        // A block the call before found unreadable is not read again: each failed read costs a drive
        // its retries.
        int got =
            FPosition == FUnreadable ? 0 : ReadAt(FPosition, Buffer + std::size_t(done) * kBlockSize, want);
        if (got < 0) return -1;
        if (got > 0) {
            got = std::min(got, want);
            done += got;
            FPosition += got;
            continue;
        }
        // The blocks before the one that cannot be read go out first: the blocks of one call follow
        // each other in the title.
        if (done > 0) {
            FUnreadable = FPosition;
            break;
        }
        if (!PassUnreadable()) return -1;
    }
    return done;
}

std::vector<std::int64_t> BlockTitleReader::UnitsAfter(std::int64_t Block) const {
    std::vector<std::int64_t> units;
    // An angle block's units are not all the angle's own: its blocks are searched one by one.
    const std::size_t first = FMap.SegmentOfBlock(Block);
    for (std::size_t s = first; s < FMap.Segments.size(); ++s) {
        const MapSegment& segment = FMap.Segments[s];
        if (segment.Units.empty() || segment.Interleaved) break;
        if (s > first && FMap.Segments[s - 1].EndBlock != segment.FirstBlock) break;
        units.insert(units.end(), std::upper_bound(segment.Units.begin(), segment.Units.end(), Block),
                     segment.Units.end());
    }
    return units;
}

bool BlockTitleReader::PassUnreadable() {
    const std::int64_t bad = FPosition;
    const std::int64_t next = NextReadableNavPack(
        bad, FTotal, UnitsAfter(bad),
        [this](std::int64_t First, int N, std::uint8_t* Into) { return ReadAt(First, Into, N); },
        [this] { return StopAsked(); });
    if (next >= FTotal) return false;
    ReportFailure("reading", "blocks " + std::to_string(bad) + " to " + std::to_string(next - 1) +
                                 " of the title cannot be read; reading goes on at block " +
                                 std::to_string(next));
    FPosition = next;
    FUnreadable = -1;
    return true;
}

} // namespace dvd
