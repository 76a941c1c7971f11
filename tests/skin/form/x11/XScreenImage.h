// The screen's pixels as another program on the X server reads them; apart from the tests so that
// Xlib's names stay out of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace x11test {

// 0x00RRGGBB pixels of the rectangle (X, Y, W, H) of the root window, row by row; empty on failure.
std::vector<std::uint32_t> ReadScreen(const std::string& Display, int X, int Y, int W, int H);

} // namespace x11test
