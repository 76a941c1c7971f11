// The main window changes its place or size on its own (its caption's maximize and restore buttons, a
// double-click on its caption, a resize and a move the program asks for) while the window manager has
// yet to carry the change out: the manager is stopped between the change and the user's next click. A
// click on Browse (whose place follows the window's width), or on Option (at the top-left), where the
// screen still shows it, acts once on the button the screen showed there, under each manager: the
// window system places a click by the layout of the picture it was made on, not by the bounds it asked
// for and the manager had not given yet.
#include "conversion/main/MainFrm.h"
#include "platform/win/Windows.h"
#include "skin/controls/SkinButton.h"
#include "tests/app/start/x11/AppUnderManagerTest.h"
#include "tests/support/app/AppHarness.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace {

// The program's own resize and move: this much larger to the left and up (its top-left corner moves
// with it), then this far to the right and down.
constexpr int kGrowBy = 60, kMoveBy = 50;

class AppX11ClickThroughTest : public AppUnderManagerTest {};

TEST_P(AppX11ClickThroughTest, AClickWhereTheScreenStillShowsAButtonActsOnIt) {
    AppHarness H(AppHarness::OnRunningWindowSystem);
    const int Status = H.Run([&] {
        auto* F = dynamic_cast<TMainForm*>(H.FindForm("MainForm"));
        ASSERT_NE(F, nullptr);
        TspSkinForm* Skin = GetSkinFormComponent(F);
        auto* Option = dynamic_cast<TspSkinButton*>(F->FindComponent("btnOption"));
        auto* Browse = dynamic_cast<TspSkinButton*>(F->FindComponent("btnBrowse"));
        auto* StatusBar = dynamic_cast<TControl*>(F->FindComponent("spSkinStatusBar1"));
        ASSERT_TRUE(Skin && Option && Browse && StatusBar);
        // What each button's click does is counted in place of it.
        int OptionClicks = 0, BrowseClicks = 0;
        Option->OnClick = [&](TObject*) { ++OptionClicks; };
        Browse->OnClick = [&](TObject*) { ++BrowseClicks; };
        unsigned long Main = 0;
        // The server shows the window where the window system has it.
        auto Settled = [&] { return ShownWhereItIs(F, Main); };
        auto Centre = [](TControl* C) { return C->ClientToScreen(TPoint{C->Width() / 2, C->Height() / 2}); };
        struct Change {
            const char* Name;
            bool ByClick; // a click of the user's; else the program asks for the bounds itself
            std::function<void()> Do;
            bool DoubleClick = false; // a double-click on the caption
        };
        auto CaptionDoubleClick = [&] {
            const TPoint At = CaptionPoint(F);
            ASSERT_GE(At.X, 0) << "no caption on the main window's frame";
            DoubleClickAt(At);
        };
        const Change Changes[] = {
            {"maximize", true, [&] { ClickAt(CaptionButton(Skin, cmMaximize)); }},
            {"restore", true, [&] { ClickAt(CaptionButton(Skin, cmMaximize)); }},
            {"caption maximize", true, CaptionDoubleClick, true},
            {"caption restore", true, CaptionDoubleClick, true},
            {"resize", false,
             [&] {
                 F->SetBounds(F->Left() - kGrowBy, F->Top() - kGrowBy, F->Width() + kGrowBy,
                              F->Height() + kGrowBy);
             }},
            {"move", false,
             [&] { F->SetBounds(F->Left() + kMoveBy, F->Top() + kMoveBy, F->Width(), F->Height()); }},
        };
        // Browse stands elsewhere in every new layout; Option at the top-left stays where it was.
        // (Option's round after each change of the caption's buttons, of the program's own bounds; the
        // double-click's rounds are Browse's.)
        struct Target {
            const char* Name;
            TControl* Button;
            std::function<int()> Clicks;
            bool AfterDoubleClick;
        };
        const Target Targets[] = {{"Browse", Browse, [&] { return BrowseClicks; }, true},
                                  {"Option", Option, [&] { return OptionClicks; }, false}};
        for (const Target& T : Targets)
            for (const Change& C : Changes) {
                if (C.DoubleClick && !T.AfterDoubleClick) continue;
                SCOPED_TRACE(std::string(T.Name) + " after " + C.Name);
                // The user works in the main window, which has the focus; the manager is done with it all.
                ClickAt(Centre(StatusBar));
                ASSERT_TRUE(SettleUntil([&] {
                    return Settled() && FProbe->FocusWindow() == Main && FProbe->ButtonsUp() &&
                           FProbe->CanGrabPointer() && !win::GetCapture();
                }));
                const win::RECT Old = BoundsOf(F);
                const TPoint Seen = Centre(T.Button);
                OptionClicks = BrowseClicks = 0;
                if (C.ByClick) {
                    C.Do();
                    // The manager has let the clicks through (one that holds the pointer on every click hands
                    // it on when it is done with it); the program has yet to take them in.
                    ASSERT_TRUE(RunUntil([&] { return FProbe->ButtonsUp() && FProbe->CanGrabPointer(); },
                                         x11test::LookAgainLater));
                }
                FServer->HoldManager(true);
                // The user clicks the button where the screen shows it. A manager that holds the pointer on
                // every click hands this one on once it goes on, before it gives the window its new bounds.
                ClickAt(Seen);
                if (!C.ByClick) C.Do();
                // The program takes in the change, and asks the manager for the bounds.
                ASSERT_TRUE(SettleUntil([&] { return !(BoundsOf(F) == Old); }));
                Settle();
                EXPECT_EQ(FProbe->Geometry(Main), Old) << "the manager is stopped";
                FServer->HoldManager(false);
                EXPECT_TRUE(SettleUntil([&] { return T.Clicks() > 0; })) << "the click was lost";
                ASSERT_TRUE(SettleUntil([&] {
                    return Settled() && !(BoundsOf(F) == Old) && ActRanItsCourse();
                })) << "the manager gave the bounds";
                EXPECT_EQ(T.Clicks(), 1) << "the click acted once";
                EXPECT_EQ(OptionClicks + BrowseClicks, 1) << "on the button alone";
            }
    });
    EXPECT_EQ(Status, 0);
}

INSTANTIATE_TEST_SUITE_P(Managers, AppX11ClickThroughTest, EveryManager(), ManagerName);

} // namespace
