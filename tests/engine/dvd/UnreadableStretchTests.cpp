// Stretches of blocks a damaged disc cannot read: passed in a few failed reads, reading going on at
// the first error-correction block after the damage; a damaged end of the title ends it while the
// disc still answers. An image file's blocks are counted in error-correction blocks where its disc
// counts them.

#include "DamagedTitle.h"
#include "TestDvds.h"
#include "engine/dvd/ReadableSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testdvd::BadStretch;
using testdvd::DamagedTitle;

constexpr std::int64_t kUnit = 200; // blocks of a navigation unit, about half a second of a DVD
constexpr std::int64_t kTitleBlocks = 400 * kUnit;

// The first block of the error-correction block that follows Block's, and of Block's own: a read
// that fails whole is narrowed to the error-correction block where it failed.
std::int64_t EccBlockAfter(std::int64_t Block) {
    return (Block / dvd::kEccBlocks + 1) * dvd::kEccBlocks;
}
std::int64_t EccBlockOf(std::int64_t Block) {
    return Block / dvd::kEccBlocks * dvd::kEccBlocks;
}

struct StretchCase {
    const char* Name;
    BadStretch Bad;
};

class UnreadableStretchTest : public testing::TestWithParam<bool> {};

TEST_P(UnreadableStretchTest, IsPassedInFewReadsToTheErrorCorrectionBlockAfterIt) {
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
        const testdvd::ReadThrough r = testdvd::ReadAsARunDoes(title);
        const std::int64_t length = s.Bad.End - s.Bad.First;
        EXPECT_LE(double(title.FailedReads()), testdvd::FailedReadGoal(length));
        EXPECT_LE(double(title.ClockMs()), testdvd::FailedReadGoal(length) * testdvd::kFailedReadMs);
        // The title is read to its end: what could not be read is a gap, the end's too.
        ASSERT_FALSE(r.Failed);
        EXPECT_EQ(r.EndedAt, kTitleBlocks);
        if (s.Bad.End == kTitleBlocks) {
            EXPECT_EQ(r.Delivered, EccBlockOf(s.Bad.First));
            continue;
        }
        // Reading went on where the error-correction block after the damage starts: what was passed
        // over is the damage and the rest of the error-correction blocks it lies in.
        EXPECT_EQ(r.ResumedAt, EccBlockAfter(s.Bad.End - 1));
        EXPECT_EQ(r.Delivered, kTitleBlocks - (r.ResumedAt - EccBlockOf(s.Bad.First)));
    }
}

INSTANTIATE_TEST_SUITE_P(AddressMap, UnreadableStretchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "Known" : "Unknown";
                         });

// The rest of the title lost costs few reads too, however long it is, and while the disc still
// answers the title ends where its damage starts, also for a reader that starts inside it (a seek) and
// so reads nothing, and for a title none of whose blocks can be read while the disc reads elsewhere; a
// disc that no longer answers at all cannot be read on.
TEST(UnreadableStretchEndTest, ADamagedEndEndsTheTitleWhileTheDiscAnswers) {
    struct Case {
        const char* Name;
        std::int64_t First; // unreadable from here to the end
        std::int64_t From;  // where reading starts
        bool DiscGoesAway;  // after the first failed read no block answers any more
        bool Fails;
    } cases[] = {
        {"the end damaged", kUnit * 5 + 8, 0, false, false},
        {"the disc gone", kUnit * 5 + 8, 0, true, true},
        {"the whole title damaged", 0, 0, false, false},
        {"the whole title damaged, and the disc gone", 0, 0, true, true},
        {"the end damaged, reading from inside it", kUnit * 5 + 8, kUnit * 9, false, false},
        {"the disc gone, reading from inside the damaged end", kUnit * 5 + 8, kUnit * 9, true, true},
    };
    for (const bool withMap : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (withMap ? ", address map" : ", no address map"));
            DamagedTitle title(kTitleBlocks, kUnit, withMap, BadStretch{c.First, kTitleBlocks});
            if (c.DiscGoesAway)
                title.OnFailedRead = [&title] {
                    title.AddStretch({0, kTitleBlocks});
                    title.ElsewhereFails = true;
                };
            ASSERT_TRUE(title.SeekTo(c.From));
            const testdvd::ReadThrough r = testdvd::ReadAsARunDoes(title);
            EXPECT_EQ(r.Failed, c.Fails);
            const std::int64_t readable = std::max<std::int64_t>(0, c.First - c.From);
            // A disc gone takes what was not yet delivered of the read that found it gone.
            if (c.DiscGoesAway)
                EXPECT_LE(r.Delivered, readable);
            else
                EXPECT_EQ(r.Delivered, readable);
            if (!c.Fails) EXPECT_EQ(r.EndedAt, kTitleBlocks);
            EXPECT_LE(double(title.FailedReads()), testdvd::FailedReadGoal(kTitleBlocks - c.First) + 1);
        }
}

