// Icon and cursor files: a directory of images, each a PNG or a DIB of double height (the colour
// image, then a 1-bit AND mask where 1 = transparent). Also the format sniffing of all readers.
#include "platform/gdi/CodecDib.h"

#include <algorithm>
#include <cstdlib>

namespace gdi {

using namespace codec;

namespace {

// Reads icon and cursor files into lists of 32-bit images, picks an image by size, writes such
// lists back, and tells picture formats apart by their first bytes. Reading checks the whole
// directory against the stream, loads all image data at once, then hands each entry to ReadPng or
// to DecodeIconDib, which merges colour and mask into one alpha channel. Writing reverses this
// with 32-bit DIBs, deriving the mask from alpha. Offsets in the directory count from the start of
// the file, so both directions convert them with the directory's length.
constexpr const char* kInvalidIcon = "Icon image is not valid";
constexpr int kDirSize = 6;
constexpr int kEntrySize = 16;
constexpr std::uint16_t kTypeIcon = 1;
constexpr std::uint16_t kTypeCursor = 2;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
// Directory entries hold sizes in a byte; 0 stands for 256.
constexpr int kLargestEntrySize = 256;

// Returns null for data it cannot use, which ReadIconFile turns into an error. bitCount receives
// the stored depth, although the result is 32-bit, so that Best can compare depths.
std::unique_ptr<Surface> DecodeIconDib(const std::uint8_t* p, std::size_t n, int& bitCount) {
    DibHeader h;
    if (!ParseDibHeader(p, n, h) || h.HeaderSize == 12 || h.Compression != BI_RGB_) return nullptr;
    // A stored height of 64 means 32 rows of colour and 32 of mask. This must come before
    // DibDataSize, which would otherwise count the mask rows as colour.
    h.Height /= 2; // colour image and mask
    if (h.Height <= 0) return nullptr;
    bitCount = h.BitCount;
    const int paletteCount = DibPaletteCount(h);
    std::size_t offset = static_cast<std::size_t>(h.HeaderSize);
    // Entries are 4 bytes here because the 12-byte header, the one with 3-byte entries, was
    // refused above.
    if (offset + static_cast<std::size_t>(paletteCount) * 4 > n) return nullptr;
    std::vector<win::RGBQUAD> palette(paletteCount);
    for (int i = 0; i < paletteCount; ++i) {
        const std::uint8_t* e = p + offset + 4 * i;
        palette[i] = {e[0], e[1], e[2], 0};
    }
    offset += static_cast<std::size_t>(paletteCount) * 4;
    const std::size_t colorSize = DibDataSize(h);
    const int maskStride = Surface::StrideFor(h.Width, 1);
    if (offset + colorSize > n) return nullptr;
    auto color = DecodeDib(h, palette, p + offset, colorSize);
    if (!color) return nullptr;
    const std::uint8_t* mask = p + offset + colorSize;
    // A cut-off mask is not an error: without alpha values the image is then fully opaque.
    const bool hasMask = offset + colorSize + static_cast<std::size_t>(maskStride) * h.Height <= n;

    auto out = std::make_unique<Surface>(h.Width, h.Height, 32);
    bool anyAlpha = false;
    for (int y = 0; y < h.Height; ++y) {
        color->ReadRow(y, 0, h.Width, out->Row32(y));
        if (h.BitCount == 32) {
            const std::uint8_t* raw = color->Row(y);
            // A 32-bit image whose alpha bytes are all 0 is taken to have no alpha, and the mask
            // decides. One non-zero byte in any row settles it for the whole image, so this scan
            // has to finish before the loop below.
            for (int x = 0; x < h.Width && !anyAlpha; ++x)
                anyAlpha = raw[4 * x + 3] != 0;
        }
    }
    for (int y = 0; y < h.Height; ++y) {
        Pixel* row = out->Row32(y);
        const std::uint8_t* raw = color->Row(y);
        // Mask rows are counted from the bottom, while y runs from the top.
        const std::uint8_t* m = mask + static_cast<std::size_t>(h.Height - 1 - y) * maskStride;
        for (int x = 0; x < h.Width; ++x) {
            Pixel a = 0xFF;
            if (anyAlpha)
                a = raw[4 * x + 3];
            else if (hasMask && (m[x / 8] & (0x80 >> (x % 8))))
                a = 0;
            row[x] = (row[x] & 0x00FFFFFFu) | (a << 24);
        }
    }
    return out;
}

} // namespace

// Picks the image whose width is nearest to size, or the widest one when size is 0 or less. The
// pointer refers into Images and is null when no entry has an image.
const IconImage* IconFile::Best(int size) const {
    const IconImage* best = nullptr;
    for (const IconImage& im : Images) {
        if (!im.Image) continue;
        if (!best) {
            best = &im;
            continue;
        }
        const int d = size > 0 ? std::abs(im.Image->Width() - size) : -im.Image->Width();
        const int bd = size > 0 ? std::abs(best->Image->Width() - size) : -best->Image->Width();
        // For size 40, widths 32 and 48 are both 8 away, so the deeper one wins; at equal depth
        // the earlier entry stays. Negated widths let the same comparison find the widest.
        if (d < bd || (d == bd && im.BitCount > best->BitCount)) best = &im;
    }
    return best;
}

namespace {

IconFile ReadIconFile(TStream& stream) {
    const std::int64_t available = Remaining(stream);
    std::uint8_t dir[kDirSize];
    ReadExact(stream, dir, kDirSize, kInvalidIcon);
    const std::uint16_t type = Get16(dir + 2), count = Get16(dir + 4);
    if (Get16(dir) != 0 || (type != kTypeIcon && type != kTypeCursor) || count == 0)
        throw EInvalidGraphic(kInvalidIcon);
    // Checked first so that a large count is refused before the directory is allocated.
    if (kDirSize + static_cast<std::int64_t>(count) * kEntrySize > available)
        throw EInvalidGraphic(kInvalidIcon);
    std::vector<std::uint8_t> entries(static_cast<std::size_t>(count) * kEntrySize);
    ReadExact(stream, entries.data(), static_cast<std::int64_t>(entries.size()), kInvalidIcon);
    const std::size_t headerBytes = kDirSize + entries.size();
    std::size_t end = headerBytes;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = &entries[static_cast<std::size_t>(i) * kEntrySize];
        const std::uint32_t size = Get32(e + 8), offset = Get32(e + 12);
        // An offset inside the directory would make offset - headerBytes wrap when the image is
        // located below.
        if (offset < headerBytes || size == 0) throw EInvalidGraphic(kInvalidIcon);
        // Entries may come in any order or overlap, so the furthest end decides how much is read.
        end = std::max<std::size_t>(end, static_cast<std::size_t>(offset) + size);
    }
    // Every image lies inside the file: an entry that claims more than the stream holds is refused
    // before anything is allocated for it.
    if (static_cast<std::int64_t>(end) > available) throw EInvalidGraphic(kInvalidIcon);
    std::vector<std::uint8_t> data(end - headerBytes);
    ReadExact(stream, data.data(), static_cast<std::int64_t>(data.size()), kInvalidIcon);

