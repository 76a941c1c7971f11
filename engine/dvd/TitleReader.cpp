/*
 * Sequential reading built on ReadAt, from a block position that SeekTo sets.
 */
#include "engine/dvd/DvdSource.h"

namespace dvd {

int RandomAccessTitleReader::Read(std::uint8_t* Buffer, int Count) {
    const int read = ReadAt(FPosition, Buffer, Count);
    if (read > 0) FPosition += read;
    return read;
}

bool RandomAccessTitleReader::SeekTo(std::int64_t Block) {
    // TotalBlocks() itself is accepted: the position just past the last block.
    if (Block < 0 || Block > TotalBlocks()) return false;
    FPosition = Block;
    return true;
}

} // namespace dvd
