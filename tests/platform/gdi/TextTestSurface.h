// A small white 32-bit memory DC for text tests, with pixel snapshots to compare drawings.
#pragma once

#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Text.h"
#include "tests/support/TestPaths.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace texttest {

using gdi::Pixel;
// Gives text tests a bitmap they can draw on through a device context and read back directly from
// memory. The usual cycle is Clear, draw through dc(), then take a Snapshot or the Ink box and
// compare it with another drawing. Clear sets every byte to 0xFF, alpha included, so untouched
// pixels equal this constant. The pixel memory belongs to the bitmap and ends with the surface,
// while snapshots are copies that outlive both.
constexpr Pixel kWhite = 0xFFFFFFFF;

// Owns the bitmap, the DC and the fonts made through it, and deletes them in its destructor, so
// hand it around by reference.
class TestSurface {
public:
    TestSurface(int w, int h) : FW(w), FH(h) {
        win::BITMAPINFO bi{};
        bi.bmiHeader.biWidth = w;
        // A negative height makes the rows run from the top down, which lets At find a pixel at y
        // * FW + x.
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biBitCount = 32;
        FBitmap = win::CreateDIBSection(nullptr, &bi, win::DIB_RGB_COLORS, &FBits, nullptr, 0);
        FDc = win::CreateCompatibleDC(nullptr);
        win::SelectObject(FDc, win::ToObject(FBitmap));
        // Keeps text from painting its background cell, so only the glyphs leave ink unless a test
        // switches the mode.
        win::SetBkMode(FDc, win::TRANSPARENT);
        Clear();
    }
    ~TestSurface() {
        // The DC goes first, so the bitmap and fonts are no longer selected anywhere when they are
        // deleted.
        win::DeleteDC(FDc);
        win::DeleteObject(win::ToObject(FBitmap));
        for (win::HFONT f : FFonts)
            win::DeleteObject(win::ToObject(f));
    }
    win::HDC dc() const { return FDc; }
    int Width() const { return FW; }
    int Height() const { return FH; }
    void Clear() { std::memset(FBits, 0xFF, static_cast<size_t>(FW) * FH * 4); }
    // Does no range check; callers must keep x and y inside the surface.
    Pixel At(int x, int y) const { return static_cast<const Pixel*>(FBits)[y * FW + x]; }
    std::vector<Pixel> Snapshot() const {
        const auto* p = static_cast<const Pixel*>(FBits);
        return std::vector<Pixel>(p, p + static_cast<size_t>(FW) * FH);
    }
    // Selects a font made for this surface (deleted with it).
    win::HFONT UseFont(const char* face, int height, int weight = win::FW_NORMAL, bool italic = false,
                       bool underline = false, bool strikeOut = false, int escapement = 0) {
        // The angle is in tenths of a degree and is passed as both escapement and orientation, so
        // the glyphs turn together with the baseline.
        win::HFONT f = win::CreateFont(height, 0, escapement, escapement, weight, italic, underline,
                                       strikeOut, win::DEFAULT_CHARSET, 0, 0, 0, 0, face);
        FFonts.push_back(f);
        win::SelectObject(FDc, win::ToObject(f));
        return f;
    }
    win::TEXTMETRIC Metrics() const {
        win::TEXTMETRIC tm;
        win::GetTextMetrics(FDc, &tm);
        return tm;
    }
    int TextWidth(const std::string& s) const {
        win::SIZE sz;
        win::GetTextExtentPoint32(FDc, s.c_str(), static_cast<int>(s.size()), &sz);
        return sz.cx;
    }
    // The drawing into build/pngs, to look at.
    void SavePng(const std::string& name) const {
        const std::string folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(folder);
        auto surface = gdi::LookupAs<gdi::BitmapObject>(win::ToObject(FBitmap))->surface;
        TFileStream out(folder + "/" + name, fmCreate);
        gdi::WritePng(out, *surface, gdi::PNG_COLOR_RGB);
    }
    // Bounding box of every pixel that is not white (right and bottom exclusive); empty = all 0.
    win::RECT Ink() const {
        // Starts inside out, so the first inked pixel sets all four edges: a lone pixel at (3,2)
        // gives {3, 2, 4, 3}.
        win::RECT r{FW, FH, 0, 0};
        for (int y = 0; y < FH; ++y)
            for (int x = 0; x < FW; ++x)
                if (At(x, y) != kWhite) {
                    r.left = std::min<int>(r.left, x);
                    r.top = std::min<int>(r.top, y);
                    r.right = std::max<int>(r.right, x + 1);
                    r.bottom = std::max<int>(r.bottom, y + 1);
                }
        // Any ink makes right at least 1, so 0 here means the surface is blank.
        if (r.right == 0) r = {0, 0, 0, 0};
        return r;
    }

private:
    int FW, FH;
    void* FBits = nullptr;
    win::HBITMAP FBitmap = nullptr;
    win::HDC FDc = nullptr;
    std::vector<win::HFONT> FFonts;
};

// True when `b` is `a` moved by (dx, dy), with white coming in.
inline bool IsShifted(const std::vector<Pixel>& a, const std::vector<Pixel>& b, int w, int h, int dx,
                      int dy) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Looks back from the target to its source pixel. With dx = 2, column 0 would come
            // from -2, outside the picture, and must therefore be white.
            const int sx = x - dx, sy = y - dy;
            const Pixel expected = (sx >= 0 && sy >= 0 && sx < w && sy < h) ? a[sy * w + sx] : kWhite;
            if (b[y * w + x] != expected) return false;
        }
    return true;
}

} // namespace texttest
