// Graphic classes over the codecs: PNG pictures and their transparency, JPEG pictures, icons, loading
// by extension through TPicture, and the 32-bit bitmap taking pictures over.
#include "platform/gdi/Bitmap32.h"
#include "platform/gdi/Pictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A PNG stream of a 3 x 1 picture written with the given colour type.
void MakePng(TMemoryStream& s, std::initializer_list<gdi::Pixel> pixels, int colorType) {
    // The picture is as wide as the list is long, one row high.
    gdi::Surface src(static_cast<int>(pixels.size()), 1, 32);
    int x = 0;
    for (gdi::Pixel p : pixels)
        src.SetPixel(x++, 0, p);
    gdi::WritePng(s, src, colorType);
    // Writing leaves the position at the end, so the stream is rewound for the reader.
    s.SetPosition(0);
}

// A white 32-bit bitmap to draw on.
void WhiteCanvas(TBitmap& b, int w, int h) {
    // At reads rows as 32-bit pixels, so the format set here is what its cast relies on.
    b.SetPixelFormat(pf32bit);
    b.SetSize(w, h);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect(0, 0, w, h));
}

// Returns 0xRRGGBB with the alpha masked off, so expected values are written red first, unlike
// TColor constants. The bitmap must be 32-bit.
gdi::Pixel At(TBitmap& b, int x, int y) {
    return static_cast<gdi::Pixel*>(b.ScanLine(y))[x] & 0xFFFFFF;
}

// A folder that exists as long as the object and is removed with all its files. The object's
// address in the name keeps two live folders of one process apart.
class TempFolder {
public:
    TempFolder() {
        FPath = std::filesystem::temp_directory_path() /
                ("vantlor_pictures_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(FPath);
    }
    ~TempFolder() { std::filesystem::remove_all(FPath); }
    std::string File(const char* name) const { return (FPath / name).string(); }

private:
    std::filesystem::path FPath;
};

} // namespace

