// The standard scroll bars: geometry, hit codes, the tracking loop's messages, the state every window
// keeps, and the painted pixels.
#include "WinTestSupport.h"

#include "platform/gdi/Surface.h"

namespace wintest {
namespace {

using namespace win;

struct ScrollMsg {
    UINT Msg;
    WORD Code;
    int Pos;
    bool operator==(const ScrollMsg& o) const { return Msg == o.Msg && Code == o.Code && Pos == o.Pos; }
};

std::ostream& operator<<(std::ostream& os, const ScrollMsg& m) {
    return os << (m.Msg == WM_VSCROLL ? "V" : "H") << "(" << m.Code << "," << m.Pos << ")";
}

class ScrollBarTest : public WinTest {
protected:
    // A 200x150 popup at (100, 100) with both bars; the vertical one over 0..99 with a page of 25.
    HWND MakeScroller() {
        HWND h = Make("s", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, Box(100, 100, 200, 150), nullptr,
                      [this](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
                          if (m != WM_VSCROLL && m != WM_HSCROLL) return false;
                          WORD code = LOWORD(w);
                          got.push_back({m, code, static_cast<int>(static_cast<short>(HIWORD(w)))});
                          ticks.push_back(GetTickCount());
                          if (code == SB_THUMBTRACK) {
                              SCROLLINFO si;
                              si.fMask = SIF_TRACKPOS | SIF_POS;
                              GetScrollInfo(h, SB_VERT, &si);
                              trackSeen = si.nTrackPos;
                          }
                          // Scroll as an application does: by a line, a page, or to the thumb.
                          int bar = m == WM_VSCROLL ? SB_VERT : SB_HORZ;
                          int pos = GetScrollPos(h, bar);
                          if (code == SB_LINEDOWN) SetScrollPos(h, bar, pos + 1, TRUE);
                          if (code == SB_LINEUP) SetScrollPos(h, bar, pos - 1, TRUE);
                          if (code == SB_PAGEDOWN) SetScrollPos(h, bar, pos + 25, TRUE);
                          if (code == SB_PAGEUP) SetScrollPos(h, bar, pos - 25, TRUE);
                          if (code == SB_THUMBPOSITION) SetScrollPos(h, bar, HIWORD(w), TRUE);
                          r = 0;
                          return true;
                      });
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        si.nMax = 99;
        si.nPage = 25;
        SetScrollInfo(h, SB_VERT, &si, FALSE);
        si.nPage = 50;
        SetScrollInfo(h, SB_HORZ, &si, FALSE);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        Pump();
        got.clear();
        ticks.clear();
        return h;
    }
    void Press(int x, int y) {
        Clock().Advance(GetDoubleClickTime() + 1);
        Display().MouseMove(x, y);
        Display().MouseDown();
    }
    std::vector<ScrollMsg> got;
    std::vector<DWORD> ticks;
    int trackSeen = -1;
};

TEST_F(ScrollBarTest, BarsTakeTheirPlaceFromTheClientAreaAndAnswerTheirHitCodes) {
    HWND h = MakeScroller();
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c, (RECT{0, 0, 184, 134}));
    struct Case {
        int X, Y;
        LRESULT Hit;
    };
    const Case cases[] = {
        {150, 150, HTCLIENT},  {284, 100, HTVSCROLL}, {299, 233, HTVSCROLL}, {100, 234, HTHSCROLL},
        {283, 249, HTHSCROLL}, {284, 234, HTSIZE},    {299, 249, HTSIZE},    {283, 233, HTCLIENT},
    };
    for (const Case& k : cases)
        EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(k.X, k.Y)), k.Hit) << k.X << "," << k.Y;

    // Arrows of the bar's thickness; the thumb's share of the track is the page's share of the range.
    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_VSCROLL, &sbi));
    EXPECT_EQ(sbi.rcScrollBar, (RECT{284, 100, 300, 234}));
    EXPECT_EQ(sbi.dxyLineButton, 16);
    EXPECT_EQ(sbi.xyThumbTop, 16);
    EXPECT_EQ(sbi.xyThumbBottom, 16 + 102 * 25 / 100);
    EXPECT_EQ(sbi.rgstate[0], 0u);
    SetScrollPos(h, SB_VERT, 1000, TRUE); // clamped to the last full page
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 75);
    GetScrollBarInfo(h, OBJID_VSCROLL, &sbi);
    EXPECT_EQ(sbi.xyThumbBottom, 134 - 16);
    ASSERT_TRUE(GetScrollBarInfo(h, OBJID_HSCROLL, &sbi));
    EXPECT_EQ(sbi.rcScrollBar, (RECT{100, 234, 284, 250}));
    EXPECT_EQ(sbi.xyThumbBottom - sbi.xyThumbTop, (184 - 32) * 50 / 100);
    // Disabled arrows and a disabled bar.
    EXPECT_TRUE(EnableScrollBar(h, SB_VERT, ESB_DISABLE_DOWN));
    GetScrollBarInfo(h, OBJID_VSCROLL, &sbi);
    EXPECT_EQ(sbi.rgstate[5], STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(sbi.rgstate[1], 0u);
    EnableScrollBar(h, SB_BOTH, ESB_DISABLE_BOTH);
    GetScrollBarInfo(h, OBJID_HSCROLL, &sbi);
    EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_UNAVAILABLE);
    EXPECT_EQ(sbi.xyThumbTop, sbi.xyThumbBottom); // no thumb on a disabled bar
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndPagesSendTheirRequestThenTheEnd) {
    HWND h = MakeScroller();
    struct Case {
        int X, Y;
        std::vector<ScrollMsg> Expected;
        int PosAfter;
    };
    const Case cases[] = {
        {292, 225, {{WM_VSCROLL, SB_LINEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}, 1},
        {292, 200, {{WM_VSCROLL, SB_PAGEDOWN, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}, 26},
        {292, 105, {{WM_VSCROLL, SB_LINEUP, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}, 25},
        {292, 120, {{WM_VSCROLL, SB_PAGEUP, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}, 0},
        {275, 242, {{WM_HSCROLL, SB_LINERIGHT, 0}, {WM_HSCROLL, SB_ENDSCROLL, 0}}, 0},
    };
    for (const Case& k : cases) {
        got.clear();
        Press(k.X, k.Y);
        Display().MouseUp();
        Pump();
        EXPECT_EQ(got, k.Expected) << k.X << "," << k.Y;
        EXPECT_EQ(GetScrollPos(h, SB_VERT), k.PosAfter) << k.X << "," << k.Y;
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(ScrollBarTest, PressAndHoldRepeatsOnTheClockUntilTheRelease) {
    HWND h = MakeScroller();
    int waits = 0;
    SetLoopIdleHook([&] {
        if (++waits == 4) Display().MouseUp();
    });
    Press(292, 225);
    Pump();
    SetLoopIdleHook(nullptr);
    // The press, the first repeat after a pause, two quicker ones, then the end.
    std::vector<ScrollMsg> expected(4, ScrollMsg{WM_VSCROLL, SB_LINEDOWN, 0});
    expected.push_back({WM_VSCROLL, SB_ENDSCROLL, 0});
    EXPECT_EQ(got, expected);
    ASSERT_EQ(ticks.size(), 5u);
    EXPECT_GE(ticks[1] - ticks[0], 200u);
    EXPECT_LT(ticks[1] - ticks[0], 250u);
    EXPECT_GE(ticks[2] - ticks[1], 50u);
    EXPECT_LT(ticks[2] - ticks[1], 100u);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 4);

    // Holding on the page area stops once the thumb has come under the pointer.
    got.clear();
    waits = 0;
    SetLoopIdleHook([&] {
        if (++waits == 6) Display().MouseUp();
    });
    Press(292, 170);
    Pump();
    SetLoopIdleHook(nullptr);
    EXPECT_EQ(got, (std::vector<ScrollMsg>{{WM_VSCROLL, SB_PAGEDOWN, 0},
                                           {WM_VSCROLL, SB_PAGEDOWN, 0},
                                           {WM_VSCROLL, SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThenSetsThePosition) {
    HWND h = MakeScroller();
    Press(292, 120); // on the thumb (16..41 down the bar)
    // One move per wait of the loop, as a user's hand gives them.
    std::vector<POINT> moves = {{292, 140}, {292, 600} /* far past the end */, {292, 140}};
    std::size_t next = 0;
    SetLoopIdleHook([&] {
        if (next < moves.size()) {
            Display().MouseMove(moves[next].x, moves[next].y);
            ++next;
        } else {
            Display().MouseUp();
        }
    });
    Pump();
    SetLoopIdleHook(nullptr);
    const int at20 = (20 * 75 + 77 / 2) / 77; // 20 pixels of the 77 the thumb can travel
    EXPECT_EQ(got, (std::vector<ScrollMsg>{{WM_VSCROLL, SB_THUMBTRACK, at20},
                                           {WM_VSCROLL, SB_THUMBTRACK, 75},
                                           {WM_VSCROLL, SB_THUMBTRACK, at20},
                                           {WM_VSCROLL, SB_THUMBPOSITION, at20},
                                           {WM_VSCROLL, SB_ENDSCROLL, 0}}));
    EXPECT_EQ(trackSeen, at20);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), at20);
}

TEST_F(ScrollBarTest, EveryWindowKeepsItsRangesAndTheStyleBitSaysWhetherABarIsShown) {
    // A window that draws its own frame: it answers WM_NCCALCSIZE itself and keeps the whole window
    // as its client area.
    HWND own = Make("own", WS_POPUP | WS_VSCROLL, 0, Box(0, 0, 100, 100), nullptr,
                    [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
                        if (m != WM_NCCALCSIZE) return false;
                        r = 0;
                        return true;
                    });
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 30;
    SetScrollInfo(own, SB_VERT, &si, TRUE);
    RECT c;
    GetClientRect(own, &c);
    EXPECT_EQ(c, (RECT{0, 0, 100, 100}));
    SCROLLINFO back;
    back.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(own, SB_VERT, &back));
    EXPECT_EQ(back.nMax, 99);
    EXPECT_EQ(back.nPage, 10u);
    EXPECT_EQ(back.nPos, 30);
    SCROLLBARINFO sbi;
    GetScrollBarInfo(own, OBJID_VSCROLL, &sbi);
    EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);

    // A window made without the bars (a list view takes them out of its creation parameters).
    HWND list = Make("list", WS_POPUP, 0, Box(0, 0, 100, 100));
    si.nMax = 9;
    si.nPage = 20; // all of it fits: no bar, the page is cut to the range
    SetScrollInfo(list, SB_VERT, &si, TRUE);
    GetScrollBarInfo(list, OBJID_VSCROLL, &sbi);
    EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &back));
    EXPECT_EQ(back.nMax, 9);
    EXPECT_EQ(back.nPage, 10u);
    EXPECT_EQ(back.nPos, 0);
    // A range that needs the bar turns it on and takes its room from the client area.
    si.nMax = 99;
    si.nPos = 50;
    SetScrollInfo(list, SB_VERT, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    GetClientRect(list, &c);
    EXPECT_EQ(c.right, 84);
    GetScrollBarInfo(list, OBJID_VSCROLL, &sbi);
    EXPECT_FALSE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    // With SIF_DISABLENOSCROLL a range that no longer needs it leaves the bar, disabled.
    si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nPage = 100;
    SetScrollInfo(list, SB_VERT, &si, TRUE);
    GetScrollBarInfo(list, OBJID_VSCROLL, &sbi);
    EXPECT_EQ(sbi.rgstate[0], STATE_SYSTEM_UNAVAILABLE);
    // Hidden by hand: invisible, client area back, the state still there.
    ShowScrollBar(list, SB_VERT, FALSE);
    GetScrollBarInfo(list, OBJID_VSCROLL, &sbi);
    EXPECT_TRUE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE);
    GetClientRect(list, &c);
    EXPECT_EQ(c.right, 100);
    back.fMask = SIF_ALL;
    GetScrollInfo(list, SB_VERT, &back);
    EXPECT_EQ(back.nMax, 99);
    EXPECT_EQ(back.nPage, 100u);
    EXPECT_EQ(back.nPos, 0);
}

gdi::Pixel Rgb(COLORREF c) {
    return gdi::PixelRGB(gdi::PixelFromColorRef(c));
}

// The painted vertical bar, one character per pixel.
TEST_F(ScrollBarTest, APaintedBarMatchesItsPicture) {
    HWND h = Make("bar", WS_POPUP | WS_VSCROLL, 0, Box(10, 10, 40, 64));
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMax = 3;
    si.nPage = 2;
    SetScrollInfo(h, SB_VERT, &si, FALSE);
    ShowWindow(h, SW_SHOWNOACTIVATE);
    Pump();
    const std::map<gdi::Pixel, char> legend = {
        {Rgb(GetSysColor(COLOR_BTNFACE)), 'f'},    {Rgb(GetSysColor(COLOR_SCROLLBAR)), 't'},
        {Rgb(GetSysColor(COLOR_3DHILIGHT)), 'h'},  {Rgb(GetSysColor(COLOR_3DSHADOW)), 's'},
        {Rgb(GetSysColor(COLOR_3DDKSHADOW)), 'd'}, {Rgb(0), '#'},
    };
    std::vector<std::string> picture;
    for (int y = 10; y < 74; ++y) {
        std::string row;
        for (int x = 34; x < 50; ++x) {
            auto it = legend.find(gdi::PixelRGB(Display().PixelAt(x, y)));
            row += it == legend.end() ? '?' : it->second;
        }
        picture.push_back(row);
    }
    const std::vector<std::string> expected = {
#include "golden/ScrollBarPicture.inc"
    };
    EXPECT_EQ(picture, expected) << [&] {
        std::string all;
        for (const std::string& row : picture)
            all += "\"" + row + "\",\n";
        return all;
    }();
}

} // namespace
} // namespace wintest
