// Keyboard, focus, owned windows, the move/size loop's edits, notifications and system facilities.
#include "WinTestSupport.h"

#include "platform/core/Files.h"
#include "platform/core/Stream.h"
#include "platform/gdi/Blt.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

namespace wintest {
namespace {

using namespace win;
using Strings = std::vector<std::string>;

constexpr DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_CLIPCHILDREN;

class InputTest : public WinTest {};

TEST_F(InputTest, KeysGoToTheFocusWindowWithCharactersAndControlCodes) {
    HWND f = Make("form", kFormStyle, 0, Box(50, 50, 200, 150));
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 80, 20), f);
    ShowWindow(f, SW_SHOW);
    SetFocus(edit);
    Pump();
    std::vector<std::pair<UINT, WPARAM>> got;
    bool shiftSeenDown = false;
    SetHandler(edit, [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_KEYDOWN || m == WM_CHAR || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSCHAR)
            got.push_back({m, w});
        if (m == WM_KEYDOWN && w == 'B') shiftSeenDown = GetKeyState(VK_SHIFT) < 0;
        return false;
    });
    Display().KeyPress('A', "a");
    Display().KeyDown(VK_SHIFT);
    Display().KeyPress('B', "B");
    Display().KeyUp(VK_SHIFT);
    Display().KeyDown(VK_CONTROL);
    Display().KeyPress('C');
    Display().KeyUp(VK_CONTROL);
    Display().KeyPress(0xC4, "\xC3\xA4"); // a key giving a two-byte character
    Pump();
    std::vector<std::pair<UINT, WPARAM>> expected{
        {WM_KEYDOWN, 'A'},        {WM_CHAR, 'a'},     {WM_KEYUP, 'A'}, {WM_KEYDOWN, VK_SHIFT},
        {WM_KEYDOWN, 'B'},        {WM_CHAR, 'B'},     {WM_KEYUP, 'B'}, {WM_KEYUP, VK_SHIFT},
        {WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'C'},  {WM_CHAR, 3},    {WM_KEYUP, 'C'},
        {WM_KEYUP, VK_CONTROL},   {WM_KEYDOWN, 0xC4}, {WM_CHAR, 0xC3}, {WM_CHAR, 0xA4},
        {WM_KEYUP, 0xC4}};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(shiftSeenDown);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, AKeyDownPostedByTheProgramTranslatesToItsOwnKey) {
    HWND f = Make("form", kFormStyle, 0, Box(50, 50, 200, 150));
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 80, 20), f);
    ShowWindow(f, SW_SHOW);
    SetFocus(edit);
    Pump();
    std::vector<WPARAM> chars;
    LPARAM enterData = 0;
    SetHandler(edit, [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (m == WM_CHAR) chars.push_back(w);
        if (m == WM_KEYDOWN && w == VK_RETURN) enterData = l;
        return false;
    });
    Display().KeyPress(VK_RETURN, "\r");
    Pump();
    // The same key data as the Enter key had, and none at all: a Tab either way.
    for (LPARAM l : {enterData, LPARAM(0)})
        PostMessage(edit, WM_KEYDOWN, VK_TAB, l);
    Pump();
    EXPECT_EQ(chars, (std::vector<WPARAM>{'\r', '\t', '\t'}));
}

TEST_F(InputTest, BareAltAndF10OpenTheKeyboardMenuShiftF10AndTheMenuKeyAContextMenu) {
    std::vector<WPARAM> commands;
    std::vector<LPARAM> contextMenus;
    HWND f = Make("form", kFormStyle, 0, Box(50, 50, 200, 150), nullptr,
                  [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
                      if (m == WM_SYSCOMMAND) {
                          commands.push_back(w & 0xFFF0);
                          EXPECT_EQ(l, 0);
                          return true;
                      }
                      if (m == WM_CONTEXTMENU) contextMenus.push_back(l);
                      return false;
                  });
    ShowWindow(f, SW_SHOW);
    Pump();
    Display().KeyPress(VK_MENU);
    Display().KeyPress(VK_F10);
    Display().KeyDown(VK_MENU);
    Display().KeyPress('F', "f");
    Display().KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_KEYMENU, SC_KEYMENU}));
    // Shift+F10 and the context-menu key ask for a context menu from the keyboard instead.
    commands.clear();
    Display().KeyDown(VK_SHIFT);
    Display().KeyPress(VK_F10);
    Display().KeyUp(VK_SHIFT);
    Display().KeyPress(VK_APPS);
    Pump();
    EXPECT_EQ(commands, std::vector<WPARAM>{});
    EXPECT_EQ(contextMenus, (std::vector<LPARAM>{-1, -1}));
}