TEST(PngPicture, TransparencyModeFollowsTheFile) {
    struct Case {
        const char* Name;
        std::initializer_list<gdi::Pixel> Pixels;
        int ColorType;
        TPNGTransparencyMode Mode;
        // Set only in the ptmBit case, where the one fully clear palette entry, 0x0000FF00, is
        // reported as clLime. The other modes report clNone.
        TColor Transparent;
        // Whether the picture offers rows of alpha bytes. Only the two colour types with an alpha
        // channel do. A palette picture has none, even when its entries are partly transparent.
        bool AlphaRows;
    } cases[] = {
        {"RGB", {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, gdi::PNG_COLOR_RGB, ptmNone, clNone, false},
        {"RGBA", {0xFFFF0000, 0x8000FF00, 0x000000FF}, gdi::PNG_COLOR_RGBA, ptmPartial, clNone, true},
        {"palette, one clear entry",
         {0xFFFF0000, 0x0000FF00, 0xFF0000FF},
         gdi::PNG_COLOR_PALETTE,
         ptmBit,
         clLime,
         false},
        {"palette, partial entries",
         {0xFFFF0000, 0x8000FF00, 0xFF0000FF},
         gdi::PNG_COLOR_PALETTE,
         ptmPartial,
         clNone,
         false},
        {"grey with alpha",
         {0xFF000000, 0x80808080, 0xFFFFFFFF},
         gdi::PNG_COLOR_GRAY_ALPHA,
         ptmPartial,
         clNone,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryStream s;
        MakePng(s, c.Pixels, c.ColorType);
        TspPngImage png;
        png.LoadFromStream(&s);
        EXPECT_EQ(png.Width(), 3);
        EXPECT_EQ(png.ColorType(), c.ColorType);
        EXPECT_EQ(png.TransparencyMode(), c.Mode);
        EXPECT_EQ(png.TransparentColor(), c.Transparent);
        EXPECT_EQ(png.AlphaScanline(0) != nullptr, c.AlphaRows);
        int x = 0;
        for (gdi::Pixel p : c.Pixels) {
            // Compares all 32 bits, so the colour beneath a zero alpha, as in 0x000000FF, must
            // survive as well.
            EXPECT_EQ(png.Pixel32(x, 0), p) << x;
            ++x;
        }
        // Saving keeps the colour type.
        TMemoryStream again;
        png.SaveToStream(&again);
        again.SetPosition(0);
        TspPngImage back;
        back.LoadFromStream(&again);
        EXPECT_EQ(back.ColorType(), c.ColorType);
        // Pixel 1 is the clear or half-covered one in every case but RGB, so this also shows that
        // transparency survives the second trip.
        EXPECT_EQ(back.Pixel32(1, 0), png.Pixel32(1, 0));
    }
}

TEST(PngPicture, AlphaChannelPixelsAndBitmapSource) {
    TMemoryStream s;
    MakePng(s, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, gdi::PNG_COLOR_RGB);
    TspPngImage png;
    png.LoadFromStream(&s);
    // Turns the RGB picture into RGBA with every pixel opaque, hence the 255 read below.
    png.CreateAlpha();
    EXPECT_EQ(png.ColorType(), gdi::PNG_COLOR_RGBA);
    ASSERT_NE(png.AlphaScanline(0), nullptr);
    EXPECT_EQ(png.AlphaScanline(0)[2], 255);
    // The row is the picture's own storage, not a copy: writing 7 here must show up as the top
    // byte of Pixel32.
    png.AlphaScanline(0)[2] = 7;
    EXPECT_EQ(png.Pixel32(2, 0), 0x070000FFu);
    EXPECT_EQ(png.Pixels(0, 0), clRed);
    png.SetPixels(0, 0, clYellow);
    EXPECT_EQ(png.Pixels(0, 0), clYellow);

    TBitmap bmp;
    WhiteCanvas(bmp, 2, 2);
    bmp.Canvas()->SetPixels(1, 1, clBlue);
    TspPngImage fromBitmap;
    fromBitmap.Assign(&bmp);
    // A bitmap source gives a picture without alpha, whose pixels read as fully opaque.
    EXPECT_EQ(fromBitmap.ColorType(), gdi::PNG_COLOR_RGB);
    EXPECT_EQ(fromBitmap.Pixels(1, 1), clBlue);
    EXPECT_EQ(fromBitmap.Pixel32(0, 0), 0xFFFFFFFFu);

    TspPngImage copy;
    // The edited alpha of 7 has to come along, so the copy is taken from the present pixels and
    // not from the loaded stream.
    copy.Assign(&png);
    EXPECT_EQ(copy.Pixel32(2, 0), 0x070000FFu);
}

TEST(PngPicture, DrawCopiesSkipsAndBlends) {
    TMemoryStream s;
    MakePng(s, {0xFFFF0000, 0x00000000, 0x800000FF}, gdi::PNG_COLOR_RGBA);
    TspPngImage png;
    png.LoadFromStream(&s);
    TBitmap target;
    WhiteCanvas(target, 6, 1);
    // Source pixel x covers target columns 2x and 2x + 1, so column 1 still shows pixel 0 and
    // column 5 shows pixel 2.
    png.Draw(target.Canvas(), TRect(0, 0, 6, 1)); // stretched twice as wide
    EXPECT_EQ(At(target, 0, 0), 0xFF0000u);
    EXPECT_EQ(At(target, 1, 0), 0xFF0000u);
    EXPECT_EQ(At(target, 2, 0), 0xFFFFFFu); // transparent: the canvas shows
    const gdi::Pixel half = At(target, 5, 0);
    // Blue is 255 in both the source and the white canvas, so blending leaves it at 255. Red falls
    // from 255 to 255 * (255 - 128) / 255 = 127, with a margin of 2 for rounding.
    EXPECT_EQ(half & 0xFF, 0xFFu);
    EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 127, 2); // blue over white, half covered
}

TEST(JpegPicture, LoadSizeDrawAndAssignToBitmap) {
    gdi::Surface photo(12, 8, 24);
    // One flat colour, red 0x20, green 0x60 and blue 0xA0, keeps the loss of JPEG coding within
    // the margin of 4 used below.
    photo.Fill(0xFF2060A0);
    TMemoryStream s;
    gdi::WriteJpeg(s, photo, 95);
    s.SetPosition(0);
    TJPEGImage jpeg;
    jpeg.LoadFromStream(&s);
    EXPECT_EQ(jpeg.Width(), 12);
    EXPECT_EQ(jpeg.Height(), 8);
    TBitmap bmp;
    bmp.Assign(&jpeg);
    EXPECT_EQ(bmp.Width(), 12);
    EXPECT_EQ(bmp.PixelFormat(), pf24bit);
    TBitmap target;
    WhiteCanvas(target, 20, 20);
    // Draws at the natural size of 12 x 8 from the corner, so (5, 5) lies inside the picture and
    // (15, 15) must stay white.
    target.Canvas()->Draw(0, 0, &jpeg);
    const gdi::Pixel p = At(target, 5, 5);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x20, 4);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xA0, 4);
    EXPECT_EQ(At(target, 15, 15), 0xFFFFFFu);
}

