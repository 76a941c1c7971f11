// Stretches of blocks a damaged disc cannot read: passed in a few failed reads, reading going on at
// the first navigation pack after the damage.

#include "DamagedTitle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using testdvd::BadStretch;
using testdvd::DamagedTitle;

constexpr std::int64_t kUnit = 200; // blocks of a navigation unit, about half a second of a DVD
constexpr std::int64_t kTitleBlocks = 400 * kUnit;
constexpr int kReadBlocks = 256;

// Failed reads a stretch of Blocks blocks may cost.
double FailedReadGoal(std::int64_t Blocks) {
    constexpr double kFixedReads = 8;
    return 2 * std::log2(double(Blocks)) + kFixedReads;
}

struct StretchCase {
    const char* Name;
    BadStretch Bad;
};

struct ReadThrough {
    std::int64_t Delivered = 0;
    std::int64_t ResumedAt = -1; // the first block delivered after the damage
    bool Failed = false;
};

ReadThrough ReadWhole(DamagedTitle& Title) {
    ReadThrough r;
    std::vector<std::uint8_t> buffer(std::size_t(kReadBlocks) * dvd::kBlockSize);
    for (;;) {
        const int got = Title.Read(buffer.data(), kReadBlocks);
        if (got < 0) return r.Failed = true, r;
        if (got == 0) return r;
        const std::int64_t first = Title.BlocksRead() - got;
        if (first != r.Delivered && r.ResumedAt < 0) r.ResumedAt = first;
        r.Delivered = Title.BlocksRead();
    }
}

class UnreadableStretchTest : public testing::TestWithParam<bool> {};

TEST_P(UnreadableStretchTest, IsPassedInFewReadsToTheFirstUnitAfterIt) {
    const bool withMap = GetParam();
    const StretchCase stretches[] = {
        {"one block inside a unit", {1050, 1051}},
        {"one block at a unit's start", {1000, 1001}},
        {"one unit", {1000, 1000 + kUnit}},
        {"a unit and a half from inside one", {1090, 1090 + kUnit * 3 / 2}},
        {"300 units", {2000, 2000 + 300 * kUnit}},
        {"the last blocks of the title's last unit", {kTitleBlocks - 10, kTitleBlocks}},
    };
    for (const StretchCase& s : stretches) {
        SCOPED_TRACE(s.Name);
        DamagedTitle title(kTitleBlocks, kUnit, withMap, s.Bad);
        const ReadThrough r = ReadWhole(title);
        const std::int64_t length = s.Bad.End - s.Bad.First;
        EXPECT_LE(double(title.FailedReads()), FailedReadGoal(length));
        EXPECT_LE(double(title.ClockMs()), FailedReadGoal(length) * testdvd::kFailedReadMs);
        if (s.Bad.End == kTitleBlocks) {
            // Nothing readable follows: the title cannot be read on, after all that could be.
            EXPECT_TRUE(r.Failed);
            EXPECT_EQ(r.Delivered, s.Bad.First);
            continue;
        }
        ASSERT_FALSE(r.Failed);
        EXPECT_EQ(r.Delivered, kTitleBlocks);
        // Reading went on at the first unit after the damage: what was passed over is the damage and
        // the rest of the unit it ended in.
        const std::int64_t firstUnitAfter = (s.Bad.End + kUnit - 1) / kUnit * kUnit;
        EXPECT_EQ(r.ResumedAt, firstUnitAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressMap, UnreadableStretchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "Known" : "Unknown";
                         });

// The rest of the title lost costs few reads too, however long it is.
TEST(UnreadableStretchEndTest, ToTheTitlesEndFailsAfterFewReads) {
    for (const bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "address map" : "no address map");
        const BadStretch bad{kUnit * 5 + 7, kTitleBlocks};
        DamagedTitle title(kTitleBlocks, kUnit, withMap, bad);
        EXPECT_TRUE(ReadWhole(title).Failed);
        EXPECT_LE(double(title.FailedReads()), FailedReadGoal(bad.End - bad.First));
    }
}

// A reader told to stop ends its search at the next read: -1, without the stretch's other reads.
TEST(UnreadableStretchEndTest, StoppingEndsTheSearchBetweenReads) {
    for (const bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "address map" : "no address map");
        DamagedTitle title(kTitleBlocks, kUnit, withMap, {1000, 1000 + 300 * kUnit});
        bool stop = false;
        title.OnFailedRead = [&stop] { stop = true; };
        title.StopWhen([&stop] { return stop; });
        EXPECT_TRUE(ReadWhole(title).Failed);
        EXPECT_EQ(title.FailedReads(), 1);
    }
}

// Where the map names a unit that is no navigation pack (the map is wrong there), the next one is
// taken: reading never goes on in the middle of a unit.
TEST(UnreadableStretchEndTest, AUnitOfTheMapThatIsNoNavigationPackIsPassedOver) {
    std::vector<std::int64_t> units;
    for (std::int64_t b = 0; b < 50; b += 10)
        units.push_back(b);
    units.insert(units.begin() + 3, 25); // a block of zeros, said to be a unit
    auto read = [](std::int64_t First, int Count, std::uint8_t* Buffer) {
        if (First >= 12 && First < 18) return 0;
        std::memset(Buffer, 0, std::size_t(Count) * dvd::kBlockSize);
        for (int b = 0; b < Count; ++b)
            if ((First + b) % 10 == 0) testdvd::MakeNavPack(Buffer + std::size_t(b) * dvd::kBlockSize);
        return Count;
    };
    EXPECT_EQ(dvd::NextReadableNavPack(12, 50, units, read), 20);
    EXPECT_EQ(dvd::NextReadableNavPack(21, 50, {25, 30, 40}, read), 30);
}

} // namespace