TEST_F(InputTest, TheKeyboardMenuOfAPlainFrameIsItsSystemMenu) {
    HWND f = Make("form", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, Box(50, 50, 200, 150));
    ShowWindow(f, SW_SHOW);
    Pump();
    std::vector<WPARAM> commands;
    HWND menuSeen = nullptr;
    SetHandler(f, [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT&) {
        if (m == WM_SYSCOMMAND) commands.push_back(w & 0xFFF0);
        if (m == WM_ENTERMENULOOP) menuSeen = FindWindow("#32768", nullptr);
        return false;
    });
    // Alt opens the menu; Down, Down, Enter: Move, then Minimize (Restore, Size and Maximize are off).
    Display().KeyPress(VK_MENU);
    Display().KeyPress(VK_DOWN);
    Display().KeyPress(VK_DOWN);
    Display().KeyPress(VK_RETURN);
    Pump();
    EXPECT_NE(menuSeen, nullptr);
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_KEYMENU, SC_MINIMIZE}));
    EXPECT_TRUE(IsIconic(f));
    EXPECT_EQ(FindWindow("#32768", nullptr), nullptr);
}

TEST_F(InputTest, OwnedWindowsHideAndShowWithTheirOwner) {
    HWND owner = Make("owner", kFormStyle, 0, Box(50, 50, 200, 150));
    HWND owned = Make("owned", WS_POPUP, WS_EX_TOOLWINDOW, Box(60, 60, 50, 50), owner);
    ShowWindow(owner, SW_SHOW);
    ShowWindow(owned, SW_SHOWNA);
    Pump();
    std::vector<std::pair<WPARAM, LPARAM>> shows;
    SetHandler(owned, [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
        if (m == WM_SHOWWINDOW) shows.push_back({w, l});
        return false;
    });
    ShowWindow(owner, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(owned));
    ShowWindow(owner, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(owned));
    ShowWindow(owner, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(owned));
    ShowWindow(owner, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(owned));
    std::vector<std::pair<WPARAM, LPARAM>> expected{{FALSE, SW_PARENTCLOSING},
                                                    {TRUE, SW_PARENTOPENING},
                                                    {FALSE, SW_PARENTCLOSING},
                                                    {TRUE, SW_PARENTOPENING}};
    EXPECT_EQ(shows, expected);
    // A window hidden by its own call stays hidden when the owner comes back.
    ShowWindow(owned, SW_HIDE);
    ShowWindow(owner, SW_MINIMIZE);
    ShowWindow(owner, SW_RESTORE);
    EXPECT_FALSE(IsWindowVisible(owned));
    // Owned windows stay above their owner when it is brought to the top.
    ShowWindow(owned, SW_SHOWNA);
    HWND other = Make("other", kFormStyle, 0, Box(300, 300, 100, 100));
    ShowWindow(other, SW_SHOW);
    SetForegroundWindow(owner);
    EXPECT_EQ(GetTopWindow(nullptr), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
}

TEST_F(InputTest, TheMoveLoopAppliesEditsOfMovingAndEscapeRestores) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200), nullptr,
                  [](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
                      if (m == WM_MOVING) {
                          // Magnetic snapping to the screen's left edge.
                          auto* r = reinterpret_cast<RECT*>(l);
                          if (r->left < 30) OffsetRect(r, -r->left, 0);
                      }
                      return false;
                  });
    ShowWindow(f, SW_SHOW);
    Pump();
    // Drag the caption left by 80: the handler pins the window at x = 0.
    Display().MouseMove(200, 110);
    Display().MouseDown();
    Display().MouseMove(120, 130);
    Display().MouseUp();
    Pump();
    RECT r;
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(0, 120, 300, 200));
    // Escape puts the window back where the drag started.
    Display().MouseMove(100, 130);
    Display().MouseDown();
    Display().MouseMove(300, 300);
    Display().KeyPress(VK_ESCAPE);
    Display().MouseUp();
    Pump();
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(0, 120, 300, 200));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, ADragThatNeverEndsFailsLoudlyHeadlessAndLeavesTheSystemUsable) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
    ShowWindow(f, SW_SHOW);
    Pump();
    Display().MouseMove(200, 110);
    Display().MouseDown();
    EXPECT_THROW(Pump(), std::runtime_error); // the loop would wait for a release forever
    EXPECT_EQ(GetCapture(), nullptr);
    Display().MouseUp();
    Pump();
    Clock().Advance(GetDoubleClickTime() + 1); // so that the next press is not a double click
    Display().MouseMove(200, 110);
    Display().MouseDown();
    Display().MouseMove(210, 120);
    Display().MouseUp();
    Pump();
    RECT r;
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(110, 110, 300, 200));
}