// Readable data between two damaged stretches that the growing steps leapt over is found by the
// second look, within its bound of failed reads; without it the search lands past the second
// stretch.
TEST(ReadableSearchTest, LooksBackIntoWhatItsStepsLeaptOver) {
    const BadStretch bad[] = {{1000, 1600}, {1800, 4000}};
    int failed = 0;
    auto read = [&](std::int64_t First, int Count, std::uint8_t*) {
        int n = 0;
        while (n < Count && !(First + n >= bad[0].First && First + n < bad[0].End) &&
               !(First + n >= bad[1].First && First + n < bad[1].End))
            ++n;
        failed += n < Count;
        return n;
    };
    const dvd::Landing leapt = dvd::FirstReadableAfter(1000, 8000, false, read);
    EXPECT_EQ(leapt.Block, 4000);
    const int forward = failed;
    failed = 0;
    const dvd::Landing found = dvd::FirstReadableAfter(1000, 8000, true, read);
    EXPECT_FALSE(found.Gone);
    EXPECT_EQ(found.Block, 1600);
    EXPECT_LE(failed, forward + dvd::kLookBackFailedReads);
}

// Wherever in a stretch a search starts (a clip's, a chapter's, a seek's), it fails no more reads than
// one from the stretch's start, with or without its second look, and with the units counted from the
// title's first block or from a disc's sectors: the places it tries lie on one grid of the title.
TEST(ReadableSearchTest, ASearchFromInsideAStretchFailsNoMoreReadsThanOneFromItsStart) {
    constexpr std::int64_t kEnd = 40000;
    constexpr std::int64_t kStride = 13;
    for (const std::int64_t discSector : {std::int64_t(-1), std::int64_t(12)})
        for (const BadStretch bad : {BadStretch{1000, 1016}, {1003, 1103}, {1000, 1700}, {1003, 5099}})
            for (const bool lookBack : {false, true}) {
                SCOPED_TRACE("blocks " + std::to_string(bad.First) + " to " + std::to_string(bad.End) +
                             (lookBack ? ", looking back" : "") +
                             (discSector >= 0 ? ", a disc's units" : ""));
                auto failedFrom = [&](std::int64_t Start) {
                    int failed = 0;
                    auto read = [&](std::int64_t First, int Count, std::uint8_t*) {
                        const int n = First >= bad.End || First + Count <= bad.First
                                          ? Count
                                          : int(std::max<std::int64_t>(0, bad.First - First));
                        failed += n < Count;
                        return n;
                    };
                    dvd::TitlePlaces places;
                    places.DiscSector = discSector;
                    dvd::TitleDamage units(places, kEnd);
                    dvd::FirstReadableAfter(Start, kEnd, lookBack, read, {}, &units);
                    return failed;
                };
                // The start inside that costs the most.
                int most = 0;
                std::int64_t mostFrom = bad.First;
                for (std::int64_t start = bad.First + 1; start < bad.End; start += kStride)
                    if (const int failed = failedFrom(start); failed > most) most = failed, mostFrom = start;
                EXPECT_LE(most, failedFrom(bad.First)) << "from block " << mostFrom;
            }
}

// Files shorter than the disc's information (or the VOB set's scan) says are no damage to pass over
// and fill: what is missing cannot be read, and the title cannot be read on past it.
TEST(UnreadableStretchEndTest, AFileCutShortCannotBeReadOn) {
    namespace fs = std::filesystem;
    for (const bool disc : {true, false}) {
        SCOPED_TRACE(disc ? "a DVD folder" : "a VOB set");
        testdvd::TempDir temp;
        const fs::path copy = fs::path(temp.Path()) / "dvd";
        fs::copy(testdvd::Folder() + (disc ? "multi" : "vobset"), copy, fs::copy_options::recursive);
        const fs::path vob = disc ? copy / "VIDEO_TS" / "VTS_01_1.VOB" : copy / "PART_2.VOB";
        std::string error;
        auto source = disc ? dvd::OpenDiscSource(copy.string(), error)
                           : dvd::OpenVobSetSource({(copy / "PART_1.VOB").string(), vob.string()}, {}, error);
        ASSERT_TRUE(source) << error;
        const auto size = fs::file_size(vob);
        fs::resize_file(vob, size / 2 / dvd::kBlockSize * dvd::kBlockSize);
        auto title = source->OpenTitle(0, 0);
        ASSERT_TRUE(title);
        std::vector<std::uint8_t> buffer(std::size_t(256) * dvd::kBlockSize);
        int got;
        while ((got = title->Read(buffer.data(), 256)) > 0) {
        }
        EXPECT_EQ(got, -1);
        EXPECT_LT(title->BlocksRead(), title->TotalBlocks());
    }
}

