// The soft shadow of a CS_DROPSHADOW window, one look for every backend that can show it: offset to
// the right and down, darkest at the window's edge and fading out over its width.
#pragma once

#include "platform/win/WinTypes.h"

#include <algorithm>

namespace win::backend {

constexpr int kShadowSize = 4;
constexpr unsigned kShadowAlpha = 96;

// The shadow's opacity (0..255) at a point, in the coordinates of the window's rectangle: zero under
// the window itself and outside the shadow.
inline unsigned ShadowAlphaAt(const win::RECT& window, int x, int y) {
    const int left = window.left + kShadowSize, top = window.top + kShadowSize;
    const int right = window.right + kShadowSize, bottom = window.bottom + kShadowSize;
    if (x < left || y < top || x >= right || y >= bottom) return 0;
    if (x < window.right && y < window.bottom) return 0;
    int d = std::min({right - 1 - x, bottom - 1 - y, x - left, y - top});
    return kShadowAlpha * static_cast<unsigned>(std::min(d, kShadowSize - 1) + 1) / kShadowSize;
}

} // namespace win::backend