// A busy program handles the two presses of a double click further apart than they were made, and two
// presses made far apart close together: a double click is told by when the display made the presses.
// A display that times no press leaves it to when the presses were handled.
TEST_F(InputTest, ADoubleClickIsToldByWhenThePressesWereMade) {
    const DWORD D = GetDoubleClickTime();
    struct Case {
        const char* Name;
        DWORD MadeApart;    // between the two presses
        DWORD FirstBusyFor; // the handler of the first press keeps the program busy so long
        bool Timed;         // the display says when it made each press
        bool Double;
    };
    const Case Cases[] = {
        {"made soon, handled late", D / 2, 2 * D, true, true},
        {"made late, handled at once", D + D / 2, 0, true, false},
        {"untimed, handled late", D / 2, 2 * D, false, false},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        std::vector<UINT> presses;
        HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200), nullptr,
                      [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
                          if (m != WM_LBUTTONDOWN && m != WM_LBUTTONDBLCLK) return false;
                          if (presses.empty()) Clock().Advance(c.FirstBusyFor);
                          presses.push_back(m);
                          return false;
                      });
        ShowWindow(f, SW_SHOW);
        Pump();
        auto Press = [&](backend::EventType type) {
            backend::Event e;
            e.Type = type;
            e.Point = POINT{200, 150};
            e.Modifiers = type == backend::EventType::ButtonDown ? backend::kModLeftButton : 0;
            if (c.Timed) e.Time = static_cast<DWORD>(Clock().Peek());
            Display().Push(e);
        };
        Display().MouseMove(200, 150);
        Press(backend::EventType::ButtonDown);
        Press(backend::EventType::ButtonUp);
        Clock().Advance(c.MadeApart);
        Press(backend::EventType::ButtonDown);
        Press(backend::EventType::ButtonUp);
        Pump();
        EXPECT_EQ(presses,
                  (std::vector<UINT>{WM_LBUTTONDOWN, UINT(c.Double ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN)}));
        DestroyWindow(f);
        Clock().Advance(10 * D);
    }
}

// A press is placed by the picture the display showed in the window when it was made, whatever size
// the window has now: the picture of the old size (its new size given before the program painted it),
// the picture of the new size (painted before the display gave the size), one the display never had
// a picture for (placed as it lies in the window), and beyond the picture shown, where the window shows
// its edges: on nothing, neither the window nor another of the program's that stands there for the
// window system, unless a window holds the mouse.
TEST_F(InputTest, APressActsOnThePictureTheDisplayShowedWhereItWasMade) {
    constexpr int kOldWidth = 400, kNewWidth = 600, kHeight = 300, kButtonY = 50;
    const SIZE Old{kOldWidth, kHeight}, New{kNewWidth, kHeight};
    HWND f = Make("form", WS_POPUP, 0, Box(100, 100, kOldWidth, kHeight));
    // One button stays by the left edge, one follows the right edge as the form grows.
    HWND left = Make("left", WS_CHILD | WS_VISIBLE, 0, Box(10, kButtonY, 80, 30), f);
    HWND right = Make("right", WS_CHILD | WS_VISIBLE, 0, Box(kOldWidth - 90, kButtonY, 80, 30), f);
    // Another window of the program's beside the form's right edge, where the display may still show the
    // form larger than its picture.
    Make("other", WS_POPUP | WS_VISIBLE, 0, Box(100 + kNewWidth + 20, 100, 100, 100));
    ShowWindow(f, SW_SHOW);
    Pump();
    SetWindowPos(f, nullptr, 0, 0, kNewWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(right, nullptr, kNewWidth - 90, kButtonY, 80, 30, SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    backend::NativeId native = 0;
    for (backend::NativeId id : Display().Stacking())
        if (const auto* i = Display().Info(id); i && i->Desc.Title == "form") native = id;
    ASSERT_NE(native, 0u);
    struct Case {
        const char* Name;
        POINT InWindow;
        std::optional<SIZE> Shown;
        bool Captured;       // the left button holds the mouse
        const char* Pressed; // the window that takes the press; null for none
    };
    const POINT OldRight{kOldWidth - 50, kButtonY + 15}, NewRight{kNewWidth - 50, kButtonY + 15};
    const Case Cases[] = {
        {"the old picture's right button", OldRight, Old, false, "right"},
        {"the new picture's right button", NewRight, New, false, "right"},
        {"the new picture where the old one had its right button", OldRight, New, false, "form"},
        {"no picture shown yet", NewRight, std::nullopt, false, "right"},
        {"a size never laid out", OldRight, SIZE{kOldWidth + 10, kHeight}, false, "form"},
        {"beyond the old picture", NewRight, Old, false, nullptr},
        {"beyond the new picture, where another window stands", POINT{kNewWidth + 50, kButtonY}, New, false,
         nullptr},
        {"beyond the old picture, the mouse held", NewRight, Old, true, "left"},
    };
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        if (c.Captured) SetCapture(left);
        Clear();
        for (const auto type : {backend::EventType::ButtonDown, backend::EventType::ButtonUp}) {
            backend::Event e;
            e.Type = type;
            e.Window = native;
            e.InWindow = c.InWindow;
            e.InWindowSize = c.Shown;
            e.Point = POINT{100 + c.InWindow.x, 100 + c.InWindow.y};
            e.Modifiers = type == backend::EventType::ButtonDown ? backend::kModLeftButton : 0;
            Display().Push(e);
        }
        Pump();
        Strings presses;
        for (const TraceEntry& e : Raw())
            if (e.Msg == WM_LBUTTONDOWN || e.Msg == WM_NCLBUTTONDOWN) presses.push_back(NameOf(e.Hwnd));
        EXPECT_EQ(presses, c.Pressed ? Strings{c.Pressed} : Strings{});
        ReleaseCapture();
        // Apart in time, so that no two presses make a double click.
        Clock().Advance(10 * GetDoubleClickTime());
    }
}

TEST_F(InputTest, SizingStopsAtTheMinimumTrackSize) {
    HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200), nullptr,
                  [](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
                      if (m == WM_GETMINMAXINFO)
                          reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{250, 150};
                      return false;
                  });
    ShowWindow(f, SW_SHOW);
    Pump();
    Display().MouseMove(398, 298);
    Display().MouseDown();
    Display().MouseMove(200, 200);
    Display().MouseUp();
    Pump();
    RECT r;
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(100, 100, 250, 150));
    // Programmatic sizes are held to it too.
    MoveWindow(f, 100, 100, 10, 10, TRUE);
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(100, 100, 250, 150));
}