TEST(PicturesByExtension, PictureLoadsEveryRegisteredKind) {
    TempFolder dir;
    gdi::Surface img(4, 3, 32);
    img.Fill(0xFF102030);
    {
        // Each stream has a block of its own so that the file is closed before the picture loads
        // it.
        TFileStream f(dir.File("a.png"), fmCreate);
        gdi::WritePng(f, img);
    }
    {
        // The upper-case extension checks that the choice of class ignores case.
        TFileStream f(dir.File("b.JPG"), fmCreate);
        gdi::WriteJpeg(f, img);
    }
    {
        gdi::IconFile icon;
        // The clone gives the icon's list a surface of its own, leaving img untouched.
        icon.Images.push_back({img.Clone(), 0, 0, 32});
        TFileStream f(dir.File("c.ico"), fmCreate);
        gdi::WriteIcon(f, icon);
    }
    struct Case {
        const char* File;
        bool (*Is)(TGraphic*);
    } cases[] = {
        {"a.png", [](TGraphic* g) { return dynamic_cast<TspPngImage*>(g) != nullptr; }},
        {"b.JPG", [](TGraphic* g) { return dynamic_cast<TJPEGImage*>(g) != nullptr; }},
        {"c.ico", [](TGraphic* g) { return dynamic_cast<TIcon*>(g) != nullptr; }},
    };
    for (const Case& c : cases) {
        TPicture picture;
        picture.LoadFromFile(dir.File(c.File));
        EXPECT_TRUE(c.Is(picture.Graphic())) << c.File;
        EXPECT_EQ(picture.Width(), 4) << c.File;
        EXPECT_EQ(picture.Height(), 3) << c.File;

        TBitmap32 b32;
        b32.Assign(&picture);
        // An ASSERT, because the pixel reads below need a bitmap that really took the picture's
        // size.
        ASSERT_EQ(b32.Width(), 4) << c.File;
        // 0x10 is the red of the fill 0xFF102030. The margin of 3 is there for the JPEG, the only
        // lossy one of the three.
        EXPECT_NEAR(static_cast<int>(RedComponent(b32.Pixel(1, 1))), 0x10, 3) << c.File;
        // Alpha must be full for every kind, including the JPEG, which stores none.
        EXPECT_EQ(AlphaComponent(b32.Pixel(1, 1)), 0xFF) << c.File;
    }
}

TEST(IconPicture, DrawsTheImageThatSuitsTheSize) {
    gdi::IconFile file;
    // The images differ in colour, 16 red and 32 blue, so a single drawn pixel tells which one was
    // chosen.
    for (auto [size, colour] : {std::pair{16, 0xFFFF0000u}, std::pair{32, 0xFF0000FFu}}) {
        auto img = std::make_unique<gdi::Surface>(size, size, 32);
        img->Fill(colour);
        file.Images.push_back({std::move(img), 0, 0, 32});
    }
    TMemoryStream s;
    gdi::WriteIcon(s, file);
    s.SetPosition(0);
    TIcon icon;
    icon.LoadFromStream(&s);
    // The icon reports the width of its larger image, though the smaller one comes first in the
    // file.
    EXPECT_EQ(icon.Width(), 32);
    TBitmap target;
    WhiteCanvas(target, 50, 20);
    icon.Draw(target.Canvas(), TRect(0, 0, 16, 16));
    // The box is 28 wide and 20 high. Its width is 4 away from 32 and 12 away from 16, while its
    // height alone would be nearer 16.
    icon.Draw(target.Canvas(), TRect(20, 0, 48, 20)); // nearer 32 than 16
    EXPECT_EQ(At(target, 8, 8), 0xFF0000u);
    EXPECT_EQ(At(target, 30, 10), 0x0000FFu);
    // Column 17 lies in the gap between the boxes, 16 to 19, so neither drawing may spill past its
    // rectangle there.
    EXPECT_EQ(At(target, 17, 8), 0xFFFFFFu);
}
