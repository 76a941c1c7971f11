// The window system's entry points as the skinning library reaches them: present from start-up, the
// fall-backs after shut-down, and the helpers built on them.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Pictures.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Styles.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/headless/HeadlessSession.h"
#include "skin/model/SPUtils.h"

#include <gtest/gtest.h>

namespace {

using namespace win;

// Tests helpers that reach the window system through a table of entry points, using plain popup
// windows in a headless session. The fixture registers a window class whose procedure leaves each
// message to the default handling, and Make creates windows of it. The table is shared state, so
// the test that shuts it down also starts it again.
LRESULT Plain(HWND H, UINT M, WPARAM W, LPARAM L) {
    return DefWindowProc(H, M, W, L);
}

class SPSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASS C;
        C.lpfnWndProc = Plain;
        C.lpszClassName = "SPSystemTest";
        WNDCLASS Known;
        // Registering a name that is already taken fails, so the class is registered only when it
        // is not known yet.
        if (!GetClassInfo(0, C.lpszClassName, &Known)) RegisterClass(&C);
    }
    HWND Make(DWORD Style, DWORD ExStyle) {
        return CreateWindowEx(ExStyle, "SPSystemTest", "", Style, 10, 10, 100, 80, nullptr, nullptr, 0,
                              nullptr);
    }
    backend::HeadlessSession FSession;
};

TEST_F(SPSystemTest, EntryPointsServeFromStartUpAndFallBackAfterShutDown) {
    EXPECT_TRUE(IsMsImg());
    EXPECT_NE(TransparentBltFunc, nullptr);
    HWND W = Make(WS_POPUP | WS_VSCROLL, 0);
    SCROLLBARINFO Info;
    EXPECT_TRUE(MyGetScrollBarInfo(W, OBJID_VSCROLL, Info));
    EXPECT_EQ(Info.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);

    SystemEntryPointsShutDown();
    EXPECT_EQ(SystemEntryPoints().MonitorFromWindow, nullptr);
    EXPECT_EQ(SystemEntryPoints().GetMonitorInfoA, nullptr);
    EXPECT_NE(SystemEntryPoints().SetLayeredWindowAttributes, nullptr) << "kept by the shut-down";
    SCROLLBARINFO After;
    EXPECT_FALSE(MyGetScrollBarInfo(W, OBJID_VSCROLL, After));
    EXPECT_EQ(After.rgstate[0], STATE_SYSTEM_INVISIBLE) << "the bar reads as invisible";
    // After start-up the same window has to give its scroll bar again, which shows that the
    // fall-back was not lasting.
    SystemEntryPointsStartUp();
    EXPECT_TRUE(MyGetScrollBarInfo(W, OBJID_VSCROLL, After));
    DestroyWindow(W);
}

TEST_F(SPSystemTest, ALayeredWindowTakesTheOpacityGiven) {
    HWND W = Make(WS_POPUP, WS_EX_LAYERED);
    SetAlphaBlendTransparent(W, 128);
    BYTE Alpha = 0;
    DWORD Flags = 0;
    COLORREF Key = 1;
    ASSERT_TRUE(GetLayeredWindowAttributes(W, &Key, &Alpha, &Flags));
    EXPECT_EQ(Alpha, 128);
    EXPECT_EQ(Flags & LWA_ALPHA, LWA_ALPHA);
    DestroyWindow(W);
}

TEST_F(SPSystemTest, ABitmapTakesAJpegPictureItsCallerHolds) {
    gdi::Surface S(5, 3, 24);
    for (int Y = 0; Y < 3; ++Y)
        for (int X = 0; X < 5; ++X) {
            // A 24-bit row has three bytes a pixel, so the pixel at X = 2 starts at byte 6. Three
            // equal bytes make a grey.
            std::uint8_t* P = S.Row(Y) + X * 3;
            P[0] = P[1] = P[2] = 200;
        }
    TMemoryStream Data;
    gdi::WriteJpeg(Data, S, 95);
    // Writing leaves the stream at its end, so it is rewound before the picture is loaded from it.
    Data.SetPosition(0);
    TJPEGImage Jpeg;
    Jpeg.LoadFromStream(&Data);
    TBitmap B;
    LoadFromJPegImage(&B, &Jpeg);
    ASSERT_EQ(B.Width(), 5);
    ASSERT_EQ(B.Height(), 3);
    const TColor C = B.Canvas()->Pixels(2, 1);
    // JPEG loses some detail, so values from 196 to 204 pass. The picture is grey, so one colour
    // byte is enough.
    EXPECT_NEAR(C & 0xFF, 200, 4);
}

} // namespace