// What a press on a child answering a frame code moves or sizes.
TEST_F(InputTest, ChildrenAnsweringFrameCodesMoveOrSizeThemselvesOrTheirForm) {
    struct Case {
        const char* Name;
        DWORD ChildStyle;
        LRESULT Hit;
        RECT Form;  // afterwards, screen
        RECT Child; // afterwards, in the form's client area
    } cases[] = {
        {"a grip sizes the form", 0, HTBOTTOMRIGHT, Box(100, 100, 320, 210), Box(150, 100, 120, 30)},
        {"a sizeable child sizes itself", WS_THICKFRAME, HTBOTTOMRIGHT, Box(100, 100, 300, 200),
         Box(150, 100, 140, 40)},
        {"a caption moves the child", 0, HTCAPTION, Box(100, 100, 300, 200), Box(170, 110, 120, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND f = Make("form", kFormStyle, 0, Box(100, 100, 300, 200));
        HWND child = Make("child", WS_CHILD | WS_VISIBLE | c.ChildStyle, 0, Box(150, 100, 120, 30), f,
                          [&c](HWND, UINT m, WPARAM, LPARAM, LRESULT& r) {
                              if (m != WM_NCHITTEST) return false;
                              r = c.Hit;
                              return true;
                          });
        ShowWindow(f, SW_SHOW);
        Pump();
        POINT p{220, 115};
        ClientToScreen(f, &p);
        Display().MouseMove(p.x, p.y);
        Display().MouseDown();
        Display().MouseMove(p.x + 20, p.y + 10);
        Display().MouseUp();
        Pump();
        RECT r;
        GetWindowRect(f, &r);
        EXPECT_EQ(r, c.Form);
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r, c.Child);
        DestroyWindow(f);
    }
}

TEST_F(InputTest, RightClickOnAChildNotifiesTheFormAndAsksForAContextMenu) {
    HWND f = Make("form", kFormStyle, 0, Box(50, 50, 200, 150));
    HWND c = Make("child", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 80, 40), f);
    ShowWindow(f, SW_SHOW);
    Pump();
    POINT menuAt{};
    SetHandler(f, [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_CONTEXTMENU) menuAt = LParamToPoint(l);
        return false;
    });
    Clear();
    Display().Click(80, 90, backend::MouseButton::Right);
    Pump();
    std::set<UINT> skip = DefaultSkip();
    EXPECT_EQ(Trace(skip), (Strings{"form:WM_PARENTNOTIFY", "child:WM_RBUTTONDOWN", "child:WM_RBUTTONUP",
                                    "child:WM_CONTEXTMENU", "form:WM_CONTEXTMENU"}));
    EXPECT_EQ(menuAt, (POINT{80, 90}));
    EXPECT_EQ(LOWORD(Raw().front().W), 0); // guard: entries exist
    (void)c;
}

