// Pictures from outside are held to what their bytes can carry: tiny files that declare huge sizes
// are refused before anything large is allocated, a failed allocation reads as an invalid picture,
// and a bitmap in a stream ends right after its pixel rows.
#include "platform/gdi/Codec.h"

#include "tests/support/ReplacedNew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <vector>

// The test program's allocator records the largest single request and can refuse large ones, so that
// a test sees what a reader asks for without the machine having to give it.
namespace {
std::atomic<std::size_t> gLargest{0};
std::atomic<std::size_t> gRefuseAbove{0}; // 0: refuse nothing

void* Allocate(std::size_t n) {
    std::size_t seen = gLargest.load();
    while (n > seen && !gLargest.compare_exchange_weak(seen, n)) {
    }
    const std::size_t limit = gRefuseAbove.load();
    if (limit && n > limit) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* TestNew(std::size_t n) {
    return Allocate(n);
}

void TestDelete(void* p) noexcept {
    std::free(p);
}

using namespace gdi;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void SetBig32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

Bytes Content(TMemoryStream& s) {
    const auto* p = static_cast<const std::uint8_t*>(s.Memory());
    return Bytes(p, p + s.Size());
}

template <class Write> Bytes Written(Write write) {
    TMemoryStream m;
    write(m);
    return Content(m);
}

// A bitmap file: file header, a 40-byte info header, then `after` (table and pixels).
Bytes Bmp(std::uint32_t fileSize, std::uint32_t offBits, int w, int h, int bpp, std::uint32_t compression,
          std::uint32_t sizeImage, const Bytes& after) {
    Bytes b;
    Put16(b, 0x4D42);
    Put32(b, fileSize);
    Put32(b, 0);
    Put32(b, offBits);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(h));
    Put16(b, 1);
    Put16(b, static_cast<std::uint32_t>(bpp));
    Put32(b, compression);
    Put32(b, sizeImage);
    for (int i = 0; i < 4; ++i)
        Put32(b, 0);
    b.insert(b.end(), after.begin(), after.end());
    return b;
}

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// A real small PNG whose header then claims another size (with its checksum mended).
Bytes PngClaiming(std::uint32_t w, std::uint32_t h) {
    Surface s(2, 2, 32);
    Bytes b = Written([&](TStream& m) { WritePng(m, s); });
    constexpr std::size_t kIhdrType = 12, kIhdrData = 16, kIhdrCrc = 29;
    SetBig32(b, kIhdrData, w);
    SetBig32(b, kIhdrData + 4, h);
    SetBig32(b, kIhdrCrc, Crc32(&b[kIhdrType], 17));
    return b;
}

// A real small PNG with a chunk of Type after its header that declares Length bytes and holds a
// few: the file is cut there.
Bytes PngWithChunkClaiming(const char* Type, std::uint32_t Length) {
    Surface s(1, 1, 32);
    Bytes b = Written([&](TStream& m) { WritePng(m, s); });
    constexpr std::size_t kAfterHeader = 33; // signature and the header chunk
    b.resize(kAfterHeader);
    Bytes chunk(8 + 16, 'x');
    SetBig32(chunk, 0, Length);
    std::memcpy(&chunk[4], Type, 4);
    b.insert(b.end(), chunk.begin(), chunk.end());
    return b;
}

// A real small JPEG whose frame header then claims another size.
Bytes JpegClaiming(std::uint16_t w, std::uint16_t h) {
    Surface s(8, 8, 24);
    Bytes b = Written([&](TStream& m) { WriteJpeg(m, s); });
    for (std::size_t i = 0; i + 8 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            b[i + 5] = static_cast<std::uint8_t>(h >> 8);
            b[i + 6] = static_cast<std::uint8_t>(h);
            b[i + 7] = static_cast<std::uint8_t>(w >> 8);
            b[i + 8] = static_cast<std::uint8_t>(w);
            break;
        }
    return b;
}

// An icon directory of one entry that claims `size` bytes at offset 22, and 16 bytes of data.
Bytes IconClaiming(std::uint32_t size) {
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);
    Put16(b, 1);
    b.insert(b.end(), {32, 32, 0, 0});
    Put16(b, 1);
    Put16(b, 32);
    Put32(b, size);
    Put32(b, 22);
    b.resize(b.size() + 16, 0);
    return b;
}

void Load(TMemoryStream& s, const Bytes& b) {
    s.Clear();
    s.WriteBuffer(b.data(), static_cast<std::int64_t>(b.size()));
    s.SetPosition(0);
}

void ReadAny(TStream& s) {
    switch (DetectFormat(s)) {
    case PictureFormat::Bmp:
        ReadBmp(s);
        break;
    case PictureFormat::Png:
        ReadPng(s);
        break;
    case PictureFormat::Jpeg:
        ReadJpeg(s);
        break;
    case PictureFormat::Icon:
    case PictureFormat::Cursor:
        ReadIcon(s);
        break;
    case PictureFormat::Unknown:
        FAIL() << "not a picture";
    }
}

} // namespace

