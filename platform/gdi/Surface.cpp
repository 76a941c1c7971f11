/*
 * Stores and converts the pixels behind a surface, in owned or borrowed memory, at five bit
 * depths. Every pixel access here goes through ReadRow and WriteRow, which translate between the
 * stored layout and 32-bit values; GetPixel, SetPixel and Fill are thin wrappers over them. At 8
 * bits and below, reading looks an index up in the colour table and writing searches that table
 * through NearestIndex, which remembers its last answer. Coordinates are not checked, so callers
 * clip first.
 */
#include "platform/gdi/Surface.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace gdi {

// Delegates the allocation, then clears the whole block, row padding included.
Surface::Surface(int width, int height, int bitsPerPixel, bool bottomUp)
    : Surface(width, height, bitsPerPixel, Unfilled{}) {
    FBottomUp = bottomUp;
    std::fill_n(FBits, SizeBytes(), std::uint8_t(0));
}

// Negative sizes become 0 before the stride is worked out. A 10-pixel row at 24 bits needs 30
// bytes and gets a stride of 32.
Surface::Surface(int width, int height, int bitsPerPixel, Unfilled)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)), FBpp(bitsPerPixel),
      FStride(StrideFor(std::max(width, 0), bitsPerPixel)) {
    // The switches in ReadRow and WriteRow have no default case, so another depth would silently
    // transfer nothing.
    if (FBpp != 1 && FBpp != 4 && FBpp != 8 && FBpp != 24 && FBpp != 32)
        throw std::invalid_argument("unsupported bit depth");
    FOwned.reset(new std::uint8_t[SizeBytes()]);
    FBits = FOwned.get();
    DefaultPalette();
}

// FOwned stays null here, so the destructor leaves the memory alone; the caller must keep it alive
// as long as the surface is used.
Surface::Surface(int width, int height, int bitsPerPixel, void* bits, int strideBytes, bool bottomUp)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)), FBpp(bitsPerPixel), FStride(strideBytes),
      FBottomUp(bottomUp), FBits(static_cast<std::uint8_t*>(bits)) {
    if (FBpp != 1 && FBpp != 4 && FBpp != 8 && FBpp != 24 && FBpp != 32)
        throw std::invalid_argument("unsupported bit depth");
    DefaultPalette();
}

void Surface::DefaultPalette() {
    if (FBpp > 8) return;
    const int n = 1 << FBpp;
    FPalette.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Spreads the entries evenly from 0 to 255: steps of 17 at 4 bits, just 0 and 255 at 1
        // bit.
        auto v = static_cast<std::uint8_t>(i * 255 / (n - 1));
        FPalette[static_cast<size_t>(i)] = win::RGBQUAD{v, v, v, 0};
    }
}

void Surface::SetPalette(const std::vector<win::RGBQUAD>& palette) {
    if (FBpp > 8) return;
    FPalette = palette;
    // A short table is padded with black and a long one cut, so every index a pixel can hold has
    // an entry.
    FPalette.resize(static_cast<size_t>(1) << FBpp);
    // The remembered index belongs to the old table; keeping it could return a wrong entry for the
    // same colour.
    FLastIndex = -1;
}

int Surface::NearestIndex(Pixel rgb) const {
    rgb &= 0x00FFFFFF;
    // Runs of one colour are common, so a repeated query skips the search. Alpha was masked off
    // above and does not affect the match.
    if (FLastIndex >= 0 && FLastQuery == rgb) return FLastIndex;
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    long bestDist = -1;
    for (size_t i = 0; i < FPalette.size(); ++i) {
        const auto& q = FPalette[i];
        const long dr = r - q.rgbRed, dg = g - q.rgbGreen, db = b - q.rgbBlue;
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index on a tie.
        if (bestDist < 0 || d < bestDist) {
            bestDist = d;
            best = static_cast<int>(i);
            if (d == 0) break;
        }
    }
    FLastQuery = rgb;
    FLastIndex = best;
    return best;
}