TEST_F(InputTest, MouseLeaveIsPostedWhenThePointerLeavesATrackedWindow) {
    HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 100, 100));
    Make("b", WS_POPUP | WS_VISIBLE, 0, Box(100, 0, 100, 100));
    int leaves = 0;
    SetHandler(a, [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (m == WM_MOUSEMOVE) {
            TRACKMOUSEEVENT t;
            t.dwFlags = TME_LEAVE;
            t.hwndTrack = h;
            TrackMouseEvent(&t);
        }
        leaves += m == WM_MOUSELEAVE;
        return false;
    });
    Display().MouseMove(50, 50);
    Display().MouseMove(60, 50);
    Pump();
    EXPECT_EQ(leaves, 0);
    Display().MouseMove(150, 50);
    Pump();
    EXPECT_EQ(leaves, 1);
}

TEST_F(InputTest, CaptureRoutesEverythingToTheCapturingWindow) {
    HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, Box(0, 0, 100, 100));
    HWND b = Make("b", WS_POPUP | WS_VISIBLE, 0, Box(100, 0, 100, 100));
    Pump();
    SetCapture(a);
    Clear();
    Display().Click(150, 50);
    Pump();
    EXPECT_EQ(TraceOf(b), Strings{});
    EXPECT_EQ(TraceOf(a), (Strings{"WM_LBUTTONDOWN", "WM_LBUTTONUP"}));
    for (const TraceEntry& e : Raw())
        if (e.Msg == WM_LBUTTONDOWN) {
            EXPECT_EQ(LParamToPoint(e.L), (POINT{150, 50}));
        }
    // Another window taking the capture tells the first one.
    Clear();
    SetCapture(b);
    EXPECT_EQ(TraceOf(a), Strings{"WM_CAPTURECHANGED"});
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
}

// A window that leaves the screen (hidden, minimized, or hidden with its owner) lets go of the mouse
// that it or one of its controls held, the holder told as a cancel: brought back, the next click lands
// where it is aimed. A capture held elsewhere stays.
TEST_F(InputTest, ACaptureEndsWhenItsWindowLeavesTheScreen) {
    struct Case {
        const char* Name;
        bool ByOwned;    // the capture is held inside the owned form, and the owner leaves
        int Leave, Back; // the owner's (or the form's) way off the screen and back
    };
    const Case cases[] = {
        {"the form hidden", false, SW_HIDE, SW_SHOW},
        {"the form minimized", false, SW_MINIMIZE, SW_RESTORE},
        {"the owner minimized", true, SW_MINIMIZE, SW_RESTORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND form = Make("form", kFormStyle, 0, Box(50, 50, 200, 150));
        HWND owned = Make("owned", kFormStyle, 0, Box(300, 50, 200, 150), form);
        HWND holder = Make("holder", WS_CHILD | WS_VISIBLE, 0, Box(10, 10, 50, 50), c.ByOwned ? owned : form);
        HWND other = Make("other", kFormStyle, 0, Box(50, 300, 200, 150));
        for (HWND h : {other, form, owned})
            ShowWindow(h, SW_SHOW);
        Pump();
        SetCapture(holder);
        Clear();
        ShowWindow(form, c.Leave);
        EXPECT_EQ(GetCapture(), nullptr);
        EXPECT_EQ(TraceOf(holder), (Strings{"WM_CANCELMODE", "WM_CAPTURECHANGED"}));
        ShowWindow(form, c.Back);
        Pump();
        Clear();
        Display().Click(150, 350);
        Pump();
        EXPECT_EQ(TraceOf(holder), Strings{});
        const Strings atOther = TraceOf(other);
        EXPECT_EQ(std::count(atOther.begin(), atOther.end(), "WM_LBUTTONUP"), 1);
        // The other form leaving takes nothing from a capture in this one.
        SetCapture(holder);
        ShowWindow(other, SW_HIDE);
        EXPECT_EQ(GetCapture(), holder);
        ReleaseCapture();
        for (HWND h : {other, owned, form})
            DestroyWindow(h);
    }
}

TEST_F(InputTest, DisabledWindowsTakeNoInputAndLoseFocus) {
    HWND f = Make("form", kFormStyle, 0, Box(50, 50, 200, 150));
    ShowWindow(f, SW_SHOW);
    EXPECT_EQ(GetFocus(), f);
    EnableWindow(f, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);
    Pump();
    Clear();
    Display().Click(150, 150);
    Pump();
    EXPECT_EQ(TraceOf(f), Strings{});
    EXPECT_EQ(Display().Beeps(), 1);
    EXPECT_TRUE(EnableWindow(f, TRUE)); // it was disabled
}

class SystemTest : public WinTest {};

// The desktop window answers like a window covering the primary monitor: callers that place windows
// against it (or map points to it) must not get an empty rectangle.
TEST_F(SystemTest, TheDesktopWindowCoversThePrimaryMonitor) {
    backend::MonitorDesc left, primary;
    left.Monitor = left.Work = RECT{-800, 0, 0, 600};
    primary.Monitor = RECT{0, 0, 1280, 1024};
    primary.Work = RECT{0, 0, 1280, 994};
    primary.Primary = true;
    Display().SetMonitors({left, primary});
    Pump();
    const HWND desktop = GetDesktopWindow();
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(IsWindow(desktop));
    EXPECT_TRUE(IsWindowVisible(desktop));
    RECT r{};
    ASSERT_TRUE(GetWindowRect(desktop, &r));
    EXPECT_EQ(r, primary.Monitor);
    ASSERT_TRUE(GetClientRect(desktop, &r));
    EXPECT_EQ(r, Box(0, 0, 1280, 1024));

    // Its client coordinates are screen coordinates.
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, 0, Box(100, 50, 200, 100));
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, 0, Box(10, 20, 30, 30), top);
    POINT p{5, 5};
    MapWindowPoints(child, desktop, &p, 1);
    EXPECT_EQ(std::make_pair(p.x, p.y), std::make_pair(115, 75));
    EXPECT_EQ(GetAncestor(top, GA_PARENT), desktop);

    // Made the parent, the desktop turns a child into a top-level window; as the parent of a new
    // pop-up it gives it no owner.
    EXPECT_EQ(SetParent(child, desktop), top);
    EXPECT_EQ(GetAncestor(child, GA_PARENT), desktop);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), child);
    HWND popup = Make("popup", WS_POPUP, 0, Box(0, 0, 10, 10), desktop);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetWindow(popup, GW_OWNER), nullptr);
}

