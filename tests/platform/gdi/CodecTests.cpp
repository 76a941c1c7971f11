// Picture files: BMP in every depth and row order, hand-made BMP variants (RLE, bit fields, the old
// and the newest headers), PNG colour types with transparency, JPEG, icons and cursors, and streams
// that hold several pictures back to back.
#include "platform/gdi/Codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace gdi;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, the byte order of BMP and icon files, whatever the machine's own order is.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Copies the whole stream from its start, wherever the current position is.
Bytes Content(TMemoryStream& s) {
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return Bytes(p, p + s.Size());
}

// Replaces the old content and rewinds, so one stream can serve several inputs in a test.
void Load(TMemoryStream& s, const Bytes& b) {
    s.Clear();
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    s.SetPosition(0);
}

// A surface whose every pixel differs from its neighbours, in any depth.
std::unique_ptr<Surface> Pattern(int w, int h, int bpp) {
    auto s = std::make_unique<Surface>(w, h, bpp);
    if (bpp <= 8) {
        // Indexed depths need a full table, 2, 16 or 256 entries, so that any bit pattern written
        // below is a valid index. The entries are given as blue, green, red, reserved.
        const int n = 1 << bpp;
        std::vector<win::RGBQUAD> pal(n);
        for (int i = 0; i < n; ++i)
            pal[i] = {static_cast<win::BYTE>(i * 7), static_cast<win::BYTE>(255 - i),
                      static_cast<win::BYTE>(i * 3), 0};
        s->SetPalette(pal);
    }
    const int stride = Surface::StrideFor(w, bpp);
    // Bytes of a row that hold pixels, rounded up: five 1-bit pixels use 1 byte of a 4-byte row.
    // The padding after them is set to zero. The byte values wrap at 256, which does no harm in a
    // test pattern.
    const int used = (w * bpp + 7) / 8;
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < stride; ++i)
            s->Row(y)[i] = i < used ? static_cast<std::uint8_t>(y * 31 + i * 17 + 5) : 0;
    // Trailing bits of the last byte of 1- and 4-bit rows are not pixels: clear them.
    if ((w * bpp) % 8)
        for (int y = 0; y < h; ++y)
            s->Row(y)[used - 1] &= static_cast<std::uint8_t>(0xFF << (8 - (w * bpp) % 8));
    return s;
}

// Compares the bytes that carry pixels and leaves out the row padding, which may differ between
// surfaces. The size checks come first because the loops index both surfaces with the bounds of
// the first. The reserved byte of palette entries is not compared.
void ExpectSameBits(const Surface& a, const Surface& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    ASSERT_EQ(a.BitsPerPixel(), b.BitsPerPixel());
    const int used = (a.Width() * a.BitsPerPixel() + 7) / 8;
    for (int y = 0; y < a.Height(); ++y)
        EXPECT_EQ(0, std::memcmp(a.Row(y), b.Row(y), used)) << "row " << y;
    ASSERT_EQ(a.Palette().size(), b.Palette().size());
    for (size_t i = 0; i < a.Palette().size(); ++i) {
        EXPECT_EQ(a.Palette()[i].rgbRed, b.Palette()[i].rgbRed);
        EXPECT_EQ(a.Palette()[i].rgbGreen, b.Palette()[i].rgbGreen);
        EXPECT_EQ(a.Palette()[i].rgbBlue, b.Palette()[i].rgbBlue);
    }
}

// A bitmap file around an info header and the bytes after it (masks, table, pixels).
Bytes BmpFile(const Bytes& info, const Bytes& tableAndPixels, std::uint32_t offBitsAfterTable = 0) {
    Bytes f;
    // The file header takes 14 bytes.
    const std::uint32_t size = 14 + static_cast<std::uint32_t>(info.size() + tableAndPixels.size());
    Put16(f, 0x4D42);
    Put32(f, size);
    Put32(f, 0);
    // Callers here leave offBitsAfterTable at 0, so the stored offset points at the end of the
    // info header even when masks or a colour table follow. ReadBmp has to step over those itself
    // to reach the pixels.
    Put32(f, 14 + static_cast<std::uint32_t>(info.size()) + offBitsAfterTable);
    f.insert(f.end(), info.begin(), info.end());
    f.insert(f.end(), tableAndPixels.begin(), tableAndPixels.end());
    return f;
}

