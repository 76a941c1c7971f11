// The program-stream demuxer on hand-made blocks: one stream picked out of several, the data of
// private-stream audio after its prefix, time stamps on the title's clock (each segment set at its
// start by its navigation packs or first picture, whatever blocks are missing at its start), the
// picture's sequence header, and the units of other angles left out by the links of the navigation
// packs.

#include "engine/dvd/PsDemuxer.h"

#include "tests/engine/dvd/MemoryTitle.h"
#include "tests/engine/dvd/PackHeader.h"
#include "tests/support/TestNames.h"
#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using dvd::kBlockSize;

void Put32(std::uint8_t* At, std::uint32_t V) {
    At[0] = V >> 24;
    At[1] = V >> 16;
    At[2] = V >> 8;
    At[3] = V;
}

void PutPts(std::uint8_t* At, std::int64_t Pts) {
    At[0] = 0x21 | ((Pts >> 29) & 0x0e);
    At[1] = Pts >> 22;
    At[2] = 0x01 | ((Pts >> 14) & 0xfe);
    At[3] = Pts >> 7;
    At[4] = 0x01 | ((Pts << 1) & 0xfe);
}

class Blocks {
public:
    // A block holding one PES packet of StreamId (with the sub-stream byte and prefix of private
    // stream 1 when SubStream >= 0) whose data is Text, padded to the block's end.
    void Packet(int StreamId, int SubStream, const std::string& Text, std::int64_t Pts = dvd::kNoPts) {
        std::uint8_t* b = Add();
        int pos = 14;
        b[pos + 2] = 1;
        b[pos + 3] = static_cast<std::uint8_t>(StreamId);
        int start = pos + 6;
        b[start] = 0x80;
        b[start + 1] = Pts != dvd::kNoPts ? 0x80 : 0;
        b[start + 2] = Pts != dvd::kNoPts ? 5 : 0;
        int data = start + 3 + b[start + 2];
        if (Pts != dvd::kNoPts) PutPts(b + start + 3, Pts);
        if (SubStream >= 0) {
            b[data] = static_cast<std::uint8_t>(SubStream);
            data += 4;
        }
        std::memcpy(b + data, Text.data(), Text.size());
        int length = data + static_cast<int>(Text.size()) - start;
        b[pos + 4] = length >> 8;
        b[pos + 5] = length & 0xff;
        // The rest is a padding packet.
        int pad = start + length;
        b[pad + 2] = 1;
        b[pad + 3] = 0xbe;
        int padLength = kBlockSize - pad - 6;
        b[pad + 4] = padLength >> 8;
        b[pad + 5] = padLength & 0xff;
    }

    // A navigation pack at Sector whose unit ends EndOffset blocks after it and whose angle goes on
    // NextOffset blocks after it; its unit starts at StartPtm (stream time), CellSeconds into its
    // cell (whole seconds), in the program stream VobId.
    void Nav(std::uint32_t Sector, std::uint32_t EndOffset, std::uint32_t NextOffset, bool Interleaved,
             std::uint32_t StartPtm = 0, int CellSeconds = 0, std::uint16_t VobId = 1) {
        std::uint8_t* b = Add();
        // The presentation control packet's data: the unit's start time.
        std::uint8_t* pci = b + 0x2d;
        Put32(pci + offsetof(pci_t, pci_gi.vobu_s_ptm), StartPtm);
        std::uint8_t* dsi = b + 0x400;
        dsi[2] = 1;
        dsi[3] = 0xbf;
        dsi[4] = 0x03;
        dsi[5] = 0xfa;
        dsi[6] = 1;
        std::uint8_t* data = b + DSI_START_BYTE;
        Put32(data + offsetof(dsi_t, dsi_gi.nv_pck_lbn), Sector);
        Put32(data + offsetof(dsi_t, dsi_gi.vobu_ea), EndOffset);
        std::uint16_t category = Interleaved ? 0x4000 : 0;
        data[offsetof(dsi_t, sml_pbi.category)] = category >> 8;
        Put32(data + offsetof(dsi_t, vobu_sri.next_vobu), NextOffset);
        data[offsetof(dsi_t, dsi_gi.vobu_vob_idn)] = VobId >> 8;
        data[offsetof(dsi_t, dsi_gi.vobu_vob_idn) + 1] = VobId & 0xff;
        // The time in the cell: BCD hours, minutes, seconds; frames at 25 a second.
        std::uint8_t* elapsed = data + offsetof(dsi_t, dsi_gi.c_eltm);
        elapsed[1] = static_cast<std::uint8_t>((CellSeconds / 60 / 10) << 4 | (CellSeconds / 60 % 10));
        elapsed[2] = static_cast<std::uint8_t>((CellSeconds % 60 / 10) << 4 | (CellSeconds % 10));
        elapsed[3] = 0x40;
        // The layout written is the one the library reads.
        dsi_t check;
        navRead_DSI(&check, data);
        ASSERT_EQ(check.dsi_gi.nv_pck_lbn, Sector);
        ASSERT_EQ(check.dsi_gi.vobu_ea, EndOffset);
        ASSERT_EQ(check.vobu_sri.next_vobu, NextOffset);
        ASSERT_EQ(check.sml_pbi.category, category);
        ASSERT_EQ(check.dsi_gi.vobu_vob_idn, VobId);
        ASSERT_EQ(dvd::TimeCodeSeconds(dvd::TimeCodeOf(check.dsi_gi.c_eltm), dvd::TimeCount::RealSeconds),
                  CellSeconds);
        pci_t checkPci;
        navRead_PCI(&checkPci, pci);
        ASSERT_EQ(checkPci.pci_gi.vobu_s_ptm, StartPtm);
    }

