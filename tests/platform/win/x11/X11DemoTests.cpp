// The window system's demo program on the X11 backend: run against the test X server, its two
// windows must appear on the screen with the pixels they paint. The demo saves what the server shows
// as a PNG in the build folder, where it can be looked at.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "tests/platform/win/RunProgram.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr gdi::Pixel kRegionWindowFill = 0xFF2864C8;  // RGB(40, 100, 200)
constexpr gdi::Pixel kLayeredWindowFill = 0xFFDC3C28; // RGB(220, 60, 40)

using wintest::RunProgram;

TEST(X11Demo, BothWindowsAppearWithTheirPaintedPixels) {
    std::string display = x11test::TestDisplayName();
    if (display.empty()) GTEST_SKIP() << "no X display";
    const std::string shot = testing_support::BinaryDir() + "/x11-demo.png";
    std::remove(shot.c_str());
    ASSERT_EQ(RunProgram({testing_support::BinDir() + "/windemo", "--screenshot", shot},
                         {"DISPLAY=" + display, "VANTLOR_BACKEND=x11"}),
              0);

    TFileStream in(shot, fmOpenRead);
    auto screen = gdi::ReadPng(in);
    ASSERT_TRUE(screen);
    // The test server has no compositor, so the layered window shows its own colour unblended.
    struct Spot {
        const char* what;
        int x, y;
        gdi::Pixel want;
    };
    const Spot spots[] = {
        {"client area of the region window", 80, 150, kRegionWindowFill},
        {"layered window", 500, 340, kLayeredWindowFill},
        {"layered window over the region window", 320, 250, kLayeredWindowFill},
    };
    // The test server's desktop is black: the screenshot came from the X server, not from a
    // fallback to the in-memory screen.
    EXPECT_EQ(screen->GetPixel(10, 10), 0xFF000000u) << "the demo ran on the X11 backend";
    for (const auto& p : spots)
        EXPECT_EQ(screen->GetPixel(p.x, p.y), p.want) << p.what;
    // The round-rect region cuts the corners: the desktop shows through there.
    EXPECT_EQ(screen->GetPixel(40, 40), screen->GetPixel(10, 10)) << "the region window's corner is cut";
    EXPECT_NE(screen->GetPixel(40, 40), kRegionWindowFill);
}

} // namespace
