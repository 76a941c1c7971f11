// The window system on the X11 backend: what a window paints reaches the screen, and what the user
// does to the X window comes back as the window messages of the right window and point.
#include "platform/gdi/Blt.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Draw.h"
#include "platform/win/MenuWindow.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "tests/platform/win/WinTestSupport.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/X11DisplayTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace win;
using x11test::Probe;

namespace {

constexpr COLORREF kFill = 0x00C86428; // RGB(40, 100, 200)

struct Received {
    UINT msg;
    WPARAM w;
    LPARAM l;
    HWND hwnd;
};
std::vector<Received> gReceived;

LRESULT TestProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_PAINT:
        wintest::PaintClient(hwnd, kFill);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_MOUSEWHEEL:
    case WM_KEYDOWN:
    case WM_CHAR:
        gReceived.push_back({msg, w, l, hwnd});
        return 0;
    default:
        return DefWindowProc(hwnd, msg, w, l);
    }
}

class X11WindowSystemTest : public X11DisplayTest {
protected:
    void SetUp() override {
        X11DisplayTest::SetUp();
        if (!FX11) return;
        WNDCLASS wc;
        wc.lpfnWndProc = TestProc;
        wc.lpszClassName = "X11TestWindow";
        WNDCLASS known;
        if (!GetClassInfo(0, wc.lpszClassName, &known)) // registered once per process
            ASSERT_NE(RegisterClass(&wc), 0);
        gReceived.clear();
    }
    // Waits until a window of ours is shown at the screen point, and gives its X window.
    unsigned long OursAt(int x, int y) {
        unsigned long native = 0;
        PumpUntil([&] {
            native = FProbe->WindowAt(x, y);
            return FX11->Find(native) != nullptr && FProbe->Viewable(native);
        });
        return native;
    }
};

TEST_F(X11WindowSystemTest, PaintedPixelsAppearAndInputReachesTheWindowAtItsClientPoint) {
    HWND hwnd =
        CreateWindowEx(0, "X11TestWindow", "x11", WS_POPUP, 100, 100, 60, 40, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    const unsigned long native = OursAt(130, 120);
    ASSERT_NE(FX11->Find(native), nullptr) << "the window at the point is ours";
    PumpUntil([&] { return FProbe->Pixel(FX11->Connection().Root(), 130, 120) == 0x2864C8u; });
    EXPECT_EQ(FProbe->Pixel(FX11->Connection().Root(), 130, 120), 0x2864C8u);
    // The key below goes to the window with the focus: this one, once it is active.
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == hwnd && GetFocus() == hwnd; }));

    FProbe->SendButton(native, 1, true, 130, 120, 0);
    FProbe->SendButton(native, 1, false, 130, 120, Probe::Button1State());
    FProbe->SendButton(native, 4, true, 131, 121, 0);
    FProbe->SendKey(native, Probe::Keysym("a"), true, 0);
    PumpUntil([&] { return gReceived.size() >= 5; });
    ASSERT_GE(gReceived.size(), 5u);
    EXPECT_EQ(gReceived[0].msg, WM_LBUTTONDOWN);
    EXPECT_EQ(gReceived[0].l, MAKELPARAM(30, 20)) << "client coordinates";
    EXPECT_EQ(gReceived[1].msg, WM_LBUTTONUP);
    EXPECT_EQ(gReceived[2].msg, WM_MOUSEWHEEL);
    EXPECT_EQ(static_cast<short>(HIWORD(gReceived[2].w)), 120);
    EXPECT_EQ(gReceived[2].l, MAKELPARAM(131, 121)) << "the wheel carries screen coordinates";
    EXPECT_EQ(gReceived[3].msg, WM_KEYDOWN);
    EXPECT_EQ(gReceived[3].w, static_cast<WPARAM>('A'));
    EXPECT_EQ(gReceived[4].msg, WM_CHAR);
    EXPECT_EQ(gReceived[4].w, static_cast<WPARAM>('a'));
    DestroyWindow(hwnd);
}

