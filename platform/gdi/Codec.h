// Picture file formats: BMP, PNG, JPEG and icon/cursor files, read from and written to streams.
//
// Every reader consumes exactly one picture: the stream is left right after it, so that pictures
// stored back to back (a compressed skin, a form's binary data) read one at a time. Readers raise
// EInvalidGraphic on data they cannot decode, and leave the stream position undefined then.
#pragma once

#include "platform/core/Exception.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Surface.h"

#include <memory>
#include <vector>

class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

namespace gdi {

// ---- BMP ----------------------------------------------------------------------------------------
// Reads a bitmap file (file header, then a 12, 40, 52, 56, 108 or 124 byte info header): 1, 4 and 8
// bit pictures keep their indices and colour table, 24 and 32 bit ones their bytes (the fourth byte of
// a 32-bit pixel is kept as it is), 16-bit and bit-field pictures become 24 or 32 bit, RLE8 and RLE4
// pictures become 8 and 4 bit. The surface is top-down.
std::unique_ptr<Surface> ReadBmp(TStream& stream);
// Writes a bitmap file in the surface's own depth and colour table, with a 40-byte info header;
// rows bottom-up, or top-down (negative height) when asked.
void WriteBmp(TStream& stream, const Surface& surface, bool topDown = false);

// ---- PNG ----------------------------------------------------------------------------------------
constexpr int PNG_COLOR_GRAY = 0;
constexpr int PNG_COLOR_RGB = 2;
constexpr int PNG_COLOR_PALETTE = 3;
constexpr int PNG_COLOR_GRAY_ALPHA = 4;
constexpr int PNG_COLOR_RGBA = 6;

// What a PNG file held before it was decoded to 32 bits.
struct PngInfo {
    int ColorType = PNG_COLOR_RGBA;
    int BitDepth = 8;
    std::vector<win::RGBQUAD> Palette; // colour type 3 (rgbReserved = the entry's alpha)
    bool HasTransparency = false;      // a tRNS chunk (palette alphas or one transparent colour)
    bool HasTransparentColor = false;  // colour types 0 and 2: one colour is fully transparent
    Pixel TransparentColor = 0;        // that colour, 0xFFRRGGBB (8-bit scaled)
};
// Decodes to a 32-bit surface with straight alpha (palette transparency and transparent colours
// become alpha 0).
std::unique_ptr<Surface> ReadPng(TStream& stream, PngInfo* info = nullptr);
// Writes a 32-bit (or any) surface as an 8-bit-per-channel PNG of the given colour type: gray takes
// the green channel, palette builds a table of the distinct colours (with a tRNS chunk when any is
// not opaque; more than 256 colours fall back to RGBA). Grey and RGB keep fully transparent pixels
// as one transparent colour (tRNS) that no opaque pixel has; pixels with partial alpha, or no free
// colour, turn them into grey-alpha or RGBA, so that no transparency is lost. A negative colour type
// picks RGB when every pixel is opaque, else RGBA.
void WritePng(TStream& stream, const Surface& surface, int colorType = -1);

// ---- JPEG ---------------------------------------------------------------------------------------
// Decodes to a 24-bit surface (grey and CMYK pictures are converted).
std::unique_ptr<Surface> ReadJpeg(TStream& stream);
// Encodes a surface as a baseline JPEG; quality 1..100.
void WriteJpeg(TStream& stream, const Surface& surface, int quality = 90);

// ---- icons and cursors --------------------------------------------------------------------------
struct IconImage {
    std::unique_ptr<Surface> Image; // 32-bit, straight alpha (the AND mask becomes alpha 0)
    int HotSpotX = 0;               // cursors only
    int HotSpotY = 0;
    int BitCount = 0; // depth of the stored image
};
struct IconFile {
    bool Cursor = false;
    std::vector<IconImage> Images;
    // The image closest to the size (largest when 0), preferring deeper colour.
    const IconImage* Best(int size = 0) const;
};
IconFile ReadIcon(TStream& stream);
// Writes 32-bit images as an icon file (PNG-free, each with its AND mask).
void WriteIcon(TStream& stream, const IconFile& icon);

// ---- format detection ---------------------------------------------------------------------------
enum class PictureFormat { Unknown, Bmp, Png, Jpeg, Icon, Cursor };
// Looks at the first bytes without consuming them.
PictureFormat DetectFormat(TStream& stream);

} // namespace gdi