Bytes InfoHeader(int size, int w, int h, int bpp, std::uint32_t compression, std::uint32_t sizeImage = 0,
                 std::uint32_t colors = 0) {
    Bytes b;
    Put32(b, static_cast<std::uint32_t>(size));
    // Casting keeps the bit pattern of a negative height, which is how a BMP marks rows stored
    // from the top down.
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bpp));
    Put32(b, compression);
    Put32(b, sizeImage);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, colors);
    Put32(b, 0);
    // The fields above fill 40 bytes. A longer header gets zeros for the rest, for example 84
    // bytes for size 124, which a caller can then overwrite.
    b.resize(static_cast<size_t>(size), 0);
    return b;
}

} // namespace

TEST(BmpCodec, RoundTripsEveryDepthInBothRowOrders) {
    for (int bpp : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bpp << " bit, top-down " << topDown);
            auto src = Pattern(5, 3, bpp);
            TMemoryStream s;
            WriteBmp(s, *src, topDown);
            // Four bytes for each of 2^bpp entries: 4 << 8 is 1024 bytes for 8 bits. Deeper
            // pictures have no table.
            const std::size_t palette = bpp <= 8 ? 4u << bpp : 0;
            // At 24 bits the 15 bytes of a row are padded to 16, so the file takes 14 + 40 + 0 +
            // 48 = 102 bytes.
            EXPECT_EQ(static_cast<std::size_t>(s.Size()), 14 + 40 + palette + Surface::StrideFor(5, bpp) * 3);
            s.SetPosition(0);
            auto back = ReadBmp(s);
            EXPECT_EQ(s.Position(), s.Size());
            // Surface rows are numbered from the top in either case, so the stored order must not
            // show in the result.
            ExpectSameBits(*src, *back);
        }
}

TEST(BmpCodec, TwentyFourBitRowsArePaddedAndStoredBottomUp) {
    Surface src(5, 2, 24); // 15 bytes of pixels, 16 per row
    // The high digit tells the rows apart: the top row holds 0x10 to 0x1E, the bottom one 0x20 to
    // 0x2E.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 15; ++i)
            src.Row(y)[i] = static_cast<std::uint8_t>(0x10 * (y + 1) + i);
    TMemoryStream s;
    WriteBmp(s, src);
    const Bytes f = Content(s);
    ASSERT_EQ(f.size(), 14u + 40 + 32);
    // The pixels start after the 14-byte file header and the 40-byte info header, with no table
    // between.
    const std::uint8_t* bits = f.data() + 54;
    EXPECT_EQ(bits[0], 0x20);  // first stored row = bottom row (y = 1)
    EXPECT_EQ(bits[15], 0);    // padding
    EXPECT_EQ(bits[16], 0x10); // then the top row
    EXPECT_EQ(bits[31], 0);
}

