#include "engine/dvd/NavPack.h"

#include "engine/dvd/PsDemuxer.h"

#include <dvdread/nav_read.h>
#include <dvdread/nav_types.h>

#include <cmath>

namespace dvd {
namespace {

constexpr std::uint8_t kPackStart = 0xba;
// The data search information packet of a navigation pack sits at a fixed place in the block, and
// so does the data of its presentation control packet (after that packet's header and sub-stream
// byte).
constexpr int kDsiPacketOffset = 0x400;
constexpr int kPciDataOffset = 0x2d;
constexpr std::uint16_t kCategoryInterleaved = 0x4000;
constexpr std::uint32_t kSectorMask = 0x3fffffff;
// An angle link's high bit says the unit lies before the pack; all other bits set: no unit.
constexpr std::uint32_t kLinkBackwards = 0x80000000u;
constexpr std::uint32_t kLinkMagnitude = 0x7fffffffu;

bool StartCode(const std::uint8_t* B) {
    return B[0] == 0 && B[1] == 0 && B[2] == 1;
}

} // namespace

bool IsNavPack(const std::uint8_t* Block) {
    const std::uint8_t* dsi = Block + kDsiPacketOffset;
    return StartCode(Block) && Block[3] == kPackStart && (Block[4] & 0xc0) == 0x40 && StartCode(dsi) &&
           dsi[3] == 0xbf && dsi[6] == 1;
}

std::int64_t PackClock(const std::uint8_t* B) {
    if (!StartCode(B) || B[3] != kPackStart) return -1;
    if ((B[4] & 0xc0) == 0x40) // MPEG-2: 01 base[32..30] 1 base[29..15] 1 base[14..0] 1
        return (std::int64_t((B[4] >> 3) & 7) << 30) | (std::int64_t(B[4] & 3) << 28) |
               (std::int64_t(B[5]) << 20) | (std::int64_t((B[6] >> 3) & 0x1f) << 15) |
               (std::int64_t(B[6] & 3) << 13) | (std::int64_t(B[7]) << 5) | (B[8] >> 3);
    if ((B[4] & 0xf0) == 0x20) // MPEG-1: laid out like a time stamp
        return (std::int64_t((B[4] >> 1) & 7) << 30) | (std::int64_t(B[5]) << 22) |
               (std::int64_t(B[6] >> 1) << 15) | (std::int64_t(B[7]) << 7) | (B[8] >> 1);
    return -1;
}

bool ReadNavPack(const std::uint8_t* Block, NavPack& Out) {
    if (!IsNavPack(Block)) return false;
    dsi_t dsi;
    navRead_DSI(&dsi, const_cast<std::uint8_t*>(Block) + DSI_START_BYTE);
    pci_t pci;
    navRead_PCI(&pci, const_cast<std::uint8_t*>(Block) + kPciDataOffset);
    Out = NavPack{};
    Out.Sector = dsi.dsi_gi.nv_pck_lbn;
    Out.UnitEnd = dsi.dsi_gi.vobu_ea;
    const std::uint32_t next = dsi.vobu_sri.next_vobu & kSectorMask;
    Out.EndOfCell = next == SRI_END_OF_CELL;
    Out.NextUnit = Out.EndOfCell ? 0 : next;
    Out.Interleaved = (dsi.sml_pbi.category & kCategoryInterleaved) != 0;
    Out.StartPts = pci.pci_gi.vobu_s_ptm;
    Out.EndPts = pci.pci_gi.vobu_e_ptm;
    Out.CellElapsed = std::llround(DvdTimeSeconds(dsi.dsi_gi.c_eltm) * kPtsClock);
    Out.VobId = static_cast<int>(dsi.dsi_gi.vobu_vob_idn);
    for (int a = 0; a < kMaxAngles; ++a) {
        const std::uint32_t link = dsi.sml_agli.data[a].address;
        const std::uint32_t magnitude = link & kLinkMagnitude;
        if (magnitude == 0 || magnitude == kLinkMagnitude) continue;
        Out.AngleLinks[std::size_t(a)] = (link & kLinkBackwards) ? -std::int64_t(magnitude) : magnitude;
    }
    return true;
}

} // namespace dvd
