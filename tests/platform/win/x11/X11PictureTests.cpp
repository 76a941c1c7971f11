// The pictures the X server keeps of our forms, on a private server with a large screen (3840x2160):
// each form's picture is kept at the form's own size, whatever the screen's, and follows the form's
// size both ways; where the window is made larger than its picture behind our back (as a window
// manager may), the area added shows the colours of the picture's edges until the next picture.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/platform/win/x11/XServerMemory.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace win;
using x11test::ServerPixel;

namespace {

constexpr const char* kLargeScreen = "3840x2160x24";
constexpr int kScreenWidth = 3840, kScreenHeight = 2160;
// The bytes of a pixel in a pixmap of the screen's depth.
constexpr std::int64_t kPixelBytes = 4;
// A form's body, and the colours at its picture's right and bottom edges.
constexpr COLORREF kBody = RGB(40, 100, 200), kRightEdge = RGB(200, 40, 40), kBottomEdge = RGB(40, 160, 60);

// The body's colour, with the last column and the last row in the edges' colours.
LRESULT EdgedProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg != WM_PAINT) return DefWindowProc(hwnd, msg, w, l);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    auto fill = [dc](RECT part, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &part, b);
        DeleteObject(ToObject(b));
    };
    fill(r, kBody);
    fill(RECT{r.right - 1, r.top, r.right, r.bottom - 1}, kRightEdge);
    fill(RECT{r.left, r.bottom - 1, r.right, r.bottom}, kBottomEdge);
    EndPaint(hwnd, &ps);
    return 0;
}

class X11PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        FDisplay = std::make_unique<x11test::PrivateDisplay>();
        FName = FDisplay->Start(x11test::Manager::NoManager, kLargeScreen);
        if (FName.empty()) GTEST_SKIP() << "no X server (scripts/setup installs Xvfb)";
        auto backend = backend::X11Backend::Open(FName.c_str());
        ASSERT_NE(backend, nullptr);
        StartWindowSystem(std::move(backend));
        FStarted = true;
        FProbe = std::make_unique<x11test::Probe>(FName);
        WNDCLASS wc;
        wc.lpfnWndProc = EdgedProc;
        wc.lpszClassName = "X11EdgedForm";
        WNDCLASS known;
        if (!GetClassInfo(0, wc.lpszClassName, &known)) ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override {
        if (FStarted) StopWindowSystem();
        FProbe.reset();
        FDisplay.reset();
    }
    HWND Show(const char* title, const RECT& r) {
        HWND h = CreateWindowEx(0, "X11EdgedForm", title, WS_POPUP, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, nullptr, nullptr, 0, nullptr);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        return h;
    }
    // The window system has shown everything it painted, and the server has done all we asked.
    bool Painted(HWND h, unsigned long& native) {
        ProcessPendingMessages();
        FlushDisplay();
        char title[64];
        GetWindowText(h, title, sizeof title);
        if (!native) native = FProbe->Named(title);
        RECT r;
        GetWindowRect(h, &r);
        const int w = r.right - r.left, ht = r.bottom - r.top;
        return native && FProbe->Viewable(native) && FProbe->Geometry(native) == r &&
               FProbe->Pixel(native, w / 2, ht / 2) == ServerPixel(kBody) &&
               FProbe->Pixel(native, w - 1, ht / 2) == ServerPixel(kRightEdge);
    }

    std::unique_ptr<x11test::PrivateDisplay> FDisplay;
    std::string FName;
    bool FStarted = false;
    std::unique_ptr<x11test::Probe> FProbe;
};

std::int64_t Bytes(const RECT& r) {
    return static_cast<std::int64_t>(r.right - r.left) * (r.bottom - r.top) * kPixelBytes;
}

// The main window's size and three small dialogs, painted; then the main window over the whole
// screen, and back.
TEST_F(X11PictureTest, TheServerKeepsEachFormsPictureAtTheFormsOwnSize) {
    struct Form {
        const char* Title;
        RECT Bounds;
        HWND Handle = nullptr;
        unsigned long Native = 0;
    };
    std::vector<Form> forms{{"main", RECT{100, 100, 900, 680}},
                            {"dialog 1", RECT{1000, 100, 1400, 400}},
                            {"dialog 2", RECT{1000, 500, 1400, 800}},
                            {"dialog 3", RECT{1000, 900, 1400, 1200}}};
    for (Form& f : forms)
        f.Handle = Show(f.Title, f.Bounds);
    const RECT whole{0, 0, kScreenWidth, kScreenHeight};
    const struct {
        const char* Name;
        RECT Main;
    } steps[] = {{"shown", forms[0].Bounds}, {"over the whole screen", whole}, {"back", forms[0].Bounds}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        SetWindowPos(forms[0].Handle, nullptr, step.Main.left, step.Main.top,
                     step.Main.right - step.Main.left, step.Main.bottom - step.Main.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        std::int64_t pictures = 0;
        for (Form& f : forms) {
            ASSERT_TRUE(testing_support::RunUntil([&] { return Painted(f.Handle, f.Native); },
                                                  x11test::LookAgainLater))
                << f.Title;
            RECT r;
            GetWindowRect(f.Handle, &r);
            pictures += Bytes(r);
        }
        // The server shares a pixmap's bytes among all that hold it, its own painting included (a
        // background it painted last is held once more): a kept picture counts for half of it at
        // least.
        const std::int64_t held = x11test::ServerPixmapBytes(FName, forms[0].Native);
        ASSERT_GE(held, 0) << "the server tells no pixmap bytes (X-Resource)";
        EXPECT_GE(held, pictures / 2);
        EXPECT_LE(held, pictures + pictures / 10) << "the pictures alone are " << pictures << " bytes";
    }
    for (Form& f : forms)
        DestroyWindow(f.Handle);
}

// A form made larger on the server while the program is busy (as a window manager may): the added
// area shows the colour of the picture's right edge to the right and of its bottom edge below, and
// the picture stays as it was.
TEST_F(X11PictureTest, AreaAddedBeforeTheNextPictureShowsTheColoursOfThePicturesEdges) {
    const RECT bounds{200, 200, 400, 300};
    HWND h = Show("form", bounds);
    unsigned long native = 0;
    ASSERT_TRUE(testing_support::RunUntil([&] { return Painted(h, native); }, x11test::LookAgainLater));
    constexpr int kGrownWidth = 320, kGrownHeight = 180;
    FProbe->MoveResize(native, bounds.left, bounds.top, kGrownWidth, kGrownHeight);
    FProbe->Sync(); // nothing of ours runs until the looks below
    const struct {
        const char* Where;
        POINT At; // in the window
        COLORREF Colour;
    } looks[] = {
        {"inside the picture", {100, 50}, kBody},
        {"right of the picture", {260, 50}, kRightEdge},
        {"below the picture", {100, 140}, kBottomEdge},
        {"beyond its corner", {260, 140}, kBottomEdge},
        {"at the far corner", {kGrownWidth - 1, kGrownHeight - 1}, kBottomEdge},
    };
    for (const auto& look : looks)
        EXPECT_EQ(FProbe->Pixel(native, look.At.x, look.At.y), ServerPixel(look.Colour)) << look.Where;
    DestroyWindow(h);
}

} // namespace
