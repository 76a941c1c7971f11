// The information-file check alone, on one file: a manager's signature checks the input as
// VIDEO_TS.IFO, anything else as a title set's file. The check is what stands between a damaged
// disc and the library, so it must itself read nothing outside the bytes it is given.
#include "engine/dvd/IfoCheck.h"

#include <cstring>
#include <vector>

namespace {
// Small, so that the check often stops at it.
constexpr std::uint64_t kFuzzBound = 64 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    static constexpr char kManagerSignature[] = "DVDVIDEO-VMG";
    const bool manager = Size >= sizeof(kManagerSignature) - 1 &&
                         std::memcmp(Data, kManagerSignature, sizeof(kManagerSignature) - 1) == 0;
    // A copy of exactly Size bytes, so that the address sanitizer sees any read past the end.
    const std::vector<std::uint8_t> bytes(Data, Data + Size);
    const auto kind = manager ? dvd::IfoKind::VideoManager : dvd::IfoKind::TitleSet;
    dvd::CheckIfo(bytes.data(), bytes.size(), kind);
    // Stopped at the bound, as an open stops it, on the same bytes.
    dvd::CheckIfo(bytes.data(), bytes.size(), kind, kFuzzBound);
    dvd::IfoTitleSetCount(bytes.data(), bytes.size());
    return 0;
}