    std::vector<std::string> Parse(dvd::ProgramStreamDemuxer& Demuxer) {
        std::vector<dvd::StreamPayload> payloads;
        Demuxer.Parse(Data.data(), static_cast<int>(Data.size() / kBlockSize), payloads);
        std::vector<std::string> texts;
        for (const auto& p : payloads)
            texts.emplace_back(reinterpret_cast<const char*>(p.Data), p.Size);
        return texts;
    }

    // A block that holds nothing readable (a stretch of the file zeroed).
    void Zeroed() { Data.resize(Data.size() + kBlockSize); }

    std::vector<std::uint8_t> Data;
    std::int64_t Scr = 0; // the system clock of the packs added from now on

private:
    std::uint8_t* Add() {
        Data.resize(Data.size() + kBlockSize);
        std::uint8_t* b = Data.data() + Data.size() - kBlockSize;
        // An MPEG-2 pack header without stuffing.
        testdvd::PutPackHeader(b, Scr);
        return b;
    }
};

TEST(PsDemuxerTest, PicksTheChosenStreamAndStripsThePrivateStreamPrefix) {
    Blocks blocks;
    blocks.Packet(0xbd, 0x80, "ac3-a", 9000);
    blocks.Packet(0xbd, 0x81, "ac3-b");
    blocks.Packet(0xc0, -1, "mpeg-a");
    blocks.Packet(0xbd, 0xa0, "lpcm");
    blocks.Packet(0xbd, 0x80, "ac3-a2");
    struct Case {
        int Stream;
        std::vector<std::string> Expected;
    };
    for (const Case& c : {Case{0x80, {"ac3-a", "ac3-a2"}}, Case{0xc0, {"mpeg-a"}}, Case{0xa0, {"lpcm"}}}) {
        dvd::ProgramStreamDemuxer demuxer(c.Stream);
        EXPECT_EQ(blocks.Parse(demuxer), c.Expected) << std::hex << c.Stream;
    }
    // Its time stamp is read; with nothing before it, it is where the title starts.
    dvd::ProgramStreamDemuxer demuxer(0x80);
    std::vector<dvd::StreamPayload> payloads;
    demuxer.Parse(blocks.Data.data(), 1, payloads);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0].Pts, 0);
}

TEST(PsDemuxerTest, NotesThePicturesFirstTimeAndSequenceHeader) {
    Blocks blocks;
    // 720 x 576, 16:9, 25 frames a second.
    const std::string header("\x00\x00\x01\xb3\x2d\x02\x40\x33\xff\xff\xe0", 11);
    blocks.Packet(0xe0, -1, header, 3600);
    blocks.Packet(0xe0, -1, "later", 7200);
    dvd::ProgramStreamDemuxer demuxer(0x80);
    EXPECT_TRUE(blocks.Parse(demuxer).empty());
    // Without navigation packs the title starts with its picture.
    EXPECT_EQ(demuxer.FirstVideoPts(), 0);
    EXPECT_EQ(demuxer.Picture().Width, 720);
    EXPECT_EQ(demuxer.Picture().Height, 576);
    EXPECT_NEAR(demuxer.Picture().AspectRatio, 16.0 / 9.0, 1e-9);
    EXPECT_EQ(demuxer.Picture().RateNumerator, 25);
    EXPECT_EQ(demuxer.Picture().RateDenominator, 1);
}

// The title clock: the times handed out, in ticks from the title's start, against the stream's own
// time stamps, the system clock of the packs, the navigation packs and the title's segments (first
// block, title seconds).
struct ClockCase {
    const char* Name;
    std::vector<std::pair<std::int64_t, double>> Segments;
    double Duration;
    std::function<void(Blocks&)> Make;
    std::vector<std::int64_t> Expected; // title times of the audio payloads
};

