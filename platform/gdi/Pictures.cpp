/*
 * Decodes, stores, draws and saves JPEG, PNG and icon pictures. A JPEG is kept as an ordinary
 * bitmap, a PNG as separate colour and alpha arrays, and an icon as a set of images from which one
 * is picked by size. Pixels pass between files, these stores and bitmaps as a gdi::Surface. PNGs
 * and icons reach the canvas through an alpha blend, JPEGs through their bitmap's own drawing.
 * RegisterPictureFormats makes the classes known to TPicture by file extension, so it has to run
 * before files are opened that way.
 */
#include "platform/gdi/Pictures.h"

#include "platform/gdi/Bitmap32.h"
#include "platform/gdi/Blt.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies a surface's pixels into a bitmap of the same depth (24 bits for 24-bit surfaces, else 32).
void SurfaceToBitmap(const gdi::Surface& s, TBitmap& b) {
    const bool deep = s.BitsPerPixel() == 32;
    b.SetPixelFormat(deep ? pf32bit : pf24bit);
    b.SetSize(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y) {
        // With equal depths the row is copied as bytes, without its padding: 5 pixels of 24 bits
        // are 15 bytes, though an aligned row takes 16.
        if (s.BitsPerPixel() == 24 || deep)
            std::memcpy(b.ScanLine(y), s.Row(y), static_cast<size_t>(s.Width()) * (deep ? 4 : 3));
        else
            s.ReadRow(y, 0, s.Width(), static_cast<gdi::Pixel*>(b.ScanLine(y)));
    }
}

// Blends 32-bit straight-alpha pixels stretched into a rectangle of a canvas.
void BlendOnto(TCanvas* canvas, const TRect& r, const gdi::Surface& argb) {
    // Without a canvas, a target area or source pixels there is nothing to blend.
    if (!canvas || r.Width() == 0 || r.Height() == 0 || argb.Empty()) return;
    TBitmap32 tmp;
    tmp.AssignFromSurface(argb);
    // The constant alpha of 255 has no effect of its own, so only the alpha of each pixel decides
    // how much of the canvas shows through.
    const win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, 255, win::AC_SRC_ALPHA};
    win::AlphaBlend(canvas->Handle(), r.Left, r.Top, r.Width(), r.Height(), tmp.Handle(), 0, 0, tmp.Width(),
                    tmp.Height(), blend);
}

} // namespace

// Each factory makes a new, empty picture. Both JPEG extensions lead to the same class, and so do
// icons and cursors.
void RegisterPictureFormats() {
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", [] { return std::make_unique<TJPEGImage>(); });
    TPicture::RegisterFileFormat("png", "Portable Network Graphics",
                                 [] { return std::make_unique<TspPngImage>(); });
    TPicture::RegisterFileFormat("ico", "Icon", [] { return std::make_unique<TIcon>(); });
    TPicture::RegisterFileFormat("cur", "Cursor", [] { return std::make_unique<TIcon>(); });
}

// ---- TJPEGImage ---------------------------------------------------------------------------------------

TJPEGImage::TJPEGImage() : FBitmap(std::make_unique<TBitmap>()) {}
TJPEGImage::~TJPEGImage() = default;

// FBitmap is created in the constructor and only its contents are replaced afterwards, so the
// methods here use it without a null test.
int TJPEGImage::Width() const {
    return FBitmap->Width();
}
int TJPEGImage::Height() const {
    return FBitmap->Height();
}
bool TJPEGImage::Empty() const {
    return FBitmap->Empty();
}

void TJPEGImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    FBitmap->Draw(ACanvas, Rect);
}

// The file is decoded completely before the bitmap is touched, so an exception from the decoder
// would leave the previous picture in place.
void TJPEGImage::LoadFromStream(TStream* Stream) {
    auto s = gdi::ReadJpeg(*Stream);
    SurfaceToBitmap(*s, *FBitmap);
    Changed();
}

// Compresses the decoded pixels anew at the current quality, so loading and saving again loses a
// little more each time. An image without a surface writes nothing.
void TJPEGImage::SaveToStream(TStream* Stream) {
    if (const gdi::Surface* s = FBitmap->Surface()) gdi::WriteJpeg(*Stream, *s, CompressionQuality);
}

