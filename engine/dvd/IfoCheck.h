#pragma once
// Checks of a DVD information file (VIDEO_TS.IFO, VTS_nn_0.IFO or their .BUP copies) made on its
// bytes before the disc reader library parses it. The library trusts the sector and byte offsets the
// header declares, and on some damaged files frees memory twice or leaks; a file that fails here is
// never handed to it. The checks hold the file size against the sectors the header declares, every
// table against the file, and the program chains the library reads when it opens the file (their
// counts and tables against their own bounds).

#include <cstddef>
#include <cstdint>
#include <string>

namespace dvd {

constexpr std::size_t kIfoSectorSize = 2048;

enum class IfoKind { VideoManager, TitleSet };

// Empty when the file is sound, else why not (for the message that refuses the disc).
std::string CheckIfo(const std::uint8_t* Data, std::size_t Size, IfoKind Kind);

// The number of title sets a sound VIDEO_TS.IFO declares.
int IfoTitleSetCount(const std::uint8_t* Data, std::size_t Size);

} // namespace dvd
