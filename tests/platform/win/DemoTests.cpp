// The demo program on the headless display: both windows appear with the pixels they paint, and the
// screenshot stays in the build folder to be looked at.
#include "RunProgram.h"
#include "tests/support/TestPaths.h"

#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

#ifdef VANTLOR_WINDEMO
TEST(WinDemo, HeadlessScreenshotShowsTheShapedAndTheLayeredWindow) {
    const std::string shot = testing_support::BinaryDir() + "/win-demo-headless.png";
    std::remove(shot.c_str());
    ASSERT_EQ(wintest::RunProgram({testing_support::BinDir() + "/windemo", "--screenshot", shot},
                                  {"VANTLOR_BACKEND=headless"}),
              0);
    TFileStream in(shot, fmOpenRead);
    auto screen = gdi::ReadPng(in);
    ASSERT_TRUE(screen);
    const gdi::Pixel desktop = screen->GetPixel(5, 5);
    EXPECT_EQ(screen->GetPixel(80, 150), 0xFF2864C8u) << "client area of the region window";
    EXPECT_EQ(screen->GetPixel(41, 41), desktop) << "the region cuts the corner";
    // The layered window blends its colour (alpha 180) over what is below.
    auto channel = [](gdi::Pixel p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
    gdi::Pixel overDesktop = screen->GetPixel(500, 340);
    EXPECT_NEAR(channel(overDesktop, 16), (220 * 180 + channel(desktop, 16) * 75) / 255, 2);
    gdi::Pixel overWindow = screen->GetPixel(320, 250);
    EXPECT_NEAR(channel(overWindow, 0), (40 * 180 + 200 * 75) / 255, 2);
}
#endif

} // namespace
