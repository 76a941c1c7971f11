// One picture decoder, chosen when the target is built (VANTLOR_FUZZ_PICTURE): the input is a
// picture file; the stream is read as the program reads pictures stored back to back.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    TMemoryStream s;
    s.WriteBuffer(Data, static_cast<std::int64_t>(Size));
    s.SetPosition(0);
    try {
        gdi::DetectFormat(s);
#if VANTLOR_FUZZ_PICTURE == 1
        gdi::ReadBmp(s);
#elif VANTLOR_FUZZ_PICTURE == 2
        gdi::ReadPng(s);
#elif VANTLOR_FUZZ_PICTURE == 3
        gdi::ReadJpeg(s);
#elif VANTLOR_FUZZ_PICTURE == 4
        gdi::IconFile icon = gdi::ReadIcon(s);
        icon.Best(32);
#endif
    } catch (const EInvalidGraphic&) {
    }
    return 0;
}