// Another JPEG hands over its decoded pixels and its quality with no further loss. A bitmap is
// compressed with the quality already set on this object, so set that first.
void TJPEGImage::Assign(TPersistent* Source) {
    if (auto* j = dynamic_cast<TJPEGImage*>(Source)) {
        if (j == this) return;
        FBitmap->Assign(j->FBitmap.get());
        CompressionQuality = j->CompressionQuality;
        Changed();
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        // What a JPEG file would hold: the bitmap compressed and read back.
        TMemoryStream m;
        if (const gdi::Surface* s = b->Surface()) gdi::WriteJpeg(m, *s, CompressionQuality);
        // Writing leaves the position at the end, so the stream is rewound before it is read back.
        // A size of 0 means the bitmap had no surface, and the picture is then cleared.
        m.SetPosition(0);
        if (m.Size() > 0)
            LoadFromStream(&m);
        else
            FBitmap->Assign(nullptr);
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

// A bitmap receives the decoded pixels; other targets are left to the base class.
void TJPEGImage::AssignTo(TPersistent* Dest) {
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        b->Assign(FBitmap.get());
        return;
    }
    TGraphic::AssignTo(Dest);
}

// ---- TspPngImage --------------------------------------------------------------------------------------

TspPngImage::TspPngImage() = default;
TspPngImage::~TspPngImage() = default;

// Starts a new image of opaque black pixels with neither an alpha channel nor a transparent
// colour; the old contents are not kept.
void TspPngImage::SetSize(int AWidth, int AHeight) {
    FWidth = std::max(0, AWidth);
    FHeight = std::max(0, AHeight);
    // One zero side makes both zero, so a size of 4 by 0 is stored as 0 by 0 and the arrays are
    // empty.
    if (FWidth == 0 || FHeight == 0) FWidth = FHeight = 0;
    const size_t n = static_cast<size_t>(FWidth) * FHeight;
    FColors.assign(n, 0);
    FAlpha.assign(n, 255);
    FColorType = gdi::PNG_COLOR_RGB;
    FHasTransparentColor = false;
    FPartialPalette = false;
    FPalette.clear();
    Changed();
}

// Splits the decoded pixels into the two arrays, then works out from the file's colour type and
// palette which kind of transparency to report.
void TspPngImage::LoadFromStream(TStream* Stream) {
    gdi::PngInfo info;
    auto s = gdi::ReadPng(*Stream, &info);
    FWidth = s->Width();
    FHeight = s->Height();
    FColors.resize(static_cast<size_t>(FWidth) * FHeight);
    FAlpha.resize(FColors.size());
    for (int y = 0; y < FHeight; ++y) {
        const gdi::Pixel* row = s->Row32(y);
        for (int x = 0; x < FWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * FWidth + x;
            // The colour array keeps its top byte zero, since Pixel32 puts the alpha there:
            // 0x80FF0000 is stored as colour 0xFF0000 and alpha 0x80.
            FColors[i] = row[x] & 0x00FFFFFFu;
            FAlpha[i] = static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    FColorType = info.ColorType;
    FPalette = info.Palette;
    FHasTransparentColor = info.HasTransparentColor;
    FTransparentColor = info.TransparentColor & 0x00FFFFFFu;
    FPartialPalette = false;
    if (FColorType == gdi::PNG_COLOR_PALETTE && info.HasTransparency) {
        // One fully transparent entry and no partial ones is a transparent colour; anything else alpha.
        int zeros = 0, partial = 0;
        for (const win::RGBQUAD& e : FPalette) {
            if (e.rgbReserved == 0) {
                ++zeros;
                FTransparentColor = (gdi::Pixel(e.rgbRed) << 16) | (gdi::Pixel(e.rgbGreen) << 8) | e.rgbBlue;
            } else if (e.rgbReserved != 255) {
                ++partial;
            }
        }
        // Palette alphas of 255, 0, 255 give a transparent colour; 0, 0, 255 or 0, 128 count as
        // partial transparency. With several clear entries the colour noted above is just the last
        // of them, and TransparentColor does not report it.
        FHasTransparentColor = zeros == 1 && partial == 0;
        FPartialPalette = !FHasTransparentColor && (zeros + partial) > 0;
    }
    Changed();
}

// Joins colour and alpha into one pixel. There is no range check, so callers must stay inside the
// image.
gdi::Pixel TspPngImage::Pixel32(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * FWidth + x;
    return (gdi::Pixel(FAlpha[i]) << 24) | FColors[i];
}

// The pixels are handed over with their alpha, and FColorType tells the writer which kind of PNG
// to make. An empty image writes nothing.
void TspPngImage::SaveToStream(TStream* Stream) {
    if (Empty()) return;
    gdi::Surface s(FWidth, FHeight, 32);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            s.Row32(y)[x] = Pixel32(x, y);
    gdi::WritePng(*Stream, s, FColorType);
}

void TspPngImage::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (Empty()) return;
    gdi::Surface s(FWidth, FHeight, 32);
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x)
            s.Row32(y)[x] = Pixel32(x, y);
    BlendOnto(ACanvas, Rect, s);
}

// An alpha channel or a palette with mixed transparency comes first; a transparent colour counts
// only when neither is present.
TPNGTransparencyMode TspPngImage::TransparencyMode() const {
    if (FColorType == gdi::PNG_COLOR_GRAY_ALPHA || FColorType == gdi::PNG_COLOR_RGBA || FPartialPalette)
        return ptmPartial;
    return FHasTransparentColor ? ptmBit : ptmNone;
}

TColor TspPngImage::TransparentColor() const {
    return TransparencyMode() == ptmBit ? WinColor(FTransparentColor) : clNone;
}

// Turns a grey or RGB image into its variant with alpha, fully opaque at first. A former
// transparent colour is given up, so its pixels become opaque too. Palette images and those that
// already have alpha are left as they are.
void TspPngImage::CreateAlpha() {
    if (FColorType == gdi::PNG_COLOR_GRAY)
        FColorType = gdi::PNG_COLOR_GRAY_ALPHA;
    else if (FColorType == gdi::PNG_COLOR_RGB)
        FColorType = gdi::PNG_COLOR_RGBA;
    else
        return;
    std::fill(FAlpha.begin(), FAlpha.end(), 255);
    FHasTransparentColor = false;
}

// Points at the FWidth alpha bytes of the row in the image's own storage, so the pointer is lost
// when the image is resized, loaded or assigned. It is null for a row out of range or an image
// without an alpha channel, where CreateAlpha may have to be called first.
std::uint8_t* TspPngImage::AlphaScanline(int y) {
    if ((FColorType != gdi::PNG_COLOR_GRAY_ALPHA && FColorType != gdi::PNG_COLOR_RGBA) || y < 0 ||
        y >= FHeight)
        return nullptr;
    return &FAlpha[static_cast<size_t>(y) * FWidth];
}

// Gives the colour alone, without alpha, and clNone outside the image.
TColor TspPngImage::Pixels(int x, int y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return clNone;
    return WinColor(FColors[static_cast<size_t>(y) * FWidth + x]);
}

// Changes the colour and leaves the alpha of the pixel as it is. Points outside are ignored, and
// Changed is not called.
void TspPngImage::SetPixels(int x, int y, TColor Value) {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return;
    FColors[static_cast<size_t>(y) * FWidth + x] = Color32(Value) & 0x00FFFFFFu;
}

void TspPngImage::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TspPngImage*>(Source)) {
        if (p == this) return;
        FWidth = p->FWidth;
        FHeight = p->FHeight;
        FColorType = p->FColorType;
        FColors = p->FColors;
        FAlpha = p->FAlpha;
        FHasTransparentColor = p->FHasTransparentColor;
        FTransparentColor = p->FTransparentColor;
        FPartialPalette = p->FPartialPalette;
        FPalette = p->FPalette;
        Changed();
        return;
    }
    // A bitmap brings its colours only: SetSize has already made the image opaque RGB, and the top
    // byte of each pixel is then cleared so that it cannot mix with the alpha in Pixel32.
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        SetSize(b->Width(), b->Height());
        if (const gdi::Surface* s = b->Surface())
            for (int y = 0; y < FHeight; ++y) {
                s->ReadRow(y, 0, FWidth, &FColors[static_cast<size_t>(y) * FWidth]);
                for (int x = 0; x < FWidth; ++x)
                    FColors[static_cast<size_t>(y) * FWidth + x] &= 0x00FFFFFFu;
            }
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

