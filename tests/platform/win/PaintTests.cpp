// Painting: update regions and the paint messages, pixels on the back buffers and the screen,
// child clipping, printing into a foreign DC, scrolling.
#include "WinTestSupport.h"

#include "platform/gdi/Blt.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Region.h"

#include <cstring>

namespace wintest {
namespace {

using namespace win;
using Strings = std::vector<std::string>;

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr gdi::Pixel kWhitePixel = 0xFFFFFFFFu;
constexpr gdi::Pixel kBlackPixel = 0xFF000000u;
constexpr gdi::Pixel kRedPixel = 0xFFFF0000u;
constexpr gdi::Pixel kGreenPixel = 0xFF00FF00u;
constexpr gdi::Pixel kBluePixel = 0xFF0000FFu;

// Fills a rectangle through a DC of the window's got outside WM_PAINT, and gives the DC back.
void FillOutsidePaint(HWND h, HDC dc, RECT r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(ToObject(b));
    ReleaseDC(h, dc);
}

// Fills the client area with a colour on WM_PAINT, into the DC in wParam when there is one.
Handler Filler(COLORREF color, std::vector<RECT>* painted = nullptr) {
    return [color, painted](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
        if (m == WM_ERASEBKGND) {
            r = 1;
            return true;
        }
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps{};
        HDC dc = w ? reinterpret_cast<HDC>(w) : BeginPaint(h, &ps);
        RECT all;
        GetClientRect(h, &all);
        HBRUSH b = CreateSolidBrush(color);
        FillRect(dc, &all, b);
        DeleteObject(ToObject(b));
        if (!w) {
            if (painted) painted->push_back(ps.rcPaint);
            EndPaint(h, &ps);
        }
        return true;
    };
}

class PaintTest : public WinTest {};

TEST_F(PaintTest, InvalidationErasesThenPaintsTheUpdateRegionOnce) {
    std::vector<RECT> painted;
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 80), nullptr, Filler(kRed, &painted));
    Pump();
    painted.clear();
    Clear();
    RECT r{10, 10, 30, 20};
    InvalidateRect(w, &r, TRUE);
    RECT r2{50, 40, 60, 50};
    InvalidateRect(w, &r2, FALSE);
    Pump();
    EXPECT_EQ(Trace(), (Strings{"w:WM_PAINT", "w:WM_ERASEBKGND"}));
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (RECT{10, 10, 60, 50}));
    // Validated parts are not painted.
    Clear();
    InvalidateRect(w, nullptr, FALSE);
    ValidateRect(w, nullptr);
    Pump();
    EXPECT_EQ(Trace(), Strings{});
    // RedrawWindow with erase and update-now sends at once, before returning.
    Clear();
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    EXPECT_EQ(Trace(), (Strings{"w:WM_PAINT", "w:WM_NCPAINT", "w:WM_ERASEBKGND"}));
}

// What a paint handler invalidates after its EndPaint is painted by the next WM_PAINT; a handler that
// never validates gets one WM_PAINT per invalidation, not one forever.
TEST_F(PaintTest, InvalidationDuringAPaintIsPaintedNextAndANonValidatingHandlerDoesNotLoop) {
    int paints = 0;
    std::vector<RECT> painted;
    Handler again = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m == WM_ERASEBKGND) {
            r = 1;
            return true;
        }
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps{};
        BeginPaint(h, &ps);
        painted.push_back(ps.rcPaint);
        EndPaint(h, &ps);
        if (++paints == 1) {
            RECT rows{0, 20, 40, 30};
            InvalidateRect(h, &rows, FALSE);
        }
        return true;
    };
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 80), nullptr, again);
    Pump();
    ASSERT_EQ(painted.size(), 2u);
    EXPECT_EQ(painted[1], (RECT{0, 20, 40, 30}));

    int silentPaints = 0;
    Handler silent = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) { return m == WM_PAINT && ++silentPaints; };
    HWND s = Make("s", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 80), nullptr, silent);
    Pump();
    silentPaints = 0;
    InvalidateRect(s, nullptr, FALSE);
    Pump();
    EXPECT_EQ(silentPaints, 1);
    (void)w;
}

