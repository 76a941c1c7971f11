// A sub-picture stream's packets through the decoder a video conversion and the preview use, and what
// it decodes drawn into a picture as a run draws it. The input's first byte picks the disc's palette or
// none, and the drawing's offset; then come packets, each a two-byte big-endian length and that many
// bytes (the last one cut at the input's end), half a second apart. A length with its top bit set
// marks a packet without a time stamp, which goes on with the unit before it.
#include "engine/dvd/SubPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t kPacketTicks = dvd::kPtsClock / 2;
// A small picture, so that every drawing is scaled down to it and cut at its edges.
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;
constexpr int kOffsetRange = 64;
constexpr std::uint8_t kContinues = 0x80;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size == 0) return 0;
    dvd::SubPicturePalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0x108080u + std::uint32_t(i) * 0x0e0000u; // grey levels as 0x00YYCrCb
    const std::uint8_t choice = Data[0];
    dvd::SubPictureDecoder decoder;
    if (!decoder.Open(choice & 1 ? &palette : nullptr)) return 0;
    const int offset = int(choice >> 1) % (2 * kOffsetRange) - kOffsetRange;
    std::vector<dvd::SubPicture> shown;
    std::vector<std::uint8_t> yuv(std::size_t(kPictureWidth) * kPictureHeight * 3 / 2);
    std::int64_t pts = 0;
    for (std::size_t at = 1; at + 2 <= Size; pts += kPacketTicks) {
        const bool continues = (Data[at] & kContinues) != 0;
        const std::size_t length =
            std::min<std::size_t>((std::size_t(Data[at] & ~kContinues) << 8) | Data[at + 1], Size - at - 2);
        // The decoder is handed a packet of its own, so that a read past it is seen.
        const std::vector<std::uint8_t> packet(Data + at + 2, Data + at + 2 + length);
        at += 2 + length;
        decoder.Decode(packet.data(), int(packet.size()), continues ? dvd::kNoPts : pts, shown);
        if (const dvd::SubPicture* on = dvd::SubPictureAt(shown, pts))
            dvd::DrawSubPicture(yuv, kPictureWidth, kPictureHeight, *on, offset);
        dvd::DropPastSubPictures(shown, pts);
    }
    for (const dvd::SubPicture& picture : shown)
        dvd::DrawSubPicture(yuv, kPictureWidth, kPictureHeight, picture, offset);
    return 0;
}
