// Draws a small scene with most of the graphics layer (frame, text in two fonts, an accelerator,
// a symbol glyph, an ellipse and a picture blended with its own alpha) and writes it as
// gdi_scene.png in the build folder, for a person to look at. The checks pin a few pixels.
#include "tests/support/TestPaths.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace win;

namespace {

HBITMAP Dib32(int w, int h, void** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biBitCount = 32;
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
}

} // namespace

TEST(Scene, DrawsFrameTextEllipseAndBlendedPictureAndSavesIt) {
    constexpr int W = 240, H = 140;
    void* bits = nullptr;
    HBITMAP target = Dib32(W, H, &bits);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, ToObject(target));
    auto pixel = [&](int x, int y) { return static_cast<const gdi::Pixel*>(bits)[y * W + x] & 0xFFFFFF; };

    // Background and frame.
    RECT all{0, 0, W, H};
    HBRUSH face = CreateSolidBrush(RGB(236, 233, 216));
    FillRect(dc, &all, face);
    HPEN framePen = CreatePen(PS_SOLID, 2, RGB(0, 60, 120));
    HBRUSH panel = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(dc, ToObject(framePen));
    SelectObject(dc, ToObject(panel));
    Rectangle(dc, 4, 4, W - 4, H - 4);
    RECT titleBar{5, 5, W - 5, 26};
    HBRUSH bar = CreateSolidBrush(RGB(0, 84, 166));
    FillRect(dc, &titleBar, bar);

    // Title in a bold face, white on the bar, and a close glyph of the symbol face.
    HFONT title = CreateFont(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
    HFONT symbols = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, SYMBOL_CHARSET, 0, 0, 0, 0, "Marlett");
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    SelectObject(dc, ToObject(title));
    RECT titleText{12, 5, W - 30, 26};
    DrawText(dc, "Scene of the graphics layer", -1, &titleText, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    SelectObject(dc, ToObject(symbols));
    TextOut(dc, W - 24, 9, "r", 1);

    // Body text in a second face, word-wrapped, and a label with an accelerator.
    HFONT body = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
    SelectObject(dc, ToObject(body));
    SetTextColor(dc, RGB(0, 0, 0));
    RECT text{12, 32, 130, 100};
    const int textHeight =
        DrawText(dc, "Anti-aliased text, wrapped at word ends inside its rectangle, in a second face.", -1,
                 &text, DT_WORDBREAK);
    RECT label{12, 108, 130, 128};
    SetTextColor(dc, RGB(128, 0, 0));
    DrawText(dc, "&Open the disc...", -1, &label, DT_SINGLELINE);

    // An ellipse, and a picture with a soft round alpha edge blended half over it.
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HBRUSH orange = CreateSolidBrush(RGB(255, 140, 0));
    SelectObject(dc, ToObject(outline));
    SelectObject(dc, ToObject(orange));
    Ellipse(dc, 140, 36, 220, 96);

    void* pictureBits = nullptr;
    HBITMAP picture = Dib32(48, 48, &pictureBits);
    auto* pp = static_cast<gdi::Pixel*>(pictureBits);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double d = std::hypot(x - 23.5, y - 23.5);
            const int a = d >= 24 ? 0 : d <= 16 ? 220 : static_cast<int>(220 * (24 - d) / 8);
            pp[y * 48 + x] = (static_cast<gdi::Pixel>(a) << 24) | (static_cast<gdi::Pixel>(x * 5) << 16) |
                             (static_cast<gdi::Pixel>(160) << 8) | static_cast<gdi::Pixel>(255 - y * 5);
        }
    HDC pictureDC = CreateCompatibleDC(nullptr);
    SelectObject(pictureDC, ToObject(picture));
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, 176, 70, 48, 48, pictureDC, 0, 0, 48, 48, blend);

    // A few pixels that pin the drawing.
    EXPECT_EQ(pixel(1, 1), 0xECE9D8u);     // background (COLORREF 0x00D8E9EC as a pixel)
    EXPECT_EQ(pixel(4, 60), 0x003C78u);    // frame
    EXPECT_EQ(pixel(180, 50), 0xFF8C00u);  // inside the ellipse, away from the picture
    EXPECT_EQ(pixel(W - 7, 6), 0x0054A6u); // title bar beside the close glyph
    // The picture's soft edge over the ellipse: green between the ellipse's 140 and the picture's 160.
    const gdi::Pixel blended = pixel(190, 78);
    EXPECT_GT((blended >> 8) & 0xFF, 140u);
    EXPECT_LT((blended >> 8) & 0xFF, 160u);
    EXPECT_GT(textHeight, 20); // the body text took several lines

    // Write the picture for a person to look at.
    auto surface = gdi::LookupAs<gdi::BitmapObject>(ToObject(target))->surface;
    TFileStream out(testing_support::BinaryDir() + "/gdi_scene.png", fmCreate);
    gdi::WritePng(out, *surface, gdi::PNG_COLOR_RGB);
    EXPECT_GT(out.Size(), 1000);

    DeleteDC(pictureDC);
    DeleteDC(dc);
    for (HGDIOBJ o : {ToObject(target), ToObject(picture), ToObject(face), ToObject(framePen),
                      ToObject(panel), ToObject(bar), ToObject(title), ToObject(symbols), ToObject(body),
                      ToObject(outline), ToObject(orange)})
        DeleteObject(o);
}
