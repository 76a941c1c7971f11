// PNG through libpng. libpng reports errors by longjmp, so the functions that call it keep every
// object with a destructor outside the frame that calls setjmp.
#include "platform/gdi/CodecIO.h"

#include <png.h>

#include <algorithm>
#include <map>
#include <new>

namespace gdi {

using namespace codec;

namespace {

constexpr const char* kInvalidPng = "PNG image is not valid";
// No chunk of a picture we read needs more (pixel data is streamed, not held as one chunk), and at
// most this many ancillary chunks are kept.
constexpr png_alloc_size_t kMaxChunkBytes = png_alloc_size_t(1) << 22;
constexpr png_uint_32 kMaxCachedChunks = 128;
// Deflate packs at most this many bytes into one.
constexpr std::int64_t kMaxDeflateRatio = 1032;

// Ancillary chunks no picture of ours needs. libpng allocates a text or palette chunk's declared
// length before reading it, past the chunk size cap: skipped unread, a few bytes that declare 2 GB
// cost nothing.
constexpr png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0sPLT\0iCCP\0eXIf\0hIST\0pCAL\0sCAL";
constexpr int kSkippedChunkCount = (sizeof kSkippedChunks) / 5;

// libpng's memory comes from the program's allocator, like every other picture buffer's.
png_voidp AllocateForPng(png_structp, png_alloc_size_t size) {
    return ::operator new(size, std::nothrow);
}

void FreeForPng(png_structp, png_voidp p) {
    ::operator delete(p);
}

void ReadCallback(png_structp png, png_bytep data, png_size_t length) {
    auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
    if (stream->Read(data, static_cast<std::int64_t>(length)) != static_cast<std::int64_t>(length))
        png_error(png, "unexpected end of data");
}

void WriteCallback(png_structp png, png_bytep data, png_size_t length) {
    auto* stream = static_cast<TStream*>(png_get_io_ptr(png));
    if (stream->Write(data, static_cast<std::int64_t>(length)) != static_cast<std::int64_t>(length))
        png_error(png, "write failed");
}

void FlushCallback(png_structp) {}

void WarningCallback(png_structp, png_const_charp) {}

// Errors end the decode through the setjmp of the calling function, silently.
[[noreturn]] void ErrorCallback(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// State of one decode, kept outside the setjmp frame.
struct Decode {
    PngInfo info;
    std::unique_ptr<Surface> surface;
    std::vector<png_bytep> rows;
};

bool DecodeInto(png_structp png, png_infop pi, Decode& d) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, pi);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0, interlace = 0;
    png_get_IHDR(png, pi, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || static_cast<std::int64_t>(w) * h > kMaxPixels) png_error(png, "bad size");
    // The rows (each with its filter byte) come from the compressed data that is left; a header
    // that claims more rows than that data can inflate to is refused before the picture is allocated.
    const std::int64_t rawBytes = static_cast<std::int64_t>(h) * (1 + png_get_rowbytes(png, pi));
    if (rawBytes > kMaxDeflateRatio * Remaining(*static_cast<TStream*>(png_get_io_ptr(png))))
        png_error(png, "more rows than data");
    d.info.ColorType = type;
    d.info.BitDepth = depth;
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_colorp plte = nullptr;
        int count = 0;
        if (png_get_PLTE(png, pi, &plte, &count)) {
            d.info.Palette.resize(count);
            for (int i = 0; i < count; ++i)
                d.info.Palette[i] = {plte[i].blue, plte[i].green, plte[i].red, 255};
        }
    }
    if (png_get_valid(png, pi, PNG_INFO_tRNS)) {
        png_bytep alphas = nullptr;
        int count = 0;
        png_color_16p color = nullptr;
        png_get_tRNS(png, pi, &alphas, &count, &color);
        d.info.HasTransparency = true;
        if (type == PNG_COLOR_TYPE_PALETTE) {
            for (int i = 0; i < count && i < static_cast<int>(d.info.Palette.size()); ++i)
                d.info.Palette[i].rgbReserved = alphas[i];
        } else if (color) {
            auto scale = [depth](png_uint_16 v) {
                return static_cast<Pixel>(depth == 16 ? v >> 8 : v * 255 / ((1 << depth) - 1));
            };
            d.info.HasTransparentColor = true;
            if (type == PNG_COLOR_TYPE_GRAY) {
                const Pixel g = scale(color->gray);
                d.info.TransparentColor = 0xFF000000u | (g << 16) | (g << 8) | g;
            } else {
                d.info.TransparentColor =
                    0xFF000000u | (scale(color->red) << 16) | (scale(color->green) << 8) | scale(color->blue);
            }
        }
    }
    png_set_expand(png); // palette -> RGB, low-depth grey -> 8 bits, tRNS -> alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, pi);
    d.surface = std::make_unique<Surface>(static_cast<int>(w), static_cast<int>(h), 32);
    d.rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y)
        d.rows[y] = d.surface->Row(static_cast<int>(y));
    png_read_image(png, d.rows.data());
    png_read_end(png, nullptr); // consumes the chunks up to IEND, nothing more
    return true;
}