TEST_F(SystemTest, MonitorsWorkAreasAndMetrics) {
    backend::MonitorDesc left, right;
    left.Monitor = RECT{0, 0, 800, 600};
    left.Work = RECT{0, 0, 800, 570};
    left.Primary = true;
    right.Monitor = RECT{800, 0, 1824, 768};
    right.Work = RECT{800, 0, 1824, 768};
    Display().SetMonitors({left, right});
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 2);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), 1824);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, left.Work);
    BOOL full = FALSE;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETDRAGFULLWINDOWS, 0, &full, 0));
    EXPECT_TRUE(full);
    HWND w = Make("w", WS_POPUP, 0, Box(1500, 100, 100, 100));
    MONITORINFO mi;
    ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi));
    EXPECT_EQ(mi.rcMonitor, right.Monitor);
    EXPECT_EQ(mi.dwFlags, 0u);
    // A window off every monitor gets the nearest one.
    MoveWindow(w, -500, 100, 100, 100, FALSE);
    ASSERT_TRUE(GetMonitorInfo(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &mi));
    EXPECT_EQ(mi.rcMonitor, left.Monitor);
    EXPECT_EQ(MonitorFromWindow(w, MONITOR_DEFAULTTONULL), nullptr);
    // Maximizing fills the work area of the window's monitor.
    HWND f = Make("f", WS_OVERLAPPEDWINDOW, 0, Box(100, 100, 200, 200));
    ShowWindow(f, SW_MAXIMIZE);
    RECT r;
    GetWindowRect(f, &r);
    InflateRect(&r, -GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME));
    EXPECT_EQ(r, left.Work);
    ShowWindow(f, SW_RESTORE);
    GetWindowRect(f, &r);
    EXPECT_EQ(r, Box(100, 100, 200, 200));
    // A change of monitors reaches every top-level window with the new screen size.
    Clear();
    left.Monitor = left.Work = RECT{0, 0, 1024, 768};
    Display().SetMonitors({left});
    Pump();
    EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
    for (HWND h : {w, f}) {
        auto got = std::find_if(Raw().begin(), Raw().end(), [h](const TraceEntry& e) {
            return e.Hwnd == h && e.Msg == WM_DISPLAYCHANGE;
        });
        ASSERT_NE(got, Raw().end()) << NameOf(h);
        EXPECT_EQ(got->L, MAKELPARAM(1024, 768));
    }
}

TEST_F(SystemTest, ClipboardTextRoundTrips) {
    EXPECT_TRUE(SetClipboardText("Title 1 – Audio"));
    std::string text;
    ASSERT_TRUE(GetClipboardText(text));
    EXPECT_EQ(text, "Title 1 – Audio");
}