TEST_F(X11WindowSystemTest, TheMoveAndSizeLoopFollowsThePointerAndEscapeCancels) {
    struct Case {
        const char* name;
        win::POINT press; // on the plain frame's caption or corner
        win::POINT moveTo;
        bool escape;
        win::RECT want;
    };
    const win::RECT start{100, 100, 300, 250};
    const Case cases[] = {
        {"drag by the caption", {200, 112}, {250, 162}, false, {150, 150, 350, 300}},
        {"size by the bottom-right corner", {299, 249}, {329, 269}, false, {100, 100, 330, 270}},
        {"escape puts it back", {200, 112}, {260, 170}, true, start},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd =
            CreateWindowEx(0, "X11TestWindow", "frame", WS_OVERLAPPEDWINDOW, start.left, start.top,
                           start.right - start.left, start.bottom - start.top, nullptr, nullptr, 0, nullptr);
        ASSERT_NE(hwnd, nullptr);
        ShowWindow(hwnd, SW_SHOW);
        UpdateWindow(hwnd);
        const unsigned long native = OursAt(c.press.x, c.press.y);
        ASSERT_NE(FX11->Find(native), nullptr);

        // All of it is queued before the window system looks: the loop then reads it in order.
        FProbe->SendButton(native, 1, true, c.press.x, c.press.y, 0);
        FProbe->SendMotion(native, c.moveTo.x, c.moveTo.y, Probe::Button1State());
        if (c.escape)
            FProbe->SendKey(native, Probe::Keysym("Escape"), true, Probe::Button1State());
        else
            FProbe->SendButton(native, 1, false, c.moveTo.x, c.moveTo.y, Probe::Button1State());
        // The loop ends with the release or the key; the server then holds the window where it put it.
        PumpUntil([&] { return FProbe->CanGrabPointer() && FProbe->Geometry(native) == c.want; });
        EXPECT_EQ(FProbe->Geometry(native), c.want);
        EXPECT_TRUE(FProbe->CanGrabPointer()) << "the loop let the pointer go";
        DestroyWindow(hwnd);
        Pump();
    }
}

} // namespace

namespace {

// A glow as the skins show one: a frameless layered tool popup, its pixels given by
// UpdateLayeredWindow (red, opaque on the left half, clear on the right), shown without activation.
HWND ShowGlow(int x, int y) {
    HWND glow = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_LAYERED, "X11TestWindow", "", WS_POPUP, x, y, 20, 10,
                               nullptr, nullptr, 0, nullptr);
    std::uint32_t* px = nullptr;
    HBITMAP bmp = wintest::MakeDib32(20, 10, &px);
    for (int i = 0; i < 20 * 10; ++i)
        px[i] = i % 20 < 10 ? 0xFFFF0000u : 0u;
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, ToObject(bmp));
    POINT dst{x, y}, src{0, 0};
    SIZE size{20, 10};
    BLENDFUNCTION bf{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(glow, nullptr, &dst, &size, mem, &src, 0, &bf, ULW_ALPHA);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(ToObject(bmp));
    SetWindowPos(glow, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    return glow;
}

} // namespace

TEST_F(X11WindowSystemTest, AGlowMapsAsAnArgbOverrideRedirectWindowOnlyWhereACompositorRuns) {
    if (FX11->Connection().CompositorRunning()) GTEST_SKIP() << "a compositor runs on this display";
    BOOL composed = TRUE;
    DwmIsCompositionEnabled(&composed);
    EXPECT_FALSE(composed) << "without a compositor the feature is reported absent";
    HWND plain = ShowGlow(200, 200);
    const unsigned long opaque = OursAt(205, 205);
    ASSERT_NE(FX11->Find(opaque), nullptr);
    EXPECT_EQ(FProbe->Depth(opaque), 24);
    DestroyWindow(plain);

    FProbe->SetCompositor(true);
    DwmIsCompositionEnabled(&composed);
    EXPECT_TRUE(composed);
    HWND glow = ShowGlow(300, 200);
    const unsigned long layer = OursAt(305, 205);
    ASSERT_NE(FX11->Find(layer), nullptr);
    PumpUntil([&] { return FProbe->Pixel(layer, 2, 2) == 0xFFFF0000u; });
    EXPECT_TRUE(FProbe->OverrideRedirect(layer));
    EXPECT_EQ(FProbe->Depth(layer), 32);
    EXPECT_EQ(FProbe->Pixel(layer, 2, 2), 0xFFFF0000u);
    EXPECT_EQ(FProbe->Pixel(layer, 15, 2), 0u);
    EXPECT_EQ(GetActiveWindow(), nullptr) << "showing a glow activates nothing";
    DestroyWindow(glow);
    FProbe->SetCompositor(false);
}

