// Moves in a title by its time: on the titles that show their own time (a DVD of four cells whose
// last one starts its time stamps again, and a VOB set whose second file does so halfway), every
// move lands on the picture of its moment with the tone of its second and reads a small part of the
// title; damaged address and time maps of the DVD are searched around by the packs' clocks; and in
// an interleaved angle block the search lands on a unit of the angle read.

#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/ConvertRun.h"
#include "engine/dvd/NavPack.h"
#include "engine/dvd/TitleTimeline.h"
#include "engine/dvd/VideoRun.h"
#include "tests/engine/dvd/ClockTitle.h"
#include "tests/engine/dvd/ConvertHarness.h"
#include "tests/engine/dvd/DvdFiles.h"
#include "tests/support/TestNames.h"

#include <dvdread/nav_types.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <set>

using namespace testdvd;
namespace fs = std::filesystem;

namespace {

// What a move may read: the units it decodes from, the one before the moment's up to the moment (and
// a read of the preview past it), and the blocks its searches look at, a probe at each step of a
// bisection over the title and the first unit of the segment it lands in. A unit is the longest of
// the title's address map, or, where the map is not known, half a second of its blocks: a search by
// the packs' clocks lands a second before the moment.
constexpr int kUnitsDecoded = 3;
constexpr std::int64_t kPreviewRead = 16;
constexpr std::int64_t kProbeBlocks = 8;
constexpr double kUnitSecondsWithoutMap = 0.5;

std::int64_t MoveBound(const dvd::TitleReader& Reader, double Duration) {
    std::int64_t unit = 0;
    for (const dvd::MapSegment& segment : Reader.Map().Segments)
        for (std::size_t u = 0; u + 1 < segment.Units.size(); ++u)
            unit = std::max(unit, segment.Units[u + 1] - segment.Units[u]);
    const std::int64_t total = Reader.TotalBlocks();
    if (unit == 0) unit = std::int64_t(std::ceil(double(total) / Duration * kUnitSecondsWithoutMap));
    const auto steps = std::int64_t(std::ceil(std::log2(double(total))));
    return kUnitsDecoded * unit + kPreviewRead + (steps + 1) * kProbeBlocks;
}

std::unique_ptr<dvd::Source> OpenSeekDisc(const std::string& Folder, std::string& Error) {
    return dvd::OpenDiscSource(Folder, Error);
}

std::unique_ptr<dvd::Source> OpenSeekVobSet(std::string& Error) {
    return dvd::OpenVobSetSource({Folder() + "seekset/PART_1.VOB", Folder() + "seekset/PART_2.VOB"}, {},
                                 Error);
}

struct Moment {
    std::string Name;
    double Seconds;
};

// The moments moved to, in this order: the start, the middle, the last second, then back to each
// chapter and segment start (a few of them spread over a title of many) and the picture before it,
// and back near the start.
constexpr std::size_t kMostStarts = 8;

std::vector<Moment> MomentsOf(const Title& T) {
    std::vector<Moment> moments = {
        {"start", 0.0}, {"middle", T.Duration / 2}, {"last second", T.Duration - 0.5}};
    std::set<double> all(T.Segments.begin(), T.Segments.end());
    double chapter = 0;
    for (std::size_t c = 0; c + 1 < T.Chapters.size(); ++c)
        all.insert(chapter += T.Chapters[c]);
    std::vector<double> starts;
    const std::size_t every = (all.size() + kMostStarts - 1) / kMostStarts;
    std::size_t index = 0;
    for (double s : all)
        if (index++ % std::max<std::size_t>(every, 1) == 0) starts.push_back(s);
    for (double s : starts) {
        moments.push_back({"start at " + std::to_string(s), s});
        moments.push_back({"picture before " + std::to_string(s), s - 1.0 / T.Clock.Rate});
    }
    moments.push_back({"back near the start", 3.0});
    return moments;
}

struct ClockSource {
    const char* Name;
    const char* Manifest;
    std::function<std::unique_ptr<dvd::Source>(std::string&)> Open;
};

// The DVDs and the VOB sets whose title shows its own time.
auto ClockSources() {
    return ::testing::Values(
        ClockSource{"Disc", "seek", [](std::string& E) { return OpenSeekDisc(Folder() + "seek", E); }},
        ClockSource{"VobSet", "seekset", OpenSeekVobSet},
        ClockSource{"NtscDisc", "clockntsc",
                    [](std::string& E) { return OpenSeekDisc(Folder() + "clockntsc", E); }},
        ClockSource{"NtscVobSet", "clockset", [](std::string& E) {
                        return dvd::OpenVobSetSource({Folder() + "clockset/VTS_01_1.VOB",
                                                      Folder() + "clockset/VTS_01_2.VOB",
                                                      Folder() + "clockset/VTS_01_3.VOB"},
                                                     {}, E);
                    }});
}

class ClockTitleTest : public ::testing::TestWithParam<ClockSource> {};

TEST_P(ClockTitleTest, EachMoveShowsThePictureAndToneOfItsMomentAndReadsLittle) {
    const Title title = ReadManifest(GetParam().Manifest).Titles.at(0);
    std::string error;
    auto source = GetParam().Open(error);
    ASSERT_TRUE(source) << error;
    CountingSource counted(*source);
    const std::int64_t bound = MoveBound(*source->OpenTitle(0, 0), title.Duration);
    dvd::PreviewPlayer player(counted, 0, 0);
    player.SetAudio(source->Streams(0).Audio.at(0));
    // The sound is heard over 0.4 s from the moment; its tone is measured in the middle of that.
    constexpr double kListenSeconds = 0.4;
    constexpr double kToneAfterSeconds = kListenSeconds / 2;
    for (const Moment& m : MomentsOf(title)) {
        SCOPED_TRACE(m.Name);
        ExpectMovesTo(player, counted, m.Seconds, bound, title.Clock.Rate);
        ASSERT_TRUE(player.ReadAudioUntil(m.Seconds + kListenSeconds));
        const int rate = player.AudioRate();
        ASSERT_GT(rate, 0);
        dvd::PcmSamples pcm;
        player.CopyAudio(m.Seconds, std::size_t(kListenSeconds * rate), pcm);
        std::vector<float> left;
        for (std::size_t i = 0; i < pcm.size(); i += 2)
            left.push_back(pcm[i] / 32768.0f);
        EXPECT_NEAR(testing_support::DominantFrequency(left, rate, 300, 1300, 5),
                    title.Clock.ToneAt(m.Seconds + kToneAfterSeconds), 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, ClockTitleTest, ClockSources(),
                         testing_support::NamedBy<&ClockSource::Name>{});

// ---- Pieces of a title converted ---------------------------------------------------------------

class ClockPieceTest : public ::testing::TestWithParam<ClockSource> {};

// A clip from the middle of the title is read from a little before its first moment: the title's
// blocks before the segment of that moment cannot be read, and still both kinds of run write the clip
// as long as asked, opening with the picture of its first moment and its sound stepping where the
// title's does.
TEST_P(ClockPieceTest, AClipFromTheMiddleIsReadFromItsFirstMoment) {
    constexpr double kStart = 13.0, kEnd = 15.0;
    const Title title = ReadManifest(GetParam().Manifest).Titles.at(0);
    std::string error;
    auto source = GetParam().Open(error);
    ASSERT_TRUE(source) << error;
    const dvd::TitleMap map = source->OpenTitle(0, 0)->Map();
    // A seek reads from the unit before the moment's, well within a second before it.
    constexpr double kUnitBefore = 1.0;
    const std::int64_t readableFrom = map.Segments.at(map.SegmentAt(kStart - kUnitBefore)).FirstBlock;
    ASSERT_GT(readableFrom, 0);
    WatchedSource cut(*source, {nullptr, nullptr, readableFrom});
    for (int kind : {kOutputKindAudio, kOutputKindVideo}) {
        SCOPED_TRACE(kind == kOutputKindAudio ? "audio" : "video");
        ConvertHarness h;
        dvd::RunSettings settings;
        settings.Clips = {{kStart, kEnd}};
        ASSERT_EQ(ConvertAs(kind, cut, settings, h), dcrDone);
        ASSERT_EQ(h.Files.size(), 1u);
        const OutputFile& file = h.Files[0];
        const int rate = file.Audio.SampleRate;
        EXPECT_NEAR(file.Seconds(), kEnd - kStart, 0.05);
        // The tone steps at each whole second of the title: one second into the clip.
        EXPECT_NEAR(ToneStep(file.Samples, rate, title.Clock.ToneAt(kStart), title.Clock.ToneAt(kStart + 1),
                             0.8, 1.2),
                    1.0, 0.02);
        if (kind == kOutputKindVideo) {
            EXPECT_EQ(file.FirstPicture, PictureAt(kStart, title.Clock.Rate));
            ExpectPicturesWithoutGaps(file, kEnd - kStart, 1 / title.Clock.Rate);
        }
    }
}

// The titles of several segments.
INSTANTIATE_TEST_SUITE_P(
    Sources, ClockPieceTest,
    ::testing::Values(ClockSource{"Disc", "seek",
                                  [](std::string& E) { return OpenSeekDisc(Folder() + "seek", E); }},
                      ClockSource{"VobSet", "seekset", OpenSeekVobSet},
                      ClockSource{"NtscDisc", "clockntsc",
                                  [](std::string& E) { return OpenSeekDisc(Folder() + "clockntsc", E); }}),
    testing_support::NamedBy<&ClockSource::Name>{});

// ---- Damaged maps -----------------------------------------------------------------------------

// A time map table: count, zero, last byte, then one offset a map; a map: time unit, zero, entry
// count, entries. An address map: last byte, entries.
constexpr std::size_t kTimeMapOffsets = 8;
constexpr std::size_t kTimeMapEntries = 4;
constexpr std::size_t kAddressMapEntries = 4;
constexpr std::uint32_t kPastTheTitle = 0x100000; // sectors: far beyond the test DVD's VOBs

using Bytes = std::vector<std::uint8_t>;

// The first time map's entries and the address map's, where they lie in the file.
std::size_t TimeMapAt(const Bytes& B) {
    const std::size_t table = std::size_t(U32(B, kTimeMapTableField)) * kSectorSize;
    return table + U32(B, table + kTimeMapOffsets);
}
std::size_t TimeMapCount(const Bytes& B) {
    return std::size_t(B.at(TimeMapAt(B) + 2)) << 8 | B.at(TimeMapAt(B) + 3);
}
std::size_t AddressMapAt(const Bytes& B) {
    return std::size_t(U32(B, kAddressMapField)) * kSectorSize;
}
std::size_t AddressMapCount(const Bytes& B) {
    return (U32(B, AddressMapAt(B)) + 1 - kAddressMapEntries) / 4;
}
void EachTimeMapEntry(Bytes& B, const std::function<std::uint32_t(std::size_t, std::uint32_t)>& Change) {
    for (std::size_t k = 0; k < TimeMapCount(B); ++k) {
        const std::size_t at = TimeMapAt(B) + kTimeMapEntries + 4 * k;
        PutU32(B, at, Change(k, U32(B, at)));
    }
}
void EachAddressMapEntry(Bytes& B, const std::function<std::uint32_t(std::size_t, std::uint32_t)>& Change) {
    for (std::size_t k = 0; k < AddressMapCount(B); ++k) {
        const std::size_t at = AddressMapAt(B) + kAddressMapEntries + 4 * k;
        PutU32(B, at, Change(k, U32(B, at)));
    }
}

struct MapDamage {
    const char* Name;
    std::function<void(Bytes&)> Apply;
    bool UnitsKept;      // the address map still passes for the cells' units
    bool TimePointsKept; // the time map still passes for their moments
};

const MapDamage kMapDamages[] = {
    {"NoTimeMap", [](Bytes& B) { PutU32(B, kTimeMapTableField, 0); }, true, false},
    {"TimeMapPastTheTitle",
     [](Bytes& B) { EachTimeMapEntry(B, [](std::size_t, std::uint32_t E) { return E + kPastTheTitle; }); },
     true, false},
    {"TimeMapBackwards",
     [](Bytes& B) {
         const Bytes copy = B;
         const std::size_t count = TimeMapCount(copy);
         EachTimeMapEntry(B, [&](std::size_t K, std::uint32_t) {
             return U32(copy, TimeMapAt(copy) + kTimeMapEntries + 4 * (count - 1 - K));
         });
     },
     true, false},
    {"AddressMapWithoutEntries", [](Bytes& B) { PutU32(B, AddressMapAt(B), kAddressMapEntries - 1); }, false,
     false},
    {"AddressMapCutShort",
     [](Bytes& B) {
         PutU32(B, AddressMapAt(B), kAddressMapEntries - 1 + 4 * std::uint32_t(AddressMapCount(B) / 3));
     },
     false, false},
    {"AddressMapPastTheTitle",
     [](Bytes& B) { EachAddressMapEntry(B, [](std::size_t, std::uint32_t E) { return E + kPastTheTitle; }); },
     false, false},
    // Every unit but each cell's first and last a sector late: the map still looks sound, and the
    // blocks it names turn out not to be navigation packs.
    {"UnitsThatAreNoNavigationPacks",
     [](Bytes& B) {
         const Bytes copy = B;
         const std::size_t count = AddressMapCount(copy);
         EachAddressMapEntry(B, [&](std::size_t K, std::uint32_t E) {
             const bool edge = K == 0 || K + 1 == count || K % 5 == 0;
             return edge ? E : E + 1;
         });
     },
     true, true},
    {"NoMapsAtAll",
     [](Bytes& B) {
         PutU32(B, kTimeMapTableField, 0);
         PutU32(B, AddressMapAt(B), kAddressMapEntries - 1);
     },
     false, false},
};

class DamagedMapTest : public ::testing::TestWithParam<MapDamage> {};

TEST_P(DamagedMapTest, MovesStillLandOnTheirPicturesWithoutReadingFromTheStart) {
    TempDir temp;
    const fs::path dvd = CopyDvdFolder(Folder() + "seek", temp);
    for (const char* name : {"VTS_01_0.IFO", "VTS_01_0.BUP"}) {
        Bytes bytes = ReadBytes(dvd / "VIDEO_TS" / name);
        GetParam().Apply(bytes);
        WriteBytes(dvd / "VIDEO_TS" / name, bytes);
    }
    std::string error;
    auto source = OpenSeekDisc(dvd.string(), error);
    ASSERT_TRUE(source) << error;
    // The damage reached what the source makes of the maps.
    auto reader = source->OpenTitle(0, 0);
    bool units = false, points = false;
    for (const dvd::MapSegment& s : reader->Map().Segments) {
        units = units || !s.Units.empty();
        points = points || !s.TimePoints.empty();
    }
    EXPECT_EQ(units, GetParam().UnitsKept);
    EXPECT_EQ(points, GetParam().TimePointsKept);

    CountingSource counted(*source);
    dvd::PreviewPlayer player(counted, 0, 0);
    const Title title = ReadManifest("seek").Titles.at(0);
    for (const Moment& m : MomentsOf(title)) {
        SCOPED_TRACE(m.Name);
        ExpectMovesTo(player, counted, m.Seconds, MoveBound(*reader, title.Duration));
    }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedMapTest, ::testing::ValuesIn(kMapDamages),
                         [](const ::testing::TestParamInfo<MapDamage>& Info) {
                             return std::string(Info.param.Name);
                         });

// ---- Angles -------------------------------------------------------------------------------------

// Two angles interleaved in units of a navigation pack and one more block, a second of each angle
// a unit: A0 B0 A1 B1 A2 B2. Each pack links, for each angle, to that angle's unit after its own.
constexpr int kUnitBlocks = 2;
constexpr std::uint32_t kFirstSector = 1000;
constexpr std::int64_t kCellFirstPts = 90000;

void PutNav(std::uint8_t* B, std::uint32_t Sector, int Second, const std::array<std::int32_t, 2>& Links) {
    B[2] = 1;
    B[3] = 0xba;
    B[4] = 0x44;
    B[13] = 0xf8;
    std::uint8_t* dsi = B + 0x400;
    dsi[2] = 1;
    dsi[3] = 0xbf;
    dsi[6] = 1;
    auto put32 = [](std::uint8_t* At, std::uint32_t V) {
        for (int i = 0; i < 4; ++i)
            At[i] = std::uint8_t(V >> (24 - 8 * i));
    };
    std::uint8_t* pci = B + 0x2d;
    put32(pci + offsetof(pci_t, pci_gi.vobu_s_ptm), std::uint32_t(kCellFirstPts + Second * 90000));
    put32(pci + offsetof(pci_t, pci_gi.vobu_e_ptm), std::uint32_t(kCellFirstPts + (Second + 1) * 90000));
    std::uint8_t* data = B + DSI_START_BYTE;
    put32(data + offsetof(dsi_t, dsi_gi.nv_pck_lbn), Sector);
    put32(data + offsetof(dsi_t, dsi_gi.vobu_ea), kUnitBlocks - 1);
    data[offsetof(dsi_t, sml_pbi.category)] = 0x40; // interleaved
    put32(data + offsetof(dsi_t, vobu_sri.next_vobu), SRI_END_OF_CELL);
    for (std::size_t a = 0; a < Links.size(); ++a)
        put32(data + offsetof(dsi_t, sml_agli.data) + a * sizeof(sml_agl_data_t), std::uint32_t(Links[a]));
}

// An interleaved cell held in memory, from its unit First on (the cell of the angle read starts at
// that angle's first unit).
class InterleavedCell final : public dvd::BlockTitleReader {
public:
    explicit InterleavedCell(int First) : InterleavedCell(Build(First)) {}

protected:
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        std::memcpy(Buffer, FData.data() + First * dvd::kBlockSize, std::size_t(Count) * dvd::kBlockSize);
        return Count;
    }

private:
    struct Cell {
        std::vector<std::uint8_t> Data;
        dvd::TitleMap Map;
    };
    explicit InterleavedCell(Cell C)
        : BlockTitleReader(std::int64_t(C.Data.size() / dvd::kBlockSize), {0}, std::move(C.Map)),
          FData(std::move(C.Data)) {}
    static Cell Build(int First) {
        // Links of A0, B0, A1, B1 to (A, B); the last units link nowhere.
        const std::array<std::int32_t, 2> links[] = {{4, 6}, {2, 4}, {4, 6}, {2, 4}, {0, 0}, {0, 0}};
        const int units = 6 - First;
        Cell cell;
        cell.Data.assign(std::size_t(units) * kUnitBlocks * dvd::kBlockSize, 0);
        dvd::MapSegment segment;
        segment.Duration = 3;
        segment.EndBlock = units * kUnitBlocks;
        segment.Interleaved = true;
        for (int u = 0; u < units; ++u) {
            const int unit = First + u;
            PutNav(cell.Data.data() + std::size_t(u) * kUnitBlocks * dvd::kBlockSize,
                   kFirstSector + std::uint32_t(unit * kUnitBlocks), unit / 2, links[unit]);
            segment.Units.push_back(u * kUnitBlocks);
        }
        cell.Map.Segments.push_back(segment);
        return cell;
    }

    std::vector<std::uint8_t> FData;
};

TEST(TitleTimelineTest, InAnInterleavedCellTheSearchLandsOnAUnitOfTheAngleRead) {
    struct Case {
        int Angle;
        double Seconds;
        int Second; // of the unit landed on
    };
    // The angle's own units are every second unit of its cell, from its first; the landing holds
    // the moment or lies before it.
    const Case cases[] = {{0, 0.5, 0}, {0, 1.5, 1}, {0, 2.5, 2}, {1, 0.5, 0}, {1, 1.5, 0}, {1, 2.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.Angle) + " at " + std::to_string(c.Seconds));
        InterleavedCell cell(c.Angle);
        dvd::TitleTimeline timeline(cell, c.Angle);
        const std::int64_t block = timeline.SeekBlock(c.Seconds, 0);
        ASSERT_EQ(block % (2 * kUnitBlocks), 0) << "not a unit of the angle: block " << block;
        std::vector<std::uint8_t> pack(dvd::kBlockSize);
        ASSERT_EQ(cell.ReadAt(block, pack.data(), 1), 1);
        dvd::NavPack nav;
        ASSERT_TRUE(dvd::ReadNavPack(pack.data(), nav));
        EXPECT_EQ(nav.StartPts, kCellFirstPts + c.Second * 90000);
    }
}

} // namespace
