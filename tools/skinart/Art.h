#pragma once
// Drawing for the skin and picture generator: a cairo image with the few shapes the looks are made
// of, the theme's colours, and writers that hand the pixels to the graphics layer's codecs. Nothing
// here reads the clock, the environment or a file, so the same program draws the same bytes.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi {
class Surface;
}

struct TRgb {
    double R, G, B;
};
constexpr TRgb Hex(std::uint32_t V) {
    return {((V >> 16) & 0xFF) / 255.0, ((V >> 8) & 0xFF) / 255.0, (V & 0xFF) / 255.0};
}
// The colour as a skin file writes it: 0x00BBGGRR.
std::int32_t SkinColor(std::uint32_t Rgb);

// One theme for frame, buttons, lists, menus and tabs: a slate caption band over light grey-white
// dialogs, white fields, and one blue accent for hover, selection, focus and checked states.
namespace Theme {
constexpr std::uint32_t Ink = 0x1F2937;
constexpr std::uint32_t InkMuted = 0x5B6472;
constexpr std::uint32_t InkDisabled = 0xA3ABB7;
constexpr std::uint32_t Face = 0xEEF1F5;
constexpr std::uint32_t FaceDeep = 0xE3E8EE;
constexpr std::uint32_t Card = 0xF8FAFC;
constexpr std::uint32_t White = 0xFFFFFF;
constexpr std::uint32_t Line = 0xC9D1DC;
constexpr std::uint32_t LineSoft = 0xDCE1E8;
constexpr std::uint32_t Accent = 0x2F7CF6;
constexpr std::uint32_t AccentDeep = 0x1D5FD6;
constexpr std::uint32_t AccentSoft = 0xE4EDFD;
constexpr std::uint32_t AccentSoft2 = 0xCADDFC;
constexpr std::uint32_t Header = 0x1E2633;
constexpr std::uint32_t HeaderTop = 0x2C374A;
constexpr std::uint32_t HeaderEdge = 0x121821;
constexpr std::uint32_t HeaderInk = 0xF3F6FA;
constexpr std::uint32_t HeaderInkDim = 0x8C97A8;
constexpr std::uint32_t Danger = 0xE5484D;
constexpr std::uint32_t Good = 0x22A06B;
constexpr const char* FontFace = "DejaVu Sans";
} // namespace Theme

class TArt {
public:
    TArt(int AWidth, int AHeight);
    ~TArt();
    TArt(const TArt&) = delete;
    TArt& operator=(const TArt&) = delete;

    cairo_t* Cr() const { return FCr; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // The pixels as a 24-bit surface (alpha dropped) or a 32-bit one with straight alpha.
    std::unique_ptr<gdi::Surface> ToSurface(int BitsPerPixel) const;
    void SaveBmp(const std::string& FileName) const; // 24-bit
    void SavePng(const std::string& FileName) const; // RGBA, or RGB when every pixel is opaque
    void SaveJpeg(const std::string& FileName) const;

private:
    cairo_surface_t* FSurface;
    cairo_t* FCr;
    int FWidth, FHeight;
};

// Writes an icon file with one picture per image (square images of different sizes).
void SaveIcon(const std::vector<const TArt*>& Images, const std::string& FileName);

// ---- shapes ---------------------------------------------------------------------------------------
void SetColor(cairo_t* Cr, TRgb C, double Alpha = 1.0);
void FillRect(cairo_t* Cr, double X, double Y, double W, double H, TRgb C);
void FillCircle(cairo_t* Cr, double Cx, double Cy, double R, TRgb C);
void RoundPath(cairo_t* Cr, double X, double Y, double W, double H, double R);
// A rounded box on whole pixels: filled, with a border of LineWidth inside its bounds.
void RoundBox(cairo_t* Cr, double X, double Y, double W, double H, double R, TRgb Fill, TRgb Border,
              double LineWidth = 1.0);
void VerticalGradient(cairo_t* Cr, double X, double Y, double W, double H, TRgb Top, TRgb Bottom);
// Text centred in the box (Align 0) or left-aligned (Align -1).
void Text(cairo_t* Cr, double X, double Y, double W, double H, const std::string& S, double Size, bool Bold,
          TRgb C, int Align = 0);

// ---- glyphs (centred on Cx, Cy, Size across) ------------------------------------------------------
void StrokeRound(cairo_t* Cr, TRgb C, double LineWidth);
enum class TDir { Up, Down, Left, Right };
void Chevron(cairo_t* Cr, double Cx, double Cy, double Size, TDir Dir, TRgb C, double LineWidth = 1.6);
void Tick(cairo_t* Cr, double Cx, double Cy, double Size, TRgb C, double LineWidth = 2.0);
void Cross(cairo_t* Cr, double Cx, double Cy, double Size, TRgb C, double LineWidth = 1.5);
void Disc(cairo_t* Cr, double Cx, double Cy, double Radius, TRgb Body, TRgb Ring);
void Gear(cairo_t* Cr, double Cx, double Cy, double Radius, TRgb C);
void PlayTriangle(cairo_t* Cr, double Cx, double Cy, double Size, TRgb C);
