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

} // namespace
} // namespace wintest
