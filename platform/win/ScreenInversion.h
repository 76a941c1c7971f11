// How a drag frame inverts the screen: every pixel of its rectangles, or every other one in a
// checkerboard counted from the screen's top-left corner (odd: the pixels whose x + y is odd).
#pragma once

#include "platform/gdi/Types.h"

namespace win {

enum class ScreenInversion { Solid, OddPixels, EvenPixels };

struct InvertedRect {
    RECT Rect{};
    ScreenInversion How = ScreenInversion::Solid;
    bool operator==(const InvertedRect& o) const { return How == o.How && Rect == o.Rect; }
};

// Whether the pixel (x, y) of the screen is one that an inversion of this kind changes.
inline bool InvertsPixel(ScreenInversion How, int x, int y) {
    switch (How) {
    case ScreenInversion::Solid:
        return true;
    case ScreenInversion::OddPixels:
        return ((x + y) & 1) != 0;
    case ScreenInversion::EvenPixels:
        return ((x + y) & 1) == 0;
    }
    return false;
}

} // namespace win
