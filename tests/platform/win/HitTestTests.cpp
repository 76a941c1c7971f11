// WindowFromPoint: stacking, regions, click-through windows, alpha 0 of layered windows, children.
#include "WinTestSupport.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Region.h"

namespace wintest {
namespace {

using namespace win;

class HitTestTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        FBelow = Make("below", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 400, 400));
        FChild = Make("child", WS_CHILD | WS_VISIBLE, 0, Box(300, 300, 50, 50), FBelow);
        FDisabled = Make("disabled", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, Box(300, 10, 50, 50), FBelow);
        FHidden = Make("hidden", WS_CHILD, 0, Box(10, 300, 50, 50), FBelow);
    }
    // A per-pixel layered window over (100,100)-(200,200): alpha 0 in its left half, 255 in its right.
    HWND MakeGlow() {
        HWND glow = Make("glow", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW, Box(100, 100, 100, 100), FBelow);
        std::uint32_t* px = nullptr;
        HBITMAP bmp = MakeDib32(100, 100, &px);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                px[y * 100 + x] = x < 50 ? 0x00000000u : 0xFFFF0000u;
        HDC mem = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(mem, ToObject(bmp));
        POINT dst{100, 100}, src{0, 0};
        SIZE size{100, 100};
        BLENDFUNCTION bf;
        bf.AlphaFormat = AC_SRC_ALPHA;
        EXPECT_TRUE(UpdateLayeredWindow(glow, nullptr, &dst, &size, mem, &src, 0, &bf, ULW_ALPHA));
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(ToObject(bmp));
        SetWindowPos(glow, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return glow;
    }
    HWND FBelow = nullptr, FChild = nullptr, FDisabled = nullptr, FHidden = nullptr;
};

TEST_F(HitTestTest, FindsTheDeepestVisibleEnabledWindow) {
    EXPECT_EQ(WindowFromPoint(POINT{320, 320}), FChild);
    EXPECT_EQ(WindowFromPoint(POINT{320, 20}), FBelow);   // disabled child: its parent
    EXPECT_EQ(WindowFromPoint(POINT{20, 320}), FBelow);   // hidden child: its parent
    EXPECT_EQ(WindowFromPoint(POINT{500, 500}), nullptr); // the bare desktop
}

TEST_F(HitTestTest, RegionsTransparencyAndAlphaLetPointsThrough) {
    // A window with an elliptic region: its corners belong to what is below.
    HWND round = Make("round", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 100, 100));
    SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), TRUE);
    // A click-through shadow over everything.
    HWND shadow =
        Make("shadow", WS_POPUP, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST, Box(0, 0, 400, 400));
    SetLayeredWindowAttributes(shadow, 0, 128, LWA_ALPHA);
    ShowWindow(shadow, SW_SHOWNA);
    HWND glow = MakeGlow();
    struct Case {
        POINT P;
        HWND Expected;
    } cases[] = {
        {{50, 50}, round},    // inside the ellipse
        {{3, 3}, FBelow},     // the region's corner
        {{120, 150}, FBelow}, // alpha 0 of the glow
        {{180, 150}, glow},   // opaque part of the glow
        {{320, 320}, FChild}, // the shadow never takes the pointer
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowFromPoint(c.P), c.Expected) << c.P.x << "," << c.P.y;
    // Removing the region gives the corner back to the window.
    SetWindowRgn(round, nullptr, TRUE);
    EXPECT_EQ(WindowFromPoint(POINT{3, 3}), round);
}

TEST_F(HitTestTest, ClicksFollowTheSameRules) {
    HWND glow = MakeGlow();
    int glowDowns = 0, belowDowns = 0;
    SetHandler(glow, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        glowDowns += m == WM_LBUTTONDOWN;
        return false;
    });
    SetHandler(FBelow, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        belowDowns += m == WM_LBUTTONDOWN;
        return false;
    });
    Display().Click(120, 150);
    Display().Click(180, 150);
    Pump();
    EXPECT_EQ(belowDowns, 1);
    EXPECT_EQ(glowDowns, 1);
}

TEST_F(HitTestTest, TransparentHitTestAnswersPassThePointerToTheParent) {
    int parentDowns = 0;
    SetHandler(FChild, [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_NCHITTEST) {
            r = HTTRANSPARENT;
            return true;
        }
        return false;
    });
    SetHandler(FBelow, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        parentDowns += m == WM_LBUTTONDOWN;
        return false;
    });
    Display().Click(320, 320);
    Pump();
    EXPECT_EQ(parentDowns, 1);
}

} // namespace
} // namespace wintest
