/*
 * Puts the packets of a sub-picture stream together into units, has the codec library decode each
 * finished unit into palette pixels, and blends these over YUV pictures. Decode does nothing until
 * Open has succeeded; it then gathers bytes until the size given at the unit's start is reached.
 * Colours go from the disc's YCrCb to RGB for the decoder and back to YUV for drawing. The list
 * functions at the end rely on ascending start times: one picks what is on screen at a moment, the
 * other trims the front.
 */
#include "engine/dvd/SubPicture.h"

#include "engine/FFmpegPtr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace dvd {

namespace {

// A unit starts with its own size in two bytes.
constexpr int kUnitSizeBytes = 2;
// The sub-picture raster of DVD video.
constexpr int kRasterWidth = 720;
constexpr int kPalRasterHeight = 576;
constexpr int kNtscRasterHeight = 480;
constexpr int kMillisecondTicks = kPtsClock / 1000;
constexpr int kByteMax = 255;

std::uint8_t Byte(double Value) {
    // The conversions can leave the byte range: luma 255 with a red difference of 127 gives about
    // 433, which becomes 255 rather than wrapping.
    return static_cast<std::uint8_t>(std::clamp(std::lround(Value), 0L, long(kByteMax)));
}

// The disc's colours are Y, Cr, Cb; the decoder takes RGB, and the pictures are drawn in YUV
// again, with the inverse of the same conversion so that a colour comes back as the disc gave it.
std::string PaletteOption(const SubPicturePalette& Palette) {
    std::string text;
    for (std::uint32_t entry : Palette) {
        double y = (entry >> 16) & 0xff, cr = double((entry >> 8) & 0xff) - 128,
               cb = double(entry & 0xff) - 128;
        // Six hex digits and the terminator fit. An entry 0x808080 has no colour difference and
        // comes out as the grey "808080".
        char colour[8];
        std::snprintf(colour, sizeof(colour), "%02x%02x%02x", Byte(y + 1.402 * cr),
                      Byte(y - 0.344136 * cb - 0.714136 * cr), Byte(y + 1.772 * cb));
        if (!text.empty()) text += ',';
        text += colour;
    }
    return text;
}

SubPicture::Colour ColourOf(std::uint32_t Argb) {
    double r = (Argb >> 16) & 0xff, g = (Argb >> 8) & 0xff, b = Argb & 0xff;
    return {Byte(0.299 * r + 0.587 * g + 0.114 * b), Byte(-0.168736 * r - 0.331264 * g + 0.5 * b + 128),
            Byte(0.5 * r - 0.418688 * g - 0.081312 * b + 128), std::uint8_t(Argb >> 24)};
}

std::uint8_t Blend(std::uint8_t Under, std::uint8_t Over, int Alpha) {
    // Half the divisor is added to round to the nearest value. Alpha 0 gives Under and 255 gives
    // Over exactly; 100 under 200 at alpha 128 gives 150.
    return std::uint8_t((Under * (kByteMax - Alpha) + Over * Alpha + kByteMax / 2) / kByteMax);
}

} // namespace

struct SubPictureDecoder::State {
    ffmpeg::CodecContextPtr Context;
    ffmpeg::PacketPtr Packet;
    std::vector<std::uint8_t> Unit; // the unit being put together
    std::int64_t UnitPts = kNoPts;
};

// Defined here, where State is complete, since the unique_ptr to it cannot be destroyed from the
// header's forward declaration.
SubPictureDecoder::SubPictureDecoder() = default;
SubPictureDecoder::~SubPictureDecoder() = default;

bool SubPictureDecoder::Open(const SubPicturePalette* Palette) {
    ffmpeg::KeepQuiet();
    auto state = std::make_unique<State>();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_DVD_SUBTITLE);
    if (!codec) return false;
    state->Context.reset(avcodec_alloc_context3(codec));
    state->Packet.reset(av_packet_alloc());
    if (!state->Context || !state->Packet) return false;
    AVDictionary* options = nullptr;
    if (Palette) av_dict_set(&options, "palette", PaletteOption(*Palette).c_str(), 0);
    ffmpeg::DictionaryPtr owned(options);
    // avcodec_open2 frees the dictionary it is given and hands back one with the options it did
    // not use. Ownership is given up for the call and taken again afterwards, also when opening
    // failed.
    AVDictionary* pass = owned.release();
    int error = avcodec_open2(state->Context.get(), codec, &pass);
    owned.reset(pass);
    if (error < 0) return false;
    // Set only after everything worked, so a failed Open leaves the earlier state as it was.
    FState = std::move(state);
    return true;
}