    IconFile file;
    file.Cursor = type == kTypeCursor;
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* e = &entries[static_cast<std::size_t>(i) * kEntrySize];
        const std::uint32_t size = Get32(e + 8), offset = Get32(e + 12);
        const std::uint8_t* p = data.data() + (offset - headerBytes);
        IconImage im;
        // Cursors keep their hot spot in these two fields; for icons the same bytes are something
        // else and are ignored.
        if (file.Cursor) {
            im.HotSpotX = Get16(e + 4);
            im.HotSpotY = Get16(e + 6);
        }
        // The size test comes first so that the comparison stays within the entry.
        if (size >= sizeof(kPngSignature) && std::equal(kPngSignature, kPngSignature + 8, p)) {
            // A stream of its own gives ReadPng just this entry's bytes.
            TMemoryStream png;
            png.WriteBuffer(p, size);
            png.SetPosition(0);
            im.Image = ReadPng(png);
            im.BitCount = 32;
        } else {
            im.Image = DecodeIconDib(p, size, im.BitCount);
        }
        // One image that cannot be decoded fails the whole file.
        if (!im.Image) throw EInvalidGraphic(kInvalidIcon);
        file.Images.push_back(std::move(im));
    }
    return file;
}

} // namespace

IconFile ReadIcon(TStream& stream) {
    return GuardMemory(kInvalidIcon, [&] { return ReadIconFile(stream); });
}

