#pragma once
// Small synthetic pictures for the drawing tests: every pixel of a source carries its own coordinates
// in its colour, so a composed pixel tells where it came from.

#include "platform/gdi/Graphics.h"
#include "platform/gdi/Surface.h"

#include <functional>
#include <memory>

namespace skin_draw_test {

// The colour of source pixel (x, y): x in red, y in green, a fixed blue so that no pixel is black.
inline TColor Coded(int X, int Y) {
    return static_cast<TColor>(X | (Y << 8) | (0x40 << 16));
}

inline std::unique_ptr<TBitmap> MakeBitmap(int W, int H, const std::function<TColor(int, int)>& Colour) {
    auto B = std::make_unique<TBitmap>();
    B->SetPixelFormat(pf32bit);
    B->SetSize(W, H);
    for (int Y = 0; Y < H; ++Y)
        for (int X = 0; X < W; ++X)
            B->Canvas()->SetPixels(X, Y, Colour(X, Y));
    return B;
}

inline std::unique_ptr<TBitmap> CodedPicture(int W, int H) {
    return MakeBitmap(W, H, Coded);
}

// The colour of a bitmap pixel (0x00BBGGRR).
inline TColor At(TBitmap& B, int X, int Y) {
    return B.Canvas()->Pixels(X, Y);
}

} // namespace skin_draw_test
