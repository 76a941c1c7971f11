// JPEG through libjpeg. The source manager reads the stream in blocks; after the end-of-image marker
// the stream is moved back over what was read ahead, so the stream ends up right after the picture.
#include "platform/gdi/CodecIO.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>

namespace gdi {

using namespace codec;

namespace {

constexpr std::size_t kBlock = 4096;
constexpr const char* kInvalidJpeg = "JPEG image is not valid";

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void OnError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}
void OnMessage(j_common_ptr) {}

// Errors jump back to the caller's setjmp; warnings and traces are dropped.
jpeg_error_mgr* SilentErrors(ErrorManager& err) {
    jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.output_message = OnMessage;
    return &err.base;
}

struct Source {
    jpeg_source_mgr base;
    TStream* stream;
    JOCTET buffer[kBlock];
    static constexpr JOCTET kEnd[2] = {0xFF, JPEG_EOI};
};

void InitSource(j_decompress_ptr) {}

boolean FillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    const std::int64_t n = src->stream->Read(src->buffer, kBlock);
    if (n <= 0) {
        // A truncated picture: feed an end marker so that the decoder stops.
        src->base.next_input_byte = Source::kEnd;
        src->base.bytes_in_buffer = 2;
        return TRUE;
    }
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = static_cast<std::size_t>(n);
    return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    while (count > 0) {
        if (src->base.bytes_in_buffer == 0) FillInput(cinfo);
        const std::size_t step =
            std::min<std::size_t>(static_cast<std::size_t>(count), src->base.bytes_in_buffer);
        src->base.next_input_byte += step;
        src->base.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

void TermSource(j_decompress_ptr) {}

struct DecodeState {
    std::unique_ptr<Surface> surface;
    std::vector<JOCTET> line;
    std::size_t unread = 0;
    bool fromStream = true;
};

// Bytes of the picture still to come: what the stream holds and what the source has read ahead.
std::int64_t InputLeft(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<Source*>(cinfo->src);
    return Remaining(*src->stream) + static_cast<std::int64_t>(src->base.bytes_in_buffer);
}

// Every 8 x 8 block of the most finely sampled component costs at least one bit of coded data in
// any scan. A header that claims more blocks than the data left can code is refused before the
// decoder allocates for the whole picture (a progressive picture's coefficients are all held).
// Arithmetic coding could pack flat blocks tighter; no writer in use makes such pictures.
bool DataCanCover(j_decompress_ptr cinfo) {
    constexpr std::int64_t kBlockSide = 8;
    const std::int64_t w = cinfo->image_width, h = cinfo->image_height;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) return false;
    const std::int64_t blocks = ((w + kBlockSide - 1) / kBlockSide) * ((h + kBlockSide - 1) / kBlockSide);
    return blocks <= 8 * InputLeft(cinfo);
}

bool DecodeInto(jpeg_decompress_struct& cinfo, ErrorManager& err, DecodeState& d) {
    if (setjmp(err.jump)) return false;
    jpeg_read_header(&cinfo, TRUE);
    if (!DataCanCover(&cinfo)) return false;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    if (w <= 0 || h <= 0 || static_cast<std::int64_t>(w) * h > kMaxPixels) return false;
    d.surface = std::make_unique<Surface>(w, h, 24);
    d.line.resize(static_cast<std::size_t>(w) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? d.line.data() : d.surface->Row(y);
        jpeg_read_scanlines(&cinfo, &row, 1);
        if (cmyk) {
            // Pictures with CMYK data are written inverted (Adobe's convention).
            std::uint8_t* out = d.surface->Row(y);
            for (int x = 0; x < w; ++x) {
                const JOCTET* p = &d.line[static_cast<std::size_t>(x) * 4];
                out[3 * x] = static_cast<std::uint8_t>(p[2] * p[3] / 255);
                out[3 * x + 1] = static_cast<std::uint8_t>(p[1] * p[3] / 255);
                out[3 * x + 2] = static_cast<std::uint8_t>(p[0] * p[3] / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    d.unread = cinfo.src->bytes_in_buffer;
    d.fromStream = cinfo.src->next_input_byte != Source::kEnd;
    return true;
}

struct Destination {
    jpeg_destination_mgr base;
    TStream* stream;
    JOCTET buffer[kBlock];
    bool failed = false;
};

void InitDestination(j_compress_ptr cinfo) {
    auto* dst = reinterpret_cast<Destination*>(cinfo->dest);
    dst->base.next_output_byte = dst->buffer;
    dst->base.free_in_buffer = kBlock;
}

boolean EmptyOutput(j_compress_ptr cinfo) {
    auto* dst = reinterpret_cast<Destination*>(cinfo->dest);
    if (dst->stream->Write(dst->buffer, kBlock) != static_cast<std::int64_t>(kBlock)) dst->failed = true;
    dst->base.next_output_byte = dst->buffer;
    dst->base.free_in_buffer = kBlock;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo) {
    auto* dst = reinterpret_cast<Destination*>(cinfo->dest);
    const std::size_t n = kBlock - dst->base.free_in_buffer;
    if (n && dst->stream->Write(dst->buffer, static_cast<std::int64_t>(n)) != static_cast<std::int64_t>(n))
        dst->failed = true;
}

bool EncodeFrom(jpeg_compress_struct& cinfo, ErrorManager& err, const Surface& s, std::vector<JOCTET>& line,
                std::vector<Pixel>& pixels, int quality) {
    if (setjmp(err.jump)) return false;
    cinfo.image_width = static_cast<JDIMENSION>(s.Width());
    cinfo.image_height = static_cast<JDIMENSION>(s.Height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        JSAMPROW row;
        if (s.BitsPerPixel() == 24) {
            row = const_cast<JSAMPROW>(s.Row(y));
        } else {
            s.ReadRow(y, 0, s.Width(), pixels.data());
            for (int x = 0; x < s.Width(); ++x) {
                line[3 * x] = static_cast<JOCTET>(pixels[x]);
                line[3 * x + 1] = static_cast<JOCTET>(pixels[x] >> 8);
                line[3 * x + 2] = static_cast<JOCTET>(pixels[x] >> 16);
            }
            row = line.data();
        }
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

// Frees the decoder however the decode ends (an allocation failure leaves by exception).
struct Decompressor {
    jpeg_decompress_struct cinfo{};
    ErrorManager err{};
    Decompressor() {
        cinfo.err = SilentErrors(err);
        jpeg_create_decompress(&cinfo);
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
};

std::unique_ptr<Surface> ReadJpegImage(TStream& stream) {
    Decompressor dec;
    jpeg_decompress_struct& cinfo = dec.cinfo;
    auto src = std::make_unique<Source>();
    src->stream = &stream;
    src->base.init_source = InitSource;
    src->base.fill_input_buffer = FillInput;
    src->base.skip_input_data = SkipInput;
    src->base.resync_to_restart = jpeg_resync_to_restart;
    src->base.term_source = TermSource;
    src->base.bytes_in_buffer = 0;
    src->base.next_input_byte = nullptr;
    cinfo.src = &src->base;
    DecodeState d;
    if (!DecodeInto(cinfo, dec.err, d) || !d.surface) throw EInvalidGraphic(kInvalidJpeg);
    if (d.fromStream && d.unread) stream.Seek(-static_cast<std::int64_t>(d.unread), soCurrent);
    return std::move(d.surface);
}

} // namespace

std::unique_ptr<Surface> ReadJpeg(TStream& stream) {
    return GuardMemory(kInvalidJpeg, [&] { return ReadJpegImage(stream); });
}

void WriteJpeg(TStream& stream, const Surface& surface, int quality) {
    if (surface.Empty()) throw EInvalidGraphic("Cannot write an empty JPEG image");
    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = SilentErrors(err);
    jpeg_create_compress(&cinfo);
    auto dst = std::make_unique<Destination>();
    dst->stream = &stream;
    dst->base.init_destination = InitDestination;
    dst->base.empty_output_buffer = EmptyOutput;
    dst->base.term_destination = TermDestination;
    cinfo.dest = &dst->base;
    std::vector<JOCTET> line(static_cast<std::size_t>(surface.Width()) * 3);
    std::vector<Pixel> pixels(static_cast<std::size_t>(surface.Width()));
    const bool ok = EncodeFrom(cinfo, err, surface, line, pixels, quality);
    jpeg_destroy_compress(&cinfo);
    if (!ok || dst->failed) throw EInvalidGraphic("Cannot write a JPEG image");
}

} // namespace gdi
