// The PCX reader of TspBitmap: 8-bit palette pictures, run-length coded or raw.
#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "skin/model/SpBitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr int kHeaderSize = 128;
constexpr int kPaletteTrailerSize = 769;
constexpr std::uint8_t kManufacturer = 10;
constexpr std::uint8_t kManufacturerAlt = 205;
constexpr std::uint8_t kDefaultPaletteVersion = 3;
constexpr std::uint8_t kRunLengthEncoding = 1;
constexpr std::uint8_t kRunMarker = 0xC0;
constexpr std::uint8_t kRunCountMask = 0x3F;
// A run of two bytes gives at most 63 pixels: no honest file decodes to more than this many bytes
// per byte of data.
constexpr std::int64_t kMaxExpansion = 32;

// The sixteen colours of the platform's standard palette (0x00RRGGBB); the other entries are black.
constexpr std::array<TspColor, 16> kStandardColors = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

int Word(const std::uint8_t* P) {
    return P[0] | (P[1] << 8);
}

[[noreturn]] void Malformed() {
    throw EReadError(ErrorText::kReadError);
}

} // namespace

void TspBitmap::LoadFromPcxStream(TStream* Stream) {
    std::uint8_t Header[kHeaderSize];
    Stream->ReadBuffer(Header, kHeaderSize);
    const std::int64_t DataStart = Stream->Position();
    const std::int64_t DataLength = Stream->Size() - DataStart;
    if (Header[0] != kManufacturer && Header[0] != kManufacturerAlt) return;

    std::array<TspColor, 256> Palette{};
    if (Header[1] == kDefaultPaletteVersion) {
        std::copy(kStandardColors.begin(), kStandardColors.end(), Palette.begin());
    } else {
        // The trailer must lie after the header, or the file is cut short.
        if (DataLength < kPaletteTrailerSize) Malformed();
        std::uint8_t Trailer[kPaletteTrailerSize];
        Stream->Seek(Stream->Size() - kPaletteTrailerSize, soBeginning);
        Stream->ReadBuffer(Trailer, kPaletteTrailerSize);
        Stream->Seek(DataStart, soBeginning);
        for (int I = 0; I < 256; ++I)
            Palette[I] = (TspColor(Trailer[1 + 3 * I]) << 16) | (TspColor(Trailer[2 + 3 * I]) << 8) |
                         Trailer[3 + 3 * I];
    }

    const int Width = Word(Header + 8) - Word(Header + 4) + 1;
    const int Height = Word(Header + 10) - Word(Header + 6) + 1;
    const std::int64_t LineSize = static_cast<std::int64_t>(Header[65]) * Word(Header + 66);
    // The sizes are checked against the data before anything is allocated: a picture wider than its
    // lines, or larger than its data can hold, is refused.
    if (Width <= 0 || Height <= 0 || Width > LineSize ||
        LineSize * Height > kMaxExpansion * std::max<std::int64_t>(DataLength, 1))
        Malformed();

    std::vector<std::uint8_t> Data(static_cast<std::size_t>(DataLength));
    if (DataLength > 0) Stream->ReadBuffer(Data.data(), DataLength);
    // Pixels the data do not reach stay 0.
    std::vector<std::uint8_t> Image(static_cast<std::size_t>(LineSize * Height), 0);
    if (Header[2] == kRunLengthEncoding) {
        std::size_t In = 0, Out = 0;
        while (Out < Image.size() && In < Data.size()) {
            const std::uint8_t B = Data[In++];
            if ((B & kRunMarker) == kRunMarker) {
                const std::size_t Count = std::min<std::size_t>(B & kRunCountMask, Image.size() - Out);
                if (In >= Data.size()) break;
                const std::uint8_t Value = Data[In++];
                std::fill_n(Image.begin() + static_cast<std::ptrdiff_t>(Out), Count, Value);
                Out += Count;
            } else {
                Image[Out++] = B;
            }
        }
    } else {
        std::copy_n(Data.begin(), std::min(Data.size(), Image.size()), Image.begin());
    }

    SetSize(Width, Height);
    for (int Y = 0; Y < Height; ++Y) {
        const std::uint8_t* Line = Image.data() + Y * LineSize;
        TspColor* Dest = GetScanLine(Y);
        for (int X = 0; X < Width; ++X)
            Dest[X] = 0xFF000000u | Palette[Line[X]];
    }
}
