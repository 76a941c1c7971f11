// The drag frame on the X server: the rectangles are inverted on the screen itself, every pixel or a
// checkerboard counted from the screen's corner, clipped at its edges, and inverting them again puts
// the screen back. The probe, impervious to grabs, reads the screen while the frame holds the server.
#include "platform/win/Paint.h"
#include "platform/win/ScreenInversion.h"
#include "platform/win/Windows.h"
#include "tests/platform/win/WinTestSupport.h"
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

constexpr COLORREF kWindowFill = 0x00406080;
constexpr std::uint32_t kWindowPixel = 0x00806040;

LRESULT FillProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) {
    if (Msg != WM_PAINT) return DefWindowProc(Window, Msg, W, L);
    wintest::PaintClient(Window, kWindowFill);
    return 0;
}

using X11FrameHoldTest = X11DisplayTest;

// The program paints a large window and shows a frame straight after, while the server is still busy
// with the picture: the probe's read comes before the server has taken the hold, and is answered with
// the frame shown (a client left waiting there would be waited on for good).
TEST_F(X11FrameHoldTest, AFrameShownRightAfterALargePaintLeavesTheProbeServed) {
    WNDCLASS Class{};
    Class.lpfnWndProc = FillProc;
    Class.lpszClassName = "X11FrameTestWindow";
    WNDCLASS Known;
    if (!GetClassInfo(0, Class.lpszClassName, &Known)) ASSERT_NE(RegisterClass(&Class), 0);
    HWND Window =
        CreateWindowEx(0, Class.lpszClassName, "", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(Window, nullptr);
    ShowWindow(Window, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return FProbe->Pixel(FProbe->Root(), 500, 10) == kWindowPixel; }));
    for (int Round = 0; Round < 20; ++Round) {
        InvalidateRect(Window, nullptr, TRUE);
        ProcessPendingMessages();
        const RECT R{100 + Round, 10, 110 + Round, 20};
        InvertScreenRects({R}, ScreenInversion::Solid);
        EXPECT_EQ(FProbe->Pixel(FProbe->Root(), R.left, R.top), kWindowPixel ^ kAllPlanes) << Round;
        InvertScreenRects({R}, ScreenInversion::Solid);
        Pump();
    }
    DestroyWindow(Window);
}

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
