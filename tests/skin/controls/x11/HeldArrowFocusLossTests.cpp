// A skinned scroll bar's arrow held down with the server's own pointer, under a window manager, while
// another program's window takes the focus: the arrow stops repeating at once, the pointer is free
// for the other program, and the button let go later over the other window steps nothing.
#include "platform/gui/Forms.h"
#include "skin/controls/SkinScrollBar.h"
#include "tests/platform/win/x11/PrivateDisplay.h"
#include "tests/platform/win/x11/XPointer.h"
#include "tests/platform/win/x11/XProbe.h"
#include "tests/support/WindowManagerTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

constexpr char kTitle[] = "held";
const win::RECT kFormBounds{40, 40, 440, 240};
const win::RECT kOtherBounds{500, 300, 900, 600};
// Much longer than the repeat's interval (50 ms): a repeat still running would step meanwhile, its
// timer falling due before this one.
constexpr unsigned kQuietSpanMs = 400;
constexpr int kStepsWhileHeld = 3;

using ManagerCase = std::pair<const char*, x11test::Manager>;

class HeldArrowFocusLossTest : public WindowManagerTest, public ::testing::WithParamInterface<ManagerCase> {
protected:
    void SetUp() override {
        FWindowManager = GetParam().second;
        WindowManagerTest::SetUp();
    }
    // Lets the span pass on a timer of our own while the program runs as usual.
    bool QuietSpanPassed() {
        bool Fired = false;
        TTimer Timer(nullptr);
        Timer.SetInterval(kQuietSpanMs);
        Timer.SetOnTimer([&](TObject*) { Fired = true; });
        Timer.SetEnabled(true);
        return SettleUntil([&] { return Fired; });
    }
};

TEST_P(HeldArrowFocusLossTest, AnotherProgramTakingTheFocusStopsTheHeldArrow) {
    x11test::RealPointer Pointer(FName);
    if (!Pointer.Ok()) GTEST_SKIP() << "the test server has no test extension";
    auto* Form = new TForm(FApp.get());
    Form->SetCaption(kTitle);
    Form->SetBounds(kFormBounds.left, kFormBounds.top, kFormBounds.right - kFormBounds.left,
                    kFormBounds.bottom - kFormBounds.top);
    auto* Bar = new TspSkinScrollBar(Form);
    Bar->SetParent(Form);
    Bar->SetBounds(10, 10, 200, 19);
    int Steps = 0;
    Bar->OnUpButtonClick = [&](TObject*) { ++Steps; };
    Form->Show();
    unsigned long Ours = 0;
    ASSERT_TRUE(SettleUntil([&] {
        Ours = Client(kTitle);
        return Ours && FProbe->Viewable(Ours) && FProbe->FocusWindow() == Ours && ActRanItsCourse();
    }));

    // The up arrow at the bar's right end, held down as the user does.
    const TPoint Arrow = Bar->ClientToScreen(TPoint(191, 9));
    Pointer.MoveTo(Arrow.X, Arrow.Y);
    Pointer.Button(true);
    ASSERT_TRUE(SettleUntil([&] { return Steps >= kStepsWhileHeld; })) << "the held arrow repeats";

    // Another program's window comes and the manager gives it the focus.
    const unsigned long Other = FProbe->ShowWindow("other", kOtherBounds);
    ASSERT_TRUE(SettleUntil([&] { return Client("other") == Other && FProbe->Viewable(Other); }));
    x11test::ActivateAsUser(FName, Other);
    ASSERT_TRUE(SettleUntil([&] { return FProbe->FocusWindow() == Other && win::GetCapture() == nullptr; }))
        << "our program heard it lost the focus";
    const int AtEnd = Steps;
    ASSERT_TRUE(QuietSpanPassed());
    EXPECT_EQ(Steps, AtEnd) << "the arrow stopped while the pointer stays on it";
    EXPECT_TRUE(FProbe->CanGrabPointer()) << "the pointer is free for the other program";

    // The button comes up at last, over the other program's window.
    Pointer.MoveTo((kOtherBounds.left + kOtherBounds.right) / 2,
                   (kOtherBounds.top + kOtherBounds.bottom) / 2);
    Pointer.Button(false);
    ASSERT_TRUE(SettleUntil([&] { return FProbe->ButtonsUp(); }));
    ASSERT_TRUE(QuietSpanPassed());
    EXPECT_EQ(Steps, AtEnd) << "the late release steps nothing";
    FProbe->CloseWindow(Other);
    delete Form;
    Settle();
}

INSTANTIATE_TEST_SUITE_P(Managers, HeldArrowFocusLossTest,
                         ::testing::Values(ManagerCase{"icewm", x11test::Manager::Icewm},
                                           ManagerCase{"openbox", x11test::Manager::Openbox},
                                           ManagerCase{"xfwm4", x11test::Manager::Xfwm4}),
                         [](const auto& Info) { return std::string(Info.param.first); });

} // namespace