struct Encode {
    int colorType = PNG_COLOR_RGBA;
    int width = 0, height = 0;
    std::vector<png_color> palette;
    std::vector<png_byte> alphas;
    bool keyed = false; // grey or RGB with one fully transparent colour (tRNS)
    png_color_16 key{};
    std::vector<std::uint8_t> data; // the rows, packed
    std::vector<png_bytep> rows;
};

bool EncodeFrom(png_structp png, png_infop pi, Encode& e) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, pi, e.width, e.height, 8, e.colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (e.colorType == PNG_COLOR_PALETTE) {
        png_set_PLTE(png, pi, e.palette.data(), static_cast<int>(e.palette.size()));
        if (!e.alphas.empty())
            png_set_tRNS(png, pi, e.alphas.data(), static_cast<int>(e.alphas.size()), nullptr);
    } else if (e.keyed) {
        png_set_tRNS(png, pi, nullptr, 0, &e.key);
    }
    png_write_info(png, pi);
    png_write_image(png, e.rows.data());
    png_write_end(png, nullptr);
    return true;
}

// The value a grey or RGB row stores for a pixel (grey keeps the green channel).
Pixel StoredColour(Pixel p, bool grey) {
    const Pixel g = (p >> 8) & 0xFF;
    return grey ? (g << 16) | (g << 8) | g : p & 0xFFFFFF;
}

// Grey and RGB keep transparency only as one fully transparent colour that no opaque pixel has.
// Picks that colour for pixels that are all either opaque or fully transparent: the transparent
// pixels' own colour when they share one, else the first colour no opaque pixel uses. Returns false
// when no key can stand for the alpha (partial alpha, or every colour taken).
bool ChooseKey(const std::vector<Pixel>& pixels, bool grey, Pixel& key) {
    std::vector<Pixel> opaque, clear;
    for (Pixel p : pixels) {
        const Pixel a = p >> 24;
        if (a != 0 && a != 0xFF) return false;
        (a ? opaque : clear).push_back(StoredColour(p, grey));
    }
    std::sort(opaque.begin(), opaque.end());
    auto used = [&](Pixel c) { return std::binary_search(opaque.begin(), opaque.end(), c); };
    const bool shared = std::all_of(clear.begin(), clear.end(), [&](Pixel c) { return c == clear[0]; });
    if (shared && !used(clear[0])) {
        key = clear[0];
        return true;
    }
    const Pixel step = grey ? 0x010101 : 1;
    for (Pixel c = 0;; c += step) {
        if (!used(c)) {
            key = c;
            return true;
        }
        if (c == 0xFFFFFF) return false;
    }
}

} // namespace

namespace {

// Frees the reader however the decode ends (an allocation failure leaves by exception).
struct ReadStruct {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

std::unique_ptr<Surface> ReadPngImage(TStream& stream, PngInfo* info) {
    ReadStruct r;
    r.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback, nullptr,
                                     AllocateForPng, FreeForPng);
    if (!r.png) throw EInvalidGraphic(kInvalidPng);
    r.info = png_create_info_struct(r.png);
    if (!r.info) throw EInvalidGraphic(kInvalidPng);
    png_set_read_fn(r.png, &stream, ReadCallback);
    png_set_user_limits(r.png, static_cast<png_uint_32>(kMaxPixels), static_cast<png_uint_32>(kMaxPixels));
    png_set_chunk_malloc_max(r.png, kMaxChunkBytes);
    png_set_chunk_cache_max(r.png, kMaxCachedChunks);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks, kSkippedChunkCount);
    Decode d;
    if (!DecodeInto(r.png, r.info, d)) throw EInvalidGraphic(kInvalidPng);
    if (info) *info = std::move(d.info);
    return std::move(d.surface);
}

} // namespace

std::unique_ptr<Surface> ReadPng(TStream& stream, PngInfo* info) {
    return GuardMemory(kInvalidPng, [&] { return ReadPngImage(stream, info); });
}