// The title of the test image starts off the grid of its disc's error-correction blocks: its units are
// counted from the disc's sectors, and a disc block that cannot be read costs two failed reads (the
// read that met it, the block read again) and nothing readable besides it. A DVD folder has no disc
// sectors: its units are counted from the title's first block.
TEST(UnreadableStretchEndTest, AnImagesBlocksAreCountedWhereItsDiscCountsThem) {
    const std::string image = testdvd::Folder() + "multi.iso";
    std::string error;
    auto source = dvd::OpenDiscSource(image, error);
    ASSERT_TRUE(source) << error;
    auto title = source->OpenTitle(0, 0);
    ASSERT_TRUE(title && title->Damage());
    // The disc's sector of the title's first block: where the image holds that block's bytes.
    std::vector<std::uint8_t> first(dvd::kBlockSize);
    ASSERT_EQ(title->ReadAt(0, first.data(), 1), 1);
    std::ifstream in(image, std::ios::binary);
    std::vector<std::uint8_t> block(dvd::kBlockSize);
    std::int64_t sector = -1;
    for (std::int64_t at = 0; sector < 0 && in.read(reinterpret_cast<char*>(block.data()), dvd::kBlockSize);
         ++at)
        if (block == first) sector = at;
    ASSERT_GE(sector, 0);
    ASSERT_NE(sector % dvd::kEccBlocks, 0) << "the image's title lies on the grid: nothing to tell";
    const std::int64_t onGrid = dvd::kEccBlocks - sector % dvd::kEccBlocks; // the title's first such block
    for (const std::int64_t block : {std::int64_t(0), onGrid - 1, onGrid, onGrid + 5})
        EXPECT_EQ(title->Damage()->UnitStart(block),
                  std::max<std::int64_t>(0, block - (sector + block) % dvd::kEccBlocks))
            << block;

    // One disc block that cannot be read.
    const std::int64_t bad = onGrid + dvd::kEccBlocks;
    int failed = 0;
    dvd::WatchDiscReads([&](std::int64_t First, int Count) {
        const int readable = First + Count <= bad || First >= bad + dvd::kEccBlocks
                                 ? Count
                                 : int(std::max<std::int64_t>(0, bad - First));
        failed += readable < Count;
        return readable;
    });
    std::vector<std::uint8_t> buffer(std::size_t(256) * dvd::kBlockSize);
    std::int64_t delivered = 0;
    for (int got; (got = title->Read(buffer.data(), 256)) > 0;)
        delivered += got;
    dvd::WatchDiscReads({});
    EXPECT_EQ(title->BlocksRead(), title->TotalBlocks());
    EXPECT_EQ(delivered, title->TotalBlocks() - dvd::kEccBlocks);
    EXPECT_LE(failed, 2);

    auto folder = dvd::OpenDiscSource(testdvd::Folder() + "multi", error);
    ASSERT_TRUE(folder) << error;
    auto folderTitle = folder->OpenTitle(0, 0);
    ASSERT_TRUE(folderTitle && folderTitle->Damage());
    for (const std::int64_t block : {std::int64_t(0), std::int64_t(17), std::int64_t(40)})
        EXPECT_EQ(folderTitle->Damage()->UnitStart(block), block / dvd::kEccBlocks * dvd::kEccBlocks);
}

// A reader told to stop ends its search at the next read: -1, without the stretch's other reads.
TEST(UnreadableStretchEndTest, StoppingEndsTheSearchBetweenReads) {
    for (const bool withMap : {true, false}) {
        SCOPED_TRACE(withMap ? "address map" : "no address map");
        DamagedTitle title(kTitleBlocks, kUnit, withMap, {1000, 1000 + 300 * kUnit});
        bool stop = false;
        title.OnFailedRead = [&stop] { stop = true; };
        title.StopWhen([&stop] { return stop; });
        EXPECT_TRUE(testdvd::ReadAsARunDoes(title).Failed);
        EXPECT_EQ(title.FailedReads(), 1);
    }
}

// A stop asked while a read that failed whole is read again unit by unit ends the read, and keeps
// nothing it did not find unreadable: the damage lies past the read's first units, which read.
TEST(UnreadableStretchEndTest, AStopDuringTheReadAgainKeepsNothingReadable) {
    constexpr int kRead = 4 * int(dvd::kEccBlocks);
    constexpr BadStretch kBad{2 * dvd::kEccBlocks, 3 * dvd::kEccBlocks};
    for (const int unitsRead : {0, 1}) {
        SCOPED_TRACE(std::to_string(unitsRead) + " units read again before the stop");
        DamagedTitle title(kTitleBlocks, kUnit, true, kBad);
        bool failedWhole = false;
        int readAgain = 0;
        title.OnFailedRead = [&failedWhole] { failedWhole = true; };
        title.Watch = [&](std::int64_t, int Count) {
            readAgain += failedWhole;
            return Count;
        };
        title.StopWhen([&] { return failedWhole && readAgain >= unitsRead; });
        std::vector<std::uint8_t> buffer(std::size_t(kRead) * dvd::kBlockSize);
        EXPECT_EQ(title.ReadAt(0, buffer.data(), kRead), -1);
        EXPECT_EQ(title.Damage()->UnreadableFrom(0, kBad.First), kBad.First);
    }
}

// Where a navigation pack is wanted (a segment's start, an angle block) and the map names a unit that
// is no navigation pack (the map is wrong there), the next one is taken; the units just after the
// damage are read, not skipped with the rest of the error-correction block.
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
    EXPECT_EQ(dvd::FirstReadableNavPack(12, 50, units, read).Block, 20);
    EXPECT_EQ(dvd::FirstReadableNavPack(21, 50, {25, 30, 40}, read).Block, 30);
}

} // namespace