void Surface::ReadRow(int y, int x, int n, Pixel* out) const {
    const std::uint8_t* row = Row(y);
    auto entry = [this](int i) {
        const auto& q = FPalette[static_cast<size_t>(i)];
        return 0xFF000000u | (Pixel(q.rgbRed) << 16) | (Pixel(q.rgbGreen) << 8) | q.rgbBlue;
    };
    switch (FBpp) {
    case 32:
        std::memcpy(out, row + static_cast<size_t>(x) * 4, static_cast<size_t>(n) * 4);
        break;
    case 24:
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* p = row + static_cast<size_t>(x + i) * 3;
            out[i] = 0xFF000000u | (Pixel(p[2]) << 16) | (Pixel(p[1]) << 8) | p[0];
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = entry(row[x + i]);
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            const int xx = x + i;
            const std::uint8_t v = row[xx >> 1];
            // Even columns sit in the high nibble: x = 5 reads the low nibble of byte 2.
            out[i] = entry((xx & 1) ? (v & 0x0F) : (v >> 4));
        }
        break;
    case 1:
        for (int i = 0; i < n; ++i) {
            const int xx = x + i;
            // Bit 7 is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
            out[i] = entry((row[xx >> 3] >> (7 - (xx & 7))) & 1);
        }
        break;
    }
}

void Surface::WriteRow(int y, int x, int n, const Pixel* in) {
    std::uint8_t* row = Row(y);
    switch (FBpp) {
    case 32:
        std::memcpy(row + static_cast<size_t>(x) * 4, in, static_cast<size_t>(n) * 4);
        break;
    case 24:
        for (int i = 0; i < n; ++i) {
            std::uint8_t* p = row + static_cast<size_t>(x + i) * 3;
            p[0] = static_cast<std::uint8_t>(in[i]);
            p[1] = static_cast<std::uint8_t>(in[i] >> 8);
            p[2] = static_cast<std::uint8_t>(in[i] >> 16);
        }
        break;
    case 8:
        for (int i = 0; i < n; ++i)
            row[x + i] = static_cast<std::uint8_t>(NearestIndex(in[i]));
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            const int xx = x + i;
            const auto v = static_cast<std::uint8_t>(NearestIndex(in[i]));
            std::uint8_t& b = row[xx >> 1];
            // Two pixels share the byte, so the neighbour's nibble is kept. The index fits in 4
            // bits because the table has 16 entries.
            b = (xx & 1) ? static_cast<std::uint8_t>((b & 0xF0) | v)
                         : static_cast<std::uint8_t>((b & 0x0F) | (v << 4));
        }
        break;
    case 1:
        for (int i = 0; i < n; ++i) {
            const int xx = x + i;
            const auto mask = static_cast<std::uint8_t>(0x80 >> (xx & 7));
            if (NearestIndex(in[i]))
                row[xx >> 3] |= mask;
            else
                row[xx >> 3] &= static_cast<std::uint8_t>(~mask);
        }
        break;
    }
}

Pixel Surface::GetPixel(int x, int y) const {
    Pixel p = 0;
    ReadRow(y, x, 1, &p);
    return p;
}

void Surface::SetPixel(int x, int y, Pixel p) {
    WriteRow(y, x, 1, &p);
}

void Surface::Fill(Pixel p) {
    if (Empty()) return;
    // One prepared row serves all lines; on palette surfaces only its first pixel can cost a table
    // search.
    std::vector<Pixel> row(static_cast<size_t>(FWidth), p);
    for (int y = 0; y < FHeight; ++y)
        WriteRow(y, 0, FWidth, row.data());
}

// The copy always owns its memory, even when the source borrows its own.
std::unique_ptr<Surface> Surface::Clone() const {
    auto copy = std::make_unique<Surface>(FWidth, FHeight, FBpp, FBottomUp);
    copy->FPalette = FPalette;
    copy->FMonoDevice = FMonoDevice;
    // A borrowed source may have a different stride from the copy's packed one, so rows are copied
    // singly and only over the bytes both have.
    const size_t rowBytes = static_cast<size_t>(std::min(FStride, copy->FStride));
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(copy->Row(y), Row(y), rowBytes);
    return copy;
}

} // namespace gdi
