#pragma once
// Checks of a DVD information file (VIDEO_TS.IFO, VTS_nn_0.IFO or their .BUP copies) made on its
// bytes before the disc reader library parses it. The library trusts the sector and byte offsets the
// header declares, and on some damaged files frees memory twice or leaks; a file that fails here is
// never handed to it. The checks hold the file size against the sectors the header declares, every
// table against the file, and the program chains the library reads when it opens the file (their
// counts and tables against their own bounds); every read the library makes when it opens the file
// lies inside it, and a table it cannot do without is there, so that it never turns to the other copy
// of the file, which is not checked.
//
// The check also counts what the library reads when it opens the file: each of its reads takes whole
// sectors, and a file's tables may name one stretch of it many times over (chains, language units,
// time maps and chapter lists that overlap), each read again. An open bounds the sum over a disc.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace dvd {

constexpr std::size_t kIfoSectorSize = 2048;

enum class IfoKind { VideoManager, TitleSet };

struct IfoFindings {
    // Empty when the file is sound, else why not (for the message that refuses the disc).
    std::string Trouble;
    // The bytes the library reads when it opens the file, counted as far as the check went.
    std::uint64_t LibraryReads = 0;
    // The library would read more than the bound the check was given: the check stopped there, and the
    // file is neither told sound nor damaged.
    bool PastBound = false;
    bool Sound() const { return Trouble.empty() && !PastBound; }
};

// Checks the file of Size bytes at Data as a file of Kind, counting the library's reads up to Bound.
IfoFindings CheckIfo(const std::uint8_t* Data, std::size_t Size, IfoKind Kind,
                     std::uint64_t Bound = std::numeric_limits<std::uint64_t>::max());

// The number of title sets a sound VIDEO_TS.IFO declares.
int IfoTitleSetCount(const std::uint8_t* Data, std::size_t Size);

} // namespace dvd