void SubPictureDecoder::Decode(const std::uint8_t* Data, int Size, std::int64_t Pts,
                               std::vector<SubPicture>& Out) {
    if (!FState || Size <= 0) return;
    State& s = *FState;
    // A packet with a time stamp starts a unit; one that lost its start is dropped.
    if (Pts != kNoPts) {
        // An unfinished unit is thrown away here, so its bytes never mix with those of the next
        // one.
        s.Unit.clear();
        s.UnitPts = Pts;
    } else if (s.Unit.empty()) {
        return;
    }
    s.Unit.insert(s.Unit.end(), Data, Data + Size);
    // The two size bytes may themselves be split between packets.
    if (s.Unit.size() < std::size_t(kUnitSizeBytes)) return;
    // The size is big-endian and counts itself: bytes 0x01 0x2C mean 300, so decoding waits until
    // 300 bytes are there.
    std::size_t unitSize = (std::size_t(s.Unit[0]) << 8) | s.Unit[1];
    if (s.Unit.size() < unitSize) return;

    // The packet only borrows Unit's memory, so Unit must stay unchanged until the decoder has
    // returned.
    s.Packet->data = s.Unit.data();
    s.Packet->size = int(unitSize);
    AVSubtitle subtitle{};
    int got = 0;
    int used = avcodec_decode_subtitle2(s.Context.get(), &subtitle, &got, s.Packet.get());
    std::int64_t start = s.UnitPts;
    // Cleared whether or not decoding worked: packets without a stamp are then dropped until a new
    // unit starts.
    s.Unit.clear();
    if (used < 0 || !got) return;
    SubPicture picture;
    // The decoder's times are milliseconds counted from the unit's stamp: 500 ms adds 45000 ticks.
    picture.Start = start + std::int64_t(subtitle.start_display_time) * kMillisecondTicks;
    if (subtitle.end_display_time > subtitle.start_display_time && subtitle.end_display_time != UINT32_MAX)
        picture.End = start + std::int64_t(subtitle.end_display_time) * kMillisecondTicks;
    // The decoder gives a unit one rectangle; where it gives more, the first stands for the unit.
    if (subtitle.num_rects > 0 && subtitle.rects[0]->type == SUBTITLE_BITMAP) {
        const AVSubtitleRect& rect = *subtitle.rects[0];
        picture.X = rect.x;
        picture.Y = rect.y;
        picture.Width = rect.w;
        picture.Height = rect.h;
        picture.Pixels.resize(std::size_t(rect.w) * std::size_t(rect.h));
        // Copied row by row because the decoder's rows may be longer in memory than the rectangle
        // is wide.
        for (int row = 0; row < rect.h; ++row)
            std::copy_n(rect.data[0] + std::ptrdiff_t(row) * rect.linesize[0], rect.w,
                        picture.Pixels.begin() + std::ptrdiff_t(row) * rect.w);
        const auto* colours = reinterpret_cast<const std::uint32_t*>(rect.data[1]);
        for (int c = 0; c < rect.nb_colors; ++c)
            picture.Colours.push_back(ColourOf(colours[c]));
        // An index past the palette is drawn as nothing.
        for (std::uint8_t& index : picture.Pixels)
            if (index >= picture.Colours.size()) index = 0;
        // Without colours even index 0 would point past the palette; a zero size keeps the drawing
        // from looking anything up.
        if (picture.Colours.empty()) picture.Width = picture.Height = 0;
    }
    avsubtitle_free(&subtitle);
    Out.push_back(std::move(picture));
}