// The bitmap gets 32 bits if the image has some kind of transparency, so that the alpha survives,
// and 24 bits if not.
void TspPngImage::AssignTo(TPersistent* Dest) {
    if (auto* b = dynamic_cast<TBitmap*>(Dest)) {
        const bool alpha = TransparencyMode() != ptmNone;
        gdi::Surface s(FWidth, FHeight, alpha ? 32 : 24);
        std::vector<gdi::Pixel> row(FWidth);
        for (int y = 0; y < FHeight; ++y) {
            for (int x = 0; x < FWidth; ++x)
                row[x] = Pixel32(x, y);
            // The row is built in 32 bits for both depths, and the surface converts it to its own.
            s.WriteRow(y, 0, FWidth, row.data());
        }
        if (Empty())
            b->Assign(nullptr);
        else
            SurfaceToBitmap(s, *b);
        return;
    }
    TGraphic::AssignTo(Dest);
}

// ---- TIcon --------------------------------------------------------------------------------------------

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

// There may be no image at all, in which case width and height are both 0.
int TIcon::Width() const {
    const gdi::IconImage* im = FIcon.Best();
    return im ? im->Image->Width() : 0;
}

int TIcon::Height() const {
    const gdi::IconImage* im = FIcon.Best();
    return im ? im->Image->Height() : 0;
}

// The image is chosen for the width of the target, so it need not be the one whose size Width and
// Height report. It is then stretched to the rectangle.
void TIcon::Draw(TCanvas* ACanvas, const TRect& Rect) {
    if (const gdi::IconImage* im = FIcon.Best(Rect.Width())) BlendOnto(ACanvas, Rect, *im->Image);
}

void TIcon::LoadFromStream(TStream* Stream) {
    FIcon = gdi::ReadIcon(*Stream);
    Changed();
}

// Writes the whole set of images, not just the one that would be drawn.
void TIcon::SaveToStream(TStream* Stream) {
    if (!Empty()) gdi::WriteIcon(*Stream, FIcon);
}

void TIcon::Assign(TPersistent* Source) {
    if (auto* i = dynamic_cast<TIcon*>(Source)) {
        if (i == this) return;
        // The images are held through pointers, so each is cloned to keep the two icons
        // independent. The copy is completed before it replaces the old set, so an exception on
        // the way leaves this icon unchanged.
        gdi::IconFile copy;
        copy.Cursor = i->FIcon.Cursor;
        for (const gdi::IconImage& im : i->FIcon.Images)
            copy.Images.push_back({im.Image->Clone(), im.HotSpotX, im.HotSpotY, im.BitCount});
        FIcon = std::move(copy);
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}