void WritePng(TStream& stream, const Surface& surface, int colorType) {
    Encode e;
    e.width = surface.Width();
    e.height = surface.Height();
    if (e.width <= 0 || e.height <= 0) throw EInvalidGraphic("Cannot write an empty PNG image");
    std::vector<Pixel> pixels(static_cast<std::size_t>(e.width) * e.height);
    for (int y = 0; y < e.height; ++y)
        surface.ReadRow(y, 0, e.width, &pixels[static_cast<std::size_t>(y) * e.width]);
    const bool opaque = std::all_of(pixels.begin(), pixels.end(), [](Pixel p) { return (p >> 24) == 0xFF; });
    if (colorType < 0) colorType = opaque ? PNG_COLOR_RGB : PNG_COLOR_RGBA;

    std::map<Pixel, int> indices;
    if (colorType == PNG_COLOR_PALETTE) {
        for (Pixel p : pixels) {
            if (indices.size() > 256) break;
            indices.emplace(p, 0);
        }
        if (indices.size() > 256) {
            colorType = PNG_COLOR_RGBA;
        } else {
            // Entries with alpha first, so that the tRNS chunk stays short.
            std::vector<Pixel> order;
            for (auto& [p, i] : indices)
                order.push_back(p);
            std::stable_sort(order.begin(), order.end(),
                             [](Pixel a, Pixel b) { return (a >> 24) < (b >> 24); });
            bool anyAlpha = false;
            for (std::size_t i = 0; i < order.size(); ++i) {
                indices[order[i]] = static_cast<int>(i);
                const Pixel p = order[i];
                e.palette.push_back({static_cast<png_byte>(p >> 16), static_cast<png_byte>(p >> 8),
                                     static_cast<png_byte>(p)});
                if ((p >> 24) != 0xFF) anyAlpha = true;
            }
            if (anyAlpha)
                for (Pixel p : order) {
                    if ((p >> 24) == 0xFF) break;
                    e.alphas.push_back(static_cast<png_byte>(p >> 24));
                }
        }
    }
    if ((colorType == PNG_COLOR_GRAY || colorType == PNG_COLOR_RGB) && !opaque) {
        const bool grey = colorType == PNG_COLOR_GRAY;
        Pixel key = 0;
        if (ChooseKey(pixels, grey, key)) {
            e.keyed = true;
            e.key.red = static_cast<png_uint_16>(key >> 16 & 0xFF);
            e.key.green = static_cast<png_uint_16>(key >> 8 & 0xFF);
            e.key.blue = static_cast<png_uint_16>(key & 0xFF);
            e.key.gray = e.key.green;
            for (Pixel& p : pixels)
                if ((p >> 24) == 0) p = key;
        } else {
            colorType = grey ? PNG_COLOR_GRAY_ALPHA : PNG_COLOR_RGBA;
        }
    }
    e.colorType = colorType;
    const int channels = colorType == PNG_COLOR_GRAY         ? 1
                         : colorType == PNG_COLOR_GRAY_ALPHA ? 2
                         : colorType == PNG_COLOR_RGB        ? 3
                         : colorType == PNG_COLOR_PALETTE    ? 1
                                                             : 4;
    const std::size_t stride = static_cast<std::size_t>(e.width) * channels;
    e.data.resize(stride * e.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Pixel p = pixels[i];
        std::uint8_t* d = &e.data[i * channels];
        const auto r = static_cast<std::uint8_t>(p >> 16), g = static_cast<std::uint8_t>(p >> 8),
                   b = static_cast<std::uint8_t>(p), a = static_cast<std::uint8_t>(p >> 24);
        switch (colorType) {
        case PNG_COLOR_GRAY:
            d[0] = g;
            break;
        case PNG_COLOR_GRAY_ALPHA:
            d[0] = g;
            d[1] = a;
            break;
        case PNG_COLOR_RGB:
            d[0] = r;
            d[1] = g;
            d[2] = b;
            break;
        case PNG_COLOR_PALETTE:
            d[0] = static_cast<std::uint8_t>(indices[p]);
            break;
        default:
            d[0] = r;
            d[1] = g;
            d[2] = b;
            d[3] = a;
            break;
        }
    }
    e.rows.resize(e.height);
    for (int y = 0; y < e.height; ++y)
        e.rows[y] = &e.data[static_cast<std::size_t>(y) * stride];

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback);
    if (!png) throw EInvalidGraphic("Cannot write a PNG image");
    png_infop pi = png_create_info_struct(png);
    png_set_write_fn(png, &stream, WriteCallback, FlushCallback);
    const bool ok = pi && EncodeFrom(png, pi, e);
    png_destroy_write_struct(&png, pi ? &pi : nullptr);
    if (!ok) throw EInvalidGraphic("Cannot write a PNG image");
}

} // namespace gdi
