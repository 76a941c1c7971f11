// A small 32-bit drawing surface for golden-pixel tests: a memory DC with a DIB section selected,
// and a picture of its pixels as text (one character per pixel, one string per row).
#pragma once

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"

#include <map>
#include <string>
#include <vector>

namespace gditest {

// Keys are COLORREF values, with red in the low byte, so 0x0000FF is red and 0xFF0000 is blue. The
// map is built on first use and lives until exit, so the returned reference stays valid.
inline const std::map<win::COLORREF, char>& DefaultLegend() {
    static const std::map<win::COLORREF, char> legend = {
        {0xFFFFFF, '.'}, {0x000000, '#'}, {0x0000FF, 'r'}, {0x00FF00, 'g'}, {0xFF0000, 'b'},
        {0x00FFFF, 'y'}, {0x808080, 'm'}, {0xC0C0C0, 's'}, {0xFFFF00, 'c'}, {0xFF00FF, 'p'}};
    return legend;
}

class TestSurface {
public:
    TestSurface(int width, int height, win::COLORREF fill = 0xFFFFFF) : w(width), h(height) {
        win::BITMAPINFO bi{};
        bi.bmiHeader.biWidth = width;
        // A negative height makes the bitmap top-down, so row 0 comes first in memory. Together
        // with 32 bits per pixel, which needs no row padding, this is what makes bits[y * w + x]
        // the right index.
        bi.bmiHeader.biHeight = -height;
        bi.bmiHeader.biBitCount = 32;
        bitmap = win::CreateDIBSection(nullptr, &bi, win::DIB_RGB_COLORS, reinterpret_cast<void**>(&bits),
                                       nullptr, 0);
        dc = win::CreateCompatibleDC(nullptr);
        FOld = win::SelectObject(dc, win::ToObject(bitmap));
        // Must come after CreateDIBSection, which sets bits.
        Fill(fill);
    }
    ~TestSurface() {
        // The bitmap is deselected before the DC and the bitmap are deleted, as GDI does not
        // delete a bitmap still selected into a DC. After this, bits points to freed memory.
        win::SelectObject(dc, FOld);
        win::DeleteDC(dc);
        win::DeleteObject(win::ToObject(bitmap));
    }
    // A copy would release the same DC and bitmap twice.
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    // Swaps red and blue from COLORREF to the DIB's 0xAARRGGBB order and makes the pixel opaque:
    // red, 0x0000FF, is stored as 0xFFFF0000.
    void Fill(win::COLORREF c) {
        for (int i = 0; i < w * h; ++i)
            bits[i] = 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    // COLORREF of a pixel (alpha dropped).
    win::COLORREF At(int x, int y) const {
        // There is no range check, here or in Raw and SetRaw, so x must lie in 0..w-1 and y in
        // 0..h-1.
        const std::uint32_t p = bits[y * w + x];
        return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    }
    std::uint32_t Raw(int x, int y) const { return bits[y * w + x]; }
    // Stores the value as given, alpha included, where Fill forces the alpha to 0xFF.
    void SetRaw(int x, int y, std::uint32_t v) { bits[y * w + x] = v; }

    std::vector<std::string> Picture(const std::map<win::COLORREF, char>& legend = DefaultLegend()) const {
        std::vector<std::string> rows;
        for (int y = 0; y < h; ++y) {
            std::string row;
            for (int x = 0; x < w; ++x) {
                auto it = legend.find(At(x, y));
                // A colour missing from the legend shows as '?', so an unexpected shade appears in
                // the picture instead of passing for a neighbour.
                row += it == legend.end() ? '?' : it->second;
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The pixels are copied, so a snapshot stays unchanged by later drawing.
    std::vector<std::uint32_t> Snapshot() const { return std::vector<std::uint32_t>(bits, bits + w * h); }

    int w, h;
    win::HBITMAP bitmap = nullptr;
    win::HDC dc = nullptr;
    std::uint32_t* bits = nullptr;

private:
    win::HGDIOBJ FOld = nullptr;
};

// Selects an object for the scope of a test step and deletes it afterwards.
class Selected {
public:
    // Takes over obj, which the caller must not delete. The DC has to outlive this object, as the
    // destructor selects the old object back into it.
    Selected(win::HDC dc, win::HGDIOBJ obj) : FDc(dc), FObj(obj), FOld(win::SelectObject(dc, obj)) {}
    ~Selected() {
        win::SelectObject(FDc, FOld);
        win::DeleteObject(FObj);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    win::HDC FDc;
    win::HGDIOBJ FObj, FOld;
};

} // namespace gditest
