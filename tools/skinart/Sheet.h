#pragma once
// A picture sheet of looks: each look is a row of its state variants, all of one size, side by side.
// Looks fill shelves left to right in the order they are added, a new shelf starting below the
// tallest look of the last one when the next look would pass the sheet's width. The layout depends
// only on the order and the sizes, so the rects a skin file names are the same from build to build.

#include "platform/gdi/GraphicsTypes.h"
#include "tools/skinart/Art.h"

#include <functional>
#include <string>
#include <vector>

class TSheet {
public:
    // Draws variant V of a look into (0, 0, W, H); the look's background is already filled.
    using TDraw = std::function<void(cairo_t* Cr, int V, int W, int H)>;

    TSheet(std::string AName, std::uint32_t ABackground)
        : FName(std::move(AName)), FBackground(ABackground) {}

    // Adds a look of Count variants of W x H; returns its number.
    int Add(int W, int H, int Count, TDraw Draw);
    // The rect of variant V of look L in the sheet.
    TRect Rect(int L, int V) const;
    // Draws every look and writes the sheet as a 24-bit BMP.
    void Render(const std::string& Folder) const;
    const std::string& Name() const { return FName; }

private:
    struct TLook {
        int X, Y, W, H, Count;
        TDraw Draw;
    };
    static constexpr int kGap = 2;          // keeps looks apart, so a rect that is one pixel off shows
    static constexpr int kShelfWidth = 760; // the widest look: five 148-pixel top buttons
    std::string FName;
    std::uint32_t FBackground;
    std::vector<TLook> FLooks;
    int FWidth = 0;
    int FHeight = 0;
    int FShelfX = 0; // where the next look goes on the current shelf
    int FShelfY = 0;
    int FShelfHeight = 0; // the tallest look on it
};