void PrintTo(const ClockCase& C, std::ostream* Os) {
    *Os << C.Name;
}

class TitleClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(TitleClockTest, PayloadsCarryTitleTimes) {
    const ClockCase& c = GetParam();
    Blocks blocks;
    c.Make(blocks);
    const auto count = std::int64_t(blocks.Data.size() / kBlockSize);
    testdvd::MemoryTitle title(
        blocks.Data, testdvd::SegmentMap(c.Segments.empty() ? decltype(c.Segments){{0, 0.0}} : c.Segments,
                                         count, c.Duration));
    dvd::TitleTimeline timeline(title, 0);
    dvd::ProgramStreamDemuxer demuxer(0x80);
    demuxer.SetTitle(&timeline, c.Duration);
    std::vector<dvd::StreamPayload> payloads;
    demuxer.Parse(blocks.Data.data(), static_cast<int>(count), 0, payloads);
    std::vector<std::int64_t> times;
    for (const auto& p : payloads)
        times.push_back(p.Pts);
    EXPECT_EQ(times, c.Expected);
}

constexpr std::int64_t kSecond = dvd::kPtsClock;

const ClockCase kClockCases[] = {
    // A muxer that only reserves its navigation packs gives them no times: the first picture starts
    // the title, and audio stamped before it (even when it comes first) lies before the start.
    {"FirstPictureWithoutNavigationTimes",
     {},
     0,
     [](Blocks& B) {
         B.Nav(0, 0, 0, false, 1234);
         B.Packet(0xbd, 0x80, "early", 44520);
         B.Packet(0xe0, -1, "picture", 45000);
         B.Packet(0xbd, 0x80, "later", 45000 + kSecond);
     },
     {-480, kSecond}},
    {"FirstUnitsStartTime",
     {},
     0,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 5400);
         B.Packet(0xbd, 0x80, "ac3", 5000);
         B.Packet(0xe0, -1, "picture", 9000);
         B.Packet(0xbd, 0x80, "ac3", 9000);
     },
     {-400, 3600}},
    // The second cell is another program stream whose stamps start again: it is set at its own
    // start in the title.
    {"CellOfAnotherStreamStartsAtItsTime",
     {{0, 0.0}, {2, 10.0}},
     12,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000 + kSecond);
         B.Scr = 0;
         B.Nav(2, 1, 2, false, 45000, 0, 2);
         B.Packet(0xbd, 0x80, "b", 45000 + kSecond);
     },
     {kSecond, 11 * kSecond}},
    // A cell of the same program stream is set at its own start too: where the title's cells say
    // it starts is where its first unit shows, as a seek into it finds it.
    {"CellOfTheSameStreamStartsAtItsTime",
     {{0, 0.0}, {2, 10.04}},
     12,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000);
         B.Scr = 10 * kSecond;
         B.Nav(2, 1, 2, false, 45000 + 10 * kSecond);
         B.Packet(0xbd, 0x80, "b", 45000 + 10 * kSecond);
     },
     {0, 10 * kSecond + 3600}},
    // Data missing in a cell: the stamps after it jump, and so does the title time.
    {"HoleInACell",
     {},
     20,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000);
         B.Scr = 6 * kSecond;
         B.Nav(2, 1, 2, false, 45000 + 6 * kSecond, 6);
         B.Packet(0xbd, 0x80, "b", 45000 + 6 * kSecond);
     },
     {0, 6 * kSecond}},
    // The blocks at a cell's start are gone: its first readable unit, three seconds into it, says
    // where the cell's stream started, and the sound after the damage (before that unit, after the
    // cell's picture there) keeps its place.
    {"DamageOverACellsStart",
     {{0, 0.0}, {2, 10.0}},
     20,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000);
         B.Zeroed();
         B.Zeroed();
         B.Scr = 2 * kSecond;
         B.Packet(0xe0, -1, "picture", kSecond + 2 * kSecond);
         B.Packet(0xbd, 0x80, "b", kSecond + 2 * kSecond);
         B.Nav(6, 1, 2, false, kSecond + 3 * kSecond, 3, 2);
         B.Packet(0xbd, 0x80, "c", kSecond + 3 * kSecond);
     },
     {0, 12 * kSecond, 13 * kSecond}},
    // So do the blocks at the title's start.
    {"DamageOverTheTitlesStart",
     {},
     20,
     [](Blocks& B) {
         B.Zeroed();
         B.Zeroed();
         B.Scr = 5 * kSecond;
         B.Packet(0xe0, -1, "picture", 45000 + 5 * kSecond);
         B.Packet(0xbd, 0x80, "a", 45000 + 5 * kSecond);
         B.Nav(4, 1, 2, false, 45000 + 6 * kSecond, 6);
         B.Packet(0xbd, 0x80, "b", 45000 + 6 * kSecond);
     },
     {5 * kSecond, 6 * kSecond}},
    // A system clock that steps back in the middle of a cell: the stream goes on where it stood.
    {"ClockStepsBackInACell",
     {},
     20,
     [](Blocks& B) {
         B.Scr = 5 * kSecond;
         B.Nav(0, 1, 2, false, 5 * kSecond + 45000);
         B.Packet(0xbd, 0x80, "a", 5 * kSecond + 45000);
         B.Scr = 0;
         B.Packet(0xbd, 0x80, "b", 45000);
     },
     {0, 0}},
    // A system clock past the title's end is no hole: the stream goes on where it stood.
    {"ClockPastTheTitlesEnd",
     {},
     20,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000);
         B.Scr = 3600 * kSecond;
         B.Packet(0xbd, 0x80, "b", 3600 * kSecond + 45000);
     },
     {0, 0}},
    // A stamp far from its pack's clock was not written with it.
    {"StampFarFromItsPack",
     {},
     20,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000);
         B.Packet(0xbd, 0x80, "b", 45000 + 3600 * kSecond);
     },
     {0, dvd::kNoPts}},
    // A stamp past the title's end (though near its pack's clock) is no time of the title.
    {"StampPastTheTitlesEnd",
     {},
     20,
     [](Blocks& B) {
         B.Nav(0, 1, 2, false, 45000);
         B.Packet(0xbd, 0x80, "a", 45000);
         B.Scr = 15 * kSecond;
         B.Packet(0xbd, 0x80, "b", 45000 + 23 * kSecond);
     },
     {0, dvd::kNoPts}},
    // Stamps that wrap past their 33 bits within a cell run on.
    {"StampsWrapInACell",
     {},
     20,
     [](Blocks& B) {
         const std::int64_t wrap = dvd::kStampWrap;
         B.Scr = wrap - kSecond;
         B.Packet(0xe0, -1, "picture", wrap - kSecond);
         B.Packet(0xbd, 0x80, "a", wrap - kSecond);
         B.Scr = kSecond;
         B.Packet(0xbd, 0x80, "b", kSecond);
     },
     {0, 2 * kSecond}},
};

