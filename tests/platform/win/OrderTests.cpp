// The orders of messages that forms and their frame component rely on.
#include "WinTestSupport.h"

namespace wintest {
namespace {

using namespace win;
using Strings = std::vector<std::string>;

// Without WS_VISIBLE the tests show a form themselves, so creation and showing can be traced
// apart. WS_THICKFRAME supplies the sizing borders that the move-size test drags. There is no
// system menu and no minimize or maximize box here; tests that need them add the bits.
constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;

// The tests share one pattern: make named windows, Clear() the setup messages, do one thing, then
// compare Trace() with "name:message" strings in exact order. Raw() holds the same messages with
// their window and parameters, for checks that names alone can't make. A set given to Trace()
// replaces the default one, which is why the tests build theirs from DefaultSkip() and then insert
// or erase.
class OrderTest : public WinTest {
protected:
    // Two forms side by side, "a" active with the focus, and the trace cleared.
    std::pair<HWND, HWND> TwoFormsTheFirstActive() {
        HWND a = Make("a", kFormStyle, 0, Box(50, 50, 200, 150));
        HWND b = Make("b", kFormStyle, 0, Box(400, 50, 200, 150));
        // Showing a window this way activates it, so the order matters: b first, then a, leaves a
        // active. The boxes don't overlap (a spans x 50 to 250, b starts at 400), so a click can
        // be aimed at either one.
        ShowWindow(b, SW_SHOW);
        ShowWindow(a, SW_SHOW);
        Pump();
        // EXPECT and not ASSERT: googletest's fatal assertions can't be used in a function that
        // returns a value.
        EXPECT_EQ(GetActiveWindow(), a);
        EXPECT_EQ(GetFocus(), a);
        Clear();
        return {a, b};
    }
    // The trace without the painting messages.
    static std::set<UINT> SkipPainting() {
        std::set<UINT> skip = DefaultSkip();
        for (UINT m : {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT})
            skip.insert(m);
        return skip;
    }
};

TEST_F(OrderTest, CreationAndResizingOfAHiddenForm) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
    ASSERT_NE(f, nullptr);
    // WM_GETMINMAXINFO arrives even before WM_NCCREATE, so a handler can't count on anything it
    // sets up in the creation messages. WM_SIZE and WM_MOVE come last, after WM_CREATE.
    EXPECT_EQ(Trace(), (Strings{"form:WM_GETMINMAXINFO", "form:WM_NCCREATE", "form:WM_NCCALCSIZE",
                                "form:WM_CREATE", "form:WM_SIZE", "form:WM_MOVE"}));
    Clear();
    // SWP_NOMOVE makes the zeros for the position meaningless. Only the size changes, from 300x200
    // to 320x240, which is why WM_SIZE follows and WM_MOVE doesn't; as the form is hidden, no
    // painting message appears either.
    SetWindowPos(f, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Trace(), (Strings{"form:WM_WINDOWPOSCHANGING", "form:WM_GETMINMAXINFO", "form:WM_NCCALCSIZE",
                                "form:WM_WINDOWPOSCHANGED", "form:WM_SIZE"}));
    EXPECT_FALSE(IsWindowVisible(f));
    RECT r;
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(100, 100, 320, 240));
}

TEST_F(OrderTest, ShowSendsShowWindowFirstThenActivatesAndErasesAndPaintsWhenIdle) {
    // Starts as true so that the check below also fails if WM_SHOWWINDOW never reaches the
    // handler.
    bool visibleAtShowWindow = true;
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200), nullptr,
                  [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
                      if (m == WM_SHOWWINDOW) visibleAtShowWindow = IsWindowVisible(h) != FALSE;
                      // False leaves the message to the normal processing; a handler returns true
                      // only when it has set the result itself.
                      return false;
                  });
    Clear();
    ShowWindow(f, SW_SHOW);
    EXPECT_FALSE(visibleAtShowWindow);
    // The frame and background are drawn inside the ShowWindow call, after activation and focus.
    // WM_PAINT is not among them: it appears only once the queue is pumped below.
    EXPECT_EQ(Trace(), (Strings{"form:WM_SHOWWINDOW", "form:WM_WINDOWPOSCHANGING", "form:WM_WINDOWPOSCHANGED",
                                "form:WM_NCACTIVATE", "form:WM_ACTIVATE", "form:WM_SETFOCUS",
                                "form:WM_NCPAINT", "form:WM_ERASEBKGND"}));
    Clear();
    Pump();
    EXPECT_EQ(Trace(), (Strings{"form:WM_PAINT"}));
    EXPECT_EQ(GetActiveWindow(), f);
    EXPECT_EQ(GetFocus(), f);
}

