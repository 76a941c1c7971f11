/*
 * Takes headers apart at the bit level, keeping no state between calls. PackHeaderEnd gives the
 * first packet's offset, PictureStamp steps from there through the packets and has PesPayload read
 * each video header, while ReadNavPack lets libdvdread unpack a block that IsNavPack has accepted.
 * IsNavPack, ReadNavPack and PictureStamp take no length and expect a whole block in memory.
 */
#include "engine/dvd/NavPack.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>

#include <algorithm>

namespace dvd {
namespace {

// An MPEG-2 pack header is 14 bytes plus stuffing, an MPEG-1 one 12 bytes.
constexpr int kMpeg2PackHeader = 14;
constexpr int kMpeg1PackHeader = 12;
constexpr int kMaxMpeg1Stuffing = 16;
// The data search information packet of a navigation pack sits at a fixed place in the block, and
// so does the data of its presentation control packet (after that packet's header and sub-stream
// byte).
constexpr int kDsiPacketOffset = 0x400;
constexpr int kPciDataOffset = 0x2d;
constexpr std::uint8_t kPrivateStream2 = 0xbf;
constexpr std::uint16_t kCategoryInterleaved = 0x4000;
constexpr std::uint32_t kSectorMask = 0x3fffffff;
// An angle link's high bit says the unit lies before the pack; all other bits set: no unit.
constexpr std::uint32_t kLinkBackwards = 0x80000000u;
constexpr std::uint32_t kLinkMagnitude = 0x7fffffffu;

// Tells the two pack layouts apart by the byte after the start code: top bits 01 here, 0010 for
// MPEG-1, so a block never passes both tests.
bool IsMpeg2Pack(const std::uint8_t* B) {
    return (B[4] & 0xc0) == 0x40;
}

bool IsMpeg1Pack(const std::uint8_t* B) {
    return (B[4] & 0xf0) == 0x20;
}

// Gathers 33 bits from five bytes as 3, 8, 7, 8 and 7 bits, the shifts dropping the marker bits.
// Bytes 21 00 05 bf 21 (hex) give 65536 + 24448 + 16 = 90000, one second.
std::int64_t ReadPts(const std::uint8_t* B) {
    return (std::int64_t((B[0] >> 1) & 7) << 30) | (std::int64_t(B[1]) << 22) |
           (std::int64_t(B[2] >> 1) << 15) | (std::int64_t(B[3]) << 7) | (B[4] >> 1);
}

} // namespace

bool IsNavPack(const std::uint8_t* Block) {
    const std::uint8_t* dsi = Block + kDsiPacketOffset;
    return IsStartCode(Block) && Block[3] == kPackStartCode && IsMpeg2Pack(Block) && IsStartCode(dsi) &&
           dsi[3] == kPrivateStream2 && dsi[6] == 1;
}

std::int64_t PackClock(const std::uint8_t* B) {
    if (!IsStartCode(B) || B[3] != kPackStartCode) return -1;
    // Only the 90 kHz base is gathered; the finer extension after it is left out.
    if (IsMpeg2Pack(B)) // 01 base[32..30] 1 base[29..15] 1 base[14..0] 1
        return (std::int64_t((B[4] >> 3) & 7) << 30) | (std::int64_t(B[4] & 3) << 28) |
               (std::int64_t(B[5]) << 20) | (std::int64_t((B[6] >> 3) & 0x1f) << 15) |
               (std::int64_t(B[6] & 3) << 13) | (std::int64_t(B[7]) << 5) | (B[8] >> 3);
    if (IsMpeg1Pack(B)) return ReadPts(B + 4); // laid out like a time stamp
    return -1;
}

int PackHeaderEnd(const std::uint8_t* B) {
    if (!IsStartCode(B) || B[3] != kPackStartCode) return -1;
    // The low three bits count the stuffing bytes, so the header ends at 14 to 21.
    if (IsMpeg2Pack(B)) return kMpeg2PackHeader + (B[13] & 7);
    if (IsMpeg1Pack(B)) return kMpeg1PackHeader;
    return -1;
}

int PesPayload(const std::uint8_t* B, int Pos, int End, std::int64_t& Pts) {
    Pts = kNoPts;
    if (Pos >= End) return -1;
    if ((B[Pos] & 0xc0) == 0x80) { // MPEG-2
        if (Pos + 3 > End) return -1;
        int flags = B[Pos + 1];
        int length = B[Pos + 2];
        int payload = Pos + 3 + length;
        if (payload > End) return -1;
        // The flag alone is not enough: the declared header must also have room for the five bytes
        // of the stamp.
        if ((flags & 0x80) && length >= 5) Pts = ReadPts(B + Pos + 3);
        return payload;
    }
    // MPEG-1: stuffing, an optional buffer size, then the time stamps.
    for (int n = 0; Pos < End && B[Pos] == 0xff && n < kMaxMpeg1Stuffing; ++n)
        ++Pos;
    if (Pos < End && (B[Pos] & 0xc0) == 0x40) Pos += 2;
    // Skipping the buffer size may have carried Pos past End, so this must come before the next
    // byte is read.
    if (Pos >= End) return -1;
    if ((B[Pos] & 0xe0) == 0x20) {
        if (Pos + 5 > End) return -1;
        Pts = ReadPts(B + Pos);
        // Bit 0x10 announces a decoding time stamp after the first one, five bytes more.
        Pos += (B[Pos] & 0x10) ? 10 : 5;
    } else if (B[Pos] == 0x0f) {
        ++Pos;
    } else {
        return -1;
    }
    // The second stamp may overrun End; Pts is then already set, so a caller must test the result
    // before using it.
    return Pos <= End ? Pos : -1;
}

std::int64_t PictureStamp(const std::uint8_t* B) {
    int pos = PackHeaderEnd(B);
    while (pos >= 0 && pos + kPesHeaderSize <= kBlockSize && IsStartCode(B + pos)) {
        const std::uint8_t id = B[pos + 3];
        if (id == kProgramEndCode || id == kPackStartCode) break;
        const int start = pos + kPesHeaderSize;
        // A declared length that runs past the block is cut at its end. Each round moves on by at
        // least the six header bytes, so the walk ends even on zero lengths.
        const int end = std::min(start + ((B[pos + 4] << 8) | B[pos + 5]), kBlockSize);
        pos = end;
        std::int64_t pts;
        if (id >= kFirstVideoStream && id <= kLastVideoStream && PesPayload(B, start, end, pts) >= 0 &&
            pts != kNoPts)
            return pts;
    }
    return kNoPts;
}

bool ReadNavPack(const std::uint8_t* Block, NavPack& Out) {
    if (!IsNavPack(Block)) return false;
    dsi_t dsi;
    navRead_DSI(&dsi, const_cast<std::uint8_t*>(Block) + DSI_START_BYTE);
    pci_t pci;
    navRead_PCI(&pci, const_cast<std::uint8_t*>(Block) + kPciDataOffset);
    // Clears what an earlier block left, since the loop below skips angles without a unit. A block
    // that is refused leaves Out untouched.
    Out = NavPack{};
    Out.Sector = dsi.dsi_gi.nv_pck_lbn;
    Out.UnitEnd = dsi.dsi_gi.vobu_ea;
    // The flag bits above the offset must go first, or the end-of-cell value would not compare
    // equal.
    const std::uint32_t next = dsi.vobu_sri.next_vobu & kSectorMask;
    Out.EndOfCell = next == SRI_END_OF_CELL;
    Out.NextUnit = Out.EndOfCell ? 0 : next;
    Out.Interleaved = (dsi.sml_pbi.category & kCategoryInterleaved) != 0;
    Out.StartPts = pci.pci_gi.vobu_s_ptm;
    Out.EndPts = pci.pci_gi.vobu_e_ptm;
    Out.CellElapsed = TimeCodeOf(dsi.dsi_gi.c_eltm);
    Out.VobId = static_cast<int>(dsi.dsi_gi.vobu_vob_idn);
    Out.CellId = static_cast<int>(dsi.dsi_gi.vobu_c_idn);
    for (int a = 0; a < kMaxAngles; ++a) {
        const std::uint32_t link = dsi.sml_agli.data[a].address;
        const std::uint32_t magnitude = link & kLinkMagnitude;
        if (magnitude == 0 || magnitude == kLinkMagnitude) continue;
        // 0x80000010 becomes -16, sixteen blocks back; 0x00000010 becomes 16.
        Out.AngleLinks[std::size_t(a)] = (link & kLinkBackwards) ? -std::int64_t(magnitude) : magnitude;
    }
    return true;
}

} // namespace dvd