// A frame asked for is painted even when the WM_PAINT handler validates without BeginPaint, both at
// once (update-now) and from the idle loop.
TEST_F(PaintTest, AFrameToPaintIsNotLostWhenPaintSkipsBeginPaint) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, Box(10, 10, 100, 80), nullptr,
                  [](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
                      if (m != WM_PAINT) return false;
                      ValidateRect(h, nullptr);
                      return true;
                  });
    Pump();
    for (bool now : {true, false}) {
        SCOPED_TRACE(now ? "update now" : "idle");
        Clear();
        RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | (now ? RDW_UPDATENOW : 0));
        Pump();
        EXPECT_EQ(Trace(), (Strings{"w:WM_PAINT", "w:WM_NCPAINT"}));
    }
}

// A top-level window shown while it has no area appears on the screen once it is given one.
TEST_F(PaintTest, AWindowShownEmptyAppearsWhenSized) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 0, 0), nullptr, Filler(kRed));
    Pump();
    SetWindowPos(w, nullptr, 10, 10, 60, 40, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    EXPECT_EQ(Display().PixelAt(30, 30), kRedPixel);
}

// A window resized in steps before it paints again keeps what it had drawn where every step left
// room for it, and is black everywhere else, whether its back buffer's memory was big enough for
// the steps (the pixels a shrink cut off, still in that memory, are cleared) or had to grow.
TEST_F(PaintTest, AResizedWindowKeepsItsPixelsWhereTheyStillFitAndIsBlackElsewhere) {
    constexpr gdi::Pixel kBlack = 0xFF000000u;
    struct Case {
        const char* Name;
        std::vector<SIZE> Steps;
        std::vector<std::pair<POINT, gdi::Pixel>> Expected; // client points
    };
    const Case cases[] = {
        {"within its memory",
         {{40, 30}, {100, 80}},
         {{{20, 15}, kRedPixel}, {{60, 15}, kBlack}, {{20, 50}, kBlack}, {{90, 70}, kBlack}}},
        {"past its memory",
         {{40, 30}, {150, 30}, {150, 120}},
         {{{20, 15}, kRedPixel}, {{60, 15}, kBlack}, {{20, 50}, kBlack}, {{140, 110}, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool painted = false;
        // Red at its first paint; afterwards its paints draw nothing.
        const Handler red = Filler(kRed);
        HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 80), nullptr,
                      [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
                          if (!painted) {
                              if (m == WM_PAINT) painted = true;
                              return red(h, m, wp, lp, r);
                          }
                          if (m == WM_ERASEBKGND) return (r = 1), true;
                          if (m != WM_PAINT) return false;
                          ValidateRect(h, nullptr);
                          return true;
                      });
        Pump();
        ASSERT_TRUE(painted);
        for (SIZE s : c.Steps)
            SetWindowPos(w, nullptr, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Pump();
        for (const auto& [p, pixel] : c.Expected)
            EXPECT_EQ(Display().PixelAt(10 + p.x, 10 + p.y), pixel) << p.x << "," << p.y;
        DestroyWindow(w);
        Pump();
    }
}

// A loop that only peeks (the class library's ProcessMessages) never waits; the pop-up it paints must
// still reach the screen once the queue runs dry, whether it was made before its owner was shown or
// after.
TEST_F(PaintTest, APopUpPaintedInAPeekingLoopReachesTheScreen) {
    for (bool MadeFirst : {true, false}) {
        HWND Owner = Make("owner", WS_POPUP, 0, Box(0, 0, 200, 150), nullptr, Filler(kGreen));
        HWND Drop = nullptr;
        const auto MakeDrop = [&] {
            Drop = Make("drop", WS_POPUP, WS_EX_TOPMOST | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                        Box(0, 0, 0, 0), Owner, Filler(kRed));
        };
        if (MadeFirst) MakeDrop();
        ShowWindow(Owner, SW_SHOW);
        Pump();
        if (!MadeFirst) MakeDrop();
        SetWindowPos(Drop, HWND_TOPMOST, 20, 30, 80, 60, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        MSG M;
        while (PeekMessage(&M, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&M);
        EXPECT_EQ(Display().PixelAt(50, 50), kRedPixel) << (MadeFirst ? "made first" : "made after");
        EXPECT_EQ(Display().PixelAt(150, 50), kGreenPixel) << (MadeFirst ? "made first" : "made after");
        DestroyWindow(Drop);
        DestroyWindow(Owner);
        Pump();
    }
}

TEST_F(PaintTest, PixelsReachTheScreenClippedToParentAndRegion) {
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(10, 10, 100, 100), nullptr,
                       Filler(kRed));
    // A child that sticks out of its parent: only the inside part shows.
    Make("child", WS_CHILD | WS_VISIBLE, 0, Box(80, 80, 50, 50), parent, Filler(kGreen));
    HWND round = Make("round", WS_POPUP | WS_VISIBLE, 0, Box(200, 10, 100, 100), nullptr, Filler(kBlue));
    SetWindowRgn(round, CreateEllipticRgn(0, 0, 100, 100), TRUE);
    Pump();
    struct Case {
        int X, Y;
        gdi::Pixel Expected;
    } cases[] = {
        {20, 20, kRedPixel},     {100, 100, kGreenPixel},
        {115, 115, 0xFF3A6EA5u},                         // child cut at the parent's edge
        {250, 60, kBluePixel},   {202, 12, 0xFF3A6EA5u}, // region corner shows the desktop
    };
    for (const Case& c : cases)
        EXPECT_EQ(Display().PixelAt(c.X, c.Y), c.Expected) << c.X << "," << c.Y;
}

// A child wider than its parent's client area is cut at the client's edge, and the parent's frame
// beyond that edge is painted as anywhere else.
TEST_F(PaintTest, AChildReachingPastTheClientLeavesTheFrameToItsParent) {
    HWND top =
        Make("top", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(0, 0, 200, 200), nullptr, Filler(kRed));
    // A 4-pixel frame on every side, painted in FrameColour.
    COLORREF FrameColour = kGreen;
    const Handler Client = Filler(kBlue);
    HWND framed = Make("framed", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(10, 10, 100, 100), top,
                       [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT& r) {
                           if (m == WM_NCCALCSIZE) {
                               InflateRect(reinterpret_cast<RECT*>(l), -4, -4);
                               r = 0;
                               return true;
                           }
                           if (m == WM_NCPAINT) {
                               HDC dc = GetWindowDC(h);
                               RECT all{0, 0, 100, 100};
                               HBRUSH b = CreateSolidBrush(FrameColour);
                               FillRect(dc, &all, b);
                               DeleteObject(ToObject(b));
                               ReleaseDC(h, dc);
                               return true;
                           }
                           return Client(h, m, w, l, r);
                       });
    SetWindowPos(framed, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    Make("wide", WS_CHILD | WS_VISIBLE, 0, Box(0, 0, 150, 20), framed, Filler(kWhite));
    Pump();
    FrameColour = kBlack;
    RedrawWindow(framed, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    EXPECT_EQ(Display().PixelAt(108, 60), kBlackPixel) << "the frame's right edge below the child";
    EXPECT_EQ(Display().PixelAt(108, 20), kBlackPixel) << "and beside it";
    EXPECT_EQ(Display().PixelAt(50, 20), kWhitePixel);
    EXPECT_EQ(Display().PixelAt(50, 60), kBluePixel);
    EXPECT_EQ(Display().PixelAt(115, 20), kRedPixel) << "past the parent";
}

TEST_F(PaintTest, PrintPaintsAWindowAndItsChildrenIntoAForeignDCAtAnOffset) {
    HWND parent = Make("parent", WS_POPUP, 0, Box(0, 0, 40, 40), nullptr, Filler(kRed));
    Make("child", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 10, 10), parent, Filler(kGreen));
    HDC mem = CreateCompatibleDC(nullptr);
    std::uint32_t* bits = nullptr;
    HBITMAP bmp = MakeDib32(100, 100, &bits, mem);
    HGDIOBJ old = SelectObject(mem, ToObject(bmp));
    SetViewportOrgEx(mem, 30, 20, nullptr);
    PrintWindow(parent, mem, 0);
    SetViewportOrgEx(mem, 0, 0, nullptr);
    EXPECT_EQ(GetPixel(mem, 31, 21), kRed);
    EXPECT_EQ(GetPixel(mem, 45, 35), kGreen);
    EXPECT_EQ(GetPixel(mem, 29, 19), 0u); // outside: untouched
    SelectObject(mem, old);
    DeleteObject(ToObject(bmp));
    DeleteDC(mem);
}

TEST_F(PaintTest, ScrollWindowMovesPixelsAndInvalidatesTheUncoveredStrip) {
    bool stripes = true;
    std::vector<RECT> painted;
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 40, 40), nullptr,
                  [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
                      if (m == WM_ERASEBKGND) {
                          r = 1;
                          return true;
                      }
                      if (m != WM_PAINT) return false;
                      PAINTSTRUCT ps;
                      HDC dc = BeginPaint(h, &ps);
                      painted.push_back(ps.rcPaint);
                      RECT top{0, 0, 40, 10}, rest{0, 10, 40, 40};
                      HBRUSH red = CreateSolidBrush(kRed), green = CreateSolidBrush(kGreen);
                      FillRect(dc, &top, stripes ? red : green);
                      FillRect(dc, &rest, green);
                      DeleteObject(ToObject(red));
                      DeleteObject(ToObject(green));
                      EndPaint(h, &ps);
                      return true;
                  });
    Pump();
    stripes = false;
    painted.clear();
    ScrollWindow(w, 0, 10, nullptr, nullptr);
    EXPECT_EQ(Display().PixelAt(5, 15), kRedPixel); // the red band moved down before any repaint
    Pump();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], (RECT{0, 0, 40, 10}));
    EXPECT_EQ(Display().PixelAt(5, 5), kGreenPixel);
    EXPECT_EQ(Display().PixelAt(5, 15), kRedPixel);
}