// Each entry must have an Image, as it is dereferenced unchecked. The directory and the images are
// collected separately, because an entry needs the size and offset of its finished image.
void WriteIcon(TStream& stream, const IconFile& icon) {
    std::vector<std::uint8_t> head, body;
    Put16(head, 0);
    Put16(head, icon.Cursor ? kTypeCursor : kTypeIcon);
    Put16(head, static_cast<std::uint32_t>(icon.Images.size()));
    const std::size_t headerBytes = kDirSize + kEntrySize * icon.Images.size();
    for (const IconImage& im : icon.Images) {
        const Surface& s = *im.Image;
        const int w = s.Width(), h = s.Height();
        const int maskStride = Surface::StrideFor(w, 1);
        std::vector<std::uint8_t> dib;
        Put32(dib, 40);
        Put32(dib, static_cast<std::uint32_t>(w));
        // The height covers colour and mask together, which DecodeIconDib halves again.
        Put32(dib, static_cast<std::uint32_t>(2 * h));
        Put16(dib, 1);
        Put16(dib, 32);
        Put32(dib, BI_RGB_);
        // A 32 x 32 image has 4096 bytes of colour and 4 * 32 = 128 of mask, 4224 in all.
        Put32(dib, static_cast<std::uint32_t>(w * 4 * h + maskStride * h));
        for (int k = 0; k < 4; ++k)
            Put32(dib, 0);
        std::vector<Pixel> row(w);
        for (int y = h - 1; y >= 0; --y) {
            s.ReadRow(y, 0, w, row.data());
            for (Pixel p : row)
                Put32(dib, p);
        }
        for (int y = h - 1; y >= 0; --y) {
            s.ReadRow(y, 0, w, row.data());
            std::vector<std::uint8_t> bits(maskStride, 0);
            for (int x = 0; x < w; ++x)
                if ((row[x] >> 24) == 0) bits[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            dib.insert(dib.end(), bits.begin(), bits.end());
        }
        // A width of 48 is stored as is, while 256 does not fit in a byte and becomes 0.
        head.push_back(static_cast<std::uint8_t>(w >= kLargestEntrySize ? 0 : w));
        head.push_back(static_cast<std::uint8_t>(h >= kLargestEntrySize ? 0 : h));
        head.push_back(0);
        head.push_back(0);
        Put16(head, icon.Cursor ? static_cast<std::uint32_t>(im.HotSpotX) : 1);
        Put16(head, icon.Cursor ? static_cast<std::uint32_t>(im.HotSpotY) : 32);
        Put32(head, static_cast<std::uint32_t>(dib.size()));
        // body holds the images before this one. With two 32 x 32 images the directory takes 6 + 2
        // * 16 = 38 bytes, so they start at 38 and at 38 + 4264 = 4302.
        Put32(head, static_cast<std::uint32_t>(headerBytes + body.size()));
        body.insert(body.end(), dib.begin(), dib.end());
    }
    WriteAll(stream, head);
    WriteAll(stream, body);
}

// Looks at up to 8 bytes and seeks back by the number actually read, so the stream must be
// seekable and a reader can start from the same position.
PictureFormat DetectFormat(TStream& stream) {
    std::uint8_t b[8] = {};
    const std::int64_t n = stream.Read(b, sizeof(b));
    if (n > 0) stream.Seek(-n, soCurrent);
    if (n >= 2 && b[0] == 'B' && b[1] == 'M') return PictureFormat::Bmp;
    if (n >= 8 && std::equal(kPngSignature, kPngSignature + 8, b)) return PictureFormat::Png;
    if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return PictureFormat::Jpeg;
    // Two zero bytes and then the type as a little-endian 16-bit value, hence the test that b[3]
    // is 0.
    if (n >= 4 && b[0] == 0 && b[1] == 0 && b[3] == 0) {
        if (b[2] == kTypeIcon) return PictureFormat::Icon;
        if (b[2] == kTypeCursor) return PictureFormat::Cursor;
    }
    return PictureFormat::Unknown;
}

} // namespace gdi
