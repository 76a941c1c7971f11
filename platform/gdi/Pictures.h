// Graphic classes over the picture codecs: JPEG pictures, PNG pictures with their transparency, and
// icons. RegisterPictureFormats() makes TPicture load them by file extension.
#pragma once

#include "platform/gdi/Codec.h"
#include "platform/gdi/Graphics.h"

#include <cstdint>
#include <memory>
#include <vector>

// Registers jpg/jpeg, png, ico and cur with TPicture (TPicture calls it once on first use).
void RegisterPictureFormats();

// A JPEG picture: decoded to a 24-bit bitmap, drawn like one.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    int Width() const override;
    int Height() const override;
    // A JPEG picture cannot be resized: the size comes from its data.
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override;
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void LoadFromStream(TStream* Stream) override;
    // Compresses the picture with CompressionQuality.
    void SaveToStream(TStream* Stream) override;
    // Takes another JPEG picture, or compresses a bitmap.
    void Assign(TPersistent* Source) override;
    std::unique_ptr<TGraphic> CreateNew() const override { return std::make_unique<TJPEGImage>(); }
    // The decoded picture (24 bit).
    TBitmap* Bitmap() { return FBitmap.get(); }
    int CompressionQuality = 90;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    std::unique_ptr<TBitmap> FBitmap;
};

// How a PNG picture is transparent: not at all, through one colour, or by alpha (alpha channel or
// palette entries with partial alpha).
enum TPNGTransparencyMode { ptmNone = 0, ptmBit = 1, ptmPartial = 2 };

// A PNG picture: colours and alpha per pixel, the file's colour type, and its transparency.
class TspPngImage : public TGraphic {
public:
    TspPngImage();
    ~TspPngImage() override;
    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    void SetWidth(int Value) override { SetSize(Value, FHeight); }
    void SetHeight(int Value) override { SetSize(FWidth, Value); }
    // A new size; the picture becomes an opaque black RGB picture.
    void SetSize(int AWidth, int AHeight);
    bool Empty() const override { return FWidth == 0 || FHeight == 0; }
    // Draws stretched into Rect: opaque pixels are copied, transparent ones leave the canvas alone,
    // partly transparent ones are blended with what the canvas holds.
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    // A complete PNG file; the stream is left right after it.
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    // Takes a copy of another PNG picture, or a bitmap's size and pixels as an RGB picture.
    void Assign(TPersistent* Source) override;
    std::unique_ptr<TGraphic> CreateNew() const override { return std::make_unique<TspPngImage>(); }

    // The PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6 RGB with alpha.
    int ColorType() const { return FColorType; }
    TPNGTransparencyMode TransparencyMode() const;
    // The single transparent colour (ptmBit), clNone otherwise.
    TColor TransparentColor() const;
    // Gives a grey picture (type 0) or an RGB one (type 2) an alpha channel, 255 everywhere; the
    // types become 4 and 6. Other types are left as they are.
    void CreateAlpha();
    // The alpha values of row y of a picture with an alpha channel (types 4 and 6); null otherwise.
    std::uint8_t* AlphaScanline(int y);
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor Value);
    // Colour and alpha of a pixel as 0xAARRGGBB (alpha 0 for the transparent colour).
    gdi::Pixel Pixel32(int x, int y) const;

protected:
    void AssignTo(TPersistent* Dest) override;

private:
    int FWidth = 0, FHeight = 0;
    int FColorType = gdi::PNG_COLOR_RGB;
    std::vector<gdi::Pixel> FColors;  // 0x00RRGGBB per pixel
    std::vector<std::uint8_t> FAlpha; // per pixel; what drawing uses (255 where opaque)
    bool FHasTransparentColor = false;
    gdi::Pixel FTransparentColor = 0;
    bool FPartialPalette = false; // palette entries with alpha other than 0 and 255
    std::vector<win::RGBQUAD> FPalette;
};

// An icon or cursor file: several images, drawn from the one that suits the target size.
class TIcon : public TGraphic {
public:
    TIcon();
    ~TIcon() override;
    int Width() const override;
    int Height() const override;
    void SetWidth(int) override {}
    void SetHeight(int) override {}
    bool Empty() const override { return FIcon.Images.empty(); }
    void Draw(TCanvas* ACanvas, const TRect& Rect) override;
    void LoadFromStream(TStream* Stream) override;
    void SaveToStream(TStream* Stream) override;
    void Assign(TPersistent* Source) override;
    std::unique_ptr<TGraphic> CreateNew() const override { return std::make_unique<TIcon>(); }
    // The image closest to Size pixels wide (0: the largest), 32-bit with alpha; null when empty.
    const gdi::IconImage* Image(int Size = 0) const { return FIcon.Best(Size); }
    bool Cursor() const { return FIcon.Cursor; }

private:
    gdi::IconFile FIcon;
};