TEST(BmpCodec, ReadsHandMadeVariants) {
    struct Case {
        const char* Name;
        std::function<Bytes()> File;
        int Bpp;
        std::vector<Pixel> Expected; // row by row, top first
    };
    // Pixels are 0xAARRGGBB. K is opaque black and also serves below as the mask that sets alpha
    // to full.
    const Pixel R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000;
    std::vector<Case> cases = {
        {"RLE8 with a run, a literal and end of line",
         [] {
             Bytes tail;
             // Written low byte first, 0x00RRGGBB comes out as blue, green, red, 0, the order of a
             // BMP colour table.
             for (Pixel p : {0x000000u, 0xFF0000u, 0x00FF00u})
                 Put32(tail, p);                                     // table: black, red, green
             // {3, 1} is a run of three pixels of index 1 and {0, 0} ends the line. {0, 3}
             // announces three literal indices, 2 1 2, followed by a zero that pads them to an
             // even count. {0, 1} ends the bitmap.
             Bytes rle = {3, 1, 0, 0, 0, 3, 2, 1, 2, 0, 0, 0, 0, 1}; // bottom: 3 x red; top: g r g
             tail.insert(tail.end(), rle.begin(), rle.end());
             return BmpFile(InfoHeader(40, 3, 2, 8, 1, static_cast<std::uint32_t>(rle.size()), 3), tail);
         },
         8,
         {G, R, G, R, R, R}},
        {"RLE4 with a delta that leaves pixels at index 0",
         [] {
             Bytes tail;
             for (Pixel p : {0x000000u, 0xFF0000u, 0x00FF00u})
                 Put32(tail, p);
             // {0, 2, 2, 1} moves two pixels right and one row on in storage order, which is the
             // top row since rows run bottom-up. {2, 0x12} then draws indices 1 and 2 from the two
             // halves of the byte. Pixels that were skipped keep index 0, black.
             Bytes rle = {0, 2, 2, 1, 2, 0x12, 0, 0, 0, 1}; // skip 2, down 1; "1 2"
             tail.insert(tail.end(), rle.begin(), rle.end());
             return BmpFile(InfoHeader(40, 4, 2, 4, 2, static_cast<std::uint32_t>(rle.size()), 3), tail);
         },
         4,
         {K, K, R, G, K, K, K, K}},
        {"16 bit, 5-6-5 bit fields",
         [] {
             Bytes tail;
             // With compression 3 and a 40-byte header the red, green and blue masks follow the
             // header as three 32-bit values.
             for (std::uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
                 Put32(tail, m);
             // Full 5- and 6-bit channels must widen to 0xFF, not 0xF8 or 0xFC. Two 16-bit pixels
             // fill the four bytes of a row, so no padding is needed.
             Put16(tail, 0xF800);
             Put16(tail, 0x07E0);
             return BmpFile(InfoHeader(40, 2, 1, 16, 3), tail);
         },
         24,
         {R, G}},
        {"the 12-byte header with a three-byte colour table",
         [] {
             Bytes info;
             // This header holds 16-bit fields after its size: width 2, height 1, one plane, 1 bit
             // per pixel.
             Put32(info, 12);
             Put16(info, 2);
             Put16(info, 1);
             Put16(info, 1);
             Put16(info, 1);
             // Table entries are blue, green, red without a fourth byte. The pixel byte 0x40 is
             // 01000000, so the first pixel has index 0 and the second index 1; three zeros pad
             // the row.
             Bytes tail = {0xFF, 0, 0, 0, 0, 0xFF, 0x40, 0, 0, 0}; // blue, red; pixels 0 1
             return BmpFile(info, tail);
         },
         1,
         {B, R}},
        {"the 124-byte header with an alpha mask, top-down",
         [] {
             Bytes info = InfoHeader(124, 2, -1, 32, 3);
             // In this header the masks sit inside it, from byte 40 on, in the order red, green,
             // blue, alpha.
             const std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
             for (int i = 0; i < 4; ++i)
                 std::memcpy(&info[40 + 4 * i], &masks[i], 4);
             Bytes tail;
             Put32(tail, 0x80FF0000);
             // Alpha 0 with a colour beneath it: the colour must survive the reading as well.
             Put32(tail, 0x0000FF00);
             return BmpFile(info, tail);
         },
         32,
         {0x80FF0000, 0x0000FF00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream s;
        Load(s, c.File());
        auto img = ReadBmp(s);
        EXPECT_EQ(s.Position(), s.Size());
        ASSERT_EQ(img->BitsPerPixel(), c.Bpp);
        // Alpha is compared as read for 32-bit results. For the other depths it is forced to full,
        // so the expected values can be written as opaque colours.
        std::vector<Pixel> got;
        for (int y = 0; y < img->Height(); ++y)
            for (int x = 0; x < img->Width(); ++x)
                got.push_back(img->GetPixel(x, y) | (c.Bpp == 32 ? 0 : K));
        EXPECT_EQ(got, c.Expected);
    }
}

TEST(BmpCodec, RefusesBrokenFiles) {
    // Makes a sound file of 102 bytes: two headers of 54 bytes and four rows of 12. Each case
    // starts from a new one, so damage does not carry over.
    auto good = [] {
        Surface s(4, 4, 24);
        TMemoryStream m;
        WriteBmp(m, s);
        return Content(m);
    };
    struct Case {
        const char* Name;
        std::function<void(Bytes&)> Break;
    } cases[] = {
        {"no signature", [](Bytes& b) { b[0] = 'X'; }},
        {"truncated pixels", [](Bytes& b) { b.resize(b.size() - 5); }},
        {"truncated header", [](Bytes& b) { b.resize(30); }},
        {"zero width", [](Bytes& b) { std::memset(&b[18], 0, 4); }},
        {"absurd size",
         [](Bytes& b) {
             // Width is stored at bytes 18 to 21 and height at 22 to 25, low byte first. Setting
             // the highest byte of each makes 4 into 0x7F000004.
             b[21] = 0x7F;
             b[25] = 0x7F;
         }},
        {"unknown depth", [](Bytes& b) { b[28] = 7; }},
        {"unknown header size", [](Bytes& b) { b[14] = 41; }},
        {"empty stream", [](Bytes& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        Bytes b = good();
        c.Break(b);
        TMemoryStream s;
        Load(s, b);
        EXPECT_THROW(ReadBmp(s), EInvalidGraphic) << c.Name;
    }
}

TEST(PngCodec, KeepsColourTypeAndTransparency) {
    struct Case {
        int ColorType;
        std::vector<Pixel> Pixels; // 3 x 2
        int StoredType = -1;       // when not the type asked for
        // 0 means that no key is expected, so a case cannot use black as its key.
        Pixel Key = 0;             // the transparent colour of a grey or RGB picture
    } cases[] = {
        {PNG_COLOR_RGBA, {0xFFFF0000, 0x8000FF00, 0x000000FF, 0x40102030, 0xFFFFFFFF, 0x01010101}},
        {PNG_COLOR_RGB, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF102030, 0xFFFFFFFF, 0xFF000000}},
        {PNG_COLOR_PALETTE, {0xFFFF0000, 0x00000000, 0x80FF0000, 0xFFFF0000, 0x00000000, 0xFF00FF00}},
        {PNG_COLOR_GRAY, {0xFF000000, 0xFF404040, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF, 0xFF010101}},
        {PNG_COLOR_GRAY_ALPHA, {0xFF000000, 0x80404040, 0x00808080, 0xFFC0C0C0, 0x10FFFFFF, 0xFF010101}},
        // One fully transparent colour stays a transparent colour of the same type.
        {PNG_COLOR_RGB,
         {0xFFFF0000, 0x00FF00FF, 0xFF0000FF, 0x00FF00FF, 0xFFFFFFFF, 0xFF000000},
         -1,
         0xFF00FF},
        {PNG_COLOR_GRAY,
         {0xFF000000, 0x00404040, 0xFF808080, 0xFFC0C0C0, 0x00404040, 0xFF010101},
         -1,
         0x404040},
        // Partial alpha cannot be one colour: the alpha channel is added instead of dropped.
        {PNG_COLOR_RGB,
         {0xFFFF0000, 0x80FF00FF, 0xFF0000FF, 0x00FF00FF, 0xFFFFFFFF, 0xFF000000},
         PNG_COLOR_RGBA},
        {PNG_COLOR_GRAY,
         {0xFF000000, 0x20404040, 0xFF808080, 0xFFC0C0C0, 0xFFFFFFFF, 0xFF010101},
         PNG_COLOR_GRAY_ALPHA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ColorType << " key " << c.Key);
        Surface src(3, 2, 32);
        // Index i runs along the rows: 4 is column 1 of row 1.
        for (int i = 0; i < 6; ++i)
            src.SetPixel(i % 3, i / 3, c.Pixels[i]);
        TMemoryStream s;
        WritePng(s, src, c.ColorType);
        s.SetPosition(0);
        PngInfo info;
        auto back = ReadPng(s, &info);
        EXPECT_EQ(s.Position(), s.Size());
        EXPECT_EQ(info.ColorType, c.StoredType < 0 ? c.ColorType : c.StoredType);
        // A key is expected just for the cases that name one. Alpha kept in a channel or in
        // palette entries must not be reported as a transparent colour.
        EXPECT_EQ(info.HasTransparentColor, c.Key != 0);
        if (c.Key) {
            EXPECT_EQ(info.TransparentColor & 0xFFFFFF, c.Key);
        }
        ASSERT_EQ(back->BitsPerPixel(), 32);
        // The comparison is exact, so the colour under a fully transparent pixel has to come back
        // too.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(back->GetPixel(i % 3, i / 3), c.Pixels[i]) << i;
        if (c.ColorType == PNG_COLOR_PALETTE) {
            EXPECT_TRUE(info.HasTransparency);
            // Six pixels with four distinct values. Opaque red and half transparent red need
            // separate entries, since alpha belongs to the entry.
            EXPECT_EQ(info.Palette.size(), 4u);
        }
    }
}

TEST(PngCodec, TransparentPixelsOfSeveralColoursShareAFreeKey) {
    // The transparent pixels differ, and one has the colour of an opaque pixel: a colour no opaque
    // pixel uses becomes the key, and every transparent pixel stays transparent.
    const Pixel pixels[] = {0xFF000000, 0x00000000, 0x00FFFFFF, 0xFF000001};
    // Both types can mark transparency with a single colour, so the two differing transparent
    // pixels have to be merged into one key.
    for (int type : {PNG_COLOR_RGB, PNG_COLOR_GRAY}) {
        SCOPED_TRACE(type);
        Surface src(4, 1, 32);
        for (int x = 0; x < 4; ++x)
            src.SetPixel(x, 0, pixels[x]);
        TMemoryStream s;
        WritePng(s, src, type);
        s.SetPosition(0);
        PngInfo info;
        auto back = ReadPng(s, &info);
        EXPECT_EQ(info.ColorType, type);
        EXPECT_TRUE(info.HasTransparentColor);
        EXPECT_EQ(back->GetPixel(0, 0), 0xFF000000u);
        // The writer may replace the colour of a transparent pixel by the key, so alpha alone is
        // checked here.
        EXPECT_EQ(back->GetPixel(1, 0) >> 24, 0u);
        EXPECT_EQ(back->GetPixel(2, 0) >> 24, 0u);
        // 0x000001 is not a grey and need not keep its exact colour in the grey picture, but it
        // must stay opaque and so must not match the key.
        EXPECT_EQ(back->GetPixel(3, 0) >> 24, 0xFFu);
    }
}

TEST(PngCodec, AutomaticTypeAndBrokenData) {
    Surface opaque(2, 2, 24);
    TMemoryStream s;
    WritePng(s, opaque);
    s.SetPosition(0);
    PngInfo info;
    ReadPng(s, &info);
    // No type was asked for: an opaque 24-bit surface is stored as RGB without an alpha channel.
    EXPECT_EQ(info.ColorType, PNG_COLOR_RGB);

    Bytes b = Content(s);
    // The IEND chunk takes 12 bytes. The other 8 are the checksum of the chunk before it and the
    // last four bytes of its data.
    b.resize(b.size() - 20); // IEND and part of the data lost
    Load(s, b);
    EXPECT_THROW(ReadPng(s), EInvalidGraphic);
    // Nine bytes are longer than the 8-byte PNG signature, so this fails on the content of the
    // signature and not on its length.
    Load(s, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_THROW(ReadPng(s), EInvalidGraphic);
}

TEST(JpegCodec, RoundTripStaysCloseAndStopsAtTheEnd) {
    Surface src(40, 24, 24);
    // A smooth gradient, which JPEG keeps well. The largest values are 39 * 6 = 234 and 23 * 10 =
    // 230, so neither channel spills into the next.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            src.SetPixel(x, y, 0xFF000000 | (x * 6 << 16) | (y * 10 << 8) | 0x60);
    TMemoryStream s;
    WriteJpeg(s, src, 95);
    s.SetPosition(0);
    auto back = ReadJpeg(s);
    EXPECT_EQ(s.Position(), s.Size());
    ASSERT_EQ(back->Width(), 40);
    ASSERT_EQ(back->Height(), 24);
    ASSERT_EQ(back->BitsPerPixel(), 24);
    long total = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) {
            const Pixel a = src.GetPixel(x, y), b = back->GetPixel(x, y);
            // Shifts 0, 8 and 16 pick blue, green and red; alpha is not compared, as JPEG has
            // none.
            for (int sh : {0, 8, 16})
                total += std::abs(int((a >> sh) & 0xFF) - int((b >> sh) & 0xFF));
        }
    // The mean error per channel over 2880 samples. Integer division rounds down, so the test
    // passes while the total stays below 8640.
    EXPECT_LT(total / (40 * 24 * 3), 3);

    // A start marker and one application segment whose length of 2 counts just the length field
    // itself, then the data ends before any frame.
    Load(s, Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 2});
    EXPECT_THROW(ReadJpeg(s), EInvalidGraphic);
}

TEST(PictureStreams, PicturesBackToBackReadOneAtATime) {
    auto bmp = Pattern(3, 3, 8);
    Surface rgba(2, 2, 32);
    rgba.SetPixel(1, 1, 0x80123456);
    Surface photo(17, 9, 24);
    photo.Fill(0xFF336699);
    IconFile icon;
    icon.Images.push_back({std::make_unique<Surface>(4, 4, 32), 0, 0, 32});

    TMemoryStream s;
    WriteBmp(s, *bmp);
    // The position after each write is the boundary at which the matching read must stop. A reader
    // that buffers ahead has to give back what it did not use.
    const auto afterBmp = s.Position();
    WriteJpeg(s, photo);
    const auto afterJpeg = s.Position();
    WritePng(s, rgba);
    const auto afterPng = s.Position();
    WriteIcon(s, icon);
    const auto afterIcon = s.Position();
    WriteBmp(s, *bmp, true);
    // A byte after the last picture shows that the final read does not run on to the end of the
    // stream.
    const std::uint8_t trailer = 0x5A;
    s.WriteBuffer(&trailer, 1);

    s.SetPosition(0);
    // DetectFormat has to leave the position where it was, since the reader that follows needs the
    // picture from its first byte.
    EXPECT_EQ(DetectFormat(s), PictureFormat::Bmp);
    ExpectSameBits(*bmp, *ReadBmp(s));
    EXPECT_EQ(s.Position(), afterBmp);
    EXPECT_EQ(DetectFormat(s), PictureFormat::Jpeg);
    EXPECT_EQ(ReadJpeg(s)->Width(), 17);
    EXPECT_EQ(s.Position(), afterJpeg);
    EXPECT_EQ(DetectFormat(s), PictureFormat::Png);
    EXPECT_EQ(ReadPng(s)->GetPixel(1, 1), 0x80123456u);
    EXPECT_EQ(s.Position(), afterPng);
    EXPECT_EQ(DetectFormat(s), PictureFormat::Icon);
    EXPECT_EQ(ReadIcon(s).Images.size(), 1u);
    EXPECT_EQ(s.Position(), afterIcon);
    ExpectSameBits(*bmp, *ReadBmp(s));
    std::uint8_t last = 0;
    EXPECT_EQ(s.Read(&last, 1), 1);
    EXPECT_EQ(last, trailer);
}

TEST(PictureStreams, BitmapWithoutFileSizeEndsAfterItsPixels) {
    Surface src(3, 1, 24);
    TMemoryStream s;
    WriteBmp(s, src);
    Bytes b = Content(s);
    std::memset(&b[2], 0, 4);  // bfSize left 0 by some writers
    std::memset(&b[10], 0, 4); // and bfOffBits too
    // With neither size nor offset given, the end must be worked out from the header: 54 bytes
    // plus one row of 9 bytes padded to 12 is 66. This extra byte is the 67th and must stay
    // unread.
    b.push_back(0x77);
    Load(s, b);
    ReadBmp(s);
    EXPECT_EQ(s.Position(), s.Size() - 1);
}

TEST(IconCodec, ImagesMaskAndHotSpots) {
    IconFile icon;
    icon.Cursor = true;
    for (int size : {16, 32}) {
        auto img = std::make_unique<Surface>(size, size, 32);
        img->Fill(0xFF00FF00);
        // Three kinds of pixel are checked after the round trip: fully transparent, half
        // transparent and, everywhere else, opaque green.
        img->SetPixel(0, 0, 0x00000000);
        img->SetPixel(size - 1, 0, 0x80FF0000);
        // The hot spot depends on the size, 8 and 4 for the small image, 16 and 8 for the large
        // one, so a mix-up between images would show.
        icon.Images.push_back({std::move(img), size / 2, size / 4, 32});
    }
    TMemoryStream s;
    WriteIcon(s, icon);
    s.SetPosition(0);
    EXPECT_EQ(DetectFormat(s), PictureFormat::Cursor);
    IconFile back = ReadIcon(s);
    EXPECT_TRUE(back.Cursor);
    ASSERT_EQ(back.Images.size(), 2u);
    const IconImage* small = back.Best(16);
    // Without a size the largest image is expected.
    const IconImage* large = back.Best();
    ASSERT_TRUE(small && large);
    EXPECT_EQ(small->Image->Width(), 16);
    EXPECT_EQ(large->Image->Width(), 32);
    EXPECT_EQ(large->HotSpotX, 16);
    EXPECT_EQ(large->HotSpotY, 8);
    EXPECT_EQ(small->Image->GetPixel(0, 0) >> 24, 0u);
    EXPECT_EQ(small->Image->GetPixel(15, 0), 0x80FF0000u);
    EXPECT_EQ(small->Image->GetPixel(5, 5), 0xFF00FF00u);
}

TEST(IconCodec, PaletteIconTakesTransparencyFromItsMask) {
    // One 2x2 4-bit image: colour rows then AND mask rows, both bottom-up.
    Bytes dib = InfoHeader(40, 2, 4, 4, 0);
    // The header above gives height 4 for a picture of 2 rows, because an icon counts its colour
    // rows and its mask rows together.
    for (Pixel p : {0x000000u, 0xFF0000u})
        Put32(dib, p); // black, red (as 0x00RRGGBB)
    // The header's colour count of 0 means a full table, so the two colours are followed by 14
    // unused entries to make 16.
    for (int i = 0; i < 16 - 2; ++i)
        Put32(dib, 0);
    // Two 4-bit pixels share the first byte, left pixel in the high half, and each row is padded
    // to 4 bytes.
    Bytes colour = {0x11, 0, 0, 0, 0x10, 0, 0, 0}; // bottom: red red; top: red black
    // One bit per pixel, highest bit first, where a set bit means transparent: 0x40 is 01000000
    // and marks column 1.
    Bytes mask = {0x00, 0, 0, 0, 0x40, 0, 0, 0};   // bottom: opaque; top: second pixel transparent
    dib.insert(dib.end(), colour.begin(), colour.end());
    dib.insert(dib.end(), mask.begin(), mask.end());
    Bytes file;
    // The directory header: a reserved 0, type 1 for an icon, and one entry.
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file.insert(file.end(), {2, 2, 16, 0});
    Put16(file, 1);
    Put16(file, 4);
    Put32(file, static_cast<std::uint32_t>(dib.size()));
    // The image data starts after the 6-byte directory header and one 16-byte entry.
    Put32(file, 22);
    file.insert(file.end(), dib.begin(), dib.end());
    TMemoryStream s;
    Load(s, file);
    IconFile icon = ReadIcon(s);
    ASSERT_EQ(icon.Images.size(), 1u);
    const Surface& img = *icon.Images[0].Image;
    // BitCount tells the depth stored in the file, although the image comes back with alpha in its
    // pixels.
    EXPECT_EQ(icon.Images[0].BitCount, 4);
    EXPECT_EQ(img.GetPixel(0, 0), 0xFFFF0000u);
    // Colour index 0 is plain black in the table; the mask alone makes this pixel transparent.
    EXPECT_EQ(img.GetPixel(1, 0) >> 24, 0u);
    EXPECT_EQ(img.GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(img.GetPixel(1, 1), 0xFFFF0000u);
}