TEST_F(X11WindowSystemTest, APopupMenuShowsOnTheScreenAndTheKeysChooseFromIt) {
    HWND owner =
        CreateWindowEx(0, "X11TestWindow", "owner", WS_POPUP, 100, 100, 40, 40, nullptr, nullptr, 0, nullptr);
    ShowWindow(owner, SW_SHOW);
    UpdateWindow(owner);
    const unsigned long native = OursAt(120, 120);
    ASSERT_NE(FX11->Find(native), nullptr);
    FProbe->SendFocus(native, true);
    ASSERT_TRUE(PumpUntil([&] { return GetActiveWindow() == owner; }));
    std::vector<MenuEntry> entries(3);
    entries[0].Text = "&One";
    entries[0].Id = 1;
    entries[1].Text = "&Two";
    entries[1].Id = 2;
    entries[2].Text = "Th&ree";
    entries[2].Id = 3;
    COLORREF menu = GetSysColor(COLOR_MENU), hi = GetSysColor(COLOR_HIGHLIGHT);
    const std::uint32_t menuPixel = GetRValue(menu) << 16 | GetGValue(menu) << 8 | GetBValue(menu);
    const std::uint32_t highlightPixel = GetRValue(hi) << 16 | GetGValue(hi) << 8 | GetBValue(hi);
    std::uint32_t before = 0, after = 0, menuAt = 0;
    int step = 0;
    testing_support::Deadline limit;
    // The menu opens at (150, 150); its first entry spans y 153..172 (a 3-pixel frame). The menu's own
    // loop calls the hook whenever it waits: each step acts once the server shows what it looks for,
    // or, so that the loop still ends, once the deadline has passed.
    SetLoopIdleHook([&] {
        Sync();
        const unsigned long root = FX11->Connection().Root();
        if (step == 0) {
            menuAt = static_cast<std::uint32_t>(FX11->Find(FProbe->WindowAt(160, 160)) != nullptr);
            before = FProbe->Pixel(root, 160, 162) & 0xFFFFFF;
            if ((!menuAt || before != menuPixel) && !limit.Passed()) return;
            FProbe->SendKey(native, Probe::Keysym("Down"), true, 0);
            ++step;
        } else if (step == 1) {
            after = FProbe->Pixel(root, 160, 162) & 0xFFFFFF;
            if (after != highlightPixel && !limit.Passed()) return;
            FProbe->SendKey(native, Probe::Keysym("Down"), true, 0);
            FProbe->SendKey(native, Probe::Keysym("Return"), true, 0);
            ++step;
        }
    });
    UINT chosen = TrackMenu(entries, TPM_LEFTALIGN, POINT{150, 150}, owner);
    SetLoopIdleHook(nullptr);
    EXPECT_EQ(chosen, 2u);
    EXPECT_EQ(menuAt, 1u) << "the menu window is the one shown at the point";
    EXPECT_EQ(before, menuPixel);
    EXPECT_EQ(after, highlightPixel);
    EXPECT_TRUE(PumpUntil([&] {
        return FProbe->WindowAt(160, 160) == native || !FX11->Find(FProbe->WindowAt(160, 160));
    })) << "the menu is gone";
    DestroyWindow(owner);
}

TEST_F(X11WindowSystemTest, AnEmptyOwnerWindowMinimisedIsAnIconThatGivesBackItsWindowsWhenRestored) {
    HWND app = CreateWindowEx(WS_EX_NOACTIVATE, "X11TestWindow", "Iconic owner",
                              WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0, nullptr,
                              nullptr, 0, nullptr);
    HWND form = CreateWindowEx(0, "X11TestWindow", "Owned form", WS_POPUP | WS_CAPTION, 100, 100, 60, 40, app,
                               nullptr, 0, nullptr);
    ShowWindow(form, SW_SHOW);
    auto Named = [&](const std::string& Title) -> unsigned long {
        for (unsigned long id : FProbe->StackingOrder())
            if (FX11->Find(id) && FProbe->Text(id, "_NET_WM_NAME") == Title) return id;
        return 0;
    };
    unsigned long formNative = 0;
    PumpUntil([&] { return (formNative = Named("Owned form")) != 0 && FProbe->Viewable(formNative); });
    ASSERT_NE(formNative, 0u);
    EXPECT_EQ(Named("Iconic owner"), 0u) << "an empty window has nothing to show";

    ShowWindow(app, SW_MINIMIZE);
    unsigned long icon = 0;
    PumpUntil([&] { return (icon = Named("Iconic owner")) != 0 && !FProbe->Viewable(formNative); });
    ASSERT_NE(icon, 0u) << "the desktop has an entry to restore it from";
    std::vector<long> hints = FProbe->Cardinals(icon, "WM_HINTS", "WM_HINTS");
    ASSERT_GE(hints.size(), 3u);
    EXPECT_EQ(hints[2], 3) << "it maps straight to the icon state";
    EXPECT_FALSE(FProbe->Viewable(formNative));

    // The window manager iconifies it, and the user restores it from the entry.
    FProbe->SetWmState(icon, true);
    // The window is iconic already: nothing changes to wait for. Both sides synchronised, the notice
    // of the new state is queued here, and one round takes it in.
    Pump();
    EXPECT_TRUE(IsIconic(app));
    FProbe->SetWmState(icon, false);
    EXPECT_TRUE(
        PumpUntil([&] { return !IsIconic(app) && FProbe->Viewable(formNative) && !FProbe->Viewable(icon); }));
    EXPECT_FALSE(IsIconic(app));
    EXPECT_TRUE(IsWindowVisible(form));
    EXPECT_TRUE(FProbe->Viewable(formNative));
    EXPECT_FALSE(FProbe->Viewable(icon)) << "restored, the empty window shows nothing again";
    DestroyWindow(form);
    DestroyWindow(app);
}