TEST(PictureLimits, TinyFilesClaimingHugeSizesAreRefusedWithoutLargeAllocations) {
    constexpr std::size_t kSmall = std::size_t(1) << 20;
    struct Case {
        const char* Name;
        Bytes File;
    } cases[] = {
        {"bitmap whose pixel offset lies 4 GB on", Bmp(58, 0xF0000000u, 1, 1, 24, 0, 0, {0, 0, 0, 0})},
        {"RLE bitmap whose image size claims 4 GB", Bmp(62, 54, 64, 64, 8, 1, 0xF0000000u, {0, 1, 0, 0})},
        {"RLE bitmap of 16000 x 16000 in 8 bytes of data",
         Bmp(62 + 1024, 0, 16000, 16000, 8, 1, 8,
             [] {
                 Bytes b(1024, 0);
                 b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 1});
                 return b;
             }())},
        {"24-bit bitmap of 8000 x 8000 in 4 bytes", Bmp(58, 54, 8000, 8000, 24, 0, 0, {0, 0, 0, 0})},
        {"icon entry claiming 256 MB", IconClaiming(1u << 28)},
        {"icon entry claiming 4 GB", IconClaiming(0xFFFFFFF0u)},
        {"PNG header of 16000 x 16000", PngClaiming(16000, 16000)},
        {"PNG header of 1 x 2000000000", PngClaiming(1, 2000000000)},
        {"JPEG frame of 16000 x 16000", JpegClaiming(16000, 16000)},
        {"PNG text chunk claiming 2 GB", PngWithChunkClaiming("tEXt", 0x7FFFFFF0u)},
        {"PNG compressed text chunk claiming 2 GB", PngWithChunkClaiming("zTXt", 0x7FFFFFF0u)},
        {"PNG international text chunk claiming 2 GB", PngWithChunkClaiming("iTXt", 0x7FFFFFF0u)},
        {"PNG suggested palette claiming 2 GB", PngWithChunkClaiming("sPLT", 0x7FFFFFF0u)},
        {"PNG colour profile claiming 2 GB", PngWithChunkClaiming("iCCP", 0x7FFFFFF0u)},
    };
    // Requests beyond 64 MB fail rather than take the machine's memory.
    gRefuseAbove = std::size_t(64) << 20;
    for (const Case& c : cases) {
        TMemoryStream s;
        Load(s, c.File);
        gLargest = 0;
        EXPECT_THROW(ReadAny(s), EInvalidGraphic) << c.Name;
        EXPECT_LT(gLargest.load(), kSmall) << c.Name << " (" << c.File.size() << " bytes)";
    }
    gRefuseAbove = 0;
}

TEST(PictureLimits, AllocationFailuresReadAsInvalidPictures) {
    // Sound pictures of 512 x 512, read while the allocator refuses anything over 64 KB.
    Surface s(512, 512, 32);
    struct Case {
        const char* Name;
        Bytes File;
    } cases[] = {
        {"bitmap", Written([&](TStream& m) { WriteBmp(m, s); })},
        {"PNG", Written([&](TStream& m) { WritePng(m, s); })},
        {"JPEG", Written([&](TStream& m) { WriteJpeg(m, s); })},
        {"icon", Written([&](TStream& m) {
             IconFile icon;
             icon.Images.push_back({std::make_unique<Surface>(256, 256, 32), 0, 0, 32});
             WriteIcon(m, icon);
         })},
    };
    for (const Case& c : cases) {
        TMemoryStream m;
        Load(m, c.File);
        ASSERT_NO_THROW(ReadAny(m)) << c.Name;
        m.SetPosition(0);
        gRefuseAbove = 64 * 1024;
        try {
            ReadAny(m);
            ADD_FAILURE() << c.Name << " was read without memory";
        } catch (const EInvalidGraphic&) {
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << c.Name << ": the allocation failure escaped as std::bad_alloc";
        }
        gRefuseAbove = 0;
    }
}

TEST(PictureLimits, BitmapEndsAfterItsPixelRowsWhateverItsFileSizeClaims) {
    // A writer elsewhere put a larger file size in the header; the next picture follows the rows.
    Surface first(2, 2, 24), second(3, 1, 8);
    Bytes b = Written([&](TStream& m) { WriteBmp(m, first); });
    const std::size_t firstEnd = b.size();
    Set32(b, 2, static_cast<std::uint32_t>(firstEnd + 40));
    Bytes next = Written([&](TStream& m) { WriteBmp(m, second); });
    b.insert(b.end(), next.begin(), next.end());
    TMemoryStream s;
    Load(s, b);
    ReadBmp(s);
    EXPECT_EQ(s.Position(), static_cast<std::int64_t>(firstEnd));
    auto back = ReadBmp(s);
    EXPECT_EQ(back->Width(), 3);
    EXPECT_EQ(s.Position(), s.Size());
}
