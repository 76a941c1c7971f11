// The damage a drive meets, on a title shaped as a ten-minute one (about 49 blocks a second, a unit
// of half a second, cells and chapters of two minutes), read as a run reads it: each pattern is passed
// in few failed reads, what is passed over is what cannot be read within a unit a damaged place, the
// title is read to its end, and a segment whose start lies in the damage starts at its own stamp. On a
// disc whose title starts off the grid of its error-correction blocks, the blocks are counted where
// the disc counts them: nothing readable is passed over.

#include "DamagedTitle.h"
#include "engine/dvd/ReadableSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testdvd::BadStretch;

constexpr std::int64_t kBlocks = 29500;
constexpr std::int64_t kNavUnit = 25;
constexpr std::int64_t kCell = 6000;
// A spot of damage is an error-correction block: what fails together on a disc.
constexpr std::int64_t kSpot = dvd::kEccBlocks;

struct Pattern {
    const char* Name;
    std::vector<BadStretch> Bad;
    int MostFailedReads;
};

std::vector<Pattern> Patterns() {
    return {
        {"OneSpot", {{13008, 13008 + kSpot}}, 6},
        {"RadialScratch", testdvd::Spots(13008, 13008 + 1024, 64, kSpot), 32},
        // The growing steps from the first stretch leap over the readable blocks between the two.
        {"TwoStretchesWithUnitsBetween",
         {{13000, 13520}, {13700, 15600}},
         int(testdvd::FailedReadGoal(520) + testdvd::FailedReadGoal(1900))},
        {"AcrossACellsAndAChaptersStart", {{kCell - 2048, kCell + 2048}}, 40},
        // And one read to learn that the disc still answers.
        {"TheLastFifth", {{kBlocks * 4 / 5, kBlocks}}, int(testdvd::FailedReadGoal(kBlocks / 5)) + 1},
    };
}

class DamagePatternTest : public testing::TestWithParam<bool> {};

TEST_P(DamagePatternTest, IsPassedInFewReadsLosingOnlyWhatCannotBeRead) {
    std::vector<std::int64_t> cells;
    for (std::int64_t at = 0; at < kBlocks; at += kCell)
        cells.push_back(at);
    for (const Pattern& p : Patterns()) {
        SCOPED_TRACE(p.Name);
        testdvd::DamagedTitle title(kBlocks, kNavUnit, GetParam(), p.Bad, cells);
        const testdvd::ReadThrough r = testdvd::ReadAsARunDoes(title);
        ASSERT_FALSE(r.Failed);
        EXPECT_EQ(r.EndedAt, kBlocks) << "the title's length is kept";
        EXPECT_LE(r.FailedReads, p.MostFailedReads);
        const std::int64_t unreadable = title.UnreadableBlocks();
        const std::int64_t passed = kBlocks - r.Delivered;
        EXPECT_GE(passed, unreadable);
        EXPECT_LE(passed - unreadable, std::int64_t(p.Bad.size()) * kNavUnit);
        // Every segment read starts at its own stream's first stamp, told by its first readable unit.
        for (std::size_t s = 0; s < cells.size(); ++s)
            if (r.SegmentStarts[s] != dvd::kNoPts)
                EXPECT_EQ(r.SegmentStarts[s], testdvd::DamagedTitle::CellStartPts(s)) << "segment " << s;
    }
}

// The title starts 12 sectors past the disc's grid: a drive fails the disc's blocks of 16 sectors,
// each of which lies across two of the title's own.
TEST_P(DamagePatternTest, OnADiscsGridNothingReadableIsPassedOver) {
    constexpr std::int64_t kOffGrid = 12;
    constexpr std::int64_t kDiscBlock = 13008 + dvd::kEccBlocks - kOffGrid; // where a disc block starts
    const Pattern patterns[] = {
        {"OneDiscBlock", {{kDiscBlock, kDiscBlock + kSpot}}, 2},
        {"RadialScratch", testdvd::Spots(kDiscBlock, kDiscBlock + 1024, 64, kSpot), 20},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.Name);
        dvd::TitlePlaces places;
        places.DiscSector = 316; // 19 disc blocks and 12 sectors
        testdvd::DamagedTitle title(kBlocks, kNavUnit, GetParam(), p.Bad, {0}, places);
        const testdvd::ReadThrough r = testdvd::ReadAsARunDoes(title);
        ASSERT_FALSE(r.Failed);
        EXPECT_EQ(r.EndedAt, kBlocks);
        EXPECT_LE(r.FailedReads, p.MostFailedReads);
        EXPECT_EQ(kBlocks - r.Delivered, title.UnreadableBlocks());
    }
}

INSTANTIATE_TEST_SUITE_P(AddressMap, DamagePatternTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "Known" : "Unknown";
                         });

} // namespace