// The first show of a form centres it and runs two rounds of resizing from inside WM_SHOWWINDOW,
// while it is still hidden: the form then appears where that left it, painted once.
TEST_F(OrderTest, MovesAndResizesInsideShowWindowApplyBeforeTheFormAppears) {
    std::vector<bool> visibleInside;
    HWND f = Make(
        "form", kFormStyle, 0, Box(0, 0, 300, 200), nullptr, [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT&) {
            // A nonzero wParam means the window is being shown, so hiding it would not run the
            // resizing again.
            if (m == WM_SHOWWINDOW && w) {
                // The size stays 300x200 here, so this call only moves the form and adds no
                // WM_NCCALCSIZE or WM_SIZE to the trace. The next two go to 299 wide and back to
                // 300, and each of them gives one of both.
                SetWindowPos(h, nullptr, 250, 200, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
                SetWindowPos(h, nullptr, 0, 0, 299, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                SetWindowPos(h, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            if (m == WM_SIZE || m == WM_NCCALCSIZE) visibleInside.push_back(IsWindowVisible(h) != FALSE);
            return false;
        });
    Clear();
    visibleInside.clear(); // creation sized it too
    ShowWindow(f, SW_SHOW);
    Pump();
    // The position messages are left out because three SetWindowPos calls and the show itself all
    // send them; what remains shows the two resizing rounds and the single painting.
    std::set<UINT> skip = DefaultSkip();
    for (UINT m : {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_GETMINMAXINFO, WM_MOVE})
        skip.insert(m);
    EXPECT_EQ(Trace(skip),
              (Strings{"form:WM_SHOWWINDOW", "form:WM_NCCALCSIZE", "form:WM_SIZE", "form:WM_NCCALCSIZE",
                       "form:WM_SIZE", "form:WM_NCACTIVATE", "form:WM_ACTIVATE", "form:WM_SETFOCUS",
                       "form:WM_NCPAINT", "form:WM_ERASEBKGND", "form:WM_PAINT"}));
    // Two rounds with WM_NCCALCSIZE and WM_SIZE in each make four entries, all recorded while
    // hidden. A fifth would mean that the show itself had sized the form again.
    EXPECT_EQ(visibleInside, std::vector<bool>(4, false));
    RECT r;
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(250, 200, 300, 200));
    EXPECT_TRUE(IsWindowVisible(f));
}

// The parameters that the handlers of the show and activation messages read.
TEST_F(OrderTest, ShowAndActivationCarryTheirParameters) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
    Clear();
    ShowWindow(f, SW_SHOW);
    // emplace keeps the first entry for a message and ignores repeats, so each check reads the
    // first time the message was sent.
    std::map<UINT, std::pair<WPARAM, LPARAM>> seen;
    for (const TraceEntry& e : Raw())
        seen.emplace(e.Msg, std::make_pair(e.W, e.L));
    EXPECT_EQ(seen[WM_SHOWWINDOW], (std::pair<WPARAM, LPARAM>{TRUE, 0})); // status 0: a ShowWindow call
    EXPECT_EQ(seen[WM_NCACTIVATE].first, static_cast<WPARAM>(TRUE));
    // Only the low word holds the activation state; the high word tells whether the window is
    // minimized.
    EXPECT_EQ(LOWORD(seen[WM_ACTIVATE].first), WA_ACTIVE);
    Clear();
    ShowWindow(f, SW_HIDE);
    // Needed before the second round, since emplace would otherwise keep the values from the show.
    seen.clear();
    for (const TraceEntry& e : Raw())
        seen.emplace(e.Msg, std::make_pair(e.W, e.L));
    EXPECT_EQ(seen[WM_SHOWWINDOW], (std::pair<WPARAM, LPARAM>{FALSE, 0}));
    EXPECT_EQ(seen[WM_NCACTIVATE].first, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(LOWORD(seen[WM_ACTIVATE].first), WA_INACTIVE);
    // The form was the only window, so no other one can take over the activation.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(OrderTest, ResizeThroughTheMoveSizeLoop) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
    ShowWindow(f, SW_SHOW);
    Pump();
    Clear();
    // Press on the bottom-right corner, drag by (20, 10), release.
    Display().MouseMove(398, 298);
    // The form covers 100 to 400 across and 100 to 300 down, so (398, 298) lies two pixels inside
    // both edges, on the sizing corner.
    Display().MouseDown();
    Display().MouseMove(418, 308);
    Display().MouseUp();
    Pump();
    std::set<UINT> skip = DefaultSkip();
    // The hit test and cursor messages are normally left out, but here they prove that the press
    // is preceded by its own hit test, which is what picks the corner.
    skip.erase(WM_NCHITTEST);
    skip.erase(WM_SETCURSOR);
    skip.insert(WM_NCMOUSEMOVE);
    Strings t = Trace(skip);
    Strings expected{"form:WM_NCHITTEST",         "form:WM_SETCURSOR", // the move to the corner
                     "form:WM_NCHITTEST",         "form:WM_SETCURSOR",     "form:WM_NCLBUTTONDOWN",
                     "form:WM_ENTERSIZEMOVE",     "form:WM_GETMINMAXINFO", "form:WM_SIZING",
                     "form:WM_WINDOWPOSCHANGING", "form:WM_GETMINMAXINFO", "form:WM_NCCALCSIZE",
                     "form:WM_WINDOWPOSCHANGED",  "form:WM_SIZE",          "form:WM_NCPAINT",
                     "form:WM_ERASEBKGND"};
    // Guards the iterator arithmetic in the next check, which would run past the end of a shorter
    // trace.
    ASSERT_GE(t.size(), expected.size());
    // Only the start is compared, up to the first resize and its repaint. What follows is checked
    // by single facts: how the loop ends, and the final rectangle.
    EXPECT_EQ(Strings(t.begin(), t.begin() + static_cast<long>(expected.size())), expected);
    // The loop ends with the release, which it consumed: no WM_NCLBUTTONUP follows.
    auto exit = std::find(t.begin(), t.end(), "form:WM_EXITSIZEMOVE");
    ASSERT_NE(exit, t.end());
    // Capture is given up before WM_EXITSIZEMOVE is sent, so a handler of that message already
    // finds the mouse free.
    EXPECT_EQ(*(exit - 1), "form:WM_CAPTURECHANGED");
    EXPECT_EQ(std::count(t.begin(), t.end(), "form:WM_NCLBUTTONUP"), 0);
    RECT r;
    GetWindowRect(f, &r);
    // The top-left corner stays put, and the drag of (20, 10) turns 300x200 into 320x210.
    EXPECT_EQ(r, Box(100, 100, 320, 210));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(OrderTest, PressOnAFrameObjectWithCaptureGivesClientMessagesUntilRelease) {
    constexpr LRESULT ObjectHit = HTOBJECT;
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200), nullptr,
                  [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT& r) {
                      // Every point of the window answers as a frame object, so the press at (150,
                      // 104) comes as WM_NCLBUTTONDOWN with that code in wParam.
                      if (m == WM_NCHITTEST) {
                          r = ObjectHit;
                          return true;
                      }
                      // Capture turns the following mouse messages into client ones, although the
                      // pointer is still over the frame. Without it the move and the release would
                      // be hit-tested and sent as non-client messages.
                      if (m == WM_NCLBUTTONDOWN && w == static_cast<WPARAM>(ObjectHit)) SetCapture(h);
                      // Releasing the capture here is what puts WM_CAPTURECHANGED right after
                      // WM_LBUTTONUP in the trace.
                      if (m == WM_LBUTTONUP) ReleaseCapture();
                      return false;
                  });
    ShowWindow(f, SW_SHOW);
    Pump();
    Clear();
    Display().MouseMove(150, 104);
    Display().MouseDown();
    Display().MouseMove(152, 105);
    Display().MouseUp();
    Pump();
    std::set<UINT> skip = DefaultSkip();
    skip.erase(WM_NCHITTEST);
    skip.erase(WM_MOUSEMOVE);
    // One hit test belongs to the first move and one to the press. The move and the release after
    // the capture add none.
    EXPECT_EQ(Trace(skip), (Strings{"form:WM_NCHITTEST", "form:WM_NCHITTEST", "form:WM_NCLBUTTONDOWN",
                                    "form:WM_MOUSEMOVE", "form:WM_LBUTTONUP", "form:WM_CAPTURECHANGED"}));
    // While captured the points are client points, negative over the frame.
    for (const TraceEntry& e : Raw())
        if (e.Msg == WM_MOUSEMOVE) {
            // The move to y 105 is five pixels below the window's top edge at 100, still above the
            // client area, so its client y is below zero. Handlers must read it as signed, with
            // GET_Y_LPARAM rather than HIWORD.
            EXPECT_LT(GET_Y_LPARAM(e.L), 0);
        }
}

struct DoubleClickCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only characters
    // googletest accepts there.
    const char* Name;
    DWORD Style;
    // Given to the window class. Without CS_DBLCLKS a second press in the client area comes as
    // another WM_LBUTTONDOWN.
    UINT ClassStyle;
    // Screen coordinates: with the form at (100, 100), 300x200, the point (150, 110) is on the
    // caption and (200, 200) in the client area.
    int X, Y; // where both clicks land
    Strings Expected;
    bool Zoomed;
};

class DoubleClickTest : public WinTest, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, Orders) {
    const DoubleClickCase& c = GetParam();
    HWND f = Make("form", c.Style, 0, Box(100, 100, 300, 200), nullptr, nullptr, c.ClassStyle);
    ShowWindow(f, SW_SHOW);
    Pump();
    Clear();
    Display().DoubleClick(c.X, c.Y);
    Pump();
    std::set<UINT> skip = DefaultSkip();
    // Maximizing brings position, size and paint messages that the other cases don't have. Leaving
    // them out lets one comparison of button and loop messages serve all cases; whether the form
    // was maximized is checked separately through IsZoomed.
    for (UINT m :
         {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCCALCSIZE,
          WM_SIZE, WM_MOVE, WM_GETMINMAXINFO, WM_CAPTURECHANGED, WM_NCACTIVATE, WM_SYSCOMMAND})
        skip.insert(m);
    EXPECT_EQ(Trace(skip), c.Expected);
    EXPECT_EQ(IsZoomed(f) != FALSE, c.Zoomed);
}