void DrawSubPicture(std::vector<std::uint8_t>& Yuv, int Width, int Height, const SubPicture& Picture,
                    int Offset) {
    if (Picture.Width <= 0 || Picture.Height <= 0 || Width <= 0 || Height <= 0) return;
    int chromaWidth = (Width + 1) / 2;
    int chromaHeight = (Height + 1) / 2;
    // All three planes must fit, with odd sizes rounded up for chroma: 720 x 576 needs 622080
    // bytes. A smaller buffer is left untouched.
    if (Yuv.size() < std::size_t(Width) * Height + 2 * std::size_t(chromaWidth) * chromaHeight) return;
    // DVD pictures of every size share the raster of their video standard; other sources draw
    // sub-pictures at their own size.
    int rasterWidth = kRasterWidth;
    // A 352 x 288 picture is taken as the 720 x 576 raster, so raster column 360 lands on picture
    // column 176.
    int rasterHeight = Height;
    if (Height == kPalRasterHeight || Height == kPalRasterHeight / 2)
        rasterHeight = kPalRasterHeight;
    else if (Height == kNtscRasterHeight || Height == kNtscRasterHeight / 2)
        rasterHeight = kNtscRasterHeight;
    else
        rasterWidth = Width;
    int top = Picture.Y + Offset;
    // The picture's rows and columns whose raster position falls inside the sub-picture.
    auto first = [](int RasterFrom, int Size, int Raster) {
        std::int64_t n = std::int64_t(RasterFrom) * Size;
        // Rounds up for either sign, as integer division cuts toward zero: raster column 101 at
        // width 352 of 720 is 49.4, so drawing starts at 50. Both edges use it, so the end is
        // exclusive and sub-pictures that touch share no pixel.
        return int(n >= 0 ? (n + Raster - 1) / Raster : -(-n / Raster));
    };
    int x0 = std::max(0, first(Picture.X, Width, rasterWidth));
    int x1 = std::min(Width, first(Picture.X + Picture.Width, Width, rasterWidth));
    int y0 = std::max(0, first(top, Height, rasterHeight));
    int y1 = std::min(Height, first(top + Picture.Height, Height, rasterHeight));
    auto pixelAt = [&](int X, int Y) -> const SubPicture::Colour& {
        // Goes back from a picture position to the sub-picture's own pixel, rounding down; the
        // clamps keep the index inside Pixels.
        int sx = int(std::int64_t(X) * rasterWidth / Width) - Picture.X;
        int sy = int(std::int64_t(Y) * rasterHeight / Height) - top;
        sx = std::clamp(sx, 0, Picture.Width - 1);
        sy = std::clamp(sy, 0, Picture.Height - 1);
        return Picture.Colours[Picture.Pixels[std::size_t(sy) * Picture.Width + sx]];
    };
    std::uint8_t* luma = Yuv.data();
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const SubPicture::Colour& c = pixelAt(x, y);
            if (c.Alpha)
                luma[std::size_t(y) * Width + x] = Blend(luma[std::size_t(y) * Width + x], c.Y, c.Alpha);
        }
    // Each chroma sample takes the colour at the top left of its two by two pixels.
    std::uint8_t* u = luma + std::size_t(Width) * Height;
    std::uint8_t* v = u + std::size_t(chromaWidth) * chromaHeight;
    // Starts at the first even row not above y0: for y0 = 5 this is chroma row 3, which stands for
    // luma row 6. Columns work the same way.
    for (int y = (y0 + 1) / 2; 2 * y < y1 && y < chromaHeight; ++y)
        for (int x = (x0 + 1) / 2; 2 * x < x1 && x < chromaWidth; ++x) {
            const SubPicture::Colour& c = pixelAt(2 * x, 2 * y);
            if (!c.Alpha) continue;
            std::size_t at = std::size_t(y) * chromaWidth + x;
            u[at] = Blend(u[at], c.U, c.Alpha);
            v[at] = Blend(v[at], c.V, c.Alpha);
        }
}

const SubPicture* SubPictureAt(const std::vector<SubPicture>& Shown, std::int64_t Pts) {
    const SubPicture* on = nullptr;
    for (std::size_t i = 0; i < Shown.size(); ++i) {
        const SubPicture& p = Shown[i];
        if (p.Start > Pts) break;
        std::int64_t end = p.End;
        // A sub-picture ends at the latest when the next one starts, even if its own end is later
        // or unknown.
        if (i + 1 < Shown.size() && (end == kNoPts || Shown[i + 1].Start < end)) end = Shown[i + 1].Start;
        // Set anew for each one that has started, so a later one without pixels hides the one
        // before. With a first at 90000 without an end and an empty one at 180000, 100000 gives
        // the first and 180000 gives null.
        on = (end == kNoPts || Pts < end) && p.Width > 0 ? &p : nullptr;
    }
    return on;
}

void DropPastSubPictures(std::vector<SubPicture>& Shown, std::int64_t Pts) {
    std::size_t gone = 0;
    // Stops at the first one still needed, so the order is kept. The last one goes only by its own
    // end: without one it stays, as it may still be on screen.
    while (gone < Shown.size() && ((gone + 1 < Shown.size() && Shown[gone + 1].Start <= Pts) ||
                                   (Shown[gone].End != kNoPts && Shown[gone].End <= Pts)))
        ++gone;
    Shown.erase(Shown.begin(), Shown.begin() + std::ptrdiff_t(gone));
}

} // namespace dvd