INSTANTIATE_TEST_SUITE_P(Clock, TitleClockTest, testing::ValuesIn(kClockCases),
                         testing_support::NamedBy<&ClockCase::Name>{});

TEST(PsDemuxerTest, OtherAnglesUnitsOfAnInterleavedBlockAreLeftOut) {
    // Two angles interleaved in units of a navigation pack and two blocks; the reader of angle 1
    // delivers the whole cell, then the next cell (not interleaved) follows at once.
    Blocks blocks;
    blocks.Nav(100, 2, 6, true);
    blocks.Packet(0xc0, -1, "a1");
    blocks.Packet(0xc0, -1, "a2");
    blocks.Nav(103, 2, 6, true);
    blocks.Packet(0xc0, -1, "b1");
    blocks.Packet(0xc0, -1, "b2");
    blocks.Nav(106, 2, SRI_END_OF_CELL, true);
    blocks.Packet(0xc0, -1, "a3");
    blocks.Packet(0xc0, -1, "a4");
    blocks.Nav(109, 2, SRI_END_OF_CELL, true);
    blocks.Packet(0xc0, -1, "b3");
    blocks.Packet(0xc0, -1, "b4");
    blocks.Nav(112, 1, 2, false);
    blocks.Packet(0xc0, -1, "c1");
    dvd::ProgramStreamDemuxer demuxer(0xc0);
    EXPECT_EQ(blocks.Parse(demuxer), (std::vector<std::string>{"a1", "a2", "a3", "a4", "c1"}));
}

TEST(PsDemuxerTest, UnitsWithoutLinksOrOutsideAnglesAreAllKept) {
    Blocks blocks;
    blocks.Nav(0, 0, 0, false); // a pack a muxer only reserved
    blocks.Packet(0xc0, -1, "x1");
    blocks.Nav(50, 1, 2, false);
    blocks.Packet(0xc0, -1, "x2");
    blocks.Nav(52, 1, SRI_END_OF_CELL, false);
    blocks.Packet(0xc0, -1, "x3");
    blocks.Nav(54, 1, 2, false);
    blocks.Packet(0xc0, -1, "x4");
    dvd::ProgramStreamDemuxer demuxer(0xc0);
    EXPECT_EQ(blocks.Parse(demuxer), (std::vector<std::string>{"x1", "x2", "x3", "x4"}));
}

} // namespace