TEST_F(SystemTest, CursorsFromFilesAndTheStandardShapesBySetCursor) {
    // A 16x16 cursor file with its hot spot at (3, 4).
    gdi::IconFile file;
    file.Cursor = true;
    gdi::IconImage img;
    img.Image = std::make_unique<gdi::Surface>(16, 16, 32);
    img.Image->Fill(0xFF000000u);
    img.HotSpotX = 3;
    img.HotSpotY = 4;
    img.BitCount = 32;
    file.Images.push_back(std::move(img));
    std::string path = (std::filesystem::temp_directory_path() / "win_tests_cursor.cur").string();
    {
        TFileStream s(path, fmCreate);
        gdi::WriteIcon(s, file);
    }
    HCURSOR c = LoadCursorFromFile(path.c_str());
    std::remove(path.c_str());
    ASSERT_NE(c, nullptr);
    SIZE size;
    ASSERT_TRUE(GetIconSize(c, &size));
    EXPECT_EQ(size.cx, 16);
    EXPECT_EQ(LoadCursorFromFile("/nonexistent/file.cur"), nullptr);

    HWND w = Make("w", WS_POPUP | WS_VISIBLE | WS_THICKFRAME, 0, Box(0, 0, 100, 100));
    SetClassLong(w, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(c));
    Display().MouseMove(50, 50);
    Pump();
    EXPECT_EQ(GetCursor(), c);
    Display().MouseMove(1, 50); // the sizing border
    Pump();
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_SIZEWE));
    DestroyCursor(c);
}

// The form's small icon is copied at the small icon size: from the file's picture of that size when
// asked to, else resampled from the picture the icon shows.
TEST_F(SystemTest, CopyImageGivesAnIconAtTheAskedSize) {
    constexpr gdi::Pixel Red = 0xFFFF0000u, Blue = 0xFF0000FFu;
    gdi::IconFile file;
    for (int size : {32, 16}) {
        gdi::IconImage img;
        img.Image = std::make_unique<gdi::Surface>(size, size, 32);
        img.Image->Fill(0); // transparent
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size / 2; ++x)
                img.Image->Row32(y)[x] = size == 32 ? Red : Blue; // left half opaque
        img.BitCount = 32;
        file.Images.push_back(std::move(img));
    }
    std::string path = (std::filesystem::temp_directory_path() / "win_tests_icon.ico").string();
    {
        TFileStream s(path, fmCreate);
        gdi::WriteIcon(s, file);
    }
    HICON big = LoadIconFromFile(path.c_str(), 32);
    std::remove(path.c_str());
    ASSERT_NE(big, nullptr);

    // What an icon shows, drawn on white at its own size.
    auto pixels = [](HICON icon, std::vector<COLORREF> at_x, int y) {
        SIZE sz{};
        EXPECT_TRUE(GetIconSize(icon, &sz));
        HDC dc = CreateCompatibleDC(nullptr);
        BITMAPINFO bi{};
        bi.bmiHeader.biWidth = sz.cx;
        bi.bmiHeader.biHeight = -sz.cy;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(dc, ToObject(bmp));
        RECT all{0, 0, sz.cx, sz.cy};
        HBRUSH white = CreateSolidBrush(0xFFFFFF);
        FillRect(dc, &all, white);
        DeleteObject(ToObject(white));
        DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        for (COLORREF& x : at_x)
            x = GetPixel(dc, static_cast<int>(x), y);
        SelectObject(dc, old);
        DeleteObject(ToObject(bmp));
        DeleteDC(dc);
        return at_x;
    };
    constexpr COLORREF RedRef = 0x0000FF, BlueRef = 0xFF0000, WhiteRef = 0xFFFFFF;

    struct Case {
        const char* Name;
        UINT Flags;
        int Size;
        std::vector<COLORREF> Expected; // at x = 0, Size/2 - 1, Size/2, Size - 1
    } cases[] = {
        {"resampled from the shown picture", 0, 16, {RedRef, RedRef, WhiteRef, WhiteRef}},
        {"the file's picture of that size", LR_COPYFROMRESOURCE, 16, {BlueRef, BlueRef, WhiteRef, WhiteRef}},
        {"enlarged", 0, 48, {RedRef, RedRef, WhiteRef, WhiteRef}},
        {"the source's size", 0, 0, {RedRef, RedRef, WhiteRef, WhiteRef}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HICON copy = static_cast<HICON>(CopyImage(big, IMAGE_ICON, c.Size, c.Size, c.Flags));
        ASSERT_NE(copy, nullptr);
        int size = c.Size ? c.Size : 32;
        SIZE sz{};
        ASSERT_TRUE(GetIconSize(copy, &sz));
        EXPECT_EQ(sz.cx, size);
        EXPECT_EQ(sz.cy, size);
        std::vector<COLORREF> xs{0, static_cast<COLORREF>(size / 2 - 1), static_cast<COLORREF>(size / 2),
                                 static_cast<COLORREF>(size - 1)};
        EXPECT_EQ(pixels(copy, xs, size / 2), c.Expected);
        EXPECT_TRUE(DestroyIcon(copy));
    }
    EXPECT_EQ(CopyImage(big, IMAGE_BITMAP, 16, 16, 0), nullptr);
    // The copy outlives a source it was told to destroy.
    HICON last = static_cast<HICON>(CopyImage(big, IMAGE_ICON, 16, 16, LR_COPYDELETEORG));
    SIZE sz{};
    EXPECT_FALSE(GetIconSize(big, &sz));
    EXPECT_TRUE(GetIconSize(last, &sz));
    DestroyIcon(last);
}

} // namespace
} // namespace wintest