TEST_F(PaintTest, LayeredWindowsBlendOverWhatIsBelow) {
    Make("below", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 50, 50), nullptr, Filler(kBlue));
    HWND top = Make("top", WS_POPUP, WS_EX_LAYERED, Box(0, 0, 50, 50), nullptr, Filler(kRed));
    SetLayeredWindowAttributes(top, 0, 128, LWA_ALPHA);
    ShowWindow(top, SW_SHOWNA);
    Pump();
    gdi::Pixel p = Display().PixelAt(10, 10);
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 2);
    EXPECT_TRUE(LayeredWindowsAvailable());
    BYTE alpha = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(top, nullptr, &alpha, nullptr));
    EXPECT_EQ(alpha, 128);
}

TEST_F(PaintTest, WindowDCIncludesTheFrameAndTheScreenDCReadsWhatIsShown) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, Box(10, 10, 50, 50), nullptr, Filler(kGreen));
    Pump();
    FillOutsidePaint(w, GetWindowDC(w), RECT{0, 0, 50, 1}, kRed);
    FlushDisplay();
    EXPECT_EQ(Display().PixelAt(20, 10), kRedPixel);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, 30, 30), kGreen);
    EXPECT_EQ(GetPixel(screen, 20, 10), kRed);
    ReleaseDC(nullptr, screen);
}

