// Notification-area icons on the X11 backend, docked in a system tray of the test's own: the icon
// window the tray embeds and its pixels, its input back as the icon's callback messages, its tip and
// balloon, and a tray that is missing, ends, or starts later. Pictures go to build/pngs.
#include "platform/core/Stream.h"
#include "platform/gdi/Codec.h"
#include "platform/gdi/Surface.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/platform/win/x11/XTrayHost.h"
#include "tests/support/TestPaths.h"
#include "tests/support/X11DisplayTest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

using namespace win;
using x11test::TrayHost;

namespace {

constexpr UINT kCallback = 0x800;
constexpr UINT kIconId = 1;
constexpr int kPicture = 16;
// Where the tray's first slot shows the picture: centred in the slot.
constexpr int kInset = (TrayHost::kIconSize - kPicture) / 2;
constexpr POINT kSlotCentre{TrayHost::kStrip.x + TrayHost::kIconSize / 2,
                            TrayHost::kStrip.y + TrayHost::kIconSize / 2};
constexpr std::uint32_t kStripColour = 0x303030;
// Long enough that two presses sent one after the other are a double click on the busiest machine.
constexpr UINT kPatientDoubleClick = 60000;

// A picture with a clear top row, an opaque left half and a half-clear right half.
std::unique_ptr<gdi::Surface> Picture(std::uint32_t left, std::uint32_t right) {
    auto p = std::make_unique<gdi::Surface>(kPicture, kPicture, 32);
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x)
            p->Row32(y)[x] = y == 0 ? 0 : x < kPicture / 2 ? left : right;
    return p;
}

class X11TrayTest : public X11DisplayTest {
protected:
    void SetUp() override {
        X11DisplayTest::SetUp();
        if (!FX11) return;
        FOldDoubleClick = GetDoubleClickTime();
        SetDoubleClickTime(kPatientDoubleClick);
        WNDCLASS wc;
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "X11TrayOwner";
        WNDCLASS known;
        if (!GetClassInfo(0, wc.lpszClassName, &known)) ASSERT_NE(RegisterClass(&wc), 0);
        gCalls.clear();
        gRestarts = 0;
        FOwner = CreateWindowEx(0, "X11TrayOwner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, 0, nullptr);
        ASSERT_NE(FOwner, nullptr);
        FIcon = CreateIconFromSurface(*Picture(0xFFFF0000u, 0x800000FFu), false, POINT{0, 0});
    }
    void TearDown() override {
        if (!FX11) return;
        FHost.reset();
        DestroyWindow(FOwner);
        DestroyIcon(FIcon);
        SetDoubleClickTime(FOldDoubleClick);
        X11DisplayTest::TearDown();
    }
    // The tray answers in the same rounds as the window system.
    void Pump() override {
        if (FHost) FHost->Serve();
        X11DisplayTest::Pump();
        if (FHost) FHost->Serve();
    }
    void StartTray(bool argbVisual = false, int iconSize = TrayHost::kIconSize) {
        FHost = std::make_unique<TrayHost>(FDisplayName, argbVisual, kStripColour, iconSize);
        ASSERT_TRUE(FHost->Ok());
    }
    NOTIFYICONDATA Data(UINT flags, const char* tip = "Converting") {
        NOTIFYICONDATA d;
        d.hWnd = FOwner;
        d.uID = kIconId;
        d.uFlags = flags;
        d.uCallbackMessage = kCallback;
        d.hIcon = FIcon;
        std::strcpy(d.szTip, tip);
        return d;
    }
    // The icon window once the tray shows it.
    unsigned long Docked() {
        unsigned long icon = 0;
        const bool shown = PumpUntil([&] {
            icon = FHost->Icons().empty() ? 0 : FHost->Icons().front();
            return icon && FProbe->Viewable(icon);
        });
        return shown ? icon : 0;
    }
    bool Drawn(unsigned long icon, std::uint32_t opaque, POINT at = {kInset + 2, kInset + 5}) {
        return PumpUntil([&] { return FProbe->Pixel(icon, at.x, at.y) == opaque; });
    }
    void SavePicture(const char* name, RECT r) {
        FlushDisplay();
        auto shot = FX11->CaptureScreen(r);
        ASSERT_TRUE(shot);
        const std::string folder = testing_support::BinaryDir() + "/pngs";
        std::filesystem::create_directories(folder);
        TFileStream out(folder + "/" + name, fmCreate);
        gdi::WritePng(out, *shot, gdi::PNG_COLOR_RGB);
    }

    // A tip window of ours on the screen; 0 for none.
    unsigned long ShownTip() {
        for (unsigned long w : FProbe->StackingOrder())
            if (FX11->Find(w) && FProbe->Viewable(w) &&
                FProbe->AtomList(w, "_NET_WM_WINDOW_TYPE") ==
                    std::vector<std::string>{"_NET_WM_WINDOW_TYPE_TOOLTIP"})
                return w;
        return 0;
    }

    static LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        static const UINT created = RegisterWindowMessage("TaskbarCreated");
        if (m == kCallback) gCalls.push_back({w, static_cast<UINT>(l)});
        if (m == created) ++gRestarts;
        return DefWindowProc(h, m, w, l);
    }
    static inline std::vector<std::pair<WPARAM, UINT>> gCalls;
    static inline int gRestarts = 0;