namespace wintest {
namespace {

using namespace win;

TEST_F(InputTest, HoverIsReportedOnceAfterThePointerRestsAndARestlessPointerStartsOver) {
    HWND a = Make("a", WS_POPUP | WS_VISIBLE, 0, Box(10, 10, 100, 100));
    std::vector<POINT> hovers;
    int leaves = 0;
    SetHandler(a, [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (m == WM_MOUSEHOVER) hovers.push_back(POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
        leaves += m == WM_MOUSELEAVE;
        return false;
    });
    Display().MouseMove(50, 50);
    Pump();
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_HOVER | TME_LEAVE;
    t.hwndTrack = a;
    t.dwHoverTime = HOVER_DEFAULT;
    ASSERT_TRUE(TrackMouseEvent(&t));
    Clock().Advance(300);
    Display().MouseMove(51, 51); // within the hover rectangle: the rest goes on
    Pump();
    Clock().Advance(90);
    Pump();
    EXPECT_TRUE(hovers.empty());
    Clock().Advance(20);
    Pump();
    ASSERT_EQ(hovers.size(), 1u);
    EXPECT_EQ(hovers[0], (POINT{41, 41})); // client coordinates
    Clock().Advance(1000);
    Pump();
    EXPECT_EQ(hovers.size(), 1u); // once per TrackMouseEvent
    // Tracked again: moving away restarts the wait.
    TrackMouseEvent(&t);
    Clock().Advance(300);
    Display().MouseMove(70, 70);
    Pump();
    Clock().Advance(300);
    Pump();
    EXPECT_EQ(hovers.size(), 1u);
    Clock().Advance(150);
    Pump();
    EXPECT_EQ(hovers.size(), 2u);
    // Leave tracking stays after the hover was reported.
    Display().MouseMove(300, 300);
    Pump();
    EXPECT_EQ(leaves, 1);
}

TEST_F(SystemTest, IconInfoGivesTheMaskAndThePicture) {
    gdi::Surface image(4, 2, 32);
    image.Fill(0xFF112233u);
    image.SetPixel(1, 0, 0x00000000u); // transparent
    image.SetPixel(3, 1, 0x00FFFFFFu);
    HICON icon = CreateIconFromSurface(image, true, POINT{2, 1});
    ICONINFO ii;
    ASSERT_TRUE(GetIconInfo(icon, &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(ii.xHotspot, 2u);
    EXPECT_EQ(ii.yHotspot, 1u);
    BITMAP bm;
    ASSERT_EQ(GetObject(ToObject(ii.hbmMask), sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    unsigned char mask[4] = {};
    ASSERT_EQ(GetBitmapBits(ii.hbmMask, sizeof mask, mask), 4);
    EXPECT_EQ(mask[0] & 0xF0, 0x40); // row 0: x = 1 transparent
    EXPECT_EQ(mask[2] & 0xF0, 0x10); // row 1: x = 3 transparent
    std::uint32_t color[8] = {};
    ASSERT_EQ(GetBitmapBits(ii.hbmColor, sizeof color, color), static_cast<int>(sizeof color));
    EXPECT_EQ(color[0] & 0xFFFFFFu, 0x112233u);
    DeleteObject(ToObject(ii.hbmMask));
    DeleteObject(ToObject(ii.hbmColor));
    DestroyIcon(icon);
    // The display's own shapes: no picture here, the whole cell counts.
    ASSERT_TRUE(GetIconInfo(LoadCursor(0, IDC_ARROW), &ii));
    EXPECT_EQ(ii.hbmColor, nullptr);
    GetObject(ToObject(ii.hbmMask), sizeof bm, &bm);
    EXPECT_EQ(bm.bmHeight, GetSystemMetrics(SM_CYCURSOR));
    DeleteObject(ToObject(ii.hbmMask));
    EXPECT_FALSE(GetIconInfo(nullptr, &ii));
    BOOL composed = FALSE;
    EXPECT_EQ(DwmIsCompositionEnabled(&composed), S_OK);
    EXPECT_TRUE(composed); // the headless display composes
}

} // namespace
} // namespace wintest
