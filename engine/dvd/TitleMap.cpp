/*
 * Binary searches place a title moment or a block in its segment; the other functions ready a
 * source's tables: a map covering the title from block 0, and unit lists kept whole or emptied.
 */
#include "engine/dvd/TitleMap.h"

#include <algorithm>
#include <cmath>

namespace dvd {

std::size_t TitleMap::SegmentAt(double Seconds) const {
    if (Segments.empty()) return 0;
    // Needs ascending starts. With starts 0, 10 and 20, moment 10 finds the third segment and
    // steps back to index 1, so a start belongs to its own segment.
    auto after = std::upper_bound(Segments.begin(), Segments.end(), Seconds,
                                  [](double S, const MapSegment& Segment) { return S < Segment.Start; });
    return after == Segments.begin() ? 0 : std::size_t(after - Segments.begin() - 1);
}

std::size_t TitleMap::SegmentOfBlock(std::int64_t Block) const {
    if (Segments.empty()) return 0;
    auto after =
        std::upper_bound(Segments.begin(), Segments.end(), Block,
                         [](std::int64_t B, const MapSegment& Segment) { return B < Segment.FirstBlock; });
    return after == Segments.begin() ? 0 : std::size_t(after - Segments.begin() - 1);
}

TitleMap WholeMap(TitleMap Map, std::int64_t TotalBlocks) {
    if (Map.Segments.empty() || Map.Segments.front().FirstBlock > 0) {
        // A title that says nothing of its time lasts as long as its blocks do.
        MapSegment first;
        first.EndBlock = Map.Segments.empty() ? TotalBlocks : Map.Segments.front().FirstBlock;
        // Infinite, so that clamping a moment to the segment's duration never cuts it short.
        first.Duration = Map.Segments.empty() ? HUGE_VAL : Map.Segments.front().Start;
        Map.Segments.insert(Map.Segments.begin(), first);
    }
    return Map;
}

std::vector<std::int64_t> SoundUnits(std::vector<std::int64_t> Units, std::int64_t First, std::int64_t End,
                                     std::int64_t LastUnit) {
    // The search finds neighbours that do not rise, so a repeated block (0, 15, 15, 40) fails the
    // list too.
    const bool sound = !Units.empty() && Units.front() == First && Units.back() == LastUnit &&
                       LastUnit < End &&
                       std::adjacent_find(Units.begin(), Units.end(), std::greater_equal<>()) == Units.end();
    if (!sound) Units.clear();
    return Units;
}

} // namespace dvd
