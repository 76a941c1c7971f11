#pragma once
// A title held in memory, for tests that make its blocks and its map by hand.

#include "engine/dvd/BlockTitleReader.h"

#include <cstring>
#include <vector>

namespace testdvd {

class MemoryTitle final : public dvd::BlockTitleReader {
public:
    MemoryTitle(std::vector<std::uint8_t> Blocks, dvd::TitleMap Map)
        : BlockTitleReader(std::int64_t(Blocks.size() / dvd::kBlockSize), {0}, std::move(Map)),
          FBlocks(std::move(Blocks)) {}

protected:
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        std::memcpy(Buffer, FBlocks.data() + First * dvd::kBlockSize, std::size_t(Count) * dvd::kBlockSize);
        return Count;
    }

private:
    std::vector<std::uint8_t> FBlocks;
};

// A map of segments that start at the blocks and seconds given, each up to the next.
inline dvd::TitleMap SegmentMap(const std::vector<std::pair<std::int64_t, double>>& Starts,
                                std::int64_t Blocks, double Duration) {
    dvd::TitleMap map;
    for (std::size_t i = 0; i < Starts.size(); ++i) {
        dvd::MapSegment segment;
        segment.FirstBlock = Starts[i].first;
        segment.Start = Starts[i].second;
        const bool last = i + 1 == Starts.size();
        segment.EndBlock = last ? Blocks : Starts[i + 1].first;
        segment.Duration = (last ? Duration : Starts[i + 1].second) - segment.Start;
        map.Segments.push_back(segment);
    }
    return map;
}

} // namespace testdvd
