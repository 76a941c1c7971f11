#pragma once
// What one 2048-byte program-stream block says of its place in the title without any of its data
// being decoded: where its pack header ends and the system clock reference it carries, the packets
// that follow it with their time stamps, and, when it is a navigation pack, the unit it opens (its
// sector, extent, presentation times, its time in its cell and links to the following unit and to
// the units of the other angles).

#include "engine/dvd/DiscTime.h"
#include "engine/dvd/ProgramStream.h"

#include <array>
#include <cstdint>

namespace dvd {

constexpr std::uint8_t kPackStartCode = 0xba;
constexpr std::uint8_t kProgramEndCode = 0xb9;
constexpr std::uint8_t kFirstVideoStream = 0xe0;
constexpr std::uint8_t kLastVideoStream = 0xef;
// A packet starts with a start code, its stream id and its length.
constexpr int kPesHeaderSize = 6;

inline bool IsStartCode(const std::uint8_t* B) {
    return B[0] == 0 && B[1] == 0 && B[2] == 1;
}

// Whether a block is a navigation pack (filled in or only reserved by its muxer).
bool IsNavPack(const std::uint8_t* Block);

// The 90 kHz clock reference of the pack that starts the block (MPEG-2 or MPEG-1), or -1 when the
// block does not start with a pack header.
std::int64_t PackClock(const std::uint8_t* Block);

// Where the first packet after the block's pack header starts; -1 when the block starts no pack.
int PackHeaderEnd(const std::uint8_t* Block);

// The offset of the data after the packet header that starts at Pos (the byte after the packet's
// length), with its time stamp (kNoPts: none); -1 when the header is malformed.
int PesPayload(const std::uint8_t* Block, int Pos, int End, std::int64_t& Pts);

// The time stamp of the first picture packet of the block that carries one; kNoPts when none does.
std::int64_t PictureStamp(const std::uint8_t* Block);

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
    DvdTimeCode CellElapsed; // the unit's start in its cell
    int VobId = -1;          // the program stream the unit belongs to
    int CellId = -1;         // and its cell in that stream
    // Blocks from the pack to the unit of each angle that follows this one in time (0: none).
    std::array<std::int64_t, kMaxAngles> AngleLinks{};
    // A muxer that only reserves navigation packs leaves them empty.
    bool HasLinks() const { return UnitEnd != 0; }
};

// Reads the navigation pack that Block is; false when it is no navigation pack.
bool ReadNavPack(const std::uint8_t* Block, NavPack& Out);

} // namespace dvd