// With no window manager the stacking is ours alone: a window shown while its owner is on top comes
// up above it, as a tool window opened by a click on the owner does.
TEST_F(X11WindowSystemTest, ANewOwnedWindowComesUpAboveItsOwner) {
    HWND owner = CreateWindowEx(0, "X11TestWindow", "owner", WS_POPUP | WS_CAPTION, 100, 100, 300, 200,
                                nullptr, nullptr, 0, nullptr);
    ShowWindow(owner, SW_SHOW);
    const unsigned long ownerNative = OursAt(110, 110);
    ASSERT_NE(FX11->Find(ownerNative), nullptr);
    const struct {
        DWORD ExStyle;
        int Show;
    } Cases[] = {
        {0, SW_SHOW}, {WS_EX_TOOLWINDOW, SW_SHOW}, {0, SW_SHOWNOACTIVATE}, {WS_EX_TOOLWINDOW, SW_SHOWNA}};
    for (const auto& C : Cases) {
        HWND owned = CreateWindowEx(C.ExStyle, "X11TestWindow", "owned", WS_POPUP | WS_CAPTION, 150, 150, 100,
                                    80, owner, nullptr, 0, nullptr);
        ShowWindow(owned, C.Show);
        EXPECT_TRUE(PumpUntil([&] { return FProbe->WindowAt(200, 190) != ownerNative; }))
            << C.ExStyle << " " << C.Show;
        DestroyWindow(owned);
        SetActiveWindow(owner);
        PumpUntil([&] { return FProbe->WindowAt(200, 190) == ownerNative; });
    }
    DestroyWindow(owner);
}

namespace {

// What the manager (the probe) and the user do around the iconify of a modal dialog's owner, which
// takes the dialog along, and the dialog's return by its own entry in a task bar.
enum class Step {
    TakenIn,     // the manager takes both in (shown, normal) and focuses the dialog
    DialogState, // the manager writes the dialog's state again as it is (as when it took the dialog in)
    OwnerIcon,   // the manager makes the owner an icon and takes it off the screen
    DialogIcon,  // and the dialog with it
    FocusDialog, // the manager gives the dialog the focus (on its way to the icon)
    DialogBack,  // the user brings the dialog back by its entry, later: shown, normal, focused
    Look,        // the window system takes in what has come so far
    Icons,       // check: both are icons, as the manager has them, and the owner was not brought back
};

} // namespace

