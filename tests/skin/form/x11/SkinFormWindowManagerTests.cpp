// The application's main window skin under a reparenting window manager, on an X server of the test's
// own: a size the manager gives on its own (a keyboard resize, snapping, tiling) re-lays the form and
// shapes the window for that size, growing and shrinking: the shape covers the whole window, the new
// area shows the form, and the caption's buttons stay at the right edge.
#include "platform/gui/Forms.h"
#include "platform/win/Windows.h"
#include "platform/win/backends/x11/X11Backend.h"
#include "platform/win/backends/x11/X11Connection.h"
#include "skin/form/SkinForm.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/skin/form/x11/SkinX11Test.h"
#include "tests/skin/form/x11/XScreenImage.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowManagerTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace win;

namespace {

constexpr int kMainWidth = 800, kMainHeight = 580;
constexpr int kWideWidth = 1000, kWideHeight = 700;
// The block at the caption's right end that holds its buttons.
constexpr int kButtonsWidth = 120, kButtonsHeight = 24;
constexpr char kTitle[] = "Vantlor";

class SkinFormWindowManagerTest : public WindowManagerTest {
protected:
    // The managed client window with our title; 0 while there is none.
    unsigned long Client() { return WindowManagerTest::Client(kTitle); }
    // The window's size and its shape's extents.
    struct Sizes {
        int W, H, ShapeW, ShapeH;
    };
    Sizes Look(unsigned long Window) {
        const RECT G = FProbe->Geometry(Window);
        RECT E{0, 0, 0, 0};
        for (const RECT& R : FProbe->Shape(Window, false))
            UnionRect(&E, &E, &R);
        return {G.right - G.left, G.bottom - G.top, E.right, E.bottom};
    }
    bool Sized(unsigned long Window, int W, int H) {
        const Sizes S = Look(Window);
        return S.W == W && S.H == H && S.ShapeW == W && S.ShapeH == H;
    }
    // The screen's pixels of a block of the window (window coordinates), as the user sees them.
    std::vector<std::uint32_t> Block(unsigned long Window, int X, int Y, int W, int H) {
        const RECT G = FProbe->Geometry(Window);
        return x11test::ReadScreen(FName, G.left + X, G.top + Y, W, H);
    }
};

TEST_F(SkinFormWindowManagerTest, ASizeTheManagerGivesShapesTheWindowForThatSize) {
    const std::unique_ptr<TspSkinData> Skin = LoadMainSkin();
    ASSERT_TRUE(Skin);
    auto* Form = new TForm(FApp.get());
    Form->SetCaption(kTitle);
    Form->SetBounds(20, 20, kMainWidth, kMainHeight);
    auto* SF = new TspSkinForm(Form);
    SF->MinWidth = kMainWidth;
    SF->MinHeight = kMainHeight;
    SF->SetSkinData(Skin.get());
    Form->Show();
    unsigned long Window = 0;
    ASSERT_TRUE(SettleUntil([&] {
        Window = Client();
        return Window && FProbe->Viewable(Window) && Sized(Window, kMainWidth, kMainHeight);
    }));
    // The form has painted: its client area no longer shows the desktop's black.
    ASSERT_TRUE(SettleUntil([&] { return Block(Window, kMainWidth / 2, kMainHeight / 2, 1, 1).at(0) != 0; }));
    // The caption's buttons as the form first shows them, and a pixel of its client area.
    const std::vector<std::uint32_t> Buttons =
        Block(Window, kMainWidth - kButtonsWidth, 0, kButtonsWidth, kButtonsHeight);
    ASSERT_FALSE(Buttons.empty());
    const std::uint32_t Inside = Block(Window, kMainWidth / 2, kMainHeight / 2, 1, 1).at(0);

    for (auto [W, H] : {std::pair{kWideWidth, kWideHeight}, std::pair{kMainWidth, kMainHeight}}) {
        SCOPED_TRACE(std::to_string(W) + "x" + std::to_string(H));
        const RECT At = FProbe->Geometry(Window);
        FProbe->MoveResize(Window, At.left, At.top, W, H);
        EXPECT_TRUE(SettleUntil([&] { return Sized(Window, W, H) && Form->Width() == W; }))
            << Look(Window).W << "x" << Look(Window).H << ", shape " << Look(Window).ShapeW << "x"
            << Look(Window).ShapeH;
        // The area the window gained shows the form; the buttons stay at the caption's right end.
        EXPECT_TRUE(SettleUntil([&] { return Block(Window, W - 100, H - 60, 1, 1) == std::vector{Inside}; }))
            << std::hex << Block(Window, W - 100, H - 60, 1, 1).at(0) << " " << Inside;
        EXPECT_TRUE(SettleUntil(
            [&] { return Block(Window, W - kButtonsWidth, 0, kButtonsWidth, kButtonsHeight) == Buttons; }));
    }
    delete Form;
}

} // namespace