    std::unique_ptr<TrayHost> FHost;
    HWND FOwner = nullptr;
    HICON FIcon = nullptr;
    UINT FOldDoubleClick = 0;
};

TEST_F(X11TrayTest, TheIconDocksDrawnOverTheTraysBackgroundAndItsInputComesBackAsTheCallback) {
    StartTray();
    NOTIFYICONDATA d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    const unsigned long icon = Docked();
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(FX11->TrayIconWindows(), (std::vector<x11::XId>{icon}));
    EXPECT_EQ(FProbe->Cardinals(icon, "_XEMBED_INFO", "_XEMBED_INFO"), (std::vector<long>{0, 1}))
        << "version 0, shown by the tray";
    EXPECT_EQ(FProbe->Text(icon, "_NET_WM_NAME"), "Converting");
    EXPECT_EQ(FProbe->Depth(icon), 24);

    ASSERT_TRUE(Drawn(icon, 0xFF0000));
    const struct {
        const char* What;
        int X, Y;
        std::uint32_t Want;
    } Pixels[] = {
        {"outside the picture: the tray's background", 1, 1, kStripColour},
        {"a clear pixel of the picture", kInset + 3, kInset, kStripColour},
        {"an opaque pixel", kInset + 2, kInset + 5, 0xFF0000},
        // Half of 255 blue over the background: 128 + 48 * 127 / 255, and 48 * 127 / 255 for red and green.
        {"a half-clear pixel, over the background", kInset + 12, kInset + 5, 0x181898},
        {"the picture's last pixel", kInset + kPicture - 1, kInset + kPicture - 1, 0x181898},
        {"past the picture", kInset + kPicture, kInset + kPicture, kStripColour},
    };
    for (const auto& p : Pixels)
        EXPECT_EQ(FProbe->Pixel(icon, p.X, p.Y), p.Want) << p.What;
    SavePicture("x11-tray-icon.png", RECT{TrayHost::kStrip.x, 0, TrayHost::kStrip.x + 3 * TrayHost::kIconSize,
                                          TrayHost::kIconSize});

    // Presses, releases and moves, as the tray delivers them to the window; the second press of the
    // left button is the double click.
    FProbe->SendMotion(icon, kSlotCentre.x, kSlotCentre.y, 0);
    for (int button : {1, 1, 3, 2}) {
        FProbe->SendButton(icon, button, true, kSlotCentre.x, kSlotCentre.y, 0);
        FProbe->SendButton(icon, button, false, kSlotCentre.x, kSlotCentre.y, 0);
    }
    const std::vector<std::pair<WPARAM, UINT>> want{
        {kIconId, WM_MOUSEMOVE},     {kIconId, WM_LBUTTONDOWN}, {kIconId, WM_LBUTTONUP},
        {kIconId, WM_LBUTTONDBLCLK}, {kIconId, WM_LBUTTONUP},   {kIconId, WM_RBUTTONDOWN},
        {kIconId, WM_RBUTTONUP},     {kIconId, WM_MBUTTONDOWN}, {kIconId, WM_MBUTTONUP}};
    EXPECT_TRUE(PumpUntil([&] { return gCalls.size() >= want.size(); }));
    EXPECT_EQ(gCalls, want);

    // A new picture is drawn at once; deleted, the icon leaves the tray.
    HICON green = CreateIconFromSurface(*Picture(0xFF00FF00u, 0xFF00FF00u), false, POINT{0, 0});
    d.hIcon = green;
    d.uFlags = NIF_ICON;
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
    EXPECT_TRUE(Drawn(icon, 0x00FF00));
    DestroyIcon(green);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_DELETE, &d));
    EXPECT_TRUE(PumpUntil([&] { return FHost->Icons().empty(); }));
    EXPECT_TRUE(FX11->TrayIconWindows().empty());
}