// Controls measure text through screen DCs all the time: that must not compose the screen. A screen
// DC takes its picture when it is first read or drawn on, and then sees what is shown at that time.
TEST_F(PaintTest, AScreenDCTakesItsPictureOnlyWhenItsPixelsAreUsed) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 50, 50), nullptr, Filler(kGreen));
    Pump();
    const int before = Display().Captures();
    HDC screen = GetDC(nullptr);
    SIZE extent{};
    EXPECT_TRUE(GetTextExtentPoint32(screen, "Wide", 4, &extent));
    EXPECT_GT(extent.cx, 0);
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(screen, &tm));
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    RECT clip{};
    GetClipBox(screen, &clip);
    EXPECT_EQ(clip, (RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    HBITMAP compatible = CreateCompatibleBitmap(screen, 4, 4);
    BITMAP info{};
    ASSERT_EQ(GetObject(ToObject(compatible), sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(ToObject(compatible));
    EXPECT_EQ(Display().Captures(), before);
    // Painted after the DC was handed out, read through it afterwards.
    FillOutsidePaint(w, GetDC(w), RECT{0, 0, 50, 50}, kRed);
    EXPECT_EQ(GetPixel(screen, 30, 30), kRed);
    EXPECT_EQ(Display().Captures(), before + 1);
    ReleaseDC(nullptr, screen);
    // A screen DC that only measured leaves nothing on the screen.
    FlushDisplay();
    EXPECT_EQ(Display().PixelAt(30, 30), kRedPixel);
}

} // namespace
} // namespace wintest

namespace wintest {
namespace {

using namespace win;

class RedrawTest : public WinTest {
protected:
    // Draws a colour over the client area straight through GetDC, as code painting outside WM_PAINT.
    static void DrawNow(HWND h, COLORREF color) {
        HDC dc = GetDC(h);
        RECT all;
        GetClientRect(h, &all);
        HBRUSH b = CreateSolidBrush(color);
        FillRect(dc, &all, b);
        DeleteObject(ToObject(b));
        ReleaseDC(h, dc);
    }
    int Paints(HWND h) const {
        int n = 0;
        for (const TraceEntry& e : Raw())
            n += e.Hwnd == h && e.Msg == WM_PAINT;
        return n;
    }
};

TEST_F(RedrawTest, RedrawingOffKeepsDrawingAndInvalidationOffTheScreenUntilItIsOnAgain) {
    std::vector<COLORREF> colors = {0x0000FF};
    HWND form = Make("form", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 80), nullptr,
                     [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT& r) {
                         if (m != WM_PAINT) return false;
                         PAINTSTRUCT ps;
                         HDC dc = BeginPaint(h, &ps);
                         HBRUSH b = CreateSolidBrush(colors.back());
                         FillRect(dc, &ps.rcPaint, b);
                         DeleteObject(ToObject(b));
                         EndPaint(h, &ps);
                         r = 0;
                         return true;
                     });
    Pump();
    ASSERT_EQ(Display().PixelAt(50, 50), 0xFFFF0000u);
    SendMessage(form, WM_SETREDRAW, FALSE, 0);
    Clear();
    colors.push_back(0x00FF00);
    InvalidateRect(form, nullptr, TRUE);
    DrawNow(form, 0x00FF00);
    Pump();
    EXPECT_EQ(Paints(form), 0);
    EXPECT_EQ(Display().PixelAt(50, 50), 0xFFFF0000u);
    // On again: the whole window paints.
    SendMessage(form, WM_SETREDRAW, TRUE, 0);
    Pump();
    EXPECT_EQ(Paints(form), 1);
    EXPECT_EQ(Display().PixelAt(50, 50), 0xFF00FF00u);
}

TEST_F(RedrawTest, ALockedTreeDrawsNothingUntilUnlockedThenPaintsAgain) {
    HWND form = Make("form", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 80));
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 30, 30), form);
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, 0, Box(200, 10, 50, 50));
    Pump();
    gdi::Pixel before = Display().PixelAt(25, 25);
    ASSERT_TRUE(LockWindowUpdate(form));
    EXPECT_FALSE(LockWindowUpdate(other)); // one locked window at a time
    Clear();
    DrawNow(child, 0x0000FF);
    InvalidateRect(child, nullptr, TRUE);
    Pump();
    EXPECT_EQ(Paints(child), 0);
    EXPECT_EQ(Display().PixelAt(25, 25), before);
    // Windows outside the tree draw as ever.
    DrawNow(other, 0x0000FF);
    Pump();
    EXPECT_EQ(Display().PixelAt(220, 30), 0xFFFF0000u);
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    Pump();
    EXPECT_EQ(Paints(form), 1);
    EXPECT_EQ(Paints(child), 1);
    EXPECT_TRUE(LockWindowUpdate(other));
    LockWindowUpdate(nullptr);
}

} // namespace
} // namespace wintest

