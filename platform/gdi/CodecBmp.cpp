// BMP files and the device-independent bitmaps inside them (also used by icon files).
#include "platform/gdi/CodecDib.h"

#include <algorithm>
#include <iterator>

namespace gdi {

using namespace codec;

namespace {

// Turns BMP streams into surfaces and back, and supplies the DIB parsing and decoding that the
// icon reader shares. A read goes from the file header to ParseDibHeader, which brings the header
// variants into one DibHeader, then through palette and size checks to DecodeDib, which picks a
// path by depth and compression. ParseDibHeader has to succeed first, because the later steps rely
// on the limits it enforces. Claimed sizes are held against the bytes left in the stream before
// the pixel data is allocated. Writing always produces an uncompressed file.
constexpr std::uint16_t kBmpSignature = 0x4D42; // "BM"
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr const char* kInvalidBitmap = "Bitmap image is not valid";
// The info header sizes in use: core, info, with masks, with alpha mask, two-byte-era v2, v4, v5.
constexpr std::uint32_t kHeaderSizes[] = {12, 40, 52, 56, 64, 108, 124};

// Counts the zero bits below the field, 10 for 0x7C00. The test for a zero mask is what ends the
// loop when no bit is set.
int MaskShift(std::uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Scales a masked field to 8 bits.
std::uint8_t Field(std::uint32_t value, std::uint32_t mask) {
    // A missing field reads as 0, and the division below never sees a zero max.
    if (!mask) return 0;
    const int shift = MaskShift(mask);
    // For mask 0x7C00 the shift is 10 and max is 31: a stored 16 becomes 16 * 255 / 31 = 131, and
    // a full 31 becomes exactly 255.
    const std::uint32_t max = mask >> shift;
    return static_cast<std::uint8_t>(((value & mask) >> shift) * 255 / max);
}

// Expands run-length codes into palette indices. The surface must have the header's width, height
// and depth, since put writes nibbles or whole bytes straight into its rows. Data that stops early
// ends the decode without an error and leaves the remaining pixels as they were.
void DecodeRle(const DibHeader& h, const std::uint8_t* data, std::size_t size, Surface& out) {
    const bool four = h.Compression == BI_RLE4;
    int x = 0, row = 0; // row counts from the bottom
    std::size_t i = 0;
    auto put = [&](int index) {
        // Pixels past the right edge are dropped while x still advances, so an overlong run does
        // not spill into the next row; only an end of line or a delta changes the row.
        if (x < h.Width && row < h.Height) {
            const int y = h.Height - 1 - row;
            std::uint8_t* p = out.Row(y);
            if (four) {
                // Two pixels share a byte, the left one in the high nibble, so each write keeps
                // the other half.
                std::uint8_t& b = p[x / 2];
                b = (x & 1) ? static_cast<std::uint8_t>((b & 0xF0) | (index & 0x0F))
                            : static_cast<std::uint8_t>((b & 0x0F) | (index << 4));
            } else {
                p[x] = static_cast<std::uint8_t>(index);
            }
        }
        ++x;
    };
    // A code takes two bytes, so a single byte left at the end is ignored.
    while (i + 1 < size && row < h.Height) {
        const int count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two nibbles of value: count 5 with value 0x12 gives 1, 2,
            // 1, 2, 1.
            for (int k = 0; k < count; ++k)
                put(four ? ((k & 1) ? value & 0x0F : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // delta
            if (i + 1 >= size) break;
            // A delta moves right and up from the current position; the pixels it passes over are
            // not written.
            x += data[i];
            row += data[i + 1];
            i += 2;
        } else { // a literal run of `value` pixels, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, and the pad byte makes the advance 4.
            const int bytes = four ? (value + 1) / 2 : value;
            // The pad byte is left out of this check, so a last run without its padding is still
            // decoded.
            if (i + bytes > size) break;
            for (int k = 0; k < value; ++k)
                put(four ? ((k & 1) ? data[i + k / 2] & 0x0F : data[i + k / 2] >> 4) : data[i + k]);
            i += bytes + (bytes & 1);
        }
    }
}

} // namespace

namespace codec {

// Pass a default-constructed h: fields that a short header lacks are not reset here. On false, h
// may be partly filled and must not be used.
bool ParseDibHeader(const std::uint8_t* p, std::size_t n, DibHeader& h) {
    if (n < 12) return false;
    h.HeaderSize = static_cast<int>(Get32(p));
    if (h.HeaderSize == 12) {
        // The 12-byte header has 16-bit sizes and no colour count, so ColorsUsed stays 0 and
        // DibPaletteCount gives the full table.
        h.Width = Get16(p + 4);
        const int height = static_cast<std::int16_t>(Get16(p + 6));
        h.TopDown = false;
        h.Height = height;
        h.BitCount = Get16(p + 10);
        h.Compression = BI_RGB_;
        h.PaletteEntrySize = 3;
    } else {
        // HeaderSize is signed here, so a stored size of 0x80000000 or more is negative and fails
        // the first test.
        if (h.HeaderSize < kInfoHeaderSize || static_cast<std::size_t>(h.HeaderSize) > n) return false;
        h.Width = static_cast<std::int32_t>(Get32(p + 4));
        // The most negative height has no positive counterpart in 32 bits.
        const std::int64_t height = static_cast<std::int32_t>(Get32(p + 8));
        h.TopDown = height < 0;
        // Bounding the height while it is still 64 bits wide keeps the negation and the narrowing
        // to int below in range.
        if (height < -kMaxPixels) return false;
        h.Height = static_cast<int>(height < 0 ? -height : height);
        h.BitCount = Get16(p + 14);
        h.Compression = Get32(p + 16);
        h.SizeImage = Get32(p + 20);
        h.ColorsUsed = Get32(p + 32);
        h.PaletteEntrySize = 4;
        // From 52 bytes on, the colour masks belong to the header itself. After a 40-byte header
        // they are separate data, which ReadBmpImage fetches.
        if (h.HeaderSize >= 52) {
            h.Masks[0] = Get32(p + 40);
            h.Masks[1] = Get32(p + 44);
            h.Masks[2] = Get32(p + 48);
            h.HasMasks = true;
        }
        if (h.HeaderSize >= 56) h.Masks[3] = Get32(p + 52);
    }
    // The product is taken in 64 bits because two large 32-bit sizes could overflow an int. A core
    // header with a negative height is refused here too.
    if (h.Width <= 0 || h.Height <= 0 || static_cast<std::int64_t>(h.Width) * h.Height > kMaxPixels)
        return false;
    switch (h.BitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    // DecodeRle and DecodeDib choose their pixel layout from depth and compression together, so
    // mismatched pairs must not get past this point.
    if (h.Compression == BI_RLE8 && h.BitCount != 8) return false;
    if (h.Compression == BI_RLE4 && h.BitCount != 4) return false;
    if ((h.Compression == BI_BITFIELDS_ || h.Compression == BI_ALPHABITFIELDS) && h.BitCount != 16 &&
        h.BitCount != 32)
        return false;
    // Leaves only the five compression values that CodecDib.h names.
    if (h.Compression > BI_ALPHABITFIELDS || h.Compression == 4 || h.Compression == 5) return false;
    // DecodeRle counts rows from the bottom and does not look at TopDown.
    if ((h.Compression == BI_RLE8 || h.Compression == BI_RLE4) && h.TopDown) return false;
    return true;
}

// A colour count of 0, or one above what the depth can index, means the full table: at 4 bits, 0
// and 300 both give 16, while 10 stays 10. Deeper pictures have no table to decode with.
int DibPaletteCount(const DibHeader& h) {
    if (h.BitCount > 8) return 0;
    const int full = 1 << h.BitCount;
    return h.ColorsUsed == 0 || h.ColorsUsed > static_cast<std::uint32_t>(full)
               ? full
               : static_cast<int>(h.ColorsUsed);
}

std::size_t DibDataSize(const DibHeader& h) {
    if (h.Compression == BI_RLE8 || h.Compression == BI_RLE4) return h.SizeImage;
    // The height is multiplied as size_t, after the stride, so the product is not formed in int.
    return static_cast<std::size_t>(Surface::StrideFor(h.Width, h.BitCount)) * h.Height;
}

// Expects a header that ParseDibHeader accepted, with Masks filled in for bit-field pictures.
// Indexed pictures keep their depth and carry the palette along; true-colour ones come out at 24
// or 32 bits.
std::unique_ptr<Surface> DecodeDib(const DibHeader& h, const std::vector<win::RGBQUAD>& palette,
                                   const std::uint8_t* data, std::size_t size) {
    const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    // Run-length data has no fixed length, so only plain rows can be checked up front; DecodeRle
    // does its own bounds checks.
    if (!rle && size < DibDataSize(h)) return nullptr;
    const int srcStride = Surface::StrideFor(h.Width, h.BitCount);
    auto srcRow = [&](int y) {
        // Maps a top-down row to its place in the data: in a bottom-up picture of 10 rows, row 0
        // is the tenth stored row.
        return data + static_cast<std::size_t>(h.TopDown ? y : h.Height - 1 - y) * srcStride;
    };

    if (h.BitCount <= 8) {
        auto out = std::make_unique<Surface>(h.Width, h.Height, h.BitCount);
        if (!palette.empty()) out->SetPalette(palette);
        if (rle) {
            DecodeRle(h, data, size, *out);
        } else {
            for (int y = 0; y < h.Height; ++y)
                std::memcpy(out->Row(y), srcRow(y), srcStride);
        }
        return out;
    }
    const bool fields = h.Compression == BI_BITFIELDS_ || h.Compression == BI_ALPHABITFIELDS;
    // These layouts match the surface's own, so rows are copied whole. The fourth byte of a 32-bit
    // pixel is kept as stored.
    if (h.BitCount == 24 || (h.BitCount == 32 && !fields)) {
        auto out = std::make_unique<Surface>(h.Width, h.Height, h.BitCount);
        for (int y = 0; y < h.Height; ++y)
            std::memcpy(out->Row(y), srcRow(y), srcStride);
        return out;
    }
    // 16-bit pictures and bit fields: 24 bits out, or 32 when there is an alpha field.
    std::uint32_t masks[4] = {h.Masks[0], h.Masks[1], h.Masks[2], h.Masks[3]};
    // Without bit fields a 16-bit pixel is 5-5-5, even if a longer header supplied masks; the top
    // bit is ignored.
    if (!fields) {
        masks[0] = 0x7C00;
        masks[1] = 0x03E0;
        masks[2] = 0x001F;
        masks[3] = 0;
    }
    // A 32-bit source gives a 32-bit surface even without an alpha mask; Field then returns 0 for
    // the alpha of every pixel.
    const bool alpha = masks[3] != 0 || h.BitCount == 32;
    auto out = std::make_unique<Surface>(h.Width, h.Height, alpha ? 32 : 24);
    std::vector<Pixel> line(h.Width);
    for (int y = 0; y < h.Height; ++y) {
        const std::uint8_t* s = srcRow(y);
        for (int x = 0; x < h.Width; ++x) {
            const std::uint32_t v = h.BitCount == 16 ? Get16(s + 2 * x) : Get32(s + 4 * x);
            line[x] = (static_cast<Pixel>(Field(v, masks[3])) << 24) | (Field(v, masks[0]) << 16) |
                      (Field(v, masks[1]) << 8) | Field(v, masks[2]);
        }
        if (alpha) {
            std::memcpy(out->Row(y), line.data(), line.size() * 4);
        } else {
            std::uint8_t* d = out->Row(y);
            for (int x = 0; x < h.Width; ++x) {
                d[3 * x] = static_cast<std::uint8_t>(line[x]);
                d[3 * x + 1] = static_cast<std::uint8_t>(line[x] >> 8);
                d[3 * x + 2] = static_cast<std::uint8_t>(line[x] >> 16);
            }
        }
    }
    return out;
}

} // namespace codec

namespace {

// An RLE picture may leave pixels out, but each row is reached by an end-of-line (2 bytes) or a
// delta (4 bytes, up to 255 rows), and each column by a run (2 bytes, up to 255 pixels) or a delta
// (4 bytes, up to 255 columns). Larger sizes than the data can reach are not a picture.
bool RleCanReach(const DibHeader& h, std::size_t dataSize) {
    constexpr std::int64_t kMaxStep = 255;
    const auto bytes = static_cast<std::int64_t>(dataSize);
    // Four bytes of data allow at most 1 + 4 * 255 / 4 = 256 rows and 1 + 4 * 255 / 2 = 511
    // columns.
    return h.Height <= 1 + bytes * kMaxStep / 4 && h.Width <= 1 + bytes * kMaxStep / 2;
}

std::unique_ptr<Surface> ReadBmpImage(TStream& stream) {
    // Taken before the first read, because the offsets in the file header count from the position
    // where the picture starts.
    const std::int64_t available = Remaining(stream);
    // The 4 extra bytes are the info header's size field, needed to know how much more to read.
    std::uint8_t head[kFileHeaderSize + 4];
    ReadExact(stream, head, sizeof(head), kInvalidBitmap);
    if (Get16(head) != kBmpSignature) throw EInvalidGraphic(kInvalidBitmap);
    const std::uint32_t fileSize = Get32(head + 2);
    std::uint32_t offBits = Get32(head + 10);
    const std::uint32_t headerSize = Get32(head + 14);
    // Accepting listed sizes only also bounds the header buffer and keeps headerSize - 4 from
    // wrapping.
    if (std::find(std::begin(kHeaderSizes), std::end(kHeaderSizes), headerSize) == std::end(kHeaderSizes))
        throw EInvalidGraphic(kInvalidBitmap);

    std::vector<std::uint8_t> header(headerSize);
    std::memcpy(header.data(), head + kFileHeaderSize, 4);
    ReadExact(stream, header.data() + 4, headerSize - 4, kInvalidBitmap);
    DibHeader h;
    if (!ParseDibHeader(header.data(), header.size(), h)) throw EInvalidGraphic(kInvalidBitmap);

    // Bit-field masks follow a 40-byte header; then the colour table.
    const std::size_t maskBytes = (headerSize == kInfoHeaderSize &&
                                   (h.Compression == BI_BITFIELDS_ || h.Compression == BI_ALPHABITFIELDS))
                                      ? (h.Compression == BI_ALPHABITFIELDS ? 16 : 12)
                                      : 0;
    const int paletteCount = DibPaletteCount(h);
    // With a 40-byte header and 256 colours this is 14 + 40 + 0 + 1024 = 1078.
    const std::size_t tableEnd = kFileHeaderSize + headerSize + maskBytes + paletteCount * h.PaletteEntrySize;
    // Raising the offset also guarantees that the masks and the colour table lie inside the buffer
    // read below, and that offBits - consumed cannot wrap.
    if (offBits < tableEnd) offBits = static_cast<std::uint32_t>(tableEnd); // a writer that left it 0
    std::size_t dataSize = DibDataSize(h);
    const bool rle = h.Compression == BI_RLE8 || h.Compression == BI_RLE4;
    if (dataSize == 0) { // RLE without a size: the file size tells
        if (fileSize <= offBits) throw EInvalidGraphic(kInvalidBitmap);
        dataSize = fileSize - offBits;
    }
    if (rle && !RleCanReach(h, dataSize)) throw EInvalidGraphic(kInvalidBitmap);
    // The picture ends right after its pixel rows, whatever the file header's size says: pictures
    // stored back to back continue there. Sizes the stream cannot hold are refused before reading.
    const std::int64_t end = static_cast<std::int64_t>(offBits) + static_cast<std::int64_t>(dataSize);
    if (end > available) throw EInvalidGraphic(kInvalidBitmap);

    // rest begins at this file offset, so a file offset becomes an index into rest by subtracting
    // consumed.
    const std::size_t consumed = kFileHeaderSize + headerSize;
    std::vector<std::uint8_t> rest(static_cast<std::size_t>(end) - consumed);
    ReadExact(stream, rest.data(), static_cast<std::int64_t>(rest.size()), kInvalidBitmap);

    const std::uint8_t* afterHeader = rest.data();
    if (maskBytes) {
        h.Masks[0] = Get32(afterHeader);
        h.Masks[1] = Get32(afterHeader + 4);
        h.Masks[2] = Get32(afterHeader + 8);
        if (maskBytes == 16) h.Masks[3] = Get32(afterHeader + 12);
        h.HasMasks = true;
    }
    std::vector<win::RGBQUAD> palette(paletteCount);
    const std::uint8_t* table = afterHeader + maskBytes;
    for (int i = 0; i < paletteCount; ++i) {
        // Steps by 3 or 4 bytes depending on the header; a fourth byte is not read.
        const std::uint8_t* e = table + static_cast<std::size_t>(i) * h.PaletteEntrySize;
        palette[i].rgbBlue = e[0];
        palette[i].rgbGreen = e[1];
        palette[i].rgbRed = e[2];
    }
    const std::size_t dataOffset = offBits - consumed;
    // What remains after dataOffset is exactly dataSize bytes, which meets DecodeDib's length
    // check for plain rows.
    auto out = DecodeDib(h, palette, rest.data() + dataOffset, rest.size() - dataOffset);
    if (!out) throw EInvalidGraphic(kInvalidBitmap);
    return out;
}

} // namespace

// On success the stream stands right after the pixel data.
std::unique_ptr<Surface> ReadBmp(TStream& stream) {
    return GuardMemory(kInvalidBitmap, [&] { return ReadBmpImage(stream); });
}

// Writes the surface at its own depth with a 40-byte header. The file is built in memory and
// written in one go, so the header sizes are known beforehand.
void WriteBmp(TStream& stream, const Surface& surface, bool topDown) {
    const int w = surface.Width(), h = surface.Height(), bpp = surface.BitsPerPixel();
    const int stride = Surface::StrideFor(w, bpp);
    const std::vector<win::RGBQUAD>& palette = surface.Palette();
    const std::size_t paletteCount = bpp <= 8 ? palette.size() : 0;
    const std::uint32_t offBits =
        kFileHeaderSize + kInfoHeaderSize + static_cast<std::uint32_t>(4 * paletteCount);
    const std::uint32_t imageSize = static_cast<std::uint32_t>(stride) * static_cast<std::uint32_t>(h);

    std::vector<std::uint8_t> out;
    out.reserve(offBits + imageSize);
    Put16(out, kBmpSignature);
    Put32(out, offBits + imageSize);
    Put32(out, 0);
    Put32(out, offBits);
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(w));
    // A negative height marks rows stored from the top, which ParseDibHeader turns back into
    // TopDown.
    Put32(out, static_cast<std::uint32_t>(topDown ? -h : h));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bpp));
    Put32(out, BI_RGB_);
    Put32(out, imageSize);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(paletteCount));
    Put32(out, 0);
    for (std::size_t i = 0; i < paletteCount; ++i) {
        out.push_back(palette[i].rgbBlue);
        out.push_back(palette[i].rgbGreen);
        out.push_back(palette[i].rgbRed);
        out.push_back(0);
    }
    for (int i = 0; i < h; ++i) {
        // Rows are copied with their padding, so each surface row must be stride bytes long.
        // Bottom-up output starts with row h - 1.
        const std::uint8_t* row = surface.Row(topDown ? i : h - 1 - i);
        out.insert(out.end(), row, row + stride);
    }
    WriteAll(stream, out);
}

} // namespace gdi
