// Notification-area icons on the recorded tray of the headless display.
#include "WinTestSupport.h"

#include "platform/gdi/Surface.h"

#include <cstring>

namespace wintest {
namespace {

using namespace win;

constexpr UINT kCallback = 0x800;

class TrayTest : public WinTest {
protected:
    NOTIFYICONDATA Data(HWND h, UINT flags) {
        NOTIFYICONDATA d;
        d.hWnd = h;
        d.uID = 1;
        d.uFlags = flags;
        d.uCallbackMessage = kCallback;
        d.hIcon = icon;
        std::strcpy(d.szTip, "Converting");
        return d;
    }
    void SetUp() override {
        WinTest::SetUp();
        gdi::Surface picture(16, 16, 32);
        picture.Fill(0xFF00FF00u);
        icon = CreateIconFromSurface(picture, false, POINT{0, 0});
    }
    void TearDown() override {
        DestroyIcon(icon);
        WinTest::TearDown();
    }
    HICON icon = nullptr;
};

TEST_F(TrayTest, IconsAreAddedChangedAndDeletedAndTheirInputComesBackAsTheCallback) {
    std::vector<std::pair<WPARAM, LPARAM>> calls;
    UINT created = RegisterWindowMessage("TaskbarCreated");
    int restarts = 0;
    HWND owner = Make("owner", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr,
                      [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
                          if (m == kCallback) calls.push_back({w, l});
                          restarts += m == created;
                          return false;
                      });
    NOTIFYICONDATA d = Data(owner, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d)); // the same (window, id) twice
    ASSERT_EQ(Display().TrayIcons().size(), 1u);
    std::uint64_t key = Display().TrayIcons().begin()->first;
    const auto& shown = Display().TrayIcons().begin()->second;
    EXPECT_EQ(shown.Tip, "Converting");
    ASSERT_NE(shown.Icon, nullptr);
    EXPECT_EQ(shown.Icon->Width(), 16);

    // A balloon through NIM_MODIFY; a tip that fills its field without an ending zero is cut there.
    d.uFlags = NIF_INFO | NIF_TIP;
    std::strcpy(d.szInfoTitle, "Done");
    std::strcpy(d.szInfo, "3 titles converted");
    d.dwInfoFlags = NIIF_INFO;
    std::memset(d.szTip, 'x', sizeof d.szTip);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
    const auto& changed = Display().TrayIcons().at(key);
    EXPECT_EQ(changed.InfoTitle, "Done");
    EXPECT_EQ(changed.Info, "3 titles converted");
    EXPECT_EQ(changed.InfoFlags, NIIF_INFO);
    EXPECT_EQ(changed.Tip, std::string(sizeof d.szTip, 'x'));

    for (UINT m : {static_cast<UINT>(WM_MOUSEMOVE), static_cast<UINT>(WM_LBUTTONDOWN),
                   static_cast<UINT>(WM_LBUTTONUP), static_cast<UINT>(WM_RBUTTONUP), NIN_BALLOONUSERCLICK})
        Display().TrayInput(key, m);
    Pump();
    EXPECT_EQ(calls, (std::vector<std::pair<WPARAM, LPARAM>>{{1, WM_MOUSEMOVE},
                                                             {1, WM_LBUTTONDOWN},
                                                             {1, WM_LBUTTONUP},
                                                             {1, WM_RBUTTONUP},
                                                             {1, NIN_BALLOONUSERCLICK}}));

    // The area starts again: the icons are gone and the windows are told.
    Display().RestartTray();
    Pump();
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_MODIFY, &d));
    d.uFlags = NIF_MESSAGE | NIF_ICON;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
    EXPECT_TRUE(Display().TrayIcons().empty());
    EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &d));

    // A window going away takes its icons along.
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    DestroyWindow(owner);
    EXPECT_TRUE(Display().TrayIcons().empty());
}

// A display that reports presses only (an X desktop's tray) leaves double clicks to the window
// system: the second press of a button on the same icon, soon enough and near enough, is one.
TEST_F(TrayTest, PressesBecomeDoubleClicksBySameIconTimeAndPlace) {
    std::vector<UINT> calls;
    HWND owner = Make("owner", WS_POPUP, 0, Box(0, 0, 10, 10), nullptr,
                      [&](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
                          if (m == kCallback) calls.push_back(static_cast<UINT>(l) + 0x1000 * (w - 1));
                          return false;
                      });
    NOTIFYICONDATA d = Data(owner, NIF_MESSAGE | NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    d.uID = 2;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    std::vector<std::uint64_t> keys;
    for (const auto& [key, icon] : Display().TrayIcons())
        keys.push_back(key);
    ASSERT_EQ(keys.size(), 2u);

    const unsigned D = GetDoubleClickTime();
    const int far = GetSystemMetrics(SM_CXDOUBLECLK); // twice the distance a double click allows
    constexpr UINT L = WM_LBUTTONDOWN, R = WM_RBUTTONDOWN, M = WM_MBUTTONDOWN;
    constexpr UINT Second = 0x1000; // a press on the second icon
    struct Press {
        UINT Msg;
        unsigned After; // milliseconds after the press before
        POINT At;
        int Icon = 0;
    };
    const POINT p{500, 740};
    const struct {
        const char* Name;
        std::vector<Press> Presses;
        std::vector<UINT> Want;
    } Cases[] = {
        {"soon and near", {{L, 0, p}, {L, D / 2, {p.x + 1, p.y - 1}}}, {L, WM_LBUTTONDBLCLK}},
        {"too late", {{L, 0, p}, {L, D + D / 2, p}}, {L, L}},
        {"too far", {{L, 0, p}, {L, 10, {p.x + far, p.y}}}, {L, L}},
        {"another button", {{L, 0, p}, {R, 10, p}}, {L, R}},
        {"another icon", {{L, 0, p}, {L, 10, p, 1}}, {L, L + Second}},
        {"a third press starts afresh", {{L, 0, p}, {L, 10, p}, {L, 10, p}}, {L, WM_LBUTTONDBLCLK, L}},
        {"right and middle",
         {{R, 0, p}, {R, 10, p}, {M, 10, p}, {M, 10, p}},
         {R, WM_RBUTTONDBLCLK, M, WM_MBUTTONDBLCLK}},
    };
    for (const auto& c : Cases) {
        calls.clear();
        for (const Press& press : c.Presses) {
            Clock().Advance(press.After);
            Display().TrayInput(keys[press.Icon], press.Msg, press.At);
            Pump();
        }
        EXPECT_EQ(calls, c.Want) << c.Name;
        Clock().Advance(10 * D);
    }

    // A display that tells a double click itself ends the series there.
    calls.clear();
    for (UINT m : {L, static_cast<UINT>(WM_LBUTTONDBLCLK), L})
        Display().TrayInput(keys[0], m, p);
    Pump();
    EXPECT_EQ(calls, (std::vector<UINT>{L, WM_LBUTTONDBLCLK, L}));
}

} // namespace
} // namespace wintest