namespace wintest {
namespace {

using namespace win;

class ScreenTest : public WinTest {};

// The splitter's drag line: a halftone pattern inverted on the screen DC, twice.
TEST_F(ScreenTest, ALineInvertedOnTheScreenShowsAboveEveryWindowAndInvertingItAgainErasesIt) {
    HWND form = Make("form", WS_POPUP | WS_VISIBLE, 0, Box(50, 50, 200, 150));
    Make("top", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST, Box(100, 100, 60, 60));
    Pump();
    auto before = Display().Compose();
    static const WORD kHalftone[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, kHalftone);
    HBRUSH brush = CreatePatternBrush(bits);
    auto drawLine = [&] {
        HDC dc = GetDCEx(nullptr, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
        HGDIOBJ old = SelectObject(dc, ToObject(brush));
        PatBlt(dc, 120, 40, 4, 200, PATINVERT);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
    };
    drawLine();
    Pump();
    auto drawn = Display().Compose();
    int changed = 0, outside = 0;
    for (int y = 0; y < drawn->Height(); ++y)
        for (int x = 0; x < drawn->Width(); ++x)
            if (drawn->Row32(y)[x] != before->Row32(y)[x]) {
                ++changed;
                outside += x < 120 || x >= 124 || y < 40 || y >= 240;
            }
    EXPECT_GT(changed, 4 * 200 / 4); // the pattern's set pixels, over the form and the top-most window
    EXPECT_EQ(outside, 0);
    // The window below repaints; the line stays over it.
    InvalidateRect(form, nullptr, TRUE);
    Pump();
    EXPECT_NE(Display().PixelAt(121, 61), before->Row32(61)[121]);
    drawLine();
    Pump();
    auto erased = Display().Compose();
    for (int y = 0; y < erased->Height(); ++y)
        ASSERT_EQ(
            std::memcmp(erased->Row32(y), before->Row32(y), static_cast<std::size_t>(erased->Width()) * 4), 0)
            << "row " << y;
    DeleteObject(ToObject(brush));
    DeleteObject(ToObject(bits));
}

TEST_F(ScreenTest, DropShadowWindowsCastASoftShadowBesideAndBelow) {
    WNDCLASS wc;
    wc.style = CS_DROPSHADOW;
    wc.lpfnWndProc = &DefWindowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = "ShadowTest";
    RegisterClass(&wc);
    HWND plain = Make("plain", WS_POPUP | WS_VISIBLE, 0, Box(300, 100, 50, 50));
    HWND shadowed = CreateWindowEx(WS_EX_TOOLWINDOW, "ShadowTest", "", WS_POPUP | WS_VISIBLE, 100, 100, 50,
                                   50, nullptr, nullptr, 0, nullptr);
    Pump();
    gdi::Pixel desktop = Display().PixelAt(5, 5);
    // Beside the plain window: the desktop. Beside the shadowed one: darker, most near the window.
    EXPECT_EQ(Display().PixelAt(351, 120), desktop);
    gdi::Pixel nearEdge = Display().PixelAt(150, 120), farEdge = Display().PixelAt(153, 120);
    EXPECT_LT(nearEdge & 0xFF, desktop & 0xFF);
    EXPECT_LT(nearEdge & 0xFF, farEdge & 0xFF);
    EXPECT_LT(farEdge & 0xFF, desktop & 0xFF);
    EXPECT_LT(Display().PixelAt(120, 151) & 0xFF, desktop & 0xFF); // below
    EXPECT_EQ(Display().PixelAt(102, 151), desktop);               // the shadow starts offset
    EXPECT_EQ(Display().PixelAt(155, 120), desktop);
    DestroyWindow(shadowed);
    DestroyWindow(plain);
    UnregisterClass("ShadowTest", 0);
}

} // namespace
} // namespace wintest

namespace wintest {
namespace {

using namespace win;

TEST_F(PaintTest, ADeferredAlignPassInvalidatesOnceAndErasesAfterTheLastMove) {
    constexpr int kPanels = 20;
    HWND form = Make("form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(0, 0, 400, 420));
    std::vector<HWND> panels;
    for (int i = 0; i < kPanels; ++i)
        panels.push_back(Make("panel", WS_CHILD | WS_VISIBLE, 0, Box(0, i * 10, 100, 10), form));
    Pump();
    Clear();
    // Each panel gets twice as high and moves down to make room: one pass, as an align does it.
    HDWP dwp = BeginDeferWindowPos(kPanels);
    for (int i = 0; i < kPanels; ++i)
        dwp = DeferWindowPos(dwp, panels[static_cast<std::size_t>(i)], nullptr, 0, i * 20, 400, 20,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(EndDeferWindowPos(dwp));
    // Every move is done before anything is erased.
    std::size_t lastMove = 0, firstErase = Raw().size();
    for (std::size_t i = 0; i < Raw().size(); ++i) {
        if (Raw()[i].Msg == WM_WINDOWPOSCHANGED) lastMove = i;
        if (Raw()[i].Msg == WM_ERASEBKGND || Raw()[i].Msg == WM_NCPAINT) firstErase = std::min(firstErase, i);
    }
    EXPECT_LT(lastMove, firstErase);
    Pump();
    std::map<HWND, int> erases, paints;
    for (const TraceEntry& e : Raw()) {
        if (e.Msg == WM_ERASEBKGND) ++erases[e.Hwnd];
        if (e.Msg == WM_PAINT) ++paints[e.Hwnd];
    }
    EXPECT_EQ(paints[form], 1);
    EXPECT_LE(erases[form], 1);
    for (HWND p : panels) {
        EXPECT_EQ(erases[p], 1);
        EXPECT_EQ(paints[p], 1);
    }
}

// A child window's region shapes it on the screen: outside the region its parent (and the windows
// below it) show, inside it covers them; set before or after the first paint.
TEST_F(PaintTest, ChildWindowRegionsShapeWhatTheChildCovers) {
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(10, 10, 100, 100), nullptr,
                       Filler(kRed));
    HWND below = Make("below", WS_CHILD | WS_VISIBLE, 0, Box(50, 10, 40, 40), parent, Filler(kBlue));
    HWND shaped = Make("shaped", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 60, 40), parent, Filler(kGreen));
    SetWindowPos(shaped, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    for (bool late : {false, true}) {
        SCOPED_TRACE(late ? "after the first paint" : "before it");
        if (late) SetWindowRgn(shaped, nullptr, TRUE);
        Pump();
        // The left 30 columns of the child only.
        SetWindowRgn(shaped, CreateRectRgn(0, 0, 30, 40), TRUE);
        Pump();
        EXPECT_EQ(Display().PixelAt(25, 25), kGreenPixel);
        EXPECT_EQ(Display().PixelAt(55, 25), kRedPixel);  // the parent, outside the region
        EXPECT_EQ(Display().PixelAt(75, 25), kBluePixel); // the sibling below, outside the region
    }
    (void)below;
}

// Every picture that reaches the screen is whole: after a restore from an icon, a show and a
// resize, each erasing the controls at once, a handler that only peeks for keys (as a busy one looks
// for Escape) and the screen DC read in between present nothing; every picture presented has each
// control in its own colour, none with its area erased and not yet painted.
TEST_F(PaintTest, OnlyWholePicturesArePresentedAfterARestoreAShowAndAResize) {
    // Erased black, as a control's background brush does it, then painted in its colour.
    auto Control = [](COLORREF colour) -> Handler {
        return [colour](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
            if (m != WM_ERASEBKGND && m != WM_PAINT) return false;
            PAINTSTRUCT ps{};
            HDC dc = m == WM_ERASEBKGND ? reinterpret_cast<HDC>(w) : BeginPaint(h, &ps);
            RECT all;
            GetClientRect(h, &all);
            HBRUSH b = CreateSolidBrush(m == WM_ERASEBKGND ? kBlack : colour);
            FillRect(dc, &all, b);
            DeleteObject(ToObject(b));
            if (m == WM_PAINT) EndPaint(h, &ps);
            r = 1;
            return true;
        };
    };
    HWND form = Make("form", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, Box(10, 10, 200, 120), nullptr,
                     Control(kWhite));
    struct Part {
        POINT Centre; // in the form
        gdi::Pixel Pixel;
    };
    const std::vector<Part> parts{{{40, 30}, kRedPixel}, {{140, 30}, kGreenPixel}, {{90, 90}, kBluePixel}};
    Make("preview", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 60, 40), form, Control(kRed));
    Make("folder", WS_CHILD | WS_VISIBLE, 0, Box(110, 10, 60, 40), form, Control(kGreen));
    Make("list", WS_CHILD | WS_VISIBLE, 0, Box(60, 70, 60, 40), form, Control(kBlue));
    Pump();
    std::vector<std::string> wrong;
    int presents = 0;
    Display().OnPresent = [&](backend::NativeId, const gdi::Surface& picture) {
        ++presents;
        for (const Part& p : parts)
            if (picture.Row32(p.Centre.y)[p.Centre.x] != p.Pixel)
                wrong.push_back("at " + std::to_string(p.Centre.x) + "," + std::to_string(p.Centre.y));
    };
    struct Case {
        const char* Name;
        std::function<void()> Before, Change;
    };
    const std::vector<Case> cases{
        {"restore", [&] { ShowWindow(form, SW_MINIMIZE); }, [&] { ShowWindow(form, SW_RESTORE); }},
        {"show", [&] { ShowWindow(form, SW_HIDE); }, [&] { ShowWindow(form, SW_SHOW); }},
        {"resize", [] {}, [&] { SetWindowPos(form, nullptr, 0, 0, 220, 130, SWP_NOMOVE | SWP_NOZORDER); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        c.Before();
        Pump();
        wrong.clear();
        presents = 0;
        c.Change();
        MSG m;
        PeekMessage(&m, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
        HDC screen = GetDC(nullptr);
        GetPixel(screen, 50, 40);
        ReleaseDC(nullptr, screen);
        Pump();
        EXPECT_GT(presents, 0);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " unpainted control pixels presented, first "
                                   << wrong.front();
        for (const Part& p : parts)
            EXPECT_EQ(Display().PixelAt(10 + p.Centre.x, 10 + p.Centre.y), p.Pixel);
    }
    Display().OnPresent = nullptr;
}

} // namespace
} // namespace wintest