// On a caption the first press starts a move loop that consumes its own release, so no
// WM_NCLBUTTONUP stands between the loop's end and the double click. The double click starts no
// loop, and its release is delivered. The two client cases differ only in the class style.
INSTANTIATE_TEST_SUITE_P(
    Caption, DoubleClickTest,
    ::testing::Values(
        DoubleClickCase{"CaptionWithoutMaximizeBox",
                        kFormStyle,
                        CS_DBLCLKS,
                        150,
                        110,
                        {"form:WM_NCLBUTTONDOWN", "form:WM_ENTERSIZEMOVE", "form:WM_EXITSIZEMOVE",
                         "form:WM_NCLBUTTONDBLCLK", "form:WM_NCLBUTTONUP"},
                        false},
        // The maximized window covers the point, so the second release lands in its client area.
        DoubleClickCase{"CaptionWithMaximizeBox",
                        kFormStyle | WS_SYSMENU | WS_MAXIMIZEBOX,
                        CS_DBLCLKS,
                        150,
                        110,
                        {"form:WM_NCLBUTTONDOWN", "form:WM_ENTERSIZEMOVE", "form:WM_EXITSIZEMOVE",
                         "form:WM_NCLBUTTONDBLCLK", "form:WM_LBUTTONUP"},
                        true},
        DoubleClickCase{
            "ClientWithDoubleClicks",
            kFormStyle,
            CS_DBLCLKS,
            200,
            200,
            {"form:WM_LBUTTONDOWN", "form:WM_LBUTTONUP", "form:WM_LBUTTONDBLCLK", "form:WM_LBUTTONUP"},
            false},
        DoubleClickCase{
            "ClientWithoutDoubleClicks",
            kFormStyle,
            0,
            200,
            200,
            {"form:WM_LBUTTONDOWN", "form:WM_LBUTTONUP", "form:WM_LBUTTONDOWN", "form:WM_LBUTTONUP"},
            false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A right click on the caption of a form without a system menu: the form opens its own menu level on
// the press, shown top-most without activation; the release still reaches the form, and default
// processing opens nothing.
TEST_F(OrderTest, RightClickOnTheCaptionOpensANonActivatingMenuAndTheReleaseReachesTheForm) {
    HWND level = nullptr;
    HWND form = Make("form", kFormStyle, 0, Box(100, 100, 300, 200), nullptr,
                     [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT&) {
                         if (m == WM_NCRBUTTONDOWN && w == HTCAPTION) {
                             // The level spans 160 to 280 across and 130 to 210 down, so it
                             // doesn't cover the click at (150, 110). That is why the release
                             // still finds the form under the pointer.
                             level = Make("level", WS_POPUP, WS_EX_TOOLWINDOW, Box(160, 130, 120, 80), h,
                                          [](HWND, UINT lm, WPARAM, LPARAM, LRESULT& r) {
                                              if (lm != WM_MOUSEACTIVATE) return false;
                                              r = MA_NOACTIVATE;
                                              return true;
                                          });
                             // Shown through SetWindowPos because SWP_NOACTIVATE keeps the form
                             // active; ShowWindow with SW_SHOW would hand activation to the level.
                             SetWindowPos(level, HWND_TOPMOST, 0, 0, 0, 0,
                                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                         }
                         return false;
                     });
    ShowWindow(form, SW_SHOW);
    Pump();
    Clear();
    Display().MouseMove(150, 110);
    Display().MouseDown(backend::MouseButton::Right);
    Display().MouseUp(backend::MouseButton::Right);
    Pump();
    std::set<UINT> skip = DefaultSkip();
    for (UINT m : {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_PARENTNOTIFY})
        skip.insert(m);
    // TraceOf() gives one window's messages without the name prefix. WM_CONTEXTMENU comes after
    // the release, not after the press that opened the level.
    EXPECT_EQ(TraceOf(form, skip), (Strings{"WM_NCRBUTTONDOWN", "WM_NCRBUTTONUP", "WM_CONTEXTMENU"}));
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(IsWindowVisible(level));
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(GetFocus(), form);
    // The point lies inside both windows, so finding the level there proves that it is on top.
    EXPECT_EQ(WindowFromPoint(POINT{200, 150}), level);
}

TEST_F(OrderTest, ClickActivationMovesActivationAndFocusInOrder) {
    const auto [a, b] = TwoFormsTheFirstActive();
    Display().Click(500, 120);
    Pump();
    // The clicked window is asked first, then the old one is deactivated before the new one is
    // activated. Focus moves only after both, and the press is delivered last, so its handler
    // already runs with activation and focus in place.
    EXPECT_EQ(Trace(SkipPainting()), (Strings{"b:WM_MOUSEACTIVATE", "a:WM_NCACTIVATE", "a:WM_ACTIVATE",
                                              "b:WM_NCACTIVATE", "b:WM_ACTIVATE", "a:WM_KILLFOCUS",
                                              "b:WM_SETFOCUS", "b:WM_LBUTTONDOWN", "b:WM_LBUTTONUP"}));
    // Both windows get WM_ACTIVATE; only b's carries the click as its reason and names a as the
    // window losing activation.
    for (const TraceEntry& e : Raw())
        if (e.Msg == WM_ACTIVATE && e.Hwnd == b) {
            EXPECT_EQ(LOWORD(e.W), WA_CLICKACTIVE);
            EXPECT_EQ(reinterpret_cast<HWND>(e.L), a);
        }
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);
}

// The user giving the keyboard to another program: the active window is told it lost activation, then
// its focus goes (which closes what a focused control holds open), then every window hears that the
// application is no longer active.
TEST_F(OrderTest, TheDisplayTakingTheFocusDeactivatesTheActiveWindowThenTheApplication) {
    TwoFormsTheFirstActive();
    Display().FocusAway();
    Pump();
    std::set<UINT> skip = SkipPainting();
    // Left out by default, so it has to be taken off the set to appear in the trace.
    skip.erase(WM_ACTIVATEAPP);
    // b was not active and hears only WM_ACTIVATEAPP, while a gets its own deactivation and focus
    // loss before it.
    EXPECT_EQ(Trace(skip), (Strings{"a:WM_NCACTIVATE", "a:WM_ACTIVATE", "a:WM_KILLFOCUS", "a:WM_ACTIVATEAPP",
                                    "b:WM_ACTIVATEAPP"}));
    for (const TraceEntry& e : Raw())
        if (e.Msg == WM_ACTIVATEAPP) {
            EXPECT_EQ(e.W, static_cast<WPARAM>(FALSE));
        }
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(OrderTest, PopupsThatAnswerNoActivateNeverTakeActivationOrFocus) {
    HWND form = Make("form", kFormStyle, 0, Box(50, 50, 300, 200));
    ShowWindow(form, SW_SHOW);
    Pump();
    HWND popup = Make("popup", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, Box(100, 100, 120, 80), form,
                      [](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
                          if (m == WM_MOUSEACTIVATE) {
                              // MA_NOACTIVATE refuses the activation but keeps the click: the
                              // press and release are still delivered to the popup, as its trace
                              // below shows.
                              r = MA_NOACTIVATE;
                              return true;
                          }
                          return false;
                      });
    Clear();
    SetWindowPos(popup, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Display().Click(150, 150);
    Pump();
    // The popup lies wholly over the form, yet showing and clicking it sends the form nothing
    // beyond what the default set leaves out.
    EXPECT_EQ(TraceOf(form), Strings{});
    std::set<UINT> skip = DefaultSkip();
    for (UINT m : {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED})
        skip.insert(m);
    EXPECT_EQ(TraceOf(popup, skip), (Strings{"WM_MOUSEACTIVATE", "WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
    EXPECT_EQ(GetActiveWindow(), form);
    EXPECT_EQ(GetFocus(), form);
    EXPECT_EQ(WindowFromPoint(POINT{150, 150}), popup);
    // Hiding it changes nothing on the form either.
    Clear();
    SetWindowPos(popup, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    // This set replaces the default one, so everything but painting counts here. Painting is
    // allowed because hiding the popup uncovers part of the form.
    EXPECT_EQ(TraceOf(form, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}), Strings{});
    EXPECT_EQ(GetActiveWindow(), form);
}

TEST_F(OrderTest, MinimizingTheHiddenApplicationWindowHidesTheFormsItOwns) {
    HWND app = Make("app", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, Box(0, 0, 0, 0));
    HWND form = Make("form", kFormStyle, 0, Box(50, 50, 300, 200), app);
    ShowWindow(form, SW_SHOW);
    Pump();
    Clear();
    ShowWindow(app, SW_MINIMIZE);
    std::set<UINT> skip = DefaultSkip();
    for (UINT m : {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                   WM_SETFOCUS, WM_NCPAINT, WM_ERASEBKGND})
        skip.insert(m);
    // The owned form is hidden before the application window gets its WM_SIZE. Its WM_SHOWWINDOW
    // carries SW_PARENTCLOSING, unlike the 0 of a direct ShowWindow call, so a handler can tell
    // that its owner caused it.
    EXPECT_EQ(Trace(skip), (Strings{"app:WM_SHOWWINDOW", "form:WM_SHOWWINDOW", "app:WM_SIZE"}));
    for (const TraceEntry& e : Raw()) {
        if (e.Msg == WM_SIZE) {
            EXPECT_EQ(e.W, SIZE_MINIMIZED);
        }
        if (e.Msg == WM_SHOWWINDOW && e.Hwnd == form) {
            EXPECT_EQ(e.L, SW_PARENTCLOSING);
        }
    }
    EXPECT_FALSE(IsWindowVisible(form));
    Clear();
    ShowWindow(app, SW_RESTORE);
    // The order is reversed on the way back: the application window is sized first and then the
    // form is shown. The application window gets no WM_SHOWWINDOW this time.
    EXPECT_EQ(Trace(skip), (Strings{"app:WM_SIZE", "form:WM_SHOWWINDOW"}));
    EXPECT_TRUE(IsWindowVisible(form));
}

TEST_F(OrderTest, FocusMessagesNameTheOtherWindow) {
    HWND f = Make("form", kFormStyle, 0, Box(50, 50, 300, 200));
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 50, 20), f);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, 0, Box(10, 40, 50, 20), f);
    ShowWindow(f, SW_SHOW);
    SetFocus(a);
    Clear();
    // SetFocus returns the window that had the focus before, here a.
    EXPECT_EQ(SetFocus(b), a);
    // Fatal on purpose, since the next lines index the first two entries.
    ASSERT_EQ(Trace(), (Strings{"a:WM_KILLFOCUS", "b:WM_SETFOCUS"}));
    // In WM_KILLFOCUS wParam is the window gaining the focus, in WM_SETFOCUS the one losing it.
    EXPECT_EQ(reinterpret_cast<HWND>(Raw()[0].W), b);
    EXPECT_EQ(reinterpret_cast<HWND>(Raw()[1].W), a);
}

TEST_F(OrderTest, DestructionGoesToOwnedWindowsFirstThenParentBeforeChildren) {
    HWND form = Make("form", kFormStyle, 0, Box(50, 50, 300, 200));
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 50, 50), form);
    HWND owned = Make("owned", WS_POPUP, 0, Box(60, 60, 50, 50), form);
    ASSERT_TRUE(child && owned);
    Clear();
    DestroyWindow(form);
    // The owned window is completely gone before the form hears anything. The child goes between
    // the form's two messages: in WM_DESTROY a form can still reach its children, in WM_NCDESTROY
    // it can't.
    EXPECT_EQ(Trace(), (Strings{"owned:WM_DESTROY", "owned:WM_NCDESTROY", "form:WM_DESTROY",
                                "child:WM_DESTROY", "child:WM_NCDESTROY", "form:WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(form));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    // Stale handles are refused, not followed.
    EXPECT_EQ(SendMessage(form, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(child, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(form));
}

// A window procedure may destroy its own window inside any message that creation, showing, moving,
// activation and minimising send; the call that sent it returns without touching the gone window.
struct DestroyInsideCase {
    const char* Name;
    // The message inside which the window destroys itself, the first time it arrives.
    win::UINT Msg;
};

class DestroyInsideTest : public WinTest, public ::testing::WithParamInterface<DestroyInsideCase> {};

TEST_P(DestroyInsideTest, TheSendingCallReturnsAndTheWindowIsGone) {
    const win::UINT target = GetParam().Msg;
    bool destroyed = false;
    auto handler = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        // Destroying a window sends it further messages, and the target may be among them. The
        // flag is set before the call, so the handler destroys the window once and can't re-enter.
        if (m == target && !destroyed) {
            destroyed = true;
            win::DestroyWindow(h);
        }
        return false;
    };
    HWND form = Make("form", win::WS_OVERLAPPEDWINDOW, 0, Box(10, 10, 200, 150), nullptr, handler);
    // Some targets, such as WM_CREATE and WM_NCCALCSIZE, arrive during creation, and then Make may
    // have no window to return.
    if (form) {
        win::ShowWindow(form, win::SW_SHOW);
        Pump();
        // Once the target has been hit, the rest of this sequence runs on a stale handle, so it
        // also checks that these calls leave a dead window alone.
        win::SetWindowPos(form, nullptr, 20, 20, 300, 200, win::SWP_NOZORDER);
        win::ShowWindow(form, win::SW_MAXIMIZE);
        win::ShowWindow(form, win::SW_MINIMIZE);
        win::ShowWindow(form, win::SW_RESTORE);
        win::ShowWindow(form, win::SW_HIDE);
        Pump();
    }
    // Proves that the target was really sent; without it a case whose message never came would
    // test nothing.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(win::IsWindow(form));
}

// A message added here must be one that the sequence above produces, or its case fails on the
// destroyed flag. WM_PAINT, for one, depends on the Pump() after the show, as no call in the
// sequence sends it directly.
INSTANTIATE_TEST_SUITE_P(Messages, DestroyInsideTest,
                         ::testing::Values(DestroyInsideCase{"GetMinMaxInfo", win::WM_GETMINMAXINFO},
                                           DestroyInsideCase{"NcCalcSize", win::WM_NCCALCSIZE},
                                           DestroyInsideCase{"Create", win::WM_CREATE},
                                           DestroyInsideCase{"Size", win::WM_SIZE},
                                           DestroyInsideCase{"ShowWindow", win::WM_SHOWWINDOW},
                                           DestroyInsideCase{"PosChanging", win::WM_WINDOWPOSCHANGING},
                                           DestroyInsideCase{"PosChanged", win::WM_WINDOWPOSCHANGED},
                                           DestroyInsideCase{"NcActivate", win::WM_NCACTIVATE},
                                           DestroyInsideCase{"Activate", win::WM_ACTIVATE},
                                           DestroyInsideCase{"SetFocus", win::WM_SETFOCUS},
                                           DestroyInsideCase{"EraseBkgnd", win::WM_ERASEBKGND},
                                           DestroyInsideCase{"Paint", win::WM_PAINT}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace wintest
