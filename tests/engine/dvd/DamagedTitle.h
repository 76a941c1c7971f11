#pragma once
// A stand-in for a title read from a damaged disc: its blocks are made as they are read (a navigation
// pack at the start of every unit, zeros elsewhere unless a stream fills them), the blocks of its
// damaged stretches cannot be read (a read that meets one fails whole, as the disc library's do), and
// every read that fails is counted and charged the time a drive spends retrying a bad sector, on a
// clock of its own: nothing sleeps. The title may be cut into cells; each unit is a second, and its
// navigation pack carries its stamps and its time in its cell, as a disc's do. Its places say where
// its blocks lie on the disc (the disc's sector of its first block) and which record of damage it
// shares with the other readers of its source. Given a cache, it serves the blocks it read before from
// there whatever the drive answers now, as the system does; only a read asked of the medium itself
// meets the drive.

#include "engine/dvd/BlockTitleReader.h"
#include "engine/dvd/PsDemuxer.h"
#include "engine/dvd/TitleMap.h"
#include "engine/dvd/TitleTimeline.h"
#include "tests/engine/dvd/PackHeader.h"

extern "C" {
#include <dvdread/nav_types.h>
}

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace testdvd {

// What a drive spends on a sector it cannot read before it gives up.
constexpr std::int64_t kFailedReadMs = 2000;

// Failed reads a stretch of Blocks blocks may cost, the second look into it included.
inline double FailedReadGoal(std::int64_t Blocks) {
    constexpr double kFixedReads = 8;
    return 2 * std::log2(double(Blocks)) + kFixedReads;
}

// The first bytes of a navigation pack: an MPEG-2 pack header, and the data search packet's header
// where it lies in the pack.
inline void MakeNavPack(std::uint8_t* Block) {
    const std::uint8_t pack[] = {0, 0, 1, 0xba, 0x44};
    const std::uint8_t dsi[] = {0, 0, 1, 0xbf, 0x03, 0xfa, 1};
    constexpr std::size_t kDsiOffset = 0x400;
    std::memcpy(Block, pack, sizeof pack);
    std::memcpy(Block + kDsiOffset, dsi, sizeof dsi);
}

// The system's cache of a source's blocks: a block read once is served from it whatever its medium
// answers now, as the page cache serves a file's pages; only a read that asks the medium itself
// (MediumError) meets the medium.
class BlockCache {
public:
    bool Holds(std::int64_t First, int Count) {
        std::lock_guard lock(FLock);
        for (std::int64_t b = First; b < First + Count; ++b)
            if (!FBlocks.count(b)) return false;
        return true;
    }
    void Keep(std::int64_t First, int Count) {
        std::lock_guard lock(FLock);
        for (std::int64_t b = First; b < First + Count; ++b)
            FBlocks.insert(b);
    }

private:
    std::mutex FLock;
    std::set<std::int64_t> FBlocks;
};

struct BadStretch {
    std::int64_t First = 0; // the blocks [First, End) cannot be read
    std::int64_t End = 0;
};

// Fills a block of a unit that is not its navigation pack: the block Index of the unit Second seconds
// into the cell Cell.
using UnitFiller =
    std::function<void(std::size_t Cell, std::int64_t Second, std::int64_t Index, std::uint8_t* Block)>;

// Spots of Length blocks, one every Every blocks from First on, before End: a radial scratch.
inline std::vector<BadStretch> Spots(std::int64_t First, std::int64_t End, std::int64_t Every,
                                     std::int64_t Length) {
    std::vector<BadStretch> spots;
    for (std::int64_t at = First; at < End; at += Every)
        spots.push_back({at, std::min(at + Length, End)});
    return spots;
}

class DamagedTitle final : public dvd::BlockTitleReader {
public:
    // The first stamp of each cell's stream: cells far apart on the stream's clock, as a disc's
    // program streams may be.
    static std::int64_t CellStartPts(std::size_t Cell) {
        constexpr std::int64_t kFirstPts = 90000, kCellApart = 100 * 90000;
        return kFirstPts + std::int64_t(Cell) * kCellApart;
    }

    // A title of Blocks blocks with a unit every Unit blocks; with WithMap its map knows the units.
    // Cells start at the blocks CellStarts (multiples of Unit, the first 0), chapters with them.
    // Places: where its blocks lie on the disc, and the record of damage it keeps; Filler: what the
    // units hold besides their navigation packs (none: zeros); FailedReads: a count it shares;
    // TimePointSeconds: with the units known, the map also names the unit of every moment so many
    // seconds into a cell, as a disc's time map does (0: it names none).
    DamagedTitle(std::int64_t Blocks, std::int64_t Unit, bool WithMap, std::vector<BadStretch> Bad,
                 std::vector<std::int64_t> CellStarts = {0}, dvd::TitlePlaces Places = {},
                 UnitFiller Filler = {},
                 std::shared_ptr<std::atomic<std::int64_t>> FailedReads =
                     std::make_shared<std::atomic<std::int64_t>>(),
                 std::int64_t TimePointSeconds = 0)
        : BlockTitleReader(Blocks, CellStarts, MapOf(Blocks, Unit, WithMap, CellStarts, TimePointSeconds),
                           std::move(Places)),
          FUnit(Unit), FBad(std::move(Bad)), FCells(std::move(CellStarts)), FFiller(std::move(Filler)),
          FFailedReads(std::move(FailedReads)) {}
    DamagedTitle(std::int64_t Blocks, std::int64_t Unit, bool WithMap, BadStretch Bad)
        : DamagedTitle(Blocks, Unit, WithMap, std::vector<BadStretch>{Bad}) {}

    std::int64_t FailedReads() const { return *FFailedReads; }
    std::int64_t ClockMs() const { return *FFailedReads * kFailedReadMs; }
    // Blocks of the title that cannot be read.
    std::int64_t UnreadableBlocks() const {
        std::int64_t n = 0;
        for (std::int64_t b = 0; b < TotalBlocks(); ++b)
            n += Unreadable(b);
        return n;
    }
    bool Unreadable(std::int64_t Block) const {
        return std::any_of(FBad.begin(), FBad.end(),
                           [Block](const BadStretch& S) { return Block >= S.First && Block < S.End; });
    }
    // The blocks of Bad cannot be read from now on (for the reading thread, as when a disc goes away).
    void AddStretch(BadStretch Bad) { FBad.push_back(Bad); }
    // Called on every failed read before it fails (by the reading thread).
    std::function<void()> OnFailedRead;
    // Asked before every read (by the reading thread) with the blocks it is about to read: how many of
    // them the source still reads, or -1 where the system tells it gone (a drive unplugged) with the
    // error GoneError; First is -1 for a block of the disc that is none of the title's. Empty: every block
    // outside the damage reads.
    std::function<int(std::int64_t First, int Count)> Watch;
    int GoneError = ENODEV;
    // The disc's blocks that are none of the title's cannot be read either (the disc fails every read).
    std::atomic<bool> ElsewhereFails{false};
    // Blocks already read are served from here, whatever the watch answers. None: no cache.
    std::shared_ptr<BlockCache> Cache;

protected:
    bool ReadsFailWhole() const override { return true; }
    int ReadBlocks(std::int64_t First, int Count, std::uint8_t* Buffer) override {
        if (Cache && Cache->Holds(First, Count)) return Fill(First, Count, Buffer);
        int n = 0;
        while (n < Count && !Unreadable(First + n))
            ++n;
        if (Watch) {
            const int answer = Watch(First, Count);
            if (answer < 0) return Gone(GoneError);
            n = std::min(n, answer);
        }
        // A read that meets a block it cannot read fails there, after the drive's retries, and fails
        // whole, as the disc library's reads do.
        if (n < Count) return Failed();
        if (Cache) Cache->Keep(First, n);
        return Fill(First, n, Buffer);
    }
    // Past the cache: the watch and the damage answer. Block -1: the watch tells whether the source's
    // files are still there.
    int MediumError(std::int64_t Block) override {
        const int answer = Watch ? Watch(std::max<std::int64_t>(Block, 0), Block < 0 ? 0 : 1) : 1;
        if (answer < 0) return GoneError;
        if (Block < 0) return 0;
        return answer < 1 || Unreadable(Block) ? (Failed(), EIO) : 0;
    }
    // A block of the disc that is none of the title's, past the cache: the watch answers (asked with
    // -1); the damage is the title's alone.
    int ElsewhereError() override {
        const int answer = Watch ? Watch(-1, 1) : 1;
        if (answer < 0) return GoneError;
        return answer < 1 || ElsewhereFails ? (Failed(), EIO) : 0;
    }

private:
    int Failed() {
        ++*FFailedReads;
        if (OnFailedRead) OnFailedRead();
        return 0;
    }
    // The blocks [First, First + n) as the disc holds them; answers n.
    int Fill(std::int64_t First, int n, std::uint8_t* Buffer) {
        std::memset(Buffer, 0, std::size_t(n) * dvd::kBlockSize);
        for (int b = 0; b < n; ++b) {
            std::uint8_t* block = Buffer + std::size_t(b) * dvd::kBlockSize;
            const std::int64_t at = First + b;
            const std::size_t cell = CellOf(at);
            if (at % FUnit == 0)
                PutNavPack(at, block);
            else if (FFiller)
                FFiller(cell, (at - FCells[cell]) / FUnit, (at - FCells[cell]) % FUnit, block);
        }
        return n;
    }

    static dvd::TitleMap MapOf(std::int64_t Blocks, std::int64_t Unit, bool WithMap,
                               const std::vector<std::int64_t>& CellStarts, std::int64_t TimePointSeconds) {
        dvd::TitleMap map;
        for (std::size_t c = 0; c < CellStarts.size(); ++c) {
            dvd::MapSegment segment;
            segment.FirstBlock = CellStarts[c];
            segment.EndBlock = c + 1 < CellStarts.size() ? CellStarts[c + 1] : Blocks;
            segment.Start = double(segment.FirstBlock / Unit);
            segment.Duration = double((segment.EndBlock - segment.FirstBlock + Unit - 1) / Unit);
            for (std::int64_t b = segment.FirstBlock; WithMap && b < segment.EndBlock; b += Unit)
                segment.Units.push_back(b);
            for (std::int64_t at = 0; WithMap && TimePointSeconds > 0 && at < std::int64_t(segment.Duration);
                 at += TimePointSeconds)
                segment.TimePoints.push_back({double(at), segment.FirstBlock + at * Unit});
            map.Segments.push_back(segment);
        }
        return map;
    }

    std::size_t CellOf(std::int64_t Block) const {
        return std::size_t(std::upper_bound(FCells.begin(), FCells.end(), Block) - FCells.begin() - 1);
    }

    // A navigation pack as a disc's: its system clock, its sector, its unit's extent, its stamps and
    // its time in its cell (each unit a second).
    void PutNavPack(std::int64_t Block, std::uint8_t* B) const {
        MakeNavPack(B);
        const std::size_t cell = CellOf(Block);
        const std::int64_t second = (Block - FCells[cell]) / FUnit;
        PutPackHeader(B, CellStartPts(cell) + second * 90000);
        auto put32 = [](std::uint8_t* At, std::int64_t V) {
            for (int i = 0; i < 4; ++i)
                At[i] = std::uint8_t(std::uint32_t(V) >> (24 - 8 * i));
        };
        auto bcd = [](std::int64_t V) { return std::uint8_t((V / 10) << 4 | V % 10); };
        constexpr int kPciData = 0x2d, kTicks = 90000;
        constexpr std::uint8_t kThirtyFrames = 0xc0;
        std::uint8_t* pci = B + kPciData;
        put32(pci + offsetof(pci_t, pci_gi.vobu_s_ptm), CellStartPts(cell) + second * kTicks);
        put32(pci + offsetof(pci_t, pci_gi.vobu_e_ptm), CellStartPts(cell) + (second + 1) * kTicks);
        std::uint8_t* dsi = B + DSI_START_BYTE;
        put32(dsi + offsetof(dsi_t, dsi_gi.nv_pck_lbn), Block);
        put32(dsi + offsetof(dsi_t, dsi_gi.vobu_ea), FUnit - 1);
        put32(dsi + offsetof(dsi_t, vobu_sri.next_vobu), FUnit);
        std::uint8_t* elapsed = dsi + offsetof(dsi_t, dsi_gi.c_eltm);
        elapsed[0] = bcd(second / 3600);
        elapsed[1] = bcd(second / 60 % 60);
        elapsed[2] = bcd(second % 60);
        elapsed[3] = kThirtyFrames;
    }

    std::int64_t FUnit;
    std::vector<BadStretch> FBad;
    std::vector<std::int64_t> FCells;
    UnitFiller FFiller;
    std::shared_ptr<std::atomic<std::int64_t>> FFailedReads;
};

// What reading a title through as a run does found: its blocks read through a demuxer whose clock
// takes each segment's start from the title's timeline as it enters the segment.
struct ReadThrough {
    std::int64_t Delivered = 0;  // blocks delivered
    std::int64_t ResumedAt = -1; // the first block delivered after the first blocks passed over
    std::int64_t EndedAt = 0;    // the reading position at the end
    bool Failed = false;
    std::int64_t FailedReads = 0; // reading through, the segments' starts told as they were entered
    // The stamp each segment the reading entered starts at, as the timeline told (kNoPts: not entered).
    std::vector<std::int64_t> SegmentStarts;
};

inline ReadThrough ReadAsARunDoes(DamagedTitle& Title, int ReadBlocks = 256) {
    ReadThrough r;
    dvd::TitleTimeline timeline(Title, 0);
    dvd::ProgramStreamDemuxer demuxer(0x80);
    demuxer.SetTitle(&timeline, 0);
    std::vector<std::uint8_t> buffer(std::size_t(ReadBlocks) * dvd::kBlockSize);
    std::vector<dvd::StreamPayload> payloads;
    std::vector<bool> entered;
    for (;;) {
        const int got = Title.Read(buffer.data(), ReadBlocks);
        if (got < 0) r.Failed = true;
        if (got <= 0) break;
        const std::int64_t first = Title.BlocksRead() - got;
        if (first != r.EndedAt && r.ResumedAt < 0) r.ResumedAt = first;
        demuxer.Parse(buffer.data(), got, first, payloads);
        for (std::size_t s = timeline.SegmentOfBlock(first); s <= timeline.SegmentOfBlock(first + got - 1);
             ++s) {
            if (entered.size() <= s) entered.resize(s + 1);
            entered[s] = true;
        }
        r.Delivered += got;
        r.EndedAt = Title.BlocksRead();
    }
    r.EndedAt = Title.BlocksRead();
    r.FailedReads = Title.FailedReads();
    // Segments the reading never entered are not searched now.
    for (std::size_t s = 0; s < timeline.Map().Segments.size(); ++s)
        r.SegmentStarts.push_back(s < entered.size() && entered[s] ? timeline.SegmentStart(s) : dvd::kNoPts);
    return r;
}

} // namespace testdvd