TEST_F(X11TrayTest, TheVisualTheTrayNamesGivesTheIconItsOwnAlpha) {
    StartTray(true);
    if (!FHost->NamesVisual()) GTEST_SKIP() << "the X server has no 32-bit visual";
    NOTIFYICONDATA d = Data(NIF_MESSAGE | NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    const unsigned long icon = Docked();
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(FProbe->Depth(icon), 32);
    ASSERT_TRUE(Drawn(icon, 0xFFFF0000u));
    const struct {
        const char* What;
        int X, Y;
        std::uint32_t Want; // premultiplied, as the tray composites it
    } Pixels[] = {
        {"outside the picture: clear", 1, 1, 0},
        {"a clear pixel of the picture", kInset + 3, kInset, 0},
        {"an opaque pixel", kInset + 2, kInset + 5, 0xFFFF0000u},
        {"a half-clear pixel", kInset + 12, kInset + 5, 0x80000080u},
    };
    for (const auto& p : Pixels)
        EXPECT_EQ(FProbe->Pixel(icon, p.X, p.Y), p.Want) << p.What;
}

// A tray may give an icon less room than its picture: the picture is shrunk to fit.
TEST_F(X11TrayTest, ATrayThatGivesLessRoomGetsThePictureShrunk) {
    constexpr int kSmall = kPicture / 2;
    StartTray(false, kSmall);
    NOTIFYICONDATA d = Data(NIF_MESSAGE | NIF_ICON);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    const unsigned long icon = Docked();
    ASSERT_NE(icon, 0u);
    ASSERT_TRUE(Drawn(icon, 0xFF0000, POINT{1, 2}));
    const struct {
        const char* What;
        int X, Y;
        std::uint32_t Want;
    } Pixels[] = {
        {"the clear top row", 1, 0, kStripColour},
        {"the opaque half", kSmall / 2 - 1, kSmall - 1, 0xFF0000},
        {"the half-clear half", kSmall / 2, 1, 0x181898},
        {"the last pixel", kSmall - 1, kSmall - 1, 0x181898},
    };
    for (const auto& p : Pixels)
        EXPECT_EQ(FProbe->Pixel(icon, p.X, p.Y), p.Want) << p.What;
}

TEST_F(X11TrayTest, WithoutATrayTheIconIsRefusedAndATrayThatStartsOrEndsIsToldToTheWindows) {
    ASSERT_EQ(x11test::TrayOwner(FDisplayName), 0u) << "another tray runs on the test display";
    NOTIFYICONDATA d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d));

    // Each start and each end of a tray is told to the windows.
    for (int run = 1; run <= 2; ++run) {
        StartTray();
        ASSERT_TRUE(PumpUntil([&] { return gRestarts == 2 * run - 1; })) << "run " << run;
        ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d)) << "run " << run;
        const unsigned long icon = Docked();
        ASSERT_NE(icon, 0u) << "run " << run;

        // The tray ends: the icon goes with it instead of staying on the desktop as a window of its
        // own, and none is added while no tray runs.
        FHost.reset();
        EXPECT_TRUE(PumpUntil([&] { return FX11->TrayIconWindows().empty() && gRestarts == 2 * run; }))
            << "run " << run;
        EXPECT_NE(FProbe->WindowAt(kSlotCentre.x, kSlotCentre.y), icon) << "run " << run;
        EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &d)) << "run " << run;
    }
}

TEST_F(X11TrayTest, TheTipShowsWhileThePointerRestsOnTheIcon) {
    StartTray();
    NOTIFYICONDATA d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP, "Converting title 1");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    const unsigned long icon = Docked();
    ASSERT_NE(icon, 0u);
    FProbe->SendCrossing(icon, true, kSlotCentre.x, kSlotCentre.y);
    unsigned long tip = 0;
    ASSERT_TRUE(PumpUntil([&] { return (tip = ShownTip()) != 0; }));
    const RECT r = FProbe->Geometry(tip);
    EXPECT_EQ(r.left, kSlotCentre.x);
    EXPECT_GT(r.top, kSlotCentre.y) << "below the pointer";
    EXPECT_GT(r.right - r.left, 60) << "wide enough for its text";
    EXPECT_EQ(FProbe->Pixel(tip, 0, 0), 0x000000u) << "the frame";
    EXPECT_EQ(FProbe->Pixel(tip, 1, 1), 0xFFFFE1u) << "the info background";
    EXPECT_TRUE(FProbe->Shape(tip, true).empty()) << "clicks pass through it";
    SavePicture("x11-tray-tip.png", RECT{TrayHost::kStrip.x, 0, r.right + 8, r.bottom + 8});

    FProbe->SendCrossing(icon, false, kSlotCentre.x, kSlotCentre.y + 30);
    EXPECT_TRUE(PumpUntil([&] { return ShownTip() == 0; }));
}

TEST_F(X11TrayTest, ABalloonGoesToTheTrayAsItsMessageAndIsCancelledWhenTakenAway) {
    StartTray();
    NOTIFYICONDATA d = Data(NIF_MESSAGE | NIF_ICON | NIF_TIP);
    ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &d));
    ASSERT_NE(Docked(), 0u);
    d.uFlags = NIF_INFO;
    std::strcpy(d.szInfoTitle, "Done");
    std::strcpy(d.szInfo, "3 titles converted");
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
    ASSERT_TRUE(PumpUntil([&] { return FHost->Balloons().size() == 1; }));
    const x11test::TrayBalloon b = FHost->Balloons().front();
    EXPECT_EQ(b.Text, "Done\n3 titles converted") << "in pieces of 20 bytes, put together again";
    EXPECT_EQ(b.TimeoutMs, 10000);
    // The same balloon again is nothing new; taken away, it is cancelled.
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
    d.szInfo[0] = '\0';
    ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &d));
    EXPECT_TRUE(PumpUntil([&] { return !FHost->Cancelled().empty(); }));
    EXPECT_EQ(FHost->Cancelled(), (std::vector<long>{b.Id}));
    EXPECT_EQ(FHost->Balloons().size(), 1u);
}

} // namespace
