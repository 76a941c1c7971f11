#pragma once
// What one 2048-byte program-stream block says of its place in the title without any of its data
// being decoded: the system clock reference of its pack, and, when it is a navigation pack, the
// unit it opens (its sector, extent, presentation times and links to the following unit and to the
// units of the other angles).

#include <array>
#include <cstdint>

namespace dvd {

// Whether a block is a navigation pack (filled in or only reserved by its muxer).
bool IsNavPack(const std::uint8_t* Block);

// The 90 kHz clock reference of the pack that starts the block (MPEG-2 or MPEG-1), or -1 when the
// block does not start with a pack header.
std::int64_t PackClock(const std::uint8_t* Block);

// Angles a unit of an interleaved block can link to.
constexpr int kMaxAngles = 9;

struct NavPack {
    std::uint32_t Sector = 0;   // the pack's own sector in the title set's VOBs
    std::uint32_t UnitEnd = 0;  // the unit's last block, counted from the pack; 0: the pack carries no links
    std::uint32_t NextUnit = 0; // the next unit of the angle, counted from the pack, or end of cell
    bool EndOfCell = false;
    bool Interleaved = false;
    std::int64_t StartPts = 0; // the first and last presentation times of the unit
    std::int64_t EndPts = 0;
    std::int64_t CellElapsed = 0; // the unit's start in its cell, 90 kHz ticks
    int VobId = -1;               // the program stream the unit belongs to
    // Blocks from the pack to the unit of each angle that follows this one in time (0: none).
    std::array<std::int64_t, kMaxAngles> AngleLinks{};
    // A muxer that only reserves navigation packs leaves them empty.
    bool HasLinks() const { return UnitEnd != 0; }
};

// Reads the navigation pack that Block is; false when it is no navigation pack.
bool ReadNavPack(const std::uint8_t* Block, NavPack& Out);

} // namespace dvd
