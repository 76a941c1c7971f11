// Forms owned by the hidden application window, as the class library makes them: a modal one is kept
// above the window it was shown over (its native owner), hidden and shown with it, and a press on a
// window that a modal one disabled brings the modal one forward and gives it the activation.
#include "tests/platform/win/WinTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace win;
using namespace wintest;

namespace {

constexpr DWORD kAppWindowStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kOwnedFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

class OwnedWindowTest : public WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        // Empty and never activated, as the class library's application window.
        App = Make("app", kAppWindowStyle, WS_EX_NOACTIVATE, Box(0, 0, 0, 0));
        Main = Make("main", kOwnedFormStyle, 0, Box(100, 100, 400, 300), App);
        Dialog = Make("dialog", kOwnedFormStyle, WS_EX_DLGMODALFRAME, Box(150, 150, 200, 120), App);
        ShowWindow(Main, SW_SHOWNORMAL);
        Pump();
    }
    // What a modal loop does: every other window off, the modal one shown and active.
    void ShowModal(HWND modal, std::vector<HWND> disable) {
        for (HWND h : disable)
            EnableWindow(h, FALSE);
        ShowWindow(modal, SW_SHOWNORMAL);
        Pump();
    }
    backend::NativeId NativeOf(HWND h) {
        char title[64] = {};
        GetWindowText(h, title, sizeof title);
        for (backend::NativeId id : Display().Stacking())
            if (Display().Info(id)->Title == title) return id;
        return 0;
    }
    backend::NativeId NativeOwnerOf(HWND h) { return Display().Info(NativeOf(h))->Desc.Owner; }
    void PressOn(HWND h) {
        RECT r;
        GetWindowRect(h, &r);
        Display().Click(r.left + 5, r.bottom - 5); // clear of the windows above it
        Pump();
    }
    HWND App = nullptr, Main = nullptr, Dialog = nullptr;
};

TEST_F(OwnedWindowTest, AModalFormOfTheApplicationWindowIsKeptAboveTheWindowItWasOpenedFrom) {
    EXPECT_EQ(NativeOwnerOf(Main), 0u) << "nothing was shown before the main window";
    ShowModal(Dialog, {Main});
    EXPECT_EQ(NativeOwnerOf(Dialog), NativeOf(Main));
    // A message box from the dialog goes above the dialog.
    HWND box = Make("box", kOwnedFormStyle, WS_EX_DLGMODALFRAME, Box(170, 170, 150, 80), App);
    ShowModal(box, {Dialog});
    EXPECT_EQ(NativeOwnerOf(box), NativeOf(Dialog));
    EXPECT_EQ(GetActiveWindow(), box);

    // Bringing the main window to the top keeps both above it, in their order, here and on the display.
    SetWindowPos(Main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(GetTopWindow(nullptr), box);
    EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), Dialog);
    EXPECT_EQ(GetWindow(Dialog, GW_HWNDNEXT), Main);
    const auto order = Display().Stacking();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<backend::NativeId>(order.begin(), order.begin() + 3),
              (std::vector<backend::NativeId>{NativeOf(box), NativeOf(Dialog), NativeOf(Main)}));

    // Minimised and restored with the main window.
    ShowWindow(Main, SW_MINIMIZE);
    EXPECT_FALSE(IsWindowVisible(Dialog));
    EXPECT_FALSE(IsWindowVisible(box));
    ShowWindow(Main, SW_RESTORE);
    EXPECT_TRUE(IsWindowVisible(Dialog));
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ(NativeOwnerOf(box), NativeOf(Dialog)) << "shown again over the same window";

    // A form with an owner of its own that shows is kept above that owner, whatever was active.
    HWND tool = Make("tool", kOwnedFormStyle, WS_EX_TOOLWINDOW, Box(400, 120, 90, 90), Dialog);
    ShowWindow(tool, SW_SHOWNA);
    EXPECT_EQ(NativeOwnerOf(tool), NativeOf(Dialog));

    // A modeless form of the application window, shown beside the enabled main window, stays a
    // window of its own that the main window may come in front of.
    DestroyWindow(box);
    DestroyWindow(Dialog);
    EnableWindow(Main, TRUE);
    SetActiveWindow(Main);
    HWND modeless = Make("modeless", kOwnedFormStyle, 0, Box(400, 200, 120, 90), App);
    ShowWindow(modeless, SW_SHOWNORMAL);
    EXPECT_EQ(NativeOwnerOf(modeless), 0u);
    SetWindowPos(Main, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetTopWindow(nullptr), Main);
}

TEST_F(OwnedWindowTest, APressOnADisabledWindowActivatesTheModalOneOfItsTree) {
    ShowModal(Dialog, {Main});
    HWND other = Make("other", kOwnedFormStyle, 0, Box(600, 100, 200, 200));
    ShowWindow(other, SW_SHOWNORMAL);
    Pump();
    ASSERT_EQ(GetActiveWindow(), other);
    int mainPresses = 0;
    SetHandler(Main, [&](HWND, UINT m, WPARAM, LPARAM, LRESULT&) {
        mainPresses += m == WM_LBUTTONDOWN || m == WM_NCLBUTTONDOWN;
        return false;
    });

    PressOn(Main);
    EXPECT_EQ(GetActiveWindow(), Dialog);
    EXPECT_EQ(GetTopWindow(nullptr), Dialog);
    EXPECT_EQ(Display().Focused(), NativeOf(Dialog));
    EXPECT_EQ(mainPresses, 0) << "the disabled window takes no input";

    // The display gives the keyboard to the disabled window (as a window manager does on a click):
    // the modal window asks for it back, though it is still the active one here.
    Display().FocusTo(NativeOf(Main));
    Pump();
    EXPECT_EQ(GetActiveWindow(), Dialog);
    EXPECT_EQ(Display().Focused(), NativeOf(Dialog));

    // The same event read after the display's focus moved on (a manager focuses the window on its way
    // to iconifying it, and the user's other program has the keyboard now): nothing is asked for,
    // which would take the keyboard back and bring an iconified window back.
    Display().FocusTo(NativeOf(Main));
    Display().FocusAway();
    Pump();
    EXPECT_EQ(Display().Focused(), 0u);

    // A message box over the dialog is the one a press on either brings forward.
    HWND box = Make("box", kOwnedFormStyle, WS_EX_DLGMODALFRAME, Box(170, 170, 150, 80), App);
    ShowModal(box, {Dialog});
    for (HWND pressed : {Main, Dialog}) {
        SCOPED_TRACE(pressed == Main ? "main" : "dialog");
        SetActiveWindow(other);
        PressOn(pressed);
        EXPECT_EQ(GetActiveWindow(), box);
        EXPECT_EQ(GetTopWindow(nullptr), box);
    }

    // When the last active one is gone, the topmost window of the tree that can take the activation.
    DestroyWindow(box);
    EnableWindow(Dialog, TRUE); // the box's loop ended
    SetActiveWindow(other);
    PressOn(Main);
    EXPECT_EQ(GetActiveWindow(), Dialog);

    // With every window of the tree disabled, nothing comes forward.
    EnableWindow(Dialog, FALSE);
    SetActiveWindow(other);
    PressOn(Main);
    EXPECT_EQ(GetActiveWindow(), other);
}

} // namespace
