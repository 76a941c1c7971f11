// The program-stream demuxer on hand-made blocks: one stream picked out of several, the data of
// private-stream audio after its prefix, time stamps, the picture's sequence header, and the units
// of other angles left out by the links of the navigation packs.

#include "engine/dvd/PsDemuxer.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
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
    // NextOffset blocks after it.
    void Nav(std::uint32_t Sector, std::uint32_t EndOffset, std::uint32_t NextOffset, bool Interleaved,
             std::uint32_t StartPtm = 0) {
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
        // The layout written is the one the library reads.
        dsi_t check;
        navRead_DSI(&check, data);
        ASSERT_EQ(check.dsi_gi.nv_pck_lbn, Sector);
        ASSERT_EQ(check.dsi_gi.vobu_ea, EndOffset);
        ASSERT_EQ(check.vobu_sri.next_vobu, NextOffset);
        ASSERT_EQ(check.sml_pbi.category, category);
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

    std::vector<std::uint8_t> Data;

private:
    std::uint8_t* Add() {
        Data.resize(Data.size() + kBlockSize);
        std::uint8_t* b = Data.data() + Data.size() - kBlockSize;
        // An MPEG-2 pack header without stuffing.
        b[2] = 1;
        b[3] = 0xba;
        b[4] = 0x44;
        b[13] = 0xf8;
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
    dvd::ProgramStreamDemuxer demuxer(0x80);
    std::vector<dvd::StreamPayload> payloads;
    demuxer.Parse(blocks.Data.data(), 1, payloads);
    ASSERT_EQ(payloads.size(), 1u);
    EXPECT_EQ(payloads[0].Pts, 9000);
}

TEST(PsDemuxerTest, NotesThePicturesFirstTimeAndSequenceHeader) {
    Blocks blocks;
    // 720 x 576, 16:9, 25 frames a second.
    const std::string header("\x00\x00\x01\xb3\x2d\x02\x40\x33\xff\xff\xe0", 11);
    blocks.Packet(0xe0, -1, header, 3600);
    blocks.Packet(0xe0, -1, "later", 7200);
    dvd::ProgramStreamDemuxer demuxer(0x80);
    EXPECT_TRUE(blocks.Parse(demuxer).empty());
    EXPECT_EQ(demuxer.FirstVideoPts(), 3600);
    // Without navigation packs the title starts with its picture.
    EXPECT_EQ(demuxer.StartPts(), 3600);
    EXPECT_EQ(demuxer.Picture().Width, 720);
    EXPECT_EQ(demuxer.Picture().Height, 576);
    EXPECT_NEAR(demuxer.Picture().AspectRatio, 16.0 / 9.0, 1e-9);
    EXPECT_EQ(demuxer.Picture().RateNumerator, 25);
    EXPECT_EQ(demuxer.Picture().RateDenominator, 1);
}

// The title starts where its first navigation pack that carries links says its unit starts; packs
// a muxer only reserved say nothing, and later units do not move the start.
TEST(PsDemuxerTest, TheTitleStartsAtItsFirstUnitsStartTime) {
    Blocks blocks;
    blocks.Nav(0, 0, 0, false, 1234); // reserved: no links, its time is not read
    blocks.Packet(0xe0, -1, "picture", 9000);
    blocks.Nav(10, 1, 2, false, 5400);
    blocks.Packet(0xbd, 0x80, "ac3", 5000);
    blocks.Nav(12, 1, 2, false, 12600);
    dvd::ProgramStreamDemuxer demuxer(0x80);
    EXPECT_EQ(blocks.Parse(demuxer), std::vector<std::string>{"ac3"});
    EXPECT_EQ(demuxer.FirstVideoPts(), 9000);
    EXPECT_EQ(demuxer.StartPts(), 5400);
}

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
