// The drag frame on the X server: the rectangles are inverted on the screen itself, every pixel or a
// checkerboard counted from the screen's corner, clipped at its edges, and inverting them again puts
// the screen back. The probe, impervious to grabs, reads the screen while the frame holds the server.
#include "platform/win/Paint.h"
#include "platform/win/ScreenInversion.h"
#include "tests/support/X11DisplayTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace win;

namespace {

constexpr std::uint32_t kAllPlanes = 0x00FFFFFF;

struct FrameCase {
    const char* Name;
    RECT Rect;
    ScreenInversion How;
    // The screen's area looked at: the rectangle's part on the screen and a pixel around it.
    RECT Seen;
};

const FrameCase kFrames[] = {
    {"Solid", {100, 100, 108, 103}, ScreenInversion::Solid, {99, 99, 109, 104}},
    {"OddPixels", {100, 100, 108, 103}, ScreenInversion::OddPixels, {99, 99, 109, 104}},
    {"EvenPixels", {101, 100, 109, 103}, ScreenInversion::EvenPixels, {100, 99, 110, 104}},
    {"PastTheLeftEdge", {-5, 200, 3, 202}, ScreenInversion::OddPixels, {0, 199, 4, 203}},
};

class X11ScreenFrameTest : public X11DisplayTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    std::vector<std::uint32_t> Area(const RECT& R) {
        std::vector<std::uint32_t> Out;
        for (int Y = R.top; Y < R.bottom; ++Y)
            for (int X = R.left; X < R.right; ++X)
                Out.push_back(FProbe->Pixel(FProbe->Root(), X, Y));
        return Out;
    }
};

TEST_P(X11ScreenFrameTest, TheFrameInvertsItsPixelsOnTheScreenAndInvertingAgainErasesIt) {
    const FrameCase& C = GetParam();
    const std::vector<std::uint32_t> Before = Area(C.Seen);
    std::vector<std::uint32_t> Framed = Before;
    std::size_t I = 0;
    for (int Y = C.Seen.top; Y < C.Seen.bottom; ++Y)
        for (int X = C.Seen.left; X < C.Seen.right; ++X, ++I)
            if (X >= C.Rect.left && X < C.Rect.right && Y >= C.Rect.top && Y < C.Rect.bottom &&
                InvertsPixel(C.How, X, Y))
                Framed[I] ^= kAllPlanes;

    InvertScreenRects({C.Rect}, C.How);
    // Read while the program holds the server.
    EXPECT_EQ(Area(C.Seen), Framed);
    InvertScreenRects({C.Rect}, C.How);
    EXPECT_EQ(Area(C.Seen), Before);
}

INSTANTIATE_TEST_SUITE_P(Frames, X11ScreenFrameTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& I) {
                             return std::string(I.param.Name);
                         });

} // namespace
