#pragma once
// A stand-in for a title read from a damaged disc: its blocks are made as they are read (a navigation
// pack at the start of every unit, zeros elsewhere), the blocks of one stretch cannot be read, and
// every read that fails is counted and charged the time a drive spends retrying a bad sector, on a
// clock of its own: nothing sleeps.

#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/TitleMap.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace testdvd {

// What a drive spends on a sector it cannot read before it gives up.
constexpr std::int64_t kFailedReadMs = 2000;

// The first bytes of a navigation pack: an MPEG-2 pack header, and the data search packet's header
// where it lies in the pack.
inline void MakeNavPack(std::uint8_t* Block) {
    const std::uint8_t pack[] = {0, 0, 1, 0xba, 0x44};
    const std::uint8_t dsi[] = {0, 0, 1, 0xbf, 0x03, 0xfa, 1};
    constexpr std::size_t kDsiOffset = 0x400;
    std::memcpy(Block, pack, sizeof pack);
    std::memcpy(Block + kDsiOffset, dsi, sizeof dsi);
}

struct BadStretch {
    std::int64_t First = 0; // the blocks [First, End) cannot be read
    std::int64_t End = 0;
};

class DamagedTitle final : public dvd::BlockTitleReader {
public:
    // A title of Blocks blocks with a unit every Unit blocks; with WithMap its map knows the units.
    DamagedTitle(std::int64_t Blocks, std::int64_t Unit, bool WithMap, BadStretch Bad)
        : BlockTitleReader(Blocks, {0}, MapOf(Blocks, Unit, WithMap)), FUnit(Unit), FBad(Bad) {}

    std::int64_t FailedReads() const { return FFailedReads; }
    std::int64_t ClockMs() const { return FFailedReads * kFailedReadMs; }
    // Called on every failed read before it fails (by the reading thread).
    std::function<void()> OnFailedRead;

protected:
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        int n = 0;
        while (n < Count && (First + n < FBad.First || First + n >= FBad.End))
            ++n;
        if (n == 0) {
            ++FFailedReads;
            if (OnFailedRead) OnFailedRead();
            return 0;
        }
        std::memset(Buffer, 0, std::size_t(n) * dvd::kBlockSize);
        for (int b = 0; b < n; ++b)
            if ((First + b) % FUnit == 0) MakeNavPack(Buffer + std::size_t(b) * dvd::kBlockSize);
        return n;
    }

private:
    static dvd::TitleMap MapOf(std::int64_t Blocks, std::int64_t Unit, bool WithMap) {
        dvd::TitleMap map;
        dvd::MapSegment segment;
        segment.EndBlock = Blocks;
        for (std::int64_t b = 0; WithMap && b < Blocks; b += Unit)
            segment.Units.push_back(b);
        map.Segments.push_back(segment);
        return map;
    }

    std::int64_t FUnit;
    BadStretch FBad;
    std::atomic<std::int64_t> FFailedReads{0};
};

} // namespace testdvd