// Whatever the order of the notices of the manager's changes, and however late the window system reads
// them (a notice's state is read as it is then), the window system has the owner and its dialog where
// the manager has them: icons while the manager holds them, back on the screen once the manager shows the
// dialog, the dialog then active and answering the keyboard. The probe plays the manager.
TEST_F(X11WindowSystemTest, ADialogHiddenWithItsOwnerFollowsTheManagerInEveryOrderOfTheNotices) {
    const x11test::PlayedManager Manager(*FProbe);
    Pump(); // the window system hears of the manager
    using S = Step;
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        bool KeyFirst = false; // the user types to the dialog before anything else brings it back
    } Cases[] = {
        {"each change heard as it comes",
         {S::TakenIn, S::Look, S::OwnerIcon, S::Look, S::DialogIcon, S::Look, S::DialogBack}},
        {"all read at once, the owner's first",
         {S::TakenIn, S::Look, S::OwnerIcon, S::DialogIcon, S::DialogBack}},
        {"the dialog's icon told first",
         {S::TakenIn, S::Look, S::DialogIcon, S::OwnerIcon, S::Look, S::DialogBack}},
        // A notice of the dialog's state made before the owner's iconify, read after the whole round trip:
        // the dialog's return is heard before the owner's iconify is.
        {"the dialog's return read before the owner's iconify",
         {S::TakenIn, S::Look, S::DialogState, S::OwnerIcon, S::DialogIcon, S::DialogBack}},
        // The notices of the taking in, read after the owner's iconify (its first notice, read as the state
        // is then, tells of the icon) and before the manager gets to the dialog: no return.
        {"the dialog's taking in read after the owner's iconify",
         {S::TakenIn, S::OwnerIcon, S::Look, S::Icons, S::DialogIcon, S::Look, S::Icons, S::DialogBack}},
        {"the dialog focused on its way to the icon",
         {S::TakenIn, S::Look, S::OwnerIcon, S::FocusDialog, S::Look, S::Icons, S::DialogIcon, S::Look,
          S::Icons, S::DialogBack}},
        {"the dialog left on the screen and typed to",
         {S::TakenIn, S::Look, S::OwnerIcon, S::FocusDialog, S::Look, S::Icons},
         true},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        HWND Owner = CreateWindowEx(0, "X11TestWindow", "owner", WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX, 100,
                                    100, 300, 200, nullptr, nullptr, 0, nullptr);
        HWND Dialog = CreateWindowEx(0, "X11TestWindow", "dialog", WS_POPUP | WS_CAPTION, 150, 150, 150, 80,
                                     Owner, nullptr, 0, nullptr);
        ShowWindow(Owner, SW_SHOW);
        ShowWindow(Dialog, SW_SHOW);
        EnableWindow(Owner, FALSE); // modal
        const unsigned long O = OursAt(110, 110), D = OursAt(200, 190);
        ASSERT_TRUE(O && D && O != D);
        bool DialogIconic = false;
        for (Step Now : C.Steps) {
            switch (Now) {
            case S::TakenIn:
                for (unsigned long W : {O, D})
                    FProbe->SetWmState(W, false);
                FProbe->Focus(D);
                break;
            case S::DialogState:
                FProbe->SetWmState(D, DialogIconic);
                break;
            case S::OwnerIcon:
                FProbe->SetWmState(O, true);
                FProbe->Unmap(O);
                break;
            case S::DialogIcon:
                FProbe->SetWmState(D, DialogIconic = true);
                FProbe->Unmap(D);
                break;
            case S::FocusDialog:
                FProbe->Focus(D);
                break;
            case S::DialogBack:
                FProbe->ClockMovesOn();
                FProbe->Map(D);
                FProbe->SetWmState(D, DialogIconic = false);
                FProbe->Focus(D);
                break;
            case S::Look:
                Pump();
                break;
            case S::Icons:
                EXPECT_TRUE(IsIconic(Owner));
                EXPECT_FALSE(IsWindowVisible(Dialog));
                EXPECT_FALSE(FProbe->Viewable(O)) << "the owner was brought back on its own";
                break;
            }
        }
        gReceived.clear();
        if (C.KeyFirst) FProbe->SendKey(D, Probe::Keysym("Escape"), true, 0);
        EXPECT_TRUE(PumpUntil([&] {
            return !IsIconic(Owner) && IsWindowVisible(Dialog) && FProbe->Viewable(O) &&
                   GetActiveWindow() == Dialog;
        })) << "the owner came back with the dialog the manager shows, and the dialog is active";
        if (!C.KeyFirst) FProbe->SendKey(D, Probe::Keysym("Escape"), true, 0);
        EXPECT_TRUE(PumpUntil([&] {
            return std::any_of(gReceived.begin(), gReceived.end(), [&](const Received& R) {
                return R.msg == WM_KEYDOWN && R.w == VK_ESCAPE && R.hwnd == Dialog;
            });
        })) << "the dialog answers the key";
        FProbe->SendKey(D, Probe::Keysym("Escape"), false, 0);
        DestroyWindow(Dialog);
        DestroyWindow(Owner);
        Pump();
    }
}
