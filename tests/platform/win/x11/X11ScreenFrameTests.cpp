// The drag frame on an X server: each rectangle shows in a window of the program's own above every
// other window, black or a black-and-white checkerboard counted from the screen's corner; showing the
// rectangles again takes the frame away. The server is never held: another, ordinary client is served
// while the frame shows. Each test runs on an X server of its own, so that nothing another test draws
// comes into what it reads, and reads only the program's frame windows.
#include "platform/win/Paint.h"
#include "platform/win/ScreenInversion.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Connection.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace win;

namespace {

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

struct FrameCase {
    const char* Name;
    std::vector<RECT> Rects;
    ScreenInversion How;
};

// A bar, a checkered bar at an odd and at an even corner (the checker keeps to the screen's), a dock
// frame's four strips, and a rectangle partly off the screen.
const FrameCase kFrames[] = {
    {"SolidBar", {{100, 100, 108, 103}}, ScreenInversion::Solid},
    {"OddPixelsAtAnEvenCorner", {{100, 100, 108, 103}}, ScreenInversion::OddPixels},
    {"OddPixelsAtAnOddCorner", {{101, 100, 109, 103}}, ScreenInversion::OddPixels},
    {"EvenPixelsAtAnOddCorner", {{101, 100, 109, 103}}, ScreenInversion::EvenPixels},
    {"FourStrips",
     {{50, 60, 250, 64}, {50, 156, 250, 160}, {50, 64, 54, 156}, {246, 64, 250, 156}},
     ScreenInversion::OddPixels},
    {"PastTheLeftEdge", {{-5, 200, 3, 202}}, ScreenInversion::OddPixels},
};

class X11FrameServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FServer = std::make_unique<x11test::PrivateDisplay>();
        const std::string Name = FServer->Start(false);
        if (Name.empty()) GTEST_SKIP() << "no X server (scripts/setup installs it)";
        auto Backend = backend::X11Backend::Open(Name.c_str());
        ASSERT_NE(Backend, nullptr);
        FX11 = Backend.get();
        FProbe = std::make_unique<x11test::Probe>(Name);
        FOther = std::make_unique<x11test::OtherClient>(Name);
        ASSERT_TRUE(FOther->Ok());
        StartWindowSystem(std::move(Backend));
        FStarted = true;
    }
    void TearDown() override {
        if (FStarted) StopWindowSystem();
        FOther.reset();
        FProbe.reset();
        FServer.reset();
    }
    // The frame as the server has it once it has processed every request of ours.
    std::vector<unsigned long> Frame() {
        FlushDisplay();
        FX11->Connection().Sync();
        return FProbe->FrameWindows();
    }

    std::unique_ptr<x11test::PrivateDisplay> FServer;
    backend::X11Backend* FX11 = nullptr;
    std::unique_ptr<x11test::Probe> FProbe;
    std::unique_ptr<x11test::OtherClient> FOther;
    bool FStarted = false;
};

class X11ScreenFrameTest : public X11FrameServerTest, public ::testing::WithParamInterface<FrameCase> {};

// How long another client may take to be answered: as long as the slowest machine needs, where a held
// server would never answer.
constexpr int kAnswerMs =
    static_cast<int>(std::chrono::milliseconds(testing_support::kStateDeadline).count());

TEST_P(X11ScreenFrameTest, EachRectangleShowsInAWindowOfItsOwnWithThePatternOfTheScreenAndGoesAgain) {
    const FrameCase& C = GetParam();
    InvertScreenRects(C.Rects, C.How);
    const std::vector<unsigned long> Windows = Frame();
    ASSERT_EQ(Windows.size(), C.Rects.size());
    // Another program is served while the frame shows (a held server would leave it waiting for good).
    EXPECT_TRUE(FOther->Answers(kAnswerMs));
    for (std::size_t I = 0; I < Windows.size(); ++I) {
        const RECT& R = C.Rects[I];
        EXPECT_EQ(FProbe->Geometry(Windows[I]), R) << I;
        EXPECT_TRUE(FProbe->Shape(Windows[I], true).empty()) << "the pointer passes through";
        // Every pixel of the part on the screen: black where the screen's pattern has it, else white.
        for (int Y = R.top; Y < R.bottom; ++Y)
            for (int X = std::max<int>(R.left, 0); X < R.right; ++X)
                ASSERT_EQ(FProbe->Pixel(Windows[I], X - R.left, Y - R.top),
                          InvertsPixel(C.How, X, Y) ? kBlack : kWhite)
                    << "rectangle " << I << " at " << X << "," << Y;
    }
    InvertScreenRects(C.Rects, C.How);
    EXPECT_TRUE(Frame().empty()) << "the frame is gone";
}

INSTANTIATE_TEST_SUITE_P(Frames, X11ScreenFrameTest, ::testing::ValuesIn(kFrames),
                         [](const ::testing::TestParamInfo<FrameCase>& I) {
                             return std::string(I.param.Name);
                         });

// A frame that moves (a splitter's bar dragged) keeps its windows, raised above a window the program
// showed meanwhile, and its checker stays lined up with the screen at every step.
TEST_F(X11FrameServerTest, AMovingFrameStaysAboveEveryWindowAndLinedUpWithTheScreen) {
    RECT Bar{200, 50, 207, 300};
    InvertScreenRects({Bar}, ScreenInversion::OddPixels);
    const std::vector<unsigned long> First = Frame();
    ASSERT_EQ(First.size(), 1u);
    WNDCLASS Class{};
    Class.lpfnWndProc = DefWindowProc;
    Class.lpszClassName = "X11FrameTestWindow";
    WNDCLASS Known;
    if (!GetClassInfo(0, Class.lpszClassName, &Known)) ASSERT_NE(RegisterClass(&Class), 0);
    HWND Popup =
        CreateWindowEx(0, Class.lpszClassName, "", WS_POPUP, 150, 40, 200, 300, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(Popup, nullptr);
    ShowWindow(Popup, SW_SHOWNOACTIVATE);
    for (int Step = 1; Step <= 3; ++Step) {
        InvertScreenRects({Bar}, ScreenInversion::OddPixels);
        Bar = RECT{Bar.left + 1, Bar.top, Bar.right + 1, Bar.bottom};
        InvertScreenRects({Bar}, ScreenInversion::OddPixels);
        EXPECT_EQ(Frame(), First) << Step;
        EXPECT_EQ(FProbe->StackingOrder().back(), First.front()) << "on top, step " << Step;
        EXPECT_EQ(FProbe->Geometry(First.front()), Bar);
        EXPECT_EQ(FProbe->Pixel(First.front(), 0, 0),
                  InvertsPixel(ScreenInversion::OddPixels, Bar.left, Bar.top) ? kBlack : kWhite);
    }
    InvertScreenRects({Bar}, ScreenInversion::OddPixels);
    EXPECT_TRUE(Frame().empty());
    DestroyWindow(Popup);
}

} // namespace
